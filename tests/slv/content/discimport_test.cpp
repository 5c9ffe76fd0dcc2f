/*
 * Runs CContent::LoadFromDisc against a fake disc and checks the content it fills, the questions
 * it asks the disc and the status window it shows meanwhile. Calls on the disc and dispatches of
 * the host land in one shared log, so their order can be tested as well as the result. What the
 * window looked like is recorded during the import, because it is gone once LoadFromDisc returns.
 * The fixture sets up the log, main window, host and disc anew for each test, while the closing
 * test does without the recording host and relies on the application's top window.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "ContentFixtures.h"
#include "slv/Content.h"

using namespace slv;
using namespace contenttest;

namespace {

using Calls = std::vector<std::string>;

// A main window of the test's own for the status windows, and a host that
// watches them; both go with the test.
class DiscImport : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single test, so leftover entries would upset the checks on its front
        // and its order.
        CallLog().clear();
        m_main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(80, 80), wxSize(500, 300));
        m_main->Show();
        // The host is built on the main window, so the window has to exist first.
        m_host.reset(new CRecordingHost(m_main));
        m_disc = zuvo::newObj<CFakeDisc>();
    }
    void TearDown() override {
        // Reverse order of SetUp: the host goes while the window it was given still exists.
        m_host.reset();
        delete m_main;
    }

    // The log without the dispatches.
    Calls DiscCalls() const {
        // A copy, so that filtering leaves the shared log whole for tests that look for the
        // dispatch in it.
        Calls calls = CallLog();
        // The remaining entries keep their order, which the comparison of the first questions
        // depends on.
        calls.erase(std::remove(calls.begin(), calls.end(), "ProcessMessages"), calls.end());
        return calls;
    }

    wxFrame* m_main = nullptr;
    std::unique_ptr<CRecordingHost> m_host;
    zuvo::P<CFakeDisc> m_disc;
};

TEST_F(DiscImport, TheTypeComesFromTheDiscsFlags) {
    // IsMP3 is asked only after IsAudio said no, so the rows with audio set lack it. IsVideo is
    // asked even of an audio disc and wins: audio and video together give ContentTypeVideo. With
    // no flag set the type is ContentTypeData.
    struct SCase {
        bool audio, mp3, video;
        ContentType type;
        Calls questions;
    } const cases[] = {
        {true, false, false, ContentTypeAudio, {"GetTitle", "IsAudio", "IsVideo"}},
        {false, true, false, ContentTypeAudio, {"GetTitle", "IsAudio", "IsMP3", "IsVideo"}},
        {false, false, false, ContentTypeData, {"GetTitle", "IsAudio", "IsMP3", "IsVideo"}},
        {true, false, true, ContentTypeVideo, {"GetTitle", "IsAudio", "IsVideo"}},
        {false, true, true, ContentTypeVideo, {"GetTitle", "IsAudio", "IsMP3", "IsVideo"}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.type);
        // Each row compares the start of the log, so the questions of the row before have to go.
        CallLog().clear();
        m_disc->audio = c.audio;
        m_disc->mp3 = c.mp3;
        m_disc->video = c.video;
        m_disc->items = {DiscItem("one")};
        zuvo::P<CContent> content = zuvo::newObj<CContent>();
        content->LoadFromDisc(m_disc);
        EXPECT_EQ(c.type, content->GetType());
        ASSERT_EQ(1, content->GetItemCount());
        EXPECT_EQ(c.type, content->GetItem(0)->GetType());
        // The type is worked out before anything about the items is asked.
        Calls calls = DiscCalls();
        // Keeps only as many entries as the row expects, three for the first one. The minimum
        // stops resize from padding a short log with empty strings.
        calls.resize(std::min(calls.size(), c.questions.size()));
        EXPECT_EQ(c.questions, calls);
        Calls const all = DiscCalls();
        // Looks through the whole log, not the shortened one, since the question could also come
        // later. Data is what remains when the other flags are down, so IsData is not needed.
        EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), "IsData"));
    }
}

TEST_F(DiscImport, ItemsTakeWhatTheDiscReports) {
    m_disc->title = "Disc title";
    // Five items go in and three come out: the AUDIO_TS and VIDEO_TS entries are left out. The
    // positions shift with that, so disc item 2 becomes content item 1 and disc item 4 becomes
    // content item 2.
    m_disc->items = {
        DiscItem("Track 1", "/media/cd/Track 1.aiff", 30000, 215.5),
        DiscItem("audio_ts", "/media/dvd/AUDIO_TS"),
        DiscItem("", "/media/cd/untitled.wav", -1, 0),
        DiscItem("VIDEO_TS", "/media/dvd/VIDEO_TS"),
        DiscItem("No file"),
    };
    m_disc->items[0]->performer = "Singer";
    m_disc->items[2]->duration = 0;
    m_disc->items[4]->duration = std::nan("");
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    // State from before the import, to show that it is replaced: the subtitle ends empty and the
    // count is 3, not 4.
    content->SetSubtitle("old subtitle");
    content->AddItem(zuvo::newObj<CContentItem>());
    content->LoadFromDisc(m_disc);

    EXPECT_EQ("Disc title", utf8(content->GetTitle()));
    EXPECT_EQ("", utf8(content->GetSubtitle()));
    ASSERT_EQ(3, content->GetItemCount());
    zuvo::P<CContentItem> first = content->GetItem(0);
    EXPECT_EQ("Track 1", utf8(first->GetTitle()));
    EXPECT_EQ("Singer", utf8(first->GetPerformer()));
    EXPECT_EQ("/media/cd/Track 1.aiff", utf8(first->GetFileName().GetFullPath()));
    EXPECT_EQ("Track 1.aiff", utf8(first->GetDisplayFileName()));
    EXPECT_EQ(30000, first->GetSize());
    EXPECT_EQ(215.5, first->GetDuration());
    for (DataType flag : {DataTypeSize, DataTypeDuration, DataTypeTitle, DataTypeFilename, DataTypeDisplayFilename,
                          DataTypePerformer})
        EXPECT_TRUE(first->GetDataValid(flag)) << flag;

    // No size from a negative one; a duration of 0 counts.
    zuvo::P<CContentItem> untitled = content->GetItem(1);
    // The disc gave an empty title, so the file name with its extension takes its place.
    EXPECT_EQ("untitled.wav", utf8(untitled->GetTitle()));
    EXPECT_FALSE(untitled->GetDataValid(DataTypeSize));
    // The value is 0 for an unknown size too; only the lowered flag tells the two apart.
    EXPECT_EQ(0, untitled->GetSize());
    EXPECT_TRUE(untitled->GetDataValid(DataTypeDuration));
    EXPECT_EQ(0, untitled->GetDuration());

    // Without a file: an empty display name, a title kept, no duration from NaN.
    zuvo::P<CContentItem> noFile = content->GetItem(2);
    EXPECT_EQ("No file", utf8(noFile->GetTitle()));
    EXPECT_EQ("", utf8(noFile->GetDisplayFileName()));
    EXPECT_FALSE(noFile->GetFileName().IsOk());
    // The flag is raised although the name is not usable, so a raised flag does not replace the
    // IsOk check.
    EXPECT_TRUE(noFile->GetDataValid(DataTypeFilename));
    EXPECT_FALSE(noFile->GetDataValid(DataTypeDuration));
    // Nothing else of the disc or its items was read.
    for (char const* unasked : {"GetPerformer", "GetSongwriter", "GetComposer", "GetArranger", "GetMessage",
                                "HasCDText", "LoadItems", "IsData"})
        EXPECT_EQ(CallLog().end(), std::find(CallLog().begin(), CallLog().end(), unasked)) << unasked;
}

TEST_F(DiscImport, ShowsItsStatusWindowWhileItWorks) {
    m_disc->audio = true;
    m_disc->items = {DiscItem("a"), DiscItem("b"), DiscItem("c")};
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    content->LoadFromDisc(m_disc);

    // Events are dispatched once, with the window up, before the disc is asked.
    ASSERT_EQ(1u, m_host->dispatches.size());
    // Taken from the unfiltered log, where the dispatch has to stand before the first question to
    // the disc.
    EXPECT_EQ("ProcessMessages", CallLog().front());
    // A record made at the dispatch; the window itself no longer exists here.
    SStatusView const& shown = m_host->dispatches[0];
    EXPECT_TRUE(shown.exists);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(m_main, shown.parent);
    EXPECT_EQ("Importing Disc Content", shown.text);
    EXPECT_TRUE(shown.hasBitmap);
    EXPECT_TRUE(shown.progressShown);
    EXPECT_FALSE(shown.abortShown);
    EXPECT_GE(m_host->mainAsked, 1);

    // The bar stands at each item's index while the item is taken.
    ASSERT_EQ(3u, m_disc->statusAtItem.size());
    // With three items the bar shows 0, 1 and 2 of 3, so it counts finished items, not the one in
    // progress.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(m_disc->statusAtItem[i].busy) << i;
        EXPECT_EQ(3, m_disc->statusAtItem[i].range) << i;
        EXPECT_EQ(i, m_disc->statusAtItem[i].value) << i;
    }
    EXPECT_EQ(0, StatusFrameCount());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(DiscImport, AnErrorEndsTheImportAndTakesTheWindowAndCursorAway) {
    m_disc->audio = true;
    m_disc->items = {DiscItem("a"), DiscItem("b"), DiscItem("c"), DiscItem("d")};
    // An index from 0: "a" and "b" pass, "c" fails and "d" is not reached. The status is recorded
    // for the failing item too, hence three entries for two items taken.
    m_disc->failAt = 2;
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    // Without this flag the test would also pass if nothing were thrown.
    bool caught = false;
    try {
        content->LoadFromDisc(m_disc);
    } catch (wxutil::CWXError const& error) {
        EXPECT_EQ("The disc went away", utf8(wxutil::toWXString(error.getText())));
        caught = true;
    }
    EXPECT_TRUE(caught);
    // The window and the busy cursor were there when the error came.
    ASSERT_EQ(3u, m_disc->statusAtItem.size());
    EXPECT_TRUE(m_disc->statusAtItem[2].exists);
    EXPECT_TRUE(m_disc->statusAtItem[2].busy);
    // The import does not roll back: items taken before the error stay in the content.
    ASSERT_EQ(2, content->GetItemCount());
    EXPECT_EQ("a", utf8(content->GetItem(0)->GetTitle()));
    EXPECT_EQ("b", utf8(content->GetItem(1)->GetTitle()));
    EXPECT_EQ(0, StatusFrameCount());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(DiscImport, TheContentCanBeBuiltFromTheDisc) {
    m_disc->title = "Built";
    m_disc->items = {DiscItem("a")};
    zuvo::P<CContent> content = zuvo::newObj<CContent>(static_cast<IDisc*>(m_disc.get()));
    EXPECT_EQ("Built", utf8(content->GetTitle()));
    EXPECT_EQ(ContentTypeData, content->GetType());
    EXPECT_EQ(1, content->GetItemCount());

    // Now the first item already fails, inside the constructor. The caller gets no object, and the
    // status window still has to be gone.
    m_disc->failAt = 0;
    EXPECT_THROW(zuvo::newObj<CContent>(static_cast<IDisc*>(m_disc.get())), wxutil::CWXError);
    EXPECT_EQ(0, StatusFrameCount());
}

} // namespace

namespace {

// Until the application installs itself, its top window owns the status
// windows and the dispatch runs what the event loop holds.
TEST(AppWindowHost, TheDefaultAnswersFromTheApplication) {
    wxFrame* main = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(60, 60), wxSize(300, 200));
    // The default host finds its main window through the application, so the test has to name one.
    wxTheApp->SetTopWindow(main);
    slv::IAppWindowHost& host = slv::GetAppWindowHost();
    EXPECT_EQ(main, host.GetMainWindow());
    host.ProcessMessages();

    zuvo::P<CFakeDisc> disc = zuvo::newObj<CFakeDisc>();
    disc->items = {DiscItem("a")};
    zuvo::P<CContent> content = zuvo::newObj<CContent>();
    content->LoadFromDisc(disc);
    ASSERT_EQ(1u, disc->statusAtItem.size());
    EXPECT_EQ(main, disc->statusAtItem[0].parent);
    EXPECT_EQ(1, content->GetItemCount());
    // Withdrawn before the delete, so that the application does not keep a pointer to a destroyed
    // window.
    wxTheApp->SetTopWindow(nullptr);
    delete main;
}

} // namespace
