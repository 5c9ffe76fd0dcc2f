// The page editor's arrangement of the selection: z-order, flips and turns,
// arranging in a rectangle, the move and resize dialog, delete and clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <wx/textctrl.h>

#include "graphics/dialogs/MoveResizeDialog.h"
#include "graphics/editor/EditorScene.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Units.h"
#include "graphics/text/TextUtil.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Takes the centre, unlike Box in the editor tests, which takes a corner. SPoint(20, 20) with
// SSize(20, 10) covers 10 to 30 across and 15 to 25 down.
zuvo::P<CGraphicShape> Shape(CGraphicDocument* document, SPoint centre, SSize size, double rotation = 0) {
    zuvo::P<CGraphicShape> shape = zuvo::newObj<CGraphicShape>(SRect(centre, size));
    shape->SetRotation(rotation);
    document->Add(shape.get());
    return shape;
}

// Compares centre and unrotated size with a small tolerance, because scaling and turning go
// through floating point.
void ExpectGeometry(CGraphicElement* element, SPoint centre, SSize size) {
    EXPECT_NEAR(centre.x, element->GetCenter().x, 1e-6);
    EXPECT_NEAR(centre.y, element->GetCenter().y, 1e-6);
    EXPECT_NEAR(size.width, element->GetSize().width, 1e-6);
    EXPECT_NEAR(size.height, element->GetSize().height, 1e-6);
    // Flat selections have an extent of zero that a scale could be divided by, so NaN and infinity
    // get a check that names them.
    EXPECT_TRUE(std::isfinite(element->GetCenter().x) && std::isfinite(element->GetCenter().y));
    EXPECT_TRUE(std::isfinite(element->GetSize().width) && std::isfinite(element->GetSize().height));
}

// Lists the elements by page index, last one in front. The pointers are compared by identity and
// are not owned, so the tests keep their own references.
std::vector<CGraphicElement*> Order(CGraphicDocument* document) {
    std::vector<CGraphicElement*> order;
    for (int i = 0; i < document->GetItemCount(); ++i) order.push_back(document->GetItem(i).get());
    return order;
}

} // namespace

// ------------------------------------------------------------------ z-order

TEST(EditorArrange, ZOrderFollowsTheSelectionOrder) {
    SPage page;
    auto a = Shape(page.document.get(), SPoint(10, 10), SSize(5, 5));
    auto x = Shape(page.document.get(), SPoint(20, 10), SSize(5, 5));
    auto b = Shape(page.document.get(), SPoint(30, 10), SSize(5, 5));
    auto y = Shape(page.document.get(), SPoint(40, 10), SSize(5, 5));
    std::vector<CGraphicElement*> const start{a.get(), x.get(), b.get(), y.get()};

    page.Select({a.get(), b.get()});
    // Take hands over the messages logged so far and empties the log. Calling it here discards
    // what the selection caused.
    page.Take();
    wxCommandEvent front = Command(5215);
    page.editor->OnSelectionToFront(front);
    // From a, x, b, y the selected a and b go to the end in selection order, while x and y keep
    // their order.
    EXPECT_EQ((std::vector<CGraphicElement*>{x.get(), y.get(), a.get(), b.get()}), Order(page.document.get()));
    EXPECT_TRUE(Has(page.Take(), "document"));
    EXPECT_EQ("Selection to front", page.editor->GetUndoOperation()->GetName());
    page.editor->Undo();
    EXPECT_EQ(start, Order(page.document.get()));

    // Undo empties the selection, so it has to be made again before the next command.
    page.Select({a.get(), b.get()});
    wxCommandEvent back = Command(5216);
    page.editor->OnSelectionToBack(back);
    // Each element is sent to the start in turn: a first gives a, x, b, y, and then b gives b, a,
    // x, y. The selection therefore ends up reversed.
    EXPECT_EQ((std::vector<CGraphicElement*>{b.get(), a.get(), x.get(), y.get()}), Order(page.document.get()));
    EXPECT_EQ("Selection to back", page.editor->GetUndoOperation()->GetName());
    page.editor->Undo();

    // Selecting b before a swaps the two in the result, which shows that the order of selection
    // counts and not the order on the page.
    page.Select({b.get(), a.get()});
    page.editor->ChangeZOrderSelection(true);
    EXPECT_EQ((std::vector<CGraphicElement*>{x.get(), y.get(), b.get(), a.get()}), Order(page.document.get()));

    page.Select({});
    page.Take();
    page.editor->ChangeZOrderSelection(false);
    EXPECT_TRUE(page.Take().empty()) << "an empty selection builds nothing";
}

// ------------------------------------------------------------------ flips and turns

TEST(EditorArrange, FlipsAndTurnsMoveTheBlockAboutItsCentre) {
    // The block covers 5 to 40 across and 5 to 60 down, so its centre is (22.5, 32.5). A vertical
    // flip maps y to 65 - y, taking the small shape from 10 to 55. A horizontal one maps x to 45 -
    // x, taking it from 10 to 35.
    struct SCase {
        char const* name;
        int command;
        SPoint first, second;
        // A left turn is stored as 270 and not as -90. Turning right takes the small shape's
        // offset (-12.5, -22.5) to (22.5, -12.5), which puts it at (45, 20).
        double rotation;
        bool mirrorX, mirrorY;
    } const cases[] = {
        {"Flip vertical", 5222, SPoint(10, 55), SPoint(30, 15), 0, true, false},
        {"Flip horizontal", 5223, SPoint(35, 10), SPoint(15, 50), 0, false, true},
        {"Rotate", 5226, SPoint(45, 20), SPoint(5, 40), 90, false, false},
        {"Rotate", 5221, SPoint(0, 45), SPoint(40, 25), 270, false, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.command);
        SPage page;
        auto small = Shape(page.document.get(), SPoint(10, 10), SSize(10, 10));
        auto big = Shape(page.document.get(), SPoint(30, 50), SSize(20, 20));
        page.Select({small.get(), big.get()});
        wxCommandEvent event = Command(c.command);
        // The handlers are called directly, so this covers what they do and not how the ids are
        // bound to them.
        switch (c.command) {
            case 5222: page.editor->OnMirrorX(event); break;
            case 5223: page.editor->OnMirrorY(event); break;
            case 5226: page.editor->OnRotateRight(event); break;
            default: page.editor->OnRotateLeft(event); break;
        }
        EXPECT_EQ(c.name, page.editor->GetUndoOperation()->GetName());
        for (auto const& element : {small, big}) {
            EXPECT_DOUBLE_EQ(c.rotation, element->GetRotation());
            EXPECT_EQ(c.mirrorX, element->GetMirror(AxisTypeX));
            EXPECT_EQ(c.mirrorY, element->GetMirror(AxisTypeY));
        }
        ExpectGeometry(small.get(), c.first, SSize(10, 10));
        ExpectGeometry(big.get(), c.second, SSize(20, 20));
        EXPECT_EQ(2, page.editor->GetSelectedCount()) << "the selection stays";
        page.editor->Undo();
        ExpectGeometry(small.get(), SPoint(10, 10), SSize(10, 10));
        ExpectGeometry(big.get(), SPoint(30, 50), SSize(20, 20));
        // Undo may leave a full turn instead of zero, so the angle is compared modulo 360.
        EXPECT_DOUBLE_EQ(0, std::fmod(big->GetRotation(), 360));
        EXPECT_FALSE(big->GetMirror(AxisTypeX) || big->GetMirror(AxisTypeY));
    }
}

// A single element is first brought down to a multiple of 90 and then turned: 30 becomes 0, then
// 90 to the right or 270 to the left. Several elements each turn by exactly 90, so 30 and 45
// become 120 and 135 and keep their difference.
TEST(EditorArrange, QuarterTurnsEndOnMultiplesOfNinety) {
    struct SCase {
        std::vector<double> from;
        bool left;
        std::vector<double> to;
    } const cases[] = {
        {{30}, false, {90}}, {{30}, true, {270}}, {{90}, false, {180}},
        {{90}, true, {360}},  // 0 and 360 are the same turn; the store keeps 360
        {{0}, true, {270}},   {{30, 45}, false, {120, 135}},
    };
    for (SCase const& c : cases) {
        SPage page;
        std::vector<CGraphicElement*> selection;
        // Holds the references for the whole case, since the selection list beside it has just raw
        // pointers.
        std::vector<zuvo::P<CGraphicShape>> shapes;
        for (double r : c.from) {
            shapes.push_back(Shape(page.document.get(), SPoint(50, 50), SSize(10, 10), r));
            selection.push_back(shapes.back().get());
        }
        page.Select(selection);
        page.editor->RotateSelectionLeftRight(c.left);
        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(std::fmod(c.to[i], 360), std::fmod(shapes[i]->GetRotation(), 360)) << c.from[i];
    }
}

TEST(EditorArrange, ASingleFlipOnlyTogglesItsMirror) {
    SPage page;
    auto shape = Shape(page.document.get(), SPoint(40, 30), SSize(20, 10), 30);
    page.Select({shape.get()});
    page.Take();
    // A lone element has its block centre at its own centre, so nothing moves. The mirror flag
    // flips on each call, and the rotation of 30 is left alone.
    page.editor->MirrorSelection(AxisTypeX);
    EXPECT_TRUE(shape->GetMirror(AxisTypeX));
    page.editor->MirrorSelection(AxisTypeX);
    EXPECT_FALSE(shape->GetMirror(AxisTypeX));
    EXPECT_DOUBLE_EQ(30, shape->GetRotation());
    EXPECT_NEAR(40, shape->GetCenter().x, 1e-9);
    EXPECT_NEAR(30, shape->GetCenter().y, 1e-9);
    std::vector<std::string> const log = page.Take();
    EXPECT_FALSE(Has(log, "document")) << "a flip repaints only";
    // Adds to the current angle without snapping, so 30 becomes 45, and the centre stays put.
    page.editor->RotateSelection(15);
    EXPECT_DOUBLE_EQ(45, shape->GetRotation());
    EXPECT_NEAR(40, shape->GetCenter().x, 1e-9);
}

// ------------------------------------------------------------------ arrange

TEST(EditorArrange, ArrangeInATarget) {
    // The target's centre is (140, 70). Centring changes position alone and fitting takes over the
    // size too, while the one-axis variants leave the other coordinate and extent as they were.
    SRect const target(100, 50, 80, 40);
    struct SCase {
        ArrangeType type;
        SPoint centre;
        SSize size;
    } const cases[] = {
        {ArrangeTypeCenter, SPoint(140, 70), SSize(20, 10)},
        {ArrangeTypeCenterVertical, SPoint(20, 70), SSize(20, 10)},
        {ArrangeTypeCenterHorizontal, SPoint(140, 20), SSize(20, 10)},
        {ArrangeTypeFitTo, SPoint(140, 70), SSize(80, 40)},
        {ArrangeTypeFitToVertical, SPoint(20, 70), SSize(20, 40)},
        {ArrangeTypeFitToHorizontal, SPoint(140, 20), SSize(80, 10)},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(ArrangeTypeToStr(c.type));
        SPage page;
        auto shape = Shape(page.document.get(), SPoint(20, 20), SSize(20, 10));
        page.Select({shape.get()});
        page.Take();
        page.editor->ArrangeSelectionToRect(c.type, target);
        ExpectGeometry(shape.get(), c.centre, c.size);
        EXPECT_EQ("Arrange", page.editor->GetUndoOperation()->GetName());
        EXPECT_TRUE(Has(page.Take(), "document"));
        page.editor->Undo();
        ExpectGeometry(shape.get(), SPoint(20, 20), SSize(20, 10));
    }
}

TEST(EditorArrange, FitKeepsTheRelativeLayout) {
    // The selection's box is 35 by 55 at (5, 5). The first target doubles both axes, so the big
    // shape's x becomes (30 - 5) * 2 = 50. The second keeps the width and doubles the height, so
    // squares turn into rectangles.
    struct SCase {
        SRect target;
        SPoint first, second;
        SSize firstSize, secondSize;
    } const cases[] = {
        {SRect(0, 0, 70, 110), SPoint(10, 10), SPoint(50, 90), SSize(20, 20), SSize(40, 40)},
        {SRect(5, 0, 35, 110), SPoint(10, 10), SPoint(30, 90), SSize(10, 20), SSize(20, 40)},
    };
    for (SCase const& c : cases) {
        SPage page;
        auto small = Shape(page.document.get(), SPoint(10, 10), SSize(10, 10));
        auto big = Shape(page.document.get(), SPoint(30, 50), SSize(20, 20));
        page.Select({small.get(), big.get()});
        page.editor->ArrangeSelectionToRect(ArrangeTypeFitTo, c.target);
        ExpectGeometry(small.get(), c.first, c.firstSize);
        ExpectGeometry(big.get(), c.second, c.secondSize);
    }
}

TEST(EditorArrange, PopupInfosChooseByIndex) {
    SPage page;
    auto shape = Shape(page.document.get(), SPoint(20, 20), SSize(20, 10));
    page.Select({shape.get()});
    // The returned index is the position in the list, and it links the entry to its menu command:
    // 5436 selects index 1, so the ids count up from 5435.
    EXPECT_EQ(0, page.editor->AddPopupInfo(ArrangeTypeCenter, SRect(0, 0, 10, 10)));
    EXPECT_EQ(1, page.editor->AddPopupInfo(ArrangeTypeFitTo, SRect(100, 50, 80, 40)));
    // This id means index 2, one past the two entries added.
    wxCommandEvent beyond = Command(5437);
    page.editor->OnPopupInfo(beyond);
    EXPECT_FALSE(page.editor->UndoAvailable()) << "an index outside the list is ignored";
    wxCommandEvent second = Command(5436);
    page.editor->OnPopupInfo(second);
    ExpectGeometry(shape.get(), SPoint(140, 70), SSize(80, 40));
    page.editor->ClearPopupInfos();
    EXPECT_EQ(0, page.editor->GetPopupInfoCount());
    // The same command that worked before now points past the end of the emptied list and has no
    // effect.
    page.editor->OnPopupInfo(second);
    ExpectGeometry(shape.get(), SPoint(140, 70), SSize(80, 40));
}

TEST(EditorArrange, NothingToArrange) {
    SPage page;
    auto shape = Shape(page.document.get(), SPoint(20, 20), SSize(20, 10));
    // Nothing is selected yet, so even a valid type and rectangle must not record a step.
    page.editor->ArrangeSelectionToRect(ArrangeTypeFitTo, SRect(0, 0, 10, 10));
    page.Select({shape.get()});
    // Casts numbers outside the enum to check that an unknown type is refused instead of falling
    // into some default arrangement.
    page.editor->ArrangeSelectionToRect(static_cast<ArrangeType>(6), SRect(0, 0, 10, 10));
    page.editor->ArrangeSelectionToRect(static_cast<ArrangeType>(-1), SRect(0, 0, 10, 10));
    // Non-finite rectangles are refused before any geometry is touched. One NaN would otherwise
    // spread into the element's centre and size.
    page.editor->ArrangeSelectionToRect(ArrangeTypeFitTo, SRect(0, 0, std::nan(""), 10));
    page.editor->ArrangeSelectionToRect(ArrangeTypeCenter, SRect(HUGE_VAL, 0, 10, 10));
    // One check for all five calls: none of them may leave an undo step, not even an empty one.
    EXPECT_FALSE(page.editor->UndoAvailable());
    ExpectGeometry(shape.get(), SPoint(20, 20), SSize(20, 10));
}

TEST(EditorArrange, AFlatSelectionKeepsItsScaleOnThatAxis) {
    SPage page;
    // A vertical line: no width to scale.
    auto line = Shape(page.document.get(), SPoint(20, 20), SSize(0, 10));
    page.Select({line.get()});
    page.editor->ArrangeSelectionToRect(ArrangeTypeFitTo, SRect(100, 50, 80, 40));
    // The missing width gives no scale, so x is just moved to the target's left edge at 100 and
    // not to its middle at 140. The height grows from 10 to 40, which puts the centre at 50 + 20 =
    // 70.
    ExpectGeometry(line.get(), SPoint(100, 70), SSize(0, 40));
}

// ------------------------------------------------------------------ move or resize

namespace {

// Sets the dialog's fields (millimetres; NaN leaves a field) and presses OK,
// or cancels; what the dialog showed goes to shown.
CWindowDriver AnswerMoveResize(std::vector<double> values, bool ok, std::vector<double>* shown) {
    // The driver has to exist before the dialog opens, because the call that shows it does not
    // return until the dialog is closed. The lambda copies its values, but shown is a pointer, so
    // that vector must outlive the driver.
    return CWindowDriver(IsA<CMoveResizeDialog>(), [=](wxWindow* window) {
        CMoveResizeDialog* dialog = static_cast<CMoveResizeDialog*>(window);
        for (int row = 0; row < 4; ++row) {
            // Each field is read before it is written, so shown gets the dialog's own starting
            // values and not the test's input.
            shown->push_back(GetMMValueFromTextCtrl(dialog->GetField(row), 0, 999));
            // A list shorter than four leaves the remaining rows alone, just as NaN does for a
            // single row.
            if (row < static_cast<int>(values.size()) && !std::isnan(values[row]))
                SetMMValueToTextCtrl(values[row], dialog->GetField(row), dialog->GetUnitLabel(row));
        }
        ClickButton(dialog, ok ? wxID_OK : wxID_CANCEL);
    });
}

// Marks a field to leave as it is when a later one has to be set. NaN cannot collide with a real
// measurement.
double const keep = std::nan("");

} // namespace

// The rows are left, top, width and height of the selection's box. Setting left to 30 on a shape
// 20 wide puts its centre at 40, and a width of 40 from left 10 puts it at 30.
TEST(EditorArrange, TheMoveAndResizeDialogMapsTheBox) {
    struct SCase {
        std::vector<double> values;
        SPoint centre;
        SSize size;
    } const cases[] = {
        {{30}, SPoint(40, 20), SSize(20, 10)},
        {{10, keep, 40, 10}, SPoint(30, 20), SSize(40, 10)},
        {{}, SPoint(20, 20), SSize(20, 10)},
    };
    for (SCase const& c : cases) {
        SPage page;
        auto shape = Shape(page.document.get(), SPoint(20, 20), SSize(20, 10));
        page.Select({shape.get()});
        page.Take();
        std::vector<double> shown;
        {
            CWindowDriver driver = AnswerMoveResize(c.values, true, &shown);
            wxCommandEvent event = Command(5232);
            page.editor->OnMoveResizeDialog(event);
            // Without this check, a dialog that did not open would go unnoticed in the case that
            // changes no values.
            EXPECT_TRUE(driver.Ran());
        }
        // An ASSERT, because the next lines index all four entries.
        ASSERT_EQ(4u, shown.size());
        // The looser tolerance allows for the rounding of values that pass through a text field.
        EXPECT_NEAR(10, shown[0], 0.01);
        EXPECT_NEAR(15, shown[1], 0.01);
        EXPECT_NEAR(20, shown[2], 0.01);
        EXPECT_NEAR(10, shown[3], 0.01);
        ExpectGeometry(shape.get(), c.centre, c.size);
        // Pressing OK records a step even when no field was changed, as the case with the empty
        // list shows.
        EXPECT_EQ("Move or Resize", page.editor->GetUndoOperation()->GetName());
        EXPECT_TRUE(Has(page.Take(), "modified"));
        EXPECT_EQ(0, CountWindows<CMoveResizeDialog>());
    }
}

TEST(EditorArrange, TheDialogScalesEveryElementAndKeepsRotations) {
    SPage page;
    auto small = Shape(page.document.get(), SPoint(10, 10), SSize(10, 10));
    auto big = Shape(page.document.get(), SPoint(30, 50), SSize(20, 20));
    page.Select({small.get(), big.get()});
    std::vector<double> shown;
    {
        CWindowDriver driver = AnswerMoveResize({5, 5, 70, 110}, true, &shown);
        page.editor->MoveOrResizeDialog();
    }
    // The box at (5, 5) grows from 35 by 55 to 70 by 110, a factor of 2 on both axes. The big
    // shape's centre goes to 5 + 25 * 2 = 55 and 5 + 45 * 2 = 95.
    ExpectGeometry(small.get(), SPoint(15, 15), SSize(20, 20));
    ExpectGeometry(big.get(), SPoint(55, 95), SSize(40, 40));

    SPage turned;
    // Turned by 90 degrees, this shape of 10 by 20 fills a box 20 wide and 10 high. The dialog's
    // width therefore corresponds to the element's own height.
    auto upright = Shape(turned.document.get(), SPoint(50, 50), SSize(10, 20), 90);
    turned.Select({upright.get()});
    {
        CWindowDriver driver = AnswerMoveResize({}, true, &shown);
        turned.editor->MoveOrResizeDialog();
    }
    ExpectGeometry(upright.get(), SPoint(50, 50), SSize(10, 20));
    {
        // Doubling the box from 20 to 40 across must reach the element as a height of 40, with its
        // width still 10 and its rotation unchanged.
        CWindowDriver driver = AnswerMoveResize({keep, keep, 40}, true, &shown);
        turned.editor->MoveOrResizeDialog();
    }
    EXPECT_NEAR(10, upright->GetSize().width, 1e-6);
    EXPECT_NEAR(40, upright->GetSize().height, 1e-6);
    EXPECT_DOUBLE_EQ(90, upright->GetRotation());
}

TEST(EditorArrange, TheDialogCancelledOrFlat) {
    SPage page;
    auto shape = Shape(page.document.get(), SPoint(20, 20), SSize(0, 10));
    page.Select({shape.get()});
    std::vector<double> shown;
    {
        // Types real values before cancelling, so the test would notice if they were applied
        // anyway.
        CWindowDriver driver = AnswerMoveResize({50, 50, 50, 50}, false, &shown);
        page.editor->MoveOrResizeDialog();
        EXPECT_TRUE(driver.Ran());
    }
    EXPECT_FALSE(page.editor->UndoAvailable()) << "cancel records nothing";
    {
        CWindowDriver driver = AnswerMoveResize({50, 50, 30, 20}, true, &shown);
        page.editor->MoveOrResizeDialog();
    }
    // The line has no width to scale, so the requested 30 is not applied and x lands on the left
    // edge at 50. The height doubles to 20, and the centre goes to 50 + 10 = 60.
    ExpectGeometry(shape.get(), SPoint(50, 60), SSize(0, 20));
    EXPECT_EQ(0, CountWindows<CMoveResizeDialog>());
}

// ------------------------------------------------------------------ delete and clear

TEST(EditorArrange, DeleteIsUndoneInTheOldOrder) {
    SPage page;
    auto a = Shape(page.document.get(), SPoint(10, 10), SSize(5, 5));
    auto b = Shape(page.document.get(), SPoint(20, 10), SSize(5, 5));
    auto c = Shape(page.document.get(), SPoint(30, 10), SSize(5, 5));
    auto d = Shape(page.document.get(), SPoint(40, 10), SSize(5, 5));
    // Selected in the reverse of page order and not adjacent, so undo has to restore positions
    // correctly whatever the order of selection was.
    page.Select({c.get(), a.get()});
    page.Take();
    wxCommandEvent event = Command(5209);
    page.editor->OnSelectionDelete(event);
    EXPECT_EQ((std::vector<CGraphicElement*>{b.get(), d.get()}), Order(page.document.get()));
    EXPECT_EQ(0, page.editor->GetSelectedCount());
    // The deleted element lives on through the references held here, and its flag must be cleared
    // so that it does not come back marked as selected.
    EXPECT_FALSE(a->GetSelected());
    std::vector<std::string> const log = page.Take();
    EXPECT_TRUE(Has(log, "document"));
    // The selection is emptied without an announcement of its own; the document message is what
    // tells observers about the deletion.
    EXPECT_FALSE(Has(log, "selection"));
    EXPECT_EQ("Delete Element", page.editor->GetUndoOperation()->GetName());
    page.editor->Undo();
    // Both elements return to their old indexes, a to 0 and c to 2, instead of being appended at
    // the end.
    EXPECT_EQ((std::vector<CGraphicElement*>{a.get(), b.get(), c.get(), d.get()}), Order(page.document.get()));
}

TEST(EditorArrange, ClearEmptiesTheContentOnly) {
    SPage page;
    // Pairs an element that has content with one that has none, so a single command covers both
    // kinds.
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetSize(SSize(40, 10));
    text->SetCenter(SPoint(30, 30));
    text->SetRawText("Hello", false);
    page.document->Add(text.get());
    auto shape = Shape(page.document.get(), SPoint(60, 60), SSize(10, 10));
    page.Select({text.get(), shape.get()});
    page.Take();
    wxCommandEvent event = Command(5204);
    page.editor->OnSelectionClear(event);
    EXPECT_EQ(wxString(), text->GetRawText());
    EXPECT_EQ(wxString(), text->GetName());
    // Clearing takes the text and the name but not the place: the frame keeps its centre and size,
    // ready to be filled again.
    ExpectGeometry(text.get(), SPoint(30, 30), SSize(40, 10));
    EXPECT_EQ(2, page.editor->GetSelectedCount());
    // Reported as an edit of the elements, and both stay selected, whereas deleting empties the
    // selection.
    EXPECT_TRUE(Has(page.Take(), "edited"));
    EXPECT_EQ("Clear", page.editor->GetUndoOperation()->GetName());
    page.editor->Undo();
    EXPECT_EQ("Hello", text->GetRawText());

    // The undo above dropped the selection, so the shape is selected again, this time alone.
    page.Select({shape.get()});
    page.editor->ClearSelectedElements();
    EXPECT_EQ("Clear", page.editor->GetUndoOperation()->GetName()) << "a shape records a step that changes nothing";
    ExpectGeometry(shape.get(), SPoint(60, 60), SSize(10, 10));
}
