// Picture files for the tests of the readers of pictures from outside: small
// pictures of each kind taken, and hostile files (bytes that are no picture,
// headers that declare gigabytes, files that are no regular files).
#ifndef TESTS_SUPPORT_PICTURE_FILES_H
#define TESTS_SUPPORT_PICTURE_FILES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include "support/jpeg_files.h"

namespace picturetest {

// The program's image handlers: every one wxWidgets has.
inline void InstallHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_TGA) != nullptr) return;
    // Quiet about the handlers that are there already.
    wxLogNull quiet;
    wxInitAllImageHandlers();
}

// The bytes as rich-text XML stores a picture: two upper-case hex digits each.
inline std::string Hex(std::string const& bytes) {
    std::string hex;
    for (char ch : bytes) {
        char two[3];
        std::snprintf(two, sizeof(two), "%02X", static_cast<unsigned char>(ch));
        hex += two;
    }
    return hex;
}

inline std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A GIF of one picture of width × height in 256 greys, its codes written
// 9 bits each (wxWidgets writes no sound GIF).
inline std::string GifOf(int width, int height) {
    std::string gif = "GIF89a" + Le16(width) + Le16(height) + std::string("\xF7\0\0", 3);
    for (int grey = 0; grey < 256; ++grey) gif += std::string(3, static_cast<char>(grey));
    gif += "," + Le16(0) + Le16(0) + Le16(width) + Le16(height) + std::string("\0\x08", 2);
    std::string codes;
    unsigned long bits = 0;
    int count = 0;
    auto put = [&](unsigned code) {
        bits |= static_cast<unsigned long>(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) codes += static_cast<char>(bits & 0xFF);
    };
    // A clear code every 200 codes keeps the codes at 9 bits.
    int run = 0;
    put(256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, ++run) {
            if (run == 200) {
                put(256);
                run = 0;
            }
            put(static_cast<unsigned>(x + 2 * y) % 256);
        }
    }
    put(257);
    if (count > 0) codes += static_cast<char>(bits & 0xFF);
    for (size_t at = 0; at < codes.size(); at += 255) {
        std::string const block = codes.substr(at, 255);
        gif += static_cast<char>(block.size()) + block;
    }
    return gif + std::string("\0;", 2);
}

// A picture of width × height in the format of the type, in colours that
// change along both sides.
inline std::string Encoded(int width, int height, wxBitmapType type) {
    if (type == wxBITMAP_TYPE_GIF) return GifOf(width, height);
    InstallHandlers();
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetRGB(x, y, x * 40 % 256, y * 60 % 256, 128);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, type)) return std::string();
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A JPEG of 16 × 16 pixels whose frame header claims width × height.
inline std::string JpegClaiming(int width, int height) {
    std::string bytes = Encoded(16, 16, wxBITMAP_TYPE_JPEG);
    size_t const frame = bytes.find("\xFF\xC0", 0, 2);
    if (frame == std::string::npos) return std::string();
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// A GIF of 35 bytes whose screen and picture claim width × height.
inline std::string GifClaiming(int width, int height) {
    return std::string("GIF89a") + Le16(width) + Le16(height) + std::string("\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0", 14) +
           Le16(width) + Le16(height) + std::string("\0\x02\x02\x44\x01\0;", 7);
}

inline std::string Le32(unsigned long value) {
    return Le16(value & 0xFFFF) + Le16((value >> 16) & 0xFFFF);
}

// The bytes deflated in zlib's format, as a TIFF's deflate strips hold them.
inline std::string Deflated(std::string const& bytes) {
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zlib(out, 9, wxZLIB_ZLIB);
        zlib.Write(bytes.data(), bytes.size());
    }
    std::string deflated(out.GetLength(), '\0');
    out.CopyTo(&deflated[0], deflated.size());
    return deflated;
}

// A little-endian TIFF of one strip of `samples` samples of `bits` bits a
// pixel (RGB, with an unassociated alpha as the fourth sample; grey for one
// sample), deflated unless told otherwise, its rows per strip the whole
// height. The strip holds `pixels` as they are given.
inline std::string TiffOfOneStrip(unsigned long width, unsigned long height, unsigned samples, unsigned bits,
                                  std::string const& pixels, bool deflated = true) {
    struct SEntry {
        unsigned tag, type;
        unsigned long count, value;
    };
    std::vector<SEntry> entries = {{256, 4, 1, width},
                                   {257, 4, 1, height},
                                   {258, 3, samples, samples == 2 ? bits | bits << 16 : bits},
                                   {259, 3, 1, deflated ? 8UL : 1UL},
                                   {262, 3, 1, samples >= 3 ? 2UL : 1UL},
                                   {273, 4, 1, 0},
                                   {277, 3, 1, samples},
                                   {278, 4, 1, height},
                                   {279, 4, 1, pixels.size()}};
    if (samples == 2 || samples == 4) entries.push_back({338, 3, 1, 2});
    size_t const directory = 8;
    size_t const after = directory + 2 + entries.size() * 12 + 4;
    std::string extra;
    if (samples > 2) {
        entries[2].value = after;
        for (unsigned i = 0; i < samples; ++i) extra += Le16(bits);
    }
    entries[5].value = after + extra.size();
    std::string tiff = std::string("II*\0", 4) + Le32(directory) + Le16(static_cast<unsigned>(entries.size()));
    for (SEntry const& entry : entries) {
        tiff += Le16(entry.tag) + Le16(entry.type) + Le32(entry.count);
        tiff += entry.type == 3 && entry.count == 1 ? Le16(entry.value) + Le16(0) : Le32(entry.value);
    }
    return tiff + Le32(0) + extra + pixels;
}

inline std::string Be32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A PNG chunk of the type and data, its CRC computed.
inline std::string PngChunk(char const* type, std::string const& data) {
    std::string chunk = Be32(static_cast<uint32_t>(data.size())) + type + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t at = 4; at < chunk.size(); ++at) {
        crc ^= static_cast<unsigned char>(chunk[at]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return chunk + Be32(~crc);
}

// A PNG of black and white squares of 3 pixels.
inline std::string SquaresPng(int side) {
    wxImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char const v = (x / 3 + y / 3) % 2 == 0 ? 0 : 255;
            image.SetRGB(x, y, v, v, v);
        }
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A grey PNG of the size, each row of one value: 8200 x 8200 (more pixels
// than a picture may have) takes 200 KB.
inline std::string GreyPng(unsigned width, unsigned height) {
    std::string const header = Be32(width) + Be32(height) + std::string("\x08\0\0\0\0", 5);
    std::string rows;
    rows.reserve((static_cast<size_t>(width) + 1) * height);
    for (unsigned y = 0; y < height; ++y) rows += std::string(1, '\0') + std::string(width, static_cast<char>(y));
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", Deflated(rows)) +
           PngChunk("IEND", "");
}

struct SNamedBytes {
    char const* name;
    std::string bytes;
};

// A PNG of width x height pixels of colours that change along both sides
// (alpha along a diagonal where asked), its rows deflated whole into IDAT
// chunks of at most `chunk` bytes, `after` before its end chunk; zlib's sum of
// the data spoilt where asked.
inline std::string PatternPng(int width, int height, bool alpha, std::string const& after = std::string(),
                              bool spoiltSum = false, size_t chunk = size_t(-1)) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x) {
            rows += static_cast<char>(x * 7 + y);
            rows += static_cast<char>(y * 5);
            rows += static_cast<char>((x ^ y) * 3);
            if (alpha) rows += static_cast<char>((x + y) * 4);
        }
    }
    std::string data = Deflated(rows);
    if (spoiltSum) data.back() = static_cast<char>(data.back() ^ 0x5A);
    std::string const header = Be32(static_cast<uint32_t>(width)) + Be32(static_cast<uint32_t>(height)) + '\x08' +
                               (alpha ? '\x06' : '\x02') + std::string(3, '\0');
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    for (size_t at = 0; at < data.size(); at += chunk) png += PngChunk("IDAT", data.substr(at, chunk));
    return png + after + PngChunk("IEND", "");
}

// A picture damaged after its last row, and the same picture whole.
struct SDamagedPicture {
    char const* name;
    std::string damaged;
    std::string whole;
};

// PNGs and JPEGs of 67 x 45 pixels damaged after their last row in the ways
// their decoders refuse when they read to the end of the data.
inline std::vector<SDamagedPicture> DamagedAfterTheLastRow() {
    std::string const clearPng = PatternPng(67, 45, true);
    std::string const opaquePng = PatternPng(67, 45, false);
    std::string brokenEnd = clearPng;
    brokenEnd.back() = static_cast<char>(brokenEnd.back() ^ 0x33);
    std::string const jpeg = Encoded(67, 45, wxBITMAP_TYPE_JPEG);
    size_t const scan = jpeg.find("\xFF\xDA", 0, 2);
    if (jpeg.size() < 4 || scan == std::string::npos || scan + 4 > jpeg.size()) return {};
    // A second scan's header: a picture of one scan has none.
    size_t const scanHeader = 2 + (static_cast<size_t>(static_cast<unsigned char>(jpeg[scan + 2])) << 8 |
                                   static_cast<unsigned char>(jpeg[scan + 3]));
    std::string const jpegEnd = jpeg.substr(jpeg.size() - 2);
    std::string const jpegBody = jpeg.substr(0, jpeg.size() - 2);
    return {
        {"PNG whose end chunk's checksum is wrong", brokenEnd, clearPng},
        {"PNG whose data's sum is wrong", PatternPng(67, 45, true, std::string(), true), clearPng},
        {"opaque PNG whose data's sum is wrong", PatternPng(67, 45, false, std::string(), true), opaquePng},
        {"PNG with an unknown critical chunk after its data", PatternPng(67, 45, false, PngChunk("QUUX", "x")),
         opaquePng},
        {"PNG with a damaged chunk after its data",
         PatternPng(67, 45, true, PngChunk("IDAT", "no data").substr(0, 15) + "BAD!"), clearPng},
        {"JPEG with a second scan", jpegBody + jpeg.substr(scan, scanHeader) + "\x12\x34" + jpegEnd, jpeg},
        {"JPEG with a marker libjpeg refuses after its scan",
         jpegBody + std::string("\xFF\xC8\x00\x04\x00\x00", 6) + jpegEnd, jpeg},
    };
}

// A PNG with alpha damaged half way through its rows: the checksum of the
// middle one of its IDAT chunks of 256 bytes is wrong.
inline std::string DamagedHalfWay(int width = 67, int height = 45) {
    std::string png = PatternPng(width, height, true, std::string(), false, 256);
    std::vector<size_t> chunks;
    for (size_t at = png.find("IDAT"); at != std::string::npos; at = png.find("IDAT", at + 4)) chunks.push_back(at);
    if (chunks.size() < 3) return std::string();
    // The last byte of its checksum, before the next chunk's length.
    size_t const crc = chunks[chunks.size() / 2 + 1] - 5;
    png[crc] = static_cast<char>(png[crc] ^ 0x42);
    return png;
}

// Files of 20 bytes that are no picture. The first one has the header of a
// TGA picture with a colour map and true colours, on which wxWidgets' TGA
// handler reads a null pointer; the others start like a picture and end.
inline std::vector<SNamedBytes> NonPictures() {
    std::string tga(20, '\0');
    tga[1] = 1;     // a colour map
    tga[2] = 2;     // of true colours
    tga[7] = 24;    // bits a colour map entry
    tga[12] = 1;    // 1 × 1
    tga[14] = 1;
    tga[16] = 32;   // bits a pixel
    return {
        {"tga-header.png", tga},
        {"zeros.jpg", std::string(20, '\0')},
        {"text.gif", "not a picture at all"},
        {"png-start.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01", 20)},
        {"gif-start.gif", std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xFF\xFF\xFF,", 20)},
        {"bmp-start.bmp", std::string("BM\x14\0\0\0\0\0\0\0\x1a\0\0\0\x28\0\0\0\x01\0", 20)},
        {"tiff-start.tif", std::string("II*\0\x08\0\0\0\x01\0\0\x01\x03\0\x01\0\0\0\x01\0", 20)},
    };
}

// Pictures within the pixel limit whose decoders took minutes or most of a
// gigabyte: 10,000 scans without data over 4096 x 4096 (100 KB; libjpeg
// walks every block of the picture in each), progressive JPEGs of 8192 x 8192
// (libjpeg keeps 384 MiB of coefficients, 512 MiB for CMYK) and a TIFF of
// 8192 x 8192 16-bit RGBA samples in one deflate strip (libtiff's strip of
// 512 MiB beside its raster of 256 MiB; its data may be short).
inline std::vector<SNamedBytes> CostlyPictures() {
    return {
        {"scans.jpg", JpegOfEmptyScans(4096, 4096, 3, true, 10000)},
        {"progressive.jpg", JpegOfEmptyScans(8192, 8192, 3, true)},
        {"progressive-cmyk.jpg", JpegOfEmptyScans(8192, 8192, 4, true)},
        {"deep-strip.tif", TiffOfOneStrip(8192, 8192, 4, 16, Deflated(std::string(1 << 22, '\0')))},
    };
}

inline bool WriteFile(std::string const& path, std::string const& bytes) {
    int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool const ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

// A file of that many bytes that takes no room: zeros after the first bytes.
inline bool WriteSparse(std::string const& path, std::string const& first, long long size) {
    return WriteFile(path, first) && ::truncate(path.c_str(), size) == 0;
}

inline bool MakeFifo(std::string const& path) {
    ::unlink(path.c_str());
    return ::mkfifo(path.c_str(), 0600) == 0;
}

} // namespace picturetest

#endif
