// ./run.sh over the already built tree: the splash first, the main window
// after the splash time, a clean end on Ctrl+Q; the README's command for the
// theme editor starts what ./run.sh built. Every wait is bounded.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "program/support.h"
#include "support/build_paths.h"

using progtest::Home;
using progtest::Read;
using progtest::RunShell;

TEST(RunScript, ShowsTheSplashThenTheMainWindowAndEndsCleanly) {
    Home home;
    std::string const dir = home.dir.string();
    // Times in ms since the start; the splash is the first window of the
    // program's process (run.sh becomes the program). The splash goes right
    // after the main window maps; its end and the main window are awaited for
    // up to a minute or two, for a loaded machine.
    std::string const script =
        "cd " + dir + " && " + home.env() + " ZIRIREDO_BUILD_DIR=" + buildpaths::binaryDir() + " timeout 300 bash -c '"
        "now() { echo $(( $(date +%s%N) / 1000000 )); }; " +
        buildpaths::sourceDir() + "/run.sh >out.txt 2>err.txt & P=$!; "
        "S=; for i in $(seq 6000); do S=$(xdotool search --onlyvisible --pid $P 2>/dev/null | head -1); "
        "[ -n \"$S\" ] && break; kill -0 $P 2>/dev/null || break; sleep 0.01; done; "
        "[ -n \"$S\" ] || { kill $P; exit 90; }; T1=$(now); xdotool getwindowname $S > splash.txt; "
        "W=; for i in $(seq 24000); do "
        "W=$(xdotool search --onlyvisible --name \"^Quillory Ziriredo 2 \\[\" 2>/dev/null | head -1); "
        "[ -n \"$W\" ] && break; sleep 0.005; done; T2=$(now); "
        "[ -n \"$W\" ] || { kill $P; exit 92; }; echo $((T2 - T1)) > waited.txt; "
        "xdotool getwindowname $W > title.txt; "
        "G=shown; for i in $(seq 6000); do xwininfo -id $S 2>/dev/null | grep -q IsViewable || { G=gone; break; }; "
        "sleep 0.01; done; echo $G > after.txt; " +
        testsupport::FocusWindowCommand() + " $W; xdotool key ctrl+q; "
        "for i in $(seq 40); do kill -0 $P 2>/dev/null || break; sleep 0.25; done; "
        "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }; wait $P'";
    ASSERT_EQ(RunShell(script), 0) << Read(home.dir / "err.txt");
    EXPECT_EQ(Read(home.dir / "splash.txt"), "\n");
    int const waited = std::stoi("0" + Read(home.dir / "waited.txt"));
    // The splash stays its two seconds (a load can only make it longer).
    EXPECT_GE(waited, 2000);
    EXPECT_NE(Read(home.dir / "title.txt").find("[unnamed]"), std::string::npos) << Read(home.dir / "title.txt");
    EXPECT_EQ(Read(home.dir / "after.txt"), "gone\n");
}

// The README's command for the theme editor, run as a newcomer runs it after
// ./run.sh (in this build tree, which ./run.sh builds when ZIRIREDO_BUILD_DIR
// names it, in place of build-run/): the theme editor shows and closes.
TEST(RunScript, TheReadmesThemeEditorCommandStartsWhatRunShBuilt) {
    std::string command;
    std::istringstream readme(Read(buildpaths::sourceDir() + "/README.md"));
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("    ", 0) == 0 && line.find("ziriredo-designer") != std::string::npos) command = line.substr(4);
    ASSERT_EQ(command.rfind("build-run/", 0), 0u) << "the README names no command in run.sh's build tree: " << command;
    std::string const runScript = Read(buildpaths::sourceDir() + "/run.sh");
    EXPECT_NE(runScript.find("${ZIRIREDO_BUILD_DIR:-build-run}"), std::string::npos);
    EXPECT_NE(runScript.find("--target ziriredo ziriredo-designer"), std::string::npos);
    Home home;
    std::string const program = buildpaths::binaryDir() + command.substr(std::string("build-run").size());
    std::string const script =
        "cd " + home.dir.string() + " && " + home.fakeEnv() + " timeout 300 bash -c '" +
        progtest::Preloaded(program) + " >out.txt 2>err.txt & P=$!; "
        "W=; for i in $(seq 240); do W=$(xdotool search --onlyvisible --name \"^Theme Editor \\[\" 2>/dev/null "
        "| head -1); [ -n \"$W\" ] && break; kill -0 $P 2>/dev/null || break; sleep 0.25; done; "
        "[ -n \"$W\" ] || { kill $P; exit 90; }; " +
        testsupport::FocusWindowCommand() + " $W; xdotool key alt+F4; "
        "for i in $(seq 240); do kill -0 $P 2>/dev/null || break; sleep 0.25; done; "
        "kill -0 $P 2>/dev/null && { kill -9 $P; exit 91; }; wait $P'";
    EXPECT_EQ(RunShell(script), 0) << Read(home.dir / "err.txt");
}
