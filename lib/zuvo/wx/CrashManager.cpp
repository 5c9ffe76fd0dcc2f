#include "zuvo/wx/CrashManager.h"

#include <errno.h>

#include <atomic>
#include <mutex>

#include "zuvo/core/Errors.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ICrashManager, createGlobalCrashManager)

namespace wx {

namespace {

const int g_GlobalCrashSignals[] = {SIGABRT, SIGALRM, SIGFPE,  SIGHUP,  SIGILL,    SIGINT,  SIGPIPE,
                                    SIGQUIT, SIGSEGV, SIGTERM, SIGUSR1, SIGUSR2,   SIGBUS,  SIGPROF,
                                    SIGSYS,  SIGTRAP, SIGVTALRM, SIGXCPU, SIGXFSZ};

const int g_LocalCrashSignals[] = {SIGFPE, SIGILL, SIGPIPE, SIGSEGV, SIGBUS, SIGSYS, SIGTRAP};

const int g_GlobalCrashSignalCount = sizeof g_GlobalCrashSignals / sizeof g_GlobalCrashSignals[0];
const int g_LocalCrashSignalCount = sizeof g_LocalCrashSignals / sizeof g_LocalCrashSignals[0];

static_assert(g_GlobalCrashSignalCount == 19, "global crash signals");
static_assert(g_LocalCrashSignalCount == 7, "local crash signals");

// Lets the signal reach the action now in force: a fault comes back by itself
// when the handler returns; any other signal is raised again and arrives as
// soon as the handler returns.
void passOn(siginfo_t const* info) {
    if (!CCrashManager::canSignalBeReRaisedViaRetry(info)) ::raise(info->si_signo);
}

// For a signal that reaches a handler with nothing to report to it.
void passToDefaultAction(siginfo_t const* info) {
    struct sigaction action;
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(info->si_signo, &action, nullptr);
    passOn(info);
}

// The manager whose global handler is installed; set before the handler is
// installed, cleared when a pass-on takes it away or the manager goes.
std::atomic<CCrashManager*> g_globalManager{nullptr};

// The local crash signals' actions, shared by every frame of the process: the
// first frame saves them and installs the local handler, the last one to end
// puts them back. The mutex and the count are used outside signal handlers
// only; the handler reads the saved actions while "installed" is set.
struct SLocalActions {
    std::mutex mutex;
    int frames = 0;
    CCrashHandlerInstaller* installer = nullptr;
    std::atomic<bool> installed{false};
};

SLocalActions& localActions() {
    // Never destroyed: a signal may come while the process ends.
    static SLocalActions* g_Actions = new SLocalActions;
    return *g_Actions;
}

void enterLocalFrame() {
    SLocalActions& actions = localActions();
    std::lock_guard<std::mutex> lock(actions.mutex);
    if (actions.frames == 0) {
        if (!actions.installer) actions.installer = newObj<CCrashHandlerInstaller>().detach();
        // The saved actions are complete before the handler can read them.
        actions.installer->install(false, nullptr);
        actions.installed.store(true, std::memory_order_release);
        int const* signals;
        int count;
        CCrashHandlerInstaller::getLocalCrashSignals(signals, count);
        for (int i = 0; i < count; ++i) {
            struct sigaction action = *actions.installer->getSavedAction(signals[i]);
            action.sa_flags |= SA_SIGINFO;
            action.sa_sigaction = &CCrashManager::localSigHandler;
            ::sigaction(signals[i], &action, nullptr);
        }
    }
    ++actions.frames;
}

void leaveLocalFrame() {
    SLocalActions& actions = localActions();
    std::lock_guard<std::mutex> lock(actions.mutex);
    if (actions.frames <= 0) return;
    if (--actions.frames > 0) return;
    actions.installer->uninstall();
    actions.installed.store(false, std::memory_order_release);
}

// The calling thread's innermost frame; read by the local signal handler, so
// it is kept where reading it never allocates.
thread_local CCrashManager::CLocalCrashFrame* t_innermostFrame __attribute__((tls_model("initial-exec"))) =
    nullptr;

bool isHandler(struct sigaction const& action, void (*handler)(int, siginfo_t*, void*)) {
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == handler;
}

// A local crash signal that no frame of the calling thread takes goes to the
// action that was in force before the first frame.
void passToSavedAction(int signal, siginfo_t* info, void* context) {
    SLocalActions& actions = localActions();
    struct sigaction const* saved = nullptr;
    if (actions.installed.load(std::memory_order_acquire) && actions.installer) {
        saved = actions.installer->getSavedAction(info->si_signo);
    }
    if (!saved) {
        // The frames ended meanwhile: what is in force now takes it.
        passOn(info);
        return;
    }
    bool retry = CCrashManager::canSignalBeReRaisedViaRetry(info);
    if (saved->sa_handler == SIG_IGN) {
        // A fault cannot be ignored: the processor would raise it for ever.
        if (retry) passToDefaultAction(info);
        return;
    }
    if (saved->sa_handler == SIG_DFL || isHandler(*saved, &CCrashManager::localSigHandler)) {
        passToDefaultAction(info);
        return;
    }
    if (saved->sa_flags & SA_SIGINFO) {
        saved->sa_sigaction(signal, info, context);
    } else {
        saved->sa_handler(signal);
    }
}

} // namespace

// ---------------------------------------------------------------- installer

CCrashHandlerInstaller::CCrashHandlerInstaller() : m_count(0) {}

void CCrashHandlerInstaller::getGlobalCrashSignals(int const*& signals, int& count) {
    signals = g_GlobalCrashSignals;
    count = g_GlobalCrashSignalCount;
}

void CCrashHandlerInstaller::getLocalCrashSignals(int const*& signals, int& count) {
    signals = g_LocalCrashSignals;
    count = g_LocalCrashSignalCount;
}

void CCrashHandlerInstaller::restore() {
    for (int i = 0; i < m_count; ++i) ::sigaction(m_entries[i].signal, &m_entries[i].action, nullptr);
}

void CCrashHandlerInstaller::install(bool global, Handler handler) {
    restore();
    m_count = 0;
    int const* signals;
    int count;
    if (global) getGlobalCrashSignals(signals, count);
    else getLocalCrashSignals(signals, count);
    for (int i = 0; i < count && m_count < MaxEntries; ++i) {
        SEntry& entry = m_entries[m_count];
        entry.signal = signals[i];
        ::sigaction(signals[i], nullptr, &entry.action);
        ++m_count;
        // Without a handler the actions are only saved.
        if (!handler) continue;
        struct sigaction action = entry.action;
        action.sa_flags |= SA_SIGINFO;
        action.sa_sigaction = handler;
        ::sigaction(signals[i], &action, nullptr);
    }
}

void CCrashHandlerInstaller::uninstall() {
    if (m_count > 0) restore();
    m_count = 0;
}

bool CCrashHandlerInstaller::isInstalled() const {
    return m_count > 0;
}

struct sigaction const* CCrashHandlerInstaller::getSavedAction(int signal) const {
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].signal == signal) return &m_entries[i].action;
    }
    return nullptr;
}

// ---------------------------------------------------------------- frames

CCrashManager::CLocalCrashFrame::CLocalCrashFrame(CCrashManager* manager)
    : m_jumpBuffer(nullptr), m_manager(manager), m_outerInThread(nullptr), m_passedOn(false) {}

CCrashManager::CLocalCrashFrame::~CLocalCrashFrame() {}

void CCrashManager::CLocalCrashFrame::addRefImpl() const {
    m_refs.add();
}

void CCrashManager::CLocalCrashFrame::releaseImpl() const {
    if (m_refs.drop()) deleteThis();
}

void CCrashManager::CLocalCrashFrame::deleteThis() const {
    if (CCrashManager* manager = m_manager.get()) {
        manager->deleteLocalCrashFrame(const_cast<CLocalCrashFrame*>(this));
        return;
    }
    m_refs.markDeleting();
    delete this;
}

// ---------------------------------------------------------------- manager

CCrashManager::CCrashManager() {}

CCrashManager::~CCrashManager() {
    CCrashManager* self = this;
    g_globalManager.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void CCrashManager::setGlobalCrashHandler(ICrashHandler* handler, IURI const* baseFolder) {
    if (!handler) throw CInvalidArgError(String("handler"), String("setGlobalCrashHandler"), this, nullptr);
    m_globalInstaller.uninstall();
    m_globalHandler = handler;
    P<CCrashTools> tools = newCrashTools(baseFolder);
    // The manager holds them; a link back would keep both alive for ever.
    tools->setManager(nullptr);
    m_globalCrashTools = tools;
    // Published before the handler can run.
    g_globalManager.store(this, std::memory_order_release);
    m_globalInstaller.install(true, &globalSigHandler);
}

PT<ICrashTools> CCrashManager::catchLocalCrash(TDelegate0V const& code, ICrashHandler* handler,
                                               IURI const* baseFolder) {
    sigjmp_buf buffer;
    // Set once after sigsetjmp, read after the jump: it must live in memory.
    CLocalCrashFrame* volatile frame = nullptr;
    // Back here from the signal handler: the frame's crash tools hold the crash.
    // Inner frames that passed the crash on were left by the jump; they go too.
    if (sigsetjmp(buffer, 1) != 0) return popLocalCrashFramesTo(frame);
    frame = pushLocalCrashFrame(handler, &buffer, baseFolder);
    try {
        code();
    } catch (...) {
        popLocalCrashFramesTo(frame);
        throw;
    }
    popLocalCrashFramesTo(frame);
    return nullptr;
}

PT<ICrashTools> CCrashManager::popLocalCrashFramesTo(CLocalCrashFrame* frame) {
    // A jump that came before the caller noted its frame: that frame is the top.
    if (!frame) return popLocalCrashFrame();
    for (;;) {
        CLocalCrashFrame* top = getLocalCrashFrame();
        if (!top) return nullptr;
        PT<ICrashTools> tools = popLocalCrashFrame();
        if (top == frame) return tools;
    }
}

void CCrashManager::globalSigHandler(int, siginfo_t* info, void*) {
    int savedErrno = errno;
    if (CCrashManager* manager = g_globalManager.load(std::memory_order_acquire)) manager->onGlobalCrash(info);
    else passToDefaultAction(info);
    errno = savedErrno;
}

void CCrashManager::localSigHandler(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    sigjmp_buf* jump = nullptr;
    CLocalCrashFrame* frame = t_innermostFrame;
    while (frame && frame->m_passedOn) frame = frame->m_outerInThread;
    if (frame) {
        // An active frame holds its manager.
        try {
            jump = frame->m_manager->onLocalCrash(info);
        } catch (...) {
            passToDefaultAction(info);
        }
    } else {
        passToSavedAction(signal, info, context);
    }
    // Jumps only here, where nothing of this handler is left to clean up.
    if (jump) siglongjmp(*jump, 1);
    errno = savedErrno;
}

void CCrashManager::onGlobalCrash(siginfo_t* info) {
    CCrashTools* tools = m_globalCrashTools.get();
    ICrashHandler* handler = m_globalHandler.get();
    if (!tools || !handler) {
        passToDefaultAction(info);
        return;
    }
    tools->initCrashInfo(info);
    if (handler->handleCrash(tools) != ICrashHandler::PassOn) return;
    m_globalInstaller.uninstall();
    // Should the restored action be this handler again (another manager's
    // install), the signal must not come back here.
    CCrashManager* self = this;
    g_globalManager.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    passOn(info);
}

sigjmp_buf* CCrashManager::onLocalCrash(siginfo_t* info) {
    CLocalCrashFrame* frame = t_innermostFrame;
    while (frame && frame->m_passedOn) frame = frame->m_outerInThread;
    if (!frame) {
        passToSavedAction(info->si_signo, info, nullptr);
        return nullptr;
    }
    frame->m_crashTools->initCrashInfo(info);
    ICrashHandler* handler = frame->m_handler.get();
    if (!handler) return frame->m_jumpBuffer;
    int result = handler->handleCrash(frame->m_crashTools.get());
    if (result == ICrashHandler::Continue) return nullptr;
    if (result == ICrashHandler::JumpBack) return frame->m_jumpBuffer;
    // Passed on: the frame steps aside until its call ends, and the signal
    // reaches the next outer frame of this thread or the action saved.
    frame->m_passedOn = true;
    passOn(info);
    return nullptr;
}

bool CCrashManager::canSignalBeReRaisedViaRetry(siginfo_t const* info) {
    switch (info->si_signo) {
    case SIGFPE:
    case SIGILL:
    case SIGSEGV:
    case SIGBUS:
        // Codes of 0 and below mark a signal sent by a process.
        return info->si_code > 0;
    default:
        return false;
    }
}

PT<CCrashTools> CCrashManager::newCrashTools(IURI const* baseFolder) {
    P<CCrashTools> tools = cast<CCrashTools>(m_freeCrashTools.getObject());
    if (tools) {
        PT<CCrashTools> next = tools->getNext();
        m_freeCrashTools.setObject(next.get());
        tools->setNext(nullptr);
    } else {
        tools = newObj<CCrashTools>();
    }
    tools->setManager(this);
    tools->prepare(baseFolder);
    return tools;
}

void CCrashManager::deleteCrashTools(CCrashTools* tools) {
    // Releasing the link to this manager may end it: that comes last.
    P<CCrashManager> self = this;
    tools->setNext(cast<CCrashTools>(m_freeCrashTools.getObject()));
    m_freeCrashTools.setObject(tools);
    tools->setManager(nullptr);
}

PT<CCrashManager::CLocalCrashFrame> CCrashManager::newLocalCrashFrame() {
    P<CLocalCrashFrame> frame = cast<CLocalCrashFrame>(m_freeFrames.getObject());
    if (!frame) return newObj<CLocalCrashFrame>(this);
    m_freeFrames.setObject(frame->m_previous.get());
    frame->m_previous = nullptr;
    frame->m_manager = this;
    return frame;
}

void CCrashManager::deleteLocalCrashFrame(CLocalCrashFrame* frame) {
    P<CCrashManager> self = this;
    frame->m_previous = cast<CLocalCrashFrame>(m_freeFrames.getObject());
    m_freeFrames.setObject(frame);
    frame->m_jumpBuffer = nullptr;
    frame->m_handler = nullptr;
    frame->m_crashTools = nullptr;
    frame->m_manager = nullptr;
}

CCrashManager::CLocalCrashFrame* CCrashManager::pushLocalCrashFrame(ICrashHandler* handler, sigjmp_buf* buffer,
                                                                    IURI const* baseFolder) {
    P<CLocalCrashFrame> frame = newLocalCrashFrame();
    frame->m_jumpBuffer = buffer;
    frame->m_crashTools = newCrashTools(baseFolder);
    frame->m_handler = handler;
    frame->m_passedOn = false;
    enterLocalFrame();
    try {
        frame->m_previous = getLocalCrashFrame();
        m_frameStack.setObject(frame.get());
    } catch (...) {
        frame->m_previous = nullptr;
        leaveLocalFrame();
        throw;
    }
    // Seen by the signal handler from here on.
    frame->m_outerInThread = t_innermostFrame;
    t_innermostFrame = frame.get();
    return frame.get();
}

PT<ICrashTools> CCrashManager::popLocalCrashFrame() {
    P<CLocalCrashFrame> frame = getLocalCrashFrame();
    if (!frame) {
        throw CInvalidObjectStateError(String("no local crash frame is active on this thread"), this, nullptr);
    }
    // Out of the thread's chain first, so the signal handler no longer sees it.
    for (CLocalCrashFrame** link = &t_innermostFrame; *link; link = &(*link)->m_outerInThread) {
        if (*link == frame.get()) {
            *link = frame->m_outerInThread;
            break;
        }
    }
    frame->m_outerInThread = nullptr;
    frame->m_passedOn = false;
    m_frameStack.setObject(frame->m_previous.get());
    frame->m_previous = nullptr;
    leaveLocalFrame();
    return PT<ICrashTools>(frame->m_crashTools.get());
}

CCrashManager::CLocalCrashFrame* CCrashManager::getLocalCrashFrame() const {
    return cast<CLocalCrashFrame>(m_frameStack.getObject());
}

int CCrashManager::getActiveLocalFrameCount() {
    SLocalActions& actions = localActions();
    std::lock_guard<std::mutex> lock(actions.mutex);
    return actions.frames;
}

} // namespace wx
} // namespace zuvo
