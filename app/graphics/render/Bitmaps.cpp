#include "graphics/render/Bitmaps.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/fontutil.h>
#include <wx/image.h>

namespace graphics {

namespace {

unsigned char Byte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

// A new alpha channel, filled by alphaAt(x, y).
template <class AlphaAt> wxBitmap* WithAlpha(wxImage image, AlphaAt alphaAt) {
    image.SetAlpha();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) image.SetAlpha(x, y, alphaAt(x, y));
    }
    return new wxBitmap(image);
}

bool Inside(wxImage const& image, int x, int y) {
    return x < image.GetWidth() && y < image.GetHeight();
}

} // namespace

wxBitmap* CreateBitmapWithAlpha(wxBitmap& bitmap, int alpha) {
    return WithAlpha(bitmap.ConvertToImage(), [alpha](int, int) { return Byte(alpha); });
}

wxBitmap* CreateBitmapWithAlpha(wxBitmap& colour, wxBitmap& alphaSource, int cap) {
    wxImage source = alphaSource.ConvertToImage();
    return WithAlpha(colour.ConvertToImage(), [&source, cap](int x, int y) {
        return Inside(source, x, y) ? Byte(std::min<int>(source.GetRed(x, y), cap)) : Byte(0);
    });
}

wxBitmap* CreateBitmapWithAlphaFromBitmap(wxBitmap& colour, wxBitmap& alphaSource, int) {
    wxImage source = alphaSource.ConvertToImage();
    bool const hasAlpha = source.HasAlpha();
    return WithAlpha(colour.ConvertToImage(), [&source, hasAlpha](int x, int y) {
        return hasAlpha && Inside(source, x, y) ? source.GetAlpha(x, y) : Byte(255);
    });
}

wxBitmap* CreateBitmapWithAlphaMask(wxBitmap& bitmap, int cap) {
    wxImage source = bitmap.ConvertToImage();
    wxImage black(source.GetWidth(), source.GetHeight(), true);
    return WithAlpha(black, [&source, cap](int x, int y) { return Byte(std::min<int>(source.GetRed(x, y), cap)); });
}

wxMask* GetMaskFromBitmap(wxBitmap const& bitmap) {
    return new wxMask(bitmap, wxColour(0, 0, 0, 255));
}

wxFont CreateNonAntiAliasedFont(int pointSize, int family, int style, int weight, bool underlined,
                                wxString const& faceName, wxFontEncoding encoding) {
    wxFontFamily fontFamily = family >= wxFONTFAMILY_DEFAULT && family < wxFONTFAMILY_MAX
                                  ? static_cast<wxFontFamily>(family)
                                  : wxFONTFAMILY_DEFAULT;
    wxFontStyle fontStyle = style == wxFONTSTYLE_ITALIC || style == wxFONTSTYLE_SLANT ? static_cast<wxFontStyle>(style)
                                                                                      : wxFONTSTYLE_NORMAL;
    wxFontWeight fontWeight = wxFONTWEIGHT_NORMAL;
    if (weight == 91) fontWeight = wxFONTWEIGHT_LIGHT;
    else if (weight == 92) fontWeight = wxFONTWEIGHT_BOLD;
    else if (weight >= wxFONTWEIGHT_THIN && weight <= wxFONTWEIGHT_MAX) fontWeight = static_cast<wxFontWeight>(weight);
    wxFont font;
    font.Create(pointSize, fontFamily, fontStyle, fontWeight, underlined, faceName, encoding);
    if (font.IsOk()) {
        wxNativeFontInfo info = *font.GetNativeFontInfo();
        font.SetNativeFontInfo(info);
    }
    return font;
}

wxFont CreateNonAntiAliasedFont(wxFont const& font) {
    return CreateNonAntiAliasedFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(), font.GetWeight(),
                                    font.GetUnderlined(), font.GetFaceName(), font.GetEncoding());
}

} // namespace graphics
