// Link-target addresses for a product identity given by the host.
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/LinkTarget.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"

using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

namespace {

bool given(wchar_t const* text) {
    return text != nullptr && text[0] != L'\0';
}

// The address, built on a configuration of its own that holds only the call's
// identity and the service's location.
String makeAddress(wchar_t const* target, wchar_t const* productID, wchar_t const* version,
                        wchar_t const* edition, wchar_t const* language, wchar_t const* extra) {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>(String("qinet_MakeLinkTargetURL"), false);
    if (given(productID)) config->setProductID(ex::fromWide(productID));
    if (given(version)) config->setVersion(ex::fromWide(version));
    if (given(edition)) config->setEdition(ex::fromWide(edition));
    config->setLang(ex::fromWide(language));
    // One location of the service per process: the services' own.
    String const location("url:linktarget");
    if (P<CConfigManager> services = ex::configuration()) {
        if (services->hasParam(location)) config->addParam(location, services->getParamValue(location));
    }
    String const additional = extra ? ex::fromWide(extra) : String("");
    return rar_izoz::makeLinkTargetURL(config.get(), nullptr, ex::fromWide(target), additional);
}

} // namespace

extern "C" {

char* qinet_MakeLinkTargetURL(wchar_t const* target, wchar_t const* productID, wchar_t const* version,
                              wchar_t const* edition, wchar_t const* language, wchar_t const* extra) {
    return ex::guarded<char*>(nullptr, [&] {
        String const bytes = zuvo::toCPN(makeAddress(target, productID, version, edition, language, extra));
        return ex::toNarrow(reinterpret_cast<char const*>(bytes->getData()),
                            static_cast<size_t>(bytes->getDataBytes()));
    });
}

int qinet_OpenLinkTargetInBrowser(wchar_t const* target, wchar_t const* productID, wchar_t const* version,
                                  wchar_t const* edition, wchar_t const* language, wchar_t const* extra) {
    ex::guardedVoid([&] {
        zuvo::CURI const uri(makeAddress(target, productID, version, edition, language, extra));
        zuvo::ISystem::getGlobalInstance()->executeFile(uri);
    });
    return 0;
}

} // extern "C"
