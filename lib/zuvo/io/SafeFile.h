// Whole-file replacement that never leaves a half-written or missing file
// behind: every writer of the user's files goes through it.
#ifndef ZUVO_SAFEFILE_H
#define ZUVO_SAFEFILE_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "zuvo/core/Object.h"

namespace zuvo {

// Fills the new file's descriptor; 0 when all was written, else the errno of
// the failure (the save stops there).
using FileContentWriter = std::function<int(int fd)>;

// Writes the new file ".NAME.XXXXXXXX.tmp" beside the target (path in the
// file system's bytes), syncs it to the disk and renames it over the target;
// a link stays a link (the file it leads to is replaced). The new file is
// made for its owner alone and holds a lock (flock, taken without waiting,
// on the machine's own file systems only) until it is renamed. Only when it
// is complete does it get the target's owner and group as far as the user
// may give them, its ACL and user extended attributes, and its permissions,
// or those of a new file.
//
// A target whose owner or group the user could not give the new file, or
// that has other names (hard links), is written in place instead, but only
// under the target's lock, where the file system's locks work (the machine's
// own file systems). Such a save writes the new content whole into a
// temporary beside the target first (a failed write leaves the target
// untouched), then keeps a journal beside it: ".NAME.bak" (for a file with
// other names in its folder, NAME is the first of them; ".NAME.XXXXXXXX.bak"
// when a file that is no journal of this user's has that name), made for the
// saving user alone, holding the old content and a record of what it guards
// (the target's device and inode, the old content's size and digest, the new
// content's digest, the saving user, host, boot and process). It is whole
// before the target is touched and goes once the target is complete; from
// before it has its name the target names it in an extended attribute (where
// the file system keeps user attributes), so that the target's names in other
// folders find it too, and a journal is looked up by its names and that
// attribute (the folder is read only where they cannot tell). The save reads
// the target back once it is written: only when it holds the new content, and
// its name still leads to it, is the save done, and the target tells the
// digest of that content in another attribute; else ESTALE (something that
// takes no lock wrote or replaced it meanwhile). Saves of one file take
// turns on the target's lock; a save waits up to half a minute for another
// to end (EBUSY after). A journal of a save that ended is taken over where
// the file holds neither its old nor its new content (it holds the last whole
// content); where the file holds a content that a save told whole, which
// cannot be told from a word anyone who may write the file can set, that
// journal stays beside the new one until this save is done; one that guards
// nothing goes. A journal that cannot be removed is marked finished, so that
// it never comes back over newer content. A failed write of the target puts
// the old content back.
//
// Where no lock works (a network or user-space file system, or a lock that
// fails), a file is only ever replaced whole, by a new file as above, so that
// saves that run at once, or one that was paused and goes on, leave one whole
// version, the last. A target with other names (a colleague's hard link in a
// folder of theirs, a backup made with links) is parted from them so: they
// keep the content it had, and `otherNames` (given) receives their count (0
// for a save that parted none). Such a target is refused before anything is
// written when the new file would not keep everyone's access to it
// (ENOLCK): a file whose group a new file
// there does not get and the user cannot give it, whose owner would lose
// access (a new file there has another owner, the user as a rule; the owner
// keeps through its group, its ACL or what others may), or whose folder lets
// only the file's owner replace it; a new file that does not take the group
// and ACL whole goes unrenamed (ENOLCK). A share that gives every new file
// the target's owner and group (one mounted for one account) refuses none.
//
// The first save of a target in a process removes its stale temporaries
// first (see removeStaleTemporaries). A target that the user may not write,
// or that has no write permission at all, is not replaced (EACCES). A wait
// that the thread's CSaveWaitWatch stops ends the save (ECANCELED). Returns
// 0 or the errno of the first failure; the target is then as it was and the
// new file is gone.
//
// Where no lock vouches for a temporary, it tells in an extended attribute
// which process of which user and machine made it, until it has the
// target's name: a tidy removes it once that process has ended.
ZUVO_API int replaceFile(std::string const& path, FileContentWriter const& writer,
                         unsigned long long* otherNames = nullptr);

// Why the calling thread's last save or put-back that returned ENOLCK was
// refused: the one reason that held, and whose access it concerns.
struct SSaveRefusal {
    enum EReason {
        // None known.
        RefusedForNothing,
        // The folder lets only the file's owner (`id`, a user) replace it.
        OnlyOwnerReplaces,
        // A new file would not have the file's group (`id`), which the user
        // cannot give it, and the group may more than the others.
        GroupWouldLose,
        // A new file would have another owner, and the file's owner (`id`)
        // would not keep its access through its group, ACL or the others'.
        OwnerWouldLose,
        // The new file did not take the file's group (`id`).
        GroupNotTaken,
        // The new file did not take the file's permissions or ACL.
        AccessNotTaken
    };
    EReason reason = RefusedForNothing;
    unsigned long long id = 0;
};
ZUVO_API SSaveRefusal lastSaveRefusal();

// Writes all the bytes, going on after interrupted calls; 0 or the errno.
ZUVO_API int writeAllBytes(int fd, char const* data, size_t size);

// Removes the temporaries of the target (".NAME.XXXXXXXX.tmp" beside it)
// whose last change lies before this process started and that no save holds
// locked: they belong to saves that were interrupted. Where no lock can be
// had, only those older than a day go, and those that tell they were made by
// a process of this user's on this machine that has ended. Readers call it when
// they open the file; saves of the file in this process then tidy no more.
ZUVO_API void removeStaleTemporaries(std::string const& path);

// What the open of a file learns of in-place saves of it that did not end.
struct SUnfinishedSave {
    // The journal to offer: the file holds neither the content before that
    // save nor the one it wrote nor one a later save completed, and does not
    // read whole. Empty when there is none.
    std::string copy;
    // The computer the save ran on, when it is not this one (whether it
    // still runs cannot be told).
    std::string host;
    // Files at a journal's name that are not this user's journals of the
    // file, or do not match it: ignored, never offered, adopted or written.
    // Those of `others` are not among them.
    std::vector<std::string> ignored;
    // Files at a journal's name of the form of another user's journal (a
    // regular file of one name, for its owner alone, long enough for a
    // record), which only that user can read and put back: ignored here.
    struct SOthers {
        std::string path;
        unsigned long long owner = 0;
    };
    std::vector<SOthers> others;
    // This user's journals of saves on this computer that did not finish,
    // where the file, though it holds neither the content before such a save
    // nor the one it wrote, reads whole: removed (where they cannot go,
    // marked finished), never offered.
    std::vector<std::string> retired;
    // Whether the file holds a content that a save told whole (a save came
    // after those of `retired`); false when it only reads whole.
    bool savedSince = false;
    // A journal of a save on another computer (`remoteHost`, which may be
    // this one's name) that the file does not need now: the file holds the
    // content that save began from, or one saved whole since. That save did
    // not finish or may still run; the user may remove it
    // (discardRemoteSave). Empty when there is none.
    std::string remoteCopy;
    std::string remoteHost;
    // What the offer was made on, checked again before the journal is used.
    unsigned long long copyDevice = 0;
    unsigned long long copyInode = 0;
    std::string fileDigest;
    // The same for the remote journal.
    unsigned long long remoteDevice = 0;
    unsigned long long remoteInode = 0;
    std::string remoteFileDigest;
};

// Whether the file at the path reads whole, as its open reads it.
using FileReadCheck = std::function<bool(std::string const& path)>;

// Whether the first `size` bytes of the file open on the descriptor (a
// journal's kept content, read by position) read whole, as the open reads a
// file of those bytes.
using KeptReadCheck = std::function<bool(int fd, unsigned long long size)>;

// Looks at the journals of in-place saves of the file: one whose save
// finished (the file holds its new content) or never wrote (the file holds
// the old) is removed without a question, and so is one of this computer
// whose file reads whole to `readsWhole` (given: asked at most once)
// (`retired`); the word by which a save tells the content it wrote never
// retires one alone (without `readsWhole`, a journal whose file holds a
// content so told is neither offered nor removed). True, with the journal
// to offer (the newest, where several are needed), when the file holds none
// of these. With `keptReadsWhole`, only a journal whose kept content reads
// whole to it is offered, whatever the file's attributes tell (the newest
// of those); the others are left as they are. Waits up to half a minute for
// a save under way.
ZUVO_API bool findUnfinishedSave(std::string const& path, SUnfinishedSave& found,
                                 FileReadCheck const& readsWhole = FileReadCheck(),
                                 KeptReadCheck const& keptReadsWhole = KeptReadCheck());

// The same, telling only the journal's path.
ZUVO_API bool findUnfinishedSave(std::string const& path, std::string& copy);

// Writes the content that the offered journal kept back into the file and
// removes the journal: in place under the file's lock, where locks work (the
// file is read back: ESTALE when it does not hold that content), else by a
// new file renamed over it (which parts it from other names it has),
// refused as replaceFile refuses one (ENOLCK) before any wait. It checks again that the journal is the one
// offered and the file as it was then: ESTALE when a save came meanwhile
// (nothing is written). Another computer's journal is used only once neither
// it nor the file has changed for five minutes: up to half a minute is
// waited for that (EBUSY after; ECANCELED when the thread's CSaveWaitWatch
// stops the wait). 0 or the errno. `otherNames` (given) as for replaceFile:
// the count of the file's other names that a new file parted it from.
ZUVO_API int restoreUnfinishedSave(std::string const& path, SUnfinishedSave const& found,
                                   unsigned long long* otherNames = nullptr);

// Finds the journal to offer and puts it back; ENOENT when there is none.
ZUVO_API int restoreUnfinishedSave(std::string const& path);

// Removes the offered journal, unless a save holds it or it was replaced
// meanwhile (ESTALE); 0 or the errno.
ZUVO_API int discardUnfinishedSave(std::string const& path, SUnfinishedSave const& found);

// Finds the journal to offer and removes it; ENOENT when there is none.
ZUVO_API int discardUnfinishedSave(std::string const& path);

// Removes the remote journal told of, unless a save holds it, it was
// replaced or the file was written meanwhile (ESTALE); 0 or the errno.
ZUVO_API int discardRemoteSave(std::string const& path, SUnfinishedSave const& found);

// The SHA-256 of the bytes of the file open on the descriptor, read from its
// start without moving its position; false when they cannot be read.
ZUVO_API bool digestOfFile(int fd, std::string& digest);

// Told, on the thread that waits, while a save, an open or a put-back waits
// for another save of the file to end: the computer that save runs on (empty
// for this one), again at every look (many times a second); false stops the
// wait, and what waited fails with ECANCELED (an open passes over the
// journal of that save).
using SaveWaitCall = std::function<bool(std::string const& host)>;

// Sets the call for the waits of this thread while it lives; the one set
// before comes back after.
class ZUVO_API CSaveWaitWatch {
public:
    explicit CSaveWaitWatch(SaveWaitCall call);
    ~CSaveWaitWatch();
    CSaveWaitWatch(CSaveWaitWatch const&) = delete;
    CSaveWaitWatch& operator=(CSaveWaitWatch const&) = delete;

    // Asks the call of this thread, if any; true without one.
    static bool goesOn(std::string const& host);

private:
    SaveWaitCall m_call;
    CSaveWaitWatch const* m_before;
};

// Seam: called by saves at each named step: "waiting" (another save holds
// the file), and of in-place saves "copied" (the journal is whole, the target
// not yet touched; "linked" just before, where the journal's temporary name
// has not gone yet), "half" (half the new content written over the target),
// "written" (all of it, not yet cut to its length), "truncated" (cut, not
// yet synced) and "removing" (the target complete, the journal not yet
// removed); of saves by a new file "renaming" (the new file complete, not
// yet renamed over the target), and where no lock works "probed" (the file
// that learns the owner and group of a new file there is made, not yet
// removed). Null: nothing.
using SaveStepCall = void (*)(char const* step);
ZUVO_API void setSaveStepForTests(SaveStepCall call);

// Seam: what locks the temporaries in place of flock (null: flock), with
// flock's arguments and result.
using FileLockCall = int (*)(int fd, int operation);
ZUVO_API void setFileLockForTests(FileLockCall call);

// Seam: whether the descriptor's file system is one of the machine's own,
// whose locks answer at once (null: by the file system's kind).
using LocalFileSystemCall = bool (*)(int fd);
ZUVO_API void setLocalFileSystemForTests(LocalFileSystemCall call);

} // namespace zuvo

#endif
