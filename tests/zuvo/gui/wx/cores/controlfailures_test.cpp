// Every factory refuses a parent that has no native window of this back-end,
// before any native window is made.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/containers/ScrollTopPanel.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"

#include "controls_support.h"

namespace controlstest {
namespace {

// One row of the table that the four tests loop over. The name goes into each assertion's message,
// since one test body covers several kinds and a bare failure would not tell which one broke. make
// and create are separate so that a test can put the facade under a parent of its choice, or under
// none, between the two calls.
struct SKind {
    char const* name;
    // A facade without parent and core.
    std::function<P<IWindow>()> make;
    // Asks the kind's factory for a core for the facade.
    std::function<void(SControlStage&, IWindow*)> create;
};

// Calling this creates no facade yet: one is made each time a row's make runs, so no window is
// carried over from one test or kind to the next.
std::vector<SKind> kinds() {
    return {
        {"text field", [] { return P<IWindow>(newObj<CTextField>()); },
         [](SControlStage& s, IWindow* w) {
             // The lookup goes by the interface's SysType, so the row works only because the
             // SControlStage constructor has registered a factory of this kind.
             s.factory<ICoreTextFieldFactory>()->createCoreTextField(cast<ITextField>(w), nil);
         }},
        {"text area", [] { return P<IWindow>(newObj<CTextArea>()); },
         [](SControlStage& s, IWindow* w) {
             s.factory<ICoreTextAreaFactory>()->createCoreTextArea(cast<ITextArea>(w), nil);
         }},
        {"progress bar", [] { return P<IWindow>(newObj<CProgressBar>()); },
         [](SControlStage& s, IWindow* w) {
             s.factory<ICoreProgressBarFactory>()->createCoreProgressBar(cast<IProgressBar>(w), nil);
         }},
        {"scroll panel", [] { return P<IWindow>(newObj<CScrollPanel>()); },
         [](SControlStage& s, IWindow* w) {
             s.factory<ICoreScrollPanelFactory>()->createCoreScrollPanel(cast<IScrollPanel>(w), nil);
         }},
        {"scroll content panel", [] { return P<IWindow>(newObj<CScrollContentPanel>(nullptr)); },
         [](SControlStage& s, IWindow* w) {
             s.factory<ICoreScrollContentPanelFactory>()->createCoreScrollContentPanel(
                 cast<IScrollContentPanel>(w), nil);
         }},
        {"scroll top panel", [] { return P<IWindow>(newObj<CScrollTopPanel>(nullptr)); },
         [](SControlStage& s, IWindow* w) {
             s.factory<ICoreScrollTopPanelFactory>()->createCoreScrollTopPanel(cast<IScrollTopPanel>(w), nil);
         }},
    };
}

std::string reasonOf(CInvalidObjectStateError const& error) {
    return text(error.getReason());
}

class FactoryFailures : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so the child counts below start from a
    // fresh stage.
    SControlStage stage;
};

TEST_F(FactoryFailures, NoParentIsRefusedNamingIt) {
    for (SKind const& kind : kinds()) {
        P<IWindow> window = kind.make();
        // Counted before the attempt and compared after it: a factory that made its control first
        // and checked the parent later would leave one child more.
        size_t const children = stage.parentNative()->GetChildren().size();
        try {
            // The window comes straight from make, with no addChild in between, so it has no
            // parent at this point.
            kind.create(stage, window);
            // Reached only if create returns normally. ADD_FAILURE does not leave the test, so the
            // remaining kinds still run; an exception of another type is not caught here and ends
            // the loop.
            ADD_FAILURE() << kind.name << ": no error";
        } catch (CInvalidObjectStateError const& error) {
            EXPECT_NE(std::string::npos, reasonOf(error).find("parent")) << kind.name << ": " << reasonOf(error);
        }
        EXPECT_EQ(children, stage.parentNative()->GetChildren().size()) << kind.name;
    }
}

TEST_F(FactoryFailures, AParentWithoutANativeWindowAnyMoreIsRefused) {
    P<CWXTestWindow> orphaned = newObj<CWXTestWindow>("orphaned", static_cast<IWindow*>(stage.parent.get()));
    // The parent facade stays alive while its native window goes. The ASSERT that follows stops
    // the test if the window is still reported, because the loop would then exercise an ordinary
    // parent.
    orphaned->native()->Destroy();
    ASSERT_EQ(nullptr, orphaned->native());
    // Taken after the Destroy, so the orphan's own panel is no longer part of the number.
    size_t const children = stage.parentNative()->GetChildren().size();
    for (SKind const& kind : kinds()) {
        P<IWindow> window = kind.make();
        try {
            // Here the factory is reached through addChild instead of being called directly, so
            // the check also covers that its error comes out of addChild to the caller.
            static_cast<IWindow*>(orphaned.get())->addChild(window, nullptr);
            ADD_FAILURE() << kind.name << ": no error";
        } catch (CInvalidObjectStateError const& error) {
            EXPECT_NE(std::string::npos, reasonOf(error).find("native window")) << kind.name << ": "
                                                                                 << reasonOf(error);
        }
        // A refused addChild must not leave the window half linked.
        EXPECT_FALSE(window->hasDisplayLink()) << kind.name;
        EXPECT_EQ(children, stage.parentNative()->GetChildren().size()) << kind.name;
    }
}

TEST_F(FactoryFailures, AContentWindowOfAnotherBackEndIsACastError) {
    P<CForeignParent> foreign = newObj<CForeignParent>();
    for (SKind const& kind : kinds()) {
        P<IWindow> window = kind.make();
        // This call stands outside EXPECT_THROW: the foreign parent never links, so adding a child
        // to it is expected to pass. The refusal comes only when the factory is asked directly.
        static_cast<IWindow*>(foreign.get())->addChild(window, nullptr);
        // The error type differs from the tests above because a content window does exist here; it
        // is just not of the class the factory needs.
        EXPECT_THROW(kind.create(stage, window), CCastError) << kind.name;
    }
}

TEST_F(FactoryFailures, ALinkedParentOfAnotherBackEndGetsNoNativeChild) {
    P<CForeignLinkedParent> foreign =
        newObj<CForeignLinkedParent>(static_cast<IWindow*>(stage.parent.get()));
    wxWindow* native = foreign->native();
    ASSERT_NE(nullptr, native);
    // Taken once the foreign parent is linked, so its own panel is already counted and a rise
    // could only come from a child control.
    size_t const siblings = stage.parentNative()->GetChildren().size();
    for (SKind const& kind : kinds()) {
        P<IWindow> window = kind.make();
        EXPECT_THROW(static_cast<IWindow*>(foreign.get())->addChild(window, nullptr), CCastError) << kind.name;
        EXPECT_FALSE(window->hasDisplayLink()) << kind.name;
        // A stray control could end up in two places, inside the foreign panel or beside it under
        // the stage's panel, so both are counted.
        EXPECT_EQ(0u, native->GetChildren().size()) << kind.name;
        EXPECT_EQ(siblings, stage.parentNative()->GetChildren().size()) << kind.name;
    }
}

} // namespace
} // namespace controlstest
