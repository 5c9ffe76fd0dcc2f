#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "wxutil/AppTraits.h"

namespace {

std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

// The program's standard paths over a given data folder.
class CPathsOverData : public wxutil::CStandardPaths {
public:
    explicit CPathsOverData(wxString const& dataDir) : m_dataDir(dataDir) {}
    wxString GetDataDir() const override { return m_dataDir; }

private:
    wxString m_dataDir;
};

// Sets one variable for a scope and puts it back.
class CVariable {
public:
    CVariable(char const* name, char const* value) : m_name(name) {
        char const* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~CVariable() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    char const* m_name;
    bool m_had;
    std::string m_old;
};

std::string programFolder() {
    return utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
}

TEST(StandardPaths, WxWidgetsAsksTheTraitsOwnObject) {
    wxStandardPathsBase& first = wxStandardPaths::Get();
    wxStandardPathsBase& second = wxStandardPaths::Get();
    EXPECT_EQ(&first, &second);
    EXPECT_NE(dynamic_cast<wxutil::CStandardPaths*>(&first), nullptr);
    EXPECT_EQ(&first, &wxTheApp->GetTraits()->GetStandardPaths());
    EXPECT_EQ(first.GetFileLayout(), wxStandardPaths::FileLayout_XDG);
}

TEST(StandardPaths, LocalizedResourcesLieInTheLangFolderBesideTheData) {
    struct Case {
        char const* data;
        char const* lang;
        char const* expected;
    } const cases[] = {
        {"/p/q/r", "de", "/p/q/lang/de/"},
        {"/p/q/r", "de_DE", "/p/q/lang/de_DE/"},
        {"/p/q/r/", "de", "/p/q/lang/de/"},
        {"/p/q/r", "", "/p/q/lang/"},
        {"/r", "fr", "/lang/fr/"},
        {"/", "fr", "/lang/fr/"},
    };
    for (Case const& c : cases) {
        CPathsOverData paths(c.data);
        for (auto category : {wxStandardPaths::ResourceCat_None, wxStandardPaths::ResourceCat_Messages}) {
            EXPECT_EQ(utf8(paths.GetLocalizedResourcesDir(c.lang, category)), c.expected)
                << c.data << " " << c.lang << " " << category;
        }
    }
}

TEST(StandardPaths, ProgramFolderTree) {
    wxStandardPathsBase& paths = wxStandardPaths::Get();
    EXPECT_EQ(utf8(paths.GetDataDir()), programFolder() + "/data");
    EXPECT_EQ(utf8(paths.GetLocalizedResourcesDir("de", wxStandardPaths::ResourceCat_Messages)),
              programFolder() + "/lang/de/");
}

TEST(StandardPaths, UserFoldersFollowXdg) {
    wxStandardPathsBase& paths = wxStandardPaths::Get();
    {
        CVariable data("XDG_DATA_HOME", "/tmp/xdg-data");
        CVariable config("XDG_CONFIG_HOME", "/tmp/xdg-config");
        EXPECT_EQ(utf8(paths.GetUserDataDir()), "/tmp/xdg-data/ziri-paths-test");
        EXPECT_EQ(utf8(wxFileConfig::GetLocalFileName("ziri-paths-test")), "/tmp/xdg-config/ziri-paths-test.conf");
    }
    {
        CVariable data("XDG_DATA_HOME", nullptr);
        CVariable config("XDG_CONFIG_HOME", nullptr);
        std::string const home = utf8(wxFileName::GetHomeDir());
        EXPECT_EQ(utf8(paths.GetUserDataDir()), home + "/.local/share/ziri-paths-test");
        EXPECT_EQ(utf8(wxFileConfig::GetLocalFileName("ziri-paths-test")), home + "/.config/ziri-paths-test.conf");
    }
    {
        CVariable data("XDG_DATA_HOME", "");
        EXPECT_EQ(utf8(paths.GetUserDataDir()), utf8(wxFileName::GetHomeDir()) + "/.local/share/ziri-paths-test");
    }
}

} // namespace
