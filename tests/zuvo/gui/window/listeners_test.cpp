// Window listeners: the ten lists, their holds, the passing of the input kinds
// to the core window and the announcements the window makes itself.
#include <functional>

#include <gtest/gtest.h>

#include "zuvo/core/ObjectDestructListener.h"
#include "zuvo/gui/support/TestWindows.h"

#include "FrailHolds.h"

using namespace gui_test;
using windowtest::holds;

namespace {

// Listens to everything a window can tell; writes "<name>:<news>" and runs the
// test's reaction on every call.
class CListener : public CObject,
                  public virtual IWindowVisibilityListener,
                  public virtual IWindowRectListener,
                  public virtual IWindowDisplayLinkListener,
                  public virtual IWindowFocusListener,
                  public virtual IObjectDestructListener,
                  public virtual IMouseButtonListener,
                  public virtual IMouseMoveListener,
                  public virtual IMouseCrossListener,
                  public virtual IMouseDragListener,
                  public virtual IFileDropListener {
public:
    CListener(std::string name, Log* log) : name(name), m_log(log) {}

    void onWindowVisibilityChanged(IWindow*) override { note("visibility"); }
    void onWindowRectChanged(IWindow*) override { note("rect"); }
    void onWindowEstablishedDisplayLink(IWindow* w) override { note("established" + children(w)); }
    void onWindowLosingDisplayLink(IWindow* w) override { note("losing" + children(w)); }
    void onWindowFocusChanged(IWindow*) override { note("focus"); }
    // The cast works only while the object still answers as a window, so the news must go out
    // before the window is dismantled.
    void onObjectDestruct(IBase* object) override { note("destruct" + children(cast<IWindow>(object))); }
    void onMouseButtonEvent(IMouseButtonEvent const& e) override {
        note("button@" + std::to_string(e.getMousePosition().x));
    }
    void onMouseMoveEvent(IMouseMoveEvent const&) override { note("move"); }
    void onMouseCrossEvent(IMouseCrossEvent const&) override { note("cross"); }
    void onMouseDragBegin(IMouseDragEvent const&) override { note("dragBegin"); }
    void onMouseDragMove(IMouseDragEvent const&) override { note("dragMove"); }
    void onMouseDragEnd(IMouseDragEvent const&, bool) override { note("dragEnd"); }
    void onFileDropEvent(IFileDropEvent const&) override { note("fileDrop"); }

    std::string name;
    // Runs inside the announcement, so a test can change the list or throw while the window is
    // walking through it.
    std::function<void()> reaction;

private:
    // How many children the window has, and how many of them are linked.
    static std::string children(IWindow* window) {
        int all = 0, linked = 0;
        P<IEnum> walk = window->getChildrenEnum();
        while (walk->hasMore()) {
            P<IBase> child = walk->next();
            ++all;
            if (cast<IWindow>(child.get())->hasDisplayLink()) ++linked;
        }
        // Linked children first, then the total: two children of which one has a core give
        // "(1/2)".
        return "(" + std::to_string(linked) + "/" + std::to_string(all) + ")";
    }
    void note(std::string const& news) {
        // Logged before the reaction, so a listener that throws still leaves its line.
        m_log->push_back(name + ":" + news);
        if (reaction) reaction();
    }
    Log* m_log;
};

struct SWindow {
    // The window is built below an unlinked frame and has no core until link is called, which lets
    // a test add listeners before or after the core exists.
    SWindow() : frame(newObj<CTestFrame>("F", gui.system)), window(newObj<CTestWindow>("w", frame.get())) {}
    void link() { frame->link(); }
    // Has to stay above frame and window: members are built in the order of declaration, and the
    // frame needs gui.system, the window the frame.
    SFakeGui gui;
    P<CTestFrame> frame;
    P<CTestWindow> window;
    Log news;
    // The list may hold the listener weakly, so the test keeps the returned reference as long as
    // such an entry exists.
    P<CListener> listener(char const* name) { return newObj<CListener>(name, &news); }
};

} // namespace

TEST(WindowListeners, NewestListenerHearsFirst) {
    SWindow s;
    P<CListener> a = s.listener("A"), b = s.listener("B");
    s.window->addVisibilityListenerWeak(a);
    s.window->addVisibilityListenerWeak(b);
    s.window->setVisible(false);
    EXPECT_EQ((Log{"B:visibility", "A:visibility"}), s.news);
    // Weak entries do not keep A and B alive, and these locals are destroyed before s, so they are
    // taken out first.
    s.window->removeVisibilityListener(a);
    s.window->removeVisibilityListener(b);
}

TEST(WindowListeners, WeakAndStrongEntriesOfOneListener) {
    SWindow s;
    P<CListener> a = s.listener("A");
    int32_t before = a->getRefCount();
    s.window->addWindowRectListenerWeak(a);
    EXPECT_EQ(before, a->getRefCount());
    s.window->addWindowRectListenerStrong(a);
    EXPECT_EQ(before + 1, a->getRefCount());
    EXPECT_EQ("ws", holds(s.window->getFrailWindowRectListenerEnum()));

    s.window->setPosition(CPoint(1, 2));
    // Two entries of the same listener mean two calls; duplicates are not merged.
    EXPECT_EQ((Log{"A:rect", "A:rect"}), s.news);
    // One removal takes the older, weak entry.
    EXPECT_TRUE(s.window->removeWindowRectListener(a));
    EXPECT_EQ("s", holds(s.window->getFrailWindowRectListenerEnum()));
    // Still one above the start, which proves that the weak entry went and the strong reference
    // stayed.
    EXPECT_EQ(before + 1, a->getRefCount());
    EXPECT_TRUE(s.window->removeWindowRectListener(a));
    EXPECT_EQ(before, a->getRefCount());
    EXPECT_FALSE(s.window->removeWindowRectListener(a));
}

TEST(WindowListeners, StrongEntryKeepsTheListenerAlive) {
    SWindow s;
    bool gone = false;
    class CMortal : public CListener {
    public:
        CMortal(Log* log, bool* gone) : CListener("M", log), m_gone(gone) {}
        ~CMortal() override { *m_gone = true; }

    private:
        bool* m_gone;
    };
    // The list's strong reference is the only one, as the test keeps none.
    s.window->addVisibilityListenerStrong(newObj<CMortal>(&s.news, &gone));
    EXPECT_FALSE(gone);
    s.window->setVisible(false);
    EXPECT_EQ((Log{"M:visibility"}), s.news);
    // The frame holds the window too, so both are released. That happens here and not at the end
    // of the test, because gone is destroyed before s and the listener's destructor writes to it.
    s.window = nullptr;
    s.frame = nullptr;
    EXPECT_TRUE(gone);
}

TEST(WindowListeners, UnknownRemoveIsFalseAndTheCoreIsAskedAllTheSame) {
    SWindow s;
    s.link();
    P<CListener> stranger = s.listener("S");
    s.gui.lines().clear();
    // The request goes on to the core even though the window's own list has no such entry; the
    // result stays false.
    EXPECT_FALSE(s.window->removeMouseButtonListener(stranger));
    EXPECT_FALSE(s.window->removeFocusListener(stranger));
    EXPECT_FALSE(s.window->removeVisibilityListener(stranger));
    // Visibility is the window's own kind: the core hears nothing of it.
    EXPECT_EQ((Log{"w:removeMouseButton", "w:removeFocus"}), s.gui.lines());
}

TEST(WindowListeners, InputKindsReachTheCoreAndTheWindowsOwnKindsDoNot) {
    SWindow s;
    s.link();
    P<CListener> l = s.listener("L");
    s.gui.lines().clear();
    s.window->addMouseCrossListenerWeak(l);
    s.window->addMouseMoveListenerStrong(l);
    s.window->addMouseButtonListenerWeak(l);
    s.window->addMouseDragListenerStrong(l);
    s.window->addFileDropListenerWeak(l);
    s.window->addFocusListenerStrong(l);
    // The rectangle kind is passed on as well, since the core can move by itself.
    s.window->addWindowRectListenerWeak(l);
    s.window->addVisibilityListenerWeak(l);
    s.window->addDisplayLinkListenerWeak(l);
    s.window->addObjectDestructListenerWeak(l);
    // Seven lines for ten calls: weak and strong calls arrive as what they are, and visibility,
    // display link and destruction stay with the window.
    EXPECT_EQ((Log{"w:addMouseCrossWeak", "w:addMouseMoveStrong", "w:addMouseButtonWeak", "w:addMouseDragStrong",
                   "w:addFileDropWeak", "w:addFocusStrong", "w:addWindowRectWeak"}),
              s.gui.lines());
    // One line, because the core tells its own list and the window does not repeat it.
    coreOf(s.window)->click(CPoint(7, 1));
    EXPECT_EQ((Log{"L:button@7"}), s.news);
    // The core's rectangle news reach the window's listeners through the core.
    coreOf(s.window)->moveNatively();
    EXPECT_EQ("L:rect", s.news.back());
    s.window->removeVisibilityListener(l);
    s.window->removeDisplayLinkListener(l);
    s.window->removeObjectDestructListener(l);
}

TEST(WindowListeners, LaterCoreTakesOverTheEarlierListenersWithTheirHolds) {
    SWindow s;
    P<CListener> l = s.listener("L");
    s.window->addMouseButtonListenerWeak(l);
    s.window->addMouseButtonListenerStrong(l);
    s.window->addMouseCrossListenerStrong(l);
    s.window->addMouseMoveListenerWeak(l);
    s.window->addMouseDragListenerWeak(l);
    s.window->addFocusListenerStrong(l);
    s.window->addFileDropListenerWeak(l);
    s.window->addWindowRectListenerStrong(l);
    // Linked only now: the new core has to be filled from the window's lists, entry by entry with
    // its hold.
    s.link();
    CFakeCoreWindow* core = coreOf(s.window);
    ASSERT_NE(nullptr, core);
    EXPECT_EQ("ws", holds(core->mouseButtonListeners));
    EXPECT_EQ("s", holds(core->mouseCrossListeners));
    EXPECT_EQ("w", holds(core->mouseMoveListeners));
    EXPECT_EQ("w", holds(core->mouseDragListeners));
    EXPECT_EQ("s", holds(core->focusListeners));
    EXPECT_EQ("w", holds(core->fileDropListeners));
    EXPECT_EQ("s", holds(core->windowRectListeners));
    core->click(CPoint(3, 3));
    EXPECT_EQ((Log{"L:button@3", "L:button@3"}), s.news);

    // The window's lists stay for the next core.
    s.frame->removeChild(s.window);
    EXPECT_EQ("ws", holds(s.window->getFrailMouseButtonListenerEnum()));
    s.frame->addChild(s.window);
    // The second core is filled from the same lists, with order and holds unchanged.
    EXPECT_EQ("ws", holds(coreOf(s.window)->mouseButtonListeners));
    s.window->removeMouseButtonListener(l);
    s.window->removeMouseMoveListener(l);
    s.window->removeMouseDragListener(l);
    s.window->removeFileDropListener(l);
    // Removing from the window also took the weak entry out of the core's list.
    EXPECT_EQ("s", holds(coreOf(s.window)->mouseButtonListeners));
}

TEST(WindowListeners, ListenersRemovingThemselvesOrOthersDuringAnAnnouncement) {
    SWindow s;
    P<CListener> l[6];
    IWindowVisibilityListener* v[6];
    for (int i = 0; i < 6; ++i) {
        l[i] = s.listener(std::string(1, static_cast<char>('1' + i)).c_str());
        // Raw pointers for the reactions, since the counted ones in l are cleared before the
        // announcement.
        v[i] = l[i].get();
        s.window->addVisibilityListenerStrong(l[i]);
    }
    // Not counted, because the window holds the listeners strongly and a counted reference in a
    // reaction would close a cycle that keeps both alive.
    IWindow* w = s.window.get();
    // Called 6, 5, ... 1: 6 removes itself; 5 removes 4 and 3, which have not
    // run yet; 1 removes 5 and 2, which have run.
    l[5]->reaction = [w, &v] { w->removeVisibilityListener(v[5]); };
    l[4]->reaction = [w, &v] {
        w->removeVisibilityListener(v[3]);
        w->removeVisibilityListener(v[2]);
    };
    l[0]->reaction = [w, &v] {
        w->removeVisibilityListener(v[4]);
        w->removeVisibilityListener(v[1]);
    };
    // Only the list holds the listeners from here on: a removed one goes at once,
    // or when its own call returns.
    for (auto& one : l) one = nullptr;
    s.window->setVisible(false);
    // 4 and 3 lose their turn, while 2 keeps its own although three newer entries have gone by
    // then. 1 is the single entry left, since it removed 5 and 2 after their calls.
    EXPECT_EQ((Log{"6:visibility", "5:visibility", "2:visibility", "1:visibility"}), s.news);
    EXPECT_EQ("s", holds(s.window->getFrailVisibilityListenerEnum()));
}

TEST(WindowListeners, ListenerAddedDuringAnAnnouncementWaitsForTheNext) {
    SWindow s;
    P<CListener> a = s.listener("A"), late = s.listener("L");
    IWindow* w = s.window.get();
    IWindowVisibilityListener* lateListener = late.get();
    a->reaction = [w, lateListener, &a] {
        w->addVisibilityListenerStrong(lateListener);
        a->reaction = nullptr;
    };
    s.window->addVisibilityListenerStrong(a);
    s.window->setVisible(false);
    EXPECT_EQ((Log{"A:visibility"}), s.news);
    s.window->setVisible(true);
    // L is the newer entry, so from the second announcement on it is told before A.
    EXPECT_EQ((Log{"A:visibility", "L:visibility", "A:visibility"}), s.news);
}

TEST(WindowListeners, EnumerationShowsLaterChanges) {
    SWindow s;
    P<CListener> a = s.listener("A"), b = s.listener("B");
    s.window->addFocusListenerWeak(a);
    // Taken while the list has one entry; the count of 2 below shows that the enumeration reads
    // the list itself, not a copy made here.
    P<IFrailEnum> walk = s.window->getFrailFocusListenerEnum();
    s.window->addFocusListenerStrong(b);
    EXPECT_EQ(2, walk->getElementCount());
    EXPECT_EQ(static_cast<IBase*>(static_cast<IWindowFocusListener*>(a.get())), walk->nextFrail().get());
    PFrail<IBase> second = walk->nextFrail();
    EXPECT_EQ(static_cast<IBase*>(static_cast<IWindowFocusListener*>(b.get())), second.get());
    EXPECT_TRUE(second.isStrong());
    EXPECT_FALSE(walk->hasMore());
    EXPECT_THROW(walk->nextFrail(), CEndOfEnumError);
    s.window->removeFocusListener(a);
}

TEST(WindowListeners, WhatIsAnnouncedAndWhatIsNot) {
    SWindow s;
    P<CListener> l = s.listener("L");
    s.window->addVisibilityListenerStrong(l);
    s.window->addWindowRectListenerStrong(l);
    // The window is visible from the start, so this changes nothing and is not announced.
    s.window->setVisible(true);
    EXPECT_TRUE(s.news.empty());
    // The three rectangle setters announce their call even when it sets the value already there.
    s.window->setRect(s.window->getRect());
    s.window->setSize(s.window->getSize());
    s.window->setPosition(s.window->getPosition());
    EXPECT_EQ((Log{"L:rect", "L:rect", "L:rect"}), s.news);

    // A layout pass that leaves the rectangle as it is announces nothing.
    s.news.clear();
    // Sets the starting rectangle for the two layout passes: the first ends with the same 30 by 20
    // at (5, 6), the second is one wider and so gives one line.
    s.window->setRect(CRect(5, 6, 30, 20));
    s.news.clear();
    s.window->layoutBegin();
    s.window->setCurrentLayoutSize(CLayoutSize(30, 20, true, true));
    s.window->layoutFinish(CPoint(5, 6));
    EXPECT_TRUE(s.news.empty());
    s.window->layoutBegin();
    s.window->setCurrentLayoutSize(CLayoutSize(31, 20, true, true));
    s.window->layoutFinish(CPoint(5, 6));
    EXPECT_EQ((Log{"L:rect"}), s.news);
    EXPECT_EQ(CRect(5, 6, 31, 20), s.window->getRect());
}

TEST(WindowListeners, LinkNewsAfterTheChildrenLossAndDestructionBefore) {
    SWindow s;
    P<CTestWindow> child = newObj<CTestWindow>("c", s.window.get());
    P<CListener> l = s.listener("L");
    s.window->addDisplayLinkListenerStrong(l);
    s.window->addObjectDestructListenerStrong(l);
    s.link();
    // "(1/1)" means that the child had its core before the window announced its own.
    EXPECT_EQ((Log{"L:established(1/1)"}), s.news);
    s.frame->removeChild(s.window);
    EXPECT_EQ("L:losing(1/1)", s.news.back());
    s.frame->addChild(s.window);
    s.news.clear();
    s.window->destruct();
    // Told of the destruction first, with the child still there and linked;
    // then of the loss of the link as the window leaves the frame.
    EXPECT_EQ((Log{"L:destruct(1/1)", "L:losing(0/0)"}), s.news);
    // By the time of the loss the window has no children, hence "(0/0)"; the test's reference
    // keeps the detached child alive.
    EXPECT_TRUE(child->getParentWindow().isNull());
}

TEST(WindowListeners, ThrowingListenerEndsTheAnnouncement) {
    SWindow s;
    P<CListener> older = s.listener("O"), thrower = s.listener("T");
    thrower->reaction = [] { throw CError(String("listener failed"), nil); };
    s.window->addVisibilityListenerStrong(older);
    s.window->addVisibilityListenerStrong(thrower);
    // The newer T is told first and its error leaves setVisible, so O hears nothing.
    EXPECT_THROW(s.window->setVisible(false), CError);
    EXPECT_EQ((Log{"T:visibility"}), s.news);
    // The new state is set before the listeners are told, so the error does not undo it.
    EXPECT_FALSE(s.window->isVisible());
}

TEST(WindowListeners, NullListenerIsRefusedBeforeTheCoreHearsOfIt) {
    SWindow s;
    s.link();
    s.gui.lines().clear();
    EXPECT_THROW(s.window->addMouseButtonListenerWeak(nullptr), CInvalidArgError);
    EXPECT_THROW(s.window->addVisibilityListenerStrong(nullptr), CInvalidArgError);
    EXPECT_THROW(s.window->addMouseDragListenerStrong(nullptr), CInvalidArgError);
    // No line for the two mouse kinds: the argument is checked before the core is called.
    EXPECT_TRUE(s.gui.lines().empty());
    EXPECT_EQ(0, s.window->getFrailMouseButtonListenerEnum()->getElementCount());
}

TEST(WindowListeners, DragHooksLetAWindowKeepItsDragListenersElsewhere) {
    class CDragKeeper : public CTestWindow {
    public:
        CDragKeeper() : CTestWindow("d") {}
        TFrailArray<IMouseDragListener> kept;

    protected:
        void addMouseDragListenerWeakImpl(IMouseDragListener* l) override { kept.addWeak(l); }
        void addMouseDragListenerStrongImpl(IMouseDragListener* l) override { kept.addStrong(l); }
        bool removeMouseDragListenerImpl(IMouseDragListener* l) override { return kept.remove(l); }
        // The enumeration needs its hook as well; without it callers would see the window's own
        // list, which gets no drag listeners here.
        PT<IFrailEnum> getFrailMouseDragListenerEnumImpl() const override { return kept.getFrailEnum(); }
    };
    P<CDragKeeper> window = newObj<CDragKeeper>();
    Log news;
    P<CListener> l = newObj<CListener>("L", &news);
    window->addMouseDragListenerWeak(l);
    window->addMouseDragListenerStrong(l);
    EXPECT_EQ("ws", holds(window->kept));
    EXPECT_EQ("ws", holds(window->getFrailMouseDragListenerEnum()));
    // The result comes from the hook too: remove takes the older, weak entry and leaves the strong
    // one.
    EXPECT_TRUE(window->removeMouseDragListener(l));
    EXPECT_EQ("s", holds(window->kept));
}
