// The state kept in the settings stores, read back from the files as another
// program reads them.
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/support.h"
#include "zuvo/services/TimeManager.h"

namespace {

using izoztest::CScratch;
using izoztest::curi;
using izoztest::openStore;
using izoztest::rootAttributes;
using izoztest::utf8;
using izoztest::writeText;
using rar_izoz::CConfigManager;
using zuvo::P;
using zuvo::String;

// A value store file whose root has the attributes and no content.
std::string emptyStoreXml(std::string const& attributes) {
    return "<?xml version=\"1.0\"?>\n<value-store " + attributes + "/>\n";
}

bool isTwentyDigits(std::string const& id) {
    return id.size() == 20 && id.find_first_not_of("0123456789") == std::string::npos;
}

// A configuration over files of the scratch folder; a missing attribute text
// leaves that store unset.
P<CConfigManager> configOver(CScratch const& scratch, char const* local, char const* user,
                             char const* product = nullptr) {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>("state", false);
    if (local) {
        writeText(scratch.path("local.xml"), emptyStoreXml(local));
        config->setValueStore(openStore(scratch.path("local.xml")), curi(scratch.path("local.xml")));
    }
    if (user) {
        writeText(scratch.path("user.xml"), emptyStoreXml(user));
        config->setUserValueStore(openStore(scratch.path("user.xml")), curi(scratch.path("user.xml")));
    }
    if (product) {
        writeText(scratch.path("product.xml"), emptyStoreXml(product));
        config->setProductValueStore(openStore(scratch.path("product.xml")), curi(scratch.path("product.xml")));
    }
    return config;
}

TEST(StoredState, UniqueIDIsMadeOnceAndStored) {
    for (char const* user : {"", "unique-id=\"\""}) {
        SCOPED_TRACE(user);
        CScratch scratch;
        P<CConfigManager> config = configOver(scratch, nullptr, user);
        std::string const id = utf8(config->loadUniqueID());
        EXPECT_TRUE(isTwentyDigits(id)) << id;
        EXPECT_EQ(id, utf8(config->loadUniqueID()));
        EXPECT_EQ(id, rootAttributes(scratch.path("user.xml"), scratch.folder)["unique-id"]);
        // Reopened from the file, the same id comes back.
        P<CConfigManager> again = zuvo::newObj<CConfigManager>("again", false);
        again->setUserValueStore(openStore(scratch.path("user.xml")), curi(scratch.path("user.xml")));
        EXPECT_EQ(id, utf8(again->loadUniqueID()));
    }
}

TEST(StoredState, UniqueIDsDiffer) {
    std::set<std::string> ids;
    for (int i = 0; i < 8; ++i) {
        CScratch scratch;
        P<CConfigManager> config = configOver(scratch, nullptr, "");
        std::string const id = utf8(config->loadUniqueID());
        EXPECT_TRUE(isTwentyDigits(id)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(8u, ids.size());
}

TEST(StoredState, StoredUniqueIDIsKept) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, nullptr, "unique-id=\"12345\"");
    EXPECT_EQ("12345", utf8(config->loadUniqueID()));
}

TEST(StoredState, InstallationTime) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, nullptr, "installation-time=\"-1\"");
    // -1 counts as absent; without `create` nothing is written.
    EXPECT_EQ(-1, config->loadInstallationTime(false));
    EXPECT_EQ("-1", rootAttributes(scratch.path("user.xml"), scratch.folder)["installation-time"]);

    long long const before = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    long long const made = config->loadInstallationTime(true);
    long long const after = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
    EXPECT_GE(made, before);
    EXPECT_LE(made, after);
    EXPECT_EQ(std::to_string(made), rootAttributes(scratch.path("user.xml"), scratch.folder)["installation-time"]);
    EXPECT_EQ(made, config->loadInstallationTime(true));
    EXPECT_EQ(made, config->loadInstallationTime(false));

    config->storeInstallationTime(1234567890123LL);
    EXPECT_EQ(1234567890123LL, config->loadInstallationTime(false));
}

TEST(StoredState, ChannelSettingsAllowed) {
    struct SCase {
        char const* local;
        char const* user;
        bool allowed;
    };
    SCase const cases[] = {
        {"", "channel-settings=\"2\"", false},
        {"channel-settings=\"0\"", "", false},
        {"", "", true},
        {"channel-settings=\"0\"", nullptr, true},
        {nullptr, "channel-settings=\"0\"", true},
        {"channel-settings=\"0\"", "channel-settings=\"1\"", true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.local ? c.local : "(none)") + " / " + (c.user ? c.user : "(none)"));
        CScratch scratch;
        EXPECT_EQ(c.allowed, configOver(scratch, c.local, c.user)->loadChannelSettingsAllowed());
    }
}

TEST(StoredState, StoreChannelSettingsWritesOneOrZero) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, "channel-settings=\"0\"", "");
    config->storeChannelSettingsAllowed(5);
    EXPECT_EQ("1", rootAttributes(scratch.path("user.xml"), scratch.folder)["channel-settings"]);
    EXPECT_TRUE(config->loadChannelSettingsAllowed());
    config->storeChannelSettingsAllowed(0);
    EXPECT_EQ("0", rootAttributes(scratch.path("user.xml"), scratch.folder)["channel-settings"]);
    EXPECT_FALSE(config->loadChannelSettingsAllowed());
}

TEST(StoredState, UpdateAndUpgradeKinds) {
    struct SCase {
        char const* local;
        int updateType;
        int upgradeType;
        bool showMenu;
    };
    SCase const cases[] = {
        {"", 2, 0, true},
        {"UpdateType=\"1\" UpgradeType=\"3\" ShowInetMenu=\"false\"", 1, 3, false},
        {"ShowInetMenu=\"TRUE\"", 2, 0, false},
        {nullptr, 0, 0, true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.local ? c.local : "(none)");
        CScratch scratch;
        P<CConfigManager> config = configOver(scratch, c.local, "");
        EXPECT_EQ(c.updateType, config->loadUpdateType());
        EXPECT_EQ(c.upgradeType, config->loadUpgradeType());
        EXPECT_EQ(c.showMenu, config->loadShowInetMenu());
    }
}

TEST(StoredState, StateAndUpgradeName) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, "UpgradeName=\"Local Successor\"", "");
    EXPECT_TRUE(config->loadState()->isNull());
    config->storeState(String("blocked"));
    EXPECT_EQ("blocked", utf8(config->loadState()));
    EXPECT_EQ("blocked", rootAttributes(scratch.path("user.xml"), scratch.folder)["State"]);

    // The user's name wins; without it the local one counts.
    EXPECT_EQ("Local Successor", utf8(config->loadUpgradeName()));
    config->storeUpgradeName(String("User Successor"));
    EXPECT_EQ("User Successor", utf8(config->loadUpgradeName()));
    EXPECT_EQ("User Successor", rootAttributes(scratch.path("user.xml"), scratch.folder)["UpgradeName"]);
    EXPECT_EQ("Local Successor", rootAttributes(scratch.path("local.xml"), scratch.folder)["UpgradeName"]);
}

TEST(StoredState, CurrentRevisionFollowsTheVersion) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, nullptr, nullptr, "revision-1.25=\"7\"");
    config->setVersion(String("1.25"));
    EXPECT_EQ(7, config->loadCurrentRevision());
    config->setVersion(String("1.26"));
    EXPECT_EQ(0, config->loadCurrentRevision());
}

// The update check's reading takes decimal digits only; the version text's
// reading gives 0 for a value that is missing or no number.
TEST(StoredState, InstalledRevisionIsReadStrictlyAndRecordedInTheFile) {
    struct {
        char const* attributes;
        int installed;
        int current;
    } const cases[] = {
        {"revision-1.25=\"7\"", 7, 7},           {"revision-1.25=\"007\"", 7, 7},
        {"revision-1.26=\"7\"", -1, 0},          {"revision-1.25=\"seven\"", -1, 0},
        {"revision-1.25=\"\"", -1, 0},            {"revision-1.25=\"-3\"", -1, -3},
        {"revision-1.25=\"+7\"", -1, 7},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.attributes);
        CScratch scratch;
        P<CConfigManager> config = configOver(scratch, nullptr, nullptr, c.attributes);
        config->setVersion(String("1.25"));
        EXPECT_EQ(c.installed, config->loadInstalledRevision());
        EXPECT_EQ(c.current, config->loadCurrentRevision());
    }

    // Recorded in the file, beside what it held; a file without write
    // permission is left alone.
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, nullptr, nullptr, "revision-1.25=\"7\" other=\"x\"");
    config->setVersion(String("1.25"));
    EXPECT_TRUE(config->canStoreInstalledRevision());
    EXPECT_TRUE(config->storeInstalledRevision(8));
    EXPECT_EQ(8, config->loadInstalledRevision());
    std::map<std::string, std::string> const attributes = rootAttributes(scratch.path("product.xml"), scratch.folder);
    EXPECT_EQ("8", attributes.at("revision-1.25"));
    EXPECT_EQ("x", attributes.at("other"));
    ASSERT_EQ(0, ::chmod(scratch.path("product.xml").c_str(), 0444));
    EXPECT_FALSE(config->canStoreInstalledRevision());
    EXPECT_FALSE(config->storeInstalledRevision(9));
    EXPECT_EQ("8", rootAttributes(scratch.path("product.xml"), scratch.folder).at("revision-1.25"));

    P<CConfigManager> bare = zuvo::newObj<CConfigManager>("bare", false);
    EXPECT_EQ(-1, bare->loadInstalledRevision());
    EXPECT_FALSE(bare->storeInstalledRevision(1));
}

// Recording reads the file again first: what an installation wrote there
// meanwhile stays, and so does a revision above the one recorded.
TEST(StoredState, RecordingKeepsWhatTheFileWasGivenMeanwhile) {
    CScratch scratch;
    P<CConfigManager> config = configOver(scratch, nullptr, nullptr, "revision-1.25=\"7\"");
    config->setVersion(String("1.25"));
    struct {
        char const* brought;
        std::string after;
    } const cases[] = {
        {"revision-1.25=\"5\" brought=\"y\"", "8"},
        {"revision-1.25=\"9\" brought=\"y\"", "9"},
        {"brought=\"y\"", "8"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.brought);
        writeText(scratch.path("product.xml"), emptyStoreXml(c.brought));
        EXPECT_TRUE(config->storeInstalledRevision(8));
        std::map<std::string, std::string> attributes = rootAttributes(scratch.path("product.xml"), scratch.folder);
        EXPECT_EQ(c.after, attributes["revision-1.25"]);
        EXPECT_EQ("y", attributes["brought"]);
        EXPECT_EQ(std::stoi(c.after), config->loadInstalledRevision());
    }
}

TEST(StoredState, WithoutStoresReadsGiveDefaultsAndWritesNothing) {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>("bare", false);
    EXPECT_EQ(-1, config->loadInstallationTime(true));
    EXPECT_TRUE(config->loadUniqueID()->isNull());
    EXPECT_TRUE(config->loadChannelSettingsAllowed());
    EXPECT_TRUE(config->loadState()->isNull());
    EXPECT_EQ(0, config->loadUpdateType());
    EXPECT_EQ(0, config->loadUpgradeType());
    EXPECT_TRUE(config->loadUpgradeName()->isNull());
    EXPECT_TRUE(config->loadShowInetMenu());
    EXPECT_EQ(0, config->loadCurrentRevision());
    config->storeInstallationTime(5);
    config->storeChannelSettingsAllowed(0);
    config->storeState(String("x"));
    config->storeUpgradeName(String("y"));
    EXPECT_EQ(-1, config->loadInstallationTime(false));
    EXPECT_TRUE(config->loadChannelSettingsAllowed());
}

TEST(StoredState, ThreadsThroughAConfigurationAndItsCopyShareOneIDAndTime) {
    CScratch scratch;
    P<CConfigManager> config = zuvo::newObj<CConfigManager>("CApp", false);
    // A fresh file: the store makes it on its first write.
    config->setUserValueStore(openStore(scratch.path("user.xml")), curi(scratch.path("user.xml")));
    P<CConfigManager> copy = zuvo::newObj<CConfigManager>("channelChecker", false);
    copy->assign(*config);

    int const threadCount = 16;
    std::vector<std::string> ids(threadCount);
    std::vector<long long> times(threadCount);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            CConfigManager* mine = (i % 2) ? copy.get() : config.get();
            ready.fetch_add(1);
            while (ready.load() < threadCount) std::this_thread::yield();
            if (i % 3 == 0) {
                times[i] = mine->loadInstallationTime(true);
                ids[i] = utf8(mine->loadUniqueID());
            } else {
                ids[i] = utf8(mine->loadUniqueID());
                times[i] = mine->loadInstallationTime(true);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_TRUE(isTwentyDigits(ids[0])) << ids[0];
    EXPECT_NE(-1, times[0]);
    for (int i = 1; i < threadCount; ++i) {
        EXPECT_EQ(ids[0], ids[i]) << i;
        EXPECT_EQ(times[0], times[i]) << i;
    }
    std::map<std::string, std::string> attributes = rootAttributes(scratch.path("user.xml"), scratch.folder);
    EXPECT_EQ(ids[0], attributes["unique-id"]);
    EXPECT_EQ(std::to_string(times[0]), attributes["installation-time"]);
}

} // namespace
