// Texts and labels that elements and editors draw on a device context:
// the placeholder of an empty element, the content-id label, and text drawn
// only where it fits. Device pixels throughout.
#ifndef GRAPHICS_RENDER_DRAWLABELS_H
#define GRAPHICS_RENDER_DRAWLABELS_H

#include <wx/string.h>

class wxBitmap;
class wxDC;

namespace graphics {

struct SRect;

// The icon above the skin's styled text (style 2 when highlighted), centred
// in the rectangle; each only where there is room. The icon may be null.
void DCDrawClickMe(wxDC& dc, wxString const& text, SRect const& rect, bool highlighted, wxBitmap* icon);
// The id in a white box with a black frame at (x, y): bold red with "*"
// appended when modified, grey otherwise.
void DCDrawContentId(wxDC& dc, wxString const& contentId, bool modified, int x, int y);
// The text centred vertically and aligned by alignment (wxALIGN_RIGHT,
// wxALIGN_CENTRE, else left), only when the rectangle is wider and higher
// than the text. The flag has no effect.
void DCDrawTextIfEnoughSpace(wxDC& dc, wxString const& text, SRect const& rect, int alignment, bool unused);

} // namespace graphics

#endif
