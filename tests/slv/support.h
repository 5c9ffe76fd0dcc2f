// Shared fixtures of the application-core tests: scratch folders, files, the
// program's language packs, and watching a folder for saves.
#ifndef TESTS_SLV_SUPPORT_H
#define TESTS_SLV_SUPPORT_H

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "chf/run_program.h"
#include "wxutil/LocaleManager.h"
#include "wxutil/WXString.h"
#include "wxutil/locale/packs.h"
#include "zuvo/core/String.h"

namespace slvtest {

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

inline std::string utf8(zuvo::String const& text) {
    return utf8(wxutil::toWXString(text));
}

// A new empty folder under the process's scratch folder.
inline std::string newFolder(std::string const& stem) {
    static int counter = 0;
    std::string const path = packtest::scratchFolder() + "/" + stem + "-" + std::to_string(++counter);
    std::filesystem::create_directories(path);
    return path;
}

inline std::string readFile(std::string const& path) {
    return chftest::readWholeFile(path);
}

inline void writeFile(std::string const& path, std::string const& bytes) {
    packtest::writeBytes(path, bytes);
}

inline bool exists(std::string const& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// The names of the folder's entries, sorted.
inline std::vector<std::string> listFolder(std::string const& folder) {
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether xmllint reads the file without complaint.
inline void expectXmllintReads(std::string const& path) {
    chftest::ProgramResult const result = chftest::runProgram({"xmllint", "--noout", path}, packtest::scratchFolder());
    EXPECT_EQ(result.status, 0) << path << ": " << result.err << "\n" << readFile(path);
}

// Counts the files renamed onto one name of a folder (each complete save of
// the file through a temporary file is one).
class CSaveCounter {
public:
    CSaveCounter(std::string const& folder, std::string const& name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(name) {
        if (m_fd >= 0) inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~CSaveCounter() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CSaveCounter(CSaveCounter const&) = delete;
    CSaveCounter& operator=(CSaveCounter const&) = delete;

    bool ok() const { return m_fd >= 0; }

    // The renames onto the name since the last call; the kernel queues the
    // events before the rename returns.
    int take() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t const length = ::read(m_fd, buffer, sizeof(buffer));
            if (length <= 0) break;
            for (char const* p = buffer; p < buffer + length;) {
                inotify_event const* event = reinterpret_cast<inotify_event const*>(p);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && m_name == event->name) ++count;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd;
    std::string m_name;
};

// The program's language packs for the tests: German texts, and French ones
// whose translations hold markers.
inline std::string const& langFolder() {
    static std::string const folder = [] {
        std::string const path = packtest::makeFolder("slv-lang");
        packtest::writePacks(
            path,
            {
                {"SleeveForge-de-de.zozLang", L"de-de", L"Deutsch", L"Deutschland", L"SleeveForge",
                 {{L"slv.Test.Known", L"Bekannt \u00e4\u00f6\u00fc"},
                  {L"slv.Test.Empty", L""},
                  {L"slv.Dimension.Width", L"Breite"},
                  {L"slv.TargetType.JewelCase", L"Jewel-H\u00fclle"},
                  {L"slv.TargetType.Unknown", L"Unbekannt"},
                  {L"slv.ItemType.JewelCaseBack", L"Jewel-Case (R\u00fcckseite)"},
                  {L"slv.MediaType.cd", L"CD/DVD/Blu-ray-Scheibe"},
                  {L"slv.ArrangeType.Fitto", L"Einpassen"},
                  {L"slv.CTranslationManager.Artist", L"K\u00fcnstler"},
                  {L"slv.CTranslationManager.TryType", L"Schachttyp"},
                  {L"slv.CTranslationManager.printer", L"Drucker"}}},
                {"SleeveForge-fr-fr.zozLang", L"fr-fr", L"Fran\u00e7ais", L"France", L"SleeveForge",
                 {{L"slv.CTranslationManager.Artist", L"%artist"},
                  {L"slv.CTranslationManager.Title", L"%title %title"},
                  {L"slv.CTranslationManager.Size", L""},
                  {L"slv.CTranslationManager.Time", L"%size"}}},
            });
        return path;
    }();
    return folder;
}

// Makes the language current for the program's texts ("en-us" has no pack:
// every text is its default).
inline void setLanguage(char const* language) {
    static bool const registered = [] {
        zuvo::P<wxutil::CLocaleManager> manager = wxutil::CLocaleManager::getGlobalInstance();
        manager->add(wxString::FromUTF8(langFolder()), "SleeveForge-", "SleeveForge");
        return true;
    }();
    (void)registered;
    wxutil::CLocaleManager::getGlobalInstance()->setCurrentLang(language, false);
}

// Sets the language for one scope and goes back to English after it.
class CLanguage {
public:
    explicit CLanguage(char const* language) { setLanguage(language); }
    ~CLanguage() { setLanguage("en-us"); }
    CLanguage(CLanguage const&) = delete;
    CLanguage& operator=(CLanguage const&) = delete;
};

} // namespace slvtest

#endif
