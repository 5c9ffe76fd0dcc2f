// Installing a downloaded update: refused in every unsafe case, started only
// for a signed zip in the user's own folder after a Yes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "update_support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/ProcessManager.h"

namespace {

using updatetest::CHTTPServer;
using updatetest::Routes;
using testsupport::http::file;
using izoztest::CScratch;
using izoztest::str;
using izoztest::utf8;
using updatetest::CBoxAnswers;
using updatetest::CSigningKey;
using updatetest::SZipEntry;
using updatetest::waitForFile;
using zuvo::P;

std::vector<std::string> lines(std::string const& text) {
    std::vector<std::string> result;
    size_t at = 0;
    while (at < text.size()) {
        size_t const end = text.find('\n', at);
        std::string const line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty()) result.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return result;
}

// The lines of `of` that `in` lacks.
std::vector<std::string> missingFrom(std::vector<std::string> const& in, std::vector<std::string> const& of) {
    std::vector<std::string> missing;
    for (std::string const& line : of) {
        if (std::find(in.begin(), in.end(), line) == in.end()) missing.push_back(line);
    }
    return missing;
}

// A root folder holding the served files, the download folder (0700, made
// fresh per case) and, when an installer runs, its marker.
struct Installation : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(CSigningKey::get().ready()) << "openssl could not make the key";
        CSigningKey::get().install();
        served = root.path("served");
        ASSERT_EQ(0, ::mkdir(served.c_str(), 0755));
    }
    void TearDown() override { CSigningKey::get().install(); }

    // The installer of the test archives: records its folder and arguments
    // in the marker beside the download folder.
    std::string installerScript() const {
        return "#!/bin/sh\npwd > '" + root.path("marker") + ".tmp'\necho \"$#\" >> '" + root.path("marker") +
               ".tmp'\nmv '" + root.path("marker") + ".tmp' '" + root.path("marker") + "'\n";
    }

    // A new download folder of the user's own (mkdtemp: 0700).
    std::string newFolder() {
        std::string pattern = root.path("dl-XXXXXX");
        char* made = ::mkdtemp(&pattern[0]);
        return made ? made : "";
    }

    CScratch root;
    // Where helper programs keep their output files, outside the root.
    CScratch tools;
    std::string served;
};

TEST_F(Installation, RefusedCasesLeaveOnlyTheDownload) {
    std::string const script = installerScript();
    std::vector<SZipEntry> const good = {{"run.sh", 0755, script, "file"}};
    ASSERT_TRUE(updatetest::makeZip(served + "/good.zip", good, tools.folder));
    std::string const goodSignature = CSigningKey::get().sign(served + "/good.zip");
    // The same archive with one byte changed keeps the good signature.
    std::string tampered = chftest::readWholeFile(served + "/good.zip");
    tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 1);
    izoztest::writeText(served + "/tampered.zip", tampered);

    struct SArchive {
        char const* name;
        std::vector<SZipEntry> entries;
    };
    std::vector<SArchive> const archives = {
        {"up.zip", {{"../x", 0755, script, "file"}, {"run.sh", 0755, script, "file"}}},
        {"abs.zip", {{"run.sh", 0755, script, "file"}, {"/x", 0755, script, "file"}}},
        {"deep.zip", {{"run.sh", 0755, script, "file"}, {"sub/../../x", 0755, script, "file"}}},
        {"link.zip", {{"run.sh", 0755, script, "file"}, {"escape", 0777, "/tmp", "link"}}},
        {"self.zip", {{"run.sh", 0755, script, "file"}, {"update.zip", 0644, "replaced", "file"}}},
        {"twice.zip", {{"run.sh", 0755, script, "file"}, {"run.sh", 0755, script, "file"}}},
        {"fileasdir.zip", {{"run.sh", 0755, script, "file"}, {"run.sh/x", 0755, script, "file"}}},
    };
    for (SArchive const& archive : archives) {
        ASSERT_TRUE(updatetest::makeZip(served + "/" + archive.name, archive.entries, tools.folder)) << archive.name;
    }
    izoztest::writeText(served + "/installer.bin", script);
    ::chmod((served + "/installer.bin").c_str(), 0755);

    Routes routes;
    for (char const* name : {"good.zip", "tampered.zip", "up.zip", "abs.zip", "deep.zip", "link.zip", "self.zip",
                             "twice.zip", "fileasdir.zip", "installer.bin"}) {
        routes["/" + std::string(name)] = file(served + "/" + name);
    }
    CHTTPServer server(routes);
    ASSERT_GT(server.port(), 0);

    auto sign = [this](char const* name) { return CSigningKey::get().sign(served + "/" + name); };
    struct {
        char const* what;
        char const* source;
        char const* target;
        std::string signature;
        bool noKey;
        mode_t folderMode;
        int answer;
        int download;
        bool asked;
        char const* traceStart;
        bool fetched = true;
    } const cases[] = {
        {"tampered", "/tampered.zip", "update.zip", goodSignature, false, 0700, wxID_YES, 4, false, "Update not verified: "},
        {"unsigned", "/good.zip", "update.zip", "", false, 0700, wxID_YES, 4, false, "Update not verified: ", false},
        {"foreign product", "/good.zip", "update.zip", CSigningKey::get().sign(served + "/good.zip", "9999"), false,
         0700, wxID_YES, 4, false, "Update not verified: ", false},
        {"no key", "/good.zip", "update.zip", goodSignature, true, 0700, wxID_YES, 4, false, "Update not verified: ",
         false},
        {"entry ../x", "/up.zip", "update.zip", sign("up.zip"), false, 0700, wxID_YES, 0, true, "Could not extract "},
        {"entry /x", "/abs.zip", "update.zip", sign("abs.zip"), false, 0700, wxID_YES, 0, true, "Could not extract "},
        {"entry sub/../../x", "/deep.zip", "update.zip", sign("deep.zip"), false, 0700, wxID_YES, 0, true,
         "Could not extract "},
        {"a link", "/link.zip", "update.zip", sign("link.zip"), false, 0700, wxID_YES, 0, true, "Could not extract "},
        {"the archive's name", "/self.zip", "update.zip", sign("self.zip"), false, 0700, wxID_YES, 0, true,
         "Could not extract "},
        {"a name twice", "/twice.zip", "update.zip", sign("twice.zip"), false, 0700, wxID_YES, 0, true,
         "Could not extract "},
        {"a file as folder", "/fileasdir.zip", "update.zip", sign("fileasdir.zip"), false, 0700, wxID_YES, 0, true,
         "Could not extract "},
        {"a signed .bin", "/installer.bin", "installer.bin", sign("installer.bin"), false, 0700, wxID_YES, 0, false,
         "Not a zip archive: "},
        {"a 0755 folder", "/good.zip", "update.zip", goodSignature, false, 0755, wxID_YES, 0, false,
         "Could not extract "},
        {"the answer No", "/good.zip", "update.zip", goodSignature, false, 0700, wxID_NO, 0, true,
         "Installation not confirmed: "},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noKey) rar_izoz::CDownloadHandler::setPublicKeyForTests(str(""));
        std::string const folder = newFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, ::chmod(folder.c_str(), c.folderMode));
        std::string const target = folder + "/" + c.target;
        std::string const before = updatetest::treeOf(root.folder, tools.folder);

        CBoxAnswers answers(c.answer);
        updatetest::SUpdateRun const run = updatetest::downloadAndInstall(server.url(c.source), target, c.signature);
        CSigningKey::get().install();

        EXPECT_EQ(c.download, run.download) << run.errorText;
        EXPECT_EQ(1, run.install);
        EXPECT_TRUE(updatetest::contains(run.trace, std::string(c.traceStart) + target));
        EXPECT_TRUE(updatetest::contains(run.trace, "Installation ended with error code -1"));
        EXPECT_EQ(c.asked ? 1u : 0u, answers.boxes.size());
        // Only the download (when it was fetched) is in the folder; nothing
        // else changed anywhere.
        std::vector<std::string> const inFolder = lines(updatetest::treeOf(folder, tools.folder));
        ASSERT_EQ(c.fetched ? 1u : 0u, inFolder.size());
        std::vector<std::string> const beforeLines = lines(before);
        std::vector<std::string> const afterLines = lines(updatetest::treeOf(root.folder, tools.folder));
        if (c.fetched) {
            EXPECT_EQ(0u, inFolder[0].find(std::string(c.target) + " ")) << inFolder[0];
            std::string const download = folder.substr(root.folder.size() + 1) + "/" + inFolder[0];
            EXPECT_EQ(std::vector<std::string>{download}, missingFrom(beforeLines, afterLines)) << "added";
        } else {
            EXPECT_EQ(std::vector<std::string>{}, missingFrom(beforeLines, afterLines)) << "added";
        }
        EXPECT_EQ(std::vector<std::string>{}, missingFrom(afterLines, beforeLines)) << "changed or removed";
        EXPECT_FALSE(izoztest::fileExists(root.path("marker")));
    }
}

TEST_F(Installation, SignedZipAndYesStartsTheFirstExecutable) {
    std::vector<SZipEntry> const entries = {
        {"a.txt", 0644, "text", "file"},
        {"sub/", 0755, "", "dir"},
        {"sub/c", 0600, "inner", "file"},
        {"b", 0755, installerScript(), "file"},
        {"c", 0700, "#!/bin/sh\ntouch '" + root.path("second") + "'\n", "file"},
        {"deeper/d.txt", 0640, "made on the way", "file"},
        {"empty", 0644, "", "file"},
    };
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", entries, tools.folder));
    CHTTPServer server(Routes{{"/update.zip", file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    std::string const folder = newFolder();
    std::string const target = folder + "/update.zip";

    CBoxAnswers answers(wxID_YES);
    testing::internal::CaptureStdout();
    updatetest::SUpdateRun const run =
        updatetest::downloadAndInstall(server.url("/update.zip"), target, CSigningKey::get().sign(served + "/update.zip"));
    std::string const out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(0, run.download) << run.errorText;
    EXPECT_EQ(0, run.install);
    EXPECT_NE(std::string::npos, out.find("Enumerating object files in current directory:\n"));
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("Install Update", answers.boxes[0].title);
    EXPECT_EQ("The update has been downloaded and its signature checked.\nStart its installer now?",
              answers.boxes[0].text);
    EXPECT_TRUE(answers.boxes[0].style & wxYES_NO);
    EXPECT_TRUE(answers.boxes[0].style & wxICON_QUESTION);

    // Files and modes as zipfile lists them, limited to the owner.
    for (auto const& entry : updatetest::zipModes(served + "/update.zip", tools.folder)) {
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(entry.second & 0700, updatetest::modeOf(folder + "/" + entry.first));
    }
    EXPECT_EQ("inner", chftest::readWholeFile(folder + "/sub/c"));
    EXPECT_EQ("made on the way", chftest::readWholeFile(folder + "/deeper/d.txt"));
    EXPECT_TRUE(izoztest::fileExists(folder + "/empty"));
    EXPECT_EQ(0700, updatetest::modeOf(folder + "/sub"));
    EXPECT_EQ(0700, updatetest::modeOf(folder + "/deeper"));

    // "a.txt" is looked at, then "b" starts; nothing after it is.
    std::vector<std::string> found;
    for (std::string const& line : run.trace) {
        if (line.rfind("Found ", 0) == 0) found.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"Found " + folder + "/a.txt", "Found " + folder + "/b"}), found);
    ASSERT_TRUE(waitForFile(root.path("marker"), 10));
    EXPECT_EQ(folder + "\n0\n", chftest::readWholeFile(root.path("marker"))) << "run in the folder, no arguments";
    EXPECT_FALSE(izoztest::fileExists(root.path("second")));
}

TEST_F(Installation, NothingExecutableIsReported) {
    ASSERT_TRUE(updatetest::makeZip(served + "/update.zip", {{"readme.txt", 0644, "read me", "file"}, {"tools/", 0755, "", "dir"}},
                                    tools.folder));
    CHTTPServer server(Routes{{"/update.zip", file(served + "/update.zip")}});
    ASSERT_GT(server.port(), 0);
    std::string const folder = newFolder();
    std::string const target = folder + "/UPDATE.ZIP";
    CBoxAnswers answers(wxID_YES);
    testing::internal::CaptureStdout();
    updatetest::SUpdateRun const run =
        updatetest::downloadAndInstall(server.url("/update.zip"), target, CSigningKey::get().sign(served + "/update.zip"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, run.download);
    EXPECT_EQ(1, run.install);
    EXPECT_EQ("read me", chftest::readWholeFile(folder + "/readme.txt")) << "an upper-case .ZIP is an archive";
    EXPECT_TRUE(updatetest::contains(run.trace, "Found " + folder + "/tools"));
    EXPECT_TRUE(updatetest::contains(run.trace, "Nothing found to execute in " + target));
    EXPECT_TRUE(updatetest::contains(run.trace, "Installation ended with error code -1"));
}

TEST_F(Installation, WithoutTheDownloadNothingHappens) {
    CBoxAnswers answers(wxID_YES);
    izoztest::CTraceCapture capture;
    P<rar_izoz::CDownloadHandler> handler = zuvo::newObj<rar_izoz::CDownloadHandler>(false);
    P<rar_izoz::CInstallationHandlerLinux> installer =
        zuvo::newObj<rar_izoz::CInstallationHandlerLinux>(nullptr, nullptr, nullptr, handler.get());
    EXPECT_EQ(1, installer->execute(nullptr));
    P<rar_izoz::CInstallationHandlerLinux> bare =
        zuvo::newObj<rar_izoz::CInstallationHandlerLinux>(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, bare->execute(nullptr));
    EXPECT_TRUE(answers.boxes.empty());
}

// A process factory that starts nothing and keeps what it was given.
class CRecordingFactory : public zuvo::CObject, public virtual zuvo::IProcessFactory {
public:
    zuvo::PT<zuvo::IProcess> tryCreateProcess(zuvo::IURI const& program, zuvo::String const& arguments,
                                              zuvo::TConstOptArg<zuvo::IURI> folder,
                                              zuvo::TConstOptArg<zuvo::IValueList>) override {
        programs.push_back(utf8(program.toString()));
        argumentsNull = arguments->isNull();
        this->arguments = utf8(arguments);
        folders.push_back(folder.get() ? utf8(folder.get()->toString()) : "<none>");
        if (fail) throw zuvo::CError(str("cannot start"), str("test"));
        return zuvo::PT<zuvo::IProcess>();
    }
    zuvo::PT<zuvo::IProcess> createProcess(zuvo::IURI const& program, zuvo::String const& arguments,
                                           zuvo::TConstOptArg<zuvo::IURI> folder,
                                           zuvo::TConstOptArg<zuvo::IValueList> options) override {
        return tryCreateProcess(program, arguments, folder, options);
    }
    std::vector<std::string> programs;
    std::vector<std::string> folders;
    std::string arguments;
    bool argumentsNull = true;
    bool fail = false;
};

// Puts a process manager with the recording factory first in place for its life.
class CRecordingProcesses {
public:
    CRecordingProcesses() : factory(zuvo::newObj<CRecordingFactory>()) {
        m_saved = zuvo::IProcessManager::getGlobalInstance();
        zuvo::IProcessManager::getGlobalInstance() = zuvo::newObj<zuvo::CProcessManager>(factory.get());
    }
    ~CRecordingProcesses() { zuvo::IProcessManager::getGlobalInstance() = m_saved; }
    P<CRecordingFactory> factory;

private:
    P<zuvo::IProcessManager> m_saved;
};

TEST_F(Installation, CreateProcessPassesTheArgumentsAndReportsAFailedStart) {
    P<rar_izoz::CInstallationHandlerLinux> installer =
        zuvo::newObj<rar_izoz::CInstallationHandlerLinux>(nullptr, nullptr, nullptr, nullptr);
    rar_izoz::CInstallationHandlerLinux& handler = *installer;
    {
        CRecordingProcesses processes;
        handler.createProcess(str("/opt/some program"), str(""), str("/opt"));
        EXPECT_FALSE(processes.factory->argumentsNull);
        EXPECT_EQ("", processes.factory->arguments);
        ASSERT_EQ(1u, processes.factory->programs.size());
        EXPECT_NE(std::string::npos, processes.factory->programs[0].find("some"));
        handler.createProcess(str("/opt/x"), str("-a \"b c\""), str("/opt"));
        EXPECT_EQ("-a \"b c\"", processes.factory->arguments) << "unchanged, not split";
    }
    izoztest::CTraceCapture capture;
    {
        CRecordingProcesses processes;
        processes.factory->fail = true;
        EXPECT_FALSE(handler.createProcess(str("/opt/x"), str(""), str("/opt")));
    }
    // The real platform: a program that does not exist.
    EXPECT_FALSE(handler.createProcess(str(root.path("missing-program")), str(""), str(root.folder)));
    std::vector<izoztest::STraceLine> const lines = capture.sink->lines();
    ASSERT_EQ(2u, lines.size());
    for (auto const& line : lines) {
        EXPECT_EQ("CInstallationHandler", line.source);
        EXPECT_EQ("Error starting process!!", line.text);
    }
}

} // namespace
