// The drawing side of the effect contexts: the effects applied to the pens,
// brushes, text colours, bitmaps and text on their way to the real context.
#include "graphics/render/EffectDCImpl.h"

#include <algorithm>
#include <cmath>

#include <wx/image.h>
#include <wx/tokenzr.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/TextMeasureCache.h"

namespace graphics {

// Converts pens, brushes and text colours as they are set, and bitmaps and text as they are drawn,
// then passes the result to the real context. Since that context holds the drawing state, a tool
// read back is the converted one. Text drawing passes through DoDrawText, which picks circle,
// outlined or plain drawing; the circle fields carry the position from one run to the next. A mode
// has to be on before the tools it should convert are set.
wxColour const OpaqueWhite(255, 255, 255, 255);

namespace {

// 351°: a ring is full once the text has swept this far round it.
double const FullRing = 6.126105674500097;
// Circle text needs at least this radius.
double const MinCircleRadius = 15;

wxColour Grey(wxColour const& colour) {
    // The weights for red, green and blue add up to 1.
    return ColorToGreyscale(colour, 0.299, 0.587, 0.114, 255);
}

// An invalid colour equals nothing, not even another invalid one. Alpha counts too, so a
// translucent white differs from OpaqueWhite.
bool SameColour(wxColour const& a, wxColour const& b) {
    return a.IsOk() && b.IsOk() && a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() &&
           a.Alpha() == b.Alpha();
}

// Only colour, width and style carry over to a converted pen. Stipples and
// user dashes do not, so those styles become solid.
wxPenStyle ConvertedStyle(wxPenStyle style) {
    // Transparent, dashed and hatched styles pass unchanged, so an invisible pen stays invisible
    // in alpha mode as well.
    switch (style) {
    case wxPENSTYLE_USER_DASH:
    case wxPENSTYLE_STIPPLE:
    case wxPENSTYLE_STIPPLE_MASK:
    case wxPENSTYLE_STIPPLE_MASK_OPAQUE:
        return wxPENSTYLE_SOLID;
    default:
        return style;
    }
}

wxBrushStyle ConvertedStyle(wxBrushStyle style) {
    switch (style) {
    case wxBRUSHSTYLE_STIPPLE:
    case wxBRUSHSTYLE_STIPPLE_MASK:
    case wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE:
        return wxBRUSHSTYLE_SOLID;
    default:
        return style;
    }
}

// The picture's coverage as white on black, without alpha: the alpha values
// as grey, or white where a mask lets the picture through.
bool CoverageImage(wxImage const& source, wxImage& coverage) {
    int w = source.GetWidth();
    int h = source.GetHeight();
    if (source.HasAlpha()) {
        // The pixels are left uninitialised, which is fine because the loop writes each of them.
        coverage.Create(w, h, false);
        unsigned char const* alpha = source.GetAlpha();
        unsigned char* rgb = coverage.GetData();
        // One alpha byte becomes three equal colour bytes: alpha 128 gives the grey (128, 128,
        // 128).
        for (int i = 0; i < w * h; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = alpha[i];
        return true;
    }
    // Reached only without alpha, so alpha wins where a picture has both.
    if (source.HasMask()) {
        coverage.Create(w, h, false);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                unsigned char v = source.IsTransparent(x, y, 128) ? 0 : 255;
                coverage.SetRGB(x, y, v, v, v);
            }
        }
        return true;
    }
    // Neither alpha nor mask: the picture covers its whole rectangle. The coverage image is left
    // untouched and the caller has to fill the rectangle itself.
    return false;
}
} // namespace

// The resolution is asked of the target and not of the real context, because a target that is an
// effect context may have its own one set, which looking through to the real context would lose.
CEffectDCImpl::CEffectDCImpl(wxDC* owner, wxDC& target)
    : wxDCImpl(owner), m_real(RealImplOf(target)), m_resolution(target.GetResolution()) {
    Init();
    m_savedContext = m_real->GetGraphicsContext();
    if (m_savedContext != nullptr) m_savedContext->PushState();
}

// No graphics state is saved here, so the destructor has nothing to put back. The inner context
// must not be null.
CEffectDCImpl::CEffectDCImpl(wxDC* owner, std::unique_ptr<wxDC> inner)
    : wxDCImpl(owner), m_inner(std::move(inner)), m_real(RealImplOf(*m_inner)) {
    Init();
}

CEffectDCImpl::~CEffectDCImpl() {
    // If the graphics context was replaced meanwhile, the saved state is not on the new one, and
    // popping there would unbalance it.
    if (m_savedContext == nullptr || m_real->GetGraphicsContext() != m_savedContext) return;
    m_savedContext->PopState();
    // Drawing straight through the graphics context may have left other
    // tools in it than the context believes it has.
    wxPen pen = m_real->GetPen();
    // Taken as copies, since the getters return references into the context that is about to be
    // set.
    wxBrush brush = m_real->GetBrush();
    wxFont font = m_real->GetFont();
    m_real->SetPen(pen);
    m_real->SetBrush(brush);
    if (font.IsOk()) m_real->SetFont(font);
}

wxDCImpl* CEffectDCImpl::RealImplOf(wxDC& dc) {
    CEffectDCImpl* effects = dynamic_cast<CEffectDCImpl*>(dc.GetImpl());
    // One step is enough: the real context of an effect context is never an effect context.
    return effects != nullptr ? effects->m_real : dc.GetImpl();
}

void CEffectDCImpl::SetFixedBrush(wxBrush const* brush) {
    m_fixedBrush = brush != nullptr;
    // Goes to the real context directly, as SetBrush would now drop the request because of the
    // flag just set.
    if (brush != nullptr) m_real->SetBrush(*brush);
}

void CEffectDCImpl::SetFixedPen(wxPen const* pen) {
    m_fixedPen = pen != nullptr;
    if (pen != nullptr) m_real->SetPen(*pen);
}

void CEffectDCImpl::SetAlphaMode(bool on) {
    m_alphaMode = on;
    // Works through the setters of this class, so a fixed pen or brush keeps its colour.
    if (on) SetWhite();
}

void CEffectDCImpl::SetGdiPlusMode(bool on) {
    m_gdiPlusMode = on;
    // Starting from the font in force lets the first SetFont with an equal font be skipped too.
    // Once the mode is off the description may go stale, as it is not read before the mode is
    // switched on again.
    if (on) m_lastFontDesc = Description(m_real->GetFont());
    m_lastFont = on ? m_real->GetFont() : wxFont();
}

void CEffectDCImpl::SetCircleMode(bool on) {
    m_circleMode = on;
    // Angle, radius and ring sweep stay where the last run left them.
    m_circleOverflow = false;
}

void CEffectDCImpl::TakeOver(IEffectDC& source) {
    std::unique_ptr<wxPen> pen;
    std::unique_ptr<wxBrush> brush;
    bool fixedPen = source.HasFixedPen();
    bool fixedBrush = source.HasFixedBrush();
    if (fixedPen && source.GetFixedPen() != nullptr) pen.reset(new wxPen(*source.GetFixedPen()));
    if (fixedBrush && source.GetFixedBrush() != nullptr) brush.reset(new wxBrush(*source.GetFixedBrush()));
    // Comes before the fixed tools are set, because it paints pen and brush white and would
    // overwrite them.
    if (source.GetAlphaMode()) SetAlphaMode(true);
    if (fixedPen) {
        m_fixedPen = pen != nullptr;
        // Set on the real context directly, so the pen keeps its colour even though alpha mode may
        // now be on.
        if (pen != nullptr) m_real->SetPen(*pen);
    }
    if (fixedBrush) {
        m_fixedBrush = brush != nullptr;
        if (brush != nullptr) m_real->SetBrush(*brush);
    }
}

SCircleTextResult CEffectDCImpl::DoDrawCircleText(wxString const& text, wxPoint centre, double radius, double angle,
                                                  double ringAngle) {
    // The state goes back unchanged apart from the overflow.
    if (radius < MinCircleRadius) return SCircleTextResult{radius, angle, ringAngle, true};
    double const circumference = TwoPi * radius;
    SPoint p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    for (wxUniChar c : text) {
        wxString character(c);
        wxCoord w = 0;
        wxCoord h = 0;
        m_real->DoGetTextExtent(character, &w, &h);
        // Text turns counterclockwise in degrees while the angle grows clockwise. At the top of
        // the circle, 270 degrees, the rotation is 0 and the character stands upright; at the
        // right, 0 degrees, it is 270 and the text runs downwards.
        m_real->DoDrawRotatedText(character, ToDeviceCoord(std::floor(p.x)), ToDeviceCoord(std::floor(p.y)),
                                  270.0 - RadianToDegree(angle));
        // The arc of the character's width plus a tenth as spacing, divided by the radius: width
        // 10 at radius 100 gives 0.11 radians.
        double step = (TwoPi / circumference) * (1.1 * w);
        angle += step;
        ringAngle += step;
        if (angle > TwoPi) angle -= TwoPi;
        // The next ring lies further in by the height of the character just drawn. The sweep keeps
        // its remainder: 6.2 becomes about -0.08, so the new ring takes that much more text before
        // it is full.
        if (ringAngle > FullRing) {
            ringAngle -= TwoPi;
            // No room for another ring. The character that filled this one is already drawn; the
            // rest of the text is dropped. The minimum radius is checked only at the start of a
            // run.
            if (radius - h <= 0) return SCircleTextResult{radius, angle, ringAngle, true};
            radius -= h;
        }
        p = SPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return SCircleTextResult{radius, angle, ringAngle, false};
}

void CEffectDCImpl::DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                                     wxColour const& outlineColour) {
    SetTextForeground(outlineColour);
    for (int dx = -1; dx <= 1; ++dx) {
        // Nine copies shifted by up to one pixel each way form the ring; the text itself then
        // covers the middle. In alpha mode both colours turn white, so the coverage includes the
        // ring.
        for (int dy = -1; dy <= 1; ++dy) DrawLines(text, x + dx, y + dy);
    }
    SetTextForeground(textColour);
    DrawLines(text, x, y);
}

void CEffectDCImpl::SetFont(wxFont const& font) {
    if (m_gdiPlusMode && font.IsOk()) {
        // The same font object needs no description to compare.
        if (m_lastFont.IsOk() && m_lastFont.IsSameAs(font)) return;
        // Kept even if the description turns out equal, so that the next call with this font
        // object ends at the quick comparison.
        m_lastFont = font;
        wxString desc = font.GetNativeFontInfoDesc();
        if (desc == m_lastFontDesc) return;
        m_lastFontDesc = desc;
    }
    m_real->SetFont(font);
}

void CEffectDCImpl::SetPen(wxPen const& pen) {
    if (m_fixedPen) return;
    // An invalid pen has no colour to convert and is passed on as it is.
    if (!pen.IsOk() || (!m_alphaMode && !m_greyscaleMode)) {
        m_real->SetPen(pen);
        return;
    }
    // Alpha mode wins when both modes are on.
    wxColour colour = m_alphaMode ? OpaqueWhite : Grey(pen.GetColour());
    m_real->SetPen(wxPen(colour, pen.GetWidth(), ConvertedStyle(pen.GetStyle())));
}

void CEffectDCImpl::SetBrush(wxBrush const& brush) {
    if (m_fixedBrush) return;
    if (!brush.IsOk() || (!m_alphaMode && !m_greyscaleMode)) {
        m_real->SetBrush(brush);
        return;
    }
    wxColour colour = m_alphaMode ? OpaqueWhite : Grey(brush.GetColour());
    // A transparent brush stays transparent, so unfilled shapes stay unfilled in alpha mode.
    m_real->SetBrush(wxBrush(colour, ConvertedStyle(brush.GetStyle())));
}

void CEffectDCImpl::SetTextForeground(wxColour const& colour) {
    if (m_alphaMode) m_real->SetTextForeground(OpaqueWhite);
    else if (m_greyscaleMode) m_real->SetTextForeground(Grey(colour));
    else if (!colour.IsOk()) m_real->SetTextForeground(colour);
    else m_real->SetTextForeground(wxColour(colour.Red(), colour.Green(), colour.Blue(), 255));
}

void CEffectDCImpl::DoDrawBitmap(wxBitmap const& bitmap, wxCoord x, wxCoord y, bool useMask) {
    // Greyscale mode does not touch bitmaps here.
    if (!m_alphaMode || !bitmap.IsOk()) {
        m_real->DoDrawBitmap(bitmap, x, y, useMask);
        return;
    }
    wxImage coverage;
    if (CoverageImage(bitmap.ConvertToImage(), coverage)) {
        // The coverage has neither alpha nor mask, so uncovered parts are painted black over what
        // was there.
        m_real->DoDrawBitmap(wxBitmap(coverage), x, y, useMask);
        return;
    }
    // The whole rectangle is covered. Fixed tools are not replaced by these calls, and the white
    // ones stay in force afterwards.
    SetBrush(wxBrush(OpaqueWhite, wxBRUSHSTYLE_SOLID));
    SetPen(wxPen(OpaqueWhite, 1, wxPENSTYLE_SOLID));
    m_real->DoDrawRectangle(x, y, bitmap.GetWidth(), bitmap.GetHeight());
}

void CEffectDCImpl::DoDrawText(wxString const& text, wxCoord x, wxCoord y) {
    if (m_circleMode) {
        // Once the circle is full, text is dropped until SetCircleMode is called again.
        if (m_circleOverflow) return;
        wxPoint centre(ToDeviceCoord(m_circleCenter.x), ToDeviceCoord(m_circleCenter.y));
        // The position passed in is ignored; the run starts at the stored state and the lines
        // below store where it ended.
        SCircleTextResult r = DoDrawCircleText(text, centre, m_circleRadius, m_circleAngle, m_circleRingAngle);
        m_circleRadius = r.radius;
        m_circleAngle = r.angle;
        m_circleRingAngle = r.ringAngle;
        m_circleOverflow = r.overflow;
        return;
    }
    if (NeedsContrastOutline()) {
        // A copy, because the getter's reference would change with the outline colour set next.
        wxColour textColour = m_real->GetTextForeground();
        // Each channel lands between 128 and 255: white text gets a mid grey outline (255 - 127 =
        // 128), black text a white one.
        wxColour outline(255 - textColour.Red() / 2, 255 - textColour.Green() / 2, 255 - textColour.Blue() / 2,
                         255);
        SetTextForeground(outline);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) RealDrawText(text, x + dx, y + dy);
        }
        // This colour has been through the effects already, so it is put back directly.
        m_real->SetTextForeground(textColour);
    }
    RealDrawText(text, x, y);
}

void CEffectDCImpl::RealDrawText(wxString const& text, wxCoord x, wxCoord y) {
    CTextMeasureCache* cache = CTextMeasureCache::Active();
    // A false result from the cache means the text is still to be drawn, so the real context draws
    // it.
    if (cache == nullptr || !cache->DrawText(*m_real, text, x, y)) m_real->DoDrawText(text, x, y);
}

void CEffectDCImpl::DoGetTextExtent(wxString const& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                                    wxCoord* externalLeading, wxFont const* font) const {
    if (CTextMeasureCache* cache = CTextMeasureCache::Active())
        cache->TextExtent(*m_real, string, x, y, descent, externalLeading, font);
    else m_real->DoGetTextExtent(string, x, y, descent, externalLeading, font);
}

bool CEffectDCImpl::DoGetPartialTextExtents(wxString const& text, wxArrayInt& widths) const {
    if (CTextMeasureCache* cache = CTextMeasureCache::Active()) return cache->PartialExtents(*m_real, text, widths);
    return m_real->DoGetPartialTextExtents(text, widths);
}

void CEffectDCImpl::SetWhite() {
    SetTextForeground(OpaqueWhite);
    SetBrush(wxBrush(OpaqueWhite, wxBRUSHSTYLE_SOLID));
    SetPen(wxPen(OpaqueWhite, 1, wxPENSTYLE_SOLID));
}

bool CEffectDCImpl::NeedsContrastOutline() const {
    if (!m_contrastOutline || !SameColour(m_real->GetTextForeground(), m_contrastColour)) return false;
    wxBrush const& brush = m_real->GetBrush();
    // Text, brush and contrast colour are all the same, so the text would vanish in a shape filled
    // with that brush.
    if (brush.IsOk() && SameColour(brush.GetColour(), m_contrastColour)) return true;
    if (brush.IsOk() && brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT) return true;
    // Without a text background nothing separates the text from what lies behind it. A solid
    // background mode with a visible brush of another colour needs no outline.
    return m_real->GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT;
}

void CEffectDCImpl::DrawLines(wxString const& text, int x, int y) {
    // This mode returns no empty tokens: in "a\n\nb" the b comes directly below the a.
    wxStringTokenizer lines(text, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        // Goes through the effect path, so circle mode and the contrast outline apply to each
        // line.
        DoDrawText(line, x, y);
        wxCoord w = 0;
        wxCoord h = 0;
        m_real->DoGetTextExtent(line, &w, &h);
        y += h;
    }
}

CEffectDCImpl::SCharMetrics const& CEffectDCImpl::CharMetrics() const {
    wxFont const& font = m_real->GetFont();
    // The identity stands in when the real context has no graphics context.
    double transform[6] = {1, 0, 0, 1, 0, 0};
    if (wxGraphicsContext* gc = m_real->GetGraphicsContext()) {
        wxGraphicsMatrix const matrix = gc->GetTransform();
        matrix.Get(&transform[0], &transform[1], &transform[2], &transform[3], &transform[4], &transform[5]);
    }
    // The fonts must share their data and the transforms match exactly. An invalid font never
    // matches, so it is measured on every call.
    bool const same = font.IsOk() && m_charMetrics.font.IsOk() && m_charMetrics.font.IsSameAs(font) &&
                      std::equal(transform, transform + 6, m_charMetrics.transform);
    if (!same) {
        m_charMetrics.height = m_real->GetCharHeight();
        m_charMetrics.width = m_real->GetCharWidth();
        m_charMetrics.font = font;
        std::copy(transform, transform + 6, m_charMetrics.transform);
    }
    // The reference shows the values of a later measurement once the font or transform changes.
    return m_charMetrics;
}

} // namespace graphics
