// A private Xvfb server for one test process, with a window manager (openbox)
// as on every desktop, so that the real mouse and keyboard input its tests
// send (xdotool) meets no other test's windows and GTK lays windows out as it
// does for a user.
#ifndef TESTS_SUPPORT_PRIVATE_DISPLAY_H
#define TESTS_SUPPORT_PRIVATE_DISPLAY_H

namespace testsupport {

// Starts "Xvfb -displayfd" and makes its display this process's one, then
// starts openbox on it and waits until it manages the screen. Without Xvfb
// the display the process was given stays.
void startPrivateDisplay();
// Ends the window manager and the server started above, if any.
void stopPrivateDisplay();

// Starts openbox on the current display and waits until it manages the
// screen; false (with a note on stderr) when it could not.
bool startWindowManager();

} // namespace testsupport

#endif
