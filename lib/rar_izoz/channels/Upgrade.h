// The upgrade offer: whether one exists and the text that offers it, from the
// stored upgrade type and successor name.
#ifndef RAR_IZOZ_UPGRADE_H
#define RAR_IZOZ_UPGRADE_H

#include "zuvo/core/String.h"

namespace rar_izoz {

class CConfigManager;
class CLocale;

// Upgrade types 1 and 2 offer one; 3 only with a successor name.
ZUVO_API bool isUpgradeAvailable(CConfigManager* config);
// The empty text for upgrade type 0; otherwise the offer of the successor
// (with a name) or of the product's new version (without).
ZUVO_API zuvo::String getUpgradeCommandText(CConfigManager* config, CLocale* locale);

} // namespace rar_izoz

#endif
