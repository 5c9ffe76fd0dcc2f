// The stand-alone run of the application object: start-up, splash wait,
// the project to open, shut-down.
#include <chrono>
#include <memory>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/stdpaths.h>

#include "graphics/components/FrameExtents.h"
#include "graphics/components/GuiUtil.h"
#include "slv/App.h"
#include "slv/LogManager.h"
#include "slv/ProblemReport.h"
#include "slv/Product.h"
#include "slv/SplashFrame.h"
#include "slv/designer/ThemeFrame.h"
#include "slv/project/Project.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeManager.h"
#include "slv/wizard/StandAloneWizard.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/System.h"

namespace slv {

namespace {

char const* const LogVersion = "2.0.0(rc1)";
// Set by the build, which writes the same version into "product.xml".
char const* const InetVersion = ZIRI_INET_VERSION;
char const* const ProductId = "5096";
int const SplashMillis = 2000;

// The splash stays up this long from its showing, dispatching events; a
// steady clock, so a changed wall clock does not matter.
void WaitSplash() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point const end = Clock::now() + std::chrono::milliseconds(SplashMillis);
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (;;) {
        Clock::time_point const now = Clock::now();
        if (now >= end) break;
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (loop.DispatchTimeout(static_cast<unsigned long>(left) + 1) < 0) break;
    }
}

} // namespace

void CApp::SetStartFile(wxFileName const& file) {
    m_startFile = file;
}

void CApp::SetPrintFile(wxFileName const& file) {
    m_printFile = file;
}

wxApp* CApp::GetWxApp() {
    return wxTheApp;
}

void CApp::OpenFile(wxString const& path) {
    if (m_wizard == nullptr) return;
    wxFileName const file(path);
    if (file.FileExists()) m_wizard->OpenProjectFile(file);
}

bool CApp::doManualUpdateCheck(int flags) {
    bool const goOn = m_inetManager.isNull() || m_inetManager->_doManualUpdateCheck(flags);
    if (!goOn) onCloseApplication();
    return goOn;
}

bool CApp::doUpdate(int kind) {
    bool const goOn = m_inetManager.isNull() || m_inetManager->_doUpdate(kind);
    if (!goOn) onCloseApplication();
    return goOn;
}

bool CApp::doUpgrade(int kind) {
    bool const goOn = m_inetManager.isNull() || m_inetManager->_doUpgrade(kind);
    if (!goOn) onCloseApplication();
    return goOn;
}

bool CApp::OnInit() {
    if (!Init()) return false;
    // Windows that close leave wxWidgets the frame size of the next ones.
    graphics::components::KeepFrameExtentsOfHiddenWindows();
    // Scrolled windows taken out of their window scroll without criticals.
    graphics::KeepOverlayScrollbarsWithTheirWindows();
    // Forms of earlier problem reports that outlived their session.
    CProblemReport::removeOldForms(wxutil::toZuvoString(GetTempPath().GetFullPath()));

    CSplashFrame* splash = new CSplashFrame(nullptr);
    splash->Centre(wxBOTH);
    splash->Layout();
    splash->Show();
    WaitSplash();

    delete m_icon;
    m_icon = nullptr;
    delete m_wizard;
    m_wizard = nullptr;

    if (m_mode == AppModeDesigner) {
        CThemeFrame* editor = new CThemeFrame(nullptr);
        editor->Show();
        splash->Destroy();
        return true;
    }

    m_wizard = new CStandAloneWizard();

    // Without a log the program runs on; the user hears of it once.
    try {
        m_logManager = zuvo::newObj<CLogManager>(zuvo::String(ProductName), zuvo::String(LogVersion),
                                                 wxutil::toZuvoString(GetUserDataPath().GetFullPath()));
    } catch (zuvo::CException const& error) {
        m_logManager = nullptr;
        wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
        body.Replace("%TEXT%", wxutil::toWXString(error.getText()), true);
        wxMessageDialog box(nullptr, body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
        box.ShowModal();
    }
    // The lists were read before the log began: their skipped files now.
    if (!m_logManager.isNull()) {
        CThemeManager::Get()->LogSkippedFiles();
        CTemplateManager::Get()->LogSkippedFiles();
    }

    try {
        m_inetManager = zuvo::newObj<zoz_manager2::CZozInetManager>(
            m_wizard->GetWizardWindow(), zuvo::String(ProductName), zuvo::String(ProductId), zuvo::String(InetVersion),
            zuvo::String(), zuvo::String(""), wxutil::toZuvoString(GetLanguage()),
            wxutil::toZuvoString(GetAppPath().GetFullPath()),
            wxutil::toZuvoString(wxStandardPaths::Get().GetUserDataDir()));
        m_inetManager->setListenerWeak(this);
        m_inetManager->setOption(1, true);
    } catch (zuvo::CException const& error) {
        m_inetManager = nullptr;
        if (!m_logManager.isNull()) m_logManager->logDisplayException(error, zuvo::String("internet services"));
    }

    wxCmdLineParser parser(wxTheApp->argc, wxTheApp->argv);
    wxTheApp->OnInitCmdLine(parser);
    parser.Parse(false);

    // A project that cannot be read is reported; a new project follows.
    auto const report = [this](zuvo::CException const& error, wxFileName const& file) {
        if (!m_logManager.isNull()) {
            m_logManager->logDisplayException(error, wxutil::toZuvoString(file.GetFullPath()));
        } else {
            wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
            body.Replace("%TEXT%", wxutil::toWXString(error.getText()), true);
            wxMessageDialog box(nullptr, body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
            box.ShowModal();
        }
    };
    auto const open = [this, &report](wxFileName const& file) {
        try {
            return m_wizard->OpenProjectFile(file);
        } catch (zuvo::CException const& error) {
            report(error, file);
            return false;
        }
    };

    bool opened = false;
    if (parser.GetParamCount() > 0 && !parser.GetParam(0).empty()) {
        wxFileName const file(parser.GetParam(0));
        if (file.FileExists()) {
            opened = open(file);
        } else {
            // Named but not there: said once, then the new project.
            zuvo::P<zuvo::IURI> uri =
                zuvo::ISystem::getGlobalInstance()->nativePathToURI(wxutil::toZuvoString(file.GetFullPath()));
            report(zuvo::CFileNotFoundError(*uri), file);
        }
    }
    if (m_startFile.IsOk() && m_startFile.FileExists()) opened = open(m_startFile);
    bool printing = false;
    if (m_printFile.IsOk() && m_printFile.FileExists()) {
        if (open(m_printFile)) {
            m_wizard->GotoPrintPage();
            printing = true;
        } else {
            opened = false;
        }
    }
    if (!printing && !opened) {
        if (CProject* project = m_wizard->GetProject()) project->ReadFromConfig(GetConfig());
        m_wizard->NewProject();
    }

    // Gone before the main window shows: destroying waits for an idle moment.
    splash->Hide();
    splash->Destroy();
    m_wizard->DoModal();

    if (m_inetManager.isNull()) return true;
    return m_inetManager->startAllChecks();
}

void CApp::ShutDown() {
    // The services end once; a second call finds none.
    if (!m_inetManager.isNull()) {
        m_inetManager->ShutDown();
        m_inetManager = nullptr;
    }
    // Freed while wxWidgets still lives; the configuration writes its file.
    delete m_ownedConfig;
    m_ownedConfig = nullptr;
    m_config = nullptr;
    delete m_wizard;
    m_wizard = nullptr;
    delete m_icon;
    m_icon = nullptr;
    delete m_paperDatabase;
    m_paperDatabase = nullptr;
    // The forms the browser has had time to read go with the session; a
    // younger one goes at the next start.
    CProblemReport::removeOldForms(wxutil::toZuvoString(GetTempPath().GetFullPath()));
    if (m_frameworkStarted) zuvo::zuvoDeinit();
    m_frameworkStarted = false;
}

} // namespace slv
