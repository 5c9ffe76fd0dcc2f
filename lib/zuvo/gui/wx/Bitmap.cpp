#include "zuvo/gui/wx/Bitmap.h"

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace gui {
namespace wx {

// The exchange pixel is a little-endian word: blue, green, red, alpha in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the exchange format is a little-endian pixel word");

namespace {

int const BlueByte = 0;
int const GreenByte = 1;
int const RedByte = 2;
int const AlphaByte = 3;

CRGBAPixelFormat const& exchangeFormat() {
    static CRGBAPixelFormat const format(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

// The pixels of a toolkit image as a wxImage with an alpha channel.
wxImage imageFromToolkitImage(IImage const& image) {
    P<IImageScan> scan = image.startScan(exchangeFormat());
    CSize const size = image.getSize();
    wxImage result(size.width, size.height, true);
    result.SetAlpha();
    unsigned char* rgb = result.GetData();
    unsigned char* alpha = result.GetAlpha();
    bool const opaque = image.isOpaque();
    for (int y = 0; y < size.height; ++y) {
        if (!scan->nextLine()) break;
        unsigned char const* pixel = scan->getLineData(0);
        std::size_t const row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
        for (int x = 0; x < size.width; ++x, pixel += 4) {
            std::size_t const at = row + static_cast<std::size_t>(x);
            rgb[3 * at] = pixel[RedByte];
            rgb[3 * at + 1] = pixel[GreenByte];
            rgb[3 * at + 2] = pixel[BlueByte];
            alpha[at] = opaque ? 255 : pixel[AlphaByte];
        }
    }
    return result;
}

// One fully transparent pixel, where wxWidgets cannot make an empty bitmap.
wxImage transparentPixel() {
    wxImage result(1, 1, true);
    result.SetAlpha();
    result.GetAlpha()[0] = 0;
    return result;
}

} // namespace

// ---------------------------------------------------------------- CWXBitmap

CWXBitmap::CWXBitmap(IImage const& image, int) {
    if (CWXBitmap const* other = tryCast<CWXBitmap>(&image)) {
        m_bitmap.reset(new wxBitmap(*other->m_bitmap));
        return;
    }
    CSize const size = image.getSize();
    if (size.width < 1 || size.height < 1) {
        m_bitmap.reset(new wxBitmap(transparentPixel(), -1));
        return;
    }
    m_bitmap.reset(new wxBitmap(imageFromToolkitImage(image), -1));
}

CWXBitmap::CWXBitmap(wxBitmap const& bitmap) : m_bitmap(new wxBitmap(bitmap)) {
    m_bitmap->UseAlpha();
}

CWXBitmap::CWXBitmap(CSize const& size)
    : m_bitmap(new wxBitmap(size.width < 1 ? 1 : size.width, size.height < 1 ? 1 : size.height, 32)) {
    m_bitmap->UseAlpha();
}

CWXBitmap::~CWXBitmap() {
    m_nativeImage = nullptr;
    m_userData = nullptr;
    m_bitmap.reset();
}

wxBitmap& CWXBitmap::getWxBitmap() const {
    return *m_bitmap;
}

CSize CWXBitmap::getSize() const {
    return CSize(m_bitmap->GetWidth(), m_bitmap->GetHeight());
}

bool CWXBitmap::isOpaque() const {
    return false;
}

PCT<IPixelFormat> CWXBitmap::getPreferredScanFormat() const {
    return nullptr;
}

PT<IImageScan> CWXBitmap::tryStartScan(IPixelFormat const&, TConstOptArg<CRect>, IImageScanConverterManager*) const {
    return nullptr;
}

PT<IImageScan> CWXBitmap::startScan(IPixelFormat const&, TConstOptArg<CRect>, IImageScanConverterManager*) const {
    return nullptr;
}

void CWXBitmap::setUserData(IBase* data) {
    m_userData = data;
}

PT<IBase> CWXBitmap::getUserData() const {
    return m_userData;
}

void CWXBitmap::setNativeImage(IImage* image) const {
    m_nativeImage = image;
}

PT<IImage> CWXBitmap::getNativeImage() const {
    return m_nativeImage;
}

// ---------------------------------------------------------------- CWXRGBAImage

CWXRGBAImage::CWXRGBAImage(wxBitmap const& bitmap)
    : CRGBAImage(CSize(bitmap.GetWidth(), bitmap.GetHeight()), exchangeFormat(), 0) {
    initFromWx(bitmap.ConvertToImage());
}

CWXRGBAImage::CWXRGBAImage(wxImage const& image)
    : CRGBAImage(CSize(image.GetWidth(), image.GetHeight()), exchangeFormat(), 0) {
    initFromWx(image);
}

void CWXRGBAImage::initFromWx(wxImage const& image) {
    CSize const size = getSize();
    if (image.GetWidth() != size.width || image.GetHeight() != size.height) {
        throw CInvalidArgError(String("image"), String("initFromWx"), this, nullptr);
    }
    unsigned char const* rgb = image.GetData();
    unsigned char const* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    unsigned char* line = getFirstLineRGBAData();
    int const distance = getLineDistance();
    for (int y = 0; y < size.height; ++y, line += distance) {
        unsigned char* pixel = line;
        std::size_t const row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
        for (int x = 0; x < size.width; ++x, pixel += 4) {
            std::size_t const at = row + static_cast<std::size_t>(x);
            pixel[RedByte] = rgb[3 * at];
            pixel[GreenByte] = rgb[3 * at + 1];
            pixel[BlueByte] = rgb[3 * at + 2];
            pixel[AlphaByte] = alpha ? alpha[at] : 255;
        }
    }
}

} // namespace wx
} // namespace gui
} // namespace zuvo
