// Cell view columns: their settings, the sizes of cells with tree indentation
// and expand boxes, the painting of a cell and the click on an expand box, and
// the header they own.
#include <gtest/gtest.h>

#include <string>

#include "CellViewTests.h"

using namespace gui_test;

TEST(CellViewColumn, NewColumnSettings) {
    P<CFixedColumn> column = newObj<CFixedColumn>(7, 10, 10);
    EXPECT_EQ(7, column->getID());
    EXPECT_EQ(0, column->getWidth());
    EXPECT_EQ(0, column->getSortType());
    EXPECT_FALSE(column->isSortable());
    EXPECT_TRUE(column->isResizable());
    EXPECT_FALSE(column->getIncludeExpandBoxes());
    EXPECT_EQ(4, column->getExpandBoxSpace());
    EXPECT_EQ(0, column->getIndentPerLevel());
    EXPECT_EQ(0.0, column->getHorzAlign());
    EXPECT_EQ(0.5, column->getVertAlign());
    EXPECT_FALSE(column->getEnableAutoWidth());
    EXPECT_FALSE(column->getEnableHeaderBasedAutoWidth());
    EXPECT_FALSE(column->haveAllCellsSameWidth());
    EXPECT_FALSE(column->haveAllCellsSameHeight());
    EXPECT_TRUE(column->getCellView().isNull());
    EXPECT_TRUE(column->getViewWindow().isNull());
    EXPECT_TRUE(column->getHeader().isNull());

    // Setters only store; values are not checked.
    column->setWidth(-5);
    // 9 is none of the sort types the view sets (0, 1 and 2), and both alignments lie outside 0 to
    // 1; all must come back unchanged.
    column->setSortType(9);
    column->setHorzAlign(1.5);
    column->setVertAlign(-1);
    column->setSortable(true);
    column->setResizable(false);
    column->setEnableAutoWidth(true);
    column->setEnableHeaderBasedAutoWidth(true);
    EXPECT_EQ(-5, column->getWidth());
    EXPECT_EQ(9, column->getSortType());
    EXPECT_EQ(1.5, column->getHorzAlign());
    EXPECT_EQ(-1.0, column->getVertAlign());
    EXPECT_TRUE(column->isSortable());
    EXPECT_FALSE(column->isResizable());
    EXPECT_TRUE(column->getEnableAutoWidth());
    EXPECT_TRUE(column->getEnableHeaderBasedAutoWidth());

    P<CEmptyCellViewColumn> empty = newObj<CEmptyCellViewColumn>(-1);
    CFakeRow row;
    EXPECT_EQ(-1, empty->getID());
    EXPECT_TRUE(empty->haveAllCellsSameWidth());
    EXPECT_TRUE(empty->haveAllCellsSameHeight());
    EXPECT_EQ(0, empty->calcCellWidth(&row));
    EXPECT_EQ(0, empty->calcCellHeight(&row));
    // The two values differ, so a result of 0 shows that the empty column does not look at them.
    int a = 1;
    int b = 2;
    EXPECT_EQ(0, empty->compareCellContents(nullptr, &a, nullptr, &b));
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 50, 50));
    empty->paintCell(draw, CRect(0, 0, 50, 20), &row);
    EXPECT_TRUE(log.empty());
}

TEST(CellViewColumn, ViewAndWindowAreKnownWithoutAHold) {
    Log log;
    P<CFakeCellView> view = newObj<CFakeCellView>(&log);
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 0, 0);
    // Read after the view is built, when its filler column already knows it, so the comparison
    // below shows the effect of addColumn alone.
    int const held = view->getRefCount();
    view->addColumn(column);
    EXPECT_EQ(held, view->getRefCount());
    P<ICellView> known = column->getCellView();
    P<ICanvasWindow> window = column->getViewWindow();
    // The view has several base classes whose addresses may differ, so it is cast to the interface
    // in question before the pointers are compared.
    EXPECT_EQ(static_cast<ICellView*>(view.get()), known.get());
    EXPECT_EQ(static_cast<ICanvasWindow*>(view.get()), window.get());
    // The two strong pointers just taken, known and window, account for one reference each.
    EXPECT_EQ(held + 2, view->getRefCount());
}

TEST(CellViewColumn, CellSizesWithIndentationAndExpandBoxes) {
    // The expected width is the contents plus indent times level, plus 4 of space and 9 of box
    // when boxes are on: 30 + 2 * 16 = 62 without a box, 0 + 4 + 9 = 13 for a box alone. The
    // height is that of the contents, but at least 9 with boxes on. A row without children gets
    // the same room, though it shows no box.
    struct Case {
        char const* what;
        bool boxes;
        int indent;
        int level;
        bool children;
        int contentsWidth;
        int contentsHeight;
        int width;
        int height;
    } const cases[] = {
        {"plain", false, 16, 0, false, 30, 0, 30, 0},
        {"plain, indented", false, 16, 2, false, 30, 12, 62, 12},
        {"box, empty contents", true, 0, 0, true, 0, 0, 13, 9},
        {"box, tall contents", true, 0, 0, true, 5, 20, 18, 20},
        {"box, level 2", true, 16, 2, true, 30, 9, 30 + 32 + 4 + 9, 9},
        {"box, level 2, no children", true, 16, 2, false, 30, 8, 30 + 32 + 4 + 9, 9},
    };
    // A new column and row for each case, so that no setting carries over to the next.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        P<CFixedColumn> column = newObj<CFixedColumn>(1, c.contentsWidth, c.contentsHeight);
        column->setIncludeExpandBoxes(c.boxes);
        column->setIndentPerLevel(c.indent);
        CFakeRow row;
        row.level = c.level;
        row.children = c.children;
        EXPECT_EQ(c.width, column->calcCellWidth(&row));
        EXPECT_EQ(c.height, column->calcCellHeight(&row));
    }
    // A wider box space widens every row.
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 10, 10);
    column->setIncludeExpandBoxes(true);
    column->setExpandBoxSpace(7);
    CFakeRow row;
    EXPECT_EQ(10 + 7 + 9, column->calcCellWidth(&row));
}

TEST(CellViewColumn, PaintedCellsLineTheirContentsUp) {
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 200, 100));
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 30, 10, &log);
    column->setIncludeExpandBoxes(true);
    column->setIndentPerLevel(16);
    CFakeRow parent;
    parent.level = 2;
    parent.children = true;
    CFakeRow leaf;
    leaf.level = 2;

    // Two levels of 16 put the box at x 3 + 32 = 35, and (20 - 9) / 2 = 5 puts it at y 45. The
    // contents follow after 9 of box and 4 of space at 48 and reach to the cell's right edge at
    // 103, which leaves a width of 55.
    column->paintCell(draw, CRect(3, 40, 100, 20), &parent);
    // The box centred in height after the indentation, a plus for a collapsed
    // row; no colour and no clip of its own.
    EXPECT_EQ((Log{"draw:drawRect(35,45,9,9)", "draw:drawLine(39,47,39,51)", "draw:drawLine(37,49,41,49)",
                   "contents(48,40,55,20)"}),
              log);
    log.clear();
    // The leaf paints no box but keeps its room, so its contents start at 48 like those of the
    // parent.
    column->paintCell(draw, CRect(3, 60, 100, 21), &leaf);
    EXPECT_EQ((Log{"contents(48,60,55,21)"}), log);

    // Without boxes the contents start after the indentation.
    log.clear();
    column->setIncludeExpandBoxes(false);
    // The row still has children, but the column's setting decides: nothing is reserved after the
    // indentation, so the contents run from 35 to 103, 68 wide.
    column->paintCell(draw, CRect(3, 40, 100, 20), &parent);
    EXPECT_EQ((Log{"contents(35,40,68,20)"}), log);
}

TEST(CellViewColumn, ExpandBoxIsAPlusOrAMinus) {
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 50, 50));
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 0, 0);
    // The point is the top left corner of the 9 by 9 box. The lines cross at its middle, 4 pixels
    // in, and stop 2 pixels short of the edge: x 14 from y 22 to 26, and y 24 from x 12 to 16.
    column->paintExpandBox(draw, CPoint(10, 20), false);
    EXPECT_EQ((Log{"draw:drawRect(10,20,9,9)", "draw:drawLine(14,22,14,26)", "draw:drawLine(12,24,16,24)"}), log);
    log.clear();
    // An expanded row gets the horizontal line only. A negative position is used as it is.
    column->paintExpandBox(draw, CPoint(-3, 0), true);
    EXPECT_EQ((Log{"draw:drawRect(-3,0,9,9)", "draw:drawLine(-1,4,3,4)"}), log);
}

TEST(CellViewColumn, WithoutBoxesNoEventIsHandled) {
    Log log;
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 10, 10);
    CFakeRow row(&log);
    row.children = true;
    EXPECT_FALSE(column->wantsMouseButtonEvents());
    // All types with all three buttons, at a point that would hit the box if the column had one.
    // True means that the event was not handled and may go on to others.
    for (int type = 0; type <= 3; ++type) {
        for (int number = 0; number <= 2; ++number) {
            EXPECT_TRUE(column->onMouseButtonEvent(&row, CPoint(4, 10), *button(type, 4, 10, number)));
        }
    }
    EXPECT_TRUE(log.empty());
    column->onMouseLeftColumn();
}

TEST(CellViewColumn, ExpandBoxHitArea) {
    // The area is the box with 2 pixels more on each side, 13 by 13. At level 0 it spans x -2 to
    // 10, at level 2 with 16 per level x 30 to 42. In height it is centred: an extent of 20 gives
    // (20 - 13) / 2 = 3, so y 3 to 15. A row lower than 13 takes clicks over its whole height, but
    // not beyond it.
    struct Case {
        char const* what;
        int level;
        int extent;
        int x;
        int y;
        bool handled;
    } const cases[] = {
        {"extent 20: band top", 0, 20, 4, 3, true},
        {"extent 20: above the band", 0, 20, 4, 2, false},
        {"extent 20: band bottom", 0, 20, 4, 15, true},
        {"extent 20: below the band", 0, 20, 4, 16, false},
        {"extent 13: band from 0", 0, 13, 4, 0, true},
        {"extent 13: band to 12", 0, 13, 4, 12, true},
        {"extent 13: past it", 0, 13, 4, 13, false},
        {"extent 12: whole height, to 11", 0, 12, 4, 11, true},
        {"extent 12: at 12", 0, 12, 4, 12, false},
        {"extent 10: whole height from 0", 0, 10, 4, 0, true},
        {"extent 10: to 9", 0, 10, 4, 9, true},
        {"extent 10: at 10", 0, 10, 4, 10, false},
        {"extent 10: above", 0, 10, 4, -1, false},
        {"level 0: left end", 0, 20, -2, 8, true},
        {"level 0: left of it", 0, 20, -3, 8, false},
        {"level 0: right end", 0, 20, 10, 8, true},
        {"level 0: right of it", 0, 20, 11, 8, false},
        {"level 2: left end", 2, 20, 30, 8, true},
        {"level 2: left of it", 2, 20, 29, 8, false},
        {"level 2: right end", 2, 20, 42, 8, true},
        {"level 2: right of it", 2, 20, 43, 8, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        P<CFixedColumn> column = newObj<CFixedColumn>(1, 10, 10);
        column->setIncludeExpandBoxes(true);
        column->setIndentPerLevel(16);
        EXPECT_TRUE(column->wantsMouseButtonEvents());
        Log log;
        CFakeRow row(&log);
        row.level = c.level;
        row.children = true;
        // The point passed in is relative to the row, so the row's top must not matter; at 100, a
        // mix of the two coordinates would miss the area.
        row.top = 100;
        row.height = c.extent;
        // The return value is the reverse of handled: false stops the event at this column.
        EXPECT_EQ(!c.handled, column->onMouseButtonEvent(&row, CPoint(c.x, c.y), *button(2, c.x, c.y)));
        EXPECT_EQ(c.handled ? Log{"setExpanded(1)"} : Log{}, log);
    }
}

TEST(CellViewColumn, OnlyALeftClickInTheBoxToggles) {
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 10, 10);
    column->setIncludeExpandBoxes(true);
    Log log;
    CFakeRow row(&log);
    row.children = true;
    // Column and row are shared by the cases, so their order counts: the last two clicks expand
    // the row and collapse it again, while those before must leave it collapsed.
    struct Case {
        int type;
        int number;
        char const* change;
    } const cases[] = {
        {0, 0, nullptr}, {1, 0, nullptr}, {3, 0, nullptr}, {2, 1, nullptr}, {2, 2, nullptr},
        {2, 0, "setExpanded(1)"}, {2, 0, "setExpanded(0)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.number));
        log.clear();
        // Handled in every case, with or without effect.
        EXPECT_FALSE(column->onMouseButtonEvent(&row, CPoint(4, 8), *button(c.type, 4, 8, c.number)));
        EXPECT_EQ(c.change ? Log{c.change} : Log{}, log);
    }
    // The second click undid the first, so the row ends as it began.
    EXPECT_FALSE(row.expanded);
}

TEST(CellViewColumn, HeaderIsOwnedAndAttachedOnlyWhileSet) {
    P<CFixedColumn> column = newObj<CFixedColumn>(1, 0, 0);
    P<CCellViewColumnHeader> first = newObj<CCellViewColumnHeader>();
    P<CCellViewColumnHeader> second = newObj<CCellViewColumnHeader>();
    column->setHeader(first);
    // One reference is the test's own, the other the column's.
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(static_cast<ICellViewColumn*>(column.get()), first->getColumn().get());
    EXPECT_EQ(static_cast<ICellViewColumnHeader*>(first.get()), column->getHeader().get());
    // The same header again stays held once and attached.
    column->setHeader(first);
    // Setting the held header again must neither add a reference nor detach it. Letting go of the
    // old header after attaching the new one would leave it without a column here, as both are the
    // same object.
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(static_cast<ICellViewColumn*>(column.get()), first->getColumn().get());

    // Replacing a header releases the old one fully: it forgets its column and only the test's
    // reference remains.
    column->setHeader(second);
    EXPECT_TRUE(first->getColumn().isNull());
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(static_cast<ICellViewColumn*>(column.get()), second->getColumn().get());

    column->setHeader(nullptr);
    EXPECT_TRUE(column->getHeader().isNull());
    EXPECT_TRUE(second->getColumn().isNull());
    EXPECT_EQ(1, second->getRefCount());
}

TEST(CellViewColumn, DestroyedColumnLeavesItsHeaderColumnless) {
    P<CCellViewColumnHeader> header = newObj<CCellViewColumnHeader>();
    {
        P<CFixedColumn> column = newObj<CFixedColumn>(1, 0, 0);
        // The width is set so that the 0 asked for after the block shows that the header no longer
        // takes its width from the column.
        column->setWidth(40);
        column->setHeader(header);
    }
    // The block held the only reference to the column, so the column is gone by now. It must have
    // given up its hold on the header and cleared the header's link back to it.
    EXPECT_EQ(1, header->getRefCount());
    EXPECT_TRUE(header->getColumn().isNull());
    // The header goes on working without a column.
    EXPECT_EQ(0, header->layoutGetDesiredSize(1).width);
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 40, 20));
    header->setSize(CSize(40, 20));
    header->paintCanvasWindow(header, draw);
    // The background is painted with a single fill, column or not.
    EXPECT_EQ(1u, only(log, "draw:fillRect").size());
}
