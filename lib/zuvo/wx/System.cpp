#include "zuvo/wx/System.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/platinfo.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>

#include <gtk/gtk.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/Math.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/text/Values.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/wx/ExceptionReport.h"
#include "zuvo/wx/SystemApp.h"
#include "zuvo/wx/SystemError.h"

extern char** environ;

namespace zuvo {
namespace wx {

namespace {

// ---------------------------------------------------------------- event turns

void signalGlobalExit() {
    ISystem::getGlobalInstance()->signalExit();
}

// One event of the active loop. wxGTK's Dispatch() reports the end of the loop
// after every event while no GTK main loop runs (the library on its own, or
// before the program's main loop): then one blocking turn of GLib's default
// context serves instead, and the loop ends only when the application was asked
// to exit.
void dispatchOneEvent(wxEventLoopBase* loop) {
    if (gtk_main_level() == 0) {
        g_main_context_iteration(nullptr, TRUE);
        CMyApp* app = dynamic_cast<CMyApp*>(::wxAppConsole::GetInstance());
        if (app && app->isExitRequested()) signalGlobalExit();
        return;
    }
    if (!loop->Dispatch()) signalGlobalExit();
}

bool processIdle() {
    ::wxAppConsole* app = ::wxAppConsole::GetInstance();
    return app ? app->ProcessIdle() : false;
}

// ---------------------------------------------------------------- texts and paths

String localized(char const* key, wchar_t const* defaultText) {
    return IStringLocalizer::getGlobalInstance()->getLocalString(String(key), String(defaultText));
}

// The text in the C library's multibyte encoding.
std::string nativeBytes(String const& text) {
    if (text->isNull()) return std::string();
    String bytes = toCPN(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

String fromNativeBytes(std::string const& bytes) {
    return toCPStringObject(bytes.data(), static_cast<int>(bytes.size()));
}

bool isFileURI(IURI const& uri) {
    return uri.hasScheme(String("file")) || !uri.hasScheme();
}

// The folder URI with a name of the pattern ("%s%08X%s", or "%s%08X%s/" for a
// folder) made from the prefix, a random number and the suffix. The generator
// has no lock of its own, so draws are taken under this one.
P<IURI> uniqueNameURI(IURI const& folder, char const* pattern, String const& prefix, String const& suffix) {
    static std::mutex g_DrawMutex;
    uint32_t number;
    {
        std::lock_guard<std::mutex> lock(g_DrawMutex);
        number = CMersenneTwisterRandomNumberGenerator::getGlobalInstance()->generateUInt32();
    }
    CStringFormat format{String(pattern)};
    format.doString(prefix->isNull() ? String("") : prefix);
    format.doInt(number, false);
    format.doString(suffix->isNull() ? String("") : suffix);
    P<CURI> name = newObj<CURI>(String(nil), format.toString());
    name->makeAbsolute(folder);
    return P<IURI>(name.get());
}

// The program that opens files and web addresses is not installed: a file
// not found whose text says what is missing.
class COpenerNotFoundError : public CFileNotFoundError {
public:
    explicit COpenerNotFoundError(char const* program) {
        m_text = localized("zuvo.CSystem.NoOpener",
                           L"No program to open web pages or help was found: %PROGRAM% is missing.")
                     .cloneReplace(String("%PROGRAM%"), String(program));
    }
    PT<CException> cloneException() const override { return newObj<COpenerNotFoundError>(*this); }
};

// The program that opens files and web addresses ended with an error: it
// found nothing to open the target with, or that could not start.
class COpenerFailedError : public CError {
public:
    COpenerFailedError(char const* program, String const& target, int status) : CError(nil, nil) {
        m_text = localized("zuvo.CSystem.OpenerFailed",
                           L"No program could open \"%TARGET%\" (%PROGRAM% ended with status %STATUS%).")
                     .cloneReplace(String("%PROGRAM%"), String(program))
                     .cloneReplace(String("%STATUS%"), CInt::toString(status))
                     .cloneReplace(String("%TARGET%"), target);
    }
    PT<CException> cloneException() const override { return newObj<COpenerFailedError>(*this); }
};

char const OpenerProgram[] = "xdg-open";

[[noreturn]] void throwUniqueNameFailed(char const* key, wchar_t const* defaultText, int error) {
    String text = localized(key, defaultText)->cloneAppend(" %ERRORDESC%");
    CSystemErrorManager::throwError(static_cast<unsigned int>(error), text, nullptr);
}

// Starts wxWidgets with a CMyApp of its own and an empty command line.
void startWxWidgets() {
    ::wxApp::SetInstance(new CMyApp);
    int argc = 0;
    if (!::wxEntryStart(argc, static_cast<wxChar**>(nullptr))) {
        // A failed set-up normally deletes the application object itself.
        if (::wxAppConsole* app = ::wxAppConsole::GetInstance()) {
            ::wxApp::SetInstance(nullptr);
            delete app;
        }
        throw CError(String("wxWidgets could not be started (is there a display?)."), nil);
    }
    ::wxAppConsole::GetInstance()->OnInit();
}

// wxWidgets started ahead of the next system, which takes over its end, or
// the failure of that start, which the next system's constructor throws. GUI
// thread only.
bool g_startedAhead = false;
std::exception_ptr g_startAheadError;

} // namespace

// Receives the wake-ups that other threads queue for the GUI thread. Queued
// events are handed over by the event loop's idle processing on the GUI
// thread; those still queued go with the handler.
class CSystem::CWaker : public ::wxEvtHandler {
public:
    explicit CWaker(CSystem* system) : m_system(system) {
        Bind(wxEVT_THREAD, &CWaker::onWake, this);
    }

private:
    void onWake(::wxThreadEvent&) {
        // Nothing may pass into the event loop.
        try {
            m_system->onWake();
        } catch (...) {
            reportCaughtException("work step");
        }
    }

    CSystem* m_system;
};

// Gives the mutex up for a call out of the system and takes it back afterwards,
// also when the call throws.
class CSystem::CUnlocked {
public:
    explicit CUnlocked(IMutex* mutex) : m_mutex(mutex) { m_mutex->unlock(); }
    ~CUnlocked() { m_mutex->lock(); }
    CUnlocked(CUnlocked const&) = delete;
    CUnlocked& operator=(CUnlocked const&) = delete;

private:
    IMutex* m_mutex;
};

// ---------------------------------------------------------------- life cycle

CSystem::CSystem()
    : m_nativeLineBreak(String("\n")),
      m_exitSignalled(false),
      m_exitCode(0),
      m_startedWx(false),
      m_lastWorkTime(0),
      m_wakePending(false),
      m_workTimerUpdatePending(false) {
    // It may start wxWidgets, whose GUI thread is then the calling one, and its
    // timer belongs to the GUI thread.
    if (!isGUIThread()) {
        throw CInvalidObjectStateError(String("the system object can only be made on the GUI thread"), nullptr,
                                       &typeid(CSystem));
    }
    m_actions = newObj<CArray>();
    if (g_startAheadError) {
        std::exception_ptr error = g_startAheadError;
        g_startAheadError = nullptr;
        std::rethrow_exception(error);
    }
    m_startedWx = g_startedAhead || ::wxAppConsole::GetInstance() == nullptr;
    if (g_startedAhead) {
        g_startedAhead = false;
    } else if (m_startedWx) {
        startWxWidgets();
    }
    try {
        m_mutex = IMutexFactory::getGlobalInstance()->createMutex();
        m_waker.reset(new CWaker(this));
        m_workTimer = newObj<CWindowTimer>(0);
        m_workTimer->addTimerListenerWeak(this);
        updateWorkTimer();
        m_workTimer->start();
    } catch (...) {
        m_workTimer = nullptr;
        m_waker.reset();
        if (m_startedWx) ::wxEntryCleanup();
        throw;
    }
}

CSystem::~CSystem() {
    // The timer and the wake-ups go while wxWidgets still stands.
    if (m_workTimer) m_workTimer->stop();
    m_workTimer = nullptr;
    m_waker.reset();
    if (m_startedWx) ::wxEntryCleanup();
    // Actions still queued go unperformed, while the system is still whole:
    // the last reference to a worker of this system (a window system) may be
    // theirs, and that worker takes itself out of the list as it goes.
    P<IArray> actions;
    {
        CMutexLock lock(m_mutex);
        actions = m_actions;
        m_actions = nullptr;
    }
    actions = nullptr;
}

void CSystem::startWxWidgetsAhead() {
    if (!isGUIThread() || g_startedAhead || g_startAheadError || ::wxAppConsole::GetInstance()) return;
    try {
        startWxWidgets();
        g_startedAhead = true;
    } catch (...) {
        g_startAheadError = std::current_exception();
    }
}

bool CSystem::isGUIThread() {
    if (::wxThread::GetMainId() != 0) return ::wxThread::IsMain();
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

void CSystem::wake() {
    // Without an application (wxWidgets has ended) no loop is left to wake.
    if (!::wxAppConsole::GetInstance()) return;
    // One queued wake-up serves every post until its step begins.
    if (m_wakePending.exchange(true, std::memory_order_acq_rel)) return;
    // Thread-safe; it also wakes the GUI loop.
    m_waker->QueueEvent(new ::wxThreadEvent());
}

void CSystem::onWake() {
    // Posts from now on need another wake-up.
    m_wakePending.store(false, std::memory_order_release);
    work();
}

void CSystem::applyPendingWorkTimerUpdate() {
    if (m_workTimerUpdatePending.exchange(false, std::memory_order_acq_rel)) updateWorkTimer();
}

// ---------------------------------------------------------------- workers

void CSystem::work() {
    // A worker or an action may drop the last reference to the system.
    PC<IBase> self(static_cast<IBase const*>(this));
    applyPendingWorkTimerUpdate();
    // The clock is asked outside the mutex: its first use takes the global
    // mutex, which the system's creation holds while taking this one.
    P<ITimeManager> clock = ITimeManager::getGlobalInstance();
    long long const started = clock->getTimeMillis();
    {
        CMutexLock lock(m_mutex);
        m_lastWorkTime = started;
        // The base walks its list under the mutex; callWorker gives it up
        // around each worker.
        CWorkerManager::work();
    }
    processIdle();
    long long const idled = clock->getTimeMillis();
    {
        CMutexLock lock(m_mutex);
        m_lastWorkTime = idled;
    }
    int performed = 0;
    for (;;) {
        P<IAction> action;
        {
            CMutexLock lock(m_mutex);
            // No queue once the system is being destroyed.
            if (!m_actions || m_actions->getElementCount() == 0) break;
            action = tryCast<IAction>(m_actions->getAt(0));
            m_actions->removeAt(0);
        }
        action->performAction();
        ++performed;
    }
    if (performed > 0) m_idleHandlers.call();
    reportEndedOpenings();
}

void CSystem::callWorker(IWorker* worker) {
    CUnlocked unlocked(m_mutex);
    worker->work();
}

long long CSystem::getLastWorkTime() const {
    CMutexLock lock(m_mutex);
    return m_lastWorkTime;
}

int CSystem::getPreferredWorkInterval() const {
    CMutexLock lock(m_mutex);
    return CWorkerManager::getPreferredWorkInterval();
}

void CSystem::onAddedToWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::onAddedToWorkerManager(manager);
}

void CSystem::onRemovingFromWorkerManager(IWorkerManager* manager) {
    CMutexLock lock(m_mutex);
    CWorkerManager::onRemovingFromWorkerManager(manager);
}

void CSystem::addWorkerWeak(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorkerWeak(worker);
}

void CSystem::addWorkerStrong(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::addWorkerStrong(worker);
}

void CSystem::removeWorker(IWorker* worker) {
    CMutexLock lock(m_mutex);
    CWorkerManager::removeWorker(worker);
}

void CSystem::updateWorker(IWorker* worker) {
    {
        CMutexLock lock(m_mutex);
        CWorkerManager::updateWorker(worker);
    }
    updateWorkTimer();
}

int CSystem::workTimerInterval(int preferredInterval) {
    if (preferredInterval == 0) return 100;
    return preferredInterval < 20 ? 20 : preferredInterval;
}

void CSystem::updateWorkTimer() {
    // wxWidgets' timers are started on the GUI thread only.
    if (!isGUIThread()) {
        m_workTimerUpdatePending.store(true, std::memory_order_release);
        wake();
        return;
    }
    int preferred;
    {
        CMutexLock lock(m_mutex);
        preferred = CWorkerManager::getPreferredWorkInterval();
    }
    m_workTimer->setTimerInterval(workTimerInterval(preferred));
}

void CSystem::onWindowTimerEvent(CWindowTimer* timer) {
    // GLib does not dispatch a timer again while its callback runs, so a loop
    // nested in this step (an action or a worker that waits, a modal dialog)
    // would get no further step. Started anew, the timer is a new source that
    // the nested loop can dispatch; the period counts from now as before.
    if (timer == m_workTimer.get() && m_workTimer->isRunning()) m_workTimer->start();
    work();
}

// ---------------------------------------------------------------- the main loop

TDelegateGroup0V& CSystem::handlersIdle() {
    return m_idleHandlers;
}

void CSystem::postAction(IAction* action) {
    if (!action) throw CInvalidArgError(String("action"), String("postAction"), nullptr, &typeid(CSystem));
    {
        CMutexLock lock(m_mutex);
        // A system being destroyed performs no more actions.
        if (!m_actions) return;
        m_actions->add(action);
    }
    // On the GUI thread the next step comes as it always does.
    if (!isGUIThread()) wake();
}

void CSystem::signalExit() {
    m_exitSignalled.store(true, std::memory_order_release);
    // The loop notices it at its next turn, which this brings about.
    if (!isGUIThread()) wake();
}

bool CSystem::isExitSignalled() const {
    return m_exitSignalled.load(std::memory_order_acquire);
}

void CSystem::setExitCode(int code) {
    m_exitCode.store(code, std::memory_order_release);
}

int CSystem::getExitCode() const {
    return m_exitCode.load(std::memory_order_acquire);
}

void CSystem::workLoop() {
    // Never run: it only serves the event turns as the active loop.
    std::unique_ptr<::wxEventLoopBase> loop(new ::wxEventLoop);
    struct SActivation {
        ::wxEventLoopBase* previous;
        explicit SActivation(::wxEventLoopBase* loop) : previous(::wxEventLoopBase::GetActive()) {
            ::wxEventLoopBase::SetActive(loop);
        }
        ~SActivation() { ::wxEventLoopBase::SetActive(previous); }
    } activation(loop.get());

    while (!isExitSignalled()) {
        if (m_idleHandlers.isEmpty()) {
            processMessageBlocking();
        } else if (!processMessageNonBlocking()) {
            m_idleHandlers.call();
            processMessageBlocking();
        }
    }
}

void CSystem::workOneLoop() {
    // The mutex is not held while waiting for the event, so other threads can
    // post actions meanwhile.
    processMessageBlocking();
}

void CSystem::processMessageBlocking() {
    ::wxEventLoopBase* loop = ::wxEventLoopBase::GetActive();
    if (!loop) return;
    processIdle();
    dispatchOneEvent(loop);
}

bool CSystem::processMessageNonBlocking() {
    ::wxEventLoopBase* loop = ::wxEventLoopBase::GetActive();
    if (!loop) return false;
    dispatchOneEvent(loop);
    return processIdle();
}

// ---------------------------------------------------------------- the host

String CSystem::getOSDescription() {
    // Only the system's name: wxPlatformInfo::Get() first runs uname and
    // lsb_release a dozen times, which costs the start-up up to a second.
#if defined(__LINUX__)
    ::wxOperatingSystemId const id = ::wxOS_UNIX_LINUX;
#else
    ::wxOperatingSystemId const id = ::wxPlatformInfo::Get().GetOperatingSystemId();
#endif
    return stringFromWxString(::wxPlatformInfo::GetOperatingSystemIdName(id));
}

ISystem::OSInfo CSystem::getOSInfo() {
    // The kernel's release from uname(2): wxPlatformInfo would start the
    // programs uname and lsb_release to learn the same.
    OSInfo result;
    result.majorVersion = -1;
    result.minorVersion = -1;
    struct utsname names;
    if (::uname(&names) == 0) {
        int major = -1;
        int minor = -1;
        if (std::sscanf(names.release, "%d.%d", &major, &minor) == 2) {
            result.majorVersion = major;
            result.minorVersion = minor;
        }
    }
    result.buildNumber = 0;
    result.platformID = 0;
    result.servicePackMajor = 0;
    result.servicePackMinor = 0;
    result.isWindowsNT = false;
    result.name = stringFromWxString(::wxPlatformInfo::GetOperatingSystemIdName(::wxOS_UNIX_LINUX));
    return result;
}

void CSystem::getMemoryInfo(MemoryInfo& info) {
    info.totalVirtualMemory = -1;
    info.availableVirtualMemory = -1;
    info.totalPhysicalMemory = -1;
    info.availablePhysicalMemory = -1;
    struct sysinfo memory;
    if (::sysinfo(&memory) != 0) return;
    long long unit = memory.mem_unit ? static_cast<long long>(memory.mem_unit) : 1;
    info.totalPhysicalMemory = static_cast<long long>(memory.totalram) * unit;
    info.availablePhysicalMemory = static_cast<long long>(memory.freeram) * unit;
}

// One start of the opener. The thread that waits for it sets the status and
// then the flag; the GUI thread reads the status once it sees the flag.
struct CSystem::SOpening {
    String target;
    int exitStatus = 0;
    std::atomic<bool> ended{false};
};

void CSystem::executeFile(IURI const& uri) {
    String target = isFileURI(uri) ? uriToNativePath(uri, false) : uri.toString();
    std::string argument = nativeBytes(target);
    char program[sizeof OpenerProgram];
    std::memcpy(program, OpenerProgram, sizeof OpenerProgram);
    char* argv[] = {program, &argument[0], nullptr};
    pid_t child = 0;
    int error = ::posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error == ENOENT) throw COpenerNotFoundError(program);
    if (error != 0) throwSysError(error);
    auto opening = std::make_shared<SOpening>();
    opening->target = target;
    {
        CMutexLock lock(m_mutex);
        m_openings.push_back(opening);
    }
    // Reaped here, as wxWidgets reaps only the children it started. The opener
    // may run as long as the browser it starts: its end is awaited apart from
    // the GUI, and a work step reports a failure.
    std::thread([child, opening] {
        int status = 0;
        int result;
        while ((result = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        opening->exitStatus = result == child && WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        opening->ended.store(true, std::memory_order_release);
    }).detach();
}

void CSystem::reportEndedOpenings() {
    std::vector<std::shared_ptr<SOpening>> failed;
    {
        CMutexLock lock(m_mutex);
        if (m_openings.empty()) return;
        std::vector<std::shared_ptr<SOpening>> running;
        for (std::shared_ptr<SOpening>& opening : m_openings) {
            if (!opening->ended.load(std::memory_order_acquire)) running.push_back(opening);
            else if (opening->exitStatus != 0) failed.push_back(opening);
        }
        m_openings.swap(running);
    }
    for (std::shared_ptr<SOpening> const& opening : failed) {
        // A listener's failure does not keep the others from being reported.
        try {
            reportOpenFailed(COpenerFailedError(OpenerProgram, opening->target, opening->exitStatus));
        } catch (...) {
            reportCaughtException("opener failure");
        }
    }
}

PT<IURI> CSystem::getCurrentWorkingFolder() {
    std::vector<char> buffer(256);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) throwLastSysError();
        buffer.resize(buffer.size() * 2);
    }
    std::string folder(buffer.data());
    if (folder.empty() || folder.back() != '/') folder += '/';
    return nativePathToURI(fromNativeBytes(folder));
}

PT<IURI> CSystem::getTempFolder() {
    String folder = stringFromWxString(::wxStandardPaths::Get().GetTempDir());
    // Names are resolved against the folder, so it has to end in "/".
    if (!folder->endsWith("/")) folder = folder->cloneAppend("/");
    return nativePathToURI(folder);
}

PT<IURI> CSystem::createTempFile(String const& prefix, String const& suffix) {
    P<IURI> folder = getTempFolder();
    return createFileWithUniqueName(*folder, prefix, suffix);
}

PT<IURI> CSystem::createFileWithUniqueName(IURI const& folder, String const& prefix, String const& suffix) {
    int error = 0;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        P<IURI> uri = uniqueNameURI(folder, "%s%08X%s", prefix, suffix);
        std::string path = nativeBytes(uriToNativePath(*uri, false));
        int descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
            return uri;
        }
        error = errno;
        // Only a name clash is cured by another name.
        if (error != EEXIST) break;
    }
    throwUniqueNameFailed("zuvo.CSystem.CreateUniqueFileFailed", L"Error creating unique file name.", error);
}

namespace {

// A new folder of a unique name in the folder, made with the mode.
PT<IURI> makeUniqueFolder(ISystem const& system, IURI const& folder, String const& prefix, String const& suffix,
                          mode_t mode) {
    for (int attempt = 0; attempt < 10000; ++attempt) {
        P<IURI> uri = uniqueNameURI(folder, "%s%08X%s/", prefix, suffix);
        std::string path = nativeBytes(system.uriToNativePath(*uri, false));
        if (::mkdir(path.c_str(), mode) == 0) return uri;
        // Only a name clash is cured by another name.
        if (errno != EEXIST) break;
    }
    // The failure is reported without its error number.
    throwUniqueNameFailed("zuvo.CSystem.CreateUniqueFolderFailed", L"Error creating unique folder name.", -1);
}

} // namespace

// Temporary folders are the user's own, as mkdtemp makes them.
PT<IURI> CSystem::createTempFolder(String const& prefix, String const& suffix) {
    P<IURI> folder = getTempFolder();
    return makeUniqueFolder(*this, *folder, prefix, suffix, 0700);
}

PT<IURI> CSystem::createFolderWithUniqueName(IURI const& folder, String const& prefix, String const& suffix) {
    return makeUniqueFolder(*this, folder, prefix, suffix, 0777);
}

String CSystem::getNativeLineBreak() {
    return m_nativeLineBreak;
}

bool CSystem::fileExists(IURI const& file) {
    String path = uriToNativePath(file, false);
    if (path->isEmpty()) return false;
    ::wxFileName name;
    name.Assign(wxStringFromString(path), ::wxPATH_NATIVE);
    return name.FileExists();
}

bool CSystem::folderExists(IURI const& folder) {
    String path = uriToNativePath(folder, false);
    if (path->isEmpty()) return false;
    ::wxFileName name;
    name.AssignDir(wxStringFromString(path), ::wxPATH_NATIVE);
    return name.DirExists();
}

bool CSystem::deleteFile(IURI const& file) {
    std::string path = nativeBytes(uriToNativePath(file, false));
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    throwLastSysError();
}

// ---------------------------------------------------------------- paths

String CSystem::uriToNativePath(IURI const& uri, bool otherSchemesAsText) const {
    if (uri.isEmpty()) return String("");
    if (!isFileURI(uri)) return otherSchemesAsText ? uri.toString() : String("");
    String path = uri.getPath();
    if (path->isNull()) path = String("");
    if (path->startsWith("/", 0)) path = path->slice(1, -1);
    if (uri.hasHost()) {
        String host = uri.getHost();
        if (!host->isNull() && !host->isEmpty()) {
            return host->clonePrepend("//")->cloneAppend("//")->cloneAppend(*path);
        }
    }
    return path;
}

PT<IURI> CSystem::nativePathToURI(String const& path) const {
    if (path->startsWith("//", 0)) {
        int slash = path->find(static_cast<unsigned int>('/'), 2);
        if (slash >= 0) {
            String rest = path->slice(slash + 1, -1);
            return newObj<CURI>(String("file"), rest->clonePrepend("/"), path->slice(2, slash));
        }
        return newObj<CURI>(String("file"), String(nil), path->slice(2, -1));
    }
    if (path->startsWith("/", 0)) return newObj<CURI>(String("file"), path->clonePrepend("/"), String(""));
    return newObj<CURI>(String(nil), path->isNull() ? String("") : path);
}

} // namespace wx
} // namespace zuvo
