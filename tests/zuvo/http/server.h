// A scripted HTTP server on 127.0.0.1, run by python3, that logs every request.
#ifndef ZUVO_TESTS_HTTP_SERVER_H
#define ZUVO_TESTS_HTTP_SERVER_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" char** environ;

namespace httptest {

// The routes are a python dict literal: path (without query) to behaviour.
//   {'raw': text}              sends the text ("{port}" replaced), closes
//   {'pieces': [(text, s)]}    sends each text, then sleeps s seconds, closes
//   {'silent': True}           answers nothing until the client has gone
//   {'big': n, 'chunked': b}   n random bytes with Content-Length or chunked,
//                              in uneven slices with pauses; logs their CRC-32
// The path '*' stands for every other path.
char const* const ServerScript = R"(
import ast, os, random, socket, sys, time, zlib
routes = ast.literal_eval(sys.argv[1])
log = open(sys.argv[2], 'ab', buffering=0)
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('127.0.0.1', 0))
server.listen(16)
server.settimeout(120)
port = server.getsockname()[1]
print(port, flush=True)
accepts = 0

def read_request(c):
    data = b''
    while b'\r\n\r\n' not in data:
        part = c.recv(65536)
        if not part:
            break
        data += part
    return data

def send_big(c, size, chunked):
    data = os.urandom(size)
    log.write(b'<<<SUM %d %d>>>\n' % (zlib.crc32(data), size))
    rnd = random.Random(size)
    head = b'HTTP/1.1 200 OK\r\n'
    head += b'Transfer-Encoding: chunked\r\n' if chunked else b'Content-Length: %d\r\n' % size
    c.sendall(head + b'\r\n')
    pos = 0
    slices = 0
    while pos < size:
        n = min(size - pos, rnd.randint(1, 131072))
        part = data[pos:pos + n]
        if chunked:
            line = b'%x' % n + (b';e' if slices % 3 == 0 else b'') + b'\r\n'
            if slices % 5 == 0:
                c.sendall(line)
                c.sendall(part + b'\r\n')
            else:
                c.sendall(line + part + b'\r\n')
        else:
            c.sendall(part)
        pos += n
        slices += 1
        if slices % 40 == 0:
            time.sleep(0.005)
    if chunked:
        c.sendall(b'0\r\n\r\n')

while True:
    try:
        c, _ = server.accept()
    except OSError:
        break
    accepts += 1
    c.settimeout(60)
    try:
        request = read_request(c)
        log.write(b'<<<REQ %d>>>\n' % accepts + request + b'\n')
        target = request.split(b' ')[1].decode('latin-1') if request.count(b' ') >= 2 else ''
        if target.startswith('http://'):
            slash = target.find('/', 7)
            target = target[slash:] if slash >= 0 else '/'
        path = target.split('?')[0].split('#')[0]
        route = routes.get(path, routes.get('*', {'raw': 'HTTP/1.1 404 Not Found\r\n\r\n'}))
        if 'raw' in route:
            c.sendall(route['raw'].replace('{port}', str(port)).encode('latin-1'))
        elif 'pieces' in route:
            for text, pause in route['pieces']:
                c.sendall(text.replace('{port}', str(port)).encode('latin-1'))
                time.sleep(pause)
        elif 'silent' in route:
            while c.recv(65536):
                pass
        elif 'big' in route:
            send_big(c, route['big'], route.get('chunked', False))
    except OSError:
        pass
    c.close()
)";

class CHTTPTestServer {
public:
    explicit CHTTPTestServer(std::string const& routes) : m_child(-1), m_port(-1) {
        char folder[] = "/tmp/zuvo-http-XXXXXX";
        if (!::mkdtemp(folder)) return;
        m_folder = folder;
        m_log = m_folder + "/requests.log";
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        char const* argv[] = {"python3", "-c", ServerScript, routes.c_str(), m_log.c_str(), nullptr};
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

    ~CHTTPTestServer() {
        if (m_child != -1) {
            ::kill(m_child, SIGTERM);
            int status = 0;
            while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (!m_log.empty()) ::unlink(m_log.c_str());
        if (!m_folder.empty()) ::rmdir(m_folder.c_str());
    }

    CHTTPTestServer(CHTTPTestServer const&) = delete;
    CHTTPTestServer& operator=(CHTTPTestServer const&) = delete;

    int port() const { return m_port; }
    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    std::string log() const {
        std::ifstream in(m_log, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The raw requests received, in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> result;
        std::string text = log();
        size_t at = 0;
        while ((at = text.find("<<<REQ ", at)) != std::string::npos) {
            size_t start = text.find(">>>\n", at) + 4;
            size_t end = text.find("\r\n\r\n", start);
            end = end == std::string::npos ? text.size() : end + 4;
            result.push_back(text.substr(start, end - start));
            at = end;
        }
        return result;
    }

    // The CRC-32 and size of the last big body, from the log.
    bool bigBody(uint32_t& crc, long long& size) const {
        std::string text = log();
        size_t at = text.rfind("<<<SUM ");
        if (at == std::string::npos) return false;
        unsigned long long value = 0;
        std::istringstream(text.substr(at + 7)) >> value >> size;
        crc = static_cast<uint32_t>(value);
        return true;
    }

private:
    pid_t m_child;
    int m_port;
    std::string m_folder;
    std::string m_log;
};

// CRC-32 as zlib computes it, continued from crc.
inline uint32_t crc32(uint32_t crc, unsigned char const* data, size_t size) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

} // namespace httptest

#endif
