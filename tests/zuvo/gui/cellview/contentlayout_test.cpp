// The content panel's layout: rows measured against the model, column widths
// with paddings and grid lines, the filler column and the desired size.
#include <gtest/gtest.h>

#include <algorithm>

#include "CellViewFixture.h"

using namespace gui_test;

namespace {

// Lays the panel out at the width and returns its desired size.
CLayoutSize layOut(SLinkedView& s, int width = 400) {
    s.panel->layoutBegin();
    CLayoutSize const desired = s.panel->layoutGetDesiredSize(1);
    // The panel gets the width asked for, not the one it desires, and a height of at least 10:
    // three rows of 15 give 45, an empty panel 10. The size has to be set between asking for the
    // desired size and layoutFinish(), which works with it.
    s.panel->setCurrentLayoutSize(CLayoutSize(width, std::max(desired.height, 10), true, true));
    s.panel->layoutFinish(CPoint(0, 0));
    return desired;
}

int count(std::vector<std::string> const& log, std::string const& prefix) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&prefix](std::string const& line) {
        // Matches the start of a line, so "setRowExtent" counts calls with whatever arguments. A
        // closing parenthesis in the prefix makes the match exact and keeps 15 from matching 150.
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

} // namespace

TEST(CellViewLayout, UniformRowsAreMeasuredOnce) {
    struct Case {
        int rows;
        bool hlines;
        int expectedRowHeight;
    };
    // The taller column decides: contents of 11 and 9 give 11, plus 4 for paddings makes 15, and a
    // grid line adds 1. The case of 1000000 rows shows that the work doesn't grow with the rows,
    // as next() is still called once.
    for (Case const& c : {Case{3, false, 15}, Case{3, true, 16}, Case{1000000, false, 15}}) {
        SLinkedView s;
        P<CLogColumn> a = s.column(1);
        P<CLogColumn> b = s.column(2);
        b->contentsHeight = 9;
        s.view->setEnableHorzGridLines(c.hlines);
        P<CMockModel> model = s.model();
        model->uniformRows(c.rows, 0);
        model->logAll = true;

        CLayoutSize const desired = layOut(s);
        EXPECT_EQ(1, model->calls["next"]) << c.rows;
        EXPECT_EQ(0, model->calls["reset"]) << c.rows;
        EXPECT_EQ(1, count(model->log, "setUniformRowHeight(" + std::to_string(c.expectedRowHeight) + ")"));
        EXPECT_EQ(0, count(model->log, "setRowExtent"));
        EXPECT_EQ(c.expectedRowHeight * c.rows, desired.height) << c.rows;
    }
}

TEST(CellViewLayout, RowsOfDifferingHeightArePlacedOneAfterAnother) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    // The last argument, sameHeight as false, is enough in one column to have every row measured.
    P<CLogColumn> b = newObj<CLogColumn>(2, &s.columnLog, 50, true, false);
    s.view->addColumn(b);
    b->rowHeights = {{0, 20}, {1, 5}, {2, 11}};
    P<CMockModel> model = s.model();
    // Only the number of entries matters: it makes three rows, while the heights themselves come
    // from the columns.
    model->heights = {0, 0, 0};
    model->logAll = true;

    CLayoutSize const desired = layOut(s);
    std::vector<std::string> placed;
    for (std::string const& line : model->log) {
        if (line.compare(0, 6, "reset") == 0 || line.compare(0, 12, "setRowExtent") == 0) placed.push_back(line);
    }
    // Row 1 is as high as column 1's cells (11), the tallest there.
    EXPECT_EQ((std::vector<std::string>{"setRowExtent(0,24)", "setRowExtent(24,15)", "setRowExtent(39,15)"}), placed);
    EXPECT_EQ(0, count(model->log, "setUniformRowHeight"));
    // Each top is the sum of the heights before it: 20 + 4 = 24, then twice 11 + 4 = 15, giving
    // tops 0, 24 and 39 and a total of 54.
    EXPECT_EQ(54, desired.height);
}

TEST(CellViewLayout, WithoutColumnsRowsAreAsHighAsThePaddings) {
    for (bool hlines : {false, true}) {
        SLinkedView s;
        s.view->setEnableHorzGridLines(hlines);
        P<CMockModel> model = s.model();
        model->uniformRows(10, 0);
        CLayoutSize const desired = layOut(s, 300);
        // With no contents to measure, 4 for the paddings remains, plus 1 for the line, so ten
        // rows make 40 or 50.
        EXPECT_EQ(hlines ? 5 : 4, model->uniformHeight);
        EXPECT_EQ(hlines ? 50 : 40, desired.height);
        // The filler takes the whole 300 but is not part of the desired width.
        EXPECT_EQ(0, desired.width);
        EXPECT_EQ(300, s.view->getFillerColumn()->getWidth()) << "the filler spans the panel";
    }
}

TEST(CellViewLayout, WidthsTakeThePaddingsAndTheGridLine) {
    for (bool vlines : {true, false}) {
        SLinkedView s;
        s.view->setEnableVertGridLines(vlines);
        int const extra = vlines ? 7 : 6;
        P<CLogColumn> fixed = s.column(1, 50);
        P<CLogColumn> autoWidth = s.column(2);
        autoWidth->setEnableAutoWidth(true);
        autoWidth->contentsWidth = 20;
        P<CLogColumn> perRow = newObj<CLogColumn>(3, &s.columnLog, 0, false, true);
        s.view->addColumn(perRow);
        perRow->setEnableAutoWidth(true);
        perRow->contentsWidth = 10;
        // Row 0 has no entry and falls back to 10, so the widest is row 1: 40 + 7 = 47 with lines,
        // 46 without.
        perRow->rowWidths = {{1, 40}, {2, 30}};
        P<CLogColumn> headed = s.column(4);
        headed->setEnableAutoWidth(true);
        // Contents of 2 come to 9 at most, below the header's 19, so the header decides.
        headed->contentsWidth = 2;
        headed->setHeader(P<ICellViewColumnHeader>(newObj<CCellViewColumnHeader>()));
        P<CLogColumn> headerBased = s.column(5, 8);
        headerBased->setEnableHeaderBasedAutoWidth(true);
        headerBased->setHeader(P<ICellViewColumnHeader>(newObj<CCellViewColumnHeader>()));
        P<CMockModel> model = s.model();
        model->uniformRows(3, 0);

        CLayoutSize const desired = layOut(s, 250);
        EXPECT_EQ(50, fixed->getWidth());
        EXPECT_EQ(20 + extra, autoWidth->getWidth());
        EXPECT_EQ(40 + extra, perRow->getWidth()) << "the widest row";
        EXPECT_EQ(19, headed->getWidth()) << "at least the header's minimum";
        EXPECT_EQ(19, headerBased->getWidth());
        // With lines this is 50 + 27 + 47 + 19 + 19 = 162, leaving the filler 88 of 250; without
        // them 160 and 90.
        int const sum = 50 + 20 + extra + 40 + extra + 19 + 19;
        EXPECT_EQ(sum, desired.width);
        EXPECT_EQ(250 - sum, s.view->getFillerColumn()->getWidth());
        // The per-row column walked the rows again after the one measured.
        EXPECT_EQ(1, model->calls["reset"]);
    }
}

TEST(CellViewLayout, ColumnsWiderThanThePanelLeaveTheFillerNothing) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1, 300);
    P<CLogColumn> b = s.column(2, 200);
    P<CMockModel> model = s.model();
    model->uniformRows(2, 0);
    layOut(s, 400);
    // The columns need 500 of the 400 available; the filler stops at 0 instead of going to -100.
    EXPECT_EQ(0, s.view->getFillerColumn()->getWidth());
}

TEST(CellViewLayout, OneDesiredSizeForEverySizeType) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1, 70);
    P<CMockModel> model = s.model();
    model->uniformRows(4, 0);
    s.panel->layoutBegin();
    for (int type = 0; type < 3; ++type) {
        // Four rows of 15 make 60. One layoutBegin() serves all three queries, so asking again
        // must not change the answer.
        EXPECT_EQ(CLayoutSize(70, 60, true, true), s.panel->layoutGetDesiredSize(type)) << type;
    }
}

TEST(CellViewLayout, WithoutAModelOrRowsTheContentIsEmpty) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1, 70);
    CLayoutSize desired = layOut(s);
    EXPECT_EQ(CLayoutSize(0, 0, true, true), desired);
    EXPECT_EQ(70, a->getWidth()) << "columns keep their widths without a model";

    P<CMockModel> model = s.model();
    // A model without rows still yields the columns' width, unlike no model at all, but no row is
    // fetched or measured.
    model->uniformRows(0, 0);
    desired = layOut(s);
    EXPECT_EQ(0, desired.height);
    EXPECT_EQ(70, desired.width);
    EXPECT_EQ(0, model->calls["next"]);
    EXPECT_EQ(0, model->calls["setUniformRowHeight"]);
}

TEST(CellViewLayout, TheViewsLayoutReachesThePanel) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1, 70);
    P<CMockModel> model = s.model();
    model->uniformRows(50, 0);
    // Fifty rows of 15 need 750, far more than the view's 240, so the panel has to outgrow the
    // view.
    s.view->setSize(CSize(300, 240));
    s.view->doLayout();
    EXPECT_GE(model->calls["getRowIterator"], 1);
    // The content panel is at least as high as its rows.
    EXPECT_GE(s.panel->getSize().height, 750);
}
