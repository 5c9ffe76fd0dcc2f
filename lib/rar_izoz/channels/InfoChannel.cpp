#include "rar_izoz/channels/InfoChannel.h"

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/core/Locale.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

String text(CLocale* locale, char const* key, char const* defaultText) {
    return locale ? locale->_(String(key), String(defaultText)) : String(defaultText);
}

} // namespace

CInfoChannel::CInfoChannel(CConfigManager* configuration, CLocale* locale) : CChannel(configuration, locale) {
    setName(text(locale, "qinet.infoChannels.channels.qlynews.name", "Quillory News"));
    setDescription(text(locale, "qinet.infoChannels.channels.qlynews.desc", "Products and services news"));
    setHint(text(locale, "qinet.infoChannels.channels.-updates-.hint",
                 "Keep up to date with the latest news on products and services from Quillory."));
}

CChannel::ChannelType CInfoChannel::getType() const {
    return ChannelTypeInfo;
}

int CInfoChannel::getMessageTypes() const {
    return CMessage::MessageTypeInfo;
}

int CInfoChannel::getDefaultDelayDays() const {
    return 4;
}

String CInfoChannel::getChannelURL() {
    return getCheckURL(nullptr);
}

String CInfoChannel::getCheckURL(CConfigManager* run) {
    P<CConfigManager> config = run ? P<CConfigManager>(run) : getConfigManager();
    String const id = getID();
    String const param(id->cloneAppend(":url"));
    if (config && config->hasParam(param)) return config->getParamValue(param);
    String const url = getURL();
    if (!url->isEmpty()) return url;
    int number = loadPrevInfoNumber();
    if (number < 0) number = 0;
    String extra(String("channel=")->cloneAppend(*urlEscape(id)));
    extra = extra->cloneAppend("&lastmsg=");
    extra = extra->cloneAppend(*urlEscape(zuvo::CInt::toString(number)));
    return makeLinkTargetURL(config, this, String("newshtml"), extra);
}

} // namespace rar_izoz
