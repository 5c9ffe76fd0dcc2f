#include "rar_izoz/updates/InstallationHandler.h"

#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/updates/DownloadHandler.h"
#include "zuvo/services/ProcessManager.h"
#include "zuvo/services/System.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::PT;
using zuvo::String;

CInstallationHandler::CInstallationHandler(CUpdateMessage* update, CConfigManager* configuration, CLocale* locale,
                                           CDownloadHandler* downloads)
    : m_update(update), m_locale(locale), m_configuration(configuration), m_downloads(downloads) {}

CInstallationHandler::~CInstallationHandler() {
    m_downloads = nullptr;
    m_configuration = nullptr;
    m_locale = nullptr;
    m_update = nullptr;
}

PT<zuvo::IProcess> CInstallationHandler::createProcess(String const& program, String const& arguments,
                                                       String const& folder) {
    try {
        P<zuvo::IProcessManager> processes = zuvo::IProcessManager::getGlobalInstance();
        P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        P<zuvo::IURI> folderURI = system->nativePathToURI(folder);
        P<zuvo::IURI> programURI = system->nativePathToURI(program);
        return processes->createProcess(*programURI, arguments, zuvo::TConstOptArg<zuvo::IURI>(folderURI.get()),
                                        zuvo::TConstOptArg<zuvo::IValueList>());
    } catch (...) {
        CApp::_trace(String("CInstallationHandler"), String("Error starting process!!"));
        return PT<zuvo::IProcess>();
    }
}

} // namespace rar_izoz
