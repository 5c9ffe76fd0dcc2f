/*
 * Checks how the connection and dock registries choose a factory, by filling them with fakes that
 * log every ask and either serve, decline or throw. One fixture hides the two registries behind
 * the same operations, and a bool parameter runs every case once for each kind. Results are
 * compared by object identity, so a fake needs no working network behaviour. The last test leaves
 * the fakes and uses the process-wide registries with real TCP objects.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/text/Values.h"
#include "zuvo/net/ConnectionManager.h"
#include "zuvo/net/wx/TCPConnection.h"

using namespace zuvo;
using namespace zuvo::net;
using httptest::errorText;

namespace {

// A connection that is never used; it stands for the object a factory made.
class CFakeConnection : public CObject, public virtual IConnection {
public:
    bool isConnected() const override { return true; }
    void waitConnected() const override {}
    // Null is enough for the streams and addresses, as the tests look only at which object they
    // got.
    PT<IInStream> getInStream() override { return nullptr; }
    PT<IOutStream> getOutStream() override { return nullptr; }
    PT<INetAddress> getLocalAddress() const override { return nullptr; }
    PT<INetAddress> getPartnerAddress() const override { return nullptr; }
    void close() override {}
};

class CFakeDock : public CObject, public virtual IConnectionDock {
public:
    PT<IConnection> acceptConnection() override { return nullptr; }
    PT<INetAddress> getDockAddress() const override { return nullptr; }
    void close() override {}
};

// Serves every address (or none), records the asks in a shared log, or throws.
struct SFactoryScript {
    std::string name;
    // When false the factory returns null, which tells the registry to go on to the next one.
    bool serves = true;
    // Takes precedence over serves: a factory with both set throws.
    bool throws = false;
};

// Shared by both kinds of factory method, with Made as the class of the object to create. The name
// and the options are noted before the outcome is decided, so declined and failed asks are logged
// as well.
template <class Made> P<Made> answerFor(SFactoryScript const& script, std::vector<std::string>& log,
                                        std::vector<IValueList const*>& options, IValueList const* given) {
    log.push_back(script.name);
    // Keeps the bare pointer, which is used later for comparing and never followed.
    options.push_back(given);
    if (script.throws) throw CError(String("factory failed"), nil);
    if (!script.serves) return nullptr;
    return newObj<Made>();
}

class CFakeFactory : public CObject, public virtual IConnectionFactory, public virtual IConnectionDockFactory {
public:
    // The log and options come as pointers but are kept as references, so they must not be null
    // and must exist whenever the factory is asked.
    CFakeFactory(SFactoryScript const& script, std::vector<std::string>* log, std::vector<IValueList const*>* options)
        : m_script(script), m_log(*log), m_options(*options) {}

    PT<IConnection> tryCreateConnection(INetAddress const&, TConstOptArg<IValueList> opts) override {
        // Kept in a field so that the object stays alive behind the returned pointer and the test
        // can compare against it. The next ask replaces it, with null if the factory declines.
        made = answerFor<CFakeConnection>(m_script, m_log, m_options, opts.get());
        return PT<IConnection>(made.get());
    }
    // Just forwards, so unlike a registry's create it can return null.
    PT<IConnection> createConnection(INetAddress const& address, TConstOptArg<IValueList> opts) override {
        return tryCreateConnection(address, opts);
    }
    PT<IConnectionDock> tryCreateConnectionDock(INetAddress const&, TConstOptArg<IValueList> opts) override {
        // Has a field of its own, since one factory object can serve both registries.
        madeDock = answerFor<CFakeDock>(m_script, m_log, m_options, opts.get());
        return PT<IConnectionDock>(madeDock.get());
    }
    PT<IConnectionDock> createConnectionDock(INetAddress const& address, TConstOptArg<IValueList> opts) override {
        return tryCreateConnectionDock(address, opts);
    }

    P<CFakeConnection> made;
    P<CFakeDock> madeDock;

private:
    SFactoryScript m_script;
    std::vector<std::string>& m_log;
    std::vector<IValueList const*>& m_options;
};

// The two registries behind one set of operations, so that every case runs on both.
struct SRegistry {
    P<CConnectionManager> connections;
    P<CConnectionDockManager> docks;
    // True sends every operation to the dock registry, false to the connection registry.
    bool dockKind;

    void add(CFakeFactory* factory) {
        if (dockKind) {
            docks->addConnectionDockFactory(factory);
        } else {
            connections->addConnectionFactory(factory);
        }
    }
    bool remove(CFakeFactory* factory) {
        return dockKind ? docks->removeConnectionDockFactory(factory) : connections->removeConnectionFactory(factory);
    }
    // Returns a bare pointer; the object is held by lastDock or lastConnection, so the pointer is
    // good until the next successful call replaces it.
    IBase* tryCreate(INetAddress const& address, TConstOptArg<IValueList> options = nil) {
        if (dockKind) {
            lastDock = docks->tryCreateConnectionDock(address, options);
            return lastDock.get();
        }
        lastConnection = connections->tryCreateConnection(address, options);
        return lastConnection.get();
    }
    // Returns nothing, as the tests call it for the error it throws.
    void create(INetAddress const& address) {
        if (dockKind) {
            lastDock = docks->createConnectionDock(address, nil);
        } else {
            lastConnection = connections->createConnection(address, nil);
        }
    }
    // Both this and tryCreate convert to IBase*, because pointers to different bases of one object
    // may hold different addresses. Null if the factory has made nothing yet.
    static IBase* madeBy(CFakeFactory* factory, bool dock) {
        return dock ? static_cast<IBase*>(factory->madeDock.get()) : static_cast<IBase*>(factory->made.get());
    }

    P<IConnection> lastConnection;
    P<IConnectionDock> lastDock;
};

class RegistryTest : public ::testing::TestWithParam<bool> {
protected:
    RegistryTest() : address(newObj<CTCPAddress>(0x7f000001u, 80)) {
        registry.connections = newObj<CConnectionManager>();
        registry.docks = newObj<CConnectionDockManager>();
        registry.dockKind = GetParam();
    }

    // Gives all factories of a test the same log, so its entries show the order of the asks across
    // factories.
    P<CFakeFactory> factory(char const* name, bool serves = true, bool throws = false) {
        return newObj<CFakeFactory>(SFactoryScript{name, serves, throws}, &log, &options);
    }
    std::string expectedError() const {
        return GetParam() ? "Cannot create network connection dock. The address type is not supported."
                          : "Cannot create network connection. The address type is not supported.";
    }

    SRegistry registry;
    P<CTCPAddress> address;
    std::vector<std::string> log;
    std::vector<IValueList const*> options;
};

TEST_P(RegistryTest, EmptyRegistryAnswersNullAndCreateThrows) {
    EXPECT_EQ(nullptr, registry.tryCreate(*address));
    EXPECT_EQ(expectedError(), errorText<CError>([&] { registry.create(*address); }));
    try {
        registry.create(*address);
    } catch (CError const& error) {
        // The catch block would be skipped without an exception, but the check before it has
        // already shown that create throws.
        EXPECT_EQ("Error", httptest::utf8(error.getType()));
    }
}

TEST_P(RegistryTest, NewestFactoryWinsUntilRemoved) {
    P<CFakeFactory> a = factory("A");
    P<CFakeFactory> b = factory("B");
    registry.add(a);
    registry.add(b);
    IBase* made = registry.tryCreate(*address);
    EXPECT_EQ(SRegistry::madeBy(b, GetParam()), made);
    // B served the address, so the search ended there and A was never asked.
    EXPECT_EQ(std::vector<std::string>{"B"}, log);
    EXPECT_TRUE(registry.remove(b));
    log.clear();
    made = registry.tryCreate(*address);
    EXPECT_EQ(SRegistry::madeBy(a, GetParam()), made);
    EXPECT_EQ(std::vector<std::string>{"A"}, log);
}

TEST_P(RegistryTest, DuplicateEntriesAreAskedAndRemovedOneByOne) {
    // It declines, so the search does not stop at the first entry and both copies get asked.
    P<CFakeFactory> a = factory("A", false);
    registry.add(a);
    registry.add(a);
    EXPECT_EQ(nullptr, registry.tryCreate(*address));
    EXPECT_EQ((std::vector<std::string>{"A", "A"}), log);
    // Takes out one entry per call: two adds need two removes, and a third finds nothing and
    // returns false.
    EXPECT_TRUE(registry.remove(a));
    log.clear();
    registry.tryCreate(*address);
    EXPECT_EQ(std::vector<std::string>{"A"}, log);
    EXPECT_TRUE(registry.remove(a));
    EXPECT_FALSE(registry.remove(a));
    log.clear();
    registry.tryCreate(*address);
    EXPECT_TRUE(log.empty());
}

TEST_P(RegistryTest, ThrowingFactoryStopsTheSearchAndLeavesTheRegistryUsable) {
    P<CFakeFactory> old = factory("old");
    // Added last below, so it is asked first. The old factory would serve the address, and its
    // absence from the log shows that the exception ended the search.
    P<CFakeFactory> thrower = factory("thrower", true, true);
    registry.add(old);
    registry.add(thrower);
    EXPECT_EQ("factory failed", errorText<CError>([&] { registry.tryCreate(*address); }));
    EXPECT_EQ(std::vector<std::string>{"thrower"}, log);
    // The lock was given back: the registry changes and answers again.
    EXPECT_TRUE(registry.remove(thrower));
    EXPECT_EQ(SRegistry::madeBy(old, GetParam()), registry.tryCreate(*address));
}

TEST_P(RegistryTest, OptionsReachEveryFactoryUnchanged) {
    P<CValueList> given = newObj<CValueList>(false);
    // The one that serves goes in first and is thus asked last. The order is C, B, A; were A the
    // newest, the search would end after one ask and two factories would see no options.
    registry.add(factory("A", true));
    registry.add(factory("B", false));
    registry.add(factory("C", false));
    registry.tryCreate(*address, given);
    ASSERT_EQ(3u, options.size());
    // Compares addresses: the factories must get the caller's own list, not a copy.
    for (IValueList const* each : options) EXPECT_EQ(static_cast<IValueList const*>(given.get()), each);
}

TEST_P(RegistryTest, NullFactoryIsIgnored) {
    registry.add(nullptr);
    // False shows that the null was not stored as an entry.
    EXPECT_FALSE(registry.remove(nullptr));
    EXPECT_EQ(nullptr, registry.tryCreate(*address));
    P<CFakeFactory> a = factory("A");
    registry.add(a);
    EXPECT_EQ(SRegistry::madeBy(a, GetParam()), registry.tryCreate(*address));
}

// The generated names become part of the test names, so they have to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(ConnectionsAndDocks, RegistryTest, ::testing::Values(false, true),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return std::string(info.param ? "Docks" : "Connections");
                         });

// The process-wide registries hold the TCP factories: a TCP address gets a
// TCP object, any other address the registry's error.
TEST(GlobalRegistryTest, ServesTCPAddressesOnly) {
    // An IP address without a port is not a TCP address, so neither TCP factory takes it.
    P<CIPAddress> ip = newObj<CIPAddress>(0x7f000001u);
    EXPECT_EQ("Cannot create network connection. The address type is not supported.",
              errorText<CError>([&] { IConnectionManager::getGlobalInstance()->createConnection(*ip, nil); }));
    EXPECT_EQ("Cannot create network connection dock. The address type is not supported.",
              errorText<CError>([&] { IConnectionDockManager::getGlobalInstance()->createConnectionDock(*ip, nil); }));
    // Port 0 lets the system pick a free port, so the test cannot clash with another program.
    P<CTCPAddress> any = newObj<CTCPAddress>(0x7f000001u, 0);
    P<IConnectionDock> dock = IConnectionDockManager::getGlobalInstance()->createConnectionDock(*any, nil);
    ASSERT_TRUE(dock);
    EXPECT_NE(nullptr, dynamic_cast<zuvo::net::wx::CTCPConnectionDock*>(dock.get()));
    // Asks the dock for its address because the port it really got is not known before.
    P<INetAddress> dockAddress = dock->getDockAddress();
    // Nobody accepts the connection; the test needs the dock merely as a target and then checks
    // the class of the object.
    P<IConnection> connection =
        IConnectionManager::getGlobalInstance()->createConnection(*dockAddress, nil);
    ASSERT_TRUE(connection);
    EXPECT_NE(nullptr, dynamic_cast<zuvo::net::wx::CTCPConnection*>(connection.get()));
    connection->close();
    dock->close();
}

} // namespace
