// The virtual window parent: the host listeners it keeps for its children's
// masks, hit tests and child coordinates, enter and leave with the pointer
// check timer, drags, focus, keys, painting and repaint requests.
//
// The host is a linked window with a recording core; the host's events are
// delivered through that core's listener lists, as a native core does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/window/DropEvents.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/window/VirtualWindowParent.h"
#include "zuvo/gui/support/FakeTimerManager.h"
#include "zuvo/gui/support/RecordingDraw.h"
#include "zuvo/gui/support/TestWindows.h"

#include "FrailHolds.h"

using namespace gui_test;
using windowtest::holds;

namespace {

std::string pointText(CPoint const& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// A window-less child's core: answers inside for its window's rectangle (ends
// included) and writes what it receives to the shared log as "<id>><call>",
// with the event's source after "@".
class CFakeVirtualWindow : public CObject, public virtual IVirtualWindow {
public:
    CFakeVirtualWindow(IWindow* window, CCoreLog* log) : window(window), id(str(window->getID())), m_log(log) {}

    void virtualWindowPaint(IDraw&) override { note("paint"); }
    bool virtualWindowIsInside(CPoint const& p) override {
        CRect r = window->getRect();
        return p.x >= r.x && p.x <= r.x + r.width - 1 && p.y >= r.y && p.y <= r.y + r.height - 1;
    }
    bool virtualWindowHandleKeyEvent(IKeyEvent const& event) override {
        note("key(" + std::to_string(event.getKey()) + ")");
        return false;
    }
    void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const& event) override {
        note("move(" + pointText(event.getMousePosition()) + ")" + from(event));
    }
    void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const& event) override {
        note("button(" + std::to_string(event.getType()) + "," + std::to_string(event.getButtonNumber()) + "," +
             pointText(event.getMousePosition()) + ")" + from(event));
    }
    void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const& event) override {
        note(std::string(event.getType() == 0 ? "enter" : "leave") + from(event));
    }
    void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const& event) override {
        note(drag("dragBegin", event));
    }
    void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const& event) override { note(drag("dragMove", event)); }
    void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const& event, bool cancelled) override {
        note(drag("dragEnd", event) + (cancelled ? "!" : ""));
    }
    void virtualWindowHandleFileDropEvent(IFileDropEvent const& event) override {
        std::string files;
        P<IConstEnum> walk = event.getFileEnum();
        while (walk->hasMore()) {
            PC<IBase> next = walk->nextConst();
            files += (files.empty() ? "" : " ") + str(cast<IURI>(next.get())->toString());
        }
        note("drop(" + pointText(event.getPosition()) + ";" + files + ")" + from(event));
    }
    void virtualWindowHandleFocusEvent(bool focus) override { note(focus ? "focus(1)" : "focus(0)"); }
    CSize virtualWindowCalcTextSize(String const&, TConstOptArg<IFont>, bool) const override { return textSize; }

    IWindow* window;
    std::string id;
    CSize textSize = CSize(3, 4);

private:
    static std::string from(IEvent const& event) {
        P<IBase> source = event.getSource();
        IWindow* window = tryCast<IWindow>(source.get());
        return "@" + (window ? str(window->getID()) : std::string("?"));
    }
    static std::string drag(char const* kind, IMouseDragEvent const& event) {
        return std::string(kind) + "(" + pointText(event.getBeginMousePosition()) + ";" +
               pointText(event.getMousePosition()) + ";" + std::to_string(event.getButtonNumber()) + ")" +
               from(event);
    }
    void note(std::string const& call) { m_log->lines.push_back(id + ">" + call); }

    P<CCoreLog> m_log;
};

// A frame at (1000, 500) holding the host H at (100, 200, 300, 200): H lies at
// (1100, 700) on the screen.
struct SHost {
    SHost() {
        frame = newObj<CTestFrame>("F", gui.system);
        frame->link();
        frame->setRect(CRect(1000, 500, 400, 300));
        host = newObj<CTestWindow>("H", frame.get());
        host->setRect(CRect(100, 200, 300, 200));
        parent = newObj<CVirtualWindowParent>(host.get());
        gui.lines().clear();
    }
    ~SHost() { parent = nullptr; }

    CFakeCoreWindow* hostCore() { return coreOf(host.get()); }
    IBase* source() { return static_cast<IBase*>(static_cast<IWindow*>(host.get())); }

    // A child window of the host and its core, not registered.
    CFakeVirtualWindow* make(char const* id, CRect const& rect) {
        P<CTestWindow> window = newObj<CTestWindow>(id, host.get());
        window->setRect(rect);
        P<CFakeVirtualWindow> core = newObj<CFakeVirtualWindow>(window.get(), gui.factory->log.get());
        windows.push_back(window);
        cores.push_back(core);
        gui.lines().clear();
        return core.get();
    }
    CFakeVirtualWindow* add(char const* id, CRect const& rect, unsigned int mask) {
        CFakeVirtualWindow* core = make(id, rect);
        parent->virtualChildWindowRegister(core->window, core, mask);
        gui.lines().clear();
        return core;
    }

    // The host's input, as its native core reports it.
    void move(int x, int y) {
        P<CMouseMoveEvent> event = newObj<CMouseMoveEvent>(source(), CPoint(x, y));
        hostCore()->mouseMoveListeners.notify([&event](IMouseMoveListener* l) { l->onMouseMoveEvent(*event); });
    }
    void button(int type, int number, int x, int y) {
        P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(source(), type, number, CPoint(x, y));
        hostCore()->mouseButtonListeners.notify([&event](IMouseButtonListener* l) { l->onMouseButtonEvent(*event); });
    }
    void cross(int type) {
        P<CMouseCrossEvent> event = newObj<CMouseCrossEvent>(source(), type);
        hostCore()->mouseCrossListeners.notify([&event](IMouseCrossListener* l) { l->onMouseCrossEvent(*event); });
    }
    // kind 0 begin, 1 move, 2 end, 3 end cut off.
    void drag(int kind, CPoint const& begin, CPoint const& at) {
        P<CMouseDragEvent> event = newObj<CMouseDragEvent>(source(), begin, at, 0);
        hostCore()->mouseDragListeners.notify([&event, kind](IMouseDragListener* l) {
            if (kind == 0) l->onMouseDragBegin(*event);
            if (kind == 1) l->onMouseDragMove(*event);
            if (kind >= 2) l->onMouseDragEnd(*event, kind == 3);
        });
    }
    void drop(int x, int y) {
        P<CFileDropEvent> event = newObj<CFileDropEvent>(source(), CPoint(x, y));
        event->addFile(*P<CURI>(newObj<CURI>(String("file:///tmp/a.png"))));
        event->addFile(*P<CURI>(newObj<CURI>(String("file:///tmp/b.png"))));
        hostCore()->fileDropListeners.notify([&event](IFileDropListener* l) { l->onFileDropEvent(*event); });
    }

    // What the children received, in order.
    Log childLog() { return calls(">"); }
    // The lines that hold the marker, in order.
    Log calls(std::string const& marker) {
        Log out;
        for (std::string const& line : gui.lines()) {
            if (line.find(marker) != std::string::npos) out.push_back(line);
        }
        return out;
    }

    SFakeGui gui;
    P<CTestFrame> frame;
    P<CTestWindow> host;
    std::vector<P<CTestWindow> > windows;
    std::vector<P<CFakeVirtualWindow> > cores;
    P<CVirtualWindowParent> parent;
};

// The host's listeners of each kind, each entry as "w" (weak) or "s" (strong).
std::string listening(IWindow* host) {
    return "move:" + holds(host->getFrailMouseMoveListenerEnum()) +
           " button:" + holds(host->getFrailMouseButtonListenerEnum()) +
           " cross:" + holds(host->getFrailMouseCrossListenerEnum()) +
           " drag:" + holds(host->getFrailMouseDragListenerEnum()) +
           " drop:" + holds(host->getFrailFileDropListenerEnum()) +
           " focus:" + holds(host->getFrailFocusListenerEnum());
}

std::string const Silent = "move: button: cross: drag: drop: focus:";

// ---------------------------------------------------------------- masks and host listeners

TEST(VirtualWindowParentTest, WithoutChildrenNothingIsRegistered) {
    SHost h;
    EXPECT_FALSE(h.parent->hasChildren());
    P<CKeyEvent> key = newObj<CKeyEvent>(h.source(), 0, 'a');
    EXPECT_FALSE(h.parent->handleKeyEvent(*key));
    EXPECT_EQ(Silent, listening(h.host.get()));
    EXPECT_EQ(Log(), h.gui.lines());
    EXPECT_EQ(static_cast<IWindow*>(h.host.get()), P<IWindow>(h.parent->getWindow()).get());
    EXPECT_TRUE(P<IWindow>(h.parent->getFocusChildWindow()).isNull());
}

TEST(VirtualWindowParentTest, MaskZeroAddsARecordOnlyThenTheMaskAddsWeakListenersOnce) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0);
    EXPECT_TRUE(h.parent->hasChildren());
    EXPECT_EQ(Silent, listening(h.host.get()));

    h.parent->virtualChildWindowSetEventMask(a, 0x06);
    EXPECT_EQ((Log{"H:addMouseButtonWeak", "H:addMouseCrossWeak", "H:addMouseMoveWeak"}), h.gui.lines());
    EXPECT_EQ("move:w button:w cross:w drag: drop: focus:", listening(h.host.get()));

    // The same mask again changes nothing.
    h.gui.lines().clear();
    h.parent->virtualChildWindowSetEventMask(a, 0x06);
    EXPECT_EQ(Log(), h.gui.lines());
}

TEST(VirtualWindowParentTest, EachKindIsListenedToWhileAChildWantsIt) {
    struct SCase {
        unsigned int bit;
        char const* listening;
    } const cases[] = {
        {0x01, "move:w button: cross: drag: drop: focus:"},
        {0x02, "move: button:w cross: drag: drop: focus:"},
        {0x04, "move:w button: cross:w drag: drop: focus:"},
        {0x08, "move: button: cross: drag:w drop: focus:"},
        {0x10, "move: button: cross: drag: drop:w focus:"},
        {0x20, "move: button: cross: drag: drop: focus:w"},
        {0x40, "move: button: cross: drag: drop: focus:"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.bit);
        SHost h;
        CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), c.bit);
        CFakeVirtualWindow* b = h.add("B", CRect(0, 0, 10, 10), c.bit | 0x100);
        EXPECT_EQ(c.listening, listening(h.host.get()));
        h.parent->virtualChildWindowUnregister(a);
        EXPECT_EQ(c.listening, listening(h.host.get()));
        h.parent->virtualChildWindowSetEventMask(b, 0);
        EXPECT_EQ(Silent, listening(h.host.get()));
        h.parent->virtualChildWindowSetEventMask(b, c.bit);
        EXPECT_EQ(c.listening, listening(h.host.get()));
        h.parent->virtualChildWindowUnregister(b);
        EXPECT_EQ(Silent, listening(h.host.get()));
        EXPECT_FALSE(h.parent->hasChildren());
    }
}

TEST(VirtualWindowParentTest, MoveAndCrossChildrenShareOneMoveListener) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0x04);
    CFakeVirtualWindow* b = h.add("B", CRect(0, 0, 10, 10), 0x04);
    CFakeVirtualWindow* c = h.add("C", CRect(0, 0, 10, 10), 0x01);
    EXPECT_EQ("move:w button: cross:w drag: drop: focus:", listening(h.host.get()));
    h.parent->virtualChildWindowUnregister(a);
    h.parent->virtualChildWindowUnregister(b);
    EXPECT_EQ("move:w button: cross: drag: drop: focus:", listening(h.host.get()));
    h.parent->virtualChildWindowUnregister(c);
    EXPECT_EQ(Silent, listening(h.host.get()));
    EXPECT_EQ(1, static_cast<int>(only(h.gui.lines(), "H:removeMouseMove").size()));
}

TEST(VirtualWindowParentTest, FileDroppingIsOnWhileAChildWantsDropsAndThenAsBefore) {
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        SHost h;
        h.host->setFileDroppingEnabled(before);
        CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0x10);
        EXPECT_TRUE(h.host->isFileDroppingEnabled());
        EXPECT_TRUE(h.hostCore()->fileDropping);
        CFakeVirtualWindow* b = h.add("B", CRect(0, 0, 10, 10), 0x10);
        h.parent->virtualChildWindowSetEventMask(a, 0);
        EXPECT_TRUE(h.host->isFileDroppingEnabled());
        h.parent->virtualChildWindowUnregister(b);
        EXPECT_EQ(before, h.host->isFileDroppingEnabled());
        EXPECT_EQ(before, h.hostCore()->fileDropping);
    }
    // Destroying the parent gives the host its state back too.
    SHost h;
    h.add("A", CRect(0, 0, 10, 10), 0x11);
    EXPECT_TRUE(h.host->isFileDroppingEnabled());
    h.parent = nullptr;
    EXPECT_FALSE(h.host->isFileDroppingEnabled());
    EXPECT_EQ(Silent, listening(h.host.get()));
}

TEST(VirtualWindowParentTest, RecordsFollowTheHostsWindowTree) {
    SHost h;
    // Back to front in the host: A, B, C, D, E.
    CFakeVirtualWindow* a = h.make("A", CRect(0, 0, 50, 50));
    CFakeVirtualWindow* b = h.make("B", CRect(0, 0, 50, 50));
    CFakeVirtualWindow* c = h.make("C", CRect(0, 0, 50, 50));
    CFakeVirtualWindow* d = h.make("D", CRect(0, 0, 50, 50));
    CFakeVirtualWindow* e = h.make("E", CRect(0, 0, 50, 50));
    for (CFakeVirtualWindow* child : {d, a, b, c}) h.parent->virtualChildWindowRegister(child->window, child, 0);
    CRecordingDraw draw(&h.gui.lines(), CRect(0, 0, 300, 200));
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"A>paint", "B>paint", "C>paint", "D>paint"}), h.childLog());

    // Registered again with another window: placed where that window stands.
    h.parent->virtualChildWindowRegister(e->window, a, 0);
    h.gui.lines().clear();
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"B>paint", "C>paint", "D>paint", "A>paint"}), h.childLog());
    // Sharing B's window, it goes directly behind C, the nearest registered
    // child in front of B.
    h.parent->virtualChildWindowRegister(b->window, a, 0);
    h.gui.lines().clear();
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"B>paint", "A>paint", "C>paint", "D>paint"}), h.childLog());
}

TEST(VirtualWindowParentTest, RegistrationNeedsAHostAndBothParts) {
    SHost h;
    CFakeVirtualWindow* a = h.make("A", CRect(0, 0, 10, 10));
    EXPECT_THROW(h.parent->virtualChildWindowRegister(nullptr, a, 0), CInvalidArgError);
    EXPECT_THROW(h.parent->virtualChildWindowRegister(a->window, nullptr, 0), CInvalidArgError);
    P<CVirtualWindowParent> hostless = newObj<CVirtualWindowParent>(nullptr);
    EXPECT_THROW(hostless->virtualChildWindowRegister(a->window, a, 0), CInvalidObjectStateError);
    EXPECT_FALSE(hostless->hasChildren());
    // Operations on a child that is not registered do nothing.
    h.parent->virtualChildWindowSetEventMask(a, 0x3F);
    h.parent->virtualChildWindowFetchFocus(a);
    h.parent->virtualChildWindowRepaint(a, nil);
    h.parent->virtualChildWindowInvalidate(a, nil);
    h.parent->virtualChildWindowValidate(a);
    h.parent->virtualChildWindowBringToFront(a);
    h.parent->virtualChildWindowRectChanged(a, CRect(0, 0, 1, 1), CRect(1, 1, 1, 1));
    h.parent->virtualChildWindowUnregister(a);
    EXPECT_EQ(Log(), h.gui.lines());
    EXPECT_EQ(Silent, listening(h.host.get()));
}

// ---------------------------------------------------------------- hit test and coordinates

TEST(VirtualWindowParentTest, TheFrontmostVisibleChildUnderThePointerIsHit) {
    SHost h;
    h.add("A", CRect(0, 0, 50, 50), 0x02);
    CFakeVirtualWindow* b = h.add("B", CRect(20, 20, 50, 50), 0x02);
    h.button(0, 0, 30, 30);
    h.button(0, 0, 10, 10);
    EXPECT_EQ((Log{"B>button(0,0,10,10)@B", "A>button(0,0,10,10)@A"}), h.childLog());

    // The front child without the bit swallows the event.
    h.gui.lines().clear();
    h.parent->virtualChildWindowSetEventMask(b, 0x01);
    h.add("C", CRect(200, 0, 10, 10), 0x02);
    h.button(0, 0, 30, 30);
    EXPECT_EQ(Log(), h.childLog());

    // An invisible child is passed over, and not painted.
    b->window->setVisible(false);
    h.gui.lines().clear();
    h.button(1, 2, 30, 30);
    CRecordingDraw draw(&h.gui.lines(), CRect(0, 0, 300, 200));
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"A>button(1,2,30,30)@A", "A>paint", "C>paint"}), h.childLog());
    EXPECT_EQ(0u, only(h.gui.lines(), "B>").size());
}

TEST(VirtualWindowParentTest, EventsReachTheChildInItsCoordinates) {
    SHost h;
    h.add("A", CRect(10, 20, 40, 40), 0x1B);
    h.move(15, 27);
    h.button(3, 1, 15, 27);
    h.drop(15, 27);
    h.drag(0, CPoint(12, 22), CPoint(15, 27));
    EXPECT_EQ((Log{"A>move(5,7)@A", "A>button(3,1,5,7)@A", "A>drop(5,7;file:///tmp/a.png file:///tmp/b.png)@A",
                   "A>dragBegin(2,2;5,7;0)@A"}),
              h.childLog());

    // Outside every child nothing arrives.
    h.gui.lines().clear();
    h.drag(2, CPoint(12, 22), CPoint(15, 27));
    h.move(5, 5);
    h.button(0, 0, 5, 5);
    h.drop(5, 5);
    h.drag(0, CPoint(5, 5), CPoint(5, 5));
    EXPECT_EQ((Log{"A>dragEnd(2,2;5,7;0)@A"}), h.childLog());

    // A child that moved is translated by its new position.
    h.gui.lines().clear();
    h.windows[0]->setPosition(CPoint(0, 0));
    h.move(15, 27);
    EXPECT_EQ((Log{"A>move(15,27)@A"}), h.childLog());
}

TEST(VirtualWindowParentTest, ADragStaysWithTheChildItBeganOn) {
    SHost h;
    h.add("S", CRect(0, 0, 40, 10), 0x0F);
    h.add("O", CRect(50, 0, 40, 10), 0x0F);
    h.drag(0, CPoint(5, 5), CPoint(6, 5));
    h.drag(1, CPoint(5, 5), CPoint(60, 5));
    h.drag(1, CPoint(5, 5), CPoint(300, 300));
    h.drag(3, CPoint(5, 5), CPoint(70, 5));
    EXPECT_EQ((Log{"S>dragBegin(5,5;6,5;0)@S", "S>dragMove(5,5;60,5;0)@S", "S>dragMove(5,5;300,300;0)@S",
                   "S>dragEnd(5,5;70,5;0)@S!"}),
              h.childLog());

    // The next drag is hit-tested at its current position, not its begin.
    h.gui.lines().clear();
    h.drag(0, CPoint(5, 5), CPoint(60, 5));
    h.drag(2, CPoint(5, 5), CPoint(61, 5));
    h.drag(1, CPoint(5, 5), CPoint(62, 5));
    EXPECT_EQ((Log{"O>dragBegin(-45,5;10,5;0)@O", "O>dragEnd(-45,5;11,5;0)@O"}), h.childLog());
}

// ---------------------------------------------------------------- enter, leave and the pointer check

TEST(VirtualWindowParentTest, MovingBetweenChildrenGivesLeaveThenEnterThenMove) {
    SHost h;
    ASSERT_EQ(0u, fakeTimers()->timers.size());
    h.add("A", CRect(0, 0, 50, 50), 0x05);
    h.add("B", CRect(60, 0, 50, 50), 0x05);
    h.move(10, 10);
    h.move(11, 10);
    h.move(70, 10);
    EXPECT_EQ((Log{"A>enter@A", "A>move(10,10)@A", "A>move(11,10)@A", "A>leave@A", "B>enter@B", "B>move(10,10)@B"}),
              h.childLog());
    ASSERT_EQ(1u, fakeTimers()->timers.size());
    EXPECT_EQ(500, fakeTimers()->timers[0]->delay);
    EXPECT_TRUE(fakeTimers()->timers[0]->running);
    EXPECT_FALSE(fakeTimers()->timers[0]->single);

    // Onto the bare host: B leaves and the timer goes.
    h.gui.lines().clear();
    h.move(200, 100);
    EXPECT_EQ((Log{"B>leave@B"}), h.childLog());
    EXPECT_EQ(0u, fakeTimers()->timers.size());
    h.move(201, 100);
    EXPECT_EQ((Log{"B>leave@B"}), h.childLog());
}

TEST(VirtualWindowParentTest, OnlyTheHostsLeaveCounts) {
    SHost h;
    h.add("A", CRect(0, 0, 50, 50), 0x04);
    h.move(10, 10);
    h.cross(0);
    EXPECT_EQ((Log{"A>enter@A"}), h.childLog());
    EXPECT_EQ(1u, fakeTimers()->timers.size());
    h.cross(1);
    h.cross(1);
    EXPECT_EQ((Log{"A>enter@A", "A>leave@A"}), h.childLog());
    EXPECT_EQ(0u, fakeTimers()->timers.size());
    // Back in: the child hears its enter again.
    h.move(10, 10);
    EXPECT_EQ((Log{"A>enter@A", "A>leave@A", "A>enter@A"}), h.childLog());
}

TEST(VirtualWindowParentTest, TheTimerFindsAChildGoneFromUnderTheRestingPointer) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(10, 10, 50, 50), 0x04);
    h.move(20, 20);
    ASSERT_EQ(1u, fakeTimers()->timers.size());

    // The pointer rests over A: a tick changes nothing.
    h.gui.system->mousePosition = CPoint(1100 + 20, 700 + 20);
    fakeTimers()->tick();
    EXPECT_EQ((Log{"A>enter@A"}), h.childLog());

    a->window->setVisible(false);
    fakeTimers()->tick();
    EXPECT_EQ((Log{"A>enter@A", "A>leave@A"}), h.childLog());
    EXPECT_EQ(0u, fakeTimers()->timers.size());

    // A child moved away under a resting pointer hears its leave as well.
    a->window->setVisible(true);
    h.move(20, 20);
    a->window->setPosition(CPoint(200, 100));
    h.gui.lines().clear();
    fakeTimers()->tick();
    EXPECT_EQ((Log{"A>leave@A"}), h.childLog());
}

TEST(VirtualWindowParentTest, TicksWithThePointerOutsideTheHostOrAnyChildChangeNothing) {
    SHost h;
    h.add("A", CRect(10, 10, 50, 50), 0x04);
    h.move(20, 20);
    // Outside the host on the screen: nothing, and the timer keeps running.
    for (CPoint outside : {CPoint(1099, 720), CPoint(1400, 720), CPoint(1120, 699), CPoint(1120, 900)}) {
        h.gui.system->mousePosition = outside;
        fakeTimers()->tick();
    }
    EXPECT_EQ((Log{"A>enter@A"}), h.childLog());
    ASSERT_EQ(1u, fakeTimers()->timers.size());
    EXPECT_TRUE(fakeTimers()->timers[0]->running);

    // Over the host's last pixel: a move there finds no child.
    h.gui.system->mousePosition = CPoint(1399, 899);
    fakeTimers()->tick();
    EXPECT_EQ((Log{"A>enter@A", "A>leave@A"}), h.childLog());
    EXPECT_EQ(0u, fakeTimers()->timers.size());

    // Dropping the last enter-and-leave child drops the timer.
    h.move(20, 20);
    EXPECT_EQ(1u, fakeTimers()->timers.size());
    h.parent->virtualChildWindowSetEventMask(h.cores[0].get(), 0x01);
    EXPECT_EQ(0u, fakeTimers()->timers.size());
}

// ---------------------------------------------------------------- focus and keys

TEST(VirtualWindowParentTest, FetchingTheFocusGoesThroughTheHostFirst) {
    SHost h;
    h.hostCore()->focusOnFetch = true;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0x20);
    CFakeVirtualWindow* b = h.add("B", CRect(0, 0, 10, 10), 0x20);
    CFakeVirtualWindow* c = h.add("C", CRect(0, 0, 10, 10), 0x00);

    h.parent->virtualChildWindowFetchFocus(a);
    // The native focus comes back to the host (and its parent) before A hears of it.
    EXPECT_EQ((Log{"H:fetchFocus", "F:childFocus(H)", "A>focus(1)"}), h.gui.lines());
    EXPECT_TRUE(h.host->hasFocus());
    EXPECT_EQ(a->window, P<IWindow>(h.parent->getFocusChildWindow()).get());

    h.gui.lines().clear();
    h.parent->virtualChildWindowFetchFocus(a);
    h.parent->virtualChildWindowFetchFocus(b);
    EXPECT_EQ((Log{"A>focus(0)", "B>focus(1)"}), h.gui.lines());

    // A child becomes the focus child without wanting the news.
    h.gui.lines().clear();
    h.parent->virtualChildWindowFetchFocus(c);
    EXPECT_EQ((Log{"B>focus(0)"}), h.gui.lines());
    EXPECT_EQ(c->window, P<IWindow>(h.parent->getFocusChildWindow()).get());
}

TEST(VirtualWindowParentTest, TheHostLosingTheFocusTakesItFromTheFocusChild) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0x20);
    h.parent->virtualChildWindowFetchFocus(a);
    h.hostCore()->changeFocus(true);
    h.gui.lines().clear();
    h.hostCore()->changeFocus(true);
    EXPECT_EQ(Log(), h.childLog());
    h.hostCore()->changeFocus(false);
    EXPECT_EQ((Log{"A>focus(0)"}), h.childLog());
    EXPECT_TRUE(P<IWindow>(h.parent->getFocusChildWindow()).isNull());
    h.hostCore()->changeFocus(false);
    EXPECT_EQ((Log{"A>focus(0)"}), h.childLog());
}

TEST(VirtualWindowParentTest, KeysGoToTheChildWhoseWindowHasTheFocus) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0);
    CFakeVirtualWindow* b = h.add("B", CRect(0, 0, 10, 10), 0);
    P<CKeyEvent> key = newObj<CKeyEvent>(h.source(), 0, 'q');
    EXPECT_FALSE(h.parent->handleKeyEvent(*key));
    EXPECT_EQ(Log(), h.childLog());

    // A ignores the key, and the key counts as taken all the same.
    coreOf(a->window)->changeFocus(true);
    h.gui.lines().clear();
    EXPECT_TRUE(h.parent->handleKeyEvent(*key));
    EXPECT_EQ((Log{"A>key(113)"}), h.childLog());

    // The frontmost focused child comes first.
    coreOf(b->window)->changeFocus(true);
    h.gui.lines().clear();
    EXPECT_TRUE(h.parent->handleKeyEvent(*key));
    EXPECT_EQ((Log{"B>key(113)"}), h.childLog());
}

TEST(VirtualWindowParentTest, UnregisteringTheFocusDragAndPointerChildSendsItNothing) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 50, 50), 0x2D);
    h.move(10, 10);
    h.drag(0, CPoint(10, 10), CPoint(10, 10));
    h.parent->virtualChildWindowFetchFocus(a);
    ASSERT_EQ(1u, fakeTimers()->timers.size());
    h.gui.lines().clear();

    h.parent->virtualChildWindowUnregister(a);
    EXPECT_EQ(Log(), h.childLog());
    EXPECT_TRUE(P<IWindow>(h.parent->getFocusChildWindow()).isNull());
    EXPECT_EQ(0u, fakeTimers()->timers.size());
    EXPECT_EQ(Silent, listening(h.host.get()));

    // A new child under the pointer starts from a clean state.
    h.add("B", CRect(0, 0, 50, 50), 0x2D);
    h.parent->onMouseDragMove(*P<CMouseDragEvent>(newObj<CMouseDragEvent>(h.source(), CPoint(1, 1), CPoint(2, 2), 0)));
    h.parent->onMouseDragEnd(*P<CMouseDragEvent>(newObj<CMouseDragEvent>(h.source(), CPoint(1, 1), CPoint(2, 2), 0)),
                             false);
    h.cross(1);
    h.hostCore()->changeFocus(false);
    EXPECT_EQ(Log(), h.childLog());
    h.move(10, 10);
    EXPECT_EQ((Log{"B>enter@B", "B>move(10,10)@B"}), h.childLog());
}

// ---------------------------------------------------------------- painting and repaint requests

TEST(VirtualWindowParentTest, PaintsVisibleChildrenBackToFrontInTheirOwnClipAndOrigin) {
    SHost h;
    h.add("A", CRect(0, 0, 20, 20), 0);
    h.add("B", CRect(10, 10, 20, 20), 0);
    h.add("C", CRect(100, 100, 10, 10), 0);
    h.add("D", CRect(49, 49, 5, 5), 0);
    CRecordingDraw draw(&h.gui.lines(), CRect(0, 0, 50, 50));
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"draw:getClipRect", "draw:saveState", "draw:pushClipRect(0,0,20,20)", "draw:moveOrigin(0,0)",
                   "A>paint", "draw:restoreState", "draw:pushClipRect(10,10,20,20)", "draw:moveOrigin(10,10)",
                   "B>paint", "draw:restoreState", "draw:pushClipRect(49,49,5,5)", "draw:moveOrigin(49,49)",
                   "D>paint", "draw:restoreState"}),
              h.gui.lines());
    EXPECT_EQ(0, draw.statesAlive);

    // A surface that keeps no states is not asked to restore one.
    h.gui.lines().clear();
    draw.keepsStates = false;
    h.parent->paintVirtualChildWindows(draw);
    EXPECT_EQ((Log{"draw:getClipRect", "draw:saveState", "draw:pushClipRect(0,0,20,20)", "draw:moveOrigin(0,0)",
                   "A>paint", "draw:pushClipRect(10,10,20,20)", "draw:moveOrigin(10,10)", "B>paint",
                   "draw:pushClipRect(49,49,5,5)", "draw:moveOrigin(49,49)", "D>paint"}),
              h.gui.lines());
}

TEST(VirtualWindowParentTest, BringingTheBackmostToFrontPaintsItLastAndHitsItFirst) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 20, 20), 0x02);
    h.add("B", CRect(5, 5, 20, 20), 0x02);
    h.add("C", CRect(10, 10, 20, 20), 0x02);
    h.parent->virtualChildWindowBringToFront(a);
    EXPECT_EQ((std::vector<std::string>{"invalidate(0,0,20,20)"}), h.hostCore()->paintRequests);

    CRecordingDraw draw(&h.gui.lines(), CRect(0, 0, 300, 200));
    h.gui.lines().clear();
    h.parent->paintVirtualChildWindows(draw);
    h.button(0, 0, 15, 15);
    EXPECT_EQ((Log{"B>paint", "C>paint", "A>paint", "A>button(0,0,15,15)@A"}), h.childLog());
}

TEST(VirtualWindowParentTest, RequestsOfAChildBecomeRequestsOnTheHost) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(30, 40, 20, 10), 0);
    CRect part(0, 0, 4, 4);
    h.parent->virtualChildWindowRepaint(a, &part);
    h.parent->virtualChildWindowRepaint(a, nil);
    h.parent->virtualChildWindowInvalidate(a, &part);
    h.parent->virtualChildWindowInvalidate(a, nil);
    h.parent->virtualChildWindowValidate(a);
    h.parent->virtualChildWindowRectChanged(a, CRect(1, 2, 3, 4), CRect(5, 6, 7, 8));
    EXPECT_EQ((std::vector<std::string>{"repaint(30,40,4,4)", "repaint(30,40,20,10)", "invalidate(30,40,4,4)",
                                        "invalidate(30,40,20,10)", "validate", "invalidate(1,2,3,4)",
                                        "invalidate(5,6,7,8)"}),
              h.hostCore()->paintRequests);
}

TEST(VirtualWindowParentTest, TextIsMeasuredByTheHostWindowElseTheHostsVirtualWindow) {
    SHost h;
    CFakeVirtualWindow* a = h.add("A", CRect(0, 0, 10, 10), 0);
    // The host's core measures 7 pixels a character, 11 or 13 high.
    EXPECT_EQ(CSize(28, 13), h.parent->virtualChildWindowCalcTextSize(a, String("abcd"), nil, true));
    EXPECT_EQ(CSize(28, 11), h.parent->virtualChildWindowCalcTextSize(nullptr, String("abcd"), nil, false));

    P<CVirtualWindowParent> nested = newObj<CVirtualWindowParent>(nullptr, a);
    EXPECT_EQ(CSize(3, 4), nested->virtualChildWindowCalcTextSize(nullptr, String("abcd"), nil, false));
    P<CVirtualWindowParent> bare = newObj<CVirtualWindowParent>(nullptr);
    EXPECT_EQ(CSize(0, 0), bare->virtualChildWindowCalcTextSize(nullptr, String("abcd"), nil, false));
    EXPECT_TRUE(P<IWindow>(bare->getWindow()).isNull());
}

} // namespace
