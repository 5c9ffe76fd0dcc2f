#include "wxutil/PictureInput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <wx/log.h>
#include <wx/mstream.h>

#include "wxutil/FileInput.h"
#include "wxutil/picture/BmpPicture.h"
#include "wxutil/picture/GifPicture.h"
#include "wxutil/picture/JpegPicture.h"
#include "wxutil/picture/PngPicture.h"
#include "wxutil/picture/TiffPicture.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"

namespace wxutil {

namespace {

using picture::Bytes;

// Enough of a file to tell its type.
size_t const SignatureBytes = 8;

bool StartsWith(Bytes b, size_t size, char const* signature, size_t length) {
    return size >= length && std::memcmp(b, signature, length) == 0;
}

// What is looked at before decoding: the type the first bytes show (the type
// asked for unless that is any type) and what the walk of that type found.
// The walks of a GIF and a BMP keep where their parts lie for the copy
// wxWidgets is given.
struct SExamined {
    wxBitmapType shown = wxBITMAP_TYPE_INVALID;
    picture::SGifPicture gif;
    picture::SBmpLayout bmp;
    // Empty when the bytes are taken.
    std::string why;
    wxSize tooLarge;
    // The size of a picture taken.
    wxSize size;
    bool readWhole = false;
};

picture::SWalk Walk(wxBitmapType shown, Bytes b, size_t size, SExamined& examined) {
    switch (shown) {
        case wxBITMAP_TYPE_PNG: return picture::WalkPng(b, size);
        case wxBITMAP_TYPE_JPEG: return picture::WalkJpeg(b, size, MaxPictureDecodeBytes);
        case wxBITMAP_TYPE_GIF: return picture::WalkGif(b, size, examined.gif);
        case wxBITMAP_TYPE_BMP: return picture::WalkBmp(b, size, examined.bmp);
        default: return picture::WalkTiff(b, size, MaxPictureDecodeBytes);
    }
}

// Refused: bytes of no type taken or of another type than asked for, a
// header without a size, a side of 0 or above INT_MAX, more pixels than
// MaxPicturePixels (tooLarge then set), and whatever the walk refuses.
SExamined Examine(Bytes b, size_t size, wxBitmapType type, long long mostPixels = MaxPicturePixels) {
    SExamined examined;
    examined.shown = PictureTypeOf(b, size);
    if (examined.shown == wxBITMAP_TYPE_INVALID) {
        examined.why = "no picture the program reads (PNG, JPEG, GIF, BMP or TIFF)";
        return examined;
    }
    if (type != wxBITMAP_TYPE_ANY && type != examined.shown) {
        examined.why = "a picture of another type than asked for";
        return examined;
    }
    picture::SWalk const walk = Walk(examined.shown, b, size, examined);
    if (!walk.sized) {
        examined.why = walk.why.empty() ? "a picture whose header gives no size" : walk.why;
    } else if (walk.width == 0 || walk.height == 0) {
        examined.why = "a picture of a side of 0 pixels";
    } else if (walk.width > INT_MAX || walk.height > INT_MAX) {
        examined.why = "a picture of a side above " + std::to_string(INT_MAX) + " pixels";
    } else if (walk.width * walk.height > static_cast<unsigned long long>(MaxPicturePixels)) {
        examined.tooLarge = wxSize(static_cast<int>(walk.width), static_cast<int>(walk.height));
        examined.why = "a picture of more than " + std::to_string(MaxPicturePixels) + " pixels";
    } else if (!walk.why.empty()) {
        // Refused for what it is, it costs nothing.
        examined.why = walk.why;
    } else if (walk.width * walk.height > static_cast<unsigned long long>(std::max(mostPixels, 0LL))) {
        examined.tooLarge = wxSize(static_cast<int>(walk.width), static_cast<int>(walk.height));
        examined.why = "a picture of more than " + std::to_string(mostPixels) + " pixels";
    }
    if (walk.sized && examined.why.empty())
        examined.size = wxSize(static_cast<int>(walk.width), static_cast<int>(walk.height));
    examined.readWhole = walk.readWhole;
    return examined;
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

bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type) {
    return Examine(static_cast<Bytes>(bytes), size, type).why.empty();
}

bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type, wxSize& pictureSize) {
    SExamined const examined = Examine(static_cast<Bytes>(bytes), size, type);
    pictureSize = examined.size;
    return examined.why.empty();
}

SPictureLook LookAtPicture(void const* bytes, size_t size, wxBitmapType type) {
    SPictureLook look;
    SExamined const examined = Examine(static_cast<Bytes>(bytes), size, type);
    look.type = examined.shown;
    look.size = examined.size;
    look.why = examined.why;
    look.mayHaveAlpha = MayHaveAlpha(bytes, size);
    look.readWhole = examined.readWhole;
    return look;
}

wxSize DeclaredPictureSize(void const* bytes, size_t size, wxBitmapType type) {
    Bytes const b = static_cast<Bytes>(bytes);
    wxBitmapType const shown = PictureTypeOf(b, size);
    if (shown == wxBITMAP_TYPE_INVALID || (type != wxBITMAP_TYPE_ANY && type != shown)) return wxSize();
    picture::SWalk walk;
    if (shown == wxBITMAP_TYPE_PNG) {
        // The walk of a PNG wants its chunks whole; its header chunk comes first.
        walk.sized = size >= 24 && std::memcmp(b + 12, "IHDR", 4) == 0;
        if (walk.sized) {
            walk.width = picture::Be32(b + 16);
            walk.height = picture::Be32(b + 20);
        }
    } else {
        SExamined examined;
        walk = Walk(shown, b, size, examined);
    }
    if (!walk.sized || walk.width == 0 || walk.height == 0 || walk.width > INT_MAX || walk.height > INT_MAX)
        return wxSize();
    return wxSize(static_cast<int>(walk.width), static_cast<int>(walk.height));
}

bool MayHaveAlpha(void const* bytes, size_t size) {
    Bytes const b = static_cast<Bytes>(bytes);
    switch (PictureTypeOf(b, size)) {
        case wxBITMAP_TYPE_JPEG: return false;
        case wxBITMAP_TYPE_PNG: {
            // The colour type, then the chunks before the data: a
            // transparency chunk gives alpha too.
            if (size < 33 || std::memcmp(b + 12, "IHDR", 4) != 0) return true;
            if ((b[25] & 4) != 0) return true;
            for (size_t at = 8; size - at >= 8;) {
                Bytes const chunk = b + at + 4;
                if (std::memcmp(chunk, "tRNS", 4) == 0) return true;
                if (std::memcmp(chunk, "IDAT", 4) == 0) return false;
                unsigned long long const length = picture::Be32(b + at);
                if (length > size - at - 8) break;
                // The length, the type, the data and the checksum.
                at += static_cast<size_t>(length) + 8;
                if (size - at < 4) break;
                at += 4;
            }
            return true;
        }
        case wxBITMAP_TYPE_BMP: {
            // Pixels of 16 or 32 bits may hold alpha; indices and 24 bits
            // do not.
            if (size < 30) return true;
            bool const os21 = picture::Le32(b + 14) == 12;
            unsigned const bits = picture::Le16(b + (os21 ? 24 : 28));
            return bits != 1 && bits != 4 && bits != 8 && bits != 24;
        }
        default: return true;
    }
}

size_t PictureOwnBytes(void const* bytes, size_t size) {
    Bytes const b = static_cast<Bytes>(bytes);
    if (b == nullptr || size == 0 || b[size - 1] != 0) return size;
    wxBitmapType const type = PictureTypeOf(b, size);
    size_t end = size;
    if (type == wxBITMAP_TYPE_PNG) {
        // The length, the type, the data and the checksum of each chunk.
        for (size_t at = 8; size - at >= 12;) {
            unsigned long long const length = picture::Be32(b + at);
            if (length > size - at - 12) break;
            if (std::memcmp(b + at + 4, "IEND", 4) == 0) {
                end = at + 12 + static_cast<size_t>(length);
                break;
            }
            at += 12 + static_cast<size_t>(length);
        }
    } else if (type == wxBITMAP_TYPE_JPEG) {
        // The last bytes but zeros: an end of image where the walk ends.
        size_t last = size;
        while (last > 0 && b[last - 1] == 0) --last;
        if (last >= 4 && b[last - 2] == 0xFF && b[last - 1] == 0xD9) {
            zuvo::gui::format::jpg::CJPEGMarkerWalk walk;
            walk.feed(b, last - 2);
            bool const before = walk.isEnded();
            walk.feed(b + last - 2, 2);
            if (!before && walk.isEnded()) end = last;
        }
    } else if (type == wxBITMAP_TYPE_BMP && size >= 14) {
        end = std::max<size_t>(picture::Le32(b + 2), 14);
    }
    if (end >= size || std::any_of(b + end, b + size, [](unsigned char byte) { return byte != 0; })) return size;
    SExamined const own = Examine(b, end, wxBITMAP_TYPE_ANY);
    SExamined const all = Examine(b, size, wxBITMAP_TYPE_ANY);
    bool const same = own.why == all.why && own.size == all.size && own.tooLarge == all.tooLarge &&
                      MayHaveAlpha(b, end) == MayHaveAlpha(b, size);
    return same ? end : size;
}

SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type) {
    return DecodePicture(bytes, size, type, MaxPicturePixels);
}

SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type, long long mostPixels) {
    SPicture picture;
    Bytes const b = static_cast<Bytes>(bytes);
    SExamined const examined = Examine(b, size, type, mostPixels);
    picture.tooLarge = examined.tooLarge;
    picture.why = examined.why;
    if (!picture.why.empty()) return picture;
    // wxWidgets' BMP decoder is given a copy written afresh. A PNG, and a
    // BMP of more than 8 bits a pixel, are decoded into the image alone: the
    // handler's copy of a PNG with alpha, or the copy of a BMP's pixels,
    // would double what a picture of the largest size takes.
    bool const bmpIntoImage = examined.shown == wxBITMAP_TYPE_BMP && examined.bmp.bits > 8;
    std::string copy;
    if (examined.shown == wxBITMAP_TYPE_BMP && !bmpIntoImage) copy = picture::BmpForHandler(b, size, examined.bmp);
    if (examined.shown == wxBITMAP_TYPE_PNG) {
        picture::DecodePng(b, size, picture.image);
    } else if (examined.shown == wxBITMAP_TYPE_JPEG) {
        // As a level or a part decodes it, libjpeg reading from memory:
        // wxWidgets' handler, reading in pieces, gives other pixels where
        // the data are damaged.
        picture::DecodeJpegReduced(b, size, 0, wxRect(), nullptr, picture.image);
    } else if (examined.shown == wxBITMAP_TYPE_GIF) {
        // As a level decodes it: wxWidgets' decoder refuses codes that follow
        // a full table without a clear code, which GIF allows.
        picture::GifWhole(examined.gif, picture.image);
    } else if (examined.shown == wxBITMAP_TYPE_TIFF) {
        // As a level decodes it: wxWidgets' handler shows a strip or tile
        // that does not decode as whatever libtiff's buffer held.
        picture::TiffReduced(b, size, MaxPictureDecodeBytes, 0, wxRect(), nullptr, picture.image);
    } else if (bmpIntoImage) {
        picture::BmpIntoImage(b, size, examined.bmp, picture.image);
    } else {
        wxMemoryInputStream in(copy.empty() ? static_cast<void const*>(b) : copy.data(),
                               copy.empty() ? size : copy.size());
        wxLogNull quiet;
        picture.image.LoadFile(in, examined.shown);
    }
    if (!picture.image.IsOk()) {
        picture.why = "a picture its decoder could not read";
    } else if (static_cast<long long>(picture.image.GetWidth()) * picture.image.GetHeight() >
               std::min(mostPixels, MaxPicturePixels)) {
        // The decoded size counts too, should a header have said something
        // else.
        if (mostPixels < MaxPicturePixels) picture.tooLarge = picture.image.GetSize();
        picture.image = wxImage();
        picture.why = "a picture that decoded to more than " + std::to_string(std::min(mostPixels, MaxPicturePixels)) +
                      " pixels";
    }
    return picture;
}

SPicture DecodeReduced(void const* bytes, size_t size, wxBitmapType type, int shift, wxRect const& part,
                       picture::SPictureScan* scan) {
    SPicture picture;
    Bytes const b = static_cast<Bytes>(bytes);
    SExamined const examined = Examine(b, size, type);
    picture.tooLarge = examined.tooLarge;
    picture.why = examined.why;
    if (!picture.why.empty()) return picture;
    bool decoded = false;
    switch (examined.shown) {
        case wxBITMAP_TYPE_PNG: decoded = picture::DecodePngReduced(b, size, shift, part, scan, picture.image); break;
        case wxBITMAP_TYPE_JPEG: decoded = picture::DecodeJpegReduced(b, size, shift, part, scan, picture.image); break;
        case wxBITMAP_TYPE_BMP:
            decoded = picture::BmpReduced(b, size, examined.bmp, shift, part, scan, picture.image);
            break;
        case wxBITMAP_TYPE_GIF:
            decoded = picture::GifReduced(examined.gif, shift, part, scan, picture.image);
            break;
        default:
            decoded = picture::TiffReduced(b, size, MaxPictureDecodeBytes, shift, part, scan, picture.image);
    }
    if (!decoded) {
        picture.image = wxImage();
        picture.why = "a picture its decoder could not read";
    }
    return picture;
}

namespace {

// Gives back the whole pages from `from` (a page boundary, or the buffer's
// start) up to `to` of a buffer whose bytes there are read no more; what
// comes back is where the next call starts.
unsigned char* GiveBack(unsigned char* from, unsigned char* to) {
    uintptr_t const page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    uintptr_t const start = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    uintptr_t const end = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
    if (end <= start) return from;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return reinterpret_cast<unsigned char*>(end);
}

} // namespace

wxBitmap BitmapOfPicture(wxImage&& image) {
    wxImage taken = std::move(image);
    image = wxImage();
    wxObjectRefData const* shared = taken.GetRefData();
    if (!taken.IsOk() || taken.HasMask() || shared == nullptr || shared->GetRefCount() != 1) return wxBitmap(taken);
    int const width = taken.GetWidth();
    int const height = taken.GetHeight();
    bool const alpha = taken.HasAlpha();
    GdkPixbuf* const pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha ? TRUE : FALSE, 8, width, height);
    if (pixbuf == nullptr) return wxBitmap(taken);
    guchar* const target = gdk_pixbuf_get_pixels(pixbuf);
    size_t const stride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    unsigned char* const data = taken.GetData();
    unsigned char* const alphas = taken.GetAlpha();
    size_t const rowBytes = static_cast<size_t>(width) * 3;
    unsigned char* dataBack = data;
    unsigned char* alphaBack = alphas;
    // Bands of about a million pixels.
    int const band = std::max(1, (1 << 20) / width);
    for (int top = 0; top < height; top += band) {
        int const end = std::min(height, top + band);
        for (int y = top; y < end; ++y) {
            guchar* out = target + static_cast<size_t>(y) * stride;
            unsigned char const* in = data + static_cast<size_t>(y) * rowBytes;
            if (!alpha) {
                std::memcpy(out, in, rowBytes);
                continue;
            }
            unsigned char const* a = alphas + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = a[x];
            }
        }
        dataBack = GiveBack(dataBack, data + static_cast<size_t>(end) * rowBytes);
        if (alpha) alphaBack = GiveBack(alphaBack, alphas + static_cast<size_t>(end) * width);
    }
    taken = wxImage();
    // The bitmap owns the pixbuf.
    return wxBitmap(pixbuf);
}

bool ReadPictureFile(wxString const& path, std::string& bytes, std::string& why) {
    bytes.clear();
    unsigned long long length = 0;
    int const fd = OpenRegularFile(path, length);
    if (fd < 0) {
        why = "no regular file that can be read";
        return false;
    }
    bool ok = length <= MaxPictureFileBytes && ReadBytes(fd, bytes, SignatureBytes) &&
              PictureTypeOf(bytes.data(), bytes.size()) != wxBITMAP_TYPE_INVALID;
    if (ok) {
        bytes.reserve(static_cast<size_t>(length) + 1);
        // One byte past the limit tells a file that grew beyond it.
        ok = ReadBytes(fd, bytes, MaxPictureFileBytes + 1 - bytes.size()) && bytes.size() <= MaxPictureFileBytes;
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        why = "a file that is larger than allowed, cannot be read or shows no picture the program reads";
        return false;
    }
    return true;
}

SPicture LoadPictureFile(wxString const& path) {
    SPicture refused;
    std::string bytes;
    if (!ReadPictureFile(path, bytes, refused.why)) return refused;
    return DecodePicture(bytes.data(), bytes.size());
}

} // namespace wxutil
