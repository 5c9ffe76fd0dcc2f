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

CRichTextPicture::CRichTextPicture(wxRichTextObject* parent) : wxRichTextImage(parent) {}

// wxWidgets' copy leaves the state unset.
CRichTextPicture::CRichTextPicture(CRichTextPicture const& other) : wxRichTextImage(other) {
    m_imageState = ImageState_Unloaded;
}

wxRichTextObject* CRichTextPicture::Clone() const {
    return new CRichTextPicture(*this);
}

wxImage CRichTextPicture::Decoded() const {
    wxRichTextImageBlock const& block = m_imageBlock;
    return wxutil::DecodePicture(block.GetData(), block.GetDataSize(), block.GetImageType()).image;
}

bool CRichTextPicture::LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& retImageSize,
                                      bool resetCache, wxSize const& parentSize) {
    // wxWidgets decodes the bytes there when it needs the picture's own size:
    // the cache is to be made again or the size is not known yet.
    bool const reused = m_imageCache.IsOk() && !resetCache && !context.GetLayingOut();
    bool const measuring =
        resetCache || m_originalImageSize.GetWidth() <= 0 || m_originalImageSize.GetHeight() <= 0;
    if (!m_imageBlock.IsOk() || reused || !context.GetImagesEnabled() || !measuring)
        return wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    m_decoded = Decoded();
    bool loaded = false;
    if (!m_decoded.IsOk()) {
        CWithoutType refused(m_imageBlock);
        loaded = wxRichTextImage::LoadImageCache(dc, context, retImageSize, resetCache, parentSize);
    } else {
        // With the size known, wxWidgets scales the picture decoded here.
        m_imageCache = wxNullBitmap;
        m_imageState = ImageState_Unloaded;
        m_originalImageSize = m_decoded.GetSize();
        loaded = wxRichTextImage::LoadImageCache(dc, context, retImageSize, false, parentSize);
    }
    m_decoded = wxImage();
    return loaded;
}

bool CRichTextPicture::LoadAndScaleImageCache(wxImage& image, wxSize const& sz, wxRichTextDrawingContext& context,
                                              bool& changed) {
    if (!image.IsOk()) image = m_decoded;
    // wxWidgets decodes the bytes there when the cache is not of the size and
    // no picture was given.
    bool const cached =
        m_imageCache.IsOk() && m_imageCache.GetLogicalWidth() == sz.x && m_imageCache.GetLogicalHeight() == sz.y;
    if (image.IsOk() || cached || context.GetDelayedImageLoading())
        return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    image = Decoded();
    if (image.IsOk()) return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
    CWithoutType refused(m_imageBlock);
    return wxRichTextImage::LoadAndScaleImageCache(image, sz, context, changed);
}

} // namespace graphics
