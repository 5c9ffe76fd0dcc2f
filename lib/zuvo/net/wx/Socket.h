// One socket descriptor of the networking back-end.
#ifndef ZUVO_NET_WX_SOCKET_H
#define ZUVO_NET_WX_SOCKET_H

#include <atomic>
#include <mutex>

#include "zuvo/net/wx/File.h"

struct timeval;

namespace zuvo {
namespace net {
namespace wx {

// Wraps one socket descriptor: its mode, sends and receives, waits for its
// state, and whether a non-blocking connect has finished. Keeps no buffer.
//
// Sends never raise SIGPIPE (a closed peer gives the EPIPE system error), calls
// interrupted by a signal are repeated, and waits use poll(), so descriptors of
// any number work. Every other failing call raises the system error.
// Used by one thread at a time, except that close() may come from another
// thread while transfers marked with beginUse run.
class ZUVO_API CSocket : public CObject {
public:
    // State bits of waitSocketState.
    enum { Readable = 1, Writable = 2, Exceptional = 4 };

    // Takes over the descriptor and makes it non-blocking. When that fails the
    // system error is raised and the descriptor stays the caller's.
    explicit CSocket(int descriptor);
    // Closes a descriptor still open; a failure is not reported.
    ~CSocket() override;
    CSocket(CSocket const&) = delete;
    CSocket& operator=(CSocket const&) = delete;

    // -1 once closed.
    int getSocket() const;

    // The state mask (Readable, Writable, Exceptional): a null time-out waits
    // without limit, a zero one only polls. 0 when the time ran out.
    int waitSocketState(timeval* timeout) const;
    int getSocketState() const;

    // Any state seen once marks the connect finished, with success or not.
    bool hasConnectFinished() const;
    // Waits for the end of a pending connect, at most the time limit.
    void waitConnectFinished() const;
    // False while the connect is pending.
    bool isReadable() const;
    bool isWritable() const;

    // Makes no system call when the mode is already in force.
    void setBlocking(bool blocking);
    bool isBlocking() const;

    // One transfer in the current mode. send: the bytes taken, 0 when the socket
    // cannot take any now. receive: the bytes received, 0 when nothing has
    // arrived, -1 at the peer's end.
    int send(void const* data, int length);
    int receive(void* buffer, int length);
    // Wait (at most the time limit without progress) until at least one byte
    // has gone or come (or the peer's end); the descriptor stays non-blocking.
    // receiveBlocking waits for a pending connect first.
    int sendBlocking(void const* data, int length);
    int receiveBlocking(void* buffer, int length);
    // Switch to non-blocking mode and transfer once.
    int sendNonBlocking(void const* data, int length);
    int receiveNonBlocking(void* buffer, int length);

    // Failures are not reported.
    void shutdownReceive();
    void shutdownSend();
    // Closes the descriptor; a second call does nothing. The descriptor counts as
    // closed also when closing reports a failure, which is then raised. While
    // uses are marked, it only shuts both directions down, which wakes their
    // waits, and the last endUse closes the descriptor.
    void close();

    // Marks a transfer, possibly on another thread than a later close(); false
    // (nothing marked) once the socket is closed or closing.
    bool beginUse();
    void endUse();

    // Bounds each blocking wait, in milliseconds; -1 (the default): no limit.
    // A wait that runs out raises the system error of ETIMEDOUT.
    void setTimeLimit(int milliseconds);
    int getTimeLimit() const;

private:
    // poll() for the events, repeated when interrupted; -1 waits without
    // limit. The poll result events, 0 when the time ran out.
    short pollEvents(short events, int timeout) const;
    // Waits for the events within the time limit; raises ETIMEDOUT when it runs out.
    void waitEvents(short events) const;
    static int stateOf(short revents);

    zuvo::wx::CFile m_file;
    // Guards the end of the descriptor and the uses.
    std::mutex m_lock;
    int m_uses;
    bool m_closePending;
    mutable std::atomic<bool> m_connectFinished;
    bool m_blocking;
    int m_timeLimit;
};

} // namespace wx
} // namespace net
} // namespace zuvo

#endif
