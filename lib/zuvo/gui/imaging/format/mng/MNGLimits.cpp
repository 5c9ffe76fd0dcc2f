#include "zuvo/gui/imaging/format/mng/MNGLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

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
// libmng's work on a magnified picture goes by its rows as much as by its
// pixels: each row counts as at least this wide.
constexpr int64_t MinMagnifiedRowPixels = 64;
// Objects magnified in all (libmng magnifies each of them again).
constexpr int64_t MaxMagnifications = int64_t(1) << 16;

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

// A MAGN chunk's methods and factors, with the defaults of the fields a short
// chunk leaves out.
struct SMagnification {
    int methodX = 0;
    int methodY = 0;
    int64_t mx = 1;
    int64_t my = 1;
    int64_t ml = 1;
    int64_t mr = 1;
    int64_t mt = 1;
    int64_t mb = 1;

    bool any() const { return methodX != 0 || methodY != 0; }
    // Whether it leaves every picture as it is (all factors it uses 1).
    bool keepsSizes() const {
        bool const sameX = methodX == 0 || (mx == 1 && ml == 1 && mr == 1);
        bool const sameY = methodY == 0 || (my == 1 && mt == 1 && mb == 1 && (methodY != 1 || ml == 1));
        return sameX && sameY;
    }
};

SMagnification readMagnification(unsigned char const* data, uint32_t length) {
    SMagnification m;
    m.methodX = length >= 5 ? data[4] : 0;
    m.mx = length >= 7 ? be16(data + 5) : 1;
    m.my = length >= 9 ? be16(data + 7) : m.mx;
    m.ml = length >= 11 ? be16(data + 9) : m.mx;
    m.mr = length >= 13 ? be16(data + 11) : m.mx;
    m.mt = length >= 15 ? be16(data + 13) : m.my;
    m.mb = length >= 17 ? be16(data + 15) : m.my;
    m.methodY = length >= 18 ? data[17] : m.methodX;
    return m;
}

// The width libmng gives a magnified picture.
int64_t magnifiedWidth(int64_t width, SMagnification const& m) {
    if (m.methodX == 0) return width;
    if (m.methodX == 1) return m.ml + (width > 1 ? m.mr : 0) + (width > 2 ? (width - 2) * m.mx : 0);
    return width + m.ml - 1 + (width > 2 ? m.mr - 1 : 0) + (width > 3 ? (width - 3) * (m.mx - 1) : 0);
}

// The height libmng gives a magnified picture: with the first method it adds
// the left factor where the rows it writes take the bottom one.
int64_t magnifiedHeight(int64_t height, SMagnification const& m) {
    if (m.methodY == 0) return height;
    if (m.methodY == 1) return m.mt + (height > 1 ? m.ml : 0) + (height > 2 ? (height - 2) * m.my : 0);
    return height + m.mt - 1 + (height > 2 ? m.mb - 1 : 0) + (height > 3 ? (height - 3) * (m.my - 1) : 0);
}

// Whether libmng writes no more than the buffer it sizes for the picture.
bool staysInBuffer(int64_t height, SMagnification const& m) {
    if (m.methodX != 0 && (m.mx < 1 || m.ml < 1 || m.mr < 1)) return false;
    if (m.methodY != 0 && (m.my < 1 || m.mt < 1 || m.mb < 1)) return false;
    return m.methodY != 1 || height < 2 || m.mb <= m.ml;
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
    // False once a picture is beyond the pixel limits or a magnification
    // beyond libmng's buffers.
    bool fits() const { return m_fits && !m_badMagnification; }
    bool badMagnification() const { return m_badMagnification; }

    void canvas(uint32_t width, uint32_t height) {
        if (!picture(width, height)) return;
        m_canvasBytes = std::max<int64_t>(m_canvasBytes, int64_t(width) * height * 4);
        m_widest = std::max<int64_t>(m_widest, width);
    }

    // A picture of the size stored under the id; object 0 is magnified as
    // the last MAGN for it says.
    void define(uint32_t id, int64_t width, int64_t height, int64_t bytesPerPixel, bool wide) {
        if (!picture(width, height)) return;
        SObject& object = m_objects[id];
        object.width = std::max<int64_t>(object.width, width);
        object.height = std::max<int64_t>(object.height, height);
        object.bytes = std::max<int64_t>(object.bytes, width * height * bytesPerPixel);
        object.wide = object.wide || wide;
        m_widest = std::max<int64_t>(m_widest, width);
        if (id == 0 && m_zeroMagnification.any()) magnify(object, width, height, m_zeroMagnification);
    }

    // A PAST makes its target RGBA at its own depth.
    void promoteToRGBA(uint32_t id) {
        auto found = m_objects.find(id);
        if (found == m_objects.end()) return;
        bool const wide = found->second.wide;
        promote(id, wide ? MagnifiedWideBytes : MagnifiedNarrowBytes, wide);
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

    // A MAGN chunk: object 0 keeps the factors for the pictures that follow;
    // the objects of the ids that exist are magnified now, once for every
    // time the chunk is repeated (libmng magnifies them again each time).
    void magnify(uint32_t first, uint32_t last, SMagnification const& m, int64_t repeats) {
        if (first == 0) m_zeroMagnification = m;
        if (!m.any() || m.keepsSizes()) return;
        for (auto at = m_objects.lower_bound(std::max<uint32_t>(first, 1)); at != m_objects.end() && at->first <= last;
             ++at) {
            for (int64_t n = 0; n < repeats && fits(); ++n) {
                // So many that walking them would cost more than the file is worth.
                if (++m_magnifications > MaxMagnifications) m_badMagnification = true;
                magnify(at->second, at->second.width, at->second.height, m);
            }
        }
    }

    // Everything counted, or -1 when a picture is beyond the pixel limits.
    int64_t total() const {
        if (!m_fits) return -1;
        int64_t sum = m_canvasBytes;
        for (auto const& entry : m_objects) {
            sum += entry.second.bytes;
            if (sum > MaxDecodedImageBytes) return sum;
        }
        return sum + RowBuffers * RowBytesPerPixel * (m_widest + 1);
    }

private:
    bool picture(int64_t width, int64_t height) {
        if (width > MaxDecodedImagePixels || height > MaxDecodedImagePixels || width * height > MaxDecodedImagePixels) {
            m_fits = false;
        }
        return m_fits;
    }

    void magnify(SObject& object, int64_t width, int64_t height, SMagnification const& m) {
        if (m_badMagnification || !staysInBuffer(height, m)) {
            m_badMagnification = true;
            return;
        }
        int64_t const magnifiedW = magnifiedWidth(width, m);
        int64_t const magnifiedH = magnifiedHeight(height, m);
        if (!picture(std::max(magnifiedW, MinMagnifiedRowPixels), magnifiedH)) return;
        object.width = std::max(object.width, magnifiedW);
        object.height = std::max(object.height, magnifiedH);
        object.bytes = std::max(object.bytes, magnifiedW * magnifiedH *
                                                  (object.wide ? MagnifiedWideBytes : MagnifiedNarrowBytes));
        m_widest = std::max(m_widest, magnifiedW);
    }

    bool m_fits = true;
    bool m_badMagnification = false;
    int64_t m_magnifications = 0;
    int64_t m_canvasBytes = 0;
    int64_t m_widest = 0;
    SMagnification m_zeroMagnification;
    std::map<uint32_t, SObject> m_objects;
};

// What libmng goes round again: a LOOP up to its ENDL, or what follows a
// TERM that repeats. Quiet while it holds no picture and no FRAM: libmng
// may then go round it without calling back anything that can stop it.
struct SRepeat {
    int level = -1;
    int64_t iterations = 1;
    bool quiet = true;
    // Chunks it goes through once round, repeats inside it included.
    int64_t chunks = 0;
};

// Chunks libmng may go through without calling back, over all repeats.
constexpr int64_t MaxQuietChunks = 1024;
// An iteration count that means no end.
constexpr int64_t Endless = 0x7fffffff;

// Chunks that make libmng allocate each time round, so that the work budget
// of a display handle can stop it: pictures and frames. SHOW, PAST and CLON
// do not: libmng goes on after they fail.
bool allocatesEachTime(unsigned char const* chunk) {
    for (char const* type : {"IHDR", "JHDR", "BASI", "DHDR", "FRAM"}) {
        if (std::memcmp(chunk + 4, type, 4) == 0) return true;
    }
    return false;
}

bool isType(unsigned char const* chunk, char const* type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

// The times a quiet repeat makes libmng go through its chunks, capped.
int64_t quietChunks(SRepeat const& repeat) {
    int64_t const iterations = std::max<int64_t>(repeat.iterations, 1);
    int64_t const perRound = repeat.chunks + 1;
    return iterations > MaxQuietChunks / perRound ? MaxQuietChunks + 1 : iterations * perRound;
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
    // Where DEFI last placed and clipped object 0 (a PAST into it takes that size).
    int64_t zeroX = 0;
    int64_t zeroY = 0;
    int64_t zeroClipWidth = 0;
    int64_t zeroClipHeight = 0;
    // The repeats open at a chunk, innermost last; the one a TERM opens stays
    // at the bottom until the end.
    std::vector<SRepeat> repeats;
    bool emptyRepeat = false;
    // Closes the innermost repeat: a quiet one must stay short, and counts
    // in the chunks of the one around it.
    auto close = [&repeats, &emptyRepeat]() {
        SRepeat const closed = repeats.back();
        repeats.pop_back();
        int64_t const chunks = closed.quiet ? quietChunks(closed) : 0;
        if (chunks > MaxQuietChunks) emptyRepeat = true;
        if (!repeats.empty()) repeats.back().chunks += closed.quiet ? chunks : 1;
    };
    for (size_t at = SignatureBytes; size - at >= FrameBytes && budget.fits() && !emptyRepeat;) {
        unsigned char const* chunk = bytes + at;
        uint32_t const length = be32(chunk);
        if (length > MaxChunkLength || size - at - FrameBytes < length) break;
        unsigned char const* data = chunk + 8;
        at += FrameBytes + length;

        if (!repeats.empty()) {
            ++repeats.back().chunks;
            if (allocatesEachTime(chunk)) {
                for (SRepeat& repeat : repeats) repeat.quiet = false;
            }
        }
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
            if (length < 2) continue;
            current = be16(data);
            if (current == 0 && length >= 12) {
                zeroX = static_cast<int32_t>(be32(data + 4));
                zeroY = static_cast<int32_t>(be32(data + 8));
            }
            if (current == 0 && length >= 28) {
                zeroClipWidth = static_cast<int64_t>(static_cast<int32_t>(be32(data + 16))) - zeroX;
                zeroClipHeight = static_cast<int64_t>(static_cast<int32_t>(be32(data + 24))) - zeroY;
            }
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
        } else if (isType(chunk, "PAST")) {
            // The target becomes RGBA; object 0 takes the size of its clipping.
            if (length < 2) continue;
            uint32_t const target = be16(data);
            if (target == 0 && zeroClipWidth > 0 && zeroClipHeight > 0) {
                budget.define(0, zeroClipWidth, zeroClipHeight, 4, false);
            }
            budget.promoteToRGBA(target);
        } else if (isType(chunk, "MAGN")) {
            uint32_t const first = length >= 2 ? be16(data) : 0;
            uint32_t const last = length >= 4 ? be16(data + 2) : first;
            // Every round of the repeats around the chunk magnifies the
            // objects once more (64 times make any of them too large).
            int64_t times = 1;
            for (SRepeat const& repeat : repeats) {
                times = std::min<int64_t>(times * std::max<int64_t>(repeat.iterations, 1), 64);
            }
            budget.magnify(first, last, readMagnification(data, length), times);
        } else if (isType(chunk, "LOOP")) {
            if (length < 5) continue;
            SRepeat repeat;
            repeat.level = data[0];
            repeat.iterations = std::min<int64_t>(be32(data + 1), Endless);
            repeats.push_back(repeat);
        } else if (isType(chunk, "ENDL")) {
            if (length < 1) continue;
            // libmng ends the LOOP of the same level and those inside it.
            auto const match = std::find_if(repeats.rbegin(), repeats.rend(),
                                            [level = int(data[0])](SRepeat const& r) { return r.level == level; });
            if (match == repeats.rend()) continue;
            size_t const keep = static_cast<size_t>(repeats.rend() - match) - 1;
            while (repeats.size() > keep) close();
        } else if (isType(chunk, "TERM")) {
            // Action 3 repeats what follows, up to the end.
            if (length < 1 || data[0] != 3 || !repeats.empty()) continue;
            SRepeat repeat;
            repeat.iterations = length >= 10 ? std::min<int64_t>(be32(data + 6), Endless) : Endless;
            repeats.push_back(repeat);
        } else if (isType(chunk, "IEND")) {
            delta = false;
            current = 0;
        }
    }
    while (!repeats.empty() && !emptyRepeat) close();
    if (budget.badMagnification()) return DecodeFit::BadMagnification;
    if (emptyRepeat) return DecodeFit::EmptyRepeat;
    int64_t const total = budget.total();
    if (total < 0) return DecodeFit::TooManyPixels;
    return total <= MaxDecodedImageBytes ? DecodeFit::Fits : DecodeFit::TooManyBytes;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
