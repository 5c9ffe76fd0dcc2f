// What the in-place saves and the opens that look at their journals share:
// the files they open, the target's lock, the journals found beside it and
// what tells whether their saves still run. Inside the library only.
#ifndef ZUVO_JOURNALFILES_H
#define ZUVO_JOURNALFILES_H

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "zuvo/io/SaveRecord.h"

namespace zuvo {
namespace safefile {

// How long a save or an open waits for another save of the file to end, and
// how often it looks.
extern std::chrono::milliseconds const waitForOthers;
extern std::chrono::milliseconds const lookAgain;

// A descriptor that closes with its holder.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() { reset(); }
    CDescriptor(CDescriptor const&) = delete;
    CDescriptor& operator=(CDescriptor const&) = delete;

    int get() const { return m_fd; }
    int release() {
        int const fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens a regular file without following a link by its name and without
// waiting on a FIFO; -1 with errno (EINVAL for a file of another kind).
int openRegular(std::string const& path, int access);

// Whether the name still leads to the file open on the descriptor.
bool isNamed(int fd, std::string const& path);

// What the lock of a file tells of the saves that hold it.
enum class Lock {
    Taken,      // this process holds it now
    Held,       // another save held it all the time allowed
    NotLocking, // no lock can be had here
    Stopped,    // the wait for another save was stopped
};

// Takes the lock, never waiting inside the call (a lock service that does
// not answer holds nothing up); tries again until the time allowed is out.
Lock takeLock(int fd, int operation, bool& waited);

// A journal found at one of the target's journal names.
struct SJournal {
    std::string path;
    CDescriptor fd;
    SSaveRecord record;
    struct stat info;
};

enum class Found {
    None,    // nothing has the name
    Foreign, // something that is not this user's journal of the target
    Own,
};

// Opens what has the name and checks that it is this user's own journal (a
// regular file of the user's, for the user alone, holding the old content
// and a whole record) of the target (null: of any file). A file on another
// file system than the target lies beside none of its names: nothing of the
// target's has the name. The target is known by its inode: the device number
// in the record is the writing machine's own (a share's differs from its
// server's), and the journal lies on the target's file system. The count of
// its links is checked once no save holds it (see isLeft).
Found openJournal(std::string const& path, struct stat const* target, SJournal& journal);

// What a journal's lock, or where there is none its record, tells.
enum class Save {
    Left,    // its save ended: this process holds its lock where there is one
    Running, // a save still holds it
    Remote,  // of another computer (or start) where no lock tells: it may run
    Stopped, // (settle) the wait for its save was stopped
};

Save saveOf(SJournal const& journal);

// The clock of the file system that holds the target, by which the files'
// times there go (a network file system's server may keep another time than
// this machine): read once, when first needed, from a file made there; this
// machine's where none can be made.
class CFolderClock {
public:
    explicit CFolderClock(std::string const& target) : m_target(target) {}

    // Seconds since the epoch.
    double now();

private:
    std::string m_target;
    bool m_known = false;
    double m_offset = 0;
};

// Whether another computer's save has ended for all that can be told:
// neither its journal nor the file (open on fd; -1: none) changed for a
// while.
bool isQuiet(SJournal const& journal, int fd, CFolderClock& clock);

// Waits while a save holds the journal, up to the time allowed.
Save settle(SJournal const& journal, bool& waited);

// Removes the journal if its name still leads to it; one that cannot go is
// marked finished, so that it never comes back over newer content.
void removeJournal(SJournal& journal);

// Copies the first `size` bytes of one file over the other from their
// starts; 0 or the errno. Stops at `half` bytes for the step of that name.
int copyPart(int from, int to, off_t size, off_t half = -1);

// Cuts the file after `size` bytes and syncs it.
int cutAndSync(int fd, off_t size);

// Whether the journal was left by a save that ended and is a journal of one
// link (a journal is made whole under another name, then given its own; a
// save that ended in between leaves both, and the temporary one goes here).
bool isLeft(SJournal const& journal, Save save);

// Whether the journal's old content is whole: its digest as recorded.
bool isWhole(SJournal const& journal);

} // namespace safefile
} // namespace zuvo

#endif
