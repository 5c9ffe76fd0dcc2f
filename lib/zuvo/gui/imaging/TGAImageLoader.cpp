#include "zuvo/gui/imaging/TGAImageLoader.h"

#include <cstdint>
#include <cstring>

#include "zuvo/io/DataInStream.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {

void addTGAImageLoader(IImageManager* manager) {
    if (!manager) throw CInvalidArgError(String("manager"), String("addTGAImageLoader"), nullptr, nullptr);
    P<IImageLoader> loader = newObj<CTGAImageLoader>();
    manager->addImageLoader(loader);
}

bool CTGAImageLoader::hasTGAExtension(IURI const* uri) const {
    return uri && uri->hasPath() && uri->getPath()->endsWithNoCase(".tga");
}

bool CTGAImageLoader::isClaimed(IURI const* uri, TConstOptArg<IValueList> options) const {
    if (options && options->getBoolValue(String("zuvo.gui.CTGAImageLoader.ignoreExtension"), false)) return true;
    return hasTGAExtension(uri);
}

P<IImage> CTGAImageLoader::tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    PCT<IURI> uri = stream.getURI();
    if (!isClaimed(uri, options)) return nullptr;
    return decode(stream);
}

P<IImage> CTGAImageLoader::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!isClaimed(&uri, options)) return nullptr;
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return tryLoadImage(*stream, options);
}

P<IImage> CTGAImageLoader::loadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(stream, options);
    if (!image) {
        PCT<IURI> uri = stream.getURI();
        throw CFileFormatNotSupportedError(uri);
    }
    return image;
}

P<IImage> CTGAImageLoader::loadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!isClaimed(&uri, options)) throw CFileFormatNotSupportedError(&uri);
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return loadImage(*stream, options);
}

P<IImage> CTGAImageLoader::decode(IInStream& stream) const {
    P<CDataInStream> data = newObj<CDataInStream>(&stream);
    int const idLength = data->readUInt8();
    int const colorMapType = data->readUInt8();
    int const imageType = data->readUInt8();
    data->readUInt16();  // first colour map entry
    int const colorMapLength = data->readUInt16();
    int const colorMapEntryBits = data->readUInt8();
    data->readUInt16();  // x origin
    data->readUInt16();  // y origin
    int const width = data->readUInt16();
    int const height = data->readUInt16();
    int const depth = data->readUInt8();
    int const descriptor = data->readUInt8();

    if (imageType != 2 && imageType != 10) return nullptr;
    // The channel layout below fits these two depths only.
    if (depth != 24 && depth != 32) return nullptr;
    int const bytesPerPixel = depth / 8;
    if (!isDecodedImageAllowed(width, height, bytesPerPixel)) return nullptr;

    data->skip(idLength);
    if (colorMapType != 0) data->skip((colorMapEntryBits + 7) / 8 * colorMapLength);

    CRGBAPixelFormat const format(depth, 8, 16, 8, 8, 8, 0, depth - 24, 24);
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(width, height), format);
    if (width != 0 && height != 0) {
        unsigned char* block = image->getRGBADataBlock();
        int const total = width * height;
        if (imageType == 2) {
            data->read(block, total * bytesPerPixel);
        } else {
            int done = 0;
            while (done < total) {
                int const header = data->readUInt8();
                int count = (header & 0x7f) + 1;
                if (count > total - done) count = total - done;
                unsigned char* at = block + static_cast<size_t>(done) * bytesPerPixel;
                if (header & 0x80) {
                    unsigned char pixel[4];
                    data->read(pixel, bytesPerPixel);
                    for (int i = 0; i < count; ++i, at += bytesPerPixel) std::memcpy(at, pixel, bytesPerPixel);
                } else {
                    data->read(at, count * bytesPerPixel);
                }
                done += count;
            }
        }
        if (descriptor & 0x10) image->flipHorz();
        if (!(descriptor & 0x20)) image->flipVert();
    }
    image->updateOpaque();
    return P<IImage>(image);
}

} // namespace gui
} // namespace zuvo
