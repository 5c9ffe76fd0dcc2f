#include <gtest/gtest.h>

#include <chrono>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/Package.h"
#include "zuvo/services/SystemExitAction.h"
#include "zuvo/core/ThreadLocalStorage.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/wx/MutexFactory.h"
#include "zuvo/wx/SimpleThreadLocalStorageFactory.h"
#include "zuvo/wx/ThreadManager.h"

using namespace zuvo;
using namespace composition_test;

// A service of the test's own, to register creation functions for.
class ITestService : public virtual IBase {
public:
    virtual int getMaker() const = 0;
    ZUVO_DECLARE_GLOBAL_INSTANCE(ITestService)
};

namespace {

class CTestService : public CObject, public virtual ITestService {
public:
    explicit CTestService(int maker) : m_maker(maker) {}
    int getMaker() const override { return m_maker; }

private:
    int m_maker;
};

} // namespace

PT<ITestService> createDefaultTestService() {
    return newObj<CTestService>(0);
}

ZUVO_DEFINE_GLOBAL_INSTANCE(ITestService, createDefaultTestService)

namespace {

PT<ITestService> createFirstTestService() {
    return newObj<CTestService>(1);
}

PT<ITestService> createSecondTestService() {
    return newObj<CTestService>(2);
}

template <class C, class I> bool makes(PT<I> const& made) {
    return dynamic_cast<C*>(made.get()) != nullptr;
}

TEST(CompositionRoot, EachRowMakesItsDefaultClass) {
    EXPECT_TRUE(makes<wx::CMutexFactory>(createGlobalMutexFactory()));
    EXPECT_TRUE(makes<wx::CThreadManager>(createGlobalThreadManager()));
    EXPECT_TRUE(makes<wx::CSimpleThreadLocalStorageFactory>(createGlobalSimpleThreadLocalStorageFactory()));
    EXPECT_TRUE(makes<CPackageManager>(createGlobalPackageManager()));
    EXPECT_TRUE(makes<CStringLocalizer>(createGlobalStringLocalizer()));

    // The platform's system signals the exit.
    P<ISystem> system = createGlobalSystem();
    ASSERT_FALSE(system.isNull());
    EXPECT_EQ(nullptr, dynamic_cast<CCountingSystem*>(system.get()));
    EXPECT_FALSE(system->isExitSignalled());
    system->signalExit();
    EXPECT_TRUE(system->isExitSignalled());

    // The time stand-in tells the current time.
    P<ITimeManager> time = createGlobalTimeManager();
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    long long told = time->getTimeMillis();
    EXPECT_LT(told > now ? told - now : now - told, 5000);
}

TEST(CompositionRoot, FirstRequestsUseTheDefaults) {
    EXPECT_NE(nullptr, dynamic_cast<wx::CMutexFactory*>(IMutexFactory::getGlobalInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<wx::CThreadManager*>(IThreadManager::getGlobalInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<wx::CSimpleThreadLocalStorageFactory*>(
                           ISimpleThreadLocalStorageFactory::getGlobalInstance().get()));
    EXPECT_NE(nullptr, dynamic_cast<CPackageManager*>(IPackageManager::getGlobalInstance().get()));
    EXPECT_EQ(&createGlobalThreadManager, IThreadManager::creationFunction());
}

TEST(CompositionRoot, RegisteredCreationFunctionWinsTheFirstRequest) {
    // Registered in main, before anything asked for them.
    EXPECT_EQ(&createFakeLocalizer, IStringLocalizer::creationFunction());
    P<IStringLocalizer>& localizer = IStringLocalizer::getGlobalInstance();
    EXPECT_NE(nullptr, dynamic_cast<CFakeLocalizer*>(localizer.get()));
    EXPECT_NE(nullptr, dynamic_cast<CCountingSystem*>(ISystem::getGlobalInstance().get()));

    // Too late now: the instance stays as it is.
    EXPECT_THROW(IStringLocalizer::setCreationFunction(&createGlobalStringLocalizer), CInvalidObjectStateError);
    EXPECT_EQ(&createFakeLocalizer, IStringLocalizer::creationFunction());
    EXPECT_EQ(localizer.get(), IStringLocalizer::getGlobalInstance().get());
    IThreadManager::getGlobalInstance();
    EXPECT_THROW(IThreadManager::setCreationFunction(&createGlobalThreadManager), CInvalidObjectStateError);
}

TEST(CompositionRoot, RegistrationOfTheTestService) {
    EXPECT_EQ(&createDefaultTestService, ITestService::creationFunction());
    EXPECT_THROW(ITestService::setCreationFunction(nullptr), CInvalidArgError);
    ITestService::setCreationFunction(&createFirstTestService);
    // Until the first request, the last registration counts.
    ITestService::setCreationFunction(&createSecondTestService);
    EXPECT_EQ(2, ITestService::getGlobalInstance()->getMaker());
    try {
        ITestService::setCreationFunction(&createFirstTestService);
        ADD_FAILURE() << "a registration after the first request was taken";
    } catch (CInvalidObjectStateError const& error) {
        EXPECT_NE(nullptr, error.getObjectType());
    }
    EXPECT_THROW(ITestService::setCreationFunction(nullptr), CInvalidArgError);
    EXPECT_EQ(2, ITestService::getGlobalInstance()->getMaker());
}

TEST(SystemExitAction, SignalsTheHeldOrTheGlobalSystem) {
    CCountingSystem* global = dynamic_cast<CCountingSystem*>(ISystem::getGlobalInstance().get());
    ASSERT_NE(nullptr, global);
    int before = global->signals;

    P<CCountingSystem> own = newObj<CCountingSystem>();
    P<IAction> held = newObj<CSystemExitAction>(own.get());
    EXPECT_EQ(2, own->getRefCount());
    held->performAction();
    held->performAction();
    EXPECT_EQ(2, own->signals);
    EXPECT_EQ(before, global->signals);
    held = nullptr;
    EXPECT_EQ(1, own->getRefCount());

    P<IAction> plain = newObj<CSystemExitAction>();
    for (int i = 0; i < 3; ++i) plain->performAction();
    EXPECT_EQ(before + 3, global->signals);
    P<IAction> none = newObj<CSystemExitAction>(static_cast<ISystem*>(nullptr));
    none->performAction();
    EXPECT_EQ(before + 4, global->signals);
    EXPECT_EQ(2, own->signals);
}

TEST(ThreadManager, NoThreadWithoutWxWidgets) {
    // This program never initialises wxWidgets.
    class CBody : public CObject {
    public:
        void run() {}
    };
    P<CBody> body = newObj<CBody>();
    EXPECT_THROW(IThreadManager::getGlobalInstance()->createThread(TDelegate0V(body.get(), &CBody::run, true)),
                 CInvalidObjectStateError);
    EXPECT_EQ(1, body->getRefCount());
}

} // namespace
