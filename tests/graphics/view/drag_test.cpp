// Drag controllers (move, resize, rotate), their snapping and the handles
// that create them, driven in the page editor's order: construct, Start,
// Update..., Finish, GetOperation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/model/Base64Resources.h"
#include "graphics/model/FormatString.h"
#include "graphics/model/FreeForm.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/model/GraphicLines.h"
#include "graphics/model/GraphicPrimitives.h"
#include "graphics/model/GraphicShape.h"
#include "graphics/model/Tags.h"
#include "graphics/render/SkinManager.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/DragResizeController.h"
#include "graphics/view/DragRotateController.h"
#include "graphics/view/GraphicHandle.h"
#include "graphics/view/GuiUtil.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

enum Keys { NoKey = 0, Shift = 1, Alt = 2, Ctrl = 4 };

// Holds the modifier keys for one scope.
class CKeys {
public:
    explicit CKeys(int keys) { SetKeyStateOverride(keys); }
    ~CKeys() { SetKeyStateOverride(-1); }
    void Set(int keys) { SetKeyStateOverride(keys); }
};

zuvo::P<CGraphicElement> Rect(CGraphicDocument* document, SRect const& rect, bool selected = false) {
    zuvo::P<CGraphicElement> element = zuvo::newObj<CGraphicRectangle>(rect, *wxBLACK_PEN, *wxWHITE_BRUSH);
    element->SetSelected(selected);
    document->Add(element);
    return element;
}

// Drag infos of the selected elements, in document order.
zuvo::P<CDragInfos> InfosOf(CGraphicDocument* document, CGraphicControls* areas = nullptr) {
    zuvo::P<CDragInfos> infos = zuvo::newObj<CDragInfos>();
    infos->SetGraphicDocument(document);
    infos->SetGraphicAreas(areas);
    for (int i = 0; i < document->GetItemCount(); ++i)
        if (document->GetItem(i)->GetSelected()) infos->AddElement(document->GetItem(i));
    return infos;
}

// Device = 2 × mm + 10: 4 pixels are 2 mm.
CMatrix TwoPixelsPerMm() {
    CMatrixStack stack;
    stack.Push(Translate(10, 10));
    stack.Push(Scale(2, 2));
    return stack;
}

int Dx(double mm) {
    return static_cast<int>(std::lround(10 + 2 * mm));
}

template <class T> zuvo::P<T> Adopt(CDragController* raw) {
    zuvo::P<CDragController> held(zuvo::PT<CDragController>(raw, zuvo::CAdoptRef()));
    return zuvo::P<T>(dynamic_cast<T*>(held.get()));
}

std::string Xml(CGraphicDocument* document) {
    wxXmlDocument xml;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
    xml.SetRoot(root);
    zuvo::P<CBase64Resources> store = zuvo::newObj<CBase64Resources>();
    document->SaveToXML(root, *store);
    wxStringOutputStream out;
    xml.Save(out);
    return std::string(out.GetString().utf8_str());
}

std::string Geometry(CGraphicDocument* document) {
    std::string text;
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> e = document->GetItem(i);
        text += wxString::Format("[%.4f %.4f %.4f %.4f %.4f]", e->GetCenter().x, e->GetCenter().y, e->GetSize().width,
                                 e->GetSize().height, e->GetRotation())
                    .utf8_str();
    }
    return text;
}

// The undo contract: Finish restores the start; the operation performed
// through a history gives the live end state; undo gives the page back byte
// for byte.
void ExpectUndoContract(CGraphicDocument* document, CDragController* controller,
                        std::function<void()> const& steps) {
    std::string before = Xml(document);
    controller->Start();
    steps();
    std::string live = Geometry(document);
    controller->Finish();
    EXPECT_EQ(before, Xml(document)) << "Finish puts the elements back";
    zuvo::P<COperation> operation = controller->GetOperation();
    ASSERT_FALSE(operation.isNull());
    zuvo::P<COperationHistory> history = zuvo::newObj<COperationHistory>();
    ASSERT_TRUE(history->Do(operation));
    EXPECT_EQ(live, Geometry(document)) << "the operation gives the end state";
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(before, Xml(document)) << "undo gives the start state back exactly";
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(live, Geometry(document));
}

std::vector<int> Types(CDragInfos* infos) {
    std::vector<int> types;
    for (int i = 0; i < infos->GetInfoCount(); ++i) types.push_back(infos->GetInfo(i)->GetType());
    return types;
}

wxString Cap(wxString const& name) {
    return CSkinManager::getGlobalInstance()->GetBitmapEffectText(name);
}

} // namespace

// ------------------------------------------------------------------ snapping

TEST(DragSnapping, MaskValues) {
    EXPECT_EQ(0x30C3, DRAG_EDGES);
    EXPECT_EQ(0x1041, DRAG_EDGES_X);
    EXPECT_EQ(0x2082, DRAG_EDGES_Y);
    EXPECT_EQ(0x0F30, DRAG_CENTERS);
    EXPECT_EQ(0x0C30, DRAG_PAGE_CENTERS);
    EXPECT_EQ(0x0300, DRAG_ELEMENT_CENTERS);
    EXPECT_EQ(DRAG_EDGES, DRAG_EDGES_X | DRAG_EDGES_Y);
    EXPECT_EQ(DRAG_CENTERS, DRAG_PAGE_CENTERS | DRAG_ELEMENT_CENTERS);
    EXPECT_EQ(4, zuvo::newObj<CDragInfo>()->GetType());
}

TEST(DragSnapping, CandidatesInOrderWithoutTheSelection) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 200, 100));
    Rect(document, SRect(50, 50, 10, 10), true);
    zuvo::P<CGraphicElement> other = Rect(document, SRect(10, 20, 30, 40));
    zuvo::P<CGraphicShape> star = zuvo::newObj<CGraphicShape>(SRect(100, 10, 20, 20));
    star->SetShape(CGraphicShape::ShapeTypeFreeForm);
    star->SetFreeForm(zuvo::newObj<CFreeFormTriangle>());
    document->Add(star);
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    areas->Add(zuvo::newObj<CGraphicHotspot>(SRect(150, 60, 20, 10)));
    zuvo::P<CDragInfos> infos = InfosOf(document, areas);

    std::vector<SPoint> freeForm = star->GetFreeFormPoints();
    ASSERT_FALSE(freeForm.empty());
    std::vector<int> expected = {0x400, 0x800, 0x1000, 0x2000, 0x1000, 0x2000};
    for (int i = 0; i < 2; ++i)
        for (int t : {1, 2, 0x100, 0x200, 1, 2}) expected.push_back(t);
    for (size_t i = 0; i < freeForm.size(); ++i) expected.insert(expected.end(), {1, 2});
    expected.insert(expected.end(), {0x10, 0x20, 0x40, 0x80, 0x40, 0x80});
    EXPECT_EQ(expected, Types(infos));

    auto at = [&](int i) { return infos->GetInfo(i)->GetPosition(); };
    EXPECT_TRUE(at(0).Equal(SPoint(100, 50)));
    EXPECT_TRUE(at(2).Equal(SPoint(0, 0)));
    EXPECT_TRUE(at(4).Equal(SPoint(200, 100)));
    EXPECT_TRUE(at(6).Equal(SPoint(10, 20)));
    EXPECT_TRUE(at(8).Equal(SPoint(25, 40)));
    EXPECT_TRUE(at(10).Equal(SPoint(40, 60)));
    EXPECT_EQ(other.get(), infos->GetInfo(6)->GetElement().get());
    EXPECT_EQ(star.get(), infos->GetInfo(18)->GetElement().get());
    for (size_t i = 0; i < freeForm.size(); ++i) EXPECT_TRUE(at(18 + 2 * static_cast<int>(i)).Equal(freeForm[i]));
    int area = infos->GetInfoCount() - 6;
    EXPECT_TRUE(at(area).Equal(SPoint(160, 65)));
    EXPECT_TRUE(at(area + 2).Equal(SPoint(150, 60)));
    EXPECT_TRUE(at(area + 4).Equal(SPoint(170, 70)));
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
    EXPECT_EQ(6, infos->GetInfoCount()) << "a hidden element still offers its candidates";

    hidden->SetSelected(true);
    zuvo::P<CDragInfos> all = InfosOf(document);
    EXPECT_EQ(0, all->GetInfoCount());
    double dx = 1, dy = 1;
    DragResults results;
    EXPECT_FALSE(all->FindDragElements(DRAG_EDGES, SPoint(0, 0), 5, dx, dy, results));
    EXPECT_EQ(0, dx);
    EXPECT_EQ(0, dy);
}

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
    zuvo::P<CDragInfos> differ = InfosOf(document);
    EXPECT_EQ(0, differ->GetRotation());
    EXPECT_FALSE(differ->IsFreeRotated());
    SRect bounds = differ->GetBoundingRect();
    SRect expected = a->GetBoundingRect();
    expected.Union(b->GetBoundingRect());
    EXPECT_TRUE(bounds.Equal(expected, 1e-9));
    differ->ClearElements();
    EXPECT_EQ(0, differ->GetElementCount());
    EXPECT_TRUE(differ->GetBoundingRect().Equal(expected, 1e-9)) << "kept after ClearElements";
}

TEST(DragSnapping, ThresholdTiesAndOrder) {
    struct Case {
        double left1, left2;  // left edges of two other elements, in document order
        double expectDx;
        size_t matches;
    };
    // Probe x 10, threshold 2: exactly 2 to the right is taken, to the left not;
    // of 1 mm left and right the first met wins; equal offsets all match.
    Case const cases[] = {
        {12, 500, 2, 1}, {8, 500, 0, 0}, {9, 11, -1, 1}, {11, 9, 1, 1}, {9, 9, -1, 2}, {11.5, 10.5, 0.5, 1},
    };
    for (Case const& c : cases) {
        zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
        Rect(document, SRect(c.left1, 100, 5, 5));
        Rect(document, SRect(c.left2, 200, 5, 5));
        zuvo::P<CDragInfos> infos = InfosOf(document);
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
            EXPECT_TRUE(r->GetTarget().Equal(SPoint(10 + c.expectDx, 0)));
            EXPECT_FALSE(r->GetElement().isNull());
        }
    }
}

TEST(DragSnapping, RectangleSearchSharesTheBestOffsets) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 100, 100));
    zuvo::P<CDragInfos> infos = InfosOf(document);
    double dx = 0, dy = 0;
    DragResults results;
    // Centre (50.5, 49) is nearest to the content centre in x; bottom (x, 101) in y.
    ASSERT_TRUE(infos->FindDragElements(DRAG_CONTENT_CENTER_X | DRAG_CONTENT_EDGE_Y, SRect(40.5, 97, 20, 4), 3, dx, dy,
                                        results));
    EXPECT_DOUBLE_EQ(-0.5, dx);
    EXPECT_DOUBLE_EQ(-1, dy);
    ASSERT_EQ(2u, results.size());
    EXPECT_EQ(DRAG_CONTENT_CENTER_X, results[0]->GetType()) << "x matches first";
    EXPECT_EQ(DRAG_CONTENT_EDGE_Y, results[1]->GetType());
    EXPECT_TRUE(results[1]->GetTarget().Equal(SPoint(60.5, 100)));
}

// ------------------------------------------------------------------ handles

TEST(DragHandles, HitSquareAtEveryZoom) {
    for (double zoom : {1.0, 2.0, 0.5, 3.7}) {
        CGraphicHandle handle;
        handle.SetCenter(SPoint(100.7 / zoom, 50.2 / zoom));
        CGraphicHandleRotate rotate;
        rotate.SetCenter(handle.GetCenter());
        SViewContext context;
        context.matrix = Scale(zoom, zoom);
        for (CGraphicControl* control : {static_cast<CGraphicControl*>(&handle), static_cast<CGraphicControl*>(&rotate)}) {
            SCOPED_TRACE(zoom);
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
    EXPECT_EQ(20, wxCURSOR_SIZENWSE);
    EXPECT_EQ(18, wxCURSOR_SIZENESW);
    EXPECT_EQ(21, wxCURSOR_SIZEWE);
    EXPECT_EQ(19, wxCURSOR_SIZENS);
    EXPECT_EQ(6, wxCURSOR_HAND);
    for (Case const& c : cases) {
        CGraphicHandle handle;
        handle.SetToolTip("ignored");
        handle.SetBoxPoint(static_cast<BoxPoint>(c.point));
        EXPECT_EQ(c.cursor, handle.GetCursor()) << c.point;
        EXPECT_EQ(wxString(c.tip), handle.GetToolTip()) << c.point;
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
    EXPECT_EQ(146, spot->GetStates());
    EXPECT_EQ(2, spot->GetType());
    EXPECT_EQ(-1, spot->GetCursor());
    EXPECT_EQ(nullptr, spot->GetDragController(nullptr, 0, 0, CMatrix::Identity()));
    zuvo::P<CGraphicHotspot> placed = zuvo::newObj<CGraphicHotspot>(SPoint(10, 20), SSize(30, 40));
    EXPECT_TRUE(placed->GetCenter().Equal(SPoint(25, 40)));
    EXPECT_EQ(146, zuvo::newObj<CGraphicHotspot>()->GetStates());
    SViewContext context;
    EXPECT_TRUE(spot->HitTest(10, 20, context));
    EXPECT_FALSE(spot->HitTest(40, 20, context));
}

TEST(DragHandles, ControllersTheyCreate) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    Rect(document, SRect(0, 0, 10, 10), true);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    zuvo::P<CGraphicHandle> handle = zuvo::newObj<CGraphicHandle>();
    handle->SetRotationCenter(SPoint(3, 4));
    handle->SetRotationAngle(12);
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
    zuvo::P<CDragMoveController> move = zuvo::newObj<CDragMoveController>(nullptr, nullptr, 0, 0, CMatrix::Identity());
    EXPECT_FALSE(move->HasRange());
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

// ------------------------------------------------------------------ move

namespace {

// A selected 10 × 10 mm square at (20, 20) and another element whose left
// edge lies at x 41; the press is on the square's centre.
struct SMoveScene {
    explicit SMoveScene(bool contentBox = false, bool background = false) {
        document = zuvo::newObj<CGraphicDocument>();
        if (contentBox) document->SetContentBox(SRect(0, 0, 100, 100));
        selected = Rect(document, SRect(20, 20, 10, 10), true);
        other = Rect(document, SRect(41, 100, 10, 10));
        if (background) other->SetTag(sTag_Background);
        infos = InfosOf(document);
        controller = zuvo::newObj<CDragMoveController>(nullptr, infos, Dx(25), Dx(25), TwoPixelsPerMm());
    }
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicElement> selected, other;
    zuvo::P<CDragInfos> infos;
    zuvo::P<CDragMoveController> controller;
};

bool Red(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

} // namespace

TEST(DragMove, SmallOrNoMovesRecordNothing) {
    CKeys keys(NoKey);
    SMoveScene scene;
    scene.controller->Start();
    scene.controller->Finish();
    EXPECT_TRUE(scene.controller->GetOperation().isNull()) << "press and release";

    SMoveScene still;
    still.controller->Start();
    still.controller->Update(Dx(25), Dx(25), TwoPixelsPerMm());
    still.controller->Finish();
    EXPECT_TRUE(still.controller->GetOperation().isNull());

    // 200 pixels a millimetre: one pixel is 0.005 mm, three 0.015 mm.
    zuvo::P<CDragMoveController> fine =
        zuvo::newObj<CDragMoveController>(nullptr, scene.infos, 5000, 5000, Scale(200, 200));
    fine->Start();
    fine->Update(5001, 4999, Scale(200, 200));
    fine->Finish();
    EXPECT_TRUE(fine->GetOperation().isNull());
    fine->Start();
    fine->Update(5003, 5000, Scale(200, 200));
    fine->Finish();
    zuvo::P<COperation> op = fine->GetOperation();
    ASSERT_FALSE(op.isNull());
    EXPECT_EQ("Move", op->GetName());
    EXPECT_TRUE(scene.selected->GetCenter().Equal(SPoint(25, 25))) << "Finish put it back";
    EXPECT_EQ(6, fine->GetCursor());
    EXPECT_TRUE(fine->IsDragBufferEnoughForRepaint());
}

TEST(DragMove, AltSnapsOnlyWhenMovingSlowly) {
    CKeys keys(Alt);
    SMoveScene scene;
    CDragMoveController* c = scene.controller;
    c->Start();
    int x = Dx(35.5), y = Dx(25);
    // From the client origin: a fast step, no snap.
    EXPECT_TRUE(c->Update(x, y, TwoPixelsPerMm()));
    EXPECT_DOUBLE_EQ(35.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    // Resting: the right edge (40.5) snaps onto the other's left edge (41).
    c->Update(x, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    EXPECT_DOUBLE_EQ(25, scene.selected->GetCenter().y);
    ASSERT_FALSE(c->GetResults().empty());
    EXPECT_EQ(scene.other.get(), c->GetResults()[0]->GetElement().get());
    // Exactly 4 pixels from the last step is fast: the right edge (42.5)
    // stays 1.5 mm beside the other's edge; resting there snaps.
    c->Update(x + 4, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(37.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    c->Update(x + 4, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    // 3 pixels is slow.
    c->Update(x + 1, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    // Fast again: no snap, no matches.
    c->Update(x + 20, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(45.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    // Without Alt, no snap even at rest.
    keys.Set(NoKey);
    c->Update(x, y, TwoPixelsPerMm());
    c->Update(x, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(35.5, scene.selected->GetCenter().x);
}

TEST(DragMove, ControlWithAltTakesTheCentreRule) {
    // The square's centre at 49 is 1 mm from the content centre; its left edge
    // (44) is 0.5 mm from another element's left edge.
    struct Case {
        int keys;
        double x;
    };
    for (Case c : {Case{Alt, 48.5}, Case{Ctrl | Alt, 50}, Case{Ctrl, 50}, Case{NoKey, 49}}) {
        CKeys keys(c.keys);
        SMoveScene scene(true);
        Rect(scene.document, SRect(43.5, 300, 5, 5));
        scene.infos = InfosOf(scene.document);
        zuvo::P<CDragMoveController> controller =
            zuvo::newObj<CDragMoveController>(nullptr, scene.infos, Dx(25), Dx(25), TwoPixelsPerMm());
        controller->Start();
        controller->Update(Dx(49), Dx(25), TwoPixelsPerMm());
        controller->Update(Dx(49), Dx(25), TwoPixelsPerMm());
        EXPECT_DOUBLE_EQ(c.x, scene.selected->GetCenter().x) << c.keys;
    }
}

TEST(DragMove, RangeKeepsTheSelectionInsideAfterTheSnap) {
    CKeys keys(NoKey);
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicElement> wide = Rect(document, SRect(20, 20, 100, 10), true);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    for (double to : {75.0, 10.0, 300.0}) {
        zuvo::P<CDragMoveController> c = zuvo::newObj<CDragMoveController>(nullptr, infos, Dx(70), Dx(25), TwoPixelsPerMm());
        c->SetRange(SRect(0, 0, 50, 200));
        c->Start();
        c->Update(Dx(to), Dx(25), TwoPixelsPerMm());
        EXPECT_DOUBLE_EQ(50, wide->GetBoundingRect().GetBottomRight().x) << "flush right from " << to;
        c->Finish();
    }
    // A snap still moves the selection while a range is set.
    keys.Set(Alt);
    SMoveScene scene;
    scene.controller->SetRange(SRect(0, 0, 200, 200));
    scene.controller->Start();
    scene.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
    scene.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    // And the range still wins over a snap outside it.
    SMoveScene tight;
    tight.controller->SetRange(SRect(0, 0, 40.5, 200));
    tight.controller->Start();
    tight.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
    tight.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(35.5, tight.selected->GetCenter().x);
}

TEST(DragMove, MatchesPaintGuideLinesAndFramesButNotOnTheBackground) {
    for (bool background : {false, true}) {
        CKeys keys(Alt);
        SMoveScene scene(false, background);
        scene.controller->Start();
        scene.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
        scene.controller->Update(Dx(35.5), Dx(25), TwoPixelsPerMm());
        ASSERT_FALSE(scene.controller->GetResults().empty());
        wxBitmap bitmap(300, 300, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            SViewContext context(&dc);
            context.matrix = TwoPixelsPerMm();
            scene.controller->PaintTo(context);
        }
        wxImage image = bitmap.ConvertToImage();
        // Guide line at x 41 mm (device 92) between the candidate (y 100 mm)
        // and the selection's bottom edge (y 30 mm).
        EXPECT_TRUE(Red(image, 92, 140)) << background;
        // The other element's frame: its right side near device x 112.
        bool frame = Red(image, 111, 220) || Red(image, 112, 220) || Red(image, 113, 220);
        EXPECT_EQ(!background, frame) << background;
    }
}

TEST(DragMove, ControlShowsDottedCandidateLines) {
    // Pixels of the device columns x - 1 and x (a one-pixel line may be spread
    // over both) that the test accepts.
    auto column = [](wxImage const& image, int x, std::function<bool(int, int, int)> const& accept) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int cx : {x - 1, x})
                if (accept(image.GetRed(cx, y), image.GetGreen(cx, y), image.GetBlue(cx, y))) ++count;
        return count;
    };
    auto reddish = [](int r, int g, int b) { return r > 200 && r - g > 60 && r - b > 60; };
    auto grey = [](int r, int g, int b) { return r < 240 && r > 150 && std::abs(r - g) < 10 && std::abs(r - b) < 10; };
    struct Case {
        int keys;
        bool page, elements;
    };
    for (Case c : {Case{NoKey, false, false}, Case{Ctrl, true, false}, Case{Ctrl | Shift, true, true}}) {
        CKeys keys(c.keys);
        SMoveScene scene(true);
        scene.controller->Start();
        // A fast step far from everything: no snap.
        scene.controller->Update(Dx(30), Dx(60), TwoPixelsPerMm());
        EXPECT_TRUE(scene.controller->GetResults().empty());
        wxBitmap bitmap(300, 300, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            SViewContext context(&dc);
            context.matrix = TwoPixelsPerMm();
            scene.controller->PaintTo(context);
        }
        wxImage image = bitmap.ConvertToImage();
        // The content centre x (50 mm, device 110) and the other element's centre x (46 mm, device 102).
        EXPECT_EQ(c.page, column(image, 110, reddish) > 20) << c.keys;
        EXPECT_EQ(c.elements, column(image, 102, grey) > 20) << c.keys;
    }
}

TEST(DragMove, HintNamesTheKeysNotHeld) {
    wxString alt = CFormatString("%ALTKEY% Align to objects", "ALTKEY", Cap(BITMAP_KEY_ALT));
    wxString ctrl = CFormatString("%CONTROLKEY% Align to centers", "CONTROLKEY", Cap(BITMAP_KEY_CONTROL));
    wxString shift = CFormatString("%SHIFTKEY% Also align to object centers", "SHIFTKEY", Cap(BITMAP_KEY_SHIFT));
    EXPECT_EQ("img[KEY_ALT] Align to objects", alt);
    CKeys keys(NoKey);
    SMoveScene plain;
    EXPECT_EQ(alt + " ", plain.controller->GetHint()) << "no content box, no areas";
    SMoveScene page(true);
    EXPECT_EQ(alt + " " + ctrl, page.controller->GetHint());
    keys.Set(Ctrl);
    EXPECT_EQ(shift, page.controller->GetHint());
    keys.Set(Ctrl | Shift);
    EXPECT_EQ("", page.controller->GetHint());
    keys.Set(Alt);
    EXPECT_EQ("", page.controller->GetHint());
}

TEST(DragMove, UndoContract) {
    CKeys keys(Alt);
    SMoveScene scene;
    Rect(scene.document, SRect(0, 0, 5, 5), true);
    scene.infos = InfosOf(scene.document);
    zuvo::P<CDragMoveController> c =
        zuvo::newObj<CDragMoveController>(nullptr, scene.infos, Dx(25), Dx(25), TwoPixelsPerMm());
    ExpectUndoContract(scene.document, c, [&] {
        c->Update(Dx(30), Dx(40), TwoPixelsPerMm());
        c->Update(Dx(35.5), Dx(25.5), TwoPixelsPerMm());
        c->Update(Dx(35.5), Dx(25.5), TwoPixelsPerMm());
        EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    });
}

// ------------------------------------------------------------------ resize

namespace {

struct SResizeScene {
    explicit SResizeScene(BoxPoint point, SRect rect = SRect(10, 10, 100, 50)) {
        document = zuvo::newObj<CGraphicDocument>();
        selected = Rect(document, rect, true);
        Init(point);
    }
    void Init(BoxPoint point) {
        infos = InfosOf(document);
        SPoint press = infos->GetBoundingRect().GetBottomRight();
        controller = zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(press.x), Dx(press.y), TwoPixelsPerMm(), point);
    }
    bool Update(double x, double y) { return controller->Update(Dx(x), Dx(y), TwoPixelsPerMm()); }
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicElement> selected;
    zuvo::P<CDragInfos> infos;
    zuvo::P<CDragResizeController> controller;
};

::testing::AssertionResult RectIs(SRect const& actual, SRect const& expected) {
    if (actual.Equal(expected, 1e-6)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToStr() << " is not " << expected.ToStr();
}

} // namespace

TEST(DragResize, CornerKeepsTheAspectRatioFromTheSmallerFactor) {
    CKeys keys(NoKey);
    SResizeScene scene(BoxPointBottomRight);
    scene.controller->Start();
    EXPECT_TRUE(scene.Update(130, 100));
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 120, 60)));
    // Top left: anchored at the bottom-right corner.
    SResizeScene topLeft(BoxPointTopLeft);
    topLeft.controller->Start();
    topLeft.Update(60, 0);
    EXPECT_TRUE(RectIs(topLeft.selected->GetBoundingRect(), SRect(60, 35, 50, 25)));
    EXPECT_FALSE(scene.controller->IsDragBufferEnoughForRepaint());
}

TEST(DragResize, EdgesAndControl) {
    CKeys keys(NoKey);
    SResizeScene right(BoxPointRight);
    right.controller->Start();
    right.Update(130, 500);
    EXPECT_TRUE(RectIs(right.selected->GetBoundingRect(), SRect(10, 10, 120, 50))) << "only the width";
    keys.Set(Ctrl);
    SResizeScene pinned(BoxPointRight);
    pinned.controller->Start();
    pinned.Update(120, 35);
    EXPECT_TRUE(RectIs(pinned.selected->GetBoundingRect(), SRect(5, 10, 110, 50)));
    SResizeScene top(BoxPointTop);
    top.controller->Start();
    top.Update(0, 0);
    EXPECT_TRUE(RectIs(top.selected->GetBoundingRect(), SRect(10, 5, 100, 60)));
}

TEST(DragResize, TooSmallKeepsTheLastAcceptedGeometry) {
    CKeys keys(NoKey);
    SResizeScene scene(BoxPointRight);
    scene.controller->Start();
    EXPECT_TRUE(scene.controller->GetOperation().isNull()) << "nothing accepted yet";
    scene.Update(60, 30);
    SRect accepted(10, 10, 50, 50);
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), accepted));
    for (double x : {15.0, 14.0, 10.0, -30.0}) {
        scene.Update(x, 30);
        EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), accepted)) << x;
    }
    scene.Update(15.5, 30);
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 5.5, 50)));
    scene.Update(0, 30);
    scene.controller->Finish();
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 100, 50)));
    zuvo::P<COperationHistory> history = zuvo::newObj<COperationHistory>();
    ASSERT_TRUE(history->Do(scene.controller->GetOperation()));
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 5.5, 50)));

    SResizeScene never(BoxPointBottomRight);
    never.controller->Start();
    never.Update(12, 12);
    never.controller->Finish();
    EXPECT_TRUE(never.controller->GetOperation().isNull());
}

TEST(DragResize, AltSnapsOnlyTheHandlesAxes) {
    struct Case {
        BoxPoint point;
        bool x, y;
    };
    for (Case c : {Case{BoxPointLeft, true, false}, Case{BoxPointRight, true, false}, Case{BoxPointTop, false, true},
                   Case{BoxPointBottom, false, true}, Case{BoxPointBottomRight, true, true}}) {
        CKeys keys(Alt);
        SResizeScene scene(c.point);
        Rect(scene.document, SRect(122, 71, 10, 10));
        scene.Init(c.point);
        scene.controller->Start();
        scene.Update(121, 70);
        DragResults const& results = scene.controller->GetResults();
        ASSERT_FALSE(results.empty()) << c.point;
        bool anyX = false, anyY = false;
        for (zuvo::P<CDragResult> const& r : results) (IsDragInfoTypeX(r->GetType()) ? anyX : anyY) = true;
        EXPECT_EQ(c.x, anyX) << c.point;
        EXPECT_EQ(c.y, anyY) << c.point;
        if (c.point == BoxPointRight) { EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 112, 50))); }
        if (c.point == BoxPointBottom) { EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 100, 61))); }
        keys.Set(NoKey);
        scene.Update(121, 70);
        EXPECT_TRUE(scene.controller->GetResults().empty());
    }
}

TEST(DragResize, OneCompoundOfMoveAndResizePerElement) {
    CKeys keys(NoKey);
    SResizeScene scene(BoxPointBottomRight, SRect(10, 10, 40, 50));
    zuvo::P<CGraphicElement> second = Rect(scene.document, SRect(60, 30, 50, 30), true);
    zuvo::P<CGraphicElement> turned = Rect(scene.document, SRect(20, 70, 20, 10), true);
    turned->SetRotation(30);
    scene.Init(BoxPointBottomRight);
    zuvo::P<COperation> op;
    ExpectUndoContract(scene.document, scene.controller, [&] {
        scene.Update(200, 200);
        EXPECT_EQ(30, turned->GetRotation()) << "a rotated element keeps its rotation";
    });
    op = scene.controller->GetOperation();
    zuvo::P<COperationStackElement> stack(dynamic_cast<COperationStackElement*>(op.get()));
    ASSERT_FALSE(stack.isNull());
    EXPECT_EQ("Resize", stack->GetName());
    ASSERT_EQ(6, stack->GetCount());
    for (int i = 0; i < 6; i += 2) {
        COperationMove* move = dynamic_cast<COperationMove*>(stack->GetOperation(i).get());
        COperationResize* resize = dynamic_cast<COperationResize*>(stack->GetOperation(i + 1).get());
        ASSERT_NE(nullptr, move);
        ASSERT_NE(nullptr, resize);
        EXPECT_EQ(ResizeModeSize, resize->GetMode());
        EXPECT_EQ("", move->GetName());
        EXPECT_EQ("", resize->GetName());
    }
}

TEST(DragResize, HorizontalLineChangesOnlyItsWidth) {
    CKeys keys(NoKey);
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicElement> line = zuvo::newObj<CGraphicLine>(SPoint(10, 50), SPoint(60, 50), *wxBLACK_PEN);
    line->SetSelected(true);
    document->Add(line);
    SRect before = line->GetBoundingRect();
    ASSERT_EQ(0, before.height);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    zuvo::P<CDragResizeController> c =
        zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(60), Dx(50), TwoPixelsPerMm(), BoxPointRight);
    ExpectUndoContract(document, c, [&] {
        c->Update(Dx(80), Dx(70), TwoPixelsPerMm());
        SRect after = line->GetBoundingRect();
        EXPECT_TRUE(RectIs(after, SRect(10, 50, 70, 0)));
        EXPECT_TRUE(std::isfinite(line->GetCenter().y));
    });
    // The bottom-right corner takes its factor from the width.
    line->SetSize(before.GetSize());
    line->SetCenter(before.GetCenter());
    infos = InfosOf(document);
    zuvo::P<CDragResizeController> corner =
        zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(60), Dx(50), TwoPixelsPerMm(), BoxPointBottomRight);
    corner->Start();
    corner->Update(Dx(110), Dx(90), TwoPixelsPerMm());
    EXPECT_TRUE(RectIs(line->GetBoundingRect(), SRect(10, 50, 100, 0)));
    corner->Finish();
    // The bottom handle has nothing to scale.
    zuvo::P<CDragResizeController> bottom =
        zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(35), Dx(50), TwoPixelsPerMm(), BoxPointBottom);
    bottom->Start();
    bottom->Update(Dx(35), Dx(90), TwoPixelsPerMm());
    EXPECT_TRUE(RectIs(line->GetBoundingRect(), before));

    // Without extent on both axes the drag changes nothing.
    zuvo::P<CGraphicDocument> dotDocument = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicElement> dot = Rect(dotDocument, SRect(10, 10, 0, 0), true);
    zuvo::P<CDragResizeController> dotDrag = zuvo::newObj<CDragResizeController>(
        nullptr, InfosOf(dotDocument), Dx(10), Dx(10), TwoPixelsPerMm(), BoxPointBottomRight);
    dotDrag->Start();
    dotDrag->Update(Dx(50), Dx(50), TwoPixelsPerMm());
    EXPECT_TRUE(RectIs(dot->GetBoundingRect(), SRect(10, 10, 0, 0)));
    dotDrag->Finish();
    EXPECT_TRUE(dotDrag->GetOperation().isNull());
}

TEST(DragResize, Hint) {
    wxString alt = CFormatString("%ALTKEY% Align to objects", "ALTKEY", Cap(BITMAP_KEY_ALT));
    wxString ctrl = CFormatString("%CONTROLKEY% Pin down at center", "CONTROLKEY", Cap(BITMAP_KEY_CONTROL));
    CKeys keys(NoKey);
    SResizeScene alone(BoxPointRight);
    EXPECT_EQ(ctrl + " ", alone.controller->GetHint()) << "no candidates";
    SResizeScene scene(BoxPointRight);
    Rect(scene.document, SRect(200, 200, 5, 5));
    scene.Init(BoxPointRight);
    EXPECT_EQ(alt + " " + ctrl + " ", scene.controller->GetHint());
    keys.Set(Alt);
    EXPECT_EQ(ctrl + " ", scene.controller->GetHint());
    keys.Set(Alt | Ctrl);
    EXPECT_EQ("", scene.controller->GetHint());
}

// ------------------------------------------------------------------ rotate

namespace {

// A 20 × 10 mm element centred on (100, 100); one pixel a millimetre; the
// mouse is placed around the selection's centre.
struct SRotateScene {
    explicit SRotateScene(double rotation = 0) {
        document = zuvo::newObj<CGraphicDocument>();
        selected = Rect(document, SRect(90, 95, 20, 10), true);
        selected->SetRotation(rotation);
        infos = InfosOf(document);
        handle = zuvo::newObj<CGraphicHandleRotate>();
        controller = Adopt<CDragRotateController>(handle->GetDragController(infos, 200, 100, CMatrix::Identity()));
    }
    // The mouse 1000 pixels from the centre in the direction.
    bool UpdateAt(double degrees) {
        double a = DegreeToRadian(degrees);
        SPoint c = infos->GetBoundingRect().GetCenter();
        return controller->Update(static_cast<int>(std::lround(c.x + 1000 * std::cos(a))),
                                  static_cast<int>(std::lround(c.y + 1000 * std::sin(a))), CMatrix::Identity());
    }
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicElement> selected;
    zuvo::P<CDragInfos> infos;
    zuvo::P<CGraphicHandleRotate> handle;
    zuvo::P<CDragRotateController> controller;
};

} // namespace

TEST(DragRotate, SnapsByModifierFirstMatchWins) {
    struct Case {
        int keys;
        double mouse;
        double angle;
        bool snapped;
    };
    Case const cases[] = {
        {Alt, 58, 60, true},       {Alt, 47, 45, true},          {Alt, 52, 52, false},
        {Ctrl, 44, 45, true},      {Ctrl, 20, 20, false},        {Shift, 357, 0, true},
        {Shift, 44, 44, false},    {Alt | Ctrl, 58, 60, true},   {Ctrl | Shift, 44, 45, true},
        {Alt | Ctrl | Shift, 47, 45, true}, {NoKey, 27.6, 28, false}, {NoKey, 359.7, 0, false},
    };
    for (Case const& c : cases) {
        CKeys keys(c.keys);
        SRotateScene scene;
        scene.controller->Start();
        EXPECT_TRUE(scene.UpdateAt(c.mouse));
        SCOPED_TRACE(testing::Message() << c.keys << " " << c.mouse);
        EXPECT_EQ(c.angle, scene.controller->GetCurrentAngle());
        EXPECT_EQ(c.angle, scene.selected->GetRotation());
        EXPECT_EQ(c.snapped, scene.controller->GetSnappedAngle() > -1.0);
        EXPECT_EQ(c.keys == NoKey, scene.controller->GetSnapStep() < 0);
        EXPECT_TRUE(scene.selected->GetCenter().Equal(SPoint(100, 100)));
    }
}

TEST(DragRotate, NoUpdateNoOperationAndTheCentreKeepsTheAngle) {
    CKeys keys(NoKey);
    SRotateScene scene(30);
    EXPECT_EQ(30, scene.controller->GetStartAngle());
    EXPECT_DOUBLE_EQ(100, scene.controller->GetRadius());
    scene.controller->Start();
    scene.controller->Finish();
    EXPECT_TRUE(scene.controller->GetOperation().isNull());

    SRotateScene centre(30);
    centre.controller->Start();
    centre.controller->Update(100, 100, CMatrix::Identity());
    EXPECT_EQ(-1.0, centre.controller->GetCurrentAngle());
    EXPECT_EQ(30, centre.selected->GetRotation());
    centre.UpdateAt(40);
    EXPECT_EQ(40, centre.selected->GetRotation()) << "the mouse direction, not a turn by it";
    centre.controller->Update(100, 100, CMatrix::Identity());
    EXPECT_EQ(40, centre.controller->GetCurrentAngle());
    EXPECT_EQ(40, centre.selected->GetRotation());
    EXPECT_TRUE(std::isfinite(centre.selected->GetCenter().x));
    EXPECT_EQ(6, centre.controller->GetCursor());
    EXPECT_FALSE(centre.controller->IsDragBufferEnoughForRepaint());
}

TEST(DragRotate, UndoContractWithWholeDegrees) {
    CKeys keys(NoKey);
    SRotateScene scene(10);
    zuvo::P<CGraphicElement> second = Rect(scene.document, SRect(130, 80, 20, 20), true);
    second->SetRotation(10);
    scene.infos = InfosOf(scene.document);
    scene.controller = zuvo::newObj<CDragRotateController>(scene.handle, scene.infos, 300, 100, CMatrix::Identity());
    ASSERT_EQ(10, scene.controller->GetStartAngle());
    ExpectUndoContract(scene.document, scene.controller, [&] {
        scene.UpdateAt(27.6);
        EXPECT_EQ(28, scene.selected->GetRotation());
        EXPECT_EQ(28, second->GetRotation());
    });
    zuvo::P<COperationStackElement> stack(dynamic_cast<COperationStackElement*>(scene.controller->GetOperation().get()));
    ASSERT_FALSE(stack.isNull());
    EXPECT_EQ("Rotate", stack->GetName());
    ASSERT_EQ(3, stack->GetCount());
    COperationRotate* rotate = dynamic_cast<COperationRotate*>(stack->GetOperation(0).get());
    ASSERT_NE(nullptr, rotate);
    EXPECT_EQ(18, rotate->GetAngle());

    // Shift to 360: stored and recorded as 0, undone exactly.
    CKeys shift(Shift);
    SRotateScene full(30);
    ExpectUndoContract(full.document, full.controller, [&] {
        full.UpdateAt(357);
        EXPECT_EQ(0, full.selected->GetRotation());
    });
}

TEST(DragRotate, OnlyTheDraggedHandleStaysAndRunsOnTheCircle) {
    CKeys keys(NoKey);
    SRotateScene scene;
    zuvo::P<CGraphicHandle> other = zuvo::newObj<CGraphicHandle>();
    scene.controller->AddHandleControl(other);
    scene.controller->AddHandleControl(scene.handle);
    scene.controller->Start();
    EXPECT_TRUE(scene.controller->UpdateHandles());
    EXPECT_FALSE(other->GetVisible());
    EXPECT_TRUE(scene.handle->GetVisible());
    EXPECT_TRUE(scene.handle->GetCenter().Equal(SPoint(200, 100)));
    scene.UpdateAt(90);
    scene.controller->UpdateHandles();
    SPoint c = scene.handle->GetCenter();
    EXPECT_NEAR(100, c.x, 1e-9);
    EXPECT_NEAR(200, c.y, 1e-9);
}

TEST(DragRotate, ScaleTicksAndLabels) {
    // The controller's painting around a square selection centred on (150, 150).
    auto paint = [](double side, int keys, double mouse) {
        CKeys held(keys);
        zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
        Rect(document, SRect(150 - side / 2, 150 - side / 2, side, side), true);
        zuvo::P<CDragInfos> infos = InfosOf(document);
        zuvo::P<CDragRotateController> c = zuvo::newObj<CDragRotateController>(nullptr, infos, 300, 150, CMatrix::Identity());
        c->Start();
        double a = DegreeToRadian(mouse);
        c->Update(static_cast<int>(std::lround(150 + 1000 * std::cos(a))),
                  static_cast<int>(std::lround(150 + 1000 * std::sin(a))), CMatrix::Identity());
        wxBitmap bitmap(300, 300, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            SViewContext context(&dc);
            c->PaintTo(context);
        }
        return bitmap.ConvertToImage();
    };
    double R = 200 * std::sqrt(2.0) / 2;
    wxImage big = paint(200, Alt, 50);
    saveTestOutput(big, "graphics/view", "rotate-scale");
    for (int t : {15, 30, 45, 60}) {
        double a = DegreeToRadian(t);
        EXPECT_TRUE(Red(big, static_cast<int>(150 + 0.3 * R * std::cos(a)), static_cast<int>(150 + 0.3 * R * std::sin(a))))
            << t;
    }
    for (int t : {0, 75, 90}) {
        double a = DegreeToRadian(t);
        EXPECT_FALSE(Red(big, static_cast<int>(150 + 0.3 * R * std::cos(a)), static_cast<int>(150 + 0.3 * R * std::sin(a))))
            << t;
    }
    auto redInRing = [](wxImage const& image, double inner, double outer) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                double d = std::hypot(x - 150.0, y - 150.0);
                if (d >= inner && d <= outer && Red(image, x, y)) ++count;
            }
        return count;
    };
    EXPECT_GT(redInRing(big, 0.5 * R, 0.9 * R), 0) << "labels";
    wxImage small = paint(70, Alt, 50);
    double r = 70 * std::sqrt(2.0) / 2;
    EXPECT_GT(redInRing(small, 0.15 * r, 0.45 * r), 0) << "ticks";
    EXPECT_EQ(0, redInRing(small, 0.5 * r, 2 * r)) << "no labels for R <= 50";
    wxImage free = paint(200, NoKey, 50);
    EXPECT_EQ(0, redInRing(free, 0.15 * R, 0.9 * R)) << "no scale without a modifier";
}

TEST(DragRotate, Hint) {
    CKeys keys(NoKey);
    SRotateScene scene;
    wxString expected = CFormatString("%ALTKEY% Snap to 15 degree", "ALTKEY", Cap(BITMAP_KEY_ALT)) + " " +
                        CFormatString("%CONTROLKEY% Snap to 45 degree", "CONTROLKEY", Cap(BITMAP_KEY_CONTROL)) + " " +
                        CFormatString("%SHIFTKEY% Snap to 90 degree", "SHIFTKEY", Cap(BITMAP_KEY_SHIFT)) + " ";
    EXPECT_EQ(expected, scene.controller->GetHint());
    for (int k : {Alt, Ctrl, Shift}) {
        keys.Set(k);
        EXPECT_EQ("", scene.controller->GetHint()) << k;
    }
}

// ------------------------------------------------------------------ on a view

namespace {

// Paints a drag controller with the view's layers, as the editor does.
class CControllerPainter : public zuvo::CObject, public virtual IPainter {
public:
    explicit CControllerPainter(CDragController* controller) : controller(controller) {}
    void OnPaint(IView*, SViewContext& context) override { controller->PaintTo(context); }
    zuvo::P<CDragController> controller;
};

// Exactly red somewhere within one pixel of the point.
bool CoreRedNear(wxImage const& image, int x, int y) {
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
        CKeys keys(Alt);
        controller->Start();
        // 4 pixels are 4 units: the right edge (119) snaps onto 121.
        SPoint to = matrix * (selected->GetCenter() + SPoint(39, 0));
        controller->Update(static_cast<int>(to.x), static_cast<int>(to.y), matrix);
        controller->Update(static_cast<int>(to.x), static_cast<int>(to.y), matrix);
    }
    ASSERT_DOUBLE_EQ(121, selected->GetBoundingRect().GetBottomRight().x);

    // Handles placed on the selection as it is now; the bottom-right one under the mouse.
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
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

    wxImage image = PaintedImage(view);
    EXPECT_TRUE(saveTestOutput(image, "graphics/view", "drag-snap"));
    // (The top handle lies under the rotate handle's line.)
    for (int point : {0, 1, 3, 5, 7, 8}) {
        SPoint p = matrix * box.GetPoint(point);
        EXPECT_TRUE(Near(image, static_cast<int>(p.x), static_cast<int>(p.y), *wxWHITE, 0)) << point;
    }
    SPoint hot = matrix * box.GetPoint(BoxPointBottomRight);
    EXPECT_TRUE(Near(image, static_cast<int>(hot.x), static_cast<int>(hot.y), *wxRED, 0));
    // The core of the matched element's 3-pixel frame, on its right side.
    SRect frame = (matrix * other->GetBoundingRect()).RoundScreen();
    EXPECT_TRUE(CoreRedNear(image, static_cast<int>(frame.x + frame.width - 1), static_cast<int>(frame.GetCenter().y)));
    controller->Finish();
    EXPECT_TRUE(selected->GetCenter().Equal(SPoint(60, 55)));
}

TEST(DragOnView, RealModifierKeysReachTheControllers) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SetKeyStateOverride(-1);
    SRotateScene scene;
    scene.controller->Start();
    ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keydown", "shift"}));
    bool held = Until([] { return IsShiftKeyDown(); }, 3000);
    if (held) scene.UpdateAt(357);
    graphicstest::runTool({"xdotool", "keyup", "shift"});
    ASSERT_TRUE(held);
    EXPECT_EQ(0, scene.controller->GetCurrentAngle()) << "Shift snapped 357 to 360";
    EXPECT_TRUE(Until([] { return !IsShiftKeyDown(); }, 3000));
    scene.UpdateAt(357);
    EXPECT_EQ(357, scene.controller->GetCurrentAngle());
}
