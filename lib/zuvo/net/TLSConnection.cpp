/*
 * Runs a TLS client over the streams of another connection. CTLSConnection makes one CSession and
 * two streams that share it; plaintext goes through the streams, while the session moves
 * ciphertext between OpenSSL's memory buffers and the transport. The handshake starts with
 * waitConnected or with the first transfer, whichever comes first, and a failure is remembered and
 * raised again by later transfers. Transfers take turns under the session's lock, whereas closing
 * goes round it so that a waiting transfer can be woken. All sessions draw on one cached context.
 */
#include "zuvo/net/TLSConnection.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <mutex>
#include <string>

#include "zuvo/core/Errors.h"
#include "zuvo/net/NetTexts.h"

namespace zuvo {
namespace net {

namespace {

// Bytes moved from the transport per read, and the most ciphertext a
// non-blocking write leaves waiting before it takes no more.
int const TransferChunk = 16384;
size_t const MaxPendingOutput = 65536;

// A null text gives an empty string. The bytes are copied up to the first zero byte.
std::string utf8Of(String const& text) {
    if (text->isNull()) return std::string();
    String const bytes = toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()));
}

// The context of every connection: TLS 1.2 or later, the peer verified against
// the trust store in force. Made again when the trusted file changes.
struct SContextCache {
    // Guards both members below; setCAFileForTests changes them while other threads may be opening
    // connections.
    std::mutex lock;
    std::string caFile;
    // The cache's own reference; sessions hold theirs independently.
    SSL_CTX* context = nullptr;
};

SContextCache& contextCache() {
    // Never deleted, so the cache stays usable while other static objects are being destroyed.
    static SContextCache* const cache = new SContextCache;
    return *cache;
}

SSL_CTX* makeContext(std::string const& caFile) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context) return nullptr;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // Without a callback OpenSSL's own verdict stands, and a client handshake with a rejected
    // certificate fails.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // A peer that closes without the closing alert ends the data as over a
    // plain connection; the layers above check lengths and digests.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_RENEGOTIATION);
    // A trust store that cannot be read leaves nothing trusted: every
    // handshake then fails its check.
    if (caFile.empty()) {
        SSL_CTX_set_default_verify_paths(context);
    } else {
        SSL_CTX_load_verify_locations(context, caFile.c_str(), nullptr);
    }
    // Errors from loading the store would otherwise stay in this thread's queue and could be taken
    // for those of a later call.
    ERR_clear_error();
    return context;
}

// A new reference to the context in force; null when none can be made.
SSL_CTX* sharedContext() {
    SContextCache& cache = contextCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // A failed attempt leaves null in the cache, so the next connection tries again.
    if (!cache.context) cache.context = makeContext(cache.caFile);
    // A fresh context has one reference, the cache's; this adds a second for the caller, who must
    // free it.
    if (cache.context) SSL_CTX_up_ref(cache.context);
    return cache.context;
}

bool isAddressLiteral(std::string const& host) {
    // Sixteen bytes hold an IPv6 address, the larger of the two forms.
    unsigned char bytes[16];
    return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

} // namespace

// ---------------------------------------------------------------- error

CTLSError::CTLSError(String const& text, String const& host) : CError(text, String("TLS")), m_host(host) {}

// Copies the full type, so the host survives when the error is passed on as a CException.
PT<CException> CTLSError::cloneException() const {
    return newObj<CTLSError>(*this);
}

// ---------------------------------------------------------------- session

// The TLS state of one connection, shared by the connection and its streams:
// ciphertext passes through two memory buffers between OpenSSL and the
// transport's streams. Transfers hold the lock; closing does not, so that it
// can wake a transfer waiting on the transport.
class CTLSConnection::CSession : public CObject {
public:
    CSession(IInStream* in, IOutStream* out, String const& host)
        : m_ssl(nullptr), m_network(nullptr), m_transportIn(in), m_transportOut(out), m_host(host),
          m_handshakeDone(false), m_transportEnd(false), m_end(false), m_failed(false) {
        std::string const name = utf8Of(host);
        // Throws before anything was allocated, so there is nothing to free yet.
        if (name.empty() || !in || !out) fail(String("no host"));
        SSL_CTX* context = sharedContext();
        SSL* ssl = context ? SSL_new(context) : nullptr;
        // SSL_new took its own reference to the context, so the one from sharedContext is given
        // back here, whether or not SSL_new succeeded.
        if (context) SSL_CTX_free(context);
        BIO* fromNetwork = BIO_new(BIO_s_mem());
        BIO* toNetwork = BIO_new(BIO_s_mem());
        // The buffers belong to no SSL object yet and must be freed one by one; BIO_free accepts
        // null.
        if (!ssl || !fromNetwork || !toNetwork) {
            BIO_free(fromNetwork);
            BIO_free(toNetwork);
            if (ssl) SSL_free(ssl);
            fail(String("no TLS context"));
        }
        // From here the SSL object owns both buffers, and SSL_free alone releases all three.
        SSL_set_bio(ssl, fromNetwork, toNetwork);
        // A wildcard must fill a whole label: "*.example.com" can match, "www*.example.com"
        // cannot.
        SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        bool named;
        // An address is compared with the certificate's IP entries and is not sent as server name,
        // since that extension carries only DNS names.
        if (isAddressLiteral(name)) {
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.c_str()) == 1;
        } else {
            // Two separate steps: the first tells the server which host is wanted, the second
            // makes verification compare the certificate with that name. Verifying the chain alone
            // would accept a valid certificate of another host.
            named = SSL_set_tlsext_host_name(ssl, name.c_str()) == 1 && SSL_set1_host(ssl, name.c_str()) == 1;
        }
        if (!named) {
            SSL_free(ssl);
            fail(String("the host name cannot be checked"));
        }
        // Only chooses the client's role; no bytes move until handshakeLocked runs.
        SSL_set_connect_state(ssl);
        // The members are set last because a throwing constructor runs no destructor. Until this
        // point the locals are freed by hand, and fail finds m_ssl null and tries no flush.
        m_ssl = ssl;
        m_network = fromNetwork;
        m_toNetwork = toNetwork;
    }

    ~CSession() override {
        if (m_ssl) SSL_free(m_ssl);
    }

    CSession(CSession const&) = delete;
    CSession& operator=(CSession const&) = delete;

    bool handshake(bool blocking) {
        std::lock_guard<std::mutex> guard(m_lock);
        return handshakeLocked(blocking);
    }

    // The bytes decrypted; 0 at the end, or without waiting when none are ready.
    int read(void* buffer, int count, bool blocking) {
        // Reads and writes use the same SSL object, which two threads must not use at once.
        std::lock_guard<std::mutex> guard(m_lock);
        if (count <= 0 || !handshakeLocked(blocking) || m_end) return 0;
        for (;;) {
            // Sends what is still waiting, since the peer may need it before it answers. A partial
            // flush does not stop the read.
            flush(blocking);
            // SSL_get_error also looks at this thread's error queue, so an old entry would distort
            // its verdict.
            ERR_clear_error();
            size_t got = 0;
            int const result = SSL_read_ex(m_ssl, buffer, static_cast<size_t>(count), &got);
            // May be fewer bytes than asked for; readLax in the stream loops until it has them
            // all.
            if (result == 1) return static_cast<int>(got);
            int const error = SSL_get_error(m_ssl, result);
            if (error == SSL_ERROR_ZERO_RETURN) {
                m_end = true;
                return 0;
            }
            if (error == SSL_ERROR_WANT_READ) {
                // The transport has ended and OpenSSL still wants bytes, so another round could
                // never make progress.
                if (m_transportEnd) {
                    m_end = true;
                    return 0;
                }
                // Without waiting, 0 is returned here with m_end still false; that is how a caller
                // tells "nothing yet" from the end.
                if (!fill(blocking)) return 0;
                continue;
            }
            if (error == SSL_ERROR_WANT_WRITE) {
                if (!flush(blocking)) return 0;
                continue;
            }
            fail(reasonOf(error));
        }
    }

    // The bytes taken: all of them, or none while the handshake or earlier
    // output is not through (non-blocking).
    int write(void const* data, int count, bool blocking) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (count <= 0 || !handshakeLocked(blocking)) return 0;
        // The limit is tested before encrypting, not after. With 65,000 bytes waiting the data is
        // still taken whole and the backlog may pass 65,536; the next non-blocking write is then
        // refused until enough has gone out.
        if (!blocking && !flush(false) && m_outgoing.size() >= MaxPendingOutput) return 0;
        ERR_clear_error();
        size_t written = 0;
        // The memory buffer grows as needed and partial writes are not enabled, so success means
        // that all bytes were taken.
        int const result = SSL_write_ex(m_ssl, data, static_cast<size_t>(count), &written);
        if (result != 1) fail(reasonOf(SSL_get_error(m_ssl, result)));
        // What the transport does not accept now stays in m_outgoing and goes out with a later
        // flush, though the bytes already count as written.
        flush(blocking);
        return static_cast<int>(written);
    }

    void flushOutput() {
        std::lock_guard<std::mutex> guard(m_lock);
        // Does not start a handshake; before one is done there is no application data to send.
        if (m_handshakeDone) flush(true);
    }

    bool isEnd() const { return m_end; }

    // Wakes a transfer that waits for the transport.
    void closeIn() { m_transportIn->close(); }

    // The closing alert goes out when no transfer runs; then the transport's
    // sending side closes.
    void closeOut() {
        // Only tries the lock: waiting for it could block behind a transfer that itself waits for
        // the transport to be closed.
        std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
        if (guard.owns_lock() && m_handshakeDone && !m_failed) {
            try {
                ERR_clear_error();
                // Queues the closing alert without waiting for the peer's; the non-blocking flush
                // then sends what it can.
                SSL_shutdown(m_ssl);
                flush(false);
            } catch (...) {
                // The peer may have gone; the alert is a courtesy.
            }
        }
        if (guard.owns_lock()) guard.unlock();
        // Reached with or without the lock, so the transport's output is closed even when the
        // alert had to be left out.
        m_transportOut->close();
    }

    String getHost() const { return m_host; }

private:
    // The caller must hold m_lock. False means that a non-blocking handshake has to be continued
    // by a later call; OpenSSL keeps its progress.
    bool handshakeLocked(bool blocking) {
        // A failure is final: later calls with something to transfer raise the same text again.
        if (m_failed) throw CTLSError(m_failure, m_host);
        if (m_handshakeDone) return true;
        for (;;) {
            ERR_clear_error();
            int const result = SSL_do_handshake(m_ssl);
            if (result == 1) {
                m_handshakeDone = true;
                // The client's last handshake message may still be in the buffer. If not all of it
                // goes now, later flushes send the rest ahead of any data.
                flush(blocking);
                return true;
            }
            int const error = SSL_get_error(m_ssl, result);
            if (error == SSL_ERROR_WANT_READ) {
                // The hello must be out before an answer can come.
                if (!flush(blocking)) return false;
                // An end of the transport is an error here, while in read it counts as the end of
                // the data.
                if (m_transportEnd) fail(String("the server closed the connection"));
                if (!fill(blocking)) return false;
                continue;
            }
            if (error == SSL_ERROR_WANT_WRITE) {
                if (!flush(blocking)) return false;
                continue;
            }
            fail(reasonOf(error));
        }
    }

    // Ciphertext from the transport into OpenSSL; true when bytes or the
    // transport's end came.
    bool fill(bool blocking) {
        unsigned char buffer[TransferChunk];
        int got;
        if (blocking) {
            // Waits for a single byte and then takes whatever else is there. For an answer of 100
            // bytes that is 1 and then up to 99; waiting for a full buffer of 16,384 could hang,
            // as the peer may send nothing more.
            got = m_transportIn->readLax(buffer, 1);
            if (got == 1) {
                int const more = m_transportIn->readAvailable(buffer + 1, TransferChunk - 1);
                if (more > 0) got += more;
            }
        } else {
            got = m_transportIn->readAvailable(buffer, TransferChunk);
        }
        if (got > 0) {
            BIO_write(m_network, buffer, got);
            return true;
        }
        // No bytes and no end: nothing has arrived yet, so OpenSSL need not be asked again.
        if (!m_transportIn->isEndOfStream()) return false;
        m_transportEnd = true;
        // An empty memory buffer normally reports "try again"; with 0 it reports the end, so
        // OpenSSL stops asking for more.
        BIO_set_mem_eof_return(m_network, 0);
        return true;
    }

    // OpenSSL's output to the transport; true when all of it went.
    bool flush(bool blocking) {
        // New output is first appended to m_outgoing, behind any older remainder, because the
        // ciphertext must reach the peer in the order it was made.
        char buffer[TransferChunk];
        int got;
        while ((got = BIO_read(m_toNetwork, buffer, TransferChunk)) > 0) m_outgoing.append(buffer, static_cast<size_t>(got));
        if (m_outgoing.empty()) return true;
        if (blocking) {
            m_transportOut->write(m_outgoing.data(), static_cast<int>(m_outgoing.size()));
            m_outgoing.clear();
            return true;
        }
        int const sent = m_transportOut->writeNoBlock(m_outgoing.data(), static_cast<int>(m_outgoing.size()));
        // If 20,000 of 30,000 bytes were accepted, the last 10,000 stay at the front for the next
        // call and the result is false.
        if (sent > 0) m_outgoing.erase(0, static_cast<size_t>(sent));
        return m_outgoing.empty();
    }

    // Looks for the most telling cause first: the certificate check, then OpenSSL's error queue,
    // then the bare error code. It also sets the flag by which fail chooses its message, so it has
    // to run before fail, as it does when called in its argument.
    String reasonOf(int error) {
        long const verified = m_ssl ? SSL_get_verify_result(m_ssl) : X509_V_OK;
        if (verified != X509_V_OK) {
            m_certificateRejected = true;
            return String(X509_verify_cert_error_string(verified));
        }
        unsigned long const code = ERR_peek_last_error();
        if (code != 0) {
            char text[256];
            ERR_error_string_n(code, text, sizeof text);
            return toStringObject(text, -1);
        }
        if (error == SSL_ERROR_SYSCALL) return String("the connection ended");
        return toStringObject(("error " + std::to_string(error)).c_str(), -1);
    }

    // Records the failure, sends what OpenSSL has to say about it when it can,
    // and raises the error naming the host.
    [[noreturn]] void fail(String const& reason) {
        String text = m_certificateRejected
                          ? localized("zuvo.net.CTLSConnection.CertificateRejected",
                                      L"The certificate of '%HOST%' was not accepted: %REASON%")
                          : localized("zuvo.net.CTLSConnection.HandshakeFailed",
                                      L"No secure connection to '%HOST%': %REASON%");
        // The host goes in before the reason, so a "%HOST%" inside the reason text is left as it
        // is.
        text = text.cloneReplace(String("%HOST%"), m_host);
        text = text.cloneReplace(String("%REASON%"), reason);
        m_failure = text;
        // Set before the error is raised, so that handshakeLocked refuses later transfers and
        // closeOut sends no closing alert.
        m_failed = true;
        // Null while the constructor is still running; then no alert can exist.
        if (m_ssl) {
            try {
                flush(false);
            } catch (...) {
                // The alert is a courtesy.
            }
        }
        throw CTLSError(text, m_host);
    }

    // Guards the TLS state and the output backlog. The transport's streams are closed without it.
    std::mutex m_lock;
    SSL* m_ssl;
    // Owned by the SSL object.
    BIO* m_network;
    BIO* m_toNetwork = nullptr;
    P<IInStream> m_transportIn;
    P<IOutStream> m_transportOut;
    String m_host;
    // Ciphertext already taken from OpenSSL but not yet accepted by the transport, oldest first.
    std::string m_outgoing;
    bool m_handshakeDone;
    bool m_transportEnd;
    // Atomic because isEnd reads it without the lock.
    std::atomic<bool> m_end;
    bool m_failed;
    bool m_certificateRejected = false;
    String m_failure;
};

// ---------------------------------------------------------------- streams

namespace {

// The decrypted side for reading. It keeps only the closed flag and the position; the data and the
// end of data come from the session.
class CTLSInStream : public CObject, public virtual IInStream {
public:
    explicit CTLSInStream(CTLSConnection::CSession* session) : m_session(session), m_closed(false), m_position(0) {}

    int read(void* buffer, int count) override {
        // Bytes read before the end are used up even when this throws. A negative count reads
        // nothing: total 0 is not below it, so no error arises and 0 is returned.
        if (readLax(buffer, count) < count) throw CEndOfStreamError();
        return count < 0 ? 0 : count;
    }
    int readLax(void* buffer, int count) override {
        checkOpen();
        unsigned char* bytes = static_cast<unsigned char*>(buffer);
        int total = 0;
        while (total < count) {
            int const got = m_session->read(bytes + total, count - total, true);
            if (got <= 0) break;
            total += got;
            m_position += got;
        }
        return total;
    }
    int readAvailable(void* buffer, int count) override {
        checkOpen();
        // Returns 0 both when nothing is ready and at the end; isEndOfStream tells the two apart.
        int const got = m_session->read(buffer, count, false);
        m_position += got;
        return got;
    }
    int skip(int count) override {
        if (skipLax(count) < count) throw CEndOfStreamError();
        return count < 0 ? 0 : count;
    }
    int skipLax(int count) override {
        return skipWith(count, [this](void* buffer, int chunk) { return readLax(buffer, chunk); });
    }
    int skipAvailable(int count) override {
        return skipWith(count, [this](void* buffer, int chunk) { return readAvailable(buffer, chunk); });
    }
    // Becomes true only once a read has met the end, not as soon as the last byte was delivered.
    bool isEndOfStream() const override { return m_session->isEnd(); }
    long long getPosition() const override { return m_position; }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return m_closed; }
    void close() override {
        // The exchange lets only the first of several closes, even from different threads, reach
        // the session.
        if (m_closed.exchange(true)) return;
        m_session->closeIn();
    }
    PCT<IURI> getURI() const override { return nullptr; }

private:
    void checkOpen() const {
        if (m_closed) throw CStreamClosedError();
    }
    // Reads into a scratch buffer and discards it: skipping 2,500 bytes takes chunks of 1,024,
    // 1,024 and 452. A short chunk ends the loop, which means the end for skipLax and nothing more
    // ready for skipAvailable.
    template <class Read> int skipWith(int count, Read read) {
        checkOpen();
        unsigned char buffer[1024];
        int total = 0;
        while (total < count) {
            int const chunk = count - total < 1024 ? count - total : 1024;
            int const got = read(buffer, chunk);
            total += got;
            if (got < chunk) break;
        }
        return total;
    }

    P<CTLSConnection::CSession> m_session;
    std::atomic<bool> m_closed;
    long long m_position;
};

class CTLSOutStream : public CObject, public virtual IOutStream {
public:
    explicit CTLSOutStream(CTLSConnection::CSession* session) : m_session(session), m_closed(false), m_position(0) {}

    void write(void const* data, int count) override {
        checkOpen();
        if (count <= 0) return;
        // The result can be ignored: a blocking write takes everything or throws.
        m_session->write(data, count, true);
        m_position += count;
    }
    int writeNoBlock(void const* data, int count) override {
        checkOpen();
        // Either all of count or 0; after 0 the caller has to offer the same bytes again.
        int const taken = m_session->write(data, count, false);
        m_position += taken;
        return taken;
    }
    void flushWrite() override {
        checkOpen();
        m_session->flushOutput();
    }
    long long getPosition() const override { return m_position; }
    long long getLength() const override { return -1; }
    bool isClosed() const override { return m_closed; }
    void close() override {
        if (m_closed.exchange(true)) return;
        m_session->closeOut();
    }
    PCT<IURI> getURI() const override { return nullptr; }

private:
    void checkOpen() const {
        if (m_closed) throw CStreamClosedError();
    }

    P<CTLSConnection::CSession> m_session;
    std::atomic<bool> m_closed;
    long long m_position;
};

} // namespace

// ---------------------------------------------------------------- connection

CTLSConnection::CTLSConnection(IConnection* transport, String const& host) : m_transport(transport) {
    if (!transport) throw CInvalidArgError(String("transport"), String("CTLSConnection"), nullptr, nullptr);
    P<IInStream> in = transport->getInStream();
    P<IOutStream> out = transport->getOutStream();
    // A transport that hands out a null stream makes this constructor throw a CTLSError.
    m_session = newObj<CSession>(in.get(), out.get(), host);
    m_inStream = newObj<CTLSInStream>(m_session.get());
    m_outStream = newObj<CTLSOutStream>(m_session.get());
}

CTLSConnection::~CTLSConnection() {}

bool CTLSConnection::isConnected() const {
    // Closing one direction is not enough: the connection counts as connected until both streams
    // are closed or the transport is down.
    return m_transport->isConnected() && !(m_inStream->isClosed() && m_outStream->isClosed());
}

void CTLSConnection::waitConnected() const {
    m_transport->waitConnected();
    // With one direction closed a handshake could not finish, so none is begun.
    if (m_inStream->isClosed() || m_outStream->isClosed()) return;
    m_session->handshake(true);
}

PT<IInStream> CTLSConnection::getInStream() {
    // Later callers get null, while a stream handed out earlier throws CStreamClosedError when
    // used.
    if (m_inStream->isClosed()) return nullptr;
    return PT<IInStream>(m_inStream.get());
}

PT<IOutStream> CTLSConnection::getOutStream() {
    if (m_outStream->isClosed()) return nullptr;
    return PT<IOutStream>(m_outStream.get());
}

PT<INetAddress> CTLSConnection::getLocalAddress() const {
    return m_transport->getLocalAddress();
}

PT<INetAddress> CTLSConnection::getPartnerAddress() const {
    return m_transport->getPartnerAddress();
}

void CTLSConnection::close() {
    // The input goes first: this wakes a waiting read, which may then release the lock in time for
    // closeOut to send its alert.
    m_inStream->close();
    m_outStream->close();
}

void CTLSConnection::setTimeLimit(int milliseconds) {
    // The limit lives in the transport, where the waiting happens; a transport without limits
    // ignores the call, and getTimeLimit then answers -1.
    if (ITimeLimitedConnection* limited = tryCast<ITimeLimitedConnection>(m_transport.get())) {
        limited->setTimeLimit(milliseconds);
    }
}

int CTLSConnection::getTimeLimit() const {
    if (ITimeLimitedConnection const* limited = tryCast<ITimeLimitedConnection>(m_transport.get())) {
        return limited->getTimeLimit();
    }
    return -1;
}

void CTLSConnection::setCAFileForTests(String const& path) {
    SContextCache& cache = contextCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.caFile = utf8Of(path);
    // Drops only the cache's reference, so open sessions keep their old context. The next session
    // makes a new one from the new path.
    if (cache.context) SSL_CTX_free(cache.context);
    cache.context = nullptr;
}

} // namespace net
} // namespace zuvo
