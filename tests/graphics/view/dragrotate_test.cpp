// The rotate drag controller, driven in the page editor's order: construct,
// Start, Update..., Finish, GetOperation; its snapping, scale and hint.
#include <gtest/gtest.h>

#include <cmath>

#include "DragFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/view/DragRotateController.h"
#include "graphics/view/GraphicHandle.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;
using namespace dragtest;

// ------------------------------------------------------------------ rotate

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
