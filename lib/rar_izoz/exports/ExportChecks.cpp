// The checks of the channels: the one at start-up, the two the user starts and
// the question before the host opens its support form.
#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "rar_izoz/gui/NewUpdateWindow.h"
#include "rar_izoz/gui/WrappedParentWindow.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/services/TimeManager.h"

using rar_izoz::CApp;
using rar_izoz::CChannel;
using rar_izoz::CChannelChecker;
using rar_izoz::CChannelManager;
using rar_izoz::CConfigManager;
using rar_izoz::CLocale;
using rar_izoz::CMessage;
using rar_izoz::CMessageProcessor;
using rar_izoz::CNewUpdateWindow;
using rar_izoz::CUpdateMessage;
using rar_izoz::CWrappedParentWindow;
using zuvo::P;
namespace ex = rar_izoz::exports;

namespace {

// Answers of the start-up check.
int const GoOn = 0;
int const EndNow = 1;
int const InternalUpdateFailed = 3;
int const CloseOrRestart = 7;

// Answers of the support question.
int const SupportAllowed = 8;
int const SupportUpdateClosing = 1;
int const SupportUpdateGoingOn = 9;

// The new-update window fades in this long after the call.
long long const NotificationDelay = 1000;

zuvo::TOptArg<zuvo::gui::IWindow> ownerOf(zuvo::gui::IWindow* parent) {
    return parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent) : zuvo::TOptArg<zuvo::gui::IWindow>();
}

int startAllChecks(wxWindow* host) {
    ex::SModuleState& state = ex::moduleState();
    P<CApp> app = ex::app();
    app->init();
    state.startAllChecksCalled = true;
    // Nothing is checked once the services were destroyed.
    if (!ex::configuration()) return GoOn;

    P<CWrappedParentWindow> wrapper = ex::wrapHost(host);
    zuvo::gui::IWindow* const parent = wrapper.get();
    P<CLocale> locale = app->getLocale();
    P<CConfigManager> config = app->getConfigManager();
    P<CChannelManager> channels = app->getChannelManager();

    P<CChannelChecker> checker = zuvo::newObj<CChannelChecker>(config.get(), channels.get(), locale.get());
    P<CChannel> upgrade = channels->findChannelByID(CChannelManager::UpgradeChannelID);

    checker->Prepare(parent);
    checker->addAllNeededChannels(CChannel::ChannelTypeInfo | CChannel::ChannelTypeUpdate |
                                  CChannel::ChannelTypeUpgrade);

    // Upgrade type 3: the upgrade channel comes along with the update channel,
    // silently, unless it was due itself.
    int skipMask = 0;
    if (config->loadUpgradeType() == 3 && upgrade && checker->hasUpdateChannel() &&
        !checker->findChannelByType(CChannel::ChannelTypeUpgrade)) {
        checker->addChannel(upgrade.get());
        skipMask = CMessage::MessageTypeUpgrade;
    }

    // A failed or partial receive is not reported: what arrived is handled.
    if (checker->getChannelCount() > 0) checker->Receive(parent);

    P<CConfigManager> checkConfig = checker->getConfigManager();
    if (checker->hasInternalMessage()) {
        for (int i = 0; i < checker->getMessageCount(); ++i) {
            P<CMessage> message = checker->getMessage(i);
            if (!message || message->getType() != CMessage::MessageTypeInternal) continue;
            P<CMessageProcessor> processor =
                zuvo::newObj<CMessageProcessor>(checkConfig.get(), channels.get(), locale.get());
            processor->addMessage(message.get());
            switch (processor->process(parent, 0)) {
            case 4:
                return InternalUpdateFailed;
            case 6:
                return EndNow;
            case 2:
                return CloseOrRestart;
            default:
                break;
            }
        }
    }

    int const received = checker->getMessageCount();
    if (received == 0) return GoOn;

    P<CMessageProcessor> atStartup = zuvo::newObj<CMessageProcessor>(checkConfig.get(), channels.get(), locale.get());
    P<CMessageProcessor> atShutdown =
        zuvo::newObj<CMessageProcessor>(checkConfig.get(), channels.get(), locale.get());
    int updates = 0;
    for (int i = 0; i < received; ++i) {
        P<CMessage> message = checker->getMessage(i);
        if (message && message->getType() == CMessage::MessageTypeUpdate) ++updates;
    }

    P<CNewUpdateWindow> notification;
    for (int i = 0; i < checker->getMessageCount(); ++i) {
        P<CMessage> message = checker->getMessage(i);
        if (!message || (message->getType() & skipMask) != 0) continue;
        if (!notification && updates == 1 && message->getType() == CMessage::MessageTypeUpdate &&
            message->getVisible() && message->getShowAt() == CMessage::ShowAtStartup) {
            if (auto* update = dynamic_cast<CUpdateMessage*>(message.get())) {
                notification = zuvo::newObj<CNewUpdateWindow>(checkConfig.get(), channels.get(), locale.get(),
                                                              update, ownerOf(parent));
                continue;
            }
        }
        if (message->getShowAt() == CMessage::ShowAtShutdown) {
            atShutdown->addMessage(message.get());
        } else {
            atStartup->addMessage(message.get());
        }
    }

    // Kept before the start-up messages run, so that they stay kept when one
    // of those asks the host to close.
    if (atShutdown->getMessageCount() > 0) state.shutdownMessageProcessor = atShutdown;

    if (atStartup->getMessageCount() > 0) {
        int const processed = atStartup->process(parent, 0);
        if (processed == 2) return CloseOrRestart;
        if (processed == 6) return EndNow;
    }

    if (notification) {
        long long const showTime = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis() + NotificationDelay;
        if (notification->doModal(showTime) == 6) return EndNow;
    }
    return GoOn;
}

// The services' application object while they live; null after qinet_Destroy.
P<CApp> liveApp() {
    if (!ex::configuration()) return nullptr;
    return ex::app();
}

} // namespace

extern "C" {

int qinet_StartAllChecks(wxWindow* host) {
    return ex::guarded(GoOn, [&] { return startAllChecks(host); }, host);
}

int qinet_StartManualUpdateCheckFlags(wxWindow* host, int flags) {
    return ex::guarded(GoOn, [&] {
        P<CApp> app = liveApp();
        if (!app) return GoOn;
        P<CWrappedParentWindow> wrapper = ex::wrapHost(host);
        return app->doManualUpdateCheck(wrapper.get(), flags) ? GoOn : EndNow;
    }, host);
}

int qinet_StartManualUpdateCheck(wxWindow* host) {
    return qinet_StartManualUpdateCheckFlags(host, CApp::ManualCheckFlags);
}

int qinet_StartManualUpgradeCheckFlags(wxWindow* host, int flags) {
    ex::guardedVoid([&] {
        P<CApp> app = liveApp();
        if (!app) return;
        P<CWrappedParentWindow> wrapper = ex::wrapHost(host);
        app->doManualUpgradeCheck(wrapper.get(), flags);
    }, host);
    return GoOn;
}

int qinet_StartManualUpgradeCheck(wxWindow* host) {
    return qinet_StartManualUpgradeCheckFlags(host, CApp::ManualCheckFlags);
}

int qinet_CanContactSupport(wxWindow* host) {
    return ex::guarded(SupportAllowed, [&] {
        P<CApp> app = liveApp();
        if (!app) return SupportAllowed;
        P<CWrappedParentWindow> wrapper = ex::wrapHost(host);
        bool mustClose = false;
        if (app->canContactSupport(wrapper.get(), &mustClose)) return SupportAllowed;
        return mustClose ? SupportUpdateClosing : SupportUpdateGoingOn;
    }, host);
}

} // extern "C"
