#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace systemtest {

CScratchFolder::CScratchFolder() {
    char pattern[] = "/tmp/zuvo-system-XXXXXX";
    char* made = ::mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    m_path = made;
}

CScratchFolder::~CScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (auto const& entry : fs::recursive_directory_iterator(m_path, ignored)) {
        if (entry.is_directory(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(m_path, ignored);
}

} // namespace systemtest
