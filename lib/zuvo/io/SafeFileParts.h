// What the two ways of saving a file share: the file system's locks, new
// files beside the target and what they take over from it. Inside the
// library only.
#ifndef ZUVO_SAFEFILEPARTS_H
#define ZUVO_SAFEFILEPARTS_H

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "zuvo/io/SafeFile.h"

namespace zuvo {
namespace safefile {

// The extended attribute by which a file that an in-place save writes
// names that save's journal, found so under any of the file's names, in any
// folder (where the file system keeps user attributes). A new file never
// takes it over.
extern char const journalAttribute[];

// A file that no lock can vouch for counts as left behind only when it is
// older than any save takes: a day.
extern double const unlockedStaleAge;

// Whether the descriptor's file system is one of the machine's own, whose
// locks the kernel answers at once (see setLocalFileSystemForTests).
bool isLocalFileSystem(int fd);

// flock, or what a test put in its place; interrupted calls go on.
int lockFile(int fd, int operation);

// The seconds since the epoch of the file's last change of content.
double changedAt(struct stat const& info);

void splitPath(std::string const& path, std::string& folder, std::string& name);

// The full path with every link resolved, else the path as given.
std::string resolvedPath(std::string const& path);

// A new file ".NAME.XXXXXXXX.tmp" beside the target, opened with the access
// (O_WRONLY or O_RDWR), that only its owner may open, locked (flock) on the
// machine's own file systems so that no tidying removes it while it lives;
// `locked` tells whether it is. -1 with errno on failure.
int createTempFile(std::string const& target, int access, std::string& tempPath, bool& locked);

// What a new file takes over from the target it replaces.
struct STarget {
    bool exists;
    mode_t mode;
    uid_t owner;
    gid_t group;
    nlink_t links;
};

// Gives the new file the target's owner and group as far as the user may,
// its ACL and user extended attributes, and its permissions (a new file's
// when there was no target).
void keepAttributes(int fd, std::string const& target, STarget const& kept);

// Syncs the folder that holds the target, so that its names last.
void syncFolder(std::string const& target);

// Writes the target itself (the way for a target with other names, or whose
// owner or group a new file could not keep), keeping a journal of the old
// content beside it until the new is complete.
int replaceInPlace(std::string const& target, STarget const& kept, FileContentWriter const& writer);

// After the target was replaced by a new file: removes the user's journals
// that in-place saves which did not finish left beside it, unless a save
// still holds them.
void dropLeftCopy(std::string const& target);

} // namespace safefile
} // namespace zuvo

#endif
