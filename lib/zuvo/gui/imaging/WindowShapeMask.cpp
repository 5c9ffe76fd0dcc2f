#include "zuvo/gui/imaging/WindowShapeMask.h"

#include <cstring>
#include <memory>

#include "zuvo/core/Errors.h"
#include "zuvo/core/String.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/imaging/ImagePainter.h"
#include "zuvo/gui/imaging/PixelFormat.h"

namespace zuvo {
namespace gui {

namespace {

// alphaThreshold x 255 truncated toward zero. Values beyond the alpha range
// act as their nearest end would (every pixel inside, or none), so they are
// held just outside it; NaN counts as 0.
int thresholdOf(double alphaThreshold) {
    double const t = alphaThreshold * 255.0;
    if (!(t > 0.0)) return 0;
    if (t > 256.0) return 256;
    return static_cast<int>(t);
}

} // namespace

CWindowShapeMask::CWindowShapeMask(IImage* image, double alphaThreshold, bool adaptToWindowSize,
                                   CMargins const& scaleMargins)
    : m_image(image), m_threshold(thresholdOf(alphaThreshold)), m_adaptsToWindowSize(adaptToWindowSize),
      m_scaleMargins(scaleMargins), m_maskData(nullptr) {
    if (!image) {
        throw CInvalidArgError(String("image"), String("CWindowShapeMask"), nullptr, &typeid(CWindowShapeMask));
    }
    m_windowSize = image->getSize();
    initFromImage();
}

CWindowShapeMask::CWindowShapeMask(CSize const& size, unsigned char const* data)
    : m_threshold(0), m_adaptsToWindowSize(false), m_maskData(nullptr) {
    construct(size, data);
}

CWindowShapeMask::CWindowShapeMask(CWindowShapeMask const& other)
    : IBase(), IWindowShapeMask(), CObject(other), m_threshold(0), m_adaptsToWindowSize(false),
      m_maskData(nullptr) {
    construct(other.getSize(), other.getMaskData());
}

CWindowShapeMask::CWindowShapeMask(IWindowShapeMask const& other)
    : m_threshold(0), m_adaptsToWindowSize(false), m_maskData(nullptr) {
    construct(other.getSize(), other.getMaskData());
}

CWindowShapeMask::~CWindowShapeMask() {
    delete[] m_maskData;
}

void CWindowShapeMask::construct(CSize const& size, unsigned char const* data) {
    m_maskSize = size;
    if (size.width <= 0 || size.height <= 0) return;
    size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    m_maskData = new unsigned char[bytes];
    if (data) {
        std::memcpy(m_maskData, data, bytes);
    } else {
        std::memset(m_maskData, 0, bytes);
    }
}

void CWindowShapeMask::initFromImage() {
    if (!m_image) return;
    delete[] m_maskData;
    m_maskData = nullptr;
    m_maskSize = m_adaptsToWindowSize ? m_windowSize : m_image->getSize();
    int const width = m_maskSize.width;
    int const height = m_maskSize.height;
    if (width <= 0 || height <= 0) return;

    P<IImage> source = m_image;
    if (m_image->getSize() != m_maskSize) {
        P<CImageDraw> draw = newObj<CImageDraw>(m_maskSize);
        draw->getRGBAImage()->initData(CColor::Black, 0.0);
        CImagePainter painter;
        painter.paintScaledMultipartImage(*draw, CRect(0, 0, width, height), *m_image, m_scaleMargins);
        source = draw->getImage();
    }

    std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<size_t>(width) * height]);
    P<IImageScan> scan = source->startScan(CRGBAPixelFormat(8, 0, 0, 0, 0, 0, 0, 8, 0));
    unsigned char* row = bytes.get();
    for (int y = 0; y < height; ++y, row += width) {
        unsigned char const* alpha = scan->nextLine() ? scan->getLineData(0) : nullptr;
        for (int x = 0; x < width; ++x) row[x] = alpha && alpha[x] >= m_threshold ? 1 : 0;
    }
    m_maskData = bytes.release();
}

bool CWindowShapeMask::adaptToWindowSize(CSize const& windowSize) {
    if (!m_adaptsToWindowSize || windowSize == m_windowSize) return false;
    m_windowSize = windowSize;
    initFromImage();
    return true;
}

CSize CWindowShapeMask::getSize() const {
    return m_maskSize;
}

unsigned char const* CWindowShapeMask::getMaskData() const {
    return m_maskData;
}

} // namespace gui
} // namespace zuvo
