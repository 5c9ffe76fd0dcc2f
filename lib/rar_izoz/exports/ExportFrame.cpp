// The frame of the exported functions and their life cycle.
#include "rar_izoz/exports/ExportFrame.h"

#include <cstring>
#include <new>

#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/exports/InetInterface.h"
#include "rar_izoz/gui/WrappedParentWindow.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/gui/controls/MessageBox.h"

namespace rar_izoz {
namespace exports {

using zuvo::P;
using zuvo::String;

SModuleState& moduleState() {
    static SModuleState g_State;
    return g_State;
}

P<CApp> app() {
    return CApp::getGlobalInstance();
}

P<CConfigManager> configuration() {
    if (moduleState().destroyed) return nullptr;
    return app()->getConfigManager();
}

String fromWide(wchar_t const* text) {
    return zuvo::toStringObject(text, -1);
}

wchar_t* toWide(String const& text) {
    String const wide = zuvo::toWCharN(text);
    size_t const count = static_cast<size_t>(wide->getDataBytes()) / sizeof(wchar_t);
    // Plain array storage, so that either freeing function frees either kind.
    wchar_t* array = static_cast<wchar_t*>(::operator new[]((count + 1) * sizeof(wchar_t)));
    if (count > 0) std::memcpy(array, wide->getData(), count * sizeof(wchar_t));
    array[count] = L'\0';
    return array;
}

char* toNarrow(char const* bytes, size_t length) {
    char* array = static_cast<char*>(::operator new[](length + 1));
    if (length > 0) std::memcpy(array, bytes, length);
    array[length] = '\0';
    return array;
}

void freeArray(void* array) {
    if (array) ::operator delete[](array);
}

P<CWrappedParentWindow> wrapHost(wxWindow* host) {
    if (!host) return nullptr;
    return zuvo::newObj<CWrappedParentWindow>(host);
}

namespace {

// The services' text for the key in the user's language; the English default
// while the services have no locale.
String localText(char const* key, wchar_t const* defaultText) {
    String const fallback = zuvo::toStringObject(defaultText, -1);
    try {
        SModuleState& state = moduleState();
        if (state.destroyed || !state.app) return fallback;
        P<CLocale> locale = state.app->getLocale();
        if (locale) return locale->getLocalString(String(key), fallback);
    } catch (...) {
        // The box is shown with the default.
    }
    return fallback;
}

void showError(String const& text, wxWindow* host) {
    try {
        P<zuvo::gui::IMessageBoxFactory> factory = zuvo::gui::IMessageBoxFactory::getGlobalInstance();
        if (!factory) return;
        P<CWrappedParentWindow> owner = wrapHost(host);
        factory->doMessageBox(zuvo::TOptArg<zuvo::gui::IWindow>(owner.get()),
                              localText("qinet.exports.ErrorTitle", L"Error"), text,
                              zuvo::gui::IMessageBox::BoxTypeError, 0);
    } catch (...) {
        // Nothing may leave an exported function; a box that cannot be shown
        // is not shown.
    }
}

void showMessage(String const& description, wxWindow* host) {
    String text;
    try {
        text = localText("qinet.exports.ErrorText", L"An error occurred: %TEXT%")
                   .cloneReplace(String("%TEXT%"), description);
    } catch (...) {
        text = description;
    }
    showError(text, host);
}

} // namespace

void showException(zuvo::CException& error, wxWindow* host) {
    String description;
    try {
        description = error.getText();
    } catch (...) {
        description = zuvo::toCPStringObject(error.what(), -1);
    }
    showMessage(description, host);
}

void showException(std::exception& error, wxWindow* host) {
    String description;
    try {
        description = zuvo::toCPStringObject(error.what(), -1);
    } catch (...) {
        description = String("");
    }
    showMessage(description, host);
}

void showUnknownException(wxWindow* host) {
    try {
        showError(localText("qinet.exports.UnknownError", L"An unknown error occurred."), host);
    } catch (...) {
    }
}

} // namespace exports
} // namespace rar_izoz

using rar_izoz::CApp;
using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

extern "C" {

int qinet_Init(int) {
    ex::SModuleState& state = ex::moduleState();
    state.initCalled = true;
    ex::guardedVoid([&] { state.app = ex::app(); });
    return 1;
}

void qinet_Shutdown(wxWindow* parent) {
    ex::SModuleState& state = ex::moduleState();
    state.shutDownCalled = true;
    ex::guardedVoid([&] {
        if (state.shutdownMessageProcessor) {
            P<rar_izoz::CWrappedParentWindow> wrapper = ex::wrapHost(parent);
            P<rar_izoz::CMessageProcessor> processor = state.shutdownMessageProcessor;
            state.shutdownMessageProcessor = nullptr;
            processor->process(wrapper.get(), 0);
        }
        P<CApp> app = state.app ? state.app : ex::app();
        app->shutDown();
    }, parent);
}

void qinet_Destroy() {
    ex::SModuleState& state = ex::moduleState();
    ex::guardedVoid([&] {
        P<CApp> app = state.app ? state.app : ex::app();
        String const category("qinet");
        app->trace(category, String("Remarks"));
        app->trace(category, String("======="));
        if (!state.initCalled) app->trace(category, String("Not called: qinet_Init"));
        if (!state.shutDownCalled) {
            app->trace(category, String("Not called: qinet_Shutdown"));
            app->trace(category,
                       String("Without calling shutdown messages which should be shown at shutdown can't be shown"));
        }
        if (!state.startAllChecksCalled) app->trace(category, String("Not called: qinet_StartAllCheck"));
        if (!state.getProductRevisionCalled) app->trace(category, String("Not called: qinet_GetProductRevision"));
        if (!state.getProductDisplayVersionCalled) {
            app->trace(category, String("Not called: qinet_GetProductDisplayVersion"));
        }
        if (!state.getMenuItemsCountCalled) app->trace(category, String("Not called: qinet_GetMenuItemsCount"));
        // The menus hold the services' objects: they go first.
        state.menus = nullptr;
        state.destroyed = true;
        app->destroy();
    });
}

void qinet_SetOnCloseApplicationCallback(void (*callback)(void*), void* data) {
    ex::guardedVoid([&] {
        if (P<CConfigManager> config = ex::configuration()) config->setOnCloseApplicationCallback(callback, data);
    });
}

void qinet_SetOption(int option, int on) {
    ex::guardedVoid([&] {
        P<CConfigManager> config = ex::configuration();
        if (!config) return;
        long const current = config->getOptions();
        long const next = on == 1 ? (current | option) : (current & ~static_cast<long>(option));
        // The menus read option 1 when they are built: switching it on from
        // nothing builds them afresh on the next query.
        if (next == 1) ex::moduleState().menus = nullptr;
        config->setOptions(next);
    });
}

void qinet_FreeString(void* text) {
    ex::freeArray(text);
}

void qinet_FreeWideString(void* text) {
    ex::freeArray(text);
}

} // extern "C"
