// A file system in user space over a folder, as a network file system
// behaves to its clients: every call passes to the folder, but its lock
// service answers late ("slow": after ten seconds) or not at all ("nolck":
// ENOLCK). Each lock request is written to a log file. For the superuser,
// with "users" every user may use it, the kernel checks the permissions, and
// each call acts on the folder as its caller (new files are the caller's);
// with "owner" every user may use it as the file system's own user, which
// checks and owns what they make (a share mounted for one account).
//   lockfs BACKING MOUNTPOINT slow|nolck LOG [users|owner]
// Runs in the foreground until the mount point is unmounted.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::string g_backing;
std::string g_mode;
std::string g_log;
std::mutex g_logMutex;
bool g_users = false;
bool g_owner = false;

// With "users", the calling thread acts on the folder as the caller (the
// file system's own user and group of the thread; other threads keep theirs).
void actAsCaller() {
    if (!g_users) return;
    fuse_context const* context = fuse_get_context();
    setfsgid(context->gid);
    setfsuid(context->uid);
}

std::string full(char const* path) {
    return g_backing + path;
}

int result(int value) {
    return value < 0 ? -errno : value;
}

int fsGetattr(char const* path, struct stat* info, fuse_file_info* file) {
    actAsCaller();
    if (file != nullptr) return result(fstat(static_cast<int>(file->fh), info));
    return result(lstat(full(path).c_str(), info));
}

int fsAccess(char const* path, int mode) {
    actAsCaller();
    return result(access(full(path).c_str(), mode));
}

int fsReaddir(char const* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    actAsCaller();
    DIR* dir = opendir(full(path).c_str());
    if (dir == nullptr) return -errno;
    while (dirent* entry = readdir(dir)) fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    closedir(dir);
    return 0;
}

int fsMkdir(char const* path, mode_t mode) {
    actAsCaller();
    return result(mkdir(full(path).c_str(), mode));
}

int fsRmdir(char const* path) {
    actAsCaller();
    return result(rmdir(full(path).c_str()));
}

int fsUnlink(char const* path) {
    actAsCaller();
    return result(unlink(full(path).c_str()));
}

int fsLink(char const* from, char const* to) {
    actAsCaller();
    return result(link(full(from).c_str(), full(to).c_str()));
}

int fsRename(char const* from, char const* to, unsigned int flags) {
    actAsCaller();
    if (flags != 0) return -EINVAL;
    return result(rename(full(from).c_str(), full(to).c_str()));
}

int fsChmod(char const* path, mode_t mode, fuse_file_info* file) {
    actAsCaller();
    if (file != nullptr) return result(fchmod(static_cast<int>(file->fh), mode));
    return result(chmod(full(path).c_str(), mode));
}

int fsChown(char const* path, uid_t uid, gid_t gid, fuse_file_info* file) {
    actAsCaller();
    if (file != nullptr) return result(fchown(static_cast<int>(file->fh), uid, gid));
    return result(lchown(full(path).c_str(), uid, gid));
}

int fsTruncate(char const* path, off_t size, fuse_file_info* file) {
    actAsCaller();
    if (file != nullptr) return result(ftruncate(static_cast<int>(file->fh), size));
    return result(truncate(full(path).c_str(), size));
}

int fsUtimens(char const* path, timespec const times[2], fuse_file_info* file) {
    actAsCaller();
    if (file != nullptr) return result(futimens(static_cast<int>(file->fh), times));
    return result(utimensat(AT_FDCWD, full(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int fsCreate(char const* path, mode_t mode, fuse_file_info* file) {
    actAsCaller();
    int const fd = open(full(path).c_str(), file->flags, mode);
    if (fd < 0) return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int fsOpen(char const* path, fuse_file_info* file) {
    actAsCaller();
    int const fd = open(full(path).c_str(), file->flags);
    if (fd < 0) return -errno;
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int fsRead(char const*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    actAsCaller();
    return result(static_cast<int>(pread(static_cast<int>(file->fh), buffer, size, offset)));
}

int fsWrite(char const*, char const* buffer, size_t size, off_t offset, fuse_file_info* file) {
    actAsCaller();
    return result(static_cast<int>(pwrite(static_cast<int>(file->fh), buffer, size, offset)));
}

int fsStatfs(char const* path, struct statvfs* info) {
    actAsCaller();
    return result(statvfs(full(path).c_str(), info));
}

int fsRelease(char const*, fuse_file_info* file) {
    actAsCaller();
    close(static_cast<int>(file->fh));
    return 0;
}

int fsFsync(char const*, int, fuse_file_info* file) {
    actAsCaller();
    return result(fsync(static_cast<int>(file->fh)));
}

int fsSetxattr(char const* path, char const* name, char const* value, size_t size, int flags) {
    actAsCaller();
    return result(lsetxattr(full(path).c_str(), name, value, size, flags));
}

int fsGetxattr(char const* path, char const* name, char* value, size_t size) {
    actAsCaller();
    return result(static_cast<int>(lgetxattr(full(path).c_str(), name, value, size)));
}

int fsListxattr(char const* path, char* list, size_t size) {
    actAsCaller();
    return result(static_cast<int>(llistxattr(full(path).c_str(), list, size)));
}

int fsRemovexattr(char const* path, char const* name) {
    actAsCaller();
    return result(lremovexattr(full(path).c_str(), name));
}

int fsFlock(char const* path, fuse_file_info*, int operation) {
    actAsCaller();
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        if (FILE* log = std::fopen(g_log.c_str(), "ae")) {
            std::fprintf(log, "flock %s %d\n", path, operation);
            std::fclose(log);
        }
    }
    if (g_mode == "nolck") return -ENOLCK;
    sleep(10);
    return 0;
}

void* fsInit(fuse_conn_info*, fuse_config* config) {
    // No caching: every call reaches the folder, as on a network file system.
    config->use_ino = 1;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->direct_io = 1;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && !(argc == 6 && (std::strcmp(argv[5], "users") == 0 || std::strcmp(argv[5], "owner") == 0))) {
        std::fprintf(stderr, "usage: lockfs BACKING MOUNTPOINT slow|nolck LOG [users|owner]\n");
        return 2;
    }
    g_backing = argv[1];
    g_mode = argv[3];
    g_log = argv[4];
    g_users = argc == 6 && std::strcmp(argv[5], "users") == 0;
    g_owner = argc == 6 && !g_users;
    fuse_operations operations{};
    operations.init = fsInit;
    operations.getattr = fsGetattr;
    operations.access = fsAccess;
    operations.readdir = fsReaddir;
    operations.mkdir = fsMkdir;
    operations.rmdir = fsRmdir;
    operations.unlink = fsUnlink;
    operations.link = fsLink;
    operations.rename = fsRename;
    operations.chmod = fsChmod;
    operations.chown = fsChown;
    operations.truncate = fsTruncate;
    operations.utimens = fsUtimens;
    operations.create = fsCreate;
    operations.open = fsOpen;
    operations.read = fsRead;
    operations.write = fsWrite;
    operations.statfs = fsStatfs;
    operations.release = fsRelease;
    operations.fsync = fsFsync;
    operations.setxattr = fsSetxattr;
    operations.getxattr = fsGetxattr;
    operations.listxattr = fsListxattr;
    operations.removexattr = fsRemovexattr;
    operations.flock = fsFlock;
    char program[] = "lockfs";
    char foreground[] = "-f";
    char option[] = "-o";
    char shared[] = "allow_other,default_permissions";
    char others[] = "allow_other";
    char* arguments[] = {program, argv[2], foreground, option, g_users ? shared : others, nullptr};
    return fuse_main(g_users || g_owner ? 5 : 3, arguments, &operations, nullptr);
}
