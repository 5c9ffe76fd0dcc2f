// Carries out one accepted update or upgrade: downloads the signed file into
// a new private folder, reports a failed download and starts the installation.
#ifndef RAR_IZOZ_UPDATEHANDLER_H
#define RAR_IZOZ_UPDATEHANDLER_H

#include "zuvo/core/String.h"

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

// Trace category "CUpdateHandler". GUI thread; the transfer runs on the
// download handler's thread.
class ZUVO_API CUpdateHandler : public zuvo::CObject {
public:
    // The parent may be null. Shows progress unless told otherwise.
    CUpdateHandler(zuvo::gui::IWindow* parent, CUpdateMessage* update, CConfigManager* configuration,
                   CLocale* locale);
    ~CUpdateHandler() override;
    CUpdateHandler(CUpdateHandler const&) = delete;
    CUpdateHandler& operator=(CUpdateHandler const&) = delete;

    void setShowProgress(bool show);
    bool getShowProgress() const;

    // 0 the installation was started, 1 the user cancelled the download, 2
    // anything failed. The file goes into a new folder "qinet" + eight hex
    // digits (mode 0700) of the temporary folder. Nothing is fetched unless
    // the product store holds the installed revision and its file can be
    // replaced (else a box says why), and the offer's signed manifest names
    // the configuration's product and a revision above the installed one (a
    // box says when it is already installed); nothing is installed unless the
    // file matches it. The folder is removed when the run fails; after a
    // started installer the archive goes at once, and once the installer has
    // ended (watched from the system's worker loop) its revision is recorded
    // as the installed one if it ended with exit code 0, and the folder goes.
    int execute();

    // The safe name of the downloaded file for the escaped path of its
    // address: the last segment when usable, else "update.zip" or "update.bin".
    static zuvo::String targetFileName(zuvo::String const& escapedPath);

    // Tests only: runs the download handler in place of its own execute
    // (null restores it).
    typedef int (*DownloadRun)(CDownloadHandler* downloads, zuvo::gui::IWindow* parent);
    static void setDownloadRunForTests(DownloadRun run);

private:
    zuvo::P<CUpdateMessage> m_update;
    zuvo::P<CLocale> m_locale;
    zuvo::P<zuvo::gui::IWindow> m_parent;
    zuvo::P<CConfigManager> m_configuration;
    bool m_showProgress;
};

} // namespace rar_izoz

#endif
