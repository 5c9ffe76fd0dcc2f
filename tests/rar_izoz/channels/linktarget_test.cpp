// Escaping of query values.
#include "rar_izoz/channels/Channel.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/core/LinkTarget.h"
#include "zuvo/services/System.h"
#include "zuvo/values/ValueStore.h"

namespace {

using channeltest::str;
using channeltest::utf8;
using rar_izoz::isAllowedURIChar;
using rar_izoz::urlEscape;
using zuvo::String;

TEST(QueryValues, Escaping) {
    struct SCase {
        String text;
        char const* escaped;
    };
    SCase const cases[] = {
        {str("a b"), "a%20b"},
        {str("x/y?z"), "x%2Fy%3Fz"},
        {str("it's_(ok)!~*.-"), "it's_(ok)!~*.-"},
        {str("50%"), "50%25"},
        {str("a&b=c"), "a%26b%3Dc"},
        {str("a,b"), "a%2Cb"},
        {str("1+1"), "1%2B1"},
        {String(L"\u00C4"), "%C4"},
        {String(L"caf\u00E9"), "caf%E9"},
        {String(L"\u20AC1"), "%E2%82%AC1"},
        {String(L"\u20AC"), "%E2%82%AC"},
        {String(L"\U0001F600"), "%F0%9F%98%80"},
        {str(std::string("a\tb\n", 4)), "a%09b%0A"},
        {str(""), ""},
        {String(zuvo::nil), ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.escaped);
        String const escaped = urlEscape(c.text);
        EXPECT_FALSE(escaped->isNull());
        EXPECT_EQ(c.escaped, utf8(escaped));
    }
}

TEST(QueryValues, AllowedCharacters) {
    for (int code : {33, 39, 40, 41, 42, 45, 46, 48, 57, 65, 90, 95, 97, 122, 126}) {
        EXPECT_TRUE(isAllowedURIChar(code)) << code;
    }
    for (int code : {0, 32, 37, 43, 44, 47, 58, 64, 91, 96, 123, 127, 228, 0x20AC, -1}) {
        EXPECT_FALSE(isAllowedURIChar(code)) << code;
    }
}

} // namespace

// ---------------------------------------------------------------- addresses

namespace {

using channeltest::CClockAt;
using channeltest::CStores;
using channeltest::CTimeZone;
using channeltest::storeXml;
using rar_izoz::CConfigManager;
using rar_izoz::makeLinkTargetURL;
using zuvo::P;

// A system that tells an operating system version and nothing else.
class CStandInSystem : public zuvo::CObject, public virtual zuvo::ISystem {
public:
    CStandInSystem(int major, int minor) : m_major(major), m_minor(minor) {}
    OSInfo getOSInfo() override {
        OSInfo info{};
        info.majorVersion = m_major;
        info.minorVersion = m_minor;
        return info;
    }
    void signalExit() override {}
    bool isExitSignalled() const override { return false; }
    String uriToNativePath(zuvo::IURI const&, bool) const override { return String(""); }

private:
    int m_major;
    int m_minor;
};

// Puts the stand-in in the system's place for its life.
class CSystemSwap {
public:
    CSystemSwap(int major, int minor) : m_saved(zuvo::ISystem::getGlobalInstance()) {
        zuvo::ISystem::getGlobalInstance() = zuvo::newObj<CStandInSystem>(major, minor);
    }
    ~CSystemSwap() { zuvo::ISystem::getGlobalInstance() = m_saved; }
    CSystemSwap(CSystemSwap const&) = delete;
    CSystemSwap& operator=(CSystemSwap const&) = delete;

private:
    P<zuvo::ISystem> m_saved;
};

// A channel whose last check and blocked messages the test sets.
class CStandInChannel : public rar_izoz::CChannel {
public:
    explicit CStandInChannel(CConfigManager* config) : CChannel(config, nullptr) {}
    ChannelType getType() const override { return ChannelTypeInfo; }
    int getMessageTypes() const override { return 1; }
    int getDefaultDelayDays() const override { return 7; }
    String getChannelURL() override { return String(""); }
    long long loadLastTime() override { return lastTime; }
    std::vector<String> getBlockedMessages() override { return blocked; }

    long long lastTime = -1;
    std::vector<String> blocked;
};

long long utcMillis(int year, int month, int day, int hour, int minute, int second = 0) {
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<long long>(::timegm(&fields)) * 1000;
}

P<CConfigManager> productConfig() {
    P<CConfigManager> config = zuvo::newObj<CConfigManager>(str("linktarget"), false);
    config->setProductID(str("P1"));
    config->setVersion(str("2.0.1"));
    config->setEdition(str(""));
    config->setLang(str("de-de"));
    return config;
}

std::string base() {
    return utf8(rar_izoz::getLinkTargetBase(nullptr));
}

// The query keys of an address as python's urllib reads them, one a line.
std::string queryKeys(std::string const& url) {
    izoztest::CScratch scratch;
    static char const* const script =
        "import sys, urllib.parse\n"
        "q = urllib.parse.urlsplit(sys.argv[1]).query\n"
        "for k, v in urllib.parse.parse_qsl(q, keep_blank_values=True):\n"
        "    sys.stdout.write(k + '\\n')\n";
    chftest::ProgramResult result = chftest::runProgram({"python3", "-c", script, url}, scratch.folder);
    return result.status == 0 ? result.out : "error: " + result.err;
}

std::string after(std::string const& url, std::string const& marker) {
    size_t const at = url.find(marker);
    return at == std::string::npos ? std::string("<absent>") : url.substr(at + marker.size());
}

} // namespace

TEST(LinkTargetAddress, FixedRowOfKeys) {
    CTimeZone zone("UTC");
    CClockAt clock(utcMillis(2009, 3, 5, 14, 7, 42) + 123);
    CSystemSwap system(6, 1);
    P<CConfigManager> config = productConfig();
    EXPECT_EQ("http://linktarget.invalid", base());
    std::string const url = utf8(makeLinkTargetURL(config, nullptr, str("homepage"), String(zuvo::nil)));
    EXPECT_EQ(base() +
                  "/linktarget/?target=homepage&product=P1&version=2.0.1&edition=&lang=de-de&syslang=&os=linux"
                  "&osversion=6.1&agent=qlyinet-2.1.0&current-date=05-03-2009&current-time=14-07",
              url);
    EXPECT_EQ("target\nproduct\nversion\nedition\nlang\nsyslang\nos\nosversion\nagent\ncurrent-date\ncurrent-time\n",
              queryKeys(url));
    // An empty target and empty extra text.
    std::string const empty = utf8(makeLinkTargetURL(config, nullptr, str(""), str("")));
    EXPECT_NE(std::string::npos, empty.find("/linktarget/?target=&product=P1&")) << empty;
    EXPECT_EQ(std::string::npos, empty.find("&&")) << empty;
    // Values are escaped.
    config->setProductID(str("a b&c"));
    std::string const escaped = utf8(makeLinkTargetURL(config, nullptr, str("x/y"), String(zuvo::nil)));
    EXPECT_NE(std::string::npos, escaped.find("?target=x%2Fy&product=a%20b%26c&")) << escaped;
}

TEST(LinkTargetAddress, BaseFromTheConfiguration) {
    struct SCase {
        char const* value;
        bool taken;
    };
    SCase const cases[] = {
        {"http://127.0.0.1:8080", true},  {"http://links.example", true}, {"http://a-b.c:1", true},
        {"https://links.example", false}, {"http://x/path", false},       {"http://user@x", false},
        {"http://x:123456", false},       {"ftp://x", false},             {"", false},
        {"http://", false},               {"http://x?y", false},          {"http://x/", false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.value);
        P<CConfigManager> config = productConfig();
        config->addParam(str("url:linktarget"), str(c.value));
        std::string const url = utf8(makeLinkTargetURL(config, nullptr, str("t"), String(zuvo::nil)));
        std::string const expected = (c.taken ? std::string(c.value) : base()) + "/linktarget/?target=t&";
        EXPECT_EQ(expected, url.substr(0, expected.size())) << url;
    }
}

TEST(LinkTargetAddress, StoredStateOfTheInstallation) {
    CTimeZone zone("UTC");
    CClockAt clock(utcMillis(2010, 6, 1, 9, 30));
    CStores stores(storeXml("").c_str(), storeXml("").c_str());
    stores.config->setProductID(str("P1"));
    stores.config->setVersion(str("3.0"));
    std::string const url = utf8(makeLinkTargetURL(stores.config, nullptr, str("t"), String(zuvo::nil)));
    // Stored on first use, then sent as stored.
    std::string const id = utf8(stores.config->loadUniqueID());
    long long const installed = stores.config->loadInstallationTime(false);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(utcMillis(2010, 6, 1, 9, 30), installed);
    EXPECT_EQ("01-06-2010&install-time=09-30&unique-id=" + utf8(rar_izoz::urlEscape(str(id))),
              after(after(url, "&current-time=09-30"), "&install-date="));
    EXPECT_EQ("<absent>", after(url, "&revision="));

    // A later address keeps the stored values.
    CClockAt later(utcMillis(2011, 1, 2, 3, 4));
    std::string const again = utf8(makeLinkTargetURL(stores.config, nullptr, str("t"), String(zuvo::nil)));
    EXPECT_EQ("01-06-2010&install-time=09-30&unique-id=" + utf8(rar_izoz::urlEscape(str(id))),
              after(again, "&install-date="));

    // A product store adds the revision, 0 until one is stored.
    izoztest::writeText(stores.scratch.path("product.xml"), storeXml(""));
    stores.config->setProductValueStore(izoztest::openStore(stores.scratch.path("product.xml")),
                                        izoztest::curi(stores.scratch.path("product.xml")));
    EXPECT_EQ("0", after(utf8(makeLinkTargetURL(stores.config, nullptr, str("t"), String(zuvo::nil))), "&revision="));
    stores.config->getProductValueStore()->storeInt(str("revision-3.0"), 7);
    std::string const revised = utf8(makeLinkTargetURL(stores.config, nullptr, str("t"), String(zuvo::nil)));
    EXPECT_EQ("7", after(revised, "&revision="));
    EXPECT_EQ("target\nproduct\nversion\nedition\nlang\nsyslang\nos\nosversion\nagent\ncurrent-date\ncurrent-time\n"
              "install-date\ninstall-time\nunique-id\nrevision\n",
              queryKeys(revised));
}

TEST(LinkTargetAddress, ChannelState) {
    CTimeZone zone("UTC");
    struct SCase {
        long long lastTime;
        std::vector<char const*> blocked;
        int flags;
        char const* tail;  // what follows "&current-time=.."
    };
    long long const newYearsEve = utcMillis(2008, 12, 31, 23, 30);
    SCase const cases[] = {
        {-1, {}, 0, ""},
        {0, {}, 0, ""},
        {newYearsEve, {}, 0, "&last-time=31-12-2008"},
        {-1, {"a", "b", "c"}, 0, "&blocked=a%2Cb%2Cc"},
        {-1, {"", "x"}, 0, "&blocked=x"},
        {-1, {"x", "", "y"}, 0, "&blocked=x%2C%2Cy"},
        {-1, {"", ""}, 0, "&blocked="},
        {newYearsEve, {"a"}, 1, "&last-time=31-12-2008"},
        {newYearsEve, {"a b"}, 4, "&last-time=31-12-2008&blocked=a%20b"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.tail);
        P<CConfigManager> config = productConfig();
        config->setFlags(c.flags);
        P<CStandInChannel> channel = zuvo::newObj<CStandInChannel>(config.get());
        channel->lastTime = c.lastTime;
        for (char const* id : c.blocked) channel->blocked.push_back(str(id));
        std::string const url = utf8(makeLinkTargetURL(config, channel, str("t"), String(zuvo::nil)));
        std::string const time = after(url, "&current-time=");
        EXPECT_EQ(c.tail, time.substr(5)) << url;
    }
}

TEST(LinkTargetAddress, ExtraPairsAndTheAdditionalParameter) {
    P<CConfigManager> config = productConfig();
    P<CStandInChannel> channel = zuvo::newObj<CStandInChannel>(config.get());
    channel->blocked.push_back(str("m1"));
    config->addParam(str("url:additional"), str("ref=box"));
    std::string const url = utf8(makeLinkTargetURL(config, channel, str("t"), str("channel=news&lastmsg=3")));
    std::string const tail = "&blocked=m1&channel=news&lastmsg=3&ref=box";
    ASSERT_GT(url.size(), tail.size());
    EXPECT_EQ(tail, url.substr(url.size() - tail.size()));

    // Empty extra text and an empty parameter add nothing.
    P<CConfigManager> plain = productConfig();
    plain->addParam(str("url:additional"), str(""));
    std::string const bare = utf8(makeLinkTargetURL(plain, nullptr, str("t"), str("")));
    EXPECT_EQ(std::string::npos, bare.find("&&"));
    EXPECT_EQ('-', bare[bare.size() - 3]) << bare;  // ends with the current time "hh-mm"
}

TEST(LinkTargetAddress, DatesAndTimes) {
    CTimeZone zone("<+01>-1");
    struct SCase {
        long long millis;
        char const* webDate;
        char const* webTime;
        char const* date;
        char const* webDateTime;
    };
    SCase const cases[] = {
        {0, "01-01-1970", "01-00", "01.01.1970", "01-01-1970-01-00"},
        {59999, "01-01-1970", "01-00", "01.01.1970", "01-01-1970-01-00"},
        {utcMillis(2008, 12, 31, 22, 30), "31-12-2008", "23-30", "31.12.2008", "31-12-2008-23-30"},
        {utcMillis(2008, 12, 31, 23, 5), "01-01-2009", "00-05", "01.01.2009", "01-01-2009-00-05"},
        {-1, "01-01-1970", "00-59", "01.01.1970", "01-01-1970-00-59"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.millis);
        EXPECT_EQ(c.webDate, utf8(rar_izoz::getWebStringFromDate(c.millis)));
        EXPECT_EQ(c.webTime, utf8(rar_izoz::getWebStringFromTime(c.millis)));
        EXPECT_EQ(c.date, utf8(rar_izoz::getStringFromDate(c.millis)));
        EXPECT_EQ(c.webDateTime, utf8(rar_izoz::getWebStringFromDateTime(c.millis)));
    }
    EXPECT_TRUE(rar_izoz::getSysLang()->isNull());
    EXPECT_EQ("links.example", utf8(rar_izoz::getHostFromURL(str("http://links.example:81/linktarget/?target=a"))));
}
