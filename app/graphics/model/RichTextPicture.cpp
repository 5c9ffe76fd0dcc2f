#include "graphics/model/RichTextPicture.h"

#include <wx/log.h>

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

CRichTextPicture::CRichTextPicture(wxRichTextObject* parent)
    : wxRichTextImage(parent), m_decoded(std::make_shared<SDecoded>()) {}

// wxWidgets' copy leaves the state unset.
CRichTextPicture::CRichTextPicture(CRichTextPicture const& other)
    : wxRichTextImage(other), m_decoded(other.m_decoded) {
    m_imageState = ImageState_Unloaded;
}

wxRichTextObject* CRichTextPicture::Clone() const {
    return new CRichTextPicture(*this);
}

wxImage const& CRichTextPicture::Picture() {
    if (!m_decoded->tried) {
        wxRichTextImageBlock const& block = m_imageBlock;
        m_decoded->image = wxutil::DecodePicture(block.GetData(), block.GetDataSize(), block.GetImageType()).image;
        m_decoded->tried = true;
    }
    return m_decoded->image;
}

bool CRichTextPicture::LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& retImageSize,
                                      bool resetCache, wxSize const& parentSize) {
    // A cache made again may follow new bytes: they are decoded anew, for
    // this picture alone.
    if (resetCache) m_decoded = std::make_shared<SDecoded>();
    // wxWidgets decodes the bytes there when it needs the picture's own size:
    // the cache is to be made again or the size is not known yet.
    bool const reused = m_imageCache.IsOk() && !resetCache && !context.GetLayingOut();
    bool const measuring =
        resetCache || m_originalImageSize.GetWidth() <= 0 || m_originalImageSize.GetHeight() <= 0;
    if (!m_imageBlock.IsOk() || reused || !context.GetImagesEnabled() || !measuring)
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    if (!Picture().IsOk()) {
        CWithoutType refused(m_imageBlock);
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    }
    // With the size known, wxWidgets scales the picture kept here.
    m_imageCache = wxNullBitmap;
    m_imageState = ImageState_Unloaded;
    m_originalImageSize = Picture().GetSize();
    return wxRichTextImage::LoadImageCache(dc, context, retImageSize, false, parentSize);
}

bool CRichTextPicture::LoadAndScaleImageCache(wxImage& image, wxSize const& sz, wxRichTextDrawingContext& context,
                                              bool& changed) {
    // wxWidgets decodes the bytes there when the cache is not of the size and
    // no picture was given.
    bool const cached =
        m_imageCache.IsOk() && m_imageCache.GetLogicalWidth() == sz.x && m_imageCache.GetLogicalHeight() == sz.y;
    if (image.IsOk() || cached || context.GetDelayedImageLoading())
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    // The pixels are shared, not copied: wxWidgets scales them into a new
    // image.
    image = Picture();
    if (image.IsOk()) return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    CWithoutType refused(m_imageBlock);
    return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
}

} // namespace graphics
