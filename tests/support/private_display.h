// A private Xvfb server for one test process, with a window manager (openbox)
// as on every desktop, so that the real mouse and keyboard input its tests
// send (xdotool) meets no other test's windows and GTK lays windows out as it
// does for a user.
#ifndef TESTS_SUPPORT_PRIVATE_DISPLAY_H
#define TESTS_SUPPORT_PRIVATE_DISPLAY_H

#include <string>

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

// A further Xvfb server of the given screen (such as "1024x600x24") with
// openbox managing it, for a program a test starts there (DISPLAY=name());
// this process keeps its own display. Ended with the object.
class CExtraDisplay {
public:
    explicit CExtraDisplay(char const* screen);
    ~CExtraDisplay();
    CExtraDisplay(CExtraDisplay const&) = delete;
    CExtraDisplay& operator=(CExtraDisplay const&) = delete;
    // ":N"; empty when the server or its window manager did not start.
    std::string const& name() const { return m_name; }

private:
    int m_server = -1;
    int m_manager = -1;
    std::string m_name;
};

} // namespace testsupport

#endif
