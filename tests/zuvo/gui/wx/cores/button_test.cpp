// The button core: ampersands in labels, the click path from the native button
// to the listeners and clicked delegates (and no further), failures during a
// click, and the desired sizes.
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/settings.h>

#include <gtk/gtk.h>

#include "zuvo/gui/drawing/Font.h"

#include "cores_support.h"

namespace corestest {
namespace {

// Target for the clicked delegates. Both methods write their mark to a log the test owns, so the
// log has to outlive every click. Only first() can also run code of the test.
class CDelegates : public CObject {
public:
    explicit CDelegates(Log* log) : log(log) {}
    void first(IButton*) {
        log->push_back("D1");
        // The mark is written before the action runs, so an action that drops the button or ends a
        // dialog still leaves "D1" in the log. The check is needed because calling an empty
        // std::function throws.
        if (action) action();
    }
    void second(IButton*) { log->push_back("D2"); }
    Log* log;
    std::function<void()> action;
};

// Each test starts with one button, 120 x 40, in the stage's frame. core and native are plain
// pointers into what the button's display link made: a test that lets the button go or deletes the
// native control must not use them afterwards.
struct ButtonCore : ::testing::Test {
    void SetUp() override {
        button = newObj<CButton>(String("Press me"), stage.frame.get());
        button->setRect(CRect(20, 30, 120, 40));
        core = coreOf<CCoreButton>(button.get());
        // A fatal failure in SetUp keeps the test body from running, so the tests use core and
        // native without checking them again.
        ASSERT_NE(nullptr, core);
        // The cast gives null both for a missing window and for one that is no wxButton, so the
        // single assertion after it covers both cases.
        native = dynamic_cast<wxButton*>(core->getWxWindow());
        ASSERT_NE(nullptr, native);
    }
    // A click as the native button reports one.
    void nativeClick() {
        wxCommandEvent event(wxEVT_BUTTON, native->GetId());
        event.SetEventObject(native);
        // HandleWindowEvent starts at the top of the window's handler stack, where a pushed
        // handler such as the core gets the event before the wxButton itself. Calling native's own
        // ProcessEvent would bypass that stack.
        native->HandleWindowEvent(event);
    }

    // Declared first, so it is constructed before the button and destroyed after it: the frame is
    // still there when the fixture gives up its reference.
    SCoreStage stage;
    P<CButton> button;
    CCoreButton* core = nullptr;
    wxButton* native = nullptr;
    Log log;
};

TEST_F(ButtonCore, AmpersandsShowAsThemselvesAndReadBackAsSet) {
    struct SCase {
        char const* text;
        char const* label;
        char const* shown;
    };
    // Each row holds the text set, the raw label expected and the text expected back. In "A&&B"
    // both ampersands are doubled, which gives four in the raw label; GetLabelText takes each pair
    // for one and returns "A&&B" again.
    for (SCase const& c : {SCase{"A&B", "A&&B", "A&B"}, SCase{"A&&B", "A&&&&B", "A&&B"}, SCase{"&", "&&", "&"},
                           SCase{"plain", "plain", "plain"}}) {
        button->setText(String(c.text));
        EXPECT_EQ(c.label, native->GetLabel().ToStdString()) << c.text;
        EXPECT_EQ(c.shown, native->GetLabelText().ToStdString()) << c.text;
        EXPECT_EQ(c.shown, text(core->getText())) << c.text;
    }
    // A button made with such a text has it doubled once, not twice.
    P<CButton> made = newObj<CButton>(String("Save & Close"), stage.frame.get());
    // Here the text arrives through the constructor and not through setText, so this checks the
    // path on which the native button is first made.
    wxWindow* other = coreOf<CCoreButton>(made.get())->getWxWindow();
    EXPECT_EQ("Save && Close", other->GetLabel().ToStdString());
    EXPECT_EQ("Save & Close", text(coreOf<CCoreButton>(made.get())->getText()));
}

TEST_F(ButtonCore, ARealClickTellsListenersNewestFirstThenDelegatesNewestFirstAndGoesNoFurther) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    P<CListener> l1 = newObj<CListener>(&log, "L1"), l2 = newObj<CListener>(&log, "L2");
    button->addButtonListenerStrong(l1);
    // A weak listener is not kept alive by the button, so l2 itself has to hold the object for as
    // long as it is registered.
    button->addButtonListenerWeak(l2);
    P<CDelegates> delegates = newObj<CDelegates>(&log);
    button->handlersClicked().add(TButtonDelegate(delegates.get(), &CDelegates::first, false));
    button->handlersClicked().add(TButtonDelegate(delegates.get(), &CDelegates::second, false));
    int parentSaw = 0, buttonSaw = 0;
    // Command events climb to the parent window unless a handler deals with them. This counter
    // would show a click that the core passed on; Skip() keeps the counting itself from stopping
    // the event.
    stage.native()->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++parentSaw;
        event.Skip();
    });
    // Handlers bound to the native button come after those pushed on top of it. A count of 0
    // therefore means that the core ended the event before the button's own table was reached.
    native->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++buttonSaw;
        event.Skip();
    });
    ASSERT_TRUE(stage.show());

    // The point is the middle of the 120 x 40 button, relative to the button.
    moveMouseTo(native, wxPoint(60, 20));
    ASSERT_EQ(0, xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 4; }));
    // The wait ends at the fourth entry. Running the loop a little longer gives a surplus fifth
    // entry time to arrive, so that the exact comparison can catch it.
    pump(50);
    EXPECT_EQ((Log{"L2", "L1", "D2", "D1"}), log);
    // Listeners are handed the facade as the source, not the core. The cast by way of IButton
    // names the IBase that is compared.
    EXPECT_EQ(static_cast<IBase*>(static_cast<IButton*>(button.get())), l1->sources.at(0));
    EXPECT_EQ(0, parentSaw);
    EXPECT_EQ(0, buttonSaw);

    // The program's click takes the same way.
    log.clear();
    // No wx event is involved here: the core is called directly and must still reach the same
    // listeners and delegates in the same order.
    core->onClicked();
    EXPECT_EQ((Log{"L2", "L1", "D2", "D1"}), log);
    // The fixture's button outlives this function, while l2 ends with it. Without the removal the
    // button would keep a weak entry for a listener that is gone.
    button->removeButtonListener(l2);
}

TEST_F(ButtonCore, AFailingListenerEndsTheClickCaughtAtTheEventButThrowsToTheProgram) {
    P<CListener> quiet = newObj<CListener>(&log, "quiet");
    P<CListener> failing = newObj<CListener>(&log, "failing");
    failing->action = [] { throw std::runtime_error("listener failed"); };
    button->addButtonListenerStrong(quiet);
    // The failing listener is added last and so is called first. It logs its mark and throws, and
    // quiet is never reached: "failing" is the one entry of the click.
    button->addButtonListenerStrong(failing);
    int parentSaw = 0;
    stage.native()->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++parentSaw; });

    nativeClick();
    EXPECT_EQ((Log{"failing"}), log);
    // A click that failed still counts as handled, so the event does not climb to the frame.
    EXPECT_EQ(0, parentSaw);
    log.clear();
    // Called directly, there is no event handling in between to catch the exception, and it
    // reaches the caller.
    EXPECT_THROW(core->onClicked(), std::runtime_error);
    EXPECT_EQ((Log{"failing"}), log);
}

TEST_F(ButtonCore, AListenerThatRemovesItselfOrAddsAnotherDisturbsNoOther) {
    P<CListener> a = newObj<CListener>(&log, "A"), b = newObj<CListener>(&log, "B"), c = newObj<CListener>(&log, "C");
    P<CListener> added = newObj<CListener>(&log, "added");
    button->addButtonListenerStrong(a);
    button->addButtonListenerStrong(b);
    button->addButtonListenerStrong(c);
    // The action runs in the middle of a round. The first click goes C, B, A: A is still told
    // although B has just left the list, and the newcomer is not told yet. The second click starts
    // with the newcomer, now the newest, and has no B.
    b->action = [&] {
        button->removeButtonListener(b);
        button->addButtonListenerStrong(added);
        b->action = nullptr;
    };
    nativeClick();
    EXPECT_EQ((Log{"C", "B", "A"}), log);
    log.clear();
    nativeClick();
    EXPECT_EQ((Log{"added", "C", "A"}), log);
}

TEST_F(ButtonCore, TheButtonOutlivesAClickThatDropsItsLastOutsideReference) {
    P<CDelegates> delegates = newObj<CDelegates>(&log);
    button->handlersClicked().add(TButtonDelegate(delegates.get(), &CDelegates::first, false));
    // second() is added last, so it runs first, and the drop in first() happens while the last
    // delegate of the click is running.
    button->handlersClicked().add(TButtonDelegate(delegates.get(), &CDelegates::second, false));
    // The frame lets the button go and the test drops its own hold: the
    // facade, its core and the native button must survive the click.
    delegates->action = [this] {
        stage.frame->removeChild(button);
        button = nullptr;
    };
    // After this call core and native may no longer be used; the checks below go through the stage
    // and the empty button reference.
    nativeClick();
    EXPECT_EQ((Log{"D2", "D1"}), log);
    EXPECT_TRUE(button.isNull());
    pump(50);
    // The native button is gone once the event loop has run, not necessarily at the moment the
    // facade is dropped.
    EXPECT_TRUE(stage.native()->GetChildren().empty());
}

TEST_F(ButtonCore, DesiredSizesAreTheTextExtentAndTheButtonFrame) {
    P<IFont> font = core->getFont();
    int const lineHeight = font->getAscent() + font->getDescent();
    int const width = native->GetTextExtent(wxT("Press me")).x;
    ASSERT_GT(width, 0);
    // wxGTK knows no edge metrics: the stand-ins serve, widened to what the
    // theme's button needs around its label.
    ASSERT_EQ(-1, wxSystemSettings::GetMetric(wxSYS_EDGE_X, native));
    CLayoutSize const desired = core->layoutGetDesiredSize(0);
    // The text needs at least 24 pixels around it. The upper bound leaves another 40 for the
    // theme, whose padding differs from one desktop to the next.
    EXPECT_GE(desired.width, width + 24);
    EXPECT_LE(desired.width, width + 64);
    // The height follows from the font and not from the text: with a line height of 17, for
    // example, 28 is expected.
    EXPECT_EQ(lineHeight + 11, desired.height);
    EXPECT_EQ(desired, core->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(-1, -1, true, true), core->layoutGetDesiredSize(2));

    // The ampersand counts once.
    button->setText(String("A&B"));
    EXPECT_GE(core->layoutGetDesiredSize(0).width, native->GetTextExtent(wxT("A&B")).x + 24);

    // Without the native button the frame alone remains.
    delete native;
    EXPECT_EQ(nullptr, core->getWxWindow());
    // These are the same 24 and 11 as above with nothing added for text, since there is no control
    // left to measure with.
    EXPECT_EQ(CLayoutSize(24, 11, true, true), core->layoutGetDesiredSize(0));
    EXPECT_EQ("", text(core->getText()));
}

TEST_F(ButtonCore, AtItsDesiredSizeTheLabelShowsWhole) {
    ASSERT_TRUE(stage.show());
    // "X" is the close button of a notice: narrower than the theme's padding
    // and border (GTK warned of a negative content width).
    for (char const* name : {"Press me", "X", "OK"}) {
        SCOPED_TRACE(name);
        button->setText(String(name));
        // Fetched again for every text, because setting a label may replace the child widget. The
        // assertion below guards the GTK calls, which expect a real label.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(native->GetHandle()));
        ASSERT_TRUE(label != nullptr && GTK_IS_LABEL(label));
        CLayoutSize const desired = core->layoutGetDesiredSize(0);
        button->setRect(CRect(20, 30, desired.width, desired.height));
        int needed = 0;
        gtk_widget_get_preferred_width(label, &needed, nullptr);
        // GTK hands out sizes in a later layout pass, so neither the new width nor the label's
        // share is there right after setRect. The wait covers both: the button has the desired
        // width and the label gets at least its preferred one.
        EXPECT_TRUE(waitUntil([&] {
            return native->GetSize().x == desired.width && gtk_widget_get_allocated_width(label) >= needed;
        })) << gtk_widget_get_allocated_width(label) << " of " << needed << " px for the label";
    }
}

TEST(ButtonCoreInDialog, ADelegateThatEndsTheRunAndDropsEveryFacadeLeavesNothingBehind) {
    P<CRecordingWXWindowSystem> system = newObj<CRecordingWXWindowSystem>();
    registerCoreFactories(system.get());
    P<CModalFrameWindow> dialog = newObj<CModalFrameWindow>(0, String("dialog"), nil, nil, asSystem(system.get()));
    P<CButton> button = newObj<CButton>(String("OK"), dialog.get());
    Log log;
    P<CDelegates> delegates = newObj<CDelegates>(&log);
    // Ends the modal run from inside the click and then drops both references, so button and
    // dialog lose their outside holders while their own code is still on the call stack.
    delegates->action = [&] {
        dialog->endModal(5);
        button = nullptr;
        dialog = nullptr;
    };
    button->handlersClicked().add(TButtonDelegate(delegates.get(), &CDelegates::first, false));
    wxWindow* native = coreOf<CCoreButton>(button.get())->getWxWindow();
    // Queued before the run starts, the click is delivered by the dialog's own loop. The plain
    // pointer is captured because the button reference is emptied during the click.
    wxTheApp->CallAfter([native] {
        wxCommandEvent event(wxEVT_BUTTON, native->GetId());
        event.SetEventObject(native);
        native->HandleWindowEvent(event);
    });
    // The delegate empties dialog while doModal is still running, so the call is made through a
    // plain pointer taken beforehand.
    CModalFrameWindow* running = dialog.get();
    EXPECT_EQ(5, running->doModal());
    EXPECT_EQ((Log{"D1"}), log);
    EXPECT_TRUE(dialog.isNull());
    // Lets the pending destruction run while the log and the delegates still exist.
    pump(50);
}

} // namespace
} // namespace corestest
