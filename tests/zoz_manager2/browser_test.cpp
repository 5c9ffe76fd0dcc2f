// Web pages open through xdg-open with the address as its one argument; only
// http and https addresses open anything.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "recorder.h"
#include "support/temp_folder.h"
#include "zoz_manager2/ZozInetManager.h"

using namespace inettest;
using zoz_manager2::CZozInetManager;
using zuvo::P;
using zuvo::String;

namespace {

// Reads the whole file in binary mode, so the line feeds compared below arrive unchanged; a file
// that can't be opened gives "".
std::string readAll(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A fake xdg-open first on PATH that appends its argument count and each
// argument, one a line, to a journal file.
class FakeBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = testsupport::makeTempFolder("zoz-browser");
        ASSERT_FALSE(m_folder.empty());
        m_journal = m_folder + "/journal";
        std::string const script = m_folder + "/xdg-open";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete before it is run. The script writes to a ".part" file and renames it when done:
        // waitForJournal looks only for the final name and so can't read half a journal. One
        // argument x gives "1\nx\n".
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '"
                              << m_journal << ".part'\n"
                                 "mv '" << m_journal << ".part' '" << m_journal << "'\n";
        // A file made by ofstream has no execute bit, and without one the script can't be started
        // by name.
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
        char const* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer getenv gave; an unset PATH
        // becomes "", as a std::string can't be built from null.
        m_oldPath = path ? path : "";
        // The fake's folder comes first to win over an installed xdg-open; the old folders stay
        // because the script itself finds mv through PATH.
        setenv("PATH", (m_folder + ":" + m_oldPath).c_str(), 1);
        installRecorder();
        m_manager = zuvo::newObj<CZozInetManager>(host(), String("P"), String("5096"), String("2.0.0"), String(""),
                                                  String("k"), String("de"), String("/opt/app"), String("/u"));
    }
    void TearDown() override {
        // Undoes SetUp backwards: the manager was made after the recorder was installed, so it is
        // let go before the recorder is removed.
        m_manager = nullptr;
        removeRecorder();
        setenv("PATH", m_oldPath.c_str(), 1);
        // gtest calls TearDown even after a failed SetUp, so the folder name can be empty here.
        if (!m_folder.empty()) testsupport::removeTree(m_folder);
    }

    // The journal once the fake has run (at most 10 s), else "".
    std::string waitForJournal() const {
        // The fake runs as a process of its own, so its journal may appear after openWebBrowser
        // has returned: 1000 tries, 10 ms apart.
        for (int i = 0; i < 1000; ++i) {
            if (::access(m_journal.c_str(), R_OK) == 0) return readAll(m_journal);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    std::string m_folder;
    std::string m_journal;
    std::string m_oldPath;
    P<CZozInetManager> m_manager;
};

TEST_F(FakeBrowser, AddressWithBlanksAndQuoteIsOneArgument) {
    P<zuvo::IURI> uri = zuvo::newObj<zuvo::CURI>(String("https://example.com/a b\"c\" d?q=1 2"));
    std::string const address = utf8(uri->toString());
    // Makes sure the URI kept the blank and the quote as they are; escaped ones would leave
    // nothing to split, and the test would show nothing.
    ASSERT_NE(address.find(' '), std::string::npos);
    ASSERT_NE(address.find('"'), std::string::npos);
    EXPECT_TRUE(m_manager->openWebBrowser(*uri));
    EXPECT_EQ(waitForJournal(), "1\n" + address + "\n");
}

TEST_F(FakeBrowser, OtherSchemesStartNothing) {
    for (char const* text : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://example.com/x",
                             "-e /bin/sh"}) {
        // The answer is true here too, so only the journal can tell whether something was opened.
        EXPECT_TRUE(m_manager->openWebBrowser(*zuvo::newObj<zuvo::CURI>(String(text)))) << text;
    }
    // A web address afterwards is the only one the browser ever saw.
    EXPECT_TRUE(m_manager->openWebBrowser(*zuvo::newObj<zuvo::CURI>(String("HTTP://example.com/"))));
    // The scheme counts in capitals as well, and the address is passed on without being lowered.
    EXPECT_EQ(waitForJournal(), "1\nHTTP://example.com/\n");
}

TEST_F(FakeBrowser, UpdatePageIsThePreparedAddress) {
    P<zuvo::IURI> prepared = m_manager->getTargetUri(zoz_manager2::WebTargetUpdate);
    // Taken after getTargetUri, so that only entries added by _doUpdate would change the size.
    size_t const start = recorder().journal.size();
    EXPECT_TRUE(m_manager->_doUpdate(1));
    EXPECT_EQ(waitForJournal(), "1\n" + utf8(prepared->toString()) + "\n");
    EXPECT_EQ(utf8(prepared->toString()), "https://links.example/update?p=5096");
    // Nothing asked of the library.
    EXPECT_EQ(recorder().journal.size(), start);
}

TEST_F(FakeBrowser, UpgradePageIsThePreparedAddress) {
    EXPECT_TRUE(m_manager->_doUpgrade(1));
    EXPECT_EQ(waitForJournal(), "1\nhttps://links.example/upgrade?p=5096\n");
}

TEST_F(FakeBrowser, NamedTargetIsMadeAnew) {
    EXPECT_TRUE(m_manager->openWebTarget("help"));
    EXPECT_EQ(waitForJournal(), "1\nhttps://links.example/help?p=5096\n");
}

TEST_F(FakeBrowser, MissingBrowserStillAnswersTrue) {
    setenv("PATH", "/nonexistent", 1);
    EXPECT_TRUE(m_manager->openWebBrowser(zoz_manager2::WebTargetHomepage));
    // A number with no named target behind it in this test gets the same answer.
    EXPECT_TRUE(m_manager->openWebBrowser(static_cast<zoz_manager2::WebTarget>(42)));
}

} // namespace
