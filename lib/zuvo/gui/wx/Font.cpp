#include "zuvo/gui/wx/Font.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "zuvo/Errors.h"
#include "zuvo/gui/wx/Conversions.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// Every printable ASCII character once: the space, the punctuation marks, the
// digits and the letters.
wxString const& sampleText() {
    static wxString const text = [] {
        static int const punctuation[] = {96, 126, 33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 45, 95, 61, 43,
                                          92, 124, 91, 93, 123, 125, 59, 58, 34, 39, 60, 44, 62, 46, 63, 47};
        wxString t(wxT(' '));
        for (int c : punctuation) t += static_cast<wxChar>(c);
        t += wxT("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        return t;
    }();
    return text;
}

} // namespace

CFont::CFont(wxFont const& font, wxDC* dc) : m_font(new wxFont(font)), m_height(-1), m_ascent(-1), m_descent(-1) {
    calculateAscentDescentHeight(dc);
}

CFont::~CFont() {}

void CFont::calculateAscentDescentHeight(wxDC* dc) {
    if (m_ascent > -1 && m_descent > -1 && m_height > -1) return;
    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxMemoryDC> memory;
    if (!dc) {
        bitmap.reset(new wxBitmap(50, 50, -1));
        memory.reset(new wxMemoryDC(*bitmap));
        dc = memory.get();
    }
    dc->SetFont(*m_font);
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc->GetTextExtent(sampleText(), &width, &height, &descent, &leading);
    m_ascent = height - descent;
    m_descent = descent;
    m_height = static_cast<int>(m_font->GetPointSize() / 72.0 * dc->GetPPI().y);
    // The memory context lets go of the bitmap before the bitmap goes.
    memory.reset();
}

String CFont::getName() const {
    return stringFromWxString(m_font->GetFaceName());
}

int CFont::getStyle() const {
    int style = 0;
    if (m_font->GetWeight() == wxFONTWEIGHT_BOLD) style |= 1;
    if (m_font->GetStyle() == wxFONTSTYLE_ITALIC) style |= 2;
    if (m_font->GetUnderlined()) style |= 4;
    return style;
}

int CFont::getAntiAlias() const {
    int const style = static_cast<int>(m_font->GetStyle());
    if (style & 16) return 1;
    if (style & 32) return 1;
    return -1;
}

int CFont::getHeight() const {
    return m_height;
}

int CFont::getAscent() const {
    return m_ascent;
}

int CFont::getDescent() const {
    return m_descent;
}

int CFont::getLeading() const {
    return m_descent;
}

PT<IFont> CFont::createDerivedFont(int, int, TConstOptArg<IValueList>) {
    throw CMethodNotImplementedError(String(), nullptr, nullptr);
}

wxFont CFont::getWxFont() const {
    return *m_font;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
