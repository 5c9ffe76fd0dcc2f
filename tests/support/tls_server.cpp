/*
 * Builds certificates in memory with OpenSSL and serves them over TLS on a loopback port from a
 * background thread. The authority signs its own root, writes it out as PEM for clients, and then
 * signs each issued certificate with the same key. A server loads one PEM pair into its context,
 * and only once it is listening does it start the thread, where run accepts clients and hands them
 * to serve one at a time. The test and that thread share the request list under a mutex, and the
 * stop flag and failure count as atomics.
 */
#include "support/temp_folder.h"
#include "support/tls_server.h"

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/http_server.h"

namespace tlstest {

namespace {

long const Day = 24 * 60 * 60;

struct SKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct SCertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, SKeyFree>;
using CertPtr = std::unique_ptr<X509, SCertFree>;

KeyPtr newKey() {
    return KeyPtr(EVP_EC_gen("P-256"));
}

// The value is in OpenSSL's configuration syntax. One that cannot be parsed adds nothing, and the
// certificate goes on without it. X509_add_ext stores a copy, so the extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, char const* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return;
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for the key, signed by the signer (the issuer's key; the
// certificate itself when there is no issuer), valid from `from` to `to`
// seconds after now.
CertPtr makeCertificate(EVP_PKEY* key, char const* commonName, char const* names, bool authority, X509* issuer,
                        EVP_PKEY* signer, long from, long to, long serial) {
    CertPtr cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, the version that may carry extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Offsets count from now and may be negative: -10 * Day to -Day gives a period that ended
    // 86400 seconds ago.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), from);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), to);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(commonName), -1, -1,
                               0);
    // The name is copied, so the CN has to be in it by now; without an issuer, subject and issuer
    // come out equal.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509* issuing = issuer ? issuer : cert.get();
    addExtension(cert.get(), issuing, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(cert.get(), issuing, NID_key_usage,
                 authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    // "hash" digests the public key set above. For the authority this also makes the identifier
    // that "keyid" copies into the certificates it issues.
    addExtension(cert.get(), issuing, NID_subject_key_identifier, "hash");
    if (issuer) addExtension(cert.get(), issuing, NID_authority_key_identifier, "keyid");
    if (names) addExtension(cert.get(), issuing, NID_subject_alt_name, names);
    if (!authority) addExtension(cert.get(), issuing, NID_ext_key_usage, "serverAuth");
    // The signature covers all fields, so it comes last: a change after it would make the
    // certificate fail verification.
    X509_sign(cert.get(), signer, EVP_sha256());
    return cert;
}

std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long const size = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so the bytes are copied before the BIO is freed.
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase: the key is written unencrypted, and the server can load it
    // without a prompt.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long const size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

bool sendAll(SSL* ssl, std::string const& data) {
    size_t done = 0;
    while (done < data.size()) {
        size_t written = 0;
        if (SSL_write_ex(ssl, data.data() + done, data.size() - done, &written) != 1) return false;
        done += written;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- authority

struct CTestCA::SImpl {
    KeyPtr key;
    CertPtr cert;
    // Changed by the const issue(). The authority itself has serial 1, and the increment comes
    // before use, so the first issued certificate gets 3.
    mutable long serial = 2;
};

// A failure to make the key, the folder or the file leaves m_caFile empty, which is what ok()
// reports.
CTestCA::CTestCA() : m_impl(new SImpl) {
    m_impl->key = newKey();
    if (!m_impl->key) return;
    m_impl->cert = makeCertificate(m_impl->key.get(), "Test Authority", nullptr, true, nullptr, m_impl->key.get(),
                                   -Day, 30 * Day, 1);
    m_folder = testsupport::makeTempFolder("tls-ca");
    if (m_folder.empty()) return;
    std::string const file = m_folder + "/ca.pem";
    std::ofstream out(file, std::ios::binary);
    out << pemOf(m_impl->cert.get());
    // Closing flushes the stream, so a late write error still shows in the test below.
    out.close();
    if (out) m_caFile = file;
}

CTestCA::~CTestCA() {
    if (!m_folder.empty()) testsupport::removeTree(m_folder);
}

// Each call makes a fresh key and takes the next serial. When no key can be made, both PEM strings
// are empty.
SCertificate CTestCA::issue(CertKind kind) const {
    KeyPtr key = newKey();
    if (!key) return SCertificate();
    long const serial = ++m_impl->serial;
    CertPtr cert;
    switch (kind) {
    case CertKind::Valid:
        cert = makeCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, m_impl->cert.get(),
                               m_impl->key.get(), -Day, 30 * Day, serial);
        break;
    case CertKind::Expired:
        cert = makeCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, m_impl->cert.get(),
                               m_impl->key.get(), -10 * Day, -Day, serial);
        break;
    // Signer and dates are good here, so only the name check can tell it from Valid.
    case CertKind::WrongHost:
        cert = makeCertificate(key.get(), "wrong-host.invalid", "DNS:wrong-host.invalid", false, m_impl->cert.get(),
                               m_impl->key.get(), -Day, 30 * Day, serial);
        break;
    // No issuer and its own key as signer: the names match, but the chain does not lead to the
    // authority's file.
    case CertKind::SelfSigned:
        cert = makeCertificate(key.get(), "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, nullptr, key.get(), -Day,
                               30 * Day, serial);
        break;
    }
    return SCertificate{pemOf(cert.get()), pemOf(key.get())};
}

// ---------------------------------------------------------------- server

struct CTLSServer::SImpl {
    SSL_CTX* context = nullptr;
    ~SImpl() {
        if (context) SSL_CTX_free(context);
    }
};

// Any early return leaves the port at -1 and no thread running; the destructor copes with that
// state.
CTLSServer::CTLSServer(SCertificate const& certificate, std::function<std::string(std::string const&)> answer,
                       int maxVersion, bool stall)
    : m_impl(new SImpl), m_answer(std::move(answer)), m_stall(stall), m_listener(-1), m_port(-1), m_stop(false),
      m_failedHandshakes(0) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) return;
    m_impl->context = context;
    if (maxVersion != 0) {
        // Old versions need the lowest security level to be offered at all.
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_min_proto_version(context, 0);
        SSL_CTX_set_max_proto_version(context, maxVersion);
        SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
    }
    BIO* certBio = BIO_new_mem_buf(certificate.certificatePem.data(), static_cast<int>(certificate.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(certificate.keyPem.data(), static_cast<int>(certificate.keyPem.size()));
    CertPtr cert(PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr));
    KeyPtr key(PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr));
    BIO_free(certBio);
    BIO_free(keyBio);
    // The context takes its own references, so cert and key may go at the end of the constructor.
    // The key is checked against the certificate loaded just before it.
    if (!cert || !key || SSL_CTX_use_certificate(context, cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
        return;
    }

    int const listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname then reads the choice back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    // Set before the thread starts, because run() reads it without a lock. Clients connecting from
    // here on wait in the listen queue until they are accepted.
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

// The listener is closed only after the join, since run() polls it until then. An idle thread sees
// the flag within about 50 ms; one busy with a client first finishes serving it.
CTLSServer::~CTLSServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
}

std::vector<std::string> CTLSServer::requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

std::string CTLSServer::response(std::string const& status, std::string const& body, std::string const& moreFields) {
    return testsupport::http::response(status, body, moreFields);
}

void CTLSServer::run() {
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // The short timeout is what lets the loop look at m_stop while no one connects.
        if (::poll(&entry, 1, 50) <= 0) continue;
        int const client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // No wait of the server lasts longer than this.
        timeval limit{20, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // serve() leaves the descriptor open on every path; it is closed here alone.
        serve(client);
        ::close(client);
    }
}

void CTLSServer::serve(int client) {
    if (m_stall) {
        // Reads what comes and says nothing until the client goes.
        char buffer[4096];
        // Polling in short steps lets the destructor end a stalled connection whose client stays.
        // No handshake takes place, so neither requests nor failures are noted.
        while (!m_stop) {
            pollfd entry{client, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
        }
        return;
    }
    SSL* ssl = SSL_new(m_impl->context);
    if (!ssl) return;
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {
        ++m_failedHandshakes;
        // OpenSSL's error queue belongs to the thread, so entries left here could distort the
        // results of the next connection.
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string request;
    char buffer[4096];
    // Searching the whole text finds an empty line split between two reads. The size is tested
    // before each read, so a request can reach 65535 + 4096 = 69631 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        size_t got = 0;
        // A closed or timed-out connection ends the reading; what has come so far, even nothing,
        // is still recorded and answered.
        if (SSL_read_ex(ssl, buffer, sizeof buffer, &got) != 1) break;
        request.append(buffer, got);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before the answer goes out, so a client that has its response finds its request
        // in requests().
        m_requests.push_back(request);
    }
    // The answer function runs on the server's thread, so state it shares with the test needs its
    // own locking. The closing alert follows only a complete answer, and the client's own alert is
    // not awaited.
    if (sendAll(ssl, m_answer(request))) SSL_shutdown(ssl);
    ERR_clear_error();
    SSL_free(ssl);
}

} // namespace tlstest
