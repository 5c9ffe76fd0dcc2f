// The control cores before and after their native controls: a core given up
// hides its control and has it destroyed; a control destroyed first leaves a
// core that does nothing to it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/wx/cores/CoreProgressBar.h"
#include "zuvo/gui/wx/cores/CoreScrollPanel.h"
#include "zuvo/gui/wx/cores/CoreTextArea.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"

#include "controls_support.h"

namespace controlstest {
namespace {

class ControlLifecycle : public ::testing::Test {
protected:
    // Gives the stage's parent as the plain interface pointer that the facade constructors take,
    // and that addChild and removeChild are called on.
    IWindow* parent() const { return stage.parent.get(); }
    SControlStage stage;
};

TEST_F(ControlLifecycle, AGivenUpCoreHidesAndDestroysItsControl) {
    P<CTextField> field = newObj<CTextField>(String("Gone"), parent());
    P<CProgressBar> bar = newObj<CProgressBar>(parent());
    // The native pointers are fetched while the facades are linked, because coreOf goes through
    // the facade's native window and removeChild ends that link.
    wxWindow* label = coreOf<CCoreTextField>(field)->getWxWindow();
    wxWindow* gauge = coreOf<CCoreProgressBar>(bar)->getWxWindow();
    ASSERT_NE(nullptr, label);
    ASSERT_NE(nullptr, gauge);
    // wxWidgets answers the window itself here when no handler is pushed on it, so a different
    // pointer shows that the label has an extra event handler while its core is in charge.
    EXPECT_NE(label, label->GetEventHandler());
    parent()->removeChild(field);
    parent()->removeChild(bar);
    EXPECT_FALSE(field->hasDisplayLink());
    // Hidden at once, so a removed window leaves nothing on screen ...
    EXPECT_FALSE(label->IsShown());
    // Reading through label and gauge is still valid because their destruction waits for idle
    // time. Processing idle events between removeChild and these checks would leave both pointers
    // dangling.
    EXPECT_FALSE(gauge->IsShown());
    // The pushed handler is gone again before the control dies; wxWidgets requires handlers to be
    // popped before their window is destroyed.
    EXPECT_EQ(label, label->GetEventHandler());
    // ... and destroyed once the event loop is idle.
    wxTheApp->ProcessIdle();
    wxWindowList const& children = stage.parentNative()->GetChildren();
    // From here on the two pointers serve only as addresses to compare and must not be
    // dereferenced.
    EXPECT_EQ(children.end(), std::find(children.begin(), children.end(), label));
    EXPECT_EQ(children.end(), std::find(children.begin(), children.end(), gauge));
}

TEST_F(ControlLifecycle, CoresWithoutTheirControlsDoNothingToThem) {
    P<CTextField> field = newObj<CTextField>(String("Field"), parent());
    P<CTextArea> area = newObj<CTextArea>(String("Area text"), parent());
    P<CProgressBar> bar = newObj<CProgressBar>(parent());
    P<CScrollPanel> panel = newObj<CScrollPanel>(parent());
    CCoreTextField* fieldCore = coreOf<CCoreTextField>(field);
    CCoreTextArea* areaCore = coreOf<CCoreTextArea>(area);
    CCoreProgressBar* barCore = coreOf<CCoreProgressBar>(bar);
    CCoreScrollPanel* panelCore = coreOf<CCoreScrollPanel>(panel);
    // Stops the test before the loop would call through a null core.
    ASSERT_TRUE(fieldCore && areaCore && barCore && panelCore);
    // Destroys each control behind its core's back. The core has to notice at once and answer
    // null, or the calls that follow would reach freed windows.
    for (CCoreWindow* core : std::initializer_list<CCoreWindow*>{fieldCore, areaCore, barCore, panelCore}) {
        core->getWxWindow()->Destroy();
        EXPECT_EQ(nullptr, core->getWxWindow());
    }

    field->setTextAlign(2);
    // The facade was given 2, yet the core answers 0, as it has no label left to take an alignment
    // from.
    EXPECT_EQ(0, fieldCore->getTextAlign());
    EXPECT_EQ(CLayoutSize(0, 0, true, true), fieldCore->layoutGetDesiredSize(0));

    area->setTextAlign(1);
    EXPECT_EQ(0, areaCore->getTextAlign());
    // Runs the layout calls in sequence without a control: layoutContinue still answers true, and
    // the desired size stays 0 by 0 although a width of 50 was set.
    areaCore->layoutBegin();
    areaCore->setCurrentLayoutSize(CLayoutSize(50, 0, true, true));
    EXPECT_TRUE(areaCore->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(0, 0, true, true), areaCore->layoutGetDesiredSize(1));

    // These setters have nothing to check afterwards; what counts is that they return without
    // using the destroyed gauge.
    bar->setMaxProgress(2.0);
    bar->setProgress(1.0);
    bar->setBarHeightFactor(3.0);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), barCore->layoutGetDesiredSize(0));

    // The position reads back as (3, 4) with no native panel to hold it, while the size
    // calculation below turns (10, 10) into (0, 0).
    panel->setScrollPosition(CPoint(3, 4));
    EXPECT_EQ(CPoint(3, 4), panel->getScrollPosition());
    EXPECT_EQ(CSize(0, 0), panelCore->calcFullSizeFromContentSize(CSize(10, 10)));
    // The sub-panels' controls went with the panel's: nothing is measured.
    EXPECT_EQ(CSize(0, 0), panel->getViewPortSize());

    // Giving the cores up afterwards touches no control.
    parent()->removeChild(field);
    // The cores are released after their controls, the reverse of the test above, and the stage's
    // panel must end up with no children.
    parent()->removeChild(area);
    parent()->removeChild(bar);
    parent()->removeChild(panel);
    EXPECT_EQ(0u, stage.parentNative()->GetChildren().size());
}

} // namespace
} // namespace controlstest
