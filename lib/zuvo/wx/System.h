// The system service of the platform layer over wxWidgets.
#ifndef ZUVO_WX_SYSTEM_H
#define ZUVO_WX_SYSTEM_H

#include <atomic>
#include <memory>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/WindowTimer.h"

namespace zuvo {
namespace wx {

// The process's system object. Made on the GUI thread only (elsewhere the
// constructor throws CInvalidObjectStateError): when the process has no
// wxWidgets application yet, it makes a CMyApp and starts wxWidgets, or takes
// over the start made ahead for it (startWxWidgetsAhead), and ends wxWidgets
// again when destroyed; it throws when wxWidgets cannot start (no display).
//
// A work step runs on every expiry of its work timer, on every call of work(),
// and soon after another thread posts an action, signals the exit or updates
// a worker (the GUI loop is woken for it): the workers (the newest first),
// wxWidgets' idle processing, then the posted actions in posting order, then,
// when actions ran, the idle delegates, and last the openings whose opener has
// ended with an error, reported through reportOpenFailed. The worker, action,
// exit and exit-code operations may be called from any thread. The system's
// re-entrant mutex guards the worker list (the base's), the last work time,
// the action queue and the running openings; it is held only to read or
// change them, never while a worker, an action, wxWidgets or a delegate runs.
// The work timer is touched on the GUI thread only.
class ZUVO_API CSystem : public CWorkerManager,
                         public virtual ISystem,
                         public virtual CWindowTimer::ITimerListener {
public:
    CSystem();
    ~CSystem() override;
    CSystem(CSystem const&) = delete;
    CSystem& operator=(CSystem const&) = delete;

    // ------------------------------------------------------------ workers
    void work() override;
    long long getLastWorkTime() const override;
    int getPreferredWorkInterval() const override;
    void onAddedToWorkerManager(IWorkerManager* manager) override;
    void onRemovingFromWorkerManager(IWorkerManager* manager) override;
    // Adding and removing leave the work timer as it is; updateWorker sets it
    // (on another thread than the GUI thread: the GUI thread does so next).
    void addWorkerWeak(IWorker* worker) override;
    void addWorkerStrong(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateWorker(IWorker* worker) override;

    // ------------------------------------------------------------ the host
    String getOSDescription() override;
    OSInfo getOSInfo() override;
    // Total and free physical memory; the other two stay -1.
    void getMemoryInfo(MemoryInfo& info) override;
    TDelegateGroup0V& handlersIdle() override;
    // Runs xdg-open with the native path of a file URI, or the text of any other
    // URI, as its one argument; no shell. Any thread. Throws only when it
    // cannot be started; when it ends with an error, a later work step reports
    // an error naming the target (reportOpenFailed).
    void executeFile(IURI const& uri) override;
    PT<IURI> getCurrentWorkingFolder() override;
    PT<IURI> getTempFolder() override;
    PT<IURI> createTempFile(String const& prefix, String const& suffix) override;
    // Up to 10000 names are tried while the names clash; another failure ends
    // the search at once. Fails with CFileNotFoundError (folder missing) or
    // CError "Error creating unique file name. " and the error number.
    PT<IURI> createFileWithUniqueName(IURI const& folder, String const& prefix, String const& suffix) override;
    PT<IURI> createTempFolder(String const& prefix, String const& suffix) override;
    // As above; fails with CError "Error creating unique folder name. -1".
    PT<IURI> createFolderWithUniqueName(IURI const& folder, String const& prefix, String const& suffix) override;
    String getNativeLineBreak() override;
    bool fileExists(IURI const& file) override;
    bool folderExists(IURI const& folder) override;
    bool deleteFile(IURI const& file) override;

    // ------------------------------------------------------------ the main loop
    // Dispatches events until the exit is signalled, with an event loop of its
    // own made active meanwhile.
    void workLoop() override;
    // One blocking event turn of the active event loop; nothing without one.
    void workOneLoop() override;
    // Throws CInvalidArgError for a null action.
    void postAction(IAction* action) override;
    void signalExit() override;
    bool isExitSignalled() const override;
    void setExitCode(int code) override;
    int getExitCode() const override;

    // ------------------------------------------------------------ paths
    // "/a/b" <-> file URI with an empty host and the path "//a/b"; "//host/x"
    // <-> host "host", path "/x" (and back to "//host//x"); anything else is a
    // relative URI with the path unchanged.
    String uriToNativePath(IURI const& uri, bool otherSchemesAsText) const override;
    PT<IURI> nativePathToURI(String const& path) const override;

    // ------------------------------------------------------------ own operations
    void onWindowTimerEvent(CWindowTimer* timer) override;
    // Sets the work timer's interval from the preferred work interval; called
    // on another thread, it leaves that to the GUI thread's next work step.
    void updateWorkTimer();
    CWindowTimer* getWorkTimer() const { return m_workTimer.get(); }

    // The work timer's interval for a preferred interval: 100 for 0, at least 20.
    static int workTimerInterval(int preferredInterval);
    // One blocking event turn: idle processing, then one event. Nothing without
    // an active event loop. Exit is signalled when the loop is to end.
    static void processMessageBlocking();
    // One event, then idle processing; true when wxWidgets wants more idle
    // processing. False without an active event loop.
    static bool processMessageNonBlocking();
    // Whether the calling thread is the GUI thread: wxWidgets' main thread, or
    // before wxWidgets has started, the process's main thread.
    static bool isGUIThread();
    // On the GUI thread of a process without a wxWidgets application: starts
    // wxWidgets now for the system made next, which then ends it. The global
    // system is made under the global mutex, and wxWidgets takes its GUI mutex
    // while it starts and keeps it on the GUI thread: started there, the two
    // mutexes would be taken in both orders. A failed start is thrown by the
    // next system's constructor. The request of the global system calls it
    // (through prepareGlobalSystem) for the default creation function; one of
    // a deliverable's own that makes a subclass needs prepareGlobalSystem()
    // called before the first request.
    static void startWxWidgetsAhead();

protected:
    // Runs the worker without the mutex.
    void callWorker(IWorker* worker) override;

private:
    class CUnlocked;
    class CWaker;
    struct SOpening;

    // Asks the GUI thread for a work step soon; any thread.
    void wake();
    // The GUI thread's part of a wake-up: a pending timer update, then a step.
    void onWake();
    void applyPendingWorkTimerUpdate();
    // Takes the openings whose opener has ended and reports those that failed.
    // GUI thread.
    void reportEndedOpenings();

    String m_nativeLineBreak;
    P<IMutex> m_mutex;
    P<CWindowTimer> m_workTimer;
    P<IArray> m_actions;
    std::atomic<bool> m_exitSignalled;
    std::atomic<int> m_exitCode;
    TDelegateGroup0V m_idleHandlers;
    bool m_startedWx;
    long long m_lastWorkTime;
    std::unique_ptr<CWaker> m_waker;
    // A wake-up is queued and has not begun yet.
    std::atomic<bool> m_wakePending;
    // updateWorker ran on another thread; the GUI thread sets the timer.
    std::atomic<bool> m_workTimerUpdatePending;
    // Openers started by executeFile and not yet reported on.
    std::vector<std::shared_ptr<SOpening>> m_openings;
};

} // namespace wx
} // namespace zuvo

#endif
