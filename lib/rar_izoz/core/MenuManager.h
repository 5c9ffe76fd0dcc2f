// The entries that the host shows in its settings, account and help menus:
// worked out once, from the product configuration, the channels and the
// upgrade state, when the manager is made.
#ifndef RAR_IZOZ_MENUMANAGER_H
#define RAR_IZOZ_MENUMANAGER_H

#include <vector>

#include "zuvo/core/Object.h"
#include "zuvo/core/String.h"

namespace rar_izoz {

class CApp;
class CChannelManager;
class CConfigManager;
class CLocale;

// One entry: its command id and the text to show (the null text for a
// separator).
class ZUVO_API CMenuItem : public zuvo::CObject {
public:
    // The null text (the default) makes a separator.
    explicit CMenuItem(int id, zuvo::String const& text = zuvo::String(zuvo::nil));
    ~CMenuItem() override;
    CMenuItem(CMenuItem const&) = delete;
    CMenuItem& operator=(CMenuItem const&) = delete;

    int getID() const;
    zuvo::String getText() const;

private:
    int m_id;
    zuvo::String m_text;
};

// Built and read on the GUI thread; the lists do not change after the
// constructor. Menu types outside 0 to 2 and positions outside a list are
// answered safely: count 0, a null entry, no entry found.
class ZUVO_API CMenuManager : public zuvo::CObject {
public:
    enum MenuType : int { MenuTypeSettings = 0, MenuTypeMyQuillory = 1, MenuTypeHelp = 2 };

    // Command ids; the same values cross the exported menu functions.
    enum ids : int {
        IDSeparator = 0,
        IDChannelSettings = 1,
        IDTellAFriend = 3,
        IDMyQuilloryLogin = 4,
        IDAdvertising = 5,
        IDNewsletter = 6,
        IDHomepage = 7,
        IDProducts = 8,
        IDSupport = 9,
        IDUpgrade = 10,
        IDOnlineUpdate = 11
    };

    // Keeps the application object, the configuration and the locale; the
    // channel set (may be null: no channels) is only read here. All work
    // happens here.
    CMenuManager(CApp* app, CChannelManager* channels, CConfigManager* config, CLocale* locale);
    ~CMenuManager() override;
    CMenuManager(CMenuManager const&) = delete;
    CMenuManager& operator=(CMenuManager const&) = delete;

    // Separators included.
    int getMenuItemCount(int menuType) const;
    zuvo::P<CMenuItem> getMenuItem(int menuType, int position) const;
    // A separator answers to id 0.
    bool existsMenuItem(int menuType, int id) const;
    // Fills the text's placeholders, then appends the entry.
    void appendMenuItem(int menuType, int id, zuvo::String const& text);
    void appendSeperator(int menuType);

private:
    static int const MenuTypeCount = 3;
    void build(CChannelManager* channels);
    std::vector<zuvo::P<CMenuItem>> const* list(int menuType) const;

    zuvo::P<CLocale> m_locale;
    zuvo::P<CApp> m_app;
    zuvo::P<CConfigManager> m_config;
    std::vector<zuvo::P<CMenuItem>> m_items[MenuTypeCount];
};

} // namespace rar_izoz

#endif
