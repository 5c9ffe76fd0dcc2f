// Images of the GUI toolkit: the general image and the RGBA image in memory.
#ifndef ZUVO_GUI_IMAGE_H
#define ZUVO_GUI_IMAGE_H

#include "zuvo/gui/imaging/ImageScan.h"

namespace zuvo {
namespace gui {

class CColor;
class IImageScanConverterManager;

// Any image: size, opaque flag, scans in a requested format, a user-data slot
// and a native-image slot (a back-end's cache of the image in its own form).
class ZUVO_API IImage : public virtual IBase {
public:
    virtual CSize getSize() const = 0;
    virtual bool isOpaque() const = 0;
    // The format whose scans need no conversion.
    virtual PCT<IPixelFormat> getPreferredScanFormat() const = 0;
    // A scan of the rectangle (the whole image without one) in the format;
    // null when no converter exists. Without a manager the process-wide one
    // converts.
    virtual PT<IImageScan> tryStartScan(IPixelFormat const& format, TConstOptArg<CRect> rect = nil,
                                        IImageScanConverterManager* manager = nullptr) const = 0;
    // The same; throws CImageConversionError when no converter exists.
    virtual PT<IImageScan> startScan(IPixelFormat const& format, TConstOptArg<CRect> rect = nil,
                                     IImageScanConverterManager* manager = nullptr) const = 0;
    virtual void setUserData(IBase* data) = 0;
    virtual PT<IBase> getUserData() const = 0;
    virtual void setNativeImage(IImage* image) const = 0;
    virtual PT<IImage> getNativeImage() const = 0;
};

// An image held as pixel lines in one packed RGBA format. Pixel (x, y) begins
// at first line + y * line distance + x * bytes per pixel; the line distance is
// negative when the lines lie bottom-up in the block.
class ZUVO_API IRGBAImage : public virtual IImage {
public:
    // The image's own format object: it keeps no image alive, so no holder may
    // use it after the image is gone.
    virtual PCT<IRGBAPixelFormat> getRGBAPixelFormat() const = 0;
    // The lowest address of the pixel memory; null when it is empty.
    virtual unsigned char* getRGBADataBlock() = 0;
    virtual unsigned char const* getRGBADataBlock() const = 0;
    virtual int getRGBADataBlockBytes() const = 0;
    // Every pixel the colour at the opacity (held to 0 ... 1); opaque exactly at 1.
    virtual void initData(CColor const& color, double opacity) = 0;
    // Every pixel's alpha the opacity (held to 0 ... 1), colours kept.
    virtual void initOpacityValues(double opacity) = 0;
    virtual unsigned char* getFirstLineRGBAData() = 0;
    virtual unsigned char const* getFirstLineRGBAData() const = 0;
    virtual void setOpaque(bool opaque) = 0;
    // Opaque when every pixel has full alpha (always without an alpha component).
    virtual void updateOpaque() = 0;
    virtual int getLineDistance() const = 0;
    // Mirrors every line.
    virtual void flipHorz() = 0;
    // Turns the line order upside down without moving a pixel.
    virtual void flipVert() = 0;
};

} // namespace gui
} // namespace zuvo

#endif
