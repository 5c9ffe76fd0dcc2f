/*
 * Turns one joined command line into a running wxWidgets application and an exit status. Start
 * splits the line, starts wxWidgets, links the CWxApp to the global CApp and hands over to
 * StartWxApp, which runs the main loop and takes everything down again. The order is fixed: the
 * CWxApp is installed before wxEntryStart, and the CApp is fetched only once wxWidgets stands.
 */
#include "slv/Start.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/crt.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include "slv/App.h"
#include "slv/LogManager.h"
#include "slv/Product.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

char const* const VendorName = "Quillory";

wxCmdLineEntryDesc const CommandLine[] = {
    {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_SWITCH, "open", "open", "open given file", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};

// Logged through the log manager when there is one, and shown.
void ReportEscaped(CApp* app, wxString const& text, zuvo::CException const* error) {
    // Goes out first, so the message is not lost when there is neither a log manager nor an
    // application object to show a dialog.
    std::fprintf(stderr, "ziriredo: %s\n", static_cast<char const*>(text.utf8_str()));
    zuvo::P<CLogManager> log = app != nullptr ? zuvo::P<CLogManager>(app->GetLogManager()) : zuvo::P<CLogManager>();
    // Only a zuvo::CException can be logged here; for a std::exception the caller passes null, and
    // the text is just printed and shown.
    if (!log.isNull() && error != nullptr) log->logException(*error, zuvo::String("start-up"));
    if (wxTheApp != nullptr) {
        wxMessageDialog box(nullptr, text, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
        box.ShowModal();
    }
}

int Start(wchar_t const* commandLine, bool designer) {
    CWxApp* wxApplication = new CWxApp();
    wxApp::SetInstance(wxApplication);

    wxArrayString const args =
        wxCmdLineParser::ConvertStringToArgs(commandLine != nullptr ? commandLine : L"", wxCMD_LINE_SPLIT_UNIX);
    // wxWidgets keeps pointers into these while it lives; they go at exit.
    static std::vector<std::wstring> storage;
    static std::vector<wchar_t*> pointers;
    storage.assign(args.begin(), args.end());
    pointers.clear();
    // The pointers are taken only after storage is complete, since growing the vector could move
    // the strings and leave them dangling.
    for (std::wstring& arg : storage) pointers.push_back(&arg[0]);
    // argv ends with a null pointer that argc does not count: two arguments give argc 2 and three
    // pointers. The first argument is taken as the program's name, so the joined line has to begin
    // with it.
    pointers.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    wchar_t** argv = pointers.data();

    if (!wxEntryStart(argc, argv)) {
        // wxWidgets has deleted the application object already.
        std::fprintf(stderr, "ziriredo: the window system could not be started (is DISPLAY set?)\n");
        return 1;
    }
    wxApp::SetInstance(wxApplication);
    InstallAssertHandler();
    wxApplication->SetAppName(ProductName);
    wxApplication->SetVendorName(VendorName);

    zuvo::P<CApp> app = CApp::getGlobalInstance();
    wxApplication->SetApp(app.get());
    // The mode has to be set before StartWxApp, which calls the application's OnInit.
    if (designer) app->SetMode(AppModeDesigner);
    int const result = StartWxApp(app.get());
    // wxEntryCleanup has deleted the CWxApp by now, and its reference to the CApp with it, so
    // wxApplication must not be used here. This gives up Start's own reference.
    app = nullptr;
    return result;
}

} // namespace

CWxApp::CWxApp() = default;

CWxApp::~CWxApp() {
    m_app = nullptr;
}

bool CWxApp::OnInit() {
    wxAppConsole::OnInit();
    return true;
}

void CWxApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxAppBase::OnInitCmdLine(parser);
    parser.SetDesc(CommandLine);
}

void CWxApp::MacOpenFile(wxString const& fileName) {
    // A request that comes before SetApp has nowhere to be recorded and is dropped.
    if (!m_app.isNull()) m_app->SetStartFile(wxFileName(fileName, wxPATH_NATIVE));
}

void CWxApp::MacPrintFile(wxString const& fileName) {
    if (!m_app.isNull()) m_app->SetPrintFile(wxFileName(fileName, wxPATH_NATIVE));
}

void CWxApp::SetApp(CApp* app) {
    m_app = app;
}

CApp* CWxApp::GetApp() const {
    return m_app.get();
}

std::wstring JoinArguments(int argc, char const* const* argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += L' ';
        // The quotes keep a file name with blanks in one piece, and an empty argument is still
        // written, as "". The arguments prog and a"b become "prog" "a\"b", which the Unix-style
        // splitting in Start turns back.
        line += L'"';
        wxString const arg = wxString::FromUTF8(argv[i]);
        for (wxUniChar c : arg) {
            wchar_t const w = static_cast<wchar_t>(c.GetValue());
            if (w == L'"' || w == L'\\') line += L'\\';
            line += w;
        }
        line += L'"';
    }
    return line;
}

void LogAssertion(wxString const& file, int line, wxString const& function, wxString const& condition,
                  wxString const& message) {
    wxString text = wxString::Format("Assertion \"%s\" failed in %s (%s:%d)", condition, function, file, line);
    if (!message.empty()) text += ": " + message;
    std::wstring wide(text.wc_str());
    // An assertion can fail anywhere, even in a destructor, where an escaping exception would end
    // the process.
    try {
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("wx"), zuvo::String(wide.data()));
    } catch (...) {
        // A log that cannot take it: the assertion is dropped, as in a release build of wxWidgets.
    }
}

bool InstallAssertHandler() {
#ifdef NDEBUG
    wxSetAssertHandler(&LogAssertion);
    return true;
#else
    return false;
#endif
}

int StartWxApp(CApp* app) {
    int status = 0;
    try {
        wxTheApp->OnInit();
        // When the application's OnInit returns false the main loop is skipped, but the status
        // stays 0; only an exception makes it 1.
        if (app->OnInit()) wxTheApp->OnRun();
    } catch (zuvo::CException const& error) {
        ReportEscaped(app, wxutil::toWXString(error.getText()), &error);
        status = 1;
    } catch (std::exception const& error) {
        ReportEscaped(app, wxString::FromUTF8(error.what()), nullptr);
        status = 1;
    }
    // Runs after a caught exception too, and before wxEntryCleanup, while wxWidgets is still there
    // for the application to shut down with.
    app->ShutDown();
    wxEntryCleanup();
    return status;
}

} // namespace slv

int SLV_StartSleeveForge(wchar_t const* commandLine) {
    return slv::Start(commandLine, false);
}

int SLV_StartVedizEviruruv(wchar_t const* commandLine) {
    return slv::Start(commandLine, true);
}
