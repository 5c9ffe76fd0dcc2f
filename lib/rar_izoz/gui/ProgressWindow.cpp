#include "rar_izoz/gui/ProgressWindow.h"

#include "rar_izoz/core/App.h"
#include "rar_izoz/core/Markup.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "zuvo/values/ArgList.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/gui/controls/ProgressBar.h"
#include "zuvo/gui/controls/TextArea.h"
#include "zuvo/core/Signal.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;
namespace gui = zuvo::gui;

zuvo::CRect centreOverParent(zuvo::CRect frame, gui::IWindow* parent) {
    if (!parent) return frame;
    zuvo::CRect area = parent->getRect();
    P<gui::IWindow> ancestor = parent->getParentWindow();
    while (ancestor) {
        zuvo::CPoint const at = ancestor->getPosition();
        area.x += at.x;
        area.y += at.y;
        ancestor = ancestor->getParentWindow();
    }
    // Integer division truncates toward zero, also for a parent smaller than
    // the frame.
    frame.x = area.x + (area.width - frame.width) / 2;
    frame.y = area.y + (area.height - frame.height) / 2;
    return frame;
}

P<gui::IModalFrameWindow> buildWaitFrame(String const& id, String const& title, gui::IWindow* parent) {
    P<CApp> app = CApp::getGlobalInstance();
    P<zuvo::IURI> iconURI = app->getAppIconURI();
    app->init();

    String const iconName("iconURI");
    zuvo::CArg icon(iconName, iconURI.get());
    zuvo::CArgList options;
    options.addTempArg(&icon);

    P<CMyGUIBuilder> builder = CApp::_getGUIBuilder();
    if (!builder) throw zuvo::CError(String("The services' GUI builder is not available."), String());
    P<gui::IWindow> built = builder->buildComponent(id, nullptr, &options);
    P<gui::IModalFrameWindow> frame = zuvo::cast<gui::IModalFrameWindow>(built.get());
    // Without a frame there is no window to make.
    if (!frame) {
        String const prefix("Cannot build component with the ID '");
        throw zuvo::CError(String(prefix->cloneAppend(*id)->cloneAppend("': component not found.")), String());
    }
    windowSetTextIfNotNULL(frame.get(), title, nullptr);
    frame->setOwnerWindow(parent);
    return frame;
}

CProgressWindow::CProgressWindow(zuvo::TOptArg<gui::IWindow> parent, String const& title, String const& text,
                                 bool showItemProgress)
    : m_bCancelClicked(false) {
    m_pFrame = buildWaitFrame(String("progress"), title, parent.get());
    m_pFrame->addFrameWindowListenerWeak(this);
    m_pParentWindow = parent.get();

    m_pText = zuvo::cast<gui::ITextArea>(P<gui::IWindow>(m_pFrame->findChildWithID(String("text"), true)).get());
    windowSetTextIfNotNULL(m_pText.get(), text, nullptr);

    m_pItemProgressBar =
        zuvo::cast<gui::IProgressBar>(P<gui::IWindow>(m_pFrame->findChildWithID(String("itemProgressBar"), true)).get());
    m_pProgressBar =
        zuvo::cast<gui::IProgressBar>(P<gui::IWindow>(m_pFrame->findChildWithID(String("progressBar"), true)).get());
    if (!showItemProgress && m_pItemProgressBar) {
        m_pItemProgressBar->removeFromParentLayoutGroup();
        m_pItemProgressBar->setVisible(false);
    }

    m_pCancelButton =
        zuvo::cast<gui::IButton>(P<gui::IWindow>(m_pFrame->findChildWithID(String("cancelButton"), true)).get());
    gui::setButtonClickedHandler(m_pFrame.get(), String("cancelButton"), this, &CProgressWindow::onCancel, false);

    m_pFrame->fitToContentSize(0, zuvo::nil);

    if (m_pParentWindow) m_pParentWindow->setEnabled(false);
}

CProgressWindow::~CProgressWindow() {
    if (m_pParentWindow) {
        m_pParentWindow->setEnabled(true);
        m_pParentWindow->fetchFocus();
    }
    m_pParentWindow = nullptr;
    m_pCancelSignal = nullptr;
    m_pCancelButton = nullptr;
    m_pItemProgressBar = nullptr;
    m_pProgressBar = nullptr;
    m_pText = nullptr;
    m_pFrame = nullptr;
}

void CProgressWindow::onButtonClicked(gui::IButton* button) {
    if (!button || button != m_pCancelButton.get()) return;
    m_pFrame->endModal(1);
    cancel();
}

bool CProgressWindow::confirmFrameWindowClose(gui::IFrameWindow*) {
    return true;
}

void CProgressWindow::onFrameWindowClose(gui::IFrameWindow*) {
    cancel();
}

void CProgressWindow::setVisible(bool visible) {
    if (visible) m_pFrame->setRect(centreOverParent(m_pFrame->getRect(), m_pParentWindow.get()));
    m_pFrame->setVisible(visible);
}

int CProgressWindow::doModal() {
    m_pFrame->center();
    return m_pFrame->doModal();
}

void CProgressWindow::setEnabled(bool enabled) {
    m_pFrame->setEnabled(enabled);
}

void CProgressWindow::fetchFocus() {
    m_pFrame->fetchFocus();
}

void CProgressWindow::setProgress(double progress) {
    if (m_pProgressBar) m_pProgressBar->setProgress(progress);
}

void CProgressWindow::setItemProgress(double progress) {
    if (m_pItemProgressBar) m_pItemProgressBar->setProgress(progress);
}

PT<gui::IProgressBar> CProgressWindow::getProgressBar() const {
    return m_pProgressBar;
}

PT<gui::IProgressBar> CProgressWindow::getItemProgressBar() const {
    return m_pItemProgressBar;
}

void CProgressWindow::setCancelSignal(zuvo::ISignal* signal) {
    // The new reference is taken before the old one goes.
    P<zuvo::ISignal> held(signal);
    m_pCancelSignal = held;
}

PT<zuvo::ISignal> CProgressWindow::getCancelSignal() const {
    return m_pCancelSignal;
}

void CProgressWindow::cancel() {
    m_bCancelClicked = true;
    if (m_pParentWindow) {
        m_pParentWindow->setEnabled(true);
        m_pParentWindow->fetchFocus();
    }
    if (m_pCancelSignal) m_pCancelSignal->set();
}

void CProgressWindow::onCancel(gui::IButton*) {
    cancel();
}

} // namespace rar_izoz
