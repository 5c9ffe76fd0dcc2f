// The input side of the skinned core window: the event mask, the listener
// lists and their walks, key triggers, key dispatch, Tab browsing and focus.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/window/WindowSequence.h"

#include "CoreWindowFixture.h"

using namespace skintest;

namespace {

// ---------------------------------------------------------------- the mask

TEST(SkinnedCoreMask, EachKindOfListenerAsksForItsBit) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    EXPECT_EQ(0u, core->getEventMask());
    EXPECT_EQ(Log({"host:register(w,0)"}), only(host.take(), "host:")) << "no mask call for the unchanged 0";

    P<CEventRecorder> a = newObj<CEventRecorder>("a", &host.log);
    P<CEventRecorder> b = newObj<CEventRecorder>("b", &host.log);
    struct SKind {
        char const* name;
        std::function<void(IBase*)> add;
        std::function<bool(IBase*)> remove;
        unsigned int bit;
    };
    std::vector<SKind> const kinds = {
        {"move", [&](IBase*) { core->addMouseMoveListenerWeak(a.get()); },
         [&](IBase* o) { return core->removeMouseMoveListener(dynamic_cast<CEventRecorder*>(o)); }, 1},
        {"button", [&](IBase*) { core->addMouseButtonListenerStrong(a.get()); },
         [&](IBase* o) { return core->removeMouseButtonListener(dynamic_cast<CEventRecorder*>(o)); }, 2},
        {"cross", [&](IBase*) { core->addMouseCrossListenerWeak(a.get()); },
         [&](IBase* o) { return core->removeMouseCrossListener(dynamic_cast<CEventRecorder*>(o)); }, 4},
        {"drag", [&](IBase*) { core->addMouseDragListenerStrong(a.get()); },
         [&](IBase* o) { return core->removeMouseDragListener(dynamic_cast<CEventRecorder*>(o)); }, 0},
        {"focus", [&](IBase*) { core->addFocusListenerWeak(a.get()); },
         [&](IBase* o) { return core->removeFocusListener(dynamic_cast<CEventRecorder*>(o)); }, 32},
    };
    for (SKind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::string const bitMask = "host:mask(w," + std::to_string(kind.bit) + ")";
        kind.add(a.get());
        EXPECT_EQ(kind.bit, core->getEventMask());
        EXPECT_EQ(kind.bit ? Log({bitMask}) : Log(), only(host.take(), "host:"));
        kind.add(a.get());
        EXPECT_TRUE(only(host.take(), "host:").empty()) << "a second entry changes nothing at the host";
        EXPECT_FALSE(kind.remove(b.get()));
        EXPECT_TRUE(kind.remove(a.get()));
        EXPECT_EQ(kind.bit, core->getEventMask()) << "one entry is left";
        EXPECT_TRUE(only(host.take(), "host:").empty());
        EXPECT_TRUE(kind.remove(a.get()));
        EXPECT_EQ(0u, core->getEventMask());
        EXPECT_EQ(kind.bit ? Log({"host:mask(w,0)"}) : Log(), only(host.take(), "host:"));
        EXPECT_FALSE(kind.remove(a.get()));
    }
}

TEST(SkinnedCoreMask, FileDropBitOnlyWhileDroppingIsOn) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    P<CEventRecorder> a = newObj<CEventRecorder>("a", &host.log);
    host.take();
    core->addFileDropListenerStrong(a.get());
    EXPECT_EQ(0u, core->getEventMask());
    core->setFileDroppingEnabled(true);
    EXPECT_EQ(16u, core->getEventMask());
    core->setFileDroppingEnabled(true);
    EXPECT_EQ(Log({"host:mask(w,16)"}), only(host.take(), "host:"));
    core->setFileDroppingEnabled(false);
    EXPECT_EQ(0u, core->getEventMask());
    core->setFileDroppingEnabled(true);
    EXPECT_TRUE(core->removeFileDropListener(a.get()));
    EXPECT_EQ(Log({"host:mask(w,0)", "host:mask(w,16)", "host:mask(w,0)"}), only(host.take(), "host:"));
}

TEST(SkinnedCoreMask, NullListenersAreRefusedAndTheMaskStays) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    host.take();
    std::vector<std::function<void()> > const adds = {
        [&] { core->addMouseMoveListenerWeak(nullptr); },   [&] { core->addMouseMoveListenerStrong(nullptr); },
        [&] { core->addMouseButtonListenerWeak(nullptr); }, [&] { core->addMouseCrossListenerStrong(nullptr); },
        [&] { core->addMouseDragListenerWeak(nullptr); },   [&] { core->addFileDropListenerStrong(nullptr); },
        [&] { core->addFocusListenerWeak(nullptr); },
    };
    for (auto const& add : adds) EXPECT_THROW(add(), CInvalidArgError);
    EXPECT_EQ(0u, core->getEventMask());
    EXPECT_TRUE(host.take().empty());
    // A null key trigger is ignored; removing one never added does nothing.
    core->addKeyTrigger(nullptr);
    core->removeKeyTrigger(nullptr);
}

TEST(SkinnedCoreMask, AWidgetCoresOwnBitsJoinTheListeners) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe();
    CProbeCore* core = w->core();
    host.take();
    core->extraBits = 8;
    core->updateEventMask();
    core->updateEventMask();
    EXPECT_EQ(Log({"host:mask(w,8)"}), only(host.take(), "host:"));
    P<CEventRecorder> a = newObj<CEventRecorder>("a", &host.log);
    core->addMouseMoveListenerStrong(a.get());
    EXPECT_EQ(9u, core->getEventMask());
}

// ---------------------------------------------------------------- listener walks

// Each kind of event, delivered through the core's entry point, and its
// listener list.
struct SEventKind {
    char const* name;
    std::function<void(CCoreWindow&, CEventRecorder*)> add;
    std::function<bool(CCoreWindow&, CEventRecorder*)> remove;
    std::function<void(CCoreWindow&)> deliver;
    char const* heard;
};

std::vector<SEventKind> eventKinds() {
    return {
        {"move", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseMoveListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseMoveListener(l); },
         [](CCoreWindow& c) { c.virtualWindowHandleMouseMoveEvent(*newObj<CMouseMoveEvent>(nullptr, CPoint(1, 1))); },
         "move"},
        {"button", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseButtonListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseButtonListener(l); },
         [](CCoreWindow& c) {
             c.virtualWindowHandleMouseButtonEvent(*newObj<CMouseButtonEvent>(nullptr, 0, 0, CPoint(1, 1)));
         },
         "button"},
        {"cross", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseCrossListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseCrossListener(l); },
         [](CCoreWindow& c) { c.virtualWindowHandleMouseCrossEvent(*newObj<CMouseCrossEvent>(nullptr, 0)); }, "cross"},
        {"drag begin", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseDragListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseDragListener(l); },
         [](CCoreWindow& c) {
             c.virtualWindowHandleMouseDragBeginEvent(*newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), CPoint(2, 2), 0));
         },
         "dragBegin"},
        {"drag move", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseDragListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseDragListener(l); },
         [](CCoreWindow& c) {
             c.virtualWindowHandleMouseDragMoveEvent(*newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), CPoint(2, 2), 0));
         },
         "dragMove"},
        {"drag end", [](CCoreWindow& c, CEventRecorder* l) { c.addMouseDragListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeMouseDragListener(l); },
         [](CCoreWindow& c) {
             c.virtualWindowHandleMouseDragEndEvent(*newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), CPoint(2, 2), 0),
                                                    true);
         },
         "dragEnd(1)"},
        {"file drop", [](CCoreWindow& c, CEventRecorder* l) { c.addFileDropListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeFileDropListener(l); },
         [](CCoreWindow& c) { c.virtualWindowHandleFileDropEvent(*newObj<CFileDropEvent>(nullptr, CPoint(1, 1))); },
         "drop"},
        {"focus", [](CCoreWindow& c, CEventRecorder* l) { c.addFocusListenerStrong(l); },
         [](CCoreWindow& c, CEventRecorder* l) { return c.removeFocusListener(l); },
         [](CCoreWindow& c) { c.virtualWindowHandleFocusEvent(true); }, "focus(w,1)"},
    };
}

Log heard(Log const& log, char const* what) {
    Log out;
    for (std::string const& line : log) {
        size_t const colon = line.find(':');
        if (colon != std::string::npos && line.compare(colon + 1, std::string::npos, what) == 0) {
            out.push_back(line.substr(0, colon));
        }
    }
    return out;
}

TEST(SkinnedCoreListeners, NewestFirstTwiceHeardTwiceRemovalTakesTheOlder) {
    for (SEventKind const& kind : eventKinds()) {
        SCOPED_TRACE(kind.name);
        SCoreHost host;
        P<CProbeWindow> w = host.probe();
        CProbeCore& core = *w->core();
        P<CEventRecorder> a = newObj<CEventRecorder>("A", &host.log);
        P<CEventRecorder> b = newObj<CEventRecorder>("B", &host.log);
        P<CEventRecorder> c = newObj<CEventRecorder>("C", &host.log);
        kind.add(core, a.get());
        kind.add(core, b.get());
        kind.add(core, c.get());
        host.take();
        kind.deliver(core);
        EXPECT_EQ(Log({"C", "B", "A"}), heard(host.take(), kind.heard));
        kind.add(core, a.get());
        kind.deliver(core);
        EXPECT_EQ(Log({"A", "C", "B", "A"}), heard(host.take(), kind.heard));
        EXPECT_TRUE(kind.remove(core, a.get()));
        kind.deliver(core);
        EXPECT_EQ(Log({"A", "C", "B"}), heard(host.take(), kind.heard)) << "the older entry went";
    }
}

TEST(SkinnedCoreListeners, ListenersRemovingThemselvesOrOthersAndAddingOthers) {
    struct SCase {
        char const* name;
        // What B does: remove itself, remove A (not heard yet), remove C
        // (heard already), add D.
        int action;
        Log first;
        Log second;
    };
    SCase const cases[] = {
        {"itself", 0, {"C", "B", "A"}, {"C", "A"}},
        {"one not heard yet", 1, {"C", "B"}, {"C", "B"}},
        {"one heard already", 2, {"C", "B", "A"}, {"B", "A"}},
        {"a new one", 3, {"C", "B", "A"}, {"D", "C", "B", "A"}},
    };
    for (SEventKind const& kind : eventKinds()) {
        for (SCase const& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            SCoreHost host;
            P<CProbeWindow> w = host.probe();
            CProbeCore& core = *w->core();
            P<CEventRecorder> a = newObj<CEventRecorder>("A", &host.log);
            P<CEventRecorder> b = newObj<CEventRecorder>("B", &host.log);
            P<CEventRecorder> cc = newObj<CEventRecorder>("C", &host.log);
            P<CEventRecorder> d = newObj<CEventRecorder>("D", &host.log);
            kind.add(core, a.get());
            kind.add(core, b.get());
            kind.add(core, cc.get());
            bool done = false;
            b->action = [&] {
                if (done) return;
                done = true;
                switch (c.action) {
                case 0: kind.remove(core, b.get()); break;
                case 1: kind.remove(core, a.get()); break;
                case 2: kind.remove(core, cc.get()); break;
                default: kind.add(core, d.get()); break;
                }
            };
            host.take();
            kind.deliver(core);
            EXPECT_EQ(c.first, heard(host.take(), kind.heard));
            kind.deliver(core);
            EXPECT_EQ(c.second, heard(host.take(), kind.heard));
        }
    }
}

TEST(SkinnedCoreListeners, AListenerDroppingTheCoreOrTheWindowIsSafe) {
    for (SEventKind const& kind : eventKinds()) {
        for (bool dropWindow : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (dropWindow ? ": the window" : ": the core"));
            SCoreHost host;
            P<CProbeWindow> w = host.probe();
            // The walk's core is taken from the host, as a host calls it.
            P<IBase> coreHold(static_cast<IVirtualWindow*>(w->core()));
            CProbeCore* core = w->core();
            P<CEventRecorder> a = newObj<CEventRecorder>("A", &host.log);
            P<CEventRecorder> b = newObj<CEventRecorder>("B", &host.log);
            kind.add(*core, a.get());
            kind.add(*core, b.get());
            b->action = [&] {
                if (dropWindow) {
                    w->removeFromParentWindow();
                    w = nullptr;
                } else {
                    w->removeFromParentWindow();
                }
                coreHold = nullptr;
            };
            host.take();
            kind.deliver(*core);
            Log seen = host.take();
            EXPECT_EQ(Log({"B", "A"}), heard(seen, kind.heard)) << "the walk goes on";
            EXPECT_EQ(Log({"host:unregister(w)"}), only(seen, "host:unregister"));
        }
    }
}

// ---------------------------------------------------------------- keys

class CKeyHandler : public CObject {
public:
    explicit CKeyHandler(Log* log) : log(log) {}
    void onKey(IKeyEvent const& event) {
        P<IBase> source = event.getSource();
        log->push_back("handler:key(" + std::to_string(event.getType()) + "," + std::to_string(event.getKey()) + "," +
                       idOf(dynamic_cast<IWindow*>(source.get())) + ")");
    }
    Log* log;
};

TEST(SkinnedCoreKeys, TriggersThenTheParentThenBrowsingThenTheHandlers) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe("w");
    P<CProbeWindow> next = host.probe("next");
    P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
    sequence->addWindow(w.get());
    sequence->addWindow(next.get());
    w->setBrowseSequence(sequence.get());
    P<CNotingTrigger> tab = newObj<CNotingTrigger>("tab", &host.log, std::vector<int>{9});
    w->addKeyTrigger(tab.get());
    P<CKeyHandler> handler = newObj<CKeyHandler>(&host.log);
    w->handlersKeyEvent().add(TKeyEventDelegate(handler.get(), &CKeyHandler::onKey, false));
    host.take();

    host.key(w->core(), 0, 9);
    Log seen;
    for (std::string const& line : host.take()) {
        if (line.compare(0, 8, "trigger:") == 0 || line.compare(0, 7, "parent:") == 0 ||
            line.compare(0, 15, "host:fetchFocus") == 0 || line.compare(0, 8, "handler:") == 0) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(Log({"trigger:tab", "parent:key(0,9,w)", "host:fetchFocus(next)", "handler:key(0,9,w)"}), seen)
        << "the parent and the handlers get a new event from the window";

    // Tab released: triggers, parent and handlers, no browsing.
    host.key(w->core(), 1, 9);
    seen = host.take();
    EXPECT_TRUE(only(seen, "host:fetchFocus").empty());
    EXPECT_EQ(Log({"parent:key(1,9,w)"}), only(seen, "parent:"));
    EXPECT_EQ(Log({"handler:key(1,9,w)"}), only(seen, "handler:"));

    // A child's key climbs unchanged: triggers and the parent only.
    P<CKeyEvent> childKey = newObj<CKeyEvent>(static_cast<IBase*>(next.get()), 0, 9);
    w->core()->onChildKeyEvent(*childKey);
    seen = host.take();
    EXPECT_EQ(Log({"trigger:tab", "parent:key(0,9,next)"}), seen);
    w->core()->onChildKeyEvent(*newObj<CKeyEvent>(static_cast<IBase*>(next.get()), 1, 9));
    w->removeKeyTrigger(tab.get());
    w->core()->onChildKeyEvent(*childKey);
    EXPECT_EQ(Log({"parent:key(1,9,next)", "parent:key(0,9,next)"}), host.take()) << "removed: no trigger";
    w->setBrowseSequence(nullptr);
}

// A sequence in list order that does not wrap; optionally a custom next.
class CListSequence : public CObject, public virtual IWindowSequence {
public:
    PT<IWindow> getFirstWindow() const override { return windows.empty() ? nullptr : PT<IWindow>(windows[0]); }
    PT<IWindow> getNextWindow(IWindow* window) const override { return step(window, 1); }
    PCT<IWindow> getNextWindow(IWindow const* window) const override { return step(window, 1); }
    PT<IWindow> getPrevWindow(IWindow* window) const override { return step(window, -1); }
    PCT<IWindow> getPrevWindow(IWindow const* window) const override { return step(window, -1); }
    bool containsWindow(IWindow const* window) const override { return index(window) >= 0; }

    int index(IWindow const* window) const {
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i] == window) return static_cast<int>(i);
        }
        return -1;
    }
    PT<IWindow> step(IWindow const* window, int by) const {
        int const at = index(window);
        if (at < 0) return nullptr;
        auto jump = jumps.find(at);
        int const to = by > 0 && jump != jumps.end() ? jump->second : at + by;
        if (to < 0 || to >= static_cast<int>(windows.size())) return nullptr;
        return PT<IWindow>(windows[static_cast<size_t>(to)]);
    }
    std::vector<IWindow*> windows;
    // Forward steps that go elsewhere than to the following window.
    std::map<int, int> jumps;
};

struct SBrowseStage {
    explicit SBrowseStage(int count) {
        for (int i = 0; i < count; ++i) {
            std::string const id(1, static_cast<char>('a' + i));
            windows.push_back(host.probe(id.c_str()));
        }
    }
    // Tab (or Shift+Tab) pressed in the window; the windows asked for the focus.
    Log tab(int from, bool shift = false) {
        host.take();
        fakeKeyboard()->shift = shift;
        host.key(windows[static_cast<size_t>(from)]->core(), 0, 9);
        fakeKeyboard()->shift = false;
        return only(host.take(), "host:fetchFocus");
    }
    void use(IWindowSequence* sequence) {
        for (auto const& w : windows) w->setBrowseSequence(sequence);
    }
    ~SBrowseStage() { use(nullptr); }

    SCoreHost host;
    std::vector<P<CProbeWindow> > windows;
};

TEST(SkinnedCoreKeys, TabAndShiftTabSkipDisabledAndHiddenWindows) {
    SBrowseStage stage(5);
    P<CListSequence> sequence = newObj<CListSequence>();
    for (auto const& w : stage.windows) sequence->windows.push_back(w.get());
    stage.use(sequence.get());
    stage.windows[1]->setEnabled(false);
    stage.windows[2]->setVisible(false);
    EXPECT_EQ(Log({"host:fetchFocus(d)"}), stage.tab(0));
    EXPECT_EQ(Log({"host:fetchFocus(a)"}), stage.tab(3, true));
    EXPECT_EQ(Log({"host:fetchFocus(e)"}), stage.tab(3));
    EXPECT_TRUE(stage.tab(4).empty()) << "the end of a sequence that does not wrap";
    EXPECT_TRUE(stage.tab(0, true).empty());
    EXPECT_FALSE(stage.windows[4]->core()->setFocusToNextBrowseWindow());
    EXPECT_FALSE(stage.windows[0]->core()->setFocusToPrevBrowseWindow());
    EXPECT_TRUE(stage.windows[0]->core()->setFocusToNextBrowseWindow());
    // A window whose parent is not on display is skipped too.
    coreOf(stage.host.host.get())->onDisplay = false;
    EXPECT_TRUE(stage.tab(0).empty());
    coreOf(stage.host.host.get())->onDisplay = true;
    // Without a sequence nothing browses.
    stage.windows[0]->setBrowseSequence(nullptr);
    EXPECT_TRUE(stage.tab(0).empty());
    EXPECT_FALSE(stage.windows[0]->core()->setFocusToNextBrowseWindow());
}

TEST(SkinnedCoreKeys, BrowsingEndsInEverySequence) {
    struct SCase {
        char const* name;
        bool cycle;
        std::vector<bool> enabled;
        std::map<int, int> jumps;
        Log expected;
    };
    std::vector<SCase> const cases = {
        {"a cycle of disabled windows back to the enabled start", true, {true, false, false}, {},
         {"host:fetchFocus(a)"}},
        {"a cycle of disabled windows back to the disabled start", true, {false, false, false}, {}, {}},
        {"a loop that never comes back to the start", false, {true, false, false}, {{2, 1}}, {}},
        {"a cycle wraps to an enabled window", true, {true, true, false}, {}, {"host:fetchFocus(b)"}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SBrowseStage stage(static_cast<int>(c.enabled.size()));
        P<IWindowSequence> sequence;
        if (c.cycle) {
            P<CCycleWindowSequence> cycle = newObj<CCycleWindowSequence>();
            for (auto const& w : stage.windows) cycle->addWindow(w.get());
            sequence = cycle;
        } else {
            P<CListSequence> list = newObj<CListSequence>();
            for (auto const& w : stage.windows) list->windows.push_back(w.get());
            list->jumps = c.jumps;
            sequence = list;
        }
        stage.use(sequence.get());
        for (size_t i = 0; i < c.enabled.size(); ++i) stage.windows[i]->setEnabled(c.enabled[i]);
        EXPECT_EQ(c.expected, stage.tab(0));
        if (c.cycle) { EXPECT_EQ(c.expected, stage.tab(0, true)) << "backwards alike"; }
    }
}

// ---------------------------------------------------------------- focus

TEST(SkinnedCoreFocus, GainedAndLostResetTheTriggersAndTellTheWindow) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe("w");
    P<CProbeWindow> other = host.probe("other");
    P<CEventRecorder> listener = newObj<CEventRecorder>("l", &host.log);
    w->addFocusListenerStrong(listener.get());
    other->addFocusListenerStrong(listener.get());
    P<CNotingTrigger> both = newObj<CNotingTrigger>("ab", &host.log, std::vector<int>{97, 98});
    w->addKeyTrigger(both.get());
    host.take();

    // Without a focus change the combination fires.
    host.key(w->core(), 0, 97);
    host.key(w->core(), 0, 98);
    EXPECT_EQ(Log({"trigger:ab"}), only(host.take(), "trigger:"));
    host.key(w->core(), 1, 97);
    host.key(w->core(), 1, 98);

    // Gained between the keys: 'a' no longer counts as held.
    host.key(w->core(), 0, 97);
    w->fetchFocus();
    Log seen = host.take();
    EXPECT_EQ(Log({"l:focus(w,1)"}), only(seen, "l:"));
    EXPECT_EQ(Log({"parent:focus(w)"}), only(seen, "parent:focus"));
    EXPECT_TRUE(w->hasFocus());
    EXPECT_TRUE(w->core()->hasFocus());
    host.key(w->core(), 0, 98);
    EXPECT_TRUE(only(host.take(), "trigger:").empty());
    host.key(w->core(), 1, 97);
    host.key(w->core(), 1, 98);

    // Lost between the keys, likewise.
    host.key(w->core(), 0, 97);
    other->fetchFocus();
    seen = host.take();
    EXPECT_EQ(Log({"l:focus(w,0)", "l:focus(other,1)"}), only(seen, "l:"));
    EXPECT_FALSE(w->hasFocus());
    host.key(w->core(), 0, 98);
    EXPECT_TRUE(only(host.take(), "trigger:").empty());

    // A child's focus change resets them as well and goes up.
    host.key(w->core(), 1, 97);
    host.key(w->core(), 1, 98);
    host.key(w->core(), 0, 97);
    w->core()->onChildFocusChanged(other.get());
    host.key(w->core(), 0, 98);
    seen = host.take();
    EXPECT_TRUE(only(seen, "trigger:").empty());
    EXPECT_EQ(Log({"parent:focus(other)"}), only(seen, "parent:focus"));
}

TEST(SkinnedCoreFocus, WithoutTheFocusBitTheHookNeverRuns) {
    SCoreHost host;
    P<CProbeWindow> w = host.probe("w");
    P<CProbeWindow> other = host.probe("other");
    P<CNotingTrigger> both = newObj<CNotingTrigger>("ab", &host.log, std::vector<int>{97, 98});
    w->addKeyTrigger(both.get());
    host.take();
    host.key(w->core(), 0, 97);
    w->fetchFocus();
    host.key(w->core(), 0, 98);
    Log seen = host.take();
    EXPECT_EQ(Log({"host:fetchFocus(w)"}), only(seen, "host:fetchFocus"));
    EXPECT_TRUE(only(seen, "parent:focus").empty());
    EXPECT_EQ(Log({"trigger:ab"}), only(seen, "trigger:")) << "nothing was reset";
    EXPECT_FALSE(w->hasFocus());
    EXPECT_FALSE(w->core()->hasFocus());

    // A focus listener asks for the bit; from then on the hook runs.
    P<CEventRecorder> listener = newObj<CEventRecorder>("l", &host.log);
    w->addFocusListenerWeak(listener.get());
    other->fetchFocus();
    w->fetchFocus();
    seen = host.take();
    EXPECT_EQ(Log({"l:focus(w,0)", "l:focus(w,1)"}), only(seen, "l:")) << "the host had given it the focus";
    EXPECT_TRUE(w->hasFocus());
    w->removeFocusListener(listener.get());
}

} // namespace
