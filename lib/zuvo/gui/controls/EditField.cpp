#include "zuvo/gui/controls/EditField.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreEditFieldFactory::SysType(L"zuvo.gui.CoreEditFieldFactory");

CEditField::CEditField(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                       TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                       TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_readOnly(false) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CEditField::CEditField(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_readOnly(false) {}

CEditField::~CEditField() {
    try {
        destruct();
    } catch (...) {
    }
}

void CEditField::setReadOnly(bool readOnly) {
    if (m_coreEditField) m_coreEditField->setReadOnly(readOnly);
    m_readOnly = readOnly;
}

bool CEditField::getReadOnly() const {
    return m_readOnly;
}

void CEditField::pasteFromClipboard() {
    if (m_coreEditField) m_coreEditField->pasteFromClipboard();
}

void CEditField::addTextChangeListenerWeak(IEditFieldTextChangeListener* listener) {
    checkControlListener(listener, "addTextChangeListenerWeak", this);
    m_textChangeListeners.addWeak(listener);
    if (m_coreEditField) m_coreEditField->addTextChangeListenerWeak(listener);
}

void CEditField::addTextChangeListenerStrong(IEditFieldTextChangeListener* listener) {
    checkControlListener(listener, "addTextChangeListenerStrong", this);
    m_textChangeListeners.addStrong(listener);
    if (m_coreEditField) m_coreEditField->addTextChangeListenerStrong(listener);
}

bool CEditField::removeTextChangeListener(IEditFieldTextChangeListener* listener) {
    if (m_coreEditField) m_coreEditField->removeTextChangeListener(listener);
    return m_textChangeListeners.remove(listener);
}

PT<IFrailEnum> CEditField::getTextChangeListenerEnum() const {
    return m_textChangeListeners.getFrailEnum();
}

void CEditField::createCoreWindow() {
    P<ICoreEditFieldFactory> factory = getCoreFactory<ICoreEditFieldFactory>(*getCurrentWindowSystem());
    setCoreEditField(factory->createCoreEditField(this, getCreationOptions()));
}

void CEditField::destroyCoreWindow() {
    CTextDisplay::destroyCoreWindow();
    m_coreEditField = nullptr;
}

void CEditField::setCoreEditField(ICoreEditField* core) {
    m_coreEditField = core;
    setCoreWindow(core);
}

} // namespace gui
} // namespace zuvo
