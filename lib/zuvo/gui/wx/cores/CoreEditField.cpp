/*
 * Makes a native text control for an edit field and passes state between the two. Text, read-only
 * state and paste requests go straight to the control and the text is read back from it, so no
 * copy is kept here. A text event of the control comes in through ProcessEvent and goes out to the
 * registered listeners. newInstance makes the control first and the core over it; from then on the
 * core's destructor gives the control up. The methods here check getTextCtrl for null, because the
 * core can outlive its control.
 */
#include "zuvo/gui/wx/cores/CoreEditField.h"

#include <wx/textctrl.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/Conversions.h"

namespace zuvo {
namespace gui {
namespace wx {

// ---------------------------------------------------------------- making

PT<CCoreEditField> CCoreEditField::newInstance(IEditField* field, IWXWindowSystem* windowSystem,
                                               TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent = getParentContentCore(field);
    wxTextCtrl* native = new wxTextCtrl(parent->getWxWindow(), parent->newChildID(), wxEmptyString, wxPoint(0, 0),
                                        wxSize(0, 0), 0, wxDefaultValidator, wxTextCtrlNameStr);
    native->Show(field->isVisible());
    try {
        return newObj<CCoreEditField>(field, windowSystem, native);
    } catch (...) {
        // When the constructor throws, ~CCoreEditField does not run, so the release it would have
        // done has to happen here.
        releaseControlWindow(native);
        throw;
    }
}

CCoreEditField::CCoreEditField(IEditField* field, IWXWindowSystem* windowSystem, wxTextCtrl* native)
    : CCoreWindow(field, windowSystem, native, true), m_field(field) {
    if (wxTextCtrl* control = getTextCtrl()) control->SetEditable(!field->getReadOnly());
    copyFacadeListeners(field->getTextChangeListenerEnum(), m_textChangeListeners);
    // The window core's hook gave the text to the label, which a text control
    // does not show.
    setText(field->getText());
}

CCoreEditField::~CCoreEditField() {
    releaseControlWindow(getWxWindow());
}

wxTextCtrl* CCoreEditField::getTextCtrl() const {
    // The cast is unchecked. It holds because the constructor accepts nothing but a wxTextCtrl as
    // the native window.
    return static_cast<wxTextCtrl*>(getWxWindow());
}

// ---------------------------------------------------------------- changes

bool CCoreEditField::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_TEXT) return CCoreWindow::ProcessEvent(event);
    // A listener may let the field drop this core during the change.
    P<IBase> keep(static_cast<IBase*>(this));
    return handleOwnEvent("edit field core text change", [this] { notifyTextChangeListeners(); });
}

void CCoreEditField::notifyTextChangeListeners() {
    // A listener may drop the field, and with it this core, while it is told.
    P<IBase> keepCore(static_cast<IBase*>(this));
    // A local copy, so that the lambda does not read this core's members while listeners run.
    IEditField* field = m_field;
    P<IEditField> keepField(field);
    notifyEachListener(m_textChangeListeners,
                       [field](IEditFieldTextChangeListener* listener) { listener->onEditFieldTextChanged(field); });
}

void CCoreEditField::setReadOnly(bool readOnly) {
    if (wxTextCtrl* control = getTextCtrl()) control->SetEditable(!readOnly);
}

void CCoreEditField::addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) {
    if (listener) m_textChangeListeners.addWeak(listener);
}

void CCoreEditField::addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) {
    if (listener) m_textChangeListeners.addStrong(listener);
}

bool CCoreEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    return m_textChangeListeners.remove(listener);
}

void CCoreEditField::pasteFromClipboard() {
    if (wxTextCtrl* control = getTextCtrl()) control->Paste();
}

// ---------------------------------------------------------------- text and size

void CCoreEditField::setTextImpl(String const& text) {
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT. With SetValue a text set by the program
    // would come back through ProcessEvent and reach the listeners.
    if (wxTextCtrl* control = getTextCtrl()) control->ChangeValue(wxStringFromString(text));
}

String CCoreEditField::getTextImpl() const {
    wxTextCtrl const* control = getTextCtrl();
    if (!control) return String("");
    return stringFromWxString(control->GetValue());
}

// Size type 2 is the maximum, 1 the preferred size, anything else the minimum. Example: "MMM"
// measures 30 by 15 and the text 80 by 15, so the preferred content is 80 by 15; a text 12 wide
// would leave it at 30.
CLayoutSize CCoreEditField::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    CSize content = calcWindowTextSize(String("MMM"), true);
    if (sizeType == 1) {
        CSize const text = calcWindowTextSize(getText(), true);
        if (text.width > content.width) content.width = text.width;
        if (text.height > content.height) content.height = text.height;
    }
    CSize const full = calcFullSizeFromContentSize(content);
    return CLayoutSize(full.width, full.height, true, true);
}

CSize CCoreEditField::calcFullSizeFromContentSizeImpl(CSize const& size) const {
    // The 2 is added once per axis, after the doubled edges. With edges of 16 and 8, a content of
    // 80 by 15 becomes 98 by 25.
    return CSize(size.width + doubledEdgeMetric(true, nullptr) + 2, size.height + doubledEdgeMetric(false, nullptr) + 2);
}

// ---------------------------------------------------------------- factory

CCoreEditFieldFactory::CCoreEditFieldFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreEditFieldFactory::~CCoreEditFieldFactory() {}

PT<ICoreEditField> CCoreEditFieldFactory::createCoreEditField(IEditField* facade, TConstOptArg<IValueList> options) {
    P<CCoreEditField> core = CCoreEditField::newInstance(facade, m_windowSystem, options);
    return PT<ICoreEditField>(core.get());
}

} // namespace wx
} // namespace gui
} // namespace zuvo
