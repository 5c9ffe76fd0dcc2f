/*
 * Runs the undoable element operations on a document of five named rectangles and compares names,
 * positions, flags, groups and stacking order after do, undo and redo. A test builds an operation,
 * lists its elements, sets its parameters and then either hands it to a COperationHistory, which
 * also shows whether it was recorded, or calls Do and Undo directly. The fixture keeps its own
 * reference to each rectangle, so an element taken out of the document can still be inspected. The
 * grouping tests also drive a process-wide test clock, because group numbers come from the time;
 * their fixture sets it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UndoFakes.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/OperationHistory.h"
#include "zuvo/core/Errors.h"

using namespace graphics;
using namespace graphics::components;

namespace {

// The returned pointer is the sole reference to the new rectangle, so a caller must keep it or
// pass it on within the same statement. The name matters most: Order prints it, and the snapshot
// tests recognise a restored element by it. The default size of 10 x 10 is what the assign test
// expects to find again after its undo.
zuvo::P<CGraphicRectangle> Rect(wxString const& name, SPoint center = SPoint(), SSize size = SSize(10, 10)) {
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>();
    rect->SetName(name);
    rect->SetCenter(center);
    rect->SetSize(size);
    return rect;
}

// The names of the document's elements, bottom first.
std::string Order(CGraphicDocument& document) {
    std::string order;
    for (int i = 0; i < document.GetItemCount(); ++i) {
        // The separator goes in only once something has been written, so there is no leading space
        // and an empty document gives an empty string, which the case that deletes all five
        // elements compares against.
        if (!order.empty()) order += " ";
        order += document.GetItem(i)->GetName().utf8_string();
    }
    return order;
}

// A document of five rectangles e0 .. e4, bottom first.
class ElementOperationsTest : public ::testing::Test {
protected:
    // The member initialisers have run before this body, so the document already exists. Element i
    // lies at (10i, 5i), for example e2 at (20, 10); the literal coordinates in the tests below
    // are derived from this.
    ElementOperationsTest() {
        for (int i = 0; i < 5; ++i) {
            elements.push_back(Rect(wxString::Format("e%d", i), SPoint(10 * i, 5 * i)));
            document->Add(elements.back().get());
        }
    }

    // Lends a raw pointer; the reference stays in the elements vector, which is why E(i) remains
    // valid after a delete operation has taken the element out of the document. The index is not
    // checked and must be 0 to 4.
    CGraphicElement* E(int i) { return elements[static_cast<size_t>(i)].get(); }

    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    std::vector<zuvo::P<CGraphicRectangle>> elements;
    // Declared last and therefore destroyed first, while the elements and the document that its
    // operations work on still exist.
    COperationHistory history;
};

// Compares each coordinate with an absolute tolerance of 1e-9, which leaves room for
// floating-point rounding in computed positions.
void ExpectPoint(SPoint expected, SPoint actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
}

void ExpectSize(SSize expected, SSize actual) {
    EXPECT_NEAR(expected.width, actual.width, 1e-9);
    EXPECT_NEAR(expected.height, actual.height, 1e-9);
}

} // namespace

// ------------------------------------------------------------------ differences

TEST_F(ElementOperationsTest, MoveShiftsEveryCentreAndRedoWorksFromTheCurrentPlace) {
    zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(document.get(), "Move");
    move->AddElement(E(1));
    move->AddElement(E(2));
    // Both elements get the same delta: e1 goes from (10, 5) to (13, 3) and e2 from (20, 10) to
    // (23, 8).
    move->SetDelta(SSize(3, -2));
    EXPECT_EQ(SSize(3, -2), move->GetDelta());

    ASSERT_TRUE(history.Do(move.get()));
    ExpectPoint(SPoint(13, 3), E(1)->GetCenter());
    ExpectPoint(SPoint(23, 8), E(2)->GetCenter());
    history.Undo();
    ExpectPoint(SPoint(10, 5), E(1)->GetCenter());
    ExpectPoint(SPoint(20, 10), E(2)->GetCenter());

    // Moves e1 behind the history's back between undo and redo. A redo that wrote back remembered
    // positions would give (13, 3); adding the delta to the current centre gives (103, 98). The
    // undisturbed e2 lands where it did the first time.
    E(1)->SetCenter(SPoint(100, 100));
    history.Redo();
    ExpectPoint(SPoint(103, 98), E(1)->GetCenter());
    ExpectPoint(SPoint(23, 8), E(2)->GetCenter());
}

// With an empty list the kinds differ: move and resize answer false from Do, and the history then
// records nothing, while the others answer true and take up a step although nothing changes.
TEST_F(ElementOperationsTest, OperationsWithoutElements) {
    struct SCase {
        char const* kind;
        zuvo::P<COperation> operation;
        bool recorded;
    };
    zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(document.get(), "Move");
    // Move and resize are built outside the table so that they can be given a delta. Their refusal
    // then comes from the empty list and not from a delta that was never set.
    move->SetDelta(SSize(1, 1));
    zuvo::P<COperationResize> resize = zuvo::newObj<COperationResize>(document.get(), "Resize", ResizeModeSize);
    resize->SetDelta(SSize(1, 1));
    SCase const cases[] = {
        {"move", move, false},
        {"resize", resize, false},
        {"rotate", zuvo::newObj<COperationRotate>(document.get(), "Rotate", 20.0), true},
        {"mirror", zuvo::newObj<COperationMirror>(document.get(), "Mirror"), true},
        {"group", zuvo::newObj<COperationGroupElements>(document.get(), "Group"), true},
        {"delete", zuvo::newObj<COperationDeleteElement>(document.get(), "Delete"), true},
        {"front", zuvo::newObj<COperationFrontBack>(document.get(), "Front", true), true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.kind);
        // A history per case lets the count be compared with 0 or 1 whatever the earlier cases
        // recorded.
        COperationHistory own;
        EXPECT_EQ(c.recorded, own.Do(c.operation.get()));
        EXPECT_EQ(c.recorded ? 1 : 0, own.GetCount());
    }
    EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
}

TEST_F(ElementOperationsTest, ResizeByMode) {
    struct SCase {
        // Kept as an int so that the table can hold 7 and -1, which match neither mode. For these
        // Do still answers true but leaves the size alone.
        int mode;
        SSize size;
        SSize extent;
    };
    // An element of 40 x 20 turned by 90 degrees, its extent 20 x 40, grows by (10, 0).
    SCase const cases[] = {
        {ResizeModeSize, SSize(50, 20), SSize(20, 50)},
        {ResizeModeRotatedSize, SSize(40, 30), SSize(30, 40)},
        {7, SSize(40, 20), SSize(20, 40)},
        {-1, SSize(40, 20), SSize(20, 40)},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.mode);
        // This element is never added to the document; resizing reaches it through the operation's
        // own list.
        zuvo::P<CGraphicRectangle> element = Rect("r", SPoint(50, 50), SSize(40, 20));
        element->SetRotation(90);
        zuvo::P<COperationResize> resize =
            zuvo::newObj<COperationResize>(document.get(), "Resize", static_cast<ResizeMode>(c.mode));
        resize->AddElement(element.get());
        resize->SetDelta(SSize(10, 0));

        EXPECT_TRUE(resize->Do());
        ExpectSize(c.size, element->GetSize());
        ExpectSize(c.extent, element->GetRotatedSize());
        // The centre must not move, so the growth is shared by both sides: 10 more units of width
        // put each edge 5 further out.
        ExpectPoint(SPoint(50, 50), element->GetCenter());
        resize->Undo();
        ExpectSize(SSize(40, 20), element->GetSize());
    }
}

// The result wraps into 0 to 360 with both ends allowed: 350 + 20 = 370 becomes 10 and 10 - 20 =
// -10 becomes 350, but 340 + 20 stays 360 instead of turning into 0. Keeping 360 apart from 0
// matters to the undo checks too, which expect the exact starting number and not merely an
// equivalent angle.
TEST_F(ElementOperationsTest, RotateAddsWholeDegreesAcrossTheFullCircle) {
    struct SCase {
        double start;
        double angle;
        double after;
    };
    SCase const cases[] = {
        {350, 20, 10}, {10, -20, 350}, {340, 20, 360}, {90, -90, 0}, {0, 360, 360}, {45, 315, 360}, {180, 0, 180},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.angle);
        // The cases share e0, so each one sets its own starting angle first.
        E(0)->SetRotation(c.start);
        zuvo::P<COperationRotate> rotate = zuvo::newObj<COperationRotate>(document.get(), "Rotate", c.angle);
        rotate->AddElement(E(0));
        EXPECT_EQ(c.angle, rotate->GetAngle());
        EXPECT_TRUE(rotate->Do());
        // Exact comparison is possible here because whole degrees of this size are represented
        // exactly in a double.
        EXPECT_EQ(c.after, E(0)->GetRotation());
        rotate->Undo();
        EXPECT_EQ(c.start, E(0)->GetRotation());
        rotate->Do();
        EXPECT_EQ(c.after, E(0)->GetRotation());
    }
}

// ------------------------------------------------------------------ snapshots and flags

TEST_F(ElementOperationsTest, AnElementListedTwiceComesBackAsItWas) {
    zuvo::P<CGraphicRectangle> source = Rect("source", SPoint(50, 60), SSize(20, 30));
    zuvo::P<COperationAssignElement> assign =
        zuvo::newObj<COperationAssignElement>(document.get(), "Change shape", source.get());
    // Listing e1 twice is the point of the test. A snapshot taken for the second entry, after the
    // first has been assigned, would already carry the name "source"; undo must therefore finish
    // with the earliest snapshot, or e1 would come back as "source".
    assign->AddElement(E(1));
    assign->AddElement(E(1));
    ASSERT_TRUE(history.Do(assign.get()));
    EXPECT_EQ("source", E(1)->GetName());
    history.Undo();
    EXPECT_EQ("e1", E(1)->GetName());
    ExpectPoint(SPoint(10, 5), E(1)->GetCenter());

    zuvo::P<COperationClearElement> clear = zuvo::newObj<COperationClearElement>(document.get(), "Clear");
    clear->AddElement(E(1));
    clear->AddElement(E(1));
    ASSERT_TRUE(history.Do(clear.get()));
    history.Undo();
    EXPECT_EQ("e1", E(1)->GetName());
}

TEST_F(ElementOperationsTest, AssignTakesFreshSnapshotsAtEveryDo) {
    zuvo::P<CGraphicRectangle> source = Rect("source", SPoint(50, 60), SSize(20, 30));
    // Pen and rotation are set, along with name and centre, to values that differ from those of
    // e1, so an attribute that the assign or its undo missed would show up below.
    source->SetPen(*wxRED_PEN);
    source->SetRotation(30);
    elements[1]->SetPen(*wxBLUE_PEN);
    // Selected on purpose: after the undo the element is expected unselected, so the flag shows
    // that the selection is not part of what assign brings back.
    E(1)->SetSelected(true);

    zuvo::P<COperationAssignElement> assign =
        zuvo::newObj<COperationAssignElement>(document.get(), "Change shape", source.get());
    assign->AddElement(E(1));
    ASSERT_TRUE(history.Do(assign.get()));
    EXPECT_EQ("source", E(1)->GetName());
    ExpectPoint(SPoint(50, 60), E(1)->GetCenter());
    EXPECT_EQ(30, E(1)->GetRotation());
    EXPECT_EQ(*wxRED, elements[1]->GetPen().GetColour());

    history.Undo();
    EXPECT_EQ("e1", E(1)->GetName());
    ExpectPoint(SPoint(10, 5), E(1)->GetCenter());
    ExpectSize(SSize(10, 10), E(1)->GetSize());
    EXPECT_EQ(0, E(1)->GetRotation());
    EXPECT_EQ(*wxBLUE, elements[1]->GetPen().GetColour());
    // The copy was taken unselected.
    EXPECT_FALSE(E(1)->GetSelected());

    // The redo records what is there now, and the next undo brings that back.
    E(1)->SetName("edited");
    E(1)->SetCenter(SPoint(1, 2));
    history.Redo();
    EXPECT_EQ("source", E(1)->GetName());
    history.Undo();
    EXPECT_EQ("edited", E(1)->GetName());
    ExpectPoint(SPoint(1, 2), E(1)->GetCenter());

    // The element objects stay where they were; the copies are nowhere.
    EXPECT_EQ("e0 edited e2 e3 e4", Order(*document));
    EXPECT_EQ("source", source->GetName());
}

TEST_F(ElementOperationsTest, ClearEmptiesTheKindsContentAndUndoRestoresIt) {
    // The snapshot of a custom kind is made by type name through the installed factory, so the
    // factory has to be in place before Do. It is removed at the end of the scope, which keeps it
    // from reaching other tests.
    undotest::CScopedNoteFactory factory;
    zuvo::P<undotest::CNoteElement> note = zuvo::newObj<undotest::CNoteElement>();
    note->lines = {"one", "two"};
    note->SetName("note");
    // Set so that the undo can show a difference from assign, which brings its elements back
    // unselected.
    note->SetSelected(true);
    zuvo::P<COperationClearElement> clear = zuvo::newObj<COperationClearElement>(document.get(), "Clear");
    clear->AddElement(note.get());

    ASSERT_TRUE(history.Do(clear.get()));
    EXPECT_TRUE(note->lines.empty());
    history.Undo();
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), note->lines);
    EXPECT_EQ("note", note->GetName());
    // Unlike the assign's copies, the selection is kept.
    EXPECT_TRUE(note->GetSelected());
    history.Redo();
    EXPECT_TRUE(note->lines.empty());
}

TEST_F(ElementOperationsTest, AKindThatCannotBeCopiedStopsTheDoAndNothingIsRecorded) {
    undotest::CScopedNoteFactory factory;
    zuvo::P<undotest::CNoteElement> note = zuvo::newObj<undotest::CNoteElement>();
    note->lines = {"kept?"};
    zuvo::P<undotest::COrphanElement> orphan = zuvo::newObj<undotest::COrphanElement>();

    zuvo::P<COperationClearElement> clear = zuvo::newObj<COperationClearElement>(document.get(), "Clear");
    // The order of the two entries matters. The note comes first and is already emptied when
    // copying the orphan fails, which produces the half-done state examined below.
    clear->AddElement(note.get());
    clear->AddElement(orphan.get());
    EXPECT_THROW(history.Do(clear.get()), zuvo::CError);
    EXPECT_EQ(0, history.GetCount());
    // The element before it was changed; its copy still brings it back.
    EXPECT_TRUE(note->lines.empty());
    // Called on the operation itself, since the history recorded nothing and has nothing to undo.
    // At this point there is a copy for the first of the two elements only, so Undo has to cope
    // with fewer copies than listed elements.
    clear->Undo();
    EXPECT_EQ((std::vector<std::string>{"kept?"}), note->lines);

    // The same failure for assign. The source is an ordinary rectangle, so what cannot be copied
    // is the listed target, whose snapshot is needed for the undo.
    zuvo::P<COperationAssignElement> assign =
        zuvo::newObj<COperationAssignElement>(document.get(), "Assign", E(0));
    assign->AddElement(orphan.get());
    EXPECT_THROW(history.Do(assign.get()), zuvo::CError);
    EXPECT_EQ(0, history.GetCount());
}

TEST_F(ElementOperationsTest, SetModifiedRestoresEachElementsFlag) {
    // The two flags start out different, so an undo that wrote one common value to both elements
    // would fail for one of them.
    E(0)->SetModified(false);
    E(1)->SetModified(true);
    zuvo::P<COperationSetModified> setModified =
        zuvo::newObj<COperationSetModified>(document.get(), "Modified", true);
    setModified->AddElement(E(0));
    setModified->AddElement(E(1));
    EXPECT_TRUE(setModified->GetModified());

    ASSERT_TRUE(history.Do(setModified.get()));
    EXPECT_TRUE(E(0)->GetModified());
    EXPECT_TRUE(E(1)->GetModified());
    history.Undo();
    EXPECT_FALSE(E(0)->GetModified());
    EXPECT_TRUE(E(1)->GetModified());
    history.Redo();
    EXPECT_TRUE(E(0)->GetModified());

    // Reuses the operation with the other value, directly and outside the history. Both flags are
    // true by now, and this Do must record that afresh: its undo gives true and true, whereas the
    // flags remembered from the first Do would give false and true.
    setModified->SetModified(false);
    setModified->Do();
    EXPECT_FALSE(E(0)->GetModified());
    EXPECT_FALSE(E(1)->GetModified());
    setModified->Undo();
    EXPECT_TRUE(E(0)->GetModified());
    EXPECT_TRUE(E(1)->GetModified());
}

TEST_F(ElementOperationsTest, MirrorWithoutAxesChangesNothing) {
    // Already mirrored before the operation runs. An axis that was never set must mean "leave
    // alone"; if it were taken as false, Do would clear this flag.
    E(0)->SetMirror(AxisTypeX, true);
    zuvo::P<COperationMirror> mirror = zuvo::newObj<COperationMirror>(document.get(), "Mirror");
    mirror->AddElement(E(0));
    mirror->AddElement(E(1));
    // The getter answers false for an axis that was not set, so its answer alone does not tell
    // "unset" from "set to false".
    EXPECT_FALSE(mirror->GetMirror(AxisTypeX));
    EXPECT_FALSE(mirror->GetMirror(AxisTypeY));

    EXPECT_TRUE(mirror->Do());
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeX));
    EXPECT_FALSE(E(1)->GetMirror(AxisTypeX));
    EXPECT_TRUE(mirror->Undo());
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeX));
    EXPECT_FALSE(E(0)->GetMirror(AxisTypeY));
    EXPECT_FALSE(E(1)->GetMirror(AxisTypeY));
}

TEST_F(ElementOperationsTest, MirrorSetsAbsoluteFlagsAndUndoTheOpposite) {
    E(0)->SetMirror(AxisTypeX, false);
    E(0)->SetMirror(AxisTypeY, true);
    // Already has the value that Do will write. Undo writes the opposite of the operation's value
    // instead of restoring a remembered one, so this flag ends up false after the undo although it
    // began as true.
    E(1)->SetMirror(AxisTypeX, true);
    E(1)->SetMirror(AxisTypeY, true);
    zuvo::P<COperationMirror> mirror = zuvo::newObj<COperationMirror>(document.get(), "Mirror");
    mirror->AddElement(E(0));
    mirror->AddElement(E(1));
    mirror->SetMirror(AxisTypeX, true);
    // Ignored: no such axis.
    mirror->SetMirror(static_cast<AxisType>(5), true);
    EXPECT_TRUE(mirror->GetMirror(AxisTypeX));
    EXPECT_FALSE(mirror->GetMirror(static_cast<AxisType>(5)));

    ASSERT_TRUE(history.Do(mirror.get()));
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeX));
    EXPECT_TRUE(E(1)->GetMirror(AxisTypeX));
    history.Undo();
    EXPECT_FALSE(E(0)->GetMirror(AxisTypeX));
    EXPECT_FALSE(E(1)->GetMirror(AxisTypeX));
    // The untouched axis kept its flags throughout.
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeY));
    EXPECT_TRUE(E(1)->GetMirror(AxisTypeY));

    // Adds the second axis to the one set before, so from here on Do writes X true and Y false,
    // and Undo writes X false and Y true.
    mirror->SetMirror(AxisTypeY, false);
    mirror->Do();
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeX));
    EXPECT_FALSE(E(0)->GetMirror(AxisTypeY));
    mirror->Undo();
    EXPECT_FALSE(E(0)->GetMirror(AxisTypeX));
    EXPECT_TRUE(E(0)->GetMirror(AxisTypeY));
}

// ------------------------------------------------------------------ order

TEST_F(ElementOperationsTest, DeleteAndUndoBringBackTheOrderForAnyListOrder) {
    struct SCase {
        std::vector<int> list;
        char const* after;
    };
    // The same elements are listed in different orders because restoring by index depends on the
    // sequence. After deleting e1 and e3, "e0 e2 e4" is left; putting e3 back at index 3 first and
    // then e1 at index 1 would give "e0 e1 e2 e4 e3". The result must be the original order
    // whichever way the list runs.
    SCase const cases[] = {
        {{1, 3}, "e0 e2 e4"},         {{3, 1}, "e0 e2 e4"},    {{4, 0, 2}, "e1 e3"},
        {{0, 1, 2, 3, 4}, ""},        {{2}, "e0 e1 e3 e4"},    {{3, 4, 0}, "e1 e2"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        zuvo::P<COperationDeleteElement> remove = zuvo::newObj<COperationDeleteElement>(document.get(), "Delete");
        for (int i : c.list) remove->AddElement(E(i));
        COperationHistory own;
        ASSERT_TRUE(own.Do(remove.get()));
        EXPECT_EQ(c.after, Order(*document));
        // Deleting must also end the document's listening to the element, and the undo must take
        // it up again; the order of names alone would not show a link left behind or missing.
        for (int i : c.list) EXPECT_FALSE(E(i)->HasListener(document.get()));
        own.Undo();
        EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
        for (int i : c.list) EXPECT_TRUE(E(i)->HasListener(document.get()));
        own.Redo();
        EXPECT_EQ(c.after, Order(*document));
        // The document is shared by the cases, so each one has to leave it complete for the next.
        own.Undo();
        EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
        // An update begun by the operation and not ended would show as a depth above zero and
        // carry over into the following cases.
        EXPECT_EQ(0, document->GetUpdateDepth());
    }
}

TEST_F(ElementOperationsTest, DeleteOfAnElementOutsideTheDocumentPutsNothingInIt) {
    zuvo::P<CGraphicRectangle> outside = Rect("outside");
    zuvo::P<COperationDeleteElement> remove = zuvo::newObj<COperationDeleteElement>(document.get(), "Delete");
    // Neither this element nor the second entry for e2 can be removed from the document, one
    // because it was never there and the other because it is already gone. Undo must put nothing
    // back for them, otherwise "outside" would appear or e2 would stand there twice.
    remove->AddElement(outside.get());
    remove->AddElement(E(2));
    remove->AddElement(E(2));
    ASSERT_TRUE(history.Do(remove.get()));
    EXPECT_EQ("e0 e1 e3 e4", Order(*document));
    history.Undo();
    EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
    EXPECT_FALSE(outside->HasListener(document.get()));
}

TEST_F(ElementOperationsTest, FrontAndBackAndTheirUndo) {
    struct SCase {
        bool front;
        std::vector<int> list;
        char const* after;
    };
    // Elements are moved one at a time in list order, so the last one listed ends up outermost.
    // Sending {1, 3} to the back gives "e1 e0 e2 e3 e4" and then "e3 e1 e0 e2 e4". An element
    // already in its place, such as e0 sent to the back, changes nothing, yet the step is still
    // recorded.
    SCase const cases[] = {
        {false, {1, 3}, "e3 e1 e0 e2 e4"}, {false, {3, 1}, "e1 e3 e0 e2 e4"}, {false, {2, 3}, "e3 e2 e0 e1 e4"},
        {false, {4, 2, 0}, "e0 e2 e4 e1 e3"}, {true, {1, 3}, "e0 e2 e4 e1 e3"}, {true, {3, 1}, "e0 e2 e4 e3 e1"},
        {true, {0}, "e1 e2 e3 e4 e0"},     {true, {4, 0}, "e1 e2 e3 e4 e0"},   {false, {0}, "e0 e1 e2 e3 e4"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        SCOPED_TRACE(c.front ? "front" : "back");
        zuvo::P<COperationFrontBack> op = zuvo::newObj<COperationFrontBack>(document.get(), "Order", c.front);
        EXPECT_EQ(c.front, op->GetFront());
        for (int i : c.list) op->AddElement(E(i));
        COperationHistory own;
        ASSERT_TRUE(own.Do(op.get()));
        EXPECT_EQ(c.after, Order(*document));
        own.Undo();
        EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
        own.Redo();
        EXPECT_EQ(c.after, Order(*document));
        own.Undo();
        EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
    }
}

TEST_F(ElementOperationsTest, NewElementsGoOnTopAndStayAliveForRedo) {
    zuvo::P<COperationNewElement> add = zuvo::newObj<COperationNewElement>(document.get(), "New");
    // The operation holds the only references to the new elements.
    add->AddElement(Rect("n1").get());
    add->AddElement(Rect("n2").get());
    ASSERT_TRUE(history.Do(add.get()));
    EXPECT_EQ("e0 e1 e2 e3 e4 n1 n2", Order(*document));
    EXPECT_TRUE(add->GetElement(0)->HasListener(document.get()));
    history.Undo();
    EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
    // After the undo the document has let go of the element as well. That its name can still be
    // read shows that the operation kept it for the redo.
    EXPECT_FALSE(add->GetElement(0)->HasListener(document.get()));
    EXPECT_EQ("n1", add->GetElement(0)->GetName());
    history.Redo();
    EXPECT_EQ("e0 e1 e2 e3 e4 n1 n2", Order(*document));
}

TEST_F(ElementOperationsTest, OrderKindsNeedADocument) {
    zuvo::P<COperationElement> const operations[] = {
        zuvo::newObj<COperationNewElement>(nullptr, "New"),
        zuvo::newObj<COperationDeleteElement>(nullptr, "Delete"),
        zuvo::newObj<COperationFrontBack>(nullptr, "Front", true),
    };
    for (zuvo::P<COperationElement> const& op : operations) {
        // Building the operation and listing elements work without a document; the error comes
        // from Do, before anything is recorded or e0 is touched.
        op->AddElement(E(0));
        EXPECT_THROW(history.Do(op.get()), zuvo::CInvalidObjectStateError);
    }
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ("e0 e1 e2 e3 e4", Order(*document));
}

TEST_F(ElementOperationsTest, TypeNumbers) {
    struct SCase {
        char const* kind;
        zuvo::P<COperation> operation;
        int type;
    };
    // The operations are only constructed, never done. New, delete and front/back have numbers of
    // their own and the remaining kinds share 0, so the number does not identify every kind.
    // Writing the numbers out makes a change of value fail here.
    SCase const cases[] = {
        {"new", zuvo::newObj<COperationNewElement>(document.get(), ""), 2},
        {"delete", zuvo::newObj<COperationDeleteElement>(document.get(), ""), 3},
        {"front/back", zuvo::newObj<COperationFrontBack>(document.get(), "", false), 4},
        {"assign", zuvo::newObj<COperationAssignElement>(document.get(), "", E(0)), 0},
        {"clear", zuvo::newObj<COperationClearElement>(document.get(), ""), 0},
        {"group", zuvo::newObj<COperationGroupElements>(document.get(), ""), 0},
        {"ungroup", zuvo::newObj<COperationUngroupElements>(document.get(), ""), 0},
        {"mirror", zuvo::newObj<COperationMirror>(document.get(), ""), 0},
        {"move", zuvo::newObj<COperationMove>(document.get(), ""), 0},
        {"resize", zuvo::newObj<COperationResize>(document.get(), "", ResizeModeRotatedSize), 0},
        {"rotate", zuvo::newObj<COperationRotate>(document.get(), "", 90.0), 0},
        {"set modified", zuvo::newObj<COperationSetModified>(document.get(), "", true), 0},
        {"compound", zuvo::newObj<COperationStackElement>(document.get(), ""), 0},
    };
    for (SCase const& c : cases) EXPECT_EQ(c.type, c.operation->GetType()) << c.kind;
}

// ------------------------------------------------------------------ groups

namespace {

class GroupTest : public ElementOperationsTest {
protected:
    // The clock is a global that outlives the fixture, so a time set by one test would leak into
    // the next. Resetting it in the destructor also covers a test that an ASSERT ended early.
    ~GroupTest() override { undotest::clockNow = 0x1234589abcdefLL; }

    // Only prepares the operation. The group number is read from the clock at Do, so a test may
    // still change the time between this call and the Do.
    zuvo::P<COperationGroupElements> Group(std::vector<int> const& list) {
        zuvo::P<COperationGroupElements> group = zuvo::newObj<COperationGroupElements>(document.get(), "Group");
        for (int i : list) group->AddElement(E(i));
        return group;
    }
};

} // namespace

TEST_F(GroupTest, TheGroupNumberIsTheClocksLow32Bits) {
    struct SCase {
        long long now;
        int group;
    };
    // The number is a signed 32-bit int. The low half of the first time is 0x89abcdef, or
    // 2309737967, and less 4294967296 that is -1985229329. In 0x100000005 the upper part drops
    // away and leaves 5, 0x7fffffff is the largest value that stays positive, and 0xffffffff
    // becomes -1.
    SCase const cases[] = {{0x1234589abcdefLL, -1985229329}, {0x100000005LL, 5}, {0x7fffffffLL, 0x7fffffff},
                           {0xffffffffLL, -1}};
    for (SCase const& c : cases) {
        undotest::clockNow = c.now;
        zuvo::P<COperationGroupElements> group = Group({0});
        // The cases are not undone, so the number of the previous case has to be cleared for the
        // list to hold just the new one.
        E(0)->SetGroups({});
        ASSERT_TRUE(group->Do());
        EXPECT_EQ(std::vector<int>{c.group}, E(0)->GetGroups()) << c.now;
    }
}

TEST_F(GroupTest, GroupingsInTheSameMillisecondShareTheirNumber) {
    undotest::clockNow = 1000;
    ASSERT_TRUE(history.Do(Group({0, 1}).get()));
    // A separate operation, but at the same clock time: e2 gets the number of e0 and e1 and cannot
    // be told apart from their group by it. One millisecond later the number is a different one.
    ASSERT_TRUE(history.Do(Group({2}).get()));
    EXPECT_EQ(std::vector<int>{1000}, E(0)->GetGroups());
    EXPECT_EQ(std::vector<int>{1000}, E(1)->GetGroups());
    EXPECT_EQ(std::vector<int>{1000}, E(2)->GetGroups());

    undotest::clockNow = 1001;
    ASSERT_TRUE(history.Do(Group({3}).get()));
    EXPECT_EQ(std::vector<int>{1001}, E(3)->GetGroups());
}

TEST_F(GroupTest, GroupingKeepsOtherGroupsAndUndoRestoresEachList) {
    // Chosen to lie on both sides of 1000, which shows that the new number is put in by value,
    // between 7 and 2000, and not appended.
    E(0)->SetGroups({7, 2000});
    undotest::clockNow = 1000;
    // The operation is a temporary whose pointer ends with this statement, so the undo below
    // relies on the history holding its own reference.
    ASSERT_TRUE(history.Do(Group({0, 1}).get()));
    EXPECT_EQ((std::vector<int>{7, 1000, 2000}), E(0)->GetGroups());
    EXPECT_EQ(std::vector<int>{1000}, E(1)->GetGroups());

    history.Undo();
    EXPECT_EQ((std::vector<int>{7, 2000}), E(0)->GetGroups());
    EXPECT_TRUE(E(1)->GetGroups().empty());

    // A redo takes a new number.
    undotest::clockNow = 1500;
    history.Redo();
    EXPECT_EQ((std::vector<int>{7, 1500, 2000}), E(0)->GetGroups());
    // The number to go is now 1500. An undo that took out the 1000 of the first Do would leave
    // 1500 in the list.
    history.Undo();
    EXPECT_EQ((std::vector<int>{7, 2000}), E(0)->GetGroups());
}

TEST_F(GroupTest, UngroupingEndsOnlyTheListedMemberships) {
    E(0)->SetGroups({1, 2, 3});
    E(1)->SetGroups({5});
    zuvo::P<COperationUngroupElements> ungroup = zuvo::newObj<COperationUngroupElements>(document.get(), "Ungroup");
    ungroup->AddElement(E(0));
    ungroup->AddElement(E(1));
    ungroup->AddElement(E(2));
    // Covers the odd entries as well: 2 is named twice and 9 is a group that none of the elements
    // is in. Both must pass without effect, so e0 loses just its 2, e1 keeps 5 and e2 stays
    // without groups.
    ungroup->AddGroup(2);
    ungroup->AddGroup(9);
    ungroup->AddGroup(2);

    ASSERT_TRUE(history.Do(ungroup.get()));
    EXPECT_EQ((std::vector<int>{1, 3}), E(0)->GetGroups());
    EXPECT_EQ(std::vector<int>{5}, E(1)->GetGroups());
    EXPECT_TRUE(E(2)->GetGroups().empty());
    history.Undo();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), E(0)->GetGroups());
    EXPECT_EQ(std::vector<int>{5}, E(1)->GetGroups());
    EXPECT_TRUE(E(2)->GetGroups().empty());
}

// ------------------------------------------------------------------ a user action

TEST_F(ElementOperationsTest, AFlipOfTheSelectionIsOneStep) {
    // Per element a mirror and a move, as the editor combines them.
    zuvo::P<COperationStackElement> flip = zuvo::newObj<COperationStackElement>(document.get(), "Mirror");
    for (int i : {1, 2}) {
        zuvo::P<COperationMirror> mirror = zuvo::newObj<COperationMirror>(document.get(), "");
        mirror->AddElement(E(i));
        // The mirror operation writes absolute flags, so the flip is worked out here from the
        // current state. Passing the negated flag also makes the undo right, since the opposite of
        // the negated value is the original one.
        mirror->SetMirror(AxisTypeX, !E(i)->GetMirror(AxisTypeX));
        zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(document.get(), "");
        move->AddElement(E(i));
        // The distance depends on the element: e1 goes from x = 10 to 11 and e2 from 20 to 22, so
        // a mix-up of the two moves would show.
        move->SetDelta(SSize(i, 0));
        flip->Push(mirror.get(), false);
        flip->Push(move.get(), false);
    }
    zuvo::P<COperationSetModified> modified = zuvo::newObj<COperationSetModified>(document.get(), "", true);
    flip->AddElement(E(1));
    flip->AddElement(E(2));
    // This operation lists no elements itself, unlike the mirrors and moves, which are pushed with
    // false. It is pushed with true after the flip has been given e1 and e2, and the check of e2's
    // modified flag below depends on its reaching them.
    flip->Push(modified.get(), true);

    ASSERT_TRUE(history.Do(flip.get()));
    EXPECT_TRUE(E(1)->GetMirror(AxisTypeX));
    EXPECT_TRUE(E(2)->GetMirror(AxisTypeX));
    ExpectPoint(SPoint(11, 5), E(1)->GetCenter());
    EXPECT_TRUE(E(2)->GetModified());
    // A single undo has to take back the mirrors, the moves and the flag together, since the
    // history knows the flip as one step.
    history.Undo();
    EXPECT_FALSE(E(1)->GetMirror(AxisTypeX));
    EXPECT_FALSE(E(2)->GetMirror(AxisTypeX));
    ExpectPoint(SPoint(20, 10), E(2)->GetCenter());
    EXPECT_FALSE(E(2)->GetModified());
}
