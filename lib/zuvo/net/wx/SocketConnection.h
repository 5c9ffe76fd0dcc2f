// Connections over one socket, with their input and output streams.
#ifndef ZUVO_NET_WX_SOCKETCONNECTION_H
#define ZUVO_NET_WX_SOCKETCONNECTION_H

#include <memory>
#include <mutex>

#include "zuvo/net/Connection.h"
#include "zuvo/net/wx/Socket.h"

namespace zuvo {
namespace net {
namespace wx {

// The receiving side of a socket. read, readLax and skip wait until the whole
// count has come or the peer has ended its side; the short count (and the end
// of the stream) comes only with the peer's end. The position counts every byte
// taken. Once closed the stream holds no socket: isClosed is true and
// transfers throw CStreamClosedError. Closing the stream (or its connection)
// on another thread wakes a read that waits: it ends with the end of the
// stream, and the socket lives until it has left.
class ZUVO_API CSocketInStream : public CObject, public virtual IInStream {
public:
    CSocketInStream(CSocket* socket, bool shutdownOnClose, bool closeSocketOnClose);
    ~CSocketInStream() override;
    CSocketInStream(CSocketInStream const&) = delete;
    CSocketInStream& operator=(CSocketInStream const&) = delete;

    // Throws CEndOfStreamError when the data ends early; the bytes that came
    // are in the buffer.
    int read(void* buffer, int count) override;
    int readLax(void* buffer, int count) override;
    // What has arrived, without waiting; 0 while the connect is pending.
    int readAvailable(void* buffer, int count) override;
    int skip(int count) override;
    int skipLax(int count) override;
    int skipAvailable(int count) override;
    bool isEndOfStream() const override;
    long long getPosition() const override;
    // -1: no length.
    long long getLength() const override;
    bool isClosed() const override;
    // Shuts the receiving direction down and lets go of the socket.
    void close() override;
    // Null.
    PCT<IURI> getURI() const override;

protected:
    // The socket; throws CStreamClosedError once closed.
    P<CSocket> checkOpen() const;
    template <class Read> int skipWith(int count, Read read);

    // Guards the socket and the skip buffer, which close() may drop on another thread.
    mutable std::mutex m_lock;
    P<CSocket> m_socket;
    bool m_shutdownOnClose;
    bool m_closeSocketOnClose;
    long long m_position;
    std::unique_ptr<unsigned char[]> m_skipBuffer;
    int m_skipBufferSize;
    bool m_endOfStream;
};

// The sending side of a socket. write sends the whole block, waiting as needed.
class ZUVO_API CSocketOutStream : public CObject, public virtual IOutStream {
public:
    CSocketOutStream(CSocket* socket, bool shutdownOnClose, bool closeSocketOnClose);
    ~CSocketOutStream() override;
    CSocketOutStream(CSocketOutStream const&) = delete;
    CSocketOutStream& operator=(CSocketOutStream const&) = delete;

    void write(void const* data, int count) override;
    // What the socket takes now; 0 while the connect is pending.
    int writeNoBlock(void const* data, int count) override;
    // Always throws CMethodNotImplementedError.
    void flushWrite() override;
    long long getPosition() const override;
    long long getLength() const override;
    bool isClosed() const override;
    // Shuts the sending direction down (the peer sees the end of the data) and
    // lets go of the socket.
    void close() override;
    PCT<IURI> getURI() const override;

protected:
    // The socket; throws CStreamClosedError once closed.
    P<CSocket> checkOpen() const;

    // Guards the socket, which close() may drop on another thread.
    mutable std::mutex m_lock;
    P<CSocket> m_socket;
    bool m_shutdownOnClose;
    bool m_closeSocketOnClose;
    long long m_position;
};

// A connection over one socket. It closes the socket's descriptor once both
// of its streams have been closed; a stream taken from it stays usable after
// the connection is gone, and the descriptor then closes with the last holder
// of the socket.
class ZUVO_API CSocketConnection : public CObject, public virtual IConnection, public virtual ITimeLimitedConnection {
public:
    // The streams of a connection report their closing to it.
    class ZUVO_API CInStream : public CSocketInStream {
    public:
        CInStream(CSocket* socket, CSocketConnection* parent);
        ~CInStream() override;
        void close() override;
        void detachFromParentConnection();

    private:
        CSocketConnection* m_parentConnection;
    };

    class ZUVO_API COutStream : public CSocketOutStream {
    public:
        COutStream(CSocket* socket, CSocketConnection* parent);
        ~COutStream() override;
        void close() override;
        void detachFromParentConnection();

    private:
        CSocketConnection* m_parentConnection;
    };

    // Keeps copies of the addresses given.
    CSocketConnection(CSocket* socket, TConstOptArg<INetAddress> localAddress,
                      TConstOptArg<INetAddress> partnerAddress);
    ~CSocketConnection() override;
    CSocketConnection(CSocketConnection const&) = delete;
    CSocketConnection& operator=(CSocketConnection const&) = delete;

    bool isConnected() const override;
    void waitConnected() const override;
    PT<IInStream> getInStream() override;
    PT<IOutStream> getOutStream() override;
    PT<INetAddress> getLocalAddress() const override;
    PT<INetAddress> getPartnerAddress() const override;
    void close() override;
    virtual void onStreamClosed(IStreamBase* stream);

    // Bounds the waits of the socket, which both streams share.
    void setTimeLimit(int milliseconds) override;
    int getTimeLimit() const override;

protected:
    P<CSocket> m_socket;
    P<INetAddress> m_localAddress;
    P<INetAddress> m_partnerAddress;
    P<CInStream> m_inStream;
    P<COutStream> m_outStream;
    // Kept after the socket has gone, for getTimeLimit.
    int m_timeLimit;
};

} // namespace wx
} // namespace net
} // namespace zuvo

#endif
