// A private Xvfb server for one test process, so that the real mouse and
// keyboard input its tests send (xdotool) meets no other test's windows.
#ifndef TESTS_SUPPORT_PRIVATE_DISPLAY_H
#define TESTS_SUPPORT_PRIVATE_DISPLAY_H

namespace testsupport {

// Starts "Xvfb -displayfd" and makes its display this process's one. Without
// Xvfb the display the process was given stays.
void startPrivateDisplay();
// Ends the server started above, if any.
void stopPrivateDisplay();

} // namespace testsupport

#endif
