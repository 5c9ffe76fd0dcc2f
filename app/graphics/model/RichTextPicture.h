// A picture of a rich text read from a file. wxWidgets decodes a rich text's
// picture with the type number the file gives it: a type with a handler that
// fails on a few bytes (TGA), or "any" (every handler tried), and at whatever
// size the header declares, and of a GIF every picture. This one keeps its
// bytes as a picture (graphics::CPicture), decoded as wxutil::DecodePicture
// decodes: by the handler their first bytes show, once the header's size was
// looked at, and of a GIF the first picture only. The bytes and type number
// stay as they came, to be written back. Its size is its header's: laid out,
// it is decoded to the level of the picture that covers the size it is laid
// out at (wxWidgets decodes the bytes whole again for every size the picture
// is laid out at and for every copy of the text); copies share the picture,
// and the levels are kept in the one cache of what pictures are drawn from.
#ifndef GRAPHICS_MODEL_RICHTEXTPICTURE_H
#define GRAPHICS_MODEL_RICHTEXTPICTURE_H

#include <memory>

#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/model/Picture.h"

namespace graphics {

long long const MaxLaidOutPixels = 1LL << 23;

class CRichTextPicture : public wxRichTextImage {
public:
    explicit CRichTextPicture(wxRichTextObject* parent = nullptr);
    CRichTextPicture(CRichTextPicture const& other);

    wxRichTextObject* Clone() const override;

    // The picture of its bytes: given when read, else made of the block's
    // bytes when first asked for (null without bytes).
    PictureRef const& GetPicture();
    void SetPicture(PictureRef const& picture) { m_picture = picture; }

    // As wxWidgets' own, but where they would decode the bytes they are
    // decoded here; bytes that are refused or do not decode show wxWidgets'
    // placeholder.
    bool LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& retImageSize, bool resetCache = false,
                        wxSize const& parentSize = wxDefaultSize) override;
    bool LoadAndScaleImageCache(wxImage& image, wxSize const& sz, wxRichTextDrawingContext& context,
                                bool& changed) override;

private:
    // Whether its picture decodes.
    bool Decodes();

    PictureRef m_picture;
    // The copy made here for the layout, and the size it was laid out at.
    wxBitmap m_laidOut;
    wxSize m_laidOutSize;
};

} // namespace graphics

#endif
