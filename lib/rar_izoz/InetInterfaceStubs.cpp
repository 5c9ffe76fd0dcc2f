// Stand-ins for the exported functions until the internet services exist: they
// keep nothing and answer as services with nothing to offer would. Init
// answers 1, counts and flags 0, the checks and menu commands "nothing done"
// (3), the support query "not now, go on" (9), the manual update check "go
// on" (0); every string is a new empty array, the display version a copy of
// the given text.
#include "rar_izoz/InetInterface.h"

#include <cwchar>

namespace {

wchar_t* newWideString(wchar_t const* text) {
    size_t const length = text ? std::wcslen(text) : 0;
    wchar_t* copy = new wchar_t[length + 1];
    if (length > 0) std::wmemcpy(copy, text, length);
    copy[length] = L'\0';
    return copy;
}

char* newEmptyString() {
    char* text = new char[1];
    text[0] = '\0';
    return text;
}

} // namespace

extern "C" {

int qinet_Init(int) {
    return 1;
}

void qinet_Shutdown(wxWindow*) {}

void qinet_Destroy() {}

void qinet_SetOnCloseApplicationCallback(void (*)(void*), void*) {}

void qinet_SetOption(int, int) {}

void qinet_FreeString(void* text) {
    delete[] static_cast<char*>(text);
}

void qinet_FreeWideString(void* text) {
    delete[] static_cast<wchar_t*>(text);
}

void qinet_SetProductID(wchar_t const*) {}

void qinet_SetProductName(wchar_t const*) {}

void qinet_SetProductEdition(wchar_t const*) {}

void qinet_SetProductVersion(wchar_t const*) {}

void qinet_SetProductLang(wchar_t const*) {}

void qinet_SetFile(wchar_t const*) {}

void qinet_SetUserFile(wchar_t const*) {}

void qinet_SetProductFile(wchar_t const*) {}

void qinet_SetBaseFolder(wchar_t const*) {}

int qinet_StartAllChecks(wxWindow*) {
    return 3;
}

int qinet_StartManualUpdateCheckFlags(wxWindow*, int) {
    return 0;
}

int qinet_CanContactSupport(wxWindow*) {
    return 9;
}

wchar_t* qinet_GetProductDisplayVersion(wchar_t const* version) {
    return newWideString(version);
}

int qinet_ChannelsGetCount() {
    return 0;
}

wchar_t* qinet_ChannelsGetID(int) {
    return newWideString(nullptr);
}

wchar_t* qinet_ChannelsGetName(wchar_t const*) {
    return newWideString(nullptr);
}

wchar_t* qinet_ChannelsGetDescription(wchar_t const*) {
    return newWideString(nullptr);
}

wchar_t* qinet_ChannelsGetHint(wchar_t const*) {
    return newWideString(nullptr);
}

int qinet_ChannelsGetEnabled(wchar_t const*) {
    return 0;
}

void qinet_ChannelsEnable(wchar_t const*, int) {}

int qinet_ChannelsSettingsAllowed(wchar_t const*) {
    return 0;
}

void qinet_StartInfoChannelsConfig(wxWindow*) {}

int qinet_GetMenuItemsCount(int) {
    return 0;
}

int qinet_GetMenuItemsID(int, int) {
    return 0;
}

wchar_t* qinet_GetMenuItemsText(int, int) {
    return newWideString(nullptr);
}

int qinet_ProcessMenuItem(wxWindow*, int) {
    return 3;
}

char* qinet_MakeLinkTargetURL(wchar_t const*, wchar_t const*, wchar_t const*, wchar_t const*, wchar_t const*,
                              wchar_t const*) {
    return newEmptyString();
}

} // extern "C"

void qinet_SetValueStore(zuvo::IValueStore*, zuvo::CURI const&) {}

void qinet_SetUserValueStore(zuvo::IValueStore*, zuvo::CURI const&) {}

void qinet_SetSystemValueStore(zuvo::IValueStore*, zuvo::CURI const&) {}
