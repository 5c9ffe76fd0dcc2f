// Copying and alpha-blending the lines of a scan into 32-bit RGBA memory.
#ifndef ZUVO_GUI_RGBA32IMAGETOOLS_H
#define ZUVO_GUI_RGBA32IMAGETOOLS_H

#include <cstdint>

#include "zuvo/gui/imaging/ImageScan.h"

namespace zuvo {
namespace gui {

// The blend factors: factor[v] = floor(v * 65536 / 255) + 1, the alpha value v
// as a 16.16 fixed-point fraction of 255, plus 1. Constant data made at compile
// time, so it is in place before any code of the library or the program runs.
class ZUVO_API COpacityFactorTable {
public:
    static constexpr int Size = 256;

    constexpr COpacityFactorTable() : m_factors() {
        for (int v = 0; v < Size; ++v) m_factors[v] = static_cast<uint32_t>(v) * 65536u / 255u + 1u;
    }

    constexpr uint32_t operator[](int value) const { return m_factors[value]; }
    constexpr uint32_t const* getFactors() const { return m_factors; }

private:
    uint32_t m_factors[Size];
};

// The one table of the process.
extern ZUVO_API COpacityFactorTable const g_OpacityFactorTable;

// Blits into a buffer of 32-bit little-endian pixel words whose alpha is the
// top byte, from a scan in the same layout that stands before its first line.
// Each writes exactly width x height pixels from the target address on, reads
// width pixels of each scan line from source x on (the caller clips), and
// returns false when the scan ran out of lines first (the lines written stay).
// A height below 1 returns true without touching the scan. An opacity outside
// 0 ... 1 is held to that range.
class ZUVO_API CRGBA32ImageTools : public CObject {
public:
    // The opaque copy for an opaque source at opacity 1, else a blend onto an
    // opaque target or onto one with its own alpha.
    static bool blit(unsigned char* target, int targetLineDistance, IImageScan& scan, int sourceX, int width,
                     int height, double opacity, bool targetOpaque, bool sourceOpaque);
    // Copies the pixels, alpha included.
    static bool blitOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan, int sourceX,
                           int width, int height);
    // Blends by the source alpha (scaled by the opacity); result alpha 255.
    static bool blitTransparentToOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                        int sourceX, int width, int height);
    static bool blitTransparentToOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                        int sourceX, int width, int height, double opacity);
    // Blends onto a target with its own alpha; the opacity scales the source
    // alpha for the colours only.
    static bool blitTransparentToTransparent(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                             int sourceX, int width, int height);
    static bool blitTransparentToTransparent(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                             int sourceX, int width, int height, double opacity);
};

} // namespace gui
} // namespace zuvo

#endif
