/*
 * Presents one socket as an input and an output stream, tied to a connection that closes the
 * socket when the second stream has ended. Each transfer copies the socket reference under the
 * stream's lock and marks a use on it, so a close() from another thread can wake the transfer
 * without freeing the descriptor under it. The connection's streams shut down just their own
 * direction and then report to onStreamClosed, which drops them one by one.
 */
#include "zuvo/net/wx/SocketConnection.h"

#include <utility>

#include "zuvo/core/Errors.h"

namespace zuvo {
namespace net {
namespace wx {

namespace {

int const SkipChunk = 1024;

// Marks the socket in use while it lives, so that a close() on another thread
// only shuts the socket down (waking a wait) and leaves the descriptor to the
// end of the use. A socket that is closed already is a closed stream.
class CSocketUse {
public:
    // When this throws, the destructor does not run, so endUse() is called only for a use that was
    // marked. The held reference outlasts the stream's own.
    explicit CSocketUse(P<CSocket> socket) : m_socket(std::move(socket)) {
        if (!m_socket || !m_socket->beginUse()) throw CStreamClosedError();
    }
    ~CSocketUse() { m_socket->endUse(); }
    CSocketUse(CSocketUse const&) = delete;
    CSocketUse& operator=(CSocketUse const&) = delete;

    CSocket* operator->() const { return m_socket.get(); }

private:
    P<CSocket> m_socket;
};

// Skips in chunks through the given read; stops after a short chunk.
template <class Read> int skipChunks(unsigned char* buffer, int bufferSize, int count, Read read) {
    // 2500 bytes with a 1024-byte buffer go as 1024, 1024 and 452. A chunk that yields only 300
    // ends the loop and is still counted.
    int total = 0;
    while (total < count) {
        int chunk = count - total < bufferSize ? count - total : bufferSize;
        int got = read(buffer, chunk);
        total += got;
        if (got < chunk) break;
    }
    return total;
}

} // namespace

// ---------------------------------------------------------------- input stream

CSocketInStream::CSocketInStream(CSocket* socket, bool shutdownOnClose, bool closeSocketOnClose)
    : m_socket(socket),
      m_shutdownOnClose(shutdownOnClose),
      m_closeSocketOnClose(closeSocketOnClose),
      m_position(0),
      m_skipBufferSize(0),
      m_endOfStream(false) {}

CSocketInStream::~CSocketInStream() {
    try {
        // An exception leaving a destructor would end the program, so a failing close is caught
        // here.
        CSocketInStream::close();
    } catch (...) {
        // A descriptor that cannot be closed is given up.
    }
}

// Hands out a counted reference copied under the lock, so the socket stays alive even if close()
// clears m_socket right after.
P<CSocket> CSocketInStream::checkOpen() const {
    P<CSocket> socket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        socket = m_socket;
    }
    if (!socket) throw CStreamClosedError();
    return socket;
}

int CSocketInStream::readLax(void* buffer, int count) {
    CSocketUse socket(checkOpen());
    if (count < 1) return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    int total = 0;
    while (total < count) {
        // Each call gives at least one byte or the end, so the loop advances. The time limit
        // bounds each wait, not the whole read. For a count of 10, 4 bytes and then the end return
        // 4.
        int received = socket->receiveBlocking(bytes + total, count - total);
        if (received < 0) {
            m_endOfStream = true;
            break;
        }
        total += received;
        m_position += received;
    }
    return total;
}

int CSocketInStream::read(void* buffer, int count) {
    // The bytes that came before the end are already in the buffer and in the position when this
    // throws. A negative count reads nothing and gives 0.
    if (readLax(buffer, count) < count) throw CEndOfStreamError();
    return count < 0 ? 0 : count;
}

int CSocketInStream::readAvailable(void* buffer, int count) {
    CSocketUse socket(checkOpen());
    if (count < 1 || !socket->hasConnectFinished()) return 0;
    int received = socket->receiveNonBlocking(buffer, count);
    if (received < 0) {
        m_endOfStream = true;
        // 0 also stands for nothing arrived yet; isEndOfStream() tells the two apart.
        return 0;
    }
    m_position += received;
    return received;
}

// The skip buffer is taken out of the stream while a skip uses it, so that a
// close() on another thread does not free it under the skip.
template <class Read> int CSocketInStream::skipWith(int count, Read read) {
    std::unique_ptr<unsigned char[]> buffer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_socket) throw CStreamClosedError();
        if (count < 1) return 0;
        if (!m_skipBuffer) {
            m_skipBuffer.reset(new unsigned char[SkipChunk]);
            m_skipBufferSize = SkipChunk;
        }
        // The lock has to end with this block: the reads below take it again in checkOpen(), and a
        // std::mutex must not be locked twice by one thread.
        buffer = std::move(m_skipBuffer);
    }
    // Gives the buffer back on return and on an exception alike. Declared after the buffer, so it
    // is destroyed first and still finds it; if the stream was closed meanwhile, the buffer is
    // freed with the local.
    struct SGiveBack {
        CSocketInStream& stream;
        std::unique_ptr<unsigned char[]>& buffer;
        ~SGiveBack() {
            std::lock_guard<std::mutex> guard(stream.m_lock);
            if (stream.m_socket) stream.m_skipBuffer = std::move(buffer);
        }
    } giveBack{*this, buffer};
    return skipChunks(buffer.get(), SkipChunk, count, read);
}

// read() throws on a short chunk, so this skips the full count or throws, with the bytes passed
// still counted in the position.
int CSocketInStream::skip(int count) {
    return skipWith(count, [this](void* buffer, int chunk) { return read(buffer, chunk); });
}

int CSocketInStream::skipLax(int count) {
    return skipWith(count, [this](void* buffer, int chunk) { return readLax(buffer, chunk); });
}

int CSocketInStream::skipAvailable(int count) {
    return skipWith(count, [this](void* buffer, int chunk) { return readAvailable(buffer, chunk); });
}

// Turns true only when a read meets the end: taking exactly the last bytes leaves it false until
// the next read.
bool CSocketInStream::isEndOfStream() const {
    return m_endOfStream;
}

long long CSocketInStream::getPosition() const {
    return m_position;
}

long long CSocketInStream::getLength() const {
    return -1;
}

bool CSocketInStream::isClosed() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_socket.isNull();
}

void CSocketInStream::close() {
    P<CSocket> socket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_socket) return;
        socket = m_socket;
        m_socket = nullptr;
        m_skipBuffer.reset();
        m_skipBufferSize = 0;
    }
    // A read waiting on another thread wakes with the end of the stream.
    if (m_shutdownOnClose) socket->shutdownReceive();
    // While a read is still marked on another thread this only shuts the socket down; the end of
    // that read closes the descriptor.
    if (m_closeSocketOnClose) socket->close();
}

PCT<IURI> CSocketInStream::getURI() const {
    return nullptr;
}

// ---------------------------------------------------------------- output stream

CSocketOutStream::CSocketOutStream(CSocket* socket, bool shutdownOnClose, bool closeSocketOnClose)
    : m_socket(socket), m_shutdownOnClose(shutdownOnClose), m_closeSocketOnClose(closeSocketOnClose), m_position(0) {}

CSocketOutStream::~CSocketOutStream() {
    try {
        CSocketOutStream::close();
    } catch (...) {
        // A descriptor that cannot be closed is given up.
    }
}

P<CSocket> CSocketOutStream::checkOpen() const {
    P<CSocket> socket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        socket = m_socket;
    }
    if (!socket) throw CStreamClosedError();
    return socket;
}

void CSocketOutStream::write(void const* data, int count) {
    CSocketUse socket(checkOpen());
    unsigned char const* bytes = static_cast<unsigned char const*>(data);
    int total = 0;
    while (total < count) {
        int sent = socket->sendBlocking(bytes + total, count - total);
        // Counted piece by piece, so after a failure the position tells how many bytes the socket
        // took.
        total += sent;
        m_position += sent;
    }
}

int CSocketOutStream::writeNoBlock(void const* data, int count) {
    CSocketUse socket(checkOpen());
    if (count < 1 || !socket->hasConnectFinished()) return 0;
    int sent = socket->sendNonBlocking(data, count);
    m_position += sent;
    return sent;
}

void CSocketOutStream::flushWrite() {
    throw CMethodNotImplementedError(nil, nullptr, nullptr);
}

long long CSocketOutStream::getPosition() const {
    return m_position;
}

long long CSocketOutStream::getLength() const {
    return -1;
}

bool CSocketOutStream::isClosed() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_socket.isNull();
}

void CSocketOutStream::close() {
    P<CSocket> socket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_socket) return;
        socket = m_socket;
        m_socket = nullptr;
    }
    if (m_shutdownOnClose) socket->shutdownSend();
    if (m_closeSocketOnClose) socket->close();
}

PCT<IURI> CSocketOutStream::getURI() const {
    return nullptr;
}

// ---------------------------------------------------------------- the connection's streams

CSocketConnection::CInStream::CInStream(CSocket* socket, CSocketConnection* parent)
    : CSocketInStream(socket, true, false), m_parentConnection(parent) {}

// The connection holds its streams until they report or it detaches them, so
// a stream that is destroyed has no parent left to tell.
CSocketConnection::CInStream::~CInStream() {}

void CSocketConnection::CInStream::close() {
    CSocketInStream::close();
    CSocketConnection* parent = m_parentConnection;
    if (!parent) return;
    // Cleared before the report, so a second close() does not report again.
    m_parentConnection = nullptr;
    // The connection may let go of the last reference to this stream here.
    parent->onStreamClosed(this);
}

// Called from the connection's destructor; without it a stream held elsewhere would later report
// to a destroyed object.
void CSocketConnection::CInStream::detachFromParentConnection() {
    m_parentConnection = nullptr;
}

// Closing this stream shuts down sending only; the descriptor, shared with the input stream, is
// left to the connection.
CSocketConnection::COutStream::COutStream(CSocket* socket, CSocketConnection* parent)
    : CSocketOutStream(socket, true, false), m_parentConnection(parent) {}

CSocketConnection::COutStream::~COutStream() {}

void CSocketConnection::COutStream::close() {
    CSocketOutStream::close();
    CSocketConnection* parent = m_parentConnection;
    if (!parent) return;
    m_parentConnection = nullptr;
    parent->onStreamClosed(this);
}

void CSocketConnection::COutStream::detachFromParentConnection() {
    m_parentConnection = nullptr;
}

// ---------------------------------------------------------------- connection

CSocketConnection::CSocketConnection(CSocket* socket, TConstOptArg<INetAddress> localAddress,
                                     TConstOptArg<INetAddress> partnerAddress)
    : m_socket(socket), m_timeLimit(socket ? socket->getTimeLimit() : -1) {
    if (localAddress.get()) m_localAddress = localAddress->clone();
    if (partnerAddress.get()) m_partnerAddress = partnerAddress->clone();
    // The streams get a plain pointer back to the connection; a counted one would form a cycle
    // that keeps both alive.
    m_inStream = newObj<CInStream>(socket, this);
    m_outStream = newObj<COutStream>(socket, this);
}

CSocketConnection::~CSocketConnection() {
    if (m_inStream) m_inStream->detachFromParentConnection();
    if (m_outStream) m_outStream->detachFromParentConnection();
}

// With a socket this is true from the start, even while the connect is pending, until both streams
// have closed.
bool CSocketConnection::isConnected() const {
    return !m_socket.isNull();
}

void CSocketConnection::waitConnected() const {
    P<CSocket> socket = m_socket;
    // The marked use keeps a close() on another thread from freeing the descriptor during the
    // wait; both ways out must end it, hence the catch.
    if (!socket || !socket->beginUse()) return;
    try {
        socket->waitConnectFinished();
    } catch (...) {
        socket->endUse();
        throw;
    }
    socket->endUse();
}

PT<IInStream> CSocketConnection::getInStream() {
    return PT<IInStream>(m_inStream.get());
}

PT<IOutStream> CSocketConnection::getOutStream() {
    return PT<IOutStream>(m_outStream.get());
}

PT<INetAddress> CSocketConnection::getLocalAddress() const {
    return PT<INetAddress>(m_localAddress);
}

PT<INetAddress> CSocketConnection::getPartnerAddress() const {
    return PT<INetAddress>(m_partnerAddress);
}

void CSocketConnection::close() {
    // Each stream reports back through onStreamClosed.
    P<CInStream> in = m_inStream;
    // The local reference keeps the stream alive while onStreamClosed clears the member in the
    // middle of this call.
    if (in) in->close();
    P<COutStream> out = m_outStream;
    if (out) out->close();
}

void CSocketConnection::onStreamClosed(IStreamBase* stream) {
    if (m_inStream && static_cast<IStreamBase*>(m_inStream.get()) == stream) m_inStream = nullptr;
    if (m_outStream && static_cast<IStreamBase*>(m_outStream.get()) == stream) m_outStream = nullptr;
    // When the input stream closes first, the output stream is left and this returns; when that
    // closes too, the socket is closed below.
    if (m_inStream || m_outStream || !m_socket) return;
    P<CSocket> socket = m_socket;
    // Cleared before closing, so the connection counts as closed even when close() throws.
    m_socket = nullptr;
    socket->close();
}

void CSocketConnection::setTimeLimit(int milliseconds) {
    m_timeLimit = milliseconds < 0 ? -1 : milliseconds;
    // Both streams share this socket, so one limit serves both. The connection's own copy still
    // answers getTimeLimit() once the socket is gone.
    if (m_socket) m_socket->setTimeLimit(m_timeLimit);
}

int CSocketConnection::getTimeLimit() const {
    return m_timeLimit;
}

} // namespace wx
} // namespace net
} // namespace zuvo
