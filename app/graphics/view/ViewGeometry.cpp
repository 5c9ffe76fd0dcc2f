// The view's geometry: device rectangles, look-at area and zoom, the view
// matrix, the scroll bars and visibility.
#include <algorithm>
#include <cmath>

#include <wx/scrolbar.h>

#include "graphics/view/View.h"
#include "graphics/view/ViewPixels.h"

namespace graphics::components {

namespace {

// Turns the window size, the look-at area and the zoom into one matrix between world and client
// coordinates, and keeps the scroll bars in step with it. The device rectangles nest: the client
// rectangle loses the rulers, then the shown scroll bars and the margins, and UpdateMatrix fits
// the look-at area into what remains. The view port is that space sent back through the inverse
// matrix, so the matrix must be rebuilt before scroll data is worked out. Scrolling runs the other
// way, from thumb position to look-at area to matrix.
double const MinZoom = 0.5;
double const MaxZoom = 3.0;
int const RulerBand = 21;
int const HintBand = 22;

// Limits a zoom to the range above: 4.0 becomes 3.0 and 0.25 becomes 0.5. A zero passed to
// ApplyZoom thus never reaches the divisions by m_zoom in GetLookAtRect.
double Clamped(double zoom) {
    if (zoom > MaxZoom) return MaxZoom;
    if (zoom < MinZoom) return MinZoom;
    return zoom;
}

} // namespace

// ------------------------------------------------------------------ rectangles

wxRect CView::GetClientRect() const {
    wxRect rect(GetClientAreaOrigin(), GetClientSize());
    if (!m_bNoBorder) rect.Deflate(1, 1);
    return rect;
}

SRect CView::GetPaintRect() {
    SRect rect(GetClientRect());
    if (m_bShowRulers) {
        rect.x += RulerBand;
        rect.y += RulerBand;
        rect.width -= RulerBand;
        rect.height -= RulerBand;
    }
    return rect;
}

SRect CView::GetViewRect(bool inner) {
    // A rectangle set by SetViewRect wins as it stands: neither scroll bars nor margins are taken
    // off, even with inner set. A zero width or height switches back to the computed one.
    if (m_viewRect.width != 0 && m_viewRect.height != 0) return m_viewRect;
    SRect rect = GetPaintRect();
    if (m_pVScrollBar != nullptr && m_pVScrollBar->IsShown()) rect.width -= m_pVScrollBar->GetSize().x;
    if (m_pHScrollBar != nullptr && m_pHScrollBar->IsShown()) rect.height -= m_pHScrollBar->GetSize().y;
    if (inner) {
        rect.x += m_margins[SideTypeLeft];
        rect.y += m_margins[SideTypeTop];
        rect.width -= m_margins[SideTypeLeft] + m_margins[SideTypeRight];
        rect.height -= m_margins[SideTypeTop] + m_margins[SideTypeBottom];
    }
    return rect;
}

void CView::SetViewRect(SRect const& rect) {
    m_viewRect = rect;
}

SRect CView::GetContentRect() {
    return m_contentRect;
}

void CView::UpdateContentRect(SRect const& rect) {
    m_contentRect = rect;
}

// ------------------------------------------------------------------ look-at area and zoom

SRect CView::GetLookAtRect(bool applyZoom) {
    SRect r;
    // Without a look-at area of its own the view shows the document's content box; with no
    // document either, r stays as constructed.
    if (m_lookAtRect.width > 0.001) r = m_lookAtRect;
    else if (m_pDocument != nullptr) r = m_pDocument->GetContentBox();
    if (!applyZoom) return r;
    // Zooming in shrinks the area about its centre: 200 x 100 at zoom 2 becomes 100 x 50.
    // m_lookAtRect itself stays unzoomed, so code that changes and stores it must start from
    // GetLookAtRect(false), or the zoom would count twice.
    return SRect(r.GetCenter(), SSize(r.width / m_zoom, r.height / m_zoom));
}

void CView::SetLookAtRect(SRect rect) {
    SetLookAtRect(rect, true);
}

void CView::SetLookAtRect(SRect rect, bool updateScrolling) {
    m_lookAtRect = rect;
    Refresh(false);
    UpdateMatrix();
    if (updateScrolling) UpdateScrollData();
}

void CView::ApplyZoom(double zoom) {
    m_zoom = Clamped(zoom);
    Refresh(false);
    // The matrix comes first, because UpdateScrollData reads the view port through its inverse.
    UpdateMatrix();
    UpdateScrollData();
}

void CView::SetZoom(double zoom) {
    ApplyZoom(zoom);
}

void CView::ZoomPlus() {
    // Doubling is cut off at the limit, so plus and minus need not cancel out: 2.0 goes up to 3.0,
    // and from there down to 1.5.
    ApplyZoom(m_zoom + m_zoom);
}

void CView::ZoomMinus() {
    ApplyZoom(m_zoom * 0.5);
}

void CView::ZoomAll() {
    ApplyZoom(1.0);
    // Clearing the stored area makes GetLookAtRect fall back to the content box. ApplyZoom has
    // already worked with the old area, so matrix and scroll data are computed again.
    m_lookAtRect = SRect();
    Refresh(false);
    UpdateMatrix();
    UpdateScrollData();
}

// ------------------------------------------------------------------ matrix

void CView::UpdateMatrix() {
    if (m_pDocument == nullptr) return;
    SRect v = GetViewRect(true);
    // In millimetres the zoom enters through the smaller look-at area, in pixels directly as the
    // scale below, so it is applied once in either case.
    SRect la = GetLookAtRect(m_units == GraphicUnitsMillimetres);
    if (!m_bViewWithOverlays) {
        if (m_bShowHint && !m_hint.empty()) v.height -= HintBand;
        if (!m_statusText.empty() && m_statusTextPosition == StatusTextTopLeft) {
            int w = 0;
            int h = 0;
            GetTextExtent(m_statusText, &w, &h);
            v.y += h + 2;
            v.height -= h + 2;
        }
    }
    double s = 1.0;
    // The smaller ratio lets both sides fit, and the 2 leaves a pixel free at each edge when
    // centred. For a 402 x 302 view and a 100 x 50 area, s = min(400 / 100, 300 / 50) = 4.
    if (m_units == GraphicUnitsMillimetres) s = std::min((v.width - 2) / la.width, (v.height - 2) / la.height);
    else if (m_units == GraphicUnitsPixels) s = m_zoom;
    // A look-at area without extent (an empty page) has no fitting scale.
    if (!std::isfinite(s)) s = 1.0;
    SPoint half = la.GetCenter() - la.GetTopLeft();
    // Space left over on each side once the area is scaled; in the example above (201 - 4 * 50,
    // 151 - 4 * 25) = (1, 51). The top-left modes ignore it.
    SPoint offset(0.5 * v.width - s * half.x, 0.5 * v.height - s * half.y);
    m_matrixStack.Clear();
    if (m_viewMode == ViewModeCenter) m_matrixStack.Push(Translate(v.x + offset.x, v.y + offset.y));
    else if (m_viewMode == ViewModeTopLeft || m_viewMode == ViewModeTopLeftToo) m_matrixStack.Push(Translate(v.x, v.y));
    m_matrixStack.Push(Scale(s, s));
    m_matrixStack.Push(Translate(-la.x, -la.y));
}

SPoint CView::ClientToWorld(SPoint const& p) const {
    // Uses the matrix as last built, whereas WorldToClient rebuilds it first.
    return Inverse(GetMatrix()) * p;
}

SPoint CView::WorldToClient(SPoint const& p) {
    UpdateMatrix();
    return GetMatrix() * p;
}

SRect CView::GetViewPort() {
    SRect v = GetViewRect(true);
    CMatrix inverse = Inverse(GetMatrix());
    return SRect(inverse * v.GetTopLeft(), inverse * v.GetBottomRight());
}

// ------------------------------------------------------------------ visibility

bool CView::IsRectVisible(SRect const& rect, bool complete) {
    SRect vp = GetViewPort();
    bool a = vp.Contains(rect.GetTopLeft());
    bool b = vp.Contains(rect.GetBottomRight());
    // Only two opposite corners are tested: complete asks for both inside the view port, otherwise
    // one is enough.
    return complete ? (a && b) : (a || b);
}

void CView::MakeVisible(SRect const& rect) {
    if (IsRectVisible(rect, true)) return;
    SRect vp = GetViewPort();
    SRect la = GetLookAtRect(false);
    if (vp.x > rect.x) la.x += rect.x - vp.x;
    // Moves the area by just the overhang: with a view port from 0 to 100 and a rectangle from 120
    // to 150, la.x grows by 50.
    if (rect.x + rect.width > vp.x + vp.width) la.x += (rect.x + rect.width) - (vp.x + vp.width);
    if (vp.y > rect.y) la.y += rect.y - vp.y;
    if (rect.y + rect.height > vp.y + vp.height) la.y += (rect.y + rect.height) - (vp.y + vp.height);
    m_lookAtRect = la;
    Refresh(false);
    UpdateMatrix();
    UpdateScrollData();
}

// ------------------------------------------------------------------ scroll bars

void CView::SetScrollBars(ScrollBars bars) {
    if (bars == m_scrollBars) return;
    m_scrollBars = bars;
    if (bars == ScrollBarsNone) {
        // Switching off takes the bars away.
        for (wxScrollBar* bar : {m_pVScrollBar, m_pHScrollBar}) {
            // The bars are hidden here because both update methods return at once for
            // ScrollBarsNone.
            if (bar == nullptr) continue;
            bar->Show(false);
            bar->Enable(false);
        }
        return;
    }
    UpdateScrollBars();
    UpdateScrollData();
}

void CView::UpdateScrollBars() {
    if (m_scrollBars == ScrollBarsNone || m_pVScrollBar == nullptr || m_pHScrollBar == nullptr) return;
    SRect p = GetPaintRect();
    int const vw = m_pVScrollBar->GetSize().x;
    int const hh = m_pHScrollBar->GetSize().y;
    double vh = p.height;
    double hw = p.width;
    if (m_scrollBars == ScrollBarsBoth) {
        // With both bars on, each gives up the other's thickness, which keeps the corner free: 300
        // high with a 16 high horizontal bar leaves 284.
        vh = p.height - hh;
        hw = p.width - vw;
    }
    // A view not yet sized has no room: the bars shrink to nothing, never below
    // (GTK refuses negative sizes).
    if (vh < 0) vh = 0;
    if (hw < 0) hw = 0;
    if (m_scrollBars == ScrollBarsVertical || m_scrollBars == ScrollBarsBoth) {
        m_pVScrollBar->SetSize(Trunc(p.x + p.width - vw), Trunc(p.y), -1, -1, wxSIZE_USE_EXISTING);
        m_pVScrollBar->SetSize(-1, -1, vw, Trunc(vh), wxSIZE_USE_EXISTING);
    }
    if (m_scrollBars == ScrollBarsHorizontal || m_scrollBars == ScrollBarsBoth) {
        m_pHScrollBar->SetSize(Trunc(p.x), Trunc(p.y + p.height - hh), -1, -1, wxSIZE_USE_EXISTING);
        m_pHScrollBar->SetSize(-1, -1, Trunc(hw), hh, wxSIZE_USE_EXISTING);
    }
}

void CView::UpdateScrollData() {
    if (m_scrollBars == ScrollBarsNone || m_pVScrollBar == nullptr || m_pHScrollBar == nullptr) return;
    m_pVScrollBar->Show(m_scrollBars == ScrollBarsVertical || m_scrollBars == ScrollBarsBoth);
    m_pHScrollBar->Show(m_scrollBars == ScrollBarsHorizontal || m_scrollBars == ScrollBarsBoth);
    if (m_pDocument == nullptr) {
        m_pVScrollBar->Enable(false);
        m_pHScrollBar->Enable(false);
        m_scrollOrigin = SPoint(0, 0);
        return;
    }
    SRect vp = GetViewPort();
    SRect c = GetContentRect();
    // The range spans view port and content together, so the thumb offset is never negative even
    // when the view has moved past the content. A view port from 50 to 150 over content from 0 to
    // 300 gives position 50, thumb 100 and range 300.
    SPoint topLeft(std::min(vp.x, c.x), std::min(vp.y, c.y));
    SPoint bottomRight(std::max(vp.x + vp.width, c.x + c.width), std::max(vp.y + vp.height, c.y + c.height));
    SRect e(topLeft, bottomRight);
    m_scrollOrigin = topLeft;
    m_pVScrollBar->Enable(std::fabs(vp.height - e.height) > 1.0);
    m_pHScrollBar->Enable(std::fabs(vp.width - e.width) > 1.0);
    if (m_pVScrollBar->IsShown() && m_pVScrollBar->IsEnabled()) {
        m_pVScrollBar->SetScrollbar(Trunc(vp.y - m_scrollOrigin.y), Trunc(vp.height), Trunc(e.height),
                                    Trunc(vp.height), true);
    }
    if (m_pHScrollBar->IsShown() && m_pHScrollBar->IsEnabled()) {
        m_pHScrollBar->SetScrollbar(Trunc(vp.x - m_scrollOrigin.x), Trunc(vp.width), Trunc(e.width),
                                    Trunc(vp.width), true);
    }
}

void CView::OnScroll(wxScrollEvent& event) {
    SRect la = GetLookAtRect(false);
    SRect vp = GetViewPort();
    SRect n = vp;
    // Thumb positions count from m_scrollOrigin: origin -20 and thumb 80 mean a view port starting
    // at 60. The scroll data is not recomputed here, so origin and range hold still while the user
    // drags.
    if (event.GetId() == ID_VIEW_HSCROLLBAR && m_pHScrollBar != nullptr)
        n.x = m_scrollOrigin.x + m_pHScrollBar->GetThumbPosition();
    else if (event.GetId() == ID_VIEW_VSCROLLBAR && m_pVScrollBar != nullptr)
        n.y = m_scrollOrigin.y + m_pVScrollBar->GetThumbPosition();
    la.x += n.x - vp.x;
    la.y += n.y - vp.y;
    if (!la.Equal(m_lookAtRect, 0.001)) {
        m_lookAtRect = la;
        Refresh(false);
        UpdateMatrix();
    }
}

void CView::OnResize(wxSizeEvent&) {
    // Matrix before scroll data, and bars placed before they are given their ranges.
    UpdateMatrix();
    UpdateScrollBars();
    UpdateScrollData();
    Refresh(true);
    SizeChanged();
}

} // namespace graphics::components
