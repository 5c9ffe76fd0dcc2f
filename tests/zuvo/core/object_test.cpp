/*
 * Checks the base object model: counted references held by P, PC and PT, and interface lookup with
 * tryCast and cast. The first part follows the counts through copies, hand-overs, destructors and
 * threads, with a Tracker noting destructions. The second part uses small classes whose
 * getCastInfo can refuse, name a delegate or give an aggregate list, and checks which object
 * answers for an interface. A final test covers the default text of an object.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Exception.h"

using namespace zuvo;
using coretest::CTracked;
using coretest::Tracker;
using coretest::utf8;

namespace {

// ---------------------------------------------------------------- reference counting

class CSelfReferencing : public CObject {
public:
    explicit CSelfReferencing(Tracker* tracker) : m_tracker(tracker) {}
    ~CSelfReferencing() override {
        // A reference taken and given back while the object is destroyed.
        P<CSelfReferencing> self(this);
        // The local holder is included, so the recorded value is one above DeletingRefCount.
        m_tracker->countAtDestruction = getRefCount();
        ++m_tracker->destroyed;
    }

private:
    Tracker* m_tracker;
};

// Notes its own destruction, which shows whether a finished member is cleaned up when the
// constructor around it throws.
struct Member {
    explicit Member(Tracker* tracker) : tracker(tracker) {}
    ~Member() { ++tracker->destroyed; }
    Tracker* tracker;
};

class CThrowingConstructor : public CObject {
public:
    // m_member is complete before the body runs, so the throw destroys it, while the destructor of
    // this class never runs.
    explicit CThrowingConstructor(Tracker* tracker) : m_member(tracker) {
        throw CError(String(L"constructor failed"), nil);
    }

private:
    Member m_member;
};

TEST(ReferenceCounting, NewObjHandsItsOneReferenceToTheHolder) {
    Tracker tracker;
    {
        PT<CTracked> temporary = newObj<CTracked>(&tracker);
        ASSERT_FALSE(temporary.isNull());
        EXPECT_EQ(temporary->getRefCount(), 1);

        // Making a P from a PT moves the reference: temporary becomes null and the count stays at
        // 1.
        P<CTracked> strong = temporary;
        EXPECT_TRUE(temporary.isNull());
        EXPECT_EQ(strong->getRefCount(), 1);
        {
            P<CTracked> second = strong;
            PC<CTracked> constant = strong;
            // strong, second and constant; a holder of a const object counts like the others.
            EXPECT_EQ(strong->getRefCount(), 3);
        }
        EXPECT_EQ(strong->getRefCount(), 1);

        // A temporary passed on by const reference still gives its pointer up.
        PT<CTracked> const& asConst = PT<CTracked>(strong);
        // strong and the temporary, which lives as long as the reference bound to it, to the end
        // of the block.
        EXPECT_EQ(strong->getRefCount(), 2);
        PC<CTracked> fromConst = asConst;
        EXPECT_TRUE(asConst.isNull());
        // The reference went from the temporary to fromConst, so the number has not changed.
        EXPECT_EQ(strong->getRefCount(), 2);
        fromConst = nullptr;

        P<CTracked>& alias = strong;
        // An assignment to itself must not drop the only reference on the way, which would destroy
        // the object.
        strong = alias;
        EXPECT_EQ(strong->getRefCount(), 1);
        EXPECT_EQ(tracker.destroyed, 0);
    }
    // The emptied temporary changed no count when it went.
    EXPECT_EQ(tracker.destroyed, 1);
    // While an object is being destroyed its count shows this marker value instead of 0.
    EXPECT_EQ(tracker.countAtDestruction, CReferencable::DeletingRefCount);
}

TEST(ReferenceCounting, AssignmentReleasesTheOldObjectAfterTakingTheNew) {
    Tracker first, second;
    P<CTracked> holder = newObj<CTracked>(&first);
    P<CTracked> other = newObj<CTracked>(&second);
    // The old object had no other holder and is destroyed; the new one is now held by holder and
    // other.
    holder = other;
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(other->getRefCount(), 2);
    // Reports to the first tracker again, so that one reaches 2 once this object goes as well.
    holder = newObj<CTracked>(&first);
    EXPECT_EQ(other->getRefCount(), 1);
    holder = nil;
    EXPECT_EQ(first.destroyed, 2);
    EXPECT_EQ(second.destroyed, 0);
}

TEST(ReferenceCounting, ReferenceTakenInTheDestructorDeletesOnce) {
    Tracker tracker;
    P<CSelfReferencing> object = newObj<CSelfReferencing>(&tracker);
    // This release starts the destructor, which takes a reference and gives it back. Giving it
    // back must not pass for another last release, or the object would be deleted a second time.
    object = nullptr;
    EXPECT_EQ(tracker.destroyed, 1);
    // The count stays far from 0 while the destructor holds its reference.
    EXPECT_EQ(tracker.countAtDestruction, CReferencable::DeletingRefCount + 1);
}

TEST(ReferenceCounting, ThrowingConstructorLeavesNothingBehind) {
    Tracker tracker;
    EXPECT_THROW(newObj<CThrowingConstructor>(&tracker), CError);
    // The member built before the throw is gone, and the memory with it (ASan).
    EXPECT_EQ(tracker.destroyed, 1);
}

TEST(ReferenceCounting, CountsFromManyThreadsAddUp) {
    Tracker tracker;
    P<CTracked> object = newObj<CTracked>(&tracker);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // Each pass takes a reference and gives it back, 8 * 20000 = 160000 times in all.
                // If the counting were not atomic, lost updates could leave a count other than 1
                // or destroy the object early.
                P<CTracked> copy = object;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(object->getRefCount(), 1);
    EXPECT_EQ(tracker.destroyed, 0);
}

// ---------------------------------------------------------------- interface lookup

class IA : public virtual IBase {
public:
    virtual int a() const = 0;
};

class IB : public virtual IBase {
public:
    virtual int b() const = 0;
};

class CWithA : public CObject, public virtual IA {
public:
    explicit CWithA(int id) : m_id(id) {}
    int a() const override { return m_id; }

private:
    int m_id;
};

class CWithB : public CObject, public virtual IB {
public:
    int b() const override { return 0; }
};

// Says in a lookup whatever the test sets.
class CLookupSettings {
public:
    bool refuse = false;
    IBase const* delegate = nullptr;
    IBase::AggregateInfo const* aggregate = nullptr;

    // False refuses the lookup and leaves both outputs untouched. True passes on the delegate and
    // the aggregate list, either of which may be null. The requested type is not passed in, so the
    // answer is the same for whatever interface is asked for.
    bool answer(IBase const*& d, IBase::AggregateInfo const*& a) const {
        if (refuse) return false;
        d = delegate;
        a = aggregate;
        return true;
    }
};

// Implements IA itself.
class CHubWithA : public CObject, public virtual IA, public CLookupSettings {
public:
    int a() const override { return 100; }
    bool getCastInfo(std::type_info const&, IBase const*& d, AggregateInfo const*& a) const override {
        return answer(d, a);
    }
};

// Implements no interface itself.
class CHub : public CObject, public CLookupSettings {
public:
    bool getCastInfo(std::type_info const&, IBase const*& d, AggregateInfo const*& a) const override {
        return answer(d, a);
    }
};

TEST(InterfaceLookup, NullObjectGivesNullWithoutError) {
    IBase* none = nullptr;
    IBase const* constNone = nullptr;
    EXPECT_EQ(tryCast<IA>(none), nullptr);
    EXPECT_EQ(tryCast<IA>(constNone), nullptr);
    // Even cast lets a null pointer through; its error is for an object that exists but does not
    // give the interface.
    EXPECT_NO_THROW(EXPECT_EQ(cast<IA>(none), nullptr));
    EXPECT_NO_THROW(EXPECT_EQ(cast<IA>(constNone), nullptr));
}

// Takes both names from type_info, since their spelling depends on the compiler.
std::string castErrorText(std::type_info const& object, std::type_info const& requested) {
    return std::string("Error casting a '") + object.name() + "' object to '" + requested.name() + "'.";
}

TEST(InterfaceLookup, RefusedOrMissingInterfaceMakesCastThrow) {
    P<CHubWithA> refusing = newObj<CHubWithA>();
    refusing->refuse = true;
    P<CWithA> lacking = newObj<CWithA>(1);

    struct Case {
        char const* name;
        IBase* object;
        // The object's own class, which the error has to name although cast is given just an IBase
        // pointer.
        std::type_info const& objectType;
        // The interface is a template argument and cannot be a table value, so each case brings
        // its own calls as lambdas without captures, which convert to function pointers.
        bool (*tryIt)(IBase*);
        void (*castIt)(IBase*);
        std::type_info const& requested;
    } cases[] = {
        {"refused", static_cast<IA*>(refusing.get()), typeid(CHubWithA),
         [](IBase* o) { return tryCast<IA>(o) != nullptr; }, [](IBase* o) { cast<IA>(o); }, typeid(IA)},
        {"missing", static_cast<IA*>(lacking.get()), typeid(CWithA),
         [](IBase* o) { return tryCast<IB>(o) != nullptr; }, [](IBase* o) { cast<IB>(o); }, typeid(IB)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.tryIt(c.object));
        try {
            c.castIt(c.object);
            ADD_FAILURE() << "cast did not throw";
        } catch (CCastError const& error) {
            EXPECT_EQ(utf8(error.getType()), "Cast error");
            EXPECT_EQ(utf8(error.getText()), castErrorText(c.objectType, c.requested));
            EXPECT_EQ(error.getObject(), c.object);
            ASSERT_NE(error.getObjectType(), nullptr);
            EXPECT_EQ(*error.getObjectType(), c.objectType);
        }
    }
    // Refused while the class has it: the own class is not asked at all.
    refusing->refuse = false;
    EXPECT_EQ(cast<IA>(static_cast<IA*>(refusing.get()))->a(), 100);
}

TEST(InterfaceLookup, DelegateAnswersWhenFollowed) {
    P<CHubWithA> hub = newObj<CHubWithA>();
    P<CWithB> withoutA = newObj<CWithB>();
    P<CWithA> withA = newObj<CWithA>(7);
    IBase* object = static_cast<IA*>(hub.get());

    // The delegate answers in place of hub: withoutA has no IA, and the lookup does not fall back
    // on hub, which has. With false as second argument the delegate is passed over and hub gives
    // 100.
    hub->delegate = static_cast<IB*>(withoutA.get());
    EXPECT_EQ(tryCast<IA>(object), nullptr);
    EXPECT_EQ(tryCast<IA>(object, false)->a(), 100);

    hub->delegate = static_cast<IA*>(withA.get());
    // Now the delegate has the interface and goes before hub's own: 7, not 100.
    EXPECT_EQ(tryCast<IA>(object)->a(), 7);
    EXPECT_EQ(tryCast<IA>(object, false)->a(), 100);
}

TEST(InterfaceLookup, AggregateMembersAskedInOrderOnlyWhenTheClassLacksIt) {
    P<CWithB> first = newObj<CWithB>();
    P<CWithA> second = newObj<CWithA>(2);
    P<CWithA> third = newObj<CWithA>(3);
    // Each node points to the next, so the list is built from its end: n1 leads to n2 and n2 to
    // n3.
    IBase::AggregateInfo n3{static_cast<IA*>(third.get()), nullptr};
    IBase::AggregateInfo n2{static_cast<IA*>(second.get()), &n3};
    IBase::AggregateInfo n1{static_cast<IB*>(first.get()), &n2};

    P<CHub> hub = newObj<CHub>();
    hub->aggregate = &n1;
    // first has no IA and second has, so the search ends there with 2 and does not reach 3.
    EXPECT_EQ(tryCast<IA>(static_cast<IBase*>(hub.get()))->a(), 2);
    EXPECT_EQ(tryCast<IB>(static_cast<IBase*>(hub.get())), static_cast<IB*>(first.get()));

    P<CHubWithA> hubWithA = newObj<CHubWithA>();
    // This list offers 2 and 3, but the class has IA itself and gives 100.
    hubWithA->aggregate = &n2;
    EXPECT_EQ(tryCast<IA>(static_cast<IA*>(hubWithA.get()))->a(), 100);

    // A member's delegate is not followed; its own aggregate list is searched.
    P<CWithA> delegated = newObj<CWithA>(5);
    P<CHub> memberWithDelegate = newObj<CHub>();
    memberWithDelegate->delegate = static_cast<IA*>(delegated.get());
    P<CHub> memberWithAggregate = newObj<CHub>();
    P<CWithA> nested = newObj<CWithA>(8);
    IBase::AggregateInfo nestedNode{static_cast<IA*>(nested.get()), nullptr};
    memberWithAggregate->aggregate = &nestedNode;

    IBase::AggregateInfo m2{static_cast<IBase*>(memberWithAggregate.get()), nullptr};
    IBase::AggregateInfo m1{static_cast<IBase*>(memberWithDelegate.get()), &m2};
    P<CHub> outer = newObj<CHub>();
    outer->aggregate = &m1;
    // The first member could reach 5 only through its delegate and is passed over. The second has
    // no IA of its own, but its nested list leads to 8.
    EXPECT_EQ(tryCast<IA>(static_cast<IBase*>(outer.get()))->a(), 8);
}

TEST(ObjectText, DefaultIsTheClassNameAndObject) {
    P<CWithA> object = newObj<CWithA>(1);
    EXPECT_EQ(utf8(object->toString()), std::string(typeid(CWithA).name()) + " object");
}

} // namespace
