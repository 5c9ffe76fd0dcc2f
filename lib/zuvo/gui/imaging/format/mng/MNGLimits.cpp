#include "zuvo/gui/imaging/format/mng/MNGLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "zuvo/gui/imaging/ImageLimits.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

constexpr size_t SignatureBytes = 8;
// Length, type and CRC around the data of a chunk.
constexpr size_t FrameBytes = 12;
constexpr uint32_t MaxChunkLength = 0x7fffffffu;
// Bytes per pixel of a magnified picture: libmng widens it to RGBA first.
constexpr int64_t MagnifiedNarrowBytes = 4;
constexpr int64_t MagnifiedWideBytes = 8;
// Row buffers libmng keeps while it decodes a picture (work, previous and
// RGBA rows), each at most 8 bytes a pixel.
constexpr int64_t RowBuffers = 3;
constexpr int64_t RowBytesPerPixel = 8;

uint32_t be32(unsigned char const* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint32_t be16(unsigned char const* p) {
    return (static_cast<uint32_t>(p[0]) << 8) | static_cast<uint32_t>(p[1]);
}

// Bytes a pixel as libmng stores a picture of the colour type (PNG 0-6, JNG
// 8-14) and depth; an unknown type counts as the widest.
int64_t sampleBytes(int colorType, bool wide) {
    switch (colorType) {
    case 0:
    case 8: return wide ? 2 : 1;
    case 2:
    case 10: return wide ? 6 : 3;
    case 3: return 1;
    case 4:
    case 12: return wide ? 4 : 2;
    case 6:
    case 14: return wide ? 8 : 4;
    default: return 8;
    }
}

// The largest a picture object became.
struct SObject {
    int64_t width = 0;
    int64_t height = 0;
    int64_t bytes = 0;
    bool wide = false;
};

class CBudget {
public:
    // False once a picture is beyond the pixel limits.
    bool fits() const { return m_fits; }

    void canvas(uint32_t width, uint32_t height) {
        if (!picture(width, height)) return;
        m_canvasBytes = std::max<int64_t>(m_canvasBytes, int64_t(width) * height * 4);
        m_widest = std::max<int64_t>(m_widest, width);
    }

    // A picture of the size stored under the id.
    void define(uint32_t id, uint32_t width, uint32_t height, int64_t bytesPerPixel, bool wide) {
        if (!picture(width, height)) return;
        SObject& object = m_objects[id];
        object.width = std::max<int64_t>(object.width, width);
        object.height = std::max<int64_t>(object.height, height);
        object.bytes = std::max<int64_t>(object.bytes, int64_t(width) * height * bytesPerPixel);
        object.wide = object.wide || wide;
        m_widest = std::max<int64_t>(m_widest, width);
    }

    // A promotion keeps the picture's size at a new depth.
    void promote(uint32_t id, int64_t bytesPerPixel, bool wide) {
        auto found = m_objects.find(id);
        if (found == m_objects.end()) return;
        SObject& object = found->second;
        object.bytes = std::max(object.bytes, object.width * object.height * bytesPerPixel);
        object.wide = object.wide || wide;
    }

    // A clone holds a picture like its source's.
    void clone(uint32_t source, uint32_t target) {
        auto found = m_objects.find(source);
        if (found == m_objects.end()) return;
        SObject const copy = found->second;
        SObject& object = m_objects[target];
        object.width = std::max(object.width, copy.width);
        object.height = std::max(object.height, copy.height);
        object.bytes = std::max(object.bytes, copy.bytes);
        object.wide = object.wide || copy.wide;
    }

    // Magnification factors that some picture may be drawn with; counted
    // for every picture, whatever ids the chunk names.
    void magnify(int64_t x, int64_t y) {
        m_magnifyX = std::max(m_magnifyX, x);
        m_magnifyY = std::max(m_magnifyY, y);
    }

    // Everything counted, or -1 when a picture is beyond the pixel limits.
    int64_t total() {
        if (!m_fits) return -1;
        int64_t sum = m_canvasBytes;
        int64_t widest = m_widest;
        bool const magnified = m_magnifyX > 1 || m_magnifyY > 1;
        for (auto const& entry : m_objects) {
            SObject const& object = entry.second;
            int64_t bytes = object.bytes;
            if (magnified) {
                int64_t const width = object.width * m_magnifyX;
                int64_t const height = object.height * m_magnifyY;
                if (!picture(width, height)) return -1;
                bytes = std::max(bytes, width * height * (object.wide ? MagnifiedWideBytes : MagnifiedNarrowBytes));
                widest = std::max(widest, width);
            }
            sum += bytes;
            if (sum > MaxDecodedImageBytes) return sum;
        }
        return sum + RowBuffers * RowBytesPerPixel * (widest + 1);
    }

private:
    bool picture(int64_t width, int64_t height) {
        if (width > MaxDecodedImagePixels || height > MaxDecodedImagePixels || width * height > MaxDecodedImagePixels) {
            m_fits = false;
        }
        return m_fits;
    }

    bool m_fits = true;
    int64_t m_canvasBytes = 0;
    int64_t m_widest = 0;
    int64_t m_magnifyX = 1;
    int64_t m_magnifyY = 1;
    std::map<uint32_t, SObject> m_objects;
};

bool isType(unsigned char const* chunk, char const* type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

} // namespace

DecodeFit checkDecodeLimits(unsigned char const* bytes, size_t size) {
    if (!bytes || size < SignatureBytes || std::memcmp(bytes + 2, "NG\r\n\x1a\n", 6) != 0) return DecodeFit::Fits;
    unsigned char const kind = bytes[0];
    bool const animation = kind == 0x8a && bytes[1] == 'M';
    bool const picture = (kind == 0x89 && bytes[1] == 'P') || (kind == 0x8b && bytes[1] == 'J');
    if (!animation && !picture) return DecodeFit::Fits;

    CBudget budget;
    // The object an IHDR, JHDR or BASI fills: DEFI names it; 0 after a
    // picture ended (libmng's object 0, counted apart in case it is used).
    uint32_t current = 0;
    bool delta = false;
    uint32_t deltaTarget = 0;
    bool canvasSeen = false;
    for (size_t at = SignatureBytes; size - at >= FrameBytes && budget.fits();) {
        unsigned char const* chunk = bytes + at;
        uint32_t const length = be32(chunk);
        if (length > MaxChunkLength || size - at - FrameBytes < length) break;
        unsigned char const* data = chunk + 8;
        at += FrameBytes + length;

        if (isType(chunk, "MHDR")) {
            if (length >= 8 && !canvasSeen) budget.canvas(be32(data), be32(data + 4));
            canvasSeen = true;
        } else if (isType(chunk, "IHDR") || isType(chunk, "BASI")) {
            if (length < 10) continue;
            uint32_t const width = be32(data);
            uint32_t const height = be32(data + 4);
            bool const wide = data[8] > 8;
            int64_t const perPixel = sampleBytes(data[9], wide);
            if (!animation && !canvasSeen) budget.canvas(width, height);
            canvasSeen = true;
            budget.define(current, width, height, perPixel, wide);
            if (delta) budget.define(deltaTarget, width, height, perPixel, wide);
        } else if (isType(chunk, "JHDR")) {
            if (length < 13) continue;
            uint32_t const width = be32(data);
            uint32_t const height = be32(data + 4);
            bool const wide = data[9] > 8 || data[12] > 8;
            int64_t const perPixel = sampleBytes(data[8], wide);
            if (!animation && !canvasSeen) budget.canvas(width, height);
            canvasSeen = true;
            budget.define(current, width, height, perPixel, wide);
            if (delta) budget.define(deltaTarget, width, height, perPixel, wide);
        } else if (isType(chunk, "DEFI")) {
            if (length >= 2) current = be16(data);
        } else if (isType(chunk, "CLON")) {
            if (length >= 4) budget.clone(be16(data), be16(data + 2));
        } else if (isType(chunk, "DHDR")) {
            if (length < 2) continue;
            delta = true;
            deltaTarget = be16(data);
        } else if (isType(chunk, "PROM")) {
            if (length < 2) continue;
            bool const wide = data[1] > 8;
            int64_t const perPixel = sampleBytes(data[0], wide);
            budget.promote(delta ? deltaTarget : current, perPixel, wide);
            budget.promote(0, perPixel, wide);
        } else if (isType(chunk, "MAGN")) {
            // Defaults of the fields a short chunk leaves out.
            int const methodX = length >= 5 ? data[4] : 0;
            int64_t const mx = length >= 7 ? be16(data + 5) : 1;
            int64_t const my = length >= 9 ? be16(data + 7) : mx;
            int64_t const ml = length >= 11 ? be16(data + 9) : mx;
            int64_t const mr = length >= 13 ? be16(data + 11) : mx;
            int64_t const mt = length >= 15 ? be16(data + 13) : my;
            int64_t const mb = length >= 17 ? be16(data + 15) : my;
            int const methodY = length >= 18 ? data[17] : methodX;
            budget.magnify(methodX ? std::max({mx, ml, mr, int64_t(1)}) : 1,
                           methodY ? std::max({my, mt, mb, int64_t(1)}) : 1);
        } else if (isType(chunk, "IEND")) {
            delta = false;
            current = 0;
        }
    }
    int64_t const total = budget.total();
    if (total < 0) return DecodeFit::TooManyPixels;
    return total <= MaxDecodedImageBytes ? DecodeFit::Fits : DecodeFit::TooManyBytes;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
