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
#ifndef GRAPHICS_RICHTEXT_RICHTEXTPICTURE_H
#define GRAPHICS_RICHTEXT_RICHTEXTPICTURE_H

#include <memory>
#include <vector>

#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/pictures/Picture.h"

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
    // While a CPrintedTextPictures lives, drawn from the level of its
    // picture that covers the size it takes on the device (the scale of the
    // context's transform), of at most MaxLaidOutPixels, as image elements
    // print: not from the copy made for the layout at the screen's pixels.
    // While a CAsideTextPictures lives, a picture whose decoding costs more
    // than AsideDecodePixels (or any, where the scope says so) is laid out
    // at its size, decoded aside and drawn as nothing until it is decoded;
    // out of such a scope it is decoded then.
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, wxRichTextRange const& range,
              wxRichTextSelection const& selection, wxRect const& rect, int descent, int style) override;

    // The pixels its next drawing would decode (0 while it is decoded aside,
    // or drawn from the copy laid out); a picture not laid out yet is taken
    // as laid out at its size, no wider than `width`.
    long long GetPaintDecodeCost(int width);
    // Whether it was laid out while its picture is decoded aside.
    bool IsLaidOutAside() const { return m_aside; }

private:
    // Whether its picture decodes.
    bool Decodes();

    PictureRef m_picture;
    // The copy made here for the layout, and the size it was laid out at.
    wxBitmap m_laidOut;
    wxSize m_laidOutSize;
    // Laid out with a clear copy while its picture is decoded aside.
    bool m_aside = false;
};

// While it lives, the pictures of rich texts are drawn at the resolution of
// the device they are drawn on (a print). GUI thread only; scopes nest.
class CPrintedTextPictures {
public:
    CPrintedTextPictures();
    ~CPrintedTextPictures();
    CPrintedTextPictures(CPrintedTextPictures const&) = delete;
    CPrintedTextPictures& operator=(CPrintedTextPictures const&) = delete;
    static bool Active();
};

// While it lives, the pictures of rich texts costly to decode are decoded
// aside (CPicture::DecodeAside) and noted here: a paint that may go on later
// lays them out and draws the rest of the text meanwhile. GUI thread only;
// the innermost scope is the one noted in.
class CAsideTextPictures {
public:
    // all: every picture that would decode goes aside, not only the costly.
    explicit CAsideTextPictures(bool all);
    ~CAsideTextPictures();
    CAsideTextPictures(CAsideTextPictures const&) = delete;
    CAsideTextPictures& operator=(CAsideTextPictures const&) = delete;
    // The innermost scope; null out of any.
    static CAsideTextPictures* Current();
    bool TakesAll() const { return m_all; }
    // Notes a picture being decoded aside (once each).
    void Note(PictureRef const& picture);
    std::vector<PictureRef> const& GetNoted() const { return m_noted; }

private:
    bool const m_all;
    CAsideTextPictures* const m_outer;
    std::vector<PictureRef> m_noted;
};

} // namespace graphics

#endif
