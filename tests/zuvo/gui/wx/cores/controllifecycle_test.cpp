// The control cores before and after their native controls: a core given up
// leaves its control to the window tree; a control destroyed first leaves a
// core that does nothing to it.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "zuvo/gui/ProgressBar.h"
#include "zuvo/gui/ScrollContentPanel.h"
#include "zuvo/gui/ScrollPanel.h"
#include "zuvo/gui/ScrollTopPanel.h"
#include "zuvo/gui/TextArea.h"
#include "zuvo/gui/TextField.h"
#include "zuvo/gui/wx/cores/CoreProgressBar.h"
#include "zuvo/gui/wx/cores/CoreScrollPanel.h"
#include "zuvo/gui/wx/cores/CoreTextArea.h"
#include "zuvo/gui/wx/cores/CoreTextField.h"

#include "controls_support.h"

namespace controlstest {
namespace {

class ControlLifecycle : public ::testing::Test {
protected:
    IWindow* parent() const { return stage.parent.get(); }
    SControlStage stage;
};

TEST_F(ControlLifecycle, AGivenUpCoreLeavesItsControlAndHandlerChain) {
    P<CTextField> field = newObj<CTextField>(String("Kept"), parent());
    wxWindow* label = coreOf<CCoreTextField>(field)->getWxWindow();
    ASSERT_NE(nullptr, label);
    EXPECT_NE(label, label->GetEventHandler());
    parent()->removeChild(field);
    EXPECT_FALSE(field->hasDisplayLink());
    // The label stays in the parent until the parent goes, without the core.
    wxWindowList const& children = stage.parentNative()->GetChildren();
    EXPECT_NE(children.end(), std::find(children.begin(), children.end(), label));
    EXPECT_EQ(label, label->GetEventHandler());
    EXPECT_EQ(wxString("Kept"), label->GetLabel());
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
    ASSERT_TRUE(fieldCore && areaCore && barCore && panelCore);
    for (CCoreWindow* core : std::initializer_list<CCoreWindow*>{fieldCore, areaCore, barCore, panelCore}) {
        core->getWxWindow()->Destroy();
        EXPECT_EQ(nullptr, core->getWxWindow());
    }

    field->setTextAlign(2);
    EXPECT_EQ(0, fieldCore->getTextAlign());
    EXPECT_EQ(CLayoutSize(0, 0, true, true), fieldCore->layoutGetDesiredSize(0));

    area->setTextAlign(1);
    EXPECT_EQ(0, areaCore->getTextAlign());
    areaCore->layoutBegin();
    areaCore->setCurrentLayoutSize(CLayoutSize(50, 0, true, true));
    EXPECT_TRUE(areaCore->layoutContinue(false));
    EXPECT_EQ(CLayoutSize(0, 0, true, true), areaCore->layoutGetDesiredSize(1));

    bar->setMaxProgress(2.0);
    bar->setProgress(1.0);
    bar->setBarHeightFactor(3.0);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), barCore->layoutGetDesiredSize(0));

    panel->setScrollPosition(CPoint(3, 4));
    EXPECT_EQ(CPoint(3, 4), panel->getScrollPosition());
    EXPECT_EQ(CSize(0, 0), panelCore->calcFullSizeFromContentSize(CSize(10, 10)));
    // The sub-panels' controls went with the panel's: nothing is measured.
    EXPECT_EQ(CSize(0, 0), panel->getViewPortSize());

    // Giving the cores up afterwards touches no control.
    parent()->removeChild(field);
    parent()->removeChild(area);
    parent()->removeChild(bar);
    parent()->removeChild(panel);
    EXPECT_EQ(0u, stage.parentNative()->GetChildren().size());
}

} // namespace
} // namespace controlstest
