// Turns for the tests of one X display at what the display's clients share
// (its pointer, its clipboard): one process at a time holds the lock of a
// name, for the life of the object. The lock is a name in Linux's abstract
// socket space, so it leaves no file behind and ends with its holder,
// however that ends.
#ifndef TESTS_SUPPORT_DISPLAY_LOCK_H
#define TESTS_SUPPORT_DISPLAY_LOCK_H

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

class CDisplayLock {
public:
    // Waits until the display's lock of that name is free and takes it.
    explicit CDisplayLock(char const* what) {
        char const* display = std::getenv("DISPLAY");
        std::string const name = std::string("ziri-tests-") + what + "-" + (display != nullptr ? display : "");
        sockaddr_un address;
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        // A leading zero byte: a name of the abstract space, not a file.
        size_t const length = name.size() < sizeof address.sun_path - 1 ? name.size() : sizeof address.sun_path - 1;
        std::memcpy(address.sun_path + 1, name.data(), length);
        socklen_t const size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        while (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            if (errno != EADDRINUSE) break;
            // Held by another test: looked at again until it is free.
            ::poll(nullptr, 0, 10);
        }
    }
    ~CDisplayLock() {
        if (m_socket >= 0) ::close(m_socket);
    }
    CDisplayLock(CDisplayLock const&) = delete;
    CDisplayLock& operator=(CDisplayLock const&) = delete;

private:
    int m_socket;
};

} // namespace testsupport

#endif
