#include "zuvo/gui/imaging/format/mng/PictureObjects.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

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

SMagnification readMagnification(unsigned char const* data, uint32_t length) {
    bool const oldLayout =
        (length >= 6 && length <= 20 && length % 2 == 0 && length != 18) ||
        (length == 18 && be16(data + 4) <= 5 && be16(data + 6) < 256 && be16(data + 8) < 256 &&
         be16(data + 10) < 256 && be16(data + 12) < 256 && be16(data + 14) < 256 && be16(data + 16) < 256);
    SMagnification m;
    if (oldLayout) {
        m.methodX = length > 4 ? static_cast<int>(be16(data + 4) & 0xff) : 0;
        m.mx = length > 6 ? be16(data + 6) : 1;
        m.my = length > 8 ? be16(data + 8) : m.mx;
        m.ml = length > 10 ? be16(data + 10) : m.mx;
        m.mr = length > 12 ? be16(data + 12) : m.mx;
        m.mt = length > 14 ? be16(data + 14) : m.my;
        m.mb = length > 16 ? be16(data + 16) : m.my;
        m.methodY = length > 18 ? static_cast<int>(be16(data + 18) & 0xff) : m.methodX;
    } else {
        m.methodX = length > 4 ? data[4] : 0;
        m.mx = length > 5 ? be16(data + 5) : 1;
        m.my = length > 7 ? be16(data + 7) : m.mx;
        m.ml = length > 9 ? be16(data + 9) : m.mx;
        m.mr = length > 11 ? be16(data + 11) : m.mx;
        m.mt = length > 13 ? be16(data + 13) : m.my;
        m.mb = length > 15 ? be16(data + 15) : m.my;
        m.methodY = length > 17 ? data[17] : m.methodX;
    }
    return m;
}

int64_t magnifiedWidth(int64_t width, SMagnification const& m) {
    if (m.methodX == 0) return width;
    if (m.methodX == 1) return m.ml + (width > 1 ? m.mr : 0) + (width > 2 ? (width - 2) * m.mx : 0);
    return width + m.ml - 1 + (width > 2 ? m.mr - 1 : 0) + (width > 3 ? (width - 3) * (m.mx - 1) : 0);
}

int64_t magnifiedHeight(int64_t height, SMagnification const& m) {
    if (m.methodY == 0) return height;
    if (m.methodY == 1) return m.mt + (height > 1 ? m.ml : 0) + (height > 2 ? (height - 2) * m.my : 0);
    return height + m.mt - 1 + (height > 2 ? m.mb - 1 : 0) + (height > 3 ? (height - 3) * (m.my - 1) : 0);
}

bool staysInBuffer(int64_t height, SMagnification const& m) {
    if (m.methodX != 0 && (m.mx < 1 || m.ml < 1 || m.mr < 1)) return false;
    if (m.methodY != 0 && (m.my < 1 || m.mt < 1 || m.mb < 1)) return false;
    return m.methodY != 1 || height < 2 || m.mb <= m.ml;
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
