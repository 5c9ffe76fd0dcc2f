// The table of harnesses, the program's set-up they share, and the harnesses
// of the image loaders and of the reader of pictures from outside.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <wx/image.h>

#include "Harnesses.h"
#include "graphics/model/GraphicElement.h"
#include "slv/document/GraphicElementFactory.h"
#include "wxutil/PictureInput.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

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

void prepareProgram() {
    static bool const prepared = [] {
        zuvo::P<slv::CGraphicElementFactory> factory = zuvo::newObj<slv::CGraphicElementFactory>();
        graphics::CGraphicElement::SetFactory(factory.get());
        // Every image handler, as the program's start installs them.
        wxInitAllImageHandlers();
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
// the reader finds it), black, and for a GIF the marking of a transparent
// colour (wxWidgets makes a table colour of that marking one step bluer).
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
    if (size >= 54 && data[0] == 'B' && data[1] == 'M') {
        unsigned long const header = le32(data + 14);
        unsigned const bits = le16(data + 28);
        if (header < 40 || header > size || (bits != 1 && bits != 4 && bits != 8)) return colours;
        unsigned long const used = le32(data + 46);
        size_t const entries = used == 0 || used > (1u << bits) ? 1u << bits : used;
        size_t const table = 14 + header;
        for (size_t i = 0; i < entries && table + 4 * i + 4 <= size; ++i) add(data + table + 4 * i, true);
        colours.insert(0);
    }
    return colours;
}

} // namespace

void picture(unsigned char const* data, size_t size) {
    prepareProgram();
    wxImage const image = wxutil::DecodePicture(data, size).image;
    if (!image.IsOk()) return;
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
