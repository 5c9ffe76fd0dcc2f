// Files read whole, up to a limit.
#ifndef WXUTIL_FILEINPUT_H
#define WXUTIL_FILEINPUT_H

#include <cstddef>
#include <string>

#include <wx/string.h>

namespace wxutil {

// Reads the whole file into the bytes; false when it cannot be read or holds
// more than the limit (tooLarge then tells which).
bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge);

} // namespace wxutil

#endif
