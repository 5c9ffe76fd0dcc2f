// What the exported functions share: their module state, the conversion of
// strings across the boundary and the guard that turns an exception into an
// error box. Inside the library only.
#ifndef RAR_IZOZ_EXPORTS_EXPORTFRAME_H
#define RAR_IZOZ_EXPORTS_EXPORTFRAME_H

#include <exception>
#include <utility>

#include "zuvo/core/Exception.h"
#include "zuvo/core/String.h"

class wxWindow;

namespace rar_izoz {

class CApp;
class CConfigManager;
class CMessageProcessor;
class CWrappedParentWindow;

namespace exports {

// One per process, used from the host's GUI thread only.
struct SModuleState {
    // The application object as qinet_Init recorded it.
    zuvo::P<CApp> app;
    // The messages that are due when the host shuts down.
    zuvo::P<CMessageProcessor> shutdownMessageProcessor;
    // The menus, built on the first menu query (a menu manager).
    zuvo::P<zuvo::CObject> menus;
    // Set by the tracked functions; only qinet_Destroy reads them.
    bool initCalled = false;
    bool shutDownCalled = false;
    bool startAllChecksCalled = false;
    bool getProductRevisionCalled = false;
    bool getProductDisplayVersionCalled = false;
    bool getMenuItemsCountCalled = false;
    // qinet_Destroy ran: the services' objects are gone.
    bool destroyed = false;
};

SModuleState& moduleState();

// The services' application object (made on first use).
zuvo::P<CApp> app();
// Its configuration; null once the services were destroyed.
zuvo::P<CConfigManager> configuration();

// A caller's text; null gives the null string.
zuvo::String fromWide(wchar_t const* text);
// A new wchar_t array with the text and its terminator (freed by
// qinet_FreeWideString).
wchar_t* toWide(zuvo::String const& text);
// A new char array with the bytes and a terminator (freed by qinet_FreeString).
char* toNarrow(char const* bytes, size_t length);
// Frees what toWide and toNarrow made; null is ignored.
void freeArray(void* array);

inline int BOOLResult(bool value) {
    return value ? 1 : 0;
}
inline int BOOLResult(int value) {
    return value;
}

// The host's window as the parent of the services' dialogs; null for none.
zuvo::P<CWrappedParentWindow> wrapHost(wxWindow* host);

// The error boxes of the guard, OK only, in the user's language: caption
// "Error", the exception's text in "An error occurred: %TEXT%". Shown over
// the host's window when the exported function was given one.
void showException(zuvo::CException& error, wxWindow* host = nullptr);
void showException(std::exception& error, wxWindow* host = nullptr);
void showUnknownException(wxWindow* host = nullptr);

// Runs the work; an exception shows one error box (over the host's window,
// when given) and the neutral answer is returned instead.
template <class R, class F> R guarded(R neutral, F&& work, wxWindow* host = nullptr) noexcept {
    try {
        return std::forward<F>(work)();
    } catch (zuvo::CException& error) {
        showException(error, host);
    } catch (std::exception& error) {
        showException(error, host);
    } catch (...) {
        showUnknownException(host);
    }
    return neutral;
}

template <class F> void guardedVoid(F&& work, wxWindow* host = nullptr) noexcept {
    try {
        std::forward<F>(work)();
    } catch (zuvo::CException& error) {
        showException(error, host);
    } catch (std::exception& error) {
        showException(error, host);
    } catch (...) {
        showUnknownException(host);
    }
}

} // namespace exports
} // namespace rar_izoz

#endif
