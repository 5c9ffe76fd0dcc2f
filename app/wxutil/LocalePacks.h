// The language packs ("*.zozLang") that one application offers in one folder.
#ifndef WXUTIL_LOCALEPACKS_H
#define WXUTIL_LOCALEPACKS_H

#include <vector>

#include <wx/string.h>

#include "langid/LanguageID.h"
#include "zuvo/values/StringLocalizer.h"

namespace wxutil {

// The header of one pack file: which language it holds, under which names,
// for which application. Read once; the fields are read directly.
class CLanguageInfo : public zuvo::CObject {
public:
    // Reads the header of the pack at the path; errors of reading pass on.
    explicit CLanguageInfo(wxString const& file);
    ~CLanguageInfo() override;

    wxString file;
    wxString appID;
    langid::CLanguageID langID;
    // The id's text, sub-ids joined by "-".
    wxString fullID;
    // English names from the built-in tables, by the primary and the second
    // sub-id; empty when the tables have no such code.
    wxString langName;
    wxString countryName;
    // The names and comment as the pack states them.
    wxString packLangName;
    wxString packSubLangName;
    wxString comment;
};

// The packs of one application id in one folder: the files named prefix +
// "*.zozLang" (case-sensitive) whose header names the application id (exactly;
// an empty id keeps every readable pack), in the order of their names.
// Unreadable files are left out. Built once; files added later are not seen.
class CLocalePacks : public zuvo::CObject {
public:
    CLocalePacks(wxString const& folder, wxString const& prefix, wxString const& appID);
    ~CLocalePacks() override;

    int getLangCount() const;
    // 0 <= index < getLangCount().
    zuvo::P<CLanguageInfo> getLang(int index) const;
    wxString getAppID() const;
    // The language that best matches the id: most leading sub-ids in common
    // (at least the first), then the fewest sub-ids, then the first listed;
    // -1 when none shares the primary sub-id.
    int findLanguageWithMatchingID(wxString const& language) const;
    // Copies every text of the pack at the index into the localizer, replacing
    // texts of the same keys. False when an error cut the copy short (the texts
    // copied so far stay); -1 does nothing and answers true.
    bool setCurrentLang(int index, zuvo::IStringLocalizer* localizer);

private:
    std::vector<zuvo::P<CLanguageInfo>> m_languages;
    wxString m_appID;
};

} // namespace wxutil

#endif
