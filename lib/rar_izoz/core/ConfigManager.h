// The product configuration of the internet services: what the host tells the
// services about the product, the settings stores, the flags of one check run,
// the host's options and named parameters; with the state kept in the stores
// and the completeness check.
#ifndef RAR_IZOZ_CONFIGMANAGER_H
#define RAR_IZOZ_CONFIGMANAGER_H

#include <cstdint>
#include <map>

#include "zuvo/core/URI.h"
#include "zuvo/values/ValueStore.h"

namespace rar_izoz {

// No lock: filled on the host's thread. The receive threads of a check read it
// at the same time; of what they call, only the first creation of the unique
// id and of the installation time writes, under one process-wide lock.
class ZUVO_API CConfigManager : public zuvo::CObject {
public:
    // Flag bits of a check run.
    enum Flag : int {
        FlagIncludeBlockedUpdates = 0x01,
        FlagWaitForInstallByDefault = 0x04,
        FlagExcludeInfoChannelConfig = 0x08,
        FlagNoRemindLater = 0x10,
        FlagNoUpdateBlocking = 0x20,
        FlagIgnoreDelay = 0x40,
        FlagSilent = 0x80
    };

    typedef void (*CloseApplicationCallback)(void* userData);

    // The object name is "CConfigManager_" followed by the name; with `trace`
    // the setters and the store operations write trace lines under it.
    explicit CConfigManager(zuvo::String const& name, bool trace = true);
    ~CConfigManager() override;
    CConfigManager(CConfigManager const&) = delete;
    CConfigManager& operator=(CConfigManager const&) = delete;

    // Copies the product data, callback, stores (shared) with their URIs,
    // overwrite switch, parameters and flags; keeps this object's name,
    // tracing switch, options and check result.
    void assign(CConfigManager& other);

    zuvo::String getName() const;

    // ------------------------------------------------------------ product data
    // These setters replace a value that is empty, or any value while the
    // overwrite switch is set; they trace only when they replaced.
    void setBaseFolder(zuvo::String const& folder);
    zuvo::String getBaseFolder() const;
    void setProductID(zuvo::String const& id);
    zuvo::String getProductID() const;
    void setProductName(zuvo::String const& name);
    zuvo::String getProductName() const;
    void setEdition(zuvo::String const& edition);
    zuvo::String getEdition() const;
    void setVersion(zuvo::String const& version);
    zuvo::String getVersion() const;
    // Always replaces.
    void setLang(zuvo::String const& lang);
    zuvo::String getLang() const;

    // ------------------------------------------------------------ stores
    // A null store leaves that store unset; the URI is replaced either way.
    void setValueStore(zuvo::IValueStore* store, zuvo::CURI uri);
    void setUserValueStore(zuvo::IValueStore* store, zuvo::CURI uri);
    void setProductValueStore(zuvo::IValueStore* store, zuvo::CURI uri);
    void setSystemValueStore(zuvo::IValueStore* store, zuvo::CURI uri);
    // The local store ("local.xml").
    zuvo::P<zuvo::IValueStore> getValueStore() const;
    zuvo::P<zuvo::IValueStore> getUserValueStore() const;
    zuvo::P<zuvo::IValueStore> getProductValueStore() const;
    zuvo::P<zuvo::IValueStore> getSystemValueStore() const;

    // ------------------------------------------------------------ flags and options
    void setFlags(int flags);
    int getFlags() const;
    int hasFlagIncludeBlockedUpdates() const;
    int hasFlagWaitForInstallByDefault() const;
    int hasFlagExcludeInfoChannelConfig() const;
    int hasFlagNoRemindLater() const;
    int hasFlagNoUpdateBlocking() const;
    int hasFlagIgnoreDelay() const;
    int hasFlagSilent() const;
    // The host's 32 option bits.
    void setOptions(long options);
    long getOptions() const;

    // ------------------------------------------------------------ close callback
    void setOnCloseApplicationCallback(CloseApplicationCallback callback, void* userData);
    CloseApplicationCallback getOnCloseApplicationCallback() const;
    void* getOnCloseApplicationCallbackUserData() const;
    // Calls the callback with its user data; nothing when none is set.
    void callOnCloseApplicationCallback();

    // ------------------------------------------------------------ parameters
    // Sets or replaces the key's value.
    void addParam(zuvo::String const& key, zuvo::String const& value);
    // Whether the key is set to a non-empty value.
    bool hasParam(zuvo::String const& key) const;
    // The key's value, the empty text when it is not set.
    zuvo::String getParamValue(zuvo::String const& key) const;

    // ------------------------------------------------------------ stored state
    // Without the store a read gives its default and a write does nothing.
    // User store: "installation-time", milliseconds since 1970, -1 when absent.
    void storeInstallationTime(long long time);
    // With `create`, an absent time becomes the current time and is stored.
    long long loadInstallationTime(bool create);
    // User store: "unique-id", 20 decimal digits, made and stored when absent
    // or empty; the null text without a user store.
    zuvo::String loadUniqueID();
    // "channel-settings" of the user store (1 or 0), else of the local store;
    // true without either store.
    void storeChannelSettingsAllowed(int allowed);
    bool loadChannelSettingsAllowed();
    // User store: "State".
    void storeState(zuvo::String const& state);
    zuvo::String loadState();
    // Local store: "UpdateType" (default 2) and "UpgradeType" (default 0); 0
    // without a local store.
    int loadUpdateType();
    int loadUpgradeType();
    // "UpgradeName" of the user store, else of the local store; stored in the
    // user store.
    void storeUpgradeName(zuvo::String const& name);
    zuvo::String loadUpgradeName();
    // Local store: "ShowInetMenu", true unless stored otherwise.
    bool loadShowInetMenu();
    // Product store: "revision-" followed by the version; 0 when absent or
    // no number.
    int loadCurrentRevision();
    // The same value as the update check takes it: -1 when there is no
    // product store, no such value, or a value that is not decimal digits
    // (a missing value is no revision 0 here).
    int loadInstalledRevision();
    // Whether the product store's file can be replaced by this process: a
    // local file that exists, may be written and lies in a folder that may be
    // written.
    bool canStoreInstalledRevision();
    // Records the revision of an installed update under the key that
    // loadInstalledRevision reads. The file is read again first (the
    // installation may have replaced it); a revision it holds at or above
    // this one stays. True once the file, read back, holds it.
    bool storeInstalledRevision(int revision);
    // The product store's URI as it was set (empty when none).
    zuvo::CURI getProductValueStoreURI() const;
    // Completes the product data and the parameters from the store's group
    // "config"; false, with nothing changed, when it has none. The URI only
    // names the store in the trace.
    bool loadFromValueStore(zuvo::IValueStore* store, zuvo::CURI uri);

    // ------------------------------------------------------------ completeness check
    // Computed on the first call and kept: the "config" groups of the local,
    // system, user and product stores are loaded, then validate runs. The
    // argument has no effect.
    bool validateConfiguration(int);
    // Checks the required settings, traces each missing one, stores and
    // returns the result. The argument has no effect.
    bool validate(int);
    // Writes the configuration to the trace (with tracing on).
    void traceState();
    // -1 before the first check, then 1 (valid) or 0 (invalid).
    int getCheckResult() const;

private:
    struct SStore {
        zuvo::P<zuvo::IValueStore> store;
        zuvo::CURI uri;
    };

    void trace(zuvo::String const& text) const;
    void traceBegin(zuvo::String const& text) const;
    void traceEnd(zuvo::String const& text) const;
    // The rule of the product-data setters.
    void replaceValue(zuvo::String& field, zuvo::String const& value, char const* traceText);
    void setStore(SStore& slot, zuvo::IValueStore* store, zuvo::CURI const& uri, char const* traceText);

    bool m_trace;
    zuvo::String m_objectName;
    zuvo::String m_baseFolder;
    zuvo::String m_productID;
    zuvo::String m_edition;
    zuvo::String m_version;
    zuvo::String m_lang;
    zuvo::String m_productName;
    CloseApplicationCallback m_closeCallback;
    void* m_closeCallbackUserData;
    SStore m_local;
    SStore m_user;
    SStore m_product;
    SStore m_system;
    bool m_overwrite;
    int m_checkResult;
    int m_flags;
    int32_t m_options;
    std::map<zuvo::String, zuvo::String> m_params;
};

} // namespace rar_izoz

#endif
