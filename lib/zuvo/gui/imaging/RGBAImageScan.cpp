/*
 * Walks a rectangle of an RGBA image line by line and hands out pointers into the image's own
 * memory, without copying. The index starts at -1, before the first line, and nextLine or
 * skipLines has to move it before there is line data. Both stop at the last line, and reset goes
 * back to the start.
 */
#include "zuvo/gui/imaging/RGBAImageScan.h"

#include <cstdint>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/ImageArguments.h"

namespace zuvo {
namespace gui {

CRGBAImageScan::CRGBAImageScan(IRGBAImage const* image, TConstOptArg<CRect> rect)
    : m_image(image), m_format(*image->getRGBAPixelFormat()), m_line(nullptr), m_lineIndex(-1) {
    if (rect.get()) {
        m_rect = *rect.get();
    } else {
        CSize size = image->getSize();
        m_rect = CRect(0, 0, size.width, size.height);
    }
    m_bytesPerPixel = (m_format.getBitsPerPixel() + 7) >> 3;
    m_lineBytes = m_bytesPerPixel * m_rect.width;
    // The distance is copied while lineAddress asks the image for its first line, so the image
    // must not be flipped vertically during a scan.
    m_lineDistance = image->getLineDistance();
}

CRGBAImageScan::~CRGBAImageScan() {}

// Addresses are formed only for lines of the rectangle, so an empty image or
// an empty rectangle never leads to arithmetic on a null or foreign pointer.
unsigned char const* CRGBAImageScan::lineAddress(int index) const {
    return m_image->getFirstLineRGBAData() +
           static_cast<std::ptrdiff_t>(m_rect.y + index) * m_lineDistance +
           static_cast<std::ptrdiff_t>(m_rect.x) * m_bytesPerPixel;
}

CRect CRGBAImageScan::getScanRect() const {
    return m_rect;
}

PCT<IPixelFormat> CRGBAImageScan::getPixelFormat() const {
    return PCT<IPixelFormat>(&m_format);
}

unsigned char const* CRGBAImageScan::getLineData(int part) const {
    checkPart(part);
    return m_line;
}

int CRGBAImageScan::getLineBytes(int part) const {
    checkPart(part);
    return m_lineBytes;
}

int CRGBAImageScan::getLineIndex() const {
    return m_lineIndex;
}

bool CRGBAImageScan::nextLine() {
    if (m_lineIndex + 1 >= m_rect.height) return false;
    ++m_lineIndex;
    m_line = m_lineIndex == 0 ? lineAddress(0) : m_line + m_lineDistance;
    return true;
}

int CRGBAImageScan::skipLines(int count) {
    if (count <= 0) return 0;
    int64_t target = static_cast<int64_t>(m_lineIndex) + count;
    if (target >= m_rect.height) {
        // Stops at the last line: with height 8, index 2 and count 10 the target 12 becomes 7, and
        // 5 is returned.
        target = static_cast<int64_t>(m_rect.height) - 1;
        if (target < m_lineIndex) target = m_lineIndex;
    }
    int const moved = static_cast<int>(target - m_lineIndex);
    if (moved == 0) return 0;
    m_lineIndex = static_cast<int>(target);
    m_line = lineAddress(m_lineIndex);
    return moved;
}

void CRGBAImageScan::reset() {
    m_lineIndex = -1;
    m_line = nullptr;
}

} // namespace gui
} // namespace zuvo
