// The table of harnesses, the program's set-up they share, and the harnesses
// of the image loaders and of the reader of pictures from outside.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <wx/image.h>
#include <wx/mstream.h>

#include "Harnesses.h"
#include "graphics/elements/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "wxutil/PictureInput.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"

namespace fuzz {

std::vector<SHarness> const& harnesses() {
    static std::vector<SHarness> const all = {
        {"image", &image},
        {"picture", &picture},
        {"project", &project},
        {"template", &designTemplate},
        {"theme", &theme},
        {"clipboard", &clipboard},
        {"messagelist", &messageList},
        {"valuestore", &valueStore},
        {"toc", &tableOfContents},
        {"unpack", &updateArchive},
        {"xml", &xmlText},
    };
    return all;
}

SHarness const* findHarness(std::string const& name) {
    for (SHarness const& harness : harnesses()) {
        if (name == harness.name) return &harness;
    }
    return nullptr;
}

void fail(char const* what) {
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

namespace {

// wxWidgets' BMP and GIF decoders are not made for hostile bytes: the reader
// of pictures from outside gives them only copies of its own, in the forms
// below (wxutil/picture/BmpPicture.h, GifPicture.h). Their writes past the
// picture land in wxWidgets' own code, which the sanitizers do not see, so
// what reaches them is checked here, before they decode it.
std::string streamBytes(wxInputStream& stream) {
    std::string bytes;
    char buffer[65536];
    while (stream.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, stream.LastRead());
    return bytes;
}

unsigned long bytesLe32(std::string const& bytes, size_t at) {
    auto const* b = reinterpret_cast<unsigned char const*>(bytes.data()) + at;
    return b[0] | static_cast<unsigned long>(b[1]) << 8 | static_cast<unsigned long>(b[2]) << 16 |
           static_cast<unsigned long>(b[3]) << 24;
}

unsigned bytesLe16(std::string const& bytes, size_t at) {
    auto const* b = reinterpret_cast<unsigned char const*>(bytes.data()) + at;
    return b[0] | static_cast<unsigned>(b[1]) << 8;
}

// A 40-byte header; 8 bits with a table of 256 colours, or 24 or 32 bits;
// plain rows from the bottom up, all there; sides of 1 to 32767.
class CCheckedBmpHandler : public wxBMPHandler {
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index) override {
        std::string const bytes = streamBytes(stream);
        if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || bytesLe32(bytes, 14) != 40)
            fail("wxWidgets' BMP decoder was given a BMP without a 40-byte header");
        long const width = static_cast<int32_t>(bytesLe32(bytes, 18));
        long const height = static_cast<int32_t>(bytesLe32(bytes, 22));
        unsigned const bits = bytesLe16(bytes, 28);
        unsigned long const colours = bytesLe32(bytes, 46);
        if (width < 1 || width > 32767 || height < 1 || height > 32767 || bytesLe16(bytes, 26) != 1 ||
            bytesLe32(bytes, 30) != 0 || (bits != 8 && bits != 24 && bits != 32) || (bits == 8) != (colours == 256) ||
            (bits != 8 && colours != 0))
            fail("wxWidgets' BMP decoder was given a BMP of another form than its copies");
        size_t const offset = bits == 8 ? 54 + 1024 : 54;
        size_t const rows = (static_cast<size_t>(width) * bits + 31) / 32 * 4 * static_cast<size_t>(height);
        if (bytesLe32(bytes, 10) != offset || bytes.size() != offset + rows)
            fail("wxWidgets' BMP decoder was given a BMP whose rows are not where and what they are said to be");
        wxMemoryInputStream copy(bytes.data(), bytes.size());
        return wxBMPHandler::LoadFile(image, copy, verbose, index);
    }
};

// A GIF87a of one picture at (0, 0) filling the screen, with a table of 256
// colours and a minimum code size of 2 to 8, its data in sub-blocks, the
// block terminator and the trailer, nothing after.
class CCheckedGifHandler : public wxGIFHandler {
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index) override {
        std::string const bytes = streamBytes(stream);
        size_t at = 13;
        if (bytes.size() < 13 || bytes.compare(0, 6, "GIF87a") != 0 || (bytes[10] & 0x80) != 0)
            fail("wxWidgets' GIF decoder was given a GIF of another screen than its copies");
        // The control extension, if any.
        if (bytes.size() >= at + 8 && bytes[at] == '\x21') at += 8;
        size_t const descriptor = at;
        at += 10 + 3 * 256;
        if (bytes.size() < at + 1 || bytes[descriptor] != ',' || bytesLe32(bytes, descriptor + 1) != 0 ||
            bytesLe16(bytes, descriptor + 5) != bytesLe16(bytes, 6) ||
            bytesLe16(bytes, descriptor + 7) != bytesLe16(bytes, 8) || (bytes[descriptor + 9] & 0xBF) != 0x87 ||
            bytes[at] < 2 || bytes[at] > 8)
            fail("wxWidgets' GIF decoder was given a picture of another form than its copies");
        for (++at; at < bytes.size() && bytes[at] != 0; at += 1 + static_cast<unsigned char>(bytes[at])) {
        }
        if (at + 2 != bytes.size() || bytes[at + 1] != ';')
            fail("wxWidgets' GIF decoder was given data not ended as its copies end");
        wxMemoryInputStream copy(bytes.data(), bytes.size());
        return wxGIFHandler::LoadFile(image, copy, verbose, index);
    }
};

// In place of wxWidgets' own handlers of the type.
void replaceHandler(wxBitmapType type, wxImageHandler* handler) {
    wxImageHandler* own = wxImage::FindHandler(type);
    if (own != nullptr) {
        wxImage::RemoveHandler(own->GetName());
    }
    wxImage::InsertHandler(handler);
}

} // namespace

void prepareProgram() {
    static bool const prepared = [] {
        zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
        graphics::CGraphicElement::SetFactory(factory.get());
        // Every image handler, as the program's start installs them, the BMP
        // and GIF ones checking what they are given.
        wxInitAllImageHandlers();
        replaceHandler(wxBITMAP_TYPE_BMP, new CCheckedBmpHandler);
        replaceHandler(wxBITMAP_TYPE_GIF, new CCheckedGifHandler);
        // The loaders the internet services add at their start, in their order.
        zuvo::P<zuvo::gui::IImageManager> images = zuvo::gui::IImageManager::getGlobalInstance();
        images->addImageLoader(zuvo::newObj<zuvo::gui::CGIFImageLoader>());
        zuvo::P<zuvo::gui::format::mng::CMNGLoader> mng = zuvo::newObj<zuvo::gui::format::mng::CMNGLoader>();
        images->addImageLoader(mng);
        zuvo::gui::IAnimationManager::getGlobalInstance()->addAnimationLoader(mng);
        images->addImageLoader(zuvo::newObj<zuvo::gui::format::jpg::CJPGLoader>());
        return true;
    }();
    (void)prepared;
}

namespace {

zuvo::PT<zuvo::CMemoryIOStream> streamOver(unsigned char const* data, size_t size, char const* name) {
    zuvo::P<zuvo::IMemoryBlock> block = zuvo::newObj<zuvo::CMemoryBlock>(static_cast<int>(size), data);
    zuvo::P<zuvo::IURI> uri = zuvo::newObj<zuvo::CURI>(zuvo::String(name));
    return zuvo::newObj<zuvo::CMemoryIOStream>(block.get(), uri.get());
}

void checkSize(zuvo::CSize const& size) {
    if (size.width < 0 || size.height < 0 ||
        static_cast<long long>(size.width) * size.height > zuvo::gui::MaxDecodedImagePixels) {
        fail("a loader made a picture beyond the image limits");
    }
}

} // namespace

void image(unsigned char const* data, size_t size) {
    prepareProgram();
    // Larger inputs than a loader keeps whole are not what this harness tests.
    if (size > (16u << 20)) return;
    zuvo::P<zuvo::gui::IImageManager> images = zuvo::gui::IImageManager::getGlobalInstance();
    for (char const* name : {"input.png", "input.jpg", "input.gif", "input.tga", "input.jng"}) {
        try {
            zuvo::P<zuvo::CMemoryIOStream> stream = streamOver(data, size, name);
            zuvo::P<zuvo::gui::IImage> picture = images->tryLoadImage(*stream);
            if (picture) checkSize(picture->getSize());
        } catch (zuvo::CException const&) {
            // Refused with the loader's own error.
        }
    }
    try {
        zuvo::P<zuvo::CMemoryIOStream> stream = streamOver(data, size, "input.mng");
        zuvo::P<zuvo::gui::IAnimation> animation =
            zuvo::gui::IAnimationManager::getGlobalInstance()->tryLoadAnimation(*stream);
        if (!animation) return;
        checkSize(animation->getSize());
        zuvo::P<zuvo::gui::IAnimationState> state = animation->createState();
        for (int frame = 0; frame < 8 && state->nextFrame(); ++frame) {
            zuvo::P<zuvo::gui::IImage> picture = state->getFrameImage();
            if (picture) checkSize(picture->getSize());
        }
    } catch (zuvo::CException const&) {
    }
}

namespace {

unsigned le16(unsigned char const* at) {
    return at[0] | static_cast<unsigned>(at[1]) << 8;
}

unsigned long le32(unsigned char const* at) {
    return le16(at) | static_cast<unsigned long>(le16(at + 2)) << 16;
}

// The colours (0xRRGGBB) a GIF or a BMP of 1, 4 or 8 bits may show once
// decoded: those its table declares (of a GIF, its first picture's, found as
// the reader finds it; of a BMP, as wxutil/picture/BmpPicture reads it),
// black, and for a GIF the marking of a transparent colour (wxWidgets makes a
// table colour of that marking one step bluer).
// Empty for other bytes, whose colours are not checked.
std::set<uint32_t> tableColours(unsigned char const* data, size_t size) {
    std::set<uint32_t> colours;
    auto add = [&](unsigned char const* entry, bool bgr) {
        uint32_t const colour = bgr ? uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | entry[0]
                                    : uint32_t(entry[0]) << 16 | uint32_t(entry[1]) << 8 | entry[2];
        colours.insert(colour);
        if (!bgr && colour == 0xFF00FF) colours.insert(0xFF00FE);
    };
    if (size >= 13 && std::memcmp(data, "GIF", 3) == 0) {
        unsigned char const* table = nullptr;
        size_t entries = 0;
        size_t at = 13;
        if (data[10] & 0x80) {
            table = data + at;
            entries = 2u << (data[10] & 7);
            at += 3 * entries;
        }
        while (at < size) {
            if (data[at] == 0x3B) return colours;
            if (data[at] == 0x21) {
                if (at + 2 > size) return colours;
                at += 2;
                while (at < size && data[at] != 0) at += 1 + data[at];
                if (at >= size) return colours;
                ++at;
                continue;
            }
            if (data[at] != 0x2C) {
                ++at;
                continue;
            }
            if (at + 10 > size) return colours;
            if (data[at + 9] & 0x80) {
                table = data + at + 10;
                entries = 2u << (data[at + 9] & 7);
            }
            break;
        }
        for (size_t i = 0; table != nullptr && i < entries && table + 3 * i + 3 <= data + size; ++i)
            add(table + 3 * i, false);
        colours.insert(0);
        colours.insert(0xFF00FF);
        return colours;
    }
    if (size >= 18 && data[0] == 'B' && data[1] == 'M') {
        // The table after the header: 3 bytes a colour after one of 12
        // bytes, else 4; as many as the header counts (headers of 40 bytes
        // and more, and OS/2's of 64) up to what the pixels index.
        unsigned long const header = le32(data + 14);
        if (header < 12 || header > size - 14) return colours;
        unsigned const bits = le16(data + (header == 12 ? 24 : 28));
        if (bits != 1 && bits != 4 && bits != 8) return colours;
        unsigned long const used = header >= 40 ? le32(data + 46) : 0;
        size_t const entries = used == 0 || used > (1u << bits) ? 1u << bits : used;
        size_t const entryBytes = header == 12 ? 3 : 4;
        size_t const table = 14 + header;
        for (size_t i = 0; i < entries && table + entryBytes * i + entryBytes <= size; ++i)
            add(data + table + entryBytes * i, true);
        colours.insert(0);
    }
    return colours;
}

} // namespace

void picture(unsigned char const* data, size_t size) {
    prepareProgram();
    wxImage const image = wxutil::DecodePicture(data, size).image;
    // Decoded reduced as a paint decodes it, with the pass that looks at
    // every pixel, and a part of that: as large as reduced, and the same
    // pixels unreduced.
    wxutil::picture::SPictureScan scan;
    wxutil::SPicture const reduced = wxutil::DecodeReduced(data, size, wxBITMAP_TYPE_ANY, 2, wxRect(), &scan);
    wxutil::SPicture const part = wxutil::DecodeReduced(data, size, wxBITMAP_TYPE_ANY, 1, wxRect(1, 1, 5, 3));
    if (reduced.image.IsOk() && !image.IsOk()) fail("a picture refused whole was decoded reduced");
    // A PNG, JPEG, GIF or TIFF is read to its last row by both: damage
    // after it is ignored by both, damage before it found by both.
    wxBitmapType const type = wxutil::PictureTypeOf(data, size);
    if (image.IsOk() && !reduced.image.IsOk() && type != wxBITMAP_TYPE_BMP)
        fail("a picture decoded whole was refused reduced");
    if (!image.IsOk()) return;
    if (reduced.image.IsOk() && reduced.image.GetSize() != wxutil::picture::ReducedSize(image.GetSize(), 2))
        fail("a picture reduced four times has another size");
    if (part.image.IsOk() && (part.image.GetWidth() > 5 || part.image.GetHeight() > 3))
        fail("a part of a picture is larger than asked for");
    // Both whole only for a picture of a few megapixels.
    bool const small = static_cast<long long>(image.GetWidth()) * image.GetHeight() <= (1LL << 22);
    wxImage const same = small ? wxutil::DecodeReduced(data, size, wxBITMAP_TYPE_ANY, 0).image : wxImage();
    if (same.IsOk() && (same.GetSize() != image.GetSize() ||
                        std::memcmp(same.GetData(), image.GetData(), 3 * size_t(image.GetWidth()) * image.GetHeight()) != 0))
        fail("a picture decoded unreduced differs from the picture decoded whole");
    if (static_cast<long long>(image.GetWidth()) * image.GetHeight() > wxutil::MaxPicturePixels)
        fail("a picture beyond the limit was decoded");
    // Colours a table does not declare are black: other colours came from
    // memory the bytes do not hold.
    std::set<uint32_t> const colours = tableColours(data, size);
    if (colours.empty()) return;
    unsigned char const* pixel = image.GetData();
    for (long long n = static_cast<long long>(image.GetWidth()) * image.GetHeight(); n > 0; --n, pixel += 3) {
        if (colours.count(uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]) == 0)
            fail("a picture shows a colour its table does not declare");
    }
}

} // namespace fuzz
