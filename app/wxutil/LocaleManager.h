// The program's authority on the language of its texts: the registered
// language packs, the current language, a wxWidgets locale of its own and a
// cache of texts handed out as stable wide-character pointers.
#ifndef WXUTIL_LOCALEMANAGER_H
#define WXUTIL_LOCALEMANAGER_H

#include <map>
#include <memory>
#include <vector>

#include <wx/intl.h>
#include <wx/thread.h>

#include "langid/LanguageID.h"
#include "wxutil/LocalePacks.h"
#include "wxutil/MyStringLocalizer.h"

class wxTranslations;

namespace wxutil {

// A wxWidgets locale that can be held by zuvo::P. Once initialised with a
// language it keeps wxWidgets' own catalogues of that language apart, so that
// they can be asked without the language packs.
class CLocale : public wxLocale, public zuvo::CObject {
public:
    // wxWidgets' common set-up only: no language, no catalogue.
    CLocale();
    CLocale(int language, int flags);
    ~CLocale() override;
    CLocale(CLocale const&) = delete;
    CLocale& operator=(CLocale const&) = delete;

    // wxLocale::Init; with wxLOCALE_LOAD_DEFAULT it also loads the wx-only catalogues.
    bool Init(int language, int flags);

    using wxLocale::GetString;
    // The global locale manager's wx-style lookup: the pack text of "id:" +
    // text, else wxWidgets' answer.
    wchar_t const* GetString(wchar_t const* text, wchar_t const* domain) const;
    // wxWidgets' catalogues only (any domain when it is null or empty); the
    // text itself when they have no translation. Any thread.
    wchar_t const* GetStringWXOnly(wchar_t const* text, wchar_t const* domain) const;

private:
    std::unique_ptr<wxTranslations> m_catalogues;
};

// All pack texts live in the table of the process-wide string localizer,
// which setCurrentLang refills. Three kinds of lookup:
// - by key with a default (getLocalStringZuvo), the path of every lookup
//   through the process-wide localizer;
// - wxWidgets-style by English text ("id:" + text as key), answered with
//   cached pointers that stay valid until the next setCurrentLang;
// - wxWidgets' catalogues only (getLocalStringWX).
// Texts come back as stored: placeholders such as "%NAME%" are the caller's.
// From its construction on, _(), wxGetTranslation and XRC labels answer the
// pack text of "id:" + text, else wxWidgets' catalogue.
//
// Lookups may come from any thread; registering sets and switching the
// language belong to the GUI thread.
class CLocaleManager : public zuvo::CObject {
public:
    CLocaleManager();
    ~CLocaleManager() override;
    CLocaleManager(CLocaleManager const&) = delete;
    CLocaleManager& operator=(CLocaleManager const&) = delete;

    // Registers the packs of the application id in the folder, unless a set
    // of that id (case ignored) is registered already.
    void add(wxString const& folder, wxString const& prefix, wxString const& appID);
    // Appends the set as it is.
    void add(CLocalePacks* packs);
    // The first set of the application id (case ignored), or null.
    zuvo::P<CLocalePacks> find(wxString const& appID) const;

    // The system's language ("de-de"), "en-us" when wxWidgets cannot tell.
    static langid::CLanguageID GetSystemLanguageID();
    wxString getCurrentLang() const;
    // Fills the process-wide localizer's table from every set that offers the
    // language, in the order of registration (a later set wins for a key) and
    // empties the cache; with initWx, also switches wxWidgets' locale to the
    // language (it stays when wxWidgets knows neither that language nor the
    // system's). True when a set offers the language.
    bool setCurrentLang(wxString const& language, bool initWx);
    // The path of the first pack file in the folder for the current language,
    // the system language or "en-us"; empty when there is none.
    wxString findLocalFile(wxString const& folder, wxString const& prefix, wxString const& suffix,
                           wxString const& ignored) const;

    // The process-wide localizer, or null when another kind is in force.
    zuvo::P<CMyStringLocalizer> getStringLocalizer() const;

    // The cached wide copy of the text; null for the null string. With copyKey
    // the cache keeps a private copy of the text as key.
    wchar_t const* getCachedString(zuvo::String const& text, bool copyKey) const;
    wchar_t const* getLocalStringWX(wchar_t const* text, wchar_t const* domain) const;
    // Text and domain are read as Latin-1.
    wchar_t const* getLocalStringWX(char const* text, char const* domain) const;
    // The pack text of the key, else wxWidgets' answer for the text.
    wchar_t const* getLocalString(zuvo::String const& key, wchar_t const* text, wchar_t const* domain) const;
    wchar_t const* getLocalString(zuvo::String const& key, char const* text, char const* domain) const;
    wchar_t const* getLocalStringWXStyle(wchar_t const* text, wchar_t const* domain) const;
    wchar_t const* getLocalStringWXStyle(char const* text, char const* domain) const;
    // The pack text of the key; else, for the key "id:" + exactly the default,
    // wxWidgets' answer for the default; else the default.
    zuvo::String getLocalStringZuvo(zuvo::String const& key, zuvo::String const& defaultText) const;

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CLocaleManager)

private:
    // The process-wide localizer's own table, then its next localizer; null on a miss.
    zuvo::String getPackText(zuvo::String const& key) const;
    // wxWidgets' catalogues of the current locale; the text itself without them.
    wchar_t const* askWxCatalogues(wchar_t const* text, wchar_t const* domain) const;
    void switchWxLocale(wxString const& language);
    // Hands the texts of the "id:" keys to wxWidgets' translation functions.
    void installTranslations(std::vector<zuvo::String> const& keys) const;

    std::vector<zuvo::P<CLocalePacks>> m_packSets;
    zuvo::P<CLocale> m_locale;
    wxString m_currentLang;
    mutable std::map<zuvo::String, wxString> m_cache;
    mutable wxCriticalSection m_cacheLock;
    // Guards the locale pointer and the lookups in its catalogues, which any
    // thread may make.
    mutable wxCriticalSection m_localeLock;
};

} // namespace wxutil

#endif
