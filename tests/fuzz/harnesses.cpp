// The table of harnesses, the program's set-up they share, and the harnesses
// of the image loaders and of the reader of pictures from outside.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void picture(unsigned char const* data, size_t size) {
    prepareProgram();
    wxImage const image = wxutil::DecodePicture(data, size).image;
    if (image.IsOk() && static_cast<long long>(image.GetWidth()) * image.GetHeight() > wxutil::MaxPicturePixels)
        fail("a picture beyond the limit was decoded");
}

} // namespace fuzz
