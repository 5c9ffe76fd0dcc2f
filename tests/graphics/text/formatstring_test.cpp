/*
 * Checks that markers of the form %NAME% in a text are exchanged for values. The constructors take
 * a template with name and value pairs and apply them one after the other; ReplaceVar applies a
 * single pair to the object in place and returns whether a marker was found.
 */
#include <gtest/gtest.h>

#include "graphics/text/FormatString.h"

using graphics::CFormatString;

namespace {

TEST(FormatString, ConstructorsReplaceThePairsInOrder) {
    EXPECT_EQ(wxString("3 (Title)"), CFormatString("%INDEX% (%NAME%)", "INDEX", "3", "NAME", "Title"));
    // Pair A first turns the text into "%B% %B%", so pair B then replaces both markers, the
    // inserted one too.
    EXPECT_EQ(wxString("z z"), CFormatString("%A% %B%", "A", "%B%", "B", "z"));
    // Here the inserted "%A%" stays, because pair A is already done when pair B brings it in.
    EXPECT_EQ(wxString("z %A%"), CFormatString("%A% %B%", "A", "z", "B", "%A%"));
    EXPECT_EQ(wxString("1-2-3"), CFormatString("%A%-%B%-%C%", "A", "1", "B", "2", "C", "3"));
    EXPECT_EQ(wxString("x"), CFormatString("%A%", "A", "x"));
    EXPECT_EQ(wxString("%A%"), CFormatString(wxString("%A%")));
    EXPECT_TRUE(CFormatString().empty());
    // Passed where a wxString is taken.
    wxString text = CFormatString("%N% items", "N", "4");
    EXPECT_EQ(wxString("4 items"), text);
}

TEST(FormatString, ReplaceVar) {
    struct SCase {
        char const* text;
        char const* name;
        char const* value;
        char const* result;
        bool replaced;
    };
    // Names match by case, and a value holding its own marker is not scanned again, else "%A%" for
    // A would never end. An empty name matches "%%", so "%%%" becomes "p" plus the last "%".
    for (SCase c : {SCase{"%A%-%A%", "A", "x", "x-x", true}, SCase{"%NAME%", "name", "x", "%NAME%", false},
                    SCase{"%A%", "A", "%A%", "%A%", true}, SCase{"a%X%b", "X", "", "ab", true},
                    SCase{"%%%", "", "p", "p%", true}, SCase{"50% off", "A", "x", "50% off", false},
                    SCase{"%A", "A", "x", "%A", false}, SCase{"", "A", "x", "", false},
                    SCase{"%A%%A%", "A", "%", "%%", true}}) {
        CFormatString text{wxString(c.text)};
        EXPECT_EQ(c.replaced, text.ReplaceVar(c.name, c.value)) << c.text;
        EXPECT_EQ(wxString(c.result), text) << c.text;
    }
}

TEST(FormatString, NumbersInDecimal) {
    for (auto c : {std::make_pair(-42, "-42"), std::make_pair(0, "0"), std::make_pair(7, "7"),
                   std::make_pair(2147483647, "2147483647")}) {
        CFormatString text{wxString("[%N%]")};
        EXPECT_TRUE(text.ReplaceVar("N", c.first));
        EXPECT_EQ(wxString("[") + c.second + "]", text);
    }
    CFormatString none{wxString("")};
    EXPECT_FALSE(none.ReplaceVar("N", 5));
}

TEST(FormatString, WideCharactersStayWhole) {
    // The neighbours and the value take two to four bytes each in UTF-8, so a cut inside a
    // character would show.
    CFormatString text{wxString::FromUTF8("\xe2\x82\xac %P% \xc3\xa4")};
    EXPECT_TRUE(text.ReplaceVar("P", wxString::FromUTF8("\xf0\x9f\x8e\xb5")));
    EXPECT_EQ(wxString::FromUTF8("\xe2\x82\xac \xf0\x9f\x8e\xb5 \xc3\xa4"), text);
}

} // namespace
