// The checks that the user starts: the manual update and upgrade checks, their
// dispatch by the stored types, and the update check before support.
#include "rar_izoz/core/App.h"

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/values/StringLocalizer.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;
using zuvo::gui::IMessageBox;

namespace {

// One check's configuration copy and its checker.
struct SCheck {
    P<CConfigManager> config;
    P<CChannelChecker> checker;
};

SCheck makeCheck(CChannelManager* channels, CLocale* locale) {
    SCheck check;
    check.config = zuvo::newObj<CConfigManager>(String("channelChecker"));
    check.checker = zuvo::newObj<CChannelChecker>(check.config.get(), channels, locale);
    return check;
}

// The whole configuration, with the manual-check flags added to the caller's.
void copyConfiguration(CConfigManager& copy, CConfigManager& original, int flags) {
    copy.assign(original);
    copy.setFlags(flags | CApp::ManualCheckFlags);
}

bool closes(int processed) {
    return processed == 2 || processed == 6;
}

struct SBoxTexts {
    char const* titleKey;
    char const* title;
    char const* textKey;
    char const* text;
    IMessageBox::BoxType type;
};

SBoxTexts const UpdateFailed = {
    "qinet.updateCheck.errorTitle", "Error", "qinet.updateCheck.downloadInfoError",
    "There was an error during the download of the update information. Please make sure that you are connected "
    "to the internet.",
    IMessageBox::BoxTypeError};
SBoxTexts const UpdateNothing = {"qinet.updateCheck.noUpdateAvailable.title", "Update Information",
                                 "qinet.updateCheck.noUpdateAvailable.text", "Your current Version is up to date!",
                                 IMessageBox::BoxTypeInformation};
SBoxTexts const UpgradeFailed = {
    "qinet.upgradeCheck.errorTitle", "Error", "qinet.upgradeCheck.downloadInfoError",
    "There was an error during the download of the upgrade information. Please make sure that you are connected "
    "to the internet.",
    IMessageBox::BoxTypeError};
SBoxTexts const UpgradeNothing = {"qinet.upgradeCheck.noUpdateAvailable.title", "Upgrade Information",
                                  "qinet.upgradeCheck.noUpdateAvailable.text", "There is no newer version available.",
                                  IMessageBox::BoxTypeInformation};

void showBox(zuvo::gui::IWindow* parent, CLocale* locale, SBoxTexts const& box) {
    String const title = locale->_(String(box.titleKey), String(box.title));
    String const text = locale->_(String(box.textKey), String(box.text));
    messageBox(parent, text, title, box.type, 0);
}

char const* const SupportTitleKey = "qinet.CApp.UpdateAvailableBeforeSupport.Title";
char const* const SupportTitle = "Update Information";
char const* const SupportTextKey = "qinet.CApp.UpdateAvailableBeforeSupport.Text";
char const* const SupportText =
    "Please note that your software is not up to date.\n"
    "Should you experience technical difficulties, please run an update and check if that fixes the problem.\n"
    "Click 'Yes' to start the update now or 'No' to continue.";

} // namespace

// ---------------------------------------------------------------- manual checks

bool CApp::doManualUpdateCheck(zuvo::gui::IWindow* parent, int flags) {
    P<CLocale> locale = getLocale();
    P<CChannelManager> channels = m_channelManager;
    // Loaded once: a second load would add every channel again.
    if (!channels->hasLoaded()) channels->loadChannels();
    P<CChannel> update = channels->findChannelByID(CChannelManager::UpdateChannelID);
    P<CChannel> upgrade = channels->findChannelByID(CChannelManager::UpgradeChannelID);

    SCheck check = makeCheck(channels.get(), locale.get());
    if (update) check.checker->addChannel(update.get());
    if (upgrade && m_configManager->loadUpgradeType() == 3) check.checker->addChannel(upgrade.get());
    copyConfiguration(*check.config, *m_configManager, flags);

    if (check.checker->Receive(parent) != CChannelChecker::ResultOK) {
        showBox(parent, locale.get(), UpdateFailed);
        return true;
    }
    if (check.checker->getMessageCount() == 0) {
        showBox(parent, locale.get(), UpdateNothing);
        return true;
    }
    P<CMessageProcessor> processor = zuvo::newObj<CMessageProcessor>(
        check.checker->getConfigManager().get(), channels.get(), locale.get());
    int const processed = processor->process(parent, check.checker.get(), 0);
    if (processed == 3) {
        showBox(parent, locale.get(), UpdateNothing);
        return true;
    }
    return !closes(processed);
}

bool CApp::doManualUpgradeCheck(zuvo::gui::IWindow* parent, int flags) {
    P<CLocale> locale = getLocale();
    P<CChannelManager> channels = m_channelManager;
    if (!channels->hasLoaded()) channels->loadChannels();
    SCheck check = makeCheck(channels.get(), locale.get());
    copyConfiguration(*check.config, *m_configManager, flags);

    if (check.checker->execute(parent, CChannel::ChannelTypeUpgrade) != CChannelChecker::ResultOK) {
        showBox(parent, locale.get(), UpgradeFailed);
        return true;
    }
    if (check.checker->getMessageCount() == 0) {
        showBox(parent, locale.get(), UpgradeNothing);
        return true;
    }
    P<CMessageProcessor> processor = zuvo::newObj<CMessageProcessor>(
        check.checker->getConfigManager().get(), channels.get(), locale.get());
    if (processor->process(parent, check.checker.get(), 0) == 3) showBox(parent, locale.get(), UpgradeNothing);
    return true;
}

bool CApp::doManualUpgradeAutoCheck(zuvo::gui::IWindow* parent, int flags) {
    P<CLocale> locale = getLocale();
    P<CChannelManager> channels = m_channelManager;
    if (!channels->hasLoaded()) channels->loadChannels();
    SCheck check = makeCheck(channels.get(), locale.get());
    copyConfiguration(*check.config, *m_configManager, flags);

    check.checker->addAllNeededChannels(CChannel::ChannelTypeUpgrade);
    if (check.checker->getChannelCount() > 0 && check.checker->Receive(parent) == CChannelChecker::ResultOK &&
        check.checker->getMessageCount() > 0) {
        P<CMessageProcessor> processor = zuvo::newObj<CMessageProcessor>(
            check.checker->getConfigManager().get(), channels.get(), locale.get());
        int const processed = processor->process(parent, check.checker.get(), 0);
        if (processed != 3) return !closes(processed);
    }
    openWebTarget(String("successor"));
    return true;
}

bool CApp::doUpgrade(zuvo::gui::IWindow* parent, int upgradeType) {
    switch (upgradeType) {
    case 1:
        openWebTarget(String("successor"));
        return true;
    case 2:
        return doManualUpdateCheck(parent, 0);
    case 3:
        return doManualUpgradeAutoCheck(parent, 0);
    default:
        return true;
    }
}

bool CApp::doUpdate(zuvo::gui::IWindow* parent) {
    switch (m_configManager->loadUpdateType()) {
    case 1:
        openWebTarget(String("update"));
        return true;
    case 2:
    case 3:
        return doManualUpdateCheck(parent, 0);
    default:
        return true;
    }
}

// ---------------------------------------------------------------- before support

bool CApp::canContactSupport(zuvo::gui::IWindow* parent, bool* mustClose) {
    if (mustClose) *mustClose = false;
    P<CChannelManager> channels = m_channelManager;
    if (!channels->hasLoaded()) channels->loadChannels();
    P<CChannel> update = channels->findChannelByID(CChannelManager::UpdateChannelID);
    if (!update) return true;

    // From here on nothing stops the way to support: every error lets it go on.
    try {
        P<CLocale> locale = getLocale();
        SCheck check = makeCheck(channels.get(), locale.get());
        copyConfiguration(*check.config, *m_configManager, m_configManager->getFlags());
        check.checker->addChannel(update.get());
        if (check.checker->Receive(parent) != CChannelChecker::ResultOK) return true;
        int const received = check.checker->getMessageCount();
        if (received == 0) return true;

        P<CMessageProcessor> processor = zuvo::newObj<CMessageProcessor>(
            check.checker->getConfigManager().get(), channels.get(), locale.get());
        for (int i = 0; i < received; ++i) processor->addMessage(check.checker->getMessage(i).get());
        if (!processor->hasValidMessage(0)) return true;

        if (!m_configManager->hasParam(String("updateBeforeContactSupport"))) {
            if (m_configManager->hasFlagSilent()) return true;
            P<zuvo::IStringLocalizer> texts = zuvo::IStringLocalizer::getGlobalInstance();
            String const title = texts->getLocalString(String(SupportTitleKey), String(SupportTitle));
            String const text = texts->getLocalString(String(SupportTextKey), String(SupportText));
            zuvo::TOptArg<zuvo::gui::IWindow> owner =
                parent ? zuvo::TOptArg<zuvo::gui::IWindow>(parent) : zuvo::TOptArg<zuvo::gui::IWindow>();
            int const answer = zuvo::gui::IMessageBoxFactory::getGlobalInstance()->doMessageBox(
                owner, title, text, IMessageBox::BoxTypeQuestion, 2);
            if (answer != 2) return true;
        }
        int const processed = processor->process(parent, 0);
        if (mustClose) *mustClose = closes(processed);
        return false;
    } catch (...) {
        return true;
    }
}

} // namespace rar_izoz
