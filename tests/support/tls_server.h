// A test certificate authority and a TLS server on 127.0.0.1 that answers
// every request with one canned HTTP response. Certificates and keys are made
// with OpenSSL's API in the test (EC P-256); nothing leaves the machine.
#ifndef TESTS_SUPPORT_TLS_SERVER_H
#define TESTS_SUPPORT_TLS_SERVER_H

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tlstest {

// The kinds of server certificate the authority hands out.
enum class CertKind {
    Valid,      // for IP 127.0.0.1 and DNS localhost, signed by the authority
    Expired,    // the same names, expired yesterday
    WrongHost,  // for DNS wrong-host.invalid only
    SelfSigned  // for IP 127.0.0.1, signed by its own key
};

// A PEM certificate and its PEM private key.
struct SCertificate {
    std::string certificatePem;
    std::string keyPem;
};

// The authority's key and certificate, and its certificate written to a PEM
// file in a folder of its own (removed with the object).
class CTestCA {
public:
    CTestCA();
    ~CTestCA();
    CTestCA(CTestCA const&) = delete;
    CTestCA& operator=(CTestCA const&) = delete;

    bool ok() const { return !m_caFile.empty(); }
    // The authority's certificate as a PEM file, for the client to trust.
    std::string const& caFile() const { return m_caFile; }
    SCertificate issue(CertKind kind) const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
    std::string m_folder;
    std::string m_caFile;
};

// Serves TLS on 127.0.0.1 (a port of the system's choice) on a thread of its
// own, one connection after the other: the handshake, the request up to its
// empty line, the answer, the closing alert. Every request that arrived is
// kept. A failed handshake is counted and ends that connection.
class CTLSServer {
public:
    // answer: the whole HTTP response for a request (its bytes up to and
    // including the empty line). maxVersion: the highest TLS version the
    // server speaks (OpenSSL's TLS1_x_VERSION), 0 for any; `stall`: the server
    // accepts and then says nothing.
    CTLSServer(SCertificate const& certificate, std::function<std::string(std::string const&)> answer,
               int maxVersion = 0, bool stall = false);
    ~CTLSServer();
    CTLSServer(CTLSServer const&) = delete;
    CTLSServer& operator=(CTLSServer const&) = delete;

    int port() const { return m_port; }
    std::string url(std::string const& path) const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<std::string> requests() const;
    int failedHandshakes() const { return m_failedHandshakes; }

    // A plain HTTP response with a length.
    static std::string response(std::string const& status, std::string const& body,
                                std::string const& moreFields = std::string());

private:
    void run();
    void serve(int client);

    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
    std::function<std::string(std::string const&)> m_answer;
    bool m_stall;
    int m_listener;
    int m_port;
    std::atomic<bool> m_stop;
    std::atomic<int> m_failedHandshakes;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace tlstest

#endif
