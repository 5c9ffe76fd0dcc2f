// The flow engine's tests on real windows run as the wx back-end's tests do: a
// wx application on a private Xvfb display of their own.
#include "../../zuvo/gui/wx/main.cpp"
