// Text conversions and enumeration names of the graphics engine.
#ifndef GRAPHICS_TEXT_TEXTUTIL_H
#define GRAPHICS_TEXT_TEXTUTIL_H

#include <wx/string.h>

#include "graphics/geometry/Types.h"

namespace zuvo {
class String;
}

namespace graphics {

// The localised display name; throws wxutil::CWXError for a value outside the enumeration.
wxString ArrangeTypeToStr(ArrangeType type);
// The framework string as a wxString; null gives the empty text.
wxString StringFromZuvo(zuvo::String const& text);
// Whether the content id begins with "$".
bool WillContentIdBeReplaced(wxString const& contentId);

} // namespace graphics

#endif
