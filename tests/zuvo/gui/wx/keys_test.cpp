// Keys and focus through the window core, from real key presses (xdotool):
// the order in which a key reaches triggers, ancestors, the Tab travel and the
// delegates; the Tab travel itself; focus changes and the trigger resets.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/panel.h>

#include "zuvo/gui/window/WindowSequence.h"

#include "wx_support.h"

namespace wxtest {
namespace {

int const Tab = 9;
int const KeyA = 97;
int const KeyB = 98;

class CKeyRecorder : public CObject {
public:
    CKeyRecorder(Log* log, std::string name) : log(log), name(std::move(name)) {}
    void onKey(IKeyEvent const& event) {
        log->push_back(name + ":" + std::to_string(event.getType()) + ":" + std::to_string(event.getKey()));
        if (action) action();
    }
    Log* log;
    std::string name;
    std::function<void()> action;
};

// A frame holding a parent window with four children in one browse sequence.
struct Keys : ::testing::Test {
    void SetUp() override {
        if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
        parent = newObj<CWXTestWindow>("p", s.frame.get());
        char const* ids[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            children.push_back(newObj<CWXTestWindow>(ids[i], parent.get(), [i](wxWindow* native) {
                return new wxPanel(native, wxID_ANY, wxPoint(10 + 60 * i, 10), wxSize(50, 50));
            }));
        }
        sequence = newObj<CCycleWindowSequence>();
        for (P<CWXTestWindow> const& child : children) sequence->addWindow(child);
        for (P<CWXTestWindow> const& child : children) child->setBrowseSequence(sequence);
        ASSERT_TRUE(s.frame->showOnScreen());
    }
    void TearDown() override {
        // Nothing stays held for the next test.
        xdotool({"keyup", "a", "b", "Shift_L"});
        pump(20);
    }

    wxWindow* native(int index) const { return children[static_cast<size_t>(index)]->native(); }
    bool focusOn(int index) {
        return waitUntil([&] { return wxWindow::FindFocus() == native(index); });
    }
    void focus(int index) {
        children[static_cast<size_t>(index)]->fetchFocus();
        ASSERT_TRUE(focusOn(index));
        pump(30);
    }

    SStage s;
    P<CWXTestWindow> parent;
    std::vector<P<CWXTestWindow>> children;
    P<CCycleWindowSequence> sequence;
    Log log;
};

TEST_F(Keys, KeyReachesTriggersAncestorsTabTravelAndDelegatesInThisOrder) {
    CWXTestWindow* a = children[0].get();
    P<CTestTrigger> own = newObj<CTestTrigger>("own", &log, std::vector<int>{Tab});
    P<CTestTrigger> ofParent = newObj<CTestTrigger>("parentTrigger", &log, std::vector<int>{Tab});
    P<CTestTrigger> ofFrame = newObj<CTestTrigger>("frameTrigger", &log, std::vector<int>{Tab});
    a->addKeyTrigger(own);
    parent->addKeyTrigger(ofParent);
    s.frame->addKeyTrigger(ofFrame);
    parent->childKeyHook = [this](IKeyEvent const& event) {
        log.push_back("parent:" + std::to_string(event.getType()) + ":" + std::to_string(event.getKey()));
    };
    P<CRecorder> focusB = newObj<CRecorder>(&log, "b");
    children[1]->addFocusListenerStrong(focusB);
    P<CKeyRecorder> delegate = newObj<CKeyRecorder>(&log, "delegate");
    delegate->action = [this, &delegate] {
        if (log.back() == "delegate:0:9") log.push_back(wxWindow::FindFocus() == native(1) ? "moved" : "not moved");
    };
    a->handlersKeyEvent().add(TKeyEventDelegate(delegate.get(), &CKeyRecorder::onKey, false));
    native(0)->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        log.push_back("native");
        event.Skip();
    });
    focus(0);
    log.clear();

    ASSERT_EQ(0, xdotool({"keydown", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return contains(log, "native"); }));
    Log const expected = {"own", "parent:0:9", "parentTrigger", "frameTrigger", "b:focus:in", "delegate:0:9",
                          "moved", "native"};
    EXPECT_EQ(expected, Log(log.begin(), std::find(log.begin(), log.end(), "native") + 1));
    ASSERT_EQ(0, xdotool({"keyup", "Tab"}));
    pump(50);
    // The key going up reached b, which has the focus now.
    EXPECT_TRUE(focusOn(1));
}

TEST_F(Keys, OneTabMovesOneStepToTheNextUsableWindowAndShiftTabBack) {
    children[1]->setEnabled(false);
    children[2]->setVisible(false);
    focus(0);
    ASSERT_EQ(0, xdotool({"key", "Tab"}));
    ASSERT_TRUE(focusOn(3));
    pump(100);
    // Exactly one step: neither the native traversal nor a second walk moved it on.
    EXPECT_EQ(native(3), wxWindow::FindFocus());

    ASSERT_EQ(0, xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(focusOn(0));
    pump(100);
    EXPECT_EQ(native(0), wxWindow::FindFocus());

    // A Tab going up alone moves nothing.
    ASSERT_EQ(0, xdotool({"keyup", "Tab"}));
    pump(100);
    EXPECT_EQ(native(0), wxWindow::FindFocus());
}

TEST_F(Keys, TabWithoutBrowseSequenceMovesNoFocusOfOurs) {
    for (P<CWXTestWindow> const& child : children) child->setBrowseSequence(nullptr);
    focus(0);
    P<CKeyRecorder> delegate = newObj<CKeyRecorder>(&log, "delegate");
    children[0]->handlersKeyEvent().add(TKeyEventDelegate(delegate.get(), &CKeyRecorder::onKey, false));
    EXPECT_FALSE(children[0]->core()->setFocusToNextBrowseWindow());
    EXPECT_FALSE(children[0]->core()->setFocusToPrevBrowseWindow());
    ASSERT_EQ(0, xdotool({"keydown", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return contains(log, "delegate:0:9"); }));
    ASSERT_EQ(0, xdotool({"keyup", "Tab"}));
}

TEST_F(Keys, BrowseWalkEndsAfterOneFullPass) {
    // No usable window anywhere, the start included.
    for (P<CWXTestWindow> const& child : children) child->setEnabled(false);
    EXPECT_FALSE(children[0]->core()->setFocusToNextBrowseWindow());
    EXPECT_FALSE(children[2]->core()->setFocusToPrevBrowseWindow());
    // Only the start is usable: it gets the focus again.
    children[2]->setEnabled(true);
    focus(0);
    EXPECT_TRUE(children[2]->core()->setFocusToNextBrowseWindow());
    EXPECT_TRUE(focusOn(2));
    // A window outside the sequence moves nothing.
    P<CCycleWindowSequence> others = newObj<CCycleWindowSequence>();
    others->addWindow(children[1]);
    children[0]->setBrowseSequence(others);
    EXPECT_FALSE(children[0]->core()->setFocusToNextBrowseWindow());
}

TEST_F(Keys, UnknownKeyReachesNothing) {
    CWXTestWindow* a = children[0].get();
    parent->childKeyHook = [this](IKeyEvent const&) { log.push_back("parent"); };
    P<CKeyRecorder> delegate = newObj<CKeyRecorder>(&log, "delegate");
    a->handlersKeyEvent().add(TKeyEventDelegate(delegate.get(), &CKeyRecorder::onKey, false));
    int native = 0;
    a->native()->Bind(wxEVT_KEY_DOWN, [&native](wxKeyEvent& event) {
        ++native;
        event.Skip();
    });
    focus(0);
    ASSERT_EQ(0, xdotool({"key", "comma"}));
    ASSERT_TRUE(waitUntil([&] { return native > 0; }));
    pump(50);
    EXPECT_TRUE(log.empty());
    // A known key does reach them.
    ASSERT_EQ(0, xdotool({"key", "a"}));
    ASSERT_TRUE(waitUntil([&] { return contains(log, "delegate:1:97"); }));
    EXPECT_EQ((Log{"parent", "delegate:0:97", "parent", "delegate:1:97"}), log);
}

TEST_F(Keys, FocusChangeResetsTriggersUpTheTreeAndTellsListenersAfterTheFacade) {
    P<CTestTrigger> both = newObj<CTestTrigger>("ab", &log, std::vector<int>{KeyA, KeyB});
    parent->addKeyTrigger(both);
    P<CRecorder> onA = newObj<CRecorder>(&log, "a"), onB = newObj<CRecorder>(&log, "b");
    children[0]->addFocusListenerStrong(onA);
    children[1]->addFocusListenerStrong(onB);
    focus(0);
    EXPECT_TRUE(children[0]->hasFocus());

    // Held together in one window, the keys fire the parent's trigger.
    log.clear();
    ASSERT_EQ(0, xdotool({"keydown", "a", "keydown", "b"}));
    ASSERT_TRUE(waitUntil([&] { return contains(log, "ab"); }));
    ASSERT_EQ(0, xdotool({"keyup", "b", "keyup", "a"}));
    pump(50);

    // The focus moving between them forgets the first key.
    log.clear();
    ASSERT_EQ(0, xdotool({"keydown", "a"}));
    pump(50);
    children[1]->fetchFocus();
    ASSERT_TRUE(focusOn(1));
    ASSERT_TRUE(waitUntil([&] { return contains(log, "a:focus:out") && contains(log, "b:focus:in"); }));
    ASSERT_EQ(0, xdotool({"keydown", "b"}));
    pump(100);
    EXPECT_FALSE(contains(log, "ab"));
    EXPECT_FALSE(children[0]->hasFocus());
    EXPECT_TRUE(children[1]->hasFocus());
}

TEST_F(Keys, ChildKeyEventsFeedTheTriggersOfEveryAncestorWithACore) {
    Log fired;
    P<CTestTrigger> ofParent = newObj<CTestTrigger>("parent", &fired, std::vector<int>{KeyA});
    P<CTestTrigger> ofFrame = newObj<CTestTrigger>("frame", &fired, std::vector<int>{KeyA});
    parent->addKeyTrigger(ofParent);
    s.frame->addKeyTrigger(ofFrame);
    // A key event of a child as its core passes it up; the types beyond up and
    // down feed no trigger.
    P<CKeyEvent> odd = newObj<CKeyEvent>(static_cast<IBase*>(children[0].get()), 2, KeyA);
    parent->onChildKeyEvent(*odd);
    EXPECT_TRUE(fired.empty());
    P<CKeyEvent> down = newObj<CKeyEvent>(static_cast<IBase*>(children[0].get()), 0, KeyA);
    parent->onChildKeyEvent(*down);
    EXPECT_EQ((Log{"parent", "frame"}), fired);
    // Triggers removed before any was added change nothing; removing works.
    children[3]->removeKeyTrigger(ofParent);
    parent->removeKeyTrigger(ofParent);
    P<CKeyEvent> up = newObj<CKeyEvent>(static_cast<IBase*>(children[0].get()), 1, KeyA);
    parent->onChildKeyEvent(*up);
    parent->onChildKeyEvent(*down);
    EXPECT_EQ((Log{"parent", "frame", "frame"}), fired);
}

} // namespace
} // namespace wxtest
