// The channels of the services: listed, described and switched by the host,
// and the services' own channel settings dialog.
#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/MyGUIBuilder.h"
#include "rar_izoz/exports/ExportFrame.h"
#include "rar_izoz/exports/InetInterface.h"
#include "rar_izoz/gui/ChannelSettingsDialog.h"
#include "rar_izoz/gui/WrappedParentWindow.h"

using rar_izoz::CApp;
using rar_izoz::CChannel;
using rar_izoz::CChannelManager;
using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;
namespace ex = rar_izoz::exports;

namespace {

// The channel set, loaded after the locale so that the channels get its
// texts; null once the services were destroyed.
P<CChannelManager> channels() {
    if (!ex::configuration()) return nullptr;
    P<CApp> app = ex::app();
    app->getLocale();
    return app->getChannelManager();
}

P<CChannel> findChannel(wchar_t const* id) {
    String const key = ex::fromWide(id);
    P<CChannelManager> set = channels();
    if (!set || key->isNull()) return nullptr;
    return set->findChannelByID(key);
}

typedef String (CChannel::*TextGetter)() const;

wchar_t* channelText(wchar_t const* id, TextGetter getter) {
    return ex::guarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        P<CChannel> channel = findChannel(id);
        if (!channel) return nullptr;
        return ex::toWide(rar_izoz::CMyGUIBuilder::replaceFields((channel.get()->*getter)()));
    });
}

} // namespace

extern "C" {

int qinet_ChannelsGetCount() {
    return ex::guarded(0, [] {
        P<CChannelManager> set = channels();
        return set ? set->getChannelCount() : 0;
    });
}

wchar_t* qinet_ChannelsGetID(int index) {
    return ex::guarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        P<CChannelManager> set = channels();
        if (!set || index < 0 || index >= set->getChannelCount()) return nullptr;
        P<CChannel> channel = set->getChannel(index);
        return channel ? ex::toWide(channel->getID()) : nullptr;
    });
}

wchar_t* qinet_ChannelsGetName(wchar_t const* id) {
    return channelText(id, &CChannel::getName);
}

wchar_t* qinet_ChannelsGetDescription(wchar_t const* id) {
    return channelText(id, &CChannel::getDescription);
}

wchar_t* qinet_ChannelsGetHint(wchar_t const* id) {
    return channelText(id, &CChannel::getHint);
}

int qinet_ChannelsGetEnabled(wchar_t const* id) {
    return ex::guarded(0, [&] {
        P<CChannel> channel = findChannel(id);
        return channel ? ex::BOOLResult(channel->isEnabled()) : 0;
    });
}

void qinet_ChannelsEnable(wchar_t const* id, int enable) {
    ex::guardedVoid([&] {
        if (P<CChannel> channel = findChannel(id)) channel->setEnabled(enable == 1);
    });
}

int qinet_ChannelsSettingsAllowed(wchar_t const* id) {
    return ex::guarded(0, [&] {
        P<CConfigManager> config = ex::configuration();
        if (!config || !config->loadChannelSettingsAllowed()) return 0;
        P<CChannel> channel = findChannel(id);
        return channel ? ex::BOOLResult(channel->settingsAllowed()) : 0;
    });
}

void qinet_StartInfoChannelsConfig(wxWindow* host) {
    ex::guardedVoid([&] {
        if (!ex::configuration()) return;
        P<rar_izoz::CWrappedParentWindow> wrapper = ex::wrapHost(host);
        P<CApp> app = ex::app();
        P<rar_izoz::CLocale> locale = app->getLocale();
        P<CConfigManager> config = app->getConfigManager();
        P<CChannelManager> set = app->getChannelManager();
        P<rar_izoz::CChannelSettingsDialog> dialog =
            zuvo::newObj<rar_izoz::CChannelSettingsDialog>(set.get(), config.get(), locale.get(),
                                                           zuvo::TOptArg<zuvo::gui::IWindow>(wrapper.get()));
        dialog->doModal();
        dialog = nullptr;
        wrapper = nullptr;
    }, host);
}

} // extern "C"
