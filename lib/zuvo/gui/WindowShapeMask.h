// Window shape masks: the outline of a non-rectangular frame as one byte per
// pixel, row after row from the top; a byte other than 0 marks a pixel that
// belongs to the window.
#ifndef ZUVO_GUI_WINDOWSHAPEMASK_H
#define ZUVO_GUI_WINDOWSHAPEMASK_H

#include "zuvo/Math.h"
#include "zuvo/Object.h"

namespace zuvo {
namespace gui {

class ZUVO_API IWindowShapeMask : public virtual IBase {
public:
    // Rebuilds the mask for the window size; true when it did.
    virtual bool adaptToWindowSize(CSize const& windowSize) = 0;
    virtual CSize getSize() const = 0;
    // Width x height bytes, owned by the mask and valid until it changes;
    // null for a mask without pixels.
    virtual unsigned char const* getMaskData() const = 0;
};

// A mask of given bytes. It never changes: adaptToWindowSize answers false.
class ZUVO_API CWindowShapeMask : public CObject, public virtual IWindowShapeMask {
public:
    // Copies the first width x height bytes of the data (no data: all 0); a
    // size with a width or height of 0 or less has no pixels.
    CWindowShapeMask(CSize const& size, unsigned char const* data);
    // Copies the other mask's size and bytes.
    CWindowShapeMask(CWindowShapeMask const& other);
    explicit CWindowShapeMask(IWindowShapeMask const& other);
    ~CWindowShapeMask() override;
    CWindowShapeMask& operator=(CWindowShapeMask const&) = delete;

    bool adaptToWindowSize(CSize const& windowSize) override;
    CSize getSize() const override;
    unsigned char const* getMaskData() const override;

private:
    void construct(CSize const& size, unsigned char const* data);

    CSize m_maskSize;
    unsigned char* m_maskData;
};

} // namespace gui
} // namespace zuvo

#endif
