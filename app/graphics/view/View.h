// The canvas window of the graphics engine: it shows one graphic document
// scaled into its client area, with layers of other documents, on-canvas
// controls and painters below and above it, rulers, a status text, a
// translucent hint band, its own two scroll bars and a blink phase for
// flashing layers. Zooming and scrolling change what the view matrix shows;
// the window contents never scroll. Everything is painted in paint events,
// double-buffered.
#ifndef GRAPHICS_VIEW_VIEW_H
#define GRAPHICS_VIEW_VIEW_H

#include <memory>
#include <vector>

#include <wx/timer.h>
#include <wx/window.h>

#include "graphics/components/EventHub.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Gradient.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/view/GraphicControl.h"
#include "graphics/view/PaintPasses.h"

class wxAcceleratorEntry;
class wxBitmap;
class wxMenu;
class wxScrollBar;
class wxToolBar;

namespace graphics {
struct SPaintPass;
}

namespace graphics::components {

// Command and window ids of the view.
enum : int {
    ID_VIEW_ZOOM_PLUS = 6099,
    ID_VIEW_ZOOM_MINUS = 6100,
    ID_VIEW_ZOOM_ALL = 6101,
    ID_VIEW_BLINK_TIMER = 6102,
    ID_VIEW_HSCROLLBAR = 6103,
    ID_VIEW_VSCROLLBAR = 6104
};

// Placement of the look-at area in the view rectangle: 0 centred, 1 and 2 at
// the top-left corner.
enum ViewMode : int { ViewModeCenter = 0, ViewModeTopLeft = 1, ViewModeTopLeftToo = 2 };
enum ScrollBars : int { ScrollBarsNone = 0, ScrollBarsHorizontal = 1, ScrollBarsVertical = 2, ScrollBarsBoth = 3 };
// 0 centred in the client area, 1 at the view rectangle's top-left corner;
// other values draw no status text.
enum StatusTextPosition : int { StatusTextCenter = 0, StatusTextTopLeft = 1 };

// The view as the painters see it.
class IView {
public:
    virtual ~IView() {}
    // A new reference, possibly null.
    virtual zuvo::P<CGraphicDocument> GetGraphicDocument() = 0;
    virtual void SetGraphicDocument(CGraphicDocument* document) = 0;
};

// Paints into a view's context on the view's behalf.
class IPainter : public virtual zuvo::IBase {
public:
    virtual void OnPaint(IView* view, SViewContext& context) = 0;
};

// One layer; copies share the objects. A document layer has container and
// document set to its document, a control layer container and controls to
// its collection, a painter layer only the painter.
struct SViewLayer {
    // 0 or less: painted before the view's own document; above 0 after it.
    int z = -1;
    zuvo::P<CGraphicContainer> container;
    zuvo::P<CGraphicDocument> document;
    zuvo::P<CGraphicControls> controls;
    zuvo::P<IPainter> painter;
    // Painted only in the blink phase.
    bool blink = false;
    zuvo::P<CGraphicDocumentMask> mask;
};

class CTimer : public wxTimer {
public:
    CTimer(wxEvtHandler* owner, int id) : wxTimer(owner, id) {}
};

typedef CCustomEventHub<CNotifyEventFunction, CNotifyEvent> CViewSizeHub;

class CView : public wxWindow, public IView {
public:
    // The style always gets wxFULL_REPAINT_ON_RESIZE.
    CView(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
          long style = 0);
    // Fields only; Create makes the window.
    CView();
    ~CView() override;

    // Creates the window (style wxFULL_REPAINT_ON_RESIZE alone) and on
    // success runs Construct.
    bool Create(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize);
    // Settings to their defaults, timer, size hub and hidden, disabled scroll bars.
    void Construct();

    // ---------------------------------------------------------- document, mask, painter
    zuvo::P<CGraphicDocument> GetGraphicDocument() override;
    // Null allowed; forgets the content and look-at rectangles.
    void SetGraphicDocument(CGraphicDocument* document) override;
    virtual void SetGraphicMask(CGraphicDocumentMask* mask);
    void SetGraphicMask(CGraphicElement* element);
    // A mask that lets exactly the rectangle through.
    void SetGraphicMask(SRect const& rect);
    zuvo::P<CGraphicDocumentMask> GetGraphicMask() const { return m_pMask; }
    // Called after all layers; no repaint.
    void SetPainter(IPainter* painter);
    zuvo::P<IPainter> GetPainter() const { return m_pPainter; }

    // ---------------------------------------------------------- layers
    // Each returns the new layer's index; none repaints.
    int AddGraphicLayer(int z, CGraphicDocument* document, CGraphicDocumentMask* mask = nullptr, bool blink = false);
    int AddControlLayer(int z, CGraphicControls* controls);
    int AddPainterLayer(int z, IPainter* painter);
    // The index must be in range.
    SViewLayer GetLayer(int index) const { return m_layers[static_cast<size_t>(index)]; }
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    virtual void ClearLayers();
    // Lets go of the document, the mask and the layers; the painter stays.
    virtual void ClearAll();

    // ---------------------------------------------------------- capabilities (for derived views)
    void AddCaps(int bits) { m_nCaps |= bits; }
    void RemoveCaps(int bits) { m_nCaps &= ~bits; }
    void SetCaps(int caps) { m_nCaps = caps; }
    int GetCaps() const { return m_nCaps; }
    bool hasCaps(int bits) const { return (m_nCaps & bits) != 0; }

    // ---------------------------------------------------------- settings
    void SetShowRulers(bool show);
    bool GetShowRulers() const { return m_bShowRulers; }
    void SetShowHint(bool show);
    bool GetShowHint() const { return m_bShowHint; }
    // A new text drops the cached hint band and repaints; the same text does nothing.
    void SetHint(wxString const& hint);
    wxString GetHint() const { return m_hint; }
    // Pixels that the hint needs in its band: its pictures and its text, all
    // of it measured bold (never narrower than painted), with the margin.
    int GetHintWidth();
    void SetStatusText(wxString const& text);
    wxString GetStatusText() const { return m_statusText; }
    void SetStatusTextPosition(StatusTextPosition position);
    StatusTextPosition GetStatusTextPosition() const { return m_statusTextPosition; }
    virtual void SetViewWithOverlays(bool overlays);
    virtual bool GetViewWithOverlays() const { return m_bViewWithOverlays; }
    // The side must be 0 to 3.
    void SetMargin(SideType side, int pixels);
    int GetMargin(SideType side) const { return m_margins[side]; }
    void SetUnits(GraphicUnits units);
    GraphicUnits GetUnits() const { return m_units; }
    void SetViewMode(ViewMode mode);
    ViewMode GetViewMode() const { return m_viewMode; }
    // Drops the cached checkerboard.
    void SetBackgroundGradient(SGradient const& gradient);
    SGradient GetBackgroundGradient() const { return m_backgroundGradient; }
    // On: the timer toggles the blink phase every 500 ms. Off: the timer
    // stops and the phase is set back to shown.
    void SetBlink(bool on);
    bool GetBlink() const { return m_bBlink; }
    bool GetBlinkPhase() const { return m_bBlinkPhase; }

    // A new reference to the hub that announces size changes.
    zuvo::P<CViewSizeHub> GetSizeHub() const { return m_pSizeHub; }
    // Tells the size hub's listeners (id 0, no subject, data 0).
    void SizeChanged();

    // ---------------------------------------------------------- geometry
    // The client area, inset by one pixel unless the view was created with
    // wxBORDER_NONE.
    wxRect GetClientRect() const;
    // The client rectangle less the rulers' band while they are shown.
    virtual SRect GetPaintRect();
    // The explicit view rectangle while its width and height are not 0; else
    // the paint rectangle less the shown scroll bars and, with inner, the margins.
    virtual SRect GetViewRect(bool inner = true);
    // Only stores it.
    virtual void SetViewRect(SRect const& rect);
    virtual SRect GetContentRect();
    virtual void UpdateContentRect(SRect const& rect);

    // The explicit look-at area, else the document's content box; with
    // applyZoom shrunk about its centre by the zoom.
    SRect GetLookAtRect(bool applyZoom);
    void SetLookAtRect(SRect rect);
    void SetLookAtRect(SRect rect, bool updateScrolling);
    double GetZoom() const { return m_zoom; }
    // Kept within 0.5 to 3.0.
    void SetZoom(double zoom);
    void ZoomPlus();
    void ZoomMinus();
    // Zoom 1 and the whole content box.
    void ZoomAll();

    virtual void UpdateMatrix();
    CMatrix GetMatrix() const { return m_matrixStack; }
    // With the current matrix.
    SPoint ClientToWorld(SPoint const& p) const;
    // Brings the matrix up to date first.
    SPoint WorldToClient(SPoint const& p);
    // The document rectangle seen in the inner view rectangle.
    SRect GetViewPort();
    bool IsRectVisible(SRect const& rect, bool complete);
    // Moves the look-at area by the rectangle's overhang.
    void MakeVisible(SRect const& rect);

    // Off (0) hides and disables both bars.
    void SetScrollBars(ScrollBars bars);
    ScrollBars GetScrollBars() const { return m_scrollBars; }
    void UpdateScrollBars();
    virtual void UpdateScrollData();
    wxScrollBar* GetHorizontalScrollBar() const { return m_pHScrollBar; }
    wxScrollBar* GetVerticalScrollBar() const { return m_pVScrollBar; }

    // ---------------------------------------------------------- commands
    // Buttons for zoom all (unless the units are pixels), zoom in and out;
    // the tool bar is not realised.
    virtual void SetToolBar(wxWindow* parent, wxToolBar* toolBar);
    virtual void SetMenuView(wxMenu* menu);
    virtual void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries);
    // The localised text of a command, then a tab and the accelerator text
    // when one is given.
    virtual wxString GetTextForID(int id, wxString accelerator);
    // Installs every entry of AddToAccelerators on the view.
    void SetAccelerators();

    // ---------------------------------------------------------- objects and mouse
    // The object under the device point: layers with z 0 or more from the
    // last added, the own document, layers with negative z from the first.
    virtual zuvo::P<CGraphicBase> GetObjectAtView(int x, int y, SViewContext const& context, int stateMask);
    // The objects in mouse-over state, in the order they entered.
    std::vector<zuvo::P<CGraphicBase>> GetMouseOverObjects() const { return m_mouseOver; }
    SPoint GetLastMousePosition() const { return m_lastMousePos; }

    // ---------------------------------------------------------- painting
    // Paints the whole client area into the context (a paint, client or
    // memory context).
    void PaintToDc(wxDC& dc);
    virtual void PaintBackground(SViewContext& context, int width, int height);
    virtual void PaintTo(SViewContext& context);
    virtual void PaintGraphicDocument(SViewContext& context);
    virtual void PaintAfter(SViewContext& context);
    virtual void PaintBefore(SViewContext& context);
    virtual void PaintRulers(SViewContext& context);
    virtual void PaintPainter(SViewContext& context);
    virtual void PaintStatusText(SViewContext& context);
    virtual void PaintInfos(SViewContext& context);
    virtual void PaintHint(SViewContext& context);
    // A ruler label: whole centimetres, or inches (whole ones without a
    // decimal, others with one) (units 0), whole units (units 1), nothing in
    // other unit modes.
    wxString GetRulerLabel(double position) const;
    virtual void PaintLayer(SViewContext& context, SViewLayer const& layer);

    // The view never moves the device origin.
    void PrepareDC(wxDC&) override {}

    // Puts the view matrix, unit mode and zoom into the context.
    virtual void UpdateViewContext(SViewContext* context);

    // ---------------------------------------------------------- painting in passes
    // Each paint may compose what about PassSeconds of processor time
    // compose (SPaintPass): a container whose items would compose more
    // paints them in passes. While the last paint left items unpainted the
    // view shows that it is not drawn in full and paints again whenever the
    // program is idle, each paint going on from where the last one stopped,
    // until every item is painted; after three such paints in a row that
    // had to begin anew (what they kept did not hold) the next one paints
    // everything at once. After two in a row that lost part of what the one
    // before composed (past an item whose look is not known) the paints
    // going on take such items as they were, and after 400 paints going on
    // the next one paints everything at once. A picture decoded aside
    // (CPicture::DecodeAside) leaves the view drawn in part until it is
    // painted; meanwhile it paints again only once a decoding aside ends.
    static constexpr double PassSeconds = CPaintPasses::PassSeconds;
    bool IsDrawnInPart() const { return m_passes.IsDrawnInPart(); }
    // The note that the view is not drawn in full, at the bottom left.
    virtual void PaintDrawnInPart(SViewContext& context);
    virtual void OnIdle(wxIdleEvent& event);

    // ---------------------------------------------------------- event handlers
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnScroll(wxScrollEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseUp(wxMouseEvent& event);
    virtual void OnMouseDblClick(wxMouseEvent& event);
    virtual void OnMouseLeave(wxMouseEvent& event);
    virtual void OnEraseBackground(wxEraseEvent& event);
    // The object hooks; the object is null for nothing under the mouse (never
    // for OnObjectMouseEnter).
    virtual void OnObjectMouseDown(wxMouseEvent& event, CGraphicBase* object);
    virtual void OnObjectDblClick(wxMouseEvent& event, CGraphicBase* object);
    virtual void OnObjectMouseLeave(wxMouseEvent& event, CGraphicBase* object);
    virtual void OnObjectMouseEnter(wxMouseEvent& event, CGraphicBase* object);
    virtual void OnObjectMouseMove(wxMouseEvent& event, CGraphicBase* object);
    // Sets the cursor the object asks for; the arrow for none.
    virtual void OnObjectUpdateCusor(CGraphicBase* object);

    void OnZoomAllClick(wxCommandEvent& event);
    void OnZoomPlusClick(wxCommandEvent& event);
    void OnZoomMinusClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnResize(wxSizeEvent& event);

protected:
    // A press or double click: the object under the mouse to its hook.
    void HandleMouseHit(wxMouseEvent& event, bool doubleClick);

    SGradient m_backgroundGradient;
    zuvo::P<CGraphicDocument> m_pDocument;
    zuvo::P<CGraphicDocumentMask> m_pMask;
    zuvo::P<IPainter> m_pPainter;
    bool m_bShowRulers;
    bool m_bShowHint;
    int m_nCaps;
    CMatrixStack m_matrixStack;
    SPoint m_lastMousePos;
    std::vector<zuvo::P<CGraphicBase>> m_mouseOver;
    std::vector<SViewLayer> m_layers;
    wxString m_statusText;
    int m_margins[4];
    StatusTextPosition m_statusTextPosition;
    std::unique_ptr<CTimer> m_pBlinkTimer;
    bool m_bBlinkPhase;
    bool m_bBlink;
    bool m_bViewWithOverlays;
    ViewMode m_viewMode;
    ScrollBars m_scrollBars;
    zuvo::P<CViewSizeHub> m_pSizeHub;
    wxScrollBar* m_pVScrollBar;
    wxScrollBar* m_pHScrollBar;
    SRect m_contentRect;
    SRect m_lookAtRect;
    double m_zoom;
    std::unique_ptr<wxBitmap> m_pHintBitmap;
    std::unique_ptr<wxBitmap> m_pBackgroundBitmap;
    wxString m_hint;
    SPoint m_scrollOrigin;
    SRect m_viewRect;
    GraphicUnits m_units;
    // The creator asked for wxBORDER_NONE (wxWidgets adds that flag to
    // windows created without a border of their own).
    bool m_bNoBorder;
    // The paint asked for in idle time to go on has not come yet; the
    // rules of the paints in passes and what they noted.
    bool m_goingOn;
    CPaintPasses m_passes;

private:
    // The rulers' ticks in document units: a tick every step, long ones
    // every longEvery ticks, middle ones every middleEvery (0: none), labels
    // every labelEvery ticks, or at the first of roomFor whose labels have
    // room between them.
    struct SRulerScale {
        double step = 5;
        long longEvery = 2;
        long middleEvery = 0;
        int labelEvery = 10;
        std::vector<int> roomFor;
        // The long tick at or before start, counted toward zero.
        long FirstTick(double start) const;
    };
    SRulerScale RulerScale() const;

    // What the event table calls: the virtual handlers, with nothing they
    // throw passed on to wxWidgets (it is logged).
    void DispatchPaint(wxPaintEvent& event);
    void DispatchMouse(wxMouseEvent& event);
    void DispatchErase(wxEraseEvent& event);
    void DispatchScroll(wxScrollEvent& event);
    void DispatchSize(wxSizeEvent& event);
    void DispatchTimer(wxTimerEvent& event);
    void DispatchMenu(wxCommandEvent& event);
    void DispatchIdle(wxIdleEvent& event);
    // After a paint: whether it left items unpainted, and going on.
    void NotePass(SPaintPass const& pass);

    void Init();
    // Applies a new zoom: clamped, then repaint, matrix and scroll data.
    void ApplyZoom(double zoom);
    // A paint context for the mouse handlers on the given context.
    SViewContext MouseContext(wxDC& dc, bool withRects);

    wxDECLARE_DYNAMIC_CLASS(CView);
    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
