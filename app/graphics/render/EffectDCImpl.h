// The class behind every effect context, shared by the effect contexts' own
// source files only.
#ifndef GRAPHICS_RENDER_EFFECTDCIMPL_H
#define GRAPHICS_RENDER_EFFECTDCIMPL_H

#include <memory>

#include "graphics/render/EffectDC.h"

namespace graphics {

// What the alpha mode draws with; the first contrast colour.
extern wxColour const OpaqueWhite;

// The drawing side of every effect context: applies the effects and hands
// everything to a plain wxDCImpl (the real one), which keeps all drawing state.
// The real one is never an effect context itself: an effect context over
// another works on that one's real context and applies its own effects once.
class CEffectDCImpl : public wxDCImpl {
public:
    // Over another context, borrowed: the graphics state that they share
    // (transform, clip) is put back at the end.
    CEffectDCImpl(wxDC* owner, wxDC& target);
    // Over a context of its own.
    CEffectDCImpl(wxDC* owner, std::unique_ptr<wxDC> inner);
    // Puts the saved graphics state back and sets the tools again when the context is borrowed. An
    // owned inner context is destroyed after that, with the members.
    ~CEffectDCImpl() override;
    // A copy would pop the same saved graphics state a second time.
    CEffectDCImpl(CEffectDCImpl const&) = delete;
    CEffectDCImpl& operator=(CEffectDCImpl const&) = delete;

    // Looks through an effect context to the context it draws on. The result is borrowed and must
    // not outlive the given one.
    static wxDCImpl* RealImplOf(wxDC& dc);

    // ---------------------------------------------------------- effect state

    void SetFixedBrush(wxBrush const* brush);
    // While fixed, SetPen ignores what painters ask for; null lets their requests through again
    // from the next one on.
    void SetFixedPen(wxPen const* pen);
    bool HasFixedBrush() const { return m_fixedBrush; }
    bool HasFixedPen() const { return m_fixedPen; }
    // Points at the real context's current brush, not at a copy, and is never null. Whether it is
    // fixed has to be asked of HasFixedBrush, and a caller that wants to keep it across a brush
    // change has to copy it.
    wxBrush const* GetFixedBrush() const { return &m_real->GetBrush(); }
    wxPen const* GetFixedPen() const { return &m_real->GetPen(); }

    // Switching off does not bring the earlier colours back; the white tools stay until others are
    // set.
    void SetAlphaMode(bool on);
    bool GetAlphaMode() const { return m_alphaMode; }

    // Takes the current font as the one to compare with, so it has to be called again if the font
    // is changed behind this class.
    void SetGdiPlusMode(bool on);
    bool GetGdiPlusMode() const { return m_gdiPlusMode; }
    // Just the flag: the tools in force keep their colours, and while alpha mode is on the flag
    // has no influence.
    void SetGreyscaleMode(bool on) { m_greyscaleMode = on; }
    bool GetGreyscaleMode() const { return m_greyscaleMode; }
    // Changes only what GetResolution answers. No drawing or measuring here uses it.
    void SetResolution(int ppi) { m_resolution = ppi; }
    void SetCircleMode(bool on);
    bool GetCircleMode() const { return m_circleMode; }
    // Each run of circle text moves this on, so the getter tells where the last one stopped.
    void SetCircleAngle(double radians) { m_circleAngle = radians; }
    double GetCircleAngle() const { return m_circleAngle; }
    // Shrinks by a character height whenever a ring fills up. A value below the minimum makes the
    // next run overflow without drawing.
    void SetCircleRadius(double radius) { m_circleRadius = radius; }
    double GetCircleRadius() const { return m_circleRadius; }
    // Converted to whole device coordinates only when text is drawn.
    void SetCircleCenter(SPoint const& centre) { m_circleCenter = centre; }
    SPoint GetCircleCenter() const { return m_circleCenter; }

    // What TEffectDC takes over from an effect context it is made from. Its
    // fixed tools are read first: the two may share their drawing state.
    void TakeOver(IEffectDC& source);

    // Takes the state as arguments and returns the new one without touching the circle fields;
    // DoDrawText is what stores it.
    SCircleTextResult DoDrawCircleText(wxString const& text, wxPoint centre, double radius, double angle,
                                       double ringAngle);

    // Leaves the text colour set to the given one, as converted by the modes, and not to what it
    // was before.
    void DrawShadowedText(wxString const& text, int x, int y, wxColour const& textColour,
                          wxColour const& outlineColour);

    // Read at each text drawing, so a change acts on the next one.
    bool m_contrastOutline = false;
    // Copied from a global of another source file, so no effect context may be constructed before
    // that global is initialised.
    wxColour m_contrastColour = OpaqueWhite;

    // ---------------------------------------------------------- with effects

    void SetFont(wxFont const& font) override;
    // The request is dropped while the pen is fixed; otherwise alpha or greyscale mode makes a new
    // pen from it.
    void SetPen(wxPen const& pen) override;
    void SetBrush(wxBrush const& brush) override;
    // Has no fixed counterpart, so the colour always changes.
    void SetTextForeground(wxColour const& colour) override;
    // In alpha mode this may leave a white pen and brush behind, for a bitmap without alpha or
    // mask.
    void DoDrawBitmap(wxBitmap const& bitmap, wxCoord x, wxCoord y, bool useMask) override;
    // In circle mode the position is ignored and the circle state moves on.
    void DoDrawText(wxString const& text, wxCoord x, wxCoord y) override;
    // The real context's DrawText; it measures what it draws, through the
    // cache when one is in use.
    void RealDrawText(wxString const& text, wxCoord x, wxCoord y);
    // ---------------------------------------------------------- forwarded

    bool IsOk() const override { return m_real->IsOk(); }
    // The base class has drawing state of its own that is not kept up here. A virtual left out of
    // this section would work on that state instead of the real context's.
    bool CanDrawBitmap() const override { return m_real->CanDrawBitmap(); }
    bool CanGetTextExtent() const override { return m_real->CanGetTextExtent(); }
    void* GetCairoContext() const override { return m_real->GetCairoContext(); }
    void* GetHandle() const override { return m_real->GetHandle(); }
    void DoGetSize(int* width, int* height) const override { m_real->DoGetSize(width, height); }
    void DoGetSizeMM(int* width, int* height) const override { m_real->DoGetSizeMM(width, height); }
    int GetDepth() const override { return m_real->GetDepth(); }
    // Stays the real context's even when a resolution is set, since fonts are measured by it.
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
    // Both boxes grow: the real context's, and the one in this object, from which the base class
    // answers for the extremes drawn so far.
    void CalcBoundingBox(wxCoord x, wxCoord y) override {
        m_real->CalcBoundingBox(x, y);
        wxDCImpl::CalcBoundingBox(x, y);
    }
    wxFont const& GetFont() const override { return m_real->GetFont(); }
    // The pen after conversion. Setting it again in the same mode gives the same colour.
    wxPen const& GetPen() const override { return m_real->GetPen(); }
    wxBrush const& GetBrush() const override { return m_real->GetBrush(); }
    // Not subject to the effects: Clear fills with this brush as it was given, in alpha and
    // greyscale mode too.
    void SetBackground(wxBrush const& brush) override { m_real->SetBackground(brush); }
    wxBrush const& GetBackground() const override { return m_real->GetBackground(); }
    // Also decides about the contrast outline, which a transparent mode makes possible whatever
    // the brush.
    void SetBackgroundMode(int mode) override { m_real->SetBackgroundMode(mode); }
    int GetBackgroundMode() const override { return m_real->GetBackgroundMode(); }
    wxColour const& GetTextForeground() const override { return m_real->GetTextForeground(); }
    // Passed on unconverted, unlike the text colour.
    void SetTextBackground(wxColour const& colour) override { m_real->SetTextBackground(colour); }
    wxColour const& GetTextBackground() const override { return m_real->GetTextBackground(); }
#if wxUSE_PALETTE
    void SetPalette(wxPalette const& palette) override { m_real->SetPalette(palette); }
#endif
    // What the real context takes from the window goes through its own setters, past the modes and
    // the fixed tools.
    void InheritAttributes(wxWindow* window) override { m_real->InheritAttributes(window); }
    void SetLogicalFunction(wxRasterOperationMode function) override { m_real->SetLogicalFunction(function); }
    wxRasterOperationMode GetLogicalFunction() const override { return m_real->GetLogicalFunction(); }
    // Measured once per font and transform: a rich text asks for every line.
    wxCoord GetCharHeight() const override { return CharMetrics().height; }
    // Shares one measurement with GetCharHeight.
    wxCoord GetCharWidth() const override { return CharMetrics().width; }
    void DoGetFontMetrics(int* height, int* ascent, int* descent, int* internalLeading, int* externalLeading,
                          int* averageWidth) const override {
        m_real->DoGetFontMetrics(height, ascent, descent, internalLeading, externalLeading, averageWidth);
    }
    // A null font means the one in force. The result comes from the measure cache while one is
    // active.
    void DoGetTextExtent(wxString const& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, wxFont const* font) const override;
    // The real context measures the lines by itself, without the measure cache that single lines
    // use.
    void GetMultiLineTextExtent(wxString const& string, wxCoord* width, wxCoord* height, wxCoord* heightLine,
                                wxFont const* font) const override {
        m_real->GetMultiLineTextExtent(string, width, height, heightLine, font);
    }
    bool DoGetPartialTextExtents(wxString const& text, wxArrayInt& widths) const override;
    void Clear() override { m_real->Clear(); }
    // The clip lives in the real context, so a borrowed target is clipped as well while this
    // object exists.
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
    // Once the new scale reaches the graphics context's transform, CharMetrics no longer matches
    // and measures again.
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
    // The colour is one to look for, not to paint with, so it needs no conversion. The fill takes
    // the brush in force.
    bool DoFloodFill(wxCoord x, wxCoord y, wxColour const& colour, wxFloodFillStyle style) override {
        return m_real->DoFloodFill(x, y, colour, style);
    }
    // The colours come with the call and not through a setter, so no mode converts them.
    void DoGradientFillLinear(wxRect const& rect, wxColour const& initial, wxColour const& dest,
                              wxDirection direction) override {
        m_real->DoGradientFillLinear(rect, initial, dest, direction);
    }
    void DoGradientFillConcentric(wxRect const& rect, wxColour const& initial, wxColour const& dest,
                                  wxPoint const& centre) override {
        m_real->DoGradientFillConcentric(rect, initial, dest, centre);
    }
    bool DoGetPixel(wxCoord x, wxCoord y, wxColour* colour) const override { return m_real->DoGetPixel(x, y, colour); }
    // Shapes need no effect of their own: they are drawn with the pen and brush in force, which
    // were converted when they were set.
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
    // Icons are passed on unchanged in alpha mode too; only bitmaps are turned into coverage.
    void DoDrawIcon(wxIcon const& icon, wxCoord x, wxCoord y) override { m_real->DoDrawIcon(icon, x, y); }
    // Takes the text colour in force, but neither circle mode nor the contrast outline applies.
    void DoDrawRotatedText(wxString const& text, wxCoord x, wxCoord y, double angle) override {
        m_real->DoDrawRotatedText(text, x, y, angle);
    }
    // Pixels are copied as they are, without any effect.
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
    // Lines through points; the private overload that takes a string draws lines of text.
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
    // With 600 set this answers 600, whatever GetPPI says; with 0 or -1 the real context answers.
    int GetResolution() const override { return m_resolution > 0 ? m_resolution : m_real->GetResolution(); }
    wxGraphicsContext* GetGraphicsContext() const override { return m_real->GetGraphicsContext(); }
    // After a replacement the destructor no longer restores the state saved on the earlier
    // graphics context.
    void SetGraphicsContext(wxGraphicsContext* context) override { m_real->SetGraphicsContext(context); }

private:
    // The base class answers GetWindow from this object, so the window is copied. Needs m_real to
    // be set.
    void Init() { SetWindow(m_real->GetWindow()); }

    static wxString Description(wxFont const& font) { return font.IsOk() ? font.GetNativeFontInfoDesc() : wxString(); }

    // Uses the effect setters, so fixed tools are left alone.
    void SetWhite();

    // True when the text has the contrast colour and the brush or background would not set it off.
    bool NeedsContrastOutline() const;

    // The text's lines one below the other, empty ones skipped.
    void DrawLines(wxString const& text, int x, int y);

    struct SCharMetrics {
        // Held, so that its data cannot become another font's meanwhile.
        wxFont font;
        // All zeros match no usable transform, and the invalid font beside them rules out a match
        // before the first measurement.
        double transform[6] = {0, 0, 0, 0, 0, 0};
        wxCoord height = 0;
        wxCoord width = 0;
    };

    // The real context's character size for its font under its transform
    // (text is measured at the size it is drawn).
    SCharMetrics const& CharMetrics() const;

    // Declared before m_real, because members are initialised in this order and the second
    // constructor finds the real context through this one.
    std::unique_ptr<wxDC> m_inner;
    // Borrowed: from the target, which must outlive this object, or from m_inner.
    wxDCImpl* m_real;
    // Mutable so that the const size getters can refresh it.
    mutable SCharMetrics m_charMetrics;
    // Valid only in the mode set by SetGdiPlusMode; holding it keeps its data alive, so the
    // comparison cannot meet another font in its place.
    wxFont m_lastFont;
    // The graphics context whose state was pushed; null when there was none or the context is
    // owned. Compared before it is used, as it may have been replaced.
    wxGraphicsContext* m_savedContext = nullptr;
    // Device pixels per inch when set (above 0); else the real context's.
    int m_resolution = -1;

    bool m_alphaMode = false;
    bool m_greyscaleMode = false;
    bool m_fixedPen = false;
    bool m_fixedBrush = false;
    bool m_circleMode = false;
    bool m_gdiPlusMode = false;
    // Set when a run found no room; stops further circle text.
    bool m_circleOverflow = false;
    double m_circleAngle = 0;
    double m_circleRadius = 0;
    // How far the current ring is filled, apart from the angle, since text may start anywhere on
    // the circle. Slightly negative after a change of ring.
    double m_circleRingAngle = 0;
    SPoint m_circleCenter;
    // Compared when the font object differs, so that equal fonts made separately are recognised.
    wxString m_lastFontDesc;
};

} // namespace graphics

#endif
