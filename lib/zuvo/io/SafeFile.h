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
// on the machine's own file systems only) until it is renamed. A target
// whose owner or group the user could not give the new file, or that has
// other names (hard links), is written in place instead, after a copy of it
// beside it (".NAME.XXXXXXXX.bak") that is put back if the write fails. Only when it
// is complete does it get the target's owner and group as far as the user
// may give them, its ACL and user extended attributes, and its permissions,
// or those of a new file. The first save of a target in a process removes
// its stale temporaries first (see removeStaleTemporaries). A target that
// the user may not write, or that has no write permission at all, is not
// replaced (EACCES). Returns 0 or the errno of the first failure; the target
// is then as it was and the new file is gone.
ZUVO_API int replaceFile(std::string const& path, FileContentWriter const& writer);

// Writes all the bytes, going on after interrupted calls; 0 or the errno.
ZUVO_API int writeAllBytes(int fd, char const* data, size_t size);

// Removes the temporaries of the target (".NAME.XXXXXXXX.tmp" beside it)
// whose last change lies before this process started and that no save holds
// locked: they belong to saves that were interrupted. Where no lock can be
// had, only those older than a day go. Readers call it when
// they open the file; saves of the file in this process then tidy no more.
ZUVO_API void removeStaleTemporaries(std::string const& path);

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
