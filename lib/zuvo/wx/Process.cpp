#include "zuvo/wx/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <wx/cmdline.h>
#include <wx/process.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "zuvo/core/Errors.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/SystemError.h"

namespace zuvo {
namespace wx {

namespace {

std::string bytesOf(String const& text) {
    if (text->isNull()) return std::string();
    String z = toCPN(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

bool isExecutableFile(std::string const& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isFolder(std::string const& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the child, in its working folder, finds an executable file for the
// program the way execvp looks for it: a name with a "/" as a path, any other
// name along PATH.
bool canRun(std::string const& program, std::string const& workingFolder) {
    if (program.empty()) return false;
    auto inFolder = [&workingFolder](std::string const& path) {
        if (path.empty() || path[0] == '/' || workingFolder.empty()) return path.empty() ? std::string(".") : path;
        return workingFolder + "/" + path;
    };
    if (program.find('/') != std::string::npos) return isExecutableFile(inFolder(program));
    char const* variable = std::getenv("PATH");
    std::string folders = variable ? variable : "/bin:/usr/bin";
    size_t start = 0;
    for (;;) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (isExecutableFile(inFolder(folder) + "/" + program)) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

[[noreturn]] void throwStartFailed(String const& nativePath) {
    String text = IStringLocalizer::getGlobalInstance()->getLocalString(
        String("zuvo.wx.CProcess.CreateProcessFailed"), String(L"Error executing file '%FILE%': '%ERRORDESC%'."));
    text = text.cloneReplace(String("%FILE%"), nativePath);
    CSystemErrorManager::throwError(0, text, nullptr);
}

} // namespace

// wxWidgets' process object. Its owner reads the end; once the owner is gone
// (detached), the object frees itself when the end is reported.
class CProcess::CWxProcess : public ::wxProcess {
public:
    explicit CWxProcess(CProcess* owner) : ::wxProcess(nullptr, -1), m_owner(owner) {}

    void OnTerminate(int, int status) override {
        bool detached;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_exitCode = status;
            m_terminated = true;
            detached = m_owner == nullptr;
        }
        if (detached) delete this;
    }

    bool hasTerminated() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_terminated;
    }

    int getExitCode() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_exitCode;
    }

    // Called by the owner's destructor: frees the object at once when the end
    // was reported, else leaves that to OnTerminate.
    void releaseByOwner() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_terminated) {
                m_owner = nullptr;
                Detach();
                return;
            }
        }
        delete this;
    }

private:
    mutable std::mutex m_mutex;
    CProcess* m_owner;
    bool m_terminated = false;
    int m_exitCode = -1;
};

CProcess::CProcess(IURI const& program, String const& arguments, TConstOptArg<IURI> workingFolder,
                   TConstOptArg<IValueList>)
    : m_process(nullptr) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    String nativePath = system->uriToNativePath(program, true);
    bool started = false;
    try {
        std::string path = bytesOf(nativePath);
        std::string folder;
        if (workingFolder.get()) folder = bytesOf(system->uriToNativePath(*workingFolder.get(), false));

        std::vector<std::string> argv{path};
        if (!arguments->isNull()) {
            wxArrayString words =
                wxCmdLineParser::ConvertStringToArgs(wxStringFromString(arguments), wxCMD_LINE_SPLIT_UNIX);
            for (wxString const& word : words) argv.push_back(std::string(word.mb_str()));
        }
        std::vector<char const*> pointers;
        for (std::string const& word : argv) pointers.push_back(word.c_str());
        pointers.push_back(nullptr);

        // wxWidgets starts children on the GUI thread only. The child would
        // stay in this process's folder when it cannot enter its own.
        if (::wxThread::IsMain() && (folder.empty() || isFolder(folder)) && canRun(path, folder)) {
            wxExecuteEnv environment;
            environment.cwd = wxString(folder.c_str(), *wxConvCurrent);
            m_process = new CWxProcess(this);
            long pid = ::wxExecute(pointers.data(), wxEXEC_ASYNC, m_process, &environment);
            started = pid > 0;
        }
    } catch (...) {
        started = false;
    }
    if (!started) {
        delete m_process;
        m_process = nullptr;
        throwStartFailed(nativePath);
    }
}

CProcess::~CProcess() {
    if (m_process) m_process->releaseByOwner();
}

bool CProcess::hasTerminated() const {
    return !m_process || m_process->hasTerminated();
}

int CProcess::getExitCode() const {
    return m_process ? m_process->getExitCode() : -1;
}

wxProcess* CProcess::getWxProcess() {
    return m_process;
}

// ---------------------------------------------------------------- factory

namespace {

bool isServed(IURI const& program) {
    return program.hasScheme(String("file")) || !program.hasScheme();
}

} // namespace

PT<IProcess> CProcessFactory::tryCreateProcess(IURI const& program, String const& arguments,
                                               TConstOptArg<IURI> workingFolder,
                                               TConstOptArg<IValueList> environment) {
    if (!isServed(program)) return nullptr;
    return newObj<CProcess>(program, arguments, workingFolder, environment);
}

PT<IProcess> CProcessFactory::createProcess(IURI const& program, String const& arguments,
                                            TConstOptArg<IURI> workingFolder,
                                            TConstOptArg<IValueList> environment) {
    if (!isServed(program)) throw CURITypeNotSupportedError(&program);
    return newObj<CProcess>(program, arguments, workingFolder, environment);
}

} // namespace wx
} // namespace zuvo
