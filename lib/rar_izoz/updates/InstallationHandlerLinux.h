// Installing a downloaded update on Linux: a signed zip archive, unpacked in
// its own folder after the user agreed, whose first executable file starts.
#ifndef RAR_IZOZ_INSTALLATIONHANDLERLINUX_H
#define RAR_IZOZ_INSTALLATIONHANDLERLINUX_H

#include "rar_izoz/updates/InstallationHandler.h"

namespace rar_izoz {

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
