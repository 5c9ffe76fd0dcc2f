// Removing an update's download folder with everything in it.
#ifndef RAR_IZOZ_FOLDERREMOVAL_H
#define RAR_IZOZ_FOLDERREMOVAL_H

#include <string>

#include "zuvo/Global.h"

namespace rar_izoz {

// Removes the folder (a native path) and all it holds. Links are removed,
// never followed; folders are entered by descriptor, so nothing outside the
// folder is touched, and no deeper than 256 levels. True when the folder is
// gone (also when it was gone before).
ZUVO_API bool removeFolderTree(std::string const& path);

} // namespace rar_izoz

#endif
