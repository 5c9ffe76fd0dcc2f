// Caps the size of files this process writes, for one scope: writes beyond
// fail with EFBIG, as they fail with ENOSPC on a full disk, instead of raising
// SIGXFSZ.
#ifndef TESTS_SUPPORT_FILE_SIZE_LIMIT_H
#define TESTS_SUPPORT_FILE_SIZE_LIMIT_H

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    CFileSizeLimit(CFileSizeLimit const&) = delete;
    CFileSizeLimit& operator=(CFileSizeLimit const&) = delete;

private:
    struct rlimit m_previous;
    void (*m_handler)(int);
};

} // namespace testsupport

#endif
