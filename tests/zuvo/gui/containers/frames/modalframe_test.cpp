// The dialog facade: modal runs ended by code or by the user, the close modal
// result, and the window's visibility around a run.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "FrameTests.h"

using namespace gui_test;

namespace {

// A linked dialog "D"; the log starts empty.
struct SDialog {
    // The lines written while the dialog is made are dropped here, so a test can compare the whole
    // log with what its own calls caused.
    SDialog() : dialog(f.dialog()) { f.lines().clear(); }
    CFakeCoreModalFrameWindow* core() { return modalCoreOf(dialog); }
    // Queued for the next run, performed in order while it goes on.
    void then(std::function<void()> action) { f.actions().push_back(action); }
    // The core is looked up when the action runs, not when it is queued, so the close reaches
    // whichever core the dialog has by then.
    void userClose() {
        then([this] { core()->userClose(); });
    }
    // Moving to the empty window system throws, and the dialog is left without a core. A failed
    // ASSERT in here ends only this helper, not the calling test, which is why callers check again
    // where it matters.
    void unlink() {
        P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
        EXPECT_THROW(dialog->setOverrideWindowSystem(empty), CNoSuchObjectError);
        ASSERT_FALSE(dialog->hasDisplayLink());
    }
    // Back under the fixture's window system, with a new core.
    void relink() { dialog->setOverrideWindowSystem(f.system()); }

    // Declared before the dialog, because the constructor asks the fixture for it; in return the
    // dialog is released first.
    SFakeFrames f;
    P<CModalFrameWindow> dialog;
};

} // namespace

// The results include -1 and 0, so no value may be treated as "no result". The hidden dialog is
// shown before the core's run and hidden only after the run has returned.
TEST(ModalRun, EndsWithTheResultGivenToEndModal) {
    for (int result : {5, -1, 0}) {
        SDialog t;
        t.then([&t, result] { t.dialog->endModal(result); });
        t.then([] { ADD_FAILURE() << "the run went on after endModal"; });
        EXPECT_EQ(result, t.dialog->doModal());
        EXPECT_EQ((Log{"D:setVisible(1)", "D:doModal(visible=1)", "D:endModal(" + std::to_string(result) + ")",
                       "D:doModal=" + std::to_string(result), "D:setVisible(0)"}),
                  t.f.lines());
        // The second action is still queued, since the run ended before reaching it, and is
        // removed unperformed.
        t.f.actions().clear();
    }
}

// Each case sets the dialog up in its own way; then a single user close must end the run with the
// expected value.
TEST(ModalRun, UserCloseEndsWithTheCloseModalResult) {
    struct SCase {
        char const* name;
        std::function<void(SDialog&)> prepare;
        int expected;
    };
    SCase cases[] = {
        {"never set", [](SDialog&) {}, 0},
        {"set", [](SDialog& t) { t.dialog->setCloseModalResult(3); }, 3},
        {"set, then a new owner",
         [](SDialog& t) {
             t.dialog->setCloseModalResult(3);
             t.dialog->setOwnerWindow(t.f.frame("O"));
         },
         3},
        {"set unlinked, then linked again",
         [](SDialog& t) {
             t.unlink();
             t.dialog->setCloseModalResult(3);
             t.relink();
         },
         3},
        {"set, then ended by code", [](SDialog& t) {
             // The whole first run happens during the preparation: endModal(7) decides that run
             // only, and the stored 3 must still be there for the user close that follows.
             t.dialog->setCloseModalResult(3);
             t.then([&t] { t.dialog->endModal(7); });
             EXPECT_EQ(7, t.dialog->doModal());
             EXPECT_EQ(3, t.dialog->getCloseModalResult());
         },
         3},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SDialog t;
        c.prepare(t);
        ASSERT_TRUE(t.dialog->hasDisplayLink());
        // Queued only after the preparation, as a run inside the preparation would otherwise use
        // it up.
        t.userClose();
        EXPECT_EQ(c.expected, t.dialog->doModal());
        EXPECT_EQ(c.expected, t.dialog->getCloseModalResult());
        EXPECT_TRUE(t.f.actions().empty());
    }
}

// The facade holds the value, so it outlasts the core: 3 survives the unlinking, 4 is stored
// without any core call, and the new core made by relink already has the 4.
TEST(ModalRun, CloseModalResultIsKeptLinkedOrNot) {
    SDialog t;
    t.dialog->setCloseModalResult(3);
    EXPECT_EQ((Log{"D:setCloseModalResult(3)"}), t.f.lines());
    EXPECT_EQ(3, t.core()->closeModalResult);
    EXPECT_EQ(3, t.dialog->getCloseModalResult());
    t.unlink();
    EXPECT_EQ(3, t.dialog->getCloseModalResult());
    t.f.lines().clear();
    t.dialog->setCloseModalResult(4);
    EXPECT_TRUE(t.f.lines().empty());
    EXPECT_EQ(4, t.dialog->getCloseModalResult());
    // Outside a run, endModal leaves it too.
    t.relink();
    t.dialog->endModal(9);
    EXPECT_EQ(4, t.dialog->getCloseModalResult());
    EXPECT_EQ(4, t.core()->closeModalResult);
}

// B is asked first and refuses, so A is not asked and the run goes on with the next action. That
// one lets B agree: both are asked, then both are told, giving the five lines below.
TEST(ModalRun, RefusedCloseKeepsTheRunGoing) {
    Log heard;
    P<CFrameListener> a = newObj<CFrameListener>("A", &heard);
    P<CFrameListener> b = newObj<CFrameListener>("B", &heard, false);
    SDialog t;
    t.dialog->addFrameWindowListenerStrong(a);
    t.dialog->addFrameWindowListenerStrong(b);
    t.dialog->setCloseModalResult(3);
    t.userClose();
    t.then([&] {
        b->agrees = true;
        t.core()->userClose();
    });
    EXPECT_EQ(3, t.dialog->doModal());
    EXPECT_EQ((Log{"B?", "B?", "A?", "B!", "A!"}), heard);
}

TEST(ModalRun, VisibilityIsAsBeforeAlsoWhenTheCoreFails) {
    struct SCase {
        bool visible;
        bool fails;
    };
    SCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string("visible ") + flag(c.visible) + ", fails " + flag(c.fails));
        SDialog t;
        t.dialog->setVisible(c.visible);
        t.core()->failRun = c.fails;
        t.f.lines().clear();
        t.then([&t] { t.dialog->endModal(1); });
        if (c.fails) {
            EXPECT_THROW(t.dialog->doModal(), std::runtime_error);
        } else {
            EXPECT_EQ(1, t.dialog->doModal());
        }
        // Shown during the run in either case.
        EXPECT_EQ("D:doModal(visible=1)", only(t.f.lines(), "D:doModal(").at(0));
        EXPECT_EQ(c.visible, t.dialog->isVisible());
        EXPECT_EQ(c.visible, t.core()->visible);
        // A dialog that was visible is not touched at all. A hidden one gets two calls, show and
        // hide, and the hide must come even when the run throws.
        EXPECT_EQ(c.visible ? 0u : 2u, only(t.f.lines(), "D:setVisible").size());
        t.f.actions().clear();
    }
}

// Without a core the dialog is neither shown nor run, and the result is 0. The one action still
// queued at the end proves that nothing was performed.
TEST(ModalRun, WithoutCoreReturnsAtOnce) {
    SDialog t;
    t.unlink();
    t.f.lines().clear();
    t.then([] { ADD_FAILURE() << "a run without core ran"; });
    EXPECT_EQ(0, t.dialog->doModal());
    t.dialog->endModal(5);
    EXPECT_TRUE(t.f.lines().empty());
    EXPECT_FALSE(t.dialog->isVisible());
    EXPECT_EQ(1u, t.f.actions().size());
    t.f.actions().clear();
}

// An endModal outside a run is passed on to the core but must not linger: the next run ends with
// its own 1, not with the earlier 2.
TEST(ModalRun, CodeOutsideOrInsideARunReachesTheCore) {
    SDialog t;
    t.dialog->endModal(2);
    EXPECT_EQ((Log{"D:endModal(2)"}), t.f.lines());
    // A second run after the first has ended starts anew on the same core.
    t.then([&t] { t.dialog->endModal(1); });
    EXPECT_EQ(1, t.dialog->doModal());
    t.userClose();
    EXPECT_EQ(0, t.dialog->doModal());
    EXPECT_EQ("modal", t.f.frames->kinds());
}

// The first action clears the fixture's reference, so the run itself has to keep the dialog alive
// until doModal returns. The second action uses a raw pointer because t.dialog is null by then.
TEST(ModalRun, HandlerDroppingTheLastReferenceDuringTheRun) {
    SDialog t;
    IModalFrameWindow* dialog = t.dialog;
    t.then([&t] { t.dialog = nullptr; });
    t.then([dialog] { dialog->endModal(4); });
    EXPECT_EQ(4, dialog->doModal());
}
