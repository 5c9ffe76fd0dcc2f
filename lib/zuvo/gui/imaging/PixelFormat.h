// Pixel formats: how the pixels of an image lie in memory.
#ifndef ZUVO_GUI_PIXELFORMAT_H
#define ZUVO_GUI_PIXELFORMAT_H

#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

// Any pixel format; images, scans and converters exchange formats as this.
class ZUVO_API IPixelFormat : public virtual IBase {
public:
    ~IPixelFormat() override {}
};

// A packed format: a pixel is one little-endian unsigned integer of
// (bits per pixel + 7) / 8 bytes, and each component is a run of bits in it.
// Component index: 0 red, 1 green, 2 blue, 3 alpha. A component of 0 bits is
// absent; its offset is still kept and compared.
class ZUVO_API IRGBAPixelFormat : public virtual IPixelFormat {
public:
    virtual int getBitsPerPixel() const = 0;
    virtual int getRedBits() const = 0;
    virtual int getGreenBits() const = 0;
    virtual int getBlueBits() const = 0;
    virtual int getAlphaBits() const = 0;
    virtual int getRedOffset() const = 0;
    virtual int getGreenOffset() const = 0;
    virtual int getBlueOffset() const = 0;
    virtual int getAlphaOffset() const = 0;
    // By component index 0 to 3; no range test.
    virtual int getBits(int component) const = 0;
    virtual int getOffset(int component) const = 0;
};

// The packed RGBA format; also used as a plain value (image members, locals).
class ZUVO_API CRGBAPixelFormat : public CObject, public virtual IRGBAPixelFormat {
public:
    // Everything 0.
    CRGBAPixelFormat();
    // Bits per pixel, then count and offset of red, green, blue and alpha.
    CRGBAPixelFormat(int bitsPerPixel, int redBits, int redOffset, int greenBits, int greenOffset,
                     int blueBits, int blueOffset, int alphaBits, int alphaOffset);
    // Four counts and four offsets by component index.
    CRGBAPixelFormat(int bitsPerPixel, int const* bits, int const* offsets);
    // Each component from its mask (calcComponentInfoFromMask).
    CRGBAPixelFormat(int bitsPerPixel, unsigned int redMask, unsigned int greenMask, unsigned int blueMask,
                     unsigned int alphaMask);
    CRGBAPixelFormat(IRGBAPixelFormat const& other);
    CRGBAPixelFormat(CRGBAPixelFormat const& other);

    CRGBAPixelFormat& operator=(IRGBAPixelFormat const& other);
    CRGBAPixelFormat& operator=(CRGBAPixelFormat const& other);

    int getBitsPerPixel() const override { return m_bitsPerPixel; }
    int getRedBits() const override { return m_bits[0]; }
    int getGreenBits() const override { return m_bits[1]; }
    int getBlueBits() const override { return m_bits[2]; }
    int getAlphaBits() const override { return m_bits[3]; }
    int getRedOffset() const override { return m_offsets[0]; }
    int getGreenOffset() const override { return m_offsets[1]; }
    int getBlueOffset() const override { return m_offsets[2]; }
    int getAlphaOffset() const override { return m_offsets[3]; }
    int getBits(int component) const override { return m_bits[component]; }
    int getOffset(int component) const override { return m_offsets[component]; }

    // Equal when the other is an RGBA format with the same bits per pixel and
    // the same count and offset for every component.
    bool operator==(IPixelFormat const& other) const;
    bool operator!=(IPixelFormat const& other) const { return !(*this == other); }

    // The lowest run of set bits of the mask: its length and the zero bits
    // below it. A mask of 0 gives 0 and 0.
    static void calcComponentInfoFromMask(int& bits, int& offset, unsigned int mask);

    // "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, ...)".
    String toStringImpl() const override;

private:
    void copyFrom(IRGBAPixelFormat const& other);

    int m_bitsPerPixel;
    int m_bits[4];
    int m_offsets[4];
};

} // namespace gui
} // namespace zuvo

#endif
