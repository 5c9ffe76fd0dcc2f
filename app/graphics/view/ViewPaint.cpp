// The view's painting: the double-buffered paint pass, background, layers,
// status text, frame, rulers and hint band.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include "graphics/geometry/Units.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"
#include "graphics/view/View.h"
#include "graphics/view/ViewPixels.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// Ticks grow outwards from the inner edge of the ruler, so a long tick takes 6 of these 20 pixels,
// while labels start at the outer edge.
int const RulerWidth = 20;
int const LongTick = 6;
int const MiddleTick = 4;
int const ShortTick = 3;
// The least room between two ruler labels.
int const RulerLabelGap = 6;
// PaintDrawnInPart moves its notice up by the height that PaintHint gives the band, so both have
// to use this value.
int const HintHeight = 22;
// 150 of 255 lets about two fifths of the content show through the band.
unsigned char const HintAlpha = 150;

// Draws straight into the bitmap it is given. The wxMemoryDC keeps that bitmap selected until it
// is destroyed, so the code below ends the dc's scope before it reads or draws the bitmap.
typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapEffectDC;

} // namespace

// ------------------------------------------------------------------ paint pass

void CView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PrepareDC(dc);
    PaintToDc(dc);
}

// Composes the whole client area in a bitmap and copies it in one step. The order of the calls is
// the stacking order: background, layers, notice, hint band, rulers, status text, border and the
// scroll bar corner.
void CView::PaintToDc(wxDC& dc) {
    wxSize const size = GetClientSize();
    int const w = size.x;
    int const h = size.y;
    // A bitmap without width or height is invalid.
    if (w <= 0 || h <= 0) return;
    wxBitmap bitmap(w, h);
    SPaintPass pass;
    // m_goingOn tells the bookkeeping whether OnIdle has asked for a continuing paint. It has to
    // be read here, before NotePass clears it.
    m_passes.Begin(pass, m_goingOn);
    {
        CBitmapEffectDC buffer(bitmap);
        // What no step paints is white, never what the bitmap held before.
        buffer.SetBackground(*wxWHITE_BRUSH);
        buffer.Clear();

        SViewContext context(&buffer, this);
        context.pass = &pass;
        context.clientRect = SRect(0, 0, w, h);
        context.viewRect = GetViewRect(true);
        UpdateViewContext(&context);

        PaintBackground(context, w, h);
        if (m_pDocument != nullptr) {
            // The box starts as the document's own and PaintLayer adds the bounds of each
            // container, so it is complete only after PaintTo.
            context.contentBox = m_pDocument->GetContentBox();
            UpdateMatrix();
            // Taken again because the copy made in UpdateViewContext predates UpdateMatrix.
            context.matrix = GetMatrix();
            PaintTo(context);
            // The content rect follows from what was painted, so the scroll data can be brought up
            // to date only now. The tolerance of 0.001 keeps rounding noise from causing a scroll
            // update on every paint.
            SRect before = GetContentRect();
            UpdateContentRect(context.contentBox);
            if (!before.Equal(GetContentRect(), 0.001)) UpdateScrollData();
        }
        PaintInfos(context);
        if (!pass.complete || pass.waiting > 0) PaintDrawnInPart(context);
        if (m_bShowHint && !m_hint.empty()) PaintHint(context);
        if (m_bShowRulers) PaintRulers(context);
        if (!m_statusText.empty()) PaintStatusText(context);

        // Drawn after the rulers and the hint band, which would otherwise cover the outline. The
        // transparent brush leaves the inside alone.
        if (!m_bNoBorder) {
            buffer.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION), 1, wxPENSTYLE_SOLID));
            buffer.SetBrush(*wxTRANSPARENT_BRUSH);
            buffer.DrawRectangle(0, 0, w, h);
        }
        bool const vertical = m_pVScrollBar != nullptr && m_pVScrollBar->IsShown();
        bool const horizontal = m_pHScrollBar != nullptr && m_pHScrollBar->IsShown();
        // Two visible bars leave a rectangle where they meet that neither covers. With bars 16
        // thick in a client area of 400 by 300 at 0, 0 it starts at 384, 284.
        if (vertical && horizontal) {
            wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
            buffer.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
            buffer.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
            wxRect cr = GetClientRect();
            int const vw = m_pVScrollBar->GetSize().x;
            int const hh = m_pHScrollBar->GetSize().y;
            buffer.DrawRectangle(cr.x + cr.width - vw, cr.y + cr.height - hh, vw, hh);
        }
    }
    // The scroll bars are native children: they draw themselves after this.
    dc.DrawBitmap(bitmap, 0, 0, false);
    NotePass(pass);
}

// ------------------------------------------------------------------ passes

void CView::NotePass(SPaintPass const& pass) {
    // The requested pass has been painted, so OnIdle may ask for another one.
    m_goingOn = false;
    m_passes.End(pass);
    // Idle events follow other events. Without the wake-up a picture drawn in part could stay so
    // until the next input.
    if (m_passes.IsDrawnInPart()) wxWakeUpIdle();
}

// Continues a picture drawn in part: Refresh leads to OnPaint and PaintToDc, and NotePass wakes
// the idle loop again while m_passes still reports a partial picture.
void CView::OnIdle(wxIdleEvent&) {
    // m_goingOn holds back further requests between a Refresh and the paint it leads to. A view
    // that is not on the screen does not ask at all.
    if (!m_passes.IsDue() || m_goingOn || !IsShownOnScreen()) return;
    m_goingOn = true;
    // No erase is needed, as PaintToDc covers the whole client area.
    Refresh(false);
}

void CView::PaintDrawnInPart(SViewContext& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    wxString const text = wxutil::_wx("graphics.CView.DrawnInPart", L"Drawing\u2026 (not drawn in full yet)");
    dc.SetFont(GetFont());
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(text, &tw, &th);
    SRect const view = GetViewRect(true);
    int const x = Trunc(view.x) + 4;
    // The box is th + 6 high, so the 10 leaves 4 pixels below it: with a view from 0 to 600 and
    // text 16 high, y is 574 and the box ends at 596. A visible hint band lifts it by another 22.
    int y = Trunc(view.y + view.height) - th - 10;
    if (m_bShowHint && !m_hint.empty()) y -= HintHeight;
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(255, 255, 225), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, tw + 8, th + 6);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, x + 4, y + 3);
}

void CView::UpdateViewContext(SViewContext* context) {
    if (context == nullptr) return;
    context->matrix = GetMatrix();
    context->units = m_units;
    context->zoom = m_zoom;
}

// ------------------------------------------------------------------ background

void CView::PaintBackground(SViewContext& context, int width, int height) {
    if (context.dc == nullptr || width <= 0 || height <= 0) return;
    wxDC& dc = *context.dc;
    SGradient const& gradient = m_backgroundGradient;
    if (gradient.type == GradientTypeLinear) {
        dc.GradientFillLinear(wxRect(0, 0, width, height), gradient.start, gradient.end, wxDOWN);
        return;
    }
    // Types other than linear and checkerboard draw nothing, and the white of the cleared buffer
    // remains.
    if (gradient.type != GradientTypeCheckerboard) return;
    // The squares are kept as a bitmap and redrawn when the size differs. The colours are not
    // compared, so a changed gradient shows once m_pBackgroundBitmap has been reset.
    if (m_pBackgroundBitmap == nullptr || m_pBackgroundBitmap->GetWidth() != width ||
        m_pBackgroundBitmap->GetHeight() != height) {
        m_pBackgroundBitmap.reset(new wxBitmap(width, height));
        CBitmapEffectDC squares(*m_pBackgroundBitmap);
        // The sum of column and row picks the colour: the square at 0, 0 is even and takes
        // gradient.end, the one at 8, 0 takes gradient.start. With a width of 100 the 13th column
        // starts at 96, and the bitmap cuts off its last 4 pixels.
        for (int y = 0, row = 0; y < height; y += CheckerSquare, ++row) {
            for (int x = 0, column = 0; x < width; x += CheckerSquare, ++column) {
                wxColour const& colour = (column + row) % 2 == 0 ? gradient.end : gradient.start;
                // Filled without an outline: an outline leaves the corners
                // half covered.
                squares.SetPen(*wxTRANSPARENT_PEN);
                squares.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
                squares.DrawRectangle(x, y, CheckerSquare, CheckerSquare);
            }
        }
    }
    dc.DrawBitmap(*m_pBackgroundBitmap, 0, 0, false);
}

// ------------------------------------------------------------------ layers

void CView::PaintTo(SViewContext& context) {
    // Layers with z up to 0 lie below the document, those above 0 on top of it, and the view's
    // painter comes over them all. Within a group the order of m_layers counts, as nothing sorts
    // by z here.
    PaintBefore(context);
    PaintGraphicDocument(context);
    PaintAfter(context);
    PaintPainter(context);
}

void CView::PaintBefore(SViewContext& context) {
    // A copy: a painter may change the layers while it paints.
    std::vector<SViewLayer> layers = m_layers;
    for (SViewLayer const& layer : layers) {
        // A blinking layer is left out while m_bBlinkPhase is false, so it flashes when the phase
        // changes between paints.
        if (layer.z > 0 || (layer.blink && !m_bBlinkPhase)) continue;
        PaintLayer(context, layer);
    }
}

// Wraps the document in a layer, so that its mask and bounds are handled by PaintLayer like those
// of the other layers.
void CView::PaintGraphicDocument(SViewContext& context) {
    if (m_pDocument == nullptr) return;
    SViewLayer layer;
    layer.z = 0;
    layer.container = m_pDocument;
    layer.document = m_pDocument;
    layer.mask = m_pMask;
    PaintLayer(context, layer);
}

void CView::PaintAfter(SViewContext& context) {
    // Copied afresh, so layers that a painter added since PaintBefore are included.
    std::vector<SViewLayer> layers = m_layers;
    for (SViewLayer const& layer : layers) {
        if (layer.z <= 0 || (layer.blink && !m_bBlinkPhase)) continue;
        PaintLayer(context, layer);
    }
}

void CView::PaintPainter(SViewContext& context) {
    // The local pointer stays on the same painter even if OnPaint gives the view another one.
    zuvo::P<IPainter> painter = m_pPainter;
    if (painter != nullptr) painter->OnPaint(this, context);
}

// PaintToDc calls this with or without a document, so anything drawn here would lie above the
// layers and below the hint band and the rulers.
void CView::PaintInfos(SViewContext&) {}

// The first source that is set wins: the layer's painter, then the document through the mask, then
// the plain container. A mask without a document falls through to the container.
void CView::PaintLayer(SViewContext& context, SViewLayer const& layer) {
    if (layer.painter != nullptr) {
        // This path skips the union below, so a painter's area counts for scrolling only if the
        // painter extends context.contentBox itself.
        layer.painter->OnPaint(this, context);
        return;
    }
    if (layer.mask != nullptr && layer.document != nullptr) layer.document->PaintMaskedTo(context, layer.mask);
    else if (layer.container != nullptr) layer.container->PaintTo(context);
    if (layer.container != nullptr) context.contentBox.Union(layer.container->GetBoundingRect());
}

// ------------------------------------------------------------------ status text

void CView::PaintStatusText(SViewContext& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent(m_statusText, &tw, &th);
    // Any other position shows no text. In a client area 400 wide, text 101 wide starts at 200 -
    // 50 = 150, because tw / 2 is an integer division.
    if (m_statusTextPosition == StatusTextCenter) {
        SPoint c = context.clientRect.GetCenter();
        dc.DrawText(m_statusText, Trunc(c.x - tw / 2), Trunc(c.y - 0.5 * th));
    } else if (m_statusTextPosition == StatusTextTopLeft) {
        dc.DrawText(m_statusText, Trunc(context.viewRect.x), Trunc(context.viewRect.y));
    }
}

// ------------------------------------------------------------------ rulers

void CView::PaintRulers(SViewContext& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    wxRect const cr = GetClientRect();
    wxRect const left(cr.x, cr.y, RulerWidth, cr.height);
    wxRect const top(cr.x, cr.y, cr.width, RulerWidth);
    int const topBottom = top.y + top.height;
    int const leftRight = left.x + left.width;

    // Black on the face, or what reads on a dark theme's face.
    wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxColour const ink = wxutil::ReadableOn(face, *wxBLACK);
    wxPen const inkPen(ink, 1, wxPENSTYLE_SOLID);
    // The font has to be set before any text is measured, as labelEvery below decides by the
    // widths this dc reports.
    dc.SetFont(GetFont());
    dc.SetTextForeground(ink);
    wxString unit;
    if (m_units == GraphicUnitsMillimetres) unit = MMExtensionToStr(true);
    else if (m_units == GraphicUnitsPixels) unit = wxutil::_wx("graphics.CView.UnitPixels", "Pixel");
    wxCoord uw = 0;
    wxCoord uh = 0;
    dc.GetTextExtent(unit, &uw, &uh);

    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    // The top ruler is painted second and covers the corner the two share. The unit on the left is
    // turned by 90 degrees and reads upwards from 4 pixels above the bottom.
    dc.DrawRectangle(left);
    dc.DrawRotatedText(unit, left.x, left.y + left.height - 4, 90);
    dc.DrawRectangle(top);
    dc.DrawText(unit, top.x + top.width - uw - 4, top.y);

    dc.SetPen(inkPen);
    dc.DrawLine(leftRight, topBottom, top.x + top.width, topBottom);
    dc.DrawLine(leftRight, topBottom, leftRight, top.y + left.height);
    // Without a document the rulers stay, but have no ticks or labels.
    if (m_pDocument == nullptr) return;

    // v is compared with points mapped by m and so is in pixels, while b is in document units.
    SRect const v = GetViewRect(true);
    SPoint const c = v.GetCenter();
    SRect const b = m_pDocument->GetContentBox();
    CMatrix const& m = context.matrix;
    SRulerScale const scale = RulerScale();
    // Labels no closer than their width and a gap: the first stride of
    // roomFor at which the two labels beyond the farthest end have room.
    auto labelEvery = [&](double pixelsPerUnit) {
        if (scale.roomFor.empty()) return scale.labelEvery;
        // The numbers farthest from zero are the longest, whichever side they are on.
        double const far = std::max({std::fabs(b.x), std::fabs(b.y), std::fabs(b.x + b.width),
                                     std::fabs(b.y + b.height)});
        long const beyond = static_cast<long>(std::ceil(far / scale.step));
        // With steps of 6.35, one pixel per unit and far = 210, beyond is 34. Stride 2 tests ticks
        // 36 and 38, "9" and "9.5": at 18 pixels wide they need 24 but have 12.7. Stride 4 tests
        // 36 and 40, "9" and "10": at 14 wide they need 20 and have 25.4, so 4 is returned.
        for (int every : scale.roomFor) {
            long const first = (beyond / every + 1) * every;
            wxCoord widest = 0;
            for (long tick : {first, first + every}) {
                wxCoord tw = 0;
                wxCoord th = 0;
                dc.GetTextExtent(GetRulerLabel(scale.step * static_cast<double>(tick)), &tw, &th);
                widest = std::max(widest, tw);
            }
            if (std::fabs(pixelsPerUnit) * scale.step * every >= widest + RulerLabelGap) return every;
        }
        // Where no stride has room, the last one serves.
        return scale.roomFor.back();
    };
    auto length = [&scale](long tick) {
        // The long test comes first, because with the inch scale every fourth tick is also a
        // second one. A middleEvery of 0 means no middle ticks and must not reach the modulo.
        if (tick % scale.longEvery == 0) return LongTick;
        if (scale.middleEvery > 0 && tick % scale.middleEvery == 0) return MiddleTick;
        return ShortTick;
    };

    // Top ruler: the content box's edges, then every step from the first
    // long tick toward zero.
    for (SPoint p : {m * SPoint(b.x, b.y), m * SPoint(b.x + b.width, b.y)})
        dc.DrawLine(Trunc(p.x), topBottom, Trunc(p.x), topBottom - LongTick);
    // Subtracting two mapped points one unit apart cancels the matrix's offset and leaves the
    // pixels per unit. A mirrored axis gives a negative value, of which labelEvery takes the
    // absolute.
    int every = labelEvery((m * SPoint(1, 0)).x - (m * SPoint(0, 0)).x);
    // Multiplying a whole tick number keeps rounding errors from adding up along the ruler, and
    // the modulo tests need the whole number.
    for (long tick = scale.FirstTick(b.x); b.x + b.width > scale.step * static_cast<double>(tick); ++tick) {
        double const pos = scale.step * static_cast<double>(tick);
        SPoint p = m * SPoint(pos, 0);
        // Passing the centre's y makes this a test of x alone. Ticks that would fall on the left
        // ruler's strip are left out.
        if (v.Contains(p.x, c.y) && p.x > leftRight) {
            dc.SetPen(inkPen);
            dc.DrawLine(Trunc(p.x), topBottom, Trunc(p.x), topBottom - length(tick));
            if (tick % every == 0) {
                wxString text = GetRulerLabel(pos);
                wxCoord tw = 0;
                wxCoord th = 0;
                dc.GetTextExtent(text, &tw, &th);
                dc.DrawText(text, Trunc(p.x - 0.5 * tw), top.y);
            }
        }
    }

    // Left ruler.
    for (SPoint p : {m * SPoint(b.x, b.y), m * SPoint(b.x, b.y + b.height)}) {
        // An edge that lies behind the top ruler gets no mark.
        if (p.y > topBottom) dc.DrawLine(leftRight, Trunc(p.y), leftRight - LongTick, Trunc(p.y));
    }
    every = labelEvery((m * SPoint(0, 1)).y - (m * SPoint(0, 0)).y);
    for (long tick = scale.FirstTick(b.y); b.y + b.height > scale.step * static_cast<double>(tick); ++tick) {
        double const pos = scale.step * static_cast<double>(tick);
        SPoint p = m * SPoint(0, pos);
        if (v.Contains(c.x, p.y) && p.y > topBottom) {
            dc.SetPen(inkPen);
            dc.DrawLine(leftRight, Trunc(p.y), leftRight - length(tick), Trunc(p.y));
            if (tick % every == 0) {
                wxString text = GetRulerLabel(pos);
                wxCoord tw = 0;
                wxCoord th = 0;
                dc.GetTextExtent(text, &tw, &th);
                // Text turned by 90 degrees runs upwards from its anchor, so the anchor lies half
                // a width below the tick: for a tick at 100 and text 20 wide it is 110, and the
                // label covers 110 up to 90.
                dc.DrawRotatedText(text, left.x, Trunc(p.y + 0.5 * tw), 90);
            }
        }
    }
}

// The condition has to match the one in GetRulerLabel, or ticks and labels would use different
// systems. Positions stay in millimetres even for inches: a step is 6.35, and four make 25.4.
CView::SRulerScale CView::RulerScale() const {
    SRulerScale scale;
    if (m_units == GraphicUnitsMillimetres && GetSystemMeasureTypeFromOS() == MeasureTypeInches) {
        // Quarter inches, longer at halves and whole inches; labels at whole
        // inches, at halves where there is room, further apart where there
        // is not.
        scale.step = InchToMM(0.25);
        scale.longEvery = 4;
        scale.middleEvery = 2;
        scale.labelEvery = 4;
        scale.roomFor = {2, 4, 8, 20, 40, 80, 200};
    }
    return scale;
}

long CView::SRulerScale::FirstTick(double start) const {
    // The long tick at or before the start, rounded toward zero.
    long const unit = static_cast<long>(start / (step * longEvery));
    return unit * longEvery;
}

wxString CView::GetRulerLabel(double position) const {
    if (m_units == GraphicUnitsMillimetres && GetSystemMeasureTypeFromOS() == MeasureTypeInches) {
        // Whole inches without decimals, halves with one.
        double const inches = MMToInch(position);
        // 12.7 is 0.5 inches and gives halves = 1, which is odd, so a decimal is shown. 25.4 gives
        // halves = 2 and the label 1. The tolerance of 1e-6 absorbs rounding in the conversion
        // from millimetres.
        double const halves = std::round(inches * 2);
        return std::fabs(inches * 2 - halves) < 1e-6 && std::fmod(halves, 2) == 0 ? DoubleToStr(halves / 2, 1, 0)
                                                                              : DoubleToStr(inches, 1, 1);
    }
    if (m_units == GraphicUnitsMillimetres) return MMValueToStr(position, false, 1, 0);
    if (m_units == GraphicUnitsPixels) return DoubleToStr(position, 1, 0);
    return wxString();
}

// ------------------------------------------------------------------ hint band

void CView::PaintHint(SViewContext& context) {
    if (context.dc == nullptr) return;
    SRect p = GetPaintRect();
    // Visible scroll bars take their room first, so the band ends beside and above them instead of
    // running underneath.
    if (m_pVScrollBar != nullptr && m_pVScrollBar->IsShown()) p.width -= m_pVScrollBar->GetSize().x;
    if (m_pHScrollBar != nullptr && m_pHScrollBar->IsShown()) p.height -= m_pHScrollBar->GetSize().y;
    // The band reaches one pixel past the rect on the right and below: a rect of 400 by 300 at 0,
    // 0 gives a band at y = 279 that is 401 wide and ends at 301.
    SRect const band(p.x, p.y + p.height - HintHeight + 1, p.width + 1, HintHeight);
    int const bw = Trunc(band.width);
    int const bh = Trunc(band.height);
    if (bw <= 0 || bh <= 0) return;
    // The finished band is reused while its size stays the same. The text is not compared, so a
    // new hint of the same size shows once m_pHintBitmap has been reset.
    if (m_pHintBitmap == nullptr || m_pHintBitmap->GetWidth() != bw || m_pHintBitmap->GetHeight() != bh) {
        m_pHintBitmap.reset();
        wxBitmap bitmap(bw, bh);
        {
            CBitmapEffectDC dc(bitmap);
            dc.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(*wxRED, wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(0, 0, bw, bh);
            if (!m_hint.empty()) {
                dc.SetFont(GetFont());
                dc.SetTextForeground(wxColour(255, 255, 255));
                wxCoord tw = 0;
                wxCoord th = 0;
                dc.GetTextExtent(m_hint, &tw, &th);
                // Centred, then one pixel up: text 16 high in the band of 22 starts at 11 - 8 - 1
                // = 2.
                dc.DrawEffectText(m_hint, 2, Trunc(0.5 * band.height - th / 2 - 1));
            }
        }
        wxImage image = bitmap.ConvertToImage();
        if (!image.HasAlpha()) image.SetAlpha();
        // Every pixel gets the same alpha, so the letters are as translucent as the red behind
        // them. SetAlpha above makes sure that there is a buffer to fill.
        std::memset(image.GetAlpha(), HintAlpha, static_cast<size_t>(image.GetWidth()) * image.GetHeight());
        m_pHintBitmap.reset(new wxBitmap(image));
    }
    context.dc->DrawBitmap(*m_pHintBitmap, Trunc(band.x), Trunc(band.y), true);
}

} // namespace graphics::components
