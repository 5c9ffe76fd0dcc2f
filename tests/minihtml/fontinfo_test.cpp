// Font descriptions and font records.
#include <gtest/gtest.h>

#include "minihtml/Fonts.h"
#include "minihtml/support.h"

namespace {

using namespace htmltest;

// Flags come in the order of their style bits, bold 1, italic 2, underline 4 and strikeOut 8, so a
// call with bold and underline set describes style 5.
P<CFontInfo> info(char const* name, int height, bool bold, bool italic, bool underline, bool strikeOut) {
    P<CFontInfo> made = newObj<CFontInfo>();
    made->faceName = String(name);
    made->height = height;
    made->bold = bold;
    made->italic = italic;
    made->underline = underline;
    made->strikeOut = strikeOut;
    return made;
}

TEST(FontInfo, DefaultsAndStyleWords) {
    CFontInfo const a, b;
    EXPECT_EQ(0, a.getStyle());
    EXPECT_EQ("", str8(a.faceName));
    EXPECT_EQ(0, a.height);
    EXPECT_TRUE(a == b);
    struct SCase {
        bool bold, italic, underline, strikeOut;
        int style;
    };
    // Single-flag rows pin each bit on its own; the last two show that bits add up, as 4 + 8 = 12
    // for underline with strikeOut.
    SCase const cases[] = {
        {false, false, false, false, 0}, {true, false, false, false, 1}, {false, true, false, false, 2},
        {false, false, true, false, 4},  {false, false, false, true, 8}, {false, false, true, true, 12},
        {true, true, true, true, 15},
    };
    for (SCase const& c : cases) {
        EXPECT_EQ(c.style, info("F", 10, c.bold, c.italic, c.underline, c.strikeOut)->getStyle()) << c.style;
    }
}

TEST(FontInfo, EqualityAndCopies) {
    P<CFontInfo> base = info("Arial", 12, true, false, true, false);
    // Each entry but the last differs from the base in one field. The first two show that names
    // compare with case and with a trailing blank. Order matters: the loop takes the last entry as
    // the equal one, and later lines use entries 2 and 6 by index.
    std::vector<P<CFontInfo> > const others = {
        info("arial", 12, true, false, true, false),  info("Arial ", 12, true, false, true, false),
        info("Arial", 13, true, false, true, false),  info("Arial", 12, false, false, true, false),
        info("Arial", 12, true, true, true, false),   info("Arial", 12, true, false, false, false),
        info("Arial", 12, true, false, true, true),   info("Arial", 12, true, false, true, false),
    };
    for (size_t i = 0; i < others.size(); ++i) {
        bool const same = i + 1 == others.size();
        EXPECT_EQ(same, *base == *others[i]) << i;
        EXPECT_EQ(!same, *base != *others[i]) << i;
        EXPECT_EQ(!(*base == *others[i]), *base != *others[i]) << i;
    }
    CFontInfo copy(*base);
    EXPECT_TRUE(copy == *base);
    CFontInfo assigned;
    // Entry 6 has bold, underline and strikeOut set, so an assignment that dropped one of them
    // would leave the default false and fail the comparison.
    assigned = *others[6];
    EXPECT_TRUE(assigned == *others[6]);
    EXPECT_EQ(13, (assigned = *others[2]).height);
}

TEST(FontInfo, InitFromFontTakesNameHeightAndThreeKnownBits) {
    struct SCase {
        int style;
        bool bold, italic, underline, strikeOut;
    };
    // Bits above 8 must be ignored: 8 | 16 | 32 sets strikeOut alone, and 0x7FFFFFF0, with its
    // four low bits clear, sets nothing.
    SCase const cases[] = {
        {6, false, true, true, false},
        {1, true, false, false, false},
        {8 | 16 | 32, false, false, false, true},
        {0x7FFFFFF8, false, false, false, true},
        {0x7FFFFFF0, false, false, false, false},
    };
    for (SCase const& c : cases) {
        // Every field starts with a value the font does not have or a flag that is set, so
        // anything initFromFont failed to overwrite would show.
        P<CFontInfo> described = info("Old", 99, true, true, true, true);
        P<gui::IFont> font = newObj<CStyledFont>("Face", 17, c.style);
        described->initFromFont(font.get());
        EXPECT_EQ("Face", str8(described->faceName)) << c.style;
        EXPECT_EQ(17, described->height) << c.style;
        EXPECT_EQ(c.bold, described->bold) << c.style;
        EXPECT_EQ(c.italic, described->italic) << c.style;
        EXPECT_EQ(c.underline, described->underline) << c.style;
        EXPECT_EQ(c.strikeOut, described->strikeOut) << c.style;
    }
}

TEST(FontInfo, RealFontsNeverReportStrikeOut) {
    P<gui::IFontFactory> real = gui::IFontFactory::creationFunction()();
    P<CFontInfo> asked = info("DejaVu Sans", 20, true, false, false, true);
    P<gui::IFont> font = real->createFont(asked->faceName, asked->height, asked->getStyle(), -1, nil);
    ASSERT_TRUE(font);
    // The copy starts with strikeOut true. Finding it false afterwards proves that the value came
    // from the delivered font and not from the request, whose style was 1 + 8 = 9.
    P<CFontInfo> got = newObj<CFontInfo>(*asked);
    got->initFromFont(font.get());
    EXPECT_FALSE(got->strikeOut);
    EXPECT_TRUE(got->bold);
    EXPECT_TRUE(*got != *asked);
}

TEST(FontInfo, FontRecordStartsEmpty) {
    P<CFont> font = newObj<CFont>();
    ASSERT_TRUE(font->fontInfo);
    EXPECT_TRUE(*font->fontInfo == CFontInfo());
    EXPECT_FALSE(font->toolkitFont);
    EXPECT_EQ(0, font->ascent);
    EXPECT_EQ(0, font->descent);
    EXPECT_FALSE(font->next);
    // A list goes with its head.
    font->next = newObj<CFont>();
    // This adds a second reference to the one in the head's next; releasing the head must drop its
    // own and leave 1.
    P<CFont> second = font->next;
    font = nullptr;
    EXPECT_EQ(1, second->getRefCount());
}

} // namespace
