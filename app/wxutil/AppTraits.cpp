/*
 * Tells wxWidgets where the program's folders are, working from the executable's place and the
 * environment. wxWidgets gets the traits from CAppBase, and the traits hand out the path object
 * they hold.
 */
#include "wxutil/AppTraits.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace wxutil {

CStandardPaths::CStandardPaths() {
    SetFileLayout(FileLayout_XDG);
}

wxString CStandardPaths::GetDataDir() const {
    wxFileName folder = wxFileName::DirName(wxFileName(GetExecutablePath()).GetPath());
    folder.AppendDir("data");
    return folder.GetPath();
}

wxString CStandardPaths::GetUserDataDir() const {
    wxString dataHome;
    if (!wxGetEnv("XDG_DATA_HOME", &dataHome) || dataHome.empty()) {
        dataHome = wxFileName::GetHomeDir() + "/.local/share";
    }
    return AppendAppInfo(dataHome);
}

wxString CStandardPaths::GetLocalizedResourcesDir(wxString const& lang, ResourceCat) const {
    // With the data folder "/opt/app/data", the last level goes and "de" gives
    // "/opt/app/lang/de/"; an empty language gives "/opt/app/lang/".
    wxFileName folder = wxFileName::DirName(GetDataDir());
    // The root has no level to remove: its own "lang" folder then.
    if (folder.GetDirCount() > 0) folder.RemoveLastDir();
    folder.AppendDir("lang");
    if (!lang.empty()) folder.AppendDir(lang);
    return folder.GetFullPath();
}

wxStandardPaths& CAppTraits::GetStandardPaths() {
    return m_standardPaths;
}

wxAppTraits* CAppBase::CreateTraits() {
    // wxWidgets takes ownership of the traits and deletes them with the application.
    return new CAppTraits;
}

} // namespace wxutil
