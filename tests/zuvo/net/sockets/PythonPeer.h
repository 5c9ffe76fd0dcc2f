// A python3 peer on 127.0.0.1 that accepts one connection and plays a scenario.
#ifndef ZUVO_TESTS_NET_PYTHONPEER_H
#define ZUVO_TESTS_NET_PYTHONPEER_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "zuvo/net/NetTestSupport.h"

namespace nettest {

// Scenarios, chosen by name:
//   hold      sends nothing until the client has closed its side
//   shutdown  ends its sending side at once
//   forty     sends 40 bytes and closes
//   slices    sends bytes 0..99 in slices of 10 with pauses
//   bulk      sends 3000 bytes (i % 251) and ends its sending side
//   echo      sends back what comes until the client's end
//   close     closes at once
char const* const PeerScript = R"(
import socket, sys, time
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('127.0.0.1', 0))
server.listen(1)
server.settimeout(30)
print(server.getsockname()[1], flush=True)
c, _ = server.accept()
c.settimeout(30)
mode = sys.argv[1]
def drain():
    try:
        while c.recv(65536):
            pass
    except OSError:
        pass
if mode == 'hold':
    drain()
elif mode == 'shutdown':
    c.shutdown(socket.SHUT_WR)
    drain()
elif mode == 'forty':
    c.sendall(b'f' * 40)
elif mode == 'slices':
    for i in range(10):
        c.sendall(bytes(range(i * 10, i * 10 + 10)))
        time.sleep(0.05)
    drain()
elif mode == 'bulk':
    c.sendall(bytes(i % 251 for i in range(3000)))
    c.shutdown(socket.SHUT_WR)
    drain()
elif mode == 'echo':
    while True:
        data = c.recv(65536)
        if not data:
            break
        c.sendall(data)
c.close()
)";

class CPythonPeer {
public:
    explicit CPythonPeer(char const* scenario) : m_child(-1), m_port(-1) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        char const* argv[] = {"python3", "-c", PeerScript, scenario, nullptr};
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

    // Waits for the peer's end, at most 20 s, then ends it.
    ~CPythonPeer() {
        if (m_child == -1) return;
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (::waitpid(m_child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(m_child, SIGKILL);
                ::waitpid(m_child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    CPythonPeer(CPythonPeer const&) = delete;
    CPythonPeer& operator=(CPythonPeer const&) = delete;

    // -1 when the peer did not start.
    int port() const { return m_port; }

private:
    pid_t m_child;
    int m_port;
};

} // namespace nettest

#endif
