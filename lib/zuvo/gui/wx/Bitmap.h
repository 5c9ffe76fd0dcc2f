// Toolkit images over wxWidgets bitmaps, and RGBA images copied from them. For
// the wxWidgets back-end only: they hand out wxWidgets objects.
//
// Pixels cross in one exchange format: 32-bit pixels whose bytes are blue,
// green, red, alpha, with straight alpha, copied unchanged both ways.
#ifndef ZUVO_GUI_WX_BITMAP_H
#define ZUVO_GUI_WX_BITMAP_H

#include <memory>

#include "zuvo/gui/imaging/RGBAImage.h"

class wxBitmap;
class wxImage;

namespace zuvo {
namespace gui {
namespace wx {

// A toolkit image that carries a wxBitmap.
class ZUVO_API IWXBitmap : public virtual IImage {
public:
    // The held bitmap itself; copies of it share its pixels.
    virtual wxBitmap& getWxBitmap() const = 0;
};

// A wxBitmap as a toolkit image. It offers no scans (the scan operations
// answer null) and never calls itself opaque; user data and the native image
// are only kept. The wxWidgets drawing keeps one as the native image of every
// toolkit image it draws. Used on the GUI thread only.
class ZUVO_API CWXBitmap : public CObject, public virtual IWXBitmap {
public:
    // The image's pixels; another CWXBitmap's bitmap is shared, not copied. An
    // image without pixels gives one transparent pixel (wxWidgets has no empty
    // bitmaps). The integer has no meaning. Throws the scan's conversion error.
    CWXBitmap(IImage const& image, int);
    // Shares the bitmap's pixels and switches it to use its alpha channel.
    explicit CWXBitmap(wxBitmap const& bitmap);
    // A new 32-bit bitmap with an alpha channel; sizes below 1 are made 1.
    explicit CWXBitmap(CSize const& size);
    ~CWXBitmap() override;
    CWXBitmap(CWXBitmap const&) = delete;
    CWXBitmap& operator=(CWXBitmap const&) = delete;

    wxBitmap& getWxBitmap() const override;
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

private:
    std::unique_ptr<wxBitmap> m_bitmap;
    P<IBase> m_userData;
    mutable P<IImage> m_nativeImage;
};

// An RGBA image in the exchange format, lines packed from the top, holding a
// copy of a wxImage's or wxBitmap's pixels. Without an alpha channel every
// pixel gets alpha 255; a mask colour is not looked at. The opaque flag stays
// false until updateOpaque.
class ZUVO_API CWXRGBAImage : public CRGBAImage {
public:
    explicit CWXRGBAImage(wxBitmap const& bitmap);
    explicit CWXRGBAImage(wxImage const& image);

    // Copies the pixels of an image of this image's size.
    void initFromWx(wxImage const& image);
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
