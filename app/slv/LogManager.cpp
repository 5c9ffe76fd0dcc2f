#include "slv/LogManager.h"

#include <wx/msgdlg.h>

#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TextFileLog.h"
#include "zuvo/text/Values.h"

namespace slv {

namespace {

char const* const LogFileName = "log.txt";
char const* const LockSuffix = "slv";
char const* const Category = "slv";

// Bytes as whole megabytes; an unknown figure (-1) gives 0.
zuvo::String Megabytes(long long bytes) {
    return zuvo::CInt::toString(static_cast<int>(bytes / 1048576));
}

} // namespace

CLogManager::CLogManager(zuvo::String const& productName, zuvo::String const& version, zuvo::String const& folder) {
    init(productName, version, folder);
}

CLogManager::~CLogManager() = default;

void CLogManager::init(zuvo::String const& productName, zuvo::String const& version, zuvo::String const& folder) {
    zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
    zuvo::P<zuvo::IURI> folderURI = system->nativePathToURI(folder);
    zuvo::P<zuvo::IURI> nameURI = system->nativePathToURI(zuvo::String(LogFileName));
    m_logFile = zuvo::newObj<zuvo::CURI>(*folderURI, *nameURI);

    // The log holds the current run only.
    {
        zuvo::P<zuvo::IOutStream> empty = zuvo::IStreamManager::getGlobalInstance()->createOutStream(
            *m_logFile, zuvo::IStreamFactory::OutShareNone, zuvo::IStreamFactory::OpenTypeCreate, false);
    }

    zuvo::P<zuvo::ILog> file = zuvo::newObj<zuvo::CTextFileLog>(*m_logFile, zuvo::String(LockSuffix), true);
    zuvo::P<zuvo::ILogManager> logs = zuvo::ILogManager::getGlobalInstance();
    logs->addLog(zuvo::String(zuvo::nil), file);

    zuvo::ISystem::MemoryInfo memory;
    memory.totalVirtualMemory = memory.availableVirtualMemory = -1;
    memory.totalPhysicalMemory = memory.availablePhysicalMemory = -1;
    system->getMemoryInfo(memory);

    zuvo::String header = productName->cloneAppend(" ");
    header = header->cloneAppend(*version);
    header = header->cloneAppend("\n\n");
    header = header->cloneAppend(*system->getOSDescription());
    header = header->cloneAppend("\n\nAvailable physical memory: ");
    header = header->cloneAppend(*Megabytes(memory.availablePhysicalMemory));
    header = header->cloneAppend("  MB\nTotal physical memory: ");
    header = header->cloneAppend(*Megabytes(memory.totalPhysicalMemory));
    header = header->cloneAppend(" MB\n\n\n");
    logs->logInfo(zuvo::String(Category), header);
}

zuvo::PT<zuvo::IURI> CLogManager::getLogFileURI() {
    return zuvo::PT<zuvo::IURI>(m_logFile);
}

void CLogManager::logException(zuvo::CException const& error, zuvo::String const& context) {
    zuvo::String message("Exception during ");
    if (!context->isNull()) {
        message = message->cloneAppend("'");
        message = message->cloneAppend(*context);
        message = message->cloneAppend("' ");
    }
    message = message->cloneAppend("(");
    message = message->cloneAppend(*error.getType());
    message = message->cloneAppend("): ");
    message = message->cloneAppend(*error.getText());
    zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String(Category), message);
}

void CLogManager::displayException(zuvo::CException const& error) {
    wxString const title = wxutil::_wx("slv.Error.Title", "Error");
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    body.Replace("%TEXT%", wxutil::toWXString(error.getText()), true);
    wxMessageDialog box(nullptr, body, title, wxOK);
    box.ShowModal();
}

void CLogManager::logDisplayException(zuvo::CException const& error, zuvo::String const& context) {
    logException(error, context);
    displayException(error);
}

} // namespace slv
