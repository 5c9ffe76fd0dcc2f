/*
 * Copies or alpha-blends 32-bit pixels from a scan into memory, using integer arithmetic with a
 * table of 16.16 factors. blit picks the copy, the blend onto an opaque target or the blend onto a
 * target with alpha; the last two have variants with and without opacity. Each of them passes its
 * pixel work as a lambda to blitLines, which advances the scan and computes the addresses. The
 * scan is consumed on the way, so another blit from it needs a reset first.
 */
#include "zuvo/gui/imaging/RGBA32ImageTools.h"

#include <cstddef>
#include <cstring>

#include "zuvo/gui/imaging/ImageArguments.h"

namespace zuvo {
namespace gui {

// Pixel words are read and written in the machine's order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "32-bit pixel words are little-endian");

// The extern declaration in the header gives this constant external linkage; constexpr alone would
// keep it local to this file.
constexpr COpacityFactorTable g_OpacityFactorTable;

// The plus 1 makes full strength exact after the shift by 16: 255 * 65537 >> 16 is 255, where a
// factor of 65535 would give 254. Factor 1 for alpha 0 is too small to change a colour.
static_assert(g_OpacityFactorTable[0] == 1 && g_OpacityFactorTable[1] == 258 &&
                  g_OpacityFactorTable[127] == 32640 && g_OpacityFactorTable[128] == 32897 &&
                  g_OpacityFactorTable[254] == 65279 && g_OpacityFactorTable[255] == 65537,
              "opacity factors");

namespace {

constexpr uint32_t const* F = g_OpacityFactorTable.getFactors();

// memcpy allows any address; reading through a uint32_t pointer would demand alignment to 4 bytes.
inline uint32_t loadWord(unsigned char const* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void storeWord(unsigned char* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// The shared line loop: one scan line per target line, pixel work by op.
template <class Op>
bool blitLines(unsigned char* target, int targetLineDistance, IImageScan& scan, int sourceX, int width,
               int height, Op op) {
    // The scan advances once per target line even if nothing is drawn, so source and target lines
    // stay in step. A line without data leaves its target line as it was.
    for (int y = 0; y < height; ++y) {
        if (!scan.nextLine()) return false;
        unsigned char const* source = scan.getLineData(0);
        if (!source || width <= 0) continue;
        // The products are formed in ptrdiff_t so that large images do not overflow int. A
        // negative line distance walks towards lower addresses.
        op(target + static_cast<std::ptrdiff_t>(y) * targetLineDistance,
           source + static_cast<std::ptrdiff_t>(sourceX) * 4, width);
    }
    return true;
}

// Alpha a of the source over an opaque target.
inline uint32_t blendToOpaque(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t const fs = F[a];
    uint32_t const fd = F[255 - a];
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t const c = (((s >> shift) & 0xFFu) * fs + ((d >> shift) & 0xFFu) * fd) >> 16;
        result |= c << shift;
    }
    return result;
}

// Colour alpha a over a target with its own alpha; the result alpha comes from
// the source pixel's own alpha.
inline uint32_t blendToTransparent(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t const sourceAlpha = s >> 24;
    uint32_t const targetAlpha = d >> 24;
    uint32_t const fs = F[a];
    // The target's weight is its share 255 - a times its own alpha. The product of two full
    // factors would overflow 32 bits, so one is shifted down by 2 beforehand and the remaining 14
    // bits follow afterwards.
    uint32_t const fd = ((F[255 - a] >> 2) * F[targetAlpha]) >> 14;
    // Multiplies the transparencies: two alphas of 128 give 127 * 127 >> 8 = 63, hence 192. If
    // either alpha is 255, the result is 255.
    uint32_t result = (255u - (((255u - targetAlpha) * (255u - sourceAlpha)) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t const c = (((s >> shift) & 0xFFu) * fs + ((d >> shift) & 0xFFu) * fd) >> 16;
        result |= c << shift;
    }
    return result;
}

} // namespace

bool CRGBA32ImageTools::blit(unsigned char* target, int targetLineDistance, IImageScan& scan, int sourceX,
                             int width, int height, double opacity, bool targetOpaque, bool sourceOpaque) {
    // Must precede the test against 1.0, so that an opacity of 1.5 still takes the plain copy.
    opacity = holdOpacity(opacity);
    if (sourceOpaque && opacity == 1.0) {
        return blitOpaque(target, targetLineDistance, scan, sourceX, width, height);
    }
    // From here sourceOpaque no longer counts: the blends read the top byte of each source pixel,
    // so an opaque source at opacity 0.5 must carry 255 there to get half strength.
    if (targetOpaque) {
        return blitTransparentToOpaque(target, targetLineDistance, scan, sourceX, width, height, opacity);
    }
    return blitTransparentToTransparent(target, targetLineDistance, scan, sourceX, width, height, opacity);
}

bool CRGBA32ImageTools::blitOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan, int sourceX,
                                   int width, int height) {
    return blitLines(target, targetLineDistance, scan, sourceX, width, height,
                     [](unsigned char* d, unsigned char const* s, int n) {
                         // blitLines calls this only for a width above 0, so the conversion to
                         // size_t cannot turn a negative count into a huge one. Source and target
                         // lines must not overlap.
                         std::memcpy(d, s, static_cast<size_t>(n) * 4);
                     });
}

bool CRGBA32ImageTools::blitTransparentToOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                                int sourceX, int width, int height) {
    return blitLines(target, targetLineDistance, scan, sourceX, width, height,
                     [](unsigned char* d, unsigned char const* s, int n) {
                         for (int x = 0; x < n; ++x, d += 4, s += 4) {
                             uint32_t const sw = loadWord(s);
                             storeWord(d, blendToOpaque(sw, loadWord(d), sw >> 24));
                         }
                     });
}

bool CRGBA32ImageTools::blitTransparentToOpaque(unsigned char* target, int targetLineDistance, IImageScan& scan,
                                                int sourceX, int width, int height, double opacity) {
    opacity = holdOpacity(opacity);
    // Gives the same pixels as the loop below would, without a floating-point multiplication for
    // each.
    if (opacity == 1.0) return blitTransparentToOpaque(target, targetLineDistance, scan, sourceX, width, height);
    return blitLines(target, targetLineDistance, scan, sourceX, width, height,
                     [opacity](unsigned char* d, unsigned char const* s, int n) {
                         for (int x = 0; x < n; ++x, d += 4, s += 4) {
                             uint32_t const sw = loadWord(s);
                             // Truncates: opacity 0.5 with alpha 255 gives 127. The held opacity
                             // keeps a within the factor table.
                             uint32_t const a = static_cast<uint32_t>(opacity * (sw >> 24));
                             storeWord(d, blendToOpaque(sw, loadWord(d), a));
                         }
                     });
}

bool CRGBA32ImageTools::blitTransparentToTransparent(unsigned char* target, int targetLineDistance,
                                                     IImageScan& scan, int sourceX, int width, int height) {
    return blitLines(target, targetLineDistance, scan, sourceX, width, height,
                     [](unsigned char* d, unsigned char const* s, int n) {
                         for (int x = 0; x < n; ++x, d += 4, s += 4) {
                             uint32_t const sw = loadWord(s);
                             storeWord(d, blendToTransparent(sw, loadWord(d), sw >> 24));
                         }
                     });
}

bool CRGBA32ImageTools::blitTransparentToTransparent(unsigned char* target, int targetLineDistance,
                                                     IImageScan& scan, int sourceX, int width, int height,
                                                     double opacity) {
    opacity = holdOpacity(opacity);
    if (opacity == 1.0) {
        return blitTransparentToTransparent(target, targetLineDistance, scan, sourceX, width, height);
    }
    return blitLines(target, targetLineDistance, scan, sourceX, width, height,
                     [opacity](unsigned char* d, unsigned char const* s, int n) {
                         for (int x = 0; x < n; ++x, d += 4, s += 4) {
                             uint32_t const sw = loadWord(s);
                             uint32_t const a = static_cast<uint32_t>(opacity * (sw >> 24));
                             // Only the colour weight a carries the opacity; blendToTransparent
                             // takes the source alpha for the result from sw itself, so sw must be
                             // passed unscaled.
                             storeWord(d, blendToTransparent(sw, loadWord(d), a));
                         }
                     });
}

} // namespace gui
} // namespace zuvo
