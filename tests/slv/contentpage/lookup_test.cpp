/*
 * Looks up a disc through slv::CFreeDB against a scripted server and checks what ends up in the
 * disc, which dialogs come up and what the status window says. The query goes out first. Several
 * matches open a choice dialog, a single exact match skips it, and a second request then reads the
 * chosen entry. Dialogs are modal, so a test acts on one from a call queued in the hook, which
 * runs while RetreiveDataForDisc is still waiting for the dialog to end. The server setting and
 * the processor time spent on waiting have tests of their own.
 */
#include <sys/resource.h>

#include <chrono>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "DiscSetup.h"
#include "PageFixtures.h"
#include "freedb/FreeDBSettings.h"
#include "slv/ValueTexts.h"
#include "slv/content/FreeDB.h"
#include "wxutil/WXString.h"

using namespace pagetest;
using cddbtest::ok;
using cddbtest::raw;

namespace {

// Sends the button's event straight to its handlers, which have finished when this returns; no
// system input is involved. A missing button ends only this function, not the calling test,
// because ASSERT_NE returns from where it stands.
void Click(wxWindow* dialog, char const* name) {
    wxWindow* button = dialog->FindWindow(XRCID(name));
    ASSERT_NE(nullptr, button) << name;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// What the choice dialog looked like when it came up.
struct SDialogSeen {
    std::string text;
    std::vector<std::string> headings;
    std::vector<int> widths;
    std::vector<std::string> rows;
    long selected = -2;
    // Look counts up from 0, so a remaining -1 means that the dialog was never looked at.
    int statusShown = -1;
};

// Copies everything out of the dialog, since the dialog is gone by the time the test compares.
SDialogSeen Look(slv::CFreeDBSelectDiscDialog* dialog) {
    SDialogSeen seen;
    seen.text = utf8(dialog->FindWindow(XRCID("TextLabel"))->GetLabel());
    wxListCtrl* list = dialog->GetList();
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        wxListItem heading;
        // GetColumn fills in only what the mask asks for; without it the heading would stay empty.
        heading.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(col, heading);
        seen.headings.push_back(utf8(heading.GetText()));
        seen.widths.push_back(list->GetColumnWidth(col));
    }
    for (long row = 0; row < list->GetItemCount(); ++row)
        seen.rows.push_back(utf8(list->GetItemText(row, 0)) + "|" + utf8(list->GetItemText(row, 1)));
    seen.selected = slv::GetListSelection(list);
    seen.statusShown = 0;
    // Counts like LiveStatusWindows, but leaves out windows that exist and are hidden, as the
    // status window should be while the user chooses.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* status = dynamic_cast<slv::CStatusFrame*>(window);
        if (status != nullptr && !wxTheApp->IsScheduledForDestruction(window) && status->IsShown())
            ++seen.statusShown;
    }
    return seen;
}

std::string const CloseText =
    "No exact matches for your CD could be found in the internet database. However, there were some close "
    "matches that might fit your CD.\n\nPlease select your CD from the following list and click on 'OK'. If "
    "none of the CDs matches yours click on 'Cancel'.";
std::string const ExactText =
    "More than one match for your CD was found in the internet database.\nPlease select your CD from the "
    "following list and click on 'OK'. If none of the CDs matches yours click on 'Cancel'.";

// Needs no page: the lookup gets the wizard and its frame. The wizard is declared last and so
// destroyed first, while hook, host and disc world are still there.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetConfig(); }
    void TearDown() override { ResetConfig(); }

    SDiscWorld world;
    CStatusHost host;
    CDialogHook hook;
    CPageWizard wizard;
};

} // namespace

TEST_F(LookupTest, CloseMatchesAreChosenInTheDialog) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    disc->LoadItems();
    // The first answer goes to the query, the second to the read of the chosen entry.
    world.Serve({raw(ok(CloseMatches())), raw(ok(Entry()))});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    SDialogSeen seen;
    hook.onDialog = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<slv::CFreeDBSelectDiscDialog*>(dialog);
        // A dialog of another kind is cancelled at once, so it cannot hold up the test. The cast
        // to int gives both return statements the one type that the lambda's return type is
        // deduced from.
        if (choice == nullptr) return int(wxID_CANCEL);
        seen = Look(choice);
        // The user picks the second disc and clicks OK.
        choice->CallAfter([choice] {
            // Row 0 is selected when the dialog opens, so choosing row 1 shows that the user's
            // choice counts and not the default.
            slv::SetItemSelected(1, choice->GetList(), true);
            Click(choice, "OkButton");
        });
        // Lets the dialog show. The call queued above then runs in the dialog's own event loop, as
        // a user's click would.
        return int(wxID_NONE);
    };
    EXPECT_TRUE(lookup.RetreiveDataForDisc(disc.get()));

    EXPECT_EQ(CloseText, seen.text);
    EXPECT_EQ((std::vector<std::string>{"Title", "Category"}), seen.headings);
    EXPECT_EQ((std::vector<int>{250, 150}), seen.widths);
    EXPECT_EQ((std::vector<std::string>{"Artist A / Album A|rock", "Artist B / Album B|jazz"}), seen.rows);
    EXPECT_EQ(0, seen.selected);
    EXPECT_EQ(0, seen.statusShown) << "the status window stays up under the dialog";

    EXPECT_EQ("Album B", utf8(disc->GetTitle()));
    // The entry has two tracks: the second names its own performer, the first takes the artist of
    // the disc, and the third item stays empty.
    EXPECT_EQ((std::vector<std::string>{"First|Artist B", "Second|Guest", "|"}), ItemTexts(disc.get()));
    EXPECT_EQ("", utf8(disc->GetPerformer()));
    ASSERT_EQ(2u, world.Requests());
    // Category and disc id both belong to the second row, jazz and 1a02b603. The bodies count from
    // 0, so [1] is the second request.
    EXPECT_NE(std::string::npos, world.server->bodies()[1].find("cmd=cddb+read+jazz+1a02b603" + Greeting));

    std::vector<std::string> texts;
    for (SStatus const& status : host.seen) texts.push_back(status.text);
    // Gives the position of the first such text, or the length of the list when it is missing.
    auto at = [&](char const* text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    // "Querying" shows while the query waits for its answer (see the test of
    // a slow server below): an answer there at once passes it by.
    long const end = long(texts.size());
    EXPECT_LT(at("Accessing FreeDB"), at("Retrieving data"));
    if (at("Querying") < end) {
        EXPECT_LT(at("Accessing FreeDB"), at("Querying"));
        EXPECT_LT(at("Querying"), at("Retrieving data"));
    }
    // The order checked above would also hold if this text were missing, because a missing text
    // gets the position end. This line makes sure it was seen.
    EXPECT_LT(at("Retrieving data"), end);
    EXPECT_EQ(0, LiveStatusWindows());
}

TEST_F(LookupTest, ExactMatchesWithOtherTitlesShowTheirOwnText) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    world.Serve({raw(ok(ExactMatches())), raw(ok(Entry("rock", "1a02b602")))});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    SDialogSeen seen;
    hook.onDialog = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<slv::CFreeDBSelectDiscDialog*>(dialog);
        if (choice == nullptr) return int(wxID_CANCEL);
        seen = Look(choice);
        // OK without a choice of its own takes the row selected at the start, which is why the
        // read below asks for rock and 1a02b602.
        choice->CallAfter([choice] { Click(choice, "OkButton"); });
        return int(wxID_NONE);
    };
    EXPECT_TRUE(lookup.RetreiveDataForDisc(disc.get()));
    EXPECT_EQ(ExactText, seen.text);
    ASSERT_EQ(2u, world.Requests());
    EXPECT_NE(std::string::npos, world.server->bodies()[1].find("cmd=cddb+read+rock+1a02b602"));
}

TEST_F(LookupTest, OkWithoutSelectionAsksAndCancelChoosesNothing) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    // No answer for a read is prepared, since none may follow a cancelled choice.
    world.Serve({raw(ok(CloseMatches()))});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    bool focused = false;
    // Stays at -1 if the queued call never runs.
    int messagesBeforeCancel = -1;
    hook.onDialog = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<slv::CFreeDBSelectDiscDialog*>(dialog);
        if (choice == nullptr) return int(wxID_CANCEL);
        choice->CallAfter([&, choice] {
            // Takes away the selection the dialog starts with; otherwise OK would accept the first
            // row.
            slv::SetItemSelected(0, choice->GetList(), false);
            // The hook answers the message box at once, so this returns with the dialog still
            // open.
            Click(choice, "OkButton");
            focused = wxWindow::FindFocus() == choice->GetList() || choice->GetList()->HasFocus();
            // Counted between OK and Cancel, so the message can be put down to the OK.
            messagesBeforeCancel = int(hook.messages.size());
            Click(choice, "HelpButton");
            // XRCID knows the names of the stock ids, so this finds the dialog's Cancel button.
            Click(choice, "wxID_CANCEL");
        });
        return int(wxID_NONE);
    };
    EXPECT_FALSE(lookup.RetreiveDataForDisc(disc.get()));
    ASSERT_EQ(1, messagesBeforeCancel) << "the dialog ended on OK without a selection";
    EXPECT_EQ("Please choose one disc from the list", hook.messages[0].text);
    EXPECT_EQ("Information", hook.messages[0].caption);
    EXPECT_TRUE(focused);
    EXPECT_EQ(std::vector<std::string>{"slv_freedb_select_disc"}, wizard.topics);
    EXPECT_EQ(1u, world.Requests());
    EXPECT_EQ("Audio CD", utf8(disc->GetTitle()));
    // Three items with neither title nor performer: a cancelled choice leaves the disc untouched.
    EXPECT_EQ((std::vector<std::string>{"|", "|", "|"}), ItemTexts(disc.get()));
    EXPECT_EQ(0, LiveStatusWindows());
}

TEST_F(LookupTest, AbortEndsTheChoiceWithoutAMatch) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    world.Serve({raw(ok(CloseMatches()))});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    int ended = 0;
    hook.onDialog = [&](wxDialog* dialog) {
        auto* choice = dynamic_cast<slv::CFreeDBSelectDiscDialog*>(dialog);
        if (choice == nullptr) return int(wxID_CANCEL);
        choice->CallAfter([&] {
            // Called from inside the dialog's event loop, while RetreiveDataForDisc waits further
            // up the stack.
            lookup.abortSelectDiscDialog();
            ++ended;
        });
        return int(wxID_NONE);
    };
    EXPECT_FALSE(lookup.RetreiveDataForDisc(disc.get()));
    // Shows that the abort ran and returned, and so that it was not something else that ended the
    // dialog.
    EXPECT_EQ(1, ended);
    EXPECT_EQ(1u, world.Requests());
    EXPECT_EQ("Audio CD", utf8(disc->GetTitle()));
    // Without a dialog it does nothing.
    lookup.abortSelectDiscDialog();
}

TEST_F(LookupTest, ASingleExactMatchIsWrittenIntoTheDisc) {
    struct SCase {
        std::string entry;
        char const* album;
        std::vector<std::string> items;
    } const cases[] = {
        // Two tracks for three items: the third keeps its texts.
        {Entry("rock", "1a02b602"), "Album B", {"First|Artist B", "Second|Guest", "kept|kept"}},
        // Four tracks for three items: the fourth is ignored; an empty title replaces too.
        {"210 rock 1a02b602 entry\r\nDTITLE=Band / Record\r\nTTITLE0=a\r\nTTITLE1=\r\nTTITLE2=c\r\nTTITLE3=d\r\n.\r\n",
         "Record", {"a|Band", "|Band", "c|Band"}},
    };
    for (SCase const& c : cases) {
        zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
        disc->LoadItems();
        // Set beforehand to show that the artist found goes to the items and leaves the disc's own
        // performer alone.
        disc->SetPerformer("Disc performer");
        disc->GetItem(2)->SetTitle("kept");
        disc->GetItem(2)->SetPerformer("kept");
        // Overwritten in both cases, in the second one by the empty TTITLE1.
        disc->GetItem(1)->SetTitle("replaced");
        // Serve starts a new round: the request count at the end of the loop is 2 for each case,
        // not 4 after the second.
        world.Serve({raw(ok("200 rock 1a02b602 Artist B / Album B\r\n")), raw(ok(c.entry))});
        slv::CFreeDB lookup(&wizard, wizard.frame);
        EXPECT_TRUE(lookup.RetreiveDataForDisc(disc.get()));
        // A single exact match leaves nothing to choose, so no dialog opens.
        EXPECT_EQ(0, hook.dialogs);
        EXPECT_EQ(c.items, ItemTexts(disc.get()));
        EXPECT_EQ(c.album, utf8(disc->GetTitle()));
        EXPECT_EQ("Disc performer", utf8(disc->GetPerformer()));
        EXPECT_EQ(2u, world.Requests());
    }
}

TEST_F(LookupTest, AnHttpErrorShowsOneErrorBox) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    world.Serve({raw("HTTP/1.1 404 Not Found\r\n\r\n")});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    int statusWhileBox = -1;
    // Runs when the box is about to be shown, before it is answered, and so catches the status
    // window that is gone after the lookup.
    hook.onMessage = [&](SMessage const&) { statusWhileBox = LiveStatusWindows(); };
    EXPECT_FALSE(lookup.RetreiveDataForDisc(disc.get()));
    ASSERT_EQ(1u, hook.messages.size());
    EXPECT_EQ("Error", hook.messages[0].caption);
    EXPECT_EQ("The freedb server has answered with an HTTP error response (404 Not Found).", hook.messages[0].text);
    EXPECT_EQ(1, statusWhileBox);
    EXPECT_EQ(0, LiveStatusWindows());
    EXPECT_EQ("Audio CD", utf8(disc->GetTitle()));
}

TEST_F(LookupTest, TheServerComesFromTheConfiguration) {
    struct SCase {
        char const* entry;
        std::string host;
        int port;
    } const cases[] = {
        {nullptr, freedb::DefaultServerHost, freedb::DefaultServerPort},
        {"cddb.example.org", "cddb.example.org", 80},
        {"cddb.example.org:8880", "cddb.example.org", 8880},
    };
    for (SCase const& c : cases) {
        // Removes the entry of the case before, so the first and each later case start from an
        // empty configuration.
        ResetConfig();
        if (c.entry != nullptr) wxConfigBase::Get()->Write("/freedb/server", c.entry);
        // Carries the entry over into the settings that the two getters below read.
        slv::CFreeDB::ApplyConfiguredServer();
        EXPECT_EQ(c.host, utf8(wxutil::toWXString(freedb::getServerHost())));
        // Without a port the entry means port 80; a number after the colon replaces it, so
        // "cddb.example.org:8880" gives that host and 8880. With no entry at all both defaults
        // apply.
        EXPECT_EQ(c.port, freedb::getServerPort());
    }
}

TEST_F(LookupTest, WaitingForTheServerTakesLittleProcessorTime) {
    zuvo::P<slv::CMacDisc> disc = world.AudioDisc();
    // Long enough that the lookup's own work (about a twentieth of a second)
    // is small beside the wait.
    double const wait = 1.5;
    world.Serve({cddbtest::pieces({{"HTTP/1.1 200 OK\r\n\r\n", wait}, {"202 No match for disc ID 1a02b602.\r\n", 0}})});
    slv::CFreeDB lookup(&wizard, wizard.frame);
    rusage before{};
    // RUSAGE_SELF adds up all threads of the process, so the figure is not limited to the thread
    // that waits.
    getrusage(RUSAGE_SELF, &before);
    auto const start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lookup.RetreiveDataForDisc(disc.get()));
    double const wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Turns seconds and microseconds into one number: 2 and 500000 give 2.5.
    auto seconds = [](timeval const& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // User and system time together, because a loop that polls spends much of its time in system
    // calls.
    double const cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                       seconds(before.ru_stime);
    // Makes sure that there was a wait to measure. At 1.5 seconds the limit below allows about
    // 0.375 seconds of processor time; the tenth taken off here is slack for the clocks.
    EXPECT_GE(wall, wait - 0.1);
    // A spinning wait takes the whole processor; dispatching every 10 ms takes
    // a few percent (more in sanitised builds).
    EXPECT_LT(cpu, 0.25 * wall) << cpu << " s of " << wall << " s";
    // An answer of no match is no error: the lookup returns false without a message box.
    EXPECT_TRUE(hook.messages.empty());
    // The status said what it waited for.
    ASSERT_FALSE(host.seen.empty());
    // The last status seen is still the query, since without a match no entry is read.
    EXPECT_EQ("Querying", host.seen.back().text);
}
