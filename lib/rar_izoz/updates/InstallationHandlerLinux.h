// Installing a downloaded update on Linux: a signed zip archive, unpacked in
// its own folder after the user agreed, whose first executable file starts.
#ifndef RAR_IZOZ_INSTALLATIONHANDLERLINUX_H
#define RAR_IZOZ_INSTALLATIONHANDLERLINUX_H

#include <cstdint>

#include "rar_izoz/updates/InstallationHandler.h"

namespace rar_izoz {

// What an update archive may hold: paths of at most maxDepth parts, and at
// most maxBytes in all its files.
struct SUnpackLimits {
    int maxDepth = 64;
    uint64_t maxBytes = uint64_t(1) << 30;
};

// Unpacks the zip archive (an open descriptor) into the folder (an open
// descriptor of a folder of the user's own). The whole catalogue is checked
// first: every entry a file or folder inside the folder, none there yet,
// within the limits. On any failure what was made is removed again, relative
// to the descriptors of its folders; false then.
ZUVO_API bool unpackUpdateArchive(int archive, int folder, SUnpackLimits const& limits = SUnpackLimits());

// Installs the download "zoz_update" of the download handler. Nothing runs
// unless the download verified, is a ".zip" in a folder of the user's own
// (mode 0700, no link), the user answered Yes, and every entry of the archive
// unpacks inside that folder as a new file or folder. Trace category
// "CInstallationHandlerLinux". GUI thread.
class ZUVO_API CInstallationHandlerLinux : public CInstallationHandler {
public:
    CInstallationHandlerLinux(CUpdateMessage* update, CConfigManager* configuration, CLocale* locale,
                              CDownloadHandler* downloads);

    // 0 when the installer was started, 1 otherwise. The question box is
    // shown over the parent (none when null).
    int execute(zuvo::gui::IWindow* parent) override;

    // 0 when the installer was started, -1 on any failure; each failure
    // writes its trace line.
    int startInstall(zuvo::gui::IWindow* parent);

    // The installer that startInstall started; null before and after a failure.
    zuvo::PT<zuvo::IProcess> getStartedProcess() const;

private:
    zuvo::P<zuvo::IProcess> m_startedProcess;
};

} // namespace rar_izoz

#endif
