// Small drawing routines shared by the element painters.
#ifndef GRAPHICS_RENDER_DRAWUTIL_H
#define GRAPHICS_RENDER_DRAWUTIL_H

class wxColour;
class wxDC;
class wxPen;

namespace graphics {

// A pen like the given one, widthMM millimetres wide at the context's
// horizontal resolution (whole pixels, rounded): the device's resolution
// where the context reports one (printers), else its PPI. The pen itself for
// a width of (nearly) 0.
wxPen GetMMPen(wxDC const& dc, wxPen const& pen, double widthMM);

// The grey (g, g, g, alpha) of the weighted channels: g is the low eight bits
// of the truncated red·redWeight + green·greenWeight + blue·blueWeight + 0.5.
// A colour that is not set stays so.
wxColour ColorToGreyscale(wxColour colour, double redWeight, double greenWeight, double blueWeight, int alpha);

// A device coordinate for a drawing call: truncated toward zero and held to
// the range of int (0 for a value that is no number).
int ToDeviceCoord(double value);

} // namespace graphics

#endif
