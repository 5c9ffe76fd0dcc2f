#include "recorder.h"

#include <cstring>
#include <cwchar>

#include <wx/string.h>

#include "zuvo/core/URI.h"

namespace inettest {

namespace {

Recorder* g_recorder = nullptr;

void note(std::string call) {
    recorder().journal.push_back(std::move(call));
}

std::string ptr(void const* p) {
    if (!p) return "null";
    if (p == host()) return "host";
    return "ptr";
}

int result(char const* name) {
    auto it = recorder().results.find(name);
    return it == recorder().results.end() ? 0 : it->second;
}

wchar_t* text(char const* name) {
    auto it = recorder().texts.find(name);
    if (it == recorder().texts.end()) return nullptr;
    wchar_t* copy = new wchar_t[it->second.size() + 1];
    std::wmemcpy(copy, it->second.c_str(), it->second.size() + 1);
    recorder().outstanding[copy] = true;
    return copy;
}

void freeString(void* p) {
    if (!p) return;
    auto it = recorder().outstanding.find(p);
    if (it == recorder().outstanding.end()) {
        ++recorder().badFrees;
        return;
    }
    if (it->second) {
        delete[] static_cast<wchar_t*>(p);
    } else {
        delete[] static_cast<char*>(p);
    }
    recorder().outstanding.erase(it);
    note("free");
}

int rInit(int a) {
    note("qinet_Init " + std::to_string(a));
    return 1;
}
void rShutdown(wxWindow* w) {
    note("qinet_Shutdown " + ptr(w));
}
void rDestroy() {
    note("qinet_Destroy");
}
void rSetOnClose(void (*callback)(void*), void* data) {
    note("qinet_SetOnCloseApplicationCallback");
    recorder().closeCallback = callback;
    recorder().closeData = data;
}
void rSetOption(int option, int on) {
    note("qinet_SetOption " + std::to_string(option) + " " + std::to_string(on));
}
void rFreeString(void* p) {
    freeString(p);
}
void rFreeWideString(void* p) {
    freeString(p);
}

#define RECORD_TEXT_SETTER(name) \
    void r##name(wchar_t const* value) { note(std::string(#name) + " " + narrow(value)); }
RECORD_TEXT_SETTER(qinet_SetProductID)
RECORD_TEXT_SETTER(qinet_SetProductName)
RECORD_TEXT_SETTER(qinet_SetProductEdition)
RECORD_TEXT_SETTER(qinet_SetProductVersion)
RECORD_TEXT_SETTER(qinet_SetProductLang)
RECORD_TEXT_SETTER(qinet_SetFile)
RECORD_TEXT_SETTER(qinet_SetUserFile)
RECORD_TEXT_SETTER(qinet_SetProductFile)
RECORD_TEXT_SETTER(qinet_SetBaseFolder)
#undef RECORD_TEXT_SETTER

std::string store(char const* name, zuvo::IValueStore* store, zuvo::CURI const& uri) {
    zuvo::String bytes = zuvo::toUTF8N(uri.toString());
    return std::string(name) + " " + ptr(store) + " " +
           std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}
void rSetValueStore(zuvo::IValueStore* s, zuvo::CURI const& uri) {
    note(store("qinet_SetValueStore", s, uri));
}
void rSetUserValueStore(zuvo::IValueStore* s, zuvo::CURI const& uri) {
    note(store("qinet_SetUserValueStore", s, uri));
}
void rSetSystemValueStore(zuvo::IValueStore* s, zuvo::CURI const& uri) {
    note(store("qinet_SetSystemValueStore", s, uri));
}

int rStartAllChecks(wxWindow* w) {
    note("qinet_StartAllChecks " + ptr(w));
    return result("qinet_StartAllChecks");
}
int rStartManualUpdateCheckFlags(wxWindow* w, int flags) {
    note("qinet_StartManualUpdateCheckFlags " + ptr(w) + " " + std::to_string(flags));
    return result("qinet_StartManualUpdateCheckFlags");
}
int rCanContactSupport(wxWindow* w) {
    note("qinet_CanContactSupport " + ptr(w));
    return result("qinet_CanContactSupport");
}
wchar_t* rGetProductDisplayVersion(wchar_t const* version) {
    note("qinet_GetProductDisplayVersion " + narrow(version));
    return text("qinet_GetProductDisplayVersion");
}
int rChannelsGetCount() {
    note("qinet_ChannelsGetCount");
    return result("qinet_ChannelsGetCount");
}
wchar_t* rChannelsGetID(int index) {
    note("qinet_ChannelsGetID " + std::to_string(index));
    return text("qinet_ChannelsGetID");
}
wchar_t* rChannelsGetName(wchar_t const* id) {
    note("qinet_ChannelsGetName " + narrow(id));
    return text("qinet_ChannelsGetName");
}
wchar_t* rChannelsGetDescription(wchar_t const* id) {
    note("qinet_ChannelsGetDescription " + narrow(id));
    return text("qinet_ChannelsGetDescription");
}
wchar_t* rChannelsGetHint(wchar_t const* id) {
    note("qinet_ChannelsGetHint " + narrow(id));
    return text("qinet_ChannelsGetHint");
}
int rChannelsGetEnabled(wchar_t const* id) {
    note("qinet_ChannelsGetEnabled " + narrow(id));
    return result("qinet_ChannelsGetEnabled");
}
void rChannelsEnable(wchar_t const* id, int enable) {
    note("qinet_ChannelsEnable " + narrow(id) + " " + std::to_string(enable));
}
int rChannelsSettingsAllowed(wchar_t const* id) {
    note("qinet_ChannelsSettingsAllowed " + narrow(id));
    return result("qinet_ChannelsSettingsAllowed");
}
void rStartInfoChannelsConfig(wxWindow* w) {
    note("qinet_StartInfoChannelsConfig " + ptr(w));
}
int rGetMenuItemsCount(int type) {
    note("qinet_GetMenuItemsCount " + std::to_string(type));
    return result("qinet_GetMenuItemsCount") + type;
}
int rGetMenuItemsID(int type, int index) {
    note("qinet_GetMenuItemsID " + std::to_string(type) + " " + std::to_string(index));
    return 1000 * type + index;
}
wchar_t* rGetMenuItemsText(int type, int index) {
    note("qinet_GetMenuItemsText " + std::to_string(type) + " " + std::to_string(index));
    return text("qinet_GetMenuItemsText");
}
int rProcessMenuItem(wxWindow* w, int command) {
    note("qinet_ProcessMenuItem " + ptr(w) + " " + std::to_string(command));
    return result("qinet_ProcessMenuItem");
}
char* rMakeLinkTargetURL(wchar_t const* target, wchar_t const* id, wchar_t const* version, wchar_t const* edition,
                         wchar_t const* language, wchar_t const* extra) {
    note("qinet_MakeLinkTargetURL " + narrow(target) + " " + narrow(id) + " " + narrow(version) + " [" +
         narrow(edition) + "] " + narrow(language) + " " + (extra ? narrow(extra) : "<null>"));
    std::string const address = "https://links.example/" + narrow(target) + "?p=" + narrow(id);
    char* copy = new char[address.size() + 1];
    std::memcpy(copy, address.c_str(), address.size() + 1);
    recorder().outstanding[copy] = false;
    return copy;
}

} // namespace

Recorder& recorder() {
    return *g_recorder;
}

void installRecorder() {
    delete g_recorder;
    g_recorder = new Recorder;
    zoz_manager2::SInetFunctions const table = {
        &rInit,
        &rShutdown,
        &rDestroy,
        &rSetOnClose,
        &rSetOption,
        &rFreeString,
        &rFreeWideString,
        &rqinet_SetProductID,
        &rqinet_SetProductName,
        &rqinet_SetProductEdition,
        &rqinet_SetProductVersion,
        &rqinet_SetProductLang,
        &rqinet_SetFile,
        &rqinet_SetUserFile,
        &rqinet_SetProductFile,
        &rqinet_SetBaseFolder,
        &rSetValueStore,
        &rSetUserValueStore,
        &rSetSystemValueStore,
        &rStartAllChecks,
        &rStartManualUpdateCheckFlags,
        &rCanContactSupport,
        &rGetProductDisplayVersion,
        &rChannelsGetCount,
        &rChannelsGetID,
        &rChannelsGetName,
        &rChannelsGetDescription,
        &rChannelsGetHint,
        &rChannelsGetEnabled,
        &rChannelsEnable,
        &rChannelsSettingsAllowed,
        &rStartInfoChannelsConfig,
        &rGetMenuItemsCount,
        &rGetMenuItemsID,
        &rGetMenuItemsText,
        &rProcessMenuItem,
        &rMakeLinkTargetURL,
    };
    zoz_manager2::setInetFunctions(table);
}

void removeRecorder() {
    zoz_manager2::setInetFunctions(zoz_manager2::libraryInetFunctions());
    delete g_recorder;
    g_recorder = nullptr;
}

wxWindow* host() {
    static int marker;
    return reinterpret_cast<wxWindow*>(&marker);
}

std::string narrow(wchar_t const* text) {
    if (!text) return "<null>";
    return std::string(wxString(text).utf8_str());
}

} // namespace inettest
