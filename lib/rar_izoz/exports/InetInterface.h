// The exported function interface of the internet services: what a host
// program calls to set the services up with its product and settings, run
// their checks, fill its menus, list the news channels, make link-target
// addresses and shut the services down.
//
// Strings go in as zero-terminated wide texts, which are copied during the
// call. Strings come out as new arrays: the caller frees a wide one with
// qinet_FreeWideString and a narrow one with qinet_FreeString (either frees
// either kind). Truth values are 1 and 0. No exception leaves a function: an
// error shows one error box and the function answers 0 or null.
#ifndef RAR_IZOZ_INETINTERFACE_H
#define RAR_IZOZ_INETINTERFACE_H

#include "zuvo/core/Object.h"

class wxWindow;

namespace zuvo {
class CURI;
class IValueStore;
} // namespace zuvo

extern "C" {

// ---------------------------------------------------------------- life cycle
// Always 1; the argument is not read.
ZUVO_API int qinet_Init(int reserved);
// Shows the messages kept for shut-down over the window (may be null).
ZUVO_API void qinet_Shutdown(wxWindow* parent);
ZUVO_API void qinet_Destroy();
// Keeps the function and its data with the configuration. The services never
// call it: the results of the checks and commands tell the host to close.
ZUVO_API void qinet_SetOnCloseApplicationCallback(void (*callback)(void*), void* data);
// Switches the option bits on (on == 1) or off.
ZUVO_API void qinet_SetOption(int option, int on);
// Free a returned array; null is ignored.
ZUVO_API void qinet_FreeString(void* text);
ZUVO_API void qinet_FreeWideString(void* text);

// ---------------------------------------------------------------- product and settings
ZUVO_API void qinet_SetProductID(wchar_t const* id);
ZUVO_API void qinet_SetProductName(wchar_t const* name);
ZUVO_API void qinet_SetProductEdition(wchar_t const* edition);
ZUVO_API void qinet_SetProductVersion(wchar_t const* version);
ZUVO_API void qinet_SetProductLang(wchar_t const* language);
// Sets a named product parameter; the same name again replaces its value.
ZUVO_API void qinet_addParam(wchar_t const* name, wchar_t const* value);
// Native paths of the XML settings files: the local, the user's and the product's.
ZUVO_API void qinet_SetFile(wchar_t const* path);
ZUVO_API void qinet_SetUserFile(wchar_t const* path);
ZUVO_API void qinet_SetProductFile(wchar_t const* path);
// The folder of the product files; its "product.xml" is the product store
// unless one was given.
ZUVO_API void qinet_SetBaseFolder(wchar_t const* folder);

// ---------------------------------------------------------------- checks
// The host's window (may be null) is the parent of every window they open.
// Starts the services, then checks the channels that are due: shows what is
// meant for now, keeps what is meant for shut-down. 0 go on; 1 the host must
// end now; 3 an internal update failed; 7 the host must close or restart.
ZUVO_API int qinet_StartAllChecks(wxWindow* host);
// The update check the user started; the flags are or-ed with 113.
// 0 go on; 1 the host must close.
ZUVO_API int qinet_StartManualUpdateCheckFlags(wxWindow* host, int flags);
// The same with the flags 113.
ZUVO_API int qinet_StartManualUpdateCheck(wxWindow* host);
// The upgrade check the user started; always 0.
ZUVO_API int qinet_StartManualUpgradeCheckFlags(wxWindow* host, int flags);
ZUVO_API int qinet_StartManualUpgradeCheck(wxWindow* host);
// 8 the support may be contacted; 1 not, and the host must close; 9 not, and
// the host goes on.
ZUVO_API int qinet_CanContactSupport(wxWindow* host);

// ---------------------------------------------------------------- version
// The version text, with the update revision when there is one; a new array.
ZUVO_API wchar_t* qinet_GetProductDisplayVersion(wchar_t const* version);
// The installed update revision of the product version; 0 for none.
ZUVO_API int qinet_GetProductRevision();
// Asks the update service, silently and without the set-up, whether the
// product has a newer version: the address of its update page as a new narrow
// array, or null.
ZUVO_API char* qinet_NewVersionAvailableURL(wchar_t const* productID, wchar_t const* version,
                                            wchar_t const* edition, wchar_t const* language);

// ---------------------------------------------------------------- diagnostics
// Opens the window a command such as "show CStatusWindow" names, modally and
// without data; always -1.
ZUVO_API int qinet_StartInternal(wchar_t const* command);

// ---------------------------------------------------------------- channels
ZUVO_API int qinet_ChannelsGetCount();
// New arrays; null for an id no channel has.
ZUVO_API wchar_t* qinet_ChannelsGetID(int index);
ZUVO_API wchar_t* qinet_ChannelsGetName(wchar_t const* id);
ZUVO_API wchar_t* qinet_ChannelsGetDescription(wchar_t const* id);
ZUVO_API wchar_t* qinet_ChannelsGetHint(wchar_t const* id);
ZUVO_API int qinet_ChannelsGetEnabled(wchar_t const* id);
ZUVO_API void qinet_ChannelsEnable(wchar_t const* id, int enable);
ZUVO_API int qinet_ChannelsSettingsAllowed(wchar_t const* id);
// The channel settings dialog, modal over the host window.
ZUVO_API void qinet_StartInfoChannelsConfig(wxWindow* host);

// ---------------------------------------------------------------- menus
// Menu types: 0 settings, 1 the maker's account, 2 help.
ZUVO_API int qinet_GetMenuItemsCount(int menuType);
// The index must lie below the count; 0 for a separator.
ZUVO_API int qinet_GetMenuItemsID(int menuType, int index);
// A new array; an empty one for a separator.
ZUVO_API wchar_t* qinet_GetMenuItemsText(int menuType, int index);
// 0 done; 1 the host must close; 3 a command the services do not have.
ZUVO_API int qinet_ProcessMenuItem(wxWindow* host, int command);

// ---------------------------------------------------------------- link targets
// The address of a link target for the product data (null or empty values are
// left out; a null extra text adds nothing); a new narrow array.
ZUVO_API char* qinet_MakeLinkTargetURL(wchar_t const* target, wchar_t const* productID, wchar_t const* version,
                                       wchar_t const* edition, wchar_t const* language, wchar_t const* extra);
// Opens that address in the web browser; always 0.
ZUVO_API int qinet_OpenLinkTargetInBrowser(wchar_t const* target, wchar_t const* productID, wchar_t const* version,
                                           wchar_t const* edition, wchar_t const* language, wchar_t const* extra);

} // extern "C"

// Open settings stores with their URIs (a null store sets none). These take
// framework types and keep C++ linkage.
ZUVO_API void qinet_SetValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri);
ZUVO_API void qinet_SetUserValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri);
ZUVO_API void qinet_SetSystemValueStore(zuvo::IValueStore* store, zuvo::CURI const& uri);

#endif
