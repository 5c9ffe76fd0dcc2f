// The real program in its build-tree folder, driven with X11 tools in a
// private home; every wait is bounded.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/support.h"
#include "support/build_paths.h"

using progtest::Home;
using progtest::Program;
using progtest::Read;
using progtest::RunShell;
using progtest::XSearch;

namespace {

// Starts the program, waits for its main window, checks the log beside it
// while it runs and quits with Ctrl+Q; the script's status is the program's.
// A program still running 2 minutes after Ctrl+Q (a box left open at exit; the
// sanitizers' exit checks take seconds on a loaded machine) has
// its windows' titles written to "left.txt", is killed and gives 91.
// "before" runs once the program has started, before the main window is
// looked for. The script's own limit (10 minutes) only ends a run that
// hangs: on a loaded machine the sanitized program takes minutes. The end
// is looked for every twentieth of a second: kill -0 is the shell's own.
std::string SessionOf(std::string const& program, std::string const& window, std::string const& quitKey,
                      Home const& home, std::string const& args, std::string const& checks,
                      std::string const& before = "", std::string const& env = "") {
    return "cd " + home.dir.string() + " && " + (env.empty() ? home.env() : env) + " timeout 600 bash -c '" + program + " " + args +
           " >out.txt 2>err.txt & P=$!; " + before +
           // Looked for again until it shows (60 s at most): a search that
           // meets a window going away (the splash) can end without an answer.
           "W=; for i in $(seq 240); do W=$(xdotool search --onlyvisible --name \"" + window +
           "\" 2>/dev/null | head -1); [ -n \"$W\" ] && break; sleep 0.25; done; "
           "[ -n \"$W\" ] || { kill $P; exit 90; }; xdotool getwindowname $W > title.txt; " +
           checks + " " + testsupport::FocusWindowCommand() + " $W; xdotool key " + quitKey + "; " +
           "for i in $(seq 2400); do kill -0 $P 2>/dev/null || break; "
           // A key typed while the loaded machine is still building the
           // window's accelerators can be lost: once more every 5 s while
           // the main window is still shown.
           "if [ $((i % 100)) = 0 ] && xdotool getwindowname $W >/dev/null 2>&1; then " +
           testsupport::FocusWindowCommand() + " $W 10; xdotool key " + quitKey + "; fi; sleep 0.05; done; "
           "if kill -0 $P 2>/dev/null; then "
           "for w in $(" + XSearch + " --onlyvisible --pid $P); do xdotool getwindowname $w; done > left.txt; "
           "kill -9 $P; exit 91; fi; wait $P'";
}

std::string Session(Home const& home, std::string const& args, std::string const& checks,
                    std::string const& before = "", std::string const& env = "") {
    return SessionOf(Program, "^Quillory Ziriredo 2 \\[", "ctrl+q", home, args, checks, before, env);
}

} // namespace

TEST(Program, WithoutDisplayEndsWithStatusOne) {
    Home home;
    EXPECT_EQ(RunShell("cd " + home.dir.string() + " && env -u DISPLAY " + home.env() + Program + " >/dev/null 2>&1"), 1);
}

TEST(Program, StartsWithNewProjectKeepsLogAndQuits) {
    Home home;
    std::filesystem::create_directories(home.dir / "data/Quillory Ziriredo 2/templates");
    std::ofstream(home.dir / "data/Quillory Ziriredo 2/log.txt") << "OLD TEXT OF AN EARLIER RUN";
    // A template the list skips: the log says which and why, once.
    std::filesystem::path const broken = home.dir / "data/Quillory Ziriredo 2/templates/broken.slvtpl";
    std::ofstream(broken) << "no zip at all";
    std::string const checks =
        "ls \"" + home.dir.string() + "/data/Quillory Ziriredo 2/\" > running.txt;";
    // The system's name for the log's header costs no programs run (uname
    // and lsb_release, which took most of a second).
    std::filesystem::create_directories(home.dir / "bin");
    for (char const* name : {"uname", "lsb_release"}) {
        std::ofstream(home.dir / "bin" / name) << "#!/bin/sh\necho \"$0\" >> " << (home.dir / "spawned.txt").string()
                                               << "\nexec /usr/bin/" << name << " \"$@\"\n";
        std::filesystem::permissions(home.dir / "bin" / name, std::filesystem::perms::owner_all);
    }
    std::string const env = home.env() + "PATH=" + (home.dir / "bin").string() + ":\"$PATH\" ";
    EXPECT_EQ(RunShell(Session(home, "", checks, "", env)), 0) << Read(home.dir / "left.txt");
    EXPECT_EQ(Read(home.dir / "spawned.txt"), "");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_NE(Read(home.dir / "running.txt").find("log.txtslv"), std::string::npos);
    std::string const log = Read(home.dir / "data/Quillory Ziriredo 2/log.txt");
    EXPECT_NE(log.find("Quillory Ziriredo 2 2.0.0(rc1)"), std::string::npos) << log;
    EXPECT_NE(log.find("Linux"), std::string::npos) << log;
    EXPECT_EQ(log.find("OLD TEXT"), std::string::npos);
    std::string const skipped = "\"" + broken.string() + "\" cannot be opened as a template: it is no zip file holding "
                                "\"template.xml\".";
    EXPECT_NE(log.find(skipped), std::string::npos) << log;
    EXPECT_EQ(log.find(broken.string()), log.rfind(broken.string())) << log;
}

// Forms of problem reports that an earlier session left in the temporary
// folder are gone once the program has started; a young one stays for its
// browser.
TEST(Program, RemovesOldProblemReportFormsAtStart) {
    Home home;
    std::filesystem::path const old = home.dir / "slv0123ABCD.htm";
    std::filesystem::path const young = home.dir / "slv0123ABCE.htm";
    std::ofstream(old) << "old form";
    std::ofstream(young) << "young form";
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    std::string const checks = "ls " + home.dir.string() + " > running.txt;";
    EXPECT_EQ(RunShell(Session(home, "", checks)), 0) << Read(home.dir / "left.txt");
    std::string const running = Read(home.dir / "running.txt");
    EXPECT_EQ(running.find("slv0123ABCD.htm"), std::string::npos) << running;
    EXPECT_NE(running.find("slv0123ABCE.htm"), std::string::npos) << running;
    EXPECT_TRUE(std::filesystem::exists(young));
}

namespace {

// The one error box of a damaged project: waited for, counted, closed with
// Return; the script gives 92 when none comes.
std::string const CloseErrorBox =
    "E=; for i in $(seq 240); do E=$(xdotool search --onlyvisible --name \"^Error$\" 2>/dev/null | head -1); "
    "[ -n \"$E\" ] && break; sleep 0.25; done; "
    "[ -n \"$E\" ] || { kill $P; exit 92; }; sleep 0.3; "
    + XSearch + " --onlyvisible --name \"^Error$\" | wc -l > boxes.txt; "
    "xdotool getwindowname $E > box.txt; " + testsupport::FocusWindowCommand() + " $E; xdotool key Return; ";

// Error boxes still open once the main window shows.
std::string const CountBoxesLater = XSearch + " --onlyvisible --name \"^Error$\" | wc -l > later.txt;";

} // namespace

// A file named on the command line that is not there: one box says so, the
// log names the file, then the new project.
TEST(Program, MissingFileAndSwitchesGiveOneBoxThenANewProject) {
    Home home;
    std::string const missing = home.dir.string() + "/missing é \"x.slvprj";
    std::string const countWindows = XSearch + " --onlyvisible --pid $P | wc -l > windows.txt;";
    EXPECT_EQ(RunShell(Session(home, "--open \"" + home.dir.string() + "/missing é \\\"x.slvprj\"",
                               CountBoxesLater + countWindows, CloseErrorBox)),
              0)
        << Read(home.dir / "left.txt");
    EXPECT_EQ(Read(home.dir / "boxes.txt"), "1\n");
    EXPECT_EQ(Read(home.dir / "later.txt"), "0\n");
    EXPECT_EQ(Read(home.dir / "windows.txt"), "1\n");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos);
    std::string const log = Read(home.dir / "data/Quillory Ziriredo 2/log.txt");
    EXPECT_NE(log.find("The file '" + missing + "' was not found."), std::string::npos) << log;
}

namespace {

// Writes a project file holding the given "project.xml" (or, with raw, the
// given bytes as they are).
void WriteProject(std::filesystem::path const& file, std::string const& xml, bool raw = false) {
    std::filesystem::path const script = file.parent_path() / "zip.py";
    std::ofstream(script) << "import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                             "    z.writestr('project.xml', open(sys.argv[2], 'rb').read())\n";
    std::filesystem::path const text = file.parent_path() / "project.xml";
    std::ofstream(raw ? file : text, std::ios::binary) << xml;
    if (!raw) {
        ASSERT_EQ(RunShell("python3 '" + script.string() + "' '" + file.string() + "' '" + text.string() + "'"), 0);
    }
}

std::string const GoodProject = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<project version=\"3\"><content title=\"Foo\"/><formats/></project>\n";

} // namespace

// Which of the command line's arguments opens a project: the first, when it
// names an existing file, whatever characters its path holds.
TEST(Program, FirstArgumentOpensAnExistingProject) {
    Home home;
    std::filesystem::path const good = home.dir / "my \xc3\xa9 \"q\".slvprj";
    WriteProject(good, GoodProject);
    std::string const quoted = "\"" + home.dir.string() + "/my \xc3\xa9 \\\"q\\\".slvprj\"";
    struct Case {
        std::string args;
        bool opens;
        bool box; // the first argument names a missing file
    };
    std::vector<Case> const cases = {
        {quoted, true, false},
        {"--open " + quoted, true, false},
        {"-open " + quoted, true, false},
        {"\"\" " + quoted, false, false},
        {"\"" + home.dir.string() + "/missing.slvprj\" " + quoted, false, true},
        {quoted + " \"" + home.dir.string() + "/missing.slvprj\"", true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove(home.dir / "title.txt");
        std::filesystem::remove(home.dir / "left.txt");
        EXPECT_EQ(RunShell(Session(home, c.args, "", c.box ? CloseErrorBox : "")), 0) << Read(home.dir / "left.txt");
        std::string const title = Read(home.dir / "title.txt");
        if (c.opens) {
            EXPECT_NE(title.find("[" + good.string() + "]"), std::string::npos) << title;
        } else {
            EXPECT_NE(title.find("[unnamed]"), std::string::npos) << title;
        }
    }
}

TEST(Program, DamagedProjectGivesOneErrorBoxThenANewProject) {
    Home home;
    std::filesystem::path const damaged = home.dir / "damaged.slvprj";
    WriteProject(damaged, "just some text, no zip at all\n", true);
    EXPECT_EQ(RunShell(Session(home, "\"" + damaged.string() + "\"", CountBoxesLater, CloseErrorBox)), 0)
        << Read(home.dir / "left.txt");
    EXPECT_EQ(Read(home.dir / "boxes.txt"), "1\n");
    EXPECT_EQ(Read(home.dir / "later.txt"), "0\n");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
}

TEST(Program, DesignerShowsTheThemeEditorAndLeavesTheLogAlone) {
    Home home;
    std::filesystem::path const data = home.dir / "data/Quillory Ziriredo 2";
    std::filesystem::create_directories(data);
    std::ofstream(data / "log.txt") << "OLD TEXT OF AN EARLIER RUN";
    std::string const checks = "ls \"" + data.string() + "/\" > running.txt;";
    EXPECT_EQ(RunShell(SessionOf(progtest::Preloaded(Program + "-designer"), "^Theme Editor \\[", "alt+F4", home, "",
                                 checks, "", home.fakeEnv())),
              0)
        << Read(home.dir / "left.txt");
    // The stand-in was there, and the designer never called it.
    EXPECT_EQ(Read(home.dir / "journal.txt"), "loaded\n");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_EQ(Read(home.dir / "running.txt").find("log.txtslv"), std::string::npos) << Read(home.dir / "running.txt");
    EXPECT_EQ(Read(data / "log.txt"), "OLD TEXT OF AN EARLIER RUN");
}

// What the internet services hear of a run and what the program does with
// the checks' answer: 0 runs the main loop until the user quits; 7 ends the
// program once the wizard shows, without the main loop; either way the
// services are shut down once.
TEST(Program, TheChecksAnswerDecidesWhetherTheMainLoopRuns) {
    struct Case {
        int answer;
        bool mainLoop;
    };
    Case const cases[] = {{0, true}, {7, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        Home home;
        std::string const program = progtest::Preloaded(Program);
        if (c.mainLoop) {
            EXPECT_EQ(RunShell(SessionOf(program, "^Quillory Ziriredo 2 \\[", "ctrl+q", home, "", "", "",
                                         home.fakeEnv(c.answer))),
                      0)
                << Read(home.dir / "left.txt");
        } else {
            // Nobody closes anything: the program must end by itself.
            EXPECT_EQ(RunShell("cd " + home.dir.string() + " && " + home.fakeEnv(c.answer) + " timeout 600 " + program +
                               " >out.txt 2>err.txt"),
                      0)
                << Read(home.dir / "err.txt");
        }
        std::string const journal = Read(home.dir / "journal.txt");
        EXPECT_EQ(progtest::CountCalls(journal, "qinet_Init"), 1) << journal;
        EXPECT_EQ(progtest::CountCalls(journal, "qinet_StartAllChecks"), 1) << journal;
        EXPECT_EQ(progtest::CountCalls(journal, "qinet_Shutdown"), 1) << journal;
        EXPECT_EQ(progtest::CountCalls(journal, "qinet_Destroy"), 1) << journal;
        // Set up with the product before the checks, over the shown wizard.
        std::string const home_ = home.dir.string();
        for (std::string const& line : std::vector<std::string>{"qinet_Init 2\n", "qinet_SetProductID 5096\n", "qinet_SetProductName Quillory Ziriredo 2\n",
              "qinet_SetProductVersion 2.0.0\n", "qinet_SetOnCloseApplicationCallback\n", "qinet_SetOption 1 1\n",
              "qinet_SetUserFile " + home_ + "/data/Quillory Ziriredo 2/user.xml\n"}) {
            EXPECT_NE(journal.find(line), std::string::npos) << line << journal;
        }
        size_t const checks = journal.find("qinet_StartAllChecks shown \"Quillory Ziriredo 2 [unnamed]\" -> " +
                                           std::to_string(c.answer));
        EXPECT_NE(checks, std::string::npos) << journal;
        EXPECT_LT(journal.find("qinet_SetOption 1 1"), checks);
        EXPECT_GT(journal.find("qinet_Shutdown"), checks);
    }
}

// With a plain file where the data folder belongs, the log cannot be made:
// one error box says so and the program runs on.
TEST(Program, AFileInPlaceOfTheDataFolderGivesOneErrorBox) {
    Home home;
    std::ofstream(home.dir / "data") << "not a folder";
    EXPECT_EQ(RunShell(Session(home, "", CountBoxesLater, CloseErrorBox)), 0) << Read(home.dir / "left.txt");
    EXPECT_EQ(Read(home.dir / "boxes.txt"), "1\n");
    EXPECT_EQ(Read(home.dir / "later.txt"), "0\n");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
}

// Installed into a prefix, the program finds its folder through the link in
// bin/ and loads its resources; the desktop entry and the file type are valid.
TEST(Program, RunsInstalledInAPrefix) {
    Home home;
    std::string const prefix = (home.dir / "prefix").string();
    ASSERT_EQ(RunShell("cmake --install " + buildpaths::binaryDir() + " --strip --prefix " + prefix + " >" + home.dir.string() +
                       "/install.txt 2>&1"),
              0)
        << Read(home.dir / "install.txt");
    ASSERT_TRUE(std::filesystem::is_symlink(prefix + "/bin/ziriredo"));
    EXPECT_EQ(RunShell("desktop-file-validate " + prefix + "/share/applications/ziriredo.desktop"), 0);
    EXPECT_EQ(RunShell("xmllint --noout " + prefix + "/share/mime/packages/ziriredo-project.xml " + prefix +
                       "/lib/ziriredo/skins/default/slv.xrc"),
              0);
    EXPECT_NE(Read(prefix + "/share/applications/ziriredo.desktop").find("Exec=ziriredo %f\n"), std::string::npos);
    // The entry names the program's icon, installed in the sizes of the
    // hicolor theme, each picture a PNG as large as its folder says, as
    // ImageMagick reads it. What it warns of goes apart, shown where the
    // reading fails: its warnings change with its version and libpng's.
    EXPECT_NE(Read(prefix + "/share/applications/ziriredo.desktop").find("\nIcon=ziriredo\n"), std::string::npos);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string const dimensions = std::to_string(size) + "x" + std::to_string(size);
        std::string const icon = prefix + "/share/icons/hicolor/" + dimensions + "/apps/ziriredo.png";
        EXPECT_EQ(RunShell("identify -format '%wx%h %m' '" + icon + "' > " + home.dir.string() + "/icon.txt 2> " +
                           home.dir.string() + "/icon-warnings.txt"),
                  0)
            << icon << ": " << Read(home.dir / "icon-warnings.txt");
        EXPECT_EQ(Read(home.dir / "icon.txt"), dimensions + " PNG") << Read(home.dir / "icon-warnings.txt");
    }
    // The installed revision lies beside the program, as in the build tree.
    std::string const product = Read(prefix + "/lib/ziriredo/product.xml");
    EXPECT_NE(product.find("<value-store revision-"), std::string::npos) << product;
    EXPECT_EQ(product, Read(buildpaths::binaryDir() + "/ziriredo/product.xml"));
    // The built-in paper formats lie in the program's data folder.
    std::string const formats = Read(prefix + "/lib/ziriredo/data/formats.xml");
    EXPECT_NE(formats.find("<formats version=\"1\">"), std::string::npos);
    EXPECT_EQ(formats, Read(buildpaths::sourceDir() + "/data/data/formats.xml"));
    EXPECT_EQ(RunShell(SessionOf(prefix + "/bin/ziriredo", "^Quillory Ziriredo 2 \\[", "ctrl+q", home, "", "")), 0)
        << Read(home.dir / "left.txt");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_EQ(Read(home.dir / "err.txt").find("XRC"), std::string::npos) << Read(home.dir / "err.txt");
}
