// Files read whole, up to a limit, or in parts.
#ifndef WXUTIL_FILEINPUT_H
#define WXUTIL_FILEINPUT_H

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/wfstream.h>

namespace wxutil {

// Reads the whole file into the bytes; false when it cannot be read, is no
// regular file (opened as OpenRegularFile opens it) or holds more than the
// limit (tooLarge then tells which).
bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge);

// A regular file opened for reading (close-on-exec) with its size; -1 for a
// file that cannot be opened and for anything but a regular file. Opening
// does not wait, as it would for a FIFO.
int OpenRegularFile(wxString const& path, unsigned long long& size);

// A stream over a regular file opened as OpenRegularFile opens it; null for
// a file that cannot be opened and for anything but a regular file.
std::unique_ptr<wxFileInputStream> OpenRegularFileStream(wxString const& path);

// Appends up to count bytes read from the descriptor to the bytes, fewer at
// the file's end; false on a read error.
bool ReadBytes(int fd, std::string& bytes, size_t count);

// A seekable stream over an open file, read at the stream's own position
// (pread) through a window of the file's bytes: seeks, and reads within the
// window, cost no system call. A zip archive's many small entries, each
// opened by a seek to its header, are read so in a few reads of the file.
// The descriptor is not owned and must stay open while the stream is used;
// the length is the file's when the stream was made, or the limit where
// that is given and less: the stream then holds that many first bytes.
class CWindowedFileInputStream : public wxInputStream {
public:
    explicit CWindowedFileInputStream(int fd, size_t window = 256 * 1024, wxFileOffset limit = wxInvalidOffset);

    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return m_length; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override { return m_position; }

private:
    // Up to size bytes at the position into the buffer: the count, 0 at the
    // end, -1 on an error.
    ssize_t ReadAt(char* buffer, size_t size, wxFileOffset position);

    int m_fd;
    wxFileOffset m_length;
    // Whether the stream ends at its length even where the file goes on.
    bool m_limited = false;
    wxFileOffset m_position;
    std::vector<char> m_window;
    // Where the window's bytes start in the file, and how many it holds.
    wxFileOffset m_windowStart;
    size_t m_windowBytes;
};

} // namespace wxutil

#endif
