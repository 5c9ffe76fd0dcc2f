#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"

#include <algorithm>
#include <cstring>

namespace zuvo {
namespace gui {
namespace format {
namespace jpg {

namespace {

constexpr unsigned char StartOfScan = 0xDA;

// Frame headers: SOF0 to SOF15 but for DHT, JPG and DAC.
bool isFrameMarker(unsigned char code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool isProgressiveFrame(unsigned char code) {
    return code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
}

// Markers without a length: data bytes 0xFF 0x00, TEM and the restarts.
bool isParameterless(unsigned char code) {
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

int64_t roundUp(int64_t value, int64_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

CJPEGMarkerWalk::CJPEGMarkerWalk()
    : m_state(Start),
      m_startBytes(0),
      m_marker(0),
      m_lengthBytes(0),
      m_length(0),
      m_left(0),
      m_kept(0),
      m_keep(false),
      m_frame(false),
      m_width(0),
      m_height(0),
      m_progressive(false),
      m_components(0),
      m_firstScanComponents(0),
      m_scans(0) {
    std::memset(m_header, 0, sizeof m_header);
    std::memset(m_sampling, 0, sizeof m_sampling);
}

void CJPEGMarkerWalk::feed(void const* bytes, size_t size) {
    unsigned char const* b = static_cast<unsigned char const*>(bytes);
    size_t at = 0;
    while (at < size && m_state != Ended) {
        switch (m_state) {
            case Start:
                // libjpeg takes the start of image as the first two bytes only.
                if (b[at++] != (m_startBytes == 0 ? 0xFF : 0xD8)) {
                    m_state = Ended;
                } else if (++m_startBytes == 2) {
                    m_state = Seek;
                }
                break;
            case Seek: {
                void const* mark = std::memchr(b + at, 0xFF, size - at);
                if (mark == nullptr) {
                    at = size;
                } else {
                    at = static_cast<size_t>(static_cast<unsigned char const*>(mark) - b) + 1;
                    m_state = Marker;
                }
                break;
            }
            case Marker: {
                unsigned char const code = b[at++];
                if (code == 0xFF) break;
                if (isParameterless(code)) {
                    m_state = Seek;
                } else if (code == 0xD8 || code == 0xD9) {
                    // A second start of image is an error to libjpeg.
                    m_state = Ended;
                } else {
                    m_marker = code;
                    m_lengthBytes = 0;
                    m_length = 0;
                    m_state = Length;
                }
                break;
            }
            case Length:
                m_length = (m_length << 8) | b[at++];
                if (++m_lengthBytes == 2) startSegment();
                break;
            case Segment: {
                size_t const count = std::min(size - at, static_cast<size_t>(m_left));
                if (m_keep && m_kept < sizeof m_header) {
                    size_t const kept = std::min(count, sizeof m_header - m_kept);
                    std::memcpy(m_header + m_kept, b + at, kept);
                    m_kept += static_cast<unsigned>(kept);
                }
                at += count;
                m_left -= static_cast<unsigned>(count);
                if (m_left == 0) endSegment();
                break;
            }
            case Ended:
                break;
        }
    }
}

void CJPEGMarkerWalk::startSegment() {
    // A length below 2 covers the length alone.
    m_left = m_length < 2 ? 0 : m_length - 2;
    m_kept = 0;
    bool const frame = isFrameMarker(m_marker) && !m_frame && m_scans == 0;
    if (m_marker == StartOfScan) ++m_scans;
    m_keep = frame || (m_marker == StartOfScan && m_scans == 1);
    m_state = Segment;
    if (m_left == 0) endSegment();
}

void CJPEGMarkerWalk::endSegment() {
    m_state = Seek;
    if (!m_keep) return;
    if (m_marker == StartOfScan) {
        if (m_kept >= 1) m_firstScanComponents = m_header[0];
        return;
    }
    // Precision, height, width, components, then three bytes a component.
    if (m_kept < 6) return;
    m_frame = true;
    m_progressive = isProgressiveFrame(m_marker);
    m_height = (static_cast<unsigned>(m_header[1]) << 8) | m_header[2];
    m_width = (static_cast<unsigned>(m_header[3]) << 8) | m_header[4];
    m_components = std::min<int>(m_header[5], MaxJPEGComponents);
    for (int c = 0; c < m_components; ++c) {
        unsigned const at = 6 + 3 * static_cast<unsigned>(c) + 1;
        m_sampling[c] = at < m_kept ? m_header[at] : 0x11;
    }
}

int64_t jpegCoefficientBytes(unsigned width, unsigned height, int components, int const* horizontal,
                             int const* vertical, bool wholePicture) {
    if (!wholePicture || components <= 0) return 0;
    components = std::min(components, MaxJPEGComponents);
    // libjpeg refuses other factors before it allocates.
    auto factor = [](int value) { return value < 1 || value > 4 ? 4 : value; };
    int64_t maxHorizontal = 1;
    int64_t maxVertical = 1;
    for (int c = 0; c < components; ++c) {
        maxHorizontal = std::max<int64_t>(maxHorizontal, factor(horizontal[c]));
        maxVertical = std::max<int64_t>(maxVertical, factor(vertical[c]));
    }
    int64_t bytes = 0;
    for (int c = 0; c < components; ++c) {
        int64_t const h = factor(horizontal[c]);
        int64_t const v = factor(vertical[c]);
        int64_t const across = roundUp(roundUp(int64_t(width) * h, maxHorizontal * 8) / (maxHorizontal * 8), h);
        int64_t const down = roundUp(roundUp(int64_t(height) * v, maxVertical * 8) / (maxVertical * 8), v);
        // 64 coefficients of two bytes a block.
        bytes += across * down * 128;
    }
    return bytes;
}

int64_t jpegCoefficientBytes(CJPEGMarkerWalk const& walk) {
    if (!walk.hasFrame()) return 0;
    int horizontal[MaxJPEGComponents];
    int vertical[MaxJPEGComponents];
    int const components = walk.getComponents();
    for (int c = 0; c < components; ++c) {
        horizontal[c] = walk.getHorizontalSampling(c);
        vertical[c] = walk.getVerticalSampling(c);
    }
    bool const whole = walk.isProgressive() || walk.getFirstScanComponents() < components;
    return jpegCoefficientBytes(walk.getWidth(), walk.getHeight(), components, horizontal, vertical, whole);
}

} // namespace jpg
} // namespace format
} // namespace gui
} // namespace zuvo
