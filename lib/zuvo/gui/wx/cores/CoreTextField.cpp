#include "zuvo/gui/wx/cores/CoreTextField.h"

#include <wx/stattext.h>

#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/wx/cores/ControlCore.h"
#include "zuvo/gui/wx/cores/NativeParent.h"
#include "zuvo/gui/wx/cores/StaticTextAlign.h"

namespace zuvo {
namespace gui {
namespace wx {

PT<CCoreTextField> CCoreTextField::newInstance(ITextField* field, IWXWindowSystem* windowSystem,
                                               TConstOptArg<IValueList>) {
    P<IWXCoreWindow> parent;
    wxWindow* parentWindow = findNativeParent(field, parent);
    wxStaticText* control = new wxStaticText();
    control->Create(parentWindow, parent->newChildID(), wxEmptyString, wxPoint(0, 0), wxSize(0, 0),
                    wxST_NO_AUTORESIZE, wxStaticTextNameStr);
    control->Show(field->isVisible());
    return newObj<CCoreTextField>(field, windowSystem, control);
}

CCoreTextField::CCoreTextField(ITextField* field, IWXWindowSystem* windowSystem, wxStaticText* control)
    : CCoreWindow(field, windowSystem, control, true) {
    setTextAlign(field->getTextAlign());
}

CCoreTextField::~CCoreTextField() {
    releaseControlWindow(getWxWindow());
}

wxStaticText* CCoreTextField::getStaticText() const {
    return static_cast<wxStaticText*>(getWxWindow());
}

void CCoreTextField::setTextAlign(int align) {
    setStaticTextAlign(getStaticText(), align);
}

int CCoreTextField::getTextAlign() const {
    wxStaticText* control = getStaticText();
    return control ? staticTextAlignFromStyle(control->GetWindowStyleFlag()) : 0;
}

CLayoutSize CCoreTextField::layoutGetDesiredSizeImpl(int sizeType) const {
    if (sizeType == 2) return CLayoutSize(-1, -1, true, true);
    return CLayoutSize(calcWindowTextSize(getText(), true), true, true);
}

void CCoreTextField::validateSizeImpl(CSize&) const {}

CCoreTextFieldFactory::CCoreTextFieldFactory(IWXWindowSystem* windowSystem) : m_windowSystem(windowSystem) {}

CCoreTextFieldFactory::~CCoreTextFieldFactory() {}

PT<ICoreTextField> CCoreTextFieldFactory::createCoreTextField(ITextField* field, TConstOptArg<IValueList> options) {
    return PT<ICoreTextField>(CCoreTextField::newInstance(field, m_windowSystem, options));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
