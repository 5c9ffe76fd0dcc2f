// What the application object's tests share: the process's folder (HOME, XDG
// folders and TMPDIR lie inside it), the message boxes shown, the calls of the
// recording xdg-open, runs of one scenario in a process of its own and paths
// as text.
#ifndef TESTS_SLV_APP_SUPPORT_H
#define TESTS_SLV_APP_SUPPORT_H

#include <map>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

namespace apptest {

// The process's own folder; a scenario process gets one of its own.
std::string const& root();
// Makes the folder and its parents; the path as given.
std::string makeFolder(std::string const& path);
std::string readFile(std::string const& path);
void writeFile(std::string const& path, std::string const& bytes);
bool exists(std::string const& path);
// The names in the folder that match the regular expression.
std::vector<std::string> filesMatching(std::string const& folder, std::string const& pattern);

struct Box {
    wxString caption;
    wxString text;
};
// Every message box shown so far, answered with OK at once.
std::vector<Box>& boxes();

// The recording xdg-open writes each call's arguments into a file of the
// folder named by XDG_OPEN_RECORDS; a fresh folder for the caller.
std::string recordOpens(std::string const& name);
// The calls recorded in the folder, waiting up to timeout ms for at least count.
std::vector<std::vector<std::string>> waitForOpens(std::string const& folder, size_t count, int timeout = 10000);

struct ChildResult {
    int status = -1;
    std::string output;
};
// Runs the test Scenario.DISABLED_<name> in a new process of this program
// (started through launcher when it is not empty) with the environment of
// this process changed by env (an empty value unsets the variable); HOME,
// XDG_DATA_HOME, XDG_CONFIG_HOME and TMPDIR lie in a fresh folder, which
// SLV_APP_ROOT names.
ChildResult runScenario(std::string const& name, std::map<std::string, std::string> const& env = {},
                        std::string const& launcher = std::string());

// The real path of this program.
std::string executablePath();

// The path as UTF-8.
inline std::string fullPath(wxFileName const& name) {
    return name.GetFullPath().utf8_string();
}

} // namespace apptest

#endif
