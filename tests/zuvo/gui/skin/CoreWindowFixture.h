// Stand-ins around a skinned core: a host that records what its children ask
// for and routes focus as a host does, a parent window that notes the key and
// focus news of its children, a skin manager and skin sets that note the names
// they are asked for, a keyboard double for Shift, a probe core that notes its
// hooks, listeners that note their calls and a key trigger.
#ifndef TESTS_ZUVO_GUI_SKIN_COREWINDOWFIXTURE_H
#define TESTS_ZUVO_GUI_SKIN_COREWINDOWFIXTURE_H

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/services/Keyboard.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/DropEvents.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/gui/controls/TextField.h"
#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/window/VirtualWindowParent.h"
#include "zuvo/gui/skin/CoreTextFields.h"
#include "zuvo/gui/skin/CoreWindow.h"
#include "zuvo/gui/skin/SkinManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/support/FakeCoreWindow.h"
#include "zuvo/gui/support/FakeWindowSystem.h"
#include "zuvo/gui/support/RecordingDraw.h"
#include "zuvo/gui/support/TestWindows.h"

#include "SkinFakes.h"
#include "SkinTestSupport.h"

namespace skintest {

using namespace gui_test;

// A null window reads as "-", so log lines can be built without checking first.
inline std::string idOf(IWindow const* window) { return window ? utf8(window->getID()) : std::string("-"); }

// The keyboard double: only Shift's state is asked.
class CFakeKeyboard : public CObject, public virtual IKeyboardManager {
public:
    bool isKeyDownEventBased(int key) const override { return key == -3 && shift; }
    bool canCheckCurrentKeyState() const override { return false; }
    bool isKeyDownNow(int key) const override { return isKeyDownEventBased(key); }
    String keyToString(int) const override { return String(""); }
    int stringToKey(String const&) const override { return 0; }
    bool shift = false;
};

// Made on the first call and never deleted, so it stays usable during static destruction at exit.
// Tests in one process share it, which is why SCoreHost resets shift at both ends.
inline P<CFakeKeyboard>& fakeKeyboard() {
    static P<CFakeKeyboard>* keyboard = new P<CFakeKeyboard>(newObj<CFakeKeyboard>());
    return *keyboard;
}
// Hands out the shared keyboard, not a new one, so shift set through fakeKeyboard() is seen by
// whoever got its keyboard here.
inline PT<IKeyboardManager> createFakeKeyboard() { return PT<IKeyboardManager>(fakeKeyboard().get()); }

// Records its children's requests as "host:<call>(<window id>...)". Focus is
// routed as a host does: the child losing it hears first, each only with
// the focus bit.
class CRecordingHost : public CObject, public virtual IVirtualWindowParent {
public:
    explicit CRecordingHost(Log* log) : log(log) {}

    // Files window and mask under the child; the other calls find its name and focus bit there.
    // Registering a child again replaces both entries.
    void virtualChildWindowRegister(IWindow* window, IVirtualWindow* child, unsigned int mask) override {
        windows[child] = window;
        masks[child] = mask;
        last = child;
        note("register(" + idOf(window) + "," + std::to_string(mask) + ")");
    }
    void virtualChildWindowUnregister(IVirtualWindow* child) override {
        // The name is looked up in windows, so the note must come before the erase; afterwards it
        // would read "unregister(?)".
        note("unregister(" + name(child) + ")");
        windows.erase(child);
        masks.erase(child);
        // The focus is dropped silently: no child gets a focus event for it.
        if (focus == child) focus = nullptr;
        if (last == child) last = nullptr;
    }
    void virtualChildWindowSetEventMask(IVirtualWindow* child, unsigned int mask) override {
        // A child that is not registered is ignored and leaves no line, unlike a focus request,
        // which is noted in any case.
        if (!windows.count(child)) return;
        masks[child] = mask;
        note("mask(" + name(child) + "," + std::to_string(mask) + ")");
    }
    void virtualChildWindowFetchFocus(IVirtualWindow* child) override {
        note("fetchFocus(" + name(child) + ")");
        if (!windows.count(child) || focus == child) return;
        IVirtualWindow* previous = focus;
        // Moved before either child hears of it, so a child that asks for the focus again from its
        // own handler ends at the check above instead of looping.
        focus = child;
        if (previous && (masks[previous] & MaskFocus)) previous->virtualWindowHandleFocusEvent(false);
        // Looked up again because the handler of the child that lost the focus may have
        // unregistered this one. Asking count first also keeps masks[child] from adding an entry
        // for a child that is gone.
        if (windows.count(child) && (masks[child] & MaskFocus)) child->virtualWindowHandleFocusEvent(true);
    }
    void virtualChildWindowRepaint(IVirtualWindow* child, TConstOptArg<CRect> rect) override {
        note("repaint(" + name(child) + area(rect) + ")");
    }
    void virtualChildWindowInvalidate(IVirtualWindow* child, TConstOptArg<CRect> rect) override {
        note("invalidate(" + name(child) + area(rect) + ")");
    }
    void virtualChildWindowValidate(IVirtualWindow* child) override { note("validate(" + name(child) + ")"); }
    void virtualChildWindowBringToFront(IVirtualWindow* child) override { note("front(" + name(child) + ")"); }
    void virtualChildWindowRectChanged(IVirtualWindow const* child, CRect const& from, CRect const& to) override {
        note("rect(" + name(child) + "," + rectText(from) + "->" + rectText(to) + ")");
    }
    // A fake font measures itself; otherwise sizes, else textSize; measure,
    // when set, runs first.
    CSize virtualChildWindowCalcTextSize(IVirtualWindow const* child, String const& text, TConstOptArg<IFont> font,
                                         bool lineHeight) const override {
        // The interface makes this method const while note is not, hence the cast. The font is
        // named in the line, so a test can tell which one was used for measuring.
        const_cast<CRecordingHost*>(this)->note("measure(" + name(child) + ",'" + utf8(text) + "'," +
                                                fontName(font.get()) + "," + (lineHeight ? "1" : "0") + ")");
        // Runs after the note and before any size is looked up, so the hook can still change sizes
        // or textSize for this very call.
        if (measure) measure();
        if (CFakeFont const* fake = dynamic_cast<CFakeFont const*>(font.get())) {
            return CSize(fake->measure(text), fake->height());
        }
        // With sizes holding only "OK" as 20 x 14, "OK" gives that and any other text gives
        // textSize, 40 x 14 unless changed.
        auto found = sizes.find(utf8(text));
        return found == sizes.end() ? textSize : found->second;
    }

    // Gives the window's ID for a registered child and "?" for one that is not. The cast is only
    // there to match the map's key type; the child is not touched.
    std::string name(IVirtualWindow const* child) const {
        auto found = windows.find(const_cast<IVirtualWindow*>(child));
        return found == windows.end() ? std::string("?") : idOf(found->second);
    }
    static std::string area(TConstOptArg<CRect> rect) { return rect.isNone() ? "" : "," + rectText(*rect); }
    void note(std::string const& line) { log->push_back("host:" + line); }
    // Uses find, as operator[] would add an entry for an unknown child; such a child has mask 0.
    unsigned int maskOf(IVirtualWindow* child) const {
        auto found = masks.find(child);
        return found == masks.end() ? 0u : found->second;
    }

    Log* log;
    std::map<IVirtualWindow*, IWindow*> windows;
    // Holds the same children as windows: register and unregister change both maps together, and a
    // new mask is taken only for a child found in windows.
    std::map<IVirtualWindow*, unsigned int> masks;
    IVirtualWindow* focus = nullptr;
    // The child registered most recently, so that a test can reach one it did not make itself. It
    // turns null when that child leaves and does not fall back to an earlier one.
    IVirtualWindow* last = nullptr;
    CSize textSize = CSize(40, 14);
    // Sizes of particular texts.
    std::map<std::string, CSize> sizes;
    std::function<void()> measure;
};

// The host window: notes the key events and focus news its children pass up.
class CHostWindow : public CTestWindow {
public:
    CHostWindow(char const* id, IWindow* parent, Log* log) : CTestWindow(id, parent), log(log) {}
    // Noted before the base handles the event, so this line comes ahead of those of windows
    // further up. A source that is no window is written as "-".
    void onChildKeyEvent(IKeyEvent const& event) override {
        P<IBase> source = event.getSource();
        log->push_back("parent:key(" + std::to_string(event.getType()) + "," + std::to_string(event.getKey()) + "," +
                       idOf(dynamic_cast<IWindow*>(source.get())) + ")");
        CTestWindow::onChildKeyEvent(event);
    }
    void onChildFocusChanged(IWindow* child) override {
        log->push_back("parent:focus(" + idOf(child) + ")");
        CTestWindow::onChildFocusChanged(child);
    }
    Log* log;
};

// Answers from the maps that a test fills. Skin requests are noted with the set's ID and the
// skin's, whether or not a skin is found; an unknown skin gives null.
class CRecordingSkinSet : public CObject, public virtual ISkinSet {
public:
    CRecordingSkinSet(std::string id, Log* log) : id(std::move(id)), log(log) {}
    String getID() const override { return str(id); }
    PT<ISkin> getSkin(String const& skinID) const override {
        log->push_back("set:getSkin(" + id + "," + utf8(skinID) + ")");
        auto found = skins.find(utf8(skinID));
        return found == skins.end() ? nullptr : PT<ISkin>(found->second.get());
    }
    // Leaves position untouched when the window has no entry. Unlike getSkin, it writes nothing to
    // the log.
    bool getObjectPosition(String const& windowID, CPoint& position) const override {
        auto found = positions.find(utf8(windowID));
        if (found == positions.end()) return false;
        position = found->second;
        return true;
    }
    std::string id;
    Log* log;
    std::map<std::string, P<ISkin> > skins;
    std::map<std::string, CPoint> positions;
};

// Answers the set filed under the name; "<null>" files the null string's.
class CRecordingSkinManager : public CObject, public virtual ISkinManager {
public:
    explicit CRecordingSkinManager(Log* log) : log(log) {}
    void addSkinPackageInfo(ISkinPackageInfo const*) override {}
    void removeSkinPackageInfo(ISkinPackageInfo const*) override {}
    PT<IConstEnum> getSkinPackageInfoEnum() const override { return newObj<CEmptyEnum>(); }
    void setActiveSkinPackage(ISkinPackage const*) override {}
    PCT<ISkinPackage> getActiveSkinPackage() const override { return nullptr; }
    // A name without a set is noted and answered with null; the lookup does not file an empty slot
    // for it.
    PCT<ISkinSet> getSkinSet(String const& name) const override {
        log->push_back("manager:getSkinSet(" + utf8(name) + ")");
        auto found = sets.find(utf8(name));
        return found == sets.end() ? nullptr : PCT<ISkinSet>(found->second.get());
    }
    // The set filed under the name, made on first use.
    CRecordingSkinSet* set(std::string const& name) {
        // operator[] makes an empty slot for a new name, which is then filled. Later calls return
        // the same set, so skins and positions can be added to it step by step.
        P<CRecordingSkinSet>& slot = sets[name];
        if (!slot) slot = newObj<CRecordingSkinSet>(name, log);
        return slot.get();
    }
    Log* log;
    std::map<std::string, P<CRecordingSkinSet> > sets;
};

// A core of the base that notes its hooks as "core:<hook>(<window id>...)".
class CProbeCore : public CCoreWindow {
public:
    CProbeCore(IWindow* window, Log* log, char const* skinID = "probe") : CCoreWindow(window, nil), log(log) {
        // Set before the initialisation below, so the ID is in place when that runs.
        m_defaultSkinID = String(skinID);
        // Called from this body and not from a base constructor: by now the object is a probe
        // core, so hooks called from here reach the overrides below, and log is already set.
        initSkinnedCore();
    }
    using CCoreWindow::getEventMask;
    using CCoreWindow::setFocusToNextBrowseWindow;
    using CCoreWindow::setFocusToPrevBrowseWindow;
    using CCoreWindow::updateEventMask;

    // This hook, updateActiveLayers and paintUnskinned only note the call and leave out the base's
    // work. paintSkinned and onSizeChanged note it first and then let the base act.
    void onSkinChanged() override { note("onSkinChanged"); }
    void updateActiveLayers(bool repaint) override {
        note(std::string("updateActiveLayers(") + (repaint ? "1" : "0") + ")");
    }
    void paintUnskinned(IDraw&) override { note("paintUnskinned"); }
    void paintSkinned(IDraw& draw) override {
        note("paintSkinned");
        CCoreWindow::paintSkinned(draw);
    }
    void onSizeChanged() override {
        note("onSizeChanged");
        CCoreWindow::onSizeChanged();
    }
    CLayoutSize layoutGetDesiredSizeUnskinned(int sizeType) const override {
        const_cast<CProbeCore*>(this)->note("desired(" + std::to_string(sizeType) + ")");
        // The size type is added to the width so that the result shows which type was asked for:
        // with desired at 30 x 10, type 2 gives 32 x 10.
        return CLayoutSize(desired.width + sizeType, desired.height, true, true);
    }
    // Setting extraBits alone changes nothing; the new bits count from the next time the mask is
    // calculated, for example after updateEventMask, which is made public above for tests.
    unsigned int calcEventMask() const override { return CCoreWindow::calcEventMask() | extraBits; }

    void note(std::string const& line) { log->push_back("core:" + line + "(" + idOf(m_window) + ")"); }

    Log* log;
    CSize desired = CSize(30, 10);
    unsigned int extraBits = 0;
};

// A window whose core is a probe core (or, with plain, no skinned core at
// all: it then stays without a core).
class CProbeWindow : public CWindow {
public:
    // log is set in the initialiser list because createCoreWindow hands it to the core and may be
    // called as early as init.
    CProbeWindow(char const* id, IWindow* parent, Log* log, TOptArg<IWindowSystem> system = nil)
        : CWindow(nil, system), log(log) {
        // Copied: the ID may come from a temporary.
        setID(str(std::string(id)));
        init(str(std::string(id)), parent, nullptr, nullptr, nullptr);
    }
    // Must be called here, while the object is still a CProbeWindow: from a base destructor, a
    // virtual call to destroyCoreWindow would no longer reach the override below.
    ~CProbeWindow() override { destruct(); }
    CProbeCore* core() const { return m_core.get(); }

    Log* log;

protected:
    void createCoreWindow() override {
        // The core writes to the window's log, so "core:" lines fall in sequence with those of the
        // host and the parent window.
        m_core = newObj<CProbeCore>(static_cast<IWindow*>(this), log);
        setCoreWindow(m_core.get());
    }
    void destroyCoreWindow() override {
        // The base goes first, so core() still answers the core while it is being taken down, and
        // null afterwards.
        CWindow::destroyCoreWindow();
        m_core = nullptr;
    }

private:
    P<CProbeCore> m_core;
};

// Notes "<name>:<event>" for every listener call; runs its action after.
class CEventRecorder : public CObject,
                       public virtual IMouseMoveListener,
                       public virtual IMouseButtonListener,
                       public virtual IMouseCrossListener,
                       public virtual IMouseDragListener,
                       public virtual IFileDropListener,
                       public virtual IWindowFocusListener {
public:
    CEventRecorder(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void onMouseMoveEvent(IMouseMoveEvent const&) override { note("move"); }
    void onMouseButtonEvent(IMouseButtonEvent const&) override { note("button"); }
    void onMouseCrossEvent(IMouseCrossEvent const&) override { note("cross"); }
    void onMouseDragBegin(IMouseDragEvent const&) override { note("dragBegin"); }
    void onMouseDragMove(IMouseDragEvent const&) override { note("dragMove"); }
    void onMouseDragEnd(IMouseDragEvent const&, bool cancelled) override {
        note(std::string("dragEnd(") + (cancelled ? "1" : "0") + ")");
    }
    void onFileDropEvent(IFileDropEvent const&) override { note("drop"); }
    void onWindowFocusChanged(IWindow* window) override {
        // The focus state is read at the moment of the call, so "focus(w,1)" means the window
        // already had the focus when the listener heard of it. The window must not be null here.
        note("focus(" + idOf(window) + "," + (window->hasFocus() ? "1" : "0") + ")");
    }
    void note(std::string const& line) {
        log->push_back(name + ":" + line);
        // Runs once the line is written, so lines caused by the action follow the event that set
        // it off. A test can use it to change or destroy things in the middle of an event.
        if (action) action();
    }
    std::string name;
    Log* log;
    std::function<void()> action;
};

class CKeys : public CObject, public virtual IKeyCombination {
public:
    explicit CKeys(std::vector<int> keys) : keys(std::move(keys)) {}
    int getKeyCount() const override { return static_cast<int>(keys.size()); }
    // An index out of range throws std::out_of_range.
    int getKey(int index) const override { return keys.at(static_cast<size_t>(index)); }
    std::vector<int> keys;
};

// One combination; notes "trigger:<name>" when it fires.
class CNotingTrigger : public CObject, public virtual IKeyTrigger {
public:
    CNotingTrigger(std::string name, Log* log, std::vector<int> keys)
        : name(std::move(name)), log(log), combination(newObj<CKeys>(std::move(keys))) {
        // The trigger listens to its own group: whoever fires the group from handlers() gets
        // "trigger:<name>" into the log without the test adding a handler.
        group.add(TKeyTriggerDelegate(this, &CNotingTrigger::fired, false));
    }
    // Ignored, as is setMaxDelay: the trigger stays enabled and its delay stays 100000.
    void setEnabled(bool) override {}
    void setMaxDelay(long long) override {}
    bool isEnabled() const override { return true; }
    int getKeyCombinationCount() const override { return 1; }
    // The index is not looked at; there is just the one combination.
    PT<IKeyCombination> getKeyCombination(int) const override { return PT<IKeyCombination>(combination.get()); }
    long long getMaxDelay() const override { return 100000; }
    TKeyTriggerDelegateGroup& handlers() override { return group; }
    void fired(IKeyTrigger*) { log->push_back("trigger:" + name); }

    std::string name;
    Log* log;
    P<CKeys> combination;
    TKeyTriggerDelegateGroup group;
};

// A linked frame holding the host window "host" that offers the recording
// host; a recording skin manager stands in for the global one.
struct SCoreHost {
    SCoreHost() : gui("skinned") {
        // The global manager is kept before it is replaced, and the destructor puts it back, so
        // the recording one does not leak into later tests.
        previousManager = ISkinManager::getGlobalInstance();
        ISkinManager::getGlobalInstance() = manager;
        fakeKeyboard()->shift = false;
        frame = newObj<CTestFrame>("F", gui.system);
        frame->link();
        host = newObj<CHostWindow>("host", frame.get(), &log);
        parent = newObj<CRecordingHost>(&log);
        CFakeCoreWindow* core = coreOf(host.get());
        // Offers the recording host through the fake core under the type IVirtualWindowParent; the
        // two fields belong together and are set as a pair.
        core->feature = parent;
        core->featureType = &typeid(IVirtualWindowParent);
        gui.system->addSubSystem(ICoreTextFieldFactory::SysType, newObj<CCoreTextFieldFactory>());
        gui.system->addSubSystem(ICoreTextAreaFactory::SysType, newObj<CCoreTextAreaFactory>());
    }
    ~SCoreHost() {
        // The host goes before the frame that is its parent, and both go before the global manager
        // is put back, so a skin request made during their teardown still meets the recording
        // manager.
        host = nullptr;
        frame = nullptr;
        ISkinManager::getGlobalInstance() = previousManager;
        fakeKeyboard()->shift = false;
    }

    P<CProbeWindow> probe(char const* id = "w") { return newObj<CProbeWindow>(id, host.get(), &log); }
    void paint(IVirtualWindow* child, IFont* font = nullptr) {
        CRecordingDraw draw(&log, CRect(0, 0, 500, 500));
        // Set only when given; without a font, the draw keeps whatever it starts with.
        if (font) draw.setFont(font);
        child->virtualWindowPaint(draw);
    }
    void key(IVirtualWindow* child, int type, int key) {
        // The event names the host window as its source, not the child it is sent to.
        P<CKeyEvent> event = newObj<CKeyEvent>(static_cast<IBase*>(host.get()), type, key);
        child->virtualWindowHandleKeyEvent(*event);
    }
    Log take() {
        Log out;
        // Empties the log by swapping contents, so the log object stays where it is and the
        // pointers held by windows, host and manager remain valid. A second take straight after
        // gives an empty log.
        out.swap(log);
        return out;
    }

    // Declared first, hence destroyed last: the members below are given its address and may still
    // write while they are torn down.
    Log log;
    SFakeGui gui;
    // Built by its initialiser before the constructor's body runs, so it is ready to be installed
    // there.
    P<CRecordingSkinManager> manager = newObj<CRecordingSkinManager>(&log);
    P<ISkinManager> previousManager;
    P<CTestFrame> frame;
    P<CHostWindow> host;
    P<CRecordingHost> parent;
};

} // namespace skintest

#endif
