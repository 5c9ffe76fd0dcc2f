// The picture objects that libmng keeps while it decodes a PNG, JNG or MNG
// file, as the loaders' checks weigh them: their sizes with magnifications,
// clones and promotions, and the bytes they take in all. Not part of the
// library's interface.
#ifndef ZUVO_GUI_FORMAT_MNG_PICTUREOBJECTS_H
#define ZUVO_GUI_FORMAT_MNG_PICTUREOBJECTS_H

#include <algorithm>
#include <cstdint>
#include <map>

#include "zuvo/gui/imaging/ImageLimits.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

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

inline uint32_t be16(unsigned char const* p) {
    return (static_cast<uint32_t>(p[0]) << 8) | static_cast<uint32_t>(p[1]);
}

// Bytes a pixel as libmng stores a picture of the colour type (PNG 0-6, JNG
// 8-14) and depth; an unknown type counts as the widest.
int64_t sampleBytes(int colorType, bool wide);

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

// A MAGN chunk as libmng reads it: the fields a short chunk leaves out take
// their defaults, and chunks of an even length (and some of 18 bytes) are
// taken as written by old programs, with 16-bit methods. A field that starts
// within the data is read whole, its second byte from the CRC if need be.
SMagnification readMagnification(unsigned char const* data, uint32_t length);

// The width libmng gives a magnified picture.
int64_t magnifiedWidth(int64_t width, SMagnification const& m);

// The height libmng gives a magnified picture: with the first method it adds
// the left factor where the rows it writes take the bottom one.
int64_t magnifiedHeight(int64_t height, SMagnification const& m);

// Whether libmng writes no more than the buffer it sizes for the picture.
bool staysInBuffer(int64_t height, SMagnification const& m);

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
    bool emptyFrame() const { return m_emptyFrame; }

    void canvas(uint32_t width, uint32_t height) {
        if (width == 0 || height == 0) m_emptyFrame = true;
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
    bool m_emptyFrame = false;
    int64_t m_magnifications = 0;
    int64_t m_canvasBytes = 0;
    int64_t m_widest = 0;
    SMagnification m_zeroMagnification;
    std::map<uint32_t, SObject> m_objects;
};

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo

#endif
