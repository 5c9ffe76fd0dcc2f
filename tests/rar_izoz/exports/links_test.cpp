// Link-target addresses for an identity the host gives, and opening them in
// the browser.
#include <cstdio>
#include <ctime>

#include "fixture.h"
#include "rar_izoz/core/LinkTarget.h"
#include "zuvo/services/System.h"

namespace {

using namespace exportstest;
using zuvo::String;

std::string osVersion() {
    zuvo::ISystem::OSInfo const info = zuvo::ISystem::getGlobalInstance()->getOSInfo();
    return std::to_string(info.majorVersion) + "." + std::to_string(info.minorVersion);
}

// "&current-date=dd-mm-yyyy&current-time=hh-mm" of the local time now.
std::string clockKeys() {
    time_t const now = std::time(nullptr);
    struct tm fields;
    ::localtime_r(&now, &fields);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "&current-date=%02d-%02d-%04d&current-time=%02d-%02d", fields.tm_mday,
                  fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min);
    return buffer;
}

std::string base() {
    return utf8(rar_izoz::getLinkTargetBase(nullptr));
}

// The address of the call, with the clock keys as they were before or after it.
struct SAddress {
    std::string text;
    std::string before;
    std::string after;

    bool endsWithClockThen(std::string const& head, std::string const& tail = "") const {
        return text == head + "&agent=qlyinet-2.1.0" + before + tail ||
               text == head + "&agent=qlyinet-2.1.0" + after + tail;
    }
};

SAddress make(wchar_t const* target, wchar_t const* product, wchar_t const* version, wchar_t const* edition,
              wchar_t const* language, wchar_t const* extra) {
    SAddress address;
    address.before = clockKeys();
    address.text = takeNarrow(qinet_MakeLinkTargetURL(target, product, version, edition, language, extra));
    address.after = clockKeys();
    return address;
}

std::string identity(std::string const& target, std::string const& product, std::string const& version,
                     std::string const& edition, std::string const& lang) {
    return base() + "/linktarget/?target=" + target + "&product=" + product + "&version=" + version +
           "&edition=" + edition + "&lang=" + lang + "&syslang=&os=linux&osversion=" + osVersion();
}

FRESH_TEST(Links, AddressOfTheCallsIdentityAndNothingMore) {
    struct SCase {
        wchar_t const* target;
        wchar_t const* product;
        wchar_t const* version;
        wchar_t const* edition;
        wchar_t const* language;
        wchar_t const* extra;
        std::string head;
        std::string tail;
    };
    SCase const cases[] = {
        {L"homepage", nullptr, nullptr, nullptr, nullptr, nullptr, identity("homepage", "", "", "", ""), ""},
        {L"homepage", L"5096", L"2.0.0", nullptr, L"de", L"a=1", identity("homepage", "5096", "2.0.0", "", "de"),
         "&a=1"},
        // Empty texts count as none.
        {L"support", L"", L"", L"", L"", L"", identity("support", "", "", "", ""), ""},
        {L"a b/c", L"P 1", L"2.0.1", L"Pro+", L"de-de", L"x=%41&y", identity("a%20b%2Fc", "P%201", "2.0.1",
                                                                          "Pro%2B", "de-de"),
         "&x=%41&y"},
        {nullptr, L"7000", nullptr, nullptr, nullptr, nullptr, identity("", "7000", "", "", ""), ""},
    };
    for (SCase const& call : cases) {
        SAddress const address = make(call.target, call.product, call.version, call.edition, call.language, call.extra);
        EXPECT_TRUE(address.endsWithClockThen(call.head, call.tail)) << address.text << "\nexpected " << call.head
                                                                     << "&agent=..." << call.tail;
    }
    EXPECT_TRUE(boxes().empty());
}

FRESH_TEST(Links, SetUpServicesLendOnlyTheirLocation) {
    setUpServices(storeXml("UpdateType=\"1\""), storeXml(""));
    writeFile(root() + "/base/product.xml", storeXml("revision-2.0.0=\"7\""));
    qinet_SetProductFile(wide(root() + "/base/product.xml").c_str());
    qinet_addParam(L"url:additional", L"ref=box");
    SAddress address = make(L"homepage", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(address.endsWithClockThen(identity("homepage", "", "", "", ""))) << address.text;
    // The installation's stored state is neither sent nor made.
    std::map<std::string, std::string> const user = readXml(root() + "/base/user.xml");
    EXPECT_EQ(valueOf(user, "@unique-id"), "<absent>");
    EXPECT_EQ(valueOf(user, "@installation-time"), "<absent>");

    qinet_addParam(L"url:linktarget", L"http://127.0.0.1:8123");
    address = make(L"homepage", L"5096", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(address.text.rfind("http://127.0.0.1:8123/linktarget/?target=homepage&product=5096&", 0), 0u)
        << address.text;
}

FRESH_TEST(Links, OpensTheAddressAsOneArgumentWithoutAShell) {
    std::string const marker = root() + "/M";
    std::string const extra = "x\"; touch " + marker + "; \"";
    std::string const expected =
        takeNarrow(qinet_MakeLinkTargetURL(L"homepage", L"5096", nullptr, nullptr, nullptr, wide(extra).c_str()));
    EXPECT_EQ(qinet_OpenLinkTargetInBrowser(L"homepage", L"5096", nullptr, nullptr, nullptr, wide(extra).c_str()), 0);
    std::string const later =
        takeNarrow(qinet_MakeLinkTargetURL(L"homepage", L"5096", nullptr, nullptr, nullptr, wide(extra).c_str()));
    std::vector<std::vector<std::string>> const calls = waitForOpens(1);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_TRUE(calls[0][0] == expected || calls[0][0] == later) << calls[0][0];
    EXPECT_NE(calls[0][0].find("&x\"; touch "), std::string::npos) << calls[0][0];
    EXPECT_FALSE(exists(marker));
    EXPECT_TRUE(boxes().empty());
}

} // namespace
