#include "wxutil/LocalePacks.h"

#include <algorithm>
#include <exception>
#include <string>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "rsf/LangPack.h"

namespace wxutil {

namespace {

// Codes of the built-in tables are Latin-1; anything else cannot match.
std::string latin1(wchar_t const* text) {
    std::string bytes;
    for (; text && *text; ++text) {
        bytes += static_cast<unsigned int>(*text) <= 0xFF ? static_cast<char>(*text) : '?';
    }
    return bytes;
}

wxString fromLatin1(char const* text) {
    return wxString(text ? text : "", wxConvISO8859_1);
}

zuvo::String copyOf(wchar_t const* text) {
    return zuvo::toStringObject(text, -1);
}

} // namespace

CLanguageInfo::CLanguageInfo(wxString const& path) : file(path) {
    rsf::CLangPack pack;
    pack.loadHeaderOnly(path.wc_str());
    langID = pack.getLangID();
    fullID = wxString(langID.getFullID());
    packLangName = wxString(pack.getLangName());
    packSubLangName = wxString(pack.getSubLangName());
    comment = wxString(pack.getComment());
    appID = wxString(pack.getAppID());

    int const language = langid::CLanguageID::findLanguageWithID(latin1(langID.getPrimarySubID()).c_str());
    if (language >= 0) langName = fromLatin1(langid::CLanguageID::getLanguageName(language));
    if (langID.getSubIDCount() > 1) {
        int const country = langid::CLanguageID::findCountryWithID(latin1(langID.getSubID(1)).c_str());
        if (country >= 0) countryName = fromLatin1(langid::CLanguageID::getCountryName(country));
    }
}

CLanguageInfo::~CLanguageInfo() {}

CLocalePacks::CLocalePacks(wxString const& folder, wxString const& prefix, wxString const& appID)
    : m_appID(appID) {
    std::vector<wxString> names;
    {
        // A folder that cannot be listed gives an empty set, without a message.
        wxLogNull quiet;
        if (wxDir::Exists(folder)) {
            wxDir dir(folder);
            wxString name;
            if (dir.IsOpened() && dir.GetFirst(&name, prefix + "*.zozLang", wxDIR_FILES)) {
                do {
                    names.push_back(name);
                } while (dir.GetNext(&name));
            }
        }
    }
    std::sort(names.begin(), names.end(), [](wxString const& a, wxString const& b) { return a.Cmp(b) < 0; });
    for (wxString const& name : names) {
        wxFileName path;
        path.Assign(folder, name);
        try {
            zuvo::P<CLanguageInfo> info = zuvo::newObj<CLanguageInfo>(path.GetFullPath());
            if (m_appID.empty() || m_appID.Cmp(info->appID) == 0) m_languages.push_back(info);
        } catch (std::exception const&) {
            // An unreadable pack is left out.
        }
    }
}

CLocalePacks::~CLocalePacks() {}

int CLocalePacks::getLangCount() const {
    return static_cast<int>(m_languages.size());
}

zuvo::P<CLanguageInfo> CLocalePacks::getLang(int index) const {
    return m_languages[static_cast<size_t>(index)];
}

wxString CLocalePacks::getAppID() const {
    return m_appID;
}

int CLocalePacks::findLanguageWithMatchingID(wxString const& language) const {
    langid::CLanguageID const wanted(language.wc_str());
    // The empty id names no language.
    if (wanted.getPrimarySubID()[0] == L'\0') return -1;
    int candidate = -1;
    int best = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        langid::CLanguageID const& id = m_languages[i]->langID;
        int const count = wanted.getMatchingSubIDCount(id);
        if (count == 0) continue;
        if (count > best ||
            (count == best && id.getSubIDCount() < m_languages[static_cast<size_t>(candidate)]->langID.getSubIDCount())) {
            candidate = static_cast<int>(i);
            best = count;
        }
    }
    return candidate;
}

bool CLocalePacks::setCurrentLang(int index, zuvo::IStringLocalizer* localizer) {
    if (index == -1) return true;
    try {
        rsf::CLangPack pack;
        pack.load(getLang(index)->file.wc_str());
        rsf::CStringMap::CConstIterator it = pack.getStringMap().getEntryIterator();
        while (it.next()) {
            rsf::CStringMap::CEntry const* entry = it.getEntry();
            localizer->setLocalString(copyOf(entry->getID().getText()), copyOf(entry->getText().getText()));
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace wxutil
