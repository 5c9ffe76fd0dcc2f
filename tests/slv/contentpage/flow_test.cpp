/*
 * Runs whole imports from a disc into a content page, with a scripted server for the lookup and
 * queued answers for the message boxes. A test sets up the disc, the server's answers and the
 * page's rows, starts the import, and then compares title, rows, messages and request counts. The
 * rows loaded beforehand matter, because an import over existing rows asks before it discards
 * them. The records of host, hook and wizard grow through a whole test, so later checks count on
 * from earlier steps.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DiscSetup.h"
#include "PageSetup.h"
#include "wxutil/WXString.h"

using namespace pagetest;
using cddbtest::ok;
using cddbtest::raw;

namespace {

// Members are destroyed in reverse order: the page and its wizard go first, while the dialog hook,
// the status host and the disc world they may still call are in place.
class FlowTest : public ::testing::Test {
protected:
    // The members, page included, are built before SetUp runs; what a test loads or imports comes
    // after this reset.
    void SetUp() override { ResetConfig(); }
    void TearDown() override { ResetConfig(); }

    std::string Title() { return utf8(p.Control<wxTextCtrl>("TitleTextCtrl")->GetValue()); }

    SDiscWorld world;
    CStatusHost host;
    CDialogHook hook;
    SPage p;
};

// Clicks the middle of a window with the system's input.
void RealClick(wxWindow* window) {
    // The click lands on whatever lies at that point of the screen, so the window must be visible
    // and uncovered. A window of 100 by 40 at (10, 20) is clicked at (60, 40). The input arrives
    // as ordinary events, which someone still has to dispatch.
    wxUIActionSimulator input;
    wxRect const rect = window->GetScreenRect();
    input.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    input.MouseClick();
}

// A data disc that is gone when its items are counted.
class CVanishingDisc : public slv::CMacDisc {
public:
    // The temporary returned by Volume holds the volume until the base constructor has returned.
    explicit CVanishingDisc(SDiscWorld* world) : CMacDisc(Volume(*world).get()) {}
    int GetItemCount() override { throw wxutil::CWXError("The disc went away."); }

private:
    // Static, because it runs before the base class is constructed.
    static zuvo::P<cdaccess::CVolume> Volume(SDiscWorld& world) {
        zuvo::String path = cdaccess::StringFromPath(world.platform.root());
        return zuvo::newObj<cdaccess::CVolume>(zuvo::String("/dev/sr0"), path, path, false);
    }
};

} // namespace

TEST_F(FlowTest, AnAudioDiscWithoutCDTextIsLookedUp) {
    p.wizard.disc = world.AudioDisc();
    world.Serve({raw(ok("200 rock 1a02b602 Artist B / Album B\r\n")), raw(ok(Entry("rock", "1a02b602")))});
    // With no rows on the page the import has nothing to discard and asks nothing, which the empty
    // message list below confirms.
    p.Load({});
    p.page->ImportFromCDRom();
    EXPECT_EQ(2u, world.Requests());
    EXPECT_EQ("Album B", Title());
    // The entry names two tracks and the disc has three items, so the last row keeps an empty
    // title.
    EXPECT_EQ((std::vector<std::string>{"First", "Second", ""}), p.Titles());
    EXPECT_EQ("Guest", utf8(p.page->GetGrid()->GetCellValue(1, 1)));
    EXPECT_EQ(slv::ContentTypeAudio, p.page->GetSelectedContentType());
    EXPECT_TRUE(p.page->GetModifiedFlag());
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(0, LiveStatusWindows());
    EXPECT_TRUE(p.page->IsEnabled() && p.wizard.frame->IsEnabled());
}

TEST_F(FlowTest, DiscsWithCDTextAndDataDiscsAreNotLookedUp) {
    struct SCase {
        char const* name;
        std::function<zuvo::P<slv::CMacDisc>(SDiscWorld&)> disc;
        slv::ContentType type;
        std::string title;
        size_t rows;
    } const cases[] = {
        {"CD-Text", [](SDiscWorld& w) { return w.CDTextDisc(); }, slv::ContentTypeAudio, "Album", 3},
        {"data", [](SDiscWorld& w) { return w.DataDisc(); }, slv::ContentTypeData, "DATA", 2},
    };
    // Answers are ready although none should be fetched: a wrong lookup would succeed and show up
    // in the request count and the titles.
    world.Serve({raw(ok("200 rock 1a02b602 Artist B / Album B\r\n")), raw(ok(Entry()))});
    for (SCase const& c : cases) {
        // Emptying the rows in each round keeps the discard question away from the second case.
        p.Load({});
        p.wizard.disc = c.disc(world);
        p.page->ImportFromCDRom();
        EXPECT_EQ(c.title, Title()) << c.name;
        EXPECT_EQ(c.type, p.page->GetSelectedContentType()) << c.name;
        EXPECT_EQ(c.rows, p.Titles().size()) << c.name;
    }
    EXPECT_EQ(0u, world.Requests());
    EXPECT_TRUE(hook.messages.empty());
}

TEST_F(FlowTest, AFailingDiscIsReportedAndChangesNothing) {
    p.wizard.disc = world.AudioDisc();
    world.platform.backend().drives[world.platform.node("sr0")].headerError = ENOTTY;
    world.Serve({raw(ok("200 rock 1a02b602 Artist B / Album B\r\n")), raw(ok(Entry()))});
    p.Load({"mine"});
    // One Yes for the discard question. The error box after it finds the queue empty and gets OK.
    hook.answers = {wxID_YES};
    p.page->ImportFromCDRom();
    ASSERT_EQ(2u, hook.messages.size());
    EXPECT_EQ("Warning", hook.messages[0].caption);
    EXPECT_EQ("Error", hook.messages[1].caption);
    // Position 0 means that the message begins with this text.
    EXPECT_EQ(0u, hook.messages[1].text.find("An error occurred:\n\n")) << hook.messages[1].text;
    EXPECT_NE(std::string::npos, hook.messages[1].text.find("ENOTTY")) << hook.messages[1].text;
    EXPECT_EQ("Album", Title());
    EXPECT_EQ(std::vector<std::string>{"mine"}, p.Titles());
    // The user agreed to discard the rows, yet the failed import leaves rows, title and modified
    // flag as they were.
    EXPECT_FALSE(p.page->GetModifiedFlag());
    EXPECT_EQ(0, LiveStatusWindows());
    EXPECT_EQ(0u, world.Requests());
    EXPECT_TRUE(p.wizard.frame->IsEnabled());

    // A disc that fails while the content is built from it.
    zuvo::P<CVanishingDisc> vanishing = zuvo::newObj<CVanishingDisc>(&world);
    hook.answers = {wxID_YES};
    // The disc is handed over directly, without a request to the wizard. The hook still holds the
    // first two messages, so this import adds numbers 2 and 3.
    p.page->ImportFromDisc(vanishing.get(), true);
    ASSERT_EQ(4u, hook.messages.size());
    EXPECT_EQ("An error occurred:\n\nThe disc went away.", hook.messages[3].text);
    EXPECT_EQ("Album", Title());
    EXPECT_EQ(std::vector<std::string>{"mine"}, p.Titles());
    EXPECT_EQ(0, LiveStatusWindows());
    EXPECT_TRUE(p.wizard.frame->IsEnabled());
}

TEST_F(FlowTest, ALookupErrorStillImportsTheDisc) {
    p.wizard.disc = world.AudioDisc();
    world.Serve({raw("HTTP/1.1 404 Not Found\r\n\r\n")});
    p.Load({});
    p.page->ImportFromCDRom();
    ASSERT_EQ(1u, hook.messages.size());
    EXPECT_EQ("Error", hook.messages[0].caption);
    EXPECT_EQ("The freedb server has answered with an HTTP error response (404 Not Found).", hook.messages[0].text);
    // The title and the three rows come from the disc itself, since the lookup gave nothing.
    EXPECT_EQ("Audio CD", Title());
    EXPECT_EQ(3u, p.Titles().size());
    EXPECT_EQ(0, LiveStatusWindows());
}

// The question before the rows are discarded comes only once a disc was
// chosen: without one there is nothing to ask, and No reads nothing.
TEST_F(FlowTest, NoDiscChangesNothing) {
    p.Load({"mine"});
    // This Yes stays unused. Were the question asked, the import would go on and the message list
    // would not be empty.
    hook.answers = {wxID_YES};
    p.page->ImportFromCDRom();
    EXPECT_EQ(1, p.wizard.discRequests);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(std::vector<std::string>{"mine"}, p.Titles());
    EXPECT_FALSE(p.page->GetModifiedFlag());

    p.wizard.disc = world.DataDisc();
    // Assigning replaces the Yes left over from the first half; a No pushed behind it would be
    // answered too late.
    hook.answers = {wxID_NO};
    p.page->ImportFromCDRom();
    EXPECT_EQ(2, p.wizard.discRequests);
    ASSERT_EQ(1u, hook.messages.size());
    EXPECT_EQ("If you continue your inputs will be discarded. Continue?", hook.messages[0].text);
    // An empty list means that no dispatch saw a status window. The streamed text is evaluated
    // only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(host.seen.empty()) << "the disc was read: " << host.seen.front().text;
    EXPECT_EQ(std::vector<std::string>{"mine"}, p.Titles());
    EXPECT_EQ("Album", Title());
    EXPECT_FALSE(p.page->GetModifiedFlag());
}

TEST_F(FlowTest, ClicksWhileTheLookupWaitsDoNothing) {
    p.wizard.disc = world.AudioDisc();
    // The answer is stretched over 1.5 seconds, which leaves time to click while the status reads
    // "Querying".
    world.Serve({cddbtest::pieces({{"HTTP/1.1 200 OK\r\n\r\n", 1.5}, {"202 No match for disc ID 1a02b602.\r\n", 0}})});
    // The wizard's Next button, in a window of its own.
    wxFrame* buttons = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 560), wxSize(200, 80));
    wxButton* next = new wxButton(buttons, wxID_FORWARD, "Next");
    int nextClicks = 0;
    next->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++nextClicks; });
    buttons->Show();
    // The wizard's frame is 500 high and the button window starts at 560, so with the frame at the
    // top neither covers the other's buttons.
    p.wizard.frame->SetPosition(wxPoint(0, 0));
    p.Load({});
    // The condition never holds, so this dispatches for the full 300 ms and lets both windows come
    // up before anything is clicked.
    SpinUntil([] { return false; }, 300);
    wxButton* import = p.Control<wxButton>("ImportButton");

    bool clicked = false;
    host.afterDispatch = [&] {
        if (clicked || host.seen.empty() || host.seen.back().text != "Querying") return;
        // Set before the clicks, so that a further dispatch cannot start a second round of them.
        clicked = true;
        RealClick(import);
        RealClick(next);
        RealClick(import);
    };
    p.page->ImportFromCDRom();
    // The action refers to locals of this test, while the host lives on until the fixture is
    // destroyed.
    host.afterDispatch = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_EQ(0, nextClicks);
    // A second request would mean that a click on the import button had started another import.
    EXPECT_EQ(1, p.wizard.discRequests);
    EXPECT_EQ(1u, world.Requests());
    EXPECT_EQ(3u, p.Titles().size());

    // Afterwards the same clicks arrive.
    RealClick(next);
    // This shows that the button can be hit and that its handler works, so the count of 0 above
    // came from the import blocking the click.
    EXPECT_TRUE(SpinUntil([&] { return nextClicks == 1; }));
    buttons->Destroy();
}
