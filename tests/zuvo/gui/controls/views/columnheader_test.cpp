// Cell view column headers: their geometry, how they paint themselves in the
// view's colours, and how the mouse sorts the view by their column and drags
// their borders to resize columns.
#include <gtest/gtest.h>

#include <string>

#include "zuvo/gui/layout/GUISize.h"

#include "CellViewTests.h"

using namespace gui_test;

namespace {

std::string const White = "16777215";
std::string const Black = "0";
std::string const Light = "12632256";
std::string const Dark = "8421504";

// Two columns of a cell view, each with a probe header of its column's width
// and 20 high: column 1 is 40 wide and sortable, column 2 is 60 wide. The
// filler column's header is 30 by 20.
struct SHeaders {
    SHeaders() : view(newObj<CFakeCellView>(&log)) {
        c1 = newObj<CFixedColumn>(1, 0, 0);
        c2 = newObj<CFixedColumn>(2, 0, 0);
        c1->setWidth(40);
        c2->setWidth(60);
        c1->setSortable(true);
        view->addColumn(c1);
        view->addColumn(c2);
        h1 = newObj<CProbeHeader>();
        h2 = newObj<CProbeHeader>();
        c1->setHeader(h1);
        c2->setHeader(h2);
        h1->setSize(CSize(40, 20));
        h2->setSize(CSize(60, 20));
        P<ICellViewColumnHeader> fillerHeader = view->filler->getHeader();
        filler = dynamic_cast<CCellViewColumnHeader*>(fillerHeader.get());
        filler->setSize(CSize(30, 20));
    }

    Log log;
    P<CFakeCellView> view;
    P<CFixedColumn> c1;
    P<CFixedColumn> c2;
    P<CProbeHeader> h1;
    P<CProbeHeader> h2;
    P<CCellViewColumnHeader> filler;
};

// Clamps widths to 30 and notes the window it was asked for.
class CWidthLimit : public CObject, public virtual IGUISizeLimits {
public:
    PT<IGUISize> getContentLowerLimit() const override { return nullptr; }
    PT<IGUISize> getContentUpperLimit() const override { return nullptr; }
    PT<IGUISize> getWindowLowerLimit() const override { return nullptr; }
    PT<IGUISize> getWindowUpperLimit() const override { return nullptr; }
    void applyLimitsForWindow(IWindow* w, CSize& size) const override {
        window = w;
        if (size.width > 30) size.width = 30;
    }
    mutable IWindow* window = nullptr;
};

void press(CCellViewColumnHeader* header, int x, int y = 10, int number = 0) {
    header->onMouseButtonEvent(*button(0, x, y, number));
}

void click(CCellViewColumnHeader* header, int x, int y = 10, int number = 0) {
    header->onMouseButtonEvent(*button(1, x, y, number));
    header->onMouseButtonEvent(*button(2, x, y, number));
}

void move(CCellViewColumnHeader* header, int x, int y = 10) {
    header->onMouseMoveEvent(*newObj<CMouseMoveEvent>(nullptr, CPoint(x, y)));
}

int cursor(CCellViewColumnHeader* header) {
    P<IMouseCursor> shown = header->getMouseCursor();
    return cursorKind(shown);
}

// What the header paints, with the drawing colour 0x123456 at the start; the
// background's colours are undone before the foreground.
Log paint(CCellViewColumnHeader* header) {
    Log log;
    CRecordingDraw draw(&log, CRect(0, 0, 200, 50));
    draw.color = CColor(0x123456);
    header->paintCanvasWindow(header, draw);
    return log;
}

Log background(std::string const& back, std::string const& light, std::string const& dark, int w, int h) {
    std::string const r = std::to_string(w - 1);
    std::string const b = std::to_string(h - 1);
    return {"draw:setColor(" + back + ")",
            "draw:fillRect(0,0," + std::to_string(w) + "," + std::to_string(h) + ")",
            "draw:setColor(" + light + ")",
            "draw:drawLine(0," + b + ",0,0)",
            "draw:drawLine(0,0," + r + ",0)",
            "draw:setColor(" + dark + ")",
            "draw:drawLine(" + r + ",1," + r + "," + b + ")",
            "draw:drawLine(" + r + "," + b + ",1," + b + ")",
            "draw:setColor(" + std::to_string(0x123456) + ")"};
}

Log joined(Log a, Log const& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(CellViewColumnHeader, MadeAsItsOwnPainterAndMouseListener) {
    P<CCellViewColumnHeader> header = newObj<CCellViewColumnHeader>();
    EXPECT_TRUE(header->getDoubleBufferingEnabled());
    PFrail<ICanvasWindowPainter> painter = header->getPainter();
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(header.get()), painter.get());
    EXPECT_FALSE(painter.isStrong());
    P<IFrailEnum> const lists[] = {header->getFrailMouseButtonListenerEnum(),
                                   header->getFrailMouseMoveListenerEnum(),
                                   header->getFrailMouseDragListenerEnum()};
    for (P<IFrailEnum> const& walk : lists) {
        ASSERT_TRUE(walk->hasMore());
        PFrail<IBase> entry = walk->nextFrail();
        EXPECT_EQ(static_cast<IBase*>(static_cast<ICellViewColumnHeader*>(header.get())), entry.get());
        EXPECT_FALSE(entry.isStrong());
        EXPECT_FALSE(walk->hasMore());
    }
    // Held only by the test: the weak entries hold nothing.
    EXPECT_EQ(1, header->getRefCount());
    EXPECT_EQ(static_cast<IWindow*>(header.get()), header->getWindow().get());
    EXPECT_TRUE(header->getColumn().isNull());
    EXPECT_TRUE(header->getOverrideWindowSystem().isNull());
}

TEST(CellViewColumnHeader, Geometry) {
    SHeaders s;
    s.h1->setSize(CSize(100, 20));
    CRect const inner = s.h1->calcInnerRect(s.h1->getClientRect());
    EXPECT_EQ(CRect(5, 2, 90, 16), inner);
    CRect contents;
    CRect sort;
    s.h1->calcInnerLayout(inner, contents, sort);
    EXPECT_EQ(CRect(87, 6, 8, 7), sort);
    EXPECT_EQ(CRect(5, 2, 81, 16), contents);
    EXPECT_EQ(CRect(3, 5, 2, 7), (s.h1->calcInnerRect(CRect(-2, 3, 12, 11))));

    EXPECT_EQ(CSize(19, 11), s.h1->calcMinSize());
    EXPECT_EQ(CLayoutSize(40, 11, true, true), s.h1->layoutGetDesiredSize(0));
    EXPECT_EQ(CLayoutSize(40, 11, true, true), s.h1->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(40, -1, true, true), s.h1->layoutGetDesiredSize(2));
    s.c1->setWidth(55);
    EXPECT_EQ(55, s.h1->layoutGetDesiredSize(1).width);

    // Size limits of a type bound that type only.
    P<CWidthLimit> limit = newObj<CWidthLimit>();
    s.h1->setSizeLimits(1, limit);
    EXPECT_EQ(CLayoutSize(30, 11, true, true), s.h1->layoutGetDesiredSize(1));
    EXPECT_EQ(static_cast<IWindow*>(s.h1.get()), limit->window);
    EXPECT_EQ(55, s.h1->layoutGetDesiredSize(0).width);

    P<CCellViewColumnHeader> alone = newObj<CCellViewColumnHeader>();
    EXPECT_EQ(CLayoutSize(0, 11, true, true), alone->layoutGetDesiredSize(1));
    EXPECT_EQ(CLayoutSize(0, -1, true, true), alone->layoutGetDesiredSize(2));
}

TEST(CellViewColumnHeader, PaintsRaisedWithTheSortMarkOfItsColumn) {
    SHeaders s;
    s.h1->setSize(CSize(100, 20));
    Log const base = background(White, White, Dark, 100, 20);
    Log const contents = {"draw:setColor(" + Black + ")", "draw:pushClipRect(5,2,81,16)", "draw:popClipRect"};
    EXPECT_EQ(joined(base, contents), paint(s.h1));

    // Ascending: the apex at the top; base and right side light, left side dark.
    s.c1->setSortType(1);
    EXPECT_EQ(joined(joined(base, contents),
                     {"draw:setColor(" + Light + ")", "draw:drawLine(87,12,94,12)", "draw:drawLine(94,12,91,6)",
                      "draw:setColor(" + Dark + ")", "draw:drawLine(87,12,90,6)", "draw:setColor(" + Black + ")"}),
              paint(s.h1));
    // Descending: the apex at the bottom; right side light, top and left dark.
    s.c1->setSortType(2);
    EXPECT_EQ(joined(joined(base, contents),
                     {"draw:setColor(" + Light + ")", "draw:drawLine(94,6,91,12)", "draw:setColor(" + Dark + ")",
                      "draw:drawLine(87,6,94,6)", "draw:drawLine(87,6,90,12)", "draw:setColor(" + Black + ")"}),
              paint(s.h1));
    s.c1->setSortType(3);
    EXPECT_EQ(joined(base, contents), paint(s.h1));
}

TEST(CellViewColumnHeader, ColoursSetInTheViewReplaceTheDefaults) {
    SHeaders s;
    s.h1->setSize(CSize(100, 20));
    s.c1->setSortType(1);
    s.view->setColor(ICellView::ColorHeaderBack, CColor(1));
    s.view->setColor(ICellView::ColorHeaderText, CColor(2));
    s.view->setColor(ICellView::ColorHeaderBorderLight, CColor(3));
    s.view->setColor(ICellView::ColorHeaderBorderDark, CColor(4));
    s.view->setColor(ICellView::ColorHeaderSortLight, CColor(5));
    s.view->setColor(ICellView::ColorHeaderSortDark, CColor(6));
    EXPECT_EQ(joined(background("1", "3", "4", 100, 20),
                     {"draw:setColor(2)", "draw:pushClipRect(5,2,81,16)", "draw:popClipRect", "draw:setColor(5)",
                      "draw:drawLine(87,12,94,12)", "draw:drawLine(94,12,91,6)", "draw:setColor(6)",
                      "draw:drawLine(87,12,90,6)", "draw:setColor(2)"}),
              paint(s.h1));
    // Only what is set is replaced.
    s.view->setDefaultColor(0x1F800 & ~ICellView::ColorHeaderBorderDark);
    s.c1->setSortType(0);
    EXPECT_EQ(joined(background(White, White, "4", 100, 20),
                     {"draw:setColor(" + Black + ")", "draw:pushClipRect(5,2,81,16)", "draw:popClipRect"}),
              paint(s.h1));
}

TEST(CellViewColumnHeader, WithoutColumnOrViewOnlyBackgroundAndEdges) {
    SHeaders s;
    s.view->setColor(0x1F800, CColor(9));
    s.c1->setSortType(1);
    P<CCellViewColumnHeader> alone = newObj<CCellViewColumnHeader>();
    alone->setSize(CSize(30, 15));
    EXPECT_EQ(background(White, White, Dark, 30, 15), paint(alone));

    // Taken out of its view, the column's header falls back to the defaults
    // and paints no mark.
    s.view->removeColumn(s.c1);
    EXPECT_EQ(background(White, White, Dark, 40, 20), paint(s.h1));
}

TEST(CellViewColumnHeader, ClickSortsAscendingThenDescending) {
    SHeaders s;
    for (std::string expected : {"sort(1,1)", "sort(1,0)", "sort(1,1)"}) {
        s.log.clear();
        press(s.h1, 20);
        click(s.h1, 20);
        EXPECT_EQ(Log{expected}, s.log);
    }
    // Only the press counts: a click outside the header after a press inside
    // sorts.
    s.log.clear();
    press(s.h1, 20);
    click(s.h1, 500, -40);
    EXPECT_EQ(Log{"sort(1,0)"}, s.log);
    // A click clears the press: a second one without a press does nothing,
    // and neither does a click without any press.
    s.log.clear();
    click(s.h1, 20);
    EXPECT_TRUE(s.log.empty());
    // Release and double click keep the press for the next click.
    press(s.h1, 20);
    s.h1->onMouseButtonEvent(*button(3, 20));
    s.h1->onMouseButtonEvent(*button(1, 20));
    s.h1->onMouseButtonEvent(*button(2, 20));
    EXPECT_EQ(Log{"sort(1,1)"}, s.log);
}

TEST(CellViewColumnHeader, PressesThatNeverSort) {
    struct Case {
        char const* what;
        int x;
        int y;
        int number;
    } const cases[] = {
        {"left border zone", 3, 10, 0},   {"left edge of the inner part - 1", 4, 10, 0},
        {"right border zone", 35, 10, 0}, {"top border", 20, 1, 0},
        {"bottom border", 20, 18, 0},     {"right button", 20, 10, 1},
        {"middle button", 20, 10, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SHeaders s;
        press(s.h1, c.x, c.y, c.number);
        click(s.h1, 20, 10, c.number);
        EXPECT_TRUE(s.log.empty());
    }
    // The inner part's corners sort.
    for (CPoint p : {CPoint(5, 2), CPoint(34, 17)}) {
        SHeaders s;
        press(s.h1, p.x, p.y);
        click(s.h1, p.x, p.y);
        EXPECT_EQ(Log{"sort(1,1)"}, s.log);
    }
    // A column that is not sortable never sorts.
    SHeaders s;
    press(s.h2, 30);
    click(s.h2, 30);
    EXPECT_TRUE(s.log.empty());
    // Nor does a header without a column.
    P<CCellViewColumnHeader> alone = newObj<CCellViewColumnHeader>();
    alone->setSize(CSize(40, 20));
    press(alone, 20);
    click(alone, 20);
    EXPECT_TRUE(s.log.empty());
}

TEST(CellViewColumnHeader, DraggableBorders) {
    SHeaders s;
    struct Case {
        char const* what;
        CProbeHeader* header;
        int x;
        int y;
        bool draggable;
    } const cases[] = {
        {"first header, left zone", s.h1, 2, 10, false},
        {"first header, right zone end", s.h1, 39, 10, true},
        {"first header, w - 5", s.h1, 35, 10, true},
        {"first header, w - 6", s.h1, 34, 10, false},
        {"first header, past its width", s.h1, 40, 10, false},
        {"second header, left zone", s.h2, 2, 10, true},
        {"second header, x 0", s.h2, 0, 10, true},
        {"second header, x 4", s.h2, 4, 10, true},
        {"second header, x 5", s.h2, 5, 10, false},
        {"second header, x -1", s.h2, -1, 10, false},
        {"second header, above", s.h2, 2, -1, false},
        {"second header, below", s.h2, 2, 20, false},
        {"second header, bottom row", s.h2, 2, 19, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.draggable, c.header->isDraggableBorder(CPoint(c.x, c.y)));
    }
    // The left zone follows the previous column, the right zone this one.
    s.c1->setResizable(false);
    EXPECT_FALSE(s.h2->isDraggableBorder(CPoint(2, 10)));
    EXPECT_FALSE(s.h1->isDraggableBorder(CPoint(37, 10)));
    EXPECT_TRUE(s.h2->isDraggableBorder(CPoint(57, 10)));
    // Without a view nothing is draggable.
    s.view->removeColumn(s.c2);
    EXPECT_FALSE(s.h2->isDraggableBorder(CPoint(57, 10)));
}

TEST(CellViewColumnHeader, ResizeCursorFollowsTheMouse) {
    SHeaders s;
    P<IWindowSystem> global = IWindowSystem::getGlobalInstance();
    move(s.h2, 30);
    EXPECT_EQ(-1, cursor(s.h2));
    move(s.h2, 2);
    EXPECT_EQ(4, cursor(s.h2));
    // The same cursor object of the global window system.
    P<IMouseCursor> stock = global->getDefaultMouseCursor(4);
    EXPECT_EQ(stock.get(), s.h2->getMouseCursor().get());
    move(s.h2, 58);
    EXPECT_EQ(4, cursor(s.h2));
    move(s.h2, 30);
    EXPECT_EQ(-1, cursor(s.h2));
    // Over the first header's left border: normal.
    move(s.h1, 2);
    EXPECT_EQ(-1, cursor(s.h1));
    // A cursor set by others is left alone while the header shows none.
    P<IMouseCursor> other = global->getDefaultMouseCursor(1);
    s.h1->setMouseCursor(other);
    move(s.h1, 20);
    EXPECT_EQ(1, cursor(s.h1));
}

TEST(CellViewColumnHeader, DraggingTheRightBorderResizesItsColumn) {
    SHeaders s;
    s.c1->setEnableAutoWidth(true);
    s.c1->setEnableHeaderBasedAutoWidth(true);
    s.h1->onMouseDragBegin(*drag(CPoint(37, 10), CPoint(37, 10)));
    EXPECT_EQ(Log{"width(1,40)"}, s.log);
    EXPECT_EQ(4, cursor(s.h1));
    EXPECT_FALSE(s.c1->getEnableAutoWidth());
    EXPECT_FALSE(s.c1->getEnableHeaderBasedAutoWidth());
    // 50 pixels to the left: never narrower than 12.
    s.h1->onMouseDragMove(*drag(CPoint(37, 10), CPoint(-13, 10)));
    EXPECT_EQ((Log{"width(1,40)", "width(1,12)"}), s.log);
    // From the point reached: 10 to the right.
    s.h1->onMouseDragMove(*drag(CPoint(37, 10), CPoint(-3, 10)));
    EXPECT_EQ(22, s.c1->getWidth());
    // While the drag runs the cursor stays, also away from the border.
    move(s.h1, 20);
    EXPECT_EQ(4, cursor(s.h1));
    // Moves of another button, and a second begin, change nothing.
    s.log.clear();
    s.h1->onMouseDragMove(*drag(CPoint(37, 10), CPoint(100, 10), 1));
    s.h1->onMouseDragBegin(*drag(CPoint(37, 10), CPoint(37, 10)));
    EXPECT_TRUE(s.log.empty());
    // Ending away from a border: the cursor goes; the width stays.
    s.h1->onMouseDragEnd(*drag(CPoint(37, 10), CPoint(10, 10)), false);
    EXPECT_EQ(-1, cursor(s.h1));
    EXPECT_EQ(22, s.c1->getWidth());
    s.h1->onMouseDragMove(*drag(CPoint(37, 10), CPoint(30, 10)));
    EXPECT_TRUE(s.log.empty());
}

TEST(CellViewColumnHeader, DraggingTheLeftBorderResizesThePreviousColumn) {
    SHeaders s;
    s.h2->onMouseDragBegin(*drag(CPoint(2, 10), CPoint(2, 10)));
    s.h2->onMouseDragMove(*drag(CPoint(2, 10), CPoint(12, 10)));
    // The point is kept: the header moves with the previous column's edge.
    s.h2->onMouseDragMove(*drag(CPoint(2, 10), CPoint(4, 10)));
    EXPECT_EQ((Log{"width(1,40)", "width(1,50)", "width(1,52)"}), s.log);
    // Clamped, the point moves by what was cut off.
    s.log.clear();
    s.h2->onMouseDragMove(*drag(CPoint(2, 10), CPoint(-58, 10)));
    s.h2->onMouseDragMove(*drag(CPoint(2, 10), CPoint(-16, 10)));
    EXPECT_EQ((Log{"width(1,12)", "width(1,14)"}), s.log);
    // Ending on a border keeps the resize cursor.
    s.h2->onMouseDragEnd(*drag(CPoint(2, 10), CPoint(1, 10)), true);
    EXPECT_EQ(4, cursor(s.h2));
    EXPECT_EQ(14, s.c1->getWidth());
    EXPECT_EQ(60, s.c2->getWidth());

    // The filler column's left border resizes the last column.
    s.log.clear();
    s.filler->onMouseDragBegin(*drag(CPoint(1, 10), CPoint(1, 10)));
    s.filler->onMouseDragMove(*drag(CPoint(1, 10), CPoint(6, 10)));
    EXPECT_EQ((Log{"width(2,60)", "width(2,65)"}), s.log);
}

TEST(CellViewColumnHeader, DragsThatResizeNothing) {
    SHeaders s;
    // The first column's left border, a border of a column that is not
    // resizable, the middle, another button.
    s.c2->setResizable(false);
    s.h1->onMouseDragBegin(*drag(CPoint(2, 10), CPoint(2, 10)));
    s.h1->onMouseDragMove(*drag(CPoint(2, 10), CPoint(20, 10)));
    s.h2->onMouseDragBegin(*drag(CPoint(57, 10), CPoint(57, 10)));
    s.h2->onMouseDragMove(*drag(CPoint(57, 10), CPoint(20, 10)));
    s.h1->onMouseDragBegin(*drag(CPoint(20, 10), CPoint(20, 10)));
    s.h1->onMouseDragBegin(*drag(CPoint(37, 10), CPoint(37, 10), 1));
    s.h1->onMouseDragMove(*drag(CPoint(37, 10), CPoint(20, 10), 1));
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(-1, cursor(s.h1));
    EXPECT_EQ(-1, cursor(s.h2));

    // A header without a column: no drag, no cursor.
    P<CCellViewColumnHeader> alone = newObj<CCellViewColumnHeader>();
    alone->setSize(CSize(40, 20));
    alone->onMouseDragBegin(*drag(CPoint(37, 10), CPoint(37, 10)));
    alone->onMouseDragMove(*drag(CPoint(37, 10), CPoint(10, 10)));
    move(alone, 37);
    alone->onMouseDragEnd(*drag(CPoint(37, 10), CPoint(37, 10)), false);
    EXPECT_EQ(-1, cursor(alone));
}
