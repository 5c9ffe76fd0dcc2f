// Painting an image into a rectangle of another size in nine parts.
#ifndef ZUVO_GUI_IMAGEPAINTER_H
#define ZUVO_GUI_IMAGEPAINTER_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class IDraw;
class IImage;

// Made on the stack for each paint; holds nothing.
class ZUVO_API CImagePainter : public CObject {
public:
    CImagePainter();
    ~CImagePainter() override;

    // Paints the image into the destination cut in nine parts by the margins
    // (left, top, right, bottom): the corners one to one, the left and right
    // edges stretched vertically, the top and bottom edges horizontally, the
    // middle both ways. A destination of the image's size gets the image
    // whole and unscaled. Corners are drawn first, top left, top right,
    // bottom right, bottom left, so where they overlap the later one shows;
    // a part with no pixels to take or to fill is left out. Only drawImage
    // and drawImageScaled of the surface are used; its origin, clip and
    // opacity apply.
    void paintScaledMultipartImage(IDraw& draw, CRect const& dest, IImage const& image, CMargins const& margins);
};

} // namespace gui
} // namespace zuvo

#endif
