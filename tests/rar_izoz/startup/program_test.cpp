// The installed program against the check server: what it asks the service,
// the news it shows at start-up and at the end, and a service that cannot be
// reached. Each run of the program has a home of its own and a recording
// xdg-open, driven with xdotool; every wait is bounded.
#include "startup_support.h"

#include "support/focus_window.h"

#include <filesystem>

#include <wx/image.h>
#include <wx/imagpng.h>
#include "support/build_paths.h"

namespace {

using startuptest::CScene;

// The program installed once per process into a prefix of its own; "" when
// the installation failed (a failure of the first test that asked).
std::string const& installedProgramFolder() {
    static std::string const folder = [] {
        std::string const prefix = exportstest::root() + "/prefix";
        chftest::ProgramResult const installed = chftest::runProgram(
            {"cmake", "--install", buildpaths::binaryDir(), "--strip", "--prefix", prefix}, exportstest::root());
        EXPECT_EQ(0, installed.status) << installed.out << installed.err;
        return installed.status == 0 ? prefix + "/lib/ziriredo" : std::string();
    }();
    return folder;
}

// The program's settings beside it: the channels and the service location.
void writeSettings(std::string const& service) {
    std::string const folder = installedProgramFolder();
    exportstest::writeFile(folder + "/local.xml",
                           exportstest::storeXml("InfoChannelID_0=\"news\" InfoChannelID_1=\"-updates-\"",
                                                 "<config><param0 name=\"url:linktarget\" value=\"" + service +
                                                     "\"/></config>"));
    exportstest::writeFile(folder + "/product.xml", exportstest::storeXml(""));
}

std::string const MainWindow = "^Quillory Ziriredo 2 \\[";
// `xdotool search` asked again when a window goes away while it looks.
std::string const XSearch = "\"" + buildpaths::sourceDir() + "/tests/support/xsearch.sh\"";

// Gives the window of the id after it the keyboard and waits until it has it.
std::string const FocusOn = testsupport::FocusWindowCommand() + " ";

// Runs the program in `run` (a folder of its own) with the script's steps
// between its start (P its process, W its main window) and its end; the
// script's status: the program's, 90 without a main window, 91 when it did
// not end within 60 s of the last step (the titles of its windows then in
// "left.txt"). The limits only end a run that hangs: on a loaded machine the
// sanitized program takes minutes. The end is looked for every twentieth of
// a second: kill -0 is the shell's own.
int runProgram(std::string const& run, std::string const& steps) {
    // A home of the run's own: the user's file of the services remembers
    // what was checked when.
    for (char const* folder : {"/home", "/share", "/config", "/cache", "/tmp"}) exportstest::makeFolder(run + folder);
    std::string const env = "HOME=" + run + "/home XDG_DATA_HOME=" + run + "/share XDG_CONFIG_HOME=" + run +
                            "/config XDG_CACHE_HOME=" + run + "/cache TMPDIR=" + run + "/tmp";
    std::string const script =
        "cd '" + run + "' && env " + env + " timeout 600 bash -c '\"$0\" >out.txt 2>err.txt & P=$!; "
        // Looked for again until it shows: a search that meets a window
        // going away (the splash) can end without an answer.
        "W=; for i in $(seq 480); do W=$(xdotool search --onlyvisible --name \"" + MainWindow +
        "\" 2>/dev/null | head -1); [ -n \"$W\" ] && break; sleep 0.25; done; "
        "[ -n \"$W\" ] || { kill $P; exit 90; }; " + steps +
        "for i in $(seq 1200); do kill -0 $P 2>/dev/null || break; sleep 0.05; done; "
        "if kill -0 $P 2>/dev/null; then "
        "for w in $(" + XSearch + " --onlyvisible --pid $P); do xdotool getwindowname $w; done > left.txt; "
        "kill -9 $P; exit 91; fi; wait $P' '" + installedProgramFolder() + "/ziriredo'";
    return chftest::runProgram({"sh", "-c", script}, run).status;
}

// A titled window of the program other than the main window, waited for up
// to 2 minutes: its id in $N, or the script ends with 92.
std::string const WaitForOtherWindow =
    "N=; for i in $(seq 480); do for w in $(" + XSearch + " --onlyvisible --pid $P); do "
    "[ \"$w\" != \"$W\" ] && [ -n \"$(xdotool getwindowname $w)\" ] && N=$w; done; "
    "[ -n \"$N\" ] && break; sleep 0.25; done; [ -n \"$N\" ] || { kill $P; exit 92; }; ";

// Waits up to 2 minutes until the number of the program's shown windows compares
// so (-gt, -le) with the count in $C: a menu opened or closed.
std::string WaitForWindowCount(std::string const& comparison) {
    return "for i in $(seq 480); do [ \"$(" + XSearch + " --onlyvisible --pid $P | wc -l)\" " + comparison +
           " \"$C\" ] && break; sleep 0.25; done; ";
}

// Ctrl+Q in the main window; again every 10 s while the main window is
// there (a key typed while a loaded machine still builds the window's
// accelerators can be lost), for 60 s at most.
std::string const QuitByKeys =
    FocusOn + "$W; xdotool key ctrl+q; "
    "for i in $(seq 1200); do kill -0 $P 2>/dev/null || break; "
    "if [ $((i % 200)) = 0 ] && xdotool getwindowname $W >/dev/null 2>&1; then " +
    FocusOn + "$W 10; xdotool key ctrl+q; fi; sleep 0.05; done; ";

// Clicks the news dialog's "Close", the right one of the two buttons along
// its bottom edge. The pointer goes to the dialog's corner first: the end's
// news lies where the start's did, and xdotool's --sync waits 15 s for a
// move to where the pointer already is.
std::string const ClickClose =
    "eval $(xdotool getwindowgeometry --shell $N); xdotool mousemove --window $N 0 0; "
    "xdotool mousemove --sync --window $N $((WIDTH * 68 / 100)) $((HEIGHT - 25)) click 1; ";

// The titles of the program's shown windows, one a line, into the file
// (untitled ones left out).
std::string windowsInto(std::string const& file) {
    return "for w in $(" + XSearch + " --onlyvisible --pid $P); do xdotool getwindowname $w; done | grep . > " + file +
           "; ";
}

std::vector<std::string> linesOf(std::string const& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t const end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void expectCleanEnd(std::string const& run) {
    std::string const err = exportstest::readFile(run + "/err.txt");
    EXPECT_EQ(std::string::npos, err.find("assert")) << err;
    EXPECT_EQ(std::string::npos, err.find("Sanitizer")) << err;
}

TEST(InstalledProgram, ShowsTheServicesNewsAtStartAndAtTheEnd) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    ASSERT_FALSE(installedProgramFolder().empty()) << "the program is not installed";
    CScene scene;
    scene.serve({{"newshtml", startuptest::list(startuptest::news(1) + startuptest::news(2, "showat=\"shutdown\""))},
                 {"updatecheck", startuptest::list("")}});
    writeSettings(scene.service());
    std::filesystem::remove_all(exportstest::root() + "/run-news");
    std::string const run = exportstest::makeFolder(exportstest::root() + "/run-news");
    // Only this run's calls of the browser.
    std::filesystem::remove_all(exportstest::root() + "/opens");
    exportstest::makeFolder(exportstest::root() + "/opens");
    std::string const steps =
        // The news over the main window: its picture, its title, then closed.
        WaitForOtherWindow + "xdotool getwindowname $N > news.txt; sleep 0.5; "
        "xdotool getwindowgeometry --shell $N > news-geometry.txt; "
        "xdotool getwindowgeometry --shell $W > main-geometry.txt; "
        "import -window root png:shot.png 2>import.txt; " +
        FocusOn + "$N; " + ClickClose +
        "for i in $(seq 40); do " + XSearch + " --onlyvisible --pid $P | grep -q \"^$N$\" || break; sleep 0.25; done; " +
        windowsInto("after-news.txt") +
        // The wizard takes keys again: "Quillory Website" from the MyQuillory
        // menu (after "Recommend Program to a Friend" and "MyQuillory Login"),
        // then Ctrl+Q ends it and the news for the end comes, without a parent.
        FocusOn + "$W; C=$(" + XSearch + " --onlyvisible --pid $P | wc -l); xdotool key alt+m; " +
        WaitForWindowCount("-gt") + "xdotool key Down Down Return; " + WaitForWindowCount("-le") +
        FocusOn + "$W; xdotool key ctrl+q; " +
        WaitForOtherWindow + "xdotool getwindowname $N > end-news.txt; " +
        FocusOn + "$N; " + ClickClose;
    EXPECT_EQ(0, runProgram(run, steps)) << exportstest::readFile(run + "/left.txt")
                                         << exportstest::readFile(run + "/err.txt");
    EXPECT_EQ("News\n", exportstest::readFile(run + "/news.txt"));
    EXPECT_EQ("News\n", exportstest::readFile(run + "/end-news.txt"));
    // After the news only the main window is left.
    EXPECT_EQ(1u, linesOf(exportstest::readFile(run + "/after-news.txt")).size())
        << exportstest::readFile(run + "/after-news.txt");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage shot;
    EXPECT_TRUE(shot.LoadFile(run + "/shot.png", wxBITMAP_TYPE_PNG));
    EXPECT_GT(shot.GetWidth(), 0);
    // The news lies over the main window.
    int nx = 0, ny = 0, nw = 0, nh = 0, mx = 0, my = 0, mw = 0, mh = 0;
    std::string const news = exportstest::readFile(run + "/news-geometry.txt");
    std::string const main = exportstest::readFile(run + "/main-geometry.txt");
    ASSERT_EQ(4, std::sscanf(news.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &nx, &ny, &nw, &nh)) << news;
    ASSERT_EQ(4, std::sscanf(main.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &mx, &my, &mw, &mh)) << main;
    EXPECT_TRUE(nx >= mx && ny >= my && nx + nw <= mx + mw && ny + nh <= my + mh) << news << main;
    expectCleanEnd(run);

    // The browser was asked for the maker's homepage, the one argument its
    // address from the service.
    std::vector<std::vector<std::string>> const opens = exportstest::waitForOpens(1);
    ASSERT_EQ(1u, opens.size());
    ASSERT_EQ(1u, opens[0].size());
    EXPECT_EQ(0u, opens[0][0].find(scene.service() + "/linktarget/?target=homepage&product=5096&version=2.0.0&"))
        << opens[0][0];

    std::vector<std::string> const gets = scene.gets();
    std::vector<std::string> targets = scene.targets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ((std::vector<std::string>{"newshtml", "updatecheck"}), targets);
    for (std::string const& get : gets) {
        for (char const* key : {"&product=5096&", "&version=2.0.0&", "&os=linux&"}) {
            EXPECT_NE(std::string::npos, get.find(key)) << get;
        }
    }
}

// A service that cannot be reached: the program starts as usual, no box.
// The windows are listed once the check has ended, when the user's file
// holds the time of each channel's check (a minute at most); a box at its
// end would also keep Ctrl+Q from ending the program.
TEST(InstalledProgram, AClosedPortLeavesTheMainWindowAlone) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    ASSERT_FALSE(installedProgramFolder().empty()) << "the program is not installed";
    writeSettings("http://127.0.0.1:1");
    std::filesystem::remove_all(exportstest::root() + "/run-closed");
    std::string const run = exportstest::makeFolder(exportstest::root() + "/run-closed");
    std::string const checked = "for i in $(seq 600); do [ \"$(grep -o LastTime \"share/Quillory Ziriredo 2/user.xml\" "
                                "2>/dev/null | wc -l)\" -ge 2 ] && break; sleep 0.1; done; ";
    std::string const steps = checked + windowsInto("windows.txt") + QuitByKeys;
    EXPECT_EQ(0, runProgram(run, steps)) << exportstest::readFile(run + "/left.txt")
                                         << exportstest::readFile(run + "/err.txt");
    EXPECT_EQ(std::vector<std::string>{"Quillory Ziriredo 2 [unnamed]"},
              linesOf(exportstest::readFile(run + "/windows.txt")))
        << exportstest::readFile(run + "/windows.txt");
    expectCleanEnd(run);
}

} // namespace
