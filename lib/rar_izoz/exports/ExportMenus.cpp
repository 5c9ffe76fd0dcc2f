// The services' entries of the host's menus and their commands.
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/MenuManager.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "rar_izoz/gui/WrappedParentWindow.h"
#include "zuvo/text/StringFormat.h"

using rar_izoz::CApp;
using rar_izoz::CConfigManager;
using rar_izoz::CMenuItem;
using rar_izoz::CMenuManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

namespace {

// The cached menus, built on first use from the state of that moment; null
// once the services were destroyed.
CMenuManager* menus() {
    ex::SModuleState& state = ex::moduleState();
    if (!state.menus) {
        if (!ex::configuration()) return nullptr;
        P<CApp> app = ex::app();
        P<rar_izoz::CLocale> locale = app->getLocale();
        P<CConfigManager> config = app->getConfigManager();
        P<rar_izoz::CChannelManager> channels = app->getChannelManager();
        state.menus = zuvo::newObj<CMenuManager>(app.get(), channels.get(), config.get(), locale.get());
    }
    return static_cast<CMenuManager*>(state.menus.get());
}

P<CMenuItem> menuItem(int menuType, int index) {
    CMenuManager* manager = menus();
    if (!manager) return nullptr;
    return manager->getMenuItem(menuType, index);
}

char const* webTarget(int command) {
    switch (command) {
    case CMenuManager::IDTellAFriend: return "friend";
    case CMenuManager::IDMyQuilloryLogin: return "myquillory";
    case CMenuManager::IDAdvertising: return "advertising";
    case CMenuManager::IDNewsletter: return "newsletter";
    case CMenuManager::IDHomepage: return "homepage";
    case CMenuManager::IDProducts: return "products";
    default: return nullptr;
    }
}

} // namespace

extern "C" {

int qinet_GetMenuItemsCount(int menuType) {
    ex::moduleState().getMenuItemsCountCalled = true;
    return ex::guarded(0, [&] {
        CMenuManager* manager = menus();
        return manager ? manager->getMenuItemCount(menuType) : 0;
    });
}

int qinet_GetMenuItemsID(int menuType, int index) {
    return ex::guarded(0, [&] {
        P<CMenuItem> item = menuItem(menuType, index);
        return item ? item->getID() : 0;
    });
}

wchar_t* qinet_GetMenuItemsText(int menuType, int index) {
    return ex::guarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        P<CMenuItem> item = menuItem(menuType, index);
        return item ? ex::toWide(item->getText()) : nullptr;
    });
}

int qinet_ProcessMenuItem(wxWindow* host, int command) {
    return ex::guarded(3, [&] {
        P<CConfigManager> config = ex::configuration();
        if (!config) return 3;
        P<CApp> app = ex::app();
        zuvo::CStringFormat line(String("Process Menu Item: %d"));
        line.doInt(command, true);
        app->trace(String("rar_izoz"), line.toString());
        if (char const* target = webTarget(command)) {
            app->openWebTarget(String(target));
            return 0;
        }
        switch (command) {
        case CMenuManager::IDChannelSettings:
            qinet_StartInfoChannelsConfig(host);
            return 0;
        case CMenuManager::IDSupport: {
            P<rar_izoz::CWrappedParentWindow> wrapper = ex::wrapHost(host);
            bool mustClose = false;
            if (app->canContactSupport(wrapper.get(), &mustClose)) app->openWebTarget(String("support"));
            return mustClose ? 1 : 0;
        }
        case CMenuManager::IDUpgrade: {
            P<rar_izoz::CWrappedParentWindow> wrapper = ex::wrapHost(host);
            int const upgradeType = config->loadUpgradeType();
            return app->doUpgrade(wrapper.get(), upgradeType) ? 0 : 1;
        }
        case CMenuManager::IDOnlineUpdate: {
            P<rar_izoz::CWrappedParentWindow> wrapper = ex::wrapHost(host);
            return app->doUpdate(wrapper.get()) ? 0 : 1;
        }
        default:
            return 3;
        }
    }, host);
}

} // extern "C"
