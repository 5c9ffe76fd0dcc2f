// The select field: a radio-style labelled field, selected or not, that may
// belong to a select group in which selecting one field unselects the others.
// A group is a window sequence shared by its members: whoever forms the group
// fills the sequence with the fields and hands it to each of them.
#ifndef ZUVO_GUI_SELECTFIELD_H
#define ZUVO_GUI_SELECTFIELD_H

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {
namespace gui {

class ISelectField;

typedef TDelegate1V<ISelectField*> TSelectFieldDelegate;
typedef TDelegateGroup1V<ISelectField*> TSelectFieldDelegateGroup;

class ZUVO_API ISelectField : public virtual ITextDisplay {
public:
    // Null takes the field out of its group. A selected field that joins a
    // group unselects the group's selected fields.
    virtual void setSelectSequence(IWindowSequence* sequence) = 0;
    virtual PT<IWindowSequence> getSelectSequence() = 0;
    virtual PCT<IWindowSequence> getSelectSequence() const = 0;
    // Selecting first unselects the other selected fields of the sequence; a
    // change then goes to a linked core and to the state-changed handlers.
    // Setting the current state does nothing.
    virtual void setSelected(bool selected) = 0;
    // The facade's state; the core is never asked.
    virtual bool isSelected() const = 0;
    // Called by the field at each change of its state, newest delegate first.
    virtual TSelectFieldDelegateGroup& handlersStateChanged() = 0;
};

// A select-field core reads the facade's isSelected when it is made.
class ZUVO_API ICoreSelectField : public virtual ICoreTextDisplay {
public:
    virtual void setSelected(bool selected) = 0;
    // The state shown.
    virtual bool isSelected() const = 0;
};

class ZUVO_API ICoreSelectFieldFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreSelectFieldFactory"
    static String const SysType;

    virtual PT<ICoreSelectField> createCoreSelectField(ISelectField* facade, TConstOptArg<IValueList> options) = 0;
};

// Unselected and in no group when made.
class ZUVO_API CSelectField : public CTextDisplay, public virtual ISelectField {
public:
    // Ends by adding the field to the parent, which makes its core when the
    // parent is linked.
    CSelectField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
                 TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
                 TOptArg<IWindowSystem> windowSystem = nil);
    // Without text and parent; the caller sets them later.
    explicit CSelectField(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CSelectField() override;
    CSelectField(CSelectField const&) = delete;
    CSelectField& operator=(CSelectField const&) = delete;

    void setSelectSequence(IWindowSequence* sequence) override;
    PT<IWindowSequence> getSelectSequence() override;
    PCT<IWindowSequence> getSelectSequence() const override;
    // An error of a delegate passes on. From another field's delegates it ends
    // the walk over the group and leaves this field as it was; from this
    // field's own it comes after the state is kept and the core told.
    void setSelected(bool selected) override;
    bool isSelected() const override;
    TSelectFieldDelegateGroup& handlersStateChanged() override;

protected:
    void createCoreWindow() override;
    void destroyCoreWindow() override;

private:
    // Unselects every selected select field of the sequence but this one,
    // walking from the sequence's first window. Windows of other kinds are
    // passed over. The walk ends where the sequence ends, at the first select
    // field met again or at any window met again.
    void deselectOthers();

    P<ICoreSelectField> m_coreSelectField;
    P<IWindowSequence> m_selectSequence;
    bool m_selected;
    TSelectFieldDelegateGroup m_stateChangedHandlers;
};

} // namespace gui
} // namespace zuvo

#endif
