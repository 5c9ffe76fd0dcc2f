// The progress bar core: its native gauge, the progress shown as a fraction of
// the maximum, the desired height from the font and the factor.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <wx/gauge.h>

#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/wx/cores/CoreProgressBar.h"
#include "zuvo/gui/wx/Font.h"

#include "controls_support.h"

namespace controlstest {
namespace {

// Sets progress, maximum and height factor on the bar's facade and reads the outcome from the
// native gauge or from the core's desired size. A bar gets its core when it is linked to the
// stage's parent, either in makeBar() or by a later addChild(), so values can be set before or
// after that moment. The expected heights are computed from the core's own font, which keeps them
// independent of the fonts installed.
class ProgressBarCore : public ::testing::Test {
protected:
    P<CProgressBar> makeBar() { return newObj<CProgressBar>(static_cast<IWindow*>(stage.parent.get())); }
    // Null if the window has no such core or its native window is no gauge, so the tests assert
    // the result before using it.
    static wxGauge* gaugeOf(IWindow* window) {
        CCoreProgressBar* core = coreOf<CCoreProgressBar>(window);
        return core ? dynamic_cast<wxGauge*>(core->getWxWindow()) : nullptr;
    }
    int lineHeight(CCoreProgressBar* core) const {
        P<IFont> font = core->getFont();
        IWXFont const* wxFont = cast<IWXFont>(static_cast<IBase const*>(font.get()));
        return wxFont->getAscent() + wxFont->getDescent();
    }

    SControlStage stage;
};

TEST_F(ProgressBarCore, MakesAHorizontalGaugeShownAsTheBar) {
    P<CProgressBar> bar = makeBar();
    wxGauge* gauge = gaugeOf(bar);
    ASSERT_NE(nullptr, gauge);
    EXPECT_EQ(stage.parentNative(), gauge->GetParent());
    // wxID_ANY: an ID of wxWidgets' own, never one of the parent core's.
    EXPECT_LT(gauge->GetId(), 0);
    // Asking for an ID also uses one up. Had the bar taken one from the parent's core, this call
    // would give a higher number.
    EXPECT_EQ(1001, stage.parent->core()->newChildID());
    // The border bits are left out of the comparison; the other style bits must match exactly.
    EXPECT_EQ(static_cast<long>(wxGA_HORIZONTAL), gauge->GetWindowStyleFlag() & ~wxBORDER_MASK);
    EXPECT_EQ(CCoreProgressBar::GaugeRange, gauge->GetRange());
    EXPECT_EQ(0, gauge->GetValue());
    EXPECT_TRUE(gauge->IsShown());

    P<CProgressBar> hidden = newObj<CProgressBar>();
    // Hidden before it has a core, so the gauge must take the state over when it is made.
    hidden->setVisible(false);
    static_cast<IWindow*>(stage.parent.get())->addChild(hidden, nullptr);
    ASSERT_NE(nullptr, gaugeOf(hidden));
    EXPECT_FALSE(gaugeOf(hidden)->IsShown());
}

TEST_F(ProgressBarCore, ShowsTheProgressAsAFractionOfTheMaximum) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        double maximum;
        double progress;
        int value;
    };
    // The value is progress / maximum, held between 0 and 1, times 10000 and rounded: 2.7 of 10
    // gives 2700, and -2 of -3 gives 0.6667 and so 6667. Not a number counts as empty, which
    // includes 0 of 0, while 1 of 0 is infinite and fills the gauge. 1e-300 of 1e300 is too small
    // for a double and becomes 0.
    Case const cases[] = {
        {1.0, 0.5, 5000},  {10.0, 2.7, 2700}, {1.0, -0.7, 0},  {1.0, nan, 0},      {1.0, 1e12, 10000},
        {1.0, -5.0, 0},    {-3.0, 2.0, 0},    {-3.0, -2.0, 6667}, {nan, 0.5, 0},      {0.0, 0.0, 0},
        {0.0, 1.0, 10000}, {100.0, 100.0, 10000}, {1.0, inf, 10000}, {1e300, 1e-300, 0}, {3.0, 1.0, 3333},
    };
    P<CProgressBar> bar = makeBar();
    wxGauge* gauge = gaugeOf(bar);
    ASSERT_NE(nullptr, gauge);
    for (Case const& c : cases) {
        bar->setMaxProgress(c.maximum);
        bar->setProgress(c.progress);
        EXPECT_EQ(c.value, gauge->GetValue()) << c.progress << " of " << c.maximum;
        EXPECT_EQ(CCoreProgressBar::GaugeRange, gauge->GetRange());
        // The other order of setting gives the same.
        bar->setProgress(0.0);
        bar->setMaxProgress(1.0);
        // For a while the progress stands against a maximum of 1: 2.7 fills the gauge until the
        // maximum of 10 brings it to 2700. This works only if the progress is kept as given and
        // not cut to the maximum of the moment.
        bar->setProgress(c.progress);
        bar->setMaxProgress(c.maximum);
        EXPECT_EQ(c.value, gauge->GetValue()) << c.progress << " of " << c.maximum << ", maximum last";
    }
}

TEST_F(ProgressBarCore, ValuesSetBeforeTheCoreShowOnceItIsMade) {
    P<CProgressBar> bar = newObj<CProgressBar>();
    bar->setMaxProgress(4.0);
    bar->setProgress(1.0);
    bar->setBarHeightFactor(2.0);
    // The core is made here and must pick up all three values: 1 of 4 shows as 2500, and the
    // factor doubles the height.
    static_cast<IWindow*>(stage.parent.get())->addChild(bar, nullptr);
    wxGauge* gauge = gaugeOf(bar);
    ASSERT_NE(nullptr, gauge);
    EXPECT_EQ(2500, gauge->GetValue());
    CCoreProgressBar* core = coreOf<CCoreProgressBar>(bar);
    EXPECT_EQ(2 * lineHeight(core), core->layoutGetDesiredSize(0).height);
}

TEST_F(ProgressBarCore, DesiredHeightIsTheFontsLineTimesTheFactor) {
    P<CProgressBar> bar = makeBar();
    CCoreProgressBar* core = coreOf<CCoreProgressBar>(bar);
    ASSERT_NE(nullptr, core);
    int const line = lineHeight(core);
    ASSERT_GT(line, 0);
    // No factor has been set yet, so one plain line shows that it starts at 1. The bar asks for no
    // width of its own.
    for (int type : {0, 1}) {
        EXPECT_EQ(CLayoutSize(0, line, true, true), core->layoutGetDesiredSize(type)) << type;
    }
    CSize const before = core->getSize();
    struct Case {
        double factor;
        int height;
    };
    // The product is cut to a whole number, not rounded: for a line of 17, the factor 2.5 gives 42
    // and 0.3 gives 5. Negative and not-a-number factors give 0. A product beyond the int range
    // must be limited before the conversion, which C++ leaves undefined for such values.
    Case const cases[] = {{2.5, static_cast<int>(2.5 * line)},
                          {0.3, static_cast<int>(0.3 * line)},
                          {0.0, 0},
                          {-1.0, 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {1e300, std::numeric_limits<int>::max()}};
    for (Case const& c : cases) {
        bar->setBarHeightFactor(c.factor);
        EXPECT_EQ(CLayoutSize(0, c.height, true, true), core->layoutGetDesiredSize(0)) << c.factor;
        EXPECT_EQ(CLayoutSize(0, c.height, true, true), core->layoutGetDesiredSize(1)) << c.factor;
        // Type 2 answers -1 by -1 whatever the factor is.
        EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2)) << c.factor;
    }
    // The factor alone resizes nothing.
    EXPECT_EQ(before, core->getSize());
}

} // namespace
} // namespace controlstest
