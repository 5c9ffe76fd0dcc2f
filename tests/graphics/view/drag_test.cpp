// Drag snapping and the handles that create the drag controllers, and a drag
// on a shown view: its handles, a snapping drag and the real modifier keys.
#include <gtest/gtest.h>

#include <vector>

#include "DragFixtures.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/undo/Operation.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/DragResizeController.h"
#include "graphics/view/DragRotateController.h"
#include "graphics/view/GraphicHandle.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;
using namespace dragtest;

namespace {

// Returns the raw type values in list order, so one comparison covers the kinds, their number and
// their order.
std::vector<int> Types(CDragInfos* infos) {
    std::vector<int> types;
    for (int i = 0; i < infos->GetInfoCount(); ++i) types.push_back(infos->GetInfo(i)->GetType());
    return types;
}

} // namespace

// ------------------------------------------------------------------ snapping

TEST(DragSnapping, MaskValues) {
    // Written as literals so that a changed bit shows here. 0x30C3 is 0x1041 | 0x2082: the x bits
    // 0x1, 0x40 and 0x1000, and the y bits at twice their value, 0x2, 0x80 and 0x2000.
    EXPECT_EQ(0x30C3, DRAG_EDGES);
    EXPECT_EQ(0x1041, DRAG_EDGES_X);
    EXPECT_EQ(0x2082, DRAG_EDGES_Y);
    EXPECT_EQ(0x0F30, DRAG_CENTERS);
    EXPECT_EQ(0x0C30, DRAG_PAGE_CENTERS);
    EXPECT_EQ(0x0300, DRAG_ELEMENT_CENTERS);
    EXPECT_EQ(DRAG_EDGES, DRAG_EDGES_X | DRAG_EDGES_Y);
    EXPECT_EQ(DRAG_CENTERS, DRAG_PAGE_CENTERS | DRAG_ELEMENT_CENTERS);
    // A default info has type 4, a bit found in neither DRAG_EDGES nor DRAG_CENTERS, so a search
    // with those masks does not ask for it.
    EXPECT_EQ(4, zuvo::newObj<CDragInfo>()->GetType());
}

// Pins the order of the candidates: content box, then the elements in document order, then the
// areas. The order matters because the search settles a tie in favour of the first one met.
TEST(DragSnapping, CandidatesInOrderWithoutTheSelection) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 200, 100));
    // The selected element comes first in the document, so if it were not left out, every index
    // from 6 on would be shifted.
    Rect(document, SRect(50, 50, 10, 10), true);
    zuvo::P<CGraphicElement> other = Rect(document, SRect(10, 20, 30, 40));
    zuvo::P<CGraphicShape> star = zuvo::newObj<CGraphicShape>(SRect(100, 10, 20, 20));
    star->SetShape(CGraphicShape::ShapeTypeFreeForm);
    star->SetFreeForm(zuvo::newObj<CFreeFormTriangle>());
    document->Add(star);
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    areas->Add(zuvo::newObj<CGraphicHotspot>(SRect(150, 60, 20, 10)));
    zuvo::P<CDragInfos> infos = InfosOf(document, areas);

    // The points are read from the shape rather than written out. An empty list must stop the
    // test, because index 18 would then belong to the area instead of the star.
    std::vector<SPoint> freeForm = star->GetFreeFormPoints();
    ASSERT_FALSE(freeForm.empty());
    // Candidates come in pairs, x type before y type. The content box gives its centre, its
    // top-left corner and its bottom-right corner, six entries in all.
    std::vector<int> expected = {0x400, 0x800, 0x1000, 0x2000, 0x1000, 0x2000};
    // Once for the plain rectangle and once for the star: top-left corner, centre, bottom-right
    // corner. The star has these six besides its free-form points.
    for (int i = 0; i < 2; ++i)
        for (int t : {1, 2, 0x100, 0x200, 1, 2}) expected.push_back(t);
    for (size_t i = 0; i < freeForm.size(); ++i) expected.insert(expected.end(), {1, 2});
    // The hotspot gives its centre first, like the content box and unlike an element. With n
    // free-form points the whole list has 6 + 12 + 2n + 6 entries.
    expected.insert(expected.end(), {0x10, 0x20, 0x40, 0x80, 0x40, 0x80});
    EXPECT_EQ(expected, Types(infos));

    // Only even indices are read below, the x entry of each pair; it already carries the full
    // point.
    auto at = [&](int i) { return infos->GetInfo(i)->GetPosition(); };
    EXPECT_TRUE(at(0).Equal(SPoint(100, 50)));
    EXPECT_TRUE(at(2).Equal(SPoint(0, 0)));
    EXPECT_TRUE(at(4).Equal(SPoint(200, 100)));
    EXPECT_TRUE(at(6).Equal(SPoint(10, 20)));
    EXPECT_TRUE(at(8).Equal(SPoint(25, 40)));
    EXPECT_TRUE(at(10).Equal(SPoint(40, 60)));
    EXPECT_EQ(other.get(), infos->GetInfo(6)->GetElement().get());
    // 18 is 6 entries of the content box plus 6 for each of the two elements, so the free-form
    // points start here and still name the star as their element.
    EXPECT_EQ(star.get(), infos->GetInfo(18)->GetElement().get());
    for (size_t i = 0; i < freeForm.size(); ++i) EXPECT_TRUE(at(18 + 2 * static_cast<int>(i)).Equal(freeForm[i]));
    // The area is counted from the end, which keeps the index right for any number of free-form
    // points.
    int area = infos->GetInfoCount() - 6;
    EXPECT_TRUE(at(area).Equal(SPoint(160, 65)));
    EXPECT_TRUE(at(area + 2).Equal(SPoint(150, 60)));
    EXPECT_TRUE(at(area + 4).Equal(SPoint(170, 70)));
    // Candidates of the content box and of an area belong to no element, so a caller must expect
    // null from GetElement.
    EXPECT_TRUE(infos->GetInfo(0)->GetElement().isNull());
    EXPECT_TRUE(infos->GetInfo(area)->GetElement().isNull());
}

TEST(DragSnapping, WithoutContentBoxAndAreasOnlyElementsAndNeverTheSelection) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    Rect(document, SRect(0, 0, 10, 10), true);
    zuvo::P<CGraphicElement> hidden = Rect(document, SRect(20, 0, 10, 10));
    hidden->SetVisible(false);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    EXPECT_FALSE(infos->HasDragInfos(DRAG_PAGE_CENTERS));
    EXPECT_TRUE(infos->HasDragInfos(DRAG_EDGES));
    EXPECT_TRUE(infos->HasDragInfo(DRAG_ELEMENT_CENTER_X));
    // Six is one element's share: two corners and the centre, x and y each. Twelve would mean that
    // the selected rectangle was counted too.
    EXPECT_EQ(6, infos->GetInfoCount()) << "a hidden element still offers its candidates";

    hidden->SetSelected(true);
    zuvo::P<CDragInfos> all = InfosOf(document);
    EXPECT_EQ(0, all->GetInfoCount());
    // Preset to 1 to show that a search without a match still writes both offsets, as 0.
    double dx = 1, dy = 1;
    DragResults results;
    EXPECT_FALSE(all->FindDragElements(DRAG_EDGES, SPoint(0, 0), 5, dx, dy, results));
    EXPECT_EQ(0, dx);
    EXPECT_EQ(0, dy);
}

// A common rotation is reported only when all selected elements share it; with 30 and 45 degrees
// the answer is 0 and not free rotated.
TEST(DragSnapping, RotationOfTheSelection) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicElement> a = Rect(document, SRect(0, 0, 10, 10), true);
    zuvo::P<CGraphicElement> b = Rect(document, SRect(20, 0, 10, 20), true);
    a->SetRotation(30);
    b->SetRotation(30);
    zuvo::P<CDragInfos> same = InfosOf(document);
    EXPECT_EQ(30, same->GetRotation());
    EXPECT_TRUE(same->IsFreeRotated());
    b->SetRotation(45);
    // The infos are built anew after the change, so the answer does not hang on whether the
    // earlier object follows its elements.
    zuvo::P<CDragInfos> differ = InfosOf(document);
    EXPECT_EQ(0, differ->GetRotation());
    EXPECT_FALSE(differ->IsFreeRotated());
    // The expected box is the union of the boxes of the rotated elements, not of their unrotated
    // rectangles.
    SRect bounds = differ->GetBoundingRect();
    SRect expected = a->GetBoundingRect();
    expected.Union(b->GetBoundingRect());
    EXPECT_TRUE(bounds.Equal(expected, 1e-9));
    differ->ClearElements();
    EXPECT_EQ(0, differ->GetElementCount());
    // The box was already read once before ClearElements, so this covers a box that had been
    // worked out by then.
    EXPECT_TRUE(differ->GetBoundingRect().Equal(expected, 1e-9)) << "kept after ClearElements";
}

TEST(DragSnapping, ThresholdTiesAndOrder) {
    struct Case {
        double left1, left2;  // left edges of two other elements, in document order
        // The offset to add to the probe's x to reach the match; 0 when nothing is in reach.
        double expectDx;
        size_t matches;
    };
    // Probe x 10, threshold 2: exactly 2 to the right is taken, to the left not;
    // of 1 mm left and right the first met wins; equal offsets all match.
    Case const cases[] = {
        {12, 500, 2, 1}, {8, 500, 0, 0}, {9, 11, -1, 1}, {11, 9, 1, 1}, {9, 9, -1, 2}, {11.5, 10.5, 0.5, 1},
    };
    // In the last row 11.5 is met first at offset 1.5, then 10.5 replaces it at 0.5, so one result
    // remains. In the row 9, 9 both offsets are -1 and both elements are kept.
    for (Case const& c : cases) {
        zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
        // The width of 5 keeps the right edges out of play: the nearest is 8 + 5 = 13, which is 3
        // from the probe and beyond the threshold of 2.
        Rect(document, SRect(c.left1, 100, 5, 5));
        Rect(document, SRect(c.left2, 200, 5, 5));
        zuvo::P<CDragInfos> infos = InfosOf(document);
        // Preset to 7, so that the zeros expected below must have been written by the search; dy
        // is 0 because the mask asks for no y type.
        double dx = 7, dy = 7;
        DragResults results;
        bool found = infos->FindDragElements(DRAG_ELEMENT_X, SPoint(10, 0), 2.0, dx, dy, results);
        SCOPED_TRACE(testing::Message() << c.left1 << " " << c.left2);
        EXPECT_EQ(c.matches > 0, found);
        EXPECT_DOUBLE_EQ(c.expectDx, dx);
        EXPECT_EQ(0, dy);
        ASSERT_EQ(c.matches, results.size());
        for (zuvo::P<CDragResult> const& r : results) {
            EXPECT_EQ(DRAG_ELEMENT_X, r->GetType());
            EXPECT_DOUBLE_EQ(10 + c.expectDx, r->GetPosition().x);
            // The target is the probe itself moved onto the match: for the first row (10, 0)
            // becomes (12, 0).
            EXPECT_TRUE(r->GetTarget().Equal(SPoint(10 + c.expectDx, 0)));
            EXPECT_FALSE(r->GetElement().isNull());
        }
    }
}

// The rectangle offers several points of its own, and each axis finds its best offset
// independently, here from the content box alone.
TEST(DragSnapping, RectangleSearchSharesTheBestOffsets) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 100, 100));
    zuvo::P<CDragInfos> infos = InfosOf(document);
    double dx = 0, dy = 0;
    DragResults results;
    // Centre (50.5, 49) is nearest to the content centre in x; bottom (x, 101) in y.
    ASSERT_TRUE(infos->FindDragElements(DRAG_CONTENT_CENTER_X | DRAG_CONTENT_EDGE_Y, SRect(40.5, 97, 20, 4), 3, dx, dy,
                                        results));
    // The rectangle spans x 40.5 to 60.5, so its centre is at 50.5 and needs -0.5 to reach 50. Its
    // left and right edges are more than 3 away from it.
    EXPECT_DOUBLE_EQ(-0.5, dx);
    EXPECT_DOUBLE_EQ(-1, dy);
    ASSERT_EQ(2u, results.size());
    EXPECT_EQ(DRAG_CONTENT_CENTER_X, results[0]->GetType()) << "x matches first";
    EXPECT_EQ(DRAG_CONTENT_EDGE_Y, results[1]->GetType());
    // The bottom-right corner (60.5, 101) moved by dy only. The x offset of -0.5 is not added, so
    // each target is shifted along its own axis.
    EXPECT_TRUE(results[1]->GetTarget().Equal(SPoint(60.5, 100)));
}

// ------------------------------------------------------------------ handles

TEST(DragHandles, HitSquareAtEveryZoom) {
    for (double zoom : {1.0, 2.0, 0.5, 3.7}) {
        CGraphicHandle handle;
        // Divided by the zoom, so the centre lands on device point (100.7, 50.2) each time and the
        // hit square must keep its size in pixels.
        handle.SetCenter(SPoint(100.7 / zoom, 50.2 / zoom));
        CGraphicHandleRotate rotate;
        rotate.SetCenter(handle.GetCenter());
        SViewContext context;
        context.matrix = Scale(zoom, zoom);
        for (CGraphicControl* control : {static_cast<CGraphicControl*>(&handle), static_cast<CGraphicControl*>(&rotate)}) {
            SCOPED_TRACE(zoom);
            // The square is 8 pixels wide and half open: x 96 to 103, y 46 to 53. The centre's
            // fraction is cut off, not rounded: from 101 the square would reach 104, which must
            // miss.
            EXPECT_TRUE(control->HitTest(96, 46, context));
            EXPECT_TRUE(control->HitTest(103, 53, context));
            EXPECT_FALSE(control->HitTest(104, 50, context));
            EXPECT_FALSE(control->HitTest(100, 54, context));
            EXPECT_FALSE(control->HitTest(95, 50, context));
        }
    }
}

TEST(DragHandles, CursorsAndToolTipsByBoxPoint) {
    struct Case {
        int point;
        int cursor;
        char const* tip;
    };
    // Points 0 to 3 are the corners, 4 is the centre and 5 to 8 are the sides. Opposite corners
    // share a cursor. 9 lies past the last point and must give -1 and an empty text.
    Case const cases[] = {
        {0, wxCURSOR_SIZENWSE, "Resize proportional from top left"},
        {1, wxCURSOR_SIZENESW, "Resize proportional from top right"},
        {2, wxCURSOR_SIZENWSE, "Resize proportional from bottom right"},
        {3, wxCURSOR_SIZENESW, "Resize proportionally from bottom left"},
        {4, wxCURSOR_HAND, ""},
        {5, wxCURSOR_SIZEWE, "Resize from left"},
        {6, wxCURSOR_SIZENS, "Resize from top"},
        {7, wxCURSOR_SIZEWE, "Resize from right"},
        {8, wxCURSOR_SIZENS, "Resize from bottom"},
        {9, -1, ""},
    };
    // GetCursor returns a plain int, so the numbers behind the wxWidgets names are pinned too.
    EXPECT_EQ(20, wxCURSOR_SIZENWSE);
    EXPECT_EQ(18, wxCURSOR_SIZENESW);
    EXPECT_EQ(21, wxCURSOR_SIZEWE);
    EXPECT_EQ(19, wxCURSOR_SIZENS);
    EXPECT_EQ(6, wxCURSOR_HAND);
    for (Case const& c : cases) {
        CGraphicHandle handle;
        // The text depends on the box point alone: a text set by the caller must not show, not
        // even at the centre, where the tip is empty.
        handle.SetToolTip("ignored");
        handle.SetBoxPoint(static_cast<BoxPoint>(c.point));
        EXPECT_EQ(c.cursor, handle.GetCursor()) << c.point;
        EXPECT_EQ(wxString(c.tip), handle.GetToolTip()) << c.point;
        // The controller is built without infos or control; asking for its cursor must work from
        // the box point alone, and agree with the handle's.
        zuvo::P<CDragResizeController> resize = zuvo::newObj<CDragResizeController>(
            nullptr, nullptr, 0, 0, CMatrix::Identity(), static_cast<BoxPoint>(c.point));
        EXPECT_EQ(c.cursor, resize->GetCursor()) << c.point;
    }
    CGraphicHandleRotate rotate;
    EXPECT_EQ(6, rotate.GetCursor());
    EXPECT_EQ("Rotate", rotate.GetToolTip());
}

TEST(DragHandles, StatesAndKinds) {
    CGraphicHandle handle;
    CGraphicHandleRotate rotate;
    EXPECT_EQ(9, handle.GetStates());
    EXPECT_EQ(9, rotate.GetStates());
    EXPECT_EQ(1, handle.GetType());
    EXPECT_EQ(0, rotate.GetType());
    EXPECT_EQ(BoxPointCenter, handle.GetBoxPoint());

    zuvo::P<CGraphicHotspot> spot = zuvo::newObj<CGraphicHotspot>(SRect(10, 20, 30, 40));
    EXPECT_TRUE(spot->GetCenter().Equal(SPoint(25, 40)));
    EXPECT_EQ(SSize(30, 40), spot->GetSize());
    EXPECT_FALSE(spot->GetLeftClick());
    EXPECT_TRUE(spot->GetRightClick());
    EXPECT_TRUE(spot->GetSelected());
    // The same number is expected from the default constructor below, so the states do not depend
    // on the geometry given.
    EXPECT_EQ(146, spot->GetStates());
    EXPECT_EQ(2, spot->GetType());
    EXPECT_EQ(-1, spot->GetCursor());
    // A hotspot starts no drag, so callers have to handle a null controller.
    EXPECT_EQ(nullptr, spot->GetDragController(nullptr, 0, 0, CMatrix::Identity()));
    // The point in this constructor is the top-left corner, not the centre: 10 + 30 / 2 = 25 and
    // 20 + 40 / 2 = 40.
    zuvo::P<CGraphicHotspot> placed = zuvo::newObj<CGraphicHotspot>(SPoint(10, 20), SSize(30, 40));
    EXPECT_TRUE(placed->GetCenter().Equal(SPoint(25, 40)));
    EXPECT_EQ(146, zuvo::newObj<CGraphicHotspot>()->GetStates());
    SViewContext context;
    // The hit rectangle includes its left and top edge but not its right one: x = 10 hits, x = 10
    // + 30 = 40 does not.
    EXPECT_TRUE(spot->HitTest(10, 20, context));
    EXPECT_FALSE(spot->HitTest(40, 20, context));
}

// The handle picks the controller at the time of the call: at its initial centre point a move, at
// a corner a resize. The rotate handle gives a rotate controller.
TEST(DragHandles, ControllersTheyCreate) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    Rect(document, SRect(0, 0, 10, 10), true);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    zuvo::P<CGraphicHandle> handle = zuvo::newObj<CGraphicHandle>();
    handle->SetRotationCenter(SPoint(3, 4));
    handle->SetRotationAngle(12);
    // GetDragController returns a raw pointer that carries one reference. Adopt takes that
    // reference over; wrapping the pointer in the usual way would add another and leak the
    // controller.
    zuvo::P<CDragMoveController> move =
        Adopt<CDragMoveController>(handle->GetDragController(infos, 5, 6, CMatrix::Identity()));
    ASSERT_FALSE(move.isNull());
    EXPECT_EQ(handle.get(), move->GetControl().get());
    EXPECT_TRUE(move->GetStartPoint().Equal(SPoint(5, 6)));

    handle->SetBoxPoint(BoxPointBottomRight);
    zuvo::P<CDragResizeController> resize =
        Adopt<CDragResizeController>(handle->GetDragController(infos, 5, 6, CMatrix::Identity()));
    ASSERT_FALSE(resize.isNull());
    EXPECT_EQ(BoxPointBottomRight, resize->GetBoxPoint());
    EXPECT_TRUE(resize->GetRotationCenter().Equal(SPoint(3, 4)));
    EXPECT_EQ(12, resize->GetRotationAngle());
    // After Adopt has let go of its temporary pointer, the test holds the only reference; 2 would
    // mean a leaked one.
    EXPECT_EQ(1, resize->getRefCount());

    zuvo::P<CGraphicHandleRotate> rotate = zuvo::newObj<CGraphicHandleRotate>();
    EXPECT_FALSE(rotate->IsRotationCenterSet());
    rotate->SetRotationCenter(SPoint(1, 2));
    EXPECT_TRUE(rotate->IsRotationCenterSet());
    zuvo::P<CDragRotateController> turn =
        Adopt<CDragRotateController>(rotate->GetDragController(infos, 5, 6, CMatrix::Identity()));
    ASSERT_FALSE(turn.isNull());
    EXPECT_EQ(rotate.get(), turn->GetControl().get());
}

TEST(DragHandles, BaseControllerDefaults) {
    // Built without infos or control, so these defaults must not reach for either.
    zuvo::P<CDragMoveController> move = zuvo::newObj<CDragMoveController>(nullptr, nullptr, 0, 0, CMatrix::Identity());
    EXPECT_FALSE(move->HasRange());
    // An unset range reads as an empty rectangle, so HasRange has to be asked first to tell it
    // from a real one.
    EXPECT_TRUE(move->GetRange() == SRect());
    EXPECT_EQ(wxPoint(0, 0), move->GetMousePosition());
    EXPECT_TRUE(move->UpdateHandles());
    move->SetRange(SRect(1, 2, 3, 4));
    EXPECT_TRUE(move->HasRange());
    EXPECT_TRUE(move->GetRange() == SRect(1, 2, 3, 4));
    zuvo::P<CGraphicHandle> h = zuvo::newObj<CGraphicHandle>();
    move->AddHandleControl(h);
    EXPECT_EQ(1, move->GetHandleControlCount());
    EXPECT_EQ(h.get(), move->GetHandleControl(0).get());
}

// ------------------------------------------------------------------ on a view

namespace {

// Paints a drag controller with the view's layers, as the editor does.
class CControllerPainter : public zuvo::CObject, public virtual IPainter {
public:
    // The member is a counted pointer: the painter keeps the controller alive for as long as the
    // view holds the layer.
    explicit CControllerPainter(CDragController* controller) : controller(controller) {}
    void OnPaint(IView*, SViewContext& context) override { controller->PaintTo(context); }
    zuvo::P<CDragController> controller;
};

// Exactly red somewhere within one pixel of the point.
bool CoreRedNear(wxImage const& image, int x, int y) {
    // Searching 3 × 3 pixels absorbs rounding of the position, while the exact colour rejects
    // blended edge pixels. The point must lie at least one pixel inside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.GetRed(x + dx, y + dy) == 255 && image.GetGreen(x + dx, y + dy) == 0 &&
                image.GetBlue(x + dx, y + dy) == 0)
                return true;
    return false;
}

} // namespace

TEST(DragOnView, HandlesAndASnappingDrag) {
    CViewFrame<> holder(wxSize(300, 200));
    CView* view = holder.view;
    view->SetUnits(GraphicUnitsPixels);
    view->SetViewMode(ViewModeTopLeft);
    view->SetViewRect(SRect(0, 0, 300, 200));
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 300, 200));
    zuvo::P<CGraphicElement> selected = Rect(document, SRect(40, 40, 40, 30), true);
    zuvo::P<CGraphicElement> other = Rect(document, SRect(121, 60, 40, 40));
    view->SetGraphicDocument(document);
    // Lets pending events run before the matrix is read, as the press, the moves and the pixel
    // checks all rely on it.
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    CMatrix matrix = view->GetMatrix();

    zuvo::P<CDragInfos> infos = InfosOf(document);
    zuvo::P<CGraphicHandle> mover = zuvo::newObj<CGraphicHandle>();
    mover->SetCenter(selected->GetCenter());
    SPoint press = matrix * selected->GetCenter();
    zuvo::P<CDragMoveController> controller = Adopt<CDragMoveController>(
        mover->GetDragController(infos, static_cast<int>(press.x), static_cast<int>(press.y), matrix));
    ASSERT_FALSE(controller.isNull());
    {
        // Alt is held for Start and both updates; the override ends with this scope, before
        // anything is painted or finished.
        CKeys keys(Alt);
        controller->Start();
        // 4 pixels are 4 units: the right edge (119) snaps onto 121.
        SPoint to = matrix * (selected->GetCenter() + SPoint(39, 0));
        controller->Update(static_cast<int>(to.x), static_cast<int>(to.y), matrix);
        // A second update at the same point must change nothing: the edge stays at 121, so the
        // offset counts from the start of the drag and does not add up.
        controller->Update(static_cast<int>(to.x), static_cast<int>(to.y), matrix);
    }
    // The handles and the painted frame below depend on the snap, so the test stops here if it
    // failed.
    ASSERT_DOUBLE_EQ(121, selected->GetBoundingRect().GetBottomRight().x);

    // Handles placed on the selection as it is now; the bottom-right one under the mouse.
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    // Read while the drag is live: the element has moved 39 + 2 = 41 to the right, so the box
    // starts at x 81.
    SBox box = selected->GetBoundingBox();
    std::vector<zuvo::P<CGraphicHandle>> handles;
    for (int point = 0; point < 9; ++point) {
        zuvo::P<CGraphicHandle> handle = zuvo::newObj<CGraphicHandle>();
        handle->SetBoxPoint(static_cast<BoxPoint>(point));
        handle->SetCenter(box.GetPoint(point));
        controls->Add(handle);
        handles.push_back(handle);
    }
    handles[BoxPointBottomRight]->SetMouseOver(true);
    zuvo::P<CGraphicHandleRotate> rotate = zuvo::newObj<CGraphicHandleRotate>();
    rotate->SetCenter(box.GetPoint(BoxPointTop) - SPoint(0, 15));
    rotate->SetRotationCenter(box.GetPoint(BoxPointCenter));
    controls->Add(rotate);
    view->AddPainterLayer(1, zuvo::newObj<CControllerPainter>(controller.get()));
    view->AddControlLayer(1, controls);

    // Painted into memory, so no other window can cover the pixels that are checked.
    wxImage image = PaintedImage(view);
    EXPECT_TRUE(saveTestOutput(image, "graphics/view", "drag-snap"));
    // (The top handle lies under the rotate handle's line.)
    for (int point : {0, 1, 3, 5, 7, 8}) {
        // Each listed handle must be pure white at its centre. Point 2 is left out because the
        // mouse is over it, and it is tested for red below.
        SPoint p = matrix * box.GetPoint(point);
        EXPECT_TRUE(Near(image, static_cast<int>(p.x), static_cast<int>(p.y), *wxWHITE, 0)) << point;
    }
    SPoint hot = matrix * box.GetPoint(BoxPointBottomRight);
    EXPECT_TRUE(Near(image, static_cast<int>(hot.x), static_cast<int>(hot.y), *wxRED, 0));
    // The core of the matched element's 3-pixel frame, on its right side.
    SRect frame = (matrix * other->GetBoundingRect()).RoundScreen();
    // The right side is probed because the dragged element and its handles sit at the left one,
    // near x 121. The last column of the frame is x + width - 1, taken halfway down.
    EXPECT_TRUE(CoreRedNear(image, static_cast<int>(frame.x + frame.width - 1), static_cast<int>(frame.GetCenter().y)));
    controller->Finish();
    // Finish puts the element back to its start, centre (40 + 20, 40 + 15), although the drag had
    // snapped.
    EXPECT_TRUE(selected->GetCenter().Equal(SPoint(60, 55)));
}

TEST(DragOnView, RealModifierKeysReachTheControllers) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    // Taken before any key is pressed, since the modifier state belongs to the whole display and
    // other tests would see it.
    CPointerLock lock;
    // -1 removes the override, so that IsShiftKeyDown reads the real keyboard.
    SetKeyStateOverride(-1);
    SRotateScene scene;
    scene.controller->Start();
    ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keydown", "shift"}));
    // The key press arrives from another process, so the event loop runs until it is seen, for at
    // most three seconds.
    bool held = Until([] { return IsShiftKeyDown(); }, 3000);
    if (held) scene.UpdateAt(357);
    // Released before the assertion, which would leave the test at once and keep Shift pressed on
    // the display.
    graphicstest::runTool({"xdotool", "keyup", "shift"});
    ASSERT_TRUE(held);
    // The full turn is reported as 0, not 360. The angle was fixed by the update, so releasing the
    // key since then does not change it.
    EXPECT_EQ(0, scene.controller->GetCurrentAngle()) << "Shift snapped 357 to 360";
    EXPECT_TRUE(Until([] { return !IsShiftKeyDown(); }, 3000));
    scene.UpdateAt(357);
    // The mouse lands on whole pixels, (999, -52) from the centre, which is about 357.02 degrees;
    // exactly 357 is expected, so the angle comes out in whole degrees.
    EXPECT_EQ(357, scene.controller->GetCurrentAngle());
}
