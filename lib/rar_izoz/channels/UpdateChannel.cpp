#include "rar_izoz/channels/UpdateChannel.h"

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "zuvo/values/ValueStore.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

int const DefaultDelayDays = 7;

// The query address of an update or upgrade channel for the link target.
String offerChannelURL(CChannel& channel, P<CConfigManager> const& config, String const& fixedURL,
                       char const* target) {
    String const param(channel.getID()->cloneAppend(":url"));
    if (config && config->hasParam(param)) return config->getParamValue(param);
    if (!fixedURL->isEmpty()) return fixedURL;
    String installerParams("");
    if (config) {
        if (P<zuvo::IValueStore> local = config->getValueStore()) {
            String const value = local->loadString(String("InstallerParams"), String(""), nullptr);
            if (!value->isNull()) installerParams = value;
        }
    }
    String const extra(String("inparams=")->cloneAppend(*urlEscape(installerParams)));
    return makeLinkTargetURL(config.get(), &channel, String(target), extra);
}

} // namespace

// ---------------------------------------------------------------- CUpdateChannel

CUpdateChannel::CUpdateChannel(CConfigManager* configuration, CLocale* locale) : CChannel(configuration, locale) {
    setName(localText(locale, "qinet.CUpdateChannel.channels.-updates-.name", "Updates"));
    setDescription(localText(locale, "qinet.CUpdateChannel.channels.-updates-.desc",
                             "Update notifications (highly recommended)"));
    setHint(localText(locale, "qinet.CUpdateChannel.channels.-updates-.hint",
                      "Informs you automatically when a free update is available for %APPNAME%!"));
}

CChannel::ChannelType CUpdateChannel::getType() const {
    return ChannelTypeUpdate;
}

int CUpdateChannel::getMessageTypes() const {
    return CMessage::MessageTypeUpdate;
}

int CUpdateChannel::getDefaultDelayDays() const {
    return DefaultDelayDays;
}

String CUpdateChannel::getChannelURL() {
    return getCheckURL(nullptr);
}

String CUpdateChannel::getCheckURL(CConfigManager* run) {
    return offerChannelURL(*this, run ? P<CConfigManager>(run) : getConfigManager(), getURL(), "updatecheck");
}

// ---------------------------------------------------------------- CUpgradeChannel

CUpgradeChannel::CUpgradeChannel(CConfigManager* configuration, CLocale* locale)
    : CChannel(configuration, locale) {
    setName(localText(locale, "qinet.upgradeChannel.channels.-upgrades-.name", "Upgrades"));
    setDescription(localText(locale, "qinet.upgradeChannel.channels.-upgrades-.desc",
                             "New version notifications from the Quillory Lab"));
    // The hint's key names the update channel.
    setHint(localText(locale, "qinet.upgradeChannel.channels.-updates-.hint",
                      "Activate this channel and be the first to know when a new version of your Quillory product "
                      "is available from the Quillory Software Lab! Includes details of new features and functions."));
}

CChannel::ChannelType CUpgradeChannel::getType() const {
    return ChannelTypeUpgrade;
}

int CUpgradeChannel::getMessageTypes() const {
    return CMessage::MessageTypeUpgrade;
}

int CUpgradeChannel::getDefaultDelayDays() const {
    return DefaultDelayDays;
}

String CUpgradeChannel::getChannelURL() {
    return getCheckURL(nullptr);
}

String CUpgradeChannel::getCheckURL(CConfigManager* run) {
    return offerChannelURL(*this, run ? P<CConfigManager>(run) : getConfigManager(), getURL(), "upgradecheck");
}

} // namespace rar_izoz
