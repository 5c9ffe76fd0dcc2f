/*
 * Checks the order in which the name resolver registry asks its resolvers, and how it behaves on
 * duplicates, null entries, exceptions and nested calls. The fake resolvers answer with fixed
 * addresses, so the printed address tells which of them replied, and their call counters tell who
 * was asked at all. The registry goes from the last added resolver to the first: a null answer
 * sends it on to the next one, while an exception ends the search and reaches the caller.
 */
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/net/NameResolver.h"
#include "zuvo/net/NetTestSupport.h"

using namespace zuvo;
using namespace zuvo::net;
using nettest::errorText;
using nettest::textOf;

namespace {

// A resolution that has finished with its address.
class CFakeResolution : public CObject, public virtual INetNameResolution {
public:
    // The name is cloned because the caller's reference need not outlive this object. The address
    // is held, not copied, so it is the same object as the resolver's own.
    CFakeResolution(IURI const& name, INetAddress* address) : m_name(name.clone()), m_address(address) {}
    PCT<IURI> getName() const override { return PCT<IURI>(m_name.get()); }
    bool hasFinished() const override { return true; }
    void waitFinished() const override {}
    PT<INetAddress> getNetAddress() const override { return PT<INetAddress>(m_address); }
    void abort() override {}

private:
    P<IURI> m_name;
    P<INetAddress> m_address;
};

// Answers names of its scheme with its own address; counts what it is asked.
class CFakeResolver : public CObject, public virtual INetNameResolver {
public:
    CFakeResolver(char const* scheme, unsigned int address)
        : calls(0), answer(true), fail(false), m_scheme(scheme), m_address(newObj<CIPAddress>(address)) {}

    PT<INetAddress> tryResolveName(IURI const& name) override {
        // Null covers two cases that look alike to the registry: a foreign scheme and a failed
        // lookup. Both let it try the next resolver.
        if (!take(name)) return nullptr;
        // A clone, so that a caller who changes the result does not change later answers.
        return m_address->clone();
    }
    PT<INetAddress> resolveName(IURI const& name) override {
        // Built on the try variant, so both share the counting and the switches; here null becomes
        // an error.
        P<INetAddress> address = tryResolveName(name);
        if (!address) throw CError(String("fake failure"), nil);
        return address;
    }
    PT<INetNameResolution> tryBeginNameResolution(IURI const& name) override {
        if (!take(name)) return nullptr;
        return newObj<CFakeResolution>(name, m_address.get());
    }
    PT<INetNameResolution> beginNameResolution(IURI const& name) override {
        P<INetNameResolution> resolution = tryBeginNameResolution(name);
        if (!resolution) throw CError(String("fake failure"), nil);
        return resolution;
    }

    int calls;
    bool answer;  // false: a failed lookup
    bool fail;    // true: throws

private:
    // The order of the steps matters to the tests. A name of a foreign scheme returns before the
    // counter, so calls holds only requests meant for this resolver; a request that throws or
    // fails is still counted.
    bool take(IURI const& name) {
        if (!name.hasScheme(String(m_scheme))) return false;
        ++calls;
        if (fail) throw CError(String("resolver broke"), nil);
        return answer;
    }

    // Keeps the pointer, not a copy of the text, so the text must outlive the resolver. The tests
    // pass string literals.
    char const* m_scheme;
    P<CIPAddress> m_address;
};

// Asks the registry again, on the same thread, for the "inner" name.
class CForwardingResolver : public CObject, public virtual INetNameResolver {
public:
    explicit CForwardingResolver(INetNameResolverManager* registry) : m_registry(registry) {}
    PT<INetAddress> tryResolveName(IURI const& name) override {
        if (!name.hasScheme(String("outer"))) return nullptr;
        P<CURI> inner = newObj<CURI>(String("inner:host"));
        // Runs while the registry's own tryResolveName is still on the stack of this thread. A
        // registry that held a non-recursive lock during the call to a resolver would block here.
        return m_registry->tryResolveName(*inner);
    }
    PT<INetAddress> resolveName(IURI const& name) override { return tryResolveName(name); }
    PT<INetNameResolution> tryBeginNameResolution(IURI const&) override { return nullptr; }
    PT<INetNameResolution> beginNameResolution(IURI const&) override { return nullptr; }

private:
    // Not owned. The registry has to exist for as long as this resolver may be asked.
    INetNameResolverManager* m_registry;
};

P<IURI> uri(char const* text) {
    return newObj<CURI>(String(text));
}

TEST(NameResolverRegistry, EmptyRegistryAnswersNothing) {
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<IURI> name = uri("fake://host:1");
    // The try variants report an unknown scheme as null, the other two as an error. Their messages
    // differ: only beginNameResolution adds that the scheme is not supported.
    EXPECT_TRUE(registry->tryResolveName(*name).isNull());
    EXPECT_TRUE(registry->tryBeginNameResolution(*name).isNull());
    EXPECT_EQ("Error resolving the network name 'fake://host:1'.",
              errorText<CURIError>([&] { registry->resolveName(*name); }));
    EXPECT_EQ("Error resolving the network name 'fake://host:1'. The naming scheme is not supported.",
              errorText<CURIError>([&] { registry->beginNameResolution(*name); }));
}

TEST(NameResolverRegistry, LastAddedAnswersFirst) {
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<CFakeResolver> early = newObj<CFakeResolver>("fake", 1u);
    P<CFakeResolver> late = newObj<CFakeResolver>("fake", 2u);
    P<CFakeResolver> other = newObj<CFakeResolver>("other", 3u);
    registry->addResolver(early);
    registry->addResolver(other);
    registry->addResolver(late);
    P<IURI> name = uri("fake:x");

    // Both "fake" resolvers could answer; late was added last, so it is asked first and early is
    // not reached. The same order must hold for beginNameResolution below.
    EXPECT_EQ("0.0.0.2", textOf(registry->tryResolveName(*name)));
    EXPECT_EQ(0, early->calls);
    P<INetNameResolution> resolution = registry->beginNameResolution(*name);
    EXPECT_EQ("0.0.0.2", textOf(resolution->getNetAddress()));
    EXPECT_EQ(0, early->calls);

    // A failed lookup of the later one goes on to the earlier one.
    late->answer = false;
    EXPECT_EQ("0.0.0.1", textOf(registry->resolveName(*name)));
    // Exactly one call, the one just made: the two earlier requests ended at late.
    EXPECT_EQ(1, early->calls);

    late->answer = true;
    EXPECT_TRUE(registry->removeResolver(late));
    EXPECT_FALSE(registry->removeResolver(late));
    EXPECT_EQ("0.0.0.1", textOf(registry->tryResolveName(*name)));
    // The scheme in capitals still matches "other", so case does not count. Both the removed and
    // the remaining "fake" resolver leave this entry untouched.
    EXPECT_EQ("0.0.0.3", textOf(registry->tryResolveName(*uri("OTHER:y"))));
}

TEST(NameResolverRegistry, RemovesTheEarlierOfTwoEntries) {
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<CFakeResolver> twice = newObj<CFakeResolver>("fake", 1u);
    P<CFakeResolver> between = newObj<CFakeResolver>("fake", 2u);
    registry->addResolver(twice);
    registry->addResolver(between);
    registry->addResolver(twice);
    // A null entry must be ignored; were it stored, the later lookups would meet it.
    registry->addResolver(nullptr);
    EXPECT_FALSE(registry->removeResolver(nullptr));
    EXPECT_TRUE(registry->removeResolver(twice));
    // Left: between, twice; the later entry of "twice" still answers first.
    EXPECT_EQ("0.0.0.1", textOf(registry->tryResolveName(*uri("fake:x"))));
    EXPECT_TRUE(registry->removeResolver(twice));
    EXPECT_EQ("0.0.0.2", textOf(registry->tryResolveName(*uri("fake:x"))));
}

TEST(NameResolverRegistry, ThrowingResolverLeavesRegistryUsable) {
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<CFakeResolver> good = newObj<CFakeResolver>("fake", 1u);
    P<CFakeResolver> broken = newObj<CFakeResolver>("fake", 2u);
    broken->fail = true;
    registry->addResolver(good);
    registry->addResolver(broken);
    P<IURI> name = uri("fake:x");
    EXPECT_EQ("resolver broke", errorText<CError>([&] { registry->tryResolveName(*name); }));
    EXPECT_EQ("resolver broke", errorText<CError>([&] { registry->beginNameResolution(*name); }));
    // An exception is not treated like a failed lookup: the search stops at broken, though good
    // could have answered.
    EXPECT_EQ(0, good->calls);

    // The lock was given back: another thread gets through.
    std::future<std::string> answer = std::async(std::launch::async, [&] {
        // Done on another thread because a recursive lock still held by this one would let this
        // thread in again and hide the mistake.
        registry->removeResolver(broken);
        return textOf(registry->tryResolveName(*name));
    });
    ASSERT_EQ(std::future_status::ready, answer.wait_for(std::chrono::seconds(10)));
    EXPECT_EQ("0.0.0.1", answer.get());
}

TEST(NameResolverRegistry, ResolverMayAskTheRegistryAgain) {
    P<CNetNameResolverManager> registry = newObj<CNetNameResolverManager>();
    P<CFakeResolver> inner = newObj<CFakeResolver>("inner", 7u);
    P<CForwardingResolver> outer = newObj<CForwardingResolver>(registry.get());
    registry->addResolver(inner);
    registry->addResolver(outer);
    // The request goes to outer, which asks the registry for "inner:host". There outer returns
    // null for the foreign scheme, and inner supplies 0.0.0.7.
    EXPECT_EQ("0.0.0.7", textOf(registry->tryResolveName(*uri("outer:x"))));
}

} // namespace
