// Removing an update's download folder with everything in it.
#ifndef RAR_IZOZ_FOLDERREMOVAL_H
#define RAR_IZOZ_FOLDERREMOVAL_H

#include <string>
#include <vector>

#include "zuvo/core/Global.h"

namespace rar_izoz {

// Removes the folder (a native path) and all it holds. Links are removed,
// never followed; folders are entered by descriptor, so nothing outside the
// folder is touched, and no deeper than 256 levels. True when the folder is
// gone (also when it was gone before).
ZUVO_API bool removeFolderTree(std::string const& path);

// The names in the open folder (a descriptor, left open), without "." and
// "..", in the order the system lists them; empty when it cannot be read.
ZUVO_API std::vector<std::string> folderEntries(int folder);

} // namespace rar_izoz

#endif
