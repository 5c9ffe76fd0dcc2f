// A lock file: marks a resource as in use by holding a file open for as long
// as the lock lives.
#ifndef ZUVO_LOCKFILE_H
#define ZUVO_LOCKFILE_H

#include "zuvo/io/Stream.h"

namespace zuvo {

// The file is created (or emptied) and held open from the constructor on; the
// destructor closes it and deletes it. Nothing is written into it, and no lock
// of the operating system is taken: two locks on one name both succeed, the
// first to end deletes the file and the other ends quietly.
class ZUVO_API CLockFile : public CObject {
public:
    // Throws the stream manager's error (CFileNotFoundError for the URI) when
    // the file cannot be created; no file is left then.
    explicit CLockFile(IURI const& file);
    // A file that is already gone, or cannot be deleted, ends the lock all the same.
    ~CLockFile() override;
    CLockFile(CLockFile const&) = delete;
    CLockFile& operator=(CLockFile const&) = delete;

private:
    P<IOutStream> m_stream;
    P<IURI> m_file;
};

} // namespace zuvo

#endif
