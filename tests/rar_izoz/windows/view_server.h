// A loopback HTTP server for the HTML view's tests, run by python3: it logs
// every GET path to a file, delays the paths it is told, trickles others in
// small pieces and answers 404 for any path it does not know.
#ifndef RAR_IZOZ_TESTS_VIEW_SERVER_H
#define RAR_IZOZ_TESTS_VIEW_SERVER_H

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "rar_izoz/loopback.h"

namespace wintest {

// Routes: a python dict literal, path to {'file': path} with optional
// 'delay' (seconds before the answer) and 'trickle' (seconds between 64-byte
// pieces), or {'zeros': n} for n zero bytes.
char const* const ViewServerScript = R"(
import ast, socket, sys, threading, time
routes = ast.literal_eval(sys.argv[1])
log = open(sys.argv[2], 'a')
lock = threading.Lock()
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(('127.0.0.1', 0))
server.listen(32)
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
        path = data.split(b' ')[1].decode('latin-1')
        with lock:
            log.write(path + '\n')
            log.flush()
        route = routes.get(path)
        if route is None:
            c.sendall(b'HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n')
            return
        time.sleep(route.get('delay', 0))
        body = open(route['file'], 'rb').read() if 'file' in route else b'\0' * route['zeros']
        c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' % len(body))
        if 'trickle' in route:
            for i in range(0, len(body), 64):
                c.sendall(body[i:i + 64])
                time.sleep(route['trickle'])
        else:
            c.sendall(body)
    except OSError:
        pass
    finally:
        c.close()

while True:
    c, _ = server.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
)";

class CViewServer {
public:
    CViewServer(std::string const& routes, std::string logPath)
        : m_log(emptied(std::move(logPath))), m_server(routes, ViewServerScript, m_log) {}

    bool ok() const { return m_server.port() > 0; }
    std::string url(std::string const& path) const { return m_server.url(path); }
    // The GET paths so far, in order.
    std::vector<std::string> gets() const {
        std::vector<std::string> result;
        std::ifstream in(m_log.c_str());
        std::string line;
        while (std::getline(in, line)) result.push_back(line);
        return result;
    }

private:
    static std::string emptied(std::string path) {
        std::ofstream(path.c_str(), std::ios::trunc).close();
        return path;
    }

    std::string m_log;
    izoztest::CLoopbackServer m_server;
};

} // namespace wintest

#endif
