#include "zuvo/net/wx/TCPConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "zuvo/core/Errors.h"
#include "zuvo/core/SysError.h"

namespace zuvo {
namespace net {
namespace wx {

namespace {

// A port outside 0..65535 (such as -1 for none) is refused.
sockaddr_in socketAddressOf(ITCPAddress const& address, char const* method) {
    if (address.getPort() < 0 || address.getPort() > 65535) {
        throw CInvalidArgError(String("address"), String(method), &address, &typeid(address));
    }
    sockaddr_in result;
    std::memset(&result, 0, sizeof result);
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<uint16_t>(address.getPort()));
    result.sin_addr.s_addr = htonl(address.getIPAddress());
    return result;
}

PT<INetAddress> addressOf(sockaddr_in const& address) {
    return newObj<CTCPAddress>(ntohl(address.sin_addr.s_addr), static_cast<int>(ntohs(address.sin_port)));
}

// A new IPv4 stream socket, close-on-exec and non-blocking, in a holder that
// closes it unless let go.
int createSocket(zuvo::wx::CFile& holder) {
    int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor == -1) zuvo::wx::throwLastSysError();
    holder.file = descriptor;
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == -1) zuvo::wx::throwLastSysError();
    return descriptor;
}

} // namespace

// ---------------------------------------------------------------- connection

CTCPConnection::CTCPConnection(CSocket* socket) : CSocketConnection(socket, nil, nil) {
    if (!socket || socket->getSocket() == -1) return;
    sockaddr_in address;
    socklen_t length = sizeof address;
    std::memset(&address, 0, sizeof address);
    if (::getsockname(socket->getSocket(), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        address.sin_family == AF_INET) {
        m_localAddress = addressOf(address);
    }
    length = sizeof address;
    std::memset(&address, 0, sizeof address);
    if (::getpeername(socket->getSocket(), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        address.sin_family == AF_INET) {
        m_partnerAddress = addressOf(address);
    }
}

PT<CTCPConnection> CTCPConnection::createConnection(ITCPAddress const& address) {
    zuvo::wx::CFile holder(-1);
    int descriptor = createSocket(holder);
    sockaddr_in target = socketAddressOf(address, "createConnection");
    if (::connect(descriptor, reinterpret_cast<sockaddr const*>(&target), sizeof target) == -1) {
        // An interrupted connect goes on in the background like a pending one.
        if (errno != EINPROGRESS && errno != EINTR) zuvo::wx::throwLastSysError();
    }
    P<CSocket> socket = newObj<CSocket>(descriptor);
    holder.file = -1;
    return newObj<CTCPConnection>(socket.get());
}

// ---------------------------------------------------------------- dock

CTCPConnectionDock::CTCPConnectionDock(int descriptor) : m_descriptor(-1) {
    sockaddr_in address;
    socklen_t length = sizeof address;
    std::memset(&address, 0, sizeof address);
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == -1) {
        zuvo::wx::throwLastSysError();
    }
    m_dockAddress = addressOf(address);
    m_descriptor = descriptor;
}

CTCPConnectionDock::~CTCPConnectionDock() {
    close();
}

PT<CTCPConnectionDock> CTCPConnectionDock::createConnectionDock(ITCPAddress const& address) {
    zuvo::wx::CFile holder(-1);
    int descriptor = createSocket(holder);
    sockaddr_in local = socketAddressOf(address, "createConnectionDock");
    int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(descriptor, reinterpret_cast<sockaddr const*>(&local), sizeof local) == -1) {
        zuvo::wx::throwLastSysError();
    }
    if (::listen(descriptor, 128) == -1) zuvo::wx::throwLastSysError();
    P<CTCPConnectionDock> dock = newObj<CTCPConnectionDock>(descriptor);
    holder.file = -1;
    return dock;
}

PT<CTCPConnectionDock> CTCPConnectionDock::createConnectionDock(int port) {
    return createConnectionDock(CTCPAddress(0u, port));
}

PT<IConnection> CTCPConnectionDock::acceptConnection() {
    if (m_descriptor == -1) zuvo::wx::throwSysError(EBADF);
    int accepted;
    do {
        accepted = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    } while (accepted == -1 && errno == EINTR);
    if (accepted == -1) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return nullptr;
        zuvo::wx::throwLastSysError();
    }
    zuvo::wx::CFile holder(accepted);
    P<CSocket> socket = newObj<CSocket>(accepted);
    holder.file = -1;
    return newObj<CTCPConnection>(socket.get());
}

PT<INetAddress> CTCPConnectionDock::getDockAddress() const {
    return PT<INetAddress>(m_dockAddress);
}

void CTCPConnectionDock::close() {
    if (m_descriptor == -1) return;
    ::close(m_descriptor);
    m_descriptor = -1;
}

// ---------------------------------------------------------------- factories

PT<IConnection> CTCPConnectionFactory::tryCreateConnection(INetAddress const& address, TConstOptArg<IValueList>) {
    ITCPAddress const* tcp = tryCast<ITCPAddress>(&address);
    if (!tcp) return nullptr;
    return CTCPConnection::createConnection(*tcp);
}

PT<IConnection> CTCPConnectionFactory::createConnection(INetAddress const& address, TConstOptArg<IValueList>) {
    return CTCPConnection::createConnection(*cast<ITCPAddress>(&address));
}

PT<IConnectionDock> CTCPConnectionDockFactory::tryCreateConnectionDock(INetAddress const& address,
                                                                       TConstOptArg<IValueList>) {
    ITCPAddress const* tcp = tryCast<ITCPAddress>(&address);
    if (!tcp) return nullptr;
    return CTCPConnectionDock::createConnectionDock(*tcp);
}

PT<IConnectionDock> CTCPConnectionDockFactory::createConnectionDock(INetAddress const& address,
                                                                    TConstOptArg<IValueList>) {
    return CTCPConnectionDock::createConnectionDock(*cast<ITCPAddress>(&address));
}

} // namespace wx
} // namespace net
} // namespace zuvo
