/*
 * Holds a private copy of the mask bytes, filled by construct for every constructor and freed by
 * the destructor.
 */
#include "zuvo/gui/WindowShapeMask.h"

#include <cstring>

namespace zuvo {
namespace gui {

CWindowShapeMask::CWindowShapeMask(CSize const& size, unsigned char const* data) : m_maskData(nullptr) {
    construct(size, data);
}

CWindowShapeMask::CWindowShapeMask(CWindowShapeMask const& other)
    : IBase(), IWindowShapeMask(), CObject(other), m_maskData(nullptr) {
    construct(other.getSize(), other.getMaskData());
}

CWindowShapeMask::CWindowShapeMask(IWindowShapeMask const& other) : m_maskData(nullptr) {
    construct(other.getSize(), other.getMaskData());
}

CWindowShapeMask::~CWindowShapeMask() {
    delete[] m_maskData;
}

void CWindowShapeMask::construct(CSize const& size, unsigned char const* data) {
    m_maskSize = size;
    // The pointer stays null from the constructor's initialiser, which the destructor can delete;
    // the size is kept as given, even if negative.
    if (size.width <= 0 || size.height <= 0) return;
    // Both factors are widened before multiplying: 65536 x 65536 would overflow an int, but gives
    // 4294967296 with a 64-bit size_t.
    size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    m_maskData = new unsigned char[bytes];
    if (data) {
        std::memcpy(m_maskData, data, bytes);
    } else {
        std::memset(m_maskData, 0, bytes);
    }
}

bool CWindowShapeMask::adaptToWindowSize(CSize const&) {
    return false;
}

CSize CWindowShapeMask::getSize() const {
    return m_maskSize;
}

unsigned char const* CWindowShapeMask::getMaskData() const {
    return m_maskData;
}

} // namespace gui
} // namespace zuvo
