/*
 * Converts the lines of an image scan from one RGBA pixel layout to another. The manager asks its
 * factories for a converter, newest first; the factory checks that both layouts can be handled and
 * wraps the source in a converter that is a scan itself. The converter builds a lookup table per
 * channel up front, lets the source keep the position, and converts a line only when its data is
 * asked for. Moving the scan marks the converted line as stale, so the source must be moved
 * through the converter, not directly.
 */
#include "zuvo/gui/imaging/ImageScanConverter.h"

#include <cstdint>
#include <new>

#include "zuvo/containers/Array.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/ImageArguments.h"
#include "zuvo/values/StringLocalizer.h"

namespace zuvo {
namespace gui {

ZUVO_DEFINE_GLOBAL_INSTANCE(IImageScanConverterManager, createGlobalImageScanConverterManager)

// Made with its one factory while the global mutex is held.
PT<IImageScanConverterManager> createGlobalImageScanConverterManager() {
    P<IImageScanConverterManager> manager = newObj<CImageScanConverterManager>();
    P<IImageScanConverterFactory> rgba = newObj<CRGBAImageScanConverterFactory>();
    manager->addConverterFactory(rgba);
    return manager;
}

namespace {

String localized(char const* key, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

// Accepts null, so that an error message can still be built for a source that reports no format.
String formatText(IPixelFormat const* format) {
    return format ? format->toString() : String("(no format)");
}

// The message with "%SOURCE%" and "%DEST%" filled in, in that order.
String conversionText(char const* key, wchar_t const* defaultText, IImageScan* source,
                      IPixelFormat const& target) {
    PCT<IPixelFormat> sourceFormat = source->getPixelFormat();
    return localized(key, defaultText)
        .cloneReplace(String("%SOURCE%"), formatText(sourceFormat.get()))
        .cloneReplace(String("%DEST%"), target.toString());
}

String cannotConvertText(IImageScan* source, IPixelFormat const& target) {
    return conversionText("zuvo.gui.CRGBAImageScanConverter.CannotConvert",
                          L"Cannot convert from '%SOURCE%' to '%DEST%'.", source, target);
}

void checkSource(IImageScan* source, char const* method) {
    if (!source) throw CInvalidArgError(String("source"), String(method), nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------- CImageConversionError

CImageConversionError::CImageConversionError(String const& details) : CError(nil, nil) {
    // Null details select a text of their own, so the message does not end in empty brackets.
    if (details->isNull()) {
        m_text = localized("zuvo.gui.CImageConversionError.Desc.NoDetails", L"Error converting image data.");
    } else {
        m_text = localized("zuvo.gui.CImageConversionError.Desc", L"Error converting image data (%DETAILS%).")
                     .cloneReplace(String("%DETAILS%"), details);
    }
}

PT<CException> CImageConversionError::cloneException() const {
    return newObj<CImageConversionError>(*this);
}

// ---------------------------------------------------------------- CImageScanConverterManager

CImageScanConverterManager::CImageScanConverterManager() : m_factories(newObj<CArray>()) {}

CImageScanConverterManager::~CImageScanConverterManager() {}

void CImageScanConverterManager::addConverterFactory(IImageScanConverterFactory* factory) {
    if (!factory) throw CInvalidArgError(String("factory"), String("addConverterFactory"), this, nullptr);
    m_factories->add(factory);
}

void CImageScanConverterManager::removeConverterFactory(IImageScanConverterFactory* factory) {
    m_factories->remove(factory);
}

PT<IImageScan> CImageScanConverterManager::tryCreateConverter(IImageScan* source, IPixelFormat const& target) {
    // Counting down gives the factory added last the first say. With no factories the loop does
    // not run and the answer is null.
    for (int i = m_factories->getSize() - 1; i >= 0; --i) {
        P<IImageScanConverterFactory> factory = cast<IImageScanConverterFactory>((*m_factories)[i]);
        PT<IImageScan> converter = factory->tryCreateConverter(source, target);
        if (!converter.isNull()) return converter;
    }
    return nullptr;
}

PT<IImageScan> CImageScanConverterManager::createConverter(IImageScan* source, IPixelFormat const& target) {
    // Must come before the search, since the failure message below reads the source's format.
    checkSource(source, "createConverter");
    PT<IImageScan> converter = tryCreateConverter(source, target);
    if (!converter.isNull()) return converter;
    throw CImageConversionError(conversionText("zuvo.gui.CImageScanConverterManager.CreateConverterFailed",
                                               L"No suitable converter could be created from '%SOURCE%' to "
                                               L"'%DEST%'.",
                                               source, target));
}

// ---------------------------------------------------------------- CRGBAImageScanConverterFactory

bool CRGBAImageScanConverterFactory::isConvertible(IRGBAPixelFormat const& format) {
    int const bitsPerPixel = format.getBitsPerPixel();
    // A pixel has to fit the 32-bit integer the converter works in, and its size has to round up
    // to between 1 and 4 bytes.
    if (bitsPerPixel < 1 || bitsPerPixel > 32) return false;
    for (int c = 0; c < 4; ++c) {
        int const bits = format.getBits(c);
        int const offset = format.getOffset(c);
        // At most 16 bits keeps a channel's table to 65536 entries. The offset limit keeps shifts
        // below the 32 bits of the integer, where they would be undefined, and the sum keeps the
        // channel inside it: 16 bits at offset 16 pass, at offset 17 they do not. Zero bits are
        // allowed and mean that the channel is absent.
        if (bits < 0 || bits > 16 || offset < 0 || offset > 31 || bits + offset > 32) return false;
    }
    return true;
}

PT<IImageScan> CRGBAImageScanConverterFactory::tryCreateConverter(IImageScan* source, IPixelFormat const& target) {
    IRGBAPixelFormat const* rgbaTarget = tryCast<IRGBAPixelFormat>(&target);
    if (!rgbaTarget || !source) return nullptr;
    // Held in a local because rgbaSource points into this object and is used until the end of the
    // method.
    PCT<IPixelFormat> sourceFormat = source->getPixelFormat();
    IRGBAPixelFormat const* rgbaSource = tryCast<IRGBAPixelFormat>(sourceFormat.get());
    if (!rgbaSource) return nullptr;
    if (!isConvertible(*rgbaSource) || !isConvertible(*rgbaTarget)) return nullptr;
    return newObj<CRGBAImageScanConverter>(source, *rgbaTarget);
}

PT<IImageScan> CRGBAImageScanConverterFactory::createConverter(IImageScan* source, IPixelFormat const& target) {
    checkSource(source, "createConverter");
    PT<IImageScan> converter = tryCreateConverter(source, target);
    if (!converter.isNull()) return converter;
    throw CImageConversionError(cannotConvertText(source, target));
}

// ---------------------------------------------------------------- CRGBAImageScanConverter

namespace {

// A pixel of N bytes as a little-endian unsigned integer.
template <int N> inline uint32_t readPixel(unsigned char const* p) {
    // N is a compile-time constant, so exactly N bytes are read; reading four for a 3-byte pixel
    // could run past the end of the line. The bytes 0x10, 0x20, 0x30 give 0x302010.
    uint32_t v = p[0];
    if (N > 1) v |= static_cast<uint32_t>(p[1]) << 8;
    if (N > 2) v |= static_cast<uint32_t>(p[2]) << 16;
    if (N > 3) v |= static_cast<uint32_t>(p[3]) << 24;
    return v;
}

// The counterpart of readPixel: the lowest byte goes first, and bits above the N bytes are
// dropped.
template <int N> inline void writePixel(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    if (N > 1) p[1] = static_cast<unsigned char>(v >> 8);
    if (N > 2) p[2] = static_cast<unsigned char>(v >> 16);
    if (N > 3) p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

CRGBAImageScanConverter::CRGBAImageScanConverter(IImageScan* source, IRGBAPixelFormat const& target)
    : m_source(source), m_targetFormat(target), m_width(0), m_lineBufferSize(0), m_lineConverted(false),
      m_sourceBytesPerPixel(0), m_targetBytesPerPixel(0), m_targetOffsets{}, m_sourceOffsets{},
      m_sourceMasks{}, m_tables{} {
    // Comes before the first use of the source in this body.
    checkSource(source, "CRGBAImageScanConverter");
    PCT<IPixelFormat> sourceFormatHolder = source->getPixelFormat();
    IRGBAPixelFormat const* sourceFormat = cast<IRGBAPixelFormat>(sourceFormatHolder.get());
    if (!sourceFormat) throwCastError(nullptr, typeid(IRGBAPixelFormat));
    // Tested here as well as in the factory, because the shifts, masks and table sizes below rely
    // on these limits.
    if (!CRGBAImageScanConverterFactory::isConvertible(*sourceFormat) ||
        !CRGBAImageScanConverterFactory::isConvertible(m_targetFormat)) {
        throw CImageConversionError(cannotConvertText(source, target));
    }

    // Bits are rounded up to whole bytes: 15 bits take (15 + 7) >> 3 = 2 bytes, 24 bits take 3.
    m_sourceBytesPerPixel = (sourceFormat->getBitsPerPixel() + 7) >> 3;
    m_targetBytesPerPixel = (m_targetFormat.getBitsPerPixel() + 7) >> 3;
    m_width = source->getScanRect().width;
    // Multiplied in 64 bits: 600,000,000 pixels of 4 bytes make 2,400,000,000, which an int cannot
    // hold and the next line refuses.
    int64_t const bufferSize = static_cast<int64_t>(m_targetBytesPerPixel) * m_width;
    if (bufferSize > INT32_MAX) throw std::bad_alloc();
    if (bufferSize > 0) {
        m_lineBufferSize = static_cast<int>(bufferSize);
        // Zeroed, because getLineData hands this buffer out even before the first line. An empty
        // width leaves the buffer null and its size 0.
        m_lineBuffer.reset(new unsigned char[m_lineBufferSize]());
    }

    bool const sourceHasAlpha = sourceFormat->getAlphaBits() > 0;
    for (int c = 0; c < 4; ++c) {
        int const sourceBits = sourceFormat->getBits(c);
        int const targetBits = m_targetFormat.getBits(c);
        m_sourceOffsets[c] = sourceFormat->getOffset(c);
        // Five bits give the mask 31. An absent channel gets the mask 0, so its index is 0 and its
        // table needs just one entry.
        m_sourceMasks[c] = (1u << sourceBits) - 1u;
        bool const missingAlpha = c == 3 && !sourceHasAlpha;
        // A missing alpha must not share: a colour channel that is absent too would have the same
        // bit counts but a table of zeros, making the image transparent instead of opaque.
        if (!missingAlpha) {
            for (int j = c - 1; j >= 0; --j) {
                if (sourceFormat->getBits(j) == sourceBits && m_targetFormat.getBits(j) == targetBits) {
                    // Channels with equal bit counts on both sides scale alike, so the pointer is
                    // shared while m_ownedTables keeps the table under the channel that made it.
                    // From 8 to 8 bits in all four channels, one table serves them all.
                    m_tables[c] = m_tables[j];
                    break;
                }
            }
        }
        if (!m_tables[c]) {
            uint32_t const entries = 1u << sourceBits;
            uint32_t const sourceMax = entries - 1u;
            uint32_t const targetMax = (1u << targetBits) - 1u;
            uint32_t* table = new uint32_t[entries];
            m_ownedTables[c].reset(table);
            if (missingAlpha) {
                // A missing alpha becomes fully opaque.
                for (uint32_t i = 0; i < entries; ++i) table[i] = targetMax;
            } else if (sourceMax == 0 || targetMax == 0) {
                // Handled apart because a sourceMax of 0 would be a division by zero below; a
                // channel absent on either side yields 0.
                for (uint32_t i = 0; i < entries; ++i) table[i] = 0;
            } else {
                // Maps the source range onto the target range, rounding down. From 5 to 8 bits the
                // factor is 255 / 31, about 8.226, so 16 becomes 131; from 8 to 5 bits 128 becomes
                // 15.
                double const factor = static_cast<double>(targetMax) / sourceMax;
                for (uint32_t i = 0; i < entries; ++i) {
                    uint32_t const value = static_cast<uint32_t>(i * factor);
                    // Keeping entries within targetMax matters because convertPixels shifts them
                    // into place without a mask; a larger one would spill into a neighbouring
                    // channel.
                    table[i] = value > targetMax ? targetMax : value;
                }
            }
            m_tables[c] = table;
        }
        m_targetOffsets[c] = m_targetFormat.getOffset(c);
    }
}

CRGBAImageScanConverter::~CRGBAImageScanConverter() {}

CRect CRGBAImageScanConverter::getScanRect() const {
    return m_source->getScanRect();
}

PCT<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() const {
    return PCT<IPixelFormat>(&m_targetFormat);
}

unsigned char const* CRGBAImageScanConverter::getLineData(int part) const {
    checkPart(part);
    // Converts at most once per line, however often the data is asked for. Before the first line
    // the source has nothing to convert, so the buffer is returned as it stands.
    if (!m_lineConverted && m_source->getLineIndex() >= 0) {
        convertLine();
        m_lineConverted = true;
    }
    return m_lineBuffer.get();
}

int CRGBAImageScanConverter::getLineBytes(int part) const {
    checkPart(part);
    return m_lineBufferSize;
}

int CRGBAImageScanConverter::getLineIndex() const {
    return m_source->getLineIndex();
}

bool CRGBAImageScanConverter::nextLine() {
    // When the source refuses to move, the flag stays set and the line already converted remains
    // current.
    if (!m_source->nextLine()) return false;
    m_lineConverted = false;
    return true;
}

int CRGBAImageScanConverter::skipLines(int count) {
    int const moved = m_source->skipLines(count);
    // Skipped lines are never converted; a skip that moves nothing keeps the converted line.
    if (moved > 0) m_lineConverted = false;
    return moved;
}

void CRGBAImageScanConverter::reset() {
    m_source->reset();
    m_lineConverted = false;
}

// Each channel is shifted down, masked, looked up and shifted to its target place. With red in 5
// bits at offset 11, the pixel 0x8000 gives index 16; scaled to 8 bits that is 131, which at
// target offset 16 becomes 0x830000. The byte counts are template parameters so that the loop
// holds no size tests.
template <int SourceBytes, int TargetBytes>
void CRGBAImageScanConverter::convertPixels(unsigned char const* source) const {
    uint32_t const* const r = m_tables[0];
    uint32_t const* const g = m_tables[1];
    uint32_t const* const b = m_tables[2];
    uint32_t const* const a = m_tables[3];
    unsigned char* target = m_lineBuffer.get();
    for (int i = 0; i < m_width; ++i, source += SourceBytes, target += TargetBytes) {
        uint32_t const v = readPixel<SourceBytes>(source);
        uint32_t const out = (r[(v >> m_sourceOffsets[0]) & m_sourceMasks[0]] << m_targetOffsets[0]) |
                             (g[(v >> m_sourceOffsets[1]) & m_sourceMasks[1]] << m_targetOffsets[1]) |
                             (b[(v >> m_sourceOffsets[2]) & m_sourceMasks[2]] << m_targetOffsets[2]) |
                             (a[(v >> m_sourceOffsets[3]) & m_sourceMasks[3]] << m_targetOffsets[3]);
        writePixel<TargetBytes>(target, out);
    }
}

void CRGBAImageScanConverter::convertLine() const {
    unsigned char const* source = m_source->getLineData(0);
    // There is no buffer when the width is 0; then nothing is converted.
    if (!source || !m_lineBuffer) return;
#define ZUVO_CONVERT_CASE(S, T) \
    case (S - 1) * 4 + (T - 1): \
        convertPixels<S, T>(source); \
        break;
    // Packs both byte counts, each 1 to 4, into one number from 0 to 15: 3 source bytes and 4
    // target bytes give 2 * 4 + 3 = 11. The case labels use the same formula, so the two must
    // change together.
    switch ((m_sourceBytesPerPixel - 1) * 4 + (m_targetBytesPerPixel - 1)) {
        ZUVO_CONVERT_CASE(1, 1) ZUVO_CONVERT_CASE(1, 2) ZUVO_CONVERT_CASE(1, 3) ZUVO_CONVERT_CASE(1, 4)
        ZUVO_CONVERT_CASE(2, 1) ZUVO_CONVERT_CASE(2, 2) ZUVO_CONVERT_CASE(2, 3) ZUVO_CONVERT_CASE(2, 4)
        ZUVO_CONVERT_CASE(3, 1) ZUVO_CONVERT_CASE(3, 2) ZUVO_CONVERT_CASE(3, 3) ZUVO_CONVERT_CASE(3, 4)
        ZUVO_CONVERT_CASE(4, 1) ZUVO_CONVERT_CASE(4, 2) ZUVO_CONVERT_CASE(4, 3) ZUVO_CONVERT_CASE(4, 4)
    default:
        break;
    }
#undef ZUVO_CONVERT_CASE
}

} // namespace gui
} // namespace zuvo
