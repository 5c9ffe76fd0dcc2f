#include "zuvo/gui/controls/CheckBox.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreCheckBoxFactory::SysType(L"zuvo.gui.CoreCheckBoxFactory");

CCheckBox::CCheckBox(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                     TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                     TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_checked(false) {
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CCheckBox::CCheckBox(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_checked(false) {}

CCheckBox::~CCheckBox() {
    try {
        destruct();
    } catch (...) {
    }
}

void CCheckBox::setChecked(bool checked) {
    if (checked == m_checked) return;
    if (m_coreCheckBox) m_coreCheckBox->setChecked(checked);
    m_checked = checked;
    notifyCheckBoxStateChanged();
}

bool CCheckBox::isChecked() const {
    return m_checked;
}

void CCheckBox::addCheckBoxStateListenerStrong(ICheckBoxStateListener* listener) {
    checkControlListener(listener, "addCheckBoxStateListenerStrong", this);
    if (m_coreCheckBox) m_coreCheckBox->addCheckBoxStateListenerStrong(listener);
    m_stateListeners.addStrong(listener);
}

void CCheckBox::addCheckBoxStateListenerWeak(ICheckBoxStateListener* listener) {
    checkControlListener(listener, "addCheckBoxStateListenerWeak", this);
    if (m_coreCheckBox) m_coreCheckBox->addCheckBoxStateListenerWeak(listener);
    m_stateListeners.addWeak(listener);
}

bool CCheckBox::removeCheckBoxStateListener(ICheckBoxStateListener* listener) {
    if (m_coreCheckBox) m_coreCheckBox->removeCheckBoxStateListener(listener);
    return m_stateListeners.remove(listener);
}

PT<IFrailEnum> CCheckBox::getFrailCheckBoxStateListenerEnum() const {
    return m_stateListeners.getFrailEnum();
}

void CCheckBox::notifyCheckBoxStateChanged() {
    // Held for the walk: a listener may let go of the box.
    P<ICheckBox> self = cast<ICheckBox>(static_cast<IBase*>(this));
    ICheckBox* box = self.get();
    m_stateListeners.notify([box](ICheckBoxStateListener* listener) { listener->onCheckBoxStateChanged(box); });
}

void CCheckBox::createCoreWindow() {
    P<ICoreCheckBoxFactory> factory = getCoreFactory<ICoreCheckBoxFactory>(*getCurrentWindowSystem());
    m_coreCheckBox = factory->createCoreCheckBox(this, getCreationOptions());
    setCoreWindow(m_coreCheckBox.get());
}

void CCheckBox::destroyCoreWindow() {
    CTextDisplay::destroyCoreWindow();
    m_coreCheckBox = nullptr;
}

} // namespace gui
} // namespace zuvo
