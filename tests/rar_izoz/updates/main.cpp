// Downloads and installations run in a wx application on a private Xvfb
// display, as the services' windows do, failing on any wxWidgets assertion.
#include "../../zuvo/gui/wx/main.cpp"
