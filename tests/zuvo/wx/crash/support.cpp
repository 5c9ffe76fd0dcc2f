#include "support.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/temp_folder.h"
#include "zuvo/services/System.h"

extern char** environ;

namespace crashtest {

using namespace zuvo;

std::string utf8(String const& text) {
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

String str(std::string const& text) {
    return toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

namespace {

#ifdef SA_RESTORER
const int RestorerFlag = SA_RESTORER;
#else
const int RestorerFlag = 0x04000000;
#endif

class CFileURI : public CObject, public virtual IURI {
public:
    explicit CFileURI(std::string path) : m_path(std::move(path)) {}

    bool isEmpty() const override { return false; }
    bool hasScheme(String const& scheme) const override {
        std::string asked = utf8(scheme);
        for (char& c : asked) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return asked == "file";
    }
    bool hasScheme() const override { return true; }
    bool hasHost() const override { return false; }
    String getHost() const override { return String(nil); }
    bool hasPath() const override { return true; }
    String getPath() const override { return str(m_path); }
    PT<IURI> clone() const override { return newObj<CFileURI>(m_path); }
    String toStringImpl() const override { return str("file://" + m_path); }

private:
    std::string m_path;
};

} // namespace

PT<IURI> folderURI(std::string const& nativeFolder) {
    // How a URI's path maps to a native path is the system service's business:
    // take the form that names the folder.
    for (std::string const& path : {nativeFolder, "/" + nativeFolder}) {
        PT<IURI> candidate = newObj<CFileURI>(path);
        if (utf8(ISystem::getGlobalInstance()->uriToNativePath(*candidate, false)) == nativeFolder) return candidate;
    }
    throw std::runtime_error("no file URI names " + nativeFolder);
}

CTempFolder::CTempFolder() : m_path(testsupport::makeTempFolder("zuvo-crash")) {
    if (m_path.empty()) throw std::runtime_error("cannot make a temporary folder");
}

CTempFolder::~CTempFolder() {
    testsupport::removeTree(m_path);
}

std::vector<std::string> CTempFolder::names() const {
    std::vector<std::string> result;
    DIR* dir = opendir(m_path.c_str());
    if (!dir) return result;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") result.push_back(name);
    }
    closedir(dir);
    return result;
}

SAction actionOf(int signal) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigaction(signal, nullptr, &action);
    SAction result;
    result.handler = (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                                    : reinterpret_cast<void*>(action.sa_handler);
    result.flags = action.sa_flags;
    // The C library adds its own return trampoline to every action it installs.
    result.flags &= ~RestorerFlag;
#if !defined(__SANITIZE_THREAD__)
    // ThreadSanitizer reports every action installed through it with all
    // signals blocked, whatever was installed: masks are compared without it.
    for (int s = 1; s < NSIG; ++s) {
        if (sigismember(&action.sa_mask, s) == 1) result.blocked.push_back(s);
    }
#endif
    return result;
}

std::vector<SAction> actionsOf(std::vector<int> const& signals) {
    std::vector<SAction> result;
    for (int signal : signals) result.push_back(actionOf(signal));
    return result;
}

std::vector<int> localSignals() {
    return {SIGFPE, SIGILL, SIGPIPE, SIGSEGV, SIGBUS, SIGSYS, SIGTRAP};
}

std::vector<int> globalSignals() {
    return {SIGABRT, SIGALRM, SIGFPE, SIGHUP,  SIGILL,  SIGINT,  SIGPIPE, SIGQUIT,   SIGSEGV, SIGTERM,
            SIGUSR1, SIGUSR2, SIGBUS, SIGPROF, SIGSYS,  SIGTRAP, SIGVTALRM, SIGXCPU, SIGXFSZ};
}

PT<ICrashTools> catchLocal(std::function<void()> body, ICrashHandler* handler, IURI const* baseFolder) {
    P<CCode> code = newObj<CCode>(std::move(body));
    TDelegate0V delegate(code.get(), &CCode::run, true);
    return ICrashManager::getGlobalInstance()->catchLocalCrash(delegate, handler, baseFolder);
}

SChildEnd runInChild(std::function<int()> body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeEnds[0]);
        int result;
        try {
            result = body();
        } catch (...) {
            result = 100;
        }
        ssize_t written = ::write(pipeEnds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    SChildEnd end{0, -1};
    int result;
    if (::read(pipeEnds[0], &result, sizeof result) == sizeof result) end.result = result;
    ::close(pipeEnds[0]);
    while (waitpid(child, &end.status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    return end;
}

std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int runProgram(std::vector<std::string> const& argv) {
    std::vector<char*> args;
    for (std::string const& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace crashtest
