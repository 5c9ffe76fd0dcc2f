// The state stack's fonts: size steps, relative sizes, style elements, face
// lists and a failing font factory.
#include <gtest/gtest.h>

#include "minihtml/support.h"

using namespace htmltest;

namespace {

// Reads the height from the font the text really holds, so it shows what the factory delivered and
// not what the markup asked for.
int heightOf(CHTMLText* text) {
    return text->getFont()->getHeight();
}

int styleOf(CHTMLText* text) {
    return text->getFont()->getStyle();
}

} // namespace

TEST(Fonts, SizeStepsScaleTheBaseHeight) {
    SHtml html;
    CParser parser(html.control.get());
    struct SCase {
        int base;
        int heights[8];
    };
    // The index is the step, and step 3 is the base itself. Steps 1 to 7 fit the factors 0.6,
    // 0.85, 1, 1.2, 1.5, 2 and 3 with rounding: 13 * 1.2 = 15.6 gives 16. For bases from zero up,
    // small results are raised to 7, as 10 * 0.6 = 6 shows. Negative bases keep their sign, and
    // products beyond int stop at 2147483647.
    SCase const cases[] = {
        {13, {7, 8, 11, 13, 16, 20, 26, 39}},
        {10, {7, 7, 9, 10, 12, 15, 20, 30}},
        {0, {7, 7, 7, 7, 7, 7, 7, 7}},
        {-12, {7, -7, -10, -12, -14, -18, -24, -36}},
        {2000000000, {7, 1200000000, 1700000000, 2000000000, 2147483647, 2147483647, 2147483647, 2147483647}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.base);
        // One parser serves all rows, so a new base must take effect at once for every step.
        parser.setBaseFontHeight(c.base);
        for (int step = 0; step <= 7; ++step) EXPECT_EQ(c.heights[step], parser.calcRealFontHeight(step)) << step;
    }
}

TEST(Fonts, SizeAttributeForms) {
    struct SCase {
        char const* size;
        int step;        // 0: no font made
        int height;
    };
    // A sign counts from step 3, so "+1" is 4 and "--2" is 3 + 2 = 5. Results are held to 1
    // through 7. Text after the number is ignored, which makes "12px" 12 and then 7. Zero, signed
    // or not, and text without a number leave the font alone.
    SCase const cases[] = {
        {"1", 1, 8},   {"7", 7, 39},  {"+1", 4, 16},  {"-1", 2, 11},  {"9", 7, 39},   {"-5", 1, 8},
        {"+10", 7, 39}, {" 2", 2, 11}, {"--2", 5, 20}, {"12px", 7, 39}, {"2pt", 2, 11},
        {"0", 0, 0},   {"+0", 0, 0},  {"-0", 0, 0},   {"big", 0, 0},  {"+99999999999999999999", 7, 39},
        {"-99999999999999999999", 1, 8},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.size);
        SHtml html;
        std::string const doc = std::string("<html><body><font size=\"") + c.size + "\">x</font>y</body></html>";
        ASSERT_TRUE(html.load(doc.c_str()));
        std::vector<CHTMLText*> texts = textsOf(html.control.get());
        ASSERT_EQ(2u, texts.size());
        if (c.step == 0) {
            EXPECT_TRUE(fakeFontFactory()->calls.empty());
            EXPECT_EQ(13, heightOf(texts[0]));
        } else {
            // One call in the form face/height/style is expected although two texts follow: the
            // text after the element goes back to the earlier font without asking the factory.
            EXPECT_EQ((std::vector<std::string>{"Default/" + std::to_string(c.height) + "/0"}),
                      fakeFontFactory()->calls);
            EXPECT_EQ(c.height, heightOf(texts[0]));
        }
        EXPECT_EQ(13, heightOf(texts[1]));
    }
    // Relative sizes count from the enclosing element's step.
    SHtml html;
    // The steps add up, 3 + 1 + 1 = 5, which is 20 high. Counting both from step 3 would give only
    // 16.
    ASSERT_TRUE(html.load("<html><body><font size=\"+1\"><font size=\"+1\">x</font></font></body></html>"));
    EXPECT_EQ(20, heightOf(textsOf(html.control.get())[0]));
}

TEST(Fonts, StyleElementsChangeOnlyTheirContent) {
    SHtml html;
    ASSERT_TRUE(html.load("<html><body><b>a</b><i>b</i>c<STRONG>d</STRONG><em>e</em><u>f</u><s>g</s>"
                          "<font size=\"5\"><b>h</b>i</font>j<unknown>k</unknown></body></html>"));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    ASSERT_EQ(11u, t.size());
    // Entries follow the texts a to k. The text h is bold inside size 5, so it has style 1 and
    // height 20, while i keeps the height but loses the bold.
    int const styles[] = {1, 2, 0, 1, 2, 4, 8, 1, 0, 0, 0};
    int const heights[] = {13, 13, 13, 13, 13, 13, 13, 20, 20, 13, 13};
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(str8(t[i]->getText()));
        EXPECT_EQ(styles[i], styleOf(t[i]));
        EXPECT_EQ(heights[i], heightOf(t[i]));
    }
    // A description asked again takes the font made for it.
    EXPECT_EQ((std::vector<std::string>{"Default/13/1", "Default/13/2", "Default/13/4", "Default/13/8",
                                        "Default/20/0", "Default/20/1"}),
              fakeFontFactory()->calls);
    // The same font object is expected, not just an equal one: b and STRONG lead to the same
    // description.
    EXPECT_EQ(t[0]->getFont(), t[3]->getFont());
    // Font records describe what the factory delivered, newest first.
    CParser parser(html.control.get());
    // The state stack must be set up before getState and getFonts are used here, and is taken down
    // at the end, after which getState gives null.
    parser.initStateStack();
    EXPECT_EQ(13, parser.getBaseFontHeight());
    EXPECT_EQ("Default", str8(parser.getFonts()->fontInfo->faceName));
    EXPECT_EQ(10, parser.getFonts()->ascent);
    EXPECT_EQ(4, parser.getFonts()->descent);
    parser.pushState();
    // The change is made after pushState, on the new state's own description; after popState the
    // state below must still be without bold.
    parser.getState()->fontInfo->bold = true;
    // Puts a new record at the head of the list and into the current state, with the default
    // font's record behind it.
    parser.newFont();
    EXPECT_EQ(1, parser.getFonts()->fontInfo->getStyle());
    EXPECT_EQ(parser.getFonts(), parser.getState()->font.get());
    EXPECT_TRUE(parser.getFonts()->next);
    parser.popState();
    EXPECT_FALSE(parser.getState()->fontInfo->bold);
    parser.deinitStateStack();
    EXPECT_EQ(nullptr, parser.getState());
}

TEST(Fonts, ColourIsNoFont) {
    SHtml html;
    // The hex form sets the colour, the name leaves the value 0, and neither asks the factory for
    // a font.
    ASSERT_TRUE(html.load("<html><body><font color=\"#FF0000\">r</font><font color=\"red\">k</font></body></html>"));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(gui::CColor(255, 0, 0).getValue(), t[0]->getTextColor().getValue());
    EXPECT_EQ(0u, t[1]->getTextColor().getValue());
    EXPECT_TRUE(fakeFontFactory()->calls.empty());
}

TEST(Fonts, FaceListsTakeTheFirstInstalledFace) {
    struct SCase {
        char const* face;
        char const* chosen;
        std::vector<std::string> asked;
    };
    // Lists split at commas. Leading blanks are dropped but trailing ones stay, so "DejaVu Sans "
    // with its blank finds no face. An empty list still asks once, for an empty name. The rows
    // need DejaVu Sans to be installed.
    SCase const cases[] = {
        {"NoSuchFace, DejaVu Sans", "DejaVu Sans", {"NoSuchFace", "DejaVu Sans"}},
        {" DejaVu Sans", "DejaVu Sans", {"DejaVu Sans"}},
        {"DejaVu Sans ,NoSuch2", "", {"DejaVu Sans ", "NoSuch2"}},
        {"NoSuchFace", "", {"NoSuchFace"}},
        {"", "", {""}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.face);
        SHtml html;
        // Has to be set before the load, because faces are looked up while the document is parsed.
        fakeFontFactory()->real = gui::IFontFactory::creationFunction()();
        std::string const doc = std::string("<html><body><font face=\"") + c.face + "\">x</font></body></html>";
        ASSERT_TRUE(html.load(doc.c_str()));
        EXPECT_EQ(c.asked, fakeFontFactory()->asked);
        if (*c.chosen) {
            EXPECT_EQ((std::vector<std::string>{std::string(c.chosen) + "/13/0"}), fakeFontFactory()->calls);
            EXPECT_EQ(c.chosen, gui_test::fontName(textsOf(html.control.get())[0]->getFont()));
        } else {
            EXPECT_TRUE(fakeFontFactory()->calls.empty());
        }
    }
}

TEST(Fonts, FactoryErrorKeepsTheEnclosingFont) {
    SHtml html;
    // Makes the request for the bold font fail. The load must still succeed, with the bold text
    // keeping the 20-high plain font around it and the italic text after it getting its own font.
    fakeFontFactory()->throwOnStyle = 1;
    ASSERT_TRUE(html.load("<html><body><font size=\"5\"><b>bold</b><i>it</i></font>after</body></html>"));
    std::vector<CHTMLText*> t = textsOf(html.control.get());
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ(0, styleOf(t[0]));
    EXPECT_EQ(20, heightOf(t[0]));
    EXPECT_EQ(2, styleOf(t[1]));
    EXPECT_EQ(13, heightOf(t[2]));
}
