// Installing a downloaded update: the platform-neutral base.
#ifndef RAR_IZOZ_INSTALLATIONHANDLER_H
#define RAR_IZOZ_INSTALLATIONHANDLER_H

#include "zuvo/services/Process.h"

namespace zuvo {
namespace gui {
class IWindow;
} // namespace gui
} // namespace zuvo

namespace rar_izoz {

class CConfigManager;
class CDownloadHandler;
class CLocale;
class CUpdateMessage;

// Holds the offer, the locale, the configuration and the download handler
// that fetched the file (any may be null). GUI thread.
class ZUVO_API CInstallationHandler : public zuvo::CObject {
public:
    CInstallationHandler(CUpdateMessage* update, CConfigManager* configuration, CLocale* locale,
                         CDownloadHandler* downloads);
    // Releases the download handler first, the offer last.
    ~CInstallationHandler() override;
    CInstallationHandler(CInstallationHandler const&) = delete;
    CInstallationHandler& operator=(CInstallationHandler const&) = delete;

    // 0 when the installation was carried out or started, 1 when it failed.
    virtual int execute(zuvo::gui::IWindow* parent) = 0;

    // Starts the program (native path) with the argument string, unchanged,
    // in the folder (native path), through the process manager; null, with
    // the trace line "Error starting process!!", when it cannot be started.
    zuvo::PT<zuvo::IProcess> createProcess(zuvo::String const& program, zuvo::String const& arguments,
                                           zuvo::String const& folder);

protected:
    zuvo::P<CUpdateMessage> m_update;
    zuvo::P<CLocale> m_locale;
    zuvo::P<CConfigManager> m_configuration;
    zuvo::P<CDownloadHandler> m_downloads;
};

} // namespace rar_izoz

#endif
