// Bounds on what the image loaders allocate for a file, checked in 64 bits
// before anything is allocated.
#ifndef ZUVO_GUI_IMAGELIMITS_H
#define ZUVO_GUI_IMAGELIMITS_H

#include <cstdint>

#include "zuvo/core/Global.h"

namespace zuvo {

class ISignal;

namespace gui {

// At most this many pixels in one decoded image.
constexpr int64_t MaxDecodedImagePixels = int64_t(1) << 26;
// At most this many bytes in one decoded image.
constexpr int64_t MaxDecodedImageBytes = int64_t(256) << 20;
// At most this many bytes of a file kept whole in memory.
constexpr int64_t MaxImageFileBytes = int64_t(256) << 20;

// A tighter bound on the pixels of each image decoded on the calling thread
// while the object lives (nested bounds: the smallest holds).
class ZUVO_API CDecodedPixelBound {
public:
    explicit CDecodedPixelBound(int64_t pixels);
    ~CDecodedPixelBound();
    CDecodedPixelBound(CDecodedPixelBound const&) = delete;
    CDecodedPixelBound& operator=(CDecodedPixelBound const&) = delete;

private:
    int64_t m_previous;
};

// The calling thread's bound: MaxDecodedImagePixels unless a
// CDecodedPixelBound tightens it.
ZUVO_API int64_t decodedPixelBoundOfThread();

// Whether a CDecodeStop of the calling thread has its signal set.
ZUVO_API bool isDecodeStopped();

// Lets the decoding on the calling thread give up once the signal is set,
// while the object lives: long work (the MNG pre-scan, libmng's calls) looks
// at it now and then (nested: any of them stops). The signal must outlive it.
class ZUVO_API CDecodeStop {
public:
    explicit CDecodeStop(ISignal const* stop);
    ~CDecodeStop();
    CDecodeStop(CDecodeStop const&) = delete;
    CDecodeStop& operator=(CDecodeStop const&) = delete;

private:
    friend bool isDecodeStopped();

    ISignal const* m_stop;
    CDecodeStop const* m_previous;
};

// Whether an image of the size with the bytes per pixel may be made; negative
// sizes are not.
inline bool isDecodedImageAllowed(int64_t width, int64_t height, int bytesPerPixel) {
    if (width < 0 || height < 0 || bytesPerPixel < 0) return false;
    if (width > MaxDecodedImagePixels || height > MaxDecodedImagePixels) return false;
    int64_t const pixels = width * height;
    return pixels <= MaxDecodedImagePixels && pixels * bytesPerPixel <= MaxDecodedImageBytes &&
           pixels <= decodedPixelBoundOfThread();
}

} // namespace gui
} // namespace zuvo

#endif
