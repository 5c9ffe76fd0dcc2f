// The state that the configuration keeps in its settings stores, and the
// "config" groups from which it completes itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>

#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Texts.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/Math.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/text/Values.h"
#include "zuvo/values/ValueStoreManager.h"

namespace rar_izoz {

using zuvo::CURI;
using zuvo::IValueStore;
using zuvo::P;
using zuvo::String;

namespace {

// Serialises the first creation of the unique id and of the installation time
// for every configuration: copies share their stores.
std::mutex& creationMutex() {
    static std::mutex& g_Mutex = *new std::mutex();
    return g_Mutex;
}

int const UniqueIDLength = 20;

// Twenty decimal digits from an MT19937 generator seeded with eight words of
// the system's random source.
String makeUniqueID() {
    unsigned int key[8];
    std::random_device source;
    for (unsigned int& word : key) word = source();
    zuvo::P<zuvo::CMersenneTwisterRandomNumberGenerator> generator =
        zuvo::newObj<zuvo::CMersenneTwisterRandomNumberGenerator>(zuvo::nil);
    generator->seed(key, 8);
    char digits[UniqueIDLength + 1];
    for (int i = 0; i < UniqueIDLength; ++i) {
        double const r = static_cast<double>(generator->generateUInt32());
        int const digit = static_cast<int>(r * (1.0 / 4294967296.0) * 10.0);
        digits[i] = static_cast<char>('0' + digit);
    }
    digits[UniqueIDLength] = 0;
    return String(static_cast<char*>(digits));
}

// A revision: decimal digits up to the largest int; -1 for anything else.
int revisionOf(String const& text) {
    if (text->isNull() || text->isEmpty() || text->getLength() > 10) return -1;
    long long value = 0;
    for (int i = 0; i < text->getLength(); ++i) {
        unsigned int const c = text->getCharAt(i);
        if (c < '0' || c > '9') return -1;
        value = value * 10 + static_cast<int>(c - '0');
    }
    return value <= INT_MAX ? static_cast<int>(value) : -1;
}

// Whether a safe save may replace the file: it exists, it has a write
// permission bit and this process may write it, and its folder may be
// written and searched (the new file is made there and renamed over it).
bool replaceable(std::string const& path) {
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat info;
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    size_t const slash = target.rfind('/');
    std::string const folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

void CConfigManager::storeInstallationTime(long long time) {
    P<IValueStore> store = m_user.store;
    if (!store) return;
    std::lock_guard<std::mutex> lock(creationMutex());
    store->storeInt64(String("installation-time"), time);
}

long long CConfigManager::loadInstallationTime(bool create) {
    P<IValueStore> store = m_user.store;
    if (!store) return -1;
    std::lock_guard<std::mutex> lock(creationMutex());
    long long time = store->loadInt64(String("installation-time"), -1, nullptr);
    if (time != -1 || !create) return time;
    time = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    store->storeInt64(String("installation-time"), time);
    return time;
}

String CConfigManager::loadUniqueID() {
    P<IValueStore> store = m_user.store;
    if (!store) return String(zuvo::nil);
    std::lock_guard<std::mutex> lock(creationMutex());
    String id = store->loadString(String("unique-id"), String(zuvo::nil), nullptr);
    if (!id->isEmpty()) return id;
    id = makeUniqueID();
    store->storeString(String("unique-id"), id);
    return id;
}

void CConfigManager::storeChannelSettingsAllowed(int allowed) {
    P<IValueStore> store = m_user.store;
    if (store) store->storeInt(String("channel-settings"), allowed != 0 ? 1 : 0);
}

bool CConfigManager::loadChannelSettingsAllowed() {
    P<IValueStore> user = m_user.store;
    P<IValueStore> local = m_local.store;
    if (!user || !local) return true;
    int value = user->loadInt(String("channel-settings"), -1, nullptr);
    if (value == -1) value = local->loadInt(String("channel-settings"), 1, nullptr);
    return value == 1;
}

void CConfigManager::storeState(String const& state) {
    P<IValueStore> store = m_user.store;
    if (store) store->storeString(String("State"), state);
}

String CConfigManager::loadState() {
    P<IValueStore> store = m_user.store;
    if (!store) return String(zuvo::nil);
    return store->loadString(String("State"), String(zuvo::nil), nullptr);
}

int CConfigManager::loadUpdateType() {
    P<IValueStore> store = m_local.store;
    if (!store) return 0;
    return store->loadInt(String("UpdateType"), 2, nullptr);
}

int CConfigManager::loadUpgradeType() {
    P<IValueStore> store = m_local.store;
    if (!store) return 0;
    return store->loadInt(String("UpgradeType"), 0, nullptr);
}

void CConfigManager::storeUpgradeName(String const& name) {
    P<IValueStore> store = m_user.store;
    if (store) store->storeString(String("UpgradeName"), name);
}

String CConfigManager::loadUpgradeName() {
    P<IValueStore> user = m_user.store;
    if (!user) return String(zuvo::nil);
    String name = user->loadString(String("UpgradeName"), String(zuvo::nil), nullptr);
    P<IValueStore> local = m_local.store;
    if (name->isEmpty() && local) name = local->loadString(String("UpgradeName"), String(zuvo::nil), nullptr);
    return name;
}

bool CConfigManager::loadShowInetMenu() {
    P<IValueStore> store = m_local.store;
    if (!store) return true;
    return store->loadBool(String("ShowInetMenu"), true, nullptr);
}

int CConfigManager::loadCurrentRevision() {
    P<IValueStore> store = m_product.store;
    if (!store) return 0;
    String key = String(String("revision-")->cloneAppend(*m_version));
    // A value that is no number counts as none: the version text and the
    // link targets go on (the update check refuses, loadInstalledRevision).
    try {
        return store->loadInt(key, 0, nullptr);
    } catch (zuvo::CParseError const&) {
        return 0;
    }
}

int CConfigManager::loadInstalledRevision() {
    P<IValueStore> store = m_product.store;
    if (!store) return -1;
    String const key(String("revision-")->cloneAppend(*m_version));
    bool found = false;
    String const text = store->loadString(key, String(zuvo::nil), &found);
    if (!found) return -1;
    return revisionOf(text);
}

bool CConfigManager::canStoreInstalledRevision() {
    if (!m_product.store || m_product.uri.isEmpty()) return false;
    std::string path;
    try {
        path = nativeBytes(zuvo::ISystem::getGlobalInstance()->uriToNativePath(m_product.uri, false));
    } catch (zuvo::CException const&) {
        return false;
    }
    return !path.empty() && replaceable(path);
}

bool CConfigManager::storeInstalledRevision(int revision) {
    P<IValueStore> store = m_product.store;
    if (revision < 0 || !canStoreInstalledRevision()) return false;
    String const key(String("revision-")->cloneAppend(*m_version));
    try {
        // What the installation wrote is kept: only a lower revision changes.
        store->reload();
        bool present = false;
        String const held = store->loadString(key, String(zuvo::nil), &present);
        if (present && revisionOf(held) >= revision) return true;
        store->storeInt(key, revision);
        // A save that failed leaves the value in memory only: the file is
        // read back through a store of its own.
        P<IValueStore> written = zuvo::IValueStoreManager::getGlobalInstance()->openValueStore(m_product.uri, 1);
        bool found = false;
        return written && revisionOf(written->loadString(key, String(zuvo::nil), &found)) == revision && found;
    } catch (zuvo::CException const&) {
        return false;
    }
}

CURI CConfigManager::getProductValueStoreURI() const {
    return m_product.uri;
}

bool CConfigManager::loadFromValueStore(IValueStore* store, CURI uri) {
    if (!store) return false;
    P<IValueStore> group = store->openSubStore(String("config"), 1);
    if (!group) return false;
    traceBegin(String(String("Load configuration from value store ")->cloneAppend(*uri.toString())));
    String const none(zuvo::nil);
    String value = group->loadString(String("product-id"), none, nullptr);
    if (!value->isEmpty()) setProductID(value);
    value = group->loadString(String("product-name"), none, nullptr);
    if (!value->isEmpty()) setProductName(value);
    value = group->loadString(String("edition"), none, nullptr);
    if (!value->isEmpty()) setEdition(value);
    value = group->loadString(String("version"), none, nullptr);
    if (!value->isEmpty()) setVersion(value);
    value = group->loadString(String("lang"), none, nullptr);
    if (!value->isEmpty()) setLang(value);
    for (int n = 0;; ++n) {
        P<IValueStore> param =
            group->openSubStore(String(String("param")->cloneAppend(*zuvo::CInt::toString(n))), 1);
        if (!param) break;
        String paramValue = param->loadString(String("value"), none, nullptr);
        String paramName = param->loadString(String("name"), none, nullptr);
        addParam(paramName, paramValue);
    }
    traceEnd(String("Done"));
    return true;
}

} // namespace rar_izoz
