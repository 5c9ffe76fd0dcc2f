// The common base of the worker objects of the internet services: it holds the
// product configuration, the locale and an HTTP manager.
#ifndef RAR_IZOZ_BASEOBJECT_H
#define RAR_IZOZ_BASEOBJECT_H

#include "zuvo/core/String.h"

namespace rar_izoz {

class CConfigManager;
class CLocale;

// Held by reference only; nothing calls into it.
class ZUVO_API CHTTPManager : public zuvo::CObject {
public:
    CHTTPManager() {}
};

class ZUVO_API CBaseObject : public zuvo::CObject {
public:
    // All three references empty; the name is the derived class's and is not kept.
    explicit CBaseObject(zuvo::String const& name);
    // Releases the locale, then the HTTP manager, then the configuration.
    ~CBaseObject() override;
    CBaseObject(CBaseObject const&) = delete;
    CBaseObject& operator=(CBaseObject const&) = delete;

    // A new reference, or null.
    zuvo::PT<CConfigManager> getConfigManager();
    zuvo::PT<CHTTPManager> getHttpManager();
    zuvo::PT<CLocale> getLocale();
    // Take the new object before letting the held one go; null empties.
    void setConfigManager(CConfigManager* config);
    void setHttpManager(CHTTPManager* manager);
    void setLocale(CLocale* locale);

private:
    zuvo::P<CConfigManager> m_configManager;
    zuvo::P<CHTTPManager> m_httpManager;
    zuvo::P<CLocale> m_locale;
};

} // namespace rar_izoz

#endif
