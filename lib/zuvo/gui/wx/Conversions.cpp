#include "zuvo/gui/wx/Conversions.h"

#include <wx/colour.h>

namespace zuvo {
namespace gui {
namespace wx {

CColor colorFromWxColor(wxColour const& colour) {
    return CColor(colour.Red(), colour.Green(), colour.Blue());
}

wxColour wxColorFromColor(CColor const& colour, int alpha) {
    return wxColour(static_cast<unsigned char>(colour.getRed()), static_cast<unsigned char>(colour.getGreen()),
                    static_cast<unsigned char>(colour.getBlue()), static_cast<unsigned char>(alpha & 0xFF));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
