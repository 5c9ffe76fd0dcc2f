// The UTF-8 decoding functions.
#include "rar_izoz/core/UTF8.h"
#include "rar_izoz/support.h"

namespace {

using zuvo::String;

struct SCharCase {
    char const* name;
    std::vector<unsigned char> bytes;
    int count;   // -1: all the bytes
    int index;
    int strictResult;
    int strictCode;
    int skippingResult;
    int skippingCode;
};

TEST(UTF8, OneCharacter) {
    std::vector<SCharCase> const cases = {
        {"ASCII", {0x41}, -1, 0, 1, 0x41, 1, 0x41},
        {"zero byte", {0x00}, -1, 0, 1, 0, 1, 0},
        {"index at the count", {0x41}, -1, 1, -1, 0, -1, 0},
        {"index beyond the count", {0x41}, -1, 5, -1, 0, -1, 0},
        {"two bytes", {0xC3, 0xA9}, -1, 0, 2, 0xE9, 2, 0xE9},
        {"overlong two bytes", {0xC0, 0x80}, -1, 0, -1, 0, -1, 0},
        {"overlong C1", {0xC1, 0xBF}, -1, 0, -1, 0, -1, 0},
        {"smallest three bytes", {0xE0, 0xA0, 0x80}, -1, 0, 3, 0x800, 3, 0x800},
        {"overlong three bytes", {0xE0, 0x80, 0x80}, -1, 0, -1, 0, -1, 0},
        {"surrogate", {0xED, 0xA0, 0x80}, -1, 0, 3, 0xD800, 3, 0xD800},
        {"largest three bytes", {0xEF, 0xBF, 0xBF}, -1, 0, 3, 0xFFFF, 3, 0xFFFF},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, -1, 0, 4, 0x1F600, 4, 0x1F600},
        {"largest code point", {0xF4, 0x8F, 0xBF, 0xBF}, -1, 0, 4, 0x10FFFF, 4, 0x10FFFF},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, -1, 0, -1, 0, -1, 0},
        {"lead F8", {0xF8, 0x88, 0x80, 0x80, 0x80}, -1, 0, -1, 0, -1, 0},
        {"continuation as lead", {0x80, 0x41}, -1, 0, -1, 0, 2, 0x41},
        {"skip FF", {0xFF, 0x41}, -1, 0, -1, 0, 2, 0x41},
        {"truncated by the count", {0xC3, 0xA9}, 1, 0, -1, 0, -1, 0},
        {"truncated four bytes", {0xF0, 0x9F, 0x98, 0x80}, 3, 0, -1, 0, -1, 0},
        {"bad continuation", {0xC3, 0x41}, -1, 0, -1, 0, 2, 0x41},
        {"from an index", {0x41, 0xC3, 0xA9}, -1, 1, 3, 0xE9, 3, 0xE9},
    };
    for (SCharCase const& c : cases) {
        SCOPED_TRACE(c.name);
        int const count = c.count < 0 ? static_cast<int>(c.bytes.size()) : c.count;
        int code = -7;
        int const strict = rar_izoz::utf8DecodeCharStrict(code, c.bytes.data(), count, c.index);
        EXPECT_EQ(c.strictResult, strict);
        if (strict != -1) { EXPECT_EQ(c.strictCode, code); }
        code = -7;
        int const skipping = rar_izoz::utf8DecodeChar(code, c.bytes.data(), count, c.index);
        EXPECT_EQ(c.skippingResult, skipping);
        if (skipping != -1) { EXPECT_EQ(c.skippingCode, code); }
    }
}

TEST(UTF8, WholeText) {
    struct SCase {
        char const* name;
        std::string bytes;
        std::wstring expected;
    };
    std::vector<SCase> const cases = {
        {"empty", "", L""},
        {"overlong only", "\xC0\x80", L""},
        {"bad byte dropped", "A\xFF" "B", L"AB"},
        {"zero ends", std::string("A\0B", 3), L"A"},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", L"a\u00E9\u20AC\U0001F600z"},
        {"truncated at the end", "ok\xE2\x82", L"ok"},
        {"broken sequence, then a letter", "\xE2\x28\xA1x", L"(x"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        String const text = zuvo::toLatin1StringObject(c.bytes.data(), static_cast<int>(c.bytes.size()));
        String const decoded = rar_izoz::utf8ToWideChar(text);
        EXPECT_FALSE(decoded->isNull());
        ASSERT_EQ(static_cast<int>(c.expected.size()), decoded->getLength());
        for (int i = 0; i < decoded->getLength(); ++i) {
            EXPECT_EQ(static_cast<unsigned int>(c.expected[static_cast<size_t>(i)]), decoded->getCharAt(i)) << i;
        }
    }
    EXPECT_FALSE(rar_izoz::utf8ToWideChar(String(zuvo::nil))->isNull());
    EXPECT_EQ(0, rar_izoz::utf8ToWideChar(String(zuvo::nil))->getLength());
    // Characters beyond a byte are no UTF-8: they are dropped.
    EXPECT_EQ(2, rar_izoz::utf8ToWideChar(String(L"a\u20ACb"))->getLength());
}

} // namespace
