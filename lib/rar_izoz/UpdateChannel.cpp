#include "rar_izoz/UpdateChannel.h"

#include "rar_izoz/ConfigManager.h"
#include "rar_izoz/Locale.h"
#include "rar_izoz/Message.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

int const DefaultDelayDays = 7;

// The address that the product parameter ID + ":url" fixes, else the empty text.
String parameterURL(P<CConfigManager> const& config, String const& id) {
    String const param(id->cloneAppend(":url"));
    if (config && config->hasParam(param)) return config->getParamValue(param);
    return String();
}

} // namespace

// ---------------------------------------------------------------- CUpdateChannel

CUpdateChannel::CUpdateChannel(CConfigManager* configuration, CLocale* locale) : CChannel(configuration, locale) {}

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
    return parameterURL(getConfigManager(), getID());
}

// ---------------------------------------------------------------- CUpgradeChannel

CUpgradeChannel::CUpgradeChannel(CConfigManager* configuration, CLocale* locale)
    : CChannel(configuration, locale) {}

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
    return parameterURL(getConfigManager(), getID());
}

} // namespace rar_izoz
