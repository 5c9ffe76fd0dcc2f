#include "graphics/render/DrawUtil.h"

#include <climits>
#include <cmath>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/pen.h>

namespace graphics {

wxPen GetMMPen(wxDC const& dc, wxPen const& pen, double widthMM) {
    if (std::fabs(widthMM) < 0.0001) return pen;
    // A printer (or a context drawing onto one) reports the resolution of its
    // device pixels; other contexts have none but their PPI.
    int const resolution = dc.GetResolution();
    int const ppi = resolution > 0 ? resolution : dc.GetPPI().x;
    int width = ToDeviceCoord(std::floor(widthMM * (ppi * 0.03937007874015748) + 0.5));
    if (!pen.IsOk()) return wxPen(wxNullColour, width, static_cast<wxPenStyle>(0));
    return wxPen(pen.GetColour(), width, pen.GetStyle());
}

wxColour ColorToGreyscale(wxColour colour, double redWeight, double greenWeight, double blueWeight, int alpha) {
    if (!colour.IsOk()) return colour;
    double sum = colour.Red() * redWeight + colour.Green() * greenWeight + colour.Blue() * blueWeight + 0.5;
    unsigned char grey = static_cast<unsigned char>(ToDeviceCoord(sum) & 0xFF);
    return wxColour(grey, grey, grey, static_cast<unsigned char>(alpha & 0xFF));
}

int ToDeviceCoord(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace graphics
