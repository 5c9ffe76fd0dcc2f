// The services' windows are tested as the wx back-end is: a wx application on
// a private Xvfb display, failing on any wxWidgets assertion.
#include "../../zuvo/gui/wx/main.cpp"
