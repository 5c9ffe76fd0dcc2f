#include "zuvo/wx/CrashManager.h"

#include <errno.h>

#include "zuvo/Errors.h"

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

// The manager whose handlers are installed; null when it is gone or of
// another class (nothing may be thrown out of a signal handler).
CCrashManager* findManager() {
    try {
        return cast<CCrashManager>(ICrashManager::getGlobalInstance().get());
    } catch (...) {
        return nullptr;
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

// ---------------------------------------------------------------- frames

CCrashManager::CLocalCrashFrame::CLocalCrashFrame(CCrashManager* manager)
    : m_jumpBuffer(nullptr), m_manager(manager) {}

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

CCrashManager::~CCrashManager() {}

void CCrashManager::setGlobalCrashHandler(ICrashHandler* handler, IURI const* baseFolder) {
    if (!handler) throw CInvalidArgError(String("handler"), String("setGlobalCrashHandler"), this, nullptr);
    m_globalInstaller.uninstall();
    m_globalHandler = handler;
    P<CCrashTools> tools = newCrashTools(baseFolder);
    // The manager holds them; a link back would keep both alive for ever.
    tools->setManager(nullptr);
    m_globalCrashTools = tools;
    m_globalInstaller.install(true, &globalSigHandler);
}

PT<ICrashTools> CCrashManager::catchLocalCrash(TDelegate0V const& code, ICrashHandler* handler,
                                               IURI const* baseFolder) {
    sigjmp_buf buffer;
    // Back here from the signal handler: the frame's crash tools hold the crash.
    if (sigsetjmp(buffer, 1) != 0) return popLocalCrashFrame();
    CLocalCrashFrame* frame = pushLocalCrashFrame(handler, &buffer, baseFolder);
    try {
        code();
    } catch (...) {
        popLocalCrashFrameIfActive(frame);
        throw;
    }
    popLocalCrashFrameIfActive(frame);
    return nullptr;
}

void CCrashManager::popLocalCrashFrameIfActive(CLocalCrashFrame* frame) {
    if (getLocalCrashFrame() != frame) return;
    PT<ICrashTools> tools = popLocalCrashFrame();
}

void CCrashManager::globalSigHandler(int, siginfo_t* info, void*) {
    int savedErrno = errno;
    if (CCrashManager* manager = findManager()) manager->onGlobalCrash(info);
    else passToDefaultAction(info);
    errno = savedErrno;
}

void CCrashManager::localSigHandler(int, siginfo_t* info, void*) {
    int savedErrno = errno;
    sigjmp_buf* jump = nullptr;
    CCrashManager* manager = findManager();
    if (manager) {
        try {
            jump = manager->onLocalCrash(info);
        } catch (...) {
            passToDefaultAction(info);
        }
    } else {
        passToDefaultAction(info);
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
    passOn(info);
}

sigjmp_buf* CCrashManager::onLocalCrash(siginfo_t* info) {
    P<CLocalCrashFrame> frame = getLocalCrashFrame();
    if (!frame) {
        // Another thread's frame caught the signal for the whole process; the
        // actions that frame saved are not at hand here.
        if (m_globalInstaller.isInstalled()) onGlobalCrash(info);
        else passToDefaultAction(info);
        return nullptr;
    }
    frame->m_crashTools->initCrashInfo(info);
    ICrashHandler* handler = frame->m_handler.get();
    if (!handler) return frame->m_jumpBuffer;
    int result = handler->handleCrash(frame->m_crashTools.get());
    if (result == ICrashHandler::Continue) return nullptr;
    if (result == ICrashHandler::JumpBack) return frame->m_jumpBuffer;
    {
        PT<ICrashTools> popped = popLocalCrashFrame();
    }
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
    frame->m_installer.install(false, &localSigHandler);
    frame->m_previous = getLocalCrashFrame();
    m_frameStack.setObject(frame.get());
    return frame.get();
}

PT<ICrashTools> CCrashManager::popLocalCrashFrame() {
    P<CLocalCrashFrame> frame = getLocalCrashFrame();
    if (!frame) {
        throw CInvalidObjectStateError(String("no local crash frame is active on this thread"), this, nullptr);
    }
    frame->m_installer.uninstall();
    m_frameStack.setObject(frame->m_previous.get());
    frame->m_previous = nullptr;
    return PT<ICrashTools>(frame->m_crashTools.get());
}

CCrashManager::CLocalCrashFrame* CCrashManager::getLocalCrashFrame() const {
    return cast<CLocalCrashFrame>(m_frameStack.getObject());
}

} // namespace wx
} // namespace zuvo
