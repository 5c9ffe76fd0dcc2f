#include "zuvo/gui/imaging/GIFImageLoader.h"

#include <cstring>

#include "zuvo/io/BitIO.h"
#include "zuvo/io/DataInStream.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/LZWDecoder.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace zuvo {
namespace gui {

namespace {

// Room for the at most two bytes a pending code spans and one sub-block.
const int WorkBufferBytes = 260;
// The decoder's table holds 4096 codes: literals, clear and end code must fit.
const int MaxMinimumCodeSize = 11;

// 2^bits entries of three bytes red, green, blue, as red | green << 8 | blue << 16.
void readColourTable(CDataInStream& data, int bits, unsigned int* table) {
    int const entries = 1 << bits;
    unsigned char rgb[3 * 256];
    data.read(rgb, 3 * entries);
    for (int i = 0; i < entries; ++i) {
        unsigned char const* c = rgb + 3 * i;
        table[i] = c[0] | static_cast<unsigned int>(c[1]) << 8 | static_cast<unsigned int>(c[2]) << 16;
    }
}

// Data sub-blocks up to and including the one of size 0.
void skipSubBlocks(CDataInStream& data) {
    for (int size = data.readUInt8(); size != 0; size = data.readUInt8()) data.skip(size);
}

} // namespace

bool CGIFImageLoader::hasImageExtension(IURI const& uri) const {
    return uri.hasFileExtension(String(".gif"));
}

bool CGIFImageLoader::isCandidate(IURI const* uri, TConstOptArg<IValueList> options) const {
    if (options && options->getBoolValue(String("zuvo.gui.CGIFImageLoader.ignoreExtension"), false)) return true;
    return uri && hasImageExtension(*uri);
}

P<IImage> CGIFImageLoader::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!isCandidate(&uri, options)) return nullptr;
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return tryLoadImage(*stream, options);
}

P<IImage> CGIFImageLoader::tryLoadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    PCT<IURI> uri = stream.getURI();
    if (!isCandidate(uri, options)) return nullptr;
    return decode(stream);
}

P<IImage> CGIFImageLoader::loadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!isCandidate(&uri, options)) return nullptr;
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return loadImage(*stream, options);
}

P<IImage> CGIFImageLoader::loadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(stream, options);
    if (!image) {
        PCT<IURI> uri = stream.getURI();
        throw CFileFormatNotSupportedError(uri);
    }
    return image;
}

void CGIFImageLoader::writeDestData(unsigned char* dest, CSize const& size, int firstRow, int rowStep,
                                    unsigned int const* colourTable, CBitReader& indices, int bits,
                                    unsigned char transparentIndex, bool transparent) {
    if (bits < 1 || bits > 8) throw CInvalidArgError(String("bits"), String("writeDestData"), nullptr, &typeid(CGIFImageLoader));
    if (rowStep < 1) throw CInvalidArgError(String("rowStep"), String("writeDestData"), nullptr, &typeid(CGIFImageLoader));
    if (size.width <= 0 || size.height <= 0 || firstRow < 0) return;

    // Each index's four bytes red, green, blue, alpha.
    int const entries = 1 << bits;
    unsigned char pixels[256][4];
    for (int i = 0; i < entries; ++i) {
        bool const clear = transparent && i == transparentIndex;
        unsigned int const colour = colourTable[i];
        pixels[i][0] = clear ? 0 : static_cast<unsigned char>(colour);
        pixels[i][1] = clear ? 0 : static_cast<unsigned char>(colour >> 8);
        pixels[i][2] = clear ? 0 : static_cast<unsigned char>(colour >> 16);
        pixels[i][3] = clear ? 0 : 255;
    }

    // Indices are taken as many at a time as fit 64 bits; a row reads exactly
    // its own indices, so that short data fail where they end.
    unsigned int const mask = (1u << bits) - 1;
    int const perRead = 64 / bits;
    size_t const rowBytes = static_cast<size_t>(size.width) * 4;
    for (int y = firstRow; y < size.height; y += rowStep) {
        unsigned char* at = dest + rowBytes * static_cast<size_t>(y);
        int left = size.width;
        while (left > 0) {
            int const count = left < perRead ? left : perRead;
            unsigned long long value = indices.readBits64(count * bits);
            for (int i = 0; i < count; ++i, at += 4) {
                std::memcpy(at, pixels[value & mask], 4);
                value >>= bits;
            }
            left -= count;
        }
        if (size.height - y <= rowStep) break;
    }
}

P<IImage> CGIFImageLoader::decode(IInStream& stream) const {
    PCT<IURI> uri = stream.getURI();
    P<CDataInStream> data = newObj<CDataInStream>(&stream);

    // Header: the signature in upper case; any three bytes of version.
    unsigned char header[6];
    data->read(header, 6);
    if (std::memcmp(header, "GIF", 3) != 0) throw CFileCorruptedError(uri);

    // Logical screen: only the colour table and the background index count.
    data->readUInt16();
    data->readUInt16();
    int const screenFlags = data->readUInt8();
    int const backgroundIndex = data->readUInt8();
    data->readUInt8();  // pixel aspect ratio

    unsigned int table[256];
    bool hasTable = false;
    int bits = 0;
    if (screenFlags & 0x80) {
        bits = (screenFlags & 7) + 1;
        readColourTable(*data, bits, table);
        hasTable = true;
    }

    // Extensions before the first image; a later graphic control extension
    // overwrites an earlier one.
    bool controlSeen = false;
    int controlFlags = 0;
    int controlTransparentIndex = 0;
    for (;;) {
        int const introducer = data->readUInt8();
        if (introducer == 0x2C) break;
        if (introducer != 0x21) throw CFileCorruptedError(uri);
        int const label = data->readUInt8();
        if (label != 0xF9) {
            skipSubBlocks(*data);
            continue;
        }
        // Four bytes per sub-block, whatever its size byte says.
        for (int size = data->readUInt8(); size != 0; size = data->readUInt8()) {
            controlFlags = data->readUInt8();
            data->readUInt16();  // delay
            controlTransparentIndex = data->readUInt8();
            controlSeen = true;
        }
    }

    // Image descriptor: the position is not used.
    data->readUInt16();
    data->readUInt16();
    int const width = data->readUInt16();
    int const height = data->readUInt16();
    int const imageFlags = data->readUInt8();
    if (!isDecodedImageAllowed(width, height, 4)) throw CFileCorruptedError(uri);
    bool const localTable = (imageFlags & 0x80) != 0;
    if (localTable) {
        bits = (imageFlags & 7) + 1;
        readColourTable(*data, bits, table);
        hasTable = true;
    }
    int const minimumCodeSize = data->readUInt8();
    if (!hasTable) throw CFileCorruptedError(uri);
    if (minimumCodeSize > MaxMinimumCodeSize) throw CFileCorruptedError(uri);

    // The data sub-blocks, decoded as they come into indices of `bits` bits.
    // Decoding stops at the end code or once every pixel has its index; the
    // sub-blocks after that are read and dropped.
    // GIF codes start one bit wider than the minimum code size; a size of 0
    // (no GIF writer makes one) keeps the decoder's own start width.
    CLZWDecoder decoder(12, (1u << minimumCodeSize) - 1, minimumCodeSize >= 1 ? minimumCodeSize + 1 : -1, bits);
    P<CBitWriter> output = newObj<CBitWriter>(CByteOrder::LittleEndian, 65536);
    decoder.bitWriter = output;
    long long const pixelCount = static_cast<long long>(width) * height;
    long long collected = 0;
    bool decoding = true;
    unsigned char buffer[WorkBufferBytes];
    int buffered = 0;
    int startBit = 0;
    for (int size = data->readUInt8(); size != 0; size = data->readUInt8()) {
        if (!decoding) {
            data->skip(size);
            continue;
        }
        // A live decoder leaves less than one code, so never more than two bytes.
        if (buffered + size > WorkBufferBytes) throw CFileCorruptedError(uri);
        data->read(buffer + buffered, size);
        buffered += size;
        decoder.bitReader.init(buffer, buffered, CByteOrder::LittleEndian, startBit);
        collected += decoder.decode(static_cast<unsigned int>(buffered));
        if (decoder.hasReadEndCode() || collected >= pixelCount) {
            decoding = false;
            continue;
        }
        long long const position = decoder.bitReader.getPositionBits();
        int const consumed = static_cast<int>(position / 8);
        buffered -= consumed;
        std::memmove(buffer, buffer + consumed, static_cast<size_t>(buffered));
        startBit = static_cast<int>(position % 8);
    }

    bool transparent = false;
    int transparentIndex = 0;
    if (controlSeen) {
        transparent = (controlFlags & 1) != 0;
        transparentIndex = controlTransparentIndex;
    } else if (localTable) {
        transparent = true;
        transparentIndex = backgroundIndex;
    }

    // Too few indices fail as the index reader would, before the image is made.
    if (collected < pixelCount) throw CEndOfStreamError();

    CSize const size(width, height);
    P<CRGBAImage> image = newObj<CRGBAImage>(size, CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24));
    CBitReader indices(output->getData(), output->getDataSize(), CByteOrder::LittleEndian, 0);
    unsigned char* dest = image->getRGBADataBlock();
    unsigned char const index = static_cast<unsigned char>(transparentIndex);
    if (imageFlags & 0x40) {
        writeDestData(dest, size, 0, 8, table, indices, bits, index, transparent);
        writeDestData(dest, size, 4, 8, table, indices, bits, index, transparent);
        writeDestData(dest, size, 2, 4, table, indices, bits, index, transparent);
        writeDestData(dest, size, 1, 2, table, indices, bits, index, transparent);
    } else {
        writeDestData(dest, size, 0, 1, table, indices, bits, index, transparent);
    }
    if (transparent) {
        image->updateOpaque();
    } else {
        image->setOpaque(true);
    }
    return P<IImage>(image);
}

} // namespace gui
} // namespace zuvo
