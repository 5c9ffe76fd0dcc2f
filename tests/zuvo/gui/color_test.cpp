// Colour values and their HTML text form.
#include <string>

#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/drawing/Color.h"

#include "Texts.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace texts;

namespace {

char const* const ColorError = "Error parsing color value.";
char const* const IntegerError = "Error parsing integer.";

TEST(Color, ValueLayout) {
    CColor orange(255, 128, 0);
    EXPECT_EQ(33023u, orange.getValue());
    EXPECT_EQ(255, orange.getRed());
    EXPECT_EQ(128, orange.getGreen());
    EXPECT_EQ(0, orange.getBlue());
    EXPECT_EQ(orange, CColor(33023u));
    EXPECT_NE(orange, CColor::Black);
    EXPECT_EQ(0u, CColor().getValue());
}

TEST(Color, PredefinedColours) {
    struct SCase {
        CColor const* color;
        uint32_t value;
    };
    SCase const cases[] = {
        {&CColor::White, 0xFFFFFFu}, {&CColor::Black, 0u},         {&CColor::Red, 0xFFu},
        {&CColor::Green, 0xFF00u},   {&CColor::Blue, 0xFF0000u},   {&CColor::Yellow, 0xFFFFu},
        {&CColor::Magenta, 0xFF00FFu}, {&CColor::Cyan, 0xFFFF00u}, {&CColor::LightGray, 0xC0C0C0u},
        {&CColor::DarkGray, 0x808080u},
    };
    for (SCase const& c : cases) EXPECT_EQ(c.value, c.color->getValue());
}

TEST(Color, ParsesHTMLText) {
    struct SCase {
        char const* text;
        uint32_t value;
    };
    SCase const cases[] = {
        {"#FF8000", 33023u}, {"#ff8000", 33023u}, {"#0000FF", 16711680u}, {"#000000", 0u},
        {"#FFFFFF", 0xFFFFFFu}, {"#123456", 0x563412u}, {"#aBcDeF", 0xEFCDABu},
    };
    for (SCase const& c : cases) EXPECT_EQ(c.value, CColor::parseHTMLString(text(c.text)).getValue()) << c.text;
    EXPECT_EQ(CColor::Blue, CColor::parseHTMLString(text("#0000FF")));
    EXPECT_EQ(CColor::Black, CColor::parseHTMLString(text("#000000")));
    EXPECT_EQ(CColor::White, CColor::parseHTMLString(text("#FFFFFF")));
}

TEST(Color, RejectsOtherTexts) {
    struct SCase {
        char const* text;
        char const* error;
    };
    SCase const cases[] = {
        {"FF8000", ColorError},   {"#FF800", ColorError},   {"#FF80001", ColorError}, {" #FF8000", ColorError},
        {"#FF8000 ", ColorError}, {"#12345G", ColorError},  {"#FF 800", ColorError},  {"#F80", ColorError},
        {"", ColorError},         {"red", ColorError},      {"#+F8000", IntegerError}, {"#G12345", IntegerError},
        {"#-12345", IntegerError}, {"%FF8000", ColorError},
    };
    for (SCase const& c : cases) {
        try {
            CColor::parseHTMLString(text(c.text));
            ADD_FAILURE() << "no error for \"" << c.text << "\"";
        } catch (CParseError const& e) {
            EXPECT_EQ("Parse error", utf8(e.getType())) << c.text;
            EXPECT_EQ(c.error, utf8(e.getText())) << c.text;
        }
    }
    EXPECT_THROW(CColor::parseHTMLString(String(nil)), CParseError);
}

TEST(Color, ParsesAPrefix) {
    int consumed = -1;
    EXPECT_EQ(33023u, CColor::parsePrefixHTMLString(text("#FF8000 and more"), &consumed).getValue());
    EXPECT_EQ(7, consumed);
    consumed = -1;
    EXPECT_EQ(33023u, CColor::parsePrefixHTMLString(text("#ff8000"), &consumed).getValue());
    EXPECT_EQ(7, consumed);
    EXPECT_EQ(0xFFu, CColor::parsePrefixHTMLString(text("#FF0000FF"), nullptr).getValue());

    for (char const* bad : {"#FF80", "#FF80GG more", "FF8000 more"}) {
        consumed = -1;
        try {
            CColor::parsePrefixHTMLString(text(bad), &consumed);
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (CParseError const& e) {
            EXPECT_EQ(ColorError, utf8(e.getText())) << bad;
        }
        EXPECT_EQ(-1, consumed) << bad;
    }
}

TEST(Color, ErrorTextIsLocalised) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    localizer->setLocalString(String("zuvo.CColor.parseError"), text("Farbwert unlesbar."));
    try {
        CColor::parseHTMLString(text("#12"));
        ADD_FAILURE() << "no error";
    } catch (CParseError const& e) {
        EXPECT_EQ("Farbwert unlesbar.", utf8(e.getText()));
    }
    localizer->clear();
}

} // namespace
