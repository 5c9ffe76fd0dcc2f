// The editor's mouse and keys: selection by click, control clicks, read-only,
// the tooltip, and drags (handlers called directly and on a real window).
#include <gtest/gtest.h>

#include <wx/tooltip.h>
#include <wx/utils.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/editor/EditorFakes.h"
#include "graphics/geometry/Units.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/view/DragMoveController.h"
#include "support/x11_windows.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// A window with one page and four enabled elements. a and b share group 1, c and d have no group,
// so a click on a or b concerns two elements and a click on c or d one. The boxes do not overlap,
// which leaves free background between them.
struct SScene {
    // On screen it keeps away from the corner where other tests open their windows.
    explicit SScene(wxPoint position = wxPoint(40, 40)) : holder(wxSize(300, 200), 0, position) {
        editor = holder.view;
        PixelMapping(editor, 300, 200);
        page = zuvo::newObj<CGraphicDocument>();
        page->SetContentBox(SRect(0, 0, 300, 200));
        a = Add(SRect(20, 20, 40, 30), {1});
        b = Add(SRect(100, 20, 40, 30), {1});
        c = Add(SRect(180, 20, 40, 30));
        d = Add(SRect(20, 120, 40, 30));
        editor->SetGraphicDocument(page);
        // Attached last, so whatever the setup above announces stays out of the log and a test
        // starts with an empty one.
        hubs.reset(new CHubLog(editor, &log));
    }
    zuvo::P<CStandIn> Add(SRect rect, std::vector<int> groups = {}) {
        zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(rect, *wxRED);
        element->SetGroups(groups);
        element->SetEnabled(true);
        page->Add(element);
        return element;
    }
    // Keeps the editor's selection order, which the tests compare too: the clicked element comes
    // first, then the rest of its group.
    std::vector<CGraphicElement*> Selection() {
        std::vector<CGraphicElement*> result;
        for (int i = 0; i < editor->GetSelectedCount(); ++i) result.push_back(editor->GetSelected(i).get());
        return result;
    }
    // Builds a button-down event and hands it to the editor together with the object it is meant
    // to hit. There is no hit test, so a test can press an element that is covered, disabled or
    // not on the page at all. A null object stands for the background and leaves the event at (0,
    // 0).
    void Press(CGraphicBase* object, bool control = false, bool shift = false, bool right = false) {
        wxMouseEvent event(right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN);
        event.m_controlDown = control;
        event.m_shiftDown = shift;
        event.m_leftDown = !right;
        event.m_rightDown = right;
        if (object != nullptr) {
            // The centre is in page coordinates and the event wants client pixels, hence the
            // matrix; the fraction is cut off.
            SPoint p = editor->GetMatrix() * object->GetCenter();
            event.m_x = static_cast<int>(p.x);
            event.m_y = static_cast<int>(p.y);
        }
        editor->OnObjectMouseDown(event, object);
    }

    CViewFrame<CEditor> holder;
    CEditor* editor;
    zuvo::P<CGraphicDocument> page;
    zuvo::P<CStandIn> a, b, c, d;
    std::vector<std::string> log;
    // Declared after the log and the window it was given pointers to, so it is destroyed before
    // them.
    std::unique_ptr<CHubLog> hubs;
};

// Counts its steps; changes nothing.
class CCountingController : public CDragController {
public:
    // The drag needs no handle, drag infos or real matrix, because no step here reads them.
    CCountingController() : CDragController(nullptr, nullptr, 0, 0, CMatrix::Identity()) {}
    bool Update(int, int, CMatrix const&) override {
        ++updates;
        return true;
    }
    // With no operation to hand over, a finished drag of this controller has nothing to record for
    // undo.
    zuvo::P<COperation> GetOperation() override { return nullptr; }
    void Start() override {}
    void Abort() override { ++aborts; }
    void Finish() override { ++finishes; }
    bool IsDragBufferEnoughForRepaint() const override { return false; }
    int updates = 0;
    int aborts = 0;
    int finishes = 0;
};

} // namespace

TEST(EditorMouse, ClicksSelect) {
    SScene s;
    // Background with nothing selected: nothing announced.
    s.Press(nullptr);
    EXPECT_TRUE(s.log.empty());
    // A plain click takes the element with its group.
    s.Press(s.a);
    EXPECT_EQ((std::vector<CGraphicElement*>{s.a, s.b}), s.Selection());
    // One announcement for the click, although two elements were selected.
    EXPECT_EQ(std::vector<std::string>{"selection"}, s.log);
    // Control adds another with its group; Control on a selected one changes nothing.
    s.log.clear();
    s.Press(s.c, true);
    EXPECT_EQ((std::vector<CGraphicElement*>{s.a, s.b, s.c}), s.Selection());
    s.Press(s.a, true);
    EXPECT_EQ(3, s.editor->GetSelectedCount());
    // The single entry comes from c. The second press found a selected already and stayed silent.
    EXPECT_EQ(std::vector<std::string>{"selection"}, s.log);
    // A plain click on one of several reduces the selection to it and its group.
    s.Press(s.b);
    // The same two elements as after the first click, but now b leads, because it was the one
    // clicked.
    EXPECT_EQ((std::vector<CGraphicElement*>{s.b, s.a}), s.Selection());
    EXPECT_FALSE(s.c->GetSelected());
    // Clicking the only selected element: nothing.
    s.Press(s.d);
    // Selecting d was announced itself, so the log is emptied before the press that must stay
    // silent.
    s.log.clear();
    s.Press(s.d);
    EXPECT_EQ((std::vector<CGraphicElement*>{s.d}), s.Selection());
    EXPECT_TRUE(s.log.empty());
    // Background clears and announces.
    s.Press(nullptr);
    EXPECT_EQ(0, s.editor->GetSelectedCount());
    EXPECT_EQ(std::vector<std::string>{"selection"}, s.log);
    // Disabled elements and foreign elements are not selected.
    s.c->SetEnabled(false);
    s.Press(s.c);
    zuvo::P<CStandIn> foreign = zuvo::newObj<CStandIn>(SRect(0, 0, 5, 5), *wxRED);
    // Enabled, so that not belonging to the page is the one thing that keeps it out of the
    // selection.
    foreign->SetEnabled(true);
    s.Press(foreign);
    EXPECT_EQ(0, s.editor->GetSelectedCount());
    // Without the capability clicks select nothing.
    s.editor->RemoveCaps(CAP_MOUSE_SELECT);
    // The same press selected d further up; the removed capability makes the difference.
    s.Press(s.d);
    EXPECT_EQ(0, s.editor->GetSelectedCount());
}

TEST(EditorMouse, ReadOnlyStillReportsControlClicks) {
    SScene s;
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    zuvo::P<CStandInControl> button = zuvo::newObj<CStandInControl>(SRect(250, 150, 20, 20), -1);
    button->SetLeftClick(true);
    button->SetId(3);
    zuvo::P<CStandInControl> silent = zuvo::newObj<CStandInControl>(SRect(250, 100, 20, 20), -1);
    silent->SetLeftClick(true);
    // Takes left clicks like the other control, but with an id of -1 its press must leave no
    // entry: the log below holds "clicked 3" alone.
    silent->SetId(-1);
    controls->Add(button);
    controls->Add(silent);
    s.editor->AddControlLayer(2, controls);
    s.editor->SetReadOnly(true);
    s.Press(button);
    s.Press(silent);
    EXPECT_EQ(std::vector<std::string>{"clicked 3"}, s.log);
    // The subject is still the first button, so the press on the silent control did not replace
    // it.
    EXPECT_EQ(button.get(), s.hubs->subject);
    s.Press(s.a);
    EXPECT_EQ(0, s.editor->GetSelectedCount());
    // A motion with the left button over an element starts no drag.
    s.editor->AddSelection(s.a, true);
    wxMouseEvent move(wxEVT_MOTION);
    move.m_leftDown = true;
    s.editor->OnObjectMouseMove(move, s.a.get());
    EXPECT_FALSE(s.editor->IsDragging());
    // Handles are not dragged either.
    s.Press(s.editor->GetHandle(BoxPointBottomRight).get());
    EXPECT_FALSE(s.editor->IsDragging());
}

TEST(EditorMouse, TheBackgroundTooltipShowsTheContentBox) {
    SScene s;
    s.page->SetContentBox(SRect(0, 0, 120, 60.5));
    wxMouseEvent move(wxEVT_MOTION);
    s.editor->OnObjectMouseMove(move, nullptr);
    // Built with the formatter MMValueToStr, so the test fixes the order and the separators of the
    // text, position first and then width x height, and not how a single number is written.
    wxString expected = wxString("Content: ") + MMValueToStr(0, true, 1, 2) + " , " + MMValueToStr(0, true, 1, 2) +
                        " " + MMValueToStr(120, true, 1, 2) + " x " + MMValueToStr(60.5, true, 1, 2);
    ASSERT_NE(nullptr, s.editor->GetToolTip());
    EXPECT_EQ(expected, s.editor->GetToolTip()->GetTip());
    s.a->SetToolTip("A box");
    // An element's own tooltip replaces the text left by the background.
    s.editor->OnObjectMouseMove(move, s.a.get());
    EXPECT_EQ("A box", s.editor->GetToolTip()->GetTip());
}

TEST(EditorMouse, KeysCaptureLossAndReleasesDuringADrag) {
    SScene s;
    s.editor->AddSelection(s.a, true);
    zuvo::P<CCountingController> controller = zuvo::newObj<CCountingController>();
    s.editor->BeginDrag(controller, 0, 0);
    ASSERT_TRUE(s.editor->IsDragging());
    EXPECT_TRUE(s.editor->GetDragTimer()->IsRunning());
    // A modifier pressed mid-drag re-evaluates at once.
    int before = controller->updates;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_SHIFT;
    s.editor->ProcessWindowEvent(key);
    EXPECT_EQ(before + 1, controller->updates);
    // The capture lost aborts.
    wxMouseCaptureLostEvent lost(s.editor->GetId());
    // ProcessWindowEvent runs the handlers before it returns, so the result can be checked on the
    // next line.
    s.editor->ProcessWindowEvent(lost);
    EXPECT_FALSE(s.editor->IsDragging());
    EXPECT_EQ(1, controller->aborts);
    // Abort and finish exclude each other here: a drag ended by a lost capture must not be
    // committed as well.
    EXPECT_EQ(0, controller->finishes);
    EXPECT_FALSE(s.editor->GetDragTimer()->IsRunning());
    EXPECT_EQ(wxString(), s.editor->GetHint());
    // Either button's release commits.
    for (wxEventType type : {wxEVT_LEFT_UP, wxEVT_RIGHT_UP}) {
        // A new controller for each button, so its count of finishes starts at zero.
        zuvo::P<CCountingController> next = zuvo::newObj<CCountingController>();
        s.editor->BeginDrag(next, 0, 0);
        wxMouseEvent up(type);
        s.editor->OnMouseUp(up);
        EXPECT_FALSE(s.editor->IsDragging());
        EXPECT_EQ(1, next->finishes);
    }
}

TEST(EditorMouse, KeysGoOnToTheToolkit) {
    // No key has a meaning in the editor: Tab, F10 and the menu bar's keys
    // still reach the toolkit while the editor has the keyboard.
    SScene s;
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR, wxEVT_KEY_UP}) {
        for (int code : {int(WXK_TAB), int(WXK_F10), int('Q')}) {
            wxKeyEvent key(type);
            key.m_keyCode = code;
            // False means that no handler took the event or that the handler skipped it, which is
            // what lets the toolkit go on with its own processing. All nine pairs of event type
            // and key are tried.
            EXPECT_FALSE(s.editor->ProcessWindowEvent(key)) << type << " " << code;
        }
    }
}

TEST(EditorMouse, CaptureLossRestoresAMoveWithoutUndo) {
    SScene s;
    s.editor->AddSelection(s.a, true);
    SPoint start = s.a->GetCenter();
    // (40, 35) is the centre of a: 20 + 40 / 2 and 20 + 30 / 2. The drag thus starts where the
    // move handle of a single selected element lies.
    zuvo::P<CDragMoveController> controller = zuvo::newObj<CDragMoveController>(
        s.editor->GetHandle(BoxPointCenter).get(), s.editor->CreateDragInfos().get(), 40, 35, s.editor->GetMatrix());
    s.editor->BeginDrag(controller, 40, 35);
    // Called on the controller directly, without a mouse event: 50 to the right and 40 down from
    // the start.
    controller->Update(90, 75, s.editor->GetMatrix());
    EXPECT_FALSE(s.a->GetCenter().Equal(start));
    // Passing true cancels the drag: the element goes back to its start and no undo step is left.
    s.editor->EndDrag(true);
    EXPECT_TRUE(s.a->GetCenter().Equal(start));
    EXPECT_FALSE(s.editor->UndoAvailable());
}

// ------------------------------------------------------------------ a real window

namespace {

// The screen position of a client point of the editor.
wxPoint Screen(CEditor* editor, SPoint client) {
    return editor->ClientToScreen(wxPoint(static_cast<int>(client.x), static_cast<int>(client.y)));
}

// Brings the real pointer to a screen point in two moves, so that a motion is reported even if it
// was there before. Returns false if xdotool fails on the second move or if the toolkit does not
// see the pointer at p within five seconds.
bool MoveTo(wxPoint p) {
    // From a neighbouring point: a move onto the pointer's own place reports
    // nothing (and xdotool waits without end for it).
    wxPoint const near(p.x + 3, p.y + 2);
    // The neighbouring point has the same problem, so the first move is left out if the pointer
    // already rests there.
    if (wxGetMousePosition() != near) {
        runTool({"xdotool", "mousemove", "--sync", std::to_string(near.x), std::to_string(near.y)});
    }
    // Lets the toolkit handle the events of the first move before the second one is made.
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    if (runTool({"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y)}) != 0) return false;
    return Until([&] { return wxGetMousePosition() == p; }, 5000);
}

} // namespace

TEST(EditorMouseOnScreen, PressAndMotionMoveTheWholeSelection) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SetKeyStateOverride(-1);
    SScene s(wxPoint(860, 640));
    s.holder.frame->Raise();
    // The cast picks the toolkit's GetHandle, which gives the native window; the editor's own
    // GetHandle takes a box point and hides it.
    ASSERT_TRUE(Until([&] { return x11test::IsOnScreen(static_cast<wxWindow*>(s.editor)->GetHandle()); }, 30000));
    for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
    // c is selected beforehand, so the press on a has to bring the count from one to three.
    s.editor->AddSelection(s.c, true);
    SPoint aStart = s.a->GetCenter();
    SPoint cStart = s.c->GetCenter();
    // Shift-press on a adds it (with b); motion then moves all three.
    SPoint from = s.editor->GetMatrix() * s.a->GetCenter();
    ASSERT_TRUE(MoveTo(Screen(s.editor, from)));
    // The press may only follow once the editor has seen the pointer arrive.
    ASSERT_TRUE(Until([&] { return s.editor->GetLastMousePosition().x > 0; }, 10000));
    // Key and button go down in one command, which fixes their order: Shift is held when the press
    // comes.
    ASSERT_EQ(0, runTool({"xdotool", "keydown", "shift", "mousedown", "1"}));
    // The result is kept and checked only after Shift is released, so that a failure does not
    // leave the key down.
    bool selected = Until([&] { return s.editor->GetSelectedCount() == 3; }, 10000);
    runTool({"xdotool", "keyup", "shift"});
    Until([] { return !IsShiftKeyDown(); }, 3000);
    EXPECT_TRUE(selected);
    // Moves in four steps up to 28 x 20 pixels from the press. The short wait gives the drag time
    // to begin between steps; once it runs, the wait ends at once.
    for (int step = 1; step <= 4; ++step) {
        MoveTo(Screen(s.editor, from + SPoint(7.0 * step, 5.0 * step)));
        Until([&] { return s.editor->IsDragging(); }, 300);
    }
    // Also kept until the button is up again, for the same reason as with Shift.
    bool dragging = Until([&] { return s.editor->IsDragging(); }, 10000);
    ASSERT_EQ(0, runTool({"xdotool", "mouseup", "1"}));
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(Until([&] { return !s.editor->IsDragging(); }, 10000));
    SSize moved(s.a->GetCenter().x - aStart.x, s.a->GetCenter().y - aStart.y);
    // The distance is only bounded from below, well under the pointer's full way, while c must
    // have gone exactly as far as a.
    EXPECT_GT(moved.width, 5);
    EXPECT_GT(moved.height, 3);
    EXPECT_NEAR(moved.width, s.c->GetCenter().x - cStart.x, 1e-9);
    EXPECT_NEAR(moved.height, s.c->GetCenter().y - cStart.y, 1e-9);
    EXPECT_TRUE(s.editor->UndoAvailable());
    EXPECT_FALSE(s.editor->GetDragTimer()->IsRunning());
    // One undo step puts all back.
    s.editor->Undo();
    EXPECT_TRUE(s.a->GetCenter().Equal(aStart));
    EXPECT_TRUE(s.c->GetCenter().Equal(cStart));
    EXPECT_FALSE(s.editor->UndoAvailable());
}

TEST(EditorMouseOnScreen, ClicksWithModifiersAndTheBackground) {
    if (runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    CPointerLock lock;
    SetKeyStateOverride(-1);
    SScene s(wxPoint(860, 640));
    s.holder.frame->Raise();
    ASSERT_TRUE(Until([&] { return x11test::IsOnScreen(static_cast<wxWindow*>(s.editor)->GetHandle()); }, 30000));
    for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
    // Makes one real click at a client point, with a key held down if one is given, and waits
    // until the expected state is reached. Returns false if the pointer could not be placed, the
    // tool failed or the state did not come within ten seconds.
    auto click = [&](SPoint client, char const* key, std::function<bool()> const& done) {
        s.holder.frame->Raise();
        // Apart by more than the double-click time.
        Until([] { return false; }, 500);
        if (!MoveTo(Screen(s.editor, client))) return false;
        Until([&] { return s.editor->GetLastMousePosition().x > 0; }, 3000);
        // Key down, click and key up form one command, so the click cannot slip out of the time
        // the key is held.
        std::vector<std::string> args{"xdotool"};
        if (key != nullptr) args.insert(args.end(), {"keydown", key});
        args.insert(args.end(), {"click", "1"});
        if (key != nullptr) args.insert(args.end(), {"keyup", key});
        if (runTool(args) != 0) return false;
        // Kept instead of returned at once, because the next click must not start while the
        // toolkit still sees a modifier held.
        bool ok = Until(done, 10000);
        Until([] { return !IsCtrlKeyDown() && !IsShiftKeyDown(); }, 3000);
        return ok;
    };
    CMatrix const m = s.editor->GetMatrix();
    ASSERT_TRUE(click(m * s.a->GetCenter(), nullptr, [&] { return s.editor->GetSelectedCount() == 2; }));
    EXPECT_EQ((std::vector<CGraphicElement*>{s.a, s.b}), s.Selection());
    ASSERT_TRUE(click(m * s.c->GetCenter(), "ctrl", [&] { return s.editor->GetSelectedCount() == 3; }));
    EXPECT_TRUE(s.c->GetSelected());
    // (b's centre is under the move handle of the three now.)
    ASSERT_TRUE(click(m * s.a->GetCenter(), nullptr, [&] { return !s.c->GetSelected(); }));
    EXPECT_EQ((std::vector<CGraphicElement*>{s.a, s.b}), s.Selection());
    // The background clears it, and its tooltip tells the content box.
    ASSERT_TRUE(click(SPoint(150, 180), nullptr, [&] { return s.editor->GetSelectedCount() == 0; }));
    EXPECT_TRUE(s.editor->GetToolTip()->GetTip().StartsWith("Content: "));
    EXPECT_FALSE(s.editor->UndoAvailable()) << "clicks record nothing";
}
