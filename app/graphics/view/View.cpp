// The view itself: construction, document, layers, settings, blink, size
// notification, the event table and the resource handler.
#include "graphics/view/View.h"

#include <exception>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/scrolbar.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/ViewXmlHandler.h"
#include "zuvo/services/LogManager.h"

namespace graphics::components {

namespace {

// Runs an event handler's body; what it throws is logged and goes no further.
template <class F> void GuardedViewHandler(char const* what, F const& body) {
    // Both kinds of exception are swallowed after logging, because an exception must not unwind
    // through wxWidgets' event loop. The body runs before this returns, so callers may capture the
    // event by reference.
    try {
        body();
    } catch (std::exception const& error) {
        zuvo::ILogManager::getGlobalInstance()->logError(
            zuvo::String("graphics"), zuvo::String((wxString("CView ") + what + ": " + error.what()).utf8_str()));
    } catch (...) {
        zuvo::ILogManager::getGlobalInstance()->logError(
            zuvo::String("graphics"), zuvo::String((wxString("CView ") + what + ": unknown error").utf8_str()));
    }
}

} // namespace

// Run-time creation by class name needs a default constructor, which is why CView() exists beside
// the one that makes the window.
wxIMPLEMENT_DYNAMIC_CLASS(CView, wxWindow);

// The two scroll bars are child windows and their scroll events propagate up to this table. The
// timer entry matches by the id that Construct gives to the blink timer.
wxBEGIN_EVENT_TABLE(CView, wxWindow)
    EVT_PAINT(CView::DispatchPaint)
    EVT_MOTION(CView::DispatchMouse)
    EVT_LEFT_DOWN(CView::DispatchMouse)
    EVT_RIGHT_DOWN(CView::DispatchMouse)
    EVT_LEFT_UP(CView::DispatchMouse)
    EVT_RIGHT_UP(CView::DispatchMouse)
    EVT_LEFT_DCLICK(CView::DispatchMouse)
    EVT_LEAVE_WINDOW(CView::DispatchMouse)
    EVT_ERASE_BACKGROUND(CView::DispatchErase)
    EVT_TIMER(ID_VIEW_BLINK_TIMER, CView::DispatchTimer)
    EVT_SCROLL(CView::DispatchScroll)
    EVT_SIZE(CView::DispatchSize)
    EVT_MENU(ID_VIEW_ZOOM_PLUS, CView::DispatchMenu)
    EVT_MENU(ID_VIEW_ZOOM_ALL, CView::DispatchMenu)
    EVT_MENU(ID_VIEW_ZOOM_MINUS, CView::DispatchMenu)
    EVT_IDLE(CView::DispatchIdle)
wxEND_EVENT_TABLE()

// ------------------------------------------------------------------ life

CView::CView() {
    // No window, timer, size hub or scroll bars exist after this, so methods callable before
    // Create have to allow for null pointers, as SetBlink and SizeChanged do.
    Init();
}

CView::CView(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style) {
    Init();
    // Painted whole in paint events: the background style must be set before
    // the window exists on some ports.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Taken from the caller's style, since wxWidgets may add the flag itself later. It has to come
    // after Init, which clears it; Construct leaves it alone.
    m_bNoBorder = (style & wxBORDER_NONE) != 0;
    // Construct creates child windows and so runs only when the view's own window exists. If
    // creation fails the object stays as Init left it, apart from the border flag.
    if (wxWindow::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, wxPanelNameStr)) Construct();
}

bool CView::Create(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size) {
    m_scrollBars = ScrollBarsNone;
    m_bNoBorder = false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE, wxPanelNameStr)) return false;
    Construct();
    return true;
}

// Gives values to the members that have no constructor of their own, such as flags, numbers and
// raw pointers. Document, layers, strings and rectangles start empty by themselves.
void CView::Init() {
    m_backgroundGradient = SGradient(wxColour(218, 235, 253), wxColour(173, 206, 237), GradientTypeLinear);
    m_bShowRulers = false;
    m_bShowHint = false;
    m_nCaps = 0;
    for (int& margin : m_margins) margin = 4;
    m_statusTextPosition = StatusTextCenter;
    // Starts in the shown phase, so blinking layers are visible before the timer first fires.
    m_bBlinkPhase = true;
    m_bBlink = false;
    m_bViewWithOverlays = true;
    m_viewMode = ViewModeCenter;
    m_scrollBars = ScrollBarsNone;
    m_pVScrollBar = nullptr;
    m_pHScrollBar = nullptr;
    m_zoom = 1.0;
    m_units = GraphicUnitsMillimetres;
    m_bNoBorder = false;
    m_goingOn = false;
    m_passes = CPaintPasses();
}

// Sets most of Init's defaults again, so settings changed between the default constructor and
// Create are lost. The document, mask, layers, painter and texts are not touched.
void CView::Construct() {
    // Zero width and height mean that no explicit view rectangle is set, and GetViewRect then
    // works one out from the paint rectangle.
    m_viewRect.width = 0;
    m_viewRect.height = 0;
    m_pBackgroundBitmap.reset();
    m_bViewWithOverlays = true;
    m_nCaps = 0;
    m_units = GraphicUnitsMillimetres;
    m_contentRect.Clear();
    m_viewMode = ViewModeCenter;
    m_scrollBars = ScrollBarsNone;
    m_bShowRulers = false;
    m_bShowHint = false;
    m_statusTextPosition = StatusTextCenter;

    // The timer is only created here; SetBlink starts it.
    m_pBlinkTimer.reset(new CTimer(this, ID_VIEW_BLINK_TIMER));
    m_bBlinkPhase = true;
    m_bBlink = false;

    for (int& margin : m_margins) margin = 4;
    m_pHintBitmap.reset();
    m_zoom = 1.0;

    m_backgroundGradient = SGradient(wxColour(218, 235, 253), wxColour(173, 206, 237), GradientTypeLinear);
    m_pSizeHub = zuvo::newObj<CViewSizeHub>();

    // As children of the view, both bars are destroyed by wxWidgets together with it, so the raw
    // pointers are never deleted here.
    m_pVScrollBar = new wxScrollBar(this, ID_VIEW_VSCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    m_pHScrollBar = new wxScrollBar(this, ID_VIEW_HSCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_pVScrollBar->Show(false);
    m_pVScrollBar->Enable(false);
    m_pHScrollBar->Show(false);
    m_pHScrollBar->Enable(false);
    UpdateScrollBars();

    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CView::~CView() {
    // A running timer stops with it.
    m_pBlinkTimer.reset();
    m_pBackgroundBitmap.reset();
    m_pHintBitmap.reset();
    m_pSizeHub = nullptr;
    m_layers.clear();
    m_mouseOver.clear();
    m_pPainter = nullptr;
    // What painting kept for it would only wait to be pushed out.
    CPaintKeep::Get().DropPainter(this);
    m_pMask = nullptr;
    m_pDocument = nullptr;
}

// ------------------------------------------------------------------ document, mask, painter

zuvo::P<CGraphicDocument> CView::GetGraphicDocument() {
    return m_pDocument;
}

void CView::SetGraphicDocument(CGraphicDocument* document) {
    m_pDocument = document;
    // Both rectangles are in the coordinates of the former document. With the look-at area
    // cleared, the view falls back to the new document's content box; the zoom is kept.
    m_contentRect.Clear();
    m_lookAtRect.Clear();
    Refresh(false);
}

void CView::SetGraphicMask(CGraphicDocumentMask* mask) {
    m_pMask = mask;
    Refresh(false);
}

void CView::SetGraphicMask(CGraphicElement* element) {
    zuvo::P<CGraphicDocumentMask> mask = zuvo::newObj<CGraphicDocumentMask>();
    mask->Add(element);
    // Goes through the virtual overload, so a derived view that overrides it also gets masks built
    // from an element or a rectangle. The member then holds its own reference and the local one
    // may go.
    SetGraphicMask(mask.get());
}

void CView::SetGraphicMask(SRect const& rect) {
    zuvo::P<CGraphicElement> element = zuvo::newObj<CGraphicRectangle>(rect, *wxWHITE_PEN, *wxWHITE_BRUSH);
    SetGraphicMask(element.get());
}

void CView::SetPainter(IPainter* painter) {
    m_pPainter = painter;
}

// ------------------------------------------------------------------ layers

int CView::AddGraphicLayer(int z, CGraphicDocument* document, CGraphicDocumentMask* mask, bool blink) {
    SViewLayer layer;
    layer.z = z;
    layer.container = document;
    layer.document = document;
    layer.mask = mask;
    layer.blink = blink;
    m_layers.push_back(layer);
    // Layers are stored in the order they were added, not sorted by z, so the third layer added
    // gets index 2 whatever its z.
    return GetLayerCount() - 1;
}

int CView::AddControlLayer(int z, CGraphicControls* controls) {
    SViewLayer layer;
    layer.z = z;
    layer.container = controls;
    layer.controls = controls;
    m_layers.push_back(layer);
    return GetLayerCount() - 1;
}

int CView::AddPainterLayer(int z, IPainter* painter) {
    // A painter layer has neither container nor document, so both stay null.
    SViewLayer layer;
    layer.z = z;
    layer.painter = painter;
    m_layers.push_back(layer);
    return GetLayerCount() - 1;
}

void CView::ClearLayers() {
    // Indexes handed out by the Add methods are no longer valid after this.
    m_layers.clear();
    Refresh(false);
}

void CView::ClearAll() {
    m_pDocument = nullptr;
    m_pMask = nullptr;
    // Clears the list directly, so an override of ClearLayers is not run from here.
    m_layers.clear();
    Refresh(false);
}

// ------------------------------------------------------------------ settings

void CView::SetShowRulers(bool show) {
    m_bShowRulers = show;
    Refresh(false);
}

void CView::SetShowHint(bool show) {
    m_bShowHint = show;
    Refresh(false);
}

void CView::SetHint(wxString const& hint) {
    if (hint == m_hint) return;
    m_hint = hint;
    // The cached band was drawn with the old text and has to be built anew.
    m_pHintBitmap.reset();
    Refresh(false);
}

// Splits the hint into plain text and markers, img[name] and font[...], in any letter case. For
// "img[ok]Go" the bracket closes at 6, the name is the 2 characters from 4, the scan goes on at 7
// and "Go" is left as text.
int CView::GetHintWidth() {
    wxString text;
    int pictures = 0;
    size_t i = 0;
    while (i < m_hint.length()) {
        bool const image = m_hint.Mid(i, 4).Lower() == "img[";
        bool const font = m_hint.Mid(i, 5).Lower() == "font[";
        size_t const close = image || font ? m_hint.find(']', i) : wxString::npos;
        // A marker without its closing bracket counts as ordinary text, taken one character at a
        // time, so the loop still advances.
        if (close == wxString::npos) {
            text += m_hint[i++];
            continue;
        }
        if (image) {
            wxString const name = m_hint.Mid(i + 4, close - i - 4);
            // A picture that is not found adds no width, yet its marker is still left out of the
            // text.
            if (wxBitmap* bitmap = CSkinManager::getGlobalInstance()->GetBitmap(name, true))
                pictures += bitmap->GetWidth();
        }
        i = close + 1;
    }
    // A memory context needs a bitmap selected into it before it can measure; one pixel is enough,
    // as nothing is drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    // A copy, so making it bold does not change the view's own font.
    wxFont bold = GetFont();
    bold.MakeBold();
    dc.SetFont(bold);
    // Text 60 pixels wide with one 16 pixel picture gives 60 + 16 + 4 = 80.
    return dc.GetTextExtent(text).x + pictures + 4;
}

void CView::SetStatusText(wxString const& text) {
    m_statusText = text;
    Refresh(false);
}

void CView::SetStatusTextPosition(StatusTextPosition position) {
    m_statusTextPosition = position;
    Refresh(false);
}

void CView::SetViewWithOverlays(bool overlays) {
    m_bViewWithOverlays = overlays;
    Refresh(false);
}

void CView::SetMargin(SideType side, int pixels) {
    m_margins[side] = pixels;
    Refresh(false);
}

void CView::SetUnits(GraphicUnits units) {
    m_units = units;
    Refresh(false);
}

void CView::SetViewMode(ViewMode mode) {
    m_viewMode = mode;
    // The mode decides where the look-at area is placed, so the matrix has to follow before the
    // next paint.
    UpdateMatrix();
    Refresh(true);
}

void CView::SetBackgroundGradient(SGradient const& gradient) {
    m_backgroundGradient = gradient;
    // New colours show at once, also at an unchanged size.
    m_pBackgroundBitmap.reset();
    Refresh(false);
}

void CView::SetBlink(bool on) {
    // Turning blinking on twice restarts the interval and leaves the phase as it is. Before
    // Construct there is no timer and only the flag changes.
    if (m_bBlink && m_pBlinkTimer) m_pBlinkTimer->Stop();
    m_bBlink = on;
    if (on) {
        if (m_pBlinkTimer) m_pBlinkTimer->Start(500, wxTIMER_CONTINUOUS);
    } else {
        // Layers hidden in the off phase show again.
        m_bBlinkPhase = true;
    }
    Refresh(false);
}

void CView::OnTimer(wxTimerEvent&) {
    // With a tick every 500 ms a full cycle of shown and hidden takes one second.
    m_bBlinkPhase = !m_bBlinkPhase;
    Refresh(false);
}

void CView::SizeChanged() {
    // The hub exists only from Construct on, so an earlier call tells nobody.
    if (m_pSizeHub == nullptr) return;
    CNotifyEvent event(0, nullptr, 0);
    m_pSizeHub->FireEvent(event);
}

// ------------------------------------------------------------------ event dispatch

void CView::DispatchPaint(wxPaintEvent& event) {
    // OnPaint is virtual, so an override in a derived view runs inside the same guard; the other
    // guarded handlers that are virtual work alike.
    GuardedViewHandler("paint", [&] { OnPaint(event); });
}

void CView::DispatchMouse(wxMouseEvent& event) {
    // Seven table entries lead here and the type sorts them out. Left and right buttons share a
    // handler, which has to ask the event which one it was.
    wxEventType const type = event.GetEventType();
    GuardedViewHandler("mouse", [&] {
        if (type == wxEVT_MOTION) OnMouseMove(event);
        else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) OnMouseDown(event);
        else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP) OnMouseUp(event);
        else if (type == wxEVT_LEFT_DCLICK) OnMouseDblClick(event);
        else if (type == wxEVT_LEAVE_WINDOW) OnMouseLeave(event);
    });
}

void CView::DispatchErase(wxEraseEvent& event) {
    OnEraseBackground(event);
}

void CView::DispatchScroll(wxScrollEvent& event) {
    GuardedViewHandler("scroll", [&] { OnScroll(event); });
}

void CView::DispatchSize(wxSizeEvent& event) {
    GuardedViewHandler("size", [&] { OnResize(event); });
}

void CView::DispatchTimer(wxTimerEvent& event) {
    GuardedViewHandler("timer", [&] { OnTimer(event); });
}

void CView::DispatchIdle(wxIdleEvent& event) {
    // Skipped before the handler runs, so other idle processing goes on even if OnIdle throws.
    event.Skip();
    GuardedViewHandler("idle", [&] { OnIdle(event); });
}

void CView::DispatchMenu(wxCommandEvent& event) {
    GuardedViewHandler("command", [&] {
        switch (event.GetId()) {
        case ID_VIEW_ZOOM_PLUS: OnZoomPlusClick(event); break;
        case ID_VIEW_ZOOM_MINUS: OnZoomMinusClick(event); break;
        case ID_VIEW_ZOOM_ALL: OnZoomAllClick(event); break;
        // Any other id is passed on for further handlers to look at.
        default: event.Skip(); break;
        }
    });
}

void CView::OnEraseBackground(wxEraseEvent& event) {
    // Leaves erasing to wxWidgets' default handling; a derived view can override this.
    event.Skip();
}

// ------------------------------------------------------------------ resource handler

wxIMPLEMENT_DYNAMIC_CLASS(CViewXmlHandler, wxXmlResourceHandler);

CViewXmlHandler::CViewXmlHandler() {
    // Registers the names of the standard window styles, so that the resource parser recognises
    // them.
    AddWindowStyles();
}

bool CViewXmlHandler::CanHandle(wxXmlNode* node) {
    return IsOfClass(node, "CView");
}

wxObject* CViewXmlHandler::DoCreateResource() {
    // An instance is present when the caller loads the resource into an object it already made; it
    // must be default-constructed and not yet created, as Create follows.
    CView* view = m_instance != nullptr ? wxStaticCast(m_instance, CView) : new CView();
    // Create sets the scroll bars to none and ignores the resource's style.
    if (view->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize())) SetupWindow(view);
    // Returned even if Create failed, in which case the common window attributes were not applied.
    return view;
}

} // namespace graphics::components
