#include "rar_izoz/updates/UpdateHandler.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/core/App.h"
#include "rar_izoz/core/ConfigManager.h"
#include "rar_izoz/core/Files.h"
#include "rar_izoz/core/Locale.h"
#include "rar_izoz/core/Texts.h"
#include "rar_izoz/updates/DownloadHandler.h"
#include "rar_izoz/updates/FolderRemoval.h"
#include "rar_izoz/updates/InstallationHandlerLinux.h"
#include "zuvo/gui/controls/MessageBox.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/services/Process.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/services/System.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/core/URI.h"
#include "zuvo/text/Values.h"

namespace rar_izoz {

using zuvo::P;
using zuvo::String;

namespace {

char const* const UpdateTraceSource = "CUpdateHandler";

int runDownloadHandler(CDownloadHandler* downloads, zuvo::gui::IWindow* parent) {
    return downloads->execute(parent);
}

std::atomic<CUpdateHandler::DownloadRun> g_downloadRun{&runDownloadHandler};

void traceUpdate(String const& text) {
    CApp::_trace(String(UpdateTraceSource), text);
}

// Closes the "Execute" block on every way out.
class CExecuteBlock {
public:
    CExecuteBlock() { CApp::_traceBegin(String(UpdateTraceSource), String("Execute")); }
    ~CExecuteBlock() { CApp::_traceEnd(String(UpdateTraceSource), String()); }
    CExecuteBlock(CExecuteBlock const&) = delete;
    CExecuteBlock& operator=(CExecuteBlock const&) = delete;
};

String globalText(char const* key, char const* defaultText) {
    P<zuvo::IStringLocalizer> localizer(zuvo::IStringLocalizer::getGlobalInstance());
    if (!localizer) return String(defaultText);
    return localizer->getLocalString(String(key), String(defaultText));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string const& text) {
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool endsWithZip(std::string const& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == ".zip";
}

void removeFolder(std::string const& folder) {
    if (removeFolderTree(folder)) return;
    traceUpdate(String(String("Could not remove ")->cloneAppend(*zuvo::toCPStringObject(folder.c_str(), -1))));
}

// Removes the download folder on every way out of a run, unless an installer
// running from it took it over.
class CFolderRemoval {
public:
    explicit CFolderRemoval(std::string const& folder) : m_folder(folder) {}
    ~CFolderRemoval() {
        if (m_folder.empty()) return;
        try {
            removeFolder(m_folder);
        } catch (...) {
            // The trace line failed; the removal itself was tried.
        }
    }
    CFolderRemoval(CFolderRemoval const&) = delete;
    CFolderRemoval& operator=(CFolderRemoval const&) = delete;
    void release() { m_folder.clear(); }

private:
    std::string m_folder;
};

// The key of the installed revision, for the trace.
String revisionKey(CConfigManager* configuration) {
    return cat("revision-", configuration ? configuration->getVersion() : String(""));
}

// The product store's file as a native path without doubled separators (its
// URI for any other store).
String productFile(CConfigManager* configuration) {
    if (!configuration) return String("");
    zuvo::CURI const uri = configuration->getProductValueStoreURI();
    String const path = zuvo::ISystem::getGlobalInstance()->uriToNativePath(uri, false);
    if (path->isEmpty()) return uri.toString();
    std::string bytes = nativeBytes(path);
    for (size_t at = bytes.find("//"); at != std::string::npos; at = bytes.find("//", at)) bytes.erase(at, 1);
    return zuvo::toCPStringObject(bytes.data(), static_cast<int>(bytes.size()));
}

// Records the revision once its installer has ended with exit code 0.
void recordInstallation(CConfigManager* configuration, int revision, int exitCode) {
    String const number = zuvo::CInt::toString(revision);
    String const ended = cat("The installer ended with exit code ", zuvo::CInt::toString(exitCode));
    if (exitCode != 0) {
        traceUpdate(cat(cat(cat(ended, ": revision "), number), " is not installed"));
        return;
    }
    traceUpdate(ended);
    if (configuration->storeInstalledRevision(revision)) {
        traceUpdate(cat(cat(cat("Installed revision ", number), " recorded in "), productFile(configuration)));
    } else {
        traceUpdate(
            cat(cat(cat("Could not record the installed revision ", number), " in "), productFile(configuration)));
    }
}

// Watches a started installer from the system's worker loop. Once it has
// ended, its revision counts as installed when it succeeded, and the folder
// it ran from is removed. While it runs, its files stay; when the program
// ends first, nothing is recorded here.
class CInstallerWatch : public zuvo::CObject, public virtual zuvo::IWorker {
public:
    CInstallerWatch(zuvo::IProcess* process, std::string const& folder, CConfigManager* configuration, int revision)
        : m_process(process), m_folder(folder), m_configuration(configuration), m_revision(revision), m_lastWork(0) {}

    void work() override {
        m_lastWork = zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
        if (!m_process || !m_process->hasTerminated()) return;
        int const exitCode = m_process->getExitCode();
        m_process = nullptr;
        P<CInstallerWatch> keep(this);
        zuvo::ISystem::getGlobalInstance()->removeWorker(this);
        recordInstallation(m_configuration.get(), m_revision, exitCode);
        removeFolder(m_folder);
    }
    long long getLastWorkTime() const override { return m_lastWork; }
    int getPreferredWorkInterval() const override { return 0; }
    void onAddedToWorkerManager(zuvo::IWorkerManager*) override {}
    void onRemovingFromWorkerManager(zuvo::IWorkerManager*) override {}

private:
    P<zuvo::IProcess> m_process;
    std::string m_folder;
    P<CConfigManager> m_configuration;
    int m_revision;
    long long m_lastWork;
};

bool usableName(std::string const& name) {
    if (name.empty() || name == "." || name == ".." || name[0] == '-') return false;
    for (char c : name) {
        unsigned char const u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

} // namespace

CUpdateHandler::CUpdateHandler(zuvo::gui::IWindow* parent, CUpdateMessage* update, CConfigManager* configuration,
                               CLocale* locale)
    : m_update(update), m_locale(locale), m_parent(parent), m_configuration(configuration), m_showProgress(true) {}

CUpdateHandler::~CUpdateHandler() {}

void CUpdateHandler::setShowProgress(bool show) {
    m_showProgress = show;
}

bool CUpdateHandler::getShowProgress() const {
    return m_showProgress;
}

void CUpdateHandler::setDownloadRunForTests(DownloadRun run) {
    g_downloadRun.store(run ? run : &runDownloadHandler);
}

String CUpdateHandler::targetFileName(String const& escapedPath) {
    std::string const path = utf8Bytes(escapedPath);
    size_t const slash = path.rfind('/');
    std::string const name = unescape(slash == std::string::npos ? path : path.substr(slash + 1));
    if (usableName(name)) return zuvo::toStringObjectFromUTF8(name.data(), static_cast<int>(name.size()));
    return String(endsWithZip(name) ? "update.zip" : "update.bin");
}

int CUpdateHandler::execute() {
    CLocale* const locale = m_locale.get();
    bool const upgrade = m_update->getType() == CMessage::MessageTypeUpgrade;
    String const title = upgrade ? localText(locale, "qinet.updateCheck.waitWhileDownloadUpgrade",
                                             "Downloading upgrade. Please wait...")
                                 : localText(locale, "qinet.updateCheck.waitWhileDownload",
                                             "Downloading update. Please wait...");
    CExecuteBlock block;
    zuvo::gui::IMessageBox::BoxType const error = zuvo::gui::IMessageBox::BoxTypeError;

    // Nothing is fetched unless the installed revision is known and the
    // revision of what gets installed can be recorded in its place: else an
    // older signed release would be taken again.
    CConfigManager* const configuration = m_configuration.get();
    int const installed = configuration ? configuration->loadInstalledRevision() : -1;
    if (installed < 0 || !configuration->canStoreInstalledRevision()) {
        String const file = productFile(configuration);
        String text;
        if (installed < 0) {
            traceUpdate(cat(cat(cat(cat("Update refused: the installed revision is not known: no number \"",
                                        revisionKey(configuration)),
                                    "\" in '"),
                                file),
                            "'"));
            text = localText(locale, "qinet.updateCheck.revisionUnknown.text",
                             "This update cannot be installed: the installed revision of the program is not "
                             "known (%FILE%). Please install the program again.");
        } else {
            traceUpdate(cat(cat("Update refused: the installed revision cannot be recorded in '", file), "'"));
            text = localText(locale, "qinet.updateCheck.revisionNotWritable.text",
                             "This update cannot be installed: %FILE% cannot be changed with your "
                             "permissions. Please ask your administrator to install the update.");
        }
        messageBox(m_parent.get(), text.cloneReplace(String("%FILE%"), file),
                   localText(locale, "qinet.updateCheck.notInstallable.title", "Update Not Possible"), error, 0);
        return 2;
    }

    zuvo::CURI const source(m_update->getDownloadURL());
    P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
    P<zuvo::IURI> folder(system->createTempFolder(String("qinet"), String("")));
    std::string const folderPath = nativeBytes(system->uriToNativePath(*folder, false));
    CFolderRemoval removal(folderPath);
    zuvo::CURI const relative(String(zuvo::nil), targetFileName(source.getEscapedPath()));
    P<zuvo::CURI> target = zuvo::newObj<zuvo::CURI>(static_cast<zuvo::IURI const&>(*folder),
                                                    static_cast<zuvo::IURI const&>(relative));

    P<CDownloadHandler> downloads = zuvo::newObj<CDownloadHandler>(m_showProgress);
    downloads->setTitle(title);
    P<CDownload> download = zuvo::newObj<CDownload>(String(UpdateDownloadName));
    download->setSourceURI(source);
    download->setTargetURI(zuvo::CURI(*target));
    // The signed manifest must name this product and a newer revision; an
    // empty one fails the download handler's check: nothing unsigned runs.
    download->setSignature(m_update->getSignature());
    download->setProduct(configuration->getProductID());
    download->setInstalledRevision(installed);
    downloads->addDownload(download);

    int const result = g_downloadRun.load()(downloads.get(), m_parent.get());
    switch (result) {
    case CDownloadHandler::ResultDone: {
        traceUpdate(String("Start Installation Handler"));
        P<CInstallationHandlerLinux> installer = zuvo::newObj<CInstallationHandlerLinux>(
            m_update.get(), m_configuration.get(), locale, downloads.get());
        int const started = installer->execute(m_parent.get());
        if (started == 0) {
            traceUpdate(String("Installation successfully started"));
            // The archive is unpacked: it goes now. The installer's files go
            // once it has ended, and its signed revision counts as installed
            // only when it ended well.
            ::unlink(nativeBytes(system->uriToNativePath(*target, false)).c_str());
            P<zuvo::IProcess> process = installer->getStartedProcess();
            if (process) {
                system->addWorkerStrong(zuvo::newObj<CInstallerWatch>(process.get(), folderPath, configuration,
                                                                      download->getVerifiedRevision())
                                            .get());
                removal.release();
            }
            return 0;
        }
        if (started == 1) traceUpdate(String("An error occured while installing update"));
        return 2;
    }
    case CDownloadHandler::ResultCancelled:
        messageBox(m_parent.get(),
                   localText(locale, "qinet.updateCheck.downloadAborted.text", "The download was aborted."),
                   localText(locale, "qinet.updateCheck.downloadError.title", "Download Error"), error, 0);
        traceUpdate(String("The download was aborted."));
        return 1;
    case CDownloadHandler::ResultHTTPError:
    case CDownloadHandler::ResultError:
    case CDownloadHandler::ResultCorrupt: {
        // A signed offer of what is installed (or older) is said to be so.
        int const offered = download->getOfferedRevision();
        if (result == CDownloadHandler::ResultCorrupt && offered >= 0 && offered <= installed) {
            traceUpdate(downloads->getErrorText());
            String text = localText(locale, "qinet.updateCheck.alreadyInstalled.text",
                                    "This update is already installed: revision %INSTALLED% of the program is "
                                    "installed, and the update brings revision %REVISION%.");
            text = text.cloneReplace(String("%INSTALLED%"), zuvo::CInt::toString(installed));
            text = text.cloneReplace(String("%REVISION%"), zuvo::CInt::toString(offered));
            messageBox(m_parent.get(), text,
                       localText(locale, "qinet.updateCheck.alreadyInstalled.title", "Update Already Installed"),
                       zuvo::gui::IMessageBox::BoxTypeInformation, 0);
            return 2;
        }
        traceUpdate(String(String("An error occurred during the download: ")->cloneAppend(*downloads->getErrorText())));
        String caption;
        String text;
        if (result == CDownloadHandler::ResultCorrupt) {
            caption = globalText("qinet.updateCheck.downloadCorrupted.title", "Download Invalid");
            text = localText(locale, "qinet.updateCheck.downloadCorrupted.text",
                             "The update file is invalid. This might indicate a problem during the download. "
                             "Please try again later.");
        } else {
            caption = globalText("qinet.updateCheck.downloadError.title", "Download Error");
            text = result == CDownloadHandler::ResultHTTPError
                       ? localText(locale, "qinet.updateCheck.downloadError.text",
                                   "An error occurred during the download. Please try again later.")
                       : localText(locale, "qinet.updateCheck.internalDownloadError.text",
                                   "An internal error occurred during the download.");
        }
        messageBox(m_parent.get(), text, caption, error, 0);
        return 2;
    }
    default:
        return 2;
    }
}

} // namespace rar_izoz
