// A walk through the program's windows on a display of its own: every page,
// the editor with a text, a shape, an image and a table, the text's Font
// Settings with the colour chooser, the shape's transparency, a disc, the
// format editor, the template editor, the print page with two prints,
// Settings, Help (also with an opener that fails) and About (Return, and a
// link whose opener fails); the text editor opened again and the table
// editor; the keyboard after a file that is no project; Save as template
// opened by a double click; the keyboard on the editor page (Tab round it,
// a theme by the keyboard, F10) and after File > Open from it (a project,
// and a file that is no project); the mouse wheel over the targets, Escape
// in the editors' open menus, a picture the program does not read; and the
// theme designer's windows, also on a small screen and maximised; the main
// window on a small screen to the editor page; and the whole job by the
// keyboard alone, from the first page to a PDF. The
// walker (the program with a walk, walker/walker.cpp) notes what it finds
// wrong, among it every text that reads less than 4.5:1 and every tool
// picture less than 3:1 on the screenshot; the test fails on every note, on
// every critical or warning GTK, GDK or GLib logged, except one fault of
// GTK's own file chooser, which it shows, and on every window wxWidgets
// says lost the keyboard without having had it. Each walk runs under
// GTK's light theme and under its dark one. The screenshots stay in the
// build tree (walk-shots/, walk-shots-dark/, walk-shots-small/): each walk
// takes them in a folder of its own and copies them there after its checks,
// so that two runs of the suite on one build tree keep their own. A walk is
// bounded by its processor time, which a loaded machine does not stretch as
// it stretches the hour: the walker ends a step that stands still, and
// itself, saying where, when its own tick stands still or a second step has
// stood still.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/support.h"
#include "support/private_display.h"
#include "support/build_paths.h"

using progtest::Home;
using progtest::Read;
using progtest::RunShell;

namespace {

// The walker, built into the program's folder, and where its screenshots stay.
std::string WalkerProgram() { return buildpaths::programDir() + "/ziriredo-walk"; }
std::string WalkShotsDir() { return buildpaths::binaryDir() + "/walk-shots"; }

std::vector<std::string> Lines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A critical or a warning of GTK, GDK, GLib, GObject or Pango, as they log
// them ("(program:pid): Gdk-CRITICAL **: ...").
bool IsToolkitComplaint(std::string const& line) {
    for (char const* domain : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "GLib-GIO-", "Pango-"})
        for (char const* level : {"CRITICAL **", "WARNING **"})
            if (line.find(std::string(domain) + level) != std::string::npos) return true;
    return false;
}

// wxWidgets' note that a window lost the keyboard it had not been told it
// had: something moved the keyboard behind its back.
bool IsFocusComplaint(std::string const& line) {
    return line.find("lost focus even though it didn't have it") != std::string::npos;
}

// The walker's run: it ended well, noted nothing wrong, reached every
// expected stop with its screenshot, and neither GTK nor wxWidgets'
// keyboard bookkeeping complained of anything.
void CheckRun(int status, std::string const& report, std::string const& errors,
              std::vector<std::string> const& expected, std::filesystem::path const& shots) {
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NE(report.find("walk done"), std::string::npos) << report;

    std::vector<std::string> stops;
    bool failed = false;
    for (std::string const& line : Lines(report)) {
        if (line.rfind("FAIL ", 0) == 0) {
            ADD_FAILURE() << line;
            failed = true;
        }
        if (line.rfind("stop ", 0) == 0) stops.push_back(line.substr(5));
    }
    for (std::string const& stop : expected) {
        EXPECT_NE(std::find(stops.begin(), stops.end(), stop), stops.end()) << stop << " not reached";
        std::filesystem::path const shot = shots / (stop + ".png");
        EXPECT_TRUE(std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 1000) << shot;
    }
    bool complained = false;
    std::vector<std::string> const lines = Lines(errors);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsFocusComplaint(lines[i])) ADD_FAILURE() << lines[i];
        if (!IsToolkitComplaint(lines[i])) continue;
        // GTK's own fault, shown but not counted: its file chooser's path bar
        // sets an icon GIO found for a folder on a picture it has let go
        // (GObject's warning of the cast comes first, the walker's stack of
        // it between). Neither the program
        // nor wxWidgets sets a picture from an icon.
        std::string const gicon = "gtk_image_set_from_gicon: assertion 'GTK_IS_IMAGE (image)' failed";
        size_t next = i + 1;
        while (next < lines.size() && !IsToolkitComplaint(lines[next])) ++next;
        bool const ofGtk = lines[i].find(gicon) != std::string::npos ||
                           (lines[i].find("invalid unclassed pointer in cast to 'GtkImage'") != std::string::npos &&
                            next < lines.size() && lines[next].find(gicon) != std::string::npos);
        if (ofGtk) {
            std::printf("not counted, GTK's own: %s\n", lines[i].c_str());
            continue;
        }
        ADD_FAILURE() << lines[i];
        complained = true;
    }
    // Where the walker logged them.
    size_t const stack = errors.find("walk stack at a toolkit complaint");
    if (complained && stack != std::string::npos) ADD_FAILURE() << errors.substr(stack, 20000);
    // The stacks of steps that timed out.
    if (failed && status == 0 && errors.find("walk stack") != std::string::npos) ADD_FAILURE() << errors;
}

// The walk's own screenshot folder in the build tree, removed with it.
struct OwnShots {
    std::filesystem::path dir;
    OwnShots() {
        static int walks = 0;
        dir = std::filesystem::path(WalkShotsDir()).parent_path() /
              ("walk-shots-" + std::to_string(getpid()) + "-" + std::to_string(++walks));
        std::filesystem::create_directories(dir);
    }
    ~OwnShots() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    OwnShots(OwnShots const&) = delete;
    OwnShots& operator=(OwnShots const&) = delete;
};

// Copies the walk's screenshots into the build tree's folder for people to
// look at; another run's walk may be emptying it, which costs only pictures.
void PublishShots(std::filesystem::path const& own, std::filesystem::path const& shots) {
    std::error_code error;
    std::filesystem::create_directories(shots, error);
    for (auto const& entry : std::filesystem::directory_iterator(own, error))
        std::filesystem::copy_file(entry.path(), shots / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
}

// Help pages and web addresses are recorded in opens/, not opened; an
// opening fails once when $WALK_OPENS.fail exists.
void RecordingOpener(Home const& home) {
    std::filesystem::create_directories(home.dir / "opens");
    std::filesystem::create_directories(home.dir / "bin");
    std::ofstream(home.dir / "bin/xdg-open") << "#!/bin/sh\n"
                                                "rm \"$WALK_OPENS.fail\" 2>/dev/null && exit 4\n"
                                                "printf '%s\\n' \"$@\" > \"$WALK_OPENS/open.$$.part\"\n"
                                                "mv \"$WALK_OPENS/open.$$.part\" \"$WALK_OPENS/open.$$\"\n";
    std::filesystem::permissions(home.dir / "bin/xdg-open", std::filesystem::perms::owner_all);
}

} // namespace

TEST(Walk, EveryWindowLooksFinished) {
    Home home;
    std::filesystem::path const shots = WalkShotsDir();
    std::error_code error;
    std::filesystem::remove_all(shots, error);
    OwnShots const ownShots;
    std::filesystem::path const& own = ownShots.dir;
    RecordingOpener(home);

    std::string const d = home.dir.string();
    int const status = RunShell("cd " + d + " && " + home.env() + "GTK_THEME=Adwaita " +
                                "LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PATH=" + d +
                                "/bin:\"$PATH\" WALK_REPORT=" + d + "/report.txt WALK_SHOTS=" + own.string() +
                                " WALK_OPENS=" + d + "/opens prlimit --cpu=1700 " + WalkerProgram() + " >out.txt 2>err.txt");
    CheckRun(status, Read(home.dir / "report.txt"), Read(home.dir / "err.txt"),
             {"01-target", "02-settings-menu", "03-language", "04-about", "05-formats", "06-format-sheet",
              "07-format-items", "08-format-measures", "09-format-finished", "11-content", "12-editor",
              "13-text-dialog", "14-shape-dialog", "40-font-settings", "41-font-colour", "42-shape-transparency",
              "15-editor-elements", "16-disc", "17-print", "18-what-next", "31-template-editor-dvd-case",
              "31-template-editor-booklet", "31-template-editor-slim-case", "31-template-editor-jewel-case-front",
              "31-template-editor-jewel-case-back", "31-template-editor-disc", "31-template-editor-blu-ray-case",
              "33-template-editor-broken-file", "50-help-failed", "60-print-dialog", "61-print-adjustment",
              "62-print-dialog-again", "19-text-dialog-again", "19-table-dialog", "51-no-project",
              "52-about-link-failed", "53-save-template-double-click", "54-editor-keyboard",
              "55-theme-by-keyboard", "56-open-from-editor", "57-no-project-from-editor", "80-targets-wheel",
              "81-text-menu-escape-open", "81-text-menu-escape-escaped", "82-table-menu-escape-open",
              "82-table-menu-escape-escaped", "83-picture-refused"},
             own);
    PublishShots(own, shots);
}

namespace {

// The theme designer's program on the display (the test's own when empty):
// the theme editor's general page and one item page of each kind, its tools
// on both, opening a file that is no theme, and the window within the screen,
// also maximised, with the same checks.
void WalkTheDesigner(std::string const& display, std::filesystem::path const& shots) {
    Home home;
    OwnShots const ownShots;
    std::filesystem::path const& own = ownShots.dir;
    std::vector<std::string> const expected = {
        "30-theme-editor-general",   "30-theme-editor-dvd-case",         "30-theme-editor-booklet",
        "30-theme-editor-slim-case", "30-theme-editor-jewel-case-front", "30-theme-editor-jewel-case-back",
        "30-theme-editor-disc",      "30-theme-editor-blu-ray-case",     "32-theme-editor-broken-file",
        "30-theme-editor-new",       "84-theme-editor-maximised",        "85-theme-editor-maximised-item"};

    std::string const d = home.dir.string();
    int const status = RunShell(
        "cd " + d + " && " + home.env() + "GTK_THEME=Adwaita " +
        (display.empty() ? std::string() : "DISPLAY=" + display + " ") +
        "LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 WALK_MODE=designer WALK_REPORT=" + d + "/report.txt WALK_SHOTS=" +
        own.string() + " prlimit --cpu=1700 " + WalkerProgram() + " >out.txt 2>err.txt");
    CheckRun(status, Read(home.dir / "report.txt"), Read(home.dir / "err.txt"), expected, own);
    PublishShots(own, shots);
}

} // namespace

TEST(Walk, TheDesignerWindowsLookFinished) {
    WalkTheDesigner(std::string(), WalkShotsDir());
}

// The same on a screen of 1024 x 600 (a small notebook's): the whole window,
// also maximised, with every control on the screen. The screenshots go to
// walk-shots-small/ (the main walk empties walk-shots/ as it starts).
TEST(WalkSmallScreen, TheDesignerFitsOnIt) {
    testsupport::CExtraDisplay small("1024x600x24");
    ASSERT_FALSE(small.name().empty()) << "no display of 1024 x 600";
    WalkTheDesigner(small.name(), WalkShotsDir() + "-small");
}

namespace {

// The main program on a screen of 1024 x 600: the first pages and the editor
// page within the screen, every button of the editor's column there (the
// column scrolls where the page is lower), the last one shown whole after
// turns of the wheel over the column.
void SmallScreenWalk(std::string const& theme, std::filesystem::path const& shots) {
    testsupport::CExtraDisplay small("1024x600x24");
    ASSERT_FALSE(small.name().empty()) << "no display of 1024 x 600";
    Home home;
    RecordingOpener(home);
    OwnShots const ownShots;
    std::filesystem::path const& own = ownShots.dir;
    std::string const d = home.dir.string();
    int const status = RunShell("cd " + d + " && " + home.env() + "GTK_THEME=" + theme + " DISPLAY=" + small.name() +
                                " LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PATH=" + d +
                                "/bin:\"$PATH\" WALK_MODE=small WALK_REPORT=" + d + "/report.txt WALK_SHOTS=" +
                                own.string() + " WALK_OPENS=" + d + "/opens prlimit --cpu=1700 " + WalkerProgram() +
                                " >out.txt 2>err.txt");
    CheckRun(status, Read(home.dir / "report.txt"), Read(home.dir / "err.txt"),
             {"90-small-target", "91-small-editor", "92-small-editor-last-button"}, own);
    PublishShots(own, shots);
}

} // namespace

TEST(WalkSmallScreen, TheMainWindowFitsOnIt) {
    SmallScreenWalk("Adwaita", WalkShotsDir() + "-small-main");
}

TEST(WalkSmallScreen, TheMainWindowFitsOnItOnADarkTheme) {
    SmallScreenWalk("Adwaita:dark", WalkShotsDir() + "-small-main-dark");
}

// ---------------------------------------------------------------- the keyboard alone

namespace {

std::vector<std::string> const KeyboardStops = {
    "k01-start",  "k02-targets-last-row", "k03-content",         "k04-tracks",       "k05-editor",
    "k06-save-question", "k07-theme",     "k08-text-editor-f10", "k09-text",         "k10-picture-dialog",
    "k11-picture", "k12-opened-again",    "k13-print-page",      "k14-print-dialog", "k15-printed"};

// The whole job with keys alone, on a display of its own (no other
// program's window takes the keyboard there): the targets, two tracks, a
// theme, a text, a picture, saved, opened again and printed to a PDF. The
// walker notes where the keyboard is after every page change and dialog,
// that Return in the save question keeps the work, that no mouse event came,
// and the test counts every complaint of the toolkit on the way.
void KeyboardWalk(std::string const& theme, std::filesystem::path const& shots) {
    testsupport::CExtraDisplay display("1280x1024x24");
    ASSERT_FALSE(display.name().empty()) << "no display of its own";
    Home home;
    RecordingOpener(home);
    OwnShots const ownShots;
    std::filesystem::path const& own = ownShots.dir;
    std::string const d = home.dir.string();
    int const status = RunShell("cd " + d + " && " + home.env() + "GTK_THEME=" + theme + " DISPLAY=" + display.name() +
                                " LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PATH=" + d +
                                "/bin:\"$PATH\" WALK_MODE=keyboard WALK_REPORT=" + d + "/report.txt WALK_SHOTS=" +
                                own.string() + " WALK_OPENS=" + d + "/opens prlimit --cpu=1700 " + WalkerProgram() +
                                " >out.txt 2>err.txt");
    CheckRun(status, Read(home.dir / "report.txt"), Read(home.dir / "err.txt"), KeyboardStops, own);
    PublishShots(own, shots);
}

} // namespace

TEST(WalkByKeyboard, TheWholeJobWithoutAMouse) {
    KeyboardWalk("Adwaita", WalkShotsDir() + "-keyboard");
}

TEST(WalkByKeyboardOnADarkTheme, TheWholeJobWithoutAMouse) {
    KeyboardWalk("Adwaita:dark", WalkShotsDir() + "-keyboard-dark");
}

// ---------------------------------------------------------------- a dark theme

namespace {

// The stops of the walk's report, each with its screenshot.
std::vector<std::string> ReportedStops(std::string const& report) {
    std::vector<std::string> stops;
    for (std::string const& line : Lines(report))
        if (line.rfind("stop ", 0) == 0) stops.push_back(line.substr(5));
    return stops;
}

// The walker under GTK's dark theme (the default of many desktops): the
// program keeps its white pages, light button faces and black document
// texts, so every text must read and every tool picture show there as well.
// Its stops are those of the light walk; the ones named must be reached.
void DarkWalk(std::string const& mode, std::vector<std::string> const& expected) {
    Home home;
    // Beside the light walk's folder, which that walk empties as it starts.
    std::filesystem::path const shots = WalkShotsDir() + "-dark";
    OwnShots const ownShots;
    std::filesystem::path const& own = ownShots.dir;
    RecordingOpener(home);

    std::string const d = home.dir.string();
    int const status = RunShell("cd " + d + " && " + home.env() +
                                "GTK_THEME=Adwaita:dark LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 PATH=" + d +
                                "/bin:\"$PATH\" WALK_MODE=" + mode + " WALK_REPORT=" + d +
                                "/report.txt WALK_SHOTS=" + own.string() + " WALK_OPENS=" + d +
                                "/opens prlimit --cpu=1700 " + WalkerProgram() + " >out.txt 2>err.txt");
    std::string const report = Read(home.dir / "report.txt");
    std::vector<std::string> stops = ReportedStops(report);
    for (std::string const& stop : expected)
        if (std::find(stops.begin(), stops.end(), stop) == stops.end()) stops.push_back(stop);
    CheckRun(status, report, Read(home.dir / "err.txt"), stops, own);
    PublishShots(own, shots);
}

} // namespace

TEST(WalkOnADarkTheme, EveryWindowReads) {
    DarkWalk("", {"01-target", "03-language", "04-about", "05-formats", "06-format-sheet", "07-format-items",
                  "08-format-measures", "09-format-finished", "11-content", "12-editor", "13-text-dialog",
                  "14-shape-dialog", "40-font-settings", "15-editor-elements", "16-disc", "17-print", "18-what-next",
                  "31-template-editor-dvd-case", "61-print-adjustment", "19-table-dialog", "51-no-project"});
}

TEST(WalkOnADarkTheme, TheDesignerWindowsRead) {
    DarkWalk("designer", {"30-theme-editor-general", "30-theme-editor-dvd-case", "30-theme-editor-disc",
                          "32-theme-editor-broken-file"});
}
