/*
 * Tests host lookups from the dns resolver up through the tcp and udp resolver and the registry,
 * and the answer of the proxy manager. The expected address of localhost comes from getent, so the
 * tests follow the system's own configuration. Abort tests hold back worker starts to fix the
 * order of abort and lookup, and the join test reads the records kept for each thread. The hold is
 * shared by the whole process, so a test that sets it must clear it again before it waits for a
 * lookup.
 */
#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingThreads.h"
#include "zuvo/core/Errors.h"
#include "zuvo/net/NetTestSupport.h"
#include "zuvo/net/TCPUDPNameResolver.h"
#include "zuvo/net/wx/DNSNameResolver.h"
#include "zuvo/net/wx/ProxyManager.h"

using namespace zuvo;
using namespace zuvo::net;
using nettest::errorText;
using nettest::textOf;

namespace {

// The udp test skips the first four characters to get the bare host, so the prefix has to stay
// exactly this long. The .invalid domain is reserved and has no hosts.
char const* const MissingHost = "dns:no-such-host-zuvo-test.invalid";

// The first IPv4 address the system gives for the host.
std::string systemAddressOf(char const* host) {
    std::istringstream output(nettest::runProgram({"getent", "ahostsv4", host}));
    std::string first;
    // The address is the first word getent prints. Without output the string stays empty, which
    // tests can assert on before they compare.
    output >> first;
    return first;
}

P<IURI> uri(char const* text) {
    return newObj<CURI>(String(text));
}

// Linux lists one numeric entry per thread in this folder; the two dot entries are skipped. If the
// folder cannot be opened the count is 0.
int taskCount() {
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] != '.') ++count;
        }
        ::closedir(tasks);
    }
    return count;
}

// The number of threads once the last worker of a lookup has gone: the lowest
// count seen over a quiet spell (at most 2 s).
int settledTaskCount() {
    int lowest = taskCount();
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end &&
           std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(200)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int count = taskCount();
        if (count < lowest) {
            lowest = count;
            // Only a new low restarts the quiet spell. With 6 threads at first and 5 seen after 50
            // ms, the loop ends about 200 ms after that drop, so at roughly 250 ms; a count that
            // rises again changes nothing.
            quietSince = std::chrono::steady_clock::now();
        }
    }
    return lowest;
}

// Polls until the lookup has ended; false when it takes longer than 20 s.
bool waitBounded(INetNameResolution* resolution) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!resolution->hasFinished()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

P<INetNameResolverManager> registry() {
    return INetNameResolverManager::getGlobalInstance();
}

// ---------------------------------------------------------------- dns

TEST(DNSNameResolver, ResolvesHostInPath) {
    std::string expected = systemAddressOf("localhost");
    ASSERT_FALSE(expected.empty());
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    P<IURI> name = uri("dns:localhost");
    P<INetAddress> address = resolver->tryResolveName(*name);
    ASSERT_TRUE(tryCast<CIPAddress>(address.get()) != nullptr);
    EXPECT_EQ(expected, textOf(address));
    EXPECT_EQ(expected, textOf(resolver->resolveName(*name)));
    // A numeric host goes through the same path and must come back unchanged.
    EXPECT_EQ("127.0.0.1", textOf(resolver->resolveName(*uri("dns:127.0.0.1"))));

    P<INetNameResolution> resolution = resolver->beginNameResolution(*name);
    resolution->waitFinished();
    EXPECT_TRUE(resolution->hasFinished());
    EXPECT_EQ(expected, textOf(resolution->getNetAddress()));
    EXPECT_EQ("dns:localhost", textOf(resolution->getName()));
    EXPECT_EQ(0, cast<net::wx::CDNSNameResolver::CResolution>(resolution.get())->getErrorCode());
}

TEST(DNSNameResolver, RefusesOtherForms) {
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    // Queries and fragments composed from parts: an opaque URI's text keeps them in its path.
    P<IURI> names[] = {uri("dns://localhost"),
                       newObj<CURI>(String("dns"), String("localhost"), String(nil), String(nil), String(nil),
                                    String("type=a")),
                       newObj<CURI>(String("dns"), String("localhost"), String(nil), String(nil), String(nil),
                                    String(nil), String("top")),
                       newObj<CURI>(String("dns"), String(nil)), uri("tcp:localhost")};
    // Each entry differs from the plain form in one way: an authority, a query, a fragment, a
    // missing path or another scheme. The try forms must answer null and the other two throw, with
    // the same text for the synchronous and the asynchronous call.
    for (P<IURI> const& name : names) {
        std::string text = textOf(name);
        SCOPED_TRACE(text);
        std::string expected = "The network name '" + text +
                               "' could not be resolved to an address because the naming scheme is not supported.";
        EXPECT_TRUE(resolver->tryResolveName(*name).isNull());
        EXPECT_TRUE(resolver->tryBeginNameResolution(*name).isNull());
        EXPECT_EQ(expected, errorText<CURIError>([&] { resolver->resolveName(*name); }));
        EXPECT_EQ(expected, errorText<CURIError>([&] { resolver->beginNameResolution(*name); }));
    }
}

TEST(DNSNameResolver, MissingHostFails) {
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    P<IURI> name = uri(MissingHost);
    P<INetNameResolution> resolution = resolver->beginNameResolution(*name);
    ASSERT_TRUE(waitBounded(resolution)) << "the lookup did not end in time";
    EXPECT_TRUE(resolution->getNetAddress().isNull());
    int code = cast<net::wx::CDNSNameResolver::CResolution>(resolution.get())->getErrorCode();
    EXPECT_NE(0, code);

    EXPECT_TRUE(resolver->tryResolveName(*name).isNull());
    std::string text = errorText<net::wx::CNetDBError>([&] { resolver->resolveName(*name); });
    // Which code a failed lookup gives depends on the name servers within reach, so either kind of
    // text passes here. Only code 1 from the lookup above calls for the exact words.
    EXPECT_TRUE(text == "Host not found" || text.rfind("NetDB error ", 0) == 0) << text;
    if (code == 1) {
        EXPECT_EQ("Host not found", text);
    }
}

TEST(DNSNameResolver, ErrorTextPerCode) {
    struct {
        int code;
        char const* text;
    } const cases[] = {{1, "Host not found"}, {2, "NetDB error 2"}, {3, "NetDB error 3"},
                       {4, "NetDB error 4"},  {0, "NetDB error 0"}, {-1, "NetDB error -1"}};
    // Code 1 alone has words of its own; the rest, 0 and negative codes included, show their
    // number.
    for (auto const& c : cases) {
        net::wx::CNetDBError error(c.code);
        EXPECT_EQ(c.text, nettest::utf8(error.getText()));
        EXPECT_EQ("Error", nettest::utf8(error.getType()));
        // The clone must keep the derived type and its text, so that it can still be caught or
        // cast as a lookup error.
        P<CException> copy = error.cloneException();
        EXPECT_TRUE(tryCast<net::wx::CNetDBError>(copy.get()) != nullptr);
        EXPECT_EQ(c.text, nettest::utf8(copy->getText()));
    }
}

TEST(DNSNameResolver, AbortGivesUpTheResult) {
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    // The worker waits until the abort has come, however fast the lookup.
    resolvetest::holdThreadStarts(true);
    P<INetNameResolution> started = resolver->beginNameResolution(*uri("dns:localhost"));
    net::wx::CDNSNameResolver::CResolution* resolution = cast<net::wx::CDNSNameResolver::CResolution>(started.get());
    resolution->abort();
    // With the worker held back, the abort shows at once as code -1 and a null address. The lookup
    // still does not count as finished, because that takes the worker's end.
    EXPECT_EQ(-1, resolution->getErrorCode());
    EXPECT_TRUE(resolution->getNetAddress().isNull());
    EXPECT_FALSE(resolution->hasFinished());
    // Has to come before the wait, or the worker would sit out the rest of its 10 s hold.
    resolvetest::holdThreadStarts(false);
    ASSERT_TRUE(waitBounded(resolution));
    EXPECT_TRUE(resolution->getNetAddress().isNull());
    // The worker has now run a lookup that could succeed, and its result must neither replace the
    // -1 nor appear as an address.
    EXPECT_EQ(-1, resolution->getErrorCode());

    P<INetNameResolution> found = resolver->beginNameResolution(*uri("dns:localhost"));
    found->waitFinished();
    // An abort that comes after the end changes nothing: address and code 0 stay.
    found->abort();
    EXPECT_FALSE(found->getNetAddress().isNull());
    EXPECT_EQ(0, cast<net::wx::CDNSNameResolver::CResolution>(found.get())->getErrorCode());
}

TEST(DNSNameResolver, ParallelLookupsAreRight) {
    std::string expected = systemAddressOf("localhost");
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    std::vector<P<INetNameResolution>> lookups;
    for (int i = 0; i < 50; ++i) {
        // Two different names alternate, so an answer that ends up in the wrong lookup is noticed:
        // i = 3 expects the address of localhost, i = 4 expects 127.0.0.2.
        lookups.push_back(resolver->beginNameResolution(*uri(i % 2 ? "dns:localhost" : "dns:127.0.0.2")));
    }
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(waitBounded(lookups[i]));
        EXPECT_EQ(i % 2 ? expected : std::string("127.0.0.2"), textOf(lookups[i]->getNetAddress()));
    }
    // Synchronous lookups through the process-wide registry from several threads.
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector never reallocates and each thread writes only
    // its own element. The answers are read after all joins.
    std::vector<std::string> answers(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &answers] { answers[i] = textOf(registry()->tryResolveName(*uri("tcp://localhost:8"))); });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::string const& answer : answers) EXPECT_EQ(expected + ":8", answer);
}

TEST(DNSNameResolver, LookupsLeaveNoThreads) {
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    // One lookup goes first, so that a thread it may start and leave running is already part of
    // the baseline.
    resolver->tryResolveName(*uri("dns:localhost"));
    int baseline = settledTaskCount();
    for (int i = 0; i < 100; ++i) {
        // Of the 100 rounds, 34 are synchronous, 33 drop the lookup at once and 33 abort it before
        // dropping it.
        switch (i % 3) {
        case 0:
            EXPECT_FALSE(resolver->tryResolveName(*uri("dns:localhost")).isNull());
            break;
        case 1:
            // Given up at once: the worker ends on its own.
            resolver->beginNameResolution(*uri("dns:localhost"));
            break;
        default: {
            P<INetNameResolution> lookup = resolver->beginNameResolution(*uri("dns:localhost"));
            lookup->abort();
            break;
        }
        }
    }
    // A worker given up is joined by a thread started as it ends, so a
    // single count may catch that one after the last worker has gone: the
    // count settled over a quiet spell is what must come back.
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int settled = settledTaskCount();
    while (settled > baseline && std::chrono::steady_clock::now() < end) settled = settledTaskCount();
    // Fewer threads than at the start is fine, as one counted in the baseline may have ended
    // since.
    EXPECT_LE(settled, baseline);
}

// Every worker thread is joined by another thread, whether its lookup was
// waited for, given up at once or aborted.
TEST(DNSNameResolver, EveryWorkerIsJoinedByAnotherThread) {
    P<net::wx::CDNSNameResolver> resolver = newObj<net::wx::CDNSNameResolver>();
    // The records cover the whole process, so those of earlier tests are skipped by starting from
    // this index.
    size_t const first = resolvetest::threadRecords().size();
    for (int i = 0; i < 12; ++i) {
        // Twelve rounds take each of the four ways three times: waited for inside the call,
        // dropped at once, aborted and dropped, and polled to the end.
        switch (i % 4) {
        case 0:
            EXPECT_FALSE(resolver->tryResolveName(*uri("dns:localhost")).isNull());
            break;
        case 1:
            // Given up at once: the worker holds the last reference.
            resolver->beginNameResolution(*uri("dns:localhost"));
            break;
        case 2: {
            P<INetNameResolution> lookup = resolver->beginNameResolution(*uri("dns:localhost"));
            lookup->abort();
            break;
        }
        default: {
            P<INetNameResolution> lookup = resolver->beginNameResolution(*uri("dns:localhost"));
            ASSERT_TRUE(waitBounded(lookup));
            break;
        }
        }
    }
    std::vector<std::shared_ptr<resolvetest::SThreadRecord>> records;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // A fresh copy is taken in each round. A handle can be joined and released after its
        // lookup has ended, so the loop polls until all records show both, or until the time is up
        // and the checks below name the index that failed.
        std::vector<std::shared_ptr<resolvetest::SThreadRecord>> all = resolvetest::threadRecords();
        records.assign(all.begin() + static_cast<long>(first), all.end());
        bool done = true;
        for (auto const& record : records) done = done && record->released && record->joined;
        if (done || std::chrono::steady_clock::now() > end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one record per lookup: the thread that joins a given-up worker must not be created
    // through the thread manager, or the count would exceed 12.
    ASSERT_EQ(12u, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(records[i]->released) << i;
        EXPECT_TRUE(records[i]->joined) << i;
        EXPECT_FALSE(records[i]->releasedByItself) << i;
    }
}

// ---------------------------------------------------------------- registry

// Answers names of one scheme; the synchronous lookup of them waits until
// released (at most 3 minutes, so that nothing waits for good).
class CScriptedResolver : public CObject, public virtual INetNameResolver {
public:
    CScriptedResolver(char const* scheme, bool waits) : m_scheme(scheme), m_waits(waits) {}

    PT<INetAddress> tryResolveName(IURI const& name) override {
        // Null for a foreign scheme lets several of these sit in one registry without answering
        // for each other.
        if (!name.hasScheme(m_scheme)) return nullptr;
        if (m_waits) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Tells waitEntered that the lookup is inside. One condition variable serves both this
            // signal and the release, hence notify_all and a predicate on each wait.
            entered = true;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::minutes(3), [this] { return m_released; });
            // Set before the call returns to the registry. If the registry held a lock during the
            // lookup, another thread could get in only after this point, and waiting() would then
            // be false.
            m_returned = true;
        }
        return newObj<CIPAddress>(0x7F000001u);
    }
    PT<INetAddress> resolveName(IURI const& name) override { return tryResolveName(name); }
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override {
        if (!name.hasScheme(m_scheme)) return nullptr;
        // The asynchronous form never waits, whatever the constructor was told. The resolver is a
        // temporary, so the lookup it begins must live on without it.
        return net::wx::CDNSNameResolver().tryBeginNameResolution(*uri("dns:127.0.0.1"));
    }
    PT<INetNameResolution> beginNameResolution(IURI const& name) override { return tryBeginNameResolution(name); }

    bool waitEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(2), [this] { return entered; });
    }
    // Whether a synchronous lookup has come in and still waits.
    bool waiting() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return entered && !m_returned;
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    bool entered = false;

private:
    String m_scheme;
    bool m_waits;
    bool m_released = false;
    bool m_returned = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// A lookup that waits keeps no other thread from the registry.
TEST(NetNameResolverManager, WaitingLookupHoldsNoLock) {
    // A registry of its own, so the scripted resolvers stay out of the process-wide one. The name
    // hides the helper function of the same name in this test.
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<CScriptedResolver> quick = newObj<CScriptedResolver>("quick", false);
    P<CScriptedResolver> slow = newObj<CScriptedResolver>("slow", true);
    registry->addResolver(quick);
    registry->addResolver(slow);
    P<INetAddress> slowAnswer;
    std::thread waiting([&] { slowAnswer = registry->tryResolveName(*uri("slow:x")); });
    // The other thread may start only when the slow lookup is known to be inside the registry
    // call; otherwise its calls could finish first and prove nothing.
    ASSERT_TRUE(slow->waitEntered());

    // On a thread of their own: all of it is done while the slow lookup
    // still waits to be let go (a held lock would keep it waiting too).
    P<INetNameResolution> started;
    P<INetAddress> answer;
    bool removed = false;
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool doneWhileWaiting = false;
    std::thread others([&] {
        started = registry->tryBeginNameResolution(*uri("quick:y"));
        answer = registry->tryResolveName(*uri("quick:y"));
        P<CScriptedResolver> other = newObj<CScriptedResolver>("other", false);
        registry->addResolver(other);
        removed = registry->removeResolver(other);
        // Asked after the last registry call and before doneMutex is taken. True means that both
        // lookups, the adding and the removing got through while the slow lookup was still inside.
        bool const slowWaits = slow->waiting();
        std::lock_guard<std::mutex> lock(doneMutex);
        doneWhileWaiting = slowWaits;
        done = true;
        doneChanged.notify_all();
    });
    {
        // Let go only once they are done, or (with a lock held) after a long while.
        std::unique_lock<std::mutex> lock(doneMutex);
        // These 2 minutes are shorter than the 3 the slow lookup waits, so with a lock held this
        // limit normally runs out first and letGo frees both threads.
        doneChanged.wait_for(lock, std::chrono::minutes(2), [&] { return done; });
    }

    // Must come before the joins, or the first one would last until the slow lookup's own limit.
    slow->letGo();
    waiting.join();
    others.join();
    // The results written by the two threads are read only after both joins, so they need no lock
    // here.
    EXPECT_TRUE(doneWhileWaiting);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(started.isNull());
    EXPECT_EQ("127.0.0.1", textOf(answer));
    EXPECT_EQ("127.0.0.1", textOf(slowAnswer));
    if (started) {
        EXPECT_TRUE(waitBounded(started));
    }
}

// ---------------------------------------------------------------- tcp and udp

TEST(TCPUDPNameResolver, GlobalRegistryResolvesTCPNames) {
    std::string expected = systemAddressOf("localhost");
    ASSERT_FALSE(expected.empty());
    P<INetAddress> address = registry()->resolveName(*uri("tcp://localhost:80"));
    ASSERT_TRUE(tryCast<ITCPAddress>(address.get()) != nullptr);
    EXPECT_EQ(expected + ":80", textOf(address));
    // The scheme is matched without regard to case.
    EXPECT_EQ(expected + ":80", textOf(registry()->tryResolveName(*uri("TCP://localhost:80"))));
    // Without a port in the name the address carries -1; no default for the scheme is filled in.
    EXPECT_EQ(expected + ":-1", textOf(registry()->tryResolveName(*uri("tcp://localhost"))));

    P<INetNameResolution> resolution = registry()->beginNameResolution(*uri("tcp://localhost:80"));
    ASSERT_TRUE(tryCast<CTCPUDPNameResolver::CResolution>(resolution.get()) != nullptr);
    resolution->waitFinished();
    EXPECT_TRUE(resolution->hasFinished());
    P<INetAddress> first = resolution->getNetAddress();
    EXPECT_EQ(expected + ":80", textOf(first));
    // Asking twice must give the same object, not an equal one built anew.
    EXPECT_EQ(first.get(), resolution->getNetAddress().get());
    EXPECT_EQ("tcp://localhost:80", textOf(resolution->getName()));
}

TEST(TCPUDPNameResolver, UDPNamesGiveNoAddress) {
    P<IURI> name = uri("udp://localhost:53");
    EXPECT_TRUE(registry()->tryResolveName(*name).isNull());
    P<CTCPUDPNameResolver> resolver = newObj<CTCPUDPNameResolver>();
    // The host itself can be found, yet even the throwing form answers null for udp instead of
    // raising an error.
    EXPECT_TRUE(resolver->resolveName(*name).isNull());
    P<INetNameResolution> resolution = resolver->beginNameResolution(*name);
    resolution->waitFinished();
    EXPECT_TRUE(resolution->getNetAddress().isNull());

    std::string missing = std::string("udp://") + (MissingHost + 4) + ":53";
    EXPECT_EQ(std::string("Error resolving the network name '") + MissingHost + "'.",
              errorText<CURIError>([&] { resolver->resolveName(*uri(missing.c_str())); }));
}

TEST(TCPUDPNameResolver, RefusesOtherSchemesAndHostlessNames) {
    P<CTCPUDPNameResolver> resolver = newObj<CTCPUDPNameResolver>();
    P<IURI> http = uri("http://localhost/");
    EXPECT_TRUE(resolver->tryResolveName(*http).isNull());
    EXPECT_TRUE(resolver->tryBeginNameResolution(*http).isNull());
    std::string unsupported = "This type of URI ('http://localhost/') is not supported.";
    EXPECT_EQ(unsupported, errorText<CURITypeNotSupportedError>([&] { resolver->resolveName(*http); }));
    EXPECT_EQ(unsupported, errorText<CURITypeNotSupportedError>([&] { resolver->beginNameResolution(*http); }));

    // Without the two slashes the text after the scheme is a path, so the scheme is accepted but
    // there is no host to look up.
    P<IURI> hostless = uri("tcp:localhost");
    EXPECT_TRUE(resolver->tryResolveName(*hostless).isNull());
    EXPECT_TRUE(resolver->tryBeginNameResolution(*hostless).isNull());
    // The expected text is built from the resolver's own host name, so the test does not fix how a
    // missing host is written.
    std::string dnsName = textOf(CTCPUDPNameResolver::createHostName(*hostless));
    EXPECT_EQ("Error resolving the network name '" + dnsName + "'.",
              errorText<CURIError>([&] { resolver->resolveName(*hostless); }));
    // The asynchronous form adds the reason to the message; the synchronous one above ends after
    // the name.
    EXPECT_EQ("Error resolving the network name '" + dnsName + "'. The naming scheme is not supported.",
              errorText<CURIError>([&] { resolver->beginNameResolution(*hostless); }));
    // Through the registry the error names the tcp name itself.
    EXPECT_EQ("Error resolving the network name 'tcp:localhost'.",
              errorText<CURIError>([&] { registry()->resolveName(*hostless); }));
}

TEST(TCPUDPNameResolver, AbortReachesTheHostLookup) {
    resolvetest::holdThreadStarts(true);
    P<INetNameResolution> resolution = registry()->beginNameResolution(*uri("tcp://localhost:80"));
    // Called on the outer tcp lookup while the worker of the host lookup is held back. The address
    // must stay null once that worker has run, which shows that the abort was passed on.
    resolution->abort();
    resolvetest::holdThreadStarts(false);
    ASSERT_TRUE(waitBounded(resolution));
    EXPECT_TRUE(resolution->getNetAddress().isNull());
}

TEST(ProxyManager, AlwaysDirect) {
    P<IProxyManager> proxies = IProxyManager::getGlobalInstance();
    ASSERT_TRUE(tryCast<net::wx::CProxyManager>(proxies.get()) != nullptr);
    // Null stands for a direct connection, and empty host and scheme strings get the same answer
    // as ordinary ones.
    EXPECT_TRUE(proxies->getProxyForHost(String("example.org"), String("http")).isNull());
    EXPECT_TRUE(proxies->getProxyForHost(String(""), String("")).isNull());
}

} // namespace
