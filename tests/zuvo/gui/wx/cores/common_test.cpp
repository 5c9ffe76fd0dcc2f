// What every control core shares: the native window made in the parent's
// content core, the refusal of a foreign parent, the listener lists of a
// core's own event and the end of a released control's native window.
#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "zuvo/core/Exception.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/support/TestWindows.h"

#include "cores_support.h"

namespace corestest {
namespace {

// Every native window of the process.
int countNativeWindows() {
    // A lambda cannot name itself, so it is kept in a std::function and captured by reference. It
    // must not be called once this function has returned.
    std::function<int(wxWindow*)> count = [&count](wxWindow* window) {
        int n = 1;
        for (wxWindow* child : window->GetChildren()) n += count(child);
        return n;
    };
    int total = 0;
    // Starts from the top-level windows and counts each window with all that lies beneath it: a
    // frame with two plain buttons counts as 3.
    for (wxWindow* window : wxTopLevelWindows) total += count(window);
    return total;
}

TEST(CommonFrame, FirstControlsOfAFreshFrameTakeItsFirstChildIDsAtTheOriginWithoutSizeOrStyle) {
    SCoreStage stage;
    P<CButton> button = newObj<CButton>(String("one"), stage.frame.get());
    P<CEditField> field = newObj<CEditField>(String("two"), stage.frame.get());
    P<CCanvasWindow> canvas = newObj<CCanvasWindow>(stage.frame.get());

    wxWindow* nativeButton = coreOf<CCoreButton>(button.get())->getWxWindow();
    wxWindow* nativeField = coreOf<CCoreEditField>(field.get())->getWxWindow();
    wxWindow* nativeCanvas = coreOf<CCoreCanvasWindow>(canvas.get())->getWxWindow();
    ASSERT_NE(nullptr, dynamic_cast<wxButton*>(nativeButton));
    ASSERT_NE(nullptr, dynamic_cast<wxTextCtrl*>(nativeField));
    // The frame numbers its children in the order they are made, so the button has to be created
    // before the field for these two values to hold.
    EXPECT_EQ(1001, nativeButton->GetId());
    EXPECT_EQ(1002, nativeField->GetId());
    // The canvas takes any ID: the frame's counter goes on with 1003.
    EXPECT_LT(nativeCanvas->GetId(), 0);
    // Asking for an ID also uses it up. Getting 1003 here shows that creating the canvas took none
    // from the counter.
    EXPECT_EQ(1003, stage.core()->newChildID());
    for (wxWindow* native : {nativeButton, nativeField, nativeCanvas}) {
        EXPECT_EQ(static_cast<wxWindow*>(stage.native()), native->GetParent());
    }
    for (wxWindow* native : {nativeButton, nativeField}) {
        // No rectangle was set on the facades, so the controls stand as they were made. A style or
        // size slipped in at creation would show in these checks.
        EXPECT_EQ(wxPoint(0, 0), native->GetPosition());
        EXPECT_EQ(wxSize(0, 0), native->GetSize());
        EXPECT_EQ(0, native->GetWindowStyleFlag());
    }
    EXPECT_FALSE(nativeButton->GetAutoLayout());
    // The core stands first on its native window.
    EXPECT_EQ(static_cast<wxEvtHandler*>(coreOf<CCoreButton>(button.get())), nativeButton->GetEventHandler());
}

TEST(CommonFrame, AParentOfAnotherBackEndIsRefusedBeforeAnyNativeWindowIsMade) {
    P<CRecordingWXWindowSystem> wxSystem = newObj<CRecordingWXWindowSystem>();
    gui_test::SFakeGui fake;
    IWXWindowSystem* cores = wxSystem.get();
    // The factories are real and make wx cores, but the system they are added to is a fake one.
    // The frame below therefore has a core that is no wx window, which is the mismatch under test.
    fake.system->addSubSystem(ICoreButtonFactory::SysType, P<IBase>(newObj<CCoreButtonFactory>(cores)));
    fake.system->addSubSystem(ICoreEditFieldFactory::SysType, P<IBase>(newObj<CCoreEditFieldFactory>(cores)));
    fake.system->addSubSystem(ICoreCanvasWindowFactory::SysType,
                              P<IBase>(newObj<CCoreCanvasWindowFactory>(cores)));
    P<gui_test::CTestFrame> frame = newObj<gui_test::CTestFrame>("F", fake.system.get());
    // The frame needs its display link first: a child joining a frame without one would not ask a
    // factory for a core, and nothing would be refused.
    frame->link();
    ASSERT_TRUE(frame->hasDisplayLink());

    int const before = countNativeWindows();
    // The constructor itself throws, so no half-made control is left for the caller to clean up.
    EXPECT_THROW(newObj<CButton>(String("b"), frame.get()), CCastError);
    EXPECT_THROW(newObj<CEditField>(String("e"), frame.get()), CCastError);
    EXPECT_THROW(newObj<CCanvasWindow>(frame.get()), CCastError);
    // A control made before the parent was checked would raise this count, even if it was attached
    // to some other window.
    EXPECT_EQ(before, countNativeWindows());
    // Nothing stayed in the parent either.
    EXPECT_FALSE(P<IEnum>(frame->getChildrenEnum())->hasMore());
}

TEST(CommonFrame, FacadeListenersAreToldAfterThoseAddedToTheCoreAndTwiceWhenAddedTwice) {
    SCoreStage stage;
    Log log;
    P<CListener> early = newObj<CListener>(&log, "early");
    P<CListener> weak = newObj<CListener>(&log, "weak");
    P<CListener> late = newObj<CListener>(&log, "late");
    // Without a parent there is no core yet, so the next two listeners are kept by the facade
    // until addChild makes the core and it takes them over.
    P<CButton> button = newObj<CButton>(String("b"), nullptr);
    button->addButtonListenerStrong(early);
    button->addButtonListenerWeak(weak);
    stage.frame->addChild(button);
    CCoreButton* core = coreOf<CCoreButton>(button.get());
    ASSERT_NE(nullptr, core);
    // Taken over with their holds: the weak one is not held by the core.
    int const held = early->getRefCount();
    // The same listener is added once through the facade and once at the core. Both are entries of
    // their own, so one click tells it twice.
    button->addButtonListenerStrong(late);
    core->addButtonListenerStrong(late);
    EXPECT_EQ(held, early->getRefCount());

    core->onClicked();
    // Newest first: the two entries of late, then weak, then early, although the last two were
    // added before the core existed.
    EXPECT_EQ((Log{"late", "late", "weak", "early"}), log);
    // Whichever way the listener was added, the source it is given is the facade.
    for (IBase* source : late->sources) EXPECT_EQ(static_cast<IBase*>(static_cast<IButton*>(button.get())), source);

    // A removal takes out one entry. Two entries need two calls, and the third finds none and
    // returns false.
    EXPECT_TRUE(core->removeButtonListener(late));
    EXPECT_TRUE(core->removeButtonListener(late));
    EXPECT_FALSE(core->removeButtonListener(late));
    log.clear();
    core->onClicked();
    EXPECT_EQ((Log{"weak", "early"}), log);
    // The frame still holds the button when the locals end, so the weak entry has to go before its
    // listener does.
    button->removeButtonListener(weak);
}

TEST(CommonFrame, ReleasedControlsLeaveTheScreenAndAreGoneAfterIdle) {
    SCoreStage stage;
    ASSERT_TRUE(stage.show());
    P<CButton> button = newObj<CButton>(String("b"), stage.frame.get());
    P<CEditField> field = newObj<CEditField>(String("e"), stage.frame.get());
    P<CCanvasWindow> canvas = newObj<CCanvasWindow>(stage.frame.get());
    std::vector<int> ids;
    for (IWindow* window : std::vector<IWindow*>{button.get(), field.get(), canvas.get()}) {
        P<IBase> native = window->getNativeWindow();
        wxWindow* control = dynamic_cast<IWXCoreWindow*>(native.get())->getWxWindow();
        ASSERT_NE(nullptr, control);
        // The IDs are noted while the controls exist. Later the pointers may dangle, and a lookup
        // by ID is the way to ask whether a control is still there.
        ids.push_back(control->GetId());
    }
    wxWindow* nativeButton = coreOf<CCoreButton>(button.get())->getWxWindow();

    // Giving up the cores: the facades stay, the controls hide at once.
    stage.frame->removeChild(button);
    stage.frame->removeChild(field);
    stage.frame->removeChild(canvas);
    EXPECT_FALSE(button->hasDisplayLink());
    // The control has been released but not yet destroyed, as the event loop has not run since.
    // This pointer must not be used after the pump below.
    EXPECT_FALSE(nativeButton->IsShown());
    pump(50);
    // Searched beneath the stage's frame, where the controls were made.
    for (int id : ids) EXPECT_EQ(nullptr, wxWindow::FindWindowById(id, stage.native()));
    EXPECT_TRUE(stage.native()->GetChildren().empty());
    // The text the field had comes back to the facade.
    EXPECT_EQ("e", text(field->getText()));
}

TEST(CommonFrame, FactoriesMakeCoresWhateverTheOptions) {
    SCoreStage stage;
    P<CValueList> options = newObj<CValueList>();
    P<CButton> plain = newObj<CButton>(String("a"), stage.frame.get());
    // The option list is empty but present, unlike for the first button. The factory has to accept
    // it and make a control with the same style.
    P<CButton> withOptions = newObj<CButton>(String("a"), stage.frame.get(), nil, nil, options);
    CCoreButton* first = coreOf<CCoreButton>(plain.get());
    CCoreButton* second = coreOf<CCoreButton>(withOptions.get());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first->getWxWindow()->GetWindowStyleFlag(), second->getWxWindow()->GetWindowStyleFlag());
}

} // namespace
} // namespace corestest
