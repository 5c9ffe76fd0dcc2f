// The file system manager over recording back-ends: dispatch, merged
// enumerations, registration with the back-ends and the relay of volume events.
#include <atomic>
#include <clocale>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/io/FileSystemManager.h"

using namespace zuvo;
using namespace filesystem_test;

namespace {

std::vector<std::string> drain(IConstEnum& walk) {
    std::vector<std::string> result;
    while (walk.hasMore()) {
        PCT<IBase> element = walk.nextConst();
        IString const* text = tryCast<IString>(element.get());
        result.push_back(utf8(text ? String(text) : element->toString()));
    }
    return result;
}

class FileSystemManager : public ::testing::Test {
protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        manager = newObj<CFileSystemManager>();
        a = newObj<CFakeFileSystem>("A", "x");
        b = newObj<CFakeFileSystem>("B", "x");
    }

    P<CFileSystemManager> manager;
    P<CFakeFileSystem> a;
    P<CFakeFileSystem> b;
    std::vector<std::string> log;
};

TEST_F(FileSystemManager, WithoutBackEndsAnswersNothing) {
    P<IURI> target = uri("x:/some/file");
    EXPECT_FALSE(manager->isURISupported(*target));
    EXPECT_FALSE(manager->isVolumeID(str("V")));

    try {
        manager->getFileObject(*target);
        ADD_FAILURE() << "no error";
    } catch (CURITypeNotSupportedError const& e) {
        EXPECT_EQ("This type of URI ('x:/some/file') is not supported.", utf8(e.getText()));
    }
    // Every operation about a URI fails the same way.
    IFileSystem& fs = *manager;
    EXPECT_THROW(fs.getVolumeFromURI(*target), CURITypeNotSupportedError);
    EXPECT_THROW(fs.getTraceFromRootEnum(*target), CURITypeNotSupportedError);
    EXPECT_THROW(fs.getAvailableSpaceInFolder(*target), CURITypeNotSupportedError);
    EXPECT_THROW(fs.createFolderContentsCursor(*target, String()), CURITypeNotSupportedError);
    EXPECT_THROW(fs.createVirtualFolderContentsCursor(*target), CURITypeNotSupportedError);

    try {
        manager->getVolume(str("V"));
        ADD_FAILURE() << "no error";
    } catch (CInvalidVolumeIDError const& e) {
        EXPECT_EQ("Invalid volume id: V", utf8(e.getText()));
        EXPECT_EQ("Invalid Volume ID Error", utf8(e.getType()));
        PT<CException> copy = e.cloneException();
        EXPECT_EQ("Invalid volume id: V", utf8(copy->getText()));
    }

    P<IConstEnum> ids = manager->getVolumeIDEnum(str("all"));
    EXPECT_FALSE(ids->hasMore());
    P<IConstEnum> roots = manager->getRootURIEnum();
    EXPECT_FALSE(roots->hasMore());
}

TEST_F(FileSystemManager, LatestSupportingBackEndAnswers) {
    P<CFakeFileSystem> other = newObj<CFakeFileSystem>("O", "y");
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    manager->addFileSystem(other);
    P<IURI> target = uri("X:/file");  // schemes compare without regard to case

    EXPECT_TRUE(manager->isURISupported(*target));
    EXPECT_EQ("B", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    EXPECT_EQ("O", utf8(PT<IFileObject>(manager->getFileObject(*uri("y:/f")))->getName()));

    a->space = 111;
    b->space = 222;
    EXPECT_EQ(222, manager->getAvailableSpaceInFolder(*target));
    // The pattern reaches the back-end as it is, null included.
    EXPECT_EQ("B cursor", utf8(PT<IFileObjectCursor>(manager->createFolderContentsCursor(*target, str("*.xml")))->getName()));
    EXPECT_EQ("*.xml", b->lastPattern);
    PT<IFileObjectCursor> unused = manager->createFolderContentsCursor(*target, String(nil));
    EXPECT_EQ("<null>", b->lastPattern);
    EXPECT_EQ("B virtual cursor",
              utf8(PT<IFileObjectCursor>(manager->createVirtualFolderContentsCursor(*target))->getName()));
    EXPECT_EQ("B:X:/file", utf8(PT<IFileSystemVolume>(manager->getVolumeFromURI(*target))->getVolumeID()));
    P<IConstEnum> trace = manager->getTraceFromRootEnum(*target);
    EXPECT_EQ((std::vector<std::string>{"X:/file"}), drain(*trace));

    manager->removeFileSystem(b);
    EXPECT_EQ("A", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    EXPECT_EQ(111, manager->getAvailableSpaceInFolder(*target));
    manager->removeFileSystem(a);
    EXPECT_FALSE(manager->isURISupported(*target));
    EXPECT_TRUE(manager->isURISupported(*uri("y:/f")));
}

TEST_F(FileSystemManager, BackEndAddedTwiceStandsTwice) {
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    manager->addFileSystem(a);
    P<IURI> target = uri("x:/f");
    EXPECT_EQ("A", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    manager->removeFileSystem(a);  // the first occurrence
    EXPECT_EQ("A", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    manager->removeFileSystem(a);
    EXPECT_EQ("B", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    manager->removeFileSystem(a);  // not there: nothing happens
    EXPECT_EQ("B", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
    EXPECT_EQ(2, b->getRefCount());
}

TEST_F(FileSystemManager, VolumeIdsGoToTheLatestBackEndThatKnowsThem) {
    a->volumes = {"v1", "shared"};
    b->volumes = {"shared"};
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    EXPECT_TRUE(manager->isVolumeID(str("v1")));
    EXPECT_FALSE(manager->isVolumeID(str("v9")));
    EXPECT_EQ("A:v1", utf8(PT<IFileSystemVolume>(manager->getVolume(str("v1")))->getVolumeID()));
    EXPECT_EQ("B:shared", utf8(PT<IFileSystemVolume>(manager->getVolume(str("shared")))->getVolumeID()));
    EXPECT_THROW(manager->getVolume(str("v9")), CInvalidVolumeIDError);
}

TEST_F(FileSystemManager, EnumerationsJoinAllBackEndsInOrder) {
    a->roots = {"x:/a1", "x:/a2"};
    b->roots = {"x:/b1"};
    a->volumes = {"va"};
    b->volumes = {"vb1", "vb2"};
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    P<IConstEnum> roots = manager->getRootURIEnum();
    EXPECT_EQ((std::vector<std::string>{"x:/a1", "x:/a2", "x:/b1"}), drain(*roots));
    P<IConstEnum> ids = manager->getVolumeIDEnum(str("mounted"));
    EXPECT_EQ((std::vector<std::string>{"va", "vb1", "vb2"}), drain(*ids));
    EXPECT_EQ("mounted", a->lastSelector);
    EXPECT_EQ("mounted", b->lastSelector);
    // A snapshot: later changes do not reach an enumeration already made.
    roots->reset();
    b->roots.push_back("x:/b2");
    EXPECT_EQ(3u, drain(*roots).size());
}

TEST_F(FileSystemManager, ListensToBackEndsExactlyWhileItHasListeners) {
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    P<CRecordingListener> l2 = newObj<CRecordingListener>("L2", &log);
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    EXPECT_EQ(0, a->registrations);

    manager->addVolumeListenerWeak(l1);
    EXPECT_EQ(1, a->registrations);
    EXPECT_EQ(1, b->registrations);
    manager->addVolumeListenerStrong(l2);
    EXPECT_EQ(1, a->registrations);
    EXPECT_EQ(1, b->registrations);

    // A back-end that joins now is registered at once.
    P<CFakeFileSystem> late = newObj<CFakeFileSystem>("C", "z");
    manager->addFileSystem(late);
    EXPECT_EQ(1, late->registrations);

    manager->removeVolumeListener(l1);
    EXPECT_EQ(0, a->unregistrations);
    manager->removeVolumeListener(l2);
    EXPECT_EQ(1, a->unregistrations);
    EXPECT_EQ(1, b->unregistrations);
    EXPECT_EQ(1, late->unregistrations);
    EXPECT_EQ(0, a->listenerCount());
    EXPECT_EQ(0, late->listenerCount());

    // Without listeners a new back-end is left alone.
    P<CFakeFileSystem> quiet = newObj<CFakeFileSystem>("Q", "q");
    manager->addFileSystem(quiet);
    EXPECT_EQ(0, quiet->registrations);
    // A listener that was never added changes nothing, yet the manager
    // unregisters from every back-end.
    manager->removeVolumeListener(l1);
    EXPECT_EQ(2, a->unregistrations);
    EXPECT_EQ(1, quiet->unregistrations);
}

TEST_F(FileSystemManager, RemovedBackEndIsLeftWhileTheManagerListens) {
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    manager->removeFileSystem(b);  // no listeners: nothing to leave
    EXPECT_EQ(0, b->unregistrations);
    manager->addFileSystem(b);
    manager->addVolumeListenerWeak(l1);
    manager->removeFileSystem(b);
    EXPECT_EQ(1, b->unregistrations);
    EXPECT_EQ(0, b->listenerCount());
    b->fireAdded();
    EXPECT_TRUE(log.empty());
    manager->removeVolumeListener(l1);
}

TEST_F(FileSystemManager, EventsReachListenersLatestFirstWithTheManager) {
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    P<CRecordingListener> l2 = newObj<CRecordingListener>("L2", &log);
    manager->addFileSystem(a);
    manager->addVolumeListenerWeak(l1);
    manager->addVolumeListenerWeak(l2);
    a->fireAdded();
    a->fireRemoved();
    EXPECT_EQ((std::vector<std::string>{"L2 added", "L1 added", "L2 removed", "L1 removed"}), log);
    IFileSystem* self = manager.get();
    for (IFileSystem* argument : l1->arguments) EXPECT_EQ(self, argument);
    for (IFileSystem* argument : l2->arguments) EXPECT_EQ(self, argument);
    manager->removeVolumeListener(l1);
    manager->removeVolumeListener(l2);
}

TEST_F(FileSystemManager, ListenerAddedTwiceHearsTwiceUntilRemovedOnce) {
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    manager->addFileSystem(a);
    manager->addVolumeListenerWeak(l1);
    manager->addVolumeListenerStrong(l1);
    EXPECT_EQ(1, a->registrations);
    EXPECT_EQ(2, l1->getRefCount());
    a->fireAdded();
    EXPECT_EQ(2u, log.size());
    manager->removeVolumeListener(l1);  // the first entry: the weak one
    EXPECT_EQ(2, l1->getRefCount());
    EXPECT_EQ(0, a->unregistrations);
    log.clear();
    a->fireAdded();
    EXPECT_EQ((std::vector<std::string>{"L1 added"}), log);
    manager->removeVolumeListener(l1);
    EXPECT_EQ(1, l1->getRefCount());
    EXPECT_EQ(1, a->unregistrations);
}

// A strong entry keeps its listener; one that removes itself during an event
// is safe, and the others are still called.
TEST_F(FileSystemManager, ListenersMayLeaveDuringAnEvent) {
    class CLeaving : public CRecordingListener {
    public:
        CLeaving(std::vector<std::string>* log, IFileSystemManager* manager)
            : CRecordingListener("leaving", log), m_manager(manager) {}
        void onVolumeAdded(IFileSystem* fs) override {
            CRecordingListener::onVolumeAdded(fs);
            // The manager's mutex is re-entrant: calling back works.
            EXPECT_TRUE(m_manager->isURISupported(*uri("x:/f")));
            m_manager->removeVolumeListener(this);
        }

    private:
        IFileSystemManager* m_manager;
    };
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    manager->addFileSystem(a);
    manager->addVolumeListenerWeak(l1);
    {
        P<CLeaving> leaving = newObj<CLeaving>(&log, manager.get());
        manager->addVolumeListenerStrong(leaving);
    }
    a->fireAdded();
    a->fireAdded();
    EXPECT_EQ((std::vector<std::string>{"leaving added", "L1 added", "L1 added"}), log);
    manager->removeVolumeListener(l1);
}

TEST_F(FileSystemManager, FailedFirstRegistrationLeavesNothingBehind) {
    P<CFakeFileSystem> c = newObj<CFakeFileSystem>("C", "x");
    manager->addFileSystem(a);
    manager->addFileSystem(b);
    manager->addFileSystem(c);
    b->failRegistration = true;
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);

    try {
        manager->addVolumeListenerStrong(l1);
        ADD_FAILURE() << "no error";
    } catch (CInvalidObjectStateError const& e) {
        EXPECT_NE(std::string::npos, utf8(e.getText()).find("registration refused"));
    }
    // C was registered first and is left again; A was never asked.
    EXPECT_EQ(1, c->registrations);
    EXPECT_EQ(1, c->unregistrations);
    EXPECT_EQ(0, c->listenerCount());
    EXPECT_EQ(0, a->registrations);
    EXPECT_EQ(0, a->unregistrations);
    EXPECT_EQ(1, l1->getRefCount());
    c->fireAdded();
    EXPECT_TRUE(log.empty());

    // The next listener is the first again.
    b->failRegistration = false;
    manager->addVolumeListenerWeak(l1);
    EXPECT_EQ(1, a->registrations);
    EXPECT_EQ(2, b->registrations);
    EXPECT_EQ(2, c->registrations);
    c->fireAdded();
    EXPECT_EQ((std::vector<std::string>{"L1 added"}), log);
    manager->removeVolumeListener(l1);
}

TEST_F(FileSystemManager, BadArgumentsAreRefused) {
    EXPECT_THROW(manager->addFileSystem(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addVolumeListenerWeak(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addVolumeListenerStrong(nullptr), CInvalidArgError);
    manager->removeFileSystem(nullptr);
    EXPECT_FALSE(manager->isURISupported(*uri("x:/f")));
}

// Errors of back-ends pass through and leave the manager usable from any thread.
TEST_F(FileSystemManager, BackEndErrorsPassThroughAndReleaseTheLock) {
    a->failFileObject = true;
    manager->addFileSystem(a);
    EXPECT_THROW(manager->getFileObject(*uri("x:/missing")), CNoSuchObjectError);
    bool supported = false;
    std::thread other([&] { supported = manager->isURISupported(*uri("x:/f")); });
    other.join();
    EXPECT_TRUE(supported);
}

// A back-end that outlives its manager must not keep calling it.
TEST_F(FileSystemManager, DestroyedManagerLeavesItsBackEnds) {
    P<CRecordingListener> l1 = newObj<CRecordingListener>("L1", &log);
    manager->addFileSystem(a);
    manager->addVolumeListenerStrong(l1);
    EXPECT_EQ(1, a->listenerCount());
    manager = nullptr;
    EXPECT_EQ(0, a->listenerCount());
    EXPECT_EQ(1, l1->getRefCount());
    a->fireAdded();
    EXPECT_TRUE(log.empty());
}

TEST_F(FileSystemManager, SerialisesCallsFromSeveralThreads) {
    P<IURI> target = uri("x:/f");
    manager->addFileSystem(a);
    std::atomic<bool> failed(false);
    std::thread changer([&] {
        for (int i = 0; i < 200; ++i) {
            manager->addFileSystem(b);
            manager->removeFileSystem(b);
        }
    });
    std::thread reader([&] {
        for (int i = 0; i < 200; ++i) {
            std::string name = utf8(PT<IFileObject>(manager->getFileObject(*target))->getName());
            if (name != "A" && name != "B") failed = true;
        }
    });
    changer.join();
    reader.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ("A", utf8(PT<IFileObject>(manager->getFileObject(*target))->getName()));
}

TEST(FileSystemManagerGlobal, GlobalInstanceServesFilesThroughTheDiskBackEnd) {
    P<IFileSystemManager> global = IFileSystemManager::getGlobalInstance();
    ASSERT_FALSE(global.isNull());
    EXPECT_NE(nullptr, dynamic_cast<CFileSystemManager*>(global.get()));
    EXPECT_EQ(global.get(), IFileSystemManager::getGlobalInstance().get());
    EXPECT_TRUE(global->isURISupported(*uri("file:///tmp/")));
    EXPECT_FALSE(global->isURISupported(*uri("http://host/")));
}

} // namespace
