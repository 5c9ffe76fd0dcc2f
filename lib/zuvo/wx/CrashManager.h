// Crash handling over POSIX signals: sigaction, sigsetjmp, siglongjmp, raise.
#ifndef ZUVO_WX_CRASHMANAGER_H
#define ZUVO_WX_CRASHMANAGER_H

#include <setjmp.h>
#include <signal.h>

#include "zuvo/services/Crash.h"
#include "zuvo/core/ThreadLocalStorage.h"
#include "zuvo/wx/CrashTools.h"

namespace zuvo {
namespace wx {

// Installs one signal handler for a list of signals and puts back the actions
// that were in force before. Destroying it puts back nothing.
class ZUVO_API CCrashHandlerInstaller : public CObject {
public:
    typedef void (*Handler)(int, siginfo_t*, void*);
    static const int MaxEntries = 100;

    CCrashHandlerInstaller();

    // Puts back what an earlier install saved, then installs the handler for
    // the global crash signals (19) or the local ones (7), saving the actions
    // in force. The new actions keep the old ones' masks and flags and add
    // SA_SIGINFO.
    void install(bool global, Handler handler);
    // Puts back the saved actions, first to last.
    void uninstall();
    bool isInstalled() const;
    // The action saved for the signal by the last install; null when none was.
    struct sigaction const* getSavedAction(int signal) const;

    static void getGlobalCrashSignals(int const*& signals, int& count);
    static void getLocalCrashSignals(int const*& signals, int& count);

private:
    struct SEntry {
        int signal;
        struct sigaction action;
    };

    void restore();

    SEntry m_entries[MaxEntries];
    int m_count;
};

// The process-wide crash handler and the per-thread local crash frames.
// Frames and crash tools are recycled through per-thread free chains, so that
// only the first use on a thread allocates.
//
// The signal handlers take nothing but state published before: the global one
// the manager that installed it (cleared when that manager goes), the local one
// the calling thread's innermost frame. The actions of the local crash signals
// are process-wide: the first frame of the process saves them and installs the
// local handler, the last one to end puts them back. A local crash signal on a
// thread without a frame goes to the action saved then.
class ZUVO_API CCrashManager : public CObject, public virtual ICrashManager {
public:
    // One active catchLocalCrash call: its jump buffer, handler and crash tools.
    class ZUVO_API CLocalCrashFrame : public CObject {
    public:
        explicit CLocalCrashFrame(CCrashManager* manager);
        ~CLocalCrashFrame() override;
        CLocalCrashFrame(CLocalCrashFrame const&) = delete;
        CLocalCrashFrame& operator=(CLocalCrashFrame const&) = delete;

        void addRefImpl() const override;
        void releaseImpl() const override;
        // With a manager the frame goes back to the manager's free chain.
        void deleteThis() const override;

        CCrashTools* getCrashTools() const { return m_crashTools.get(); }

    private:
        friend class CCrashManager;

        CRecyclingRefCount m_refs;
        sigjmp_buf* m_jumpBuffer;
        P<ICrashHandler> m_handler;
        P<CCrashTools> m_crashTools;
        // The next outer frame while active; the next free frame while free.
        P<CLocalCrashFrame> m_previous;
        P<CCrashManager> m_manager;
        // The next outer frame of the same thread, of whichever manager.
        CLocalCrashFrame* m_outerInThread;
        // Set by the signal handler when the frame's handler passed a crash on:
        // later signals go past the frame, which stays until its call ends.
        bool m_passedOn;
    };

    CCrashManager();
    // Puts back no signal action; the global handler, when this manager
    // installed it, takes the default action from now on.
    ~CCrashManager() override;
    CCrashManager(CCrashManager const&) = delete;
    CCrashManager& operator=(CCrashManager const&) = delete;

    // Throws CInvalidArgError for a null handler, before anything changes.
    void setGlobalCrashHandler(ICrashHandler* handler, IURI const* baseFolder) override;
    PT<ICrashTools> catchLocalCrash(TDelegate0V const& code, ICrashHandler* handler,
                                    IURI const* baseFolder) override;

    static void globalSigHandler(int signal, siginfo_t* info, void* context);
    static void localSigHandler(int signal, siginfo_t* info, void* context);
    void onGlobalCrash(siginfo_t* info);
    // For the calling thread's innermost frame that did not pass a crash on:
    // the jump buffer to return to, or null when the signal handler returns.
    sigjmp_buf* onLocalCrash(siginfo_t* info);
    // A fault of the processor (SIGFPE, SIGILL, SIGSEGV, SIGBUS raised by an
    // instruction) comes back when the handler returns; the same signals sent
    // by a process do not.
    static bool canSignalBeReRaisedViaRetry(siginfo_t const* info);

    PT<CCrashTools> newCrashTools(IURI const* baseFolder);
    void deleteCrashTools(CCrashTools* tools);
    PT<CLocalCrashFrame> newLocalCrashFrame();
    void deleteLocalCrashFrame(CLocalCrashFrame* frame);
    // Returns the pushed frame, which the calling thread's frame stack holds.
    CLocalCrashFrame* pushLocalCrashFrame(ICrashHandler* handler, sigjmp_buf* buffer, IURI const* baseFolder);
    PT<ICrashTools> popLocalCrashFrame();
    // The calling thread's innermost active frame, or null; no reference is taken.
    CLocalCrashFrame* getLocalCrashFrame() const;

    // The number of active local frames in the process.
    static int getActiveLocalFrameCount();

private:
    // Pops the frames of this thread down to the given one, which goes too.
    PT<ICrashTools> popLocalCrashFramesTo(CLocalCrashFrame* frame);

    P<ICrashHandler> m_globalHandler;
    P<CCrashTools> m_globalCrashTools;
    CCrashHandlerInstaller m_globalInstaller;
    CThreadLocalStorage m_frameStack;
    CThreadLocalStorage m_freeCrashTools;
    CThreadLocalStorage m_freeFrames;
};

} // namespace wx
} // namespace zuvo

#endif
