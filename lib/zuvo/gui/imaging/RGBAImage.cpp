/*
 * Keeps the pixel lines in one memory block and reaches them through the address of the first line
 * and a signed distance to the next one. The constructors go through init, which checks the sizes,
 * adopts or allocates the block and sets both values. Pixels are then filled from a scan or from
 * one colour, and read back through a CRGBAImageScan, with a converter over it when another format
 * is asked for. Code that walks the pixels starts at m_firstLine and not at m_dataBlock, because
 * the two differ while the distance is negative.
 */
#include "zuvo/gui/imaging/RGBAImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/imaging/ImageArguments.h"
#include "zuvo/gui/imaging/ImageScanConverter.h"
#include "zuvo/gui/imaging/RGBAImageScan.h"

namespace zuvo {
namespace gui {

namespace {

// value << offset in 32 bits; nothing of it when the offset leaves the word.
uint32_t shiftToOffset(uint32_t value, int offset) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++, so such
    // offsets are caught before the shift.
    if (offset < 0 || offset > 31) return 0;
    return value << offset;
}

// The largest value of a component of that many bits, in 32 bits.
uint32_t componentMax(int bits) {
    if (bits <= 0) return 0;
    // 1u << 32 would be undefined, so the full word is answered directly; below that, 5 bits give
    // 32 - 1 = 31.
    if (bits >= 32) return 0xFFFFFFFFu;
    return (1u << bits) - 1u;
}

// The first min(bytes, 4) bytes of a pixel as a little-endian integer.
inline uint32_t readPixelBytes(unsigned char const* p, int bytes) {
    uint32_t v = 0;
    // Starts at the highest byte so that it ends in the top bits: 0x11, 0x22, 0x33 in memory give
    // 0x332211. With 6 bytes a pixel k starts at 3 and the last two bytes are left out.
    for (int k = bytes < 4 ? bytes - 1 : 3; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

// Gives the same value as readPixelBytes for a size fixed at compile time. The tests on N keep the
// read inside the pixel, so the last pixel of a 3-byte line is not read as four bytes.
template <int N> inline uint32_t readPixelN(unsigned char const* p) {
    uint32_t v = p[0];
    if (N > 1) v |= static_cast<uint32_t>(p[1]) << 8;
    if (N > 2) v |= static_cast<uint32_t>(p[2]) << 16;
    if (N > 3) v |= static_cast<uint32_t>(p[3]) << 24;
    return v;
}

// A pixel passes when all bits of the mask are set, and the first one that fails ends the search.
// With the mask 0xFF000000 the pixel 0xFE102030 fails, its top byte being 254. Bytes between the
// end of a line and the next line are not looked at.
template <int N>
bool isDataOpaqueN(unsigned char const* firstLine, CSize const& size, int lineDistance, uint32_t mask) {
    for (int y = 0; y < size.height; ++y) {
        unsigned char const* p = firstLine + static_cast<std::ptrdiff_t>(y) * lineDistance;
        for (int x = 0; x < size.width; ++x, p += N) {
            if ((readPixelN<N>(p) & mask) != mask) return false;
        }
    }
    return true;
}

// Serves the pixel sizes that have no case of their own in updateOpaque. The mask is held against
// the first four bytes, while p still steps by the whole pixel.
bool isDataOpaqueAny(unsigned char const* firstLine, CSize const& size, int lineDistance, int bytes,
                     uint32_t mask) {
    for (int y = 0; y < size.height; ++y) {
        unsigned char const* p = firstLine + static_cast<std::ptrdiff_t>(y) * lineDistance;
        for (int x = 0; x < size.width; ++x, p += bytes) {
            if ((readPixelBytes(p, bytes) & mask) != mask) return false;
        }
    }
    return true;
}

// Swaps pixel x and width - 1 - x of every line.
template <int N> void flipDataHorzN(unsigned char* firstLine, CSize const& size, int lineDistance) {
    // With a width of 0, right would start one pixel before the line.
    if (size.width < 2) return;
    for (int y = 0; y < size.height; ++y) {
        unsigned char* left = firstLine + static_cast<std::ptrdiff_t>(y) * lineDistance;
        unsigned char* right = left + static_cast<std::ptrdiff_t>(size.width - 1) * N;
        // Half the width rounded down leaves the middle pixel of an odd line in place: width 5
        // swaps 0 with 4 and 1 with 3.
        for (int x = 0; x < size.width / 2; ++x, left += N, right -= N) {
            unsigned char t[N];
            std::memcpy(t, left, N);
            std::memcpy(left, right, N);
            std::memcpy(right, t, N);
        }
    }
}

// The pixel length is known only at run time here, so the swap goes byte by byte instead of
// through a buffer of N bytes.
void flipDataHorzAny(unsigned char* firstLine, CSize const& size, int lineDistance, int bytes) {
    if (size.width < 2) return;
    for (int y = 0; y < size.height; ++y) {
        unsigned char* left = firstLine + static_cast<std::ptrdiff_t>(y) * lineDistance;
        unsigned char* right = left + static_cast<std::ptrdiff_t>(size.width - 1) * bytes;
        for (int x = 0; x < size.width / 2; ++x, left += bytes, right -= bytes) {
            for (int k = 0; k < bytes; ++k) {
                unsigned char const t = left[k];
                left[k] = right[k];
                right[k] = t;
            }
        }
    }
}

} // namespace

// ---------------------------------------------------------------- construction

CRGBAImage::CRGBAImage(CSize const& size, IRGBAPixelFormat const& format, int lineDistance)
    : m_bytesPerPixel(0), m_dataBlock(nullptr), m_dataBlockBytes(0), m_ownsData(false), m_firstLine(nullptr),
      m_lineDistance(0), m_opaque(false) {
    init(size, format, lineDistance, nullptr, true);
}

CRGBAImage::CRGBAImage(unsigned char* data, CSize const& size, IRGBAPixelFormat const& format, int lineDistance,
                       bool takeOver)
    : m_bytesPerPixel(0), m_dataBlock(nullptr), m_dataBlockBytes(0), m_ownsData(false), m_firstLine(nullptr),
      m_lineDistance(0), m_opaque(false) {
    // Without data init allocates the block itself, and the image has to free that one whatever
    // takeOver says.
    init(size, format, lineDistance, data, data ? takeOver : true);
}

CRGBAImage::CRGBAImage(IImage const& other, IRGBAPixelFormat const& format, int lineDistance)
    : m_bytesPerPixel(0), m_dataBlock(nullptr), m_dataBlockBytes(0), m_ownsData(false), m_firstLine(nullptr),
      m_lineDistance(0), m_opaque(false) {
    init(other.getSize(), format, lineDistance, nullptr, true);
    // The destructor does not run for an object whose constructor throws, so the block from init
    // is freed here before the error travels on.
    try {
        // The scan is requested in m_format, which init has just set, so its lines arrive ready
        // and initData can copy them without a converter.
        P<IImageScan> scan = other.startScan(m_format, nil, nullptr);
        initData(*scan, true);
    } catch (...) {
        freeData();
        throw;
    }
}

CRGBAImage::CRGBAImage(IImageScan* scan, IRGBAPixelFormat const& format, int lineDistance)
    : m_bytesPerPixel(0), m_dataBlock(nullptr), m_dataBlockBytes(0), m_ownsData(false), m_firstLine(nullptr),
      m_lineDistance(0), m_opaque(false) {
    if (!scan) throw CInvalidArgError(String("scan"), String("CRGBAImage"), nullptr, &typeid(CRGBAImage));
    CRect const rect = scan->getScanRect();
    init(CSize(rect.width, rect.height), format, lineDistance, nullptr, true);
    try {
        initData(*scan, false);
    } catch (...) {
        freeData();
        throw;
    }
}

CRGBAImage::~CRGBAImage() {
    freeData();
    m_nativeImage = nullptr;
    m_userData = nullptr;
}

void CRGBAImage::freeData() {
    // Deletes m_dataBlock, the address that was allocated; m_firstLine may point at the last line
    // inside the block.
    if (m_ownsData) delete[] m_dataBlock;
    // Clearing the fields makes a second call harmless. The size and the line distance stay, which
    // is why pixel code tests m_firstLine rather than the size.
    m_dataBlock = nullptr;
    m_firstLine = nullptr;
    m_dataBlockBytes = 0;
    m_ownsData = false;
}

// A block handed over belongs to the image from here on, also when it goes
// unused (no bytes) or the set-up fails.
void CRGBAImage::init(CSize const& size, IRGBAPixelFormat const& format, int lineDistance, unsigned char* data,
                      bool ownsData) {
    // Frees the block on the way out of init, by return or by exception, until the image has
    // stored the pointer. With ownsData false it holds null and the caller's memory is left alone.
    struct SHandedOver {
        unsigned char* data;
        ~SHandedOver() { delete[] data; }
    } handedOver{ownsData ? data : nullptr};

    m_size = size;
    m_format = format;
    // Rounds up to whole bytes: 15 bits give 22 / 8 = 2, 24 bits give 31 / 8 = 3.
    m_bytesPerPixel = (m_format.getBitsPerPixel() + 7) / 8;
    if (m_size.width < 0 || m_size.height < 0) {
        throw CInvalidArgError(String("size"), String("CRGBAImage"), nullptr, &typeid(CRGBAImage));
    }
    if (m_bytesPerPixel < 0) {
        throw CInvalidArgError(String("format"), String("CRGBAImage"), nullptr, &typeid(CRGBAImage));
    }
    // Computed in 64 bits because width times bytes can exceed an int before the limit below is
    // tested.
    int64_t const lineBytes = static_cast<int64_t>(m_size.width) * m_bytesPerPixel;
    int64_t distance = lineDistance;
    if (distance == 0) {
        distance = lineBytes;
    } else if ((distance < 0 ? -distance : distance) < lineBytes) {
        // Only the magnitude counts, as a negative distance means that the lines run upwards in
        // memory. Ten pixels of 3 bytes need 30, so 32 and -32 both pass and leave two spare bytes
        // a line.
        throw CInvalidArgError(String("lineDistance"), String("CRGBAImage"), nullptr, &typeid(CRGBAImage));
    }
    // The byte count is kept in 32 bits: a larger block fails as its allocation would.
    int64_t const blockBytes = (distance < 0 ? -distance : distance) * m_size.height;
    // The distance is tested on its own because a height of 0 makes the product 0 and would hide
    // it. The casts below and every later negation of m_lineDistance rely on these limits.
    if ((distance < 0 ? -distance : distance) > INT32_MAX || blockBytes > INT32_MAX) throw std::bad_alloc();

    m_lineDistance = static_cast<int>(distance);
    m_dataBlockBytes = static_cast<int>(blockBytes);
    // With no bytes to store the image stays without a block and m_firstLine is null; a block
    // handed over is then freed by the guard on return.
    if (m_dataBlockBytes == 0) {
        m_dataBlock = nullptr;
        m_ownsData = false;
    } else if (data) {
        m_dataBlock = data;
        m_ownsData = ownsData;
        // The image holds the pointer now, so the guard has to let go of it, or the block would be
        // deleted on return while still in use.
        handedOver.data = nullptr;
    } else {
        m_dataBlock = new unsigned char[m_dataBlockBytes];
        m_ownsData = true;
    }
    if (!m_dataBlock) {
        m_firstLine = nullptr;
    } else if (m_lineDistance >= 0) {
        m_firstLine = m_dataBlock;
    } else {
        m_firstLine = m_dataBlock + static_cast<std::ptrdiff_t>(-m_lineDistance) * (m_size.height - 1);
    }
    m_opaque = false;
}

unsigned char* CRGBAImage::lineAt(int y) {
    // Widened before the multiplication so that the signed offset is formed in pointer width.
    // Callers make sure that m_firstLine is set and y lies in 0 to height - 1.
    return m_firstLine + static_cast<std::ptrdiff_t>(y) * m_lineDistance;
}

void CRGBAImage::initData(IImageScan& scan, bool direct) {
    P<IImageScan> source;
    if (direct) {
        // The caller vouches that the lines are in m_format; nothing here compares the formats.
        source = &scan;
    } else {
        source = IImageScanConverterManager::getGlobalInstance()->createConverter(&scan, m_format);
    }
    if (!m_firstLine) return;
    int const maxBytes = m_lineDistance < 0 ? -m_lineDistance : m_lineDistance;
    for (int y = 0; y < m_size.height; ++y) {
        source->nextLine();
        unsigned char const* line = source->getLineData(0);
        int bytes = source->getLineBytes(0);
        // Cut to the line distance, so a longer source line cannot run into the next line or past
        // the block. A shorter one leaves the rest of the line as it was.
        if (bytes > maxBytes) bytes = maxBytes;
        if (line && bytes > 0) std::memcpy(lineAt(y), line, static_cast<size_t>(bytes));
    }
}

// ---------------------------------------------------------------- IImage

CSize CRGBAImage::getSize() const {
    return m_size;
}

bool CRGBAImage::isOpaque() const {
    return m_opaque;
}

PCT<IPixelFormat> CRGBAImage::getPreferredScanFormat() const {
    // This is the format for which startScan hands out the plain scan without a converter.
    return PCT<IPixelFormat>(&m_format);
}

PT<IImageScan> CRGBAImage::tryStartScan(IPixelFormat const& format, TConstOptArg<CRect> rect,
                                        IImageScanConverterManager* manager) const {
    P<IImageScan> scan = newObj<CRGBAImageScan>(this, rect);
    // Equal formats need no conversion, so the lines come straight from the image's memory.
    // Otherwise the manager puts a converter over the same scan, which is why the scan is made
    // first.
    if (m_format == format) return scan;
    if (!manager) manager = IImageScanConverterManager::getGlobalInstance();
    return manager->tryCreateConverter(scan, format);
}

PT<IImageScan> CRGBAImage::startScan(IPixelFormat const& format, TConstOptArg<CRect> rect,
                                     IImageScanConverterManager* manager) const {
    P<IImageScan> scan = newObj<CRGBAImageScan>(this, rect);
    if (m_format == format) return scan;
    if (!manager) manager = IImageScanConverterManager::getGlobalInstance();
    return manager->createConverter(scan, format);
}

void CRGBAImage::setUserData(IBase* data) {
    m_userData = data;
}

PT<IBase> CRGBAImage::getUserData() const {
    return m_userData;
}

void CRGBAImage::setNativeImage(IImage* image) const {
    // The field is mutable, so this works on a const image too.
    m_nativeImage = image;
}

PT<IImage> CRGBAImage::getNativeImage() const {
    return m_nativeImage;
}

// ---------------------------------------------------------------- IRGBAImage

PCT<IRGBAPixelFormat> CRGBAImage::getRGBAPixelFormat() const {
    return PCT<IRGBAPixelFormat>(&m_format);
}

unsigned char* CRGBAImage::getRGBADataBlock() {
    return m_dataBlock;
}

unsigned char const* CRGBAImage::getRGBADataBlock() const {
    return m_dataBlock;
}

int CRGBAImage::getRGBADataBlockBytes() const {
    return m_dataBlockBytes;
}

void CRGBAImage::initData(CColor const& color, double opacity) {
    opacity = holdOpacity(opacity);
    uint32_t value = 0;
    for (int c = 0; c < 3; ++c) {
        int const bits = m_format.getBits(c);
        if (bits <= 0) continue;
        // Byte c of the colour value is component c. With 5 bits a component of 200 becomes 200 >>
        // 3 = 25 before it moves to its offset.
        uint32_t component = (color.getValue() >> (8 * c)) & 0xFFu;
        // Narrower components drop low bits, wider ones (no format has them) gain zeros.
        component = bits <= 8 ? component >> (8 - bits) : shiftToOffset(component, bits - 8);
        value |= shiftToOffset(component, m_format.getOffset(c));
    }
    // The fraction is cut off: 8 alpha bits at opacity 0.5 give 127.5, stored as 127. A format
    // without alpha bits gives 0.
    uint32_t const alpha = static_cast<uint32_t>(componentMax(m_format.getAlphaBits()) * opacity);
    value |= shiftToOffset(alpha, m_format.getAlphaOffset());

    unsigned char bytes[4];
    // Split by shifts, so the bytes lie in memory in the same order on any machine and match what
    // readPixelBytes puts together.
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(value >> (8 * k));
    int const n = m_bytesPerPixel;
    if (m_firstLine && n > 0) {
        for (int y = 0; y < m_size.height; ++y) {
            unsigned char* p = lineAt(y);
            for (int x = 0; x < m_size.width; ++x, p += n) {
                for (int k = 0; k < n; ++k) p[k] = k < 4 ? bytes[k] : 0;
            }
        }
    }
    // Follows the opacity and not the stored pixels: 0.999 with 8 alpha bits stores 254 and leaves
    // the flag false.
    m_opaque = opacity == 1.0;
}

void CRGBAImage::initOpacityValues(double opacity) {
    opacity = holdOpacity(opacity);
    uint32_t const maxAlpha = componentMax(m_format.getAlphaBits());
    uint32_t const alpha = static_cast<uint32_t>(opacity * maxAlpha);
    // Ones wherever the pixel must keep its bits. With 8 alpha bits at offset 24 this is
    // 0x00FFFFFF, and opacity 0.5 makes setMask 0x7F000000, so only byte 3 of a pixel changes.
    uint32_t const clearMask = ~shiftToOffset(maxAlpha, m_format.getAlphaOffset());
    uint32_t const setMask = shiftToOffset(alpha, m_format.getAlphaOffset());
    int const n = m_bytesPerPixel < 4 ? m_bytesPerPixel : 4;
    // A clear mask of all ones means there are no alpha bits to write, so the pass over the pixels
    // is skipped; the flag is still set below.
    if (m_firstLine && n > 0 && clearMask != 0xFFFFFFFFu) {
        unsigned char clearBytes[4];
        unsigned char setBytes[4];
        for (int k = 0; k < 4; ++k) {
            clearBytes[k] = static_cast<unsigned char>(clearMask >> (8 * k));
            setBytes[k] = static_cast<unsigned char>(setMask >> (8 * k));
        }
        for (int y = 0; y < m_size.height; ++y) {
            unsigned char* p = lineAt(y);
            for (int x = 0; x < m_size.width; ++x, p += m_bytesPerPixel) {
                for (int k = 0; k < n; ++k) p[k] = static_cast<unsigned char>((p[k] & clearBytes[k]) | setBytes[k]);
            }
        }
    }
    m_opaque = opacity == 1.0;
}

unsigned char* CRGBAImage::getFirstLineRGBAData() {
    return m_firstLine;
}

unsigned char const* CRGBAImage::getFirstLineRGBAData() const {
    return m_firstLine;
}

void CRGBAImage::setOpaque(bool opaque) {
    // Takes the caller's word without looking at the pixels; updateOpaque works the flag out from
    // them.
    m_opaque = opaque;
}

void CRGBAImage::updateOpaque() {
    uint32_t const mask = shiftToOffset(componentMax(m_format.getAlphaBits()), m_format.getAlphaOffset());
    // Without alpha bits or without pixels nothing can be transparent, so the image counts as
    // opaque.
    if (mask == 0 || !m_firstLine || m_bytesPerPixel <= 0) {
        m_opaque = true;
        return;
    }
    switch (m_bytesPerPixel) {
    case 1:
        m_opaque = isDataOpaqueN<1>(m_firstLine, m_size, m_lineDistance, mask);
        break;
    case 2:
        m_opaque = isDataOpaqueN<2>(m_firstLine, m_size, m_lineDistance, mask);
        break;
    case 3:
        m_opaque = isDataOpaque3(m_firstLine, m_size, m_lineDistance, mask);
        break;
    case 4:
        m_opaque = isDataOpaqueN<4>(m_firstLine, m_size, m_lineDistance, mask);
        break;
    default:
        m_opaque = isDataOpaqueAny(m_firstLine, m_size, m_lineDistance, m_bytesPerPixel, mask);
        break;
    }
}

int CRGBAImage::getLineDistance() const {
    return m_lineDistance;
}

void CRGBAImage::flipHorz() {
    // Unlike flipVert this moves the pixels themselves; the first line, the line distance and the
    // opaque flag stay as they are.
    if (!m_firstLine || m_bytesPerPixel <= 0) return;
    switch (m_bytesPerPixel) {
    case 1:
        flipDataHorzN<1>(m_firstLine, m_size, m_lineDistance);
        break;
    case 2:
        flipDataHorzN<2>(m_firstLine, m_size, m_lineDistance);
        break;
    case 3:
        flipDataHorz3(m_firstLine, m_size, m_lineDistance);
        break;
    case 4:
        flipDataHorzN<4>(m_firstLine, m_size, m_lineDistance);
        break;
    default:
        flipDataHorzAny(m_firstLine, m_size, m_lineDistance, m_bytesPerPixel);
        break;
    }
}

void CRGBAImage::flipVert() {
    if (m_firstLine && m_size.height > 0) {
        // Only the view of the block is turned over. With height 4 and distance 16 the first line
        // moves to byte 48 and the distance becomes -16; a second call restores both.
        m_firstLine += static_cast<std::ptrdiff_t>(m_size.height - 1) * m_lineDistance;
    }
    m_lineDistance = -m_lineDistance;
}

bool CRGBAImage::isDataOpaque3(unsigned char const* firstLine, CSize const& size, int lineDistance,
                               unsigned int mask) {
    return isDataOpaqueN<3>(firstLine, size, lineDistance, mask);
}

void CRGBAImage::flipDataHorz3(unsigned char* firstLine, CSize const& size, int lineDistance) {
    flipDataHorzN<3>(firstLine, size, lineDistance);
}

} // namespace gui
} // namespace zuvo
