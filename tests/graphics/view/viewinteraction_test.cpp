// The canvas view's interaction (hit tests, the mouse-over set, object hooks,
// cursors), its commands, the on-canvas controls and the document button.
#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "graphics/elements/Tags.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/ButtonDocument.h"
#include "graphics/view/ViewFakes.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Records its repaints and the object hooks.
class CHookView : public CView {
public:
    CHookView(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CView(parent, id, pos, size, style) {}
    // Counts requests, not paints: wxWidgets may merge several refreshes into one paint event. It
    // still forwards to the base, so the window is invalidated as usual.
    void Refresh(bool erase = true, wxRect const* rect = nullptr) override {
        ++refreshes;
        CView::Refresh(erase, rect);
    }
    // The three hooks record the call and do not pass it on to CView. The object is null when the
    // press met nothing, and that entry is kept too.
    void OnObjectMouseDown(wxMouseEvent&, CGraphicBase* object) override { hooks.push_back({"down", object}); }
    void OnObjectDblClick(wxMouseEvent&, CGraphicBase* object) override { hooks.push_back({"double", object}); }
    void OnObjectMouseEnter(wxMouseEvent&, CGraphicBase* object) override { hooks.push_back({"enter", object}); }

    int refreshes = 0;
    // Raw pointers, used by the tests for identity comparison; the test's own zuvo::P keeps each
    // element alive while it compares.
    std::vector<std::pair<std::string, CGraphicBase*>> hooks;
};

zuvo::P<CGraphicDocument> Document() {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 200, 100));
    return document;
}

// Elements added later lie above earlier ones, so the order of calls decides which one a hit test
// meets first. The returned pointer lets a test change states or tags after the element is in the
// document.
zuvo::P<CStandIn> Element(CGraphicDocument* document, SRect const& rect) {
    zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(rect, *wxRED);
    document->Add(element);
    return element;
}

// The default cursor of -1 stands for no cursor of its own: the view then shows the standard
// arrow.
zuvo::P<CStandInControl> Control(CGraphicControls* controls, SRect const& rect, int cursor = -1) {
    zuvo::P<CStandInControl> control = zuvo::newObj<CStandInControl>(rect, cursor);
    controls->Add(control);
    return control;
}

// Document coordinates are device pixels, the matrix made before any paint.
void PixelMatrix(CView* view) {
    PixelMapping(view);
    view->UpdateMatrix();
}

// A context without a device context is enough for hit tests, which need the view's mapping but
// draw nothing. Call it after PixelMatrix, so that the matrix it takes over is already made.
SViewContext ContextOf(CView* view) {
    SViewContext context(nullptr, view);
    view->UpdateViewContext(&context);
    return context;
}

// ------------------------------------------------------------------ hit tests

TEST(CanvasViewInteraction, SearchOrderOfTheLayers) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    zuvo::P<CGraphicDocument> own = Document();
    view->SetGraphicDocument(own);
    PixelMatrix(view);
    // All six objects share this rectangle, so the point (15, 15) lies in each of them and the
    // layer alone decides which one is found.
    SRect const spot(10, 10, 20, 20);

    zuvo::P<CGraphicDocument> negativeFirst = Document();
    zuvo::P<CGraphicDocument> negativeSecond = Document();
    zuvo::P<CGraphicControls> zeroControls = zuvo::newObj<CGraphicControls>();
    zuvo::P<CGraphicControls> oneControls = zuvo::newObj<CGraphicControls>();
    zuvo::P<CGraphicDocument> zeroLater = Document();
    // The layers are added out of numeric order on purpose. Among those at 0 and above, the last
    // added is searched first: the graphic layer at 0 comes before the controls at 1. The view's
    // own document follows, then the layers with negative numbers.
    view->AddGraphicLayer(-1, negativeFirst);
    view->AddControlLayer(0, zeroControls);
    view->AddControlLayer(1, oneControls);
    view->AddGraphicLayer(-2, negativeSecond);
    view->AddGraphicLayer(0, zeroLater);
    // A painter holds no elements, so this layer must not show up in the search, although it has
    // the highest number.
    view->AddPainterLayer(3, zuvo::newObj<CLogPainter>(nullptr, "painter"));

    // In the expected order of the search.
    std::vector<zuvo::P<CGraphicBase>> objects = {
        Element(zeroLater, spot), Control(oneControls, spot), Control(zeroControls, spot),
        Element(own, spot),       Element(negativeFirst, spot), Element(negativeSecond, spot)};
    SViewContext context = ContextOf(view);
    // Each turn finds the topmost object still in the mask and then takes it out, which uncovers
    // the next layer. States 2 share no bit with the mask 17 (16 + 1), so the object is passed
    // over while it stays in place.
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].get(), view->GetObjectAtView(15, 15, context, 17).get()) << i;
        // Out of the mask from now on.
        objects[i]->SetStates(2);
    }
    EXPECT_TRUE(view->GetObjectAtView(15, 15, context, 17).isNull());
    // Here the mask fits all six objects but the point lies outside their rectangle, which ends at
    // 30.
    EXPECT_TRUE(view->GetObjectAtView(100, 90, context, 2).isNull());
    // With mask 2 the first object is found again: the loop changed its states, not its place in
    // the search.
    EXPECT_EQ(objects[0].get(), view->GetObjectAtView(15, 15, context, 2).get());
}

TEST(CanvasViewInteraction, TransparentHitElementsLetTheOneBelowThrough) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    zuvo::P<CGraphicDocument> own = Document();
    view->SetGraphicDocument(own);
    PixelMatrix(view);
    // The lower element spans 10 to 40 and the upper 20 to 50 both ways. So (25, 25) lies in both,
    // and (45, 45) in the upper one alone.
    zuvo::P<CStandIn> lower = Element(own, SRect(10, 10, 30, 30));
    zuvo::P<CStandIn> upper = Element(own, SRect(20, 20, 30, 30));
    upper->transparent = true;
    SViewContext context = ContextOf(view);
    // Without the tag the pixel is not asked.
    EXPECT_EQ(upper.get(), view->GetObjectAtView(25, 25, context, 17).get());
    upper->SetTag(sTag_Transparent_Hit);
    EXPECT_EQ(lower.get(), view->GetObjectAtView(25, 25, context, 17).get());
    // The upper element is the one at this point; as it lets the hit through and nothing lies
    // below, the result is null.
    EXPECT_TRUE(view->GetObjectAtView(45, 45, context, 17).isNull());
    // The tag remains set. It makes the search ask the element about the pixel, and an opaque
    // answer is a hit again.
    upper->transparent = false;
    EXPECT_EQ(upper.get(), view->GetObjectAtView(25, 25, context, 17).get());
}

TEST(CanvasViewInteraction, MouseOverSetFollowsEachObjectsOwnArea) {
    CViewFrame<CHookView> holder(wxSize(200, 100));
    CHookView* view = holder.view;
    zuvo::P<CGraphicDocument> own = Document();
    view->SetGraphicDocument(own);
    PixelMatrix(view);
    // The lower element spans 10 to 40 and the upper 30 to 60, so they overlap from 30 to 40. The
    // motions below go through the lower one, the overlap, the upper one and finally empty ground.
    zuvo::P<CStandIn> lower = Element(own, SRect(10, 10, 30, 30));
    zuvo::P<CStandIn> upper = Element(own, SRect(30, 30, 30, 30));
    auto set = [view] {
        std::vector<CGraphicBase*> members;
        for (auto const& member : view->GetMouseOverObjects()) members.push_back(member.get());
        return members;
    };

    // Setting up the document and its elements may have asked for repaints already; counting
    // starts here.
    view->refreshes = 0;
    SendMouse(view, wxEVT_MOTION, 15, 15);
    EXPECT_EQ((std::vector<CGraphicBase*>{lower.get()}), set());
    EXPECT_TRUE(lower->GetMouseOver());
    EXPECT_EQ(1, view->refreshes);
    // Moving within it changes nothing and repaints nothing.
    SendMouse(view, wxEVT_MOTION, 18, 18);
    EXPECT_EQ(1, view->refreshes);
    // Into the overlap: the upper one joins, the lower one stays.
    SendMouse(view, wxEVT_MOTION, 35, 35);
    // The doubled parentheses keep the preprocessor from taking the comma in the braces as a
    // separator of macro arguments.
    EXPECT_EQ((std::vector<CGraphicBase*>{lower.get(), upper.get()}), set());
    EXPECT_TRUE(lower->GetMouseOver());
    EXPECT_TRUE(upper->GetMouseOver());
    EXPECT_EQ(2, view->refreshes);
    // Exactly two entries after three motions: the lower element was entered once and not again
    // while the pointer stayed in it, so the second entry belongs to the upper one.
    ASSERT_EQ(2u, view->hooks.size());
    EXPECT_EQ((std::pair<std::string, CGraphicBase*>("enter", upper.get())), view->hooks[1]);
    // Out of the lower one only.
    SendMouse(view, wxEVT_MOTION, 50, 50);
    EXPECT_EQ((std::vector<CGraphicBase*>{upper.get()}), set());
    EXPECT_FALSE(lower->GetMouseOver());
    // Leaving an object costs one repaint, just as entering one does.
    EXPECT_EQ(3, view->refreshes);
    SendMouse(view, wxEVT_MOTION, 150, 90);
    EXPECT_TRUE(set().empty());
    EXPECT_FALSE(upper->GetMouseOver());
    // The position is recorded even where the pointer is over no object.
    EXPECT_EQ(150, view->GetLastMousePosition().x);
    EXPECT_EQ(90, view->GetLastMousePosition().y);
}

TEST(CanvasViewInteraction, LeavingTheWindow) {
    CViewFrame<CHookView> holder(wxSize(200, 100));
    CHookView* view = holder.view;
    zuvo::P<CGraphicDocument> own = Document();
    view->SetGraphicDocument(own);
    PixelMatrix(view);
    zuvo::P<CStandIn> element = Element(own, SRect(0, 0, 30, 30));

    // At x 0 the position stays, nothing to repaint.
    SendMouse(view, wxEVT_MOTION, 0, 50);
    // The motion before may have asked for a repaint, which must not count for the leaving.
    view->refreshes = 0;
    SendMouse(view, wxEVT_LEAVE_WINDOW, 0, 50);
    EXPECT_EQ(0, view->GetLastMousePosition().x);
    // The y of 50 is the telling value: had the position been reset to (0, 0), x would look the
    // same.
    EXPECT_EQ(50, view->GetLastMousePosition().y);
    EXPECT_EQ(0, view->refreshes);

    SendMouse(view, wxEVT_MOTION, 3, 5);
    EXPECT_TRUE(element->GetMouseOver());
    view->refreshes = 0;
    SendMouse(view, wxEVT_LEAVE_WINDOW, 3, 5);
    // With x at 3 the leaving takes the other path: the position goes back to (0, 0), the
    // mouse-over set is emptied, the element loses its flag, and one repaint covers it all.
    EXPECT_EQ(0, view->GetLastMousePosition().x);
    EXPECT_EQ(0, view->GetLastMousePosition().y);
    EXPECT_FALSE(element->GetMouseOver());
    EXPECT_TRUE(view->GetMouseOverObjects().empty());
    EXPECT_EQ(1, view->refreshes);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
}

TEST(CanvasViewInteraction, PressesReachTheHooks) {
    CViewFrame<CHookView> holder(wxSize(200, 100));
    CHookView* view = holder.view;
    // Without a document nothing is asked.
    SendMouse(view, wxEVT_LEFT_DOWN, 15, 15);
    SendMouse(view, wxEVT_LEFT_DCLICK, 15, 15);
    EXPECT_TRUE(view->hooks.empty());

    zuvo::P<CGraphicDocument> own = Document();
    view->SetGraphicDocument(own);
    PixelMatrix(view);
    zuvo::P<CStandIn> element = Element(own, SRect(10, 10, 20, 20));
    // A press beside the element still calls the hook, with a null object. An override of the hook
    // has to expect that.
    SendMouse(view, wxEVT_LEFT_DOWN, 150, 80);
    SendMouse(view, wxEVT_RIGHT_DOWN, 15, 15);
    SendMouse(view, wxEVT_LEFT_DCLICK, 15, 15);
    SendMouse(view, wxEVT_LEFT_UP, 15, 15);
    typedef std::pair<std::string, CGraphicBase*> H;
    // Four events give three entries: left and right presses share the mouse-down hook, the double
    // click has its own, and the release calls none of those recorded here.
    EXPECT_EQ((std::vector<H>{H("down", nullptr), H("down", element.get()), H("double", element.get())}),
              view->hooks);
}

TEST(CanvasViewInteraction, CursorsOfTheObjects) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    view->SetGraphicDocument(Document());
    PixelMatrix(view);
    CSkinManager* skin = CSkinManager::getGlobalInstance();
    struct SCase {
        int id;
        wxStockCursor stock;
    };
    for (SCase const& c : {SCase{20, wxCURSOR_SIZENWSE}, SCase{18, wxCURSOR_SIZENESW}, SCase{21, wxCURSOR_SIZEWE},
                           SCase{19, wxCURSOR_SIZENS}, SCase{6, wxCURSOR_HAND}}) {
        // The ids are stored as plain numbers and used as wxStockCursor values, so this stops the
        // test if the enumeration of the wxWidgets in use numbers them differently.
        ASSERT_EQ(c.id, static_cast<int>(c.stock));
        zuvo::P<CStandInControl> control = zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), c.id);
        view->OnObjectUpdateCusor(control);
        wxCursor* expected = skin->GetStockCursor(c.stock);
        ASSERT_NE(nullptr, expected) << c.id;
        // IsSameAs compares the shared data behind the two wxCursor objects, not their looks, so
        // the view must have taken the skin's own cursor.
        EXPECT_TRUE(view->GetCursor().IsSameAs(*expected)) << c.id;
        // Rules out that the skin handed back the standard arrow, in which case the check above
        // would prove nothing.
        EXPECT_FALSE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR)) << c.id;
    }
    zuvo::P<CStandInControl> arrow = zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), -1);
    view->OnObjectUpdateCusor(arrow);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
    view->OnObjectUpdateCusor(nullptr);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));

    // Through the mouse: a hand over a control, the arrow beside it.
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    Control(controls, SRect(50, 50, 10, 10), 6);
    view->AddControlLayer(1, controls);
    // The control spans 50 to 60 both ways, so (55, 55) is over it and the next motion is well
    // clear of it.
    SendMouse(view, wxEVT_MOTION, 55, 55);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*skin->GetStockCursor(6)));
    SendMouse(view, wxEVT_MOTION, 150, 20);
    EXPECT_TRUE(view->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
}

// ------------------------------------------------------------------ commands

TEST(CanvasViewCommands, TextsOfTheCommands) {
    CViewFrame<> holder(wxSize(100, 100));
    CView* view = holder.view;
    // The text is the command's name, a tab and the shortcut, the form in which wxWidgets menus
    // expect an accelerator.
    EXPECT_EQ(wxString("Zoom all Objects\tF8"), view->GetTextForID(ID_VIEW_ZOOM_ALL, "F8"));
    EXPECT_EQ(wxString("Zoom In"), view->GetTextForID(ID_VIEW_ZOOM_PLUS, wxEmptyString));
    EXPECT_EQ(wxString("Zoom Out\tCtrl+J"), view->GetTextForID(ID_VIEW_ZOOM_MINUS, "Ctrl+J"));
    // An unknown id has an empty name, yet a shortcut still brings its tab. With neither, the text
    // is empty, without a lone tab.
    EXPECT_EQ(wxString("\tF8"), view->GetTextForID(4711, "F8"));
    EXPECT_EQ(wxString(), view->GetTextForID(4711, wxEmptyString));
}

TEST(CanvasViewCommands, PixelUnitsDropZoomAll) {
    CViewFrame<> holder(wxSize(100, 100));
    CView* view = holder.view;
    // The tool buttons need their bitmaps.
    CSkinFolder skin;
    ASSERT_TRUE(skin.ok());
    for (wxString const& name : {BITMAP_16X16_ZOOM_ALL, BITMAP_16X16_ZOOM_PLUS, BITMAP_16X16_ZOOM_MINUS})
        skin.AddPng(name.ToStdString(), 16, 16);
    struct SCase {
        int units;
        std::vector<int> ids;
    };
    // Units 1 leave out 6101, the other two keep it in front. Units 2 have to stay last: the menu
    // built after the loop relies on the three commands they give.
    for (SCase const& c : {SCase{1, {6099, 6100}}, SCase{0, {6101, 6099, 6100}}, SCase{2, {6101, 6099, 6100}}}) {
        view->SetUnits(static_cast<GraphicUnits>(c.units));
        wxToolBar* toolBar = holder.frame->CreateToolBar();
        view->SetToolBar(holder.frame, toolBar);
        std::vector<int> tools;
        // The tools are read by position and separators would count among them, so the comparison
        // fixes the order and also that nothing stands between the commands.
        for (size_t i = 0; i < toolBar->GetToolsCount(); ++i)
            tools.push_back(toolBar->GetToolByPos(static_cast<int>(i))->GetId());
        EXPECT_EQ(c.ids, tools) << c.units;
        EXPECT_EQ(view->GetTextForID(6099, wxEmptyString), toolBar->GetToolShortHelp(6099));
        // The frame must let go of the tool bar before it is deleted, or it would keep a dangling
        // pointer; the next turn then creates a new one.
        holder.frame->SetToolBar(nullptr);
        delete toolBar;

        wxMenu menu;
        view->SetMenuView(&menu);
        std::vector<int> items;
        for (wxMenuItem* item : menu.GetMenuItems()) items.push_back(item->GetId());
        EXPECT_EQ(c.ids, items) << c.units;
        EXPECT_EQ(wxString("Zoom In\tCtrl+U"), menu.FindItem(6099)->GetItemLabel());

        // An entry is there beforehand, to show that the view appends its own and leaves those of
        // others in front.
        std::vector<wxAcceleratorEntry> entries{wxAcceleratorEntry(wxACCEL_ALT, 'X', 1)};
        view->AddToAccelerators(entries);
        // An assertion rather than an expectation, since the indices below depend on the size.
        ASSERT_EQ(c.ids.size() + 1, entries.size());
        EXPECT_EQ(1, entries[0].GetCommand());
        std::vector<int> commands;
        for (size_t i = 1; i < entries.size(); ++i) commands.push_back(entries[i].GetCommand());
        EXPECT_EQ(c.ids, commands) << c.units;
        // The last two entries are zoom in and zoom out whatever the units: with units 1 there are
        // 3 entries and this is 1, otherwise there are 4 and it is 2.
        size_t ctrlU = entries.size() - 2;
        EXPECT_EQ(wxACCEL_CTRL, entries[ctrlU].GetFlags());
        EXPECT_EQ('U', entries[ctrlU].GetKeyCode());
        EXPECT_EQ('J', entries[ctrlU + 1].GetKeyCode());
        if (c.units != 1) {
            EXPECT_EQ(wxACCEL_NORMAL, entries[1].GetFlags());
            EXPECT_EQ(WXK_F8, entries[1].GetKeyCode());
        }
    }
    wxMenu menu;
    view->SetMenuView(&menu);
    view->SetMenuView(&menu);
    // SetMenuView adds its items at each call without looking for earlier ones: twice the three
    // commands of units 2 make 6.
    EXPECT_EQ(6u, menu.GetMenuItemCount());
    view->SetAccelerators();
    ASSERT_NE(nullptr, view->GetAcceleratorTable());
    EXPECT_TRUE(view->GetAcceleratorTable()->IsOk());
}

// ------------------------------------------------------------------ controls

TEST(GraphicControls, TheLastAddedControlInTheMaskIsFound) {
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    SViewContext context(nullptr, nullptr);
    // The mask -1 has every bit set, so the null result comes from the empty collection and not
    // from the mask.
    EXPECT_TRUE(controls->GetControlAtPosition(5, 5, context, -1).isNull());
    zuvo::P<CStandInControl> first = Control(controls, SRect(0, 0, 20, 20));
    zuvo::P<CStandInControl> second = Control(controls, SRect(10, 10, 20, 20));
    // Added last and therefore searched first, but a rectangle of no size contains no point, not
    // even its own corner (5, 5). The search there goes on to the first control.
    zuvo::P<CStandInControl> empty = Control(controls, SRect(5, 5, 0, 0));
    EXPECT_EQ(3, controls->GetItemCount());
    EXPECT_EQ(second.get(), controls->GetItem(1).get());
    EXPECT_EQ(second.get(), controls->GetControlAtPosition(15, 15, context, 1).get());
    EXPECT_EQ(first.get(), controls->GetControlAtPosition(5, 5, context, 1).get());
    // Half open: the right edge is outside.
    EXPECT_TRUE(controls->GetControlAtPosition(30, 15, context, 1).isNull());
    EXPECT_EQ(second.get(), controls->GetControlAtPosition(29, 29, context, 1).get());
    // SetStates replaces all the bits: the second control leaves the mask 1 and the first is found
    // through it.
    second->SetStates(64);
    EXPECT_EQ(first.get(), controls->GetControlAtPosition(15, 15, context, 1).get());
    // One common bit is enough: 64 and the mask 66 share 64. The mask 2 below shares none with
    // either control.
    EXPECT_EQ(second.get(), controls->GetControlAtPosition(15, 15, context, 64 | 2).get());
    EXPECT_TRUE(controls->GetControlAtPosition(15, 15, context, 2).isNull());

    // Device points go through the context's matrix.
    context.matrix = Scale(2, 2);
    // At scale 2 the device point (30, 30) is (15, 15) in the controls' coordinates. The point
    // (45, 45) becomes 22.5, past the first control's edge at 20, and the second is out of the
    // mask.
    EXPECT_EQ(first.get(), controls->GetControlAtPosition(30, 30, context, 1).get());
    EXPECT_TRUE(controls->GetControlAtPosition(45, 45, context, 1).isNull());

    zuvo::P<CGraphicControls> more = zuvo::newObj<CGraphicControls>();
    more->AddFrom(controls);
    EXPECT_EQ(3, more->GetItemCount());
    // AddFrom shares the controls rather than cloning them, so a change made through one
    // collection shows in the other.
    EXPECT_EQ(first.get(), more->GetItem(0).get());
}

TEST(GraphicControls, ClickFlagsLeaveTheOtherBits) {
    zuvo::P<CStandInControl> control = zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), -1);
    control->SetStates(1 | 2 | 16);
    control->SetLeftClick(true);
    EXPECT_TRUE(control->GetLeftClick());
    // Worked through: 19 becomes 83 with the left flag (64), then 211 with the right one (128),
    // and 147 once the left is cleared.
    EXPECT_EQ(1 | 2 | 16 | 64, control->GetStates());
    control->SetRightClick(true);
    EXPECT_EQ(1 | 2 | 16 | 64 | 128, control->GetStates());
    control->SetLeftClick(false);
    EXPECT_FALSE(control->GetLeftClick());
    EXPECT_TRUE(control->GetRightClick());
    EXPECT_EQ(1 | 2 | 16 | 128, control->GetStates());
    control->SetId(42);
    control->SetHint("hint");
    control->SetToolTip("tip");
    EXPECT_EQ(42, control->GetId());
    EXPECT_EQ(wxString("hint"), control->GetHint());
    EXPECT_EQ(wxString("tip"), control->GetToolTip());
    EXPECT_EQ(nullptr, control->GetDragController(nullptr, 0, 0, CMatrix()));
}

// ------------------------------------------------------------------ document button

class DocumentButton : public ::testing::Test {
protected:
    DocumentButton() {
        document = zuvo::newObj<CGraphicDocument>();
        left = zuvo::newObj<CStandIn>(SRect(5, 5, 5, 10), *wxGREEN);
        right = zuvo::newObj<CStandIn>(SRect(20, 5, 5, 10), *wxGREEN);
        // The elements go in before the button receives the document, so its bounding rectangle is
        // there to give the button its size. Centred on (50, 50), the 20 x 10 button covers device
        // x 40 to 60 and y 45 to 55.
        document->Add(left);
        document->Add(right);
        button = zuvo::newObj<CGraphicButtonDocument>();
        button->SetCenter(SPoint(50, 50));
        button->SetGraphicDocument(document);
    }
    // Paints the button at scale 1 into a white bitmap, through an effect
    // context or a plain one.
    wxImage Paint(bool effects) {
        wxBitmap bitmap(100, 100, 24);
        // Both kinds of context arrive here as a wxMemoryDC reference, so the two paints differ in
        // the object's real type alone, and the button has to tell them apart from that.
        auto paint = [&](wxMemoryDC& dc) {
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            SViewContext context(&dc, nullptr);
            button->PaintTo(context);
        };
        // Each context lives in its own block: it must be gone, and the bitmap deselected, before
        // the bitmap is converted to an image.
        if (effects) {
            TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
            paint(dc);
        } else {
            wxMemoryDC dc(bitmap);
            paint(dc);
        }
        return bitmap.ConvertToImage();
    }

    zuvo::P<CGraphicDocument> document;
    zuvo::P<CStandIn> left;
    zuvo::P<CStandIn> right;
    zuvo::P<CGraphicButtonDocument> button;
};

TEST_F(DocumentButton, TakesTheDocumentsSizeAndHitsOnlyItsElements) {
    // The union of the two elements: x from 5 to 25 and y from 5 to 15, with a gap between x 10
    // and 20.
    EXPECT_EQ(SRect(5, 5, 20, 10), document->GetBoundingRect());
    EXPECT_EQ(SSize(20, 10), button->GetSize());
    EXPECT_EQ(50, button->GetCenter().x);
    EXPECT_EQ(50, button->GetCenter().y);
    EXPECT_EQ(4, button->GetType());
    EXPECT_EQ(6, button->GetCursor());
    zuvo::P<CGraphicButtonDocument> fresh = zuvo::newObj<CGraphicButtonDocument>();
    // 193 is 128 + 64 + 1: a new button carries both click flags from the start.
    EXPECT_EQ(193, fresh->GetStates());
    EXPECT_TRUE(fresh->GetLeftClick());
    EXPECT_TRUE(fresh->GetRightClick());

    SViewContext context(nullptr, nullptr);
    // Document (5, 5) lies at the button's top-left corner (40, 45).
    EXPECT_TRUE(button->HitTest(40, 45, context));
    // Subtracting (35, 40) gives document coordinates: this point is (9, 14), in the left element.
    // Likewise (50, 50) is (15, 10), in the gap, and (56, 50) is (21, 10), in the right element.
    EXPECT_TRUE(button->HitTest(44, 54, context));
    // Between the two elements, inside the button's rectangle.
    EXPECT_FALSE(button->HitTest(50, 50, context));
    EXPECT_TRUE(button->HitTest(56, 50, context));
    EXPECT_FALSE(button->HitTest(39, 45, context));
    EXPECT_FALSE(fresh->HitTest(50, 50, context));

    // In a collection the gap is no hit either.
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    controls->Add(button);
    EXPECT_TRUE(controls->GetControlAtPosition(50, 50, context, 1).isNull());
    EXPECT_EQ(button.get(), controls->GetControlAtPosition(42, 50, context, 1).get());
}

TEST_F(DocumentButton, OutlinesInSkinColoursOnlyOnAnEffectContext) {
    CSkinManager* skin = CSkinManager::getGlobalInstance();
    wxColour const normal = skin->GetColour(0);
    wxColour const over = skin->GetColour(1);
    // Were the two colours equal, the checks of the mouse-over outline below would pass without
    // showing anything.
    ASSERT_NE(normal, over);
    wxImage image = Paint(true);
    // The left element spans device (40, 45) to (45, 55): outlined, not filled.
    EXPECT_TRUE(Near(image, 40, 50, normal, 0));
    EXPECT_TRUE(Near(image, 42, 50, *wxWHITE, 0));
    // The left edge of the right element: document x 20 lies at device x 55.
    EXPECT_TRUE(Near(image, 55, 50, normal, 0));
    button->SetMouseOver(true);
    image = Paint(true);
    EXPECT_TRUE(Near(image, 40, 50, over, 0));
    button->SetMouseOver(false);
    EXPECT_TRUE(Near(Paint(true), 40, 50, normal, 0));
    // A plain context: the elements' own colours.
    image = Paint(false);
    EXPECT_TRUE(Near(image, 42, 50, *wxGREEN, 0));
    // Without a document nothing is painted.
    button->SetGraphicDocument(nullptr);
    image = Paint(true);
    EXPECT_TRUE(Near(image, 40, 50, *wxWHITE, 0));
}

TEST_F(DocumentButton, TheLabelIsCentredOverTheDocument) {
    wxImage plain = Paint(true);
    button->SetLabel("Go");
    EXPECT_EQ(wxString("Go"), button->GetLabel());
    wxImage labelled = Paint(true);
    // Asks the skin for the same text the button draws, to learn how large the label is.
    wxBitmap* text = CSkinManager::getGlobalInstance()->GetStyledText("Go", 1, 20);
    ASSERT_NE(nullptr, text);
    // Ink only inside the label's rectangle, centred on (50, 50).
    int const left = 50 - text->GetWidth() / 2;
    int const top = 50 - text->GetHeight() / 2;
    // Two flags, since each alone says too little: one shows that a label was drawn at all, the
    // other that nothing beyond its rectangle changed.
    bool inside = false;
    bool outside = false;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool differs = plain.GetRed(x, y) != labelled.GetRed(x, y) || plain.GetGreen(x, y) != labelled.GetGreen(x, y) ||
                           plain.GetBlue(x, y) != labelled.GetBlue(x, y);
            if (!differs) continue;
            if (x >= left && x < left + text->GetWidth() && y >= top && y < top + text->GetHeight()) inside = true;
            else outside = true;
        }
    }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    // Style 2 under the mouse.
    button->SetMouseOver(true);
    wxImage over = Paint(true);
    bool changed = false;
    // The outlines change colour under the mouse as well. The comparison therefore keeps to
    // columns 46 to 54, in the gap between the elements, where a difference can come from the
    // label alone.
    for (int y = top; y < top + text->GetHeight() && !changed; ++y)
        for (int x = std::max(left, 46); x < std::min(left + text->GetWidth(), 55) && !changed; ++x)
            changed = over.GetRed(x, y) != labelled.GetRed(x, y);
    EXPECT_TRUE(changed);
}

} // namespace
