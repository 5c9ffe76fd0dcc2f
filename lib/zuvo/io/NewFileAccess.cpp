// Whether a new file of the saving user may take the place of a file that
// others have a share in: where no lock keeps saves apart, a file is only
// ever replaced whole, and the new file must leave everyone the access they
// had.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "zuvo/io/SafeFileParts.h"

namespace zuvo {
namespace safefile {

namespace {

char const aclAttribute[] = "system.posix_acl_access";

// The ACL's entries as the kernel keeps them in the attribute: a version
// (2), then tag, permissions and id of each, little-endian.
struct SAclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};

uint16_t const aclUserObj = 0x01, aclUser = 0x02, aclGroupObj = 0x04, aclGroup = 0x08, aclMask = 0x10,
               aclOther = 0x20;

// The attribute's value; false when there is none (or it cannot be read).
bool readAcl(std::string const& path, int fd, std::string& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t const size =
            fd >= 0 ? ::fgetxattr(fd, aclAttribute, nullptr, 0) : ::getxattr(path.c_str(), aclAttribute, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        ssize_t const read = fd >= 0 ? ::fgetxattr(fd, aclAttribute, &value[0], value.size())
                                     : ::getxattr(path.c_str(), aclAttribute, &value[0], value.size());
        if (read >= 0) {
            value.resize(static_cast<size_t>(read));
            return true;
        }
        // Grown in the meantime: ask again.
        if (errno != ERANGE) return false;
    }
    return false;
}

uint32_t littleEndian(std::string const& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// False for a value of another form.
bool parseAcl(std::string const& value, std::vector<SAclEntry>& entries) {
    if (value.size() < 4 || (value.size() - 4) % 8 != 0 || littleEndian(value, 0, 4) != 2) return false;
    for (size_t at = 4; at < value.size(); at += 8) {
        entries.push_back({static_cast<uint16_t>(littleEndian(value, at, 2)),
                           static_cast<uint16_t>(littleEndian(value, at + 2, 2)), littleEndian(value, at + 4, 4)});
    }
    return true;
}

// The groups of the user, as the user database tells them; empty when it
// knows no such user.
std::vector<gid_t> groupsOf(uid_t user) {
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    std::vector<gid_t> groups(64);
    for (int attempt = 0; attempt < 4; ++attempt) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            return groups;
        }
        if (count <= static_cast<int>(groups.size()) || count > 65536) break;
        groups.resize(static_cast<size_t>(count));
    }
    return {entry.pw_gid};
}

// Whether the user database knows both the user and the group by their
// ids, so that the groups it lists for the user tell whether the user is in
// that group.
bool databaseKnows(uid_t user, gid_t group) {
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
    struct group groupEntry;
    struct group* groupFound = nullptr;
    return ::getgrgid_r(group, &groupEntry, buffer.data(), buffer.size(), &groupFound) == 0 && groupFound != nullptr;
}

// Whether the target's folder shows its owner a member of the target's
// group: the folder has that group, is not the owner's, has no ACL, and only
// its group may write it beside its owner, so the owner could make the file
// there only as a member.
bool folderShowsMember(std::string const& target, STarget const& kept) {
    std::string folder, name;
    splitPath(target, folder, name);
    if (folder.empty()) folder = ".";
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) return false;
    std::string acl;
    return info.st_gid == kept.group && info.st_uid != kept.owner && (info.st_mode & S_IWGRP) != 0 &&
           (info.st_mode & S_IWOTH) == 0 && !readAcl(folder, -1, acl);
}

// Whether the former owner keeps, once the file is another's (the same
// group, permissions and ACL), the access the owner's permissions gave.
// Where the user database does not know the owner or the file's group (ids
// of a share's server), the owner counts as in that group where the folder
// shows it.
bool ownerKeepsAccess(std::string const& target, STarget const& kept) {
    unsigned const wanted = (kept.mode >> 6) & 7;
    auto grants = [wanted](unsigned permissions) { return (permissions & wanted) == wanted; };
    std::vector<gid_t> groups = groupsOf(kept.owner);
    if (std::find(groups.begin(), groups.end(), kept.group) == groups.end() &&
        !databaseKnows(kept.owner, kept.group) && folderShowsMember(target, kept))
        groups.push_back(kept.group);
    auto isMember = [&groups](gid_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
    std::string value;
    std::vector<SAclEntry> entries;
    if (!readAcl(target, -1, value)) {
        // The group's permissions when the owner is in it, else the others'.
        return grants(isMember(kept.group) ? (kept.mode >> 3) & 7 : kept.mode & 7);
    }
    if (!parseAcl(value, entries)) return false;
    unsigned mask = 7;
    for (SAclEntry const& entry : entries)
        if (entry.tag == aclMask) mask = entry.permissions;
    // As the kernel checks: a named entry of the user, else the group entries
    // the user matches (one of them must grant it), else the others' entry.
    for (SAclEntry const& entry : entries)
        if (entry.tag == aclUser && entry.id == kept.owner) return grants(entry.permissions & mask);
    bool matched = false;
    for (SAclEntry const& entry : entries) {
        bool const matches = (entry.tag == aclGroupObj && isMember(kept.group)) ||
                             (entry.tag == aclGroup && isMember(static_cast<gid_t>(entry.id)));
        if (!matches) continue;
        if (grants(entry.permissions & mask)) return true;
        matched = true;
    }
    if (matched) return false;
    for (SAclEntry const& entry : entries)
        if (entry.tag == aclOther) return grants(entry.permissions);
    return false;
}

// The owner and group that a new file of this user gets beside the target:
// a share may give every new file one owner (one mounted for one account, or
// whose server maps its users to one); 0 or the errno, the user's own then.
int newFileOwner(std::string const& target, uid_t& owner, gid_t& group) {
    owner = ::geteuid();
    group = ::getegid();
    std::string path;
    bool locked = false;
    int const fd = createTempFile(target, O_WRONLY, path, locked);
    if (fd < 0) return errno != 0 ? errno : EIO;
    struct stat info;
    int const error = ::fstat(fd, &info) == 0 ? 0 : errno;
    saveStep("probed");
    // Closed first: a share keeps a file removed while open under a name of
    // its own until it is closed.
    ::close(fd);
    ::unlink(path.c_str());
    if (error == 0) {
        owner = info.st_uid;
        group = info.st_gid;
    }
    return error;
}

// Whether the folder lets only a file's owner (or its own) replace the file.
bool onlyOwnersReplace(std::string const& target, STarget const& kept) {
    std::string folder, name;
    splitPath(target, folder, name);
    struct stat info;
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return true;
    return (info.st_mode & S_ISVTX) != 0 && kept.owner != ::geteuid() && info.st_uid != ::geteuid();
}

// The reason of the thread's last refusal (lastSaveRefusal).
thread_local SSaveRefusal t_lastRefusal;

// ENOLCK, with the reason kept for lastSaveRefusal.
int refusedFor(SSaveRefusal::EReason reason, unsigned long long id) {
    t_lastRefusal.reason = reason;
    t_lastRefusal.id = id;
    return ENOLCK;
}

} // namespace

int newFileRefusal(std::string const& target, STarget const& kept) {
    t_lastRefusal = SSaveRefusal();
    if (!kept.exists) return 0;
    // The superuser's new file keeps owner and group.
    if (::geteuid() == 0) return 0;
    if (onlyOwnersReplace(target, kept)) return refusedFor(SSaveRefusal::OnlyOwnerReplaces, kept.owner);
    uid_t owner = 0;
    gid_t group = 0;
    // No new file can be made there: that fails the save unless this does.
    int const made = newFileOwner(target, owner, group);
    // The group's members would lose what they have beyond the others.
    unsigned const groupMay = (kept.mode >> 3) & 7, othersMay = kept.mode & 7;
    if (group != kept.group && !isMemberOf(kept.group) && (groupMay & ~othersMay) != 0)
        return refusedFor(SSaveRefusal::GroupWouldLose, kept.group);
    if (owner != kept.owner && !ownerKeepsAccess(target, kept))
        return refusedFor(SSaveRefusal::OwnerWouldLose, kept.owner);
    return made;
}

int checkNewFileKept(int fd, std::string const& target, STarget const& kept) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return errno;
    if ((info.st_mode & 0777) != (kept.mode & 0777)) return refusedFor(SSaveRefusal::AccessNotTaken, 0);
    // Another group only where the target's gave nothing beyond the others.
    unsigned const groupMay = (kept.mode >> 3) & 7, othersMay = kept.mode & 7;
    if (info.st_gid != kept.group && (isMemberOf(kept.group) || ::geteuid() == 0 || (groupMay & ~othersMay) != 0))
        return refusedFor(SSaveRefusal::GroupNotTaken, kept.group);
    std::string wanted, made;
    if (readAcl(target, -1, wanted) && (!readAcl(std::string(), fd, made) || made != wanted))
        return refusedFor(SSaveRefusal::AccessNotTaken, 0);
    return 0;
}

} // namespace safefile

SSaveRefusal lastSaveRefusal() {
    return safefile::t_lastRefusal;
}

} // namespace zuvo
