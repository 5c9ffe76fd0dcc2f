// The window system tests run as the window core tests do: a wx application on
// a private Xvfb display of their own, failing on any wxWidgets assertion.
#include "../main.cpp"
