// Small fixtures of the imaging tests: formats, images from bytes, scans that
// read back or count what is asked of them.
#ifndef ZUVO_TESTS_GUI_IMAGING_SUPPORT_H
#define ZUVO_TESTS_GUI_IMAGING_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zuvo/core/String.h"
#include "zuvo/gui/imaging/ImageScanConverter.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace imagingtest {

using Bytes = std::vector<unsigned char>;
using Lines = std::vector<Bytes>;

// B, G, R, A in memory.
inline zuvo::gui::CRGBAPixelFormat bgra32() {
    return zuvo::gui::CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}
// R, G, B, A in memory.
inline zuvo::gui::CRGBAPixelFormat rgba32() {
    return zuvo::gui::CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}
// R, G, B in memory.
inline zuvo::gui::CRGBAPixelFormat rgb24() {
    return zuvo::gui::CRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
}
// Alpha alone, one byte.
inline zuvo::gui::CRGBAPixelFormat alpha8() {
    return zuvo::gui::CRGBAPixelFormat(8, 0, 0, 0, 0, 0, 0, 8, 0);
}

inline std::string utf8(zuvo::String const& text) {
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), z->getDataBytes());
}

inline int bytesPerPixel(zuvo::gui::IRGBAPixelFormat const& format) {
    return (format.getBitsPerPixel() + 7) / 8;
}

// An image whose lines hold the given bytes (each line width * bytes per pixel long).
inline zuvo::PT<zuvo::gui::CRGBAImage> imageFromLines(Lines const& lines, zuvo::gui::IRGBAPixelFormat const& format,
                                                     int lineDistance = 0) {
    int const n = bytesPerPixel(format);
    int const width = lines.empty() ? 0 : static_cast<int>(lines[0].size()) / n;
    zuvo::P<zuvo::gui::CRGBAImage> image =
        zuvo::newObj<zuvo::gui::CRGBAImage>(zuvo::CSize(width, static_cast<int>(lines.size())), format, lineDistance);
    for (size_t y = 0; y < lines.size(); ++y) {
        if (!lines[y].empty()) {
            std::memcpy(image->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image->getLineDistance(),
                        lines[y].data(), lines[y].size());
        }
    }
    return image;
}

// One line of one-byte values, each repeated over the n bytes of its pixel.
inline Bytes spread(std::vector<int> const& values, int n) {
    Bytes line;
    for (int v : values) line.insert(line.end(), static_cast<size_t>(n), static_cast<unsigned char>(v));
    return line;
}

// The line y of an image as it is displayed.
inline Bytes imageLine(zuvo::gui::IRGBAImage const& image, int y) {
    zuvo::PCT<zuvo::gui::IRGBAPixelFormat> format = image.getRGBAPixelFormat();
    int const bytes = image.getSize().width * bytesPerPixel(*format);
    unsigned char const* p =
        image.getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image.getLineDistance();
    return Bytes(p, p + bytes);
}

// Every line a scan delivers from where it stands, by nextLine.
inline Lines readAll(zuvo::gui::IImageScan& scan) {
    Lines lines;
    while (scan.nextLine()) {
        unsigned char const* p = scan.getLineData(0);
        lines.emplace_back(p, p + scan.getLineBytes(0));
    }
    return lines;
}

// A pixel format that is not an RGBA format.
class CForeignPixelFormat : public zuvo::CObject, public virtual zuvo::gui::IPixelFormat {};

// A scan over lines held here, in any format; counts its moves.
class CListScan : public zuvo::CObject, public virtual zuvo::gui::IImageScan {
public:
    CListScan(Lines const& lines, int width, zuvo::gui::IPixelFormat const* format)
        : m_lines(lines), m_width(width), m_format(format), m_index(-1) {}

    zuvo::CRect getScanRect() const override {
        return zuvo::CRect(0, 0, m_width, static_cast<int>(m_lines.size()));
    }
    zuvo::PCT<zuvo::gui::IPixelFormat> getPixelFormat() const override { return m_format; }
    unsigned char const* getLineData(int) const override {
        return m_index < 0 ? nullptr : m_lines[static_cast<size_t>(m_index)].data();
    }
    int getLineBytes(int) const override {
        return m_index < 0 ? 0 : static_cast<int>(m_lines[static_cast<size_t>(m_index)].size());
    }
    int getLineIndex() const override { return m_index; }
    bool nextLine() override {
        if (m_index + 1 >= static_cast<int>(m_lines.size())) return false;
        ++m_index;
        ++nextLines;
        return true;
    }
    int skipLines(int count) override {
        ++skips;
        int target = m_index + count;
        if (target > static_cast<int>(m_lines.size()) - 1) target = static_cast<int>(m_lines.size()) - 1;
        int const moved = target - m_index;
        m_index = target;
        return moved;
    }
    void reset() override {
        ++resets;
        m_index = -1;
    }

    int nextLines = 0;
    int skips = 0;
    int resets = 0;

private:
    Lines m_lines;
    int m_width;
    zuvo::PC<zuvo::gui::IPixelFormat> m_format;
    int m_index;
};

} // namespace imagingtest

#endif
