// Drawing on a wxWidgets device context: the base of the back-end's drawing
// surfaces. For the wxWidgets back-end only.
#ifndef ZUVO_GUI_WX_DCDRAWBASE_H
#define ZUVO_GUI_WX_DCDRAWBASE_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"

class wxDC;
class wxGraphicsContext;
class wxWindow;

namespace zuvo {
namespace gui {
namespace wx {

// A surface that draws on a device context.
class ZUVO_API IWXDCDraw : public virtual IDraw {
public:
    // Null before the surface is bound.
    virtual wxDC* getWxDC() = 0;
};

// The toolkit's surface over a wxDC, bound once by init from the constructor of
// a derived surface.
//
// The colour becomes the context's pen, brush and text colours at the alpha of
// the current opacity (255 x base opacity x opacity, truncated); an opacity
// change reaches them with the next setColor. At alpha 0 nothing is drawn at
// all. Points, lines and rectangles are drawn without anti-aliasing, one
// device pixel per user pixel; ovals are anti-aliased and stay inside their
// rectangle. Images go through the context's graphics context, converted once
// to a CWXBitmap kept as the image's native image.
//
// Each primitive asks beginOpaqueDCDraw with its bounding rectangle: true
// draws on the context and then calls endOpaqueDCDraw, false hands the
// primitive to its alpha variant instead (the base's variants throw
// CMethodNotImplementedError; its beginOpaqueDCDraw always answers true).
//
// Clipping: the clip stack's first entry is the context's clipping box when
// bound and is never popped; every new top is applied to the context, so
// getClipRect (the context's clipping box) answers it. The stack keeps device
// coordinates, so a pop or restore after an origin move clips the same pixels
// as the push did. Used on the GUI thread only.
class ZUVO_API CDCDrawBase : public CObject, public virtual IWXDCDraw {
public:
    // What saveState hands out; the clip rectangles are in device coordinates,
    // the base entry first.
    class ZUVO_API IDCDrawBaseState : public virtual IDrawState {
    public:
        virtual CColor const& getColor() const = 0;
        virtual double getBaseOpacity() const = 0;
        virtual double getOpacity() const = 0;
        virtual PT<IFont> getFont() const = 0;
        virtual CPoint const& getOrigin() const = 0;
        virtual TSimpleArray<CRect> const& getClipRects() const = 0;
    };

    // An unchangeable snapshot; it may be restored any number of times, by any
    // surface of this family.
    class ZUVO_API CDCDrawBaseState : public CObject, public virtual IDCDrawBaseState {
    public:
        CDCDrawBaseState(CColor const& color, double baseOpacity, double opacity, IFont* font, CPoint const& origin,
                         TSimpleArray<CRect> const& clipRects);
        ~CDCDrawBaseState() override;
        CDCDrawBaseState(CDCDrawBaseState const&) = delete;
        CDCDrawBaseState& operator=(CDCDrawBaseState const&) = delete;

        CColor const& getColor() const override;
        double getBaseOpacity() const override;
        double getOpacity() const override;
        PT<IFont> getFont() const override;
        CPoint const& getOrigin() const override;
        TSimpleArray<CRect> const& getClipRects() const override;

    private:
        CColor m_color;
        double m_baseOpacity;
        double m_opacity;
        P<IFont> m_font;
        CPoint m_origin;
        TSimpleArray<CRect> m_clipRects;
    };

    // Unbound: nothing may be drawn before init.
    CDCDrawBase();
    // Deletes the device context when the surface owns it.
    ~CDCDrawBase() override;
    CDCDrawBase(CDCDrawBase const&) = delete;
    CDCDrawBase& operator=(CDCDrawBase const&) = delete;

    void setColor(CColor const& color) override;
    // Red, green and blue of the context's brush.
    CColor getColor() const override;
    void setOpacity(double opacity) override;
    double getOpacity() const override;
    void changeBaseOpacity(double factor) override;
    // Throws CCastError for a font that does not offer IWXFont, changing
    // nothing; null sets the stock normal font.
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    void moveOrigin(CPoint const& delta) override;
    void pushClipRect(CRect const& rect) override;
    void popClipRect() override;
    void replaceTopClipRect(CRect const& rect) override;
    CRect getClipRect() const override;
    PT<IDrawState> saveState() override;
    // Throws CCastError for a state of another kind, restoring nothing. The
    // colour comes back at the alpha current before the call.
    void restoreState(IDrawState& state) override;
    int getTextWidth(String const& text) override;
    // Measured as one line in the current font, at any opacity.
    CSize getTextSize(String const& text) override;
    void drawPoint(CPoint const& point) override;
    // Both end points included.
    void drawLine(CPoint const& from, CPoint const& to) override;
    // The one-pixel outline; the inside is left as it is.
    void drawRect(CRect const& rect) override;
    void fillRect(CRect const& rect) override;
    void drawOval(CRect const& rect, int lineWidth) override;
    void fillOval(CRect const& rect) override;
    void drawText(CPoint const& point, String const& text) override;
    // The text's top-left corner at the rectangle's corner plus the free width
    // and height times the factors (truncated); clipped to the rectangle when
    // asked, the clip stack as before also when drawing throws.
    void drawTextIntoRect(CRect const& rect, String const& text, double horzAlign, double vertAlign,
                          bool clip) override;
    // A source of the bitmap's full size is the whole bitmap wherever it
    // starts; any other source is cut to the image, moving the destination by
    // what was cut at its left and top.
    void drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source = nil) override;
    void drawImageScaled(CRect const& dest, IImage const& image, TConstOptArg<CRect> source = nil) override;
    // Throws CCastError for an icon that does not offer IWXIcon.
    void drawIcon(CPoint const& point, IIcon const& icon) override;
    void flush() override;
    wxDC* getWxDC() override;

protected:
    // Binds the surface to the context (not null: CInvalidArgError); with
    // ownsDC the surface deletes it. The base clip entry is the context's
    // clipping box, or its whole size when the box is empty.
    virtual void init(wxDC* dc, wxWindow* window, bool ownsDC);
    virtual void drawPointAlpha(CPoint const& point);
    virtual void drawLineAlpha(CPoint const& from, CPoint const& to);
    virtual void drawRectAlpha(CRect const& rect);
    virtual void fillRectAlpha(CRect const& rect);
    virtual void drawOvalAlpha(CRect const& rect);
    virtual void fillOvalAlpha(CRect const& rect);
    virtual void drawTextAlpha(CPoint const& point, String const& text);
    virtual void setAbsoluteOpacity(double absolute);
    // Called with every new top of the clip stack, in user coordinates.
    virtual void setClipRect(CRect const& rect);
    virtual bool beginOpaqueDCDraw(CRect const& bounds);
    virtual void endOpaqueDCDraw(CRect const& bounds);

    void drawImageInt(CRect const& rect, IImage const& image, bool scaled, TConstOptArg<CRect> part);

    double getBaseOpacity() const { return m_baseOpacity; }
    double getAbsoluteOpacity() const { return m_absoluteOpacity; }
    int getAlphaValue() const { return m_alpha; }
    CPoint const& getOrigin() const { return m_origin; }
    // The clip stack's first entry; (0, 0, 0, 0) before init.
    CRect getBaseClipRect() const;
    // Between user and device coordinates at the present origin; an empty
    // rectangle stays (0, 0, 0, 0).
    CRect toUser(CRect const& device) const;
    CRect toDevice(CRect const& user) const;

private:
    void fillOnDC(CRect const& rect);
    void drawOvalOnDC(CRect const& rect, bool filled);

    wxDC* m_dc;
    wxGraphicsContext* m_gc;
    wxWindow* m_window;
    bool m_ownsDC;
    double m_baseOpacity;
    double m_opacity;
    double m_absoluteOpacity;
    int m_alpha;
    CPoint m_origin;
    P<IFont> m_font;
    TSimpleArray<CRect> m_clipStack;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
