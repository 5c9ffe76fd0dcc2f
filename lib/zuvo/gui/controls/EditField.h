// The edit field: one line of text the user types. Its text is the window
// text; the facade adds a read-only flag, pasting and the text change
// listeners, which the core tells when the user changes the text.
#ifndef ZUVO_GUI_EDITFIELD_H
#define ZUVO_GUI_EDITFIELD_H

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

class IEditField;

class ZUVO_API IEditFieldTextChangeListener : public virtual IBase {
public:
    // After the text of the field changed; the field reports it through getText.
    virtual void onEditFieldTextChanged(IEditField* field) = 0;
};

class ZUVO_API IEditField : public virtual ITextDisplay {
public:
    // Every call reaches a linked core first, also with the flag already set.
    virtual void setReadOnly(bool readOnly) = 0;
    // The facade's flag; the core is never asked.
    virtual bool getReadOnly() const = 0;
    // Puts the clipboard's text into the field; without a core nothing happens.
    virtual void pasteFromClipboard() = 0;
    // Appended to the facade's list first (a listener may stand twice), then
    // given to a linked core. A weak listener is removed before it goes.
    virtual void addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) = 0;
    virtual void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) = 0;
    // A linked core hears of it first; then the oldest entry of the listener
    // leaves the facade's list. False when it holds none.
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    // Oldest first, each with its hold.
    virtual PT<IFrailEnum> getTextChangeListenerEnum() const = 0;
};

// An edit-field core reads the facade's read-only flag and copies its text
// change listeners, each with its hold, when it is made. When the user changes
// the text it calls its own listeners from the newest to the oldest with the
// facade.
class ZUVO_API ICoreEditField : public virtual ICoreTextDisplay {
public:
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) = 0;
    virtual void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) = 0;
    virtual bool removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void pasteFromClipboard() = 0;
};

class ZUVO_API ICoreEditFieldFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreEditFieldFactory"
    static String const SysType;

    virtual PT<ICoreEditField> createCoreEditField(IEditField* facade, TConstOptArg<IValueList> options) = 0;
};

// Editable and without listeners when made. The text typed into a core is
// taken back when the core goes, so it survives any number of links.
class ZUVO_API CEditField : public CTextDisplay, public virtual IEditField {
public:
    // Ends by adding the field to the parent, which makes its core when the
    // parent is linked.
    CEditField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
               TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
               TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; the caller sets them later.
    explicit CEditField(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CEditField() override;
    CEditField(CEditField const&) = delete;
    CEditField& operator=(CEditField const&) = delete;

    void setReadOnly(bool readOnly) override;
    bool getReadOnly() const override;
    void pasteFromClipboard() override;
    // A null listener throws CInvalidArgError.
    void addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) override;
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    PT<IFrailEnum> getTextChangeListenerEnum() const override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

    // For a refined field that makes its core through a factory of its own:
    // the core, as an edit-field core and as the window's core.
    void setCoreEditField(ICoreEditField* core);

private:
    P<ICoreEditField> m_coreEditField;
    TFrailArray<IEditFieldTextChangeListener> m_textChangeListeners;
    bool m_readOnly;
};

} // namespace gui
} // namespace zuvo

#endif
