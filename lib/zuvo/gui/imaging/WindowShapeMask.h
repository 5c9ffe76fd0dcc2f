// Window shape masks: the outline of a non-rectangular frame as one byte per
// pixel, row after row from the top; a byte other than 0 marks a pixel that
// belongs to the window.
#ifndef ZUVO_GUI_WINDOWSHAPEMASK_H
#define ZUVO_GUI_WINDOWSHAPEMASK_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {

class IImage;

class ZUVO_API IWindowShapeMask : public virtual IBase {
public:
    // Rebuilds the mask for the window size; true when it did.
    virtual bool adaptToWindowSize(CSize const& windowSize) = 0;
    virtual CSize getSize() const = 0;
    // Width x height bytes, owned by the mask and valid until it changes;
    // null for a mask without pixels.
    virtual unsigned char const* getMaskData() const = 0;
};

// A mask from the alpha channel of an image, or of given bytes. A pixel is
// inside when its alpha is at least the threshold. A mask that adapts to the
// window size is rebuilt for each new size from the image painted in nine
// parts cut by the scale margins (the image itself at its own size); the
// others keep the image's size. A mask of given bytes, or a copy, never
// changes: adaptToWindowSize answers false.
class ZUVO_API CWindowShapeMask : public CObject, public virtual IWindowShapeMask {
public:
    // The image is required (CInvalidArgError when null). The threshold is
    // alphaThreshold x 255 truncated: 0.5 puts alpha 127 and above inside, 1.0
    // only opaque pixels, 0.0 every pixel.
    CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize, CMargins const& scaleMargins);
    // Copies the first width x height bytes of the data (no data: all 0); a
    // size with a width or height of 0 or less has no pixels.
    CWindowShapeMask(CSize const& size, unsigned char const* data);
    // Copies the other mask's size and bytes, without its image.
    CWindowShapeMask(CWindowShapeMask const& other);
    explicit CWindowShapeMask(IWindowShapeMask const& other);
    ~CWindowShapeMask() override;
    CWindowShapeMask& operator=(CWindowShapeMask const&) = delete;

    // True when the mask adapts and the size differs from the last one: the
    // mask was rebuilt for it.
    bool adaptToWindowSize(CSize const& windowSize) override;
    CSize getSize() const override;
    unsigned char const* getMaskData() const override;

private:
    void construct(CSize const& size, unsigned char const* data);
    // Builds the bytes and their size from the image; nothing without one.
    void initFromImage();

    P<IImage> m_image;
    int m_threshold;
    bool m_adaptsToWindowSize;
    CMargins m_scaleMargins;
    CSize m_windowSize;
    CSize m_maskSize;
    unsigned char* m_maskData;
};

} // namespace gui
} // namespace zuvo

#endif
