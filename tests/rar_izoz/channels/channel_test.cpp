// A channel's state in the settings stores, read back from the files.
#include <climits>
#include <functional>
#include <thread>

#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/Message.h"
#include "rar_izoz/channels/UpdateChannel.h"

namespace {

using channeltest::CClockAt;
using channeltest::CStores;
using channeltest::newsChannel;
using channeltest::STree;
using channeltest::storeXml;
using channeltest::str;
using channeltest::utf8;
using rar_izoz::CChannel;
using rar_izoz::CInfoChannel;
using rar_izoz::CInfoMessage;
using rar_izoz::CUpdateChannel;
using rar_izoz::CUpgradeChannel;
using zuvo::P;
using zuvo::String;

long long const Day = 86400000LL;

// One channel of each kind, with its ID and default delay.
struct SKind {
    char const* id;
    int defaultDelay;
    std::function<P<CChannel>(CStores&)> make;
};

std::vector<SKind> kinds() {
    return {
        {"qlynews", 4, [](CStores& s) { return P<CChannel>(zuvo::newObj<CInfoChannel>(s.config.get(), s.locale.get())); }},
        {"-updates-", 7,
         [](CStores& s) { return P<CChannel>(zuvo::newObj<CUpdateChannel>(s.config.get(), s.locale.get())); }},
        {"-upgrades-", 7,
         [](CStores& s) { return P<CChannel>(zuvo::newObj<CUpgradeChannel>(s.config.get(), s.locale.get())); }},
    };
}

P<CInfoMessage> messageWithID(char const* uniqueID, CChannel* channel = nullptr) {
    P<CInfoMessage> message = zuvo::newObj<CInfoMessage>(nullptr, channel);
    message->setUniqueID(str(uniqueID));
    return message;
}

std::vector<std::string> texts(std::vector<String> const& strings) {
    std::vector<std::string> result;
    for (String const& s : strings) result.push_back(utf8(s));
    return result;
}

TEST(ChannelState, FreshStateReadsDefaultsAndCreatesNothing) {
    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.id);
        CStores stores(storeXml("").c_str(), storeXml("").c_str());
        P<CChannel> channel = kind.make(stores);
        channel->setID(str(kind.id));
        EXPECT_TRUE(channel->settingsAllowed());
        EXPECT_TRUE(channel->isEnabled());
        EXPECT_FALSE(channel->isEnabledSetExplicitly());
        EXPECT_EQ(-1, channel->loadLastTime());
        EXPECT_TRUE(channel->isDelayExpired());
        EXPECT_EQ(kind.defaultDelay, channel->loadDelayDays());
        EXPECT_FALSE(channel->loadRunOnce());
        EXPECT_EQ(-1, channel->loadPrevInfoNumber());
        EXPECT_TRUE(channel->getBlockedMessages().empty());
        EXPECT_FALSE(channel->isMessageBlocked(messageWithID("m1")));
        STree const user = stores.userTree();
        EXPECT_EQ("", user.error);
        EXPECT_EQ(std::vector<std::string>{""}, user.elements);
        EXPECT_EQ(std::vector<std::string>{""}, stores.localTree().elements);
    }
}

TEST(ChannelState, IdentityAndTexts) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores, "news 2");
    EXPECT_EQ("news 2", utf8(channel->getID()));
    EXPECT_EQ("news 2", utf8(channel->getDisplayName()));
    channel->setName(str("N"));
    channel->setDescription(str("D"));
    channel->setHint(str("H"));
    EXPECT_EQ("N", utf8(channel->getName()));
    EXPECT_EQ("D", utf8(channel->getDescription()));
    EXPECT_EQ("H", utf8(channel->getHint()));
}

TEST(ChannelState, SettingsAllowedFromTheLocalStore) {
    struct SCase {
        char const* children;
        bool allowed;
    };
    SCase const cases[] = {
        {"<qlynews settings=\"0\"/>", false},
        {"<qlynews settings=\"2\"/>", true},
        {"<qlynews settings=\"1\"/>", true},
        {"<qlynews/>", true},
        {"<other settings=\"0\"/>", true},
        {"", true},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.children);
        CStores stores(storeXml("", c.children).c_str(), storeXml("").c_str());
        EXPECT_EQ(c.allowed, newsChannel(stores)->settingsAllowed());
    }
}

TEST(ChannelState, EnabledAndWhetherItWasChosen) {
    struct SCase {
        char const* children;
        bool enabled;
        bool explicitly;
    };
    SCase const cases[] = {
        {"<qlynews Enabled=\"5\"/>", true, true},   {"<qlynews Enabled=\"-1\"/>", true, false},
        {"<qlynews Enabled=\"0\"/>", false, true},  {"<qlynews Enabled=\"1\"/>", true, true},
        {"<qlynews/>", true, false},                {"", true, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.children);
        CStores stores(storeXml("").c_str(), storeXml("", c.children).c_str());
        P<CChannel> channel = newsChannel(stores);
        EXPECT_EQ(c.enabled, channel->isEnabled());
        EXPECT_EQ(c.explicitly, channel->isEnabledSetExplicitly());
    }
}

TEST(ChannelState, SetEnabledWritesUnderTheEscapedSubStore) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = zuvo::newObj<CUpdateChannel>(stores.config.get(), stores.locale.get());
    channel->setID(str("-updates-"));
    EXPECT_TRUE(channel->setEnabled(false));
    STree tree = stores.userTree();
    EXPECT_EQ((std::vector<std::string>{"", "/__L__-updates-"}), tree.elements);
    EXPECT_EQ("0", tree.value("/__L__-updates-@Enabled"));
    EXPECT_FALSE(channel->isEnabled());
    EXPECT_TRUE(channel->isEnabledSetExplicitly());
    EXPECT_TRUE(channel->setEnabled(true));
    EXPECT_EQ("1", stores.userTree().value("/__L__-updates-@Enabled"));
    EXPECT_TRUE(channel->isEnabled());
}

TEST(ChannelState, DelayDaysAreLimitedWhenRead) {
    struct SCase {
        char const* stored;   // null: absent
        int news;
        int update;
    };
    SCase const cases[] = {
        {nullptr, 4, 7}, {"-1", 4, 7},  {"0", 1, 1},     {"-5", 1, 1},   {"1", 1, 1},
        {"30", 30, 30},  {"60", 60, 60}, {"61", 60, 60}, {"1000", 60, 60},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        std::string const children = c.stored ? std::string("<a DelayDays=\"") + c.stored + "\"/>" : "";
        CStores stores(storeXml("").c_str(), storeXml("", children).c_str());
        P<CChannel> news = newsChannel(stores, "a");
        P<CChannel> update = zuvo::newObj<CUpdateChannel>(stores.config.get(), stores.locale.get());
        update->setID(str("a"));
        EXPECT_EQ(c.news, news->loadDelayDays());
        EXPECT_EQ(c.update, update->loadDelayDays());
    }
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores);
    EXPECT_TRUE(channel->storeDelayDays(1000));
    EXPECT_EQ("1000", stores.userTree().value("/qlynews@DelayDays"));
    EXPECT_EQ(60, channel->loadDelayDays());
}

TEST(ChannelState, DueOnlyAfterTheDelayHasPassed) {
    long long const t = 1300000000000LL;
    struct SCase {
        char const* name;
        long long lastTime;   // LLONG_MIN: none stored
        int delayDays;        // 0: none stored
        long long now;
        bool due;
    };
    SCase const cases[] = {
        {"never checked", LLONG_MIN, 0, t, true},
        {"30 days, at the end", t, 30, t + 2592000000LL, false},
        {"30 days, 1 ms later", t, 30, t + 2592000001LL, true},
        {"60 days, at the end", t, 60, t + 5184000000LL, false},
        {"60 days, 1 ms later", t, 60, t + 5184000001LL, true},
        {"default 4 days, at the end", t, 0, t + 4 * Day, false},
        {"default 4 days, 1 ms later", t, 0, t + 4 * Day + 1, true},
        {"delay above 60 days counts 60", t, 1000, t + 60 * Day + 1, true},
        {"just checked", t, 1, t, false},
        {"last time 0", 0, 1, Day + 1, true},
        {"negative last time counts as never", -5, 30, t, true},
        {"clock set back", t + 10 * Day, 2, t, false},
        {"clock set back, at the end", t + 10 * Day, 2, t + 12 * Day, false},
        {"clock set back, passed", t + 10 * Day, 2, t + 12 * Day + 1, true},
        {"last time at the end of time", LLONG_MAX, 1, t, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CStores stores(storeXml("").c_str(), storeXml("").c_str());
        P<CChannel> channel = newsChannel(stores);
        if (c.lastTime != LLONG_MIN) { EXPECT_TRUE(channel->storeLastTime(c.lastTime)); }
        if (c.delayDays != 0) channel->storeDelayDays(c.delayDays);
        CClockAt clock(c.now);
        EXPECT_EQ(c.due, channel->isDelayExpired());
    }
}

TEST(ChannelState, LastTimeAndLastMessageAreStored) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores);
    EXPECT_TRUE(channel->storeLastTime(1234567890123LL));
    EXPECT_TRUE(channel->storePrevInfoNumber(12));
    STree const tree = stores.userTree();
    EXPECT_EQ("1234567890123", tree.value("/qlynews@LastTime"));
    EXPECT_EQ("12", tree.value("/qlynews@LastMsg"));
    EXPECT_EQ(1234567890123LL, channel->loadLastTime());
    EXPECT_EQ(12, channel->loadPrevInfoNumber());
}

TEST(ChannelState, RunOnceFromTheStoreOrAParameter) {
    struct SCase {
        char const* stored;
        bool runOnce;
    };
    SCase const cases[] = {{"2", false}, {"1", true}, {"0", false}, {"-1", false}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.stored);
        CStores stores(storeXml("").c_str(),
                       storeXml("", std::string("<qlynews runOnce=\"") + c.stored + "\"/>").c_str());
        EXPECT_EQ(c.runOnce, newsChannel(stores)->loadRunOnce());
    }

    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores);
    channel->storeRunOnce(true);
    EXPECT_EQ("1", stores.userTree().value("/qlynews@runOnce"));
    EXPECT_TRUE(channel->loadRunOnce());
    channel->storeRunOnce(false);
    EXPECT_EQ("0", stores.userTree().value("/qlynews@runOnce"));
    EXPECT_FALSE(channel->loadRunOnce());

    // An empty parameter counts as absent; another channel's does not act.
    stores.config->addParam(str("qlynews:runOnce"), str(""));
    stores.config->addParam(str("other:runOnce"), str("x"));
    EXPECT_FALSE(channel->loadRunOnce());
    // A parameter cannot be cleared through the store.
    stores.config->addParam(str("qlynews:runOnce"), str("x"));
    EXPECT_TRUE(channel->loadRunOnce());
    channel->storeRunOnce(false);
    EXPECT_TRUE(channel->loadRunOnce());
}

TEST(ChannelState, BlockedMessages) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores);
    P<CInfoMessage> offer = messageWithID("upd-17", channel);
    channel->blockMessage(offer);
    channel->blockMessage(offer);
    EXPECT_EQ(std::vector<std::string>{"upd-17"}, texts(channel->getBlockedMessages()));
    EXPECT_TRUE(channel->isMessageBlocked(offer));
    // Another message object with the same unique id is blocked with it.
    EXPECT_TRUE(channel->isMessageBlocked(messageWithID("upd-17")));
    EXPECT_FALSE(channel->isMessageBlocked(messageWithID("upd-18")));
    // An id the file format cannot hold as it is comes back unescaped.
    channel->blockMessage(messageWithID("4711"));
    EXPECT_EQ((std::vector<std::string>{"upd-17", "4711"}), texts(channel->getBlockedMessages()));
    STree const tree = stores.userTree();
    EXPECT_EQ((std::vector<std::string>{"", "/qlynews", "/qlynews/blocked"}), tree.elements);
    EXPECT_EQ("1", tree.value("/qlynews/blocked@upd-17"));
    EXPECT_EQ("1", tree.value("/qlynews/blocked@__L__4711"));
    // Another channel's list stays apart.
    EXPECT_TRUE(newsChannel(stores, "other")->getBlockedMessages().empty());
}

TEST(ChannelState, MessageWithoutUniqueIdIsNotBlocked) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores);
    P<CInfoMessage> offer = messageWithID("", channel);
    EXPECT_NO_THROW(channel->blockMessage(offer));
    EXPECT_FALSE(channel->isMessageBlocked(offer));
    EXPECT_TRUE(channel->getBlockedMessages().empty());
}

TEST(ChannelState, ValuesUnderBlockedOtherThanOneAreListedButNotBlocked) {
    CStores stores(storeXml("").c_str(),
                   storeXml("", "<qlynews><blocked a=\"0\" b=\"1\" c=\"2\"/></qlynews>").c_str());
    P<CChannel> channel = newsChannel(stores);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), texts(channel->getBlockedMessages()));
    EXPECT_FALSE(channel->isMessageBlocked(messageWithID("a")));
    EXPECT_TRUE(channel->isMessageBlocked(messageWithID("b")));
    EXPECT_FALSE(channel->isMessageBlocked(messageWithID("c")));
}

TEST(ChannelState, WithoutStoresReadsGiveDefaultsAndWritesDoNothing) {
    // No user store, and no local store.
    CStores stores(nullptr, nullptr);
    // No configuration at all.
    P<CChannel> bare = zuvo::newObj<CInfoChannel>(nullptr, nullptr);
    bare->setID(str("qlynews"));
    for (P<CChannel> const& channel : {newsChannel(stores), bare}) {
        EXPECT_TRUE(channel->setEnabled(false));
        EXPECT_TRUE(channel->storeLastTime(5));
        EXPECT_TRUE(channel->storeDelayDays(30));
        EXPECT_TRUE(channel->storePrevInfoNumber(3));
        channel->storeRunOnce(true);
        channel->blockMessage(messageWithID("m"));
        EXPECT_TRUE(channel->settingsAllowed());
        EXPECT_TRUE(channel->isEnabled());
        EXPECT_FALSE(channel->isEnabledSetExplicitly());
        EXPECT_EQ(-1, channel->loadLastTime());
        EXPECT_TRUE(channel->isDelayExpired());
        EXPECT_EQ(4, channel->loadDelayDays());
        EXPECT_FALSE(channel->loadRunOnce());
        EXPECT_EQ(-1, channel->loadPrevInfoNumber());
        EXPECT_TRUE(channel->getBlockedMessages().empty());
        EXPECT_FALSE(channel->isMessageBlocked(messageWithID("m")));
    }
    EXPECT_FALSE(izoztest::fileExists(stores.userPath()));
}

TEST(ChannelState, ThreadsWritingTheirChannelsLoseNoWrite) {
    // On a memory file system: the test is about the lock, not the disk.
    std::string const base = izoztest::fileExists("/dev/shm") ? "/dev/shm" : testsupport::tempFolder();
    CStores stores(storeXml("").c_str(), storeXml("").c_str(), base);
    int const threadCount = 8;
    int const rounds = 200;
    std::vector<P<CChannel>> channels;
    for (int t = 0; t < threadCount; ++t) {
        channels.push_back(newsChannel(stores, ("c" + std::to_string(t)).c_str()));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&channels, t] {
            CChannel* channel = channels[static_cast<size_t>(t)].get();
            for (int i = 0; i < rounds; ++i) {
                channel->storeLastTime(1000000LL * t + i);
                channel->storeDelayDays(i);
                channel->storeRunOnce(i % 2 == 0);
                // Reads of other channels' state run beside the writes.
                channel->isDelayExpired();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    STree const tree = stores.userTree();
    ASSERT_EQ("", tree.error);
    EXPECT_EQ(static_cast<size_t>(threadCount + 1), tree.elements.size());
    for (int t = 0; t < threadCount; ++t) {
        std::string const element = "/c" + std::to_string(t);
        SCOPED_TRACE(element);
        EXPECT_EQ(std::to_string(1000000LL * t + rounds - 1), tree.value(element + "@LastTime"));
        EXPECT_EQ(std::to_string(rounds - 1), tree.value(element + "@DelayDays"));
        EXPECT_EQ((rounds - 1) % 2 == 0 ? "1" : "0", tree.value(element + "@runOnce"));
    }
}

} // namespace
