// A two-colour gradient value.
#ifndef GRAPHICS_GEOMETRY_GRADIENT_H
#define GRAPHICS_GEOMETRY_GRADIENT_H

#include <wx/colour.h>

#include "graphics/geometry/Types.h"

namespace graphics {

struct SGradient {
    wxColour start;
    wxColour end;
    bool valid;
    GradientType type;

    // Two invalid colours, not valid, kind 0.
    SGradient() : valid(false), type(GradientTypeLinear) {}
    SGradient(wxColour const& startColour, wxColour const& endColour, GradientType kind)
        : start(startColour), end(endColour), valid(true), type(kind) {}
};

} // namespace graphics

#endif
