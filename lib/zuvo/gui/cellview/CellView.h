// The cell view: the toolkit's multi-column list and tree view over a model.
// Applications set a view up through ICellView (columns, model, colours, grid
// lines, paddings, sorting, the highlight line); the view's own parts (its
// content panel, its columns and their headers) reach the view through it too.
#ifndef ZUVO_GUI_CELLVIEW_H
#define ZUVO_GUI_CELLVIEW_H

#include <cstdint>

#include "zuvo/core/FrailArray.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/window/DragDropTarget.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
class IArray;
class ITimer;
} // namespace zuvo

namespace zuvo {
namespace gui {

class CCellViewContentPanel;
class ICellView;
class ICellViewColumn;
class ICellViewModel;
class ICellViewRowIterator;
class IMouseButtonEvent;
class IScrollPanel;

// Called with the model, the row under the mouse (null when there is none) and
// the event when the view's content handles a mouse button event.
typedef TDelegate3V<ICellViewModel*, ICellViewRowIterator*, IMouseButtonEvent const&> TCellViewRowMouseButtonDelegate;
typedef TDelegateGroup3V<ICellViewModel*, ICellViewRowIterator*, IMouseButtonEvent const&>
    TCellViewRowMouseButtonDelegateGroup;
// Called with the view and the column after the user changed the column's width.
typedef TDelegate2V<ICellView*, ICellViewColumn*> TCellViewColumnWidthDelegate;
typedef TDelegateGroup2V<ICellView*, ICellViewColumn*> TCellViewColumnWidthDelegateGroup;

class ZUVO_API ICellView : public virtual IWindow {
public:
    // Colour indices: each colour of the view is one bit of a mask, and the
    // colour operations take masks of them; bits above 0x10000 are ignored.
    // An index is set to a colour or unset, in which case its painter uses a
    // default of its own: the content for 0x1 to 0x400, the column headers
    // for 0x800 to 0x10000. Even and odd rows are as the row iterator says.
    static constexpr int ColorEvenBack = 0x1;
    static constexpr int ColorOddBack = 0x2;
    // The drawing colour of the cells of unselected rows.
    static constexpr int ColorEvenText = 0x4;
    static constexpr int ColorOddText = 0x8;
    static constexpr int ColorSelEvenBack = 0x10;
    static constexpr int ColorSelOddBack = 0x20;
    static constexpr int ColorSelEvenText = 0x40;
    static constexpr int ColorSelOddText = 0x80;
    static constexpr int ColorVertLines = 0x100;
    static constexpr int ColorHorzLines = 0x200;
    static constexpr int ColorLineHighlight = 0x400;
    static constexpr int ColorHeaderBack = 0x800;
    static constexpr int ColorHeaderText = 0x1000;
    // The top and left edges of a column header.
    static constexpr int ColorHeaderBorderLight = 0x2000;
    // The bottom and right edges of a column header.
    static constexpr int ColorHeaderBorderDark = 0x4000;
    static constexpr int ColorHeaderSortLight = 0x8000;
    static constexpr int ColorHeaderSortDark = 0x10000;

    // Sets every index the mask names; a mask naming none changes nothing.
    virtual void setColor(int mask, CColor const& color) = 0;
    // Unsets every index the mask names.
    virtual void setDefaultColor(int mask) = 0;
    // The colour of the lowest index the mask names; false, with the argument
    // untouched, when that index is unset or the mask names none.
    virtual bool getColor(int mask, CColor& color) = 0;

    virtual void setEnableVertGridLines(bool enable) = 0;
    virtual bool getEnableVertGridLines() const = 0;
    virtual void setEnableHorzGridLines(bool enable) = 0;
    virtual bool getEnableHorzGridLines() const = 0;
    // The size in pixels of the markers of the highlight line.
    virtual void setLineHighlightSize(int size) = 0;
    virtual int getLineHighlightSize() const = 0;

    virtual void addColumn(ICellViewColumn* column) = 0;
    // Inserts before the index; -1 appends.
    virtual void insertColumnAt(int index, ICellViewColumn* column) = 0;
    // Removes the column if the view holds it.
    virtual void removeColumn(ICellViewColumn* column) = 0;
    virtual void removeColumnAt(int index) = 0;
    virtual void removeAllColumns() = 0;

    // Pixels kept left and right of each cell's contents.
    virtual void setHorzCellPadding(int padding) = 0;
    virtual int getHorzCellPadding() const = 0;
    // Pixels kept above and below each cell's contents.
    virtual void setVertCellPadding(int padding) = 0;
    virtual int getVertCellPadding() const = 0;

    // The filler column is not counted.
    virtual int getColumnCount() const = 0;
    // 0 <= index < count.
    virtual PT<ICellViewColumn> getColumnAt(int index) = 0;
    // The index, or -1.
    virtual int findColumn(ICellViewColumn* column) = 0;
    // The index of the first column with the identifier, or -1.
    virtual int findColumnWithID(int id) = 0;
    // The user's change of a column's width: fixes the width (the column's
    // automatic widths go off), lays out, repaints and tells the handlers of
    // user-changed column widths.
    virtual void changeColumnWidth(ICellViewColumn* column, int width) = 0;

    // Null is allowed.
    virtual void setModel(ICellViewModel* model) = 0;
    virtual PT<ICellViewModel> getModel() = 0;

    // The visible part of the content, in content coordinates.
    virtual CRect getViewPortRect() const = 0;
    // Scrolls so that the area of the content is visible.
    virtual void ensureVisible(CRect const& rect) = 0;
    virtual PT<IScrollPanel> getScrollPanel() = 0;

    // Gives the column the sort mark (sort type 1 ascending, 2 descending; 0
    // on every other column) and has the model sort by it.
    virtual void sortByColumn(ICellViewColumn* column, bool ascending) = 0;
    // The index of the first column with a sort mark, or -1.
    virtual int findSortColumn() const = 0;

    virtual TCellViewRowMouseButtonDelegateGroup& handlersRowMouseButtonEvent() = 0;
    virtual TCellViewColumnWidthDelegateGroup& handlersUserChangedColumnWidth() = 0;

    // A marker line at the content position; -1 for none.
    virtual void setHighlightLine(int y) = 0;
    virtual int getHighlightLine() const = 0;

    // Scrolling while something is dragged over the view.
    virtual void setDragDropAutoScrollEnabled(bool enable) = 0;
    virtual bool getDragDropAutoScrollEnabled() const = 0;

    // The empty column right of the last column.
    virtual PT<ICellViewColumn> getFillerColumn() = 0;

    // An area of the content, or all of it when none is given.
    virtual void invalidateContents(TConstOptArg<CRect> rect) = 0;
    virtual void validateContents() = 0;
    virtual void repaintContents(TConstOptArg<CRect> rect) = 0;
};

// The view is built from toolkit windows alone: a canvas window whose only
// child is a scroll panel scrolling both ways; the scroll panel's top panel
// holds the header row and its content panel the view's content panel, which
// lays out, paints and clicks the rows.
//
// The application's drag-and-drop target and mouse-drag listeners set on the
// view hear of the events over the rows, with the view as their source and
// positions in content coordinates. While something is dragged near an edge
// of the visible part, the view scrolls by at most one step per 100 ms; a
// step due sooner is made by a timer, never by waiting.
//
// Colour, grid-line, padding and highlight-size setters only store: the
// caller lays out or repaints. Columns and model are told the view while they
// belong to it and are detached when they leave it or the view goes.
class ZUVO_API CCellView : public CCanvasWindow,
                           public virtual ICellView,
                           public virtual IDragDropTarget,
                           public virtual IMouseDragListener {
public:
    // Placed into the parent before the view builds its children.
    CCellView(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
              TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
              TOptArg<IWindowSystem> windowSystem = nil);
    // Without parent; the caller places the view.
    explicit CCellView(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CCellView() override;
    CCellView(CCellView const&) = delete;
    CCellView& operator=(CCellView const&) = delete;

    void setColor(int mask, CColor const& color) override;
    void setDefaultColor(int mask) override;
    bool getColor(int mask, CColor& color) override;
    void setEnableVertGridLines(bool enable) override;
    bool getEnableVertGridLines() const override;
    void setEnableHorzGridLines(bool enable) override;
    bool getEnableHorzGridLines() const override;
    void setLineHighlightSize(int size) override;
    int getLineHighlightSize() const override;
    void addColumn(ICellViewColumn* column) override;
    // Throws CInvalidArgError for a null column or an index outside -1 to
    // the column count, changing nothing.
    void insertColumnAt(int index, ICellViewColumn* column) override;
    void removeColumn(ICellViewColumn* column) override;
    // Throws CInvalidArgError for an index outside the columns.
    void removeColumnAt(int index) override;
    void removeAllColumns() override;
    void setHorzCellPadding(int padding) override;
    int getHorzCellPadding() const override;
    void setVertCellPadding(int padding) override;
    int getVertCellPadding() const override;
    int getColumnCount() const override;
    // Throws CInvalidArgError for an index outside the columns.
    PT<ICellViewColumn> getColumnAt(int index) override;
    int findColumn(ICellViewColumn* column) override;
    int findColumnWithID(int id) override;
    // Throws CInvalidArgError for a null column.
    void changeColumnWidth(ICellViewColumn* column, int width) override;
    void setModel(ICellViewModel* model) override;
    PT<ICellViewModel> getModel() override;
    CRect getViewPortRect() const override;
    void ensureVisible(CRect const& rect) override;
    PT<IScrollPanel> getScrollPanel() override;
    // Throws CInvalidArgError for a null column.
    void sortByColumn(ICellViewColumn* column, bool ascending) override;
    int findSortColumn() const override;
    TCellViewRowMouseButtonDelegateGroup& handlersRowMouseButtonEvent() override;
    TCellViewColumnWidthDelegateGroup& handlersUserChangedColumnWidth() override;
    void setHighlightLine(int y) override;
    int getHighlightLine() const override;
    // Off also drops a pending scroll step.
    void setDragDropAutoScrollEnabled(bool enable) override;
    bool getDragDropAutoScrollEnabled() const override;

    // Relayed to the application's target; nothing happens without one.
    // Enter and move scroll afterwards, leave and drop drop a pending step.
    int getDragDropActions(IDragDropTargetEvent const& event) override;
    void onDragDropEnter(IDragDropTargetEvent const& event) override;
    void onDragDropMove(IDragDropTargetEvent const& event) override;
    void onDragDropLeave(IDragDropTargetEvent const& event) override;
    void onDragDropDrop(IDragDropTargetEvent const& event) override;

    // Relayed to the view's listeners, the last added first.
    void onMouseDragBegin(IMouseDragEvent const& event) override;
    void onMouseDragMove(IMouseDragEvent const& event) override;
    void onMouseDragEnd(IMouseDragEvent const& event, bool cancelled) override;

    PT<ICellViewColumn> getFillerColumn() override;
    void invalidateContents(TConstOptArg<CRect> rect) override;
    void validateContents() override;
    void repaintContents(TConstOptArg<CRect> rect) override;

protected:
    // Only the view's own layout is taken; any other is ignored.
    void setLayoutImpl(ILayout* layout) override;

    // The target goes to the view; the content panel reports to the view.
    void setDragDropTargetWeakImpl(IDragDropTarget* target) override;
    void setDragDropTargetStrongImpl(IDragDropTarget* target) override;
    PFrail<IDragDropTarget> getDragDropTargetImpl() const override;
    // The view's own list; the view follows the content panel's drags while
    // the list holds an entry.
    void addMouseDragListenerWeakImpl(IMouseDragListener* listener) override;
    void addMouseDragListenerStrongImpl(IMouseDragListener* listener) override;
    bool removeMouseDragListenerImpl(IMouseDragListener* listener) override;
    PT<IFrailEnum> getFrailMouseDragListenerEnumImpl() const override;

private:
    static constexpr int ColorCount = 17;

    void construct();
    // Rebuilds the header row: shown only once a column has a header.
    void updateColumnHeaderPanel();
    void onScrollPositionChanged(IScrollPanel* scrollPanel);
    void setDragDropTarget(IDragDropTarget* target, bool strong);
    void addMouseDragListener(IMouseDragListener* listener, bool strong);
    // Scrolls the zone around the drag position into view, at most once per
    // 100 ms; a step due sooner is left to the timer.
    void performDragDropAutoScroll(IDragDropTargetEvent const& event);
    void scrollStep(CRect const& zone);
    void cancelAutoScroll();
    void onAutoScrollTimer(ITimer* timer);
    IBase* asSource();

    P<IScrollPanel> m_pScrollPanel;
    P<CCellViewContentPanel> m_pContentPanel;
    P<ICellViewModel> m_pModel;
    P<IArray> m_pColumns;
    bool m_bVertGridLines;
    bool m_bHorzGridLines;
    int32_t m_nHorzCellPadding;
    int32_t m_nVertCellPadding;
    int32_t m_nLineHighlightSize;
    bool m_bDragDropAutoScroll;
    int64_t m_nLastAutoScrollTime;
    CColor m_colors[ColorCount];
    bool m_colorUnset[ColorCount];
    CPoint m_lastScrollPosition;
    TCellViewRowMouseButtonDelegateGroup m_rowMouseButtonHandlers;
    TCellViewColumnWidthDelegateGroup m_userChangedColumnWidthHandlers;
    PFrail<IDragDropTarget> m_dragDropTarget;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    P<ICellViewColumn> m_pFillerColumn;
    bool m_bLayoutPermission;
    // The one-shot timer of a scroll step that is due later, and its zone.
    P<ITimer> m_pAutoScrollTimer;
    bool m_bAutoScrollPending;
    CRect m_pendingZone;
};

// A colour attribute of a "cellview" element of a GUI description and the
// colour indices it sets.
struct SCellViewColorAttribute {
    char const* name;
    int mask;
};

constexpr int CellViewColorAttributeCount = 21;

// The colour attributes in the order a builder applies them: the four that set
// two indices at once ("backcolor", "textcolor", "selbackcolor",
// "seltextcolor") come before the single ones of their indices, so a single
// one given beside them wins for its index.
ZUVO_API extern SCellViewColorAttribute const CellViewColorAttributes[CellViewColorAttributeCount];

} // namespace gui
} // namespace zuvo

#endif
