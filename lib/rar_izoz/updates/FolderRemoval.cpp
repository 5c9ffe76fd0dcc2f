#include "rar_izoz/updates/FolderRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace rar_izoz {

namespace {

int const MaxDepth = 256;

// Empties the open folder; false when something stays.
bool removeContents(int folder, int depth) {
    if (depth > MaxDepth) return false;
    bool removed = true;
    for (std::string const& name : folderEntries(folder)) {
        if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) continue;
        if (errno != EISDIR && errno != EPERM) {
            removed = false;
            continue;
        }
        int const inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            removed = false;
            continue;
        }
        // A folder of our own that we may not change is made changeable first.
        ::fchmod(inner, 0700);
        bool const emptied = removeContents(inner, depth + 1);
        ::close(inner);
        if (!emptied || ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) removed = false;
    }
    return removed;
}

} // namespace

bool removeFolderTree(std::string const& path) {
    if (path.empty()) return false;
    int const folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return errno == ENOENT;
    bool const emptied = removeContents(folder, 0);
    ::close(folder);
    return emptied && (::rmdir(path.c_str()) == 0 || errno == ENOENT);
}

std::vector<std::string> folderEntries(int folder) {
    std::vector<std::string> names;
    int const copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string const name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace rar_izoz
