// The program's wxWidgets application base, its traits and its standard paths.
#ifndef WXUTIL_APPTRAITS_H
#define WXUTIL_APPTRAITS_H

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/stdpaths.h>

namespace wxutil {

// The program's folder tree, with the user's folders after XDG
// (FileLayout_XDG):
// - data: "<executable folder>/data";
// - localized resources of a language: "lang/<lang>/" beside the data folder
//   (the same for every category), where wxWidgets looks for its message
//   catalogues;
// - user data: "$XDG_DATA_HOME/<app>" ("~/.local/share/<app>" when unset).
// Every other answer is wxWidgets' own. Nothing is cached, nothing touches the disk.
class CStandardPaths : public wxStandardPaths {
public:
    CStandardPaths();

    wxString GetDataDir() const override;
    wxString GetUserDataDir() const override;
    wxString GetLocalizedResourcesDir(wxString const& lang, ResourceCat category) const override;
};

// Hands wxWidgets the program's standard paths, the same object on every call.
class CAppTraits : public wxGUIAppTraits {
public:
    wxStandardPaths& GetStandardPaths() override;

private:
    CStandardPaths m_standardPaths;
};

// Base of the program's wxWidgets application: its traits are CAppTraits.
class CAppBase : public wxApp {
protected:
    wxAppTraits* CreateTraits() override;
};

} // namespace wxutil

#endif
