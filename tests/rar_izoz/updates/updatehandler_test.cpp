// The update handler against a loopback server with archives signed by a key
// made by openssl: downloaded into a private folder and installed, refused
// installations, failed, replayed and foreign downloads, and the processor
// running it.
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/channels/UpdateMessage.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "rar_izoz/updates/UpdateHandler.h"
#include "update_support.h"
#include "wx_support.h"
#include "zuvo/services/System.h"

namespace {

using izoztest::str;
using izoztest::utf8;
using rar_izoz::CConfigManager;
using rar_izoz::CMessageProcessor;
using rar_izoz::CUpdateHandler;
using rar_izoz::CUpdateMessage;
using rar_izoz::CUpgradeMessage;
using updatetest::CBoxAnswers;
using updatetest::CSigningKey;
using updatetest::SFrameworkReady;
using updatetest::waitForFile;
using zuvo::P;

std::set<std::string> qinetFolders(std::string const& temp) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(temp.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string const name = entry->d_name;
            if (std::regex_match(name, std::regex("qinet[0-9A-F]{8}"))) names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

std::string tempFolder() {
    P<zuvo::IURI> uri(zuvo::ISystem::getGlobalInstance()->getTempFolder());
    std::string path = utf8(zuvo::ISystem::getGlobalInstance()->uriToNativePath(*uri, false));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string g_title;
int g_downloadAnswer = 0;
int standInDownload(rar_izoz::CDownloadHandler* downloads, zuvo::gui::IWindow*) {
    g_title = utf8(downloads->getTitle());
    return g_downloadAnswer;
}

struct UpdateHandler : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        served = root.path("served");
        ASSERT_EQ(0, ::mkdir(served.c_str(), 0755));
        // A temporary folder of this test's own: tests run side by side.
        char const* previous = ::getenv("TMPDIR");
        hadTemp = previous != nullptr;
        if (hadTemp) previousTemp = previous;
        ASSERT_EQ(0, ::mkdir(root.path("tmp").c_str(), 0700));
        ::setenv("TMPDIR", root.path("tmp").c_str(), 1);
        ASSERT_EQ(root.path("tmp"), tempFolder());
        stores.config->setProductID(str(updatetest::TestProduct));
        stores.installedRevision("2.0", 0);
    }
    void TearDown() override {
        if (hadTemp) {
            ::setenv("TMPDIR", previousTemp.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        CUpdateHandler::setDownloadRunForTests(nullptr);
        for (std::string const& folder : made) chftest::runProgram({"rm", "-rf", folder}, root.folder);
    }
    std::string installer() const {
        return "#!/bin/sh\ntouch '" + root.path("marker") + ".tmp'\nmv '" + root.path("marker") + ".tmp' '" +
               root.path("marker") + "'\n";
    }
    // Runs the handler; the new qinet folders that stay, remembered for removal.
    int run(CUpdateMessage* update, std::vector<std::string>* folders = nullptr, bool progress = false) {
        before = qinetFolders(tempFolder());
        P<CUpdateHandler> handler = zuvo::newObj<CUpdateHandler>(nullptr, update, stores.config.get(), stores.locale.get());
        handler->setShowProgress(progress);
        int const result = handler->execute();
        for (std::string const& folder : foldersNow()) {
            made.push_back(folder);
            if (folders) folders->push_back(folder);
        }
        return result;
    }
    // The qinet folders made by the run under way, while it runs.
    std::vector<std::string> foldersNow() const {
        std::vector<std::string> folders;
        for (std::string const& name : qinetFolders(tempFolder())) {
            if (!before.count(name)) folders.push_back(tempFolder() + "/" + name);
        }
        return folders;
    }
    // The files of the run's folder when a box comes up ("" when there is no
    // one folder), and its mode.
    void watchFolder(CBoxAnswers& boxes) {
        boxes.onBox = [this] {
            std::vector<std::string> const folders = foldersNow();
            folderAtBox = folders.size() == 1 ? folders[0] : "";
            filesAtBox = folders.size() == 1 ? updatetest::treeOf(folders[0], root.folder) : "";
            modeAtBox = folders.size() == 1 ? updatetest::modeOf(folders[0]) : -1;
        };
    }
    P<CUpdateMessage> message(std::string const& url, std::string const& signature) {
        P<CUpdateMessage> update = zuvo::newObj<CUpdateMessage>(stores.config.get(), nullptr);
        update->setDownloadURL(str(url));
        update->setSignature(str(signature));
        return update;
    }

    SFrameworkReady ready;
    izoztest::CScratch root;
    channeltest::CStores stores{"<value-store/>", "<value-store/>"};
    std::string served;
    std::vector<std::string> made;
    std::set<std::string> before;
    std::string folderAtBox;
    std::string filesAtBox;
    int modeAtBox = -1;
    bool hadTemp = false;
    std::string previousTemp;
};

TEST_F(UpdateHandler, SignedZipIsDownloadedIntoAPrivateFolderAndInstalled) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    std::string const signature = CSigningKey::get().sign(served + "/update.zip");
    testsupport::THTTPHandler const update = testsupport::http::file(served + "/update.zip");
    updatetest::CHTTPServer server(updatetest::Routes{
        {"/dl/Setup.zip", update}, {"/dl/Setup.zip?x=1", update}, {"/a/..%2F..%2Fe.zip", update}, {"/a/", update}});
    ASSERT_GT(server.port(), 0);
    std::string const archive = chftest::readWholeFile(served + "/update.zip");

    std::vector<std::string> folders;
    {
        CBoxAnswers yes(wxID_YES);
        std::string atQuestion;
        yes.onBox = [&] {
            std::vector<std::string> const now = foldersNow();
            if (now.size() == 1) atQuestion = chftest::readWholeFile(now[0] + "/Setup.zip");
            modeAtBox = now.size() == 1 ? updatetest::modeOf(now[0]) : -1;
        };
        EXPECT_EQ(0, run(message(server.url("/dl/Setup.zip?x=1"), signature).get(), &folders));
        EXPECT_TRUE(atQuestion == archive) << "the download, asked about before unpacking";
        EXPECT_EQ(0700, modeAtBox);
        ASSERT_EQ(1u, folders.size()) << "the installer runs from its folder";
        EXPECT_FALSE(izoztest::fileExists(folders[0] + "/Setup.zip")) << "the archive goes once the installer started";
        EXPECT_TRUE(waitForFile(root.path("marker"), 10)) << "the installer ran";
        EXPECT_TRUE(wxtest::waitUntil([&] { return !izoztest::fileExists(folders[0]); }, 20000))
            << "the folder goes once the installer has ended";
        // Its revision is the installed one now: the next run needs a newer.
        EXPECT_EQ(std::to_string(updatetest::TestRevision),
                  izoztest::rootAttributes(stores.productPath(), root.folder)["revision-2.0"]);
        EXPECT_EQ(0, run(message(server.url("/dl/Setup.zip"),
                                 CSigningKey::get().sign(served + "/update.zip", updatetest::TestProduct,
                                                         updatetest::TestRevision + 1))
                             .get(),
                         &folders));
        ASSERT_EQ(2u, folders.size()) << "a new folder per run";
        EXPECT_NE(folders[0], folders[1]);
    }
    struct {
        char const* path;
        char const* name;
    } const names[] = {{"/a/..%2F..%2Fe.zip", "update.zip"}, {"/a/", "update.bin"}};
    std::string const newer =
        CSigningKey::get().sign(served + "/update.zip", updatetest::TestProduct, updatetest::TestRevision + 2);
    for (auto const& c : names) {
        SCOPED_TRACE(c.path);
        CBoxAnswers no(wxID_NO);
        izoztest::CTraceCapture capture;
        folders.clear();
        EXPECT_EQ(2, run(message(server.url(c.path), newer).get(), &folders));
        // The installation names the downloaded file as it refuses it.
        bool named = false;
        for (std::string const& line : capture.sink->texts()) {
            std::string const tail = "/" + std::string(c.name);
            named = named || (line.find(tempFolder() + "/qinet") != std::string::npos && line.size() > tail.size() &&
                              line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
        }
        EXPECT_TRUE(named);
        EXPECT_TRUE(folders.empty()) << "removed after the refusal";
    }
    EXPECT_EQ("update.bin", utf8(CUpdateHandler::targetFileName(str("/x/-rf"))));
    EXPECT_EQ("update.bin", utf8(CUpdateHandler::targetFileName(str("/x/.."))));
    EXPECT_EQ("update.zip", utf8(CUpdateHandler::targetFileName(str("/x/a%01.ZIP"))));
    EXPECT_EQ("b c.zip", utf8(CUpdateHandler::targetFileName(str("/x/b%20c.zip"))));
}

// An installer that brings its own "product.xml" keeps it: the file is read
// again before the revision is recorded, and the higher revision there stays.
TEST_F(UpdateHandler, TheProductFileAnInstallerBringsIsKept) {
    std::string const brought = channeltest::storeXml("revision-2.0=\"1005\" installer=\"yes\"");
    izoztest::writeText(root.path("brought.xml"), brought);
    std::string const script = "#!/bin/sh\ncp '" + root.path("brought.xml") + "' '" + stores.productPath() + "'\n";
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, script, "file"}}, root.folder));
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    CBoxAnswers yes(wxID_YES);
    izoztest::CTraceCapture capture;
    EXPECT_EQ(0, run(message(server.url("/u.zip"), CSigningKey::get().sign(served + "/update.zip")).get()));
    std::string const ended = "The installer ended with exit code 0";
    EXPECT_TRUE(wxtest::waitUntil([&] { return updatetest::contains(capture.sink->texts(), ended); }, 20000));
    EXPECT_EQ(brought, chftest::readWholeFile(stores.productPath()));
    EXPECT_EQ(1005, stores.config->loadInstalledRevision());
}

TEST_F(UpdateHandler, InstallationRefusedStartsNothing) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    CBoxAnswers no(wxID_NO);
    watchFolder(no);
    std::vector<std::string> folders;
    EXPECT_EQ(2, run(message(server.url("/u.zip"), CSigningKey::get().sign(served + "/update.zip")).get(), &folders));
    ASSERT_EQ(1u, no.boxes.size());
    EXPECT_EQ("Install Update", no.boxes[0].title);
    EXPECT_NE("", folderAtBox);
    EXPECT_EQ(std::string::npos, filesAtBox.find("setup.sh")) << "nothing unpacked";
    EXPECT_TRUE(folders.empty()) << "the folder is removed";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(izoztest::fileExists(root.path("marker")));
}

TEST_F(UpdateHandler, FailedDownloadsAreReportedAndRemoved) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    std::string const signature = CSigningKey::get().sign(served + "/update.zip");
    std::string flipped = chftest::readWholeFile(served + "/update.zip");
    flipped[flipped.size() / 2] ^= 1;
    izoztest::writeText(served + "/flipped.zip", flipped);
    updatetest::CHTTPServer server(updatetest::Routes{{"/u.zip", testsupport::http::file(served + "/update.zip")},
                                                      {"/f.zip", testsupport::http::file(served + "/flipped.zip")}});
    ASSERT_GT(server.port(), 0);
    std::string const invalid =
        "The update file is invalid. This might indicate a problem during the download. Please try again later.";
    struct {
        char const* path;
        std::string signature;
        char const* title;
        char const* text;
        bool fetched;
    } const cases[] = {
        {"/missing.zip", signature, "Download Error", "An error occurred during the download. Please try again later.",
         true},
        {"/f.zip", signature, "Download Invalid", invalid.c_str(), true},
        {"/u.zip", "", "Download Invalid", invalid.c_str(), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        izoztest::CTraceCapture capture;
        int const depth = capture.currentDepth();
        CBoxAnswers boxes(wxID_OK);
        watchFolder(boxes);
        std::vector<std::string> folders;
        EXPECT_EQ(2, run(message(server.url(c.path), c.signature).get(), &folders));
        ASSERT_EQ(1u, boxes.boxes.size()) << "one box, no installation question";
        EXPECT_EQ(c.title, boxes.boxes[0].title);
        EXPECT_EQ(c.text, boxes.boxes[0].text);
        EXPECT_EQ(depth, capture.currentDepth()) << "block closed";
        EXPECT_NE("", folderAtBox) << "the folder while the box is shown";
        EXPECT_EQ(c.fetched, filesAtBox.find_first_not_of("\n") != std::string::npos) << filesAtBox;
        EXPECT_EQ(std::string::npos, filesAtBox.find("setup.sh"));
        EXPECT_TRUE(folders.empty()) << "and gone afterwards";
    }
    EXPECT_FALSE(izoztest::fileExists(root.path("marker")));
}

// What the real handler sends into the download: the configuration's product
// and installed revision. A replayed or older update is refused as already
// installed, one for another product or with a forged manifest as invalid,
// all before anything is fetched.
TEST_F(UpdateHandler, ReplayedAndForeignUpdatesAreRefusedBeforeFetching) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"setup.sh", 0755, installer(), "file"}}, root.folder));
    izoztest::writeText(root.path("product.xml"), channeltest::storeXml("revision-2.0=\"1000\""));
    stores.config->setProductValueStore(izoztest::openStore(root.path("product.xml")),
                                        izoztest::curi(root.path("product.xml")));
    stores.config->setVersion(str("2.0"));
    ASSERT_EQ(1000, stores.config->loadCurrentRevision());
    // An older revision in a manifest that does not verify is no installed one.
    std::string forged = CSigningKey::get().sign(served + "/update.zip", "7361", 1001);
    ASSERT_NE(std::string::npos, forged.find("revision: 1001"));
    forged.replace(forged.find("revision: 1001"), 14, "revision: 999");
    std::string const invalid =
        "The update file is invalid. This might indicate a problem during the download. Please try again later.";
    struct {
        char const* what;
        std::string signature;
        char const* trace;
        char const* title;
        char const* text;
        long icon;
    } const cases[] = {
        {"replayed", CSigningKey::get().sign(served + "/update.zip"),
         "Update refused: its revision 1000 is not above the installed revision 1000", "Update Already Installed",
         "This update is already installed: revision 1000 of the program is installed, and the update brings "
         "revision 1000.", wxICON_INFORMATION},
        {"older", CSigningKey::get().sign(served + "/update.zip", "7361", 999),
         "Update refused: its revision 999 is not above the installed revision 1000", "Update Already Installed",
         "This update is already installed: revision 1000 of the program is installed, and the update brings "
         "revision 999.", wxICON_INFORMATION},
        {"foreign", CSigningKey::get().sign(served + "/update.zip", "9999", 2000),
         "An error occurred during the download: Update refused: it is for the product '9999', not '7361'",
         "Download Invalid", invalid.c_str(), wxICON_ERROR},
        {"forged", forged, "An error occurred during the download: Update refused: its manifest does not verify",
         "Download Invalid", invalid.c_str(), wxICON_ERROR},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        izoztest::CTraceCapture capture;
        CBoxAnswers boxes(wxID_YES);
        std::vector<std::string> folders;
        // Nothing listens there: a fetch would end in a download error.
        EXPECT_EQ(2, run(message("http://127.0.0.1:1/update.zip", c.signature).get(), &folders));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(c.title, boxes.boxes[0].title);
        EXPECT_EQ(c.text, boxes.boxes[0].text);
        EXPECT_EQ(c.icon, boxes.boxes[0].style & (wxICON_INFORMATION | wxICON_ERROR));
        EXPECT_TRUE(updatetest::contains(capture.sink->texts(), c.trace));
        EXPECT_TRUE(folders.empty());
    }
    // The next revision goes through to the fetch.
    izoztest::CTraceCapture capture;
    CBoxAnswers boxes(wxID_YES);
    EXPECT_EQ(2, run(message("http://127.0.0.1:1/update.zip", CSigningKey::get().sign(served + "/update.zip", "7361",
                                                                                     1001))
                         .get()));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ("Download Error", boxes.boxes[0].title);
}

TEST_F(UpdateHandler, DownloadResultsFromAStandIn) {
    CUpdateHandler::setDownloadRunForTests(&standInDownload);
    struct {
        int download;
        int result;
        char const* title;
        char const* text;
    } const cases[] = {
        {1, 1, "Download Error", "The download was aborted."},
        {3, 2, "Download Error", "An internal error occurred during the download."},
        {7, 2, nullptr, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.download);
        g_downloadAnswer = c.download;
        CBoxAnswers boxes(wxID_OK);
        EXPECT_EQ(c.result, run(message("http://127.0.0.1:1/u.zip", "c2ln").get()));
        ASSERT_EQ(c.title ? 1u : 0u, boxes.boxes.size());
        if (c.title) {
            EXPECT_EQ(c.title, boxes.boxes[0].title);
            EXPECT_EQ(c.text, boxes.boxes[0].text);
        }
    }
    g_downloadAnswer = 7;
    run(message("http://127.0.0.1:1/u.zip", "").get());
    EXPECT_EQ("Downloading update. Please wait...", g_title);
    P<CUpgradeMessage> upgrade = zuvo::newObj<CUpgradeMessage>(nullptr, nullptr);
    upgrade->setDownloadURL(str("http://127.0.0.1:1/u.zip"));
    run(upgrade.get());
    EXPECT_EQ("Downloading upgrade. Please wait...", g_title);
}

// The processor's default hook runs the real handler: a 404 stops with 4,
// a cancelled one (here a stand-in download) with 5.
TEST_F(UpdateHandler, ProcessorRunsTheUpdateHandler) {
    CMessageProcessor::setUpdateHandlerRun(nullptr);
    std::set<std::string> const before = qinetFolders(tempFolder());
    updatetest::CHTTPServer server(updatetest::Routes{});
    ASSERT_GT(server.port(), 0);
    stores.config->setFlags(CConfigManager::FlagSilent);
    P<CMessageProcessor> queue = zuvo::newObj<CMessageProcessor>(stores.config.get(), nullptr, stores.locale.get());
    {
        CBoxAnswers boxes(wxID_OK);
        std::string const signature = CSigningKey::get().manifest(10, std::string(64, '0'));
        EXPECT_EQ(4, queue->processUpdateMessageUpdate(message(server.url("/none.zip"), signature).get(), nullptr));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ("Download Error", boxes.boxes[0].title);
    }
    CUpdateHandler::setDownloadRunForTests(&standInDownload);
    g_downloadAnswer = 1;
    CBoxAnswers boxes(wxID_OK);
    EXPECT_EQ(5, queue->processUpdateMessageUpdate(message(server.url("/none.zip"), "c2ln").get(), nullptr));
    for (std::string const& name : qinetFolders(tempFolder())) {
        if (!before.count(name)) made.push_back(tempFolder() + "/" + name);
    }
}

} // namespace
