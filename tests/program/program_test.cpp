// The real program in its build-tree folder, driven with X11 tools in a
// private home; every wait is bounded.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string const Program = std::string(ZIRIREDO_PROGRAM_DIR) + "/ziriredo";

struct Home {
    std::filesystem::path dir;
    Home() {
        char pattern[] = "/tmp/ziriprogXXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Home() { std::filesystem::remove_all(dir); }
    std::string env() const {
        std::string const d = dir.string();
        return "HOME=" + d + " XDG_DATA_HOME=" + d + "/data XDG_CONFIG_HOME=" + d + "/config XDG_CACHE_HOME=" + d +
               "/cache TMPDIR=" + d + " GDK_BACKEND=x11 NO_AT_BRIDGE=1 ";
    }
};

int RunShell(std::string const& command) {
    int const status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program, waits for its main window, checks the log beside it
// while it runs and quits with Ctrl+Q; the script's status is the program's.
// A program still running 10 s after Ctrl+Q (a box left open at exit) has
// its windows' titles written to "left.txt", is killed and gives 91.
// "before" runs once the program has started, before the main window is
// looked for.
std::string SessionOf(std::string const& program, std::string const& window, std::string const& quitKey,
                      Home const& home, std::string const& args, std::string const& checks,
                      std::string const& before = "") {
    return "cd " + home.dir.string() + " && " + home.env() + " timeout 60 bash -c '" + program + " " + args +
           " >out.txt 2>err.txt & P=$!; " + before +
           "W=$(timeout 20 xdotool search --sync --onlyvisible --name \"" + window + "\" | head -1); "
           "[ -n \"$W\" ] || { kill $P; exit 90; }; xdotool getwindowname $W > title.txt; " +
           checks + " xdotool windowfocus --sync $W; xdotool key " + quitKey + "; " +
           "for i in $(seq 40); do kill -0 $P 2>/dev/null || break; sleep 0.25; done; "
           "if kill -0 $P 2>/dev/null; then "
           "for w in $(xdotool search --onlyvisible --pid $P); do xdotool getwindowname $w; done > left.txt; "
           "kill -9 $P; exit 91; fi; wait $P'";
}

std::string Session(Home const& home, std::string const& args, std::string const& checks,
                    std::string const& before = "") {
    return SessionOf(Program, "^Quillory Ziriredo 2 for Mac \\[", "ctrl+q", home, args, checks, before);
}

std::string Read(std::filesystem::path const& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Program, WithoutDisplayEndsWithStatusOne) {
    Home home;
    EXPECT_EQ(RunShell("cd " + home.dir.string() + " && env -u DISPLAY " + home.env() + Program + " >/dev/null 2>&1"), 1);
}

TEST(Program, StartsWithNewProjectKeepsLogAndQuits) {
    Home home;
    std::filesystem::create_directories(home.dir / "data/Quillory Ziriredo 2 for Mac");
    std::ofstream(home.dir / "data/Quillory Ziriredo 2 for Mac/log.txt") << "OLD TEXT OF AN EARLIER RUN";
    std::string const checks =
        "ls \"" + home.dir.string() + "/data/Quillory Ziriredo 2 for Mac/\" > running.txt;";
    EXPECT_EQ(RunShell(Session(home, "", checks)), 0) << Read(home.dir / "left.txt");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_NE(Read(home.dir / "running.txt").find("log.txtslv"), std::string::npos);
    std::string const log = Read(home.dir / "data/Quillory Ziriredo 2 for Mac/log.txt");
    EXPECT_NE(log.find("Quillory Ziriredo 2 for Mac"), std::string::npos) << log;
    EXPECT_EQ(log.find("OLD TEXT"), std::string::npos);
}

TEST(Program, MissingFileAndSwitchesStartANewProject) {
    Home home;
    EXPECT_EQ(RunShell(Session(home, "--open \"" + home.dir.string() + "/missing é \\\"x.slvprj\"", "")), 0)
        << Read(home.dir / "left.txt");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos);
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

// The one error box of a damaged project: waited for, counted, closed with
// Return; the script gives 92 when none comes.
std::string const CloseErrorBox =
    "E=$(timeout 20 xdotool search --sync --onlyvisible --name \"^Error$\" | head -1); "
    "[ -n \"$E\" ] || { kill $P; exit 92; }; sleep 0.3; "
    "xdotool search --onlyvisible --name \"^Error$\" | wc -l > boxes.txt; "
    "xdotool getwindowname $E > box.txt; xdotool windowfocus --sync $E; xdotool key Return; ";

// Error boxes still open once the main window shows.
std::string const CountBoxesLater = "xdotool search --onlyvisible --name \"^Error$\" | wc -l > later.txt;";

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
    };
    std::vector<Case> const cases = {
        {quoted, true},
        {"--open " + quoted, true},
        {"\"\" " + quoted, false},
        {"\"" + home.dir.string() + "/missing.slvprj\" " + quoted, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove(home.dir / "title.txt");
        std::filesystem::remove(home.dir / "left.txt");
        EXPECT_EQ(RunShell(Session(home, c.args, "")), 0) << Read(home.dir / "left.txt");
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
    std::filesystem::path const data = home.dir / "data/Quillory Ziriredo 2 for Mac";
    std::filesystem::create_directories(data);
    std::ofstream(data / "log.txt") << "OLD TEXT OF AN EARLIER RUN";
    std::string const checks = "ls \"" + data.string() + "/\" > running.txt;";
    EXPECT_EQ(RunShell(SessionOf(Program + "-designer", "^Theme Editor \\[", "alt+F4", home, "", checks)), 0)
        << Read(home.dir / "left.txt");
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_EQ(Read(home.dir / "running.txt").find("log.txtslv"), std::string::npos) << Read(home.dir / "running.txt");
    EXPECT_EQ(Read(data / "log.txt"), "OLD TEXT OF AN EARLIER RUN");
}
