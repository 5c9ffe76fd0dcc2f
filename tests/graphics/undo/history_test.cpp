/*
 * Checks how an undo history records, replays, trims and releases operations. The fixture hands
 * out scripted operations that append to a shared journal and keep a count of live objects, so a
 * test can compare the order of calls and see when references are dropped. History tests drive Do,
 * Undo and Redo and read back the index and the count. Compound tests reuse the same fixture with
 * an operation made of parts, and the last tests look at the data an operation carries, without
 * any history.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UndoFakes.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/undo/OperationHistory.h"
#include "zuvo/core/Errors.h"

using namespace graphics::components;
using undotest::CScriptedOperation;
using undotest::Journal;

namespace {

class HistoryTest : public ::testing::Test {
protected:
    // The returned reference is the creator's own. Do takes a raw pointer and the history adds its
    // reference when it records, so a temporary from here may die at the end of the statement that
    // performs it.
    zuvo::P<CScriptedOperation> Op(std::string const& name) {
        return zuvo::newObj<CScriptedOperation>(name, &journal, &alive);
    }
    // Three recorded operations a, b, c.
    void DoThree() {
        // A failed ASSERT leaves this helper and not the calling test, which then runs on with
        // fewer than three entries.
        for (char const* name : {"a", "b", "c"}) ASSERT_TRUE(history.Do(Op(name).get()));
    }

    Journal journal;
    int alive = 0;
    // Declared after the journal and the counter, so it is destroyed before them: operations
    // released by its destructor still find the counter they were given.
    COperationHistory history;
};

// A destroyed operation sets its flag.
class CWatchedOperation : public CScriptedOperation {
public:
    // The flag must outlive the operation, because the destructor writes through this pointer. No
    // journal is given, so nothing is logged.
    explicit CWatchedOperation(bool* destroyed) : CScriptedOperation("w", nullptr), m_destroyed(destroyed) {}
    ~CWatchedOperation() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace

// The current index names the entry the next Undo takes. With no such entry it is -1, and asking
// for an operation gives a null reference instead of throwing.
TEST_F(HistoryTest, NewHistoryHasNothingToUndoOrRedo) {
    EXPECT_FALSE(history.UndoAvailable());
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_TRUE(history.GetUndoOperation().isNull());
    EXPECT_TRUE(history.GetRedoOperation().isNull());
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(-1, history.GetCurrent());
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ(99999, history.GetMaxOperations());
}

TEST_F(HistoryTest, UndoAndRedoStepThroughTheEntries) {
    DoThree();
    EXPECT_EQ(2, history.GetCurrent());
    EXPECT_EQ("c", history.GetUndoOperation()->GetName());
    EXPECT_FALSE(history.Redo());

    EXPECT_TRUE(history.Undo());
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(0, history.GetCurrent());
    EXPECT_EQ("a", history.GetUndoOperation()->GetName());
    EXPECT_EQ("b", history.GetRedoOperation()->GetName());

    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(1, history.GetCurrent());
    EXPECT_EQ((Journal{"do:a", "do:b", "do:c", "undo:c", "undo:b", "do:b"}), journal);
}

// The result is the operation's answer, not whether a step was made. The undo answers false and
// still moves the index from 0 to -1; the redo answers false and moves it back to 0.
TEST_F(HistoryTest, UndoAndRedoPassOnTheOperationsAnswer) {
    zuvo::P<CScriptedOperation> op = Op("a");
    op->undoResult = false;
    ASSERT_TRUE(history.Do(op.get()));
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(-1, history.GetCurrent());
    op->doResult = false;
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(0, history.GetCurrent());
}

// With a, b, c and two undos the index is 0, and b and c wait for a redo. Recording d cuts them
// off and appends it: the entries are a and d, the count 2, the index 1.
TEST_F(HistoryTest, ASuccessfulDoDropsTheUndoneEntries) {
    DoThree();
    history.Undo();
    history.Undo();
    ASSERT_EQ(0, history.GetCurrent());

    EXPECT_TRUE(history.Do(Op("d").get()));
    EXPECT_EQ(2, history.GetCount());
    EXPECT_EQ(1, history.GetCurrent());
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_EQ("d", history.GetUndoOperation()->GetName());
    // b and c are gone.
    EXPECT_EQ(2, alive);
}

// Undone entries may be dropped only once the new operation has succeeded. Here d answers false,
// so b and c must still be there for the two redos.
TEST_F(HistoryTest, AFailingDoKeepsEverything) {
    DoThree();
    history.Undo();
    history.Undo();

    zuvo::P<CScriptedOperation> failing = Op("d");
    failing->doResult = false;
    EXPECT_FALSE(history.Do(failing.get()));
    EXPECT_EQ(3, history.GetCount());
    EXPECT_EQ(0, history.GetCurrent());
    EXPECT_TRUE(history.Redo());
    EXPECT_TRUE(history.Redo());
    EXPECT_FALSE(history.RedoAvailable());

    // Not recorded: the creator's reference is the only one.
    failing = nullptr;
    EXPECT_EQ(3, alive);
}

// One undo leaves the index at 1 with c to redo. The exception passes through Do before anything
// is recorded or dropped, so both stay as they were.
TEST_F(HistoryTest, AThrowingDoKeepsTheHistoryAndReachesTheCaller) {
    DoThree();
    history.Undo();
    zuvo::P<CScriptedOperation> throwing = Op("d");
    throwing->throwOnDo = true;
    EXPECT_THROW(history.Do(throwing.get()), std::runtime_error);
    EXPECT_EQ(3, history.GetCount());
    EXPECT_EQ(1, history.GetCurrent());
    EXPECT_EQ("c", history.GetRedoOperation()->GetName());
}

// The index moves before the operation is called and is not put back on an exception. The undo of
// the single entry leaves -1, so the following Redo finds that entry again and leaves 0 although
// it throws too.
TEST_F(HistoryTest, AThrowingUndoOrRedoHasMovedTheIndex) {
    zuvo::P<CScriptedOperation> op = Op("a");
    ASSERT_TRUE(history.Do(op.get()));
    op->throwOnUndo = true;
    EXPECT_THROW(history.Undo(), std::runtime_error);
    EXPECT_EQ(-1, history.GetCurrent());
    op->throwOnDo = true;
    EXPECT_THROW(history.Redo(), std::runtime_error);
    EXPECT_EQ(0, history.GetCurrent());
}

TEST_F(HistoryTest, TheOldestEntryGoesBeyondTheMaximum) {
    bool firstGone = false;
    bool secondGone = false;
    ASSERT_TRUE(history.Do(zuvo::newObj<CWatchedOperation>(&firstGone).get()));
    ASSERT_TRUE(history.Do(zuvo::newObj<CWatchedOperation>(&secondGone).get()));
    // Starting at 2 counts the two watched operations, which makes 100000 entries: one more than
    // the maximum of 99999, and still nothing is dropped. The fillers get no journal, which would
    // otherwise grow by a line for each.
    for (int i = 2; i < 100000; ++i) ASSERT_TRUE(history.Do(zuvo::newObj<CScriptedOperation>("x", nullptr).get()));
    EXPECT_EQ(100000, history.GetCount());
    EXPECT_FALSE(firstGone);

    ASSERT_TRUE(history.Do(Op("last").get()));
    EXPECT_EQ(100000, history.GetCount());
    // Dropping the entry at the front shifts the others down by one, so the newest stays at index
    // 99999 and the former second entry becomes the oldest.
    EXPECT_EQ(99999, history.GetCurrent());
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    EXPECT_EQ("last", history.GetUndoOperation()->GetName());
    // The watched operation must not outlive the flag it writes to.
    history.Clear();
    EXPECT_TRUE(secondGone);
}

// The history holds up to the maximum plus one, so 0 leaves room for a single entry. Recording b
// releases a, and recording c releases b.
TEST_F(HistoryTest, MaximumZeroKeepsOnlyTheNewest) {
    history.SetMaxOperations(0);
    DoThree();
    EXPECT_EQ(1, history.GetCount());
    EXPECT_EQ(0, history.GetCurrent());
    EXPECT_EQ("c", history.GetUndoOperation()->GetName());
    EXPECT_EQ(1, alive);
    EXPECT_TRUE(history.Undo());
    EXPECT_FALSE(history.UndoAvailable());
}

// Setting the maximum trims nothing by itself. The next Do brings the list to a, b, c, d and then
// drops two entries at once, since a maximum of 1 allows two: c and d remain.
TEST_F(HistoryTest, ANewMaximumTakesEffectAtTheNextDo) {
    DoThree();
    history.SetMaxOperations(1);
    EXPECT_EQ(3, history.GetCount());
    ASSERT_TRUE(history.Do(Op("d").get()));
    EXPECT_EQ(2, history.GetCount());
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ("c", history.GetUndoOperation()->GetName());
}

TEST_F(HistoryTest, ClearLeavesNothingAndReleasesEveryEntry) {
    DoThree();
    // Leaves c waiting for a redo, so that Clear has entries on both sides of the index to
    // release.
    history.Undo();
    history.Clear();
    EXPECT_FALSE(history.UndoAvailable());
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_TRUE(history.GetUndoOperation().isNull());
    EXPECT_TRUE(history.GetRedoOperation().isNull());
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ(0, alive);
    EXPECT_FALSE(history.Undo());
}

TEST_F(HistoryTest, NullIsRefused) {
    EXPECT_THROW(history.Do(nullptr), zuvo::CInvalidArgError);
    EXPECT_EQ(0, history.GetCount());
}

// ------------------------------------------------------------------ compound

namespace {

class CompoundTest : public HistoryTest {
protected:
    // Starts without parts or elements; each test fills it before performing it.
    zuvo::P<COperationStackElement> compound = zuvo::newObj<COperationStackElement>(nullptr, "compound");
};

} // namespace

// The parts run in the order pushed until b answers false. Then a is undone, b is not, since its
// own Do failed, and c is never reached.
TEST_F(CompoundTest, AFailingPartUndoesTheEarlierOnesAndNothingIsRecorded) {
    zuvo::P<CScriptedOperation> a = Op("a");
    zuvo::P<CScriptedOperation> b = Op("b");
    zuvo::P<CScriptedOperation> c = Op("c");
    b->doResult = false;
    for (auto const& part : {a, b, c}) compound->Push(part.get(), false);

    EXPECT_FALSE(history.Do(compound.get()));
    EXPECT_EQ((Journal{"do:a", "do:b", "undo:a"}), journal);
    EXPECT_EQ(0, history.GetCount());
}

TEST_F(CompoundTest, UndoRunsThePartsInReverseOrder) {
    zuvo::P<CScriptedOperation> a = Op("a");
    a->undoResult = false;
    // The list in braces keeps the temporary parts alive for the loop; afterwards the compound's
    // references hold b and c.
    for (auto const& part : {a, Op("b"), Op("c")}) compound->Push(part.get(), false);
    EXPECT_EQ(3, compound->GetCount());

    ASSERT_TRUE(history.Do(compound.get()));
    journal.clear();
    // The answer is that of the first part, undone last.
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ((Journal{"undo:c", "undo:b", "undo:a"}), journal);
    journal.clear();
    EXPECT_TRUE(history.Redo());
    EXPECT_EQ((Journal{"do:a", "do:b", "do:c"}), journal);
}

// The flag appends the compound's elements to those the part already has, so its own comes first.
// They are handed over during Push, which is why the compound gets its elements beforehand.
TEST_F(CompoundTest, PushWithTheFlagHandsOnTheCompoundsElements) {
    zuvo::P<graphics::CGraphicRectangle> own = zuvo::newObj<graphics::CGraphicRectangle>();
    zuvo::P<graphics::CGraphicRectangle> first = zuvo::newObj<graphics::CGraphicRectangle>();
    zuvo::P<graphics::CGraphicRectangle> second = zuvo::newObj<graphics::CGraphicRectangle>();
    compound->AddElement(first.get());
    compound->AddElement(second.get());

    zuvo::P<CScriptedOperation> all = Op("all");
    all->AddElement(own.get());
    zuvo::P<CScriptedOperation> single = Op("single");
    compound->Push(all.get(), true);
    compound->Push(single.get(), false);

    ASSERT_EQ(3, all->GetElementCount());
    EXPECT_EQ(own.get(), all->GetElement(0).get());
    EXPECT_EQ(first.get(), all->GetElement(1).get());
    EXPECT_EQ(second.get(), all->GetElement(2).get());
    EXPECT_EQ(0, single->GetElementCount());
    EXPECT_EQ(2, compound->GetElementCount());
}

TEST_F(CompoundTest, AnEmptyCompoundSucceedsAndIsRecorded) {
    EXPECT_TRUE(compound->Do());
    EXPECT_TRUE(compound->Undo());
    EXPECT_TRUE(history.Do(compound.get()));
    EXPECT_EQ(1, history.GetCount());
    EXPECT_EQ(0, compound->GetType());
}

TEST_F(CompoundTest, ThePartsLiveAsLongAsTheCompound) {
    // The temporary reference ends with this statement, which leaves the compound as the holder of
    // the part.
    compound->Push(Op("a").get(), false);
    compound->Push(Op("b").get(), false);
    EXPECT_EQ(2, alive);
    ASSERT_TRUE(history.Do(compound.get()));
    // The history's reference now keeps the compound, and through it both parts, until Clear.
    compound = nullptr;
    EXPECT_EQ(2, alive);
    history.Clear();
    EXPECT_EQ(0, alive);
}

TEST_F(CompoundTest, NullPartsAndElementsAreRefused) {
    EXPECT_THROW(compound->Push(nullptr, true), zuvo::CInvalidArgError);
    EXPECT_THROW(compound->AddElement(nullptr), zuvo::CInvalidArgError);
    EXPECT_EQ(0, compound->GetCount());
    EXPECT_EQ(0, compound->GetElementCount());
}

// ------------------------------------------------------------------ base data

TEST(OperationTest, UserDataIsKeptInOrderAndHeld) {
    int alive = 0;
    zuvo::P<CScriptedOperation> op = zuvo::newObj<CScriptedOperation>("op", nullptr);
    EXPECT_EQ(0, op->GetUserDataCount());
    // Null is accepted as user data and takes up an index, unlike a null part or element, which is
    // refused.
    op->AddUserData(nullptr);
    zuvo::P<CScriptedOperation> data = zuvo::newObj<CScriptedOperation>("data", nullptr, &alive);
    op->AddUserData(data.get());
    data = nullptr;
    // The operation holds the only reference.
    EXPECT_EQ(1, alive);

    ASSERT_EQ(2, op->GetUserDataCount());
    EXPECT_TRUE(op->GetUserData(0).isNull());
    EXPECT_FALSE(op->GetUserData(1).isNull());
    // Valid indexes run from 0 to the count minus one; 2 and -1 lie just outside on either side.
    EXPECT_THROW(op->GetUserData(2), zuvo::CInvalidArgError);
    EXPECT_THROW(op->GetUserData(-1), zuvo::CInvalidArgError);
    EXPECT_EQ(0, op->GetType());
    op = nullptr;
    EXPECT_EQ(0, alive);
}

// Adding the same element again makes a second entry; the list does not filter duplicates.
TEST(OperationTest, ElementsAreKeptInOrderWithRepeats) {
    zuvo::P<COperationStackElement> op = zuvo::newObj<COperationStackElement>(nullptr, "elements");
    zuvo::P<graphics::CGraphicRectangle> element = zuvo::newObj<graphics::CGraphicRectangle>();
    op->AddElement(element.get());
    op->AddElement(element.get());
    EXPECT_EQ(2, op->GetElementCount());
    EXPECT_EQ(element.get(), op->GetElement(1).get());
    EXPECT_THROW(op->GetElement(2), zuvo::CInvalidArgError);
    EXPECT_EQ("elements", op->GetName());
}
