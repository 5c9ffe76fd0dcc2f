// The check box: a labelled two-state box. The facade owns the state and tells
// its listeners of every change; the core only shows the state and, when the
// user toggles it, asks the facade to change it.
#ifndef ZUVO_GUI_CHECKBOX_H
#define ZUVO_GUI_CHECKBOX_H

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

class ICheckBox;

class ZUVO_API ICheckBoxStateListener : public virtual IBase {
public:
    // The box reports its new state through isChecked.
    virtual void onCheckBoxStateChanged(ICheckBox* checkBox) = 0;
};

class ZUVO_API ICheckBox : public virtual ITextDisplay {
public:
    // A change goes to a linked core first, then the listeners hear of it,
    // newest first; setting the current state does nothing.
    virtual void setChecked(bool checked) = 0;
    // The facade's state; the core is never asked.
    virtual bool isChecked() const = 0;
    // Appended (a listener may stand twice); a linked core hears of every
    // addition and removal first. Remove takes the oldest entry and answers
    // false when there is none. A weak listener is removed before it goes.
    virtual void addCheckBoxStateListenerStrong(ICheckBoxStateListener* listener) = 0;
    virtual void addCheckBoxStateListenerWeak(ICheckBoxStateListener* listener) = 0;
    virtual bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
    virtual PT<IFrailEnum> getFrailCheckBoxStateListenerEnum() const = 0;
};

// A check-box core reads the facade's isChecked when it is made.
class ZUVO_API ICoreCheckBox : public virtual ICoreTextDisplay {
public:
    virtual void setChecked(bool checked) = 0;
    // The state shown.
    virtual bool isChecked() const = 0;
    virtual void addCheckBoxStateListenerStrong(ICheckBoxStateListener* listener) = 0;
    virtual void addCheckBoxStateListenerWeak(ICheckBoxStateListener* listener) = 0;
    virtual bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) = 0;
};

class ZUVO_API ICoreCheckBoxFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreCheckBoxFactory"
    static String const SysType;

    virtual PT<ICoreCheckBox> createCoreCheckBox(ICheckBox* facade, TConstOptArg<IValueList> options) = 0;
};

// Unchecked when made.
class ZUVO_API CCheckBox : public CTextDisplay, public virtual ICheckBox {
public:
    // Ends by adding the box to the parent, which makes its core when the
    // parent is linked.
    CCheckBox(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
              TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
              TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; the caller sets them later.
    explicit CCheckBox(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CCheckBox() override;
    CCheckBox(CCheckBox const&) = delete;
    CCheckBox& operator=(CCheckBox const&) = delete;

    // A listener's error passes on after the state is kept and the core told;
    // the listeners after it do not hear of the change.
    void setChecked(bool checked) override;
    bool isChecked() const override;
    // A null listener throws CInvalidArgError.
    void addCheckBoxStateListenerStrong(ICheckBoxStateListener* listener) override;
    void addCheckBoxStateListenerWeak(ICheckBoxStateListener* listener) override;
    bool removeCheckBoxStateListener(ICheckBoxStateListener* listener) override;
    PT<IFrailEnum> getFrailCheckBoxStateListenerEnum() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    // Newest first, with the count taken before the first call: a listener
    // added meanwhile is not told, one removed before its turn is skipped.
    void notifyCheckBoxStateChanged();

    P<ICoreCheckBox> m_coreCheckBox;
    bool m_checked;
    TFrailArray<ICheckBoxStateListener> m_stateListeners;
};

} // namespace gui
} // namespace zuvo

#endif
