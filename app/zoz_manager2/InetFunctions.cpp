#include "zoz_manager2/InetFunctions.h"

namespace zoz_manager2 {

namespace {

SInetFunctions& table() {
    static SInetFunctions functions = libraryInetFunctions();
    return functions;
}

} // namespace

SInetFunctions const& libraryInetFunctions() {
    static SInetFunctions const exports = {
        &::qinet_Init,
        &::qinet_Shutdown,
        &::qinet_Destroy,
        &::qinet_SetOnCloseApplicationCallback,
        &::qinet_SetOption,
        &::qinet_FreeString,
        &::qinet_FreeWideString,
        &::qinet_SetProductID,
        &::qinet_SetProductName,
        &::qinet_SetProductEdition,
        &::qinet_SetProductVersion,
        &::qinet_SetProductLang,
        &::qinet_SetFile,
        &::qinet_SetUserFile,
        &::qinet_SetProductFile,
        &::qinet_SetBaseFolder,
        &::qinet_SetValueStore,
        &::qinet_SetUserValueStore,
        &::qinet_SetSystemValueStore,
        &::qinet_StartAllChecks,
        &::qinet_StartManualUpdateCheckFlags,
        &::qinet_CanContactSupport,
        &::qinet_GetProductDisplayVersion,
        &::qinet_ChannelsGetCount,
        &::qinet_ChannelsGetID,
        &::qinet_ChannelsGetName,
        &::qinet_ChannelsGetDescription,
        &::qinet_ChannelsGetHint,
        &::qinet_ChannelsGetEnabled,
        &::qinet_ChannelsEnable,
        &::qinet_ChannelsSettingsAllowed,
        &::qinet_StartInfoChannelsConfig,
        &::qinet_GetMenuItemsCount,
        &::qinet_GetMenuItemsID,
        &::qinet_GetMenuItemsText,
        &::qinet_ProcessMenuItem,
        &::qinet_MakeLinkTargetURL,
    };
    return exports;
}

SInetFunctions const& inetFunctions() {
    return table();
}

void setInetFunctions(SInetFunctions const& functions) {
    table() = functions;
}

} // namespace zoz_manager2
