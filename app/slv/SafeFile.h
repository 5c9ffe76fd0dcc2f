// Whole-file writes that never leave a half-written file behind.
#ifndef SLV_SAFEFILE_H
#define SLV_SAFEFILE_H

#include <functional>
#include <string>

#include <wx/string.h>

namespace slv {

// Writes the bytes into a new file beside the target and renames it over the
// target (a link stays a link: the file it leads to is replaced). A new file
// gets the target's permissions, or those of a new file. False on any
// failure; the target is then as it was.
bool ReplaceFileContents(wxString const& path, std::string const& bytes);

// The same with the writer filling the new file's descriptor; false from
// the writer drops the new file and keeps the target.
bool ReplaceFileWith(wxString const& path, std::function<bool(int fd)> const& writer);

// Copies the file over "<path>.bak" in the same way. False when the file
// cannot be read or the copy cannot be written.
bool KeepBackup(wxString const& path);

// Writes all the bytes to the descriptor, going on after interrupted calls;
// false on a write error.
bool WriteAll(int fd, char const* data, size_t size);

// The file's bytes, at most limit of them; false when it cannot be read or is longer.
bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit);

} // namespace slv

#endif
