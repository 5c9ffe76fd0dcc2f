#include "slv/OSDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

#include "graphics/geometry/Units.h"

namespace slv {

namespace {

char const PackPrefix[] = "SleeveForge-";
char const PackSuffix[] = ".zozLang";

wxString LangFolderBesideExecutable() {
    wxFileName folder = wxFileName::DirName(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    folder.AppendDir("lang");
    return folder.GetPath();
}

// Adds one locale name of the environment, and its bare language after it.
void AddPreference(wxString name, wxArrayString& preferences) {
    name = name.BeforeFirst('@').BeforeFirst('.');
    if (name.empty() || name == "C" || name == "POSIX") return;
    preferences.Add(name);
    if (name.Find('_') != wxNOT_FOUND) preferences.Add(name.BeforeFirst('_'));
}

} // namespace

wxString GetCurrentLanguage() {
    return GetCurrentLanguage(LangFolderBesideExecutable());
}

wxString GetCurrentLanguage(wxString const& langFolder) {
    return ChooseLanguage(GetOfferedLocalisations(langFolder), GetPreferredLocalisations());
}

wxArrayString GetOfferedLocalisations(wxString const& langFolder) {
    std::vector<wxString> ids;
    // An unreadable folder offers nothing; wxWidgets need not say so.
    wxLogNull quiet;
    if (wxDir::Exists(langFolder)) {
        wxDir folder(langFolder);
        wxString name;
        wxString const pattern = wxString(PackPrefix) + "*" + PackSuffix;
        for (bool more = folder.IsOpened() && folder.GetFirst(&name, pattern, wxDIR_FILES); more;
             more = folder.GetNext(&name)) {
            // The pattern ignores case; the program's packs are named exactly so.
            if (!name.StartsWith(PackPrefix) || !name.EndsWith(PackSuffix)) continue;
            wxString id = name.Mid(sizeof(PackPrefix) - 1);
            id.Truncate(id.length() - (sizeof(PackSuffix) - 1));
            if (id.empty()) continue;
            id.Replace("-", "_");
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    wxArrayString offered;
    for (wxString const& id : ids) offered.Add(id);
    return offered;
}

wxArrayString GetPreferredLocalisations() {
    wxArrayString preferences;
    if (char const* list = std::getenv("LANGUAGE")) {
        wxStringTokenizer entries(wxString::FromUTF8(list), ":", wxTOKEN_STRTOK);
        while (entries.HasMoreTokens()) AddPreference(entries.GetNextToken(), preferences);
    }
    for (char const* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (char const* value = std::getenv(variable)) AddPreference(wxString::FromUTF8(value), preferences);
    }
    return preferences;
}

wxString ChooseLanguage(wxArrayString const& offered, wxArrayString const& preferred) {
    wxString result;
    for (wxString const& preference : preferred) {
        for (wxString const& localisation : offered) {
            if (localisation.CmpNoCase(preference) == 0 && localisation.Find('_') != wxNOT_FOUND) {
                result = localisation;
                break;
            }
        }
        if (result.empty()) {
            for (wxString const& localisation : offered) {
                if (localisation.Find(preference + "_") != wxNOT_FOUND) {
                    result = localisation;
                    break;
                }
            }
        }
        if (!result.empty()) break;
    }
    if (result.empty()) result = "en_us";
    result.Replace("_", "-");
    return result.Lower();
}

wxPaperSize GetSystemPaperFormatFromOS() {
    return wxPAPER_A4;
}

MeasureType GetSystemMeasureTypeFromOS() {
    return MeasureTypeMillimetres;
}

wxString GetDecimalSeparatorFromOS() {
    return graphics::GetDecimalSeparatorFromOS();
}

wxString GetThousandSeparatorFromOS() {
    return graphics::GetThousandSeparatorFromOS();
}

} // namespace slv
