// Folders of the tests in the user's temporary folder (TMPDIR, else /tmp),
// removed with everything they hold when the test is done with them.
#ifndef TESTS_SUPPORT_TEMP_FOLDER_H
#define TESTS_SUPPORT_TEMP_FOLDER_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

// The user's temporary folder: TMPDIR when set, else /tmp; no trailing "/".
inline std::string tempFolder() {
    char const* set = std::getenv("TMPDIR");
    std::string folder = set != nullptr && *set != '\0' ? set : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

namespace detail {

// A folder entered by removeTree: its name in its parent, the parent's
// identity (to check the way back up) and its subfolders still to remove.
struct STreeLevel {
    std::string name;
    dev_t parentDevice;
    ino_t parentInode;
    std::vector<std::string> folders;
};

// Opens the folder `name` below `parent` without following a link; a folder
// of the user's that denies them entry is opened after giving them its rights.
inline int openFolderAt(int parent, char const* name) {
    int const flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int folder = ::openat(parent, name, flags);
    struct stat info;
    if (folder < 0 && errno == EACCES && ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(info.st_mode) && ::fchmodat(parent, name, (info.st_mode & 07777) | S_IRWXU, 0) == 0) {
        folder = ::openat(parent, name, flags);
    }
    return folder;
}

// Unlinks everything in the open folder but its subfolders, whose names it
// returns; `clean` turns false when something stays.
inline std::vector<std::string> removeFilesIn(int folder, bool& clean) {
    std::vector<std::string> folders;
    // Write rights first, or nothing in it can go.
    struct stat info;
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmod(folder, (info.st_mode & 07777) | S_IRWXU);
    }
    int const reader = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = reader < 0 ? nullptr : ::fdopendir(reader);
    if (dir == nullptr) {
        if (reader >= 0) ::close(reader);
        clean = false;
        return folders;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string const name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            isFolder = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            folders.push_back(name);
        } else if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
            clean = false;
        }
    }
    ::closedir(dir);
    return folders;
}

} // namespace detail

// Removes the file or folder at `path` with everything below it; true when
// nothing is left. It works by descriptor (openat, unlinkat), one folder open
// at a time, so a tree nested deeper than PATH_MAX goes too; links are
// removed, never followed, and folders of the user's without write rights get
// them first.
inline bool removeTree(std::string const& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    int current = detail::openFolderAt(AT_FDCWD, path.c_str());
    if (current < 0) return false;
    bool clean = true;
    std::vector<std::string> topFolders = detail::removeFilesIn(current, clean);
    std::vector<detail::STreeLevel> below;
    for (;;) {
        std::vector<std::string>& pending = below.empty() ? topFolders : below.back().folders;
        if (!pending.empty()) {
            std::string const name = pending.back();
            pending.pop_back();
            struct stat here;
            int const next = ::fstat(current, &here) == 0 ? detail::openFolderAt(current, name.c_str()) : -1;
            if (next < 0) {
                if (::unlinkat(current, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) clean = false;
                continue;
            }
            ::close(current);
            current = next;
            below.push_back({name, here.st_dev, here.st_ino, {}});
            below.back().folders = detail::removeFilesIn(current, clean);
            continue;
        }
        if (below.empty()) break;
        // Back up to the parent, which must be the folder it came from.
        int const parent = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(current);
        current = parent;
        struct stat there;
        if (parent < 0 || ::fstat(parent, &there) != 0 || there.st_dev != below.back().parentDevice ||
            there.st_ino != below.back().parentInode) {
            if (parent >= 0) ::close(parent);
            return false;
        }
        if (::unlinkat(current, below.back().name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) clean = false;
        below.pop_back();
    }
    ::close(current);
    return ::rmdir(path.c_str()) == 0 && clean;
}

// A new folder (0700) `prefix`-XXXXXX in the temporary folder; "" when it
// cannot be made.
inline std::string makeTempFolder(std::string const& prefix) {
    std::string pattern = tempFolder() + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

// A folder made by makeTempFolder, removed with what it holds when the object
// ends in the process that made it (a forked child leaves it to its parent).
// As a function's static it serves the whole process and goes when the
// process exits.
class CTempFolder {
public:
    explicit CTempFolder(std::string const& prefix) : m_path(makeTempFolder(prefix)), m_owner(::getpid()) {}
    ~CTempFolder() {
        if (!m_path.empty() && ::getpid() == m_owner) removeTree(m_path);
    }
    CTempFolder(CTempFolder const&) = delete;
    CTempFolder& operator=(CTempFolder const&) = delete;

    // "" when the folder could not be made.
    std::string const& path() const { return m_path; }

private:
    std::string m_path;
    pid_t m_owner;
};

} // namespace testsupport

#endif
