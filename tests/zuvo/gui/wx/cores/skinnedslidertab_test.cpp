// An unskinned slider bar and tab view in a real canvas window, driven by the
// real pointer: dragging the slider to three quarters of its width, hovering
// a tab and clicking another one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/containers/TabView.h"
#include "zuvo/gui/skin/CoreSliderBar.h"
#include "zuvo/gui/skin/CoreTabView.h"
#include "zuvo/gui/skin/SkinManager.h"

#include "cores_support.h"

namespace corestest {
namespace {

namespace skin = zuvo::gui::skin;

// Accepts near white instead of pure white, for points beside a drawn line.
bool light(wxColour const& c) { return c.Red() > 200 && c.Green() > 200 && c.Blue() > 200; }

// Keeps the reported positions in order, so that the course of a drag can be checked and not just
// its end.
class CPositions : public CObject {
public:
    void changed(ISliderBar* bar) { seen.push_back(bar->getSliderPosition()); }
    std::vector<double> seen;
};

// Lets the test reach the core behind the slider.
class CTestSlider : public CSliderBar {
public:
    explicit CTestSlider(IWindow* parent) : CSliderBar(parent) {}
    // Gives null if the core is of another kind, so the tests assert it before use.
    skin::CCoreSliderBar* core() const { return dynamic_cast<skin::CCoreSliderBar*>(getCoreWindow()); }
};

// Lets the test reach the core behind the view.
class CTestTabView : public CTabView {
public:
    explicit CTestTabView(IWindow* parent) : CTabView(parent) {}
    skin::CCoreTabView* core() const { return dynamic_cast<skin::CCoreTabView*>(getCoreWindow()); }
};

struct SkinnedSliderTab : ::testing::Test {
    void SetUp() override {
        // No skin set anywhere: both widgets show their plain look.
        skin::ISkinManager::getGlobalInstance()->setActiveSkinPackage(nullptr);
        // The factories are registered before a test makes its widgets, which are then expected to
        // have the skin cores behind them.
        stage.system->addSubSystem(ICoreSliderBarFactory::SysType, P<IBase>(newObj<skin::CCoreSliderBarFactory>()));
        stage.system->addSubSystem(ICoreTabViewFactory::SysType, P<IBase>(newObj<skin::CCoreTabViewFactory>()));
        canvas = newObj<CCanvasWindow>(stage.frame.get());
        canvas->setRect(CRect(0, 0, 400, 300));
        // White is the ground against which the tests tell lines, frames and the grey of a hovered
        // tab.
        canvas->setBackColor(CColor::White);
    }
    // The canvas is released while the stage with its native frame still exists.
    void TearDown() override { canvas = nullptr; }

    wxWindow* native() { return coreOf<CCoreCanvasWindow>(canvas.get())->getWxWindow(); }
    // Points are given in the canvas's client area; reading a pixel needs them on the screen.
    wxPoint screen(CPoint const& p) { return native()->ClientToScreen(wxPoint(p.x, p.y)); }
    void moveTo(CPoint const& p) { moveMouseTo(native(), wxPoint(p.x, p.y)); }

    SCoreStage stage{"skinned slider and tabs"};
    P<CCanvasWindow> canvas;
};

// The bar is 204 wide and the line has 204 - 4 = 200 pixels to travel. The pointer ends 153 from
// the left edge, three quarters of 204, which should give a position of 75 out of 100 and a line
// at 20 + 150 = 170.
TEST_F(SkinnedSliderTab, DraggingTheSliderToThreeQuarters) {
    if (!hasXdotool()) GTEST_SKIP() << "no xdotool";
    P<CTestSlider> bar = newObj<CTestSlider>(canvas.get());
    CRect const rect(20, 20, 204, 20);
    bar->setRect(rect);
    bar->setMaxSliderPosition(100);
    P<CPositions> positions = newObj<CPositions>();
    bar->handlersSliderPositionChanged().add(TSliderBarDelegate(positions.get(), &CPositions::changed, false));
    ASSERT_TRUE(stage.show());
    wxColour seen;
    // Waits for the black frame at the left edge and then for the white inside, so the drag does
    // not start before the bar is painted.
    ASSERT_TRUE(waitForScreenPixel(screen(CPoint(20, 30)), wxColour(0, 0, 0), &seen, 8000))
        << "frame " << rgbText(seen);
    ASSERT_TRUE(waitForScreenPixel(screen(CPoint(100, 30)), wxColour(255, 255, 255), &seen, 8000)) << rgbText(seen);

    // At position 0 the line is at the left edge, so the press lands 2 pixels in, on the slider.
    moveTo(CPoint(22, 30));
    ASSERT_EQ(0, xdotool({"mousedown", "1"}));
    // Moves in steps of 10 from 32 to 172, because a single jump would not yield the run of
    // intermediate positions checked below.
    for (int x = 32; x <= 173; x += 10) moveTo(CPoint(x, 30));
    moveTo(CPoint(20 + 153, 30));
    ASSERT_EQ(0, xdotool({"mouseup", "1"}));
    ASSERT_TRUE(bar->core());
    // The release ends the drag, which sets the last position.
    ASSERT_TRUE(waitUntil(
        [&] { return !bar->core()->isDragging() && !positions->seen.empty() && positions->seen.back() > 70.0; },
        5000));
    pump(100);

    std::vector<double> const& seenPositions = positions->seen;
    ASSERT_GE(seenPositions.size(), 3u);
    // The pointer went only to the right, so a position may repeat but not fall back.
    for (size_t i = 1; i < seenPositions.size(); ++i) {
        EXPECT_GE(seenPositions[i], seenPositions[i - 1]) << "step " << i;
    }
    EXPECT_NEAR(75.0, seenPositions.back(), 1.0);
    EXPECT_NEAR(75.0, bar->getSliderPosition(), 1.0);

    // The line stands at trunc((W - 4) x f) from the bar's left edge.
    double const f = bar->getSliderPosition() / 100.0;
    int const lineX = rect.x + static_cast<int>((rect.width - 4) * f);
    // Painting can lag behind the position, so the pixel is polled. The light pixels 3 to each
    // side then show that it is a thin line and not a filled area.
    EXPECT_TRUE(waitUntil([&] { return dark(screenPixel(screen(CPoint(lineX, 30)))); }, 5000))
        << rgbText(screenPixel(screen(CPoint(lineX, 30))));
    EXPECT_TRUE(light(screenPixel(screen(CPoint(lineX - 3, 30)))));
    EXPECT_TRUE(light(screenPixel(screen(CPoint(lineX + 3, 30)))));
}

TEST_F(SkinnedSliderTab, HoverGreysATabAndAClickShowsItsPage) {
    if (!hasXdotool()) GTEST_SKIP() << "no xdotool";
    P<CTestTabView> view = newObj<CTestTabView>(canvas.get());
    view->setRect(CRect(0, 0, 300, 150));
    struct SPage {
        char const* caption;
        CColor colour;
    } const pages[] = {{"First", CColor(0xC0, 0, 0)}, {"Second", CColor(0, 0xA0, 0)}, {"Third", CColor(0, 0, 0xC0)}};
    for (SPage const& page : pages) {
        P<ITabViewPage> made = view->newPage(String(page.caption));
        view->addPage(made);
        // A different colour for each page lets one pixel in the middle of the panel tell which
        // page is showing.
        made->getContentPanel()->setBackColor(page.colour);
    }
    view->activatePageAt(0);
    ASSERT_TRUE(stage.show());
    skin::CCoreTabView* core = view->core();
    ASSERT_TRUE(core);
    ASSERT_EQ(3, core->getTabCount());
    CRect const panel = view->getContentPanel()->getRect();
    // Each page's content is stretched over the whole panel, so that the probe in the middle is
    // sure to meet its colour.
    for (int i = 0; i < 3; ++i) view->getPageAt(i)->getContentPanel()->setRect(CRect(0, 0, panel.width, panel.height));
    CPoint const inPanel(panel.x + panel.width / 2, panel.y + panel.height / 2);
    wxColour seen;
    EXPECT_TRUE(waitForScreenPixel(screen(inPanel), wxColour(0xC0, 0, 0), &seen, 8000))
        << "first page " << rgbText(seen);

    // The view stands at 0, 0 of the canvas, so the tab's rectangle serves directly as canvas
    // coordinates. The probe is 2 pixels in from the corner, while the pointer goes to the middle.
    CRect const second = core->getTabAt(1)->rect;
    CPoint const inSecond(second.x + 2, second.y + 2);
    EXPECT_TRUE(waitForScreenPixel(screen(inSecond), wxColour(255, 255, 255), &seen, 8000)) << rgbText(seen);
    // From outside the frame in: the host learns of the pointer afresh.
    wxRect const framed = stage.native()->GetScreenRect();
    EXPECT_EQ(0, movePointer(framed.GetRight() + 40, framed.GetBottom() + 40));
    pump(50);
    // This point is inside the canvas but outside the 300 x 150 view, so the pointer enters the
    // canvas first and the tab after that.
    moveTo(CPoint(350, 250));
    moveTo(CPoint(second.x + second.width / 2, second.y + second.height / 2));
    EXPECT_TRUE(waitForScreenPixel(screen(inSecond), wxColour(192, 192, 192), &seen, 8000))
        << "hovered: " << rgbText(seen) << " hover " << core->getHoverTabIndex() << " bg "
        << core->getBackgroundState();

    CRect const third = core->getTabAt(2)->rect;
    moveTo(CPoint(third.x + third.width / 2, third.y + third.height / 2));
    // Leaving for the third tab must turn the second one white again. The click that follows has
    // no coordinates of its own and lands where the pointer now rests.
    EXPECT_TRUE(waitForScreenPixel(screen(inSecond), wxColour(255, 255, 255), &seen, 8000)) << rgbText(seen);
    ASSERT_EQ(0, xdotool({"click", "1"}));
    EXPECT_TRUE(waitUntil([&] { return view->getActivePageIndex() == 2; }, 5000));
    // The index alone could change without a repaint, so the page's blue is looked for on the
    // screen too.
    EXPECT_TRUE(waitForScreenPixel(screen(inPanel), wxColour(0, 0, 0xC0), &seen, 8000))
        << "third page " << rgbText(seen);
}

} // namespace
} // namespace corestest
