// The drawing surface of the toolkit: a colour, an opacity, a font, a movable
// origin and a stack of clip rectangles on which points, lines, rectangles,
// ovals, text, icons and images are drawn. Coordinates are user coordinates: a
// device pixel is the user coordinate plus the origin.
#ifndef ZUVO_GUI_DRAW_H
#define ZUVO_GUI_DRAW_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"

namespace zuvo {

class String;

namespace gui {

class CColor;
class IFont;
class IIcon;
class IImage;

// What saveState took of a surface: colour, opacity, font, origin and the
// clip stack; restoreState puts all of it back.
class ZUVO_API IDrawState : public virtual IBase {};

class ZUVO_API IDraw : public virtual IBase {
public:
    virtual void setColor(CColor const& color) = 0;
    virtual CColor getColor() const = 0;
    // Opacity is base opacity x relative opacity, each held to 0 ... 1:
    // setOpacity sets the relative part, changeBaseOpacity multiplies the base
    // part, getOpacity answers the relative part.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() const = 0;
    virtual void changeBaseOpacity(double factor) = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() const = 0;
    // Adds the offset to the origin.
    virtual void moveOrigin(CPoint const& offset) = 0;
    // The clip becomes the given rectangle cut to the current clip and is
    // pushed on the clip stack.
    virtual void pushClipRect(CRect const& rect) = 0;
    // Back to the clip below the top; the surface's base clip is never popped.
    virtual void popClipRect() = 0;
    // The top clip becomes the given rectangle cut to the clip below it; a
    // push when nothing was pushed.
    virtual void replaceTopClipRect(CRect const& rect) = 0;
    // The current clip rectangle.
    virtual CRect getClipRect() const = 0;
    virtual PT<IDrawState> saveState() = 0;
    virtual void restoreState(IDrawState& state) = 0;
    virtual int getTextWidth(String const& text) = 0;
    // The text's extent in the current font.
    virtual CSize getTextSize(String const& text) = 0;
    virtual void drawPoint(CPoint const& point) = 0;
    virtual void drawLine(CPoint const& from, CPoint const& to) = 0;
    virtual void drawRect(CRect const& rect) = 0;
    // Fills the rectangle in the current colour.
    virtual void fillRect(CRect const& rect) = 0;
    virtual void drawOval(CRect const& rect, int lineWidth) = 0;
    virtual void fillOval(CRect const& rect) = 0;
    // The text with its top-left corner at the point.
    virtual void drawText(CPoint const& point, String const& text) = 0;
    // The text placed in the rectangle by fractions of the free width and
    // height (0 left or top, 1 right or bottom), clipped to it when asked.
    virtual void drawTextIntoRect(CRect const& rect, String const& text, double horzAlign, double vertAlign,
                                  bool clip) = 0;
    // Blends the image, or the part named by the source rectangle, with its
    // top-left corner at the point, at the current opacity and clip.
    virtual void drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source = nil) = 0;
    // Blends the image, or the part named by the source rectangle, scaled to
    // fill the destination.
    virtual void drawImageScaled(CRect const& dest, IImage const& image, TConstOptArg<CRect> source = nil) = 0;
    virtual void drawIcon(CPoint const& point, IIcon const& icon) = 0;
    // Puts out whatever the surface still holds back.
    virtual void flush() = 0;
};

// A surface that paints into an image.
class ZUVO_API IImageDraw : public virtual IDraw {
public:
    virtual P<IImage> getImage() const = 0;
};

} // namespace gui
} // namespace zuvo

#endif
