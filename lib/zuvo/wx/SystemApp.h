// The wxWidgets application that the system object makes when the process has
// none of its own.
#ifndef ZUVO_WX_SYSTEMAPP_H
#define ZUVO_WX_SYSTEMAPP_H

#include <wx/app.h>

#include "zuvo/core/Object.h"

namespace zuvo {
namespace wx {

class ZUVO_API CMyApp : public ::wxApp {
public:
    // wxWidgets' default start-up handling.
    bool OnInit() override;
    // Writes the exception to the debug output and goes on.
    bool OnExceptionInMainLoop() override;
    // Remembers the request also while no main loop runs, so that the system's
    // own loop can end on it.
    void ExitMainLoop() override;

    bool isExitRequested() const { return m_exitRequested; }

private:
    bool m_exitRequested = false;
};

} // namespace wx
} // namespace zuvo

#endif
