// A small HTTP server on 127.0.0.1, run by python3, for the downloads. Every
// connection is served on a thread of its own.
#ifndef RAR_IZOZ_TESTS_LOOPBACK_H
#define RAR_IZOZ_TESTS_LOOPBACK_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern "C" char** environ;

namespace izoztest {

// The routes are a python dict literal: path to behaviour.
//   {'file': path}                 the file's bytes with Content-Length
//   {'endless': True}              bytes without end and without a length
//   {'announce': n, 'wait': s}     a Content-Length of n, then s seconds of silence
//   {'stall': (head, s, tail)}     Content-Length of both, head, s seconds, tail
// Any other path answers 404.
char const* const LoopbackScript = R"(
import ast, socket, sys, threading, time
routes = ast.literal_eval(sys.argv[1])
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('127.0.0.1', 0))
server.listen(16)
print(server.getsockname()[1], flush=True)

def serve(c):
    try:
        c.settimeout(60)
        data = b''
        while b'\r\n\r\n' not in data:
            part = c.recv(65536)
            if not part:
                return
            data += part
        path = data.split(b' ')[1].decode('latin-1').split('?')[0]
        route = routes.get(path)
        if route is None:
            c.sendall(b'HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n')
        elif 'file' in route:
            body = open(route['file'], 'rb').read()
            c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % len(body) + body)
        elif 'endless' in route:
            c.sendall(b'HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n')
            block = b'e' * 65536
            while True:
                c.sendall(block)
        elif 'announce' in route:
            c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % route['announce'])
            time.sleep(route['wait'])
        elif 'stall' in route:
            head, pause, tail = route['stall']
            head = head.encode('latin-1')
            tail = tail.encode('latin-1')
            c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % (len(head) + len(tail)) + head)
            time.sleep(pause)
            c.sendall(tail)
    except OSError:
        pass
    finally:
        c.close()

while True:
    c, _ = server.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
)";

class CLoopbackServer {
public:
    // Runs the script (LoopbackScript unless told) with the routes and, when
    // given, one more argument.
    explicit CLoopbackServer(std::string const& routes, char const* script = LoopbackScript,
                             std::string const& extra = std::string())
        : m_child(-1), m_port(-1) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        char const* argv[] = {"python3", "-c", script, routes.c_str(), extra.empty() ? nullptr : extra.c_str(),
                              nullptr};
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

    ~CLoopbackServer() {
        if (m_child == -1) return;
        ::kill(m_child, SIGTERM);
        int status = 0;
        while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
    }

    CLoopbackServer(CLoopbackServer const&) = delete;
    CLoopbackServer& operator=(CLoopbackServer const&) = delete;

    int port() const { return m_port; }
    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    pid_t m_child;
    int m_port;
};

} // namespace izoztest

#endif
