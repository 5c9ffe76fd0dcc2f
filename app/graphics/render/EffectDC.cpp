#include "graphics/render/EffectDC.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/image.h>
#include <wx/tokenzr.h>

#include "graphics/render/DrawUtil.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/TextMeasureCache.h"

namespace graphics {

namespace {

double const TwoPi = 6.283185307179586;
// 351°: a ring is full once the text has swept this far round it.
double const FullRing = 6.126105674500097;
// Circle text needs at least this radius.
double const MinCircleRadius = 15;

wxColour const OpaqueWhite(255, 255, 255, 255);

wxColour Grey(wxColour const& colour) {
    return ColorToGreyscale(colour, 0.299, 0.587, 0.114, 255);
}

bool SameColour(wxColour const& a, wxColour const& b) {
    return a.IsOk() && b.IsOk() && a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() &&
           a.Alpha() == b.Alpha();
}

// Only colour, width and style carry over to a converted pen. Stipples and
// user dashes do not, so those styles become solid.
wxPenStyle ConvertedStyle(wxPenStyle style) {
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
        coverage.Create(w, h, false);
        unsigned char const* alpha = source.GetAlpha();
        unsigned char* rgb = coverage.GetData();
        for (int i = 0; i < w * h; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = alpha[i];
        return true;
    }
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
    return false;
}

// The first "]" at or after the position, or wxNOT_FOUND.
int CloseOf(wxString const& text, int from) {
    size_t at = text.find(']', static_cast<size_t>(from));
    return at == wxString::npos ? wxNOT_FOUND : static_cast<int>(at);
}

} // namespace

// ------------------------------------------------------------------ impl

// The drawing side of every effect context: applies the effects and hands
// everything to a plain wxDCImpl (the real one), which keeps all drawing state.
// The real one is never an effect context itself: an effect context over
// another works on that one's real context and applies its own effects once.
class CEffectDCImpl : public wxDCImpl {
public:
    // Over another context, borrowed: the graphics state that they share
    // (transform, clip) is put back at the end.
    CEffectDCImpl(wxDC* owner, wxDC& target)
        : wxDCImpl(owner), m_real(RealImplOf(target)), m_resolution(target.GetResolution()) {
        Init();
        m_savedContext = m_real->GetGraphicsContext();
        if (m_savedContext != nullptr) m_savedContext->PushState();
    }
    // Over a context of its own.
    CEffectDCImpl(wxDC* owner, std::unique_ptr<wxDC> inner)
        : wxDCImpl(owner), m_inner(std::move(inner)), m_real(RealImplOf(*m_inner)) {
        Init();
    }
    ~CEffectDCImpl() override {
        if (m_savedContext == nullptr || m_real->GetGraphicsContext() != m_savedContext) return;
        m_savedContext->PopState();
        // Drawing straight through the graphics context may have left other
        // tools in it than the context believes it has.
        wxPen pen = m_real->GetPen();
        wxBrush brush = m_real->GetBrush();
        wxFont font = m_real->GetFont();
        m_real->SetPen(pen);
        m_real->SetBrush(brush);
        if (font.IsOk()) m_real->SetFont(font);
    }
    CEffectDCImpl(CEffectDCImpl const&) = delete;
    CEffectDCImpl& operator=(CEffectDCImpl const&) = delete;

    static wxDCImpl* RealImplOf(wxDC& dc) {
        CEffectDCImpl* effects = dynamic_cast<CEffectDCImpl*>(dc.GetImpl());
        return effects != nullptr ? effects->m_real : dc.GetImpl();
    }

    // ---------------------------------------------------------- effect state

    void SetFixedBrush(wxBrush const* brush) {
        m_fixedBrush = brush != nullptr;
        if (brush != nullptr) m_real->SetBrush(*brush);
    }
    void SetFixedPen(wxPen const* pen) {
        m_fixedPen = pen != nullptr;
        if (pen != nullptr) m_real->SetPen(*pen);
    }
    bool HasFixedBrush() const { return m_fixedBrush; }
    bool HasFixedPen() const { return m_fixedPen; }
    wxBrush const* GetFixedBrush() const { return &m_real->GetBrush(); }
    wxPen const* GetFixedPen() const { return &m_real->GetPen(); }

    void SetAlphaMode(bool on) {
        m_alphaMode = on;
        if (on) SetWhite();
    }
    bool GetAlphaMode() const { return m_alphaMode; }

    void SetGdiPlusMode(bool on) {
        m_gdiPlusMode = on;
        if (on) m_lastFontDesc = Description(m_real->GetFont());
        m_lastFont = on ? m_real->GetFont() : wxFont();
    }
    bool GetGdiPlusMode() const { return m_gdiPlusMode; }
    void SetGreyscaleMode(bool on) { m_greyscaleMode = on; }
    bool GetGreyscaleMode() const { return m_greyscaleMode; }
    void SetResolution(int ppi) { m_resolution = ppi; }
    void SetCircleMode(bool on) {
        m_circleMode = on;
        m_circleOverflow = false;
    }
    bool GetCircleMode() const { return m_circleMode; }
    void SetCircleAngle(double radians) { m_circleAngle = radians; }
    double GetCircleAngle() const { return m_circleAngle; }
    void SetCircleRadius(double radius) { m_circleRadius = radius; }
    double GetCircleRadius() const { return m_circleRadius; }
    void SetCircleCenter(SPoint const& centre) { m_circleCenter = centre; }
    SPoint GetCircleCenter() const { return m_circleCenter; }

    // What TEffectDC takes over from an effect context it is made from. Its
    // fixed tools are read first: the two may share their drawing state.
    void TakeOver(IEffectDC& source) {
        std::unique_ptr<wxPen> pen;
        std::unique_ptr<wxBrush> brush;
        bool fixedPen = source.HasFixedPen();
        bool fixedBrush = source.HasFixedBrush();
        if (fixedPen && source.GetFixedPen() != nullptr) pen.reset(new wxPen(*source.GetFixedPen()));
        if (fixedBrush && source.GetFixedBrush() != nullptr) brush.reset(new wxBrush(*source.GetFixedBrush()));
        if (source.GetAlphaMode()) SetAlphaMode(true);
        if (fixedPen) {
            m_fixedPen = pen != nullptr;
            if (pen != nullptr) m_real->SetPen(*pen);
        }
        if (fixedBrush) {
            m_fixedBrush = brush != nullptr;
            if (brush != nullptr) m_real->SetBrush(*brush);
        }
    }

    SCircleTextResult DoDrawCircleText(wxString const& text, wxPoint centre, double radius, double angle,
                                       double ringAngle) {
        if (radius < MinCircleRadius) return SCircleTextResult{radius, angle, ringAngle, true};
        double const circumference = TwoPi * radius;
        SPoint p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        for (wxUniChar c : text) {
            wxString character(c);
            wxCoord w = 0;
            wxCoord h = 0;
            m_real->DoGetTextExtent(character, &w, &h);
            m_real->DoDrawRotatedText(character, ToDeviceCoord(std::floor(p.x)), ToDeviceCoord(std::floor(p.y)),
                                      270.0 - RadianToDegree(angle));
            double step = (TwoPi / circumference) * (1.1 * w);
            angle += step;
            ringAngle += step;
            if (angle > TwoPi) angle -= TwoPi;
            if (ringAngle > FullRing) {
                ringAngle -= TwoPi;
                if (radius - h <= 0) return SCircleTextResult{radius, angle, ringAngle, true};
                radius -= h;
            }
            p = SPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        }
        return SCircleTextResult{radius, angle, ringAngle, false};
    }

    void DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                          wxColour const& outlineColour) {
        SetTextForeground(outlineColour);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) DrawLines(text, x + dx, y + dy);
        }
        SetTextForeground(textColour);
        DrawLines(text, x, y);
    }

    bool m_contrastOutline = false;
    wxColour m_contrastColour = OpaqueWhite;

    // ---------------------------------------------------------- with effects

    void SetFont(wxFont const& font) override {
        if (m_gdiPlusMode && font.IsOk()) {
            // The same font object needs no description to compare.
            if (m_lastFont.IsOk() && m_lastFont.IsSameAs(font)) return;
            m_lastFont = font;
            wxString desc = font.GetNativeFontInfoDesc();
            if (desc == m_lastFontDesc) return;
            m_lastFontDesc = desc;
        }
        m_real->SetFont(font);
    }

    void SetPen(wxPen const& pen) override {
        if (m_fixedPen) return;
        if (!pen.IsOk() || (!m_alphaMode && !m_greyscaleMode)) {
            m_real->SetPen(pen);
            return;
        }
        wxColour colour = m_alphaMode ? OpaqueWhite : Grey(pen.GetColour());
        m_real->SetPen(wxPen(colour, pen.GetWidth(), ConvertedStyle(pen.GetStyle())));
    }

    void SetBrush(wxBrush const& brush) override {
        if (m_fixedBrush) return;
        if (!brush.IsOk() || (!m_alphaMode && !m_greyscaleMode)) {
            m_real->SetBrush(brush);
            return;
        }
        wxColour colour = m_alphaMode ? OpaqueWhite : Grey(brush.GetColour());
        m_real->SetBrush(wxBrush(colour, ConvertedStyle(brush.GetStyle())));
    }

    void SetTextForeground(wxColour const& colour) override {
        if (m_alphaMode) m_real->SetTextForeground(OpaqueWhite);
        else if (m_greyscaleMode) m_real->SetTextForeground(Grey(colour));
        else if (!colour.IsOk()) m_real->SetTextForeground(colour);
        else m_real->SetTextForeground(wxColour(colour.Red(), colour.Green(), colour.Blue(), 255));
    }

    void DoDrawBitmap(wxBitmap const& bitmap, wxCoord x, wxCoord y, bool useMask) override {
        if (!m_alphaMode || !bitmap.IsOk()) {
            m_real->DoDrawBitmap(bitmap, x, y, useMask);
            return;
        }
        wxImage coverage;
        if (CoverageImage(bitmap.ConvertToImage(), coverage)) {
            m_real->DoDrawBitmap(wxBitmap(coverage), x, y, useMask);
            return;
        }
        SetBrush(wxBrush(OpaqueWhite, wxBRUSHSTYLE_SOLID));
        SetPen(wxPen(OpaqueWhite, 1, wxPENSTYLE_SOLID));
        m_real->DoDrawRectangle(x, y, bitmap.GetWidth(), bitmap.GetHeight());
    }

    void DoDrawText(wxString const& text, wxCoord x, wxCoord y) override {
        if (m_circleMode) {
            if (m_circleOverflow) return;
            wxPoint centre(ToDeviceCoord(m_circleCenter.x), ToDeviceCoord(m_circleCenter.y));
            SCircleTextResult r = DoDrawCircleText(text, centre, m_circleRadius, m_circleAngle, m_circleRingAngle);
            m_circleRadius = r.radius;
            m_circleAngle = r.angle;
            m_circleRingAngle = r.ringAngle;
            m_circleOverflow = r.overflow;
            return;
        }
        if (NeedsContrastOutline()) {
            wxColour textColour = m_real->GetTextForeground();
            wxColour outline(255 - textColour.Red() / 2, 255 - textColour.Green() / 2, 255 - textColour.Blue() / 2,
                             255);
            SetTextForeground(outline);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) RealDrawText(text, x + dx, y + dy);
            }
            m_real->SetTextForeground(textColour);
        }
        RealDrawText(text, x, y);
    }

    // The real context's DrawText; it measures what it draws, through the
    // cache when one is in use.
    void RealDrawText(wxString const& text, wxCoord x, wxCoord y) {
        CTextMeasureCache* cache = CTextMeasureCache::Active();
        if (cache == nullptr || !cache->DrawText(*m_real, text, x, y)) m_real->DoDrawText(text, x, y);
    }

    // ---------------------------------------------------------- forwarded

    bool IsOk() const override { return m_real->IsOk(); }
    bool CanDrawBitmap() const override { return m_real->CanDrawBitmap(); }
    bool CanGetTextExtent() const override { return m_real->CanGetTextExtent(); }
    void* GetCairoContext() const override { return m_real->GetCairoContext(); }
    void* GetHandle() const override { return m_real->GetHandle(); }
    void DoGetSize(int* width, int* height) const override { m_real->DoGetSize(width, height); }
    void DoGetSizeMM(int* width, int* height) const override { m_real->DoGetSizeMM(width, height); }
    int GetDepth() const override { return m_real->GetDepth(); }
    wxSize GetPPI() const override { return m_real->GetPPI(); }
    void SetLayoutDirection(wxLayoutDirection dir) override { m_real->SetLayoutDirection(dir); }
    wxLayoutDirection GetLayoutDirection() const override { return m_real->GetLayoutDirection(); }
    bool StartDoc(wxString const& message) override { return m_real->StartDoc(message); }
    void EndDoc() override { m_real->EndDoc(); }
    void StartPage() override { m_real->StartPage(); }
    void EndPage() override { m_real->EndPage(); }
    void Flush() override { m_real->Flush(); }
    wxPoint DeviceToLogical(wxCoord x, wxCoord y) const override { return m_real->DeviceToLogical(x, y); }
    wxPoint LogicalToDevice(wxCoord x, wxCoord y) const override { return m_real->LogicalToDevice(x, y); }
    wxSize DeviceToLogicalRel(int x, int y) const override { return m_real->DeviceToLogicalRel(x, y); }
    wxSize LogicalToDeviceRel(int x, int y) const override { return m_real->LogicalToDeviceRel(x, y); }
    void CalcBoundingBox(wxCoord x, wxCoord y) override {
        m_real->CalcBoundingBox(x, y);
        wxDCImpl::CalcBoundingBox(x, y);
    }
    wxFont const& GetFont() const override { return m_real->GetFont(); }
    wxPen const& GetPen() const override { return m_real->GetPen(); }
    wxBrush const& GetBrush() const override { return m_real->GetBrush(); }
    void SetBackground(wxBrush const& brush) override { m_real->SetBackground(brush); }
    wxBrush const& GetBackground() const override { return m_real->GetBackground(); }
    void SetBackgroundMode(int mode) override { m_real->SetBackgroundMode(mode); }
    int GetBackgroundMode() const override { return m_real->GetBackgroundMode(); }
    wxColour const& GetTextForeground() const override { return m_real->GetTextForeground(); }
    void SetTextBackground(wxColour const& colour) override { m_real->SetTextBackground(colour); }
    wxColour const& GetTextBackground() const override { return m_real->GetTextBackground(); }
#if wxUSE_PALETTE
    void SetPalette(wxPalette const& palette) override { m_real->SetPalette(palette); }
#endif
    void InheritAttributes(wxWindow* window) override { m_real->InheritAttributes(window); }
    void SetLogicalFunction(wxRasterOperationMode function) override { m_real->SetLogicalFunction(function); }
    wxRasterOperationMode GetLogicalFunction() const override { return m_real->GetLogicalFunction(); }
    // Measured once per font and transform: a rich text asks for every line.
    wxCoord GetCharHeight() const override { return CharMetrics().height; }
    wxCoord GetCharWidth() const override { return CharMetrics().width; }
    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading, int* externalLeading,
                          int* averageWidth) const override {
        m_real->DoGetFontMetrics(height, ascent, descent, internalLeading, externalLeading, averageWidth);
    }
    void DoGetTextExtent(wxString const& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, wxFont const* font) const override {
        if (CTextMeasureCache* cache = CTextMeasureCache::Active())
            cache->TextExtent(*m_real, string, x, y, descent, externalLeading, font);
        else m_real->DoGetTextExtent(string, x, y, descent, externalLeading, font);
    }
    void GetMultiLineTextExtent(wxString const& string, wxCoord* width, wxCoord* height, wxCoord* heightLine,
                                wxFont const* font) const override {
        m_real->GetMultiLineTextExtent(string, width, height, heightLine, font);
    }
    bool DoGetPartialTextExtents(wxString const& text, wxArrayInt& widths) const override {
        if (CTextMeasureCache* cache = CTextMeasureCache::Active()) return cache->PartialExtents(*m_real, text, widths);
        return m_real->DoGetPartialTextExtents(text, widths);
    }
    void Clear() override { m_real->Clear(); }
    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
        m_real->DoSetClippingRegion(x, y, w, h);
    }
    void DoSetDeviceClippingRegion(wxRegion const& region) override { m_real->DoSetDeviceClippingRegion(region); }
    bool DoGetClippingRect(wxRect& rect) const override { return m_real->DoGetClippingRect(rect); }
    void DestroyClippingRegion() override { m_real->DestroyClippingRegion(); }
    wxCoord DeviceToLogicalX(wxCoord x) const override { return m_real->DeviceToLogicalX(x); }
    wxCoord DeviceToLogicalY(wxCoord y) const override { return m_real->DeviceToLogicalY(y); }
    wxCoord DeviceToLogicalXRel(wxCoord x) const override { return m_real->DeviceToLogicalXRel(x); }
    wxCoord DeviceToLogicalYRel(wxCoord y) const override { return m_real->DeviceToLogicalYRel(y); }
    wxCoord LogicalToDeviceX(wxCoord x) const override { return m_real->LogicalToDeviceX(x); }
    wxCoord LogicalToDeviceY(wxCoord y) const override { return m_real->LogicalToDeviceY(y); }
    wxCoord LogicalToDeviceXRel(wxCoord x) const override { return m_real->LogicalToDeviceXRel(x); }
    wxCoord LogicalToDeviceYRel(wxCoord y) const override { return m_real->LogicalToDeviceYRel(y); }
    void SetMapMode(wxMappingMode mode) override { m_real->SetMapMode(mode); }
    wxMappingMode GetMapMode() const override { return m_real->GetMapMode(); }
    void SetUserScale(double x, double y) override { m_real->SetUserScale(x, y); }
    void GetUserScale(double* x, double* y) const override { m_real->GetUserScale(x, y); }
    void SetLogicalScale(double x, double y) override { m_real->SetLogicalScale(x, y); }
    void GetLogicalScale(double* x, double* y) const override { m_real->GetLogicalScale(x, y); }
    void SetLogicalOrigin(wxCoord x, wxCoord y) override { m_real->SetLogicalOrigin(x, y); }
    void DoGetLogicalOrigin(wxCoord* x, wxCoord* y) const override { m_real->DoGetLogicalOrigin(x, y); }
    void SetDeviceOrigin(wxCoord x, wxCoord y) override { m_real->SetDeviceOrigin(x, y); }
    void DoGetDeviceOrigin(wxCoord* x, wxCoord* y) const override { m_real->DoGetDeviceOrigin(x, y); }
#if wxUSE_DC_TRANSFORM_MATRIX
    bool CanUseTransformMatrix() const override { return m_real->CanUseTransformMatrix(); }
    bool SetTransformMatrix(wxAffineMatrix2D const& matrix) override { return m_real->SetTransformMatrix(matrix); }
    wxAffineMatrix2D GetTransformMatrix() const override { return m_real->GetTransformMatrix(); }
    void ResetTransformMatrix() override { m_real->ResetTransformMatrix(); }
#endif
    void SetDeviceLocalOrigin(wxCoord x, wxCoord y) override { m_real->SetDeviceLocalOrigin(x, y); }
    void ComputeScaleAndOrigin() override { m_real->ComputeScaleAndOrigin(); }
    void SetAxisOrientation(bool xLeftRight, bool yBottomUp) override {
        m_real->SetAxisOrientation(xLeftRight, yBottomUp);
    }
    double GetContentScaleFactor() const override { return m_real->GetContentScaleFactor(); }
    wxSize FromDIP(wxSize const& size) const override { return m_real->FromDIP(size); }
    wxSize ToDIP(wxSize const& size) const override { return m_real->ToDIP(size); }
    bool DoFloodFill(wxCoord x, wxCoord y, wxColour const& colour, wxFloodFillStyle style) override {
        return m_real->DoFloodFill(x, y, colour, style);
    }
    void DoGradientFillLinear(wxRect const& rect, wxColour const& initial, wxColour const& dest,
                              wxDirection direction) override {
        m_real->DoGradientFillLinear(rect, initial, dest, direction);
    }
    void DoGradientFillConcentric(wxRect const& rect, wxColour const& initial, wxColour const& dest,
                                  wxPoint const& centre) override {
        m_real->DoGradientFillConcentric(rect, initial, dest, centre);
    }
    bool DoGetPixel(wxCoord x, wxCoord y, wxColour* colour) const override { return m_real->DoGetPixel(x, y, colour); }
    void DoDrawPoint(wxCoord x, wxCoord y) override { m_real->DoDrawPoint(x, y); }
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override { m_real->DoDrawLine(x1, y1, x2, y2); }
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override {
        m_real->DoDrawArc(x1, y1, x2, y2, xc, yc);
    }
    void DoDrawCheckMark(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        m_real->DoDrawCheckMark(x, y, width, height);
    }
    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override {
        m_real->DoDrawEllipticArc(x, y, w, h, sa, ea);
    }
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        m_real->DoDrawRectangle(x, y, width, height);
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius) override {
        m_real->DoDrawRoundedRectangle(x, y, width, height, radius);
    }
    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override {
        m_real->DoDrawEllipse(x, y, width, height);
    }
    void DoCrossHair(wxCoord x, wxCoord y) override { m_real->DoCrossHair(x, y); }
    void DoDrawIcon(wxIcon const& icon, wxCoord x, wxCoord y) override { m_real->DoDrawIcon(icon, x, y); }
    void DoDrawRotatedText(wxString const& text, wxCoord x, wxCoord y, double angle) override {
        m_real->DoDrawRotatedText(text, x, y, angle);
    }
    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc,
                wxCoord ysrc, wxRasterOperationMode rop, bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) override {
        return m_real->DoBlit(xdest, ydest, width, height, source, xsrc, ysrc, rop, useMask, xsrcMask, ysrcMask);
    }
    bool DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight, wxDC* source,
                       wxCoord xsrc, wxCoord ysrc, wxCoord srcWidth, wxCoord srcHeight, wxRasterOperationMode rop,
                       bool useMask, wxCoord xsrcMask, wxCoord ysrcMask) override {
        return m_real->DoStretchBlit(xdest, ydest, dstWidth, dstHeight, source, xsrc, ysrc, srcWidth, srcHeight, rop,
                                     useMask, xsrcMask, ysrcMask);
    }
    wxBitmap DoGetAsBitmap(wxRect const* subrect) const override { return m_real->DoGetAsBitmap(subrect); }
    void DoDrawLines(int n, wxPoint const points[], wxCoord xoffset, wxCoord yoffset) override {
        m_real->DoDrawLines(n, points, xoffset, yoffset);
    }
    void DrawLines(wxPointList const* list, wxCoord xoffset, wxCoord yoffset) override {
        m_real->DrawLines(list, xoffset, yoffset);
    }
    void DoDrawPolygon(int n, wxPoint const points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle) override {
        m_real->DoDrawPolygon(n, points, xoffset, yoffset, fillStyle);
    }
    void DoDrawPolyPolygon(int n, int const count[], wxPoint const points[], wxCoord xoffset, wxCoord yoffset,
                           wxPolygonFillMode fillStyle) override {
        m_real->DoDrawPolyPolygon(n, count, points, xoffset, yoffset, fillStyle);
    }
#if wxUSE_SPLINES
    void DoDrawSpline(wxPointList const* points) override { m_real->DoDrawSpline(points); }
#endif
    void DoSelect(wxBitmap const& bitmap) override { m_real->DoSelect(bitmap); }
    wxBitmap const& GetSelectedBitmap() const override { return m_real->GetSelectedBitmap(); }
    wxBitmap& GetSelectedBitmap() override { return m_real->GetSelectedBitmap(); }
    wxRect GetPaperRect() const override { return m_real->GetPaperRect(); }
    int GetResolution() const override { return m_resolution > 0 ? m_resolution : m_real->GetResolution(); }
    wxGraphicsContext* GetGraphicsContext() const override { return m_real->GetGraphicsContext(); }
    void SetGraphicsContext(wxGraphicsContext* context) override { m_real->SetGraphicsContext(context); }

private:
    void Init() { SetWindow(m_real->GetWindow()); }

    static wxString Description(wxFont const& font) { return font.IsOk() ? font.GetNativeFontInfoDesc() : wxString(); }

    void SetWhite() {
        SetTextForeground(OpaqueWhite);
        SetBrush(wxBrush(OpaqueWhite, wxBRUSHSTYLE_SOLID));
        SetPen(wxPen(OpaqueWhite, 1, wxPENSTYLE_SOLID));
    }

    bool NeedsContrastOutline() const {
        if (!m_contrastOutline || !SameColour(m_real->GetTextForeground(), m_contrastColour)) return false;
        wxBrush const& brush = m_real->GetBrush();
        if (brush.IsOk() && SameColour(brush.GetColour(), m_contrastColour)) return true;
        if (brush.IsOk() && brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT) return true;
        return m_real->GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT;
    }

    // The text's lines one below the other, empty ones skipped.
    void DrawLines(wxString const& text, int x, int y) {
        wxStringTokenizer lines(text, "\n", wxTOKEN_STRTOK);
        while (lines.HasMoreTokens()) {
            wxString line = lines.GetNextToken();
            DoDrawText(line, x, y);
            wxCoord w = 0;
            wxCoord h = 0;
            m_real->DoGetTextExtent(line, &w, &h);
            y += h;
        }
    }

    struct SCharMetrics {
        // Held, so that its data cannot become another font's meanwhile.
        wxFont font;
        double transform[6] = {0, 0, 0, 0, 0, 0};
        wxCoord height = 0;
        wxCoord width = 0;
    };

    // The real context's character size for its font under its transform
    // (text is measured at the size it is drawn).
    SCharMetrics const& CharMetrics() const {
        wxFont const& font = m_real->GetFont();
        double transform[6] = {1, 0, 0, 1, 0, 0};
        if (wxGraphicsContext* gc = m_real->GetGraphicsContext()) {
            wxGraphicsMatrix const matrix = gc->GetTransform();
            matrix.Get(&transform[0], &transform[1], &transform[2], &transform[3], &transform[4], &transform[5]);
        }
        bool const same = font.IsOk() && m_charMetrics.font.IsOk() && m_charMetrics.font.IsSameAs(font) &&
                          std::equal(transform, transform + 6, m_charMetrics.transform);
        if (!same) {
            m_charMetrics.height = m_real->GetCharHeight();
            m_charMetrics.width = m_real->GetCharWidth();
            m_charMetrics.font = font;
            std::copy(transform, transform + 6, m_charMetrics.transform);
        }
        return m_charMetrics;
    }

    std::unique_ptr<wxDC> m_inner;
    wxDCImpl* m_real;
    mutable SCharMetrics m_charMetrics;
    wxFont m_lastFont;
    wxGraphicsContext* m_savedContext = nullptr;
    // Device pixels per inch when set (above 0); else the real context's.
    int m_resolution = -1;

    bool m_alphaMode = false;
    bool m_greyscaleMode = false;
    bool m_fixedPen = false;
    bool m_fixedBrush = false;
    bool m_circleMode = false;
    bool m_gdiPlusMode = false;
    bool m_circleOverflow = false;
    double m_circleAngle = 0;
    double m_circleRadius = 0;
    double m_circleRingAngle = 0;
    SPoint m_circleCenter;
    wxString m_lastFontDesc;
};

namespace {

// Memory contexts get their implementation from wxWidgets' factory. This one
// makes the next memory context over a bitmap an effect context, when asked
// to; every other context stays wxWidgets' own.
class CEffectDCFactory : public wxNativeDCFactory {
public:
    using wxNativeDCFactory::CreateMemoryDC;

    wxDCImpl* CreateMemoryDC(wxMemoryDC* owner, wxBitmap& bitmap) override {
        if (!Armed()) return wxNativeDCFactory::CreateMemoryDC(owner, bitmap);
        Armed() = false;
        return new CEffectDCImpl(owner, std::unique_ptr<wxDC>(new wxMemoryDC(bitmap)));
    }

    static bool& Armed() {
        static bool armed = false;
        return armed;
    }
};

// Makes the factory above wxWidgets' (the program installs none of its own)
// and asks it for one effect context.
wxBitmap& ArmBitmapEffects(wxBitmap& bitmap) {
    if (dynamic_cast<CEffectDCFactory*>(wxDCFactory::Get()) == nullptr) wxDCFactory::Set(new CEffectDCFactory());
    CEffectDCFactory::Armed() = true;
    return bitmap;
}

// What each kind of effect context hands to its wxWidgets base.
wxDCImpl* EffectBase(wxDC* owner, wxMemoryDC& target) {
    return new CEffectDCImpl(owner, target);
}

wxDCImpl* EffectBase(wxDC* owner, wxWindow* window) {
    return new CEffectDCImpl(owner, std::unique_ptr<wxDC>(new wxPaintDC(window)));
}

wxBitmap& EffectBase(wxDC*, wxBitmap& bitmap) {
    return ArmBitmapEffects(bitmap);
}

IEffectDC* AsEffectDC(wxMemoryDC& dc) {
    return dynamic_cast<IEffectDC*>(&dc);
}

IEffectDC* AsEffectDC(wxBitmap&) {
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------ shells

template <class DC, class Arg>
TEffectDCBase<DC, Arg>::TEffectDCBase(Arg arg)
    : DC(EffectBase(this, arg)), m_bContrastOutline(Effects().m_contrastOutline),
      m_contrastColour(Effects().m_contrastColour) {}

template <class DC, class Arg> TEffectDCBase<DC, Arg>::~TEffectDCBase() = default;

template <class DC, class Arg> CEffectDCImpl& TEffectDCBase<DC, Arg>::Effects() const {
    return *static_cast<CEffectDCImpl*>(const_cast<wxDCImpl*>(this->GetImpl()));
}

template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetFixedBrush(wxBrush const* brush) {
    Effects().SetFixedBrush(brush);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetFixedPen(wxPen const* pen) {
    Effects().SetFixedPen(pen);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetAlphaMode(bool on) {
    Effects().SetAlphaMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetAlphaMode() {
    return Effects().GetAlphaMode();
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::HasFixedBrush() {
    return Effects().HasFixedBrush();
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::HasFixedPen() {
    return Effects().HasFixedPen();
}
template <class DC, class Arg> wxBrush const* TEffectDCBase<DC, Arg>::GetFixedBrush() const {
    return Effects().GetFixedBrush();
}
template <class DC, class Arg> wxPen const* TEffectDCBase<DC, Arg>::GetFixedPen() const {
    return Effects().GetFixedPen();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetGdiPlusMode(bool on) {
    Effects().SetGdiPlusMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetGdiPlusMode() {
    return Effects().GetGdiPlusMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetGreyscaleMode(bool on) {
    Effects().SetGreyscaleMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetGreyscaleMode() {
    return Effects().GetGreyscaleMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetResolution(int ppi) {
    Effects().SetResolution(ppi);
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleMode(bool on) {
    Effects().SetCircleMode(on);
}
template <class DC, class Arg> bool TEffectDCBase<DC, Arg>::GetCircleMode() {
    return Effects().GetCircleMode();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleAngle(double radians) {
    Effects().SetCircleAngle(radians);
}
template <class DC, class Arg> double TEffectDCBase<DC, Arg>::GetCircleAngle() {
    return Effects().GetCircleAngle();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleRadius(double radius) {
    Effects().SetCircleRadius(radius);
}
template <class DC, class Arg> double TEffectDCBase<DC, Arg>::GetCircleRadius() {
    return Effects().GetCircleRadius();
}
template <class DC, class Arg> void TEffectDCBase<DC, Arg>::SetCircleCenter(SPoint const& centre) {
    Effects().SetCircleCenter(centre);
}
template <class DC, class Arg> SPoint TEffectDCBase<DC, Arg>::GetCircleCenter() {
    return Effects().GetCircleCenter();
}
template <class DC, class Arg>
void TEffectDCBase<DC, Arg>::DrawCircleText(wxString const& text, wxPoint centre, double radius, double angle) {
    Effects().DoDrawCircleText(text, centre, radius, angle, 0);
}
template <class DC, class Arg>
void TEffectDCBase<DC, Arg>::DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                                              wxColour const& outlineColour) {
    Effects().DrawShadowedText(text, x, y, textColour, outlineColour);
}
template <class DC, class Arg>
SCircleTextResult TEffectDCBase<DC, Arg>::DoDrawCircleText(wxString const& text, wxPoint centre, double radius,
                                                           double angle, double ringAngle) {
    return Effects().DoDrawCircleText(text, centre, radius, angle, ringAngle);
}

template <class DC, class Arg> int TEffectDCBase<DC, Arg>::DrawFormattedText(wxString const& text, int x, int y) {
    static wxString const open = "font[";
    int s = text.Find(open);
    int e = s == wxNOT_FOUND ? wxNOT_FOUND : CloseOf(text, s);
    if (s == wxNOT_FOUND || e == wxNOT_FOUND) {
        wxCoord w = 0;
        wxCoord h = 0;
        this->GetTextExtent(text, &w, &h);
        this->DrawText(text, x, y);
        return w;
    }
    wxString rest = text;
    int total = 0;
    while (!rest.empty() && s != wxNOT_FOUND && e != wxNOT_FOUND) {
        if (s > 0) {
            wxString part = rest.Left(static_cast<size_t>(s));
            wxCoord w = 0;
            wxCoord h = 0;
            this->GetTextExtent(part, &w, &h);
            this->DrawText(part, x, y);
            x += w;
            total += w;
        }
        wxString command = rest.Mid(static_cast<size_t>(s) + 5, static_cast<size_t>(e - s - 5));
        wxFontWeight weight = wxFONTWEIGHT_INVALID;
        if (command.IsSameAs("BOLD", false) || command.IsSameAs("LIGHT", false)) weight = wxFONTWEIGHT_BOLD;
        else if (command.IsSameAs("NORMAL", false)) weight = wxFONTWEIGHT_NORMAL;
        if (weight != wxFONTWEIGHT_INVALID) {
            wxFont font = this->GetFont();
            if (font.IsOk()) {
                font.SetWeight(weight);
                this->SetFont(font);
            }
        }
        rest = rest.Mid(static_cast<size_t>(e) + 1);
        s = rest.Find(open);
        if (s != wxNOT_FOUND) e = CloseOf(rest, s);
    }
    if (!rest.empty()) {
        wxCoord w = 0;
        wxCoord h = 0;
        this->GetTextExtent(rest, &w, &h);
        this->DrawText(rest, x, y);
        total += w;
    }
    return total;
}

template <class DC, class Arg> void TEffectDCBase<DC, Arg>::DrawEffectText(wxString const& text, int x, int y) {
    static wxString const open = "img[";
    int s = text.Find(open);
    int e = s == wxNOT_FOUND ? wxNOT_FOUND : CloseOf(text, s);
    if (s == wxNOT_FOUND || e == wxNOT_FOUND) {
        DrawFormattedText(text, x, y);
        return;
    }
    wxCoord w = 0;
    wxCoord h = 0;
    this->GetTextExtent(text, &w, &h);
    int const half = h / 2;
    wxString rest = text;
    while (!rest.empty() && s != wxNOT_FOUND && e != wxNOT_FOUND) {
        if (s > 0) x += DrawFormattedText(rest.Left(static_cast<size_t>(s)), x, y);
        wxString name = rest.Mid(static_cast<size_t>(s) + 4, static_cast<size_t>(e - s - 4));
        if (!name.empty()) {
            if (wxBitmap* bitmap = CSkinManager::getGlobalInstance()->GetBitmap(name, true)) {
                this->DrawBitmap(*bitmap, x, y + half - bitmap->GetHeight() / 2, true);
                x += bitmap->GetWidth();
            }
        }
        rest = rest.Mid(static_cast<size_t>(e) + 1);
        s = rest.Find(open);
        if (s != wxNOT_FOUND) e = CloseOf(rest, s);
    }
    if (!rest.empty()) DrawFormattedText(rest, x, y);
}

template <class DC, class Arg> TEffectDC<DC, Arg>::TEffectDC(Arg arg) : TEffectDCBase<DC, Arg>(arg) {
    if (IEffectDC* source = AsEffectDC(arg)) this->Effects().TakeOver(*source);
}

template <class DC, class Arg> TEffectDC<DC, Arg>::~TEffectDC() = default;

template class TEffectDCBase<wxDC, wxMemoryDC&>;
template class TEffectDCBase<wxPaintDC, wxWindow*>;
template class TEffectDCBase<wxMemoryDC, wxBitmap&>;
template class TEffectDC<wxDC, wxMemoryDC&>;
template class TEffectDC<wxMemoryDC, wxBitmap&>;

// ------------------------------------------------------------------ graphics context

namespace {

CGraphicsBitmapCache*& ActiveBitmapCache() {
    static CGraphicsBitmapCache* active = nullptr;
    return active;
}

} // namespace

CGraphicsBitmapCache::CGraphicsBitmapCache() = default;

CGraphicsBitmapCache::~CGraphicsBitmapCache() = default;

CGraphicsBitmapCache::CScope::CScope(CGraphicsBitmapCache& cache) : m_previous(ActiveBitmapCache()) {
    ActiveBitmapCache() = &cache;
}

CGraphicsBitmapCache::CScope::~CScope() {
    ActiveBitmapCache() = m_previous;
}

CGraphicsBitmapCache* CGraphicsBitmapCache::Active() {
    return ActiveBitmapCache();
}

wxGraphicsBitmap CGraphicsBitmapCache::Get(wxGraphicsContext& context, wxBitmap const& bitmap) {
    wxGraphicsRenderer* const renderer = context.GetRenderer();
    // The entry holds the bitmap, so its data cannot be another's meanwhile.
    for (SEntry const& entry : m_entries)
        if (entry.renderer == renderer && entry.bitmap.IsSameAs(bitmap)) return entry.converted;
    m_entries.push_back(SEntry{bitmap, renderer, context.CreateBitmap(bitmap)});
    return m_entries.back().converted;
}

TEffectGraphicsContext::TEffectGraphicsContext(TEffectDC<wxDC, wxMemoryDC&>* dc)
    : m_bAlphaMode(false), m_context(dc != nullptr ? dc->GetGraphicsContext() : nullptr) {}

TEffectGraphicsContext::~TEffectGraphicsContext() = default;

void TEffectGraphicsContext::DrawBitmap(wxBitmap const& bitmap, double x, double y, double width, double height) {
    if (m_context == nullptr || !bitmap.IsOk()) return;
    if (!m_bAlphaMode) {
        if (CGraphicsBitmapCache* cache = CGraphicsBitmapCache::Active())
            m_context->DrawBitmap(cache->Get(*m_context, bitmap), x, y, width, height);
        else
            m_context->DrawBitmap(bitmap, x, y, width, height);
        return;
    }
    wxImage source = bitmap.ConvertToImage();
    int w = source.GetWidth();
    int h = source.GetHeight();
    wxImage coverage(w, h, false);
    if (source.HasAlpha()) {
        coverage.SetAlpha();
        std::fill(coverage.GetData(), coverage.GetData() + 3 * w * h, 255);
        std::copy(source.GetAlpha(), source.GetAlpha() + w * h, coverage.GetAlpha());
    } else {
        bool masked = source.HasMask();
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                unsigned char v = masked && source.IsTransparent(px, py, 128) ? 0 : 255;
                coverage.SetRGB(px, py, v, v, v);
            }
        }
    }
    m_context->DrawBitmap(wxBitmap(coverage), x, y, width, height);
}

wxGraphicsMatrix TEffectGraphicsContext::CreateMatrix(double a, double b, double c, double d, double tx,
                                                      double ty) const {
    if (m_context == nullptr) return wxGraphicsMatrix();
    return m_context->CreateMatrix(a, b, c, d, tx, ty);
}

wxGraphicsMatrix TEffectGraphicsContext::GetTransform() const {
    if (m_context == nullptr) return wxGraphicsMatrix();
    return m_context->GetTransform();
}

void TEffectGraphicsContext::SetTransform(wxGraphicsMatrix const& matrix) {
    if (m_context != nullptr && !matrix.IsNull()) m_context->SetTransform(matrix);
}

void* TEffectGraphicsContext::GetNativeContext() {
    return m_context != nullptr ? m_context->GetNativeContext() : nullptr;
}

} // namespace graphics
