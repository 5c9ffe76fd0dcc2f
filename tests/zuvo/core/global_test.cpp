#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/Package.h"

using namespace zuvo;
using coretest::utf8;

// ---------------------------------------------------------------- test services

// Made by eight threads at once.
class IRaceService : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IRaceService)
};

// The outer service's creation requests the inner one.
class IInnerService : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IInnerService)
};

class IOuterService : public virtual IBase {
public:
    virtual IInnerService* getInner() const = 0;
    ZUVO_DECLARE_GLOBAL_INSTANCE(IOuterService)
};

// Its creation throws.
class IFailingService : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IFailingService)
};

// Its creation requests itself.
class ISelfService : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(ISelfService)
};

// Made only in the exit test; their destructors report on stderr.
class IExitInner : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IExitInner)
};
class IExitOuter : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IExitOuter)
};
class IExitLast : public virtual IBase {
    ZUVO_DECLARE_GLOBAL_INSTANCE(IExitLast)
};

namespace {

std::atomic<int> g_raceCreations{0};
std::atomic<int> g_innerCreations{0};
std::atomic<int> g_failingCreations{0};
std::atomic<int> g_selfCreations{0};
std::thread::id g_innerThread;
std::thread::id g_outerThread;
std::atomic<bool> g_outerStarted{false};

class CRaceService : public CObject, public virtual IRaceService {};
class CInnerService : public CObject, public virtual IInnerService {};

class COuterService : public CObject, public virtual IOuterService {
public:
    explicit COuterService(IInnerService* inner) : m_inner(inner) {}
    IInnerService* getInner() const override { return m_inner; }

private:
    P<IInnerService> m_inner;
};

template <class I> class CReporting : public CObject, public virtual I {
public:
    explicit CReporting(char const* name) : m_name(name) {}
    ~CReporting() override { std::fprintf(stderr, "release %s\n", m_name); }

private:
    char const* m_name;
};

struct StaticMarker {
    ~StaticMarker() { std::fprintf(stderr, "static marker\n"); }
};

} // namespace

PT<IRaceService> createRaceService() {
    ++g_raceCreations;
    // Keeps the creation open while the other threads arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return newObj<CRaceService>();
}

PT<IInnerService> createInnerService() {
    ++g_innerCreations;
    g_innerThread = std::this_thread::get_id();
    return newObj<CInnerService>();
}

PT<IOuterService> createOuterService() {
    g_outerThread = std::this_thread::get_id();
    g_outerStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return newObj<COuterService>(IInnerService::getGlobalInstance().get());
}

PT<IFailingService> createFailingService() {
    ++g_failingCreations;
    throw CError(String(L"creation failed"), nil);
}

PT<ISelfService> createSelfService() {
    ++g_selfCreations;
    ISelfService::getGlobalInstance();
    return nullptr;
}

PT<IExitInner> createExitInner() {
    return newObj<CReporting<IExitInner>>("inner");
}

PT<IExitOuter> createExitOuter() {
    IExitInner::getGlobalInstance();
    return newObj<CReporting<IExitOuter>>("outer");
}

PT<IExitLast> createExitLast() {
    return newObj<CReporting<IExitLast>>("last");
}

ZUVO_DEFINE_GLOBAL_INSTANCE(IRaceService, createRaceService)
ZUVO_DEFINE_GLOBAL_INSTANCE(IInnerService, createInnerService)
ZUVO_DEFINE_GLOBAL_INSTANCE(IOuterService, createOuterService)
ZUVO_DEFINE_GLOBAL_INSTANCE(IFailingService, createFailingService)
ZUVO_DEFINE_GLOBAL_INSTANCE(ISelfService, createSelfService)
ZUVO_DEFINE_GLOBAL_INSTANCE(IExitInner, createExitInner)
ZUVO_DEFINE_GLOBAL_INSTANCE(IExitOuter, createExitOuter)
ZUVO_DEFINE_GLOBAL_INSTANCE(IExitLast, createExitLast)

namespace {

TEST(GlobalInstance, EightFirstRequestsGetOneObjectMadeOnce) {
    const int threadCount = 8;
    coretest::Barrier start(threadCount);
    std::vector<IRaceService*> seen(threadCount, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            start.arriveAndWait();
            seen[t] = IRaceService::getGlobalInstance().get();
        });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (IRaceService* instance : seen) EXPECT_EQ(instance, seen[0]);
    EXPECT_EQ(g_raceCreations, 1);
    EXPECT_EQ(IRaceService::getGlobalInstance().get(), seen[0]);
}

TEST(GlobalInstance, NestedCreationCompletesOnTheSameThread) {
    // A second thread asks for the inner service while the outer creation runs.
    IInnerService* innerSeenConcurrently = nullptr;
    std::thread concurrent([&] {
        while (!g_outerStarted) std::this_thread::yield();
        innerSeenConcurrently = IInnerService::getGlobalInstance().get();
    });
    IOuterService* outer = nullptr;
    std::thread creator([&] { outer = IOuterService::getGlobalInstance().get(); });
    creator.join();
    concurrent.join();

    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(g_innerCreations, 1);
    EXPECT_EQ(g_innerThread, g_outerThread);
    EXPECT_EQ(outer->getInner(), IInnerService::getGlobalInstance().get());
    EXPECT_EQ(innerSeenConcurrently, outer->getInner());
}

TEST(GlobalInstance, ThrowingCreationRunsOnceAndLaterRequestsFail) {
    try {
        IFailingService::getGlobalInstance();
        ADD_FAILURE() << "the first request did not throw";
    } catch (CError const& error) {
        EXPECT_EQ(utf8(error.getText()), "creation failed");
    }
    std::string unavailable =
        std::string("The global instance of '") + typeid(IFailingService).name() + "' is not available.";
    for (int request = 0; request < 2; ++request) {
        try {
            IFailingService::getGlobalInstance();
            ADD_FAILURE() << "a later request did not throw";
        } catch (CError const& error) {
            EXPECT_EQ(utf8(error.getText()), unavailable);
        }
    }
    std::thread other([] { EXPECT_THROW(IFailingService::getGlobalInstance(), CError); });
    other.join();
    EXPECT_EQ(g_failingCreations, 1);
}

TEST(GlobalInstance, RequestOfTheInstanceBeingCreatedFailsInsteadOfHanging) {
    std::string unavailable =
        std::string("The global instance of '") + typeid(ISelfService).name() + "' is not available.";
    for (int request = 0; request < 2; ++request) {
        try {
            ISelfService::getGlobalInstance();
            ADD_FAILURE() << "the request did not throw";
        } catch (CError const& error) {
            EXPECT_EQ(utf8(error.getText()), unavailable);
        }
    }
    EXPECT_EQ(g_selfCreations, 1);
}

TEST(GlobalInstanceDeathTest, ReleasedAtExitInReverseOrderOfCreation) {
    EXPECT_EXIT(
        {
            IExitOuter::getGlobalInstance();
            static StaticMarker marker;
            IExitLast::getGlobalInstance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^release last\nstatic marker\nrelease outer\nrelease inner\n$");
}

TEST(GlobalMutex, OneReentrantMutexForEveryCaller) {
    IMutex* mutex = getGlobalMutex().get();
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(getGlobalMutex().get(), mutex);
    IMutex* fromOtherThread = nullptr;
    std::thread([&] { fromOtherThread = getGlobalMutex().get(); }).join();
    EXPECT_EQ(fromOtherThread, mutex);

    {
        CMutexLock outer(mutex);
        CMutexLock inner(mutex);
        bool taken = true;
        std::thread([&] { taken = mutex->tryLock(0); }).join();
        EXPECT_FALSE(taken);
    }
    bool taken = false;
    std::thread([&] {
        taken = mutex->tryLock(0);
        if (taken) mutex->unlock();
    }).join();
    EXPECT_TRUE(taken);
}

TEST(FrameworkStart, InitAddsOneCorePackage) {
    P<IPackageManager> manager = IPackageManager::getGlobalInstance();
    int before = manager->getPackageCount();
    zuvoInit();
    ASSERT_EQ(manager->getPackageCount(), before + 1);
    P<IPackage> added = manager->getPackage(before);
    EXPECT_EQ(utf8(added->getName()), "zuvo");
    EXPECT_FALSE(added->isInitialized());
    EXPECT_FALSE(manager->findPackage(String(L"zuvo")).isNull());
    EXPECT_TRUE(manager->findPackage(String(L"Zuvo")).isNull());

    zuvoDeinit();
    EXPECT_EQ(manager->getPackageCount(), before + 1);
}

} // namespace
