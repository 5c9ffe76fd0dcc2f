// The scan over an RGBA image in the image's own format.
#ifndef ZUVO_GUI_RGBAIMAGESCAN_H
#define ZUVO_GUI_RGBAIMAGESCAN_H

#include <cstddef>

#include "zuvo/gui/imaging/Image.h"

namespace zuvo {
namespace gui {

// Hands out lines that point straight into the image's memory; keeps the image
// alive. The rectangle is not clipped: it must lie inside the image. Before
// the first line getLineData returns null.
class ZUVO_API CRGBAImageScan : public CObject, public virtual IImageScan {
public:
    // Without a rectangle the whole image.
    CRGBAImageScan(IRGBAImage const* image, TConstOptArg<CRect> rect = nil);
    ~CRGBAImageScan() override;
    CRGBAImageScan(CRGBAImageScan const&) = delete;
    CRGBAImageScan& operator=(CRGBAImageScan const&) = delete;

    CRect getScanRect() const override;
    PCT<IPixelFormat> getPixelFormat() const override;
    unsigned char const* getLineData(int part) const override;
    int getLineBytes(int part) const override;
    int getLineIndex() const override;
    bool nextLine() override;
    // Never moves past the last line; a negative count moves nothing.
    int skipLines(int count) override;
    void reset() override;

private:
    unsigned char const* lineAddress(int index) const;

    PC<IRGBAImage> m_image;
    CRect m_rect;
    CRGBAPixelFormat m_format;
    int m_bytesPerPixel;
    unsigned char const* m_line;
    int m_lineIndex;
    int m_lineBytes;
    int m_lineDistance;
};

} // namespace gui
} // namespace zuvo

#endif
