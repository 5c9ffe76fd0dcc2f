// The toolkit's in-memory image.
#ifndef ZUVO_GUI_RGBAIMAGE_H
#define ZUVO_GUI_RGBAIMAGE_H

#include "zuvo/gui/imaging/Image.h"

namespace zuvo {
namespace gui {

// A block of pixel lines in one packed RGBA format. In every constructor the
// line distance 0 means width * bytes per pixel; a block of more than
// 2^31 - 1 bytes fails with std::bad_alloc before anything is allocated, and a
// negative size or a line distance shorter than a line throws
// CInvalidArgError. The opaque flag starts false and changes only through
// setOpaque, updateOpaque, initData(CColor, double) and initOpacityValues.
class ZUVO_API CRGBAImage : public CObject, public virtual IRGBAImage {
public:
    // A new block, contents not initialised.
    CRGBAImage(CSize const& size, IRGBAPixelFormat const& format, int lineDistance = 0);
    // The caller's memory (a new block when null); takeOver makes the image
    // free it with array delete.
    CRGBAImage(unsigned char* data, CSize const& size, IRGBAPixelFormat const& format, int lineDistance,
               bool takeOver);
    // A copy of the other image in the format.
    CRGBAImage(IImage const& other, IRGBAPixelFormat const& format, int lineDistance = 0);
    // The lines of the scan, converted by the process-wide converter manager.
    CRGBAImage(IImageScan* scan, IRGBAPixelFormat const& format, int lineDistance = 0);
    ~CRGBAImage() override;
    CRGBAImage(CRGBAImage const&) = delete;
    CRGBAImage& operator=(CRGBAImage const&) = delete;

    CSize getSize() const override;
    bool isOpaque() const override;
    PCT<IPixelFormat> getPreferredScanFormat() const override;
    PT<IImageScan> tryStartScan(IPixelFormat const& format, TConstOptArg<CRect> rect = nil,
                                IImageScanConverterManager* manager = nullptr) const override;
    PT<IImageScan> startScan(IPixelFormat const& format, TConstOptArg<CRect> rect = nil,
                             IImageScanConverterManager* manager = nullptr) const override;
    void setUserData(IBase* data) override;
    PT<IBase> getUserData() const override;
    void setNativeImage(IImage* image) const override;
    PT<IImage> getNativeImage() const override;

    PCT<IRGBAPixelFormat> getRGBAPixelFormat() const override;
    unsigned char* getRGBADataBlock() override;
    unsigned char const* getRGBADataBlock() const override;
    int getRGBADataBlockBytes() const override;
    void initData(CColor const& color, double opacity) override;
    void initOpacityValues(double opacity) override;
    unsigned char* getFirstLineRGBAData() override;
    unsigned char const* getFirstLineRGBAData() const override;
    void setOpaque(bool opaque) override;
    void updateOpaque() override;
    int getLineDistance() const override;
    void flipHorz() override;
    void flipVert() override;

    // Fills the lines from a scan of at least height lines: the scan itself
    // when its lines are in the image's format already (direct), otherwise a
    // converter of the process-wide manager over it.
    void initData(IImageScan& scan, bool direct);

    // Whether every 3-byte pixel has all bits of the mask set.
    static bool isDataOpaque3(unsigned char const* firstLine, CSize const& size, int lineDistance,
                              unsigned int mask);
    // Mirrors every line of 3-byte pixels.
    static void flipDataHorz3(unsigned char* firstLine, CSize const& size, int lineDistance);

protected:
    void init(CSize const& size, IRGBAPixelFormat const& format, int lineDistance, unsigned char* data,
              bool ownsData);

private:
    void freeData();
    unsigned char* lineAt(int y);

    CSize m_size;
    CRGBAPixelFormat m_format;
    int m_bytesPerPixel;
    unsigned char* m_dataBlock;
    int m_dataBlockBytes;
    bool m_ownsData;
    unsigned char* m_firstLine;
    int m_lineDistance;
    bool m_opaque;
    P<IBase> m_userData;
    mutable P<IImage> m_nativeImage;
};

} // namespace gui
} // namespace zuvo

#endif
