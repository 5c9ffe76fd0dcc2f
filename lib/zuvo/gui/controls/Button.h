// The push button: a text control whose one event is the click. The facade
// keeps the listeners and the clicked handlers; the core shows the button,
// detects the click and tells them.
#ifndef ZUVO_GUI_BUTTON_H
#define ZUVO_GUI_BUTTON_H

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

class IButton;

typedef TDelegate1V<IButton*> TButtonDelegate;
typedef TDelegateGroup1V<IButton*> TButtonDelegateGroup;

class ZUVO_API IButtonListener : public virtual IBase {
public:
    virtual void onButtonClicked(IButton* button) = 0;
};

class ZUVO_API IButton : public virtual ITextDisplay {
public:
    // Called by the core at each click, newest delegate first, after the
    // listeners.
    virtual TButtonDelegateGroup& handlersClicked() = 0;
    // Listeners are appended (a listener may stand twice); a linked core hears
    // of every addition and removal first. Remove takes the oldest entry and
    // answers false when there is none.
    virtual void addButtonListenerStrong(IButtonListener* listener) = 0;
    virtual void addButtonListenerWeak(IButtonListener* listener) = 0;
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
    // Oldest first, each with its hold.
    virtual PT<IFrailEnum> getFrailButtonListenerEnum() const = 0;
};

// A button core copies the facade's listeners, each with its hold, when it is
// made. At a click it calls its own listeners from the newest to the oldest
// with onButtonClicked, then the facade's clicked handlers.
class ZUVO_API ICoreButton : public virtual ICoreTextDisplay {
public:
    virtual void addButtonListenerStrong(IButtonListener* listener) = 0;
    virtual void addButtonListenerWeak(IButtonListener* listener) = 0;
    virtual bool removeButtonListener(IButtonListener* listener) = 0;
};

class ZUVO_API ICoreButtonFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreButtonFactory"
    static String const SysType;

    virtual PT<ICoreButton> createCoreButton(IButton* facade, TConstOptArg<IValueList> options) = 0;
};

class ZUVO_API CButton : public CTextDisplay, public virtual IButton {
public:
    // Ends by adding the button to the parent, which makes its core when the
    // parent is linked.
    CButton(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
            TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
            TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; the caller sets them later.
    explicit CButton(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CButton() override;
    CButton(CButton const&) = delete;
    CButton& operator=(CButton const&) = delete;

    TButtonDelegateGroup& handlersClicked() override;
    // A null listener throws CInvalidArgError.
    void addButtonListenerStrong(IButtonListener* listener) override;
    void addButtonListenerWeak(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    PT<IFrailEnum> getFrailButtonListenerEnum() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

    // For a refined button that makes its core through a factory of its own:
    // the core, as a button core and as the window's core.
    void setCoreButton(ICoreButton* core);

private:
    P<ICoreButton> m_coreButton;
    TFrailArray<IButtonListener> m_buttonListeners;
    TButtonDelegateGroup m_clickedHandlers;
};

// Adds the handler to the clicked handlers of the button with the ID anywhere
// below the root. False, with nothing changed, when no window has the ID or
// the window found is no button.
ZUVO_API bool setButtonClickedHandler(IWindow* root, String const& id, TButtonDelegate const& handler);

// The same with a delegate made of the object, its member function and the hold.
template <class T, class B>
bool setButtonClickedHandler(IWindow* root, String const& id, T* object, void (B::*handler)(IButton*), bool strong) {
    return setButtonClickedHandler(root, id, TButtonDelegate(object, handler, strong));
}

} // namespace gui
} // namespace zuvo

#endif
