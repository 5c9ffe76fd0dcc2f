// Files read whole, up to a limit, or in parts.
#ifndef WXUTIL_FILEINPUT_H
#define WXUTIL_FILEINPUT_H

#include <cstddef>
#include <memory>
#include <string>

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

} // namespace wxutil

#endif
