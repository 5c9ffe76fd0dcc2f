// Small drawing routines shared by the element painters.
#ifndef GRAPHICS_RENDER_DRAWUTIL_H
#define GRAPHICS_RENDER_DRAWUTIL_H

class wxDC;
class wxPen;

namespace graphics {

// A pen like the given one, widthMM millimetres wide at the context's
// horizontal resolution (whole pixels, rounded); the pen itself for a width
// of (nearly) 0.
wxPen GetMMPen(wxDC const& dc, wxPen const& pen, double widthMM);

// A device coordinate for a drawing call: truncated toward zero and held to
// the range of int (0 for a value that is no number).
int ToDeviceCoord(double value);

} // namespace graphics

#endif
