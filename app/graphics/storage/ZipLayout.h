// The layout of a zip archive checked against itself before anything of it
// is read: the directory must lie where the end record puts it, and each
// entry's local header must say what the directory says of it (a header
// whose sums follow the data may leave each of them 0, as a writer to a pipe
// does; the data descriptor must then give the directory's), with its data
// inside the archive and apart from every other entry's. An archive cut
// short, partly overwritten or pieced together from two fails, and so does
// one whose offsets point outside it.
#ifndef GRAPHICS_STORAGE_ZIPLAYOUT_H
#define GRAPHICS_STORAGE_ZIPLAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class wxInputStream;

namespace graphics {

// One entry as the directory gives it, its local header found to agree.
struct SZipPlace {
    std::string name; // as the archive's bytes have it
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t offset = 0; // of the local header in the stream
    uint64_t dataOffset = 0; // of its data, after the local header
    uint16_t flags = 0;      // of the local header
};

// Finds the end record and the directory as the zip reader of wxWidgets
// finds them, and checks every entry. Empty, with the entries in directory
// order, when the archive holds together (also when no end record can be
// found at all: the reader then refuses the archive itself); else why not,
// as a sentence's end ("the entry "project.xml" does not match the zip
// directory"). The stream must be able to seek; its position is left
// anywhere. Reads the directory and one header per entry (and the
// descriptor after its data where it has one), no data. Bytes between the
// directory's last entry and its end record (or zip64 end record), which
// the directory's size may count or not, keep nothing from being read:
// their count is given in `unclaimed` (0 for none) when it is given; the
// zip reader of wxWidgets stops at them with an error.
wxString CheckZipLayout(wxInputStream& archive, std::vector<SZipPlace>& entries, uint64_t* unclaimed = nullptr);

} // namespace graphics

#endif
