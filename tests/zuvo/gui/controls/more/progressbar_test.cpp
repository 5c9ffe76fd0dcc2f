// The progress bar: three numbers kept as they come, each change handed to a
// linked core before it is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MoreControlTests.h"

using namespace gui_test;

// One bar is made without a parent and one under a linked frame, so the defaults are checked both
// with and without a core.
TEST(ProgressBar, BothConstructorsStartAtNothingOfOne) {
    SMoreControlFrame f;
    P<CProgressBar> built = newObj<CProgressBar>();
    P<CProgressBar> placed = newObj<CProgressBar>(f.frame.get());
    for (CProgressBar* bar : {built.get(), placed.get()}) {
        EXPECT_EQ(0.0, bar->getProgress());
        EXPECT_EQ(1.0, bar->getMaxProgress());
        EXPECT_EQ(1.0, bar->getBarHeightFactor());
        EXPECT_EQ("", str(bar->getText()));
    }
    EXPECT_FALSE(built->hasDisplayLink());
    // Under the linked frame the core is there when the constructor returns,
    // and it read the factor from the facade.
    CFakeCoreProgressBar* core = fakeCoreOf<CFakeCoreProgressBar>(placed);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(1.0, core->factor);
    // Two bars but one creation: the bar without a parent asked for no core.
    ASSERT_EQ(1u, f.more.controls->creations.size());
    EXPECT_EQ("progressbar", f.more.controls->creations[0].kind);
}

TEST(ProgressBar, EverySetterReachesTheCoreFirstOnEveryCall) {
    SMoreControlFrame f;
    // The bar comes back linked and with its creation line already gone from the log, so the log
    // below holds only the setters' calls.
    P<CProgressBar> bar = f.add<CProgressBar>("p");
    bar->setProgress(0.25);
    bar->setProgress(0.25);
    // The maximum goes from 1 to 2 here, so the first call logs "was 1" and the repeated one "was
    // 2". A setter that skipped equal values would log one line, not two.
    bar->setMaxProgress(2);
    bar->setMaxProgress(2);
    bar->setBarHeightFactor(1.5);
    bar->setBarHeightFactor(1.5);
    // The facade still showed the old value when the core heard of the new one.
    EXPECT_EQ((Log{"p:setProgress(0.25)/was 0", "p:setProgress(0.25)/was 0.25", "p:setMaxProgress(2)/was 1",
                   "p:setMaxProgress(2)/was 2", "p:setBarHeightFactor(1.5)/was 1",
                   "p:setBarHeightFactor(1.5)/was 1.5"}),
              f.lines());
    CFakeCoreProgressBar* core = fakeCoreOf<CFakeCoreProgressBar>(bar);
    EXPECT_EQ(0.25, core->progress);
    EXPECT_EQ(2.0, core->maxProgress);
    EXPECT_EQ(1.5, core->factor);
}

// The setters accept any number, and the range is not enforced between them: progress 150 with
// maximum 100 reads back as 150, where a clamp would give 100.
TEST(ProgressBar, ValuesAreKeptUnclampedLinkedOrNot) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* what;
        double progress;
        double maxProgress;
        double factor;
    } const cases[] = {
        {"beyond the maximum", 150, 100, 1},
        {"negative", -1, 100, 0.5},
        {"maximum 0", 0.5, 0, 0},
        {"negative maximum and factor", 3, -2, -1},
    };
    SMoreControlFrame f;
    for (bool linked : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? " linked" : " unlinked"));
            P<CProgressBar> bar = linked ? f.add<CProgressBar>("p") : P<CProgressBar>(newObj<CProgressBar>());
            // The maximum is set before the progress, so a clamp against the new maximum would
            // show in the progress read back.
            bar->setMaxProgress(c.maxProgress);
            bar->setProgress(c.progress);
            bar->setBarHeightFactor(c.factor);
            EXPECT_EQ(c.progress, bar->getProgress());
            EXPECT_EQ(c.maxProgress, bar->getMaxProgress());
            EXPECT_EQ(c.factor, bar->getBarHeightFactor());
            // Null for a bar without a link, which the next check relies on.
            CFakeCoreProgressBar* core = fakeCoreOf<CFakeCoreProgressBar>(bar);
            EXPECT_EQ(linked, core != nullptr);
            if (core) {
                EXPECT_EQ(c.progress, core->progress);
            }
        }
    }
    // NaN is kept and handed on as it is.
    P<CProgressBar> bar = f.add<CProgressBar>("n");
    bar->setProgress(nan);
    bar->setMaxProgress(nan);
    bar->setBarHeightFactor(nan);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on a value kept correctly.
    EXPECT_TRUE(std::isnan(bar->getProgress()));
    EXPECT_TRUE(std::isnan(bar->getMaxProgress()));
    EXPECT_TRUE(std::isnan(bar->getBarHeightFactor()));
    EXPECT_TRUE(std::isnan(fakeCoreOf<CFakeCoreProgressBar>(bar)->progress));
}

// This follows from telling the core before keeping the value: when the core throws, the
// assignment is not reached. In the opposite order the facade would report 0.75 while the core had
// refused it.
TEST(ProgressBar, CoreThatThrowsLeavesTheOldProgress) {
    SMoreControlFrame f;
    P<CProgressBar> bar = f.add<CProgressBar>("p");
    bar->setProgress(0.5);
    // Set only after the first setProgress, which has to get through to give an old value other
    // than the default 0.
    fakeCoreOf<CFakeCoreProgressBar>(bar)->refuseProgress = true;
    EXPECT_THROW(bar->setProgress(0.75), CInvalidObjectStateError);
    EXPECT_EQ(0.5, bar->getProgress());
}

TEST(ProgressBar, NumbersSurviveTheCoresAndANewCoreIsGivenNone) {
    SMoreControlFrame f;
    P<CProgressBar> bar = newObj<CProgressBar>();
    bar->setID(String("p"));
    bar->setMaxProgress(10);
    bar->setProgress(4);
    // Differs from the default 1, so a factor of 2 in the core can only have come from the facade.
    bar->setBarHeightFactor(2);
    f.frame->addChild(bar);
    // The facade pushes nothing: the core read the factor itself and its gauge
    // starts empty.
    EXPECT_EQ((Log{"p:create@fake"}), f.lines());
    CFakeCoreProgressBar* core = fakeCoreOf<CFakeCoreProgressBar>(bar);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ(2.0, core->factor);
    EXPECT_EQ(0.0, core->progress);
    // The progress bar's and the window's pointer to the same core.
    EXPECT_EQ(2, core->getRefCount());

    // Set while linked, so the 6 read after the removal shows that a value passed through a core
    // is also kept without it.
    bar->setProgress(6);
    f.frame->removeChild(bar);
    EXPECT_FALSE(bar->hasDisplayLink());
    EXPECT_EQ(6.0, bar->getProgress());
    EXPECT_EQ(10.0, bar->getMaxProgress());
    EXPECT_EQ(2.0, bar->getBarHeightFactor());
    // Unlinked, the setters only keep.
    f.lines().clear();
    bar->setProgress(7);
    EXPECT_TRUE(f.lines().empty());
    f.frame->addChild(bar);
    // The second link makes a new core and does not bring back the first.
    EXPECT_EQ(2u, f.more.controls->creations.size());
    EXPECT_EQ(7.0, bar->getProgress());
}

// The bar's own window system has no factories at all. All three numbers differ from their
// defaults, so a reset during the failed link would show.
TEST(ProgressBar, MissingFactoryKeepsTheNumbers) {
    SMoreControlFrame f;
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    P<CProgressBar> bar = newObj<CProgressBar>(nil, static_cast<IWindowSystem*>(empty.get()));
    bar->setProgress(3);
    bar->setMaxProgress(5);
    bar->setBarHeightFactor(0.5);
    // Caught by hand and not with EXPECT_THROW, because the text of the error is checked too.
    try {
        f.frame->addChild(bar);
        FAIL() << "linked without a factory";
    } catch (CNoSuchObjectError const& e) {
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreProgressBarFactory was found.", str(e.getText()));
    }
    EXPECT_FALSE(bar->hasDisplayLink());
    EXPECT_EQ(3.0, bar->getProgress());
    EXPECT_EQ(5.0, bar->getMaxProgress());
    EXPECT_EQ(0.5, bar->getBarHeightFactor());
    // The frame's window system could have made the core but was not asked: the bar's own one
    // decides.
    EXPECT_TRUE(f.more.controls->creations.empty());
}
