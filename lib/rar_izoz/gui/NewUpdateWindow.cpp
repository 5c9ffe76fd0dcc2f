#include "rar_izoz/gui/NewUpdateWindow.h"

#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Markup.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "rar_izoz/gui/HtmlMessageDialogFactory.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/values/ArgList.h"
#include "zuvo/core/Exception.h"
#include "zuvo/gui/controls/Button.h"
#include "zuvo/gui/containers/ModalFrameWindow.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/SystemInformation.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/services/Timer.h"
#include "zuvo/core/URI.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;
namespace gui = zuvo::gui;

namespace {

String const LayoutName("newUpdate");

[[noreturn]] void throwNotBuilt(String const& id) {
    String const text = zuvo::IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.gui.CGUIBuilder.componentNotFound"),
        String("Cannot build component with the ID '%ID%': component not found."));
    throw zuvo::CError(String(text->cloneReplace(*String("%ID%"), *id)), zuvo::nil);
}

} // namespace

CNewUpdateWindow::CNewUpdateWindow(CConfigManager* configManager, CChannelManager* channelManager, CLocale* locale,
                                   CUpdateMessage* message, zuvo::TOptArg<gui::IWindow> owner)
    : m_pConfigManager(configManager), m_pLocale(locale), m_pUpdateMessage(message),
      m_pChannelManager(channelManager), m_nResult(0), m_dFadeStep(0.0), m_dTargetOpacity(-1.0), m_nShowTime(0) {
    P<CApp> app = CApp::getGlobalInstance();
    P<zuvo::IURI> icon = app->getAppIconURI();
    app->init();

    String const iconName("iconURI");
    zuvo::CArg iconArg(iconName, icon.get());
    zuvo::CArgList options;
    options.addTempArg(&iconArg);
    P<CMyGUIBuilder> builder = CApp::_getGUIBuilder();
    if (!builder) throwNotBuilt(LayoutName);
    P<gui::IWindow> built = builder->buildComponentForMessage(message, LayoutName, nullptr, &options);
    if (!built) throwNotBuilt(LayoutName);
    m_pFrame = zuvo::cast<gui::IModalFrameWindow>(built.get());

    m_pFrame->addFrameWindowListenerWeak(this);
    m_pFrame->setOwnerWindow(owner.get());
    m_pOwnerWindow = owner.get();

    m_pRemindLaterButton = m_pFrame->findChildWithID(String("remindLaterButton"), true);
    m_pDontUpdateButton = m_pFrame->findChildWithID(String("dontUpdateButton"), true);
    m_pMoreInfosButton = m_pFrame->findChildWithID(String("moreInfosButton"), true);
    m_pCloseButton = m_pFrame->findChildWithID(String("closeButton"), true);
    m_pOkButton = m_pFrame->findChildWithID(String("okButton"), true);
    m_pTopText = m_pFrame->findChildWithID(String("topText"), true);

    if (m_pRemindLaterButton && m_pConfigManager && m_pConfigManager->hasFlagNoRemindLater()) {
        m_pRemindLaterButton->removeFromParentLayoutGroup();
        m_pRemindLaterButton->setVisible(false);
    }

    gui::IWindow* root = m_pFrame.get();
    gui::setButtonClickedHandler(root, String("dontUpdateButton"), this, &CNewUpdateWindow::onDontUpdate, false);
    gui::setButtonClickedHandler(root, String("okButton"), this, &CNewUpdateWindow::onOK, false);
    gui::setButtonClickedHandler(root, String("closeButton"), this, &CNewUpdateWindow::onRemindLater, false);
    gui::setButtonClickedHandler(root, String("moreInfosButton"), this, &CNewUpdateWindow::onMoreInfos, false);
    gui::setButtonClickedHandler(root, String("remindLaterButton"), this, &CNewUpdateWindow::onRemindLater, false);

    m_pFrame->fitToContentSize(0, zuvo::nil);

    m_pMessageProcessor = zuvo::newObj<CMessageProcessor>(configManager, channelManager, locale);
    // The offer dialog of "more information" comes from the registered
    // factory; without one, from the services' own.
    if (!m_pMessageProcessor->getDialogFactory()) {
        m_pMessageProcessor->setDialogFactory(zuvo::newObj<CHtmlMessageDialogFactory>().get());
    }
    if (message) m_pMessageProcessor->addMessage(message);
}

CNewUpdateWindow::~CNewUpdateWindow() {
    m_pCloseButton = nullptr;
    m_pMoreInfosButton = nullptr;
    m_pTopText = nullptr;
    m_pOkButton = nullptr;
    m_pDontUpdateButton = nullptr;
    m_pRemindLaterButton = nullptr;
    m_pChannelManager = nullptr;
    m_pMessageProcessor = nullptr;
    m_pUpdateMessage = nullptr;
    m_pTimer = nullptr;
    m_pLocale = nullptr;
    m_pConfigManager = nullptr;
    m_pOwnerWindow = nullptr;
    m_pFrame = nullptr;
}

// ---------------------------------------------------------------- showing

void CNewUpdateWindow::show(long long showTime) {
    m_nShowTime = showTime;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    zuvo::ISystemInformation::getGlobalInstance()->getPrimaryMonitorRect(x, y, width, height);
    zuvo::CSize const size = m_pFrame->getSize();
    m_pFrame->setPosition(zuvo::CPoint(x + width - size.width - RightGap, y + TopGap));
    if (m_dTargetOpacity < 0.0) m_dTargetOpacity = m_pFrame->getOpacity();
    m_pFrame->setOpacity(0.0);
    m_pTimer = zuvo::ITimerManager::getGlobalInstance()->createTimer();
    m_pTimer->handlers().add(zuvo::TDelegate1V<zuvo::ITimer*>(this, &CNewUpdateWindow::onTimer, false));
    runTimer(FadeStep);
}

int CNewUpdateWindow::doModal(long long showTime) {
    P<CNewUpdateWindow> keep(this);
    show(showTime);
    return m_pFrame->doModal();
}

void CNewUpdateWindow::onTimer(zuvo::ITimer*) {
    P<CNewUpdateWindow> keep(this);
    if (zuvo::ITimeManager::getGlobalInstance()->getTimeMillis() < m_nShowTime) return;
    double const next = m_pFrame->getOpacity() + m_dFadeStep;
    if (next < 0.0) {
        m_pFrame->setVisible(false);
        m_pFrame->endModal(m_nResult);
        m_pFrame->setOpacity(0.0);
        if (m_pTimer) m_pTimer->stop();
    } else if (next > m_dTargetOpacity) {
        m_pFrame->setOpacity(m_dTargetOpacity);
        if (m_pTimer) m_pTimer->stop();
    } else {
        if (!m_pFrame->isVisible()) m_pFrame->setVisible(true);
        m_pFrame->setOpacity(next);
    }
}

void CNewUpdateWindow::runTimer(double step) {
    if (!m_pTimer) return;
    m_dFadeStep = step;
    m_pTimer->setDelay(TimerDelay);
    m_pTimer->start();
}

void CNewUpdateWindow::hide(int result) {
    if (!m_pTimer) return;
    m_nResult = result;
    windowSetEnabledIfNotNULL(m_pOkButton.get(), false);
    windowSetEnabledIfNotNULL(m_pDontUpdateButton.get(), false);
    windowSetEnabledIfNotNULL(m_pRemindLaterButton.get(), false);
    windowSetEnabledIfNotNULL(m_pMoreInfosButton.get(), false);
    windowSetEnabledIfNotNULL(m_pCloseButton.get(), false);
    runTimer(-FadeStep);
}

void CNewUpdateWindow::fadeIn() {
    runTimer(FadeStep);
}

void CNewUpdateWindow::fadeOut() {
    runTimer(-FadeStep);
}

void CNewUpdateWindow::hideNow() {
    // A running fade-in would show the frame again while the answer runs.
    if (m_pTimer) m_pTimer->stop();
    m_pFrame->setVisible(false);
}

void CNewUpdateWindow::setVisible(bool visible) {
    m_pFrame->setVisible(visible);
}

void CNewUpdateWindow::setEnabled(bool enabled) {
    m_pFrame->setEnabled(enabled);
}

void CNewUpdateWindow::fetchFocus() {
    m_pFrame->fetchFocus();
}

// ---------------------------------------------------------------- answers

bool CNewUpdateWindow::confirmFrameWindowClose(gui::IFrameWindow*) {
    return true;
}

void CNewUpdateWindow::onFrameWindowClose(gui::IFrameWindow*) {
    hide(3);
}

void CNewUpdateWindow::onRemindLater(gui::IButton*) {
    P<CNewUpdateWindow> keep(this);
    hide(3);
    if (!m_pUpdateMessage) return;
    P<gui::IWindow> owner = m_pFrame->getOwnerWindow();
    m_pMessageProcessor->processUpdateMessageRemindLater(m_pUpdateMessage.get(), owner.get());
}

void CNewUpdateWindow::onDontUpdate(gui::IButton*) {
    P<CNewUpdateWindow> keep(this);
    hide(4);
    if (!m_pUpdateMessage) return;
    P<gui::IWindow> owner = m_pFrame->getOwnerWindow();
    m_pMessageProcessor->processUpdateMessageDontUpdate(m_pUpdateMessage.get(), owner.get());
}

void CNewUpdateWindow::onOK(gui::IButton*) {
    P<CNewUpdateWindow> keep(this);
    hideNow();
    if (!m_pUpdateMessage) {
        m_pFrame->endModal(4);
        return;
    }
    P<gui::IWindow> owner = m_pFrame->getOwnerWindow();
    int const answer = m_pMessageProcessor->processUpdateMessageUpdate(m_pUpdateMessage.get(), owner.get());
    owner = nullptr;
    m_pFrame->endModal(answer != 0 ? 4 : m_pUpdateMessage->getCloseApp() ? 6 : 5);
}

void CNewUpdateWindow::onMoreInfos(gui::IButton*) {
    P<CNewUpdateWindow> keep(this);
    hideNow();
    if (!m_pUpdateMessage) {
        m_pFrame->endModal(4);
        return;
    }
    P<gui::IWindow> owner = m_pFrame->getOwnerWindow();
    int const answer = m_pMessageProcessor->process(owner.get(), 0);
    owner = nullptr;
    m_pFrame->endModal(answer == 6 || answer == 2 ? 6 : answer == 1 ? 4 : 5);
}

} // namespace rar_izoz
