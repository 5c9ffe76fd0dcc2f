// The program's way in: the joined command line, the two start functions and
// the wxWidgets application that records the desktop's open and print
// requests.
#ifndef SLV_START_H
#define SLV_START_H

#include <string>

#include "wxutil/AppTraits.h"
#include "zuvo/core/Object.h"

class wxCmdLineParser;
class wxString;

namespace slv {

class CApp;

// The program's wxWidgets application: declares the command line and records
// the desktop's requests in the application object.
class CWxApp : public wxutil::CAppBase {
public:
    CWxApp();
    ~CWxApp() override;

    // Command-line processing only; true whatever it found.
    bool OnInit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    // GTK never calls these; they only record the file.
    virtual void MacOpenFile(wxString const& fileName);
    virtual void MacPrintFile(wxString const& fileName);

    void SetApp(CApp* app);
    CApp* GetApp() const;

private:
    zuvo::P<CApp> m_app;
};

// Every argument between double quotes, '"' and '\' escaped, blank-separated;
// the arguments are UTF-8.
std::wstring JoinArguments(int argc, char const* const* argv);

// A wxWidgets assertion as an error in the program's log (category "wx"),
// with where it failed; nothing is shown.
void LogAssertion(wxString const& file, int line, wxString const& function, wxString const& condition,
                  wxString const& message);
// In a release build (NDEBUG) wxWidgets' assertions go to the log through
// LogAssertion, never into a dialog in front of the user; a Debug build keeps
// the handler it has (its tests make assertions fatal). True when installed.
bool InstallAssertHandler();

// Runs the application on a started wxWidgets, then cleans wxWidgets up.
// 0, or 1 when an exception escaped the start-up or the main loop.
int StartWxApp(CApp* app);

} // namespace slv

// The stand-alone program and the theme designer over one joined command
// line. 1 when wxWidgets cannot start (no display).
int SLV_StartSleeveForge(wchar_t const* commandLine);
int SLV_StartVedizEviruruv(wchar_t const* commandLine);

#endif
