// The drawing surface of the toolkit: a colour, a movable origin and a stack of
// clip rectangles on which shapes and images are drawn. Coordinates are user
// coordinates: a device pixel is the user coordinate plus the origin.
#ifndef ZUVO_GUI_DRAW_H
#define ZUVO_GUI_DRAW_H

#include "zuvo/Math.h"
#include "zuvo/Object.h"

namespace zuvo {
namespace gui {

class CColor;

// What saveState took of a surface: colour, opacity, font, origin and the
// clip stack; restoreState puts all of it back.
class ZUVO_API IDrawState : public virtual IBase {};

class ZUVO_API IDraw : public virtual IBase {
public:
    virtual void setColor(CColor const& color) = 0;
    // Adds the offset to the origin.
    virtual void moveOrigin(CPoint const& offset) = 0;
    // The clip becomes the given rectangle cut to the current clip and is
    // pushed on the clip stack.
    virtual void pushClipRect(CRect const& rect) = 0;
    // The current clip rectangle.
    virtual CRect getClipRect() const = 0;
    virtual PT<IDrawState> saveState() = 0;
    virtual void restoreState(IDrawState& state) = 0;
    // Fills the rectangle in the current colour.
    virtual void fillRect(CRect const& rect) = 0;
};

} // namespace gui
} // namespace zuvo

#endif
