// Reading a rectangle of an image line by line in one pixel format.
#ifndef ZUVO_GUI_IMAGESCAN_H
#define ZUVO_GUI_IMAGESCAN_H

#include "zuvo/services/Math.h"
#include "zuvo/gui/imaging/PixelFormat.h"

namespace zuvo {
namespace gui {

// A new scan stands before its first line (index -1): call nextLine (or
// skipLines) before reading one; skipLines(k) from the start followed by
// nextLine makes line k current. A line holds the rectangle's pixels from left
// to right, packed in the scan's format without gaps; its pointer stays valid
// until the scan moves or is released. Every scan has one part, number 0;
// another part number throws CInvalidArgError. One thread at a time.
class ZUVO_API IImageScan : public virtual IBase {
public:
    virtual CRect getScanRect() const = 0;
    virtual PCT<IPixelFormat> getPixelFormat() const = 0;
    virtual unsigned char const* getLineData(int part) const = 0;
    virtual int getLineBytes(int part) const = 0;
    virtual int getLineIndex() const = 0;
    // False, without moving, on the last line.
    virtual bool nextLine() = 0;
    // The number of lines actually moved.
    virtual int skipLines(int count) = 0;
    // Back to the position before the first line.
    virtual void reset() = 0;
};

} // namespace gui
} // namespace zuvo

#endif
