// A check's box on the screen: found by its title with xdotool and closed
// with a real click.
#include <cstdio>

#include <gtk/gtk.h>

#include "manual_support.h"
#include "support/x11_windows.h"

namespace {

using manualtest::CAppSetup;
using manualtest::CEvery;
using manualtest::ManualChecks;
using manualtest::messageList;

// The id of the visible window with exactly that title; empty when none.
std::string windowNamed(std::string const& title) {
    std::string const command = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char line[64] = {0};
    std::string id;
    if (fgets(line, sizeof line, pipe)) id = line;
    pclose(pipe);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
}

// The dialog's OK button, else its first button (the box has only one).
GtkWidget* okButtonOf(GtkWidget* dialog) {
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return ok != nullptr ? ok : x11test::FirstWidgetOfType(dialog, GTK_TYPE_BUTTON);
}

// The screen point at the middle of the OK button of this process's shown
// box of that title, once GTK has placed and drawn it; false before.
bool okButtonOnScreen(std::string const& title, int& x, int& y) {
    bool placed = false;
    GList* tops = gtk_window_list_toplevels();
    for (GList* each = tops; each != nullptr && !placed; each = each->next) {
        GtkWidget* window = GTK_WIDGET(each->data);
        char const* name = gtk_window_get_title(GTK_WINDOW(window));
        if (!GTK_IS_DIALOG(window) || name == nullptr || title != name || !gtk_widget_get_mapped(window)) continue;
        GtkWidget* button = okButtonOf(window);
        if (button == nullptr || !gtk_widget_get_mapped(button) || !gtk_widget_is_drawable(button)) continue;
        GtkAllocation area;
        gtk_widget_get_allocation(button, &area);
        int left = 0, top = 0;
        GdkWindow* drawn = gtk_widget_get_window(button);
        if (drawn == nullptr || area.width <= 1 || area.height <= 1) continue;
        gdk_window_get_origin(drawn, &left, &top);
        x = left + area.x + area.width / 2;
        y = top + area.y + area.height / 2;
        placed = true;
    }
    g_list_free(tops);
    return placed;
}

TEST_F(ManualChecks, NothingFoundBoxIsOnTheScreenAndClosesByAClick) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    CAppSetup setup({"-updates-"});
    std::string const list = checktest::bodyFile(setup.scratch, "list.xml", messageList(""));
    checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
    setup.service(server.url(""));

    std::string found;
    int clicks = 0;
    bool keyed = false;
    auto const start = std::chrono::steady_clock::now();
    auto clickedAt = start;
    auto keyedAt = start;
    auto seenAt = start;
    bool result = false;
    {
        CEvery watch(200, [&] {
            std::string const id = windowNamed("Update Information");
            if (id.empty()) return;
            if (found.empty()) seenAt = std::chrono::steady_clock::now();
            found = id;
            int x = 0, y = 0;
            // A loaded machine maps, places and draws the box late: a click
            // goes to its OK button as GTK has placed it, and again after a
            // while when the box stays.
            if (checktest::secondsSince(seenAt) < 120) {
                if (clicks > 0 && checktest::secondsSince(clickedAt) < 3) return;
                if (!okButtonOnScreen("Update Information", x, y)) return;
                ++clicks;
                clickedAt = std::chrono::steady_clock::now();
                wxtest::movePointer(x, y);
                wxtest::xdotool({"click", "1"});
            } else if (checktest::secondsSince(keyedAt) > 2) {
                // Never left hanging: the keyboard closes it, and the test
                // fails. A real key once the box has the focus, again while
                // it stays: a key sent to a window by its id is a synthetic
                // event, which GTK ignores.
                keyed = true;
                keyedAt = std::chrono::steady_clock::now();
                wxtest::xdotool({"windowfocus", id});
                wxtest::xdotool({"key", "--clearmodifiers", "Return"});
            }
        });
        result = setup.app->doManualUpdateCheck(parent.get(), 0);
    }
    EXPECT_TRUE(result);
    EXPECT_FALSE(found.empty()) << "the box was on the screen";
    EXPECT_GE(clicks, 1);
    EXPECT_FALSE(keyed) << "a click closed the box";
    wxtest::waitUntil([] { return windowNamed("Update Information").empty(); }, 20000);
    EXPECT_TRUE(windowNamed("Update Information").empty());
}

// The real update offer of a check comes up over the host frame, and its
// answer (do not update, clicked) ends the check without a box.
TEST_F(ManualChecks, RealUpdateDialogComesOverTheFrame) {
    if (!wxtest::hasXdotool()) GTEST_SKIP() << "no xdotool";
    rar_izoz::registerHtmlMessageDialogs();
    CAppSetup setup({"-updates-"});
    std::string const list = checktest::bodyFile(
        setup.scratch, "list.xml", messageList(manualtest::updateOffer("http://127.0.0.1:1/u.zip", "S")));
    checktest::CCheckServer server(checktest::Routes{{"/linktarget/", checktest::body(list)}});
    setup.service(server.url(""));

    manualtest::CBoxScript boxes;
    wxWindow* dialogParent = nullptr;
    bool remindLaterHidden = false;
    bool clicked = false;
    bool forced = false;
    wxRect shown;
    std::chrono::steady_clock::time_point clickedAt;
    bool result = false;
    {
        auto const start = std::chrono::steady_clock::now();
        CEvery watch(100, [&] {
            wxWindow* top = nullptr;
            for (wxWindow* window : wxTopLevelWindows) {
                if (window->GetLabel() == "Update Available") top = window;
            }
            if (!clicked && checktest::secondsSince(start) > 180) {
                // Never left open: every other window is closed, and the test fails.
                for (wxWindow* window : wxTopLevelWindows) {
                    if (window != frame && !forced) window->Close();
                }
                forced = true;
            }
            // Measured where the window manager has put it.
            if (!top || !wxtest::isOnScreen(top)) return;
            if (!clicked) {
                dialogParent = top->GetParent();
                wxWindow* later = wxWindow::FindWindowByLabel("Remind Me Later", top);
                remindLaterHidden = !later || !later->IsShown() || later->GetSize().x == 0;
                shown = wxtest::outerScreenRect(top);
                wxtest::xdotool({"mousemove", "0", "0"});
                // The manual check offers no "remind me later": the other answer.
                clicked = wintest::clickOn(wxWindow::FindWindowByLabel("Do Not Update", top));
                clickedAt = std::chrono::steady_clock::now();
            } else if (!forced && checktest::secondsSince(clickedAt) > 5) {
                // Never left open: closed by hand, and the test fails.
                forced = true;
                top->Close();
            }
        });
        result = setup.app->doManualUpdateCheck(parent.get(), 0);
    }
    EXPECT_TRUE(result);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(forced) << "the click answered the offer";
    EXPECT_EQ(frame, dialogParent) << "the dialog belongs to the host frame";
    EXPECT_TRUE(remindLaterHidden) << "a manual check offers no reminder";
    // Centred over the host frame.
    wxRect const host = wxtest::outerScreenRect(frame);
    EXPECT_FALSE(shown.IsEmpty());
    EXPECT_LE(std::abs(shown.x + shown.width / 2 - (host.x + host.width / 2)), 2);
    EXPECT_LE(std::abs(shown.y + shown.height / 2 - (host.y + host.height / 2)), 2);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].title + ": " + boxes.boxes[0].text);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ((std::vector<std::string>{"updatecheck"}), manualtest::targetsOf(server)) << "nothing downloaded";
}

} // namespace
