#include "zoz_manager2/ZozInetManager.h"

#include <exception>

#include "zoz_manager2/InetFunctions.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"

namespace zoz_manager2 {

namespace {

// A string as the library takes it: zero-terminated wide text, valid while
// the argument lives.
class CWide {
public:
    explicit CWide(zuvo::String const& text) : m_text(zuvo::toWCharZ(text)) {}
    operator wchar_t const*() const { return reinterpret_cast<wchar_t const*>(m_text->getData()); }

private:
    zuvo::String m_text;
};

char const* const WebTargetNames[WebTargetCount] = {
    "friend", "advertising", "newsletter", "homepage", "products",
    "support", "update", "upgrade", "myquillory", "translation",
};

// The library's answer that the application must end.
bool mustEnd(int result) {
    return result == 1 || result == 7;
}

int const UpdateCheckFlags = 113;

} // namespace

CZozInetManager::CZozInetManager(wxWindow* host, zuvo::String const& productName, zuvo::String const& productID,
                                 zuvo::String const& version, zuvo::String const& edition,
                                 zuvo::String const& settingsKey, zuvo::String const& language,
                                 zuvo::String const& baseFolder, zuvo::String const& userFolder)
    : m_host(host), m_productID(productID), m_version(version), m_edition(edition), m_language(language),
      m_productName(productName), m_settingsKey(settingsKey), m_baseFolder(baseFolder), m_shutDown(false),
      m_strongListener(nullptr), m_weakListener(nullptr) {
    SInetFunctions const& inet = inetFunctions();
    inet.qinet_Init(2);
    inet.qinet_SetBaseFolder(CWide(m_baseFolder));
    inet.qinet_SetFile(CWide(m_baseFolder->cloneAppend("/local.xml")));
    inet.qinet_SetUserFile(CWide(userFolder->cloneAppend("/user.xml")));
    inet.qinet_SetProductFile(CWide(m_baseFolder->cloneAppend("/product.xml")));
    inet.qinet_SetProductID(CWide(m_productID));
    inet.qinet_SetProductName(CWide(m_productName));
    inet.qinet_SetProductEdition(CWide(m_edition));
    inet.qinet_SetProductVersion(CWide(m_version));
    inet.qinet_SetProductLang(CWide(m_language));
    construct();
}

CZozInetManager::CZozInetManager(wxWindow* host, zuvo::String const& productName, zuvo::String const& productID,
                                 zuvo::String const& version, zuvo::String const& edition,
                                 zuvo::String const& settingsKey, zuvo::String const& language,
                                 zuvo::String const& baseFolder, zuvo::String const&,
                                 zuvo::IValueStore* localStore, zuvo::CURI const& localURI,
                                 zuvo::IValueStore* userStore, zuvo::CURI const& userURI)
    : m_host(host), m_productID(productID), m_version(version), m_edition(edition), m_language(language),
      m_productName(productName), m_settingsKey(settingsKey), m_baseFolder(baseFolder), m_shutDown(false),
      m_strongListener(nullptr), m_weakListener(nullptr) {
    SInetFunctions const& inet = inetFunctions();
    inet.qinet_Init(2);
    inet.qinet_SetValueStore(localStore, localURI);
    inet.qinet_SetUserValueStore(userStore, userURI);
    inet.qinet_SetBaseFolder(CWide(m_baseFolder));
    inet.qinet_SetProductID(CWide(m_productID));
    inet.qinet_SetProductName(CWide(m_productName));
    inet.qinet_SetProductEdition(CWide(m_edition));
    inet.qinet_SetProductVersion(CWide(m_version));
    inet.qinet_SetProductLang(CWide(m_language));
    construct();
}

CZozInetManager::~CZozInetManager() {
    inetFunctions().qinet_Destroy();
    if (m_strongListener) m_strongListener->release();
    m_strongListener = nullptr;
    for (int i = WebTargetCount - 1; i >= 0; --i) m_targets[i] = nullptr;
}

void CZozInetManager::construct() {
    for (int i = 0; i < WebTargetCount; ++i) m_targets[i] = makeInternetURI(zuvo::String(WebTargetNames[i]));
}

zuvo::String CZozInetManager::makeInternetURIString(zuvo::String const& name) const {
    SInetFunctions const& inet = inetFunctions();
    char* address = inet.qinet_MakeLinkTargetURL(CWide(name), CWide(m_productID), CWide(m_version),
                                                  CWide(m_edition), CWide(m_language), nullptr);
    zuvo::String text = zuvo::toStringObject(address, -1);
    inet.qinet_FreeString(address);
    return text;
}

zuvo::PT<zuvo::IURI> CZozInetManager::makeInternetURI(zuvo::String const& name) const {
    return zuvo::newObj<zuvo::CURI>(makeInternetURIString(name));
}

zuvo::String CZozInetManager::toZuvoString(wchar_t* text) {
    zuvo::String copy = zuvo::toStringObject(text, -1);
    inetFunctions().qinet_FreeWideString(text);
    return copy;
}

// ---------------------------------------------------------------- listeners

void CZozInetManager::registerCloseCallback() {
    inetFunctions().qinet_SetOnCloseApplicationCallback(&onCloseApplicationZozInet, this);
}

void CZozInetManager::setListener(IListener* listener) {
    if (listener) listener->addRef();
    IListener* former = m_strongListener;
    m_strongListener = listener;
    if (former) former->release();
    registerCloseCallback();
}

void CZozInetManager::setListenerWeak(IListener* listener) {
    m_weakListener = listener;
    registerCloseCallback();
}

void CZozInetManager::onCloseApplication() {
    if (m_strongListener) m_strongListener->onCloseApplication();
    if (m_weakListener) m_weakListener->onCloseApplication();
}

void onCloseApplicationZozInet(void* manager) {
    if (manager) static_cast<CZozInetManager*>(manager)->onCloseApplication();
}

// ---------------------------------------------------------------- menus

int CZozInetManager::menuItemsCount(int menu) {
    return inetFunctions().qinet_GetMenuItemsCount(menu);
}

int CZozInetManager::menuItemsID(int menu, int index) {
    return inetFunctions().qinet_GetMenuItemsID(menu, index);
}

zuvo::String CZozInetManager::menuItemsText(int menu, int index) {
    return toZuvoString(inetFunctions().qinet_GetMenuItemsText(menu, index));
}

int CZozInetManager::getSettingsMenuItemsCount() {
    return menuItemsCount(0);
}

int CZozInetManager::getSettingsMenuItemsID(int index) {
    return menuItemsID(0, index);
}

zuvo::String CZozInetManager::getSettingsMenuItemsText(int index) {
    return menuItemsText(0, index);
}

int CZozInetManager::getMyQuilloryMenuItemsCount() {
    return menuItemsCount(1);
}

int CZozInetManager::getMyQuilloryMenuItemsID(int index) {
    return menuItemsID(1, index);
}

zuvo::String CZozInetManager::getMyQuilloryMenuItemsText(int index) {
    return menuItemsText(1, index);
}

int CZozInetManager::getHelpMenuItemsCount() {
    return menuItemsCount(2);
}

int CZozInetManager::getHelpMenuItemsID(int index) {
    return menuItemsID(2, index);
}

zuvo::String CZozInetManager::getHelpMenuItemsText(int index) {
    return menuItemsText(2, index);
}

bool CZozInetManager::processMenuItem(int command) {
    return !mustEnd(inetFunctions().qinet_ProcessMenuItem(m_host, command));
}

// ---------------------------------------------------------------- channels

int CZozInetManager::getChannelsGetCount() {
    return inetFunctions().qinet_ChannelsGetCount();
}

zuvo::String CZozInetManager::getChannelsGetID(int index) {
    return toZuvoString(inetFunctions().qinet_ChannelsGetID(index));
}

zuvo::String CZozInetManager::getChannelsGetName(zuvo::String id) {
    return toZuvoString(inetFunctions().qinet_ChannelsGetName(CWide(id)));
}

zuvo::String CZozInetManager::getChannelsGetDescription(zuvo::String id) {
    return toZuvoString(inetFunctions().qinet_ChannelsGetDescription(CWide(id)));
}

zuvo::String CZozInetManager::getChannelsGetHint(zuvo::String id) {
    return toZuvoString(inetFunctions().qinet_ChannelsGetHint(CWide(id)));
}

bool CZozInetManager::getChannelEnabled(zuvo::String id) {
    return inetFunctions().qinet_ChannelsGetEnabled(CWide(id)) == 1;
}

bool CZozInetManager::getChannelsSettingsAllowed(zuvo::String id) {
    return inetFunctions().qinet_ChannelsSettingsAllowed(CWide(id)) == 1;
}

void CZozInetManager::enableChannel(zuvo::String id, bool enable) {
    inetFunctions().qinet_ChannelsEnable(CWide(id), enable ? 1 : 0);
}

void CZozInetManager::doConfig() {
    inetFunctions().qinet_StartInfoChannelsConfig(m_host);
}

void CZozInetManager::setInfoChannelInfos() {}

// ---------------------------------------------------------------- checks, updates, support

bool CZozInetManager::startAllChecks() {
    return !mustEnd(inetFunctions().qinet_StartAllChecks(m_host));
}

bool CZozInetManager::_doManualUpdateCheck(int flags) {
    return !mustEnd(inetFunctions().qinet_StartManualUpdateCheckFlags(m_host, flags | UpdateCheckFlags));
}

bool CZozInetManager::_doUpdate(int kind) {
    switch (kind) {
        case 1:
            openWebBrowser(WebTargetUpdate);
            return true;
        case 2:
            return !mustEnd(inetFunctions().qinet_StartManualUpdateCheckFlags(m_host, UpdateCheckFlags));
        default:
            return false;
    }
}

bool CZozInetManager::_doUpgrade(int kind) {
    if (kind == 1) {
        openWebBrowser(WebTargetUpgrade);
        return true;
    }
    return !mustEnd(inetFunctions().qinet_StartManualUpdateCheckFlags(m_host, UpdateCheckFlags));
}

bool CZozInetManager::canContactSupport(bool* mustEndApplication) {
    int const result = inetFunctions().qinet_CanContactSupport(m_host);
    if (mustEndApplication) *mustEndApplication = result == 1;
    return result == 8;
}

zuvo::String CZozInetManager::getProductDisplayVersion(zuvo::String version) {
    return toZuvoString(inetFunctions().qinet_GetProductDisplayVersion(CWide(version)));
}

void CZozInetManager::setOption(long option, bool on) {
    inetFunctions().qinet_SetOption(static_cast<int>(option), on ? 1 : 0);
}

void CZozInetManager::setSystemValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri) {
    inetFunctions().qinet_SetSystemValueStore(store, uri);
}

void CZozInetManager::ShutDown() {
    if (m_shutDown) return;
    inetFunctions().qinet_Shutdown(nullptr);
    m_shutDown = true;
}

// ---------------------------------------------------------------- web pages

bool CZozInetManager::openWebBrowser(zuvo::IURI const& uri) {
    // Only web addresses: anything else could name a program or a file to run.
    if (!uri.hasScheme(zuvo::String("http")) && !uri.hasScheme(zuvo::String("https"))) return true;
    try {
        zuvo::ISystem::getGlobalInstance()->executeFile(uri);
    } catch (zuvo::CException const& error) {
        // The callers take no answer: the failure goes to those who show it.
        zuvo::ISystem::reportOpenFailed(error);
    } catch (std::exception const&) {
    }
    return true;
}

bool CZozInetManager::openWebBrowser(WebTarget target) {
    zuvo::P<zuvo::IURI> uri = getTargetUri(target);
    if (uri) openWebBrowser(*uri);
    return true;
}

bool CZozInetManager::openWebTarget(zuvo::String const& name) {
    zuvo::P<zuvo::IURI> uri = makeInternetURI(name);
    return openWebBrowser(*uri);
}

zuvo::PT<zuvo::IURI> CZozInetManager::getTargetUri(WebTarget target) {
    if (target < 0 || target >= WebTargetCount) return nullptr;
    return zuvo::PT<zuvo::IURI>(m_targets[target].get());
}

} // namespace zoz_manager2
