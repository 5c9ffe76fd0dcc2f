// Bitmaps with an alpha channel made from ordinary bitmaps, masks of bitmaps,
// and the font copies that shadowed texts are rendered with. Every result is
// new; bitmaps and masks belong to the caller.
#ifndef GRAPHICS_RENDER_BITMAPS_H
#define GRAPHICS_RENDER_BITMAPS_H

#include <wx/font.h>

class wxBitmap;
class wxMask;

namespace graphics {

// The bitmap with every pixel's alpha set to alpha (its lowest 8 bits).
wxBitmap* CreateBitmapWithAlpha(wxBitmap& bitmap, int alpha);
// The colour bitmap with each pixel's alpha the smaller of the alpha source's
// red value there and the cap; where the source is smaller, 0.
wxBitmap* CreateBitmapWithAlpha(wxBitmap& colour, wxBitmap& alphaSource, int cap);
// The colour bitmap with the alpha source's alpha channel (opaque where the
// source has none or is smaller). The number has no effect.
wxBitmap* CreateBitmapWithAlphaFromBitmap(wxBitmap& colour, wxBitmap& alphaSource, int unused);
// A black bitmap of the same size, each pixel's alpha the smaller of the
// bitmap's red value there and the cap.
wxBitmap* CreateBitmapWithAlphaMask(wxBitmap& bitmap, int cap);
// A mask in which the bitmap's black pixels are transparent.
wxMask* GetMaskFromBitmap(wxBitmap const& bitmap);

// A font made from these parts whose native description is set on it once
// more. Family, style and weight take the older numbers (70..., 90/93/94,
// 90/91/92) as well as wxWidgets' own.
wxFont CreateNonAntiAliasedFont(int pointSize, int family, int style, int weight, bool underlined,
                                wxString const& faceName, wxFontEncoding encoding);
wxFont CreateNonAntiAliasedFont(wxFont const& font);

} // namespace graphics

#endif
