// What the two ways of saving a file share: the file system's locks, new
// files beside the target and what they take over from it. Inside the
// library only.
#ifndef ZUVO_SAFEFILEPARTS_H
#define ZUVO_SAFEFILEPARTS_H

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "zuvo/io/SafeFile.h"

namespace zuvo {
namespace safefile {

// The extended attribute by which a file that an in-place save writes
// names that save's journal, found so under any of the file's names, in any
// folder (where the file system keeps user attributes). A new file never
// takes it over.
extern char const journalAttribute[];

// The extended attribute by which a file that an in-place save (or a
// restore) wrote whole tells that content: the hexadecimal SHA-256 of it.
// A journal whose file holds that content guards nothing any more. A new
// file never takes it over.
extern char const savedAttribute[];

// A temporary that no lock can vouch for counts as left behind only when it
// is older than any save takes: a day.
extern double const unlockedStaleAge;

// Where no lock tells, another computer's save counts as ended once neither
// its journal nor the file has changed for this long (a save takes seconds):
// seconds, on the clock of the file's own file system.
extern double const remoteQuietAge;

// Whether the descriptor's file system is one of the machine's own, whose
// locks the kernel answers at once (see setLocalFileSystemForTests).
bool isLocalFileSystem(int fd);

// flock, or what a test put in its place; interrupted calls go on.
int lockFile(int fd, int operation);

// Tells the step seam (setSaveStepForTests) of the step.
void saveStep(char const* name);

// One look of a wait for another save, on the computer `host` (empty: this
// one): the first (`waited` false) is told as the step "waiting"; false when
// the thread's CSaveWaitWatch stops the wait.
bool waitGoesOn(std::string const& host, bool& waited);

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

// 0 when the target may be replaced: it is missing, or the user may write it
// and it has a write permission at all. `kept` receives what a new file gets.
int checkReplaceable(std::string const& target, STarget& kept);

// Whether a new file would take from others what they have of the target
// (its owner or group, which the user cannot give it, or its other names):
// such a target is written in place where a lock keeps saves apart.
bool mustWriteInPlace(STarget const& kept);

// Whether the user is a member of the group.
bool isMemberOf(gid_t group);

// Where no lock works, whether a new file of this user may take the place of
// a target that mustWriteInPlace keeps (other names it has keep the content
// it had): 0, or ENOLCK (it would not keep everyone's access: its group, which a new file
// there does not get and the user cannot give, its owner's access where a
// new file there has another owner, or a folder that lets only the file's
// owner replace it), or the errno of a new file that cannot be made there.
// See NewFileAccess.cpp.
int newFileRefusal(std::string const& target, STarget const& kept);

// Whether the new file open on the descriptor took the target's group,
// permissions and ACL whole (see keepAttributes): 0 or ENOLCK.
int checkNewFileKept(int fd, std::string const& target, STarget const& kept);

// Writes the new file beside the target and renames it over the target (see
// replaceFile); `strict`: the new file must keep the target's group,
// permissions and ACL whole (checkNewFileKept), else it goes unrenamed.
int replaceByNewFile(std::string const& target, STarget const& kept, FileContentWriter const& writer,
                     bool strict);

// Gives the new file the target's owner and group as far as the user may,
// its ACL and user extended attributes, and its permissions (a new file's
// when there was no target).
void keepAttributes(int fd, std::string const& target, STarget const& kept);

// Syncs the folder that holds the target, so that its names last.
void syncFolder(std::string const& target);

// Writes the target itself (the way for a target with other names, or whose
// owner or group a new file could not keep) under its lock, keeping a
// journal of the old content beside it until the new is complete. Where no
// lock works there, writes nothing and sets `unlocked` (0).
int replaceInPlace(std::string const& target, STarget const& kept, FileContentWriter const& writer,
                   bool& unlocked);

// What the target's attributes tell of where its journals are.
struct SJournalHint {
    // The journal the target names (see journalAttribute); empty for none.
    std::string named;
    // Whether its file system keeps user attributes (where it does not, no
    // journal is named).
    bool attributes = true;
    // The inode of the file it was read of; 0 for none.
    unsigned long long inode = 0;
};

// The hint of the file at the path (followed when it is a link).
SJournalHint journalHintOf(std::string const& target);

// The paths the target's journals may have (the file has other names:
// `linked`), and the first free name of a new one in `first`. A file of one
// name has its journal at the plain name ".NAME.bak", or at one the target
// names; the folder is read only where those cannot tell: the file has
// other names, something has the plain name (a journal then has another),
// or the file system names no journal.
std::vector<std::string> journalPaths(std::string const& target, bool linked, SJournalHint const& hint,
                                      std::string& first);

// The same for the target open on the descriptor.
std::vector<std::string> journalsOf(std::string const& target, int fd, std::string& first);

// Names the journal on the file open on the descriptor, or (empty path)
// names none; as far as the file system keeps user attributes.
void nameJournal(int fd, std::string const& path);

// Names no journal on the file any more if it named that one.
void forgetJournal(int fd, std::string const& path);

// The content the file holds whole by savedAttribute, as its raw digest;
// empty when none is told.
std::string savedDigestOf(int fd);

// Tells on the file that it holds the content of that digest whole now.
void markSaved(int fd, std::string const& digest);

// After the target was replaced by a new file: removes the user's journals
// that in-place saves which did not finish left beside it, unless a save
// still holds them (another computer's: until it has been quiet for a
// while). `hint` is the replaced file's: a journal that only its word names
// (which anyone who may write the file can set) goes only where it guards
// that file.
void dropLeftCopy(std::string const& target, SJournalHint const& hint);

} // namespace safefile
} // namespace zuvo

#endif
