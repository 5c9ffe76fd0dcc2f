// Escaping of query values.
#include "rar_izoz/LinkTarget.h"
#include "rar_izoz/channels/fixtures.h"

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
