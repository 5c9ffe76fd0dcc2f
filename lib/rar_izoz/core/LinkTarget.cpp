#include "rar_izoz/core/LinkTarget.h"

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/core/ConfigManager.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/core/URI.h"
#include "zuvo/text/Values.h"
#include "zuvo/values/ValueStore.h"

#ifndef RAR_IZOZ_LINKTARGET_BASE
#define RAR_IZOZ_LINKTARGET_BASE "http://linktarget.invalid"
#endif

namespace rar_izoz {

using zuvo::String;

namespace {

void appendEscape(std::string& out, unsigned int byte) {
    static char const hex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(hex[(byte >> 4) & 0x0F]);
    out.push_back(hex[byte & 0x0F]);
}

// The UTF-8 bytes of a code point above U+00FF, each escaped.
void appendEscapedUTF8(std::string& out, unsigned int code) {
    if (code < 0x800) {
        appendEscape(out, 0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        appendEscape(out, 0xE0 | (code >> 12));
        appendEscape(out, 0x80 | ((code >> 6) & 0x3F));
    } else {
        appendEscape(out, 0xF0 | ((code >> 18) & 0x07));
        appendEscape(out, 0x80 | ((code >> 12) & 0x3F));
        appendEscape(out, 0x80 | ((code >> 6) & 0x3F));
    }
    appendEscape(out, 0x80 | (code & 0x3F));
}

} // namespace

bool isAllowedURIChar(int code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
    switch (code) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
        return true;
    default:
        return false;
    }
}

String urlEscape(String const& text) {
    std::string out;
    int const length = text->getLength();
    out.reserve(static_cast<size_t>(length) * 3);
    for (int i = 0; i < length; ++i) {
        unsigned int const code = text->getCharAt(i);
        if (code <= 0x7F && isAllowedURIChar(static_cast<int>(code))) {
            out.push_back(static_cast<char>(code));
        } else if (code <= 0xFF) {
            appendEscape(out, code);
        } else {
            appendEscapedUTF8(out, code);
        }
    }
    return zuvo::toStringObject(out.c_str(), static_cast<int>(out.size()));
}

String getLinkTargetBase(CConfigManager* config) {
    String const key("url:linktarget");
    if (config && config->hasParam(key)) {
        String const value = config->getParamValue(key);
        String const bytes = zuvo::toLatin1Z(value);
        std::string const text(reinterpret_cast<char const*>(bytes->getData()));
        // Only a plain HTTP host and port: anything else could carry a path,
        // credentials or another scheme into every address.
        static std::regex const form("http://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?");
        if (static_cast<int>(text.size()) == value->getLength() && std::regex_match(text, form)) return value;
    }
    return String(RAR_IZOZ_LINKTARGET_BASE);
}

namespace {

String formatTime(char const* format, long long millis, bool withDate, bool withTime) {
    zuvo::ITimeManager::TimeInfo info;
    zuvo::ITimeManager::getGlobalInstance()->getLocalTimeInfoFromMillis(info, millis);
    char buffer[64];
    if (withDate && withTime) {
        std::snprintf(buffer, sizeof buffer, format, info.day, info.month, info.year, info.hour, info.minute);
    } else if (withDate) {
        std::snprintf(buffer, sizeof buffer, format, info.day, info.month, info.year);
    } else {
        std::snprintf(buffer, sizeof buffer, format, info.hour, info.minute);
    }
    return zuvo::toStringObject(buffer, -1);
}

// The operating system's version as "major.minor".
String osVersion() {
    zuvo::ISystem::OSInfo const info = zuvo::ISystem::getGlobalInstance()->getOSInfo();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%d", info.majorVersion, info.minorVersion);
    return zuvo::toStringObject(buffer, -1);
}

void append(String& url, char const* key, String const& value) {
    url = String(url->cloneAppend(key));
    url = String(url->cloneAppend(*urlEscape(value)));
}

} // namespace

String getWebStringFromDate(long long millis) {
    return formatTime("%02d-%02d-%04d", millis, true, false);
}

String getStringFromDate(long long millis) {
    return formatTime("%02d.%02d.%04d", millis, true, false);
}

String getWebStringFromDateTime(long long millis) {
    return formatTime("%02d-%02d-%04d-%02d-%02d", millis, true, true);
}

String getWebStringFromTime(long long millis) {
    return formatTime("%02d-%02d", millis, false, true);
}

String getSysLang() {
    return String(zuvo::nil);
}

String getHostFromURL(String const& url) {
    return zuvo::CURI(url).getHost();
}

String makeLinkTargetURL(CConfigManager* config, CChannel* channel, String const& target, String const& extra) {
    String const os("linux");
    String const version = osVersion();
    String const sysLang = getSysLang();
    String const product = config->getProductID();
    String const productVersion = config->getVersion();
    String const edition = config->getEdition();
    String const lang = config->getLang();
    zuvo::P<zuvo::ITimeManager> clock = zuvo::ITimeManager::getGlobalInstance();
    String const currentTime = getWebStringFromTime(clock->getTimeMillis());
    String const currentDate = getWebStringFromDate(clock->getTimeMillis());

    String url = getLinkTargetBase(config);
    append(url, "/linktarget/?target=", target);
    append(url, "&product=", product);
    append(url, "&version=", productVersion);
    append(url, "&edition=", edition);
    append(url, "&lang=", lang);
    append(url, "&syslang=", sysLang);
    append(url, "&os=", os);
    append(url, "&osversion=", version);
    append(url, "&agent=", String("qlyinet-2.1.0"));
    append(url, "&current-date=", currentDate);
    append(url, "&current-time=", currentTime);

    if (config->getUserValueStore()) {
        String const uniqueID = config->loadUniqueID();
        String const installTime = getWebStringFromTime(config->loadInstallationTime(true));
        String const installDate = getWebStringFromDate(config->loadInstallationTime(true));
        append(url, "&install-date=", installDate);
        append(url, "&install-time=", installTime);
        append(url, "&unique-id=", uniqueID);
    }
    if (config->getProductValueStore()) {
        append(url, "&revision=", zuvo::CInt::toString(config->loadCurrentRevision()));
    }
    if (channel) {
        long long const lastTime = channel->loadLastTime();
        if (lastTime > 0) append(url, "&last-time=", getWebStringFromDate(lastTime));
        std::vector<String> const blocked = channel->getBlockedMessages();
        if (!blocked.empty() && !config->hasFlagIncludeBlockedUpdates()) {
            String list("");
            for (String const& id : blocked) {
                if (list->isEmpty()) {
                    list = id;
                } else {
                    list = String(list->cloneAppend(","));
                    list = String(list->cloneAppend(*id));
                }
            }
            append(url, "&blocked=", list);
        }
    }
    if (!extra->isEmpty()) {
        url = String(url->cloneAppend("&"));
        url = String(url->cloneAppend(*extra));
    }
    String const additionalKey("url:additional");
    if (config->hasParam(additionalKey)) {
        String const additional = config->getParamValue(additionalKey);
        if (!additional->isEmpty()) {
            url = String(url->cloneAppend("&"));
            url = String(url->cloneAppend(*additional));
        }
    }
    return url;
}

} // namespace rar_izoz
