// The animation layer: where the picture comes from, its minimum size, how a
// state places and scales it, and how its timer walks the frames.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/services/Timer.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/skin/AnimationLayer.h"
#include "zuvo/gui/support/FakeTimerManager.h"
#include "zuvo/gui/support/RecordingDraw.h"

#include "AnimationFakes.h"
#include "TextLayerFixture.h"

using namespace skintest;
using namespace zuvo::gui::skin;

namespace {

// Keeps the frame and image drawing lines and drops the rest. "frame2@2,3" and
// "draw:drawImage(1,2,0,0,5,5)" stay, while "draw:setOpacity(1.000000)" goes, so a test can check
// what was drawn without listing the opacity calls.
Log frames(Log const& log) {
    Log out;
    for (std::string const& entry : log) {
        if (entry.compare(0, 5, "frame") == 0 || entry.compare(0, 9, "draw:draw") == 0) out.push_back(entry);
    }
    return out;
}

class AnimationLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        IAnimationManager::getGlobalInstance()->addAnimationLoader(loader);
        cache->setBaseURI(*newObj<CURI>(String("file:///skins/pack/")));
    }
    void TearDown() override { IAnimationManager::getGlobalInstance()->removeAnimationLoader(loader); }

    // A layer ready to look up its picture through a window property. Tests that need the lookup
    // to fail take away one condition at a time: the property, the name or the cache.
    P<CAnimationLayer> propertyLayer(char const* name = "pic") {
        P<CAnimationLayer> layer = newObj<CAnimationLayer>(1);
        layer->setAnimationCache(cache.get());
        layer->setAnimationPropertyName(String(name));
        return layer;
    }
    CFakeTimerManager* timers() { return fakeTimers(); }
    // The timer made last, provided the fake manager lists timers in the order of their making. It
    // is null when there are none, and the pointer does not keep the timer alive.
    CFakeTimer* lastTimer() { return timers()->timers.empty() ? nullptr : timers()->timers.back(); }

    P<CScriptAnimationLoader> loader = newObj<CScriptAnimationLoader>();
    P<CAnimationCache> cache = newObj<CAnimationCache>();
    SWindowFixture fx;
    Log log;
};

TEST_F(AnimationLayerTest, FixedAnimationShowsOnEveryWindow) {
    P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1});
    P<CAnimationLayer> layer = propertyLayer();
    layer->setFixedAnimation(fixed.get());
    // The property names a picture that could be loaded, so the empty loader list at the end shows
    // that the fixed animation takes precedence and the property is not followed.
    fx.window->getProperties()->setStringValue(String("pic"), String("a.anim"));
    P<CTestWindow> other = newObj<CTestWindow>("o", fx.frame.get());
    EXPECT_EQ(static_cast<IAnimation*>(fixed.get()), layer->getAnimationForWindow(fx.window.get()).get());
    EXPECT_EQ(static_cast<IAnimation*>(fixed.get()), layer->getAnimationForWindow(other.get()).get());
    EXPECT_EQ(static_cast<IAnimation*>(fixed.get()), layer->getAnimationForWindow(nullptr).get());
    EXPECT_TRUE(loader->uris.empty());
}

// One window holds the full URI as an object, the other a text relative to the base URI. Both
// resolve to the same address, so the second lookup must return the same animation and the loader
// must see one request.
TEST_F(AnimationLayerTest, PropertyAsURIOrTextGivesOneCachedAnimation) {
    P<CAnimationLayer> layer = propertyLayer();
    P<CTestWindow> other = newObj<CTestWindow>("o", fx.frame.get());
    P<CURI> uri = newObj<CURI>(String("file:///skins/pack/img/a.anim"));
    fx.window->getProperties()->setValue(String("pic"), uri.get());
    other->getProperties()->setStringValue(String("pic"), String("img/a.anim"));
    P<IAnimation> first = layer->getAnimationForWindow(fx.window.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), layer->getAnimationForWindow(other.get()).get());
    EXPECT_EQ(Log({"file:///skins/pack/img/a.anim"}), loader->uris);
}

TEST_F(AnimationLayerTest, NoPropertyOrURIOutsideThePackageLoadsNothing) {
    struct SCase {
        char const* value;  // null: no property
    };
    // The values leave the package in different ways. "%2e" is an encoded dot, so the fourth case
    // climbs out just as the third does. "pack2" begins with the same letters as "pack" but is
    // another folder, which a plain prefix comparison without the closing slash would let through.
    // The last two addresses differ in scheme or host while their path looks right.
    SCase const cases[] = {{nullptr},
                           {"../a.anim"},
                           {"img/../../a.anim"},
                           {"img/%2e%2e/%2e%2e/a.anim"},
                           {"/etc/a.anim"},
                           {"file:///skins/other/a.anim"},
                           {"file:///skins/pack2/a.anim"},
                           {"http://example.org/skins/pack/a.anim"},
                           {"file://host/skins/pack/a.anim"},
                           {""}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "<none>");
        P<CTestWindow> window = newObj<CTestWindow>("x", fx.frame.get());
        if (c.value) window->getProperties()->setStringValue(String("pic"), String(c.value));
        P<CAnimationLayer> layer = propertyLayer();
        EXPECT_FALSE(layer->getAnimationForWindow(window.get()));
        // Counted right before the state is made, so the comparison covers this state alone. With
        // no animation there is not even an idle timer, unlike the still image tested at the end.
        size_t timersBefore = timers()->timers.size();
        P<ILayerState> state = layer->createState(window.get(), nullptr, CSize(60, 30));
        EXPECT_EQ(timersBefore, timers()->timers.size()) << "no timer";
        CRecordingDraw draw(&log, CRect(0, 0, 100, 100));
        state->draw(draw);
        EXPECT_TRUE(log.empty()) << "draws nothing";
        log.clear();
    }
    EXPECT_TRUE(loader->uris.empty());
    // An empty property name or no cache consults nothing.
    fx.window->getProperties()->setStringValue(String("pic"), String("a.anim"));
    // "a.anim" lies inside the package and would load, so the missing name, and below the missing
    // cache, is the sole reason for getting nothing.
    EXPECT_FALSE(propertyLayer("")->getAnimationForWindow(fx.window.get()));
    P<CAnimationLayer> noCache = newObj<CAnimationLayer>(1);
    noCache->setAnimationPropertyName(String("pic"));
    EXPECT_FALSE(noCache->getAnimationForWindow(fx.window.get()));
    EXPECT_TRUE(loader->uris.empty());
}

TEST_F(AnimationLayerTest, MinimumSize) {
    P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1});
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(fixed.get());
    layer->setContentMargins(CDynamicMargins(2, 3, 4, 5, 0.5, 1.0, 2.0, 3.0));
    CLayoutSize size = layer->calcMinSize(fx.window.get(), nullptr, nil);
    // The picture plus the fixed margins: 50 + 2 + 4 = 56 wide and 20 + 3 + 5 = 28 high. The last
    // four margin values do not enter the minimum.
    EXPECT_EQ(CSize(56, 28), CSize(size.width, size.height));
    // A -1 leaves that direction computed, so the width stays 56 and just the height is
    // overridden.
    layer->setMinSize(CSize(-1, 40));
    size = layer->calcMinSize(fx.window.get(), nullptr, nil);
    EXPECT_EQ(CSize(56, 40), CSize(size.width, size.height));
    // The override replaces the computed value even when it is smaller: 10 instead of 56. The
    // height is back to 28 because the new setting also replaces the earlier 40.
    layer->setMinSize(CSize(10, -1));
    size = layer->calcMinSize(fx.window.get(), nullptr, nil);
    EXPECT_EQ(CSize(10, 28), CSize(size.width, size.height));
    // Without an animation: the fixed margins, with the override.
    P<CAnimationLayer> none = propertyLayer();
    none->setContentMargins(CDynamicMargins(2, 3, 4, 5, 1.0, 1.0, 1.0, 1.0));
    none->setMinSize(CSize(-1, 40));
    size = none->calcMinSize(fx.window.get(), nullptr, nil);
    // With no picture the width is 2 + 4 = 6; the height would be 3 + 5 = 8 but is overridden by
    // 40.
    EXPECT_EQ(CSize(6, 40), CSize(size.width, size.height));
}

TEST_F(AnimationLayerTest, UnscaledPlacementTruncatesTowardZero) {
    struct SCase {
        CDynamicMargins margins;
        CSize size;
        bool scaling;
        double h, v;
        char const* expected;
    };
    // The offset is the free space times the alignment, cut toward zero, plus the margin. First
    // case: (104 - 3 - 50) * 0.5 = 25.5 becomes 25, and 25 + 3 = 28. Second case: (41 - 50) * 0.5
    // = -4.5 becomes -4, where rounding down would give -5. Third case: the full 30 - 20 = 10 goes
    // above the picture.
    SCase const cases[] = {
        {CDynamicMargins(3, 4, 0, 0), CSize(104, 24), false, 0.5, 0.0, "frame0@28,4"},
        {CDynamicMargins(0, 0, 0, 0), CSize(41, 20), false, 0.5, 0.0, "frame0@-4,0"},
        {CDynamicMargins(0, 0, 0, 0), CSize(50, 30), false, 1.0, 1.0, "frame0@0,10"},
        // Its own size: unscaled at the origin of the content rectangle.
        {CDynamicMargins(7, 9, 1, 1), CSize(58, 30), true, 0.9, 0.9, "frame0@7,9"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.expected);
        P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1}, &log);
        P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
        layer->setFixedAnimation(fixed.get());
        layer->setContentMargins(c.margins);
        layer->setScalingEnabled(c.scaling);
        layer->setHorzAlign(c.h);
        layer->setVertAlign(c.v);
        layer->setOpacity(0.25);
        P<ILayerState> state = layer->createState(fx.window.get(), nullptr, c.size);
        CRecordingDraw draw(&log, CRect(0, 0, 200, 200));
        state->draw(draw);
        // Animation and draw share one log, so this also checks the order: opacity is set before
        // the frame and put back to 1 after it.
        EXPECT_EQ(Log({"draw:setOpacity(0.250000)", std::string(c.expected), "draw:setOpacity(1.000000)"}), log);
        log.clear();
    }
}

// Scaling is not switched on here, so the test also relies on it being the default.
TEST_F(AnimationLayerTest, OtherSizesArePaintedWithTheScaleMargins) {
    P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1}, &log);
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(fixed.get());
    layer->setScaleMargins(CMargins(5, 5, 5, 5));
    layer->setContentMargins(CDynamicMargins(1, 2, 0, 0));
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(101, 42));
    CRecordingDraw draw(&log, CRect(0, 0, 200, 200));
    state->draw(draw);
    Log drawn = frames(log);
    // Nine parts: four corners one to one, the rest stretched; no frame drawn.
    ASSERT_EQ(9u, drawn.size());
    EXPECT_EQ("draw:drawImage(1,2,0,0,5,5)", drawn[0]);
    // The centre comes last. The content is 100 x 40 at (1,2); less 5 on each side that leaves 90
    // x 30 at (6,7), filled from the 40 x 10 centre of the 50 x 20 picture.
    EXPECT_EQ("draw:drawImageScaled(6,7,90,30,5,5,40,10)", drawn.back());
}

TEST_F(AnimationLayerTest, OpacityIsResetAfterAFailingDraw) {
    P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1}, &log);
    fixed->failDraw = true;
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(fixed.get());
    layer->setOpacity(0.5);
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(50, 20));
    CRecordingDraw draw(&log, CRect(0, 0, 200, 200));
    EXPECT_THROW(state->draw(draw), std::runtime_error);
    // The draw object outlives the failed call, so an opacity left at 0.5 would affect whatever is
    // drawn with it next.
    EXPECT_DOUBLE_EQ(1.0, draw.opacity);
}

TEST_F(AnimationLayerTest, FramesRunOnSingleShotTimers) {
    P<CScriptAnimation> fixed = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{30, 40, 50}, &log);
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(fixed.get());
    layer->setContentMargins(CDynamicMargins(2, 3, 4, 5));
    // The content, 54 x 22, is not the picture's size, so with scaling on the last check would
    // find stretched parts instead of "frame2@2,3".
    layer->setScalingEnabled(false);
    // Drops the requests made while the window was set up, so that the counts below belong to the
    // state.
    fx.core->paintRequests.clear();
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(60, 30));
    CFakeTimer* timer = lastTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->running);
    EXPECT_TRUE(timer->single);
    EXPECT_EQ(30, timer->delay);
    EXPECT_TRUE(fx.core->paintRequests.empty());

    // Each shot moves on one frame and arms the timer anew with that frame's own delay, 40 after
    // the first 30. The repaint covers just the content rectangle: 60 - 2 - 4 = 54 by 30 - 3 - 5 =
    // 22 at (2,3).
    timer->fire();
    EXPECT_EQ(40, timer->delay);
    EXPECT_TRUE(timer->running && timer->single);
    EXPECT_EQ(Log({"repaint(2,3,54,22)"}), fx.core->paintRequests);

    timer->fire();
    EXPECT_EQ(50, timer->delay);
    EXPECT_EQ(2u, fx.core->paintRequests.size());
    // No next frame: stopped without a repaint.
    timer->fire();
    EXPECT_FALSE(timer->running);
    EXPECT_EQ(2u, fx.core->paintRequests.size());
    EXPECT_TRUE(dynamic_cast<CAnimationLayerState*>(state.get())->isStopped());
    CRecordingDraw draw(&log, CRect(0, 0, 200, 200));
    state->draw(draw);
    // A finished animation keeps showing its last frame.
    EXPECT_EQ(Log({"frame2@2,3"}), frames(log));

    // The timer goes with the state.
    size_t count = timers()->timers.size();
    // Releasing the state destroys the timer, so the timer pointer must not be used from here on.
    state = nullptr;
    EXPECT_EQ(count - 1, timers()->timers.size());
}

// A delay of 0 ends the animation at that frame even though another one follows. Neither asking
// for the delay again nor a stray timer call may start it once more, so frame 0 is still the one
// drawn.
TEST_F(AnimationLayerTest, DelayZeroStopsForGoodAndLargeDelaysAreClamped) {
    P<CScriptAnimation> zero = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{0, 10}, &log);
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(zero.get());
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(50, 20));
    CAnimationLayerState* animState = dynamic_cast<CAnimationLayerState*>(state.get());
    ASSERT_TRUE(animState);
    CFakeTimer* timer = lastTimer();
    EXPECT_FALSE(timer->running);
    EXPECT_TRUE(animState->isStopped());
    animState->updateTimerDelay();
    EXPECT_FALSE(timer->running);
    animState->onTimer(timer);
    CRecordingDraw draw(&log, CRect(0, 0, 200, 200));
    state->draw(draw);
    EXPECT_EQ(Log({"frame0@0,0"}), frames(log));

    P<CScriptAnimation> huge =
        newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{static_cast<long long>(INT_MAX) + 5});
    layer->setFixedAnimation(huge.get());
    P<ILayerState> second = layer->createState(fx.window.get(), nullptr, CSize(50, 20));
    // The first state is still alive with its own timer, so this reads the newer timer, the one of
    // the second state.
    EXPECT_EQ(INT_MAX, lastTimer()->delay);
    EXPECT_TRUE(lastTimer()->running);
}

TEST_F(AnimationLayerTest, AFailingFrameStepStaysInTheTimerHandler) {
    P<CScriptAnimation> broken = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{20, 20}, &log);
    broken->failNext = true;
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(broken.get());
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(50, 20));
    CFakeTimer* timer = lastTimer();
    ASSERT_TRUE(timer->running);
    fx.core->paintRequests.clear();
    // The exception from the frame step must be caught inside the handler, since it would
    // otherwise pass into the code that fires timers. The failed step asks for no repaint and
    // leaves the timer off, so the failure is not repeated.
    EXPECT_NO_THROW(timer->fire());
    EXPECT_TRUE(fx.core->paintRequests.empty());
    EXPECT_FALSE(timer->running);
}

TEST_F(AnimationLayerTest, StillImageArmsNoTimer) {
    P<CScriptAnimation> still = newObj<CScriptAnimation>(CSize(50, 20), std::vector<long long>{-1});
    P<CAnimationLayer> layer = newObj<CAnimationLayer>(0);
    layer->setFixedAnimation(still.get());
    P<ILayerState> state = layer->createState(fx.window.get(), nullptr, CSize(50, 20));
    // The state does make a timer for a picture with the delay -1, but never starts it.
    EXPECT_FALSE(lastTimer()->running);
    EXPECT_EQ(1, still->states);
}

} // namespace
