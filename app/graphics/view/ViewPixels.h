// Pixel measures that the view's and the table control's sources share.
#ifndef GRAPHICS_VIEW_VIEWPIXELS_H
#define GRAPHICS_VIEW_VIEWPIXELS_H

namespace graphics::components {

// The side of a square of the checkerboard backgrounds, in pixels.
int const CheckerSquare = 8;

// Toward zero.
inline int Trunc(double v) {
    return static_cast<int>(v);
}

} // namespace graphics::components

#endif
