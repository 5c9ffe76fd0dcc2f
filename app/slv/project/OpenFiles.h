// What tells a project file apart on disk, and which project files the
// user's windows of the program have open.
#ifndef SLV_PROJECT_OPENFILES_H
#define SLV_PROJECT_OPENFILES_H

#include <sys/types.h>

#include <string>

namespace slv {

// A file's identity and version: device, inode, size, the last change of
// its content and of anything about it (which no program can set back), and
// the digest of its bytes (for changes within one tick of a coarse clock).
struct SFileStamp {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    long long changeSeconds = 0;
    long changeNanoseconds = 0;
    std::string digest; // of a regular file's bytes, up to 1 GiB

    // The file a path leads to; unknown when there is none.
    static SFileStamp OfPath(std::string const& path);
    // The file open on the descriptor (read without moving its position).
    static SFileStamp OfDescriptor(int fd);
    bool operator==(SFileStamp const& other) const;
    // Whether the other stamp is of the same file with the same content: by
    // device, inode, size and digest where both have a digest (a second
    // name, new permissions or times change no content), else by the whole
    // stamp.
    bool SameContent(SFileStamp const& other) const;
    bool operator!=(SFileStamp const& other) const { return !(*this == other); }
};

// A window's mark on the project file it has open: a shared lock on a file
// named after the project file's full path, in one folder of the user's
// whatever the environment: "ziriredo-open" in the runtime folder that the
// system keeps for the user ("/run/user/UID", when it is the user's own and
// closed to others), else in the user's own data folder
// ("HOME/.local/share/ziriredo-open", HOME where it is a folder of the
// user's, else as the user database has it),
// made for the user alone: never at a name in a folder that others share.
// Every start of the program sees the marks of the others; a mark ends with
// its process.
class COpenFileMark {
public:
    COpenFileMark() = default;
    ~COpenFileMark();
    COpenFileMark(COpenFileMark const&) = delete;
    COpenFileMark& operator=(COpenFileMark const&) = delete;

    // Marks the file (ending the mark on another one); true when another
    // window had marked it already. False, and no mark, where no mark can
    // be made.
    bool Mark(std::string const& path);
    // Ends the mark; its file goes when no other window marks the same.
    void Release();
    bool IsMarked() const { return m_fd >= 0; }

    // Where the marks are kept (empty: the default folders).
    static void SetFolderForTests(std::string const& folder);
    // In place of "/run/user" and of the user's home folder (empty: those).
    static void SetPlacesForTests(std::string const& runtimeRoot, std::string const& home);

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace slv

#endif
