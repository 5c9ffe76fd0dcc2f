/*
 * Delivers the lines of a source scan resized to another size, blending two neighbouring source
 * lines and two neighbouring pixels. When the sizes are equal, calls for lines and format go
 * straight to the source. Otherwise the constructor settles on a working format of 3 or 4 bytes a
 * pixel, with a converter over the source if needed. Moving changes only the line index;
 * getLineData then has initDestLine compute the line on first request and keeps it until the next
 * move.
 */
#include "zuvo/gui/imaging/ScalingImageScan.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/ImageArguments.h"
#include "zuvo/gui/imaging/ImageScanConverter.h"

namespace zuvo {
namespace gui {

namespace {

// Backwards costs a reset and a skip from the start; forwards never rereads.
void moveScanToLine(IImageScan* scan, int line) {
    int index = scan->getLineIndex();
    if (index > line) {
        scan->reset();
        index = scan->getLineIndex();
    }
    if (line > index) scan->skipLines(line - index);
}

bool readsUnconverted(IRGBAPixelFormat const& format) {
    int const alpha = format.getAlphaBits();
    int const bitsPerPixel = format.getBitsPerPixel();
    // The order of the components is not tested, because scaleLine blends byte k of a pixel only
    // with byte k of its neighbours.
    return format.getGreenBits() == 8 && format.getRedBits() == 8 && format.getBlueBits() == 8 &&
           (alpha == 8 || alpha == 0) && (bitsPerPixel == 32 || bitsPerPixel == 24);
}

std::unique_ptr<unsigned char[]> allocateLine(int64_t bytes) {
    if (bytes > INT32_MAX) throw std::bad_alloc();
    if (bytes <= 0) return nullptr;
    // The trailing parentheses zero the buffer, so a source line that is missing or too short
    // leaves defined bytes to blend.
    return std::unique_ptr<unsigned char[]>(new unsigned char[static_cast<size_t>(bytes)]());
}

// One destination line from source lines a and b (weights wy1 and wy2 of
// 2048), N bytes a pixel. Step and position are 64-bit fixed point with 20
// fraction bits, so any reduction stays inside the line.
template <int N>
void scaleLine(unsigned char* dest, int destWidth, unsigned char const* a, unsigned char const* b,
               int sourceWidth, uint32_t wy1, uint32_t wy2) {
    // There is no right neighbour to read, so one pixel is blended from the two lines and repeated
    // across the destination.
    if (sourceWidth == 1) {
        unsigned char pixel[N];
        for (int k = 0; k < N; ++k) pixel[k] = static_cast<unsigned char>((a[k] * wy1 + b[k] * wy2) >> 11);
        for (int x = 0; x < destWidth; ++x, dest += N) std::memcpy(dest, pixel, N);
        return;
    }
    // Maps the first and last pixels onto each other. From 2 to 5 pixels the step is 2^20 / 4 =
    // 262144, a quarter of a source pixel; a single destination pixel takes the first source
    // pixel.
    int64_t const step = destWidth == 1 ? 0 : (static_cast<int64_t>(sourceWidth - 1) << 20) / (destWidth - 1);
    int64_t position = 0;
    for (int x = 0; x < destWidth - 1; ++x, dest += N, position += step) {
        int64_t const p = (position >> 20) * N;
        // Keeps the top 11 of the 20 fraction bits: 262144 >> 9 = 512, so wx1 is 1536 and the
        // blend is three to one.
        uint32_t const wx2 = static_cast<uint32_t>(position & 0xFFFFF) >> 9;
        uint32_t const wx1 = 2048 - wx2;
        for (int k = 0; k < N; ++k) {
            uint32_t const left = a[p + k] * wy1 + b[p + k] * wy2;
            uint32_t const right = a[p + N + k] * wy1 + b[p + N + k] * wy2;
            // Both weight pairs add up to 2048, hence the shift by 11 + 11 bits. The largest sum,
            // 255 * 2^22, still fits in 32 bits.
            dest[k] = static_cast<unsigned char>((left * wx1 + right * wx2) >> 22);
        }
    }
    // The last pixel blends towards the last source pixel.
    int64_t const p = (position >> 20) * N;
    // The right neighbour is fixed at the last pixel because p may already be there, and p + N
    // would lie past the line. From 5 to 4 pixels the cut-off step ends at 4194303, so p is pixel
    // 3 and wx2 is 2047.
    int64_t const q = static_cast<int64_t>(sourceWidth - 1) * N;
    uint32_t const wx2 = static_cast<uint32_t>(position & 0xFFFFF) >> 9;
    uint32_t const wx1 = 2048 - wx2;
    for (int k = 0; k < N; ++k) {
        uint32_t const left = a[p + k] * wy1 + b[p + k] * wy2;
        uint32_t const right = a[q + k] * wy1 + b[q + k] * wy2;
        dest[k] = static_cast<unsigned char>((left * wx1 + right * wx2) >> 22);
    }
}

} // namespace

CScalingImageScan::CScalingImageScan(IImageScan* source, CSize const& size)
    : m_destSize(size), m_destLineIndex(-1), m_cachedSourceLine(-1), m_lineReady(false), m_scaling(false),
      m_bytesPerPixel(0), m_sourceLineBytes(0) {
    if (!source) throw CInvalidArgError(String("source"), String("CScalingImageScan"), nullptr, nullptr);
    CRect const rect = source->getScanRect();
    m_sourceSize = CSize(rect.width, rect.height);
    // m_workingFormat and the line buffers stay unset on this path, so the other methods test
    // m_scaling before they use them.
    if (m_sourceSize == m_destSize) {
        m_source = source;
        return;
    }
    m_scaling = true;
    PC<IPixelFormat> format = source->getPixelFormat();
    IRGBAPixelFormat const* rgba = tryCast<IRGBAPixelFormat>(format.get());
    if (rgba && readsUnconverted(*rgba)) {
        m_workingFormat = rgba;
        m_source = source;
    } else {
        // A source that is not RGBA gets an alpha component too, since nothing is known here about
        // its transparency; only an RGBA source without alpha bits goes to 24 bits.
        if (!rgba || rgba->getAlphaBits() > 0) {
            m_workingFormat = newObj<CRGBAPixelFormat>(32, 8, 0, 8, 8, 8, 16, 8, 24);
        } else {
            m_workingFormat = newObj<CRGBAPixelFormat>(24, 8, 0, 8, 8, 8, 16, 0, 0);
        }
        m_source = IImageScanConverterManager::getGlobalInstance()->createConverter(source, *m_workingFormat);
    }
    m_bytesPerPixel = m_workingFormat->getBitsPerPixel() / 8;
    m_destLine = allocateLine(static_cast<int64_t>(m_destSize.width) * m_bytesPerPixel);
    int64_t const sourceLineBytes = static_cast<int64_t>(m_sourceSize.width) * m_bytesPerPixel;
    m_sourceLine = allocateLine(sourceLineBytes);
    m_sourceLineBytes = sourceLineBytes > 0 ? static_cast<int>(sourceLineBytes) : 0;
}

CScalingImageScan::~CScalingImageScan() {}

CRect CScalingImageScan::getScanRect() const {
    return CRect(0, 0, m_destSize.width, m_destSize.height);
}

PCT<IPixelFormat> CScalingImageScan::getPixelFormat() const {
    if (!m_scaling) return m_source->getPixelFormat();
    return PCT<IPixelFormat>(m_workingFormat.get());
}

unsigned char const* CScalingImageScan::getLineData(int part) const {
    if (!m_scaling) return m_source->getLineData(part);
    checkPart(part);
    if (!m_lineReady) initDestLine();
    return m_destLine.get();
}

int CScalingImageScan::getLineBytes(int part) const {
    if (!m_scaling) return m_source->getLineBytes(part);
    checkPart(part);
    return m_destSize.width > 0 ? m_destSize.width * m_bytesPerPixel : 0;
}

int CScalingImageScan::getLineIndex() const {
    if (!m_scaling) return m_source->getLineIndex();
    return m_destLineIndex;
}

bool CScalingImageScan::nextLine() {
    if (!m_scaling) return m_source->nextLine();
    if (m_destLineIndex + 1 >= m_destSize.height) return false;
    ++m_destLineIndex;
    m_lineReady = false;
    return true;
}

int CScalingImageScan::skipLines(int count) {
    if (!m_scaling) return m_source->skipLines(count);
    int64_t moved = count < 0 ? 0 : count;
    // The index may come to rest at the height, just after the last line: with height 10 and index
    // 7, a count of 5 moves 3.
    if (m_destLineIndex + moved > m_destSize.height) moved = static_cast<int64_t>(m_destSize.height) - m_destLineIndex;
    if (moved < 0) moved = 0;
    m_destLineIndex += static_cast<int>(moved);
    m_lineReady = false;
    return static_cast<int>(moved);
}

void CScalingImageScan::reset() {
    if (!m_scaling) {
        m_source->reset();
        return;
    }
    m_destLineIndex = -1;
    // Drops the copied source line as well. The source is not rewound here; moveScanToLine does
    // that once an earlier line is needed.
    m_cachedSourceLine = -1;
    m_lineReady = false;
}

void CScalingImageScan::initDestLine() const {
    int const line = m_destLineIndex;
    int const destWidth = m_destSize.width;
    int const destHeight = m_destSize.height;
    int const sourceWidth = m_sourceSize.width;
    int const sourceHeight = m_sourceSize.height;
    // Only lines of the destination are computed (not before the first nor after the last).
    if (line < 0 || line >= destHeight) return;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        m_lineReady = true;
        return;
    }

    double const sy = destHeight == 1 ? 0.0 : static_cast<double>(line) / (destHeight - 1) * (sourceHeight - 1);
    int const y0 = static_cast<int>(sy);
    double const fy = sy - y0;

    // The upper line is copied because the source moves on to y0 + 1 while it is still needed.
    // Destination lines with the same y0 reuse the copy, which saves rewinding the source.
    if (y0 != m_cachedSourceLine) {
        moveScanToLine(m_source, y0);
        unsigned char const* data = m_source->getLineData(0);
        int bytes = m_source->getLineBytes(0);
        if (bytes > m_sourceLineBytes) bytes = m_sourceLineBytes;
        if (data && bytes > 0) std::memcpy(m_sourceLine.get(), data, static_cast<size_t>(bytes));
        m_cachedSourceLine = y0;
    }
    unsigned char const* lineA = m_sourceLine.get();
    unsigned char const* lineB = lineA;
    // Below this fraction lineB stays equal to lineA, so the weights add up to the plain upper
    // line. The last destination line has fraction 0, so no line past the source is requested.
    if (fy > 0.001) {
        moveScanToLine(m_source, y0 + 1);
        unsigned char const* data = m_source->getLineData(0);
        // Read in place; a line shorter than the source width is not read at all.
        if (data && m_source->getLineBytes(0) >= m_sourceLineBytes) lineB = data;
    }
    uint32_t const wy2 = static_cast<uint32_t>(fy * 2048);
    uint32_t const wy1 = 2048 - wy2;
    if (m_bytesPerPixel == 4) {
        scaleLine<4>(m_destLine.get(), destWidth, lineA, lineB, sourceWidth, wy1, wy2);
    } else {
        scaleLine<3>(m_destLine.get(), destWidth, lineA, lineB, sourceWidth, wy1, wy2);
    }
    m_lineReady = true;
}

} // namespace gui
} // namespace zuvo
