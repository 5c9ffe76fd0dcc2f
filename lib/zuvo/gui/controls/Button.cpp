/*
 * Keeps a button's listeners and clicked handlers in the facade, where they outlast any one core,
 * and passes listener changes on while there is a core. The click does not pass through this code:
 * a core copies the listeners when it is made, calls them itself and then runs the facade's
 * handlers.
 */
#include "zuvo/gui/controls/Button.h"

#include "zuvo/gui/window/ControlCore.h"

namespace zuvo {
namespace gui {

String const ICoreButtonFactory::SysType(L"zuvo.gui.CoreButtonFactory");

CButton::CButton(String const& text, TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                 TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                 TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem) {
    // Virtual calls made from here reach CButton's createCoreWindow, not an override in a derived
    // class; a class that makes its own core needs the other constructor.
    init(text, parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CButton::CButton(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem) {}

CButton::~CButton() {
    // The core goes while the button's own operations are still in force.
    try {
        destruct();
    } catch (...) {
    }
}

TButtonDelegateGroup& CButton::handlersClicked() {
    return m_clickedHandlers;
}

void CButton::addButtonListenerStrong(IButtonListener* listener) {
    // Comes first, so a null listener throws before the core or the list has changed.
    checkControlListener(listener, "addButtonListenerStrong", this);
    if (m_coreButton) m_coreButton->addButtonListenerStrong(listener);
    m_buttonListeners.addStrong(listener);
}

void CButton::addButtonListenerWeak(IButtonListener* listener) {
    checkControlListener(listener, "addButtonListenerWeak", this);
    if (m_coreButton) m_coreButton->addButtonListenerWeak(listener);
    m_buttonListeners.addWeak(listener);
}

bool CButton::removeButtonListener(IButtonListener* listener) {
    if (m_coreButton) m_coreButton->removeButtonListener(listener);
    // The answer comes from the facade's list; the core's own answer is dropped.
    return m_buttonListeners.remove(listener);
}

PT<IFrailEnum> CButton::getFrailButtonListenerEnum() const {
    return m_buttonListeners.getFrailEnum();
}

void CButton::createCoreWindow() {
    P<ICoreButtonFactory> factory = getCoreFactory<ICoreButtonFactory>(*getCurrentWindowSystem());
    m_coreButton = factory->createCoreButton(this, getCreationOptions());
    setCoreWindow(m_coreButton.get());
}

void CButton::destroyCoreWindow() {
    // The base teardown runs while m_coreButton still holds the core; once that is null, listener
    // changes reach the facade's list only.
    CTextDisplay::destroyCoreWindow();
    m_coreButton = nullptr;
}

void CButton::setCoreButton(ICoreButton* core) {
    m_coreButton = core;
    setCoreWindow(core);
}

bool setButtonClickedHandler(IWindow* root, String const& id, TButtonDelegate const& handler) {
    if (!root) return false;
    P<IWindow> found = root->findChildWithID(id, true);
    IButton* button = tryCast<IButton>(static_cast<IBase*>(found.get()));
    if (!button) return false;
    button->handlersClicked().add(handler);
    return true;
}

} // namespace gui
} // namespace zuvo
