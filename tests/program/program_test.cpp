// The real program in its build-tree folder, driven with X11 tools in a
// private home; every wait is bounded.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
// while it runs, quits with Ctrl+Q and answers any box with Return; the
// script's status is the program's.
std::string Session(Home const& home, std::string const& args, std::string const& checks) {
    return "cd " + home.dir.string() + " && " + home.env() + " timeout 60 bash -c '" + Program + " " + args +
           " >out.txt 2>err.txt & P=$!; "
           "W=$(timeout 20 xdotool search --sync --onlyvisible --name \"^Quillory Ziriredo 2 for Mac \\[\" | head -1); "
           "[ -n \"$W\" ] || { kill $P; exit 90; }; xdotool getwindowname $W > title.txt; " +
           checks +
           " xdotool windowfocus --sync $W; xdotool key ctrl+q; "
           "for i in $(seq 40); do kill -0 $P 2>/dev/null || break; sleep 0.25; done; "
           "kill -0 $P 2>/dev/null && xdotool key Return; wait $P'";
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
    EXPECT_EQ(RunShell(Session(home, "", checks)), 0);
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_NE(Read(home.dir / "running.txt").find("log.txtslv"), std::string::npos);
    std::string const log = Read(home.dir / "data/Quillory Ziriredo 2 for Mac/log.txt");
    EXPECT_NE(log.find("Quillory Ziriredo 2 for Mac"), std::string::npos) << log;
    EXPECT_EQ(log.find("OLD TEXT"), std::string::npos);
}

TEST(Program, MissingFileAndSwitchesStartANewProject) {
    Home home;
    EXPECT_EQ(RunShell(Session(home, "--open \"" + home.dir.string() + "/missing é \\\"x.slvprj\"", "")), 0);
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos);
}
