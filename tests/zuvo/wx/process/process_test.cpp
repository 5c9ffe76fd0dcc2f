// Child processes started through the platform's process factory.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/process.h>

#include "support/temp_folder.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/Process.h"

using namespace zuvo;

namespace {

std::string utf8(String const& text) {
    String bytes = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

// Goes through the global system, so the path is turned into a URI by the platform's own rules,
// blanks included.
PT<IURI> fileURI(std::string const& path) {
    return ISystem::getGlobalInstance()->nativePathToURI(
        toStringObjectFromUTF8(path.data(), static_cast<int>(path.size())));
}

std::string readFile(std::string const& path) {
    // A file that cannot be opened reads as an empty string, so a script that did not run shows up
    // as a mismatch in the comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(std::string const& path, std::string const& text, mode_t mode) {
    // The temporary stream is closed at the end of this statement. The text is then complete
    // before the mode is set, and no open writer keeps the script from being executed.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

// Runs the event loop until the condition holds; false when the time is up.
bool runLoopUntil(std::function<bool()> const& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    ::wxEventLoop loop;
    ::wxEventLoopActivator activation(&loop);
    // The steady clock keeps the limit independent of changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the time, so one that already holds succeeds without a step.
    // The limit is looked at only between steps and cannot interrupt one.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ISystem::getGlobalInstance()->workOneLoop();
    }
    return true;
}

// A folder with a blank in its name, holding the scripts of the tests; removed
// with its content.
class CScripts {
public:
    CScripts() : m_root(testsupport::makeTempFolder("zuvo-process")) {
        // Without a root folder nothing is written, and the destructor has nothing to remove.
        if (m_root.empty()) return;
        m_folder = m_root + "/with blank";
        std::filesystem::create_directory(m_folder);
        // Records its arguments and its working folder.
        writeFile(m_folder + "/record.sh",
                  "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > '" +
                      record() + ".part'\n"
                      "mv '" + record() + ".part' '" + record() + "'\n",
                  0755);
        // Waits for the go file, then exits with 3.
        writeFile(m_folder + "/wait.sh", "#!/bin/sh\nwhile [ ! -e '" + go() + "' ]; do sleep 0.01; done\nexit 3\n",
                  0755);
        // Has script content but no execute bit, for the case of a file that exists and cannot be
        // run.
        writeFile(m_folder + "/plain.txt", "#!/bin/sh\n", 0644);
    }
    ~CScripts() {
        if (!m_root.empty()) testsupport::removeTree(m_root);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    CScripts(CScripts const&) = delete;
    CScripts& operator=(CScripts const&) = delete;

    std::string const& folder() const { return m_folder; }
    // The script writes to this name with .part added and then renames it, so a file under this
    // name is complete.
    std::string record() const { return m_root + "/record"; }
    // Creating this file ends wait.sh, which looks for it every 10 ms. A test thus decides how
    // long its child runs.
    std::string go() const { return m_root + "/go"; }

private:
    std::string m_root;
    std::string m_folder;
};

PT<IProcess> start(std::string const& program, String const& arguments, TConstOptArg<IURI> workingFolder = nil) {
    // The factory is released on return; the process has to go on working without it.
    P<wx::CProcessFactory> factory = newObj<wx::CProcessFactory>();
    return factory->createProcess(*fileURI(program), arguments, workingFolder, nil);
}

} // namespace

TEST(Process, ArgumentsAndWorkingFolder) {
    CScripts scripts;
    char cwd[4096];
    // A child started without a working folder inherits this one, so it is the folder expected in
    // those cases.
    ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
    std::string work = scripts.folder() + "/work dir";
    std::filesystem::create_directory(work);
    struct Case {
        char const* arguments; // null: the null text
        bool inWorkFolder;
        std::vector<std::string> expected;
    };
    // Blanks separate arguments unless quotes or a backslash protect them, so the fifth case gives
    // three: x y, z and w v. No shell expands the text, which is why $(id), the backquotes and the
    // semicolon arrive as plain characters.
    std::vector<Case> cases = {
        {"one", false, {"one"}},
        {"a b", false, {"a", "b"}},
        {nullptr, false, {}},
        {"", false, {}},
        {"'x y' \"z\" w\\ v", true, {"x y", "z", "w v"}},
        {"$(id) `id` ;", true, {"$(id)", "`id`", ";"}},
    };
    for (Case const& c : cases) {
        // A record left by the previous case could otherwise be taken for the result of this one.
        std::filesystem::remove(scripts.record());
        String arguments = c.arguments ? String(c.arguments) : String(nil);
        // A null folder leaves the child in the folder of the test process.
        P<IURI> folder = c.inWorkFolder ? P<IURI>(fileURI(work + "/")) : P<IURI>();
        P<IProcess> process = start(scripts.folder() + "/record.sh", arguments, folder);
        ASSERT_TRUE(runLoopUntil([&] { return process->hasTerminated(); })) << c.arguments;
        EXPECT_EQ(0, process->getExitCode());
        // The script writes the argument count, one argument per line, then its folder. For "a b"
        // that is 2, a, b and the current folder, each on its own line. The count tells no
        // arguments from one empty argument.
        std::string expected = std::to_string(c.expected.size()) + "\n";
        for (std::string const& argument : c.expected) expected += argument + "\n";
        expected += (c.inWorkFolder ? work : std::string(cwd)) + "\n";
        EXPECT_EQ(expected, readFile(scripts.record())) << (c.arguments ? c.arguments : "(null)");
    }
}

TEST(Process, ExitCodeAfterTheLoopHasRun) {
    CScripts scripts;
    P<IProcess> process = start(scripts.folder() + "/wait.sh", nil);
    // The condition never holds, so this simply runs the loop for 300 ms. The result is false by
    // design and is ignored.
    runLoopUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(process->hasTerminated());
    // The exit code reads -1 for as long as the child runs.
    EXPECT_EQ(-1, process->getExitCode());
    writeFile(scripts.go(), "", 0644);
    ASSERT_TRUE(runLoopUntil([&] { return process->hasTerminated(); }));
    EXPECT_EQ(3, process->getExitCode());
}

TEST(Process, ReleasedWhileRunningTheChildGoesOn) {
    CScripts scripts;
    P<IProcess> process = start(scripts.folder() + "/wait.sh", nil);
    wxProcess* platform = dynamic_cast<wx::IWXProcess*>(process.get())->getWxProcess();
    ASSERT_NE(nullptr, platform);
    // The number is read before the process is released, because the platform object may not be
    // used through it afterwards.
    long pid = platform->GetPid();
    process = nullptr;
    // Signal 0 is not delivered; kill only reports whether the process exists. The child must
    // outlive the release of its object.
    EXPECT_EQ(0, ::kill(static_cast<pid_t>(pid), 0));
    writeFile(scripts.go(), "", 0644);
    // Gone once wxWidgets has reaped it; the detached process object then
    // frees itself (the leak check sees to that).
    EXPECT_TRUE(runLoopUntil([pid] { return ::kill(static_cast<pid_t>(pid), 0) != 0; }));
}

TEST(Process, ProgramsThatCannotRun) {
    CScripts scripts;
    struct Case {
        std::string program;
        char const* workingFolder; // below the scripts' folder; null: none
    };
    // In order: no such file, a file without the execute bit, a folder in place of a program, and
    // a good program whose working folder does not exist.
    std::vector<Case> cases = {
        {scripts.folder() + "/missing", nullptr},
        {scripts.folder() + "/plain.txt", nullptr},
        {scripts.folder(), nullptr},
        {scripts.folder() + "/record.sh", "/missing/"},
    };
    // Every failed start must surface as a CError naming the program, with 0 as the error number,
    // whatever the cause. The lambda is also run on a second thread below, so it catches the error
    // itself: an exception leaving a thread would end the process.
    auto expectStartFailure = [](std::string const& program, P<IURI> const& folder) {
        try {
            start(program, String("x"), folder);
            ADD_FAILURE() << program << " started";
        } catch (CError const& error) {
            EXPECT_EQ("Error executing file '" + program + "': '0'.", utf8(error.getText()));
        }
    };
    for (Case const& c : cases) {
        P<IURI> folder = c.workingFolder ? P<IURI>(fileURI(scripts.folder() + c.workingFolder)) : P<IURI>();
        expectStartFailure(c.program, folder);
    }
    // wxWidgets starts children on the GUI thread only.
    std::thread other([&] { expectStartFailure(scripts.folder() + "/record.sh", nullptr); });
    // Joined before the check below, so that a start on the other thread would have had its chance
    // to leave a record.
    other.join();
    // Both the missing working folder and the start from the other thread use record.sh, so a
    // record here would mean that it ran after all.
    EXPECT_FALSE(std::filesystem::exists(scripts.record()));
}

TEST(ProcessFactory, ServesLocalProgramsOnly) {
    P<wx::CProcessFactory> factory = newObj<wx::CProcessFactory>();
    P<IURI> web = newObj<CURI>(String("http://example.org/x"));
    // For a URI that is not a local program, tryCreateProcess answers with null where
    // createProcess throws an error that names the URI.
    EXPECT_TRUE(factory->tryCreateProcess(*web, nil, nil, nil).isNull());
    try {
        factory->createProcess(*web, nil, nil, nil);
        ADD_FAILURE() << "no error";
    } catch (CURITypeNotSupportedError const& error) {
        EXPECT_NE(std::string::npos, utf8(error.getText()).find("http://example.org/x")) << utf8(error.getText());
    }

    // A URI without scheme is a local program too; a bare name is looked up
    // along PATH.
    P<IURI> shell = newObj<CURI>(String("sh"));
    // The quotes keep exit 4 together as one argument, so the shell gets -c and exit 4 and ends
    // with code 4. Split at the blank, it would run a plain exit and end with 0.
    P<IProcess> process = factory->tryCreateProcess(*shell, String("-c 'exit 4'"), nil, nil);
    ASSERT_FALSE(process.isNull());
    ASSERT_TRUE(runLoopUntil([&] { return process->hasTerminated(); }));
    EXPECT_EQ(4, process->getExitCode());
}
