// The skin services with which an empty element shows its placeholder in the
// page editor: the skin's outline colours, its bitmaps and the click-me prompt.
#ifndef GRAPHICS_RENDER_PLACEHOLDERSKIN_H
#define GRAPHICS_RENDER_PLACEHOLDERSKIN_H

#include <wx/string.h>

#include "graphics/geometry/Geometry.h"

class wxBitmap;
class wxColour;
class wxDC;

namespace graphics {

class IPlaceholderSkin {
public:
    virtual ~IPlaceholderSkin() {}
    // The skin's colour of that index.
    virtual wxColour GetColour(int index) = 0;
    // A bitmap that the skin keeps and owns; null when it has no such file.
    virtual wxBitmap* GetBitmap(wxString const& fileName, bool flag) = 0;
    // The prompt of an empty element, centred in the device rectangle; the
    // icon may be null (a skin without the file).
    virtual void DrawClickMe(wxDC& dc, wxString const& text, SRect const& rect, bool hovered, wxBitmap* icon) = 0;
};

// The services in force: those set last, else the skin's own.
IPlaceholderSkin& GetPlaceholderSkin();
// Not owned; null brings the skin's own back.
void SetPlaceholderSkin(IPlaceholderSkin* skin);

} // namespace graphics

#endif
