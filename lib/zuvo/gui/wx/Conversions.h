// Values crossing between the toolkit and wxWidgets. For the wxWidgets
// back-end only: it includes wxWidgets headers.
//
// Geometry is copied field by field (wxWidgets' -1 stays -1, negative sizes
// stay negative); strings go through wide characters and end at their first
// zero character; colours keep red, green and blue exactly.
#ifndef ZUVO_GUI_WX_CONVERSIONS_H
#define ZUVO_GUI_WX_CONVERSIONS_H

#include "zuvo/gui/drawing/Color.h"
#include "zuvo/wx/SystemError.h"

class wxColour;

namespace zuvo {
namespace gui {
namespace wx {

// The string and geometry conversions are the platform layer's.
using zuvo::wx::pointFromWxPoint;
using zuvo::wx::rectFromWxRect;
using zuvo::wx::sizeFromWxSize;
using zuvo::wx::stringFromWxString;
using zuvo::wx::wxPointFromPoint;
using zuvo::wx::wxRectFromRect;
using zuvo::wx::wxSizeFromSize;
using zuvo::wx::wxStringFromString;

// Red, green and blue of the colour; the alpha is dropped and bits 24-31 are 0.
ZUVO_API CColor colorFromWxColor(wxColour const& colour);
// Red, green and blue of the colour with the low 8 bits of alpha as its alpha.
ZUVO_API wxColour wxColorFromColor(CColor const& colour, int alpha);

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
