// Window sequences: next and previous with wrap-around, editing, the members'
// hold on the sequence, destroyed members, and the browse order of windows.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "zuvo/containers/Array.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace gui_test;

namespace {

// Windows named by one letter, without parents or cores.
struct SPool {
    // Returns the slot by reference, so a test can write pool['B'] = nullptr to give up the pool's
    // hold on that window. Asking for the same letter afterwards finds an empty slot and creates a
    // new window under the same ID.
    P<CTestWindow>& operator[](char id) {
        // The map adds a null entry for a letter it has not seen, which is what the check below
        // relies on.
        P<CTestWindow>& window = windows[id];
        // IDs are kept by reference: they must be literals.
        static char const letters[] = "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z";
        // Each letter in the table is followed by its own terminator, so a step of two lands on a
        // one-character string: 'C' gives offset 4, which reads as "C". Only 'A' to 'Z' are valid
        // here, since another character would index outside the table.
        if (!window) window = newObj<CTestWindow>(letters + 2 * (id - 'A'));
        return window;
    }
    // The result is a bare pointer that relies on the pool's hold, so it must not be used once the
    // slot has been cleared.
    IWindow* w(char id) { return (*this)[id].get(); }

    std::map<char, P<CTestWindow> > windows;
};

// Adds one entry per character and keeps repeats, so "ABA" gives three entries, two of them for
// the same window.
P<CCycleWindowSequence> sequenceOf(SPool& pool, std::string const& members) {
    P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
    for (char id : members) sequence->addWindow(pool.w(id));
    return sequence;
}

// Reads the content through the sequence's own enumeration, so an expected order can be written as
// a plain string such as "ABA".
std::string order(CCycleWindowSequence const& sequence) {
    return ids(sequence.getWindowEnum());
}

// Turns a missing window into the text "null", so the step table can expect it in the same column
// as a window ID.
std::string idOf(IWindow const* window) {
    return window ? str(window->getID()) : std::string("null");
}

// Made from an enumeration, which newObj cannot pass on.
PT<CCycleWindowSequence> sequenceFrom(IEnum& elements) {
    return PT<CCycleWindowSequence>(new CCycleWindowSequence(elements), CAdoptRef());
}

P<IArray> arrayOf(SPool& pool, std::string const& members) {
    P<IArray> array = newObj<CArray>();
    for (char id : members) array->add(pool.w(id));
    return array;
}

// One row: the members to build from, the window to start at, and the IDs expected after one step
// each way, with "null" as idOf spells it.
struct SStepCase {
    char const* members;
    char window;
    char const* next;
    char const* prev;
};

TEST(WindowSequenceTest, NextAndPreviousWrapAroundAndAnswerNullForStrangers) {
    // In "ABA", window A is found at index 0, so next is B at index 1 and previous wraps to index
    // 2, which is A itself. Starting from the last entry instead would give A and B, so that row
    // tells the two apart.
    SStepCase const cases[] = {
        {"ABC", 'A', "B", "C"},
        {"ABC", 'B', "C", "A"},
        {"ABC", 'C', "A", "B"},
        {"A", 'A', "A", "A"},
        {"AB", 'C', "null", "null"},
        {"", 'A', "null", "null"},
        // The first entry of a window decides.
        {"ABA", 'A', "B", "A"},
        {"BAB", 'B', "A", "B"},
    };
    for (SStepCase const& c : cases) {
        SCOPED_TRACE(std::string(c.members) + " / " + c.window);
        // A new pool for each row keeps windows from carrying registrations with an earlier
        // sequence into the next case.
        SPool pool;
        P<CCycleWindowSequence> sequence = sequenceOf(pool, c.members);
        IWindow* window = pool.w(c.window);
        IWindow const* constWindow = window;
        EXPECT_EQ(c.next, idOf(P<IWindow>(sequence->getNextWindow(window))));
        EXPECT_EQ(c.prev, idOf(P<IWindow>(sequence->getPrevWindow(window))));
        EXPECT_EQ(c.next, idOf(PC<IWindow>(sequence->getNextWindow(constWindow))));
        EXPECT_EQ(c.prev, idOf(PC<IWindow>(sequence->getPrevWindow(constWindow))));
        // The expected answer comes from the member string itself, so rows with a stranger or an
        // empty sequence expect false.
        EXPECT_EQ(std::string(c.members).find(c.window) != std::string::npos, sequence->containsWindow(window));
    }
}

TEST(WindowSequenceTest, LooksUpByIndexAndPosition) {
    SPool pool;
    P<CCycleWindowSequence> empty = newObj<CCycleWindowSequence>();
    EXPECT_TRUE(P<IWindow>(empty->getFirstWindow()).isNull());
    EXPECT_EQ(0, empty->getWindowCount());

    P<CCycleWindowSequence> sequence = sequenceOf(pool, "BAB");
    EXPECT_EQ("B", idOf(P<IWindow>(sequence->getFirstWindow())));
    EXPECT_EQ(3, sequence->getWindowCount());
    EXPECT_EQ("A", idOf(P<IWindow>(sequence->getWindowAt(1))));
    // B sits at 0 and 2, and the search reports the lower index. A window that is not a member
    // gives -1, as C shows below.
    EXPECT_EQ(0, sequence->findWindow(pool.w('B')));
    EXPECT_EQ(1, sequence->findWindow(pool.w('A')));
    EXPECT_EQ(-1, sequence->findWindow(pool.w('C')));
}

TEST(WindowSequenceTest, InsertsAtAnIndexOrAppendsForMinusOne) {
    // Index 2 equals the current count and is still a valid position: it appends, just as -1 does.
    struct SCase {
        int index;
        char const* expected;
    } const cases[] = {{-1, "ABD"}, {0, "DAB"}, {1, "ADB"}, {2, "ABD"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.index);
        SPool pool;
        P<CCycleWindowSequence> sequence = sequenceOf(pool, "AB");
        sequence->insertWindowAt(c.index, pool.w('D'));
        EXPECT_EQ(c.expected, order(*sequence));
    }
}

// The insert position has to move on with each element. For index 1, X goes to 1 and Y to 2,
// giving "AXYB"; putting both at 1 would reverse them to "AYXB".
TEST(WindowSequenceTest, InsertsAllWindowsInTheirOrder) {
    struct SCase {
        int index;
        char const* expected;
    } const cases[] = {{1, "AXYB"}, {-1, "ABXY"}, {0, "XYAB"}, {2, "ABXY"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.index);
        SPool pool;
        P<CCycleWindowSequence> sequence = sequenceOf(pool, "AB");
        // The array is held here by a temporary that ends with this statement, so the enumeration
        // has to stay usable without the test keeping the array.
        P<IEnum> elements = arrayOf(pool, "XY")->getElementEnum();
        sequence->insertAllWindowsAt(c.index, *elements);
        EXPECT_EQ(c.expected, order(*sequence));
    }

    SPool pool;
    P<CCycleWindowSequence> sequence = sequenceOf(pool, "AB");
    P<IEnum> elements = arrayOf(pool, "XY")->getElementEnum();
    sequence->addAllWindows(*elements);
    EXPECT_EQ("ABXY", order(*sequence));
    // B was there from the start and X came with the bulk add; both can be removed in one call,
    // leaving "AY".
    P<IEnum> removed = arrayOf(pool, "BX")->getElementEnum();
    sequence->removeAllWindows(*removed);
    EXPECT_EQ("AY", order(*sequence));

    P<IEnum> again = arrayOf(pool, "CAB")->getElementEnum();
    P<CCycleWindowSequence> made = sequenceFrom(*again);
    EXPECT_EQ("CAB", order(*made));
}

TEST(WindowSequenceTest, MembersHoldTheSequenceOncePerEntry) {
    SPool pool;
    P<CCycleWindowSequence> sequence = sequenceOf(pool, "ABA");
    // Three entries hold the sequence once each, A counting twice, and the local variable adds the
    // fourth reference.
    EXPECT_EQ(4, sequence->getRefCount());

    // Takes out the first entry of A and leaves the later one, so exactly one hold is released and
    // the count goes from 4 to 3.
    EXPECT_TRUE(sequence->removeWindow(pool.w('A')));
    EXPECT_EQ("BA", order(*sequence));
    EXPECT_EQ(3, sequence->getRefCount());

    sequence->removeWindowAt(0);
    EXPECT_EQ("A", order(*sequence));
    EXPECT_EQ(2, sequence->getRefCount());

    // With A and C as members, clearing must release both holds, which leaves the local variable's
    // reference alone.
    sequence->addWindow(pool.w('C'));
    sequence->removeAllWindows();
    EXPECT_EQ("", order(*sequence));
    EXPECT_EQ(1, sequence->getRefCount());

    // The members alone keep it alive.
    P<CCycleWindowSequence> kept = sequenceOf(pool, "AB");
    // Needed because the sequence outlives the variable cleared next: the entries of A and B still
    // hold it. The pointer must not be used after the final removeAllWindows().
    CCycleWindowSequence* raw = kept.get();
    kept = nullptr;
    EXPECT_EQ(2, raw->getWindowCount());
    EXPECT_EQ("B", idOf(P<IWindow>(raw->getNextWindow(pool.w('A')))));
    raw->removeAllWindows();  // gives the last reference back
}

TEST(WindowSequenceTest, RemovingAnAbsentWindowLeavesItsListenersAlone) {
    SPool pool;
    P<CCycleWindowSequence> sequence = sequenceOf(pool, "AB");
    // The window knows the sequence without being a member.
    pool.w('W')->addObjectDestructListenerStrong(sequence.get());
    // Taken after the manual registration, so that whatever hold it brought is part of the number
    // compared below.
    int references = sequence->getRefCount();

    // A removal that unregistered the listener before checking membership would lower the count
    // here and make the last expectation, which still finds the registration, fail.
    EXPECT_FALSE(sequence->removeWindow(pool.w('W')));
    EXPECT_EQ(references, sequence->getRefCount());
    EXPECT_EQ("AB", order(*sequence));
    EXPECT_TRUE(pool.w('W')->removeObjectDestructListener(sequence.get()));
}

TEST(WindowSequenceTest, DestroyedMembersLeaveTheSequence) {
    SPool pool;
    P<CCycleWindowSequence> sequence = sequenceOf(pool, "ABC");
    // Clearing the slot is enough to destroy B, which shows that the entries do not keep their
    // windows alive.
    pool['B'] = nullptr;
    EXPECT_EQ("AC", order(*sequence));
    EXPECT_EQ("C", idOf(P<IWindow>(sequence->getNextWindow(pool.w('A')))));
    // Two remaining entries and the local variable make 3, so the destroyed member's hold was
    // released too.
    EXPECT_EQ(3, sequence->getRefCount());

    // Twice in the sequence, registered twice: both entries go.
    sequence->insertWindowAt(1, pool.w('D'));
    sequence->addWindow(pool.w('D'));
    EXPECT_EQ("ADCD", order(*sequence));
    // D's two entries had raised the count from 3 to 5. Its destruction has to release both holds,
    // or the count below would stay above 3.
    pool['D'] = nullptr;
    EXPECT_EQ("AC", order(*sequence));
    EXPECT_EQ(3, sequence->getRefCount());
}

TEST(WindowSequenceTest, EnumerationsAreSnapshots) {
    SPool pool;
    P<CCycleWindowSequence> sequence = sequenceOf(pool, "ABC");
    // Taken before B is removed. B itself stays alive in the pool, so its ID can still be read
    // from the enumeration afterwards.
    P<IEnum> taken = sequence->getWindowEnum();
    sequence->removeWindow(pool.w('B'));
    EXPECT_EQ("ABC", ids(PT<IEnum>(taken)));
    EXPECT_EQ("AC", order(*sequence));
}

TEST(WindowSequenceTest, ANonWindowElementThrowsAfterTheEarlierOnesWereAdded) {
    SPool pool;
    P<IArray> elements = newObj<CArray>();
    elements->add(pool.w('A'));
    // An array is an object but not a window, so it fails the cast between two valid elements.
    elements->add(P<IArray>(newObj<CArray>()));
    elements->add(pool.w('B'));

    P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
    P<IEnum> walk = elements->getElementEnum();
    EXPECT_THROW(sequence->addAllWindows(*walk), CCastError);
    // A was added before the failure and is not rolled back, while B after the bad element is
    // never reached.
    EXPECT_EQ("A", order(*sequence));

    // Each attempt gets a new enumeration, because the previous one has already been walked up to
    // the bad element.
    P<IEnum> inserted = elements->getElementEnum();
    EXPECT_THROW(sequence->insertAllWindowsAt(0, *inserted), CCastError);
    // The second A was inserted at index 0, in front of the one from the first attempt.
    EXPECT_EQ("AA", order(*sequence));

    // A sequence that could not be made leaves no hold on the windows before
    // the bad element: destroying them must not reach it.
    P<IEnum> made = elements->getElementEnum();
    EXPECT_THROW(sequenceFrom(*made), CCastError);
    sequence->removeAllWindows();
    elements = nullptr;
    pool['A'] = nullptr;
}

TEST(WindowSequenceTest, BrowseOrderFollowsTheWindowsSequence) {
    SPool pool;
    IWindow* a = pool.w('A');
    IWindow const* constA = a;
    // Without a browse sequence there is nothing to step through, so both directions answer null,
    // in the const overloads too.
    EXPECT_TRUE(P<IWindow>(a->getNextBrowseWindow()).isNull());
    EXPECT_TRUE(P<IWindow>(a->getPrevBrowseWindow()).isNull());
    EXPECT_TRUE(PC<IWindow>(constA->getNextBrowseWindow()).isNull());
    EXPECT_TRUE(PC<IWindow>(constA->getPrevBrowseWindow()).isNull());

    P<CCycleWindowSequence> sequence = sequenceOf(pool, "ABC");
    // A is the first member, so its previous window wraps round to C.
    a->setBrowseSequence(sequence.get());
    EXPECT_EQ("B", idOf(P<IWindow>(a->getNextBrowseWindow())));
    EXPECT_EQ("C", idOf(P<IWindow>(a->getPrevBrowseWindow())));
    EXPECT_EQ("B", idOf(PC<IWindow>(constA->getNextBrowseWindow())));
    EXPECT_EQ("C", idOf(PC<IWindow>(constA->getPrevBrowseWindow())));

    // Setting a sequence does not make the window a member.
    IWindow* d = pool.w('D');
    d->setBrowseSequence(sequence.get());
    EXPECT_FALSE(sequence->containsWindow(d));
    // The window does ask its sequence, but D has no entry there, and a sequence answers null for
    // strangers.
    EXPECT_TRUE(P<IWindow>(d->getNextBrowseWindow()).isNull());
    EXPECT_TRUE(P<IWindow>(d->getPrevBrowseWindow()).isNull());
}

} // namespace
