/*
 * Answers text lookups from two sources, the program's language packs first and wxWidgets' message
 * catalogues after them. setCurrentLang empties the process-wide localizer and the cache, lets the
 * packs fill the localizer through a CKeyRecorder, replaces the wxWidgets locale if asked, and
 * passes the recorded "id:" texts on for wxWidgets' own translation functions. Lookups try
 * getPackText and then the catalogues of m_locale; CLocale::GetString takes this route too, while
 * GetStringWXOnly asks the catalogues alone. Returned pointers may lead into the cache or the
 * catalogues, so they must not be kept across a language change.
 */
#include "wxutil/LocaleManager.h"

#include <clocale>
#include <set>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "rsf/LangFileFinder.h"
#include "wxutil/PackTranslations.h"
#include "wxutil/WXString.h"

namespace wxutil {

namespace {

// The wx language number of the locale made for a canonical name: 9999999 for
// the first, one more for each further name, each registered with wxWidgets
// once (its table answers the first entry of a number).
int customLanguageNumber(wxLanguageInfo const& info) {
    // The number comes from the map's size before the insertion: the first name gets 9999999, the
    // second 10000000. A name met again gets its old number and is not registered twice.
    static std::map<wxString, int> numbers;
    auto it = numbers.find(info.CanonicalName);
    if (it != numbers.end()) return it->second;
    int const number = 9999999 + static_cast<int>(numbers.size());
    // A copy: the description may move when the table grows.
    wxLanguageInfo custom = info;
    custom.Language = number;
    // Locales made here lay windows out from left to right, whatever the copied description says.
    custom.LayoutDirection = wxLayout_LeftToRight;
    numbers.emplace(custom.CanonicalName, number);
    wxLocale::AddLanguage(custom);
    return number;
}

// Forwards the texts to the process-wide localizer and notes the "id:" keys,
// whose texts wxWidgets' translation functions get.
class CKeyRecorder : public zuvo::CObject, public virtual zuvo::IStringLocalizer {
public:
    explicit CKeyRecorder(zuvo::IStringLocalizer* target) : m_target(target) {}

    void setLocalString(zuvo::String const& key, zuvo::String const& text) override {
        m_target->setLocalString(key, text);
        // The text has already gone to the target; only a key such as "id:Open" is noted as well.
        // The set keeps one entry for a key that several packs supply.
        if (key->startsWith("id:", 0)) m_keys.insert(key);
    }

    zuvo::String getLocalString(zuvo::String const& key, zuvo::String const& defaultText) const override {
        return m_target->getLocalString(key, defaultText);
    }

    std::vector<zuvo::String> keys() const { return std::vector<zuvo::String>(m_keys.begin(), m_keys.end()); }

private:
    zuvo::P<zuvo::IStringLocalizer> m_target;
    std::set<zuvo::String> m_keys;
};

wchar_t const* wideData(zuvo::String const& wide) {
    // Valid only for characters as wide as wchar_t, so callers convert with toWCharN or toWCharZ
    // first.
    return reinterpret_cast<wchar_t const*>(wide->getData());
}

} // namespace

// ---------------------------------------------------------------- CLocale

CLocale::CLocale() {}

CLocale::CLocale(int language, int flags) {
    Init(language, flags);
}

CLocale::~CLocale() {}

// The result speaks for wxLocale's part alone: the catalogues are loaded whenever the flag and a
// canonical name are there. They sit in a wxTranslations of this object's own, so GetStringWXOnly
// can ask them without meeting pack texts.
bool CLocale::Init(int language, int flags) {
    bool const ok = wxLocale::Init(language, flags);
    wxString const name = GetCanonicalName();
    if ((flags & wxLOCALE_LOAD_DEFAULT) && !name.empty()) {
        // Keeps wxWidgets from reporting a catalogue that is missing.
        wxLogNull quiet;
        m_catalogues.reset(new wxTranslations);
        m_catalogues->SetLanguage(name);
        m_catalogues->AddStdCatalog();
    }
    return ok;
}

wchar_t const* CLocale::GetString(wchar_t const* text, wchar_t const* domain) const {
    return CLocaleManager::getGlobalInstance()->getLocalStringWXStyle(text, domain);
}

wchar_t const* CLocale::GetStringWXOnly(wchar_t const* text, wchar_t const* domain) const {
    // Without a translation the caller's own pointer comes back, and getLocalStringZuvo compares
    // pointers to notice that. A translation found belongs to m_catalogues and ends with them.
    if (!text || !m_catalogues) return text;
    wxString const* translation =
        m_catalogues->GetTranslatedString(wxString(text), domain ? wxString(domain) : wxString());
    return translation ? translation->wc_str() : text;
}

// ---------------------------------------------------------------- CLocaleManager

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CLocaleManager)

CLocaleManager::CLocaleManager() : m_locale(zuvo::newObj<CLocale>()) {
    // wxWidgets' catalogues of the program lie in its "lang" folder.
    wxFileName const program(wxStandardPaths::Get().GetExecutablePath());
    // The prefix holds for the whole process and must be set before a locale loads its catalogues.
    // The locale made above has not been initialised, so it has loaded none yet.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(program.GetPath() + wxFILE_SEP_PATH + "lang");
    installTranslations(std::vector<zuvo::String>());
}

CLocaleManager::~CLocaleManager() {}

void CLocaleManager::add(wxString const& folder, wxString const& prefix, wxString const& appID) {
    // find ignores case, so "SLV" and "slv" are one application and the first set added stays. The
    // overload below adds without this check.
    if (find(appID)) return;
    m_packSets.push_back(zuvo::newObj<CLocalePacks>(folder, prefix, appID));
}

void CLocaleManager::add(CLocalePacks* packs) {
    m_packSets.push_back(packs);
}

zuvo::P<CLocalePacks> CLocaleManager::find(wxString const& appID) const {
    for (zuvo::P<CLocalePacks> const& packs : m_packSets) {
        if (packs->getAppID().CmpNoCase(appID) == 0) return packs;
    }
    return nullptr;
}

langid::CLanguageID CLocaleManager::GetSystemLanguageID() {
    int const language = wxLocale::GetSystemLanguage();
    wxLanguageInfo const* info = language == wxLANGUAGE_UNKNOWN ? nullptr : wxLocale::GetLanguageInfo(language);
    if (!info) return langid::CLanguageID(L"en-us");
    // "de_DE" becomes "de-de", the spelling that the "en-us" fallback has too.
    wxString name = info->CanonicalName.Lower();
    name.Replace("_", "-");
    return langid::CLanguageID(name.wc_str());
}

wxString CLocaleManager::getCurrentLang() const {
    return m_currentLang;
}

// The result tells whether some pack has the language. The switch happens either way: after false
// the localizer has been emptied and not refilled, and lookups fall through to the catalogues.
bool CLocaleManager::setCurrentLang(wxString const& language, bool initWx) {
    m_currentLang = language;
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    localizer->clear();
    {
        wxCriticalSectionLocker lock(m_cacheLock);
        m_cache.clear();
    }
    zuvo::P<CKeyRecorder> recorder = zuvo::newObj<CKeyRecorder>(localizer.get());
    bool found = false;
    for (zuvo::P<CLocalePacks> const& packs : m_packSets) {
        int const index = packs->findLanguageWithMatchingID(language);
        if (index < 0) continue;
        // A pack that cannot be copied whole leaves what it copied.
        packs->setCurrentLang(index, recorder.get());
        found = true;
    }
    if (initWx) switchWxLocale(language);
    // Comes last because it reads back the texts the packs have just stored and the name of the
    // locale now in force.
    installTranslations(recorder->keys());
    return found;
}

void CLocaleManager::switchWxLocale(wxString const& language) {
    // de-de -> de_DE, zh-hans-cn -> zh_HANS_CN
    wxString name = language;
    name.Replace("-", "_");
    size_t const separator = name.find('_');
    if (separator != wxString::npos) name = name.Left(separator + 1) + name.Mid(separator + 1).Upper();

    wxLanguageInfo const* known = wxLocale::FindLanguageInfo(name);
    // A name that wxWidgets does not know falls back to the system's language; the answer is null
    // when that is unknown as well.
    wxLanguageInfo const* info = wxLocale::GetLanguageInfo(known ? known->Language : wxLANGUAGE_DEFAULT);
    // Nothing to describe the locale with: wxWidgets' locale stays.
    if (!info) return;
    int const number = customLanguageNumber(*info);

    // The old locale goes first: wxWidgets' locales restore, when they end,
    // what was in force before them.
    zuvo::P<CLocale> old;
    {
        wxCriticalSectionLocker lock(m_localeLock);
        old = m_locale;
        // From here until the new locale is stored, lookups find no locale and get their own text
        // back. The reference is let go only after the lock is released, so the old locale does
        // not end under it.
        m_locale = nullptr;
    }
    old = nullptr;
    zuvo::P<CLocale> locale = zuvo::newObj<CLocale>();
    wxLog::EnableLogging(false);
    // Init sets the C library's locale for the whole process, number format included, so
    // LC_NUMERIC has to be put back after this call, not before it.
    locale->Init(number, wxLOCALE_LOAD_DEFAULT);
    wxLog::EnableLogging(true);
    // Numbers in files are written with ".".
    std::setlocale(LC_NUMERIC, "C");
    wxCriticalSectionLocker lock(m_localeLock);
    m_locale = locale;
}

void CLocaleManager::installTranslations(std::vector<zuvo::String> const& keys) const {
    std::vector<std::pair<wxString, wxString>> messages;
    for (zuvo::String const& key : keys) {
        zuvo::String text = getPackText(key);
        if (text->isNull()) continue;
        // Dropping the three characters of "id:" turns the key "id:Open" into "Open", the source
        // text that wxWidgets' functions ask with. Keys without a text were skipped above.
        messages.emplace_back(toWXString(key->slice(3, key->getLength())), toWXString(text));
    }
    wxString language;
    {
        wxCriticalSectionLocker lock(m_localeLock);
        // Copied out under the lock, so that installPackTranslations runs without holding it.
        if (m_locale) language = m_locale->GetCanonicalName();
    }
    installPackTranslations(language, messages);
}

// Tries the chosen language, then the system's, then en-us, and answers the first file found. With
// "fr-fr" chosen on a German system the order is fr-fr, de-de, en-us. The answer is empty when no
// candidate has a file.
wxString CLocaleManager::findLocalFile(wxString const& folder, wxString const& prefix, wxString const& suffix,
                                       wxString const&) const {
    std::vector<langid::CLanguageID> candidates;
    if (!m_currentLang.empty()) candidates.emplace_back(m_currentLang.wc_str());
    if (wxLocale::GetSystemLanguage() != wxLANGUAGE_UNKNOWN) candidates.push_back(GetSystemLanguageID());
    candidates.emplace_back(L"en-us");
    for (langid::CLanguageID const& candidate : candidates) {
        rsf::CLanguageFileFinder finder(folder.wc_str(), prefix.wc_str(), suffix.wc_str(), candidate);
        if (finder.findNext()) return wxString(finder.getFilePath());
    }
    return wxString();
}

zuvo::P<CMyStringLocalizer> CLocaleManager::getStringLocalizer() const {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    // Null when the localizer in force is of another class.
    return zuvo::tryCast<CMyStringLocalizer>(localizer.get());
}

// The null default marks a key without a text, which callers detect with isNull before they turn
// to the catalogues or their default.
zuvo::String CLocaleManager::getPackText(zuvo::String const& key) const {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    if (CMyStringLocalizer* mine = zuvo::tryCast<CMyStringLocalizer>(localizer.get())) {
        return mine->getLocalStringNoDelegate(key, zuvo::String(zuvo::nil));
    }
    // Another kind of localizer is in force: its plain lookup.
    return localizer->getLocalString(key, zuvo::String(zuvo::nil));
}

wchar_t const* CLocaleManager::askWxCatalogues(wchar_t const* text, wchar_t const* domain) const {
    // Asked under the lock, so that a switch waits for the lookups on the old locale.
    wxCriticalSectionLocker lock(m_localeLock);
    return m_locale ? m_locale->GetStringWXOnly(text, domain) : text;
}

// Gives the text as a wide pointer that outlives the call: the entry owns the characters until
// setCurrentLang clears the cache. A text asked for again finds its entry and is not converted
// twice. With copyKey the entry is keyed by a string built anew here, as the callers with plain
// char texts request.
wchar_t const* CLocaleManager::getCachedString(zuvo::String const& text, bool copyKey) const {
    if (text->isNull()) return nullptr;
    wxCriticalSectionLocker lock(m_cacheLock);
    auto it = m_cache.find(text);
    if (it == m_cache.end()) {
        zuvo::String key = text;
        if (copyKey) {
            zuvo::String wide = zuvo::toWCharN(text);
            key = zuvo::toStringObject(wideData(wide), text->getLength());
        }
        it = m_cache.emplace(key, wxString()).first;
        it->second = toWXString(text);
    }
    return it->second.wc_str();
}

wchar_t const* CLocaleManager::getLocalStringWX(wchar_t const* text, wchar_t const* domain) const {
    return askWxCatalogues(text, domain);
}

wchar_t const* CLocaleManager::getLocalStringWX(char const* text, char const* domain) const {
    if (!text) return nullptr;
    // The catalogue lookup may answer with the very pointer it was given, so the converted text
    // must live on in the cache and not in a local variable.
    wchar_t const* wideText = getCachedString(zuvo::String(text), true);
    wchar_t const* wideDomain = domain ? getCachedString(zuvo::String(domain), true) : nullptr;
    return askWxCatalogues(wideText, wideDomain);
}

wchar_t const* CLocaleManager::getLocalString(zuvo::String const& key, wchar_t const* text,
                                              wchar_t const* domain) const {
    zuvo::String packText = getPackText(key);
    if (!packText->isNull()) return getCachedString(packText, false);
    return getLocalStringWX(text, domain);
}

wchar_t const* CLocaleManager::getLocalString(zuvo::String const& key, char const* text, char const* domain) const {
    zuvo::String packText = getPackText(key);
    if (!packText->isNull()) return getCachedString(packText, false);
    return getLocalStringWX(text, domain);
}

wchar_t const* CLocaleManager::getLocalStringWXStyle(wchar_t const* text, wchar_t const* domain) const {
    // "Cancel" is looked up in the packs as "id:Cancel"; if they lack it, the catalogues are asked
    // with the plain "Cancel".
    if (!text) return nullptr;
    // Prepended to the wide text, which holds every character.
    return getLocalString(zuvo::String(zuvo::String(text)->clonePrepend("id:")), text, domain);
}

wchar_t const* CLocaleManager::getLocalStringWXStyle(char const* text, char const* domain) const {
    if (!text) return nullptr;
    return getLocalString(zuvo::String(zuvo::String("id:")->cloneAppend(text)), text, domain);
}

zuvo::String CLocaleManager::getLocalStringZuvo(zuvo::String const& key, zuvo::String const& defaultText) const {
    zuvo::String text = getPackText(key);
    if (!text->isNull()) return text;
    // The catalogues know source texts, not keys, so they are asked only when the key is "id:"
    // followed by the default itself: "id:Open" with the default "Open" goes on, "id:Open" with
    // "Open file" gets its default back.
    if (defaultText->isNull() || !key->startsWith("id:", 0) || !key->equals(*defaultText, 3, -1)) {
        return defaultText;
    }
    zuvo::String wide = zuvo::toWCharZ(defaultText);
    // Copied while the lock keeps the answer's catalogue.
    wxCriticalSectionLocker lock(m_localeLock);
    wchar_t const* answer = m_locale ? m_locale->GetStringWXOnly(wideData(wide), nullptr) : nullptr;
    // The same pointer back means that no translation was found. The converted string must
    // therefore stay alive up to this comparison.
    if (!answer || answer == wideData(wide)) return defaultText;
    return zuvo::toStringObject(answer, -1);
}

} // namespace wxutil
