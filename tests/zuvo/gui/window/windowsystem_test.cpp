// Window systems: the sub-system store, its error, the worker part under the
// mutex, the registry and the process-wide window system.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/controls/FileDialogs.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

String const DropListFactory("zuvo.gui.CoreDropListFactory");

// A plain object that tells when it goes.
class CToken : public CObject {
public:
    explicit CToken(bool* gone = nullptr) : m_gone(gone) {}
    ~CToken() override {
        if (m_gone) *m_gone = true;
    }

private:
    bool* m_gone;
};

// Runs the test's action as its work.
class CActionWorker : public CObject, public virtual IWorker {
public:
    CActionWorker(char name, std::string* log, int interval = 0) : m_name(name), m_log(log), m_interval(interval) {}
    void work() override {
        m_log->push_back(m_name);
        if (action) action();
    }
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override { return m_interval; }
    void onAddedToWorkerManager(IWorkerManager*) override {}
    void onRemovingFromWorkerManager(IWorkerManager*) override {}

    std::function<void()> action;

private:
    char m_name;
    std::string* m_log;
    int m_interval;
};

// Runs the call on a thread of its own and waits at most a few seconds for it:
// a call that deadlocks fails the test instead of hanging it.
bool finishesInTime(std::function<void()> call) {
    auto done = std::make_shared<std::promise<void> >();
    std::future<void> finished = done->get_future();
    std::thread runner([call, done] {
        call();
        done->set_value();
    });
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        runner.detach();
        return false;
    }
    runner.join();
    return true;
}

IBase* base(P<CToken> const& token) {
    return static_cast<IBase*>(token.get());
}

} // namespace

// ---------------------------------------------------------------- sub-systems

TEST(WindowSystem, FirstAddedObjectAnswersUntilItIsRemoved) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> a = newObj<CToken>(), b = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(a));
    ws->addSubSystem(String("kind"), base(b));

    EXPECT_EQ(base(a), ws->getSubSystem(String("kind")).get());
    P<IEnum> all = ws->getSubSystemEnum(String("kind"));
    ASSERT_EQ(2, all->getElementCount());
    EXPECT_EQ(base(a), all->next().get());
    EXPECT_EQ(base(b), all->next().get());

    EXPECT_TRUE(ws->removeSubSystem(String("kind"), base(a)));
    EXPECT_EQ(base(b), ws->getSubSystem(String("kind")).get());
    EXPECT_FALSE(ws->removeSubSystem(String("kind"), base(a)));
}

TEST(WindowSystem, RemovingWhatIsNotThereIsFalse) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> a = newObj<CToken>(), stranger = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(a));
    EXPECT_FALSE(ws->removeSubSystem(String("kind"), base(stranger)));
    EXPECT_FALSE(ws->removeSubSystem(String("other"), base(a)));
    EXPECT_EQ(base(a), ws->getSubSystem(String("kind")).get());
}

TEST(WindowSystem, AnObjectAddedTwiceStaysAfterOneRemoval) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> a = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(a));
    ws->addSubSystem(String("kind"), base(a));
    EXPECT_TRUE(ws->removeSubSystem(String("kind"), base(a)));
    EXPECT_EQ(base(a), ws->getSubSystem(String("kind")).get());
    EXPECT_TRUE(ws->removeSubSystem(String("kind"), base(a)));
    EXPECT_TRUE(ws->getSubSystemLax(String("kind")).isNull());
}

TEST(WindowSystem, MissingNameThrowsNoSuchObjectNamingIt) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    ws->addSubSystem(String("zuvo.gui.CoreButtonFactory"), base(newObj<CToken>()));
    try {
        ws->getSubSystem(DropListFactory);
        FAIL() << "no error";
    } catch (CNoSuchObjectError const& e) {
        EXPECT_EQ("Error", str(e.getType()));
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreDropListFactory was found.", str(e.getText()));
    }
    EXPECT_TRUE(ws->getSubSystemLax(DropListFactory).isNull());
    EXPECT_FALSE(ws->getSubSystemEnum(DropListFactory)->hasMore());

    // A list emptied by removals answers as a missing one.
    P<CToken> a = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(a));
    ws->removeSubSystem(String("kind"), base(a));
    EXPECT_THROW(ws->getSubSystem(String("kind")), CNoSuchObjectError);
}

TEST(WindowSystem, MissingNameTextComesFromTheLocalizer) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    String key("zuvo.gui.CWindowSystemBase.noCoreWindowFactoryOfThisType");
    localizer->setLocalString(key, String("Keine Fabrik %TYPE% (%TYPE%)"));
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    std::string text;
    try {
        ws->getSubSystem(String("x.Y"));
    } catch (CNoSuchObjectError const& e) {
        text = str(e.getText());
    }
    localizer->setLocalString(key, String("No core window factory of type %TYPE% was found."));
    EXPECT_EQ("Keine Fabrik x.Y (x.Y)", text);
}

TEST(WindowSystem, NullNameStandsForEveryName) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> a = newObj<CToken>(), b = newObj<CToken>();
    EXPECT_TRUE(ws->getSubSystemLax(String(nil)).isNull());
    ws->addSubSystem(String("first"), base(a));
    ws->addSubSystem(String("second"), base(b));
    ws->addSubSystem(String("second"), base(a));
    // The first object of some list; the order of the lists is the store's.
    IBase* any = ws->getSubSystemLax(String(nil)).get();
    EXPECT_TRUE(any == base(a) || any == base(b));
    EXPECT_EQ(3, ws->getSubSystemEnum(String(nil))->getElementCount());

    EXPECT_TRUE(ws->removeSubSystem(String(nil), base(a)));
    EXPECT_TRUE(ws->getSubSystemLax(String("first")).isNull());
    EXPECT_EQ(base(b), ws->getSubSystem(String("second")).get());
    EXPECT_EQ(1, ws->getSubSystemEnum(String("second"))->getElementCount());
    EXPECT_FALSE(ws->removeSubSystem(String(nil), base(a)));
}

TEST(WindowSystem, EnumerationIsASnapshot) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> a = newObj<CToken>(), b = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(a));
    P<IEnum> before = ws->getSubSystemEnum(String("kind"));
    ws->addSubSystem(String("kind"), base(b));
    ws->removeSubSystem(String("kind"), base(a));
    ASSERT_EQ(1, before->getElementCount());
    EXPECT_EQ(base(a), before->next().get());
}

TEST(WindowSystem, KeepsItsObjectsUntilItGoes) {
    bool gone = false;
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    {
        P<CToken> a = newObj<CToken>(&gone);
        ws->addSubSystem(String("kind"), base(a));
    }
    EXPECT_FALSE(gone);
    ws = nullptr;
    EXPECT_TRUE(gone);
}

// ---------------------------------------------------------------- workers

TEST(WindowSystemWorkers, StepRunsTheNewestFirstAndStampsTheTime) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    std::string log;
    P<CActionWorker> a = newObj<CActionWorker>('a', &log, 40);
    P<CActionWorker> b = newObj<CActionWorker>('b', &log, 60);
    ws->addWorkerStrong(a);
    ws->addWorkerWeak(b);
    EXPECT_EQ(20, ws->getPreferredWorkInterval());
    EXPECT_EQ(0, ws->getLastWorkTime());
    ws->work();
    EXPECT_EQ("ba", log);
    EXPECT_GT(ws->getLastWorkTime(), 0);
    ws->removeWorker(b);
    EXPECT_EQ(40, ws->getPreferredWorkInterval());
}

TEST(WindowSystemWorkers, WorkerRemovedDuringTheStepDoesNotRunAfterwards) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    std::string log;
    P<CActionWorker> a = newObj<CActionWorker>('a', &log);
    P<CActionWorker> b = newObj<CActionWorker>('b', &log);
    P<CActionWorker> c = newObj<CActionWorker>('c', &log);
    ws->addWorkerStrong(a);
    ws->addWorkerStrong(b);
    ws->addWorkerStrong(c);
    IWindowSystem* system = ws.get();
    IWorker* first = a.get();
    // c runs first and takes a out; b still runs, a does not.
    c->action = [system, first] { system->removeWorker(first); };
    ws->work();
    EXPECT_EQ("cb", log);
}

TEST(WindowSystemWorkers, RelockingInsideUpdateWorkerDoesNotDeadlock) {
    // A back-end takes the mutex around the base's updateWorker, as the
    // wxWidgets window system does to set its timer.
    class CRelockingSystem : public CFakeWindowSystem {
    public:
        void updateWorker(IWorker* worker) override {
            CMutexLock lock(getMutex());
            CWindowSystemBase::updateWorker(worker);
            ++updates;
        }
        std::atomic<int> updates{0};
    };
    P<CRelockingSystem> ws = newObj<CRelockingSystem>();
    P<CWorkerManager> inner = newObj<CWorkerManager>();
    std::string log;
    P<CActionWorker> worker = newObj<CActionWorker>('w', &log, 30);
    bool finished = finishesInTime([&] {
        ws->addWorkerStrong(inner);
        // The inner manager tells its parent of its new interval while the
        // parent's mutex may be held by this thread already.
        {
            CMutexLock lock(ws->getMutex());
            inner->addWorkerStrong(worker);
        }
        ws->updateWorker(inner);
    });
    ASSERT_TRUE(finished);
    EXPECT_EQ(2, ws->updates.load());
    EXPECT_EQ(30, ws->getPreferredWorkInterval());
    ws->removeWorker(inner);
}

TEST(WindowSystemWorkers, WorkerWaitingForAThreadThatAsksTheStoreFinishes) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    P<CToken> factory = newObj<CToken>();
    ws->addSubSystem(String("kind"), base(factory));
    std::string log;
    P<CActionWorker> worker = newObj<CActionWorker>('w', &log);
    IWindowSystem* system = ws.get();
    std::atomic<bool> answered{false};
    bool found = false;
    worker->action = [&] {
        std::thread asker([&] {
            found = system->getSubSystemLax(String("kind")).get() == base(factory);
            answered = true;
        });
        // Waits as a worker that needs another thread's result does; bounded.
        for (int i = 0; i < 1000 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        asker.join();
    };
    ws->addWorkerStrong(worker);
    ASSERT_TRUE(finishesInTime([&] { ws->work(); }));
    EXPECT_TRUE(answered.load());
    EXPECT_TRUE(found);
    EXPECT_EQ("w", log);
}

TEST(WindowSystemWorkers, FailingWorkerLeavesTheMutexFree) {
    P<CFakeWindowSystem> ws = newObj<CFakeWindowSystem>();
    std::string log;
    P<CActionWorker> worker = newObj<CActionWorker>('w', &log);
    worker->action = [] { throw CError(String("worker failed"), nil); };
    ws->addWorkerStrong(worker);
    EXPECT_THROW(ws->work(), CError);
    // Another thread gets the store at once.
    EXPECT_TRUE(finishesInTime([&] { ws->getSubSystemLax(String("kind")); }));
}

// ---------------------------------------------------------------- registry and global instance

TEST(WindowSystemRegistry, PuttingAnIdAgainKeepsOneEntry) {
    P<CWindowSystemRegistry> registry = newObj<CWindowSystemRegistry>();
    bool firstGone = false;
    P<CFakeWindowSystem> first = newObj<CFakeWindowSystem>("first");
    P<CFakeWindowSystem> second = newObj<CFakeWindowSystem>("second");
    {
        P<CToken> token = newObj<CToken>(&firstGone);
        first->addSubSystem(String("token"), base(token));
    }
    registry->windowSystems.set(String("default"), P<IWindowSystem>(first.get()));
    registry->windowSystems.set(String("default"), P<IWindowSystem>(second.get()));
    EXPECT_EQ(1, registry->windowSystems.getElementCount());
    P<IWindowSystem>* kept = registry->windowSystems.find(String("default"));
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(static_cast<IWindowSystem*>(second.get()), kept->get());
    // Ids compare with case.
    EXPECT_EQ(nullptr, registry->windowSystems.find(String("Default")));
    // The registry gave its reference to the first one back.
    first = nullptr;
    EXPECT_TRUE(firstGone);
}

TEST(WindowSystemRegistry, OneRegistryPerProcess) {
    P<CWindowSystemRegistry> a = CWindowSystemRegistry::getGlobalInstance();
    P<CWindowSystemRegistry> b = CWindowSystemRegistry::getGlobalInstance();
    EXPECT_EQ(a.get(), b.get());
}

// A factory that shows nothing.
class CSilentMessageBoxFactory : public CObject, public virtual IMessageBoxFactory {
public:
    PT<IMessageBox> createMessageBox(String const&, String const&, IMessageBox::BoxType, int) override {
        return nullptr;
    }
    int doMessageBox(TOptArg<IWindow>, String const&, String const&, IMessageBox::BoxType, int) override {
        return 0;
    }
};

TEST(GlobalWindowSystem, TheProcessMessageBoxFactoryIsTheGlobalSystemsSubSystem) {
    EXPECT_EQ("zuvo.gui.MessageBoxFactory", str(IMessageBoxFactory::SysType));
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    P<IMessageBoxFactory> factory = newObj<CSilentMessageBoxFactory>();
    global->addSubSystem(IMessageBoxFactory::SysType, factory);
    EXPECT_EQ(factory.get(), createGlobalMessageBoxFactory().get());
    EXPECT_EQ(factory.get(), IMessageBoxFactory::getGlobalInstance().get());
    EXPECT_TRUE(global->removeSubSystem(IMessageBoxFactory::SysType, factory));
    // Without one the creation names what is missing.
    EXPECT_THROW(createGlobalMessageBoxFactory(), CNoSuchObjectError);
}

// Dialog factories of a back-end that offers them.
class CFileDialogs : public CObject, public virtual IFileDialogFactory {};
class CFolderDialogs : public CObject, public virtual IFolderDialogFactory {};

TEST(GlobalWindowSystem, DialogFactoriesAreTheGlobalSystemsSubSystemsOfTheirKind) {
    EXPECT_EQ("zuvo.gui.FileDialogFactory", str(IFileDialogFactory::SysType));
    EXPECT_EQ("zuvo.gui.FolderDialogFactory", str(IFolderDialogFactory::SysType));
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    // The window system registers neither: the creation names what is missing.
    for (String const& name : {IFileDialogFactory::SysType, IFolderDialogFactory::SysType}) {
        try {
            if (name == IFileDialogFactory::SysType) createGlobalFileDialogFactory();
            else createGlobalFolderDialogFactory();
            ADD_FAILURE() << str(name) << " was found";
        } catch (CNoSuchObjectError const& error) {
            EXPECT_EQ("No core window factory of type " + str(name) + " was found.", str(error.getText()));
        }
    }
    P<IFileDialogFactory> files = newObj<CFileDialogs>();
    P<IFolderDialogFactory> folders = newObj<CFolderDialogs>();
    global->addSubSystem(IFileDialogFactory::SysType, files);
    global->addSubSystem(IFolderDialogFactory::SysType, folders);
    EXPECT_EQ(files.get(), createGlobalFileDialogFactory().get());
    EXPECT_EQ(folders.get(), createGlobalFolderDialogFactory().get());
    EXPECT_TRUE(global->removeSubSystem(IFileDialogFactory::SysType, files));
    EXPECT_TRUE(global->removeSubSystem(IFolderDialogFactory::SysType, folders));
    // An object of the other kind under a name gives no factory.
    global->addSubSystem(IFileDialogFactory::SysType, folders);
    global->addSubSystem(IFolderDialogFactory::SysType, files);
    EXPECT_FALSE(createGlobalFileDialogFactory());
    EXPECT_FALSE(createGlobalFolderDialogFactory());
    EXPECT_TRUE(global->removeSubSystem(IFileDialogFactory::SysType, folders));
    EXPECT_TRUE(global->removeSubSystem(IFolderDialogFactory::SysType, files));
}

TEST(GlobalWindowSystem, RegisteredCreationFunctionMakesTheInstanceOnce) {
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    ASSERT_TRUE(global);
    EXPECT_EQ(global.get(), IWindowSystem::getGlobalInstance().get());
    EXPECT_TRUE(global->getSubSystemLax(ITestCoreWindowFactory::SysType));
    // Registering after the first request is refused.
    EXPECT_THROW(IWindowSystem::setCreationFunction(&createGlobalWindowSystem), CInvalidObjectStateError);
}
