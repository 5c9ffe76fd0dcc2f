// The slider bar: six settings kept by the facade, read by a core when it is
// made and handed to a linked core first; the user's moves come back through
// the setter and then reach the position-changed delegates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ViewTests.h"

using namespace gui_test;

namespace {

// Delegates that write "<delegate>@<ID>=<position>" as the slider reports it.
class CSliderHandlers : public CObject {
public:
    // The log is borrowed, not owned, so it has to outlive these handlers; the tests declare it
    // before them.
    explicit CSliderHandlers(Log* log) : m_log(log) {}

    void d1(ISliderBar* slider) { heard("D1", slider); }
    void d2(ISliderBar* slider) { heard("D2", slider); }

    // Optional hook, run after the line is logged and so while the slider is still calling its
    // delegates. A test can use it to change the delegate group in the middle of a call.
    std::function<void()> action;

private:
    void heard(char const* delegate, ISliderBar* slider) {
        m_log->push_back(std::string(delegate) + "@" + str(slider->getID()) + "=" +
                         numberText(slider->getSliderPosition()));
        if (action) action();
    }

    Log* m_log;
};

// Puts all six settings in one string, so a single comparison covers them and a failure shows the
// whole state: orientation, position/maximum, then h, s and t for bar height factor, step size and
// tick mark delta.
std::string settings(ISliderBar const* s) {
    return std::to_string(s->getOrientation()) + " " + numberText(s->getSliderPosition()) + "/" +
           numberText(s->getMaxSliderPosition()) + " h" + numberText(s->getBarHeightFactor()) + " s" +
           numberText(s->getSliderStepSize()) + " t" + numberText(s->getTickMarkDelta());
}

// Same format, taken straight from the fake core's fields, so one expected string can be checked
// against both the facade and its core.
std::string settings(CFakeCoreSliderBar const* c) {
    return std::to_string(c->orientation) + " " + numberText(c->position) + "/" + numberText(c->maxPosition) + " h" +
           numberText(c->barHeightFactor) + " s" + numberText(c->stepSize) + " t" + numberText(c->tickMarkDelta);
}

} // namespace

TEST(SliderBar, BothConstructorsStartAtTheSameSettings) {
    SViewFrame f;
    P<CSliderBar> built = newObj<CSliderBar>();
    // The frame is already linked, so this constructor makes the core before it returns. The
    // slider above has no parent and stays without one.
    P<CSliderBar> placed = newObj<CSliderBar>(f.frame.get());
    for (CSliderBar* slider : {built.get(), placed.get()}) {
        EXPECT_EQ("0 0/1 h1 s0 t0", settings(slider));
        EXPECT_TRUE(slider->handlersSliderPositionChanged().isEmpty());
        EXPECT_EQ("", str(slider->getText()));
    }
    EXPECT_FALSE(built->hasDisplayLink());
    CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(placed);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("0 0/1 h1 s0 t0", settings(core));
    // One creation for two sliders: the unplaced one never asked the factory for a core.
    ASSERT_EQ(1u, f.view.controls->creations.size());
    EXPECT_EQ("sliderbar", f.view.controls->creations[0].kind);
    EXPECT_TRUE(f.view.controls->creations[0].optionsAbsent);
}

TEST(SliderBar, CoreStartsFromTheValuesSetBeforeTheLink) {
    SViewFrame f;
    P<CSliderBar> slider = newObj<CSliderBar>();
    // The ID is the prefix of each log line, so it must be set before the link for the creation to
    // be logged as "s".
    slider->setID(String("s"));
    // All six values differ from the starting "0 0/1 h1 s0 t0", so a setting the new core did not
    // read would show up as its default.
    slider->setOrientation(2);
    slider->setSliderPosition(0.25);
    slider->setMaxSliderPosition(4);
    slider->setBarHeightFactor(1.5);
    slider->setSliderStepSize(0.5);
    slider->setTickMarkDelta(-1);
    EXPECT_EQ("2 0.25/4 h1.5 s0.5 t-1", settings(slider));
    f.frame->addChild(slider);
    CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(slider);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("2 0.25/4 h1.5 s0.5 t-1", settings(core));
    // Nothing was pushed.
    EXPECT_EQ((Log{"s:create@fake"}), f.lines());
    // The window's core and the slider's own: one object, two holds.
    EXPECT_EQ(2, core->getRefCount());
}

TEST(SliderBar, LinkedSettersReachTheCoreFirstAndThePositionIsTheCores) {
    SViewFrame f;
    P<CSliderBar> slider = f.add<CSliderBar>("s");
    slider->setOrientation(1);
    // Repeats the value on purpose: the log below has a second entry with "was 1", so an unchanged
    // value is still passed on to the core.
    slider->setOrientation(1);
    slider->setBarHeightFactor(2);
    slider->setSliderPosition(0.5);
    slider->setMaxSliderPosition(3);
    slider->setSliderStepSize(0.25);
    slider->setTickMarkDelta(0.5);
    EXPECT_EQ((Log{"s:setOrientation(1)/was 0", "s:setOrientation(1)/was 1", "s:setBarHeightFactor(2)/was 1",
                   "s:setSliderPosition(0.5)/was 0", "s:setMaxSliderPosition(3)/was 1",
                   "s:setSliderStepSize(0.25)/was 0", "s:setTickMarkDelta(0.5)/was 0"}),
              f.lines());
    CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(slider);
    EXPECT_EQ("1 0.5/3 h2 s0.25 t0.5", settings(core));
    // The position is read from the core; the others from the facade.
    core->position = 0.75;
    // Writing the core's fields directly goes round the setters and makes the two sides disagree.
    // The facade still answers 3 and 1, not 9 and 0, while 0.75 comes through from the core.
    core->maxPosition = 9;
    core->orientation = 0;
    EXPECT_EQ("1 0.75/3 h2 s0.25 t0.5", settings(slider));
}

TEST(SliderBar, ValuesAreKeptUncheckedLinkedOrNot) {
    SViewFrame f;
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        P<CSliderBar> slider = linked ? f.add<CSliderBar>("s") : P<CSliderBar>(newObj<CSliderBar>());
        slider->setSliderPosition(2.5);
        // 2.5 lies above the maximum of 1, yet it is neither clamped nor does it raise the
        // maximum.
        EXPECT_EQ(2.5, slider->getSliderPosition());
        EXPECT_EQ(1.0, slider->getMaxSliderPosition());
        slider->setSliderPosition(-1);
        slider->setMaxSliderPosition(0);
        slider->setSliderStepSize(-0.5);
        slider->setTickMarkDelta(-2);
        slider->setOrientation(2);
        EXPECT_EQ("2 -1/0 h1 s-0.5 t-2", settings(slider));
        CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(slider);
        // An unlinked slider has no core, so the lookup gives null and the core's half of the
        // check is skipped.
        EXPECT_EQ(linked, core != nullptr);
        if (core) {
            EXPECT_EQ("2 -1/0 h1 s-0.5 t-2", settings(core));
        }
    }
}

TEST(SliderBar, UserMovesCallTheSetterThenEveryDelegateNewestFirst) {
    SViewFrame f;
    Log heard;
    P<CSliderHandlers> handlers = newObj<CSliderHandlers>(&heard);
    P<CSliderBar> slider = f.add<CSliderBar>("s");
    slider->setMaxSliderPosition(2);
    // With false the delegate takes no hold on the handlers, so the local reference must keep them
    // alive for as long as the slider may call them.
    slider->handlersSliderPositionChanged().add(TSliderBarDelegate(handlers.get(), &CSliderHandlers::d1, false));
    slider->handlersSliderPositionChanged().add(TSliderBarDelegate(handlers.get(), &CSliderHandlers::d2, false));

    // A program's change calls no delegate.
    slider->setSliderPosition(0.5);
    EXPECT_TRUE(heard.empty());

    CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(slider);
    f.lines().clear();
    // The inputs and results in these tests fit a track that starts at 10 and is 100 long: (35 -
    // 10) / 100 * 2 = 0.5, with the maximum of 2 set above.
    core->updateSliderPosition(35);
    // The slider passed the value to the core before the delegates ran, and
    // they read the new position.
    EXPECT_EQ((Log{"s:setSliderPosition(0.5)/was 0.5"}), f.lines());
    EXPECT_EQ((Log{"D2@s=0.5", "D1@s=0.5"}), heard);

    // Past the end of the track: the maximum; before its start: 0. Also an
    // unchanged position is reported.
    heard.clear();
    core->updateSliderPosition(500);
    core->updateSliderPosition(500);
    core->updateSliderPosition(-20);
    EXPECT_EQ((Log{"D2@s=2", "D1@s=2", "D2@s=2", "D1@s=2", "D2@s=0", "D1@s=0"}), heard);

    // A delegate that removes the other during the call: the other is not called.
    heard.clear();
    // Removal matches object and method together, so d2 stays although it belongs to the same
    // object. D2 was added last and runs first, which puts the removal before D1's turn.
    handlers->action = [&] { slider->handlersSliderPositionChanged().remove(handlers.get(), &CSliderHandlers::d1); };
    // (60 - 10) / 100 * 2 = 1.
    core->updateSliderPosition(60);
    EXPECT_EQ((Log{"D2@s=1"}), heard);
    EXPECT_EQ(1, slider->handlersSliderPositionChanged().getElementCount());
}

TEST(SliderBar, LastUserPositionSurvivesTheCore) {
    SViewFrame f;
    P<CSliderBar> slider = f.add<CSliderBar>("s");
    slider->setMaxSliderPosition(10);
    CFakeCoreSliderBar* core = fakeCoreOf<CFakeCoreSliderBar>(slider);
    // (30 - 10) / 100 * 10 = 2.
    core->updateSliderPosition(30);
    EXPECT_EQ(2.0, slider->getSliderPosition());
    f.lines().clear();
    f.frame->removeChild(slider);
    EXPECT_EQ((Log{"s:destroy"}), f.lines());
    // While linked, the position is read from the core, which is now gone. The 2 survives because
    // the user's move went through the setter, which also stored it in the facade.
    EXPECT_EQ(2.0, slider->getSliderPosition());
    // A new core starts there.
    f.frame->addChild(slider);
    EXPECT_EQ(2.0, fakeCoreOf<CFakeCoreSliderBar>(slider)->position);
}

TEST(SliderBar, StrongDelegatesAreReleasedWithTheSlider) {
    Log heard;
    P<CSliderHandlers> handlers = newObj<CSliderHandlers>(&heard);
    {
        // The inner scope ends the slider and its frame while the handlers live on, so their count
        // can be read afterwards.
        SViewFrame f;
        P<CSliderBar> slider = f.add<CSliderBar>("s");
        slider->handlersSliderPositionChanged().add(TSliderBarDelegate(handlers.get(), &CSliderHandlers::d1, true));
        // One hold is the local reference, the other the delegate's, taken because its last
        // argument is true.
        EXPECT_EQ(2, handlers->getRefCount());
    }
    EXPECT_EQ(1, handlers->getRefCount());
}

TEST(SliderBar, LinkingWithoutASliderFactoryFails) {
    SControlFrame f;
    // Only the two text factories are registered, so the lookup for a slider bar factory finds
    // nothing.
    SFakeViewControls view(f.ui, {ICoreTextFieldFactory::SysType, ICoreTextAreaFactory::SysType});
    P<CSliderBar> slider = newObj<CSliderBar>();
    slider->setSliderPosition(0.75);
    try {
        f.frame->addChild(slider);
        // Reached only if the link succeeds; FAIL then leaves the test at once.
        FAIL() << "linked without a factory";
    } catch (CNoSuchObjectError const& e) {
        EXPECT_EQ("No core window factory of type zuvo.gui.CoreSliderBarFactory was found.", str(e.getText()));
    }
    EXPECT_FALSE(slider->hasDisplayLink());
    // The failed link costs the slider nothing: the value set before it is still there.
    EXPECT_EQ(0.75, slider->getSliderPosition());
    EXPECT_TRUE(view.controls->creations.empty());
    // Placed by its constructor, no slider results and the frame keeps its children.
    std::string const before = ids(f.frame->getChildrenEnum());
    // The exception leaves the constructor itself, so the caller gets no object to clean up, and
    // the child list must match the one taken just before.
    EXPECT_THROW(newObj<CSliderBar>(f.frame.get()), CNoSuchObjectError);
    EXPECT_EQ(before, ids(f.frame->getChildrenEnum()));
}
