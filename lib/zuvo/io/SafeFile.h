// Whole-file replacement that never leaves a half-written or missing file
// behind: every writer of the user's files goes through it.
#ifndef ZUVO_SAFEFILE_H
#define ZUVO_SAFEFILE_H

#include <cstddef>
#include <functional>
#include <string>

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
// that has other names (hard links), is written in place instead. Such saves
// of one file take turns: each holds the target's lock (on the machine's own
// file systems) and the copy of the old content, ".NAME.bak" beside it (for
// a file with other names in its folder, NAME is the first of them), which
// it makes whole before it writes the target and removes once the target is
// complete. A save that ends before leaves that copy: the next
// in-place save takes it over as its own, the next open is told of it
// (findUnfinishedSave), and a save by rename removes it once no save holds
// it. A save waits up to half a minute for another to end (EBUSY after);
// where no lock can be had, a copy younger than a day counts as another's.
// A failed write puts the old content back.
//
// The first save of a target in a process removes its stale temporaries
// first (see removeStaleTemporaries). A target that the user may not write,
// or that has no write permission at all, is not replaced (EACCES). Returns 0
// or the errno of the first failure; the target is then as it was and the
// new file is gone.
ZUVO_API int replaceFile(std::string const& path, FileContentWriter const& writer);

// Writes all the bytes, going on after interrupted calls; 0 or the errno.
ZUVO_API int writeAllBytes(int fd, char const* data, size_t size);

// Removes the temporaries of the target (".NAME.XXXXXXXX.tmp" beside it)
// whose last change lies before this process started and that no save holds
// locked: they belong to saves that were interrupted. Where no lock can be
// had, only those older than a day go. Readers call it when
// they open the file; saves of the file in this process then tidy no more.
ZUVO_API void removeStaleTemporaries(std::string const& path);

// An in-place save of the file that did not end: true, with the path of the
// copy of the file's content before that save in `copy`, when one left its
// copy and the file's content differs from it. A copy that holds what the
// file holds is removed. Waits up to half a minute for a save under way.
ZUVO_API bool findUnfinishedSave(std::string const& path, std::string& copy);

// Writes the copy that an unfinished save left back into the file, in place,
// and removes it; 0 or the errno (ENOENT: there is no copy).
ZUVO_API int restoreUnfinishedSave(std::string const& path);

// Removes the copy that an unfinished save left, unless a save holds it;
// 0 or the errno.
ZUVO_API int discardUnfinishedSave(std::string const& path);

// The SHA-256 of the bytes of the file open on the descriptor, read from its
// start without moving its position; false when they cannot be read.
ZUVO_API bool digestOfFile(int fd, std::string& digest);

// Seam: called by in-place saves at each named step: "waiting" (another save
// holds the file), "copied" (the old content's copy is whole, the target not
// yet touched) and "written" (the new content written, not yet cut to its
// length). Null: nothing.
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
