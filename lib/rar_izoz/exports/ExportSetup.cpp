// The product identity, the named parameters and the settings stores of the
// services, as the host hands them over.
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "zuvo/services/System.h"
#include "zuvo/core/URI.h"
#include "zuvo/values/ValueStoreManager.h"

using rar_izoz::CApp;
using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

namespace {

typedef void (CConfigManager::*TextSetter)(String const&);
typedef void (CConfigManager::*StoreSetter)(zuvo::IValueStore*, zuvo::CURI);

void setText(TextSetter setter, wchar_t const* text) {
    ex::guardedVoid([&] {
        String const value = ex::fromWide(text);
        if (P<CConfigManager> config = ex::configuration()) (config.get()->*setter)(value);
    });
}

void setStore(StoreSetter setter, zuvo::IValueStore* store, zuvo::CURI const& uri) {
    ex::guardedVoid([&] {
        if (P<CConfigManager> config = ex::configuration()) (config.get()->*setter)(store, uri);
    });
}

zuvo::CURI fileURI(String const& path) {
    P<zuvo::IURI> uri = zuvo::ISystem::getGlobalInstance()->nativePathToURI(path);
    return zuvo::CURI(*uri);
}

// Opens the XML store of the file and hands it over, also when no store
// factory takes the file (no store of that kind then). A store that fails to
// open leaves the previous one.
void setStoreFile(StoreSetter setter, wchar_t const* path, int flags) {
    ex::guardedVoid([&] {
        String const text = ex::fromWide(path);
        P<CConfigManager> config = ex::configuration();
        if (!config) return;
        if (text->isEmpty()) {
            (config.get()->*setter)(nullptr, zuvo::CURI());
            return;
        }
        zuvo::CURI const uri = fileURI(text);
        P<zuvo::IValueStore> store = zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(uri, flags);
        (config.get()->*setter)(store.get(), uri);
    });
}

} // namespace

extern "C" {

void qinet_SetProductID(wchar_t const* id) {
    setText(&CConfigManager::setProductID, id);
}

void qinet_SetProductName(wchar_t const* name) {
    setText(&CConfigManager::setProductName, name);
}

void qinet_SetProductEdition(wchar_t const* edition) {
    setText(&CConfigManager::setEdition, edition);
}

void qinet_SetProductVersion(wchar_t const* version) {
    setText(&CConfigManager::setVersion, version);
}

void qinet_SetProductLang(wchar_t const* language) {
    ex::guardedVoid([&] {
        String const value = ex::fromWide(language);
        if (!ex::configuration()) return;
        ex::app()->setLang(value);
    });
}

void qinet_addParam(wchar_t const* name, wchar_t const* value) {
    ex::guardedVoid([&] {
        String const key = ex::fromWide(name);
        String const text = ex::fromWide(value);
        if (P<CConfigManager> config = ex::configuration()) config->addParam(key, text);
    });
}

void qinet_SetFile(wchar_t const* path) {
    setStoreFile(&CConfigManager::setValueStore, path, 1);
}

void qinet_SetUserFile(wchar_t const* path) {
    setStoreFile(&CConfigManager::setUserValueStore, path, 3);
}

void qinet_SetProductFile(wchar_t const* path) {
    setStoreFile(&CConfigManager::setProductValueStore, path, 1);
}

void qinet_SetBaseFolder(wchar_t const* folder) {
    ex::guardedVoid([&] {
        String const text = ex::fromWide(folder);
        P<CConfigManager> config = ex::configuration();
        if (!config) return;
        config->setBaseFolder(text);
        ex::app()->setBaseFolder(text);
        if (config->getProductValueStore() || text->isEmpty()) return;
        // "product.xml" resolved against the folder: inside it when the
        // folder ends with "/", beside it otherwise.
        zuvo::CURI const base = fileURI(text);
        zuvo::CURI const uri(base, zuvo::CURI(zuvo::nil, String("product.xml")));
        P<zuvo::IValueStore> store = zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(uri, 1);
        if (store) config->setProductValueStore(store.get(), uri);
    });
}

} // extern "C"

void qinet_SetValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri) {
    setStore(&CConfigManager::setValueStore, store, uri);
}

void qinet_SetUserValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri) {
    setStore(&CConfigManager::setUserValueStore, store, uri);
}

void qinet_SetSystemValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri) {
    setStore(&CConfigManager::setSystemValueStore, store, uri);
}
