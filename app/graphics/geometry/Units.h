// Units of measure, number formatting and the user's numeric settings.
//
// Lengths are millimetres; the user sees centimetres where the locale is
// metric and inches elsewhere. The settings come from the user's locale in the
// environment (LANG, LC_*), asked anew on every call, since the program keeps
// its own LC_NUMERIC at "C".
#ifndef GRAPHICS_GEOMETRY_UNITS_H
#define GRAPHICS_GEOMETRY_UNITS_H

#include <wx/string.h>

#include "graphics/geometry/Geometry.h"

class wxStaticText;
class wxTextCtrl;

namespace graphics {

// Measure types: 1 centimetres, 2 inches, any other millimetres.
enum : int { MeasureTypeMillimetres = 0, MeasureTypeCentimetres = 1, MeasureTypeInches = 2 };

// 2 when the locale does not use the metric system, else 1.
int GetSystemMeasureTypeFromOS();
// A4 in wxWidgets' paper sizes.
int GetSystemPaperFormatFromOS();
wxString GetDecimalSeparatorFromOS();
wxString GetThousandSeparatorFromOS();

double InchToMM(double inches);
double MMToInch(double millimetres);
// Device pixels at the given resolution, not rounded.
SSize MMSizeToScreen(int dpiX, int dpiY, SSize const& size);
// Screen pixels at 96 per inch to millimetres.
SSize ScreenSizeToMM(SSize const& size);

// printf "%<width>.<precision>f" with the user's decimal separator; width 0
// gives "%f" with ".".
wxString DoubleToStr(double value, int width, int precision);
void SetValueToTextCtrl(double value, wxTextCtrl* control, int width, int precision);
// The length in the user's unit, with one blank and the unit text when asked.
wxString MMValueToStr(double millimetres, bool withUnit, int width, int precision);
// The localised unit text; the short form differs only for inches.
wxString MMExtensionToStr(bool shortForm);
void SetMMValueToTextCtrl(double millimetres, wxTextCtrl* control, wxStaticText* unitLabel);

// Reads a number with "." or "," (or the user's separator) as decimal mark,
// clamped to the bounds; a bound of -1 or below is no bound. False and 0 when
// the text is no number.
bool GetValueFromStr(wxString const& text, double* value, double minimum, double maximum);
double GetValueFromTextCtrl(wxTextCtrl* control, double minimum, double maximum);
// The control's length in the user's unit, as millimetres (bounds in the shown unit).
double GetMMValueFromTextCtrl(wxTextCtrl* control, double minimum, double maximum);

} // namespace graphics

#endif
