// Pictures that hold many pixels in few bytes, and photos that hold about as
// many bytes as a camera's, for the tests of what the pictures of one file
// may cost.
#ifndef TESTS_SUPPORT_DENSE_PICTURES_H
#define TESTS_SUPPORT_DENSE_PICTURES_H

#include <cstdint>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>
#include <zlib.h>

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

// A PNG of 8 bits red, green, blue and alpha, every pixel one colour half
// transparent: a few bytes for a thousand pixels, which decode with alpha.
inline std::string RgbaPng(int width, int height) {
    auto be32 = [](std::string& out, uint32_t value) {
        for (int n = 3; n >= 0; --n) out.push_back(static_cast<char>((value >> (8 * n)) & 0xFF));
    };
    auto chunk = [&be32](std::string& out, char const* kind, std::string const& body) {
        be32(out, static_cast<uint32_t>(body.size()));
        std::string const typed = kind + body;
        out += typed;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<Bytef const*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
    };
    std::string row(1, '\0');
    for (int x = 0; x < width; ++x) row += std::string("\xC8\x1E\x1E\x80", 4);
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string data;
    char buffer[65536];
    for (int y = 0; y <= height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(y < height ? &row[0] : buffer);
        stream.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            result = deflate(&stream, y < height ? Z_NO_FLUSH : Z_FINISH);
            data.append(buffer, sizeof(buffer) - stream.avail_out);
        } while (stream.avail_out == 0 && result != Z_STREAM_END);
    }
    deflateEnd(&stream);
    std::string header;
    be32(header, static_cast<uint32_t>(width));
    be32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", data);
    chunk(png, "IEND", std::string());
    return png;
}

// The pixels of Photo, made without the sanitizers' checks: only test data,
// whose making under them took a third of the processor time of a test of
// 200 photos.
__attribute__((no_sanitize("address", "undefined"))) inline void PhotoPixels(unsigned char* rgb, int width,
                                                                              int height, unsigned seed) {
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
}

// A photo of its own for each seed: light that changes across it, and grain
// as a camera's sensor gives it.
inline wxImage Photo(int width, int height, unsigned seed) {
    wxImage image(width, height);
    PhotoPixels(image.GetData(), width, height, seed);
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
