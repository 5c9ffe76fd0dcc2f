// The loopback HTTP server of the tests: it listens on 127.0.0.1 (a port of
// the system's choice) inside the test process, serves every connection on a
// thread of its own with a handler the test gives, and keeps every request
// it read. Nothing leaves the machine. Its end stops every wait of a handler
// (sends, pauses, silences) within a few milliseconds.
#ifndef TESTS_SUPPORT_HTTP_SERVER_H
#define TESTS_SUPPORT_HTTP_SERVER_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A request as the server read it.
struct SHTTPRequest {
    int connection = 0;  // 1 for the first connection accepted
    std::string head;    // the request line and the fields, up to and including the empty line
    std::string body;    // as long as its Content-Length says
    // The request line's target ("/a/b?q=1"); for a proxy's absolute target
    // ("http://host/a?q") the same.
    std::string target() const;
    // The target's path and query without the fragment; an absolute target
    // gives the part from its path on.
    std::string path() const;
    std::string query() const;
    std::string whole() const { return head + body; }
};

class CHTTPServer;

// The server's end of one connection, for a handler.
class CHTTPExchange {
public:
    CHTTPExchange(CHTTPServer& server, int socket, SHTTPRequest request)
        : m_server(server), m_socket(socket), m_request(std::move(request)) {}
    SHTTPRequest const& request() const { return m_request; }
    int port() const;
    // Sends the bytes; false once the client has gone or the server stops.
    bool send(std::string const& bytes);
    // Waits so many seconds; false when the server stops first.
    bool pause(double seconds);
    // Reads and drops what the client sends until it goes or the server stops.
    void waitForClose();

private:
    CHTTPServer& m_server;
    int m_socket;
    SHTTPRequest m_request;
};

using THTTPHandler = std::function<void(CHTTPExchange&)>;

// The lines of a request's head, request line first, without the blank line.
std::vector<std::string> headerLines(std::string const& head);

// Canned handlers. A text sent has "{port}" replaced by the server's port.
namespace http {

// "HTTP/1.1 <status>" with Content-Length, the fields given (each ending in
// CRLF) and "Connection: close".
std::string response(std::string const& status, std::string const& body, std::string const& fields = "");
// Sends the bytes, then the connection is closed.
THTTPHandler raw(std::string bytes);
// Sends each part, waiting its seconds after it.
THTTPHandler pieces(std::vector<std::pair<std::string, double>> parts);
// Sends the bytes one at a time, waiting the seconds after each.
THTTPHandler drip(std::string bytes, double pause);
// Sends the bytes in pieces of `size`, waiting the seconds after each.
THTTPHandler trickle(std::string bytes, size_t size, double pause);
// Says nothing until the client goes.
THTTPHandler silent();
// Sends the bytes, then sends nothing more and keeps the connection open
// until the client goes: what the client does then, it does without the
// server's end (a test needs no time to show that).
THTTPHandler held(std::string bytes);
// Sends the head, then the fill byte without end.
THTTPHandler endless(std::string head, char fill);
// Sends the head, then the piece every `pause` seconds without end.
THTTPHandler endlessTrickle(std::string head, std::string piece, double pause);
// Sends the head, then waits so many seconds before it closes.
THTTPHandler stall(std::string head, double seconds);
// A 200 answer with the file's bytes, read when the request comes (404 when
// it cannot be read); with a piece size, the body goes in pieces of that
// size with the pause after each.
THTTPHandler file(std::string path, size_t piece = 0, double pause = 0);
// Waits so many seconds, then answers as `then` does.
THTTPHandler delayed(double seconds, THTTPHandler then);
// Answers by the request's target: the handler of the whole target, else
// the one of its path (without query), else the one of "*", else 404.
THTTPHandler byPath(std::map<std::string, THTTPHandler> routes);
// Answers the n-th connection with the n-th handler; connections past the
// end get a 500.
THTTPHandler inTurn(std::vector<THTTPHandler> steps);

} // namespace http

class CHTTPServer {
public:
    explicit CHTTPServer(THTTPHandler handler);
    // Answers by path (http::byPath).
    explicit CHTTPServer(std::map<std::string, THTTPHandler> routes);
    ~CHTTPServer();
    CHTTPServer(CHTTPServer const&) = delete;
    CHTTPServer& operator=(CHTTPServer const&) = delete;

    // -1 when the server could not listen.
    int port() const { return m_port; }
    bool ok() const { return m_port > 0; }
    std::string url(std::string const& path) const;
    // The requests read so far, in the order they were read.
    std::vector<SHTTPRequest> requests() const;
    // Their targets ("/a?b"), likewise.
    std::vector<std::string> targets() const;

private:
    friend class CHTTPExchange;
    struct SConnection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void accept();
    void serve(int socket, int number);
    void reap();
    bool stopping() const { return m_stop.load(); }
    // Waits for the socket to be ready (POLLIN or POLLOUT); false when the
    // server stops or the time (ms, -1 for none) ends first.
    bool waitFor(int socket, short events, int milliseconds) const;
    bool sleepFor(double seconds);

    THTTPHandler m_handler;
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::condition_variable m_woken;
    std::vector<SHTTPRequest> m_requests;
    std::list<SConnection> m_connections;
    std::thread m_acceptor;
};

} // namespace testsupport

#endif
