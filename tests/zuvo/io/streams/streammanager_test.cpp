// Opening streams by URI through the stream manager.
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"

using namespace zuvo;
using streamtest::utf8;

namespace {

// Serves every URI (or none) with a memory stream, or throws; records each request.
class CRecordingFactory : public CObject, public virtual IStreamFactory {
public:
    enum Behaviour { Serve, Decline, Throw };

    CRecordingFactory(std::string name, std::vector<std::string>* log, Behaviour behaviour)
        : m_name(std::move(name)), m_log(log), m_behaviour(behaviour) {}

    template <class T> PT<T> answer(IURI const& u, std::string const& kind) {
        m_log->push_back(m_name + ":" + kind);
        if (m_behaviour == Throw) throw CFileCorruptedError(&u);
        if (m_behaviour == Decline) return nullptr;
        P<CMemoryIOStream> stream = newObj<CMemoryIOStream>(nil, &u);
        streams.push_back(stream);
        return PT<T>(stream.get());
    }

    PT<IInStream> tryCreateInStream(IURI const& u, InShare) override { return answer<IInStream>(u, "in"); }
    PT<IInStream> createInStream(IURI const& u, InShare) override { return answer<IInStream>(u, "in!"); }
    PT<IResetableInStream> tryCreateResetableInStream(IURI const& u, InShare) override {
        return answer<IResetableInStream>(u, "rin");
    }
    PT<IResetableInStream> createResetableInStream(IURI const& u, InShare) override {
        return answer<IResetableInStream>(u, "rin!");
    }
    PT<ISeekableInStream> tryCreateSeekableInStream(IURI const& u, InShare) override {
        return answer<ISeekableInStream>(u, "sin");
    }
    PT<ISeekableInStream> createSeekableInStream(IURI const& u, InShare) override {
        return answer<ISeekableInStream>(u, "sin!");
    }
    PT<IOutStream> tryCreateOutStream(IURI const& u, OutShare, OpenType, bool) override {
        return answer<IOutStream>(u, "out");
    }
    PT<IOutStream> createOutStream(IURI const& u, OutShare, OpenType, bool) override {
        return answer<IOutStream>(u, "out!");
    }
    PT<IResetableOutStream> tryCreateResetableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        return answer<IResetableOutStream>(u, "rout");
    }
    PT<IResetableOutStream> createResetableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        return answer<IResetableOutStream>(u, "rout!");
    }
    PT<ISeekableOutStream> tryCreateSeekableOutStream(IURI const& u, OutShare share, OpenType openType,
                                                      bool flag) override {
        lastShare = share;
        lastOpenType = openType;
        lastFlag = flag;
        return answer<ISeekableOutStream>(u, "sout");
    }
    PT<ISeekableOutStream> createSeekableOutStream(IURI const& u, OutShare, OpenType, bool) override {
        return answer<ISeekableOutStream>(u, "sout!");
    }
    PT<IIOStream> tryCreateIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<IIOStream>(u, "io");
    }
    PT<IIOStream> createIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<IIOStream>(u, "io!");
    }
    PT<IResetableIOStream> tryCreateResetableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<IResetableIOStream>(u, "rio");
    }
    PT<IResetableIOStream> createResetableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<IResetableIOStream>(u, "rio!");
    }
    PT<ISeekableIOStream> tryCreateSeekableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<ISeekableIOStream>(u, "sio");
    }
    PT<ISeekableIOStream> createSeekableIOStream(IURI const& u, IOShare, OpenType, bool) override {
        return answer<ISeekableIOStream>(u, "sio!");
    }

    std::vector<P<CMemoryIOStream>> streams;
    int lastShare = -1;
    int lastOpenType = -1;
    bool lastFlag = false;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    Behaviour m_behaviour;
};

using Factory = CRecordingFactory;

} // namespace

TEST(StreamManager, WithoutFactories) {
    P<CStreamManager> manager = newObj<CStreamManager>();
    PT<IURI> name = streamtest::uri("/nowhere/file.txt");
    EXPECT_TRUE(manager->tryCreateInStream(*name, IStreamFactory::InShareRead).isNull());
    try {
        manager->createInStream(*name, IStreamFactory::InShareRead);
        ADD_FAILURE() << "no error";
    } catch (CFileNotFoundError const& error) {
        EXPECT_EQ("The file '/nowhere/file.txt' was not found.", utf8(error.getText()));
        ASSERT_FALSE(error.getURIImpl().isNull());
        EXPECT_EQ("/nowhere/file.txt", utf8(error.getURIImpl()->toString()));
    }
    // Every create operation throws the same way.
    EXPECT_THROW(
        manager->createSeekableIOStream(*name, IStreamFactory::IOShareNone, IStreamFactory::OpenTypeCreate, false),
        CFileNotFoundError);
    EXPECT_THROW(manager->createOutStream(*name, IStreamFactory::OutShareNone, IStreamFactory::OpenTypeCreate, false),
                 CFileNotFoundError);
}

TEST(StreamManager, OrderOfFactories) {
    std::vector<std::string> log;
    P<Factory> a = newObj<Factory>("A", &log, Factory::Serve);
    P<Factory> b = newObj<Factory>("B", &log, Factory::Serve);
    P<CStreamManager> manager = newObj<CStreamManager>();
    manager->addStreamFactory(a);
    manager->addStreamFactory(b);
    PT<IURI> name = streamtest::uri("/x");

    PT<IInStream> first = manager->createInStream(*name, IStreamFactory::InShareRead);
    EXPECT_EQ(std::vector<std::string>{"A:in"}, log);
    ASSERT_EQ(1u, a->streams.size());
    EXPECT_EQ(static_cast<IInStream*>(a->streams[0].get()), first.get());

    log.clear();
    manager->removeStreamFactory(a);
    manager->addStreamFactory(a);
    PT<ISeekableOutStream> second = manager->createSeekableOutStream(*name, IStreamFactory::OutShareRead,
                                                                     IStreamFactory::OpenTypeCreateOrTruncate, true);
    EXPECT_EQ(std::vector<std::string>{"B:sout"}, log);
    EXPECT_EQ(IStreamFactory::OutShareRead, b->lastShare);
    EXPECT_EQ(IStreamFactory::OpenTypeCreateOrTruncate, b->lastOpenType);
    EXPECT_TRUE(b->lastFlag);
    EXPECT_FALSE(second.isNull());
}

TEST(StreamManager, DecliningThrowingAndDuplicateFactories) {
    std::vector<std::string> log;
    P<Factory> declines = newObj<Factory>("D", &log, Factory::Decline);
    P<Factory> serves = newObj<Factory>("S", &log, Factory::Serve);
    P<Factory> throws = newObj<Factory>("T", &log, Factory::Throw);
    PT<IURI> name = streamtest::uri("/y");

    P<CStreamManager> manager = newObj<CStreamManager>();
    manager->addStreamFactory(declines);
    manager->addStreamFactory(serves);
    EXPECT_FALSE(manager->tryCreateResetableIOStream(*name, IStreamFactory::IOShareNone, IStreamFactory::OpenTypeCreate,
                                                     false)
                     .isNull());
    EXPECT_EQ((std::vector<std::string>{"D:rio", "S:rio"}), log);

    // A throwing factory ends the search; the later ones are not asked.
    log.clear();
    P<CStreamManager> failing = newObj<CStreamManager>();
    failing->addStreamFactory(throws);
    failing->addStreamFactory(serves);
    EXPECT_THROW(failing->tryCreateInStream(*name, IStreamFactory::InShareRead), CFileCorruptedError);
    EXPECT_THROW(failing->createInStream(*name, IStreamFactory::InShareRead), CFileCorruptedError);
    EXPECT_EQ((std::vector<std::string>{"T:in", "T:in"}), log);

    // Twice added, once removed: one entry left. Removing a stranger changes nothing.
    log.clear();
    P<CStreamManager> twice = newObj<CStreamManager>();
    twice->addStreamFactory(declines);
    twice->addStreamFactory(declines);
    twice->removeStreamFactory(declines);
    twice->removeStreamFactory(serves);
    EXPECT_TRUE(twice->tryCreateInStream(*name, IStreamFactory::InShareRead).isNull());
    EXPECT_EQ(std::vector<std::string>{"D:in"}, log);

    // A manager is itself a factory.
    log.clear();
    P<CStreamManager> outer = newObj<CStreamManager>();
    outer->addStreamFactory(manager);
    EXPECT_FALSE(outer->createSeekableInStream(*name, IStreamFactory::InShareRead).isNull());
    EXPECT_EQ((std::vector<std::string>{"D:sin", "S:sin"}), log);
}

TEST(StreamManager, ReleasesItsFactories) {
    std::vector<std::string> log;
    P<Factory> factory = newObj<Factory>("F", &log, Factory::Serve);
    {
        P<CStreamManager> manager = newObj<CStreamManager>();
        manager->addStreamFactory(factory);
        manager->addStreamFactory(factory);
        EXPECT_EQ(3, factory->getRefCount());
        manager->removeStreamFactory(factory);
        EXPECT_EQ(2, factory->getRefCount());
    }
    EXPECT_EQ(1, factory->getRefCount());
}

TEST(StreamManager, GlobalInstance) {
    P<IStreamManager>& manager = IStreamManager::getGlobalInstance();
    ASSERT_FALSE(manager.isNull());
    EXPECT_EQ(manager.get(), IStreamManager::getGlobalInstance().get());
}

namespace {

// Asks another thread to add a factory to the manager that is asking it, and
// records whether that thread got through while the search went on.
class CAddingFactory : public CRecordingFactory {
public:
    CAddingFactory(CStreamManager* manager, IStreamFactory* other, std::vector<std::string>* log)
        : CRecordingFactory("A", log, Decline), m_manager(manager), m_other(other) {}

    PT<IInStream> tryCreateInStream(IURI const& u, InShare share) override {
        pending = std::async(std::launch::async, [this] { m_manager->addStreamFactory(m_other); });
        addedDuringSearch = pending.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        return CRecordingFactory::tryCreateInStream(u, share);
    }

    std::future<void> pending;
    bool addedDuringSearch = false;

private:
    CStreamManager* m_manager;
    IStreamFactory* m_other;
};

} // namespace

TEST(StreamManager, FactoriesAreAskedWithoutTheLock) {
    std::vector<std::string> log;
    P<CStreamManager> manager = newObj<CStreamManager>();
    P<Factory> other = newObj<Factory>("O", &log, Factory::Serve);
    P<CAddingFactory> adding = newObj<CAddingFactory>(manager.get(), other.get(), &log);
    manager->addStreamFactory(adding);
    PT<IURI> name = streamtest::uri("/z");
    // The search asks the factories it found when it began.
    EXPECT_TRUE(manager->tryCreateInStream(*name, IStreamFactory::InShareRead).isNull());
    adding->pending.wait();
    EXPECT_TRUE(adding->addedDuringSearch);
    EXPECT_EQ(std::vector<std::string>{"A:in"}, log);
    EXPECT_FALSE(manager->tryCreateInStream(*name, IStreamFactory::InShareRead).isNull());
}
