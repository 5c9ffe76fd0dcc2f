// Bounds on what the image loaders allocate for a file, checked in 64 bits
// before anything is allocated.
#ifndef ZUVO_GUI_IMAGELIMITS_H
#define ZUVO_GUI_IMAGELIMITS_H

#include <cstdint>

namespace zuvo {
namespace gui {

// At most this many pixels in one decoded image.
constexpr int64_t MaxDecodedImagePixels = int64_t(1) << 26;
// At most this many bytes in one decoded image.
constexpr int64_t MaxDecodedImageBytes = int64_t(256) << 20;
// At most this many bytes of a file kept whole in memory.
constexpr int64_t MaxImageFileBytes = int64_t(256) << 20;

// Whether an image of the size with the bytes per pixel may be made; negative
// sizes are not.
inline bool isDecodedImageAllowed(int64_t width, int64_t height, int bytesPerPixel) {
    if (width < 0 || height < 0 || bytesPerPixel < 0) return false;
    if (width > MaxDecodedImagePixels || height > MaxDecodedImagePixels) return false;
    int64_t const pixels = width * height;
    return pixels <= MaxDecodedImagePixels && pixels * bytesPerPixel <= MaxDecodedImageBytes;
}

} // namespace gui
} // namespace zuvo

#endif
