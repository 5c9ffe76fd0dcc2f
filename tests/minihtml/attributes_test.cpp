// Alignment words, colours and the body's style declarations.
#include <gtest/gtest.h>

#include "minihtml/support.h"

using namespace htmltest;

namespace {

struct SAlignCase {
    bool vertical;
    char const* text;
    bool accepted;
    int code;
};

struct SColorCase {
    char const* text;
    bool accepted;
    int red, green, blue;
};

struct SStyleCase {
    char const* text;
    bool made;
    char const* url;
    int repeat;
};

} // namespace

TEST(Attributes, AlignmentWordsAndColours) {
    SHtml html;
    CParser parser(html.control.get());
    SAlignCase const aligns[] = {
        {false, "LEFT", true, 0},   {false, "Center", true, 1}, {false, "riGHT", true, 2},
        {false, " left", false, 9}, {false, "left ", false, 9}, {false, "justify", false, 9},
        {false, "lef", false, 9},   {true, "TOP", true, 0},     {true, "middle", true, 1},
        {true, "Bottom", true, 2},  {true, "baseline", false, 9}, {true, "", false, 9},
    };
    for (SAlignCase const& c : aligns) {
        SCOPED_TRACE(c.text);
        int code = 9;
        bool const accepted = c.vertical ? parser.parseVertAlign(code, c.text) : parser.parseHorzAlign(code, c.text);
        EXPECT_EQ(c.accepted, accepted);
        EXPECT_EQ(c.code, code);
    }
    SColorCase const colors[] = {
        {"#FF0000", true, 255, 0, 0}, {"#00ff00", true, 0, 255, 0},  {"#000000", true, 0, 0, 0},
        {"#C0c0C0", true, 192, 192, 192}, {"#f00", false, 1, 2, 3},  {"red", false, 1, 2, 3},
        {"#FF00000", false, 1, 2, 3}, {" #FF0000", false, 1, 2, 3}, {"#12345G", false, 1, 2, 3},
        {"", false, 1, 2, 3},         {"#GG0000", false, 1, 2, 3},  {"FF0000", false, 1, 2, 3},
    };
    for (SColorCase const& c : colors) {
        SCOPED_TRACE(c.text);
        gui::CColor color(1, 2, 3);
        EXPECT_EQ(c.accepted, parser.parseColor(color, c.text));
        EXPECT_EQ(gui::CColor(c.red, c.green, c.blue).getValue(), color.getValue());
    }
}

TEST(Attributes, StyleDeclarations) {
    SHtml html;
    CParser parser(html.control.get());
    SStyleCase const cases[] = {
        {"background-image: url(a.png); background-repeat: repeat-x", true, "a.png", CStyle::RepeatX},
        {"background-image: url(back.png)", true, "back.png", CStyle::Repeat},
        {"background-image: url( back.png )", true, " back.png ", CStyle::Repeat},
        {"background-image: url('q.png')", true, "'q.png'", CStyle::Repeat},
        {"background-repeat: none", true, "", CStyle::Repeat},
        {"background-repeat: no-repeat", true, "", CStyle::NoRepeat},
        {"background-repeat: REPEAT-X", true, "", CStyle::Repeat},
        {"background-repeat: no-repeat repeat-x", true, "", CStyle::RepeatX},
        {"color: red; background-repeat: repeat-y", true, "", CStyle::RepeatY},
        {"bold; background-repeat: repeat-x", true, "", CStyle::RepeatX},
        {"background-repeat:repeat-x;", true, "", CStyle::RepeatX},
        {"background-image: url(a.png); background-image: url(b.png)", true, "b.png", CStyle::Repeat},
        {"background-image : url(a.png)", false, "", 0},
        {"Background-Image: url(a.png)", false, "", 0},
        {"background: url(a.png)", false, "", 0},
        {"background-image:(a.png)", false, "", 0},
        {"background-image: url(a.png", false, "", 0},
        {"background-image: x)a(", false, "", 0},
        {"a:b;;background-repeat:repeat-x", false, "", 0},
        {"color: red;\tbackground-repeat: repeat-x", false, "", 0},
        {"no colon at all", false, "", 0},
        {"", false, "", 0},
    };
    for (SStyleCase const& c : cases) {
        SCOPED_TRACE(c.text);
        P<CStyle> style = parser.parseAttribute_Style(c.text);
        ASSERT_EQ(c.made, style.get() != nullptr);
        if (!style) continue;
        EXPECT_EQ(c.url, str8(style->getBackgroundImageURL()));
        EXPECT_EQ(c.repeat, style->getBackgroundRepeat());
    }
}

TEST(Attributes, BodyColoursReadOnlyTheHashForm) {
    struct SCase {
        char const* body;
        unsigned back;
        unsigned text;
        unsigned link;
    };
    unsigned const white = gui::CColor(255, 255, 255).getValue();
    unsigned const black = gui::CColor(0, 0, 0).getValue();
    unsigned const blue = gui::CColor(0, 0, 255).getValue();
    SCase const cases[] = {
        {"<body bgcolor=\"#C0C0C0\">", gui::CColor(192, 192, 192).getValue(), black, blue},
        {"<body bgcolor=\"white\" text=\"blue\" link=\"red\">", white, black, blue},
        {"<body bgcolor=\"#fff\" text=\"#00FF00\" link=\"#FF0000\">", white, gui::CColor(0, 255, 0).getValue(),
         gui::CColor(255, 0, 0).getValue()},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.body);
        SHtml html;
        html.control->setBackColor(gui::CColor(1, 1, 1));
        std::string const doc = std::string("<html>") + c.body + "t<a href=\"x\">l</a></body></html>";
        ASSERT_TRUE(html.load(doc.c_str()));
        EXPECT_EQ(c.back, html.control->getBackColor().getValue());
        std::vector<CHTMLText*> texts = textsOf(html.control.get());
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(c.text, texts[0]->getTextColor().getValue());
        EXPECT_EQ(c.link, texts[1]->getTextColor().getValue());
    }
}
