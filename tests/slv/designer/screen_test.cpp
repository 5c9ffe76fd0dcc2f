// The editor windows on the screen: the title as the X server has it, and a
// template made, edited and saved with keys through the toolkit's own dialog.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "DesignerFixtures.h"
#include "slv/App.h"
#include "slv/skin/SkinFixture.h"
#include "support/watchdog.h"

using namespace designertest;

namespace {

// The window's name as xprop reads it from the X server.
std::string XName(wxWindow* window) {
    unsigned long const xid = skintest::XWindowOf(window);
    if (xid == 0) return "<none>";
    return skintest::Capture({"xprop", "-id", skintest::Hex(xid), "WM_NAME"});
}

bool NameIs(wxWindow* window, std::string const& title) {
    return XName(window).find("= \"" + title + "\"") != std::string::npos;
}

// Sends the xdotool commands once the window has the keyboard focus; false
// when the focus did not come there (nothing sent then) or a command failed.
bool Keys(std::string const& window, std::vector<std::vector<std::string>> const& commands) {
    skintest::CPointerLock lock;
    if (!skintest::FocusWindow(window)) return false;
    for (auto const& command : commands) {
        std::vector<std::string> args{"xdotool"};
        args.insert(args.end(), command.begin(), command.end());
        if (skintest::runTool(args, 60) != 0) return false;
    }
    return true;
}

} // namespace

TEST(EditorScreen, TheTitleOnTheScreenFollowsTheDocument) {
    CPrompts prompts;
    STemplateEditor e;
    e.frame->Show();
    ASSERT_TRUE(skintest::Until([&] { return skintest::XWindowOf(e.frame) != 0; }));
    EXPECT_TRUE(skintest::Until([&] { return NameIs(e.frame, "Template Editor [unnamed]"); })) << XName(e.frame);
    ReportEdit(e.frame->GetEditors()[4]);
    EXPECT_TRUE(skintest::Until([&] { return NameIs(e.frame, "Template Editor [unnamed*]"); })) << XName(e.frame);
    prompts.paths = {wx(OtherFolder() + "/OnScreen")};
    Command(e.frame, slv::CTemplateFrame::ID_FRAME_SAVE);
    EXPECT_TRUE(skintest::Until([&] { return NameIs(e.frame, "Template Editor [OnScreen.slvtpl]"); }))
        << XName(e.frame);
    // F1 asks the wizard for the editor's help page.
    if (skintest::runTool({"xdotool", "version"}) == 0) {
        EXPECT_TRUE(Keys(std::to_string(skintest::XWindowOf(e.frame)), {{"key", "--clearmodifiers", "F1"}}));
        EXPECT_TRUE(skintest::Until([&] { return !e.log.empty(); }));
        EXPECT_EQ(e.log, (wizardtest::Log{"wizard.help:template_editor"}));
    }
    SThemeEditor t;
    t.frame->Show();
    EXPECT_TRUE(skintest::Until([&] { return NameIs(t.frame, "Theme Editor [unnamed]"); })) << XName(t.frame);
}

namespace {

// The resource's tool bar is the window's own: above the notebook at its full
// height, with the New, Open and Save tools first and the page's tools after.
template <class Frame> void ExpectToolBarAboveTheNotebook(Frame* frame) {
    wxFrame* window = frame;
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // The frame's own bar, not the editor's accessor of the same name.
    EXPECT_EQ(window->wxFrame::GetToolBar(), bar);
    // Laid out before it is first shown: GTK allocates what wx set.
    wxNotebook* book = frame->GetNotebook();
    EXPECT_EQ(book->GetSize(), window->GetClientSize());
    window->Show();
    auto const placed = [&] {
        return bar->IsShownOnScreen() && book->IsShownOnScreen() && bar->GetSize().y >= bar->GetBestSize().y &&
               bar->GetSize().x >= bar->GetBestSize().x &&
               book->GetScreenRect().GetTop() > bar->GetScreenRect().GetBottom() &&
               book->GetSize() == window->GetClientSize();
    };
    EXPECT_TRUE(skintest::Until(placed)) << "tool bar at " << bar->GetScreenRect().GetTop() << " " << bar->GetSize().x
                                         << "x" << bar->GetSize().y << " of " << bar->GetBestSize().x << "x"
                                         << bar->GetBestSize().y << ", notebook "
                                         << book->GetScreenRect().GetTop() << " " << book->GetSize().x << "x"
                                         << book->GetSize().y;
    ASSERT_GT(bar->GetToolsCount(), 3u);
    EXPECT_EQ(bar->GetToolByPos(0)->GetId(), 11501);
    EXPECT_EQ(bar->GetToolByPos(1)->GetId(), 11500);
    EXPECT_EQ(bar->GetToolByPos(2)->GetId(), 11502);
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool->IsButton()) continue;
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << tool->GetId();
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 16)) << tool->GetId();
    }
}

} // namespace

TEST(EditorScreen, ToolBarShowsAboveTheItemPages) {
    STemplateEditor e;
    ExpectToolBarAboveTheNotebook(e.frame);
    SThemeEditor t;
    ExpectToolBarAboveTheNotebook(t.frame);
}

namespace {

// The first visible window of this process with exactly that title; empty when none.
std::string FindWindowNamed(std::string const& title) {
    std::string const ids = skintest::Capture(
        {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(getpid()), "--name", "^" + title + "$"}, 60);
    if (ids == "<failed>" || ids.empty()) return std::string();
    return ids.substr(0, ids.find('\n'));
}

char const* const Steps[] = {"a new template by ctrl+n", "the edit and ctrl+s", "the name typed into the save dialog",
                             "Return in the save dialog", "the template written", "closed"};

} // namespace

TEST(EditorScreen, KeysMakeEditAndSaveATemplate) {
    if (skintest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    std::string const folder = OtherFolder() + "/typed";
    std::filesystem::create_directories(folder);
    slv::CApp* app = slv::CApp::getGlobalInstance().get();
    wxFileName const templates = app->GetTemplatePath();
    app->SetTemplatePath(wxFileName::DirName(wx(folder)));
    std::string const saved = folder + "/E2E.slvtpl";
    STemplateEditor e;
    zuvo::P<slv::CTemplate> first = e.frame->GetTemplate();
    bool edited = false;
    bool gaveUp = false;
    std::atomic<int> state{0};
    auto const start = std::chrono::steady_clock::now();
    auto sent = start;
    auto lastTick = start;
    auto since = [](std::chrono::steady_clock::time_point t) { return std::chrono::steady_clock::now() - t; };
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // A tick that sent keys on a loaded machine may outlast the period:
        // the next one waits its period after it, so that the program's
        // loops that dispatch whatever is pending still see an end.
        if (since(lastTick) < std::chrono::milliseconds(200)) return;
        struct SEnd {
            std::chrono::steady_clock::time_point& at;
            ~SEnd() { at = std::chrono::steady_clock::now(); }
        } end{lastTick};
        if (since(start) > std::chrono::minutes(3)) {
            // Never wait for good: close whatever is open.
            gaveUp = true;
            std::string const dialog = FindWindowNamed("Save template");
            if (!dialog.empty()) Keys(dialog, {{"key", "--clearmodifiers", "Escape"}});
            else e.frame->Close(true);
            return;
        }
        unsigned long const xid = skintest::XWindowOf(e.frame);
        if (xid == 0 || !e.frame->IsShownOnScreen()) return;
        std::string const frameWindow = std::to_string(xid);
        // Keys again only when they had no effect for a long while (a key
        // lost on a loaded machine), never while their effect is on its way.
        bool const resend = since(sent) > std::chrono::seconds(10);
        switch (state) {
        case 0: // A new template by key.
            if (e.frame->GetTemplate().get() != first.get()) {
                // Its pages are made while events are dispatched: on only
                // once all of them are in place.
                if (e.frame->GetEditors().size() == static_cast<size_t>(e.frame->GetTemplate()->GetItemCount()) &&
                    e.frame->GetNotebook()->IsShown())
                    state = 1;
            } else if (resend || sent == start) {
                if (Keys(frameWindow, {{"key", "--clearmodifiers", "ctrl+n"}})) sent = std::chrono::steady_clock::now();
            }
            break;
        case 1: // An edit, then Save by key.
            if (!edited) {
                AddRect(e.frame->GetTemplate()->GetItem(0).get());
                ReportEdit(e.frame->GetEditors()[0]);
                edited = true;
            }
            if (Title(e.frame) == "Template Editor [unnamed*]" &&
                Keys(frameWindow, {{"key", "--clearmodifiers", "ctrl+s"}})) {
                sent = std::chrono::steady_clock::now();
                state = 2;
            }
            break;
        case 2: { // The toolkit's dialog: a name.
            std::string const dialog = FindWindowNamed("Save template");
            if (!dialog.empty()) {
                if (Keys(dialog, {{"key", "--clearmodifiers", "ctrl+a"}, {"type", "--delay", "5", "E2E"}})) {
                    sent = std::chrono::steady_clock::now();
                    state = 3;
                }
            } else if (resend) {
                if (Keys(frameWindow, {{"key", "--clearmodifiers", "ctrl+s"}})) sent = std::chrono::steady_clock::now();
            }
            break;
        }
        case 3: { // Return, a tick after the name: GTK's dialog drops a
                  // Return that comes on the heels of the typing (only the
                  // resend below, ten seconds later, then saved the run).
            std::string const dialog = FindWindowNamed("Save template");
            if (dialog.empty()) {
                state = 4;
            } else if (Keys(dialog, {{"key", "--clearmodifiers", "Return"}})) {
                sent = std::chrono::steady_clock::now();
                state = 4;
            }
            break;
        }
        case 4: // Written: close the editor.
            if (std::filesystem::exists(saved) && !e.frame->GetTemplate()->GetModified()) {
                state = 5;
                e.frame->Close(false);
            } else if (resend) {
                std::string const dialog = FindWindowNamed("Save template");
                if (!dialog.empty() && Keys(dialog, {{"key", "--clearmodifiers", "Return"}}))
                    sent = std::chrono::steady_clock::now();
            }
            break;
        default:
            break;
        }
    });
    // Should the editor's loop never return (a step waiting on something
    // that never comes), the process ends naming the step.
    testsupport::CWatchdog watchdog(300, "KeysMakeEditAndSaveATemplate", [&] { return Steps[state]; });
    timer.Start(250);
    bool const accepted = e.frame->DoModal();
    timer.Stop();
    app->SetTemplatePath(templates);
    EXPECT_FALSE(gaveUp) << "gave up at: " << Steps[state];
    EXPECT_FALSE(accepted);
    EXPECT_EQ(state, 5);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(Title(e.frame), "Template Editor [E2E.slvtpl]");
    EXPECT_EQ(skintest::runTool({"unzip", "-tq", saved}), 0);
    EXPECT_EQ(e.frame->GetTemplate()->GetFileName(), wxFileName(wx(saved)));
}
