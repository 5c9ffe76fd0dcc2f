// The thread service of the platform layer over wxWidgets.
#ifndef ZUVO_WX_THREADMANAGER_H
#define ZUVO_WX_THREADMANAGER_H

#include "zuvo/core/Global.h"

namespace zuvo {
namespace wx {

// Starts threads; wxWidgets must be initialised (the application object does
// it) and thread handles must be released before it shuts down.
class ZUVO_API CThreadManager : public CObject, public virtual IThreadManager {
public:
    // Makes sure the global mutex exists, then starts the thread.
    PT<IThread> createThread(TDelegate0V const& delegate) override;
    // Sleeps 1 ms, whatever the flag.
    void yield(bool always) override;
    // A negative count counts as 0.
    void sleep(int millis) override;
    // The platform's id of the calling thread, all 64 bits of it.
    long long getCurrentThreadID() override;
};

// A started thread over a joinable wxWidgets thread. While its delegate runs,
// the thread holds a reference to its own handle; it gives it back as the last
// step of its body, after freeing its per-thread data. An exception that leaves
// the delegate ends the body after that clean-up and goes to the debug output.
// When the thread itself gives back the last reference, another thread joins
// and frees the wxWidgets thread later (the next thread start, or the end of
// wxWidgets).
class ZUVO_API CThread : public CObject, public virtual IThread {
public:
    // Starts the thread. On the GUI thread it first makes sure the system
    // object exists; other threads leave it alone. Throws
    // CInvalidObjectStateError before wxWidgets' thread support stands, and
    // the system error of the thread-error code when the platform cannot make
    // a thread.
    explicit CThread(TDelegate0V const& delegate);
    // Waits for the thread unless it was joined.
    ~CThread() override;
    CThread(CThread const&) = delete;
    CThread& operator=(CThread const&) = delete;

    // Throws CInvalidObjectStateError when called by the thread itself.
    void join() override;

private:
    class CWXThread;

    CWXThread* m_thread;
    TDelegate0V m_delegate;
    bool m_joined;
};

// Joins the thread on a short-lived helper thread, for a caller that runs on
// that very thread (it cannot wait for its own end). wxWidgets' shutdown and the
// process's exit wait for the helpers (bounded), so none of them is left inside
// wxWidgets while it is taken down. Without wxWidgets' thread support the
// handle is only released.
ZUVO_API void joinOnHelperThread(P<IThread> const& thread);

} // namespace wx
} // namespace zuvo

#endif
