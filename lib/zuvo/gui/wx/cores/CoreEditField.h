// The edit field core of the wxWidgets back-end: a native one-line wxTextCtrl
// for a toolkit edit field. For the back-end only: it includes wxWidgets
// headers.
#ifndef ZUVO_GUI_WX_CORES_COREEDITFIELD_H
#define ZUVO_GUI_WX_CORES_COREEDITFIELD_H

#include "zuvo/gui/controls/EditField.h"
#include "zuvo/gui/wx/CoreWindow.h"

class wxTextCtrl;

namespace zuvo {
namespace gui {
namespace wx {

// The text control is made at (0, 0), 0 by 0, with style 0 and the next child
// ID of the parent's content core, shown as the field is. Every change of its
// content that the control reports (typing, cutting, pasting) tells the text
// change listeners, the one added last first; texts the program sets tell
// nobody. The read-only state and the text live in the control. A core given
// up while its control lives hides the control and has it deleted when
// wxWidgets is next idle. Used on the GUI thread only.
class ZUVO_API CCoreEditField : public CCoreWindow, public virtual ICoreEditField {
public:
    // Throws CCastError when the field's parent has a content window of
    // another back-end, before any native window is made. The options are not
    // read.
    static PT<CCoreEditField> newInstance(IEditField* field, IWXWindowSystem* windowSystem,
                                          TConstOptArg<IValueList> options);
    // Takes the field's read-only flag, its listeners with their holds and its
    // text (again, through this core's text hook).
    CCoreEditField(IEditField* field, IWXWindowSystem* windowSystem, wxTextCtrl* native);
    ~CCoreEditField() override;

    // A content change of the control is this core's: the listeners are told
    // and the event is answered handled; what a listener throws is written to
    // the debug output. Every other event goes to the window core.
    bool ProcessEvent(wxEvent& event) override;

    // Nothing without the control.
    void setReadOnly(bool readOnly) override;
    // Appended after the last entry; a listener may stand twice. Null is ignored.
    void addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) override;
    // The first entry of the listener; false when there is none.
    bool removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    // The clipboard's text into the control, which reports the change.
    void pasteFromClipboard() override;

protected:
    // Maximum (-1, -1); minimum the extent of "MMM"; preferred per axis the
    // larger of that and the text's extent; each with the field's frame.
    CLayoutSize layoutGetDesiredSizeImpl(int sizeType) const override;
    // Twice the native edge metrics (16 across and 8 down where unknown) and 2.
    CSize calcFullSizeFromContentSizeImpl(CSize const& size) const override;
    // The control's value, set without a change report.
    void setTextImpl(String const& text) override;
    String getTextImpl() const override;

    // The field and the core are held while the listeners run.
    void notifyTextChangeListeners();

    IEditField* getEditField() const { return m_field; }

private:
    wxTextCtrl* getTextCtrl() const;

    IEditField* m_field;
    TFrailArray<IEditFieldTextChangeListener> m_textChangeListeners;
};

class ZUVO_API CCoreEditFieldFactory : public CObject, public virtual ICoreEditFieldFactory {
public:
    // The window system is not held: it holds the factory.
    explicit CCoreEditFieldFactory(IWXWindowSystem* windowSystem);
    ~CCoreEditFieldFactory() override;

    PT<ICoreEditField> createCoreEditField(IEditField* facade, TConstOptArg<IValueList> options) override;

private:
    IWXWindowSystem* m_windowSystem;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
