// Fixtures of the drawing tests: images of 32-bit pixel words and the words
// of a surface's image.
#ifndef ZUVO_TESTS_GUI_DRAWING_SUPPORT_H
#define ZUVO_TESTS_GUI_DRAWING_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/imaging_support.h"

namespace drawingtest {

using Words = std::vector<uint32_t>;

// Alpha in the top byte, then red, green, blue (the surface's layout).
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A width x height image in the surface's format from words, row by row.
inline zuvo::PT<zuvo::gui::CRGBAImage> imageOf(int width, int height, Words const& words) {
    zuvo::P<zuvo::gui::CRGBAImage> image =
        zuvo::newObj<zuvo::gui::CRGBAImage>(zuvo::CSize(width, height), imagingtest::bgra32());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t const w = words[static_cast<size_t>(y * width + x)];
            unsigned char* p = image->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image->getLineDistance() +
                               4 * x;
            for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(w >> (8 * k));
        }
    }
    image->updateOpaque();
    return image;
}

// A width x height image whose pixel (x, y) has its own opaque colour.
inline zuvo::PT<zuvo::gui::CRGBAImage> patternImage(int width, int height) {
    Words words;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            words.push_back(argb(255, static_cast<uint32_t>(x * 17 + 3) & 0xFF, static_cast<uint32_t>(y * 29 + 5) & 0xFF,
                                 static_cast<uint32_t>(x * y + 7) & 0xFF));
        }
    }
    return imageOf(width, height, words);
}

// The words of an image in the surface's format, row by row.
inline Words wordsOf(zuvo::gui::IRGBAImage const& image) {
    Words words;
    zuvo::CSize const size = image.getSize();
    for (int y = 0; y < size.height; ++y) {
        unsigned char const* p =
            image.getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * image.getLineDistance();
        for (int x = 0; x < size.width; ++x, p += 4) {
            words.push_back(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                            (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
        }
    }
    return words;
}

inline Words wordsOf(zuvo::gui::CImageDraw const& draw) {
    return wordsOf(*draw.getRGBAImage());
}

// The word at (x, y) of a row-by-row list of a given width.
inline uint32_t at(Words const& words, int width, int x, int y) {
    return words[static_cast<size_t>(y * width + x)];
}

} // namespace drawingtest

#endif
