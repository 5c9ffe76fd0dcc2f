// What the window core does to its native window and reads back: text,
// colours, visibility, geometry, the layout protocol, repainting, fonts, text
// measuring and tool tips; and what it answers without a native window.
#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/Font.h"

#include "zuvo/gui/support/FakeFont.h"

#include "support/x11_windows.h"
#include "wx_support.h"

namespace wxtest {
namespace {

using gui_test::CFakeFont;

// A panel that counts the native size calls made on it.
class CCountingPanel : public wxPanel {
public:
    CCountingPanel(wxWindow* parent, wxPoint const& position, wxSize const& size)
        : wxPanel(parent, wxID_ANY, position, size) {}
    // One entry for each size call, in order. Calls made while the wxPanel constructor runs are
    // missing, because virtual calls do not reach this class before its base is complete.
    std::vector<wxRect> calls;

protected:
    // SetSize and Move both end up in this virtual method, so moves are recorded too. The entry
    // holds the arguments as passed, before wxPanel puts current values in place of defaults.
    void DoSetSize(int x, int y, int width, int height, int flags) override {
        calls.push_back(wxRect(x, y, width, height));
        wxPanel::DoSetSize(x, y, width, height, flags);
    }
};

// What GTK shows in a label, mnemonics taken out; empty where that cannot be asked.
std::string shownLabel(wxStaticText* label) {
    // GTK keeps ownership of the characters and may replace them with the next label text, so the
    // caller gets a copy.
    char const* shown = gtk_label_get_text(GTK_LABEL(label->GetHandle()));
    return shown ? shown : std::string();
}

// A core on a real panel of 120 by 90 at (10, 10) in the stage's frame; several tests rely on
// these numbers. The panel is a plain pointer because its wxWidgets parent deletes it.
struct Geometry : ::testing::Test {
    void SetUp() override {
        panel = new CCountingPanel(s.frame->frame(), wxPoint(10, 10), wxSize(120, 90));
        // wxWidgets stretches the only child of a frame over the whole client area. This second
        // panel keeps the first at the size it was given.
        new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(300, 10), wxSize(20, 20));
        facade = newObj<CFacade>();
        core = newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(), static_cast<wxWindow*>(panel));
    }

    // Declared first and therefore destroyed last: the core and the facade are released while the
    // stage still exists.
    SStage s;
    CCountingPanel* panel = nullptr;
    P<CFacade> facade;
    P<CCoreWindow> core;
};

// A core may be made with a null native window. Setters then do nothing, and getters answer a null
// text, false or zeros.
TEST(CoreWindowWithoutNative, AnswersNeutralValues) {
    P<CRecordingWXWindowSystem> system = newObj<CRecordingWXWindowSystem>();
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core =
        newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), system.get(), static_cast<wxWindow*>(nullptr));
    // The calls up to bringToFront carry no expectations of their own; what counts is that they
    // return without touching the null window.
    core->setText(String("ignored"));
    core->setTextColor(CColor(1, 2, 3));
    core->setBackColor(CColor(1, 2, 3));
    core->setDefaultTextColor();
    core->setDefaultBackColor();
    core->setVisible(true);
    core->setEnabled(true);
    core->setPosition(CPoint(1, 2));
    core->setSize(CSize(3, 4));
    core->setRect(CRect(1, 2, 3, 4));
    core->setFont(nullptr);
    core->setToolTipText(String("tip"));
    core->repaint(nil);
    core->fetchFocus();
    core->bringToFront();
    EXPECT_TRUE(core->getText()->isNull());
    // Filled beforehand, so that a getter which answers false but still writes to its argument is
    // noticed.
    CColor color(7, 8, 9);
    EXPECT_FALSE(core->getTextColor(color));
    EXPECT_FALSE(core->getBackColor(color));
    EXPECT_EQ(CColor(7, 8, 9), color);
    EXPECT_FALSE(core->isVisible());
    EXPECT_FALSE(core->isEnabled());
    EXPECT_FALSE(core->isOnDisplay());
    EXPECT_EQ(CPoint(0, 0), core->getPosition());
    EXPECT_EQ(CSize(0, 0), core->getSize());
    EXPECT_EQ(CRect(0, 0, 0, 0), core->getRect());
    EXPECT_EQ(CRect(0, 0, 0, 0), core->getClientRect());
    EXPECT_EQ(CRect(0, 0, 0, 0), core->getRectOnScreen());
    EXPECT_EQ(CPoint(0, 0), core->getClientAreaPosition());
    // The arguments are not zero, so a method that merely handed its input back would fail.
    EXPECT_EQ(CSize(0, 0), core->calcFullSizeFromClientSize(CSize(5, 6)));
    EXPECT_EQ(CSize(0, 0), core->calcFullSizeFromContentSize(CSize(5, 6)));
    EXPECT_EQ(CSize(0, 0), core->calcClientSizeFromFullSize(CSize(5, 6)));
    EXPECT_EQ(CPoint(0, 0), core->calcClientOriginFromPosition(CPoint(5, 6)));
    EXPECT_TRUE(core->getFont().isNull());
    // Fonts are the exception to the empty answers: only getFont is null, while the default font
    // and the wxWidgets font are still there.
    EXPECT_FALSE(core->getDefaultFont().isNull());
    EXPECT_TRUE(core->getWxFont() == *wxNORMAL_FONT);
    EXPECT_EQ(0, core->calcFontHeight(*wxNORMAL_FONT));
    // This font is not one of the back-end's. Without a native window the size is zero before that
    // matters; with one, the same call throws CCastError, as FontsAreSetAndRefused shows.
    P<CFakeFont> font = newObj<CFakeFont>();
    EXPECT_EQ(CSize(0, 0), core->calcTextSize(String("text"), font, true));
    EXPECT_EQ(CSize(0, 0), core->calcWindowTextSize(String("text"), true));
    EXPECT_EQ(CSize(0, 0), core->calcBoundedWindowTextSize(String("a"), String("bb"), String("ccc"), true));
}

TEST_F(Geometry, TextRoundTripsOnPanelsAndControls) {
    core->setText(String("A&B"));
    EXPECT_EQ("A&B", panel->GetLabel().ToStdString());
    EXPECT_EQ("A&B", text(core->getText()));
    // A null text empties the label, and reading it back gives an empty string that is not null.
    // Null is the answer without a native window only.
    core->setText(String(nil));
    EXPECT_EQ("", panel->GetLabel().ToStdString());
    EXPECT_FALSE(core->getText()->isNull());

    wxStaticText* label = new wxStaticText(s.frame->frame(), wxID_ANY, wxT("x"), wxPoint(10, 120));
    P<CFacade> other = newObj<CFacade>("label");
    P<CCoreWindow> labelCore =
        newObj<CCoreWindow>(static_cast<IWindow*>(other.get()), s.system.get(), static_cast<wxWindow*>(label));
    // In a control's label wxWidgets takes a single ampersand as the mark of a mnemonic, so "A&B"
    // passed on as it is would show as "AB". The core has to escape it on the way in and undo that
    // on the way out. A panel's label has no mnemonics and holds the text unchanged.
    labelCore->setText(String("A&B"));
    EXPECT_EQ("A&B", text(labelCore->getText()));
    EXPECT_EQ("A&B", label->GetLabelText().ToStdString());
    std::string const shown = shownLabel(label);
    EXPECT_EQ("A&B", shown);
}

TEST_F(Geometry, ColoursGoToTheNativeWindowAndBack) {
    CColor color;
    EXPECT_TRUE(core->getTextColor(color));
    EXPECT_TRUE(core->getBackColor(color));
    // The top byte of a colour read back stays clear; only the three colour bytes are filled.
    EXPECT_EQ(0u, color.getValue() >> 24);

    // CColor keeps red in the lowest byte and blue in the third: 0x112233 is red 0x33, green 0x22
    // and blue 0x11. Swapping the order would exchange red and blue.
    core->setTextColor(CColor(0x112233));
    core->setBackColor(CColor(0x204080));
    EXPECT_TRUE(panel->GetForegroundColour() == wxColour(0x33, 0x22, 0x11));
    EXPECT_TRUE(panel->GetBackgroundColour() == wxColour(0x80, 0x40, 0x20));
    EXPECT_TRUE(core->getTextColor(color));
    EXPECT_EQ(CColor(0x112233), color);
    EXPECT_TRUE(core->getBackColor(color));
    EXPECT_EQ(CColor(0x204080), color);

    // Back to wxWidgets' defaults.
    core->setDefaultBackColor();
    core->setDefaultTextColor();
    // Comparing colours alone would not do, since a default colour set explicitly looks the same.
    // These two tell whether the window still has a colour of its own.
    EXPECT_FALSE(panel->UseBgCol());
    EXPECT_FALSE(panel->UseForegroundColour());
    EXPECT_TRUE(panel->GetBackgroundColour() == panel->GetDefaultAttributes().colBg);
}

TEST_F(Geometry, BackColourShowsOnTheScreen) {
    ASSERT_TRUE(s.frame->showOnScreen());
    core->setBackColor(CColor(0x204080));
    core->repaint(nil);
    unsigned char red = 0, green = 0, blue = 0;
    // Painting happens later, from the event loop, so the middle pixel of the panel is read again
    // until it has the colour. 0x204080 comes out as red 128, green 64, blue 32.
    bool const shown = waitUntil([&] {
        // Asked each time: the window manager may still move the frame.
        wxPoint const centre = panel->ClientToScreen(wxPoint(60, 45));
        wxBitmap grab(1, 1);
        wxMemoryDC memory(grab);
        wxScreenDC screen;
        memory.Blit(0, 0, 1, 1, &screen, centre.x, centre.y);
        // The bitmap has to leave the memory DC before it is converted; while it is selected its
        // contents must not be relied on.
        memory.SelectObject(wxNullBitmap);
        wxImage image = grab.ConvertToImage();
        red = image.GetRed(0, 0);
        green = image.GetGreen(0, 0);
        blue = image.GetBlue(0, 0);
        return red == 128 && green == 64 && blue == 32;
    });
    EXPECT_TRUE(shown) << int(red) << "," << int(green) << "," << int(blue) << " (frame "
                       << (s.frame->frame()->IsFrozen() ? "frozen by wxWidgets; " : "")
                       << x11test::DrawingHeldBack(s.frame->frame()->GetHandle()) << ")";
}

TEST_F(Geometry, VisibilityEnablingAndStacking) {
    ASSERT_TRUE(s.frame->showOnScreen());
    EXPECT_TRUE(core->isVisible());
    EXPECT_TRUE(core->isOnDisplay());
    core->setVisible(false);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(core->isVisible());
    EXPECT_FALSE(core->isOnDisplay());
    core->setVisible(true);
    // Hiding the frame leaves the panel's own flag alone. isVisible reports that flag, while
    // isOnDisplay also needs the windows above it to be shown.
    s.frame->frame()->Hide();
    // Shown itself, but not on the screen.
    EXPECT_TRUE(core->isVisible());
    EXPECT_FALSE(core->isOnDisplay());
    core->setEnabled(false);
    EXPECT_FALSE(panel->IsEnabled());
    EXPECT_FALSE(core->isEnabled());
    core->setEnabled(true);
    EXPECT_TRUE(core->isEnabled());
    core->bringToFront();
}

TEST_F(Geometry, PositionsSizesAndRectangles) {
    core->setPosition(CPoint(15, 12));
    EXPECT_EQ(CPoint(15, 12), core->getPosition());
    EXPECT_EQ(CSize(120, 90), core->getSize());
    core->setSize(CSize(70, 60));
    // Position and size change independently: the new size keeps (15, 12), just as the move before
    // it kept 120 by 90.
    EXPECT_EQ(CRect(15, 12, 70, 60), core->getRect());
    core->setRect(CRect(5, 6, 50, 40));
    EXPECT_EQ(CRect(5, 6, 50, 40), core->getRect());
    EXPECT_EQ(wxRect(5, 6, 50, 40), panel->GetRect());
    // -1 is a position like any other.
    core->setPosition(CPoint(-1, -1));
    // In its size calls wxWidgets reads -1 as "keep the current value" unless
    // wxSIZE_ALLOW_MINUS_ONE is given. Without that the panel would have stayed at (5, 6).
    EXPECT_EQ(CPoint(-1, -1), core->getPosition());
    core->setRect(CRect(-1, 3, 40, 30));
    EXPECT_EQ(CRect(-1, 3, 40, 30), core->getRect());

    // The panel has no border, so client and full sizes are equal and the conversions hand 40 by
    // 30 back. The client rectangle starts at (0, 0) wherever the window lies.
    EXPECT_EQ(CRect(0, 0, 40, 30), core->getClientRect());
    EXPECT_EQ(CSize(40, 30), core->calcFullSizeFromClientSize(CSize(40, 30)));
    EXPECT_EQ(CSize(40, 30), core->calcFullSizeFromContentSize(CSize(40, 30)));
    EXPECT_EQ(CSize(40, 30), core->calcClientSizeFromFullSize(CSize(40, 30)));
    EXPECT_EQ(CPoint(0, 0), core->calcClientOriginFromPosition(CPoint(9, 9)));
    // On the screen once the window manager has placed the frame: until then
    // the frame may still move.
    ASSERT_TRUE(s.frame->showOnScreen());
    EXPECT_EQ(CPoint(0, 0), core->getClientAreaPosition()) << pointText(core->getClientAreaPosition());
    wxPoint const screen = panel->GetScreenPosition();
    EXPECT_EQ(CRect(screen.x, screen.y, 40, 30), core->getRectOnScreen());
    core->setSizeLimits(0, nullptr);
}

TEST_F(Geometry, BorderedWindowConvertsBetweenFullAndClientSizes) {
    wxPanel* bordered = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(30, 20), wxSize(100, 80), wxBORDER_SIMPLE);
    P<CFacade> other = newObj<CFacade>("bordered");
    P<CCoreWindow> borderedCore =
        newObj<CCoreWindow>(static_cast<IWindow*>(other.get()), s.system.get(), static_cast<wxWindow*>(bordered));
    ASSERT_TRUE(s.frame->showOnScreen());
    wxSize const full = bordered->GetSize(), client = bordered->GetClientSize();
    // What the border takes in each direction, both sides together. It is measured instead of
    // written down, as it depends on the toolkit. If it were (2, 2), a client size of 10 by 20
    // would need a full size of 12 by 22.
    CSize const extra(full.x - client.x, full.y - client.y);
    EXPECT_EQ(CSize(10 + extra.width, 20 + extra.height), borderedCore->calcFullSizeFromClientSize(CSize(10, 20)));
    EXPECT_EQ(CSize(10, 20), borderedCore->calcClientSizeFromFullSize(CSize(10 + extra.width, 20 + extra.height)));
    // The client area's offset inside the window, not inside the parent.
    CPoint const offset = borderedCore->getClientAreaPosition();
    // The border is equally thick on all sides, so both offsets agree. The window's position (30,
    // 20) has unequal coordinates, so an offset that included it would fail here.
    EXPECT_EQ(offset.x, offset.y);
    EXPECT_GE(offset.x, 0);
    EXPECT_LE(offset.x, extra.width);
}

TEST_F(Geometry, LayoutProtocol) {
    for (int type = 0; type <= 2; ++type) {
        EXPECT_EQ(CLayoutSize(0, 0, true, true), core->layoutGetDesiredSize(type)) << type;
    }
    EXPECT_FALSE(core->layoutContinue(false));
    EXPECT_FALSE(core->layoutContinue(true));
    EXPECT_FALSE(core->needsValidateSize());
    CSize proposed(33, 44);
    core->validateSize(proposed);
    EXPECT_EQ(CSize(33, 44), proposed);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), core->getCurrentLayoutSize());
    core->setCurrentLayoutSize(CLayoutSize(120, 90, true, false));
    EXPECT_EQ(CLayoutSize(120, 90, true, false), core->getCurrentLayoutSize());
    core->layoutBegin();
    // layoutBegin keeps the width and height and clears both flags, the one that was set included.
    EXPECT_EQ(CLayoutSize(120, 90, false, false), core->getCurrentLayoutSize());
    core->layoutAbort();

    // What the panel's making left pending is not counted: its sizes and
    // moves come until a second passes without one (on a loaded machine
    // long after the making).
    int events = 0;
    auto count = [&events](wxEvent& event) {
        ++events;
        // Without Skip the event would end here and wxWidgets' own handling of it would not run.
        event.Skip();
    };
    panel->Bind(wxEVT_SIZE, count);
    panel->Bind(wxEVT_MOVE, count);
    // The quiet second starts anew with each event, so on its own the wait might never end; the
    // ceiling stops it after two minutes.
    auto const ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Starting at -1 makes the first pass differ from any count, so the quiet second is measured
    // from the loop's start even if no event ever comes.
    for (int seen = -1; std::chrono::steady_clock::now() < std::min(quiet, ceiling);) {
        if (events != seen) {
            seen = events;
            quiet = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        }
        pump(20);
    }
    events = 0;
    panel->calls.clear();
    // The rectangle it has already: not touched.
    core->layoutFinish(CPoint(10, 10));
    // Events from a needless size call might arrive late, so they get time to do so before the
    // count is checked.
    pump(30);
    EXPECT_TRUE(panel->calls.empty());
    EXPECT_EQ(0, events);
    // One value differs: one call with all four.
    core->setCurrentLayoutSize(CLayoutSize(121, 90, true, true));
    // layoutFinish takes the position as its argument and the size from the current layout size.
    // Only the width, 121 instead of 120, differs from the panel's rectangle.
    core->layoutFinish(CPoint(10, 10));
    ASSERT_EQ(1u, panel->calls.size());
    EXPECT_EQ(wxRect(10, 10, 121, 90), panel->calls[0]);
    EXPECT_EQ(wxRect(10, 10, 121, 90), panel->GetRect());
}

TEST_F(Geometry, RepaintRefreshesTheWholeClientArea) {
    ASSERT_TRUE(s.frame->showOnScreen());
    wxRect painted;
    int paints = 0;
    // The update region is valid only while a paint event is being handled, so its box has to be
    // stored from in here.
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        painted = panel->GetUpdateRegion().GetBox();
        event.Skip();
    });
    // Paints left over from showing the frame are let through first; otherwise one of them could
    // be taken for the answer to repaint.
    pump(100);
    paints = 0;
    CRect const area(2, 3, 4, 5);
    core->repaint(&area);
    ASSERT_TRUE(waitUntil([&] { return paints > 0; }));
    // The area passed to repaint does not narrow it: asked for 4 by 5 at (2, 3), the panel still
    // repaints its whole client area.
    EXPECT_EQ(wxRect(wxPoint(0, 0), panel->GetClientSize()), painted);

    pump(100);
    paints = 0;
    core->invalidate(&area);
    ASSERT_TRUE(waitUntil([&] { return paints > 0; }));
    // invalidate is held to less than repaint: the painted box must cover the area asked for and
    // stay within the client area, but may be larger than the area.
    EXPECT_TRUE(wxRect(wxPoint(0, 0), panel->GetClientSize()).Contains(painted));
    EXPECT_TRUE(painted.Contains(wxRect(2, 3, 4, 5)));
}

TEST_F(Geometry, FontsAreSetAndRefused) {
    wxFont bold(*wxNORMAL_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    P<CFont> font = newObj<CFont>(bold, static_cast<wxDC*>(nullptr));
    core->setFont(font);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, panel->GetFont().GetWeight());
    P<IFont> got = core->getFont();
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(1, got->getStyle() & 1);
    // A new object on every call.
    EXPECT_NE(got.get(), core->getFont().get());
    // The default font, too, is made anew for each call, so callers must not compare these
    // pointers to tell fonts apart.
    EXPECT_NE(core->getDefaultFont().get(), core->getDefaultFont().get());

    P<CFakeFont> foreign = newObj<CFakeFont>();
    // A font that is not one of the back-end's is refused by the cast. That happens before the
    // native window is touched, so the bold font set earlier is still there afterwards.
    EXPECT_THROW(core->setFont(foreign), CCastError);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, panel->GetFont().GetWeight());
    EXPECT_THROW(core->calcTextSize(String("x"), foreign, true), CCastError);

    core->setFont(nullptr);
    EXPECT_TRUE(panel->GetFont() == *wxNORMAL_FONT);
    EXPECT_TRUE(core->getWxFont() == *wxNORMAL_FONT);
    P<IWXFont> normal = cast<IWXFont>(core->getDefaultFont().get());
    EXPECT_TRUE(normal->getWxFont() == *wxNORMAL_FONT);
}

TEST_F(Geometry, TextIsMeasuredInTheFont) {
    P<CFont> font = newObj<CFont>(*wxNORMAL_FONT, static_cast<wxDC*>(nullptr));
    int const lineHeight = font->getAscent() + font->getDescent();
    ASSERT_GT(lineHeight, 0);
    // An empty text has no width but still a full line's height.
    EXPECT_EQ(lineHeight, core->calcTextSize(String(""), font, true).height);
    EXPECT_EQ(0, core->calcTextSize(String(""), font, true).width);

    int width = 0, height = 0;
    panel->GetTextExtent(wxT("Hello"), &width, &height, nullptr, nullptr, wxNORMAL_FONT);
    EXPECT_EQ(CSize(width, height), core->calcTextSize(String("Hello"), font, false));
    // With the last argument true the height is the font's ascent plus descent; with false it is
    // the one wxWidgets measured for this text. The width is the same either way.
    EXPECT_EQ(CSize(width, lineHeight), core->calcTextSize(String("Hello"), font, true));
    // Without a font: the window's.
    EXPECT_EQ(CSize(width, height), core->calcTextSize(String("Hello"), nil, false));
    // Here the height is the full line even with false, so the flag makes no difference to
    // calcWindowTextSize.
    EXPECT_EQ(CSize(width, lineHeight), core->calcWindowTextSize(String("Hello"), false));
    EXPECT_EQ(core->calcWindowTextSize(String("Hello"), true), core->calcWindowTextSize(String("Hello"), false));

    int qay = 0;
    // The font's height is taken from a sample text, "QAY", and is the same for a wxFont and for
    // the font object that wraps it.
    panel->GetTextExtent(wxT("QAY"), nullptr, &qay, nullptr, nullptr, wxNORMAL_FONT);
    EXPECT_EQ(qay, core->calcFontHeight(*wxNORMAL_FONT));
    EXPECT_EQ(qay, core->calcFontHeight(font.get()));
    // The count limits what is measured: of "Hello, world" only the first 5 characters, so the
    // width is that of "Hello".
    EXPECT_EQ(CSize(width, lineHeight), core->calcFontTextSize(font.get(), L"Hello, world", 5, true));
}

TEST_F(Geometry, BoundedTextSizes) {
    CSize const plain = core->calcWindowTextSize(String("mid"), true);
    // The second text sets the least size and the third the greatest; a null text sets no bound.
    EXPECT_EQ(plain, core->calcBoundedWindowTextSize(String("mid"), String(nil), String(nil), true));
    CSize const empty = core->calcBoundedWindowTextSize(String(""), String(""), String(nil), true);
    P<IFont> font = core->getFont();
    EXPECT_GE(empty.height, font->getAscent() + font->getDescent());
    CSize const wide = core->calcWindowTextSize(String("a much longer text"), true);
    EXPECT_EQ(wide, core->calcBoundedWindowTextSize(String("mid"), String("a much longer text"), String(nil), true));
    // The maximum wins over the minimum.
    CSize const narrow = core->calcWindowTextSize(String("i"), true);
    // The width of "mid" is first raised to that of the long text and then cut to that of "i".
    // Applied the other way round, the long text would win.
    EXPECT_EQ(narrow.width,
              core->calcBoundedWindowTextSize(String("mid"), String("a much longer text"), String("i"), true).width);
}

TEST_F(Geometry, EmptyToolTipTakesOnlyThisWindowsTipAway) {
    // The second window is there to catch a removal that works on all tool tips at once instead of
    // on one window's.
    wxPanel* second = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(150, 10), wxSize(40, 40));
    P<CFacade> other = newObj<CFacade>("second");
    P<CCoreWindow> secondCore =
        newObj<CCoreWindow>(static_cast<IWindow*>(other.get()), s.system.get(), static_cast<wxWindow*>(second));
    // Without a tip an empty text changes nothing.
    core->setToolTipText(String(""));
    EXPECT_EQ(nullptr, panel->GetToolTip());
    core->setToolTipText(String("one"));
    secondCore->setToolTipText(String("two"));
    core->setToolTipText(String(""));
    EXPECT_EQ(nullptr, panel->GetToolTip());
    ASSERT_NE(nullptr, second->GetToolTip());
    EXPECT_EQ("two", second->GetToolTipText().ToStdString());
    // Taking the tip away is not final: a later text brings one back, and deinitToolTip removes it
    // again.
    core->setToolTipText(String("again"));
    ASSERT_NE(nullptr, panel->GetToolTip());
    EXPECT_EQ("again", panel->GetToolTipText().ToStdString());
    core->deinitToolTip();
    EXPECT_EQ(nullptr, panel->GetToolTip());
}

TEST_F(Geometry, FocusIsFetchedForTheNativeWindow) {
    // A window that is not on the screen cannot take the keyboard focus, so the frame has to be
    // shown first.
    ASSERT_TRUE(s.frame->showOnScreen());
    core->fetchFocus();
    // The focus arrives through an event, so it is waited for. The facade is asked only
    // afterwards; it knows of the panel's focus through the core alone.
    EXPECT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == panel; }));
    EXPECT_TRUE(facade->hasFocus());
}

} // namespace
} // namespace wxtest
