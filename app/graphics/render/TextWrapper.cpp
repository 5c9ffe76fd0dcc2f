/*
 * Measures text word by word on a memory context that needs a selected bitmap, though nothing is
 * drawn on it.
 */
#include "graphics/render/TextWrapper.h"

#include <wx/tokenzr.h>

namespace graphics {

CTextWrapper::CTextWrapper(wxFont const& font) : m_bitmap(200, 200) {
    m_dc.SelectObject(m_bitmap);
    m_dc.SetFont(font);
}

CTextWrapper::~CTextWrapper() {
    m_dc.SelectObject(wxNullBitmap);
}

wxString CTextWrapper::Wrap(wxString const& text, int maxWidth) {
    wxString result;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_DELIMS);
    while (lines.HasMoreTokens()) {
        int x = 0;
        wxStringTokenizer words(lines.GetNextToken(), " ,:-?..", wxTOKEN_RET_DELIMS);
        while (words.HasMoreTokens()) {
            wxString word = words.GetNextToken();
            wxCoord width = 0;
            wxCoord height = 0;
            m_dc.GetTextExtent(word, &width, &height);
            // For a width of 100 and words of 60, 30 and 20, x reaches 90, then 110 would pass: a
            // break goes in and x restarts at 20. Exactly 100 still fits.
            if (x + width > maxWidth) {
                result += "\n";
                x = width;
            } else {
                x += width;
            }
            result += word;
        }
    }
    return result;
}

} // namespace graphics
