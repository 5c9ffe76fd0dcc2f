// What long work on the GUI thread needs of the application object: the
// window that owns its status windows, and a dispatch of the events that are
// pending. The application installs itself here at start-up; until it does
// (and in tests that install a host of their own) a default answers from the
// wxWidgets application.
#ifndef SLV_APPWINDOWHOST_H
#define SLV_APPWINDOWHOST_H

class wxWindow;

namespace slv {

class IAppWindowHost {
public:
    virtual ~IAppWindowHost();
    // The main window; null while there is none.
    virtual wxWindow* GetMainWindow() = 0;
    // Dispatches the pending events one by one until none is left; never
    // waits for new ones.
    virtual void ProcessMessages() = 0;
    // Lets the windows draw while long work holds the GUI thread: dispatches
    // the pending events that map, lay out and paint windows, and keeps user
    // input and posted commands waiting for the main loop. Does nothing
    // inside another such dispatch.
    virtual void ProcessDrawing();
};

// The host in force. The default gives the application's top window and
// dispatches the pending events of the running event loop.
IAppWindowHost& GetAppWindowHost();
// Installs a host, which stays the caller's and must live while installed;
// null puts the default back.
void SetAppWindowHost(IAppWindowHost* host);

} // namespace slv

#endif
