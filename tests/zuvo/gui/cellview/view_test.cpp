// The cell view as the hub: settings and colours, the header row, columns,
// sorting, user column widths, the model and what the view lends out.
#include <gtest/gtest.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/layout/GrowLayout.h"

#include "CellViewFixture.h"

using namespace gui_test;

namespace {

// Writes "width(<ID>,<width>)" with the view it was given checked.
class CWidthHandler : public CObject {
public:
    CWidthHandler(Log* log, ICellView* expected) : m_log(log), m_expected(expected) {}
    void onWidth(ICellView* view, ICellViewColumn* column) {
        m_log->push_back(std::string(view == m_expected ? "" : "other view:") + "width(" +
                         std::to_string(column->getID()) + "," + std::to_string(column->getWidth()) + ")");
    }

private:
    Log* m_log;
    ICellView* m_expected;
};

// The header windows of the header row: "<column ID>:<own|made>:<grow h>,<grow v>".
std::string headerRow(ICellView* view) {
    P<IScrollPanel> scroll = view->getScrollPanel();
    std::string out;
    for (IWindow* window : childrenOf(scroll->getTopPanel())) {
        ICellViewColumnHeader* header = dynamic_cast<ICellViewColumnHeader*>(window);
        P<ICellViewColumn> column = header->getColumn();
        P<ICellViewColumnHeader> own = column->getHeader();
        P<IGrowLayoutParams> params(cast<IGrowLayoutParams>(window->getLayoutParams().get()));
        out += (out.empty() ? "" : " ") + std::to_string(column->getID()) + (own.get() == header ? ":own:" : ":made:") +
               numberText(params->getHorzGrow()) + "," + numberText(params->getVertGrow());
    }
    return out;
}

std::string columnIDs(ICellView* view) {
    std::string out;
    for (int i = 0; i < view->getColumnCount(); ++i) {
        out += (out.empty() ? "" : " ") + std::to_string(view->getColumnAt(i)->getID());
    }
    return out;
}

} // namespace

TEST(CellViewSettings, ANewViewStartsWithTheDefaults) {
    SLinkedView s;
    ICellView* v = s.view;
    EXPECT_EQ(0, v->getColumnCount());
    EXPECT_EQ(-1, v->findSortColumn());
    EXPECT_FALSE(v->getModel());
    EXPECT_EQ(-1, v->getHighlightLine());
    EXPECT_TRUE(v->getEnableVertGridLines());
    EXPECT_FALSE(v->getEnableHorzGridLines());
    EXPECT_EQ(3, v->getHorzCellPadding());
    EXPECT_EQ(2, v->getVertCellPadding());
    EXPECT_EQ(5, v->getLineHighlightSize());
    EXPECT_TRUE(v->getDragDropAutoScrollEnabled());
    for (int bit = 0; bit < 17; ++bit) {
        CColor color(0x123456u);
        EXPECT_FALSE(v->getColor(1 << bit, color)) << bit;
        EXPECT_EQ(0x123456u, color.getValue()) << bit;
    }
    EXPECT_EQ(-1, v->getFillerColumn()->getID());
    EXPECT_TRUE(v->getFillerColumn()->getHeader());
    EXPECT_EQ(3, s.scroll->getScrollType());
    EXPECT_TRUE(s.panel->getDoubleBufferingEnabled());
}

TEST(CellViewSettings, SettersStoreWhatTheyAreGiven) {
    SLinkedView s;
    s.view->setEnableVertGridLines(false);
    s.view->setEnableHorzGridLines(true);
    s.view->setHorzCellPadding(7);
    s.view->setVertCellPadding(0);
    s.view->setLineHighlightSize(-2);
    s.view->setDragDropAutoScrollEnabled(false);
    EXPECT_FALSE(s.view->getEnableVertGridLines());
    EXPECT_TRUE(s.view->getEnableHorzGridLines());
    EXPECT_EQ(7, s.view->getHorzCellPadding());
    EXPECT_EQ(0, s.view->getVertCellPadding());
    EXPECT_EQ(-2, s.view->getLineHighlightSize());
    EXPECT_FALSE(s.view->getDragDropAutoScrollEnabled());
    // Storing repaints nothing.
    EXPECT_TRUE(s.repaints().empty());
    EXPECT_TRUE(s.viewCore()->paintRequests.empty());
}

TEST(CellViewSettings, ColourMasksSetReadAndUnsetTheirIndices) {
    SLinkedView s;
    CColor const c(0x112233u);
    s.view->setColor(0x3, c);
    CColor out;
    ASSERT_TRUE(s.view->getColor(0x2, out));
    EXPECT_EQ(c, out);
    // A mask naming several indices reads its lowest one.
    out = CColor();
    s.view->setColor(0x4, CColor(0x445566u));
    ASSERT_TRUE(s.view->getColor(0x6, out));
    EXPECT_EQ(c, out);

    s.view->setDefaultColor(0x2);
    CColor untouched(0xABCDEFu);
    EXPECT_FALSE(s.view->getColor(0x2, untouched));
    EXPECT_EQ(0xABCDEFu, untouched.getValue());
    ASSERT_TRUE(s.view->getColor(0x1, out));
    EXPECT_EQ(c, out);
    // Setting the index again shows the new colour.
    s.view->setColor(0x2, CColor(0x777777u));
    ASSERT_TRUE(s.view->getColor(0x2, out));
    EXPECT_EQ(0x777777u, out.getValue());
}

TEST(CellViewSettings, MasksWithoutIndicesChangeAndReportNothing) {
    SLinkedView s;
    s.view->setColor(0x10000, CColor(0x010203u));
    for (int mask : {0, 0x20000, 0x40000 | 0x80000}) {
        s.view->setColor(mask, CColor(0xFFFFFFu));
        s.view->setDefaultColor(mask);
        CColor out(0x999999u);
        EXPECT_FALSE(s.view->getColor(mask, out)) << mask;
        EXPECT_EQ(0x999999u, out.getValue()) << mask;
    }
    CColor out;
    ASSERT_TRUE(s.view->getColor(0x10000, out));
    EXPECT_EQ(0x010203u, out.getValue());
    for (int bit = 0; bit < 16; ++bit) EXPECT_FALSE(s.view->getColor(1 << bit, out)) << bit;
}

TEST(CellViewSettings, SetLayoutLeavesTheViewsOwnLayout) {
    SLinkedView s;
    P<ILayout> before = s.view->getLayout();
    ASSERT_TRUE(before);
    ASSERT_TRUE(dynamic_cast<CGrowLayout*>(before.get()));
    s.view->setLayout(P<ILayout>(newObj<CGrowLayout>(CGrowLayout::Horizontal)));
    EXPECT_EQ(before.get(), s.view->getLayout().get());
    s.view->setLayout(nullptr);
    EXPECT_EQ(before.get(), s.view->getLayout().get());
    // The scroll panel is the view's only child and fills it.
    std::vector<IWindow*> children = childrenOf(s.view);
    ASSERT_EQ(1u, children.size());
    EXPECT_EQ(static_cast<IWindow*>(s.scroll.get()), children[0]);
}

TEST(CellViewColumns, HeaderRowStaysEmptyUntilAColumnHasAHeader) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    P<CLogColumn> b = s.column(2);
    EXPECT_EQ("", headerRow(s.view));

    P<CCellViewColumnHeader> own = newObj<CCellViewColumnHeader>();
    b->setHeader(own);
    EXPECT_EQ("", headerRow(s.view)) << "not rebuilt before a change of the columns";
    P<CLogColumn> c = s.column(3);
    EXPECT_EQ("1:made:0,1 2:own:0,1 3:made:0,1 -1:own:1,1", headerRow(s.view));

    s.view->removeColumn(a);
    EXPECT_EQ("2:own:0,1 3:made:0,1 -1:own:1,1", headerRow(s.view));
    s.view->insertColumnAt(0, a);
    EXPECT_EQ("1:made:0,1 2:own:0,1 3:made:0,1 -1:own:1,1", headerRow(s.view));
    // The made headers belong to the row only.
    EXPECT_FALSE(a->getHeader());
    s.view->removeColumn(b);
    EXPECT_EQ("", headerRow(s.view)) << "no column left with a header of its own";
    EXPECT_TRUE(b->getHeader()) << "a removed column keeps its header";
    s.view->removeAllColumns();
    EXPECT_EQ("", headerRow(s.view));
}

TEST(CellViewColumns, InsertingPlacesAndAttachesRemovingDetaches) {
    SLinkedView s;
    P<CLogColumn> a = newObj<CLogColumn>(1, &s.columnLog);
    P<CLogColumn> b = newObj<CLogColumn>(2, &s.columnLog);
    P<CLogColumn> c = newObj<CLogColumn>(3, &s.columnLog);
    s.view->addColumn(a);
    s.view->insertColumnAt(-1, c);
    s.view->insertColumnAt(1, b);
    EXPECT_EQ("1 2 3", columnIDs(s.view));
    EXPECT_EQ(static_cast<ICellView*>(s.view.get()), b->getCellView().get());
    EXPECT_EQ(static_cast<ICanvasWindow*>(s.view.get()), b->getViewWindow().get());
    EXPECT_EQ(1, s.view->findColumn(b));
    EXPECT_EQ(2, s.view->findColumnWithID(3));
    EXPECT_EQ(-1, s.view->findColumnWithID(9));

    s.view->removeColumnAt(1);
    EXPECT_EQ("1 3", columnIDs(s.view));
    EXPECT_FALSE(b->getCellView());
    EXPECT_FALSE(b->getViewWindow());
    EXPECT_EQ(-1, s.view->findColumn(b));
    s.view->removeColumn(b);  // not in the view: nothing happens
    EXPECT_EQ("1 3", columnIDs(s.view));

    s.view->removeAllColumns();
    EXPECT_EQ(0, s.view->getColumnCount());
    EXPECT_FALSE(a->getCellView());
    EXPECT_FALSE(c->getViewWindow());
}

TEST(CellViewColumns, BadIndicesAndNullColumnsAreRefusedAndChangeNothing) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    P<CLogColumn> b = s.column(2);
    P<CCellViewColumnHeader> own = newObj<CCellViewColumnHeader>();
    a->setHeader(own);
    s.view->removeColumn(b);
    s.view->addColumn(b);
    std::string const row = headerRow(s.view);
    P<CLogColumn> spare = newObj<CLogColumn>(9, &s.columnLog);

    EXPECT_THROW(s.view->insertColumnAt(-2, spare), CInvalidArgError);
    EXPECT_THROW(s.view->insertColumnAt(3, spare), CInvalidArgError);
    EXPECT_THROW(s.view->insertColumnAt(0, nullptr), CInvalidArgError);
    EXPECT_THROW(s.view->addColumn(nullptr), CInvalidArgError);
    EXPECT_THROW(s.view->removeColumnAt(-1), CInvalidArgError);
    EXPECT_THROW(s.view->removeColumnAt(2), CInvalidArgError);
    EXPECT_THROW(s.view->getColumnAt(2), CInvalidArgError);
    EXPECT_THROW(s.view->getColumnAt(-1), CInvalidArgError);
    EXPECT_THROW(s.view->changeColumnWidth(nullptr, 10), CInvalidArgError);
    EXPECT_THROW(s.view->sortByColumn(nullptr, true), CInvalidArgError);

    EXPECT_EQ("1 2", columnIDs(s.view));
    EXPECT_EQ(row, headerRow(s.view));
    EXPECT_FALSE(spare->getCellView());
    EXPECT_EQ(static_cast<ICellView*>(s.view.get()), b->getCellView().get());
    EXPECT_TRUE(s.viewCore()->paintRequests.empty());
}

TEST(CellViewColumns, ADestroyedViewLeavesNothingPointingAtIt) {
    Log columnLog;
    P<CLogColumn> a = newObj<CLogColumn>(1, &columnLog);
    P<CMockModel> model = newObj<CMockModel>();
    P<ICellViewColumn> filler;
    P<IScrollPanel> scroll;
    {
        SContainerFrame f;
        P<CCellView> view = newObj<CCellView>();
        f.frame->addChild(view);
        view->addColumn(a);
        view->setModel(model);
        filler = view->getFillerColumn();
        scroll = view->getScrollPanel();
        f.frame->removeChild(view);
        model->forget();
    }
    EXPECT_FALSE(a->getCellView());
    EXPECT_FALSE(a->getViewWindow());
    EXPECT_FALSE(filler->getCellView());
    EXPECT_EQ(std::vector<std::string>{"setCellView(null)"}, model->log);
    EXPECT_EQ(nullptr, model->cellView);
    // A scroll panel kept beyond the view scrolls without reaching the view.
    scroll->setScrollPosition(CPoint(5, 5));
    EXPECT_EQ(CPoint(5, 5), scroll->getScrollPosition());
}

TEST(CellViewSorting, SortMarksTheColumnAndSortsTheModel) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    P<CLogColumn> b = s.column(2);
    P<CLogColumn> c = s.column(3);
    a->setSortType(2);
    P<CMockModel> model = s.model();
    model->uniformRows(3, 10);

    s.view->sortByColumn(b, true);
    EXPECT_EQ(0, a->getSortType());
    EXPECT_EQ(1, b->getSortType());
    EXPECT_EQ(0, c->getSortType());
    EXPECT_EQ(1, s.view->findSortColumn());
    ASSERT_FALSE(model->log.empty());
    EXPECT_EQ("sortByColumn(2,1)", model->log.front());
    EXPECT_GE(model->calls["getRowIterator"], 1) << "the view lays out after sorting";
    EXPECT_EQ(std::vector<std::string>{"repaint(all)"}, s.viewCore()->paintRequests);

    model->forget();
    s.view->sortByColumn(c, false);
    EXPECT_EQ(0, b->getSortType());
    EXPECT_EQ(2, c->getSortType());
    EXPECT_EQ("sortByColumn(3,0)", model->log.front());
}

TEST(CellViewSorting, WithoutAModelOnlyTheMarksChange) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    P<CLogColumn> b = s.column(2);
    s.view->sortByColumn(a, false);
    EXPECT_EQ(2, a->getSortType());
    EXPECT_EQ(0, b->getSortType());
    EXPECT_EQ(0, s.view->findSortColumn());
    EXPECT_EQ(std::vector<std::string>{"repaint(all)"}, s.viewCore()->paintRequests);
}

TEST(CellViewColumns, UserWidthChangeFixesTheWidthWithoutTouchingTheModel) {
    SLinkedView s;
    P<CLogColumn> a = s.column(1);
    P<CLogColumn> b = s.column(2);
    b->setEnableAutoWidth(true);
    b->setEnableHeaderBasedAutoWidth(true);
    P<CMockModel> model = s.model();
    model->uniformRows(3, 10);
    Log heard;
    P<CWidthHandler> handler = newObj<CWidthHandler>(&heard, s.view.get());
    s.view->handlersUserChangedColumnWidth().add(
        TCellViewColumnWidthDelegate(handler.get(), &CWidthHandler::onWidth, false));
    model->forget();

    s.view->changeColumnWidth(b, 80);
    EXPECT_EQ(80, b->getWidth());
    EXPECT_FALSE(b->getEnableAutoWidth());
    EXPECT_FALSE(b->getEnableHeaderBasedAutoWidth());
    EXPECT_EQ(std::vector<std::string>{"width(2,80)"}, heard);
    EXPECT_EQ(0, model->totalCalls());
    EXPECT_EQ(std::vector<std::string>{"repaint(all)"}, s.viewCore()->paintRequests);
    // The quick layout summed the widths: the panel wants 50 + 80.
    EXPECT_EQ(130, s.panel->layoutGetDesiredSize(1).width);
    // The next layout measures the rows again.
    s.view->doLayout();
    EXPECT_GE(model->calls["getRowIterator"], 1);
}

TEST(CellViewModel, SettingTheModelDetachesTheOldOneAndTellsTheNewOneTheViewPort) {
    SLinkedView s;
    P<CMockModel> model = newObj<CMockModel>();
    s.view->setModel(model);
    EXPECT_EQ((std::vector<std::string>{"setCellView(view)", "setVisibleExtent(0,200)"}), model->log);
    EXPECT_EQ(static_cast<ICellView*>(s.view.get()), model->cellView);
    EXPECT_EQ(model.get(), s.view->getModel().get());

    model->forget();
    s.view->setModel(model);
    EXPECT_EQ((std::vector<std::string>{"setCellView(null)", "setCellView(view)", "setVisibleExtent(0,200)"}),
              model->log);

    P<CMockModel> other = newObj<CMockModel>();
    model->forget();
    s.view->setModel(other);
    EXPECT_EQ(std::vector<std::string>{"setCellView(null)"}, model->log);
    s.view->setModel(nullptr);
    EXPECT_FALSE(s.view->getModel());
    EXPECT_EQ(nullptr, other->cellView);
}

TEST(CellViewSettings, TheCodeFormPlacesTheViewBeforeBuildingItsChildren) {
    SContainerFrame f;
    P<CCellView> view = newObj<CCellView>(TOptArg<IWindow>(f.frame.get()), nil,
                                          P<ILayoutParams>(newObj<CGrowLayoutParams>(1.0, 0.0)));
    EXPECT_EQ(static_cast<IWindow*>(f.frame.get()), view->getParentWindow().get());
    P<IGrowLayoutParams> params(cast<IGrowLayoutParams>(view->getLayoutParams().get()));
    EXPECT_EQ(1.0, params->getHorzGrow());
    P<IScrollPanel> scroll = view->getScrollPanel();
    ASSERT_TRUE(coreOf(scroll));
    CCellViewContentPanel* panel = contentPanelOf(view);
    ASSERT_NE(nullptr, panel);
    CFakeCoreCanvasWindow* core = fakeCoreOf<CFakeCoreCanvasWindow>(panel);
    ASSERT_NE(nullptr, core);
    EXPECT_TRUE(core->doubleBuffering);
    // The content panel paints itself and fills the scroll panel's content.
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(panel), core->painter.get());
    P<IGrowLayoutParams> panelParams(cast<IGrowLayoutParams>(panel->getLayoutParams().get()));
    EXPECT_EQ(1.0, panelParams->getHorzGrow());
    EXPECT_EQ(1.0, panelParams->getVertGrow());
    f.frame->removeChild(view);
}
