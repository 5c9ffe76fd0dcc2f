// Where an in-place save's journals are: their names beside the target,
// and the target's attributes that name its journal and tell the content
// it holds whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "zuvo/io/SafeFileParts.h"
#include "zuvo/io/SaveRecord.h"

namespace zuvo {
namespace safefile {

namespace {

// Whether the entry is "." + name + ".bak" or "." + name + "." + eight
// hexadecimal digits + ".bak".
bool isJournalNameOf(std::string const& entry, std::string const& name) {
    std::string const prefix = "." + name + ".";
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    std::string const rest = entry.substr(prefix.size());
    if (rest == "bak") return true;
    if (rest.size() != 8 + 4 || rest.compare(8, 4, ".bak") != 0) return false;
    return std::all_of(rest.begin(), rest.begin() + 8,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The names the target's journal may have, in its folder: those of each name
// there that leads to the same file (other names of a file with hard links),
// sorted; `first` is the plain name of a new one.
std::vector<std::string> journalPathsOf(std::string const& target, std::string& first) {
    std::string folder, name;
    splitPath(target, folder, name);
    std::vector<std::string> names = {name};
    std::vector<std::string> entries;
    struct stat info;
    bool const linked = ::stat(target.c_str(), &info) == 0 && info.st_nlink > 1;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string const each = entry->d_name;
            if (each.size() > 4 && each[0] == '.' && each.compare(each.size() - 4, 4, ".bak") == 0) {
                entries.push_back(each);
                continue;
            }
            // Not every file system gives the inode in the entry: each is
            // looked at.
            struct stat other;
            if (!linked || name == each ||
                ::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) != 0 ||
                other.st_dev != info.st_dev || other.st_ino != info.st_ino)
                continue;
            names.push_back(each);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    first = folder + "." + names.front() + ".bak";
    std::vector<std::string> paths;
    for (std::string const& entry : entries) {
        if (std::any_of(names.begin(), names.end(),
                        [&entry](std::string const& each) { return isJournalNameOf(entry, each); }))
            paths.push_back(folder + entry);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The journal that a value of journalAttribute names: an absolute path to a
// name of a journal's form; empty for anything else.
std::string journalNamedBy(char const* value, ssize_t size) {
    if (size <= 0 || value[0] != '/') return std::string();
    std::string const path(value, static_cast<size_t>(size));
    if (path.find('\0') != std::string::npos) return std::string();
    std::string folder, name;
    splitPath(path, folder, name);
    if (name.size() < 6 || name[0] != '.' || name.compare(name.size() - 4, 4, ".bak") != 0) return std::string();
    return path;
}

// The hint from the attribute's value as read (size, or -1 with errno).
SJournalHint hintFrom(char const* value, ssize_t size) {
    SJournalHint hint;
    if (size < 0) {
        // Too long a value names nothing; any other failure leaves it open.
        hint.attributes = errno == ENODATA || errno == ERANGE;
        return hint;
    }
    hint.named = journalNamedBy(value, size);
    return hint;
}

SJournalHint hintOf(int fd) {
    char value[4096];
    return hintFrom(value, ::fgetxattr(fd, journalAttribute, value, sizeof value));
}

} // namespace

std::vector<std::string> journalPaths(std::string const& target, bool linked, SJournalHint const& hint,
                                      std::string& first) {
    std::string folder, name;
    splitPath(target, folder, name);
    std::string const plain = folder + "." + name + ".bak";
    std::vector<std::string> paths;
    struct stat info;
    if (linked || !hint.attributes || ::lstat(plain.c_str(), &info) == 0 || errno != ENOENT) {
        paths = journalPathsOf(target, first);
    } else {
        first = plain;
    }
    if (!hint.named.empty() && std::find(paths.begin(), paths.end(), hint.named) == paths.end())
        paths.push_back(hint.named);
    return paths;
}

void nameJournal(int fd, std::string const& path) {
    if (path.empty()) {
        ::fremovexattr(fd, journalAttribute);
    } else {
        ::fsetxattr(fd, journalAttribute, path.data(), path.size(), 0);
    }
}

void forgetJournal(int fd, std::string const& path) {
    char value[4096];
    ssize_t const size = ::fgetxattr(fd, journalAttribute, value, sizeof value);
    if (size > 0 && std::string(value, static_cast<size_t>(size)) == path) ::fremovexattr(fd, journalAttribute);
}

std::vector<std::string> journalsOf(std::string const& target, int fd, std::string& first) {
    struct stat info;
    bool const linked = ::fstat(fd, &info) != 0 || info.st_nlink > 1;
    return journalPaths(target, linked, hintOf(fd), first);
}

std::string savedDigestOf(int fd) {
    char value[65];
    ssize_t const size = ::fgetxattr(fd, savedAttribute, value, sizeof value);
    std::string digest;
    if (size != 64 || !bytesOf(std::string(value, 64), digest)) return std::string();
    return digest;
}

void markSaved(int fd, std::string const& digest) {
    std::string const text = hexOf(digest);
    ::fsetxattr(fd, savedAttribute, text.data(), text.size(), 0);
}

SJournalHint journalHintOf(std::string const& target) {
    struct stat info;
    // No file: nothing names a journal.
    if (::stat(target.c_str(), &info) != 0) return SJournalHint();
    char value[4096];
    ssize_t const size = ::getxattr(target.c_str(), journalAttribute, value, sizeof value);
    if (size < 0 && errno == ENOENT) return SJournalHint();
    SJournalHint hint = hintFrom(value, size);
    hint.inode = static_cast<unsigned long long>(info.st_ino);
    return hint;
}

} // namespace safefile
} // namespace zuvo
