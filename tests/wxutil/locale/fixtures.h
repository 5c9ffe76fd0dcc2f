// The program's "lang" folder of the locale tests, registered with the
// global locale manager as the program registers its four pack sets, and a
// catalogue of wxWidgets' own for German.
#ifndef TESTS_WXUTIL_LOCALE_FIXTURES_H
#define TESTS_WXUTIL_LOCALE_FIXTURES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/translation.h>

#include "packs.h"
#include "wxutil/LocaleManager.h"
#include "zuvo/core/String.h"

namespace localetest {

using packtest::Pack;

// Writes the language packs and a gettext catalogue into scratch folders and hands out the global
// manager registered on them. A test only calls manager(): it pulls in langFolder(), which writes
// these packs on first use. Function-local statics run each set-up step once per process, and as
// the functions are inline, all test files share the result. installWxCatalogue stands apart and
// is called before a switch to German that needs the catalogue. Some keys recur in several sets to
// show which set wins.
inline std::vector<Pack> programPacks() {
    return {
        {"SleeveForge-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"SleeveForge",
         {{L"slv.Test.Both", L"aus SleeveForge"},
          {L"slv.Test.Only", L"nur SleeveForge"},
          {L"slv.Test.Name", L"Hallo %NAME%, 100% fertig"},
          {L"slv.Test.Empty", L""},
          {L"slv.Test.Absent", nullptr},
          {L"slv.Test.Umlaut", L"Gr\u00fc\u00dfe \u20ac"},
          {L"id:Cancel", L"Abbrechen"},
          {L"id:Only in packs", L"Nur in Paketen"}}},
        {"SleeveForge-en-us.zozLang", L"en-us", L"English", L"United States", L"SleeveForge",
         {{L"slv.Test.Only", L"only English"}}},
        {"graphics-de.zozLang", L"de", L"Deutsch", nullptr, L"graphics",
         {{L"graphics.Test.Only", L"Grafik"}, {L"slv.Test.Both", L"aus graphics"}}},
        {"zuvo-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"zuvo",
         {{L"zuvo.Test.Cut", L"abgeschnitten"}}, true},
        {"wxwidgets-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"wxwidgets",
         {{L"slv.Test.Both", L"aus wxwidgets"}, {L"id:OK", L"Jawohl"}}},
    };
}

inline std::string const& langFolder() {
    // The first call runs the lambda, and the language lets only one thread do so; later calls
    // return the stored path.
    static std::string const folder = [] {
        std::string const path = packtest::makeFolder("lang");
        packtest::writePacks(path, programPacks());
        return path;
    }();
    return folder;
}

// The manager as the program sets it up: four sets in this order.
inline wxutil::CLocaleManager& manager() {
    // The packs are on disk before the first set is added, because langFolder() is evaluated
    // first. The order of the calls matters: the text of a later set replaces that of an earlier
    // one.
    static bool const registered = [] {
        wxString const folder = wxString::FromUTF8(langFolder());
        zuvo::P<wxutil::CLocaleManager> manager = wxutil::CLocaleManager::getGlobalInstance();
        manager->add(folder, "SleeveForge-", "SleeveForge");
        manager->add(folder, "graphics-", "graphics");
        manager->add(folder, "zuvo-", "zuvo");
        manager->add(folder, "wxwidgets-", "wxwidgets");
        return true;
    }();
    (void)registered;
    return *wxutil::CLocaleManager::getGlobalInstance();
}

// wxWidgets' locale of a language without catalogues here, so that its
// answers are the English texts; then the packs of the language.
inline bool setLanguageWithoutWxCatalogue(wxString const& language) {
    // The first call puts wxWidgets' locale on English; the second exchanges only the pack table.
    // The result is that of the second call, so it is false for a language that no set offers,
    // such as "".
    manager().setCurrentLang("en-us", true);
    return manager().setCurrentLang(language, false);
}

// A gtest-independent writer of a gettext catalogue (UTF-8), for wxWidgets'
// own translations.
inline std::string moFile(std::vector<std::pair<std::string, std::string>> messages) {
    // The entry with the empty key is the catalogue's header and names the charset, without which
    // the UTF-8 bytes could be read in another encoding. It goes first because the format sorts
    // its keys; the caller passes the others in order.
    messages.insert(messages.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    auto put = [](std::string& out, uint32_t value) {
        // The low byte goes first whatever the host's byte order: 28 becomes 1c 00 00 00.
        for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
    };
    uint32_t const n = static_cast<uint32_t>(messages.size());
    // Seven header words take 28 bytes, and each message has an 8-byte entry (length, offset) in
    // both tables. Two messages and the header entry make n = 3, so the strings start at 28 + 48 =
    // 76.
    uint32_t const stringsAt = 28 + 16 * n;
    std::string head;
    std::string table;
    std::string strings;
    put(head, 0x950412de);
    put(head, 0);
    put(head, n);
    put(head, 28);
    put(head, 28 + 8 * n);
    // The hash table has size zero, so the offset written next merely points at its end, where the
    // strings begin.
    put(head, 0);
    put(head, stringsAt);
    // The first pass writes the table of keys, the second that of translations. Both append to the
    // same strings, so the offsets simply run on.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto const& message : messages) {
            std::string const& text = pass == 0 ? message.first : message.second;
            // The length leaves out the terminating zero that is appended to each string below.
            put(table, static_cast<uint32_t>(text.size()));
            put(table, stringsAt + static_cast<uint32_t>(strings.size()));
            strings += text;
            strings += '\0';
        }
    }
    return head + table + strings;
}

// wxWidgets' German catalogue, where its loader finds it.
inline void installWxCatalogue() {
    static bool const installed = [] {
        std::string const root = packtest::makeFolder("wxlang");
        packtest::makeFolder("wxlang/de");
        packtest::makeFolder("wxlang/de/LC_MESSAGES");
        packtest::writeBytes(root + "/de/LC_MESSAGES/wxstd.mo",
                             moFile({{"Cancel", "wx-Abbrechen"}, {"Close", "Schlie\xc3\x9f" "en"}}));
        // The prefix is added to a process-wide list; the static keeps repeated calls from adding
        // it again.
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(root));
        return true;
    }();
    (void)installed;
}

// A nil string comes out as "", so a test that must tell nil from empty asks isNull() itself.
inline std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// A null pointer becomes a visible text, so a failed lookup shows up as a mismatch instead of a
// crash.
inline std::string utf8(wchar_t const* text) {
    return text ? std::string(wxString(text).utf8_str()) : std::string("<null>");
}

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

} // namespace localetest

#endif
