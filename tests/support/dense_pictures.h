// Pictures that hold many pixels in few bytes, and photos that hold about as
// many bytes as a camera's, for the tests of what the pictures of one file
// may cost.
#ifndef TESTS_SUPPORT_DENSE_PICTURES_H
#define TESTS_SUPPORT_DENSE_PICTURES_H

#include <cstdint>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>

#include "support/palette_pictures.h"

namespace picturetest {

// A BMP of 8 bits a pixel in runs: each row runs of 255 pixels of colour 0
// and an end of line, an end of picture last (68 bytes a row of 8192).
inline std::string RunsBmp(int width, int height) {
    std::string row;
    for (int left = width; left > 0; left -= 255) row += std::string{static_cast<char>(left < 255 ? left : 255), '\0'};
    row += std::string(2, '\0');
    std::string pixels;
    pixels.reserve(row.size() * static_cast<size_t>(height) + 2);
    for (int y = 0; y < height; ++y) pixels += row;
    pixels += std::string("\0\1", 2);
    return PalettedBmp(width, height, 8, {0x336699, 0xFFFFFF}, pixels, 1);
}

// A GIF of one colour, about a thousand pixels a byte.
inline std::string SolidGif(int width, int height) {
    return GifScreen(width, height, {0x336699, 0xFFFFFF, 0x000000, 0x808080}, 2) + GifDescriptor(width, height) +
           "\x02" + GifSubBlocks(SolidGifCodes(static_cast<long long>(width) * height, 2, 0)) + ";";
}

// A photo of its own for each seed: light that changes across it, and grain
// as a camera's sensor gives it.
inline wxImage Photo(int width, int height, unsigned seed) {
    wxImage image(width, height);
    unsigned char* rgb = image.GetData();
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            int const grain = static_cast<int>((state >> 24) % 24) - 12;
            int const base[3] = {(x * 255 / width + static_cast<int>(seed) * 37) % 256, y * 255 / height,
                                 ((x + y) * 128 / (width + height) + static_cast<int>(seed) * 11) % 256};
            for (int c = 0; c < 3; ++c) {
                int const v = base[c] + grain;
                *rgb++ = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    return image;
}

// The image as a JPEG file of the quality.
inline std::string JpegOf(wxImage image, int quality = 85) {
    InstallHandlers();
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_JPEG)) return std::string();
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

} // namespace picturetest

#endif
