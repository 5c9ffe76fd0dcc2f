// The skinned window system's tests run as the wx back-end's do: a wx
// application on a private Xvfb display, failing on any wxWidgets assertion.
#include "../../wx/main.cpp"
