// Text tools: measuring styled and plain texts, breaking them into lines,
// counting lines, and drawing them on a recording surface, over a surface and
// over a window. The fake font is 6 px a character, ascent 10, descent 3.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/TextTools.h"
#include "zuvo/gui/support/FakeFont.h"
#include "zuvo/gui/support/RecordingDraw.h"
#include "zuvo/gui/support/TestWindows.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace gui_test;

namespace {

struct SLine {
    std::string text;
    int width;
    int index;  // of the position after the call
};

// A surface measuring in the standard fake font.
struct SSurface {
    SSurface() : draw(newObj<CRecordingDraw>(&log, CRect(0, 0, 500, 500))) { draw->font = font; }
    Log log;
    P<CFakeFont> font = newObj<CFakeFont>(6, 10, 3, 0, "std");
    P<CRecordingDraw> draw;
};

// Every line nextLine gives from the start, up to the null string (bounded).
std::vector<SLine> linesOf(CTextTools& tools, String const& text, int limit, ITextStyles* styles = nullptr) {
    std::vector<SLine> lines;
    IString__Pos pos = String::PosStart;
    for (int guard = 0; guard < 100; ++guard) {
        int width = -7;
        String line = tools.nextLine(text, styles, pos, limit, nullptr, &width, nullptr, nullptr);
        if (line->isNull()) {
            EXPECT_EQ(0, width);
            return lines;
        }
        lines.push_back({textOf(line), width, pos.charIndex});
    }
    ADD_FAILURE() << "nextLine never reached the end";
    return lines;
}

std::string shown(std::vector<SLine> const& lines) {
    std::string out;
    for (SLine const& l : lines) out += "[" + l.text + "|" + std::to_string(l.width) + "|" + std::to_string(l.index) + "]";
    return out;
}

} // namespace

TEST(TextTools, NextLine) {
    struct SCase {
        char const* text;
        int limit;
        char const* lines;
    };
    SCase const cases[] = {
        {"alpha beta gamma", 60, "[alpha beta|60|11][gamma|30|-1]"},
        {"alpha beta gamma", 59, "[alpha|30|6][beta|24|11][gamma|30|-1]"},
        {"alpha beta gamma", 1000, "[alpha beta gamma|96|-1]"},
        {"one\r\ntwo", 100, "[one|18|4][|0|5][two|18|-1]"},
        {"one\ntwo\n", 100, "[one|18|4][two|18|8][|0|-1]"},
        {"extraordinary word", 30, "[extraordinary|78|14][word|24|-1]"},
        {" extraordinary", 30, "[|0|1][extraordinary|78|-1]"},
        {"ab  c", 14, "[ab|12|3][ c|12|-1]"},
        {"ab  cd", 18, "[ab |18|4][cd|12|-1]"},
        {"tab\tstop", 30, "[tab|18|4][stop|24|-1]"},
        {"", 60, "[|0|-1]"},
        {"alpha beta gamma", 1, "[alpha|30|6][beta|24|11][gamma|30|-1]"},
        {"alpha beta gamma", 0, "[alpha|30|6][beta|24|11][gamma|30|-1]"},
        {"  a", -5, "[|0|1][|0|2][a|6|-1]"},
    };
    SSurface s;
    CTextTools tools(s.draw.get());
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.limit));
        EXPECT_EQ(c.lines, shown(linesOf(tools, String(c.text), c.limit)));
    }
}

TEST(TextTools, NextLineAtTheEnd) {
    SSurface s;
    CTextTools tools(s.draw.get());
    P<CTextStyles> styles = newObj<CTextStyles>(String("abc"));
    P<ITextStyles> lineStyles = styles;
    int width = 5;
    IString__Pos pos = String::PosNone;
    String line = tools.nextLine(String("abc"), styles, pos, 100, &lineStyles, &width, nullptr, nullptr);
    EXPECT_TRUE(line->isNull());
    EXPECT_EQ(0, width);
    EXPECT_TRUE(lineStyles.isNull());
    EXPECT_EQ(-1, pos.charIndex);
}

TEST(TextTools, StyledLinesGetTheirOwnStylesAndMetrics) {
    SSurface s;
    P<CFakeFont> big = newObj<CFakeFont>(10, 20, 5, 1, "big");
    P<CTextStyles> styles = newObj<CTextStyles>(String("aa bb"));
    styles->setFontStyle(3, 2, big);
    CTextTools tools(s.draw.get());
    IString__Pos pos = String::PosStart;
    P<ITextStyles> lineStyles;
    int width = 0, ascent = 0, descent = 0;
    // "aa bb" is 18 + 20 = 38 wide: at 30 the line ends at the blank,
    // and its metrics are those of "aa", not of the longer candidate.
    String line = tools.nextLine(String("aa bb"), styles, pos, 30, &lineStyles, &width, &ascent, &descent);
    EXPECT_EQ("aa", textOf(line));
    EXPECT_EQ(12, width);
    EXPECT_EQ(10, ascent);
    EXPECT_EQ(3, descent);
    ASSERT_TRUE(lineStyles);
    EXPECT_TRUE(lineStyles->isCompatibleWithText(String("aa")));

    line = tools.nextLine(String("aa bb"), styles, pos, 30, &lineStyles, &width, &ascent, &descent);
    EXPECT_EQ("bb", textOf(line));
    EXPECT_EQ(20, width);
    EXPECT_EQ(20, ascent);
    EXPECT_EQ(6, descent) << "descent plus leading";
    EXPECT_TRUE(lineStyles->isCompatibleWithText(String("bb")));
    EXPECT_EQ(-1, pos.charIndex);
    EXPECT_EQ(static_cast<IFont*>(s.font.get()), s.draw->getFont().get()) << "measuring puts the font back";
}

TEST(TextTools, CalcTextSize) {
    SSurface s;
    CTextTools tools(s.draw.get());
    int ascent = -1, descent = -1;
    EXPECT_EQ(CSize(30, 13), tools.calcTextSize(String("hello"), nullptr, &ascent, &descent));
    EXPECT_EQ(10, ascent);
    EXPECT_EQ(3, descent);

    // Runs: the largest ascent plus the largest descent-plus-leading, even
    // when no single font has both.
    P<CFakeFont> tall = newObj<CFakeFont>(10, 16, 1, 0, "tall");
    P<CFakeFont> deep = newObj<CFakeFont>(4, 5, 6, 2, "deep");
    P<CTextStyles> styles = newObj<CTextStyles>(String("aabbbcc"));
    styles->setFontStyle(0, 2, tall);
    styles->setFontStyle(2, 3, deep);
    EXPECT_EQ(CSize(20 + 12 + 12, 24), tools.calcTextSize(String("aabbbcc"), styles, &ascent, &descent));
    EXPECT_EQ(16, ascent);
    EXPECT_EQ(8, descent);
    EXPECT_EQ(static_cast<IFont*>(s.font.get()), s.draw->getFont().get());

    // Empty styles measure the text unstyled.
    P<CTextStyles> empty = newObj<CTextStyles>(String(""));
    EXPECT_EQ(CSize(30, 13), tools.calcTextSize(String("hello"), empty, nullptr, nullptr));
    // Characters no run covers are not measured.
    P<CTextStyles> part = newObj<CTextStyles>(String("hel"));
    EXPECT_EQ(CSize(18, 13), tools.calcTextSize(String("hello"), part, nullptr, nullptr));
}

TEST(TextTools, LineCountsAndHeights) {
    SSurface s;
    CTextTools tools(s.draw.get());
    struct SCase {
        char const* text;
        int limit;
        double spacing;
        int count;
        int widest;
        int height;
    };
    SCase const cases[] = {
        {"alpha beta gamma", 60, 1.0, 2, 60, 26},
        {"alpha beta gamma", 60, 1.5, 2, 60, 40},
        {"alpha beta gamma", 1, 1.0, 3, 30, 39},
        {"alpha beta gamma", 0, 1.5, 1, 0, 13},
        {"alpha beta gamma", -4, 1.0, 1, 0, 13},
        {"", 60, 1.5, 1, 0, 20},
        {"a\nb\nc", 60, 2.0, 3, 6, 78},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.limit) + " x " + std::to_string(c.spacing));
        int widest = -1, height = -1;
        EXPECT_EQ(c.count, tools.calcLineCountFromWidth(String(c.text), nullptr, c.limit, &widest, c.spacing, &height));
        EXPECT_EQ(c.widest, widest);
        EXPECT_EQ(c.height, height);
        widest = -1;
        EXPECT_EQ(c.height, tools.calcHeightFromWidth(String(c.text), nullptr, c.limit, c.spacing, &widest));
        EXPECT_EQ(c.widest, widest);
    }
}

TEST(TextTools, DrawTextRunsShareTheirTopAndTheFontComesBack) {
    SSurface s;
    P<CFakeFont> small = newObj<CFakeFont>(5, 8, 2, 0, "10px");
    P<CFakeFont> large = newObj<CFakeFont>(10, 16, 4, 0, "20px");
    P<CTextStyles> styles = newObj<CTextStyles>(String("abcdef"));
    styles->setFontStyle(0, 3, small);
    styles->setFontStyle(3, 3, large);
    P<CFakeFont> before = newObj<CFakeFont>(7, 9, 2, 0, "before");
    Log log;
    CRecordingDraw target(&log, CRect(0, 0, 300, 300));
    target.font = before;
    CTextTools tools(s.draw.get());
    tools.drawText(target, CPoint(4, 9), String("abcdef"), styles);
    EXPECT_EQ((Log{"draw:drawText(4,9,'abc',10px)", "draw:drawText(19,9,'def',20px)"}), log);
    EXPECT_EQ(static_cast<IFont*>(before.get()), target.getFont().get());

    // A run without a font takes the tools' surface's font; no run, no drawing.
    log.clear();
    P<CTextStyles> plain = newObj<CTextStyles>(String("xy"));
    tools.drawText(target, CPoint(0, 0), String("xy"), plain);
    P<CTextStyles> none = newObj<CTextStyles>(String(""));
    tools.drawText(target, CPoint(0, 0), String("xy"), none);
    EXPECT_EQ((Log{"draw:drawText(0,0,'xy',std)"}), log);

    // Without styles, in the tools' surface's font.
    log.clear();
    tools.drawText(target, CPoint(1, 2), String("plain"), nullptr);
    EXPECT_EQ((Log{"draw:drawText(1,2,'plain',std)"}), log);
    EXPECT_EQ(static_cast<IFont*>(before.get()), target.getFont().get());
}

TEST(TextTools, DrawTextPutsTheFontBackWhenTheSurfaceThrows) {
    SSurface s;
    P<CFakeFont> other = newObj<CFakeFont>(5, 8, 2, 0, "other");
    P<CTextStyles> styles = newObj<CTextStyles>(String("abcdef"));
    styles->setFontStyle(3, 3, other);
    P<CFakeFont> before = newObj<CFakeFont>(7, 9, 2, 0, "before");
    Log log;
    CRecordingDraw target(&log, CRect(0, 0, 300, 300));
    target.font = before;
    target.throwOnDrawText = 2;
    CTextTools tools(s.draw.get());
    EXPECT_THROW(tools.drawText(target, CPoint(0, 0), String("abcdef"), styles), std::runtime_error);
    EXPECT_EQ(static_cast<IFont*>(before.get()), target.getFont().get());
}

TEST(TextTools, MultiLineVerticalPlacement) {
    // Lines of 20 px: "alpha beta" and "gamma" make a text 40 px high.
    P<CFakeFont> font = newObj<CFakeFont>(6, 15, 5, 0, "f");
    Log measureLog;
    CRecordingDraw measure(&measureLog, CRect(0, 0, 500, 500));
    measure.font = font;
    CTextTools tools(&measure);
    struct SCase {
        double spacing;
        double vertAlign;
        Log calls;
    };
    SCase const cases[] = {
        {1.0, 0.5, {"draw:drawText(0,30,'alpha beta',f)", "draw:drawText(0,50,'gamma',f)"}},
        {2.0, 0.5, {"draw:drawText(0,30,'alpha beta',f)", "draw:drawText(0,70,'gamma',f)"}},
        {1.0, 0.0, {"draw:drawText(0,0,'alpha beta',f)", "draw:drawText(0,20,'gamma',f)"}},
        {1.0, 1.0, {"draw:drawText(0,60,'alpha beta',f)", "draw:drawText(0,80,'gamma',f)"}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.spacing) + " " + std::to_string(c.vertAlign));
        Log log;
        CRecordingDraw target(&log, CRect(0, 0, 500, 500));
        tools.drawMultiLineTextIntoRect(target, CRect(0, 0, 60, 100), String("alpha beta gamma"), nullptr, c.spacing,
                                        0.0, c.vertAlign, false);
        EXPECT_EQ(c.calls, log);
        EXPECT_TRUE(target.getFont().isNull()) << "the target's font comes back";
    }

    // Taller than the rectangle at the bottom: the first line starts above it.
    Log log;
    CRecordingDraw target(&log, CRect(0, 0, 500, 500));
    tools.drawMultiLineTextIntoRect(target, CRect(0, 10, 60, 30), String("alpha beta gamma"), nullptr, 1.0, 0.0, 1.0,
                                    true);
    EXPECT_EQ((Log{"draw:pushClipRect(0,10,60,30)", "draw:drawText(0,0,'alpha beta',f)",
                   "draw:drawText(0,20,'gamma',f)", "draw:popClipRect"}),
              log);
}

TEST(TextTools, MultiLineHorizontalPlacement) {
    SSurface s;
    CTextTools tools(s.draw.get());
    // "alpha beta" is 60 px in a 71 px rectangle: 5 px right (5.5 truncated).
    Log plainLog;
    CRecordingDraw plain(&plainLog, CRect(0, 0, 500, 500));
    tools.drawMultiLineTextIntoRect(plain, CRect(10, 20, 71, 100), String("alpha beta gamma"), nullptr, 1.0, 0.5, 0.0,
                                    false);
    EXPECT_EQ((Log{"draw:drawText(15,20,'alpha beta',std)", "draw:drawText(30,33,'gamma',std)"}), plainLog);

    // Styled lines are placed by the tools themselves, the same way.
    P<CTextStyles> styles = newObj<CTextStyles>(String("alpha beta gamma"));
    Log styledLog;
    CRecordingDraw styled(&styledLog, CRect(0, 0, 500, 500));
    tools.drawMultiLineTextIntoRect(styled, CRect(10, 20, 71, 100), String("alpha beta gamma"), styles, 1.0, 0.5, 0.0,
                                    false);
    EXPECT_EQ((Log{"draw:drawText(15,20,'alpha beta',std)", "draw:drawText(30,33,'gamma',std)"}), styledLog);
}

TEST(TextTools, MultiLineEmptyTextDrawsOneEmptyLine) {
    SSurface s;
    CTextTools tools(s.draw.get());
    Log log;
    CRecordingDraw target(&log, CRect(0, 0, 500, 500));
    tools.drawMultiLineTextIntoRect(target, CRect(0, 0, 50, 50), String(""), nullptr, 1.0, 0.0, 0.0, false);
    EXPECT_EQ((Log{"draw:drawText(0,0,'',std)"}), log);
}

TEST(TextTools, MultiLineKeepsFontAndClipWhenTheSurfaceThrows) {
    SSurface s;
    CTextTools tools(s.draw.get());
    P<CTextStyles> styles = newObj<CTextStyles>(String("alpha beta gamma"));
    for (ITextStyles* withStyles : {static_cast<ITextStyles*>(nullptr), static_cast<ITextStyles*>(styles.get())}) {
        SCOPED_TRACE(withStyles ? "styled" : "plain");
        P<CFakeFont> before = newObj<CFakeFont>(7, 9, 2, 0, "before");
        Log log;
        CRecordingDraw target(&log, CRect(0, 0, 500, 500));
        target.font = before;
        target.throwOnDrawText = 2;
        EXPECT_THROW(tools.drawMultiLineTextIntoRect(target, CRect(0, 0, 60, 100), String("alpha beta gamma"),
                                                     withStyles, 1.0, 0.0, 0.5, true),
                     std::runtime_error);
        EXPECT_EQ(0, target.clipDepth);
        EXPECT_EQ(static_cast<IFont*>(before.get()), target.getFont().get());
        EXPECT_EQ("draw:popClipRect", log.back());
    }
}

TEST(TextTools, OverAWindow) {
    SFakeGui gui;
    P<CTestFrame> frame = newObj<CTestFrame>("F", gui.system);
    frame->link();
    P<CTestWindow> window = newObj<CTestWindow>("w", frame.get());
    CFakeCoreWindow* core = coreOf(window);
    ASSERT_TRUE(core);
    P<CFakeFont> defaultFont = newObj<CFakeFont>(3, 7, 2, 1, "default");
    core->defaultFont = defaultFont;

    // With a font of the tools: measured in it, drawn in it.
    P<CFakeFont> font = newObj<CFakeFont>(6, 10, 3, 0, "tools");
    CTextTools withFont(window.get(), font.get());
    int ascent = 0, descent = 0;
    EXPECT_EQ(CSize(30, 13), withFont.calcTextSize(String("hello"), nullptr, &ascent, &descent));
    EXPECT_EQ(10, ascent);
    EXPECT_EQ(3, descent);
    EXPECT_EQ(2, withFont.calcLineCountFromWidth(String("alpha beta gamma"), nullptr, 60, nullptr, 1.0, nullptr));
    Log log;
    CRecordingDraw target(&log, CRect(0, 0, 500, 500));
    withFont.drawText(target, CPoint(0, 0), String("hi"), nullptr);
    EXPECT_EQ((Log{"draw:drawText(0,0,'hi',tools)"}), log);

    // Without a font: the window's own measuring, the default font's metrics;
    // drawing leaves the surface's font alone and runs without a font use it.
    CTextTools bare(window.get(), nil);
    EXPECT_EQ(CSize(35, 13), bare.calcTextSize(String("hello"), nullptr, &ascent, &descent));
    EXPECT_EQ(7, ascent);
    EXPECT_EQ(3, descent);
    P<CFakeFont> own = newObj<CFakeFont>(2, 12, 4, 0, "own");
    window->setFont(own);
    bare.calcTextSize(String("hello"), nullptr, &ascent, &descent);
    EXPECT_EQ(12, ascent) << "the window's font before its default font";
    P<CTextStyles> styles = newObj<CTextStyles>(String("hello"));
    EXPECT_EQ(CSize(35, 10), bare.calcTextSize(String("hello"), styles, &ascent, &descent));
    EXPECT_EQ(7, ascent) << "a run without a font: the default font";
    int height = 0;
    EXPECT_EQ(1, bare.calcLineCountFromWidth(String("x"), nullptr, 0, nullptr, 1.0, &height));
    EXPECT_EQ(13, height) << "the empty text's height as the window measures it";

    P<CFakeFont> surfaceFont = newObj<CFakeFont>(8, 9, 1, 0, "surface");
    log.clear();
    target.font = surfaceFont;
    bare.drawText(target, CPoint(0, 0), String("a"), nullptr);
    bare.drawText(target, CPoint(0, 5), String("hello"), styles);
    EXPECT_EQ((Log{"draw:drawText(0,0,'a',surface)", "draw:drawText(0,5,'hello',surface)"}), log);
}
