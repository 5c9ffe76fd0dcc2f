/*
 * Builds blocking transfers on a non-blocking descriptor: try the system call and, when it would
 * block, wait in poll() and try again. The waits go through pollEvents, which keeps one deadline
 * across interruptions. Ending the descriptor is split between close() and endUse(): a close with
 * uses still marked only shuts the socket down, and the last use to end frees the descriptor.
 */
#include "zuvo/net/wx/Socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "zuvo/core/SysError.h"

namespace zuvo {
namespace net {
namespace wx {

namespace {

short const AnyState = POLLIN | POLLOUT | POLLPRI;

// Rounds microseconds up, so a short wait does not turn into a mere poll: 1 s and 500 us give 1000
// + 1499 / 1000 = 1001 ms. Null gives -1, which poll() takes as no limit.
int millisOf(timeval const* timeout) {
    if (!timeout) return -1;
    long long millis = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    if (millis < 0) return 0;
    return millis > INT_MAX ? INT_MAX : static_cast<int>(millis);
}

} // namespace

CSocket::CSocket(int descriptor)
    : m_file(descriptor), m_uses(0), m_closePending(false), m_connectFinished(false), m_blocking(false),
      m_timeLimit(-1) {
    if (descriptor == -1) return;
    // m_file is already built here, so its destructor runs when this constructor throws; unless
    // the handler cleared it, the caller's descriptor would be closed.
    try {
        int flags = ::fcntl(descriptor, F_GETFL);
        if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == -1) zuvo::wx::throwLastSysError();
        if (getSocketState() != 0) m_connectFinished = true;
    } catch (...) {
        // The caller still owns the descriptor.
        m_file.file = -1;
        throw;
    }
}

CSocket::~CSocket() {}

int CSocket::getSocket() const {
    return m_file.file;
}

// An error counts as readable and writable, a hang-up as readable, so a waiting caller goes on to
// the transfer that meets it: POLLERR alone gives 1 | 2 = 3.
int CSocket::stateOf(short revents) {
    int state = 0;
    if (revents & (POLLIN | POLLRDNORM | POLLRDBAND | POLLHUP | POLLERR)) state |= Readable;
    if (revents & (POLLOUT | POLLWRNORM | POLLWRBAND | POLLERR)) state |= Writable;
    if (revents & POLLPRI) state |= Exceptional;
    return state;
}

short CSocket::pollEvents(short events, int timeout) const {
    if (m_file.file == -1) zuvo::wx::throwSysError(EBADF);
    pollfd entry;
    entry.fd = m_file.file;
    entry.events = events;
    entry.revents = 0;
    // Fixed once, so that signals cannot stretch the wait: 500 ms interrupted after 200 ms goes on
    // for 300. Time-outs of -1 and 0 are reused unchanged.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
    int wait = timeout;
    for (;;) {
        int result = ::poll(&entry, 1, wait);
        if (result == 0) return 0;
        if (result > 0) break;
        if (errno != EINTR) zuvo::wx::throwLastSysError();
        if (timeout > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
    }
    if (entry.revents & POLLNVAL) zuvo::wx::throwSysError(EBADF);
    return entry.revents;
}

// Any event ends the wait, also an error or hang-up that was not asked for; the transfer repeated
// afterwards then meets it.
void CSocket::waitEvents(short events) const {
    if (pollEvents(events, m_timeLimit) == 0) zuvo::wx::throwSysError(ETIMEDOUT);
}

int CSocket::waitSocketState(timeval* timeout) const {
    return stateOf(pollEvents(AnyState, millisOf(timeout)));
}

int CSocket::getSocketState() const {
    return stateOf(pollEvents(AnyState, 0));
}

// Once true it stays true and spares the poll. A closed socket is not polled and keeps its last
// answer.
bool CSocket::hasConnectFinished() const {
    if (!m_connectFinished && m_file.file != -1 && getSocketState() != 0) m_connectFinished = true;
    return m_connectFinished;
}

void CSocket::waitConnectFinished() const {
    if (hasConnectFinished()) return;
    waitEvents(AnyState);
    m_connectFinished = true;
}

bool CSocket::isReadable() const {
    if (!hasConnectFinished()) return false;
    return (getSocketState() & Readable) != 0;
}

bool CSocket::isWritable() const {
    if (!hasConnectFinished()) return false;
    return (getSocketState() & Writable) != 0;
}

void CSocket::setBlocking(bool blocking) {
    if (m_blocking == blocking) return;
    int flags = ::fcntl(m_file.file, F_GETFL);
    if (flags == -1) zuvo::wx::throwLastSysError();
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(m_file.file, F_SETFL, flags) == -1) zuvo::wx::throwLastSysError();
    // Recorded only after the switch succeeded, since the early return above relies on it.
    m_blocking = blocking;
}

bool CSocket::isBlocking() const {
    return m_blocking;
}

int CSocket::send(void const* data, int length) {
    if (length <= 0) return 0;
    for (;;) {
        ssize_t sent = ::send(m_file.file, data, static_cast<size_t>(length), MSG_NOSIGNAL);
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        zuvo::wx::throwLastSysError();
    }
}

int CSocket::receive(void* buffer, int length) {
    // Must come before recv: a zero-length recv can also return 0, which would be taken for the
    // peer's end below.
    if (length <= 0) return 0;
    for (;;) {
        ssize_t received = ::recv(m_file.file, buffer, static_cast<size_t>(length), 0);
        if (received > 0) return static_cast<int>(received);
        if (received == 0) return -1;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        zuvo::wx::throwLastSysError();
    }
}

int CSocket::sendBlocking(void const* data, int length) {
    setBlocking(false);
    if (length <= 0) return 0;
    for (;;) {
        int sent = send(data, length);
        if (sent > 0) return sent;
        waitEvents(POLLOUT);
    }
}

int CSocket::receiveBlocking(void* buffer, int length) {
    setBlocking(false);
    if (length <= 0) return 0;
    waitConnectFinished();
    for (;;) {
        int received = receive(buffer, length);
        // Also leaves with -1, the peer's end; only 0 means waiting for more.
        if (received != 0) return received;
        waitEvents(POLLIN);
    }
}

int CSocket::sendNonBlocking(void const* data, int length) {
    setBlocking(false);
    return send(data, length);
}

int CSocket::receiveNonBlocking(void* buffer, int length) {
    setBlocking(false);
    return receive(buffer, length);
}

// The lock keeps close() from freeing the descriptor between the test and the shutdown.
void CSocket::shutdownReceive() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file.file != -1) ::shutdown(m_file.file, SHUT_RD);
}

void CSocket::shutdownSend() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file.file != -1) ::shutdown(m_file.file, SHUT_WR);
}

void CSocket::close() {
    int descriptor;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        descriptor = m_file.file;
        if (descriptor == -1 || m_closePending) return;
        if (m_uses > 0) {
            // A transfer still works on the descriptor: it must not be freed (or
            // reused by the system) under it.
            m_closePending = true;
            ::shutdown(descriptor, SHUT_RDWR);
            return;
        }
        // Linux frees the descriptor whatever close reports.
        m_file.file = -1;
    }
    // The field is already -1 here, so a failure raised now still leaves the socket closed.
    if (::close(descriptor) != 0 && errno != EINTR) zuvo::wx::throwLastSysError();
}

// Each true must be matched by one endUse(), or a pending close never frees the descriptor. A
// closing socket takes no new use, so the count can then only fall.
bool CSocket::beginUse() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file.file == -1 || m_closePending) return false;
    ++m_uses;
    return true;
}

void CSocket::endUse() {
    int descriptor;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // With two uses and a close pending, the first call goes from 2 to 1 and returns; the
        // second reaches 0 and closes.
        if (--m_uses > 0 || !m_closePending) return;
        m_closePending = false;
        descriptor = m_file.file;
        m_file.file = -1;
    }
    // Whoever closed has gone on: a failure has nobody to go to.
    ::close(descriptor);
}

void CSocket::setTimeLimit(int milliseconds) {
    // -5 becomes -1, no limit; 0 stays 0, so a wait that finds nothing ready times out at once.
    m_timeLimit = milliseconds < 0 ? -1 : milliseconds;
}

int CSocket::getTimeLimit() const {
    return m_timeLimit;
}

} // namespace wx
} // namespace net
} // namespace zuvo
