// Helpers of the socket tests: loopback connections and descriptor checks.
#ifndef ZUVO_TESTS_NET_SOCKETSUPPORT_H
#define ZUVO_TESTS_NET_SOCKETSUPPORT_H

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "zuvo/net/NetTestSupport.h"
#include "zuvo/net/wx/TCPConnection.h"

namespace nettest {

inline zuvo::PT<zuvo::net::wx::CTCPConnection> connectLoopback(int port) {
    zuvo::net::CTCPAddress address(0x7F000001u, port);
    return zuvo::net::wx::CTCPConnection::createConnection(address);
}

// Polls the dock until a connection comes, at most 10 s.
inline zuvo::PT<zuvo::net::IConnection> acceptBounded(zuvo::net::IConnectionDock* dock) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        zuvo::P<zuvo::net::IConnection> connection = dock->acceptConnection();
        if (connection || std::chrono::steady_clock::now() > end) return connection;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline int portOf(zuvo::net::INetAddress const* address) {
    zuvo::net::ITCPAddress const* tcp = zuvo::tryCast<zuvo::net::ITCPAddress>(address);
    return tcp ? tcp->getPort() : -1;
}

// What the descriptor of this process refers to, or "" when it is not open.
inline std::string descriptorTarget(int descriptor) {
    char link[256];
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
    if (length <= 0) return "";
    return std::string(link, static_cast<size_t>(length));
}

// The descriptors of this process that are sockets.
inline std::set<int> socketDescriptors() {
    std::set<int> result;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (dirent* entry = ::readdir(folder)) {
            if (entry->d_name[0] == '.') continue;
            int descriptor = std::stoi(entry->d_name);
            if (descriptorTarget(descriptor).rfind("socket:", 0) == 0) result.insert(descriptor);
        }
        ::closedir(folder);
    }
    return result;
}

// A loopback connection with the number of its descriptor, found by its local
// port among the sockets of this process.
struct SOwnConnection {
    int descriptor;
    zuvo::P<zuvo::net::wx::CTCPConnection> connection;
};

inline SOwnConnection connectOwn(int port) {
    SOwnConnection result{-1, connectLoopback(port)};
    int localPort = portOf(result.connection->getLocalAddress());
    for (int descriptor : socketDescriptors()) {
        sockaddr_in local;
        socklen_t length = sizeof local;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
        if (local.sin_family == AF_INET && static_cast<int>(ntohs(local.sin_port)) == localPort) {
            result.descriptor = descriptor;
        }
    }
    return result;
}

} // namespace nettest

#endif
