// The main window while a project is saved and opened, on a display of its
// own with a window manager: the status window's bar moves on the screen
// through the work, a part of the main window that another window covers
// and uncovers while the project is still opening is drawn again, and keys
// typed into the program during an open draw no complaint from GTK.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "ShippedFixtures.h"
#include "graphics/graphics_test_tools.h"
#include "slv/AppWindowHost.h"
#include "slv/Content.h"
#include "slv/StatusFrame.h"
#include "slv/WorkProgress.h"
#include "slv/theme/ThemeManager.h"
#include "support/focus_window.h"
#include "support/private_display.h"
#include "support/x11_windows.h"

namespace {

using namespace shippedtest;
using x11test::SScreenRect;

// The files of a data disc, listed on every item's track list: enough for
// many turns of drawing in an open on a fast machine (twelve read in about
// four turns).
int const FileCount = 100;

// A colour no window of the program paints.
unsigned const Magenta = 0xFF00FF;

SScreenRect ScreenRect(wxRect const& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// The screen's rectangle as a picture, to look at.
wxImage Picture(SScreenRect const& rect) {
    std::vector<unsigned> const pixels = x11test::ScreenPixels(rect);
    wxImage image(std::max(rect.width, 1), std::max(rect.height, 1));
    if (pixels.size() != static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height)) return image;
    unsigned char* data = image.GetData();
    for (unsigned pixel : pixels) {
        *data++ = static_cast<unsigned char>(pixel >> 16);
        *data++ = static_cast<unsigned char>(pixel >> 8);
        *data++ = static_cast<unsigned char>(pixel);
    }
    return image;
}

bool Uniform(std::vector<unsigned> const& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [&pixels](unsigned p) { return p == pixels.front(); });
}

// The status window open now, or null.
slv::CStatusFrame* StatusWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<slv::CStatusFrame*>(window)) return frame;
    return nullptr;
}

// What one turn of drawing during the work showed of the status window.
struct SSeen {
    int value = -1;
    int range = 0;
    bool shown = false;
    // The bar on the screen.
    std::vector<unsigned> bar;
};

// The application's host with a look at the screen after each turn of
// drawing that long work lets through.
class CWatchingHost : public slv::IAppWindowHost {
public:
    CWatchingHost() : m_app(slv::GetAppWindowHost()) { slv::SetAppWindowHost(this); }
    ~CWatchingHost() override { slv::SetAppWindowHost(&m_app); }
    wxWindow* GetMainWindow() override { return m_app.GetMainWindow(); }
    void ProcessMessages() override { m_app.ProcessMessages(); }
    void ProcessDrawing() override {
        m_app.ProcessDrawing();
        SSeen seen;
        if (slv::CStatusFrame* frame = StatusWindow()) {
            seen.shown = frame->IsShown();
            if (auto* gauge = wxDynamicCast(frame->FindWindow(XRCID("ProgressBar")), wxGauge)) {
                seen.value = gauge->GetValue();
                seen.range = gauge->GetRange();
                if (gauge->IsShownOnScreen()) seen.bar = x11test::ScreenPixels(ScreenRect(gauge->GetScreenRect()));
            }
        }
        turns.push_back(seen);
        times.push_back(std::chrono::steady_clock::now());
        if (afterTurn) afterTurn(seen);
    }

    std::vector<SSeen> turns;
    std::vector<std::chrono::steady_clock::time_point> times;
    std::function<void(SSeen const&)> afterTurn;

private:
    slv::IAppWindowHost& m_app;
};

// The status window and the main window once the bar is between empty and
// full, to look at.
void PictureAmidWork(SSeen const& seen, wxWindow* main, std::string const& work, bool& pictured) {
    if (pictured || seen.value <= 0 || seen.value >= seen.range) return;
    if (slv::CStatusFrame* frame = StatusWindow())
        graphicstest::saveTestOutput(Picture(ScreenRect(frame->GetScreenRect())), "longwork", work + "-box");
    graphicstest::saveTestOutput(Picture(ScreenRect(main->GetScreenRect())), "longwork", work + "-window");
    pictured = true;
}

// The bar moved through the work, on the screen too: a turn showed it
// between empty and full, drawn otherwise than at the first turn and than
// full at the last.
void ExpectMovingBar(std::vector<SSeen> const& turns) {
    ASSERT_GE(turns.size(), 2u);
    SSeen const& first = turns.front();
    SSeen const& full = turns.back();
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(first.range, slv::CWorkProgress::Steps);
    EXPECT_EQ(full.value, slv::CWorkProgress::Steps);
    ASSERT_FALSE(full.bar.empty());
    bool between = false, drawn = false;
    int last = 0;
    for (SSeen const& seen : turns) {
        EXPECT_TRUE(seen.shown);
        EXPECT_GE(seen.value, last);
        last = seen.value;
        if (seen.value <= 0 || seen.value >= seen.range) continue;
        between = true;
        drawn |= !seen.bar.empty() && seen.bar != first.bar && seen.bar != full.bar;
    }
    EXPECT_TRUE(between) << "the bar went from empty to full in one step";
    EXPECT_TRUE(drawn) << "the bar on the screen did not show the steps between";
}

// A data disc of many files, in the track lists of a theme on every item;
// the editor page of the first item shown.
void DesignLargeProject(slv::CStandAloneWizard* wizard) {
    std::vector<SEntry> files;
    for (int i = 0; i < FileCount; ++i)
        files.push_back({L"Holiday picture " + std::to_wstring(i + 1) + L" of the summer.jpg", 1048576LL * (i + 1)});
    CHostList list(slv::ContentTypeData, files);
    wizard->GetProject()->GetContent()->LoadFromContentProvider(&list);
    DesignEveryTarget(wizard);
    ASSERT_TRUE(wizard->SetCurrentPage(2, false));
    for (int slot = 0; wizard->GetEditorPage(slot) != nullptr; ++slot) {
        ASSERT_TRUE(wizard->SetCurrentPage(2 + slot, false));
        ActivateThemeRow(wizard->GetEditorPage(slot), 0);
    }
    ASSERT_TRUE(wizard->SetCurrentPage(2, false));
}

} // namespace

TEST(Shipped, AWindowUncoveredDuringALongOpenIsDrawnAgain) {
    testsupport::CExtraDisplay display("1280x1024x24");
    ASSERT_FALSE(display.name().empty());
    RunScenario("AWindowUncoveredDuringALongOpenIsDrawnAgain", "DISPLAY=" + display.name());
}

TEST(Scenario, DISABLED_AWindowUncoveredDuringALongOpenIsDrawnAgain) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);
    wxWindow* main = app->GetMainWindow();
    ASSERT_NE(main, nullptr);
    std::string const folder = std::getenv("SLV_SHIPPED_ROOT");
    ASSERT_NO_FATAL_FAILURE(DesignLargeProject(wizard));

    // Saved: the bar moves.
    std::string const file = folder + "/large.slvprj";
    bool pictured = false;
    {
        CWatchingHost host;
        host.afterTurn = [&](SSeen const& seen) { PictureAmidWork(seen, main, "save", pictured); };
        ASSERT_TRUE(wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(file))));
        SCOPED_TRACE("save");
        ExpectMovingBar(host.turns);
    }

    // Opened: a part of the main window away from the status window is
    // covered once it shows what the open leaves there, and uncovered; the
    // open goes on at once, and one of its own turns of drawing shows the
    // part again.
    wxRect client = main->GetClientRect();
    client.SetPosition(main->ClientToScreen(client.GetPosition()));
    SScreenRect const part = {client.x + 8, client.y + 8, client.width / 3, client.height / 4};
    std::vector<unsigned> reference, last;
    pictured = false;
    // The turn at which the part was uncovered and the one that showed it
    // drawn again; -1 while not yet.
    int uncovered = -1, drawnAgain = -1;
    {
        CWatchingHost host;
        host.afterTurn = [&](SSeen const& seen) {
            int const turn = static_cast<int>(host.turns.size()) - 1;
            PictureAmidWork(seen, main, "open", pictured);
            if (drawnAgain >= 0) return;
            std::vector<unsigned> const now = x11test::ScreenPixels(part);
            if (uncovered >= 0) {
                // The first turn that shows it again.
                if (now == reference) drawnAgain = turn;
                return;
            }
            // Settled: two turns alike, and more than a plain background.
            bool const settled = !now.empty() && now == last && !Uniform(now);
            last = now;
            if (!settled) return;
            reference = now;
            {
                x11test::CCover cover(part, Magenta);
                ASSERT_TRUE(cover.IsShown());
                std::vector<unsigned> const hidden = x11test::ScreenPixels(part);
                ASSERT_FALSE(hidden.empty());
                EXPECT_EQ(hidden.front(), Magenta);
                EXPECT_TRUE(Uniform(hidden));
            }
            uncovered = turn;
        };
        ASSERT_TRUE(wizard->OpenProjectFile(wxFileName(wxString::FromUTF8(file))));
        SCOPED_TRACE("open");
        EXPECT_GE(uncovered, 0) << "the main window never settled while the project opened";
        EXPECT_GT(drawnAgain, uncovered) << "the uncovered part was not drawn again while the project opened, in "
                                         << host.turns.size() - static_cast<size_t>(uncovered + 1) << " turns";
        // While the bar showed the open still going.
        if (drawnAgain > uncovered) {
            EXPECT_LT(host.turns[static_cast<size_t>(drawnAgain)].value, slv::CWorkProgress::Steps)
                << "drawn again only once the open was done";
        }
        if (drawnAgain > uncovered)
            std::printf("open: %zu turns of drawing; uncovered at turn %d, drawn again at turn %d, %.3f s later\n",
                        host.turns.size(), uncovered, drawnAgain,
                        std::chrono::duration<double>(host.times[drawnAgain] - host.times[uncovered]).count());
        ExpectMovingBar(host.turns);
    }
    EXPECT_EQ(wizard->GetProject()->GetContent()->GetItemCount(), FileCount);
    EXPECT_TRUE(boxes.shown.empty()) << utf8(boxes.shown.back());
    ShutDown(app);
}

// Escape pressed into the program's main window while it opens a large
// project from File > Open: the open dispatches pending events between its
// steps, keys among them, while the editor pages are built and not shown
// yet; a key typed while the keyboard is on a control of such a page stops
// at the window, so GTK has nothing to complain of, and the project opens.
TEST(Shipped, EscapeDuringALongOpenIsTakenQuietly) {
    testsupport::CExtraDisplay display("1280x1024x24");
    ASSERT_FALSE(display.name().empty());
    RunScenario("SaveALargeProject", "DISPLAY=" + display.name(), [&](std::string const& root) {
        std::string const project = root + "/large.slvprj";
        ASSERT_TRUE(std::filesystem::exists(project));
        std::string const focus = testsupport::FocusWindowCommand();
        // Each wait bounded at two minutes; the script's status says which
        // failed. The condition is asked once a turn: asked again after it
        // held, a search may meet a window going away (the splash) and fail.
        auto until = [](std::string const& condition, int code) {
            return "ok=; for i in $(seq 1200); do if " + condition + "; then ok=1; break; fi; sleep 0.1; done; "
                   "[ -n \"$ok\" ] || { kill $P; exit " + std::to_string(code) + "; }; ";
        };
        std::string const script =
            "cd " + root + " && HOME=" + root + "/home XDG_DATA_HOME=" + root + "/share XDG_CONFIG_HOME=" + root +
            "/config XDG_CACHE_HOME=" + root + "/cache TMPDIR=" + root + "/tmp DISPLAY=" + display.name() +
            " timeout 600 bash -c '\"" + ProgramDir + "/ziriredo\" >program-out.txt 2>program-err.txt & P=$!; " +
            until("W=$(xdotool search --onlyvisible --name \"Ziriredo 2 \\[\" | head -n 1) && [ -n \"$W\" ]", 90) +
            focus + " $W || exit 91; xdotool key ctrl+o; " +
            until("C=$(xdotool search --onlyvisible --name \"^Open project$\" | head -n 1) && [ -n \"$C\" ]", 92) +
            // A "/" typed opens the chooser's name field; Return, again while
            // its completion may still have taken the last one, opens the file.
            focus + " $C || exit 93; xdotool type --delay 10 \"" + project + "\"; " +
            "for r in $(seq 24); do xdotool search --onlyvisible --name \"^Open project$\" >/dev/null || break; " +
            focus + " $C 10; xdotool key Return; for j in $(seq 50); do "
            "xdotool search --onlyvisible --name \"^Open project$\" >/dev/null || break; sleep 0.1; done; done; " +
            until("! xdotool search --onlyvisible --name \"^Open project$\" >/dev/null", 94) +
            // The open has begun: Escape, again and again, while it goes on.
            "for i in $(seq 40); do xdotool key Escape; sleep 0.03; done; " +
            until("xdotool getwindowname $W | grep -q large.slvprj", 95) +
            "xdotool getwindowname $W > title.txt; " +
            // Ctrl+Q, again every 15 s while the window is there (a key sent
            // while a loaded window manager still moves the keyboard is lost);
            // a large project's quit under the sanitizers on a loaded machine
            // takes its time.
            "for i in $(seq 3000); do kill -0 $P 2>/dev/null || break; if [ $((i % 150)) = 1 ] && "
            "xdotool getwindowname $W >/dev/null 2>&1; then " +
            focus + " $W 10; xdotool key ctrl+q; fi; sleep 0.1; done; "
            "kill -0 $P 2>/dev/null && { kill -9 $P; exit 96; }; wait $P'";
        int const status = std::system(script.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "\n"
            << Read(root + "/program-err.txt");
        EXPECT_NE(Read(root + "/title.txt").find("large.slvprj"), std::string::npos);
        std::string const errors = Read(root + "/program-err.txt");
        size_t complaints = 0;
        for (size_t at = 0; (at = errors.find("Gtk-CRITICAL", at)) != std::string::npos; ++at) ++complaints;
        EXPECT_EQ(0u, complaints) << errors;
    });
}

TEST(Scenario, DISABLED_SaveALargeProject) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_NO_FATAL_FAILURE(DesignLargeProject(wizard));
    std::string const file = std::string(std::getenv("SLV_SHIPPED_ROOT")) + "/large.slvprj";
    ASSERT_TRUE(wizard->SaveProjectFile(wxFileName(wxString::FromUTF8(file))));
    EXPECT_TRUE(boxes.shown.empty()) << utf8(boxes.shown.back());
    ShutDown(app);
}
