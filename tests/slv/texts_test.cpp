// Localised texts through the program's own localizer and its packs.
#include <gtest/gtest.h>

#include "support.h"
#include "wxutil/MyStringLocalizer.h"
#include "wxutil/WXString.h"

using namespace slvtest;

TEST(Texts, TheProcessWideLocalizerIsTheProgramsOwn) {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    EXPECT_NE(zuvo::tryCast<wxutil::CMyStringLocalizer>(localizer.get()), nullptr);
}

TEST(Texts, AKeyThePackHoldsGivesItsTextAndAMissingKeyTheDefaultExactly) {
    CLanguage german("de-de");
    EXPECT_EQ(utf8(wxutil::_wx("slv.Test.Known", "Known")), "Bekannt \xc3\xa4\xc3\xb6\xc3\xbc");
    // An empty text of the pack is an answer of its own.
    EXPECT_EQ(utf8(wxutil::_wx("slv.Test.Empty", "Empty")), "");
    // Blanks, non-ASCII and placeholders of the default come back untouched.
    EXPECT_EQ(utf8(wxutil::_wx("slv.Test.Missing", "  Apply \xe9 %NAME%\n")), "  Apply \xc3\xa9 %NAME%\n");
}

TEST(Texts, TheAnswerFollowsTheCurrentLanguage) {
    {
        CLanguage german("de-de");
        EXPECT_EQ(utf8(wxutil::_wx("slv.Dimension.Width", "Width")), "Breite");
    }
    EXPECT_EQ(utf8(wxutil::_wx("slv.Dimension.Width", "Width")), "Width");
    EXPECT_EQ(utf8(wxutil::_wx("slv.Test.Known", "Known")), "Known");
}
