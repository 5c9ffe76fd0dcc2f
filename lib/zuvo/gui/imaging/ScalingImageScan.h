// A scan that delivers another scan's rectangle at another size.
#ifndef ZUVO_GUI_SCALINGIMAGESCAN_H
#define ZUVO_GUI_SCALINGIMAGESCAN_H

#include <memory>

#include "zuvo/gui/imaging/ImageScan.h"

namespace zuvo {
namespace gui {

// Bilinear resampling with the corners aligned, on whole bytes in fixed point
// with weights of 2048; a strong reduction samples the source rather than
// averaging it. Lines come in the source's format when its red, green and blue
// have 8 bits, its alpha 8 or none and its pixels 24 or 32 bits; otherwise
// through the process-wide converter manager in 32-bit R, G, B, A (a source
// with alpha or not an RGBA format) or 24-bit R, G, B. At equal size the
// source passes through. A destination line is computed on its first
// getLineData(0); the source moves forward only, except after reset.
class ZUVO_API CScalingImageScan : public CObject, public virtual IImageScan {
public:
    // Throws CImageConversionError when the source needs a converter and none exists.
    CScalingImageScan(IImageScan* source, CSize const& size);
    ~CScalingImageScan() override;
    CScalingImageScan(CScalingImageScan const&) = delete;
    CScalingImageScan& operator=(CScalingImageScan const&) = delete;

    // (0, 0, destination width, destination height).
    CRect getScanRect() const override;
    PCT<IPixelFormat> getPixelFormat() const override;
    unsigned char const* getLineData(int part) const override;
    int getLineBytes(int part) const override;
    int getLineIndex() const override;
    bool nextLine() override;
    // Moves at most to the position after the last line (the height); a
    // negative count moves nothing.
    int skipLines(int count) override;
    void reset() override;

private:
    void initDestLine() const;

    P<IImageScan> m_source;
    CSize m_destSize;
    CSize m_sourceSize;
    PC<IRGBAPixelFormat> m_workingFormat;
    int m_destLineIndex;
    mutable int m_cachedSourceLine;
    std::unique_ptr<unsigned char[]> m_sourceLine;
    std::unique_ptr<unsigned char[]> m_destLine;
    mutable bool m_lineReady;
    bool m_scaling;
    int m_bytesPerPixel;
    int m_sourceLineBytes;
};

} // namespace gui
} // namespace zuvo

#endif
