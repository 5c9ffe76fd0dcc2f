// One python process per test process that runs the tests' scripts one after
// the other, as "python3 -c script args..." would: starting python took
// seconds each time on a loaded machine. A script sees sys.argv as under -c,
// writes to sys.stdout and sys.stderr (text or .buffer) and ends with its
// last line or sys.exit; the working folder is restored after it.
#ifndef TESTS_SUPPORT_PYTHON_WORKER_H
#define TESTS_SUPPORT_PYTHON_WORKER_H

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct SPythonResult {
    int status = -1; // the script's exit code; -1 when python could not run it
    std::string out;
    std::string err;
};

class CPythonWorker {
public:
    static CPythonWorker& get() {
        static CPythonWorker worker;
        return worker;
    }

    SPythonResult run(std::string const& script, std::vector<std::string> const& args) {
        std::lock_guard<std::mutex> lock(m_mutex);
        SPythonResult result;
        // Once more when the process died, or belongs to the parent of a fork.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if ((m_socket < 0 || m_owner != ::getpid()) && !start()) break;
            if (exchange(script, args, result)) return result;
            stop();
        }
        result.status = -1;
        if (result.err.empty()) result.err = "python could not be run";
        return result;
    }

    ~CPythonWorker() { stop(); }

private:
    // Requests and answers are fields of "<length>\n<bytes>": a request holds
    // the number of fields, the script and its arguments; an answer the exit
    // code, the output and the error output.
    static char const* serverScript() {
        return "import io, os, sys, traceback\n"
               "inp = sys.stdin.buffer\n"
               "outp = sys.stdout.buffer\n"
               "def field():\n"
               "    line = inp.readline()\n"
               "    if not line:\n"
               "        sys.exit(0)\n"
               "    return inp.read(int(line))\n"
               "def put(data):\n"
               "    outp.write(str(len(data)).encode() + b'\\n' + data)\n"
               "while True:\n"
               "    count = int(field())\n"
               "    script = field().decode('utf-8', 'surrogateescape')\n"
               "    args = [field().decode('utf-8', 'surrogateescape') for i in range(count - 1)]\n"
               "    out = io.TextIOWrapper(io.BytesIO(), encoding='utf-8', errors='surrogateescape', newline='\\n')\n"
               "    err = io.TextIOWrapper(io.BytesIO(), encoding='utf-8', errors='surrogateescape', newline='\\n')\n"
               "    folder = os.getcwd()\n"
               "    sys.argv = ['-c'] + args\n"
               "    sys.stdout, sys.stderr = out, err\n"
               "    status = 0\n"
               "    try:\n"
               "        exec(compile(script, '<string>', 'exec'), {'__name__': '__main__'})\n"
               "    except SystemExit as e:\n"
               "        code = e.code\n"
               "        if code is None:\n"
               "            status = 0\n"
               "        elif isinstance(code, int):\n"
               "            status = code & 0xff\n"
               "        else:\n"
               "            err.write(str(code) + '\\n')\n"
               "            status = 1\n"
               "    except BaseException:\n"
               "        traceback.print_exc(file=err)\n"
               "        status = 1\n"
               "    sys.stdout, sys.stderr = sys.__stdout__, sys.__stderr__\n"
               "    os.chdir(folder)\n"
               "    out.flush()\n"
               "    err.flush()\n"
               "    put(str(status).encode())\n"
               "    put(out.buffer.getvalue())\n"
               "    put(err.buffer.getvalue())\n"
               "    outp.flush()\n";
    }

    bool start() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        // It lives as long as the test process: it holds none of the sockets
        // and files the tests open and close.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        std::string const script = serverScript();
        char const* argv[] = {"python3", "-c", script.c_str(), nullptr};
        pid_t pid = 0;
        int const started = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (started != 0) {
            ::close(ends[0]);
            return false;
        }
        m_socket = ends[0];
        m_pid = pid;
        m_owner = ::getpid();
        m_pending.clear();
        return true;
    }

    void stop() {
        if (m_socket < 0) return;
        ::close(m_socket);
        m_socket = -1;
        // A fork's child leaves its parent's python alone.
        if (m_owner == ::getpid()) {
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

    static void addField(std::string& request, std::string const& bytes) {
        request += std::to_string(bytes.size()) + "\n" + bytes;
    }

    bool sendAll(std::string const& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t const n = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads until `m_pending` holds at least `size` bytes.
    bool fill(size_t size) {
        while (m_pending.size() < size) {
            char buffer[65536];
            ssize_t const n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_pending.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    bool readField(std::string& field) {
        size_t newline;
        while ((newline = m_pending.find('\n')) == std::string::npos) {
            if (!fill(m_pending.size() + 1)) return false;
        }
        char* end = nullptr;
        unsigned long long const size = std::strtoull(m_pending.c_str(), &end, 10);
        if (end != m_pending.c_str() + newline) return false;
        m_pending.erase(0, newline + 1);
        if (!fill(size)) return false;
        field = m_pending.substr(0, size);
        m_pending.erase(0, size);
        return true;
    }

    bool exchange(std::string const& script, std::vector<std::string> const& args, SPythonResult& result) {
        std::string request;
        addField(request, std::to_string(args.size() + 1));
        addField(request, script);
        for (std::string const& arg : args) addField(request, arg);
        if (!sendAll(request)) return false;
        std::string status;
        if (!readField(status) || !readField(result.out) || !readField(result.err)) return false;
        result.status = std::atoi(status.c_str());
        return true;
    }

    std::mutex m_mutex;
    int m_socket = -1;
    pid_t m_pid = -1;
    pid_t m_owner = -1;
    std::string m_pending;
};

// Runs the script with the arguments in the test process's python.
inline SPythonResult runPython(std::string const& script, std::vector<std::string> const& args) {
    return CPythonWorker::get().run(script, args);
}

} // namespace testsupport

#endif
