#include "rar_izoz/channels/Channel.h"

#include <climits>

#include "rar_izoz/channels/Message.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "zuvo/services/TimeManager.h"

namespace rar_izoz {

using zuvo::IValueStore;
using zuvo::P;
using zuvo::String;

namespace {

char const* const ValueSettings = "settings";
char const* const ValueEnabled = "Enabled";
char const* const ValueLastTime = "LastTime";
char const* const ValueDelayDays = "DelayDays";
char const* const ValueRunOnce = "runOnce";
char const* const ValueLastMsg = "LastMsg";
char const* const SubStoreBlocked = "blocked";

int const MinDelayDays = 1;
int const MaxDelayDays = 60;
long long const MillisPerDay = 86400000LL;

// The sub-store and, unless `nested` is empty, the one inside it; flags 1
// open, 2 also create.
P<IValueStore> openPath(P<IValueStore> const& store, String const& subStore, String const& nested, int flags) {
    if (!store) return nullptr;
    P<IValueStore> channel = store->openSubStore(subStore, flags);
    if (!channel || nested->isEmpty()) return channel;
    return channel->openSubStore(nested, flags);
}

} // namespace

CChannel::CChannel(CConfigManager* configuration, CLocale* locale)
    : m_configuration(configuration), m_locale(locale) {}

CChannel::~CChannel() {
    m_hint = String();
    m_description = String();
    m_name = String();
    m_url = String();
    m_id = String();
    m_locale = nullptr;
    m_configuration = nullptr;
}

// ---------------------------------------------------------------- identity and texts

String CChannel::getID() const {
    return m_id;
}

void CChannel::setID(String const& id) {
    m_id = id;
}

String CChannel::getName() const {
    return m_name;
}

void CChannel::setName(String const& name) {
    m_name = name;
}

String CChannel::getDescription() const {
    return m_description;
}

void CChannel::setDescription(String const& description) {
    m_description = description;
}

String CChannel::getHint() const {
    return m_hint;
}

void CChannel::setHint(String const& hint) {
    m_hint = hint;
}

void CChannel::setURL(String const& url) {
    m_url = url;
}

String CChannel::getURL() const {
    return m_url;
}

String CChannel::getCheckURL(CConfigManager*) {
    return getChannelURL();
}

String CChannel::getDisplayName() const {
    return m_id;
}

P<CConfigManager> CChannel::getConfigManager() const {
    return m_configuration;
}

P<CLocale> CChannel::getLocale() const {
    return m_locale;
}

// ---------------------------------------------------------------- stored state

bool CChannel::settingsAllowed() {
    return loadChannelInt(m_id, String(ValueSettings), 1) != 0;
}

bool CChannel::isEnabled() {
    return loadChannelUserInt(m_id, String(ValueEnabled), 1) != 0;
}

bool CChannel::isEnabledSetExplicitly() {
    return loadChannelUserInt(m_id, String(ValueEnabled), -1) != -1;
}

bool CChannel::setEnabled(bool on) {
    return storeChannelUserInt(m_id, String(ValueEnabled), on ? 1 : 0);
}

long long CChannel::loadLastTime() {
    return loadChannelUserInt64(m_id, String(ValueLastTime), -1);
}

bool CChannel::storeLastTime(long long millis) {
    return storeChannelUserInt64(m_id, String(ValueLastTime), millis);
}

int CChannel::loadDelayDays() {
    int days = loadChannelUserInt(m_id, String(ValueDelayDays), -1);
    if (days == -1) days = getDefaultDelayDays();
    if (days < MinDelayDays) return MinDelayDays;
    if (days > MaxDelayDays) return MaxDelayDays;
    return days;
}

bool CChannel::storeDelayDays(int days) {
    return storeChannelUserInt(m_id, String(ValueDelayDays), days);
}

bool CChannel::isDelayExpired() {
    long long const last = loadLastTime();
    if (last < 0) return true;
    long long const delay = static_cast<long long>(loadDelayDays()) * MillisPerDay;
    long long const now = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    // A last time so far ahead that the sum would not fit is never reached.
    if (last > LLONG_MAX - delay) return false;
    return now > last + delay;
}

bool CChannel::loadRunOnce() {
    if (loadChannelUserInt(m_id, String(ValueRunOnce), 0) == 1) return true;
    if (!m_configuration) return false;
    return m_configuration->hasParam(String(m_id->cloneAppend(":runOnce")));
}

void CChannel::storeRunOnce(bool on) {
    storeChannelUserInt(m_id, String(ValueRunOnce), on ? 1 : 0);
}

int CChannel::loadPrevInfoNumber() {
    return loadChannelUserInt(m_id, String(ValueLastMsg), -1);
}

bool CChannel::storePrevInfoNumber(int number) {
    return storeChannelUserInt(m_id, String(ValueLastMsg), number);
}

bool CChannel::isMessageBlocked(CMessage* message) {
    if (!message) return false;
    P<IValueStore> blocked = openChannelUserStore(m_id, String(SubStoreBlocked));
    if (!blocked) return false;
    return blocked->loadInt(message->getUniqueID(), 0, nullptr) == 1;
}

void CChannel::blockMessage(CMessage* message) {
    if (!message) return;
    // A message sent without "unique-id" has no name to be blocked under; it
    // is offered again next time rather than failing the user's answer.
    String const id = message->getUniqueID();
    if (id->isNull() || id->isEmpty()) {
        CApp::_trace(String("CChannel"), String("Message without unique id is not blocked"));
        return;
    }
    P<IValueStore> blocked = createChannelUserStore(m_id, String(SubStoreBlocked));
    if (blocked) blocked->storeInt(id, 1);
}

std::vector<String> CChannel::getBlockedMessages() {
    std::vector<String> ids;
    P<IValueStore> blocked = openChannelUserStore(m_id, String(SubStoreBlocked));
    if (!blocked) return ids;
    P<zuvo::IConstEnum> names = blocked->getValueNameEnum();
    while (names->hasMore()) {
        zuvo::PC<zuvo::IBase> name = names->nextConst();
        ids.push_back(String(zuvo::cast<zuvo::IString>(name.get())));
    }
    return ids;
}

// ---------------------------------------------------------------- store access

P<IValueStore> CChannel::openChannelStore(String const& subStore, String const& nested) {
    if (!m_configuration) return nullptr;
    return openPath(m_configuration->getValueStore(), subStore, nested, 1);
}

P<IValueStore> CChannel::openChannelUserStore(String const& subStore, String const& nested) {
    if (!m_configuration) return nullptr;
    return openPath(m_configuration->getUserValueStore(), subStore, nested, 1);
}

P<IValueStore> CChannel::createChannelUserStore(String const& subStore, String const& nested) {
    if (!m_configuration) return nullptr;
    return openPath(m_configuration->getUserValueStore(), subStore, nested, 2);
}

int CChannel::loadChannelInt(String const& subStore, String const& name, int def) {
    P<IValueStore> store = openChannelStore(subStore, String());
    return store ? store->loadInt(name, def, nullptr) : def;
}

int CChannel::loadChannelUserInt(String const& subStore, String const& name, int def) {
    P<IValueStore> store = openChannelUserStore(subStore, String());
    return store ? store->loadInt(name, def, nullptr) : def;
}

long long CChannel::loadChannelUserInt64(String const& subStore, String const& name, long long def) {
    P<IValueStore> store = openChannelUserStore(subStore, String());
    return store ? store->loadInt64(name, def, nullptr) : def;
}

String CChannel::loadChannelUserString(String const& subStore, String const& name) {
    P<IValueStore> store = openChannelUserStore(subStore, String());
    return store ? store->loadString(name, String(), nullptr) : String();
}

bool CChannel::storeChannelUserInt(String const& subStore, String const& name, int value) {
    P<IValueStore> store = createChannelUserStore(subStore, String());
    if (store) store->storeInt(name, value);
    return true;
}

bool CChannel::storeChannelUserInt64(String const& subStore, String const& name, long long value) {
    P<IValueStore> store = createChannelUserStore(subStore, String());
    if (store) store->storeInt64(name, value);
    return true;
}

bool CChannel::storeChannelUserString(String const& subStore, String const& name, String const& value) {
    P<IValueStore> store = createChannelUserStore(subStore, String());
    if (store) store->storeString(name, value);
    return true;
}

} // namespace rar_izoz
