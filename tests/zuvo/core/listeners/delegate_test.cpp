/*
 * Checks single delegates and delegate groups by letting listener objects append to a shared log
 * and comparing it with the expected calls. GroupScene builds three listeners and a group; the
 * tests install a reaction on a listener to change the group while it is being called. Reference
 * counts read between the steps show whether a delegate or a group element holds its target. The
 * later tests repeat the main checks for delegates with one, two and three arguments.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Listeners.h"
#include "zuvo/core/Delegate.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;
using namespace listeners_test;

namespace {

// Refuses to be seen as IBase.
class CHidden : public CObject {
public:
    void onEvent() {}
    // False refuses the lookup for whatever type is asked for, so a delegate cannot obtain the
    // IBase of this object and its constructor throws CCastError.
    bool getCastInfo(std::type_info const&, IBase const*&, AggregateInfo const*&) const override { return false; }
};

// Has no tie to gtest, so a table-driven test can build a fresh scene for each case inside one
// test body.
struct GroupScene {
    // Declared first and so destroyed last: the listeners keep a raw pointer to it.
    std::string log;
    P<CPinger> d1 = newObj<CPinger>('1', &log);
    P<CPinger> d2 = newObj<CPinger>('2', &log);
    P<CPinger> d3 = newObj<CPinger>('3', &log);
    // Raw copies of the holders, so that a pointer to member such as &GroupScene::p2 can name a
    // listener in a case table before any scene exists.
    CPinger* p1 = d1.get();
    CPinger* p2 = d2.get();
    CPinger* p3 = d3.get();
    // Declared last and so destroyed first, while the listeners that its weak elements point to
    // still exist.
    TDelegateGroup0V group;

    // Adds in the order 1, 2, 3. A group calls its newest element first, so a call without
    // reactions logs "321".
    void addAll(bool strong) {
        group.add(TDelegate0V(d1.get(), &CPinger::onEvent, strong));
        group.add(TDelegate0V(d2.get(), &CPinger::onEvent, strong));
        group.add(TDelegate0V(d3.get(), &CPinger::onEvent, strong));
    }
};

struct Group : ::testing::Test, GroupScene {};

TEST(Delegate, CallsTheMemberFunctionOnItsTarget) {
    std::string log;
    P<CPinger> plain = newObj<CPinger>('P', &log);
    P<CPinger> derived = newObj<CDerivedPinger>('D', &log);
    P<CDerivedPinger> typed = newObj<CDerivedPinger>('T', &log);

    TDelegate0V(plain.get(), &CPinger::onEvent, false)();
    // Virtual functions go to the target's own class.
    TDelegate0V(derived.get(), &CPinger::onVirtual, false)();
    // A function of a base class on a target of the derived class.
    TDelegate0V(typed.get(), &CPinger::onOther, false)();
    // A const target goes with a const member function. onConst logs the name in lower case: 'P' -
    // 'A' + 'a' is 'p'.
    CPinger const* constant = plain.get();
    TDelegate0V(constant, &CPinger::onConst, false)();
    TDelegate1V<int>(plain.get(), &CPinger::onValue, false)(42);
    // One piece for each call above: P from onEvent, Dd from the override, To from the base
    // function, p from the const function and P42 from the argument.
    EXPECT_EQ("P" "Dd" "To" "p" "P42", log);
}

TEST(Delegate, StrongHoldsItsTargetAndCopiesFollowTheFlag) {
    std::string log;
    bool destroyed = false;
    // The holder has the one reference at first, so until it is cleared each count below is 1 plus
    // the number of strong delegates on the target.
    P<CPinger> target = newObj<CPinger>('X', &log, &destroyed);
    {
        TDelegate0V weak(target.get(), &CPinger::onEvent, false);
        EXPECT_EQ(1, target->getRefCount());
        EXPECT_FALSE(weak.getHolder().isStrong());
        TDelegate0V strong(target.get(), &CPinger::onEvent, true);
        EXPECT_EQ(2, target->getRefCount());
        TDelegate0V copy = strong;
        EXPECT_EQ(3, target->getRefCount());
        // The flag is copied along with the target: copy turns weak and gives its reference back,
        // so the count falls from 3 to 2.
        copy = weak;
        EXPECT_EQ(2, target->getRefCount());
        EXPECT_EQ(static_cast<IBase*>(target.get()), strong.getHolder().get());
        // Drops the test's own reference. From here to the end of the block the strong delegate
        // alone keeps the object alive.
        target = nullptr;
        EXPECT_FALSE(destroyed);
        strong();
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ("X", log);
}

TEST(Delegate, EmptyOrUncastableDelegates) {
    EXPECT_THROW(TDelegate0V()(), CInvalidObjectStateError);
    EXPECT_TRUE(TDelegate0V().isEmpty());
    CPinger* none = nullptr;
    // A null target makes an empty delegate, even with the strong flag set; the error comes with
    // the call, not with the construction.
    TDelegate0V noTarget(none, &CPinger::onEvent, true);
    EXPECT_TRUE(noTarget.isEmpty());
    EXPECT_TRUE(noTarget.getHolder().isNull());
    EXPECT_THROW(noTarget(), CInvalidObjectStateError);
    void (CPinger::*noMethod)() = nullptr;
    std::string log;
    P<CPinger> target = newObj<CPinger>('X', &log);
    // A valid target does not make up for a null member function: the result is the same error as
    // for an empty delegate.
    EXPECT_THROW(TDelegate0V(target.get(), noMethod, false)(), CInvalidObjectStateError);

    P<CHidden> hidden = newObj<CHidden>();
    EXPECT_THROW(TDelegate0V(hidden.get(), &CHidden::onEvent, true), CCastError);
    // The failed construction leaves no reference behind, although a strong delegate was asked
    // for.
    EXPECT_EQ(1, hidden->getRefCount());
}

TEST_F(Group, CallsTheNewestFirst) {
    addAll(false);
    EXPECT_EQ(3, group.getElementCount());
    group();
    EXPECT_EQ("321", log);
}

TEST_F(Group, RemovalsDuringTheCall) {
    // Each case makes two calls. The reaction changes the group during the first, and the second,
    // made without reactions, shows what that left behind.
    struct Case {
        char const* name;
        std::function<void(GroupScene&)> setUp;
        std::string expected;
        // The log of a second call, and the references that strong elements hold then.
        std::string again;
        int strongHeld;
    };
    using G = GroupScene;
    // Builds a set-up step that makes one listener remove others while it is being called. The
    // pointers to members are resolved against the scene of the running case. The list is copied
    // into a vector because an initializer_list does not own its elements, which would be gone by
    // the time the returned lambda runs.
    auto removes = [](CPinger* G::*who, std::initializer_list<CPinger* G::*> list) {
        std::vector<CPinger* G::*> victims(list);
        return [who, victims](G& g) {
            (g.*who)->reaction = [&g, victims] {
                // A null method matches by object alone.
                for (CPinger* G::*victim : victims) g.group.remove(g.*victim, nullptr);
            };
        };
    };
    // In "3 removes 2" the call starts with 3, whose reaction takes out 2 before its turn, and
    // goes on to 1: "31". In "2 removes 3" the removed listener has already run, so the first log
    // stays "321" and the loss shows in the second, "21".
    Case cases[] = {
        {"2 removes itself", removes(&G::p2, {&G::p2}), "321", "31", 2},
        {"3 removes itself", removes(&G::p3, {&G::p3}), "321", "21", 2},
        {"1 removes itself", removes(&G::p1, {&G::p1}), "321", "32", 2},
        {"3 removes 2", removes(&G::p3, {&G::p2}), "31", "31", 2},
        {"3 removes 1", removes(&G::p3, {&G::p1}), "32", "32", 2},
        {"2 removes 3", removes(&G::p2, {&G::p3}), "321", "21", 2},
        {"3 removes all", removes(&G::p3, {&G::p1, &G::p2, &G::p3}), "3", "", 0},
        {"2 adds a delegate",
         [](G& g) {
             g.d2->reaction = [&g] {
                 g.d2->reaction = nullptr;
                 // The new element is newer than the running one, so the current call does not
                 // reach it; the next call begins with it and logs 3o first. It is weak, so the
                 // strong references stay at 3.
                 g.group.add(TDelegate0V(g.d3.get(), &CPinger::onOther, false));
             };
         },
         "321", "3o321", 3},
    };
    for (bool strong : {false, true}) {
        for (Case const& test : cases) {
            G g;
            g.addAll(strong);
            test.setUp(g);
            g.group();
            EXPECT_EQ(test.expected, g.log) << test.name;
            // Otherwise the second call would run the removals again instead of showing the state
            // left by the first.
            g.d1->reaction = g.d2->reaction = g.d3->reaction = nullptr;
            g.log.clear();
            g.group();
            EXPECT_EQ(test.again, g.log) << test.name;
            // Takes off the three references of d1, d2 and d3 themselves. For "3 removes 2" with
            // strong elements this is 2 + 1 + 2 - 3 = 2.
            int held = g.d1->getRefCount() + g.d2->getRefCount() + g.d3->getRefCount() - 3;
            EXPECT_EQ(strong ? test.strongHeld : 0, held) << test.name;
        }
    }
}

TEST_F(Group, SelfRemovalKeepsTheOnlyHolderAliveDuringItsCall) {
    bool destroyed = false;
    CPinger* only = new CPinger('X', &log, &destroyed);
    group.add(TDelegate0V(only, &CPinger::onEvent, true));
    // Gives back the reference from the creation. The group's element is now the only holder, and
    // the reaction removes it while the listener is still running.
    only->release();
    only->reaction = [this, only, &destroyed] {
        group.remove(only, nullptr);
        // Still alive here: the call holds it.
        log += destroyed ? "!" : "+";
    };
    group();
    EXPECT_EQ("X+", log);
    // The hold taken by the call ended with the call, and nothing else kept the object.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(group.isEmpty());
}

TEST_F(Group, GroupDestroyedByItsDelegate) {
    auto owned = std::make_unique<TDelegateGroup0V>();
    owned->add(TDelegate0V(d1.get(), &CPinger::onEvent, true));
    owned->add(TDelegate0V(d2.get(), &CPinger::onEvent, true));
    owned->add(TDelegate0V(d3.get(), &CPinger::onEvent, true));
    d2->reaction = [&owned] { owned.reset(); };
    // The reaction empties owned during the call, so the call goes through a pointer of its own.
    TDelegateGroup0V* raw = owned.get();
    (*raw)();
    // 3 runs, 2 destroys the group, and the call ends without reaching 1. The counts below show
    // that all three strong references were given back, including that of the listener that was
    // running.
    EXPECT_EQ("32", log);
    EXPECT_EQ(1, d1->getRefCount());
    EXPECT_EQ(1, d2->getRefCount());
    EXPECT_EQ(1, d3->getRefCount());
}

TEST_F(Group, RemoveByObjectOrByMethod) {
    group.add(TDelegate0V(d1.get(), &CPinger::onEvent, true));
    group.add(TDelegate0V(d1.get(), &CPinger::onOther, true));
    group.add(TDelegate0V(d2.get(), &CPinger::onEvent, true));
    // d1 itself and its two strong delegates in the group.
    EXPECT_EQ(3, d1->getRefCount());

    // By method: only the element with that member function.
    EXPECT_TRUE(group.remove(d1.get(), delegateMethodId(&CPinger::onEvent)));
    EXPECT_EQ(2, d1->getRefCount());
    group();
    EXPECT_EQ("21o", log);
    log.clear();
    // d1 still has a delegate, but with onOther; with a method given, object and method must both
    // match.
    EXPECT_FALSE(group.remove(d1.get(), &CPinger::onEvent));
    EXPECT_FALSE(group.remove(d3.get(), nullptr));

    // By object: the first (newest) delegate of the object, whatever its method.
    group.add(TDelegate0V(d1.get(), &CPinger::onEvent, true));
    EXPECT_TRUE(group.remove(d1.get(), nullptr));
    group();
    // The onEvent delegate was the newest of d1 and went, so its older onOther still answers,
    // after 2.
    EXPECT_EQ("21o", log);
    EXPECT_TRUE(group.remove(d1.get(), &CPinger::onOther));
    EXPECT_TRUE(group.remove(d2.get(), nullptr));
    EXPECT_TRUE(group.isEmpty());
    EXPECT_FALSE(group.remove(d2.get(), nullptr));
    EXPECT_EQ(1, d1->getRefCount());
    EXPECT_EQ(1, d2->getRefCount());
}

TEST_F(Group, ElementsAddedByHand) {
    CDelegateGroupBase::BaseElement* first = group.addElement();
    EXPECT_TRUE(first->holder.isNull());
    EXPECT_FALSE(first->holder.isStrong());
    EXPECT_EQ(nullptr, first->target);
    CDelegateGroupBase::BaseElement* second = group.addElement();
    // A new element goes in at the head of the chain, which fits a call order of newest first.
    EXPECT_EQ(first, second->next);
    TDelegate0V delegate(d1.get(), &CPinger::onEvent, true);
    // Copies the strong flag with the pointer, so the count is 3: d1, the local delegate and this
    // element.
    second->holder = delegate.getHolder();
    EXPECT_EQ(3, d1->getRefCount());
    // Each element is the head of the chain when it is removed: second now, and first once second
    // is gone.
    group.removeElement(nullptr, second);
    EXPECT_EQ(2, d1->getRefCount());
    group.removeElement(nullptr, first);
    EXPECT_TRUE(group.isEmpty());
}

TEST_F(Group, ExceptionEndsTheCallAndPassesOn) {
    addAll(true);
    d2->reaction = [this] {
        // Removes an element that has already run and then throws, so the clean-up of the removed
        // element has to happen on the exception path.
        group.remove(d3.get(), nullptr);
        throw CError(String(L"stop"), nil);
    };
    EXPECT_THROW(group(), CError);
    EXPECT_EQ("32", log);
    // The reference of the removed element is released although the call did not end normally; a
    // hold left over from the call would show as 2 here.
    EXPECT_EQ(1, d3->getRefCount());
    d2->reaction = nullptr;
    log.clear();
    group();
    // The group stays usable after the exception: the removed 3 is missing, and 1, cut off before,
    // is called.
    EXPECT_EQ("21", log);
}

TEST(DelegateGroup1V, PassesTheArgument) {
    std::string log;
    P<CPinger> a = newObj<CPinger>('A', &log);
    P<CPinger> b = newObj<CPinger>('B', &log);
    TDelegateGroup1V<int> group;
    group.add(TDelegate1V<int>(a.get(), &CPinger::onValue, false));
    group.add(TDelegate1V<int>(b.get(), &CPinger::onValue, true));
    // B is newer and runs first, so A is taken out before the 7 reaches it.
    b->reaction = [&] { group.remove(a.get(), &CPinger::onValue); };
    group(7);
    EXPECT_EQ("B7", log);
    EXPECT_EQ(1, group.getElementCount());
}


// Records the arguments of two- and three-argument delegates.
class CPairTaker : public CObject {
public:
    CPairTaker(char name, std::string* log) : m_name(name), m_log(log) {}

    // Writes name, number, text and a semicolon, so B called with 4 and "x" logs "B4x;" and the
    // order of the arguments can be read off.
    void onPair(int a, std::string const& b) { *m_log += std::string(1, m_name) + std::to_string(a) + b + ";"; }
    void onTriple(char const* a, int b, std::string const& c) const {
        *m_log += std::string(1, m_name) + a + std::to_string(b) + c + ";";
    }
    virtual void onTripleVirtual(char const* a, int b, std::string const& c) { onTriple(a, b, c); }

private:
    char m_name;
    std::string* m_log;
};

class CLoudPairTaker : public CPairTaker {
public:
    using CPairTaker::CPairTaker;
    // Puts "!" in place of a and moves a behind c. For "p", 5, "q" the name L gives "L!5qp;",
    // where the base version would give "Lp5q;".
    void onTripleVirtual(char const* a, int b, std::string const& c) override { onTriple("!", b, c + a); }
};

TEST(DelegateGroupNV, PassesEveryArgumentInOrderNewestFirst) {
    std::string log;
    P<CPairTaker> a = newObj<CPairTaker>('A', &log);
    P<CPairTaker> b = newObj<CPairTaker>('B', &log);
    TDelegateGroup2V<int, std::string const&> pairs;
    pairs.add(TDelegate2V<int, std::string const&>(a.get(), &CPairTaker::onPair, false));
    pairs.add(TDelegate2V<int, std::string const&>(b.get(), &CPairTaker::onPair, true));
    EXPECT_EQ(2, b->getRefCount());
    pairs(4, std::string("x"));
    EXPECT_EQ("B4x;A4x;", log);

    log.clear();
    P<CPairTaker> loud = newObj<CLoudPairTaker>('L', &log);
    CPairTaker const* constant = a.get();
    TDelegateGroup3V<char const*, int, std::string const&> triples;
    triples.add(TDelegate3V<char const*, int, std::string const&>(constant, &CPairTaker::onTriple, false));
    // A virtual function reaches the target's own override.
    triples.add(TDelegate3V<char const*, int, std::string const&>(loud.get(), &CPairTaker::onTripleVirtual, false));
    // The named form of calling the group; loud was added last and so comes first in the log.
    triples.call("p", 5, std::string("q"));
    EXPECT_EQ("L!5qp;Ap5q;", log);

    // Removal by object and method; the other delegate stays.
    EXPECT_FALSE(triples.remove(a.get(), &CPairTaker::onTripleVirtual));
    // a was added with onTriple, so the removal by onTripleVirtual above found nothing and this
    // one succeeds.
    EXPECT_TRUE(triples.remove(a.get(), &CPairTaker::onTriple));
    EXPECT_EQ(1, triples.getElementCount());
    EXPECT_TRUE(pairs.remove(b.get(), &CPairTaker::onPair));
    EXPECT_EQ(1, b->getRefCount());
}

TEST(DelegateGroupNV, EmptyDelegateThrowsAndStrongOnesKeepTheirTarget) {
    std::string log;
    // The extra parentheses keep the comma between the template arguments from splitting the macro
    // argument.
    EXPECT_THROW((TDelegate2V<int, std::string const&>()(1, std::string())), CInvalidObjectStateError);
    TDelegateGroup2V<int, std::string const&> group;
    {
        P<CPairTaker> a = newObj<CPairTaker>('A', &log);
        group.add(TDelegate2V<int, std::string const&>(a.get(), &CPairTaker::onPair, true));
    }
    // The group's reference is the only one left.
    group(1, std::string("y"));
    EXPECT_EQ("A1y;", log);
}

} // namespace
