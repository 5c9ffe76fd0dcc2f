// The GUI thread's turns while it waits for a worker thread of the services.
#ifndef RAR_IZOZ_WAITTURNS_H
#define RAR_IZOZ_WAITTURNS_H

#include <memory>

#include "zuvo/core/Global.h"

namespace rar_izoz {

class CProgressWindow;

// While it lives, dispatch() lets the GUI thread handle the pending UI, input
// and timer events, with every top-level window but the progress window's
// disabled. Without an active event loop one of its own serves for the time
// of the wait. Off the GUI thread, or without an application, it does nothing.
class ZUVO_API CWaitTurns {
public:
    // The window may be null: then every top-level window is disabled.
    explicit CWaitTurns(CProgressWindow* spared);
    ~CWaitTurns();
    CWaitTurns(CWaitTurns const&) = delete;
    CWaitTurns& operator=(CWaitTurns const&) = delete;

    void dispatch();

private:
    struct SState;
    std::unique_ptr<SState> m_state;
};

} // namespace rar_izoz

#endif
