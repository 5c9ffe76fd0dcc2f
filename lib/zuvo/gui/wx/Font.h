// Fonts of the wxWidgets back-end. For the back-end only: the fonts hand out
// wxWidgets fonts.
#ifndef ZUVO_GUI_WX_FONT_H
#define ZUVO_GUI_WX_FONT_H

#include <memory>

#include "zuvo/gui/Font.h"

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
// nominal size in pixels (points at the measuring context's vertical
// resolution), not a measured text height; the leading answers the descent.
// Used on the GUI thread only.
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

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
