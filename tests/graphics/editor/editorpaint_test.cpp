// The editor's painting (editor information, page-area labels, the drag
// pictures), its auto-scroll and the print preview.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/scrolbar.h>
#include <wx/file.h>
#include <wx/settings.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xrc/xmlres.h>

#include "graphics/editor/EditorFakes.h"
#include "graphics/editor/PrintPreview.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/view/DragMoveController.h"
#include "graphics/view/GraphicHandle.h"
#include "support/temp_folder.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Logs the per-element hooks.
class CHookEditor : public CEditor {
public:
    CHookEditor(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CEditor(parent, id, pos, size, style) {}
    void PaintDesignerInfos(SViewContext const& context, CGraphicElement* element) override {
        log.push_back("designer " + dynamic_cast<CStandIn*>(element)->name);
        CEditor::PaintDesignerInfos(context, element);
    }
    void PaintEditorInfos(SViewContext const& context, CGraphicElement* element) override {
        log.push_back("editor " + dynamic_cast<CStandIn*>(element)->name);
        CEditor::PaintEditorInfos(context, element);
    }
    // The test also gives this log to its elements and to a painter layer, which puts hooks,
    // elements and layer into one sequence.
    std::vector<std::string> log;
};

zuvo::P<CGraphicDocument> PageOfSize(double w, double h) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, w, h));
    return document;
}

// Adds a filled box to the document and returns it for further settings. Without a log the element
// paints silently; with one it enters its name when painted.
zuvo::P<CStandIn> ColouredBox(CGraphicDocument* document, SRect const& rect, wxColour const& colour,
                              std::vector<std::string>* log = nullptr, std::string const& name = "") {
    zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(rect, colour, log, name);
    document->Add(element);
    return element;
}

} // namespace

// ------------------------------------------------------------------ editor information

TEST(EditorPaint, InfosLabelVisibleElementsAboveTheElementsBelowTheLayers) {
    CViewFrame<CHookEditor> holder(wxSize(300, 200));
    CHookEditor* editor = holder.view;
    PixelMapping(editor, 300, 200);
    // A reference, so that clearing it below empties the very list the elements and the hooks
    // write to.
    std::vector<std::string>& log = editor->log;
    zuvo::P<CGraphicDocument> page = PageOfSize(300, 200);
    // The four boxes cover the cases: a has a content id, b has tags only, c has an id but is
    // invisible, and d is visible with neither.
    zuvo::P<CStandIn> a = ColouredBox(page, SRect(20, 20, 80, 40), *wxRED, &log, "a");
    a->SetContentId("$title");
    zuvo::P<CStandIn> b = ColouredBox(page, SRect(150, 20, 80, 40), *wxRED, &log, "b");
    b->SetTag("front");
    b->SetTag("back");
    zuvo::P<CStandIn> c = ColouredBox(page, SRect(20, 120, 80, 40), *wxRED, &log, "c");
    c->SetContentId("$items");
    c->SetVisible(false);
    zuvo::P<CStandIn> d = ColouredBox(page, SRect(150, 120, 80, 40), *wxRED, &log, "d");
    editor->SetGraphicDocument(page);
    editor->AddPainterLayer(2, zuvo::newObj<CLogPainter>(&log, "above"));

    wxImage off = PaintedImage(editor);
    EXPECT_TRUE(Near(off, 20, 20, *wxRED));
    // With the information switched off no hook runs: the three visible elements are painted in
    // page order, then the layer.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d", "above"}), log);

    log.clear();
    editor->SetShowEditorInfos(true);
    wxImage on = PaintedImage(editor);
    // All elements are painted first, then the hooks run element by element, then the layer. The
    // invisible c gets no painting and no designer hook, yet its editor hook is still called.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d", "designer a", "editor a", "designer b", "editor b",
                                        "editor c", "designer d", "editor d", "above"}),
              log);
    // The label's black frame at the element's top-left corner.
    EXPECT_TRUE(Near(on, 20, 20, *wxBLACK, 40));
    EXPECT_TRUE(Near(on, 150, 20, *wxBLACK, 40));
    EXPECT_TRUE(Near(on, 150, 120, *wxRED)) << "no content id, no tags: no label";
    // "front" was set first but comes second, so the text does not follow the order of setting.
    EXPECT_EQ("back,front", b->GetTagsInfo());
}

TEST(EditorPaint, LabelOfARotatedElementSitsOnItsRotatedBox) {
    CViewFrame<CEditor> holder(wxSize(300, 200));
    CEditor* editor = holder.view;
    PixelMapping(editor, 300, 200);
    zuvo::P<CGraphicDocument> page = PageOfSize(300, 200);
    zuvo::P<CStandIn> a = ColouredBox(page, SRect(100, 80, 80, 20), *wxRED);
    a->SetContentId("$title");
    a->SetRotation(90);
    editor->SetGraphicDocument(page);
    editor->SetShowEditorInfos(true);
    wxImage image = PaintedImage(editor);
    // The rotated box is 20 wide and 80 high about (140, 90).
    EXPECT_TRUE(Near(image, 130, 50, *wxBLACK, 40));
}

TEST(EditorPaint, AreaLabelPlacement) {
    struct Case {
        SRect area;
        wxSize text;
        int placement;
    };
    // For a text of 60 x 12 the tall area gives 2, the wide one 1, and those too small give 0. The
    // limits lie close together: a width of 64 is not enough for a level label and 65 is, with a
    // height of 17 still sufficing. In the last case 12 is no more than the text's own height, so
    // an upright label does not fit either.
    for (Case c : {Case{SRect(0, 0, 30, 200), wxSize(60, 12), 2}, Case{SRect(0, 0, 20, 10), wxSize(60, 12), 0},
                   Case{SRect(0, 0, 200, 30), wxSize(60, 12), 1}, Case{SRect(0, 0, 64, 30), wxSize(60, 12), 0},
                   Case{SRect(0, 0, 65, 17), wxSize(60, 12), 1}, Case{SRect(0, 0, 12, 200), wxSize(60, 12), 0}})
        EXPECT_EQ(c.placement, CEditor::GetAreaLabelPlacement(c.area, c.text)) << c.area.width << "x" << c.area.height;
}

TEST(EditorPaint, AreaLabelsAreGreyAndSkipTheBackground) {
    CViewFrame<CEditor> holder(wxSize(300, 240));
    CEditor* editor = holder.view;
    PixelMapping(editor, 300, 240);
    // White at both ends, so that any darker grey found below was painted on top of it.
    editor->SetBackgroundGradient(SGradient(*wxWHITE, *wxWHITE, GradientTypeLinear));
    editor->SetGraphicDocument(PageOfSize(300, 240));
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    // The hint is the text of the label; the tag "background" is what excludes an area.
    auto area = [&](SRect rect, wxString hint, bool background) {
        zuvo::P<CGraphicHotspot> spot = zuvo::newObj<CGraphicHotspot>(rect);
        spot->SetHint(hint);
        if (background) spot->SetTag("background");
        areas->Add(spot);
    };
    area(SRect(10, 10, 30, 200), "Spine text", false);
    area(SRect(60, 10, 200, 60), "Front", false);
    area(SRect(60, 100, 200, 60), "Background", true);
    editor->SetGraphicAreas(areas);
    wxImage image = PaintedImage(editor);
    // Counts the pixels darker than 200 whose red and green are equal, in a rectangle that leaves
    // out x1 and y1. The rectangles below stay two pixels inside the sides of their areas.
    auto greyIn = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.GetRed(x, y) < 200 && image.GetRed(x, y) == image.GetGreen(x, y)) ++count;
        return count;
    };
    EXPECT_GT(greyIn(12, 100, 38, 208), 0) << "upright label in the tall area";
    EXPECT_EQ(0, greyIn(12, 12, 38, 60)) << "an upright label reads upwards from the bottom";
    EXPECT_GT(greyIn(62, 40, 258, 68), 0) << "centred at the bottom of the wide area";
    EXPECT_EQ(0, greyIn(62, 102, 258, 158)) << "background areas get no label";
}

TEST(EditorPaint, AFrameRunsRoundThePageWhileTheEditorHasTheKeyboard) {
    CViewFrame<CEditor> holder(wxSize(300, 240));
    CEditor* editor = holder.view;
    PixelMapping(editor, 300, 240);
    editor->SetBackgroundGradient(SGradient(*wxWHITE, *wxWHITE, GradientTypeLinear));
    editor->SetGraphicDocument(PageOfSize(300, 240));
    // Something else that can take the focus, placed at y = 250 and so clear of the editor's
    // height of 240.
    wxButton* other = new wxButton(holder.panel, wxID_ANY, "Other", wxPoint(0, 250));
    wxColour const highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Points on each side of the page area, and one inside it.
    auto frameShown = [&] {
        wxImage const image = PaintedImage(editor);
        // Each point is one pixel in from an edge: column 298 of 0 to 299 and row 238 of 0 to 239.
        for (wxPoint at : {wxPoint(1, 120), wxPoint(150, 1), wxPoint(298, 120), wxPoint(150, 238)})
            if (!Near(image, at.x, at.y, highlight)) return false;
        return true;
    };
    other->SetFocus();
    EXPECT_FALSE(frameShown());
    editor->SetFocus();
    EXPECT_TRUE(frameShown());
    // The frame must leave the inside of the page alone.
    EXPECT_TRUE(Near(PaintedImage(editor), 150, 120, *wxWHITE));
    // Checked again after the focus was there, so that a frame once painted is also seen to go.
    other->SetFocus();
    EXPECT_FALSE(frameShown());
}

// ------------------------------------------------------------------ auto-scroll

namespace {

// An editor with an enlarged page and a horizontal scroll bar whose values the tests set
// themselves. The arrow pictures are added to the skin before any hint rectangle is asked for.
struct SScrollScene {
    SScrollScene() : holder(wxSize(400, 300)) {
        for (char const* name : {"arrows_left.png", "arrows_top.png", "arrows_right.png", "arrows_bottom.png"})
            skin.AddPng(name, 32, 32);
        editor = holder.view;
        editor->SetGraphicDocument(PageOfSize(800, 600));
        editor->SetScrollBars(ScrollBarsBoth);
        editor->SetZoom(3.0);
        editor->UpdateScrollData();
        bar = editor->GetHorizontalScrollBar();
        // Shown and enabled by hand, since a disabled bar shows no hint whatever its position.
        bar->Show(true);
        bar->Enable(true);
    }
    // Thumb 100 and range 1000, so the position runs from 0 to 1000 - 100 = 900.
    void Set(int position) { bar->SetScrollbar(position, 100, 1000, 100, false); }
    wxPoint CentreOf(SideType side) {
        SRect r = editor->GetScrollingHintRect(side);
        return wxPoint(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    }
    // Declared before the window, so the skin folder is still there while the editor is destroyed.
    CSkinFolder skin;
    CViewFrame<CEditor> holder;
    CEditor* editor;
    wxScrollBar* bar;
};

} // namespace

TEST(EditorAutoScroll, HintsShowBeyondTenUnits) {
    SScrollScene scene;
    // The limit itself does not count: 10 shows no hint and 11 does.
    scene.Set(10);
    EXPECT_FALSE(scene.editor->IsScrollingHintVisible(SideTypeLeft));
    scene.Set(11);
    EXPECT_TRUE(scene.editor->IsScrollingHintVisible(SideTypeLeft));
    scene.Set(890);  // 890 + 100 = 990, not below 1000 - 10
    EXPECT_FALSE(scene.editor->IsScrollingHintVisible(SideTypeRight));
    // One less on the other side: 889 + 100 = 989 is below 990.
    scene.Set(889);
    EXPECT_TRUE(scene.editor->IsScrollingHintVisible(SideTypeRight));
    // A value that is no side is answered with false.
    EXPECT_FALSE(scene.editor->IsScrollingHintVisible(static_cast<SideType>(7)));
    // The position is still 889, far beyond ten, so here it is the disabled bar that hides the
    // hint.
    scene.bar->Enable(false);
    EXPECT_FALSE(scene.editor->IsScrollingHintVisible(SideTypeLeft));
}

TEST(EditorAutoScroll, AHintTextLiftsTheBottomHint) {
    SScrollScene scene;
    // Both rectangles are taken before the hint text is set, as the values to compare with.
    SRect bottom = scene.editor->GetScrollingHintRect(SideTypeBottom);
    SRect right = scene.editor->GetScrollingHintRect(SideTypeRight);
    EXPECT_GT(bottom.width, 0);
    scene.editor->SetHint("dragging");
    EXPECT_DOUBLE_EQ(bottom.y - 22, scene.editor->GetScrollingHintRect(SideTypeBottom).y);
    // Half of the 22 lost at the bottom, as for a hint centred in the height that remains.
    EXPECT_DOUBLE_EQ(right.y - 11, scene.editor->GetScrollingHintRect(SideTypeRight).y);
    // A value that is no side gives an empty rectangle.
    EXPECT_DOUBLE_EQ(0, scene.editor->GetScrollingHintRect(static_cast<SideType>(4)).width);
}

TEST(EditorAutoScroll, SpeedsGrowWhileResting) {
    SScrollScene scene;
    struct Case {
        SideType side;
        std::vector<int> steps;
    };
    // The steps fit a speed that starts at 0.5, grows by 0.5 a tick and stops at 5, with the new
    // position cut to a whole number. To the right, 450 + 0.5 gives 450, a step of 0, and then 450
    // + 1 gives 451. To the left, 450 - 0.5 gives 449, already a step of 1, and 449 - 1 gives 448.
    // So the two lists differ although the speeds are the same.
    for (Case c : {Case{SideTypeRight, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5}},
                   Case{SideTypeLeft, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5}}}) {
        // From the middle the twelve steps add up to 35 or 40 units, so the bar stays well away
        // from its ends and the hint remains visible throughout.
        scene.Set(450);
        wxPoint at = scene.CentreOf(c.side);
        std::vector<int> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            int before = scene.bar->GetThumbPosition();
            scene.editor->AutoScrollStep(at);
            // The position falls when scrolling to the left, so the size of the step is compared.
            steps.push_back(std::abs(scene.bar->GetThumbPosition() - before));
        }
        EXPECT_EQ(c.steps, steps) << c.side;
        // Leaving resets the speed; coming back starts again at 0.5.
        scene.editor->AutoScrollStep(wxPoint(200, 150));
        EXPECT_EQ(0, scene.editor->GetScrollSpeed(c.side));
        scene.editor->AutoScrollStep(at);
        EXPECT_EQ(0.5, scene.editor->GetScrollSpeed(c.side));
        // Leaves the hint again, so that no speed is carried into the next case.
        scene.editor->AutoScrollStep(wxPoint(200, 150));
    }
    // Without the capability the timer does nothing.
    scene.Set(450);
    scene.editor->RemoveCaps(CAP_AUTO_SCROLL);
    // Never started; it only serves as the source that the event needs.
    wxTimer timer;
    wxTimerEvent tick(timer);
    scene.editor->OnDragTimer(tick);
    EXPECT_EQ(450, scene.bar->GetThumbPosition());
}

// ------------------------------------------------------------------ drag pictures

TEST(EditorDragPictures, MoveIsTranslucentResizeOpaqueVisibilityKept) {
    CViewFrame<CEditor> holder(wxSize(300, 200));
    CEditor* editor = holder.view;
    PixelMapping(editor, 300, 200);
    zuvo::P<CGraphicDocument> page = PageOfSize(300, 200);
    zuvo::P<CStandIn> a = ColouredBox(page, SRect(20, 20, 60, 40), *wxRED);
    zuvo::P<CStandIn> hidden = ColouredBox(page, SRect(120, 20, 60, 40), *wxGREEN);
    // Selected and dragged with a all the same, to see that a drag does not make it visible.
    hidden->SetVisible(false);
    zuvo::P<CStandIn> rest = ColouredBox(page, SRect(200, 120, 60, 40), *wxBLUE);
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, false);
    editor->AddSelection(hidden, true);

    // The start point (50, 40) is the centre of a.
    editor->BeginDrag(zuvo::newObj<CDragMoveController>(editor->GetHandle(BoxPointCenter).get(),
                                                        editor->CreateDragInfos().get(), 50, 40, editor->GetMatrix()),
                      50, 40);
    wxImage frame = PaintedImage(editor);
    ASSERT_NE(nullptr, editor->GetDragBuffer());
    ASSERT_NE(nullptr, editor->GetDragBitmap());
    ASSERT_FALSE(editor->GetDragDocument().isNull());
    // The invisible element is part of the drag document too, so the count is two and not one.
    EXPECT_EQ(2, editor->GetDragDocument()->GetItemCount());
    EXPECT_TRUE(a->GetVisible());
    EXPECT_FALSE(hidden->GetVisible());
    wxImage picture = editor->GetDragBitmap()->ConvertToImage();
    ASSERT_TRUE(picture.HasAlpha());
    // The selection spans x from 20 to 180. A quarter of the way across is about 60, inside a,
    // while the middle at 100 would fall into the gap between the two boxes.
    EXPECT_EQ(200, picture.GetAlpha(picture.GetWidth() / 4, picture.GetHeight() / 2));
    // The buffer shows the page without the dragged elements.
    wxImage buffer = editor->GetDragBuffer()->ConvertToImage();
    EXPECT_FALSE(Near(buffer, 50, 40, *wxRED, 30));
    EXPECT_TRUE(Near(buffer, 230, 140, *wxBLUE));
    // In the frame the red element shows through, blended.
    EXPECT_FALSE(Near(frame, 50, 40, *wxRED, 2));
    // At an alpha of 200 the red alone brings 255 x 200 / 255 = 200, so the value is above 150
    // whatever lies below.
    EXPECT_GT(frame.GetRed(50, 40), 150);
    EXPECT_TRUE(saveTestOutput(frame, "graphics/editor", "move-drag"));
    // Cancelling must also give up the buffer, the bitmap and the drag document, which the next
    // drag relies on to start afresh.
    editor->EndDrag(true);
    EXPECT_EQ(nullptr, editor->GetDragBuffer());
    EXPECT_EQ(nullptr, editor->GetDragBitmap());
    EXPECT_TRUE(editor->GetDragDocument().isNull());
    EXPECT_FALSE(editor->GetDragTimer()->IsRunning());

    // This controller comes from the handle itself. (180, 60) is the bottom-right corner of the
    // selection, where that handle lies.
    zuvo::P<CDragController> resize(zuvo::PT<CDragController>(
        editor->GetHandle(BoxPointBottomRight)
            ->GetDragController(editor->CreateDragInfos().get(), 180, 60, editor->GetMatrix()),
        zuvo::CAdoptRef()));
    ASSERT_FALSE(resize.isNull());
    editor->BeginDrag(resize.get(), 180, 60);
    frame = PaintedImage(editor);
    EXPECT_NE(nullptr, editor->GetDragBuffer());
    // No picture this time: a resize changes the elements' shape, so they are painted anew over
    // the buffer.
    EXPECT_EQ(nullptr, editor->GetDragBitmap());
    EXPECT_TRUE(Near(frame, 50, 40, *wxRED)) << "resized elements are painted opaque";
    EXPECT_FALSE(hidden->GetVisible());
    // Cancelled, so the rotation starts from the original boxes.
    editor->EndDrag(true);
    // A rotate drag repaints the elements opaque too.
    zuvo::P<CDragController> rotate(zuvo::PT<CDragController>(
        editor->GetRotateHandle()->GetDragController(editor->CreateDragInfos().get(), 150, 60, editor->GetMatrix()),
        zuvo::CAdoptRef()));
    ASSERT_FALSE(rotate.isNull());
    editor->BeginDrag(rotate.get(), 150, 60);
    frame = PaintedImage(editor);
    EXPECT_NE(nullptr, editor->GetDragBuffer());
    EXPECT_EQ(nullptr, editor->GetDragBitmap());
    EXPECT_TRUE(Near(frame, 50, 40, *wxRED)) << "rotated elements are painted opaque";
    editor->EndDrag(true);
    EXPECT_FALSE(hidden->GetVisible());
    EXPECT_TRUE(a->GetVisible());
    // Three cancelled drags must leave no undo step behind.
    EXPECT_FALSE(editor->UndoAvailable());
}

TEST(EditorDragPictures, TheSelectionScreenshot) {
    CPointerLock lock;
    CViewFrame<CEditor> holder(wxSize(300, 200));
    CEditor* editor = holder.view;
    PixelMapping(editor, 300, 200);
    zuvo::P<CGraphicDocument> page = PageOfSize(200, 150);
    zuvo::P<CStandIn> a = ColouredBox(page, SRect(40, 40, 80, 50), *wxRED);
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, true);
    wxImage image = PaintedImage(editor);
    EXPECT_TRUE(saveTestOutput(image, "graphics/editor", "editor-selection"));
    // Handle interiors are white.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
        SPoint p = editor->GetMatrix() * editor->GetHandle(static_cast<BoxPoint>(i))->GetCenter();
        // The tolerance is 0 here, so the centre of a handle has to be pure white. Index 4 is not
        // among those checked.
        EXPECT_TRUE(Near(image, static_cast<int>(p.x), static_cast<int>(p.y), *wxWHITE, 0)) << i;
    }
    // The uncovered background: 8 × 8 squares in the two colours.
    wxColour light(218, 235, 253);
    wxColour dark(173, 206, 237);
    // (250, 160) lies beyond the page, which measures 200 x 150.
    int const x = 250;
    int const y = 160;
    // Either colour is accepted at this point; the checks that follow go by the one found.
    bool first = Near(image, x, y, light) || Near(image, x, y, dark);
    EXPECT_TRUE(first);
    wxColour here(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    wxColour other = here == light ? dark : light;
    // The left edge of the square: 250 / 8 is 31 in whole numbers, and 31 x 8 = 248. The square
    // therefore runs to 255 and the other colour begins at 256.
    int const sx = (x / 8) * 8;
    EXPECT_TRUE(Near(image, sx + 8, y, other));
    EXPECT_TRUE(Near(image, sx + 7, y, here));
}

// ------------------------------------------------------------------ print preview

TEST(PrintPreview, ReadOnlyWithItsOwnTargetAndBackground) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(40, 40), wxSize(300, 240));
    CPrintPreview* preview = new CPrintPreview(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
    frame->Show();
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    EXPECT_TRUE(preview->GetReadOnly());
    // Set to another target on purpose: the context below must still come out as print preview.
    preview->SetViewTarget(ViewTargetEditorDesign);
    // No device context is needed, as nothing is painted with this one.
    SViewContext context(nullptr, preview);
    preview->UpdateViewContext(&context);
    EXPECT_EQ(ViewTargetPrintPreview, context.viewTarget);
    EXPECT_EQ(4, preview->GetMargin(SideTypeTop));

    int const w = 200;
    int const h = 150;
    wxBitmap bitmap(w, h, 24);
    {
        // The block ends the memory DC, which releases the bitmap before it is converted to an
        // image.
        wxMemoryDC dc(bitmap);
        // Starts from black, so that places the background painting leaves out would show.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        SViewContext paint(&dc, preview);
        preview->PaintBackground(paint, w, h);
    }
    wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(saveTestOutput(image, "graphics/editor", "print-preview"));
    wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxColour frameColour = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    SGradient gradient = preview->GetBackgroundGradient();
    // With the top margin of 4 the band and the line lie under the gradient,
    // which runs upwards from y = 0: its end colour at the top.
    EXPECT_TRUE(Near(image, 100, 1, gradient.end, 6));
    EXPECT_TRUE(Near(image, 100, h - 2, gradient.start, 6));
    // One point on each outermost row and column, for the frame of one pixel.
    for (wxPoint p : {wxPoint(0, 50), wxPoint(w - 1, 50), wxPoint(100, 0), wxPoint(100, h - 1)})
        EXPECT_TRUE(Near(image, p.x, p.y, frameColour)) << p.x << "," << p.y;

    // A top margin of 12: band rows 1 to 6, the grey line at 7, the gradient from 8.
    preview->SetMargin(SideTypeTop, 12);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        SViewContext paint(&dc, preview);
        preview->PaintBackground(paint, w, h);
    }
    image = bitmap.ConvertToImage();
    // Row 0 belongs to the frame, so the band is checked from row 1.
    for (int y = 1; y < 7; ++y) EXPECT_TRUE(Near(image, 100, y, face)) << y;
    EXPECT_TRUE(Near(image, 100, 7, wxColour(150, 150, 150)));
    EXPECT_TRUE(Near(image, 100, 9, gradient.end, 6));
    // Destroying the frame destroys its child windows, the preview among them.
    delete frame;
}

TEST(PrintPreview, TwoStepAndXrcCreationMakeItReadOnly) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "preview");
    CPrintPreview* preview = new CPrintPreview();
    // The plain constructor leaves it writable; Create is what makes the preview read-only.
    EXPECT_FALSE(preview->GetReadOnly());
    ASSERT_TRUE(preview->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 80)));
    EXPECT_TRUE(preview->GetReadOnly());

    wxXmlResource resource(wxXRC_NO_SUBCLASSING);
    // This resource knows just these two handlers, enough for the panel and the preview in the
    // text below. It owns them and deletes them itself.
    resource.AddHandler(new wxPanelXmlHandler());
    resource.AddHandler(new CPrintPreviewXmlHandler());
    char const* xrc = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="page">
    <object class="CPrintPreview" name="preview"><size>120,90</size></object>
  </object>
</resource>)";
    testsupport::CTempFolder const scratch("preview-xrc");
    wxString const path = wxString::FromUTF8(scratch.path() + "/resource.xrc");
    {
        // The block closes the file, so its whole content is written before it is loaded.
        wxFile file(path, wxFile::write);
        file.Write(xrc);
    }
    ASSERT_TRUE(resource.Load(path));
    wxPanel* panel = resource.LoadPanel(frame, "page");
    ASSERT_NE(nullptr, panel);
    // XRCID turns the name from the resource into the window's id. The cast gives null if another
    // class was created under that name.
    CPrintPreview* loaded = dynamic_cast<CPrintPreview*>(panel->FindWindow(XRCID("preview")));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->GetReadOnly());
    EXPECT_TRUE(loaded->IsConstructed());
    // Takes both previews with it: the first is a child of the frame, the loaded one sits in the
    // panel.
    delete frame;
}
