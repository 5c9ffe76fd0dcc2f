// The program's one point of contact with the internet services of the
// shared library.
#ifndef ZOZ_MANAGER2_ZOZINETMANAGER_H
#define ZOZ_MANAGER2_ZOZINETMANAGER_H

#include "zuvo/core/URI.h"

class wxWindow;

namespace zuvo {
class IValueStore;
} // namespace zuvo

namespace zoz_manager2 {

// The prepared link-target addresses, in table order.
enum WebTarget : int {
    WebTargetFriend,
    WebTargetAdvertising,
    WebTargetNewsletter,
    WebTargetHomepage,
    WebTargetProducts,
    WebTargetSupport,
    WebTargetUpdate,
    WebTargetUpgrade,
    WebTargetMyQuillory,
    WebTargetTranslation,
    WebTargetCount
};

// Hands the services the product's identity and settings at construction,
// prepares the link-target addresses, and then offers the services' menus,
// channels, checks and web pages. A false result of a check or a menu command
// means the services require the application to end. Every call runs on the
// GUI thread; every argument goes to the library unchanged.
class CZozInetManager : public zuvo::CObject {
public:
    // Told when the internet services want the application to close.
    class IListener : public virtual zuvo::IBase {
    public:
        virtual void onCloseApplication() = 0;
    };

    // With settings files: "local.xml" and "product.xml" in the base folder,
    // "user.xml" in the user folder.
    CZozInetManager(wxWindow* host, zuvo::String const& productName, zuvo::String const& productID,
                    zuvo::String const& version, zuvo::String const& edition, zuvo::String const& settingsKey,
                    zuvo::String const& language, zuvo::String const& baseFolder, zuvo::String const& userFolder);
    // With open settings stores; the user folder is not read.
    CZozInetManager(wxWindow* host, zuvo::String const& productName, zuvo::String const& productID,
                    zuvo::String const& version, zuvo::String const& edition, zuvo::String const& settingsKey,
                    zuvo::String const& language, zuvo::String const& baseFolder, zuvo::String const& userFolder,
                    zuvo::IValueStore* localStore, zuvo::CURI const& localURI, zuvo::IValueStore* userStore,
                    zuvo::CURI const& userURI);
    // Destroys the services' interface state first.
    ~CZozInetManager() override;
    CZozInetManager(CZozInetManager const&) = delete;
    CZozInetManager& operator=(CZozInetManager const&) = delete;

    virtual bool processMenuItem(int command);
    virtual zuvo::String getProductDisplayVersion(zuvo::String version);
    // Shuts the services down once; later calls do nothing.
    virtual void ShutDown();

    // Listeners: a strong one is held with a reference, a weak one is not.
    // Each call registers the close callback again.
    void setListener(IListener* listener);
    void setListenerWeak(IListener* listener);
    // The strong listener first, then the weak one.
    void onCloseApplication();

    // Menus: settings, the maker's account and help.
    int getSettingsMenuItemsCount();
    int getSettingsMenuItemsID(int index);
    zuvo::String getSettingsMenuItemsText(int index);
    int getMyQuilloryMenuItemsCount();
    int getMyQuilloryMenuItemsID(int index);
    zuvo::String getMyQuilloryMenuItemsText(int index);
    int getHelpMenuItemsCount();
    int getHelpMenuItemsID(int index);
    zuvo::String getHelpMenuItemsText(int index);

    // Channels.
    int getChannelsGetCount();
    zuvo::String getChannelsGetID(int index);
    zuvo::String getChannelsGetName(zuvo::String id);
    zuvo::String getChannelsGetDescription(zuvo::String id);
    zuvo::String getChannelsGetHint(zuvo::String id);
    bool getChannelEnabled(zuvo::String id);
    bool getChannelsSettingsAllowed(zuvo::String id);
    void enableChannel(zuvo::String id, bool enable);
    // The channel settings dialog.
    void doConfig();
    void setInfoChannelInfos();

    // Checks, updates and support.
    bool startAllChecks();
    // The user-started update check with the flags added to 113.
    bool _doManualUpdateCheck(int flags);
    // Kind 1 opens the update page, kind 2 runs the update check; other kinds do nothing (false).
    bool _doUpdate(int kind);
    // Kind 1 opens the upgrade page; other kinds run the update check.
    bool _doUpgrade(int kind);
    // True when the support may be contacted; *mustEnd tells whether the
    // application must end (may be null).
    bool canContactSupport(bool* mustEnd);
    void setOption(long option, bool on);
    void setSystemValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri);

    // Web pages: http and https addresses are opened with xdg-open, the
    // address as its one argument; other addresses open nothing. Always true:
    // an opener that cannot start is reported through
    // zuvo::ISystem::reportOpenFailed, one that fails later by the system.
    bool openWebBrowser(zuvo::IURI const& uri);
    bool openWebBrowser(WebTarget target);
    // The address is made anew.
    bool openWebTarget(zuvo::String const& name);
    // The prepared address (the table keeps it); null for a value outside WebTarget.
    zuvo::PT<zuvo::IURI> getTargetUri(WebTarget target);

    zuvo::String makeInternetURIString(zuvo::String const& name) const;
    zuvo::PT<zuvo::IURI> makeInternetURI(zuvo::String const& name) const;

    // The library's wide text as a string; the text is freed.
    static zuvo::String toZuvoString(wchar_t* text);

private:
    void construct();
    int menuItemsCount(int menu);
    int menuItemsID(int menu, int index);
    zuvo::String menuItemsText(int menu, int index);
    void registerCloseCallback();

    wxWindow* m_host;
    zuvo::String m_productID;
    zuvo::String m_version;
    zuvo::String m_edition;
    zuvo::String m_language;
    zuvo::String m_productName;
    zuvo::String m_settingsKey;
    zuvo::String m_baseFolder;
    bool m_shutDown;
    zuvo::P<zuvo::IURI> m_targets[WebTargetCount];
    IListener* m_strongListener;
    IListener* m_weakListener;
};

// The close callback handed to the library; its data is the manager.
void onCloseApplicationZozInet(void* manager);

} // namespace zoz_manager2

#endif
