// Breaks plain text into lines no wider than a number of pixels in a font.
#ifndef GRAPHICS_RENDER_TEXTWRAPPER_H
#define GRAPHICS_RENDER_TEXTWRAPPER_H

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace graphics {

class CTextWrapper {
public:
    explicit CTextWrapper(wxFont const& font);
    ~CTextWrapper();
    CTextWrapper(CTextWrapper const&) = delete;
    CTextWrapper& operator=(CTextWrapper const&) = delete;

    // The text with "\n" inserted before every word that would pass the
    // width; words (with the blank or punctuation that ends them) are never
    // split, so a word wider than the width gets a line of its own.
    wxString Wrap(wxString const& text, int maxWidth);

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

} // namespace graphics

#endif
