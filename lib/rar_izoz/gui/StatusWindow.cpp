#include "rar_izoz/gui/StatusWindow.h"

#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Markup.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "rar_izoz/gui/ProgressWindow.h"
#include "zuvo/values/ArgList.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/core/Signal.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;
namespace gui = zuvo::gui;

CStatusWindow::CStatusWindow(zuvo::TOptArg<gui::IWindow> parent, String const& title, String const& text)
    : m_bCancelClicked(false) {
    m_pFrame = buildWaitFrame(String("status"), title, parent.get());
    m_pFrame->addFrameWindowListenerWeak(this);
    m_pParentWindow = parent.get();

    m_pText = zuvo::cast<gui::ITextArea>(P<gui::IWindow>(m_pFrame->findChildWithID(String("text"), true)).get());
    windowSetTextIfNotNULL(m_pText.get(), text, nullptr);

    m_pCancelButton =
        zuvo::cast<gui::IButton>(P<gui::IWindow>(m_pFrame->findChildWithID(String("cancelButton"), true)).get());
    gui::setButtonClickedHandler(m_pFrame.get(), String("cancelButton"), this, &CStatusWindow::onCancel, false);

    m_pFrame->fitToContentSize(0, zuvo::nil);
}

CStatusWindow::~CStatusWindow() {
    m_pParentWindow = nullptr;
    m_pCancelSignal = nullptr;
    m_pCancelButton = nullptr;
    m_pText = nullptr;
    m_pFrame = nullptr;
}

bool CStatusWindow::confirmFrameWindowClose(gui::IFrameWindow*) {
    return true;
}

void CStatusWindow::onFrameWindowClose(gui::IFrameWindow*) {
    cancel();
}

void CStatusWindow::setVisible(bool visible) {
    if (visible) m_pFrame->setRect(centreOverParent(m_pFrame->getRect(), m_pParentWindow.get()));
    m_pFrame->setVisible(visible);
    zuvo::ISystem::getGlobalInstance()->work();
}

int CStatusWindow::doModal() {
    m_pFrame->center();
    return m_pFrame->doModal();
}

void CStatusWindow::setEnabled(bool enabled) {
    m_pFrame->setEnabled(enabled);
}

void CStatusWindow::fetchFocus() {
    m_pFrame->fetchFocus();
}

void CStatusWindow::setCancelSignal(zuvo::ISignal* signal) {
    // The new reference is taken before the old one goes.
    P<zuvo::ISignal> held(signal);
    m_pCancelSignal = held;
}

PT<zuvo::ISignal> CStatusWindow::getCancelSignal() const {
    return m_pCancelSignal;
}

void CStatusWindow::cancel() {
    m_bCancelClicked = true;
    if (m_pCancelSignal) m_pCancelSignal->set();
}

void CStatusWindow::onCancel(gui::IButton*) {
    cancel();
    m_pFrame->endModal(1);
}

} // namespace rar_izoz
