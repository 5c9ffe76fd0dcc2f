// The content panel's painting: background, row fills, cells with their
// clips and colours, grid lines, the highlight line and its repaints.
#include <gtest/gtest.h>

#include <algorithm>

#include "CellViewFixture.h"

using namespace gui_test;

namespace {

// Rows of 20 pixels (16 high cells and the paddings) under one column of
// width 50 in a panel of 400; laid out, the logs empty.
struct SPaintedView : SLinkedView {
    // The cell height has to be set before relayout(), which derives the row height from it: 16 +
    // 2 + 2 = 20. The logs are cleared last so that calls made by the set-up do not count.
    explicit SPaintedView(int rows = 5) {
        a = column(1, 50);
        a->contentsHeight = 16;
        m = model();
        m->uniformRows(rows, 0);
        relayout();
        m->forget();
        columnLog.clear();
        repaints().clear();
    }
    void relayout() {
        panel->layoutBegin();
        panel->setCurrentLayoutSize(CLayoutSize(400, 1000, true, true));
        panel->layoutFinish(CPoint(0, 0));
    }
    // Paints the clip; the drawing calls and the cells' log lines, in order.
    Log paint(CRect const& clip) {
        columnLog.clear();
        // The draw object writes into the same log as the columns, so drawing calls and cell lines
        // come out interleaved in their real order.
        P<CRecordingDraw> draw = newObj<CRecordingDraw>(&columnLog, clip);
        panel->paintCanvasWindow(panel, *draw);
        Log out;
        for (std::string const& line : columnLog) {
            if (line != "draw:getClipRect") out.push_back(line);
        }
        return out;
    }

    P<CLogColumn> a;
    P<CMockModel> m;
};

// The log holds colours as decimal numbers, so 0x020202 appears as 131586.
std::string colorCall(uint32_t value) {
    return "draw:setColor(" + std::to_string(value) + ")";
}

Log linesOf(Log const& log) {
    Log out;
    for (std::string const& line : log) {
        // 13 is the length of "draw:drawLine"; substr(5) then cuts off "draw:".
        if (line.compare(0, 13, "draw:drawLine") == 0) out.push_back(line.substr(5));
    }
    return out;
}

bool contains(Log const& log, std::string const& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

} // namespace

// The clip of 100 is taller than the three rows, so the background goes down to 100 while the grid
// lines stop at 3 * 20 = 60. A cell's width is 50 less 3 on each side and 1 for the grid line, so
// 43; the filler's is 350 - 7 = 343. Selected text is white, logged as 16777215.
TEST(CellViewPaint, DefaultColoursFillSelectedRowsOnlyOverAWhiteBackground) {
    SPaintedView s(3);
    s.m->selection = {1};
    Log const log = s.paint(CRect(0, 0, 400, 100));
    Log const expected = {
        colorCall(0xFFFFFF), "draw:fillRect(0,0,400,100)",
        // pass 1: only the selected row is filled
        colorCall(0x92320C), "draw:fillRect(0,20,400,20)",
        // pass 2: each row's cell, then the filler's
        "draw:pushClipRect(3,2,43,16)", colorCall(0), "paint(1,3,2,43,16,0)", "draw:popClipRect",
        "draw:pushClipRect(53,2,343,16)", colorCall(0), "draw:popClipRect",
        "draw:pushClipRect(3,22,43,16)", colorCall(0xFFFFFF), "paint(1,3,22,43,16,16777215)", "draw:popClipRect",
        "draw:pushClipRect(53,22,343,16)", colorCall(0xFFFFFF), "draw:popClipRect",
        "draw:pushClipRect(3,42,43,16)", colorCall(0), "paint(1,3,42,43,16,0)", "draw:popClipRect",
        "draw:pushClipRect(53,42,343,16)", colorCall(0), "draw:popClipRect",
        // pass 3: the column's line and the filler's on the last pixel
        colorCall(0x808080), "draw:drawLine(49,0,49,60)", "draw:drawLine(399,0,399,60)"};
    EXPECT_EQ(expected, log);
    // Red is the lowest byte: 12, 50 and 146 are 0x0C, 0x32 and 0x92.
    EXPECT_EQ(0x92320Cu, CColor(12, 50, 146).getValue());
}

TEST(CellViewPaint, WithoutVerticalLinesCellsAreOnePixelWider) {
    SPaintedView s(1);
    // The pixel kept for the grid line goes back to the cell: 50 - 3 - 3 = 44.
    s.view->setEnableVertGridLines(false);
    Log const log = s.paint(CRect(0, 0, 400, 100));
    EXPECT_TRUE(contains(log, "draw:pushClipRect(3,2,44,16)"));
    EXPECT_TRUE(linesOf(log).empty());
}

TEST(CellViewPaint, SetColoursAndTheViewsColoursAreUsed) {
    SPaintedView s(4);
    s.m->selection = {2, 3};
    s.view->setBackColor(CColor(0x010101u));
    s.view->setTextColor(CColor(0x020202u));
    s.view->setColor(ICellView::ColorOddBack, CColor(0x030303u));
    s.view->setColor(ICellView::ColorSelOddBack, CColor(0x040404u));
    s.view->setColor(ICellView::ColorSelEvenText, CColor(0x050505u));
    s.view->setColor(ICellView::ColorHorzLines, CColor(0x060606u));
    s.view->setEnableHorzGridLines(true);
    // The clip ends with column 1, yet fills and lines keep the full row width of 400; cutting
    // them is left to the canvas. Each horizontal line lies on its row's last pixel, 20 - 1 = 19
    // for row 0, and follows the row's fill, which would otherwise cover it.
    Log const log = s.paint(CRect(0, 0, 50, 100));
    Log const expectedStart = {
        colorCall(0x010101), "draw:fillRect(0,0,50,100)",
        // row 0 even, unset: no fill; row 1 odd: its back colour
        colorCall(0x060606), "draw:drawLine(0,19,399,19)",
        colorCall(0x030303), "draw:fillRect(0,20,400,20)", colorCall(0x060606), "draw:drawLine(0,39,399,39)",
        // row 2 selected even: the default selected fill; row 3 selected odd: its own
        colorCall(0x92320C), "draw:fillRect(0,40,400,20)", colorCall(0x060606), "draw:drawLine(0,59,399,59)",
        colorCall(0x040404), "draw:fillRect(0,60,400,20)", colorCall(0x060606), "draw:drawLine(0,79,399,79)"};
    // ASSERT guards the next line: with a shorter log, begin() plus the expected size would run
    // past the end.
    ASSERT_GE(log.size(), expectedStart.size());
    EXPECT_EQ(expectedStart, Log(log.begin(), log.begin() + static_cast<long>(expectedStart.size())));
    // Unselected rows draw in the view's text colour, selected even rows in
    // their own, selected odd ones in the even one's.
    EXPECT_TRUE(contains(log, "paint(1,3,2,43,16,131586)"));
    EXPECT_TRUE(contains(log, "paint(1,3,22,43,16,131586)"));
    EXPECT_TRUE(contains(log, "paint(1,3,42,43,16,328965)"));
    EXPECT_TRUE(contains(log, "paint(1,3,62,43,16,328965)"));
    // The filler starts at the clip's right edge: no filler cells.
    EXPECT_FALSE(contains(log, "draw:pushClipRect(53,2,343,16)"));
}

TEST(CellViewPaint, RowsAndColumnsOutsideTheClipAreSkipped) {
    SPaintedView s(100);
    s.a->contentsHeight = 13;
    s.relayout();
    s.m->forget();
    s.m->logAll = false;
    // Rows are now 13 + 4 = 17 high. The clip covers y 10 to 409: row 0 ends at 16 and row 24
    // starts at 408, so rows 0 to 24 are painted.
    Log const log = s.paint(CRect(0, 10, 400, 400));
    int const cells = static_cast<int>(std::count_if(log.begin(), log.end(), [](std::string const& line) {
        return line.compare(0, 8, "paint(1,") == 0;
    }));
    EXPECT_EQ(25, cells) << "rows of 17 from 0 to 408 meet the clip";
    // Walking must stop at the end of the clip: the bound allows 26 steps for each of two passes,
    // far below the 100 rows.
    EXPECT_LE(s.m->calls["next"], 2 * 26);

    // A clip right of the first column paints only the filler's cells.
    Log const right = s.paint(CRect(100, 0, 50, 17));
    EXPECT_FALSE(contains(right, "paint(1,3,2,43,13,0)"));
    EXPECT_TRUE(contains(right, "draw:pushClipRect(53,2,343,13)"));
}

TEST(CellViewPaint, WithoutAModelOnlyTheBackgroundIsPainted) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    Log log;
    // The background fill follows the clip and not the panel's size, so an odd rectangle shows up
    // unchanged in the log.
    P<CRecordingDraw> draw = newObj<CRecordingDraw>(&log, CRect(5, 6, 7, 8));
    s.panel->paintCanvasWindow(s.panel, *draw);
    EXPECT_EQ((Log{"draw:getClipRect", colorCall(0xFFFFFF), "draw:fillRect(5,6,7,8)"}), log);
}

// The model is told an extent when it differs from the last one: the first paint sends nothing,
// the one after scrolling to 40 sends the new top and the height of 200.
TEST(CellViewPaint, PaintingTellsTheModelAChangedViewPort) {
    SPaintedView s(30);
    s.paint(CRect(0, 0, 10, 10));
    EXPECT_EQ(0, s.m->calls["setVisibleExtent"]) << "unchanged since setModel";
    s.scroll->setScrollPosition(CPoint(0, 40));
    s.paint(CRect(0, 40, 10, 10));
    EXPECT_TRUE(contains(s.m->log, "setVisibleExtent(40,200)"));
}

TEST(CellViewHighlight, TrianglesAtBothEdgesOfTheViewPort) {
    SLinkedView s;
    // Narrower than the panel's 400, so the right triangle must start at 199 and not at 399.
    s.scrollCore()->viewPort = CSize(200, 150);
    s.view->setHighlightLine(50);
    EXPECT_EQ(50, s.view->getHighlightLine());
    Log log;
    P<CRecordingDraw> draw = newObj<CRecordingDraw>(&log, CRect(0, 0, 400, 100));
    s.panel->paintCanvasWindow(s.panel, *draw);
    Log expected = {"draw:getClipRect", colorCall(0xFFFFFF), "draw:fillRect(0,0,400,100)", colorCall(0)};
    // Five columns for the default size: each is a vertical line that loses a pixel at both ends,
    // from 46 to 54 at the edge down to the single pixel 50 at i = 4.
    for (int i = 0; i < 5; ++i) {
        expected.push_back("draw:drawLine(" + std::to_string(i) + "," + std::to_string(46 + i) + "," +
                           std::to_string(i) + "," + std::to_string(54 - i) + ")");
    }
    for (int i = 0; i < 5; ++i) {
        expected.push_back("draw:drawLine(" + std::to_string(199 - i) + "," + std::to_string(46 + i) + "," +
                           std::to_string(199 - i) + "," + std::to_string(54 - i) + ")");
    }
    EXPECT_EQ(expected, log);

    s.view->setColor(ICellView::ColorLineHighlight, CColor(0x0000FFu));
    s.view->setLineHighlightSize(1);
    log.clear();
    s.panel->paintCanvasWindow(s.panel, *draw);
    EXPECT_EQ((Log{"draw:getClipRect", colorCall(0xFFFFFF), "draw:fillRect(0,0,400,100)", colorCall(0xFF),
                   "draw:drawLine(0,50,0,50)", "draw:drawLine(199,50,199,50)"}),
              log);
}

// A line of -1 means none, and a size of 0 or less gives no triangle columns; each leaves just the
// background.
TEST(CellViewHighlight, NothingIsDrawnForNoLineOrNoSize) {
    struct Case {
        int line;
        int size;
    };
    for (Case const& c : {Case{-1, 5}, Case{50, 0}, Case{50, -3}}) {
        SLinkedView s;
        s.view->setLineHighlightSize(c.size);
        s.view->setHighlightLine(c.line);
        Log log;
        P<CRecordingDraw> draw = newObj<CRecordingDraw>(&log, CRect(0, 0, 400, 100));
        s.panel->paintCanvasWindow(s.panel, *draw);
        EXPECT_EQ((Log{"draw:getClipRect", colorCall(0xFFFFFF), "draw:fillRect(0,0,400,100)"}), log)
            << c.line << "/" << c.size;
    }
}

// The band is the line plus and minus the size: 50 - 5 = 45, 10 high, over the view port's width.
// The old band has to be repainted too or its triangles would stay; setting the same line again
// repaints nothing.
TEST(CellViewHighlight, MovingTheLineRepaintsTheOldAndTheNewBand) {
    SLinkedView s;
    s.scrollCore()->viewPort = CSize(200, 150);
    s.view->setHighlightLine(50);
    EXPECT_EQ((Log{"repaint(0,45,200,10)"}), s.repaints());
    s.repaints().clear();
    s.view->setHighlightLine(50);
    EXPECT_TRUE(s.repaints().empty());
    s.view->setHighlightLine(80);
    EXPECT_EQ((Log{"repaint(0,45,200,10)", "repaint(0,75,200,10)"}), s.repaints());
    s.repaints().clear();
    s.view->setHighlightLine(-1);
    EXPECT_EQ((Log{"repaint(0,75,200,10)"}), s.repaints());
}

// The line is fixed in the content vertically, so it scrolls along, but the triangles stick to the
// view port's edges. A horizontal scroll therefore has to redraw them, at x = 10 after scrolling
// there.
TEST(CellViewHighlight, OnlyAHorizontalScrollRepaintsTheBand) {
    SLinkedView s;
    s.scrollCore()->viewPort = CSize(200, 150);
    s.view->setHighlightLine(50);
    s.repaints().clear();
    s.scroll->setScrollPosition(CPoint(0, 30));
    EXPECT_TRUE(s.repaints().empty());
    s.scroll->setScrollPosition(CPoint(10, 30));
    EXPECT_EQ((Log{"repaint(10,45,200,10)"}), s.repaints());
    s.repaints().clear();
    s.scroll->setScrollPosition(CPoint(10, 0));
    EXPECT_TRUE(s.repaints().empty());

    // Without a line a horizontal scroll repaints nothing.
    s.view->setHighlightLine(-1);
    s.repaints().clear();
    s.scroll->setScrollPosition(CPoint(40, 0));
    EXPECT_TRUE(s.repaints().empty());
}

// A nil area stands for the whole content. The requests end up at the panel's core and the view's
// own core receives no paint request.
TEST(CellViewContents, ContentOperationsReachThePanel) {
    SLinkedView s;
    CRect const area(1, 2, 3, 4);
    s.view->repaintContents(&area);
    s.view->repaintContents(nil);
    s.view->invalidateContents(&area);
    s.view->validateContents();
    EXPECT_EQ((Log{"repaint(1,2,3,4)", "repaint(all)", "invalidate(1,2,3,4)", "validate"}), s.repaints());
    EXPECT_TRUE(s.viewCore()->paintRequests.empty());
}
