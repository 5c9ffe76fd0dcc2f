// Text runs, whitespace elements, line breaks, paragraphs, centring and links.
#include <gtest/gtest.h>

#include "minihtml/support.h"

using namespace htmltest;

TEST(Text, RunsAndWhitespace) {
    struct SCase {
        char const* content;
        char const* chain;
    };
    SCase const cases[] = {
        {"Hello, world!", "'Hello,' _ 'world!'"},
        {"a.b", "'a.' 'b'"},
        {"x - y", "'x' _ '-' _ 'y'"},
        {"-5", "'-' '5'"},
        {"and/or", "'and' '/or'"},
        {"a//b", "'a' '/' '/b'"},
        {" text", "'text'"},
        {"text \n\t", "'text' _"},
        {"a \t\r\n b", "'a' _ 'b'"},
        {"x&nbsp;&nbsp;y", "'x  y'"},
        // White space between elements keeps one space, on either side.
        {"<b>bold</b> plain", "'bold' _ 'plain'"},
        {"<b>bold </b>plain", "'bold' _ 'plain'"},
        {"<b>bold </b> plain", "'bold' _ 'plain'"},
        {"<b>wxString</b> FindFirst", "'wxString' _ 'FindFirst'"},
        {"Click <a href=\"u\">here</a> to go", "'Click' _ 'here' _ 'to' _ 'go'"},
        {"<a href=\"1\">x</a> <a href=\"2\">y</a>", "'x' _ 'y'"},
        {"<a href=\"1\">x</a>\n<a href=\"2\">y</a>", "'x' _ 'y'"},
        {"<b>x</b><i>y</i>", "'x' 'y'"},
        {"x<br/> y", "'x' BR10 'y'"},
        {"   \n ", ""},
        {"<![CDATA[c d]]>", "'c' _ 'd'"},
        {"gr\xC3\xBC\xC3\x9F.e", "'gr\xC3\xBC\xC3\x9F.' 'e'"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.content);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.content).c_str()));
        EXPECT_EQ(c.chain, describe(html.control.get()));
    }
}

TEST(Text, RunsAreMeasuredInTheirFont) {
    SHtml html;
    ASSERT_TRUE(html.load(page("ab&nbsp;c <a href=\"u\">d</a>").c_str()));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ(24, t[0]->getWidth());
    EXPECT_EQ(10, t[0]->getBaseLineAscent());
    EXPECT_EQ(4, t[0]->getBaseLineDescent());
    EXPECT_EQ(14, t[0]->getHeight());
    EXPECT_EQ(6, t[1]->getWidth());
    EXPECT_TRUE(t[1]->skipAtLineBegin());
    EXPECT_EQ(3, t[0]->getVertAlign());
    EXPECT_EQ(0, t[0]->getAnchor());
    EXPECT_EQ(CHTMLElement::TypeText, t[0]->getType());
}

TEST(Text, BreaksAndParagraphs) {
    struct SCase {
        char const* content;
        char const* chain;
    };
    SCase const cases[] = {
        {"<p>a</p><p>b</p>", "br0 BR10 'a' br0 br0 BR10 'b' br0"},
        {"<p></p>", "br0 BR10 br0"},
        {"x<br/><br/>", "'x' BR10 BR10"},
        {"<p align=\"RIGHT\">r</p>", "br0 BR10 'r' br0"},
        {"<center>x</center>y", "'x' 'y'"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.content);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.content).c_str()));
        EXPECT_EQ(c.chain, describe(html.control.get()));
    }
    struct SAlign {
        char const* content;
        int align;
    };
    SAlign const aligns[] = {
        {"<p align=\"RIGHT\">r</p>", 2}, {"<p align=\" right\">r</p>", 0}, {"<p align=\"justify\">r</p>", 0},
        {"<center>r</center>", 1},       {"<center><p align=\"left\">r</p></center>", 0},
    };
    for (SAlign const& c : aligns) {
        SCOPED_TRACE(c.content);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.content).c_str()));
        std::vector<CHTMLText*> texts = textsOf(html.control.get());
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(c.align, texts[0]->getHorzAlign());
    }
}

TEST(Text, LinksCarryTheirTargetAndColour) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<a href=\"1\" target=\"t\">x <a href=\"2\">y</a> z</a> <a>n</a>"
                               "<a HREF=\"3\">m</a><a href=\"\">e</a>")
                              .c_str()));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    std::vector<std::string> seen;
    for (CHTMLText* text : t) {
        seen.push_back(str8(text->getText()) + ":" + str8(text->getLinkURL()) + "|" +
                       str8(text->getLinkTargetWindow()) + ":" + std::to_string(text->getFont()->getStyle()) + ":" +
                       std::to_string(text->getTextColor().getBlue()));
    }
    // White space between elements keeps one space, in the link it stands in.
    EXPECT_EQ((std::vector<std::string>{"x:1|t:4:255", " :1|t:4:255", "y:2|:4:255", " :1|t:4:255", "z:1|t:4:255",
                                        " :|:0:0", "n:|:0:0", "m:|:0:0", "e:|:4:255"}),
              seen);
    // A click on a linked run reaches the link handler, any button; an empty link does nothing.
    t[2]->handleMouseClick(1, 0, 0);
    t[0]->handleMouseClick(3, 0, 0);
    t[8]->handleMouseClick(1, 0, 0);
    t[6]->handleMouseClick(1, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"2|", "1|t"}), html.links->clicks);
    EXPECT_TRUE(t[0]->updateMouseCursor(nullptr, 0, 0));
    EXPECT_FALSE(t[8]->updateMouseCursor(nullptr, 0, 0));
}

TEST(Text, LinkColourFromTheBody) {
    SHtml html;
    ASSERT_TRUE(html.load("<html><body link=\"#00FF00\"><a href=\"u\">x<font color=\"#FF0000\">y</font></a></body>"
                          "</html>"));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(gui::CColor(0, 255, 0).getValue(), t[0]->getTextColor().getValue());
    EXPECT_EQ(gui::CColor(255, 0, 0).getValue(), t[1]->getTextColor().getValue());
}
