// The font factory of the wxWidgets back-end: fonts by face, pixel height and
// style bits, and the installed faces.
#include <climits>

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>

#include "zuvo/gui/wx/Font.h"

#include "wx_support.h"

namespace wxtest {
namespace {

// Installed with the tests' packages (fonts-dejavu-core).
char const* const Face = "DejaVu Sans";

// Bits 1, 2 and 4 stand for bold, italic and underline and combine freely. Bit 8 is dropped
// without an error: 8 reads back as style 0 and 15 as 7.
TEST(FontFactory, StyleBitsMakeBoldItalicAndUnderlinedFonts) {
    P<CFontFactory> factory = newObj<CFontFactory>();
    struct SCase {
        int bits;
        int style;
    } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {1 | 2 | 4, 7}, {8, 0}, {15, 7}};
    for (SCase const& c : cases) {
        P<IFont> font = factory->createFont(String(Face), 16, c.bits, -1, nil);
        EXPECT_EQ(c.style, font->getStyle()) << c.bits;
        wxFont const native = cast<IWXFont>(font.get())->getWxFont();
        EXPECT_TRUE(native.IsOk());
        // Each attribute is compared in both directions, so a plain request that came out bold
        // fails just as a bold one that came out plain.
        EXPECT_EQ((c.bits & 1) != 0, native.GetWeight() == wxFONTWEIGHT_BOLD) << c.bits;
        EXPECT_EQ((c.bits & 2) != 0, native.GetStyle() == wxFONTSTYLE_ITALIC) << c.bits;
        EXPECT_EQ((c.bits & 4) != 0, native.GetUnderlined()) << c.bits;
        EXPECT_FALSE(native.GetStrikethrough()) << c.bits;
    }
}

TEST(FontFactory, EveryFontIsAntiAliasedAndLeadsByItsDescent) {
    P<CFontFactory> factory = newObj<CFontFactory>();
    for (int antiAlias : {1, 0, -1}) {
        for (int height : {12, 40}) {
            P<IFont> font = factory->createFont(String(Face), height, 0, antiAlias, nil);
            // The answer is 1 whatever was asked for: the requests 1, 0 and -1 make no difference.
            EXPECT_EQ(1, font->getAntiAlias()) << antiAlias;
            EXPECT_GT(font->getDescent(), 0);
            EXPECT_EQ(font->getDescent(), font->getLeading());
            EXPECT_GT(font->getAscent(), font->getDescent());
        }
    }
}

TEST(FontFactory, PointSizesLeaveTwoPixelsOutAndNeverFallBelowOne) {
    // The cases fit (height - 2) * 72 / dotsPerInch with the fraction cut off: 16 px at 96 gives
    // 14 * 72 / 96 = 10.5, so 10. Results below 1, and a resolution of 0, give 1. The last two
    // rows guard the arithmetic: taking 2 from INT_MIN and multiplying INT_MAX by 72 would both
    // overflow an int.
    struct SCase {
        int height;
        int dotsPerInch;
        int points;
    } const cases[] = {
        {16, 72, 14}, {16, 96, 10}, {30, 96, 21}, {2, 96, 1},     {3, 96, 1},
        {0, 96, 1},   {-5, 96, 1},  {16, 0, 1},   {INT_MIN, 96, 1}, {INT_MAX, 1, INT_MAX},
    };
    for (SCase const& c : cases) {
        EXPECT_EQ(c.points, CFontFactory::pointSizeForHeight(c.height, c.dotsPerInch))
            << c.height << " px at " << c.dotsPerInch;
    }
}

TEST(FontFactory, PointSizeAndHeightFollowTheDisplaysResolution) {
    P<CFontFactory> factory = newObj<CFontFactory>();
    int const ppi = wxGetDisplayPPI().y;
    ASSERT_GT(ppi, 0);
    for (int height : {16, 30, 9, 2, -4}) {
        P<IFont> font = factory->createFont(String(Face), height, 0, -1, nil);
        wxFont const native = cast<IWXFont>(font.get())->getWxFont();
        int const points = CFontFactory::pointSizeForHeight(height, ppi);
        EXPECT_TRUE(native.IsOk()) << height;
        EXPECT_EQ(points, native.GetPointSize()) << height;
        // The height is worked out back from the whole point size, so it is not the height asked
        // for: 16 px become 10 points, and 10 / 72 * 96 = 13.3 reads back as 13.
        EXPECT_EQ(static_cast<int>(points / 72.0 * ppi), font->getHeight()) << height;
    }
    // The tests' display answers 96 dots per inch.
    EXPECT_EQ(96, ppi);
    // The literal numbers hold at 96 dots per inch only. At another resolution the expectation
    // above has already failed, and these would only add noise.
    if (ppi == 96) {
        P<IFont> font = factory->createFont(String(Face), 16, 0, -1, nil);
        EXPECT_EQ(10, cast<IWXFont>(font.get())->getWxFont().GetPointSize());
        EXPECT_EQ(13, font->getHeight());
        P<IFont> tiny = factory->createFont(String(Face), 2, 0, -1, nil);
        EXPECT_EQ(1, cast<IWXFont>(tiny.get())->getWxFont().GetPointSize());
        EXPECT_EQ(1, tiny->getHeight());
    }
}

TEST(FontFactory, FacesAreKeptAndLookedUpByTheirExactName) {
    P<CFontFactory> factory = newObj<CFontFactory>();
    wxArrayString const faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    // With an empty list the loop below would pass without having checked a single face.
    ASSERT_FALSE(faces.empty());
    for (wxString const& face : faces) {
        EXPECT_TRUE(factory->isFontInstalled(String(face.wc_str()))) << face.ToStdString();
    }
    EXPECT_TRUE(factory->isFontInstalled(String(Face)));
    // Near misses: other case, one letter short, a trailing space, and the empty name. The null
    // name after the loop is refused as well.
    for (char const* other : {"dejavu sans", "DEJAVU SANS", "DejaVu San", "DejaVu Sans ", ""}) {
        EXPECT_FALSE(factory->isFontInstalled(String(other))) << other;
    }
    EXPECT_FALSE(factory->isFontInstalled(String(nil)));
    P<IFont> font = factory->createFont(String(Face), 20, 1, -1, nil);
    EXPECT_EQ(Face, text(font->getName()));
}

TEST(FontFactory, IsTheProcessWideFactory) {
    P<IFontFactory> factory = IFontFactory::getGlobalInstance();
    // The global instance comes as the bare interface, so the cast is what shows which factory is
    // behind it.
    ASSERT_NE(nullptr, tryCast<CFontFactory>(factory.get()));
    P<IFont> font = factory->createFont(String(Face), 14, 0, -1, nil);
    EXPECT_NE(nullptr, tryCast<IWXFont>(font.get()));
}

} // namespace
} // namespace wxtest
