// Scan conversion between pixel formats: converters, their factories and the
// registry of factories.
#ifndef ZUVO_GUI_IMAGESCANCONVERTER_H
#define ZUVO_GUI_IMAGESCANCONVERTER_H

#include <cstdint>
#include <memory>

#include "zuvo/core/Exception.h"
#include "zuvo/core/Global.h"
#include "zuvo/gui/imaging/ImageScan.h"

namespace zuvo {

class CArray;

namespace gui {

// Makes scans that deliver the lines of another scan in a target format. The
// converter keeps a strong reference to its source.
class ZUVO_API IImageScanConverterFactory : public virtual IBase {
public:
    // Null when this factory cannot convert.
    virtual PT<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat const& target) = 0;
    // Throws CImageConversionError instead of returning null.
    virtual PT<IImageScan> createConverter(IImageScan* source, IPixelFormat const& target) = 0;
};

// A registry of factories, itself a factory: the factory added last is asked
// first. No lock: registering while others convert is not supported.
class ZUVO_API IImageScanConverterManager : public virtual IImageScanConverterFactory {
public:
    // Adding a factory twice registers it twice.
    virtual void addConverterFactory(IImageScanConverterFactory* factory) = 0;
    // Removes the first registration of this very factory, if any.
    virtual void removeConverterFactory(IImageScanConverterFactory* factory) = 0;

    // The process-wide manager, made with one CRGBAImageScanConverterFactory.
    ZUVO_DECLARE_GLOBAL_INSTANCE(IImageScanConverterManager)
};

ZUVO_API PT<IImageScanConverterManager> createGlobalImageScanConverterManager();

// Image data could not be converted. The text is "Error converting image data
// (%DETAILS%)." with the details, or "Error converting image data." for null
// details (both localised); the type stays "Error".
class ZUVO_API CImageConversionError : public CError {
public:
    explicit CImageConversionError(String const& details = nil);
    PT<CException> cloneException() const override;
};

class ZUVO_API CImageScanConverterManager : public CObject, public virtual IImageScanConverterManager {
public:
    CImageScanConverterManager();
    ~CImageScanConverterManager() override;
    CImageScanConverterManager(CImageScanConverterManager const&) = delete;
    CImageScanConverterManager& operator=(CImageScanConverterManager const&) = delete;

    void addConverterFactory(IImageScanConverterFactory* factory) override;
    void removeConverterFactory(IImageScanConverterFactory* factory) override;
    PT<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat const& target) override;
    // Throws CImageConversionError "No suitable converter could be created
    // from '%SOURCE%' to '%DEST%'." with the two formats' text forms.
    PT<IImageScan> createConverter(IImageScan* source, IPixelFormat const& target) override;

private:
    P<CArray> m_factories;
};

// Converts between any two RGBA formats whose pixels have 1 to 32 bits and
// whose components have at most 16 bits and lie inside a 32-bit word; other
// formats are declined.
class ZUVO_API CRGBAImageScanConverterFactory : public CObject, public virtual IImageScanConverterFactory {
public:
    CRGBAImageScanConverterFactory() {}

    PT<IImageScan> tryCreateConverter(IImageScan* source, IPixelFormat const& target) override;
    PT<IImageScan> createConverter(IImageScan* source, IPixelFormat const& target) override;

    // Whether the converter can read or write pixels of the format.
    static bool isConvertible(IRGBAPixelFormat const& format);
};

// Delivers the lines of an RGBA scan in another RGBA format, converting each
// line at most once, on its first getLineData(0), with one value table per
// component (components of equal bit counts share one). Before the first line
// the buffer is returned unconverted.
class ZUVO_API CRGBAImageScanConverter : public CObject, public virtual IImageScan {
public:
    // Throws CCastError when the source's format is not an RGBA format and
    // CImageConversionError when either format cannot be converted.
    CRGBAImageScanConverter(IImageScan* source, IRGBAPixelFormat const& target);
    ~CRGBAImageScanConverter() override;
    CRGBAImageScanConverter(CRGBAImageScanConverter const&) = delete;
    CRGBAImageScanConverter& operator=(CRGBAImageScanConverter const&) = delete;

    CRect getScanRect() const override;
    PCT<IPixelFormat> getPixelFormat() const override;
    unsigned char const* getLineData(int part) const override;
    int getLineBytes(int part) const override;
    int getLineIndex() const override;
    bool nextLine() override;
    int skipLines(int count) override;
    void reset() override;

    // The value table of a component (0 red to 3 alpha): entry i is the target
    // value of source value i. Components of equal bit counts on both sides
    // share one table.
    uint32_t const* getComponentTable(int component) const { return m_tables[component]; }

private:
    void convertLine() const;
    template <int SourceBytes, int TargetBytes> void convertPixels(unsigned char const* source) const;

    P<IImageScan> m_source;
    CRGBAPixelFormat m_targetFormat;
    int m_width;
    int m_lineBufferSize;
    std::unique_ptr<unsigned char[]> m_lineBuffer;
    mutable bool m_lineConverted;
    int m_sourceBytesPerPixel;
    int m_targetBytesPerPixel;
    int m_targetOffsets[4];
    int m_sourceOffsets[4];
    uint32_t m_sourceMasks[4];
    uint32_t const* m_tables[4];
    std::unique_ptr<uint32_t[]> m_ownedTables[4];
};

} // namespace gui
} // namespace zuvo

#endif
