// Lists: item symbols, their column, numbering and the end of each item.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "minihtml/support.h"

using namespace htmltest;

namespace {

std::string items(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "<li>i</li>";
    return out;
}

std::vector<std::string> symbolTexts(CHTMLControl* control) {
    std::vector<std::string> out;
    for (CHTMLListItemSymbol* s : symbolsOf(control)) out.push_back(str8(s->getText()));
    return out;
}

} // namespace

TEST(Lists, OrderedListOfTwelveRightAlignsItsNumbers) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<ol>" + items(12) + "</ol>").c_str()));
    std::vector<CHTMLListItemSymbol*> symbols = symbolsOf(html.control.get());
    ASSERT_EQ(12u, symbols.size());
    // Two widest digits, a point and a blank: four characters of 6 pixels.
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(i + 1) + ". ", str8(symbols[i]->getText()));
        EXPECT_EQ(24, symbols[i]->getWidth());
        EXPECT_EQ(6 * static_cast<int>(symbols[i]->getText()->getLength()), symbols[i]->getTextWidth());
        EXPECT_EQ(1, symbols[i]->getAnchor());
        EXPECT_EQ(1, symbols[i]->getAnchorExpansionID());
        EXPECT_EQ(1, symbols[i]->getSymbolType());
        EXPECT_EQ(CHTMLElement::TypeListItemSymbol, symbols[i]->getType());
    }
    // Each item: a break skipped at line begin, a gap of a third of the ascent,
    // the symbol, the text, the end of the item.
    SHtml two;
    ASSERT_TRUE(two.load(page("<ol><li>a b</li><li>c</li></ol>").c_str()));
    EXPECT_EQ("br0 BR3 [1. ] 'a' _ 'b' /1 br0 BR3 [2. ] 'c' /1 br0", describe(two.control.get()));
}

TEST(Lists, ValuesNumberingAndNesting) {
    struct SCase {
        std::string content;
        std::vector<std::string> symbols;
        int width;
    };
    SCase const cases[] = {
        {"<ol><li value=\"100\">a</li><li value=\"5\">b</li><li>c</li></ol>", {"100. ", "5. ", "6. "}, 30},
        {"<ol><li>a</li><li value=\"-1\">b</li><li value=\"x\">c</li></ol>", {"1. ", "2. ", "3. "}, 18},
        {"<ol><li value=\"-3\">a</li></ol>", {"-3. "}, 18},
        {"<ol><b><li>a</li></b><li>b</li></ol>", {"1. ", "2. "}, 18},
        {"<ul><li>a</li><li>b</li></ul>", {"- ", "- "}, 12},
        {"<ol><li value=\"2147483647\">a</li><li>b</li></ol>", {"2147483647. ", "2147483647. "}, 72},
        {"<ol><li value=\"99999999999\">a</li></ol>", {"2147483647. "}, 72},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.content);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.content).c_str()));
        EXPECT_EQ(c.symbols, symbolTexts(html.control.get()));
        for (CHTMLListItemSymbol* s : symbolsOf(html.control.get())) EXPECT_EQ(c.width, s->getWidth());
    }
    // A nested ol starts at 1 and ends its own items; the outer one goes on.
    SHtml html;
    ASSERT_TRUE(html.load(page("<ol><li>a<ol><li>x</li><li>y</li></ol></li><li>b</li></ol>").c_str()));
    EXPECT_EQ((std::vector<std::string>{"1. ", "1. ", "2. ", "2. "}), symbolTexts(html.control.get()));
    EXPECT_EQ("br0 BR3 [1. ] 'a' br0 BR3 [1. ] 'x' /2 br0 BR3 [2. ] 'y' /2 br0 /1 br0 BR3 [2. ] 'b' /1 br0",
              describe(html.control.get()));
    std::vector<CHTMLListItemSymbol*> s = symbolsOf(html.control.get());
    EXPECT_EQ(2, s[1]->getAnchorExpansionID());
    // An empty ol: one widest digit.
    CParser parser(html.control.get());
    parser.initStateStack();
    TiXmlDocument document;
    document.Parse("<ol></ol>");
    EXPECT_EQ(18, parser.calcListItemSymbolWidth(document.RootElement(), 1));
    EXPECT_EQ(0, parser.getMaxListItemNumber(document.RootElement(), 1));
    parser.deinitStateStack();
}

TEST(Lists, ItemOutsideAListAndItemsInALargerFont) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<li>x</li>y").c_str()));
    std::vector<CHTMLListItemSymbol*> s = symbolsOf(html.control.get());
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ("- ", str8(s[0]->getText()));
    EXPECT_EQ(0, s[0]->getWidth());
    EXPECT_EQ(0, s[0]->getAnchorExpansionID());
    EXPECT_EQ("br0 BR3 [- ] 'x' 'y'", describe(html.control.get()));
    // The column is measured in the list's font, the symbol drawn in the item's.
    SHtml big;
    ASSERT_TRUE(big.load(page("<ol><font size=\"7\"><li>a</li></font></ol>").c_str()));
    s = symbolsOf(big.control.get());
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(18, s[0]->getWidth());
    EXPECT_EQ(39, s[0]->getFont()->getHeight());
}

TEST(Lists, SymbolPaintsRightAlignedInItsColumn) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<ol>" + items(10) + "</ol>").c_str()));
    std::vector<CHTMLListItemSymbol*> s = symbolsOf(html.control.get());
    std::vector<std::string> log;
    P<gui_test::CRecordingDraw> draw = newObj<gui_test::CRecordingDraw>(&log, CRect(0, 0, 100, 100));
    s[0]->setX(5);
    s[0]->setY(7);
    s[0]->paint(*draw);
    s[9]->setX(5);
    s[9]->setY(0);
    s[9]->paint(*draw);
    EXPECT_EQ((std::vector<std::string>{"draw:setColor(0)", "draw:drawText(11,7,'1. ',Default)", "draw:setColor(0)",
                                        "draw:drawText(5,0,'10. ',Default)"}),
              log);
}

TEST(Lists, ColumnOfTheWidestDigitsInARealFont) {
    SRealFontFactory real;
    struct SCase {
        std::string list;
        int digits;
        std::vector<std::string> symbols;
    };
    SCase const cases[] = {
        {"<ol>" + items(12) + "</ol>",
         2,
         {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. ", "10. ", "11. ", "12. "}},
        {"<ol><li value=\"100\">a</li><li value=\"5\">b</li><li>c</li></ol>", 3, {"100. ", "5. ", "6. "}},
        {"<ol></ol>", 1, {}},
        {"<ul><li>a</li></ul>", 0, {"- "}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.list);
        SHtml html(true);
        std::string const doc = page("<font face=\"DejaVu Sans\">" + c.list + "</font>");
        ASSERT_TRUE(html.load(doc.c_str()));
        std::vector<CHTMLListItemSymbol*> s = symbolsOf(html.control.get());
        EXPECT_EQ(c.symbols, symbolTexts(html.control.get()));
        if (s.empty()) continue;
        gui::IFont* font = s[0]->getFont();
        ASSERT_EQ("DejaVu Sans", str8(font->getName()));
        // The widest digit, the smallest of equally wide ones.
        char widest = '0';
        int widestWidth = -1;
        for (char d = '0'; d <= '9'; ++d) {
            int const w = measureWx(String(std::string(1, d).c_str()), font, true).width;
            if (w > widestWidth) {
                widestWidth = w;
                widest = d;
            }
        }
        std::string const column = c.digits == 0 ? "- " : std::string(static_cast<size_t>(c.digits), widest) + ". ";
        int const columnWidth = measureWx(String(column.c_str()), font, true).width;
        EXPECT_GT(columnWidth, 0);
        for (CHTMLListItemSymbol* symbol : s) {
            SCOPED_TRACE(str8(symbol->getText()));
            EXPECT_EQ(columnWidth, symbol->getWidth());
            int const textWidth = measureWx(symbol->getText(), font, true).width;
            EXPECT_EQ(textWidth, symbol->getTextWidth());
            std::vector<std::string> log;
            P<gui_test::CRecordingDraw> draw = newObj<gui_test::CRecordingDraw>(&log, CRect(0, 0, 300, 300));
            symbol->setX(40);
            symbol->setY(2);
            symbol->paint(*draw);
            ASSERT_EQ(2u, log.size());
            EXPECT_EQ("draw:drawText(" + std::to_string(40 + columnWidth - textWidth) + ",2,'" +
                          str8(symbol->getText()) + "',-)",
                      log[1]);
        }
    }
}
