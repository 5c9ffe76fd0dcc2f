#include "rar_izoz/channels/ChannelManager.h"

#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateChannel.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

String const CChannelManager::UpdateChannelID("-updates-");
String const CChannelManager::UpgradeChannelID("-upgrades-");
String const CChannelManager::QlynewsInfoChannelID("qlynews");

CChannelManager::CChannelManager(CConfigManager* config, CLocale* locale)
    : m_config(config), m_locale(locale), m_loaded(false) {}

CChannelManager::~CChannelManager() {
    for (P<CChannel>& channel : m_channels) channel = nullptr;
    m_channels.clear();
    m_locale = nullptr;
    m_config = nullptr;
}

void CChannelManager::loadChannels() {
    m_loaded = true;
    P<zuvo::IValueStore> store = m_config ? m_config->getValueStore() : nullptr;
    if (!store) return;
    for (int n = 0;; ++n) {
        String const key(String("InfoChannelID_")->cloneAppend(*zuvo::CInt::toString(n)));
        String const id = store->loadString(key, String(), nullptr);
        if (id->isEmpty()) break;
        addChannel(id);
    }
}

void CChannelManager::addChannel(String const& id) {
    CApp::_trace(String("CChannelManager"), String(String("Add channel: ")->cloneAppend(*id)));
    P<CChannel> channel;
    if (id == UpdateChannelID) {
        channel = zuvo::newObj<CUpdateChannel>(m_config.get(), m_locale.get());
    } else if (id == UpgradeChannelID) {
        channel = zuvo::newObj<CUpgradeChannel>(m_config.get(), m_locale.get());
    } else {
        channel = zuvo::newObj<CInfoChannel>(m_config.get(), m_locale.get());
    }
    channel->setID(id);
    m_channels.push_back(channel);
}

P<CChannel> CChannelManager::findChannelByID(String const& id) const {
    for (P<CChannel> const& channel : m_channels) {
        if (channel->getID() == id) return channel;
    }
    return nullptr;
}

P<CChannel> CChannelManager::getChannel(int index) const {
    if (index < 0 || index >= getChannelCount()) return nullptr;
    return m_channels[static_cast<size_t>(index)];
}

int CChannelManager::getChannelCount() const {
    return static_cast<int>(m_channels.size());
}

bool CChannelManager::hasLoaded() const {
    return m_loaded;
}

bool CChannelManager::hasChannels() const {
    return !m_channels.empty();
}

bool CChannelManager::hasUnconfiguredChannels() const {
    for (P<CChannel> const& channel : m_channels) {
        if (!channel->isEnabledSetExplicitly()) return true;
    }
    return false;
}

bool CChannelManager::hasEnabledChannel() const {
    for (P<CChannel> const& channel : m_channels) {
        if (channel->isEnabled()) return true;
    }
    return false;
}

bool CChannelManager::hasEnabledUpdateChannel() const {
    for (P<CChannel> const& channel : m_channels) {
        if (channel->getType() == CChannel::ChannelTypeUpdate && channel->isEnabled()) return true;
    }
    return false;
}

String CChannelManager::getChannelStateString() const {
    String state("");
    for (P<CChannel> const& channel : m_channels) {
        String const id = channel->getID();
        bool const enabled = channel->isEnabled();
        bool const explicitly = channel->isEnabledSetExplicitly();
        if (!state->isEmpty()) state = state->cloneAppend(";");
        state = state->cloneAppend(*id);
        state = state->cloneAppend("=");
        state = state->cloneAppend(!explicitly ? "-" : enabled ? "on" : "off");
    }
    return state;
}

P<CConfigManager> CChannelManager::getConfigManager() const {
    return m_config;
}

} // namespace rar_izoz
