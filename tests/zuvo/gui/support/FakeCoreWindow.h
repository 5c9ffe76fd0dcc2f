// A recording core window and its factory, playing what windows rely on in a
// native core: it takes its initial state and the input listeners over from its
// window when made, keeps its own listener lists, passes key events and focus
// changes up to the window's parent, and answers text sizes and client
// geometry as the test sets them. Every call is written to a log shared with
// the factory as "<window ID>:<call>".
#ifndef TESTS_ZUVO_GUI_SUPPORT_FAKECOREWINDOW_H
#define TESTS_ZUVO_GUI_SUPPORT_FAKECOREWINDOW_H

#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/KeyTrigger.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/window/CoreWindow.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/window/WindowMenu.h"
#include "zuvo/gui/window/WindowSequence.h"

#include "zuvo/gui/support/FakeFont.h"

namespace gui_test {

using namespace zuvo;
using namespace zuvo::gui;

// Entries stand in the order of the calls, across all cores that share one log, so a test can
// check the order between two windows as well as within one.
typedef std::vector<std::string> Log;

// Takes the length from the byte count of the UTF-8 text, not from a search for a closing zero
// byte.
inline std::string str(String const& text) {
    String z = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

// The entries of a log that begin with the prefix.
inline Log only(Log const& log, std::string const& prefix) {
    Log out;
    for (std::string const& entry : log) {
        // An entry shorter than the prefix simply compares unequal. Keep the colon in the prefix:
        // "w1:" drops "w10:setFont", while "w1" alone would keep it. An empty prefix keeps the
        // whole log.
        if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
    }
    return out;
}

// The log of a factory and its cores; shared so that cores may outlive the test's
// reference to the factory.
class CCoreLog : public CObject {
public:
    Log lines;
};

// The factory interface the test windows ask their window system for.
class ITestCoreWindowFactory : public virtual IBase {
public:
    // Being inline, this is one object for all test sources that include the header, with no
    // definition needed elsewhere.
    static inline String const SysType = String("zuvo.gui.TestCoreWindowFactory");

    virtual PT<ICoreWindow> createCoreWindow(IWindow* window, TConstOptArg<IValueList> options) = 0;
};

// Most setters first note the call and then store the value, and the state is public so that tests
// can read or preset it directly. Derived control cores add their entries through note() and so
// share the same log.
class CFakeCoreWindow : public CObject, public virtual ICoreWindow {
public:
    // Reads the window's state in the order a native core does.
    CFakeCoreWindow(IWindow* window, CCoreLog* log, std::string const& systemName)
        : window(window), id(str(window->getID())), systemName(systemName), m_log(log) {
        // The window must already be able to answer all these queries, since the core is built
        // from inside them. The values read here replace the defaults given at the fields.
        font = window->getFont();
        visible = window->isVisible();
        enabled = window->isEnabled();
        text = window->getText();
        browseSequence = window->getBrowseSequence();
        focused = window->hasFocus();
        cursor = window->getMouseCursor();
        // These are copies made once. A listener that the window gains or loses later reaches the
        // core's lists only through the add and remove calls below.
        takeOver(window->getFrailMouseCrossListenerEnum(), mouseCrossListeners);
        takeOver(window->getFrailMouseMoveListenerEnum(), mouseMoveListeners);
        takeOver(window->getFrailMouseDragListenerEnum(), mouseDragListeners);
        takeOver(window->getFrailMouseButtonListenerEnum(), mouseButtonListeners);
        takeOver(window->getFrailWindowRectListenerEnum(), windowRectListeners);
        takeOver(window->getFrailFocusListenerEnum(), focusListeners);
        takeOver(window->getFrailFileDropListenerEnum(), fileDropListeners);
        fileDropping = window->isFileDroppingEnabled();
        dragDropTarget = window->getDragDropTarget();
        menu = window->getMenu();
        toolTip = window->getToolTipText();
        P<IEnum> triggers = window->getKeyTriggerEnum();
        while (triggers->hasMore()) keyTriggers->add(triggers->next());
        // Noted after all reads, so a window query that throws leaves neither a "create" nor a
        // "destroy" entry, as no destructor runs for a half-built core. The base is built first,
        // so a control core's entry precedes the reading of the control's own state.
        note("create@" + systemName);
    }
    // Uses just the copied ID and the core's own hold on the log, never the window, which the core
    // does not keep alive.
    ~CFakeCoreWindow() override { note("destroy"); }

    // ------------------------------------------------------------ what the test drives

    // A key pressed in this core's native window, as a native core reports it.
    void pressKey(int type, int key) {
        // The parent hears of the key before the window's own handlers do, and those handlers are
        // called whatever the parent did with it. A window without a parent goes straight to its
        // handlers.
        P<CKeyEvent> event = newObj<CKeyEvent>(static_cast<IBase*>(window), type, key);
        note("key");
        P<IWindow> parent = window->getParentWindow();
        if (parent) parent->onChildKeyEvent(*event);
        window->handlersKeyEvent().call(*event);
    }
    // A native focus change.
    void changeFocus(bool focus) {
        // The window is told first, so the core's listeners run after it has dealt with the
        // change. Nothing is logged here, which leaves the log to the calls that the change
        // causes.
        window->internalOnFocusChanged(focus);
        IWindow* source = window;
        focusListeners.notify([source](IWindowFocusListener* l) { l->onWindowFocusChanged(source); });
    }
    // A click of the left button at the position.
    void click(CPoint const& position) {
        // One event object serves all listeners and no second event follows. It goes to the core's
        // own list, so it shows whether the window passed its listeners on.
        P<CMouseButtonEvent> down = newObj<CMouseButtonEvent>(static_cast<IBase*>(window), 0, 0, position);
        mouseButtonListeners.notify([&down](IMouseButtonListener* l) { l->onMouseButtonEvent(*down); });
    }
    // A move of the native window from outside the toolkit.
    void moveNatively() {
        // Plays the notification alone: rect stays as it is, so a test that wants a new position
        // there must set it first.
        IWindow* source = window;
        windowRectListeners.notify([source](IWindowRectListener* l) { l->onWindowRectChanged(source); });
    }

    // ------------------------------------------------------------ ICoreWindow

    void setText(String const& value) override {
        // The value is part of the entry, as in "w1:setText(OK)", whereas setters such as setFont
        // log just their name.
        note("setText(" + str(value) + ")");
        text = value;
    }
    String getText() const override { return text; }
    void setVisible(bool value) override {
        note(std::string("setVisible(") + (value ? "1" : "0") + ")");
        visible = value;
    }
    void setEnabled(bool value) override {
        note(std::string("setEnabled(") + (value ? "1" : "0") + ")");
        enabled = value;
    }
    // No call of the window changes onDisplay, so a test can clear it to have a visible window
    // that is still not on display.
    bool isOnDisplay() const override { return visible && onDisplay; }
    // The core stands in for its own native window. coreOf() relies on this to get from a window
    // back to its core.
    PT<IBase> getNativeWindow() override { return PT<IBase>(static_cast<IBase*>(this)); }
    PT<IBase> getNativeContentWindow() override { return PT<IBase>(static_cast<IBase*>(this)); }
    void bringToFront() override { note("bringToFront"); }

    void setTextColor(CColor const& color) override {
        note("setTextColor");
        textColor = color;
    }
    void setBackColor(CColor const& color) override {
        note("setBackColor");
        backColor = color;
    }
    // Neither default call resets textColor or backColor, which keep the last colour set
    // explicitly.
    void setDefaultTextColor() override { note("setDefaultTextColor"); }
    void setDefaultBackColor() override { note("setDefaultBackColor"); }
    void setTextStyles(ITextStyles*) override { note("setTextStyles"); }
    void setFont(IFont* value) override {
        note("setFont");
        // The call is logged before the refusal, and font keeps its former value. The refusal
        // lasts until the test clears the flag.
        if (refuseFonts) throw CCastError(value, typeid(IFont));
        font = value;
    }
    PT<IFont> getDefaultFont() const override { return PT<IFont>(defaultFont.get()); }
    // A fake font given measures itself; otherwise the sizes set here count.
    CSize calcTextSize(String const& value, TConstOptArg<IFont> given, bool fullLineHeight) const override {
        // The core's own font plays no part. Without a fake font, a text of length 3 measures 3 *
        // 7 = 21 wide and, by default, 13 high with the full line height or 11 without it.
        if (CFakeFont const* fake = dynamic_cast<CFakeFont const*>(given.get())) {
            // A fake font's height is used as it is, whatever fullLineHeight says.
            return CSize(fake->measure(value), fake->height());
        }
        return CSize(charWidth * value->getLength(), fullLineHeight ? lineHeight : glyphHeight);
    }

    void setPosition(CPoint const& position) override {
        note("setPosition");
        rect.x = position.x;
        rect.y = position.y;
    }
    void setSize(CSize const& size) override {
        note("setSize");
        rect.width = size.width;
        rect.height = size.height;
    }
    // Like setPosition and setSize, this tells no rect listeners; moveNatively() does that.
    void setRect(CRect const& value) override {
        note("setRect");
        rect = value;
    }

    // Clears just the two final flags; the width and height of the previous pass stay until
    // setCurrentLayoutSize() replaces them.
    void layoutBegin() override {
        note("layoutBegin");
        layoutSize.widthFinal = false;
        layoutSize.heightFinal = false;
    }
    bool layoutContinue(bool) override {
        note("layoutContinue");
        return false;
    }
    void layoutAbort() override { note("layoutAbort"); }
    void setCurrentLayoutSize(CLayoutSize const& size) override {
        note("setCurrentLayoutSize");
        layoutSize = size;
    }
    bool needsValidateSize() const override { return false; }
    void validateSize(CSize&) const override {}
    // Takes the size from the last setCurrentLayoutSize(), which must therefore come first: 80 by
    // 20 finished at (5, 6) gives the rect 5,6,80,20. An aborted layout leaves rect alone.
    void layoutFinish(CPoint const& position) override {
        note("layoutFinish");
        rect = CRect(position.x, position.y, layoutSize.width, layoutSize.height);
    }
    // The same answer for any argument, independent of text and font, so a test sets desired to
    // steer a layout.
    CLayoutSize layoutGetDesiredSize(int) const override { return desired; }

    // The border is the total of both sides. With a border of 4 by 6, a client size of 100 by 50
    // gives 104 by 56, and the reverse calculation below returns to 100 by 50.
    CSize calcFullSizeFromClientSize(CSize const& size) const override {
        return CSize(size.width + border.width, size.height + border.height);
    }
    CSize calcFullSizeFromContentSize(CSize const& size) const override { return calcFullSizeFromClientSize(size); }
    // Not limited at zero: a full size smaller than the border gives negative values.
    CSize calcClientSizeFromFullSize(CSize const& size) const override {
        return CSize(size.width - border.width, size.height - border.height);
    }
    CPoint calcClientOriginFromPosition(CPoint const&) const override { return CPoint(0, 0); }
    CPoint getClientAreaPosition() const override { return clientAreaPosition; }
    CRect getClientRect() const override { return clientRect; }

    // The shared log gets the bare name, and paintRequests gets the area too, such as
    // "invalidate(0,0,10,5)", without the window ID.
    void invalidate(TConstOptArg<CRect> area) override {
        note("invalidate");
        paintRequests.push_back("invalidate(" + areaText(area) + ")");
    }
    void validate() override {
        note("validate");
        paintRequests.push_back("validate");
    }
    void repaint(TConstOptArg<CRect> area) override {
        note("repaint");
        paintRequests.push_back("repaint(" + areaText(area) + ")");
    }
    void fetchFocus() override {
        note("fetchFocus");
        // The focus change runs inside this call, so listeners have been told before fetchFocus()
        // returns. With the flag off, the request is merely logged.
        if (focusOnFetch) changeFocus(true);
    }

    void setBrowseSequence(IWindowSequence* sequence) override {
        note("setBrowseSequence");
        browseSequence = sequence;
    }
    void addKeyTrigger(IKeyTrigger* trigger) override {
        note("addKeyTrigger");
        keyTriggers->add(trigger);
    }
    void removeKeyTrigger(IKeyTrigger* trigger) override {
        note("removeKeyTrigger");
        keyTriggers->remove(trigger);
    }
    // Passes the event on to the next parent and stops at a window that has none. The window's own
    // key handlers are not called from here.
    void onChildKeyEvent(IKeyEvent const& event) override {
        note("childKey");
        P<IWindow> parent = window->getParentWindow();
        if (parent) parent->onChildKeyEvent(event);
    }
    // The child is handed up unchanged, so each core on the way logs the ID of the window where
    // the change began, not that of its direct child.
    void onChildFocusChanged(IWindow* child) override {
        note("childFocus(" + str(child->getID()) + ")");
        P<IWindow> parent = window->getParentWindow();
        if (parent) parent->onChildFocusChanged(child);
    }
    void setMouseCursor(IMouseCursor* value) override {
        note("setMouseCursor");
        cursor = value;
    }
    void setToolTipText(String const& value) override {
        note("setToolTipText");
        toolTip = value;
    }
    // The menu field still holds the former menu between the two calls; endSetMenu() alone
    // replaces it.
    void beginSetMenu(IWindowMenu*) override { note("beginSetMenu"); }
    void endSetMenu(IWindowMenu* value) override {
        note("endSetMenu");
        menu = value;
    }
    void setDragDropTargetWeak(IDragDropTarget* target) override {
        note("setDragDropTargetWeak");
        // The flag decides the hold: false here leaves the target's lifetime to others, true in
        // the strong variant keeps it alive.
        dragDropTarget = PFrail<IDragDropTarget>(target, false);
    }
    void setDragDropTargetStrong(IDragDropTarget* target) override {
        note("setDragDropTargetStrong");
        dragDropTarget = PFrail<IDragDropTarget>(target, true);
    }
    void setFileDroppingEnabled(bool value) override {
        note("setFileDroppingEnabled");
        fileDropping = value;
    }
    void setSizeLimits(int sizeType, IGUISizeLimits*) override { note("setSizeLimits(" + std::to_string(sizeType) + ")"); }

    void onPropertyChanged(String const& name) override { note("propertyChanged(" + str(name) + ")"); }
    void onPropertyAdded(String const& name) override { note("propertyAdded(" + str(name) + ")"); }
    void onPropertyRemoved(String const& name) override { note("propertyRemoved(" + str(name) + ")"); }
    void onAllPropertiesRemoved() override { note("allPropertiesRemoved"); }

    PT<IBase> getFeature(std::type_info const& type) override {
        // Offers one feature at a time and needs an exact type match, so asking for a base
        // interface of it yields null. The null checks come first because featureType is
        // dereferenced next.
        if (!feature || !featureType || *featureType != type) return nullptr;
        return PT<IBase>(feature.get());
    }

// Writes the weak add, the strong add and the remove for one kind of listener. Each logs and then
// changes the core's own list, and the remove returns that list's answer.
#define GUI_TEST_CORE_LISTENERS(Kind, Interface, list)                                 \
    void add##Kind##ListenerWeak(Interface* l) override {                              \
        note("add" #Kind "Weak");                                                      \
        list.addWeak(l);                                                               \
    }                                                                                  \
    void add##Kind##ListenerStrong(Interface* l) override {                            \
        note("add" #Kind "Strong");                                                    \
        list.addStrong(l);                                                             \
    }                                                                                  \
    bool remove##Kind##Listener(Interface* l) override {                               \
        note("remove" #Kind);                                                          \
        return list.remove(l);                                                         \
    }
    // The first argument becomes part of both the method names and the log entries, here
    // "addMouseCrossWeak", "addMouseCrossStrong" and "removeMouseCross", so it must fit the names
    // in ICoreWindow.
    GUI_TEST_CORE_LISTENERS(MouseCross, IMouseCrossListener, mouseCrossListeners)
    GUI_TEST_CORE_LISTENERS(MouseMove, IMouseMoveListener, mouseMoveListeners)
    GUI_TEST_CORE_LISTENERS(MouseDrag, IMouseDragListener, mouseDragListeners)
    GUI_TEST_CORE_LISTENERS(MouseButton, IMouseButtonListener, mouseButtonListeners)
    GUI_TEST_CORE_LISTENERS(FileDrop, IFileDropListener, fileDropListeners)
    GUI_TEST_CORE_LISTENERS(Focus, IWindowFocusListener, focusListeners)
    GUI_TEST_CORE_LISTENERS(WindowRect, IWindowRectListener, windowRectListeners)
#undef GUI_TEST_CORE_LISTENERS

    // ------------------------------------------------------------ native state

    IWindow* window;
    // Copied at creation, so entries keep this ID to the end, even the one written on destruction.
    std::string id;
    std::string systemName;
    String text;
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    bool onDisplay = true;
    bool fileDropping = false;
    CColor textColor;
    CColor backColor;
    P<IFont> font;
    P<IFont> defaultFont;
    P<IMouseCursor> cursor;
    P<IWindowSequence> browseSequence;
    P<IWindowMenu> menu;
    String toolTip;
    PFrail<IDragDropTarget> dragDropTarget;
    // Created by the initialiser because the constructor body already adds the window's triggers
    // to it.
    P<IArray> keyTriggers = newObj<CArray>();
    CRect rect;
    CLayoutSize layoutSize;
    // Answers the test chooses.
    bool refuseFonts = false;
    int charWidth = 7;
    int glyphHeight = 11;
    int lineHeight = 13;
    CLayoutSize desired = CLayoutSize(0, 0, true, true);
    CSize border = CSize(0, 0);
    CPoint clientAreaPosition = CPoint(0, 0);
    CRect clientRect = CRect(0, 0, 0, 0);
    // Answered by getFeature() only together with featureType. The canvas core sets both when made
    // and drops the feature before its host.
    P<IBase> feature;
    std::type_info const* featureType = nullptr;
    // The native window takes the focus when asked and reports it back.
    bool focusOnFetch = false;
    // The paint requests, with their rectangles ("all" when absent).
    std::vector<std::string> paintRequests;

    TFrailArray<IMouseCrossListener> mouseCrossListeners;
    TFrailArray<IMouseMoveListener> mouseMoveListeners;
    TFrailArray<IMouseDragListener> mouseDragListeners;
    TFrailArray<IMouseButtonListener> mouseButtonListeners;
    TFrailArray<IFileDropListener> fileDropListeners;
    TFrailArray<IWindowFocusListener> focusListeners;
    TFrailArray<IWindowRectListener> windowRectListeners;

protected:
    // Copies a window's listener entries, each with its hold, into a core's list.
    template <class T> static void takeOver(PT<IFrailEnum> const& entries, TFrailArray<T>& list) {
        P<IFrailEnum> walk = entries;
        while (walk->hasMore()) {
            // The entry carries its kind of hold with it, which decides how it is added below.
            // Adding all as strong would keep alive listeners that were registered weakly.
            PFrail<IBase> entry = walk->nextFrail();
            T* listener = cast<T>(entry.get());
            if (entry.isStrong()) {
                list.addStrong(listener);
            } else {
                list.addWeak(listener);
            }
        }
    }

    // Not const, so const queries such as calcTextSize() cannot log and leave the recorded
    // sequence undisturbed.
    void note(std::string const& call) { m_log->lines.push_back(id + ":" + call); }

    static std::string areaText(TConstOptArg<CRect> area) {
        // Must come before the fields are read, as an absent area has no rectangle to read from.
        if (area.isNone()) return "all";
        return std::to_string(area->x) + "," + std::to_string(area->y) + "," + std::to_string(area->width) + "," +
               std::to_string(area->height);
    }

private:
    // A counted hold, so the last "destroy" entry still has a log to go to after the factory is
    // gone.
    P<CCoreLog> m_log;
};

// Makes fake cores; records the options each creation got.
class CFakeCoreFactory : public CObject, public virtual ITestCoreWindowFactory {
public:
    explicit CFakeCoreFactory(std::string const& systemName = "fake")
        : log(newObj<CCoreLog>()), systemName(systemName) {}

    PT<ICoreWindow> createCoreWindow(IWindow* window, TConstOptArg<IValueList> options) override {
        // The const is cast away just to hold the list; it is not changed here. Recording comes
        // before the core is made, so a creation that throws still counts.
        givenOptions.push_back(P<IValueList>(const_cast<IValueList*>(options.get())));
        // Grows in step with givenOptions: the same index in both describes the same creation.
        optionsAbsent.push_back(options.isNone());
        return newObj<CFakeCoreWindow>(window, log.get(), systemName);
    }

    // A reference to the live log, so entries made later show up in it; copy it to keep a state
    // for comparison.
    Log& lines() { return log->lines; }

    P<CCoreLog> log;
    std::string systemName;
    std::vector<P<IValueList> > givenOptions;
    std::vector<bool> optionsAbsent;
};

// The fake core of a linked window (made by this harness), else null.
inline CFakeCoreWindow* coreOf(IWindow* window) {
    P<IBase> native = window->getNativeWindow();
    // Cores derived from this class are found too, and a null native window gives null. The result
    // is a plain pointer that keeps nothing alive, so use it only while the core exists.
    return dynamic_cast<CFakeCoreWindow*>(native.get());
}

} // namespace gui_test

#endif
