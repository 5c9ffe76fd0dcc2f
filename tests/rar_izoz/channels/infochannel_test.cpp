// The kinds of channel: when each is due, the news channel's texts and the
// addresses of the message lists.
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/InfoChannel.h"
#include "rar_izoz/channels/UpdateChannel.h"

namespace {

using channeltest::CClockAt;
using channeltest::CStores;
using channeltest::newsChannel;
using channeltest::storeXml;
using channeltest::str;
using channeltest::utf8;
using rar_izoz::CChannel;
using rar_izoz::CInfoChannel;
using rar_izoz::CLocale;
using rar_izoz::CUpdateChannel;
using rar_izoz::CUpgradeChannel;
using zuvo::P;
using zuvo::String;

// Whether the address ends with the query pairs: the whole text, or after "&".
::testing::AssertionResult endsWithQuery(std::string const& url, std::string const& query) {
    if (url == query) return ::testing::AssertionSuccess();
    std::string const tail = "&" + query;
    if (url.size() > tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "'" << url << "' does not end with the query '" << query << "'";
}

// Each kind of channel delivers its own kind of message and, while no delay
// is stored, is due again after its own default: whatever else the user store
// holds for it.
TEST(ChannelKinds, EachIsDueAfterItsOwnDefaultDelay) {
    long long const Day = 86400000LL;
    long long const t = 1300000000000LL;
    struct SKind {
        char const* name;
        P<CChannel> (*make)(CStores&);
        int type;
        int defaultDays;
    };
    SKind const kinds[] = {
        {"news", [](CStores& s) -> P<CChannel> { return zuvo::newObj<CInfoChannel>(s.config.get(), s.locale.get()); },
         1, 4},
        {"update",
         [](CStores& s) -> P<CChannel> { return zuvo::newObj<CUpdateChannel>(s.config.get(), s.locale.get()); }, 2, 7},
        {"upgrade",
         [](CStores& s) -> P<CChannel> { return zuvo::newObj<CUpgradeChannel>(s.config.get(), s.locale.get()); }, 4,
         7},
    };
    for (SKind const& kind : kinds) {
        for (char const* stored : {"", "<a DelayDays=\"-1\" Enabled=\"0\" runOnce=\"1\" LastMsg=\"9\"/>"}) {
            SCOPED_TRACE(std::string(kind.name) + " " + stored);
            CStores stores(storeXml("").c_str(), storeXml("", stored).c_str());
            P<CChannel> channel = kind.make(stores);
            // A channel made outside the set has an empty ID.
            EXPECT_EQ("", utf8(channel->getID()));
            channel->setID(str("a"));
            EXPECT_EQ(kind.type, static_cast<int>(channel->getType()));
            EXPECT_EQ(kind.type, channel->getMessageTypes());
            EXPECT_EQ(kind.defaultDays, channel->getDefaultDelayDays());
            EXPECT_EQ(kind.defaultDays, channel->loadDelayDays());
            ASSERT_TRUE(channel->storeLastTime(t));
            {
                CClockAt clock(t + kind.defaultDays * Day);
                EXPECT_FALSE(channel->isDelayExpired());
            }
            CClockAt clock(t + kind.defaultDays * Day + 1);
            EXPECT_TRUE(channel->isDelayExpired());
        }
    }
}

TEST(UpdateChannels, AddressFromTheProductParameter) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> update = zuvo::newObj<CUpdateChannel>(stores.config.get(), stores.locale.get());
    P<CChannel> upgrade = zuvo::newObj<CUpgradeChannel>(stores.config.get(), stores.locale.get());
    update->setID(str("-updates-"));
    upgrade->setID(str("-upgrades-"));
    stores.config->addParam(str("-updates-:url"), str("http://x/updates?a=1"));
    EXPECT_EQ("http://x/updates?a=1", utf8(update->getChannelURL()));
    std::string const built = utf8(upgrade->getChannelURL());
    EXPECT_NE(std::string::npos, built.find("/linktarget/?target=upgradecheck&")) << built;
    EXPECT_EQ(std::string::npos, built.find("http://x/updates")) << built;
    stores.config->addParam(str("-upgrades-:url"), str("http://x/upgrades"));
    EXPECT_EQ("http://x/upgrades", utf8(upgrade->getChannelURL()));
}

TEST(NewsChannel, DefaultTexts) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> first = newsChannel(stores, "qlynews");
    P<CChannel> second = newsChannel(stores, "partner");
    for (P<CChannel> const& channel : {first, second}) {
        EXPECT_EQ("Quillory News", utf8(channel->getName()));
        EXPECT_EQ("Products and services news", utf8(channel->getDescription()));
        EXPECT_EQ("Keep up to date with the latest news on products and services from Quillory.",
                  utf8(channel->getHint()));
    }
    // Without a locale the default texts stand.
    P<CChannel> bare = zuvo::newObj<CInfoChannel>(nullptr, nullptr);
    EXPECT_EQ("Quillory News", utf8(bare->getName()));
    EXPECT_EQ("", utf8(bare->getID()));
}

TEST(NewsChannel, TextsFromTheLanguagePackUnderTheirKeys) {
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    std::string const folder = stores.scratch.path("lang");
    izoztest::writePack(folder, "de-de", "rar_izoz2",
                        {{"qinet.infoChannels.channels.qlynews.name", "Nachrichten"},
                         {"qinet.infoChannels.channels.qlynews.desc", "Neuigkeiten"},
                         {"qinet.infoChannels.channels.qlynews.hint", "wrong key"},
                         {"qinet.infoChannels.channels.-updates-.hint", "Hinweis"}});
    P<CLocale> locale = zuvo::newObj<CLocale>();
    ASSERT_TRUE(locale->findAndLoadLangPack(str("de-de"), str(folder), String("rar_izoz2-"), false));
    P<CChannel> channel = zuvo::newObj<CInfoChannel>(stores.config.get(), locale.get());
    channel->setID(str("partner"));
    EXPECT_EQ("Nachrichten", utf8(channel->getName()));
    EXPECT_EQ("Neuigkeiten", utf8(channel->getDescription()));
    EXPECT_EQ("Hinweis", utf8(channel->getHint()));
}

TEST(NewsChannel, AddressOverrides) {
    struct SCase {
        char const* name;
        char const* param;   // null: none
        char const* fixed;   // null: none
        char const* expected; // null: the query
    };
    SCase const cases[] = {
        {"parameter wins over the fixed address", "http://x/y", "http://fixed/", "http://x/y"},
        {"parameter alone", "http://x/y", nullptr, "http://x/y"},
        {"parameter kept as it is", "http://x/y?a=b c&d", nullptr, "http://x/y?a=b c&d"},
        {"fixed address", nullptr, "http://fixed/", "http://fixed/"},
        {"empty parameter, fixed address", "", "http://fixed/", "http://fixed/"},
        {"empty parameter", "", nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CStores stores(storeXml("").c_str(), storeXml("").c_str());
        P<CChannel> channel = newsChannel(stores);
        if (c.param) stores.config->addParam(str("qlynews:url"), str(c.param));
        if (c.fixed) channel->setURL(str(c.fixed));
        std::string const url = utf8(channel->getChannelURL());
        if (c.expected) {
            EXPECT_EQ(c.expected, url);
        } else {
            EXPECT_TRUE(endsWithQuery(url, "channel=qlynews&lastmsg=0"));
        }
    }
}

TEST(NewsChannel, QueryNamesTheChannelAndTheLastMessage) {
    struct SCase {
        char const* id;
        char const* lastMsg;  // null: absent
        char const* query;
    };
    SCase const cases[] = {
        {"qlynews", nullptr, "channel=qlynews&lastmsg=0"},
        {"qlynews", "-7", "channel=qlynews&lastmsg=0"},
        {"qlynews", "-1", "channel=qlynews&lastmsg=0"},
        {"qlynews", "0", "channel=qlynews&lastmsg=0"},
        {"qlynews", "12", "channel=qlynews&lastmsg=12"},
        {"a b", nullptr, "channel=a%20b&lastmsg=0"},
        {"x&y=z", nullptr, "channel=x%26y%3Dz&lastmsg=0"},
        {"a b", "3", "channel=a%20b&lastmsg=3"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + (c.lastMsg ? c.lastMsg : "absent"));
        CStores stores(storeXml("").c_str(), storeXml("").c_str());
        P<CChannel> channel = newsChannel(stores, c.id);
        if (c.lastMsg) channel->storePrevInfoNumber(std::stoi(c.lastMsg));
        EXPECT_TRUE(endsWithQuery(utf8(channel->getChannelURL()), c.query));
    }
    // The parameter's name holds the ID unescaped.
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    P<CChannel> channel = newsChannel(stores, "a b");
    stores.config->addParam(str("a b:url"), str("http://x/y"));
    EXPECT_EQ("http://x/y", utf8(channel->getChannelURL()));
    // Two news channels each ask with their own ID and number.
    P<CChannel> other = newsChannel(stores, "partner");
    other->storePrevInfoNumber(5);
    EXPECT_TRUE(endsWithQuery(utf8(other->getChannelURL()), "channel=partner&lastmsg=5"));
}

} // namespace
