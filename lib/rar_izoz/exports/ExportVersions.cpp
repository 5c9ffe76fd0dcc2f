// The product's version as the host shows it, its installed update revision,
// and the query for a newer version that needs none of the set-up.
#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/UpdateChannel.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/DummyLocale.h"
#include "rar_izoz/core/DummyValueStore.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "zuvo/core/URI.h"
#include "zuvo/text/Values.h"

using rar_izoz::CApp;
using rar_izoz::CChannelChecker;
using rar_izoz::CChannelManager;
using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

namespace {

// A null text counts as an empty one.
String versionText(wchar_t const* version) {
    String const text = ex::fromWide(version);
    return text->isNull() ? String("") : text;
}

String displayVersion(wchar_t const* version) {
    String const text = versionText(version);
    P<CApp> app = ex::app();
    int const revision = ex::configuration() ? app->getCurrentRevision() : 0;
    if (revision <= 0) return text;
    P<rar_izoz::CLocale> locale = app->getLocale();
    String const pattern = locale->_(String("qinet.updateX"), String("(Update %REVISION%)"));
    String const revisionText = pattern.cloneReplace(String("%REVISION%"), zuvo::CInt::toString(revision));
    return String(String(text->cloneAppend(" "))->cloneAppend(*revisionText));
}

// The query waits no longer than the start-up check waits before it offers a
// way out: being silent, it offers none.
rar_izoz::SDownloadLimits queryLimits() {
    rar_izoz::SDownloadLimits limits;
    limits.totalMillis = CChannelChecker::StatusWindowDelay;
    if (limits.idleMillis <= 0 || limits.idleMillis > limits.totalMillis) limits.idleMillis = limits.totalMillis;
    return limits;
}

char* newVersionURL(wchar_t const* productID, wchar_t const* version, wchar_t const* edition,
                    wchar_t const* language) {
    P<rar_izoz::CDummyLocale> locale = zuvo::newObj<rar_izoz::CDummyLocale>();
    P<rar_izoz::CDummyValueStore> local = zuvo::newObj<rar_izoz::CDummyValueStore>();
    P<rar_izoz::CDummyValueStore> user = zuvo::newObj<rar_izoz::CDummyValueStore>();
    P<CConfigManager> config = zuvo::newObj<CConfigManager>(String("qinet_NewVersionAvailableURL"), false);
    config->setProductID(ex::fromWide(productID));
    config->setVersion(ex::fromWide(version));
    config->setEdition(ex::fromWide(edition));
    config->setLang(ex::fromWide(language));
    config->setFlags(CConfigManager::FlagSilent);
    config->setValueStore(local.get(), zuvo::CURI());
    config->setUserValueStore(user.get(), zuvo::CURI());
    // One location of the service per process: the services' own.
    String const location("url:linktarget");
    if (P<CConfigManager> services = ex::configuration()) {
        if (services->hasParam(location)) config->addParam(location, services->getParamValue(location));
    }

    P<CChannelManager> channels = zuvo::newObj<CChannelManager>(config.get(), locale.get());
    P<CChannelChecker> checker = zuvo::newObj<CChannelChecker>(config.get(), channels.get(), locale.get());
    checker->setDownloadLimits(queryLimits());
    P<rar_izoz::CUpdateChannel> update = zuvo::newObj<rar_izoz::CUpdateChannel>(config.get(), locale.get());
    checker->addChannel(update.get());

    if (checker->Receive(nullptr) != CChannelChecker::ResultOK || checker->getMessageCount() == 0) return nullptr;
    String const bytes = zuvo::toCPN(rar_izoz::makeLinkTargetURL(config.get(), nullptr, String("update"), String("")));
    return ex::toNarrow(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

} // namespace

extern "C" {

wchar_t* qinet_GetProductDisplayVersion(wchar_t const* version) {
    ex::moduleState().getProductDisplayVersionCalled = true;
    wchar_t* shown = ex::guarded<wchar_t*>(nullptr, [&] { return ex::toWide(displayVersion(version)); });
    // After an error the host still gets its text back.
    if (!shown) shown = ex::guarded<wchar_t*>(nullptr, [&] { return ex::toWide(versionText(version)); });
    return shown;
}

int qinet_GetProductRevision() {
    ex::moduleState().getProductRevisionCalled = true;
    return ex::guarded(0, [] { return ex::configuration() ? ex::app()->getCurrentRevision() : 0; });
}

char* qinet_NewVersionAvailableURL(wchar_t const* productID, wchar_t const* version, wchar_t const* edition,
                                   wchar_t const* language) {
    return ex::guarded<char*>(nullptr, [&] { return newVersionURL(productID, version, edition, language); });
}

} // extern "C"
