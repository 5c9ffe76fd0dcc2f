/*
 * Creates wxWidgets fonts from a face name, a pixel height and style bits, and keeps their pixel
 * metrics beside them. CFontFactory turns the height into points and passes the finished wxFont to
 * CFont, whose constructor measures it at once, so the metric getters only read stored numbers.
 * Both conversions between pixels and points use the vertical value of wxGetDisplayPPI and must
 * stay on the same resolution to agree.
 */
#include "zuvo/gui/wx/Font.h"

#include <climits>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/Conversions.h"

namespace zuvo {
namespace gui {
namespace wx {

namespace {

// Every printable ASCII character once: the space, the punctuation marks, the
// digits and the letters.
wxString const& sampleText() {
    // The lambda runs once, on the first call; later calls return the same string.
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
    // The metrics start at -1, so the constructor's call gets past this line. A descent of 0
    // counts as measured.
    if (m_ascent > -1 && m_descent > -1 && m_height > -1) return;
    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxMemoryDC> memory;
    if (!dc) {
        bitmap.reset(new wxBitmap(50, 50, -1));
        memory.reset(new wxMemoryDC(*bitmap));
        dc = memory.get();
    }
    // GetTextExtent measures with the context's current font, so the font has to be set first.
    dc->SetFont(*m_font);
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc->GetTextExtent(sampleText(), &width, &height, &descent, &leading);
    // The extent's height includes the descent: a height of 19 with a descent of 4 gives an ascent
    // of 15.
    m_ascent = height - descent;
    m_descent = descent;
    // The display's resolution, as in CFontFactory: GTK3's screen and memory
    // contexts need not agree on theirs.
    m_height = static_cast<int>(m_font->GetPointSize() / 72.0 * wxGetDisplayPPI().y);
    // The memory context lets go of the bitmap before the bitmap goes.
    memory.reset();
}

String CFont::getName() const {
    return stringFromWxString(m_font->GetFaceName());
}

// Answers with the same bits that createFont reads, so a bold, underlined font gives 1 + 4 = 5.
int CFont::getStyle() const {
    int style = 0;
    if (m_font->GetWeight() == wxFONTWEIGHT_BOLD) style |= 1;
    if (m_font->GetStyle() == wxFONTSTYLE_ITALIC) style |= 2;
    if (m_font->GetUnderlined()) style |= 4;
    return style;
}

int CFont::getAntiAlias() const {
    // wxWidgets numbers its normal, italic and slant styles 90, 93 and 94. Each contains bit 16
    // (90 is 64 + 16 + 8 + 2), so the first test answers.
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

// ---------------------------------------------------------------- CFontFactory

CFontFactory::CFontFactory() {}

CFontFactory::~CFontFactory() {}

// A height of 26 at 96 dots per inch gives (26 - 2) / 96 * 72 = 18 points. CFont then reports 24
// for that font, because it does not add the 2 back.
int CFontFactory::pointSizeForHeight(int height, int dotsPerInch) {
    double points = 0.0;
    // A resolution of 0 or less leaves points at 0, which the lower bound then raises to 1.
    if (dotsPerInch > 0) points = (static_cast<double>(height) - 2.0) / dotsPerInch * 72.0;
    // wxWidgets makes no valid font below 1 point.
    if (!(points >= 1.0)) return 1;
    // Casting a double beyond int's range is undefined, so the limit is applied before the cast.
    if (points >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(points);
}

PT<IFont> CFontFactory::createFont(String const& name, int height, int style, int, TConstOptArg<IValueList>) {
    int const points = pointSizeForHeight(height, wxGetDisplayPPI().y);
    wxFont const font(wxFontInfo(points)
                          .Family(wxFONTFAMILY_DEFAULT)
                          .Italic((style & 2) != 0)
                          .Bold((style & 1) != 0)
                          .Underlined((style & 4) != 0)
                          .FaceName(wxStringFromString(name))
                          .Encoding(wxFONTENCODING_DEFAULT));
    return newObj<CFont>(font, static_cast<wxDC*>(nullptr));
}

bool CFontFactory::isFontInstalled(String const& name) {
    wxString const wanted = wxStringFromString(name);
    // The false argument asks for proportional faces as well as fixed-width ones. The comparison
    // below is exact, letter case included.
    wxArrayString const faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    for (wxString const& face : faces) {
        if (face == wanted) return true;
    }
    return false;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
