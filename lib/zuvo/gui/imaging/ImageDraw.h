// A drawing surface over an RGBA image in memory.
#ifndef ZUVO_GUI_IMAGEDRAW_H
#define ZUVO_GUI_IMAGEDRAW_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/drawing/Draw.h"

namespace zuvo {
namespace gui {

class IRGBAImage;

// Paints images into a new image of its size in 32-bit pixels whose bytes are
// blue, green, red, alpha; the image starts opaque black. Images are scanned
// in that format (scaled on the way when asked), cut to the clip and blended
// with the current opacity; source rectangles are first cut to the image's
// bounds. Shapes, text, icons and saved states leave the image as it is: the
// text measures -1, saveState answers null and restoreState ignores its
// argument. The font is only held. One thread at a time.
class ZUVO_API CImageDraw : public CObject, public virtual IImageDraw {
public:
    // Throws CInvalidArgError for a negative size.
    explicit CImageDraw(CSize const& size);
    ~CImageDraw() override;
    CImageDraw(CImageDraw const&) = delete;
    CImageDraw& operator=(CImageDraw const&) = delete;

    P<IImage> getImage() const override;
    // Cut to the image and the clip; the destination moves by what was cut at
    // the left and top of the source.
    void drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source = nil) override;
    // The source, cut to the image, scaled to the whole destination; clipping
    // only picks which of the scaled pixels are blended. A source of the
    // destination's size is drawn unscaled.
    void drawImageScaled(CRect const& dest, IImage const& image, TConstOptArg<CRect> source = nil) override;

    void setColor(CColor const& color) override;
    CColor getColor() const override;
    void setOpacity(double opacity) override;
    double getOpacity() const override;
    void changeBaseOpacity(double factor) override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    void moveOrigin(CPoint const& offset) override;
    void pushClipRect(CRect const& rect) override;
    void popClipRect() override;
    // Narrows the entry below the top, not the replaced one.
    void replaceTopClipRect(CRect const& rect) override;
    CRect getClipRect() const override;
    PT<IDrawState> saveState() override;
    void restoreState(IDrawState& state) override;
    int getTextWidth(String const& text) override;
    CSize getTextSize(String const& text) override;
    void drawPoint(CPoint const& point) override;
    void drawLine(CPoint const& from, CPoint const& to) override;
    void drawRect(CRect const& rect) override;
    void fillRect(CRect const& rect) override;
    void drawOval(CRect const& rect, int lineWidth) override;
    void fillOval(CRect const& rect) override;
    void drawText(CPoint const& point, String const& text) override;
    void drawTextIntoRect(CRect const& rect, String const& text, double horzAlign, double vertAlign,
                          bool clip) override;
    void drawIcon(CPoint const& point, IIcon const& icon) override;
    void flush() override;

    // The target image, for direct access to its pixels; it outlives the
    // surface while anyone holds it.
    PT<IRGBAImage> getRGBAImage();
    PCT<IRGBAImage> getRGBAImage() const;

    // The current clip in device coordinates, the clip stack untouched.
    virtual void setClipRect(CRect const& rect);
    // The factor images are blended with; limits nothing itself.
    virtual void setAbsoluteOpacity(double opacity);

private:
    P<IRGBAImage> m_image;
    P<IFont> m_font;
    CPoint m_origin;
    CSize m_size;
    double m_absoluteOpacity;
    // 255 x the absolute opacity; nothing is drawn at 0.
    int m_opacityByte;
    double m_baseOpacity;
    double m_relativeOpacity;
    CColor m_color;
    // Device rectangles; the base entry, the whole image, is never popped.
    CRect m_clip;
    TSimpleArray<CRect> m_clipStack;
};

} // namespace gui
} // namespace zuvo

#endif
