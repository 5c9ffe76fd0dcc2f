// The canvas that PNG, JNG and MNG pictures are drawn on: 8-bit RGBA (bytes
// red, green, blue, alpha), zero-filled when made. Internal to the loader.
#ifndef ZUVO_GUI_FORMAT_MNG_MNGCANVAS_H
#define ZUVO_GUI_FORMAT_MNG_MNGCANVAS_H

#include <cstdint>
#include <cstdlib>
#include <new>

#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

inline CRGBAPixelFormat mngCanvasFormat() {
    return CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

// A canvas image in memory from calloc: a large block comes as fresh pages
// that are zero already, so no byte is written twice. Throws std::bad_alloc
// when the memory cannot be had.
class CMNGCanvasImage : public CRGBAImage {
public:
    explicit CMNGCanvasImage(CSize const& size)
        : CRGBAImage(allocate(size), size, mngCanvasFormat(), 0, false), m_block(getRGBADataBlock()) {}
    ~CMNGCanvasImage() override { std::free(m_block); }
    CMNGCanvasImage(CMNGCanvasImage const&) = delete;
    CMNGCanvasImage& operator=(CMNGCanvasImage const&) = delete;

private:
    // Null for an empty canvas (the image then has no block).
    static unsigned char* allocate(CSize const& size) {
        if (size.width <= 0 || size.height <= 0) return nullptr;
        int64_t const lineBytes = static_cast<int64_t>(size.width) * 4;
        if (lineBytes > INT32_MAX / size.height) throw std::bad_alloc();
        void* block = std::calloc(static_cast<size_t>(size.height), static_cast<size_t>(lineBytes));
        if (!block) throw std::bad_alloc();
        return static_cast<unsigned char*>(block);
    }

    unsigned char* m_block;
};

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
