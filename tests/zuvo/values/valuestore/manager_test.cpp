/*
 * Tests how CValueStoreManager asks its factories for a store. They are asked in the order they
 * were added, a null answer passes the request on, and the first store or error ends the search. A
 * fake factory with a fixed answer and a call counter shows who was asked, and reference counts
 * show how long the manager keeps its entries. The last test uses the global manager with real
 * file URIs.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/values/ValueStoreManager.h"
#include "zuvo/values/XmlValueStore.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace zuvo;
using namespace disktest;

// Answers with a store in memory, with null, or with an error; counts the calls.
class CFakeFactory : public CObject, public virtual IValueStoreFactory {
public:
    // The three outcomes the search has to tell apart; a test may change the answer of a factory
    // that is already registered.
    enum Answer { Store, Null, Throw };
    explicit CFakeFactory(Answer answer) : answer(answer) {}

    PT<IValueStore> openValueStore(IURI const&, int flags) override {
        // Counted before the answer is chosen, so a call that throws is counted as well.
        ++calls;
        lastFlags = flags;
        if (answer == Throw) throw CParseError(String("broken"));
        if (answer == Null) return nullptr;
        // The store gets an empty URI and so has no file to read.
        return newObj<CXmlValueStore>(CURI(), flags);
    }

    Answer answer;
    int calls = 0;
    int lastFlags = -1;
};

P<CURI> someURI() {
    return newObj<CURI>(String("file:///tmp/some.xml"));
}

TEST(ValueStoreManager, EmptyManagerOpensNothing) {
    P<CValueStoreManager> manager = newObj<CValueStoreManager>();
    EXPECT_TRUE(manager->openValueStore(*someURI(), 1).isNull());
    // Adding null must leave the manager as it was: the next request again returns null and does
    // not fail on the entry.
    manager->addFactory(nullptr);
    EXPECT_TRUE(manager->openValueStore(*someURI(), 1).isNull());
}

TEST(ValueStoreManager, FirstRegisteredFactoryWins) {
    P<CValueStoreManager> manager = newObj<CValueStoreManager>();
    P<CFakeFactory> decline = newObj<CFakeFactory>(CFakeFactory::Null);
    P<CFakeFactory> first = newObj<CFakeFactory>(CFakeFactory::Store);
    P<CFakeFactory> second = newObj<CFakeFactory>(CFakeFactory::Store);
    manager->addFactory(decline);
    manager->addFactory(first);
    manager->addFactory(second);
    // The first factory declines, the second answers and gets the flags unchanged, and the third
    // is not asked at all.
    EXPECT_FALSE(manager->openValueStore(*someURI(), 2).isNull());
    EXPECT_EQ(1, decline->calls);
    EXPECT_EQ(1, first->calls);
    EXPECT_EQ(2, first->lastFlags);
    EXPECT_EQ(0, second->calls);
}

TEST(ValueStoreManager, ThrowingFactoryEndsTheSearchAndReleasesTheLock) {
    P<CValueStoreManager> manager = newObj<CValueStoreManager>();
    P<CFakeFactory> failing = newObj<CFakeFactory>(CFakeFactory::Throw);
    P<CFakeFactory> accepting = newObj<CFakeFactory>(CFakeFactory::Store);
    manager->addFactory(failing);
    manager->addFactory(accepting);
    EXPECT_EQ("broken", errorText<CParseError>([&] { manager->openValueStore(*someURI(), 1); }));
    EXPECT_EQ(0, accepting->calls);
    // From here on the failing factory declines, so the next request can reach the accepting one
    // behind it.
    failing->answer = CFakeFactory::Null;
    // Another thread gets through, so the lock was given back.
    bool opened = false;
    // A second thread is needed because a lock that its own thread may take again would let this
    // one through even if it were still held.
    std::thread other([&] { opened = !manager->openValueStore(*someURI(), 1).isNull(); });
    other.join();
    EXPECT_TRUE(opened);
    EXPECT_EQ(1, accepting->calls);
}

TEST(ValueStoreManager, RegistrationKeepsFactoriesAndRemovesOneEntry) {
    P<CFakeFactory> factory = newObj<CFakeFactory>(CFakeFactory::Null);
    P<CFakeFactory> stranger = newObj<CFakeFactory>(CFakeFactory::Null);
    {
        P<CValueStoreManager> manager = newObj<CValueStoreManager>();
        manager->addFactory(factory);
        manager->addFactory(factory);
        // The test's reference and one for each of the two registrations: the same factory may be
        // added twice.
        EXPECT_EQ(3, factory->getRefCount());
        manager->openValueStore(*someURI(), 1);
        // Both entries are asked, because the factory declines and the search goes on.
        EXPECT_EQ(2, factory->calls);
        manager->removeFactory(stranger);
        // Takes away one of the two entries, so the next request adds a single call and the count
        // goes from 2 to 3. Removing the stranger before changed nothing.
        manager->removeFactory(factory);
        EXPECT_EQ(2, factory->getRefCount());
        manager->openValueStore(*someURI(), 1);
        EXPECT_EQ(3, factory->calls);
    }
    EXPECT_EQ(1, factory->getRefCount());
    EXPECT_EQ(1, stranger->getRefCount());
}

TEST(ValueStoreManager, GlobalManagerServesXmlFiles) {
    std::string const folder = makeFolder("global");
    P<IValueStoreManager>& manager = IValueStoreManager::getGlobalInstance();
    // The extension is matched without regard to letter case, and neither file has to exist.
    for (char const* name : {"a.xml", "b.XML"}) {
        P<IValueStore> store = manager->openValueStore(*fileURI(folder + "/" + name), 1);
        ASSERT_FALSE(store.isNull()) << name;
        EXPECT_NE(nullptr, dynamic_cast<CXmlValueStore*>(store.get()));
    }
    // The last extension decides, so '.xml' in the middle of a name is not enough.
    for (char const* name : {"a.xml.bak", "noextension"}) {
        EXPECT_TRUE(manager->openValueStore(*fileURI(folder + "/" + name), 1).isNull()) << name;
    }
    P<CURI> web = newObj<CURI>(String("http://example.com/a.xml"));
    EXPECT_TRUE(manager->openValueStore(*web, 1).isNull());
    // This URI has a path but no scheme, and the manager opens nothing for it.
    P<CURI> bare = newObj<CURI>(String(nil), String("relative/a.xml"));
    EXPECT_TRUE(manager->openValueStore(*bare, 1).isNull());
    // Opening alone creates no file; the folder is still empty after the stores were opened.
    EXPECT_TRUE(listFolder(folder).empty());
}

} // namespace
