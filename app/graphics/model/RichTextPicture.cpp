#include "graphics/model/RichTextPicture.h"

#include <algorithm>
#include <cmath>

#include <wx/log.h>

#include "graphics/model/PictureLevels.h"
#include "wxutil/PictureInput.h"

namespace graphics {

namespace {

// While it lives, the block names no type: wxWidgets then finds no handler
// for the bytes and shows the placeholder of a picture that does not decode.
class CWithoutType {
public:
    explicit CWithoutType(wxRichTextImageBlock& block) : m_block(block), m_type(block.GetImageType()) {
        block.SetImageType(wxBITMAP_TYPE_INVALID);
    }
    ~CWithoutType() { m_block.SetImageType(m_type); }
    CWithoutType(CWithoutType const&) = delete;
    CWithoutType& operator=(CWithoutType const&) = delete;

private:
    wxRichTextImageBlock& m_block;
    wxBitmapType const m_type;
    // wxWidgets' complaint that no handler is there.
    wxLogNull m_quiet;
};

} // namespace

CRichTextPicture::CRichTextPicture(wxRichTextObject* parent) : wxRichTextImage(parent) {}

// wxWidgets' copy leaves the state unset.
CRichTextPicture::CRichTextPicture(CRichTextPicture const& other)
    : wxRichTextImage(other), m_picture(other.m_picture), m_laidOut(other.m_laidOut),
      m_laidOutSize(other.m_laidOutSize) {
    m_imageState = ImageState_Unloaded;
}

wxRichTextObject* CRichTextPicture::Clone() const {
    return new CRichTextPicture(*this);
}

PictureRef const& CRichTextPicture::GetPicture() {
    if (!m_picture && m_imageBlock.IsOk() && m_imageBlock.GetData() != nullptr) {
        unsigned char const* data = m_imageBlock.GetData();
        auto bytes = std::make_shared<std::vector<char>>(data, data + m_imageBlock.GetDataSize());
        m_picture = CPicture::OfBytes(bytes, m_imageBlock.GetImageType());
    }
    return m_picture;
}

bool CRichTextPicture::Decodes() {
    PictureRef const& picture = GetPicture();
    return picture && picture->Decodes() && !picture->IsDamaged();
}

bool CRichTextPicture::LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& retImageSize,
                                      bool resetCache, wxSize const& parentSize) {
    // A cache made again may follow new bytes: their picture is made anew.
    if (resetCache) m_picture.reset();
    // wxWidgets decodes the bytes there when it needs the picture's own size:
    // the cache is to be made again or the size is not known yet.
    bool const reused = m_imageCache.IsOk() && !resetCache && !context.GetLayingOut();
    // A copy made here is as large as it was laid out, whatever its pixels.
    if (reused && m_imageCache.IsSameAs(m_laidOut)) {
        retImageSize = m_laidOutSize;
        return true;
    }
    bool const measuring =
        resetCache || m_originalImageSize.GetWidth() <= 0 || m_originalImageSize.GetHeight() <= 0;
    if (!m_imageBlock.IsOk() || reused || !context.GetImagesEnabled() || !measuring)
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    if (!Decodes()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    }
    // With the size known (its header's), wxWidgets scales the level kept
    // here.
    m_imageCache = wxNullBitmap;
    m_imageState = ImageState_Unloaded;
    m_originalImageSize = m_picture->GetSize();
    return wxRichTextImage::LoadImageCache(dc, context, retImageSize, false, parentSize);
}

bool CRichTextPicture::LoadAndScaleImageCache(wxImage& image, wxSize const& sz, wxRichTextDrawingContext& context,
                                              bool& changed) {
    if (m_imageCache.IsOk() && m_imageCache.IsSameAs(m_laidOut) && m_laidOutSize == sz) {
        changed = false;
        return true;
    }
    // wxWidgets decodes the bytes there when the cache is not of the size and
    // no picture was given.
    bool const cached =
        m_imageCache.IsOk() && m_imageCache.GetLogicalWidth() == sz.x && m_imageCache.GetLogicalHeight() == sz.y;
    if (cached || context.GetDelayedImageLoading() || sz.x < 1 || sz.y < 1)
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    if (!Decodes()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    }
    // At most MaxLaidOutPixels, its scale factor making it as large as laid
    // out: drawn, it is stretched to that size.
    double const pixels = static_cast<double>(sz.x) * sz.y;
    double const factor = std::min(1.0, std::sqrt(static_cast<double>(MaxLaidOutPixels) / pixels));
    int const width = std::max(1, static_cast<int>(std::floor(sz.x * factor)));
    int const height = std::max(1, static_cast<int>(std::floor(sz.y * factor)));
    // Scaled from the level that covers it, not from the whole picture.
    wxImage const level = m_picture->GetLevel(m_picture->LevelCovering(width, height));
    if (!level.IsOk()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    }
    m_originalImageSize = m_picture->GetSize();
    if (factor >= 1) {
        wxImage shared = level;
        bool const loaded = wxRichTextImage::LoadAndScaleImageCache(shared, sz, context, changed);
        // wxWidgets takes the size of what it scaled for the picture's own.
        m_originalImageSize = m_picture->GetSize();
        m_laidOut = m_imageCache;
        m_laidOutSize = sz;
        return loaded;
    }
    changed = true;
    m_imageCache = wxBitmap(ScaledDown(level, wxSize(width, height)), wxBITMAP_SCREEN_DEPTH,
                            static_cast<double>(width) / sz.x);
    m_laidOut = m_imageCache;
    m_laidOutSize = sz;
    m_imageState = m_imageCache.IsOk() ? ImageState_Loaded : ImageState_Bad;
    return m_imageCache.IsOk();
}

} // namespace graphics
