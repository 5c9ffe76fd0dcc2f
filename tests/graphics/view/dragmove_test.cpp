// The move and resize drag controllers, driven in the page editor's order:
// construct, Start, Update..., Finish, GetOperation.
#include <gtest/gtest.h>

#include <functional>

#include "DragFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/Tags.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/DragResizeController.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;
using namespace dragtest;

// ------------------------------------------------------------------ move

namespace {

// A selected 10 × 10 mm square at (20, 20) and another element whose left
// edge lies at x 41; the press is on the square's centre.
struct SMoveScene {
    // With contentBox the page centre is (50, 50), which the Ctrl rule can align to. With
    // background the unselected element carries the background tag, which affects painting but not
    // matching. Neither is set by default, so the only alignment candidate is then the element at
    // x 41.
    explicit SMoveScene(bool contentBox = false, bool background = false) {
        document = zuvo::newObj<CGraphicDocument>();
        if (contentBox) document->SetContentBox(SRect(0, 0, 100, 100));
        selected = Rect(document, SRect(20, 20, 10, 10), true);
        other = Rect(document, SRect(41, 100, 10, 10));
        if (background) other->SetTag(sTag_Background);
        // The infos are gathered once, from the elements present now. A test that adds an element
        // later has to call InfosOf again and build a new controller from the result.
        infos = InfosOf(document);
        // The press is on the centre of the square, so the pointer position in millimetres is also
        // the centre expected before any snap or range is applied.
        controller = zuvo::newObj<CDragMoveController>(nullptr, infos, Dx(25), Dx(25), TwoPixelsPerMm());
    }
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicElement> selected, other;
    zuvo::P<CDragInfos> infos;
    zuvo::P<CDragMoveController> controller;
};

} // namespace

// Covers the three ways to end without an operation: no Update at all, an Update at the press
// position, and a move too small to count. The last part then goes just past that limit and
// expects an operation.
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
    // One pixel on each axis is a 0.005 mm shift, which counts as no move. The 0.015 mm shift
    // further down does count, so the limit lies between the two.
    fine->Start();
    fine->Update(5001, 4999, Scale(200, 200));
    fine->Finish();
    EXPECT_TRUE(fine->GetOperation().isNull());
    // The same controller is started again after Finish. This works because Finish returned the
    // element to its original place, so the second drag begins from the same geometry as the
    // first.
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

// The snap depends on the distance in pixels between two successive updates, not on time. The
// order of the Update calls therefore matters: each one sets the position that the next step is
// measured from.
TEST(DragMove, AltSnapsOnlyWhenMovingSlowly) {
    CKeys keys(Alt);
    SMoveScene scene;
    CDragMoveController* c = scene.controller;
    c->Start();
    // Half millimetres fall on whole pixels at two pixels per millimetre (35.5 mm is device 81),
    // so nothing is lost in the int and the centres can be compared as exact doubles.
    int x = Dx(35.5), y = Dx(25);
    // From the client origin: a fast step, no snap.
    EXPECT_TRUE(c->Update(x, y, TwoPixelsPerMm()));
    EXPECT_DOUBLE_EQ(35.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    // Resting: the right edge (40.5) snaps onto the other's left edge (41).
    c->Update(x, y, TwoPixelsPerMm());
    // The right edge goes to 41 and the square is 10 mm wide, so its centre is at 41 - 5 = 36. The
    // y axis has no candidate near enough and keeps the pointer's 25.
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    EXPECT_DOUBLE_EQ(25, scene.selected->GetCenter().y);
    ASSERT_FALSE(c->GetResults().empty());
    EXPECT_EQ(scene.other.get(), c->GetResults()[0]->GetElement().get());
    // Exactly 4 pixels from the last step is fast: the right edge (42.5)
    // stays 1.5 mm beside the other's edge; resting there snaps.
    c->Update(x + 4, y, TwoPixelsPerMm());
    // Four pixels are 2 mm, so the centre follows the pointer from 35.5 to 37.5. The earlier snap
    // to 36 leaves no trace: positions are worked out from the pointer, not from the snapped
    // place.
    EXPECT_DOUBLE_EQ(37.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    c->Update(x + 4, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    // 3 pixels is slow.
    c->Update(x + 1, y, TwoPixelsPerMm());
    EXPECT_DOUBLE_EQ(36, scene.selected->GetCenter().x);
    // Fast again: no snap, no matches.
    c->Update(x + 20, y, TwoPixelsPerMm());
    // Ten millimetres beyond 35.5. The list of matches is also emptied by a fast step, so no guide
    // line from the previous update is left to paint.
    EXPECT_DOUBLE_EQ(45.5, scene.selected->GetCenter().x);
    EXPECT_TRUE(c->GetResults().empty());
    // Without Alt, no snap even at rest.
    keys.Set(NoKey);
    // The position is sent twice so that the second update is at rest. Speed can then no longer
    // explain the missing snap, which leaves the released Alt key as the reason.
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
    // Alt alone takes the nearer edge: 43.5 + 5 = 48.5. With Ctrl held the centre rule gives 50
    // although that is the longer way, and adding Alt does not change this. With no key the centre
    // stays under the pointer at 49.
    for (Case c : {Case{Alt, 48.5}, Case{Ctrl | Alt, 50}, Case{Ctrl, 50}, Case{NoKey, 49}}) {
        CKeys keys(c.keys);
        SMoveScene scene(true);
        Rect(scene.document, SRect(43.5, 300, 5, 5));
        // The infos and the controller made by the scene do not know the element just added, so
        // both are built again here.
        scene.infos = InfosOf(scene.document);
        zuvo::P<CDragMoveController> controller =
            zuvo::newObj<CDragMoveController>(nullptr, scene.infos, Dx(25), Dx(25), TwoPixelsPerMm());
        controller->Start();
        controller->Update(Dx(49), Dx(25), TwoPixelsPerMm());
        // The first update jumps in from the client origin and counts as fast. Repeating the
        // position makes a slow step, which Alt needs for its snap.
        controller->Update(Dx(49), Dx(25), TwoPixelsPerMm());
        EXPECT_DOUBLE_EQ(c.x, scene.selected->GetCenter().x) << c.keys;
    }
}

TEST(DragMove, RangeKeepsTheSelectionInsideAfterTheSnap) {
    CKeys keys(NoKey);
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    // The selection is 100 mm wide and the range set below only 50 mm, so it cannot fit. In that
    // case its right edge is put on the right edge of the range and the left side sticks out, to x
    // -50.
    zuvo::P<CGraphicElement> wide = Rect(document, SRect(20, 20, 100, 10), true);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    // Without the range the right edge would be at 125, 60 and 350 for these targets. All lie
    // beyond 50, so each is pulled back to the same place, whichever way the pointer went.
    for (double to : {75.0, 10.0, 300.0}) {
        zuvo::P<CDragMoveController> c = zuvo::newObj<CDragMoveController>(nullptr, infos, Dx(70), Dx(25), TwoPixelsPerMm());
        c->SetRange(SRect(0, 0, 50, 200));
        c->Start();
        c->Update(Dx(to), Dx(25), TwoPixelsPerMm());
        EXPECT_DOUBLE_EQ(50, wide->GetBoundingRect().GetBottomRight().x) << "flush right from " << to;
        // Finish puts the element back at its starting place. The next round needs this because it
        // reuses the same infos and presses at x 70 again.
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
    // The right limit is where the unsnapped right edge lies, 35.5 + 5 = 40.5. The snap would
    // carry it on to 41, half a millimetre outside, so the range takes it back and the centre ends
    // at 35.5.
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
        // A background element is still a match: the snap and the guide line work as for other
        // elements, and just the frame around it is left out.
        ASSERT_FALSE(scene.controller->GetResults().empty());
        wxBitmap bitmap(300, 300, 24);
        {
            // The inner block ends the life of the memory DC before the bitmap is converted. A
            // bitmap has to be released from its wxMemoryDC before it is used elsewhere.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            // A new bitmap has undefined content. The pixel checks below rely on a white ground,
            // so it is cleared before painting.
            dc.Clear();
            SViewContext context(&dc);
            // The painting uses the same matrix as the updates. The device columns checked below,
            // such as 92 for 41 mm, depend on it.
            context.matrix = TwoPixelsPerMm();
            scene.controller->PaintTo(context);
        }
        wxImage image = bitmap.ConvertToImage();
        // Guide line at x 41 mm (device 92) between the candidate (y 100 mm)
        // and the selection's bottom edge (y 30 mm).
        EXPECT_TRUE(Red(image, 92, 140)) << background;
        // The other element's frame: its right side near device x 112.
        bool frame = Red(image, 111, 220) || Red(image, 112, 220) || Red(image, 113, 220);
        // Row 220 is y 105 mm, halfway down the other element, whose right side is at 51 mm. That
        // is well away from the guide line at device x 92, so red found here is not the guide
        // line. Three columns are tried because the stroke may land beside the exact pixel.
        EXPECT_EQ(!background, frame) << background;
    }
}

TEST(DragMove, ControlShowsDottedCandidateLines) {
    // Pixels of the device columns x - 1 and x (a one-pixel line may be spread
    // over both) that the test accepts.
    auto column = [](wxImage const& image, int x, std::function<bool(int, int, int)> const& accept) {
        // Pixels are counted over the full height instead of probing a single one, because a
        // dotted line has gaps at rows that should not be fixed here. With two columns the count
        // can reach 600 for this bitmap.
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int cx : {x - 1, x})
                if (accept(image.GetRed(cx, y), image.GetGreen(cx, y), image.GetBlue(cx, y))) ++count;
        return count;
    };
    // The limits are loose enough for a red line blended with white, for example (255, 180, 180).
    // White and greys fail because their channels are equal.
    auto reddish = [](int r, int g, int b) { return r > 200 && r - g > 60 && r - b > 60; };
    // Accepts a nearly neutral tone between white and dark grey. A pixel cannot pass both filters,
    // since this one wants channel differences below 10 and the other above 60.
    auto grey = [](int r, int g, int b) { return r < 240 && r > 150 && std::abs(r - g) < 10 && std::abs(r - b) < 10; };
    struct Case {
        int keys;
        bool page, elements;
    };
    // Ctrl shows the centre line of the page, and Shift together with it adds the centre lines of
    // the elements. With no key there is neither.
    for (Case c : {Case{NoKey, false, false}, Case{Ctrl, true, false}, Case{Ctrl | Shift, true, true}}) {
        CKeys keys(c.keys);
        SMoveScene scene(true);
        scene.controller->Start();
        // A fast step far from everything: no snap.
        scene.controller->Update(Dx(30), Dx(60), TwoPixelsPerMm());
        // With no match there are no guide lines to paint, so the lines counted below are the
        // candidate lines that are shown just because the keys are held.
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
        // More than 20 pixels are required, so a few stray pixels where something else crosses the
        // column do not pass for a line.
        EXPECT_EQ(c.elements, column(image, 102, grey) > 20) << c.keys;
    }
}

TEST(DragMove, HintNamesTheKeysNotHeld) {
    wxString alt = CFormatString("%ALTKEY% Align to objects", "ALTKEY", Cap(BITMAP_KEY_ALT));
    wxString ctrl = CFormatString("%CONTROLKEY% Align to centers", "CONTROLKEY", Cap(BITMAP_KEY_CONTROL));
    wxString shift = CFormatString("%SHIFTKEY% Also align to object centers", "SHIFTKEY", Cap(BITMAP_KEY_SHIFT));
    // Fixes the outcome of the formatting itself: the placeholder between the percent signs
    // becomes the image tag of the key. The strings compared below are built in the same way.
    EXPECT_EQ("img[KEY_ALT] Align to objects", alt);
    CKeys keys(NoKey);
    SMoveScene plain;
    // The comparison is exact, including the space that follows the Alt part even when nothing
    // comes after it.
    EXPECT_EQ(alt + " ", plain.controller->GetHint()) << "no content box, no areas";
    SMoveScene page(true);
    EXPECT_EQ(alt + " " + ctrl, page.controller->GetHint());
    keys.Set(Ctrl);
    // The hint is worked out from the keys held at the moment of the call, so one controller gives
    // different texts without an Update between them. Holding Ctrl removes the Alt part too and
    // offers Shift instead.
    EXPECT_EQ(shift, page.controller->GetHint());
    keys.Set(Ctrl | Shift);
    EXPECT_EQ("", page.controller->GetHint());
    // Holding Alt alone leaves the hint empty: Ctrl is not offered then, although this scene has a
    // content box to align to.
    keys.Set(Alt);
    EXPECT_EQ("", page.controller->GetHint());
}

TEST(DragMove, UndoContract) {
    CKeys keys(Alt);
    SMoveScene scene;
    // A second selected element, so that the operation has to move and restore more than one. The
    // right edge of the whole selection is still 30, which keeps the snap arithmetic the same as
    // for the square alone.
    Rect(scene.document, SRect(0, 0, 5, 5), true);
    scene.infos = InfosOf(scene.document);
    zuvo::P<CDragMoveController> c =
        zuvo::newObj<CDragMoveController>(nullptr, scene.infos, Dx(25), Dx(25), TwoPixelsPerMm());
    ExpectUndoContract(scene.document, c, [&] {
        c->Update(Dx(30), Dx(40), TwoPixelsPerMm());
        // The last position is sent twice so that the drag ends on a slow step, and therefore on a
        // snapped position that differs from the pointer's 35.5.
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
    // Gathers the infos and makes a new controller from the present content of the document. Call
    // it again after adding or turning an element, and before Start, or the drag works with the
    // old set.
    void Init(BoxPoint point) {
        infos = InfosOf(document);
        // The press is at the bottom-right corner of the selection whichever handle is dragged.
        // The expected sizes still come out right for the other handles because the dragged edge
        // follows the pointer's own position, not its distance from the press.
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
    // The sizes come from multiplying by scale factors, so a small tolerance takes the place of
    // the exact comparison of the move tests.
    if (actual.Equal(expected, 1e-6)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToStr() << " is not " << expected.ToStr();
}

} // namespace

TEST(DragResize, CornerKeepsTheAspectRatioFromTheSmallerFactor) {
    CKeys keys(NoKey);
    SResizeScene scene(BoxPointBottomRight);
    scene.controller->Start();
    // The width factor is (130 - 10) / 100 = 1.2 and the height factor (100 - 10) / 50 = 1.8. The
    // smaller one is used for both axes, giving 120 × 60.
    EXPECT_TRUE(scene.Update(130, 100));
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 120, 60)));
    // Top left: anchored at the bottom-right corner.
    SResizeScene topLeft(BoxPointTopLeft);
    topLeft.controller->Start();
    // The fixed corner is (110, 60). The factors are (110 - 60) / 100 = 0.5 and (60 - 0) / 50 =
    // 1.2, so the size becomes 50 × 25 and the top-left corner lands on (60, 35), not under the
    // pointer.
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
    // Ctrl changes the anchor, not the factor. The factor is still measured from the opposite
    // edge, (120 - 10) / 100 = 1.1, and then applied about the centre at x 60, which gives 5 to
    // 115.
    pinned.Update(120, 35);
    EXPECT_TRUE(RectIs(pinned.selected->GetBoundingRect(), SRect(5, 10, 110, 50)));
    SResizeScene top(BoxPointTop);
    top.controller->Start();
    // The same rule on the other axis: the height becomes 60 - 0 = 60 and is laid around the
    // centre at y 35, from 5 to 65.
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
    // These positions would give widths of 5, 4, 0 and -40. A width of exactly 5 mm is already
    // refused, while the 5.5 mm tried next is accepted. A refused update leaves the element as the
    // last accepted one made it.
    for (double x : {15.0, 14.0, 10.0, -30.0}) {
        scene.Update(x, 30);
        EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), accepted)) << x;
    }
    scene.Update(15.5, 30);
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 5.5, 50)));
    // Ends the drag on a refused position, so the operation has to come from the last accepted
    // width of 5.5 and not from the last pointer position.
    scene.Update(0, 30);
    scene.controller->Finish();
    // Finish restores the original geometry, and the change takes effect once the history carries
    // out the operation.
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 100, 50)));
    zuvo::P<COperationHistory> history = zuvo::newObj<COperationHistory>();
    ASSERT_TRUE(history->Do(scene.controller->GetOperation()));
    EXPECT_TRUE(RectIs(scene.selected->GetBoundingRect(), SRect(10, 10, 5.5, 50)));

    SResizeScene never(BoxPointBottomRight);
    never.controller->Start();
    // Both factors are tiny here (0.02 and 0.04), so no update is ever accepted and there is
    // nothing to record.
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
        // One update is enough: unlike the move, a resize snaps on its first step. The pointer is
        // 1 mm short of the candidate's left edge (122) and top edge (71), so a match is within
        // reach on both axes and the handle decides which are used.
        scene.Update(121, 70);
        DragResults const& results = scene.controller->GetResults();
        ASSERT_FALSE(results.empty()) << c.point;
        bool anyX = false, anyY = false;
        // The conditional yields one of the two variables itself, so the assignment sets the flag
        // of the axis this match belongs to.
        for (zuvo::P<CDragResult> const& r : results) (IsDragInfoTypeX(r->GetType()) ? anyX : anyY) = true;
        EXPECT_EQ(c.x, anyX) << c.point;
        EXPECT_EQ(c.y, anyY) << c.point;
        // The right edge snaps to 122, so the width is 112. The rectangle is not checked for the
        // left and top handles, where the pointer lies beyond the opposite edge of the selection
        // (110 and 60), although a match is reported for them.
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
    // The infos must be gathered after the rotation is set and the two elements are added, so that
    // the drag covers all three.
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
    // Three elements with two operations each. The loop relies on this count and on the order of a
    // move at each even index followed by the resize of the same element.
    ASSERT_EQ(6, stack->GetCount());
    for (int i = 0; i < 6; i += 2) {
        COperationMove* move = dynamic_cast<COperationMove*>(stack->GetOperation(i).get());
        COperationResize* resize = dynamic_cast<COperationResize*>(stack->GetOperation(i + 1).get());
        ASSERT_NE(nullptr, move);
        ASSERT_NE(nullptr, resize);
        EXPECT_EQ(ResizeModeSize, resize->GetMode());
        // The parts have no name of their own. The compound carries the one name, "Resize", for
        // the whole drag.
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
    // The premise of the whole test: with no height, a height factor would be a division by zero.
    // The isfinite check below makes sure that no such value reaches the centre.
    ASSERT_EQ(0, before.height);
    zuvo::P<CDragInfos> infos = InfosOf(document);
    zuvo::P<CDragResizeController> c =
        zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(60), Dx(50), TwoPixelsPerMm(), BoxPointRight);
    ExpectUndoContract(document, c, [&] {
        // The pointer also moves 20 mm down, which the right handle ignores. The width becomes 80
        // - 10 = 70.
        c->Update(Dx(80), Dx(70), TwoPixelsPerMm());
        SRect after = line->GetBoundingRect();
        EXPECT_TRUE(RectIs(after, SRect(10, 50, 70, 0)));
        EXPECT_TRUE(std::isfinite(line->GetCenter().y));
    });
    // The bottom-right corner takes its factor from the width.
    line->SetSize(before.GetSize());
    line->SetCenter(before.GetCenter());
    // The line has been set back to its first geometry, 10 to 60 at y 50, and the infos are taken
    // anew to match it.
    infos = InfosOf(document);
    zuvo::P<CDragResizeController> corner =
        zuvo::newObj<CDragResizeController>(nullptr, infos, Dx(60), Dx(50), TwoPixelsPerMm(), BoxPointBottomRight);
    corner->Start();
    // The width factor is (110 - 10) / 50 = 2. The height offers no factor to compare it with, so
    // the smaller-factor rule is not applied and the pointer's y has no effect.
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
    // With neither width nor height there is no factor on any axis, so the element stays as it is
    // and no operation is made.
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
    // The Alt part appears when there is an unselected element to align to. The Ctrl part needs
    // none, since it concerns the selection's own centre.
    EXPECT_EQ(ctrl + " ", alone.controller->GetHint()) << "no candidates";
    SResizeScene scene(BoxPointRight);
    Rect(scene.document, SRect(200, 200, 5, 5));
    scene.Init(BoxPointRight);
    EXPECT_EQ(alt + " " + ctrl + " ", scene.controller->GetHint());
    keys.Set(Alt);
    // Each held key removes its own part here, unlike in the move hint, where Alt alone empties
    // the whole text.
    EXPECT_EQ(ctrl + " ", scene.controller->GetHint());
    keys.Set(Alt | Ctrl);
    EXPECT_EQ("", scene.controller->GetHint());
}
