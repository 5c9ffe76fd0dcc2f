#include "wxutil/picture/PngPicture.h"

#include <cstring>

#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {
namespace picture {

SWalk WalkPng(Bytes b, size_t size) {
    SWalk walk;
    if (!zuvo::gui::format::mng::hasWholePNGChunks(b, size)) {
        walk.why = "a PNG whose chunks run past its end";
    } else if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        walk.why = "a PNG without a header chunk first";
    } else {
        walk.sized = true;
        walk.width = Be32(b + 16);
        walk.height = Be32(b + 20);
    }
    return walk;
}

} // namespace picture
} // namespace wxutil
