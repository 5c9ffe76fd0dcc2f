// A scripted CD database server on 127.0.0.1, run by python3: each accepted
// connection gets the next step of the script, on a thread of its own, and
// every request (header and body) is logged.
#ifndef FREEDB_TESTS_CDDB_SERVER_H
#define FREEDB_TESTS_CDDB_SERVER_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" char** environ;

namespace cddbtest {

// Steps (made by the functions below):
//   raw        sends its bytes, closes
//   pieces     sends each part, then sleeps the part's pause, closes
//   silent     sends nothing until the client has gone
//   drip       sends its bytes one at a time, the pause after each
//   endless    sends its bytes, then bytes without end until the client has gone
// Connections past the end of the script get a 500 reply. The script file
// holds, per step, "STEP kind parts\n", then per part "PART length pause\n"
// and the bytes.
char const* const ServerScript = R"(
import socket, sys, threading, time
script = []
with open(sys.argv[1], 'rb') as f:
    while True:
        line = f.readline()
        if not line:
            break
        _, kind, count = line.split()
        parts = []
        for _ in range(int(count)):
            _, length, pause = f.readline().split()
            parts.append((f.read(int(length)), float(pause)))
        script.append((kind.decode(), parts))
log = open(sys.argv[2], 'ab', buffering=0)
lock = threading.Lock()
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('127.0.0.1', 0))
server.listen(64)
server.settimeout(120)
print(server.getsockname()[1], flush=True)

def read_request(c):
    data = b''
    while b'\r\n\r\n' not in data:
        part = c.recv(65536)
        if not part:
            return data
        data += part
    head, _, body = data.partition(b'\r\n\r\n')
    length = 0
    for line in head.split(b'\r\n')[1:]:
        name, _, value = line.partition(b':')
        if name.strip().lower() == b'content-length':
            length = int(value.strip())
    while len(body) < length:
        part = c.recv(65536)
        if not part:
            break
        body += part
    return head + b'\r\n\r\n' + body

def serve(c, number, kind, parts):
    try:
        c.settimeout(30)
        request = read_request(c)
        with lock:
            log.write(b'<<<REQ %d %d>>>' % (number, len(request)) + request)
        if kind in ('raw', 'pieces'):
            for data, pause in parts:
                c.sendall(data)
                time.sleep(pause)
        elif kind == 'silent':
            while c.recv(65536):
                pass
        elif kind == 'drip':
            data, pause = parts[0]
            for i in range(len(data)):
                c.sendall(data[i:i + 1])
                time.sleep(pause)
        elif kind == 'endless':
            c.sendall(parts[0][0])
            block = b'x' * 65536
            while True:
                c.sendall(block)
    except OSError:
        pass
    try:
        c.close()
    except OSError:
        pass

number = 0
while True:
    try:
        c, _ = server.accept()
    except OSError:
        break
    kind, parts = script[number] if number < len(script) else ('raw', [(b'HTTP/1.1 500 Script Ended\r\n\r\n', 0)])
    threading.Thread(target=serve, args=(c, number, kind, parts), daemon=True).start()
    number += 1
)";

inline std::string step(char const* kind, std::vector<std::pair<std::string, double>> const& parts) {
    std::string out = std::string("STEP ") + kind + " " + std::to_string(parts.size()) + "\n";
    for (auto const& part : parts) {
        out += "PART " + std::to_string(part.first.size()) + " " + std::to_string(part.second) + "\n";
        out += part.first;
    }
    return out;
}

inline std::string raw(std::string const& data) {
    return step("raw", {{data, 0.0}});
}

inline std::string pieces(std::vector<std::pair<std::string, double>> const& parts) {
    return step("pieces", parts);
}

inline std::string silent() {
    return step("silent", {});
}

inline std::string drip(std::string const& data, double pause) {
    return step("drip", {{data, pause}});
}

inline std::string endless(std::string const& head) {
    return step("endless", {{head, 0.0}});
}

// An HTTP 200 reply around a body.
inline std::string ok(std::string const& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + body;
}

class CServer {
public:
    explicit CServer(std::vector<std::string> const& steps) : m_child(-1), m_port(-1) {
        char folder[] = "/tmp/freedb-test-XXXXXX";
        if (!::mkdtemp(folder)) return;
        m_folder = folder;
        m_log = m_folder + "/requests.log";
        m_script = m_folder + "/script";
        {
            std::ofstream out(m_script, std::ios::binary);
            for (auto const& s : steps) out << s;
            if (!out) return;
        }
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        char const* argv[] = {"python3", "-c", ServerScript, m_script.c_str(), m_log.c_str(), nullptr};
        if (posix_spawnp(&m_child, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            m_child = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        std::string line;
        char c;
        while (m_child != -1) {
            ssize_t got = ::read(pipeEnds[0], &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || c == '\n') break;
            line += c;
        }
        ::close(pipeEnds[0]);
        if (!line.empty()) m_port = std::stoi(line);
    }

    ~CServer() {
        if (m_child != -1) {
            ::kill(m_child, SIGTERM);
            int status = 0;
            while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (!m_log.empty()) ::unlink(m_log.c_str());
        if (!m_script.empty()) ::unlink(m_script.c_str());
        if (!m_folder.empty()) ::rmdir(m_folder.c_str());
    }

    CServer(CServer const&) = delete;
    CServer& operator=(CServer const&) = delete;

    int port() const { return m_port; }

    // The requests received so far, whole, in the order they were logged.
    std::vector<std::string> requests() const {
        std::ifstream in(m_log, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        std::vector<std::string> result;
        size_t at = 0;
        while ((at = text.find("<<<REQ ", at)) != std::string::npos) {
            size_t close = text.find(">>>", at);
            if (close == std::string::npos) break;
            std::istringstream fields(text.substr(at + 7, close - at - 7));
            size_t number = 0;
            size_t length = 0;
            fields >> number >> length;
            result.push_back(text.substr(close + 3, length));
            at = close + 3 + length;
        }
        return result;
    }

    // The bodies of the requests.
    std::vector<std::string> bodies() const {
        std::vector<std::string> result;
        for (auto const& request : requests()) {
            size_t end = request.find("\r\n\r\n");
            result.push_back(end == std::string::npos ? std::string() : request.substr(end + 4));
        }
        return result;
    }

private:
    pid_t m_child;
    int m_port;
    std::string m_folder;
    std::string m_log;
    std::string m_script;
};

} // namespace cddbtest

#endif
