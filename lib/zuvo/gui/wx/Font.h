// Fonts of the wxWidgets back-end. For the back-end only: the fonts hand out
// wxWidgets fonts.
#ifndef ZUVO_GUI_WX_FONT_H
#define ZUVO_GUI_WX_FONT_H

#include <memory>

#include "zuvo/gui/drawing/Font.h"

class wxDC;
class wxFont;

namespace zuvo {
namespace gui {
namespace wx {

// A toolkit font that carries a wxFont; window cores and drawing surfaces
// accept only fonts that offer it.
class ZUVO_API IWXFont : public virtual IFont {
public:
    // A copy that shares the font's data.
    virtual wxFont getWxFont() const = 0;
};

// A wxFont with its metrics, measured once when it is made. The height is the
// nominal size in pixels (points at the display's vertical resolution, the one
// CFontFactory makes fonts with), not a measured text height; the leading
// answers the descent. Used on the GUI thread only.
class ZUVO_API CFont : public CObject, public virtual IWXFont {
public:
    // Measures on the given context, which keeps the font set afterwards, or
    // without one on a 50 by 50 memory context of its own.
    CFont(wxFont const& font, wxDC* dc);
    ~CFont() override;
    CFont(CFont const&) = delete;
    CFont& operator=(CFont const&) = delete;

    String getName() const override;
    // Bold only for exactly the bold weight, italic only for the italic style
    // (a slanted font is not italic); strike-out is never reported.
    int getStyle() const override;
    // 1 for every font of this back-end.
    int getAntiAlias() const override;
    int getHeight() const override;
    int getAscent() const override;
    int getDescent() const override;
    int getLeading() const override;
    // Not offered by this back-end: throws CMethodNotImplementedError.
    PT<IFont> createDerivedFont(int height, int style, TConstOptArg<IValueList> options) override;
    wxFont getWxFont() const override;

private:
    void calculateAscentDescentHeight(wxDC* dc);

    std::unique_ptr<wxFont> m_font;
    int m_height;
    int m_ascent;
    int m_descent;
};

// Makes CFonts through wxFontInfo. The pixel height less 2 becomes points at
// the display's vertical resolution (wxGetDisplayPPI), at least 1 point; bit 1
// makes the font bold, bit 2 italic, bit 4 underlined, bit 8 nothing. The
// anti-aliasing mode and the options are not used. Faces are looked up among
// the names wxFontEnumerator lists. Used on the GUI thread only.
class ZUVO_API CFontFactory : public CObject, public virtual IFontFactory {
public:
    CFontFactory();
    ~CFontFactory() override;
    CFontFactory(CFontFactory const&) = delete;
    CFontFactory& operator=(CFontFactory const&) = delete;

    PT<IFont> createFont(String const& name, int height, int style, int antiAlias,
                         TConstOptArg<IValueList> options) override;
    bool isFontInstalled(String const& name) override;

    // The point size createFont asks for a pixel height, at a resolution in
    // dots per inch.
    static int pointSizeForHeight(int height, int dotsPerInch);
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
