#include "wxutil/PictureInput.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/log.h>
#include <wx/mstream.h>

#include "wxutil/FileInput.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"
#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {

namespace {

using Bytes = unsigned char const*;

// Enough of a file to tell its type.
size_t const SignatureBytes = 8;

unsigned Be16(Bytes b) {
    return (unsigned(b[0]) << 8) | b[1];
}

unsigned Le16(Bytes b) {
    return (unsigned(b[1]) << 8) | b[0];
}

unsigned long Be32(Bytes b) {
    return (static_cast<unsigned long>(Be16(b)) << 16) | Be16(b + 2);
}

unsigned long Le32(Bytes b) {
    return (static_cast<unsigned long>(Le16(b + 2)) << 16) | Le16(b);
}

bool StartsWith(Bytes b, size_t size, char const* signature, size_t length) {
    return size >= length && std::memcmp(b, signature, length) == 0;
}

// The size a header declares; false when it cannot be read.
struct SDeclared {
    unsigned long long width = 0;
    unsigned long long height = 0;
};

bool PngSize(Bytes b, size_t size, SDeclared& declared) {
    // libpng takes IHDR as the first chunk only.
    if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    declared.width = Be32(b + 16);
    declared.height = Be32(b + 20);
    return true;
}

// The frame header's size, found the way libjpeg's marker reader finds it:
// bytes other than a marker before a marker are passed over, as libjpeg does
// with a warning. False when the data end, or the scan or the image's end
// comes, before a frame header.
bool JpegSize(Bytes b, size_t size, SDeclared& declared) {
    size_t at = 2;
    while (true) {
        // The next marker: 0xFF, fill bytes 0xFF, then its code (0 is data).
        while (at < size && b[at] != 0xFF) ++at;
        while (at < size && b[at] == 0xFF) ++at;
        if (at >= size) return false;
        unsigned char const marker = b[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
        if (at + 2 > size) return false;
        unsigned const length = Be16(b + at);
        bool const frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 7 > size) return false;
            declared.height = Be16(b + at + 3);
            declared.width = Be16(b + at + 5);
            return true;
        }
        // A length below 2 covers no more than the length itself.
        at += length < 2 ? 2 : length;
    }
}

// Whether libjpeg takes the JPEG with bounded work and memory. Every scan
// makes it walk every block of the picture, so the scans of the whole file
// are counted as its marker reader finds them; a progressive file, or one
// whose first scan leaves out components, has it keep the coefficients of the
// whole picture beside the image.
bool JpegDecodeFits(Bytes b, size_t size) {
    namespace jpg = zuvo::gui::format::jpg;
    jpg::CJPEGMarkerWalk walk;
    walk.feed(b, size);
    if (walk.getScans() > jpg::MaxJPEGScans) return false;
    unsigned long long const image = 3ULL * walk.getWidth() * walk.getHeight();
    return image + static_cast<unsigned long long>(jpg::jpegCoefficientBytes(walk)) <= MaxPictureDecodeBytes;
}

bool BmpSize(Bytes b, size_t size, SDeclared& declared) {
    if (size < 26) return false;
    if (Le32(b + 14) == 12) {
        declared.width = Le16(b + 18);
        declared.height = Le16(b + 20);
    } else {
        // Negative heights run top-down.
        declared.width = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(b + 18))));
        declared.height = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(b + 22))));
    }
    return true;
}

// What the first directory says of the picture and of libtiff's buffers.
struct STiffFields {
    unsigned long long width = 0;
    unsigned long long height = 0;
    unsigned long long bits = 1;
    unsigned long long samples = 1;
    unsigned long long tileWidth = 0;
    unsigned long long tileHeight = 0;
    unsigned long long rowsPerStrip = 0;
    unsigned long long planar = 1;
};

// The first directory's fields, read as libtiff takes them (a byte, short or
// long; a tag given twice counts with its larger value); false for any other
// form.
bool TiffFields(Bytes b, size_t size, STiffFields& fields) {
    bool const little = b[0] == 'I';
    auto u16 = [b, little](size_t at) { return little ? Le16(b + at) : Be16(b + at); };
    auto u32 = [b, little](size_t at) { return little ? Le32(b + at) : Be32(b + at); };
    if (size < 8) return false;
    size_t const directory = u32(4);
    if (directory < 8 || directory > size - 2) return false;
    size_t const entries = u16(directory);
    if (entries * 12 > size - directory - 2) return false;
    for (size_t n = 0; n < entries; ++n) {
        size_t const entry = directory + 2 + n * 12;
        unsigned const tag = u16(entry);
        unsigned long long* value = tag == 256   ? &fields.width
                                    : tag == 257 ? &fields.height
                                    : tag == 258 ? &fields.bits
                                    : tag == 277 ? &fields.samples
                                    : tag == 278 ? &fields.rowsPerStrip
                                    : tag == 284 ? &fields.planar
                                    : tag == 322 ? &fields.tileWidth
                                    : tag == 323 ? &fields.tileHeight
                                                 : nullptr;
        if (value == nullptr) continue;
        unsigned const type = u16(entry + 2);
        size_t const unit = type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
        unsigned long const count = u32(entry + 4);
        // Bits per sample come once per sample, every other value once.
        if (unit == 0 || count == 0 || (tag != 258 && count != 1) || count > size / unit) return false;
        size_t at = entry + 8;
        if (count * unit > 4) {
            at = u32(entry + 8);
            if (at > size || count * unit > size - at) return false;
        }
        for (unsigned long i = 0; i < count; ++i, at += unit) {
            unsigned long long const one = unit == 1 ? b[at] : unit == 2 ? u16(at) : u32(at);
            *value = std::max(*value, one);
        }
    }
    return true;
}

// The first directory's width and length. Its tiles and the bits of a pixel
// size libtiff's buffers as well: a tile may cover more than the picture up
// to 2^20 pixels, and a pixel has at most 64 bits (four samples of 16).
bool TiffSize(Bytes b, size_t size, SDeclared& declared) {
    STiffFields f;
    if (!TiffFields(b, size, f)) return false;
    if (f.width == 0 || f.height == 0) return false;
    if (f.samples * f.bits > 64) return false;
    if ((f.tileWidth != 0 || f.tileHeight != 0) &&
        (f.tileWidth == 0 || f.tileHeight == 0 ||
         f.tileWidth * f.tileHeight > std::max(f.width * f.height, static_cast<unsigned long long>(1) << 20)))
        return false;
    declared.width = f.width;
    declared.height = f.height;
    return true;
}

// What wxWidgets' TIFF handler has libtiff take for a picture whose size
// passed: a raster of four bytes a pixel, and the buffer of one strip (its
// rows, or all rows when it names none) or tile of every sample; planes kept
// apart take at least four such buffers.
unsigned long long TiffDecodeBytes(Bytes b, size_t size) {
    STiffFields f;
    if (!TiffFields(b, size, f)) return 0;
    bool const tiled = f.tileWidth != 0 && f.tileHeight != 0;
    unsigned long long const across = tiled ? f.tileWidth : f.width;
    unsigned long long const down =
        tiled ? f.tileHeight : f.rowsPerStrip == 0 || f.rowsPerStrip > f.height ? f.height : f.rowsPerStrip;
    unsigned long long const planes = f.planar == 2 ? std::max<unsigned long long>(f.samples, 4) : f.samples;
    return down * planes * ((across * f.bits + 7) / 8) + f.width * f.height * 4;
}

// The sub-blocks from at to their terminator; false when the bytes end first.
bool SkipSubBlocks(Bytes b, size_t size, size_t& at) {
    while (at < size) {
        size_t const length = b[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// A GIF's first picture. wxWidgets decodes every picture of a GIF however
// many there are; it is given a GIF of the first one alone, written afresh
// from what was read here (the screen, the colour table, the control block
// before the picture, the picture), so that it reads no other bytes than
// those measured. Bytes that start no block are passed over.
bool GifFirstPicture(Bytes b, size_t size, SDeclared& declared, std::string& alone) {
    if (size < 13) return false;
    size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    if (at > size) return false;
    std::string control;
    while (at < size) {
        unsigned char const kind = b[at];
        if (kind == 0x3B) return false;
        if (kind == 0x21) {
            if (at + 2 > size) return false;
            size_t const start = at;
            at += 2;
            if (b[start + 1] == 0xF9 && at + 5 <= size && b[at] == 4)
                control.assign(reinterpret_cast<char const*>(b + start), 7).push_back('\0');
            if (!SkipSubBlocks(b, size, at)) return false;
            continue;
        }
        if (kind != 0x2C) {
            ++at;
            continue;
        }
        if (at + 10 > size) return false;
        declared.width = Le16(b + at + 5);
        declared.height = Le16(b + at + 7);
        size_t const start = at;
        at += 10;
        if (b[start + 9] & 0x80) at += 3u << ((b[start + 9] & 7) + 1);
        // The minimum code size, then the data.
        ++at;
        bool const whole = at <= size && SkipSubBlocks(b, size, at);
        size_t const header = b[10] & 0x80 ? 13 + (3u << ((b[10] & 7) + 1)) : 13;
        alone.assign(reinterpret_cast<char const*>(b), header);
        alone += control;
        alone.append(reinterpret_cast<char const*>(b + start), std::min(at, size) - start);
        // A picture whose data end early is decoded as far as they go.
        if (whole) alone.push_back('\x3B');
        return true;
    }
    return false;
}

} // namespace

wxBitmapType PictureTypeOf(void const* bytes, size_t size) {
    Bytes const b = static_cast<Bytes>(bytes);
    if (b == nullptr) return wxBITMAP_TYPE_INVALID;
    if (StartsWith(b, size, "\x89PNG\r\n\x1a\n", 8)) return wxBITMAP_TYPE_PNG;
    if (StartsWith(b, size, "\xFF\xD8", 2)) return wxBITMAP_TYPE_JPEG;
    if (StartsWith(b, size, "GIF87a", 6) || StartsWith(b, size, "GIF89a", 6)) return wxBITMAP_TYPE_GIF;
    if (StartsWith(b, size, "BM", 2)) return wxBITMAP_TYPE_BMP;
    if (StartsWith(b, size, "II*\0", 4) || StartsWith(b, size, "MM\0*", 4)) return wxBITMAP_TYPE_TIFF;
    return wxBITMAP_TYPE_INVALID;
}

namespace {

// Whether the decoder of a picture whose size passed takes a bounded part of
// the memory and work: JPEG and TIFF files of that size may still ask for
// more.
bool DecodeFits(wxBitmapType shown, Bytes b, size_t size) {
    if (shown == wxBITMAP_TYPE_JPEG) return JpegDecodeFits(b, size);
    if (shown == wxBITMAP_TYPE_TIFF) return TiffDecodeBytes(b, size) <= MaxPictureDecodeBytes;
    return true;
}

// What is looked at before decoding: the type the first bytes show (the type
// asked for unless that is any type), whole PNG chunks and the size the
// header declares. False when the bytes are refused (tooLarge then set for a
// picture refused for its size); else shown holds their type and b and size
// the bytes to decode (of a GIF, its first picture alone, kept in alone).
bool Examine(Bytes& b, size_t& size, wxBitmapType type, wxBitmapType& shown, std::string& alone, wxSize& tooLarge) {
    shown = PictureTypeOf(b, size);
    if (shown == wxBITMAP_TYPE_INVALID || (type != wxBITMAP_TYPE_ANY && type != shown)) return false;
    if (!zuvo::gui::format::mng::hasWholePNGChunks(b, size)) return false;
    SDeclared declared;
    bool read = false;
    switch (shown) {
        case wxBITMAP_TYPE_PNG: read = PngSize(b, size, declared); break;
        case wxBITMAP_TYPE_JPEG: read = JpegSize(b, size, declared); break;
        case wxBITMAP_TYPE_BMP: read = BmpSize(b, size, declared); break;
        case wxBITMAP_TYPE_TIFF: read = TiffSize(b, size, declared); break;
        default:
            read = GifFirstPicture(b, size, declared, alone);
            b = reinterpret_cast<Bytes>(alone.data());
            size = alone.size();
            break;
    }
    if (!read || declared.width == 0 || declared.height == 0 || declared.width > INT_MAX ||
        declared.height > INT_MAX)
        return false;
    if (declared.width * declared.height > static_cast<unsigned long long>(MaxPicturePixels)) {
        tooLarge = wxSize(static_cast<int>(declared.width), static_cast<int>(declared.height));
        return false;
    }
    return DecodeFits(shown, b, size);
}

} // namespace

bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type) {
    Bytes b = static_cast<Bytes>(bytes);
    wxBitmapType shown = wxBITMAP_TYPE_INVALID;
    std::string alone;
    wxSize tooLarge;
    return Examine(b, size, type, shown, alone, tooLarge);
}

SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type) {
    SPicture picture;
    Bytes b = static_cast<Bytes>(bytes);
    wxBitmapType shown = wxBITMAP_TYPE_INVALID;
    std::string alone;
    if (!Examine(b, size, type, shown, alone, picture.tooLarge)) return picture;
    wxMemoryInputStream in(b, size);
    wxLogNull quiet;
    picture.image.LoadFile(in, shown);
    // The decoded size counts too, should a header have said something else.
    if (picture.image.IsOk() && static_cast<long long>(picture.image.GetWidth()) * picture.image.GetHeight() >
                                    MaxPicturePixels)
        picture.image = wxImage();
    return picture;
}

SPicture LoadPictureFile(wxString const& path) {
    unsigned long long length = 0;
    int const fd = OpenRegularFile(path, length);
    if (fd < 0) return SPicture();
    std::string bytes;
    bool ok = length <= MaxPictureFileBytes && ReadBytes(fd, bytes, SignatureBytes) &&
              PictureTypeOf(bytes.data(), bytes.size()) != wxBITMAP_TYPE_INVALID;
    if (ok) {
        bytes.reserve(static_cast<size_t>(length) + 1);
        // One byte past the limit tells a file that grew beyond it.
        ok = ReadBytes(fd, bytes, MaxPictureFileBytes + 1 - bytes.size()) && bytes.size() <= MaxPictureFileBytes;
    }
    ::close(fd);
    if (!ok) return SPicture();
    return DecodePicture(bytes.data(), bytes.size());
}

} // namespace wxutil
