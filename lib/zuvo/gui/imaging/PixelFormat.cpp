/*
 * Describes packed RGBA pixels as a bit count per pixel plus a length and an offset for each
 * component, held in arrays indexed red, green, blue, alpha. Values come in directly, from bit
 * masks or from another format, and are stored without validation, so users of a format must check
 * its ranges themselves. Copying and comparing go through the interface getters and so work with
 * any implementation of IRGBAPixelFormat.
 */
#include "zuvo/gui/imaging/PixelFormat.h"

#include "zuvo/text/Values.h"

namespace zuvo {
namespace gui {

CRGBAPixelFormat::CRGBAPixelFormat() : m_bitsPerPixel(0), m_bits{0, 0, 0, 0}, m_offsets{0, 0, 0, 0} {}

CRGBAPixelFormat::CRGBAPixelFormat(int bitsPerPixel, int redBits, int redOffset, int greenBits,
                                   int greenOffset, int blueBits, int blueOffset, int alphaBits,
                                   int alphaOffset)
    : m_bitsPerPixel(bitsPerPixel), m_bits{redBits, greenBits, blueBits, alphaBits},
      m_offsets{redOffset, greenOffset, blueOffset, alphaOffset} {}

// Reads four entries from each array, so neither pointer may be null.
CRGBAPixelFormat::CRGBAPixelFormat(int bitsPerPixel, int const* bits, int const* offsets)
    : m_bitsPerPixel(bitsPerPixel), m_bits{bits[0], bits[1], bits[2], bits[3]},
      m_offsets{offsets[0], offsets[1], offsets[2], offsets[3]} {}

// The arrays are left uninitialised until the body runs; each call fills both the length and the
// offset of its component.
CRGBAPixelFormat::CRGBAPixelFormat(int bitsPerPixel, unsigned int redMask, unsigned int greenMask,
                                   unsigned int blueMask, unsigned int alphaMask)
    : m_bitsPerPixel(bitsPerPixel) {
    calcComponentInfoFromMask(m_bits[0], m_offsets[0], redMask);
    calcComponentInfoFromMask(m_bits[1], m_offsets[1], greenMask);
    calcComponentInfoFromMask(m_bits[2], m_offsets[2], blueMask);
    calcComponentInfoFromMask(m_bits[3], m_offsets[3], alphaMask);
}

CRGBAPixelFormat::CRGBAPixelFormat(IRGBAPixelFormat const& other) : IBase(), CObject() {
    copyFrom(other);
}

CRGBAPixelFormat::CRGBAPixelFormat(CRGBAPixelFormat const& other)
    : IBase(), IPixelFormat(), IRGBAPixelFormat(), CObject(other) {
    copyFrom(other);
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(IRGBAPixelFormat const& other) {
    copyFrom(other);
    return *this;
}

CRGBAPixelFormat& CRGBAPixelFormat::operator=(CRGBAPixelFormat const& other) {
    copyFrom(other);
    return *this;
}

// Assigning a format to itself is harmless, since each value is read and written back unchanged.
void CRGBAPixelFormat::copyFrom(IRGBAPixelFormat const& other) {
    m_bitsPerPixel = other.getBitsPerPixel();
    for (int c = 0; c < 4; ++c) {
        m_bits[c] = other.getBits(c);
        m_offsets[c] = other.getOffset(c);
    }
}

bool CRGBAPixelFormat::operator==(IPixelFormat const& other) const {
    PC<IRGBAPixelFormat> rgba = tryCast<IRGBAPixelFormat>(&other);
    if (rgba.isNull()) return false;
    if (m_bitsPerPixel != rgba->getBitsPerPixel()) return false;
    for (int c = 0; c < 4; ++c) {
        if (m_bits[c] != rgba->getBits(c) || m_offsets[c] != rgba->getOffset(c)) return false;
    }
    return true;
}

// Counts the zero bits below the run, then the ones in it: 0x00FF0000 gives offset 16 and 8 bits.
// Bits above the first gap are ignored, so 0xF0F0 gives offset 4 and 4 bits.
void CRGBAPixelFormat::calcComponentInfoFromMask(int& bits, int& offset, unsigned int mask) {
    bits = 0;
    offset = 0;
    // Without this exit the first loop would never end, as no shift brings up a set bit.
    if (mask == 0) return;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++offset;
    }
    // Shifting an unsigned value brings in zeros, so this ends even for a mask of all ones, after
    // 32 bits.
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++bits;
    }
}

String CRGBAPixelFormat::toStringImpl() const {
    String text("RGBA pixel format (bpp: %BPP%, r: %RB% bits at %RO%, g:%GB% bits at %GO%, "
                "b:%BB% bits at %BO%, a:%AB% bits at %AO%)");
    // cloneReplace returns the new text, so each result must be assigned. The inserted numbers
    // contain no percent sign and cannot form a later placeholder.
    text = text.cloneReplace(String("%BPP%"), CInt::toString(m_bitsPerPixel));
    char const* const names[4][2] = {{"%RB%", "%RO%"}, {"%GB%", "%GO%"}, {"%BB%", "%BO%"}, {"%AB%", "%AO%"}};
    for (int c = 0; c < 4; ++c) {
        text = text.cloneReplace(String(names[c][0]), CInt::toString(m_bits[c]));
        text = text.cloneReplace(String(names[c][1]), CInt::toString(m_offsets[c]));
    }
    return text;
}

} // namespace gui
} // namespace zuvo
