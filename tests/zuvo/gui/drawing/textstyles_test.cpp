// Text styles: runs made by setFontStyle, slices, cursors and the text checks.
#include <string>

#include <gtest/gtest.h>

#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/support/FakeFont.h"
#include "zuvo/gui/support/RecordingDraw.h"

using namespace zuvo;
using namespace zuvo::gui;
using gui_test::CFakeFont;

namespace {

// The runs as "(start,length,font)" with "-" for no font.
std::string runsOf(ITextStyles const& styles) {
    std::string out;
    P<ITextStyleCursor> cursor = styles.createStyleCursor();
    while (cursor->next()) {
        EXPECT_EQ(0, cursor->getType());
        P<IFont> font = cursor->getFont();
        out += "(" + std::to_string(cursor->getStart()) + "," + std::to_string(cursor->getLength()) + "," +
               gui_test::fontName(font) + ")";
    }
    return out;
}

struct SFonts {
    P<CFakeFont> f = newObj<CFakeFont>(6, 10, 3, 0, "F");
    P<CFakeFont> g = newObj<CFakeFont>(6, 10, 3, 0, "G");
};

} // namespace

TEST(TextStyles, SetFontStyle) {
    SFonts fonts;
    struct SStep {
        int start;
        int length;
        IFont* font;
    };
    struct SCase {
        char const* name;
        std::vector<SStep> steps;
        char const* runs;
    };
    IFont* const F = fonts.f;
    IFont* const G = fonts.g;
    SCase const cases[] = {
        {"new", {}, "(0,11,-)"},
        {"inside one run: split in three", {{2, 3, G}}, "(0,2,-)(2,3,G)(5,6,-)"},
        {"then the whole text: one run", {{2, 3, G}, {0, 11, F}}, "(0,11,F)"},
        {"the end of the text", {{6, 5, F}}, "(0,6,-)(6,5,F)"},
        {"neighbours of one font stay apart", {{0, 3, F}, {3, 3, F}}, "(0,3,F)(3,3,F)(6,5,-)"},
        {"several runs replaced exactly", {{2, 3, G}, {5, 2, F}, {2, 5, F}}, "(0,2,-)(2,5,F)(7,4,-)"},
        {"meeting two runs in part", {{0, 4, G}, {4, 4, F}, {2, 4, G}}, "(0,2,G)(2,4,G)(6,2,F)(8,3,-)"},
        {"zero length changes nothing", {{3, 0, F}}, "(0,11,-)"},
        {"negative length changes nothing", {{3, -2, F}, {9, -20, G}}, "(0,11,-)"},
        {"past the text: a gap is left", {{20, 5, F}}, "(0,11,-)(20,5,F)"},
        {"over the end of the text", {{8, 10, G}}, "(0,8,-)(8,10,G)"},
        {"null font", {{0, 11, F}, {4, 2, nullptr}}, "(0,4,F)(4,2,-)(6,5,F)"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CTextStyles> styles = newObj<CTextStyles>(String("Hello world"));
        for (SStep const& s : c.steps) styles->setFontStyle(s.start, s.length, s.font);
        EXPECT_EQ(c.runs, runsOf(*styles));
        EXPECT_FALSE(styles->isEmpty());
    }
}

TEST(TextStyles, EmptyText) {
    SFonts fonts;
    P<CTextStyles> styles = newObj<CTextStyles>(String(""));
    EXPECT_TRUE(styles->isEmpty());
    EXPECT_FALSE(styles->createStyleCursor()->next());
    styles->setFontStyle(0, 3, fonts.f);
    EXPECT_EQ("(0,3,F)", runsOf(*styles));
    EXPECT_TRUE(styles->isEmpty()) << "an empty text stays empty whatever runs it has";
}

TEST(TextStyles, Slice) {
    SFonts fonts;
    P<CTextStyles> styles = newObj<CTextStyles>(String("Hello world"));
    styles->setFontStyle(6, 5, fonts.f);
    struct SCase {
        int start;
        int end;
        char const* text;
        char const* runs;
    };
    SCase const cases[] = {
        {3, 8, "lo wo", "(0,3,-)(3,2,F)"},
        {3, -1, "lo world", "(0,3,-)(3,5,F)"},
        {0, -1, "Hello world", "(0,6,-)(6,5,F)"},
        {6, 11, "world", "(0,5,F)"},
        {0, 6, "Hello ", "(0,6,-)"},
        {4, 4, "", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        P<ITextStyles> part = styles->slice(c.start, c.end);
        EXPECT_TRUE(part->isCompatibleWithText(String(c.text)));
        EXPECT_EQ(c.runs, runsOf(*part));
    }
    EXPECT_EQ("(0,6,-)(6,5,F)", runsOf(*styles)) << "slicing leaves the styles as they are";

    // Runs cut at both ends of the slice; a run past the text goes along re-based.
    P<CTextStyles> other = newObj<CTextStyles>(String("Hello world"));
    other->setFontStyle(20, 5, fonts.g);
    other->setFontStyle(0, 11, fonts.f);
    other->setFontStyle(3, 5, fonts.g);
    EXPECT_EQ("(0,2,F)(2,4,G)", runsOf(*other->slice(1, 7)));
    EXPECT_EQ("(0,3,F)(12,2,G)", runsOf(*other->slice(8, 22)));
}

TEST(TextStyles, CursorsKeepTheirSnapshot) {
    SFonts fonts;
    P<CTextStyles> styles = newObj<CTextStyles>(String("Hello world"));
    P<ITextStyleCursor> cursor = styles->createStyleCursor();
    EXPECT_EQ(0, cursor->getStart());
    EXPECT_EQ(0, cursor->getLength());
    EXPECT_TRUE(cursor->getFont().isNull());
    styles->setFontStyle(6, 5, fonts.f);

    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(0, cursor->getStart());
    EXPECT_EQ(11, cursor->getLength());
    EXPECT_TRUE(cursor->getFont().isNull());
    EXPECT_FALSE(cursor->next()) << "the run added later does not show";
    EXPECT_EQ(11, cursor->getLength()) << "still on the last entry";

    cursor->reset();
    EXPECT_EQ(0, cursor->getStart());
    EXPECT_EQ(0, cursor->getLength());
    EXPECT_TRUE(cursor->getFont().isNull());

    P<ITextStyleCursor> fresh = styles->createStyleCursor();
    ASSERT_TRUE(fresh->next());
    ASSERT_TRUE(fresh->next());
    EXPECT_EQ(6, fresh->getStart());
    EXPECT_EQ(static_cast<IFont*>(fonts.f.get()), fresh->getFont().get());
    EXPECT_FALSE(fresh->next());
    EXPECT_EQ(6, fresh->getStart());
}

TEST(TextStyles, TextCompatibility) {
    P<CTextStyles> styles = newObj<CTextStyles>(String("Hello world"));
    EXPECT_TRUE(styles->isCompatibleWithText(String("Hello world")));
    EXPECT_TRUE(styles->isCompatibleWithText(String(L"Hello world")));
    EXPECT_FALSE(styles->isCompatibleWithText(String("hello world"))) << "case counts";
    EXPECT_FALSE(styles->isCompatibleWithText(String("Hello")));
    EXPECT_FALSE(styles->isCompatibleWithText(String("Hello world!")));
    EXPECT_FALSE(styles->isCompatibleWithText(String("")));
}

TEST(TextStyles, RunsAndSubAreas) {
    SFonts fonts;
    P<CTextStyles::CStyle> run = newObj<CTextStyles::CStyle>(4, 7, fonts.g);
    P<CTextStyles::CStyle> part = run->createSubAreaStyle(1, 2);
    EXPECT_EQ(1, part->getStart());
    EXPECT_EQ(2, part->getLength());
    EXPECT_EQ(static_cast<IFont*>(fonts.g.get()), part->getFont().get());
    EXPECT_EQ(4, run->getStart());
    EXPECT_EQ(7, run->getLength());
}
