// What the program's windows tell of the journals of saves that did not
// finish, as a new user meets them: a save that never changed what the file
// reads is removed without a claim that anyone saved since; a damaged file
// names the other user whose save left it so, who can put it back; a wait
// for another computer's save says so and can be stopped; the program's own
// journal is never called another user's.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "UnfinishedSaveFixtures.h"
#include "WizardFixtures.h"
#include "slv/SafeFile.h"
#include "zuvo/io/SafeFile.h"

using namespace wizardtest;

namespace {

// The content a journal keeps: its bytes before the record at its end.
std::string JournalContent(std::string const& journal) {
    std::string const bytes = slvtest::readFile(journal);
    return bytes.size() < 512 ? std::string() : bytes.substr(0, bytes.size() - 512);
}

// Waits until the clock is in another step of a zip's times (two seconds)
// than the moment given: a save then writes other times into the entries.
void WaitForTheNextZipTime(std::time_t since) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::time(nullptr) < since + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The host of the status windows that acts on the window of a wait for
// another save as soon as it shows: notes its text and runs the action.
class CWaitingHost : public CStatusHost {
public:
    void ProcessMessages() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<slv::CStatusFrame*>(window);
            auto* label = frame ? wxDynamicCast(frame->FindWindow(XRCID("StatusLabel")), wxStaticText) : nullptr;
            if (label == nullptr || utf8(label->GetLabelText()).find("Waiting") == std::string::npos) continue;
            // As one line: the window wraps it.
            waiting = utf8(label->GetLabelText());
            std::replace(waiting.begin(), waiting.end(), '\n', ' ');
            if (auto* button = wxDynamicCast(frame->FindWindow(XRCID("AbortButton")), wxButton))
                stopLabel = utf8(button->GetLabelText());
            if (onWait) onWait(frame);
        }
        CStatusHost::ProcessMessages();
    }

    std::string waiting;
    std::string stopLabel;
    std::function<void(slv::CStatusFrame*)> onWait;
};

// Presses the window's button that stops the wait.
void PressStop(slv::CStatusFrame* frame) {
    wxWindow* button = frame->FindWindow(XRCID("AbortButton"));
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

} // namespace

// The project saved again unchanged, in place, and killed in the middle of
// the write: only the zip's times differ, so the file, though it holds
// neither version's bytes, reads whole as the project. It opens as it is,
// and the user is told that the save did not finish and its copy goes, not
// that anyone saved since.
TEST(JournalNotices, ASaveThatChangedNothingTheFileReadsGoesWithoutClaimingASaveSince) {
    std::string const folder = slvtest::newFolder("same-again");
    std::string const path = folder + "/p.slvprj";
    std::string const journal = folder + "/.p.slvprj.bak";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        MakeProjectWithTwoPictures(source);
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        std::time_t const saved = std::time(nullptr);
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
        WaitForTheNextZipTime(saved);
        SaveKilledAt(source, "half");
        source.GetProject()->SetModified(false);
    }
    ASSERT_TRUE(slvtest::exists(journal));
    ASSERT_NE(slvtest::readFile(path), JournalContent(journal));
    CTestWizard wizard(nullptr);
    hook.answers = {wxID_OK};
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    ASSERT_EQ(hook.asked.size(), 1u);
    std::string const& text = hook.asked[0].text;
    EXPECT_EQ(hook.asked[0].caption, "Warning");
    EXPECT_NE(text.find("An earlier save of the project file \"" + path +
                        "\" by you did not finish, but the file reads whole: it is opened as it is now."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\"" + journal + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("saved since"), std::string::npos) << text;
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(PictureCount(wizard), 2);
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}

// A colleague's save of the user's project, in place, is killed in the
// middle of its write: the file does not open, and the error names the
// colleague whose copy lies beside it and says that the colleague can put
// the project back. Killed before it wrote, the file opens, and the user is
// told of the colleague's copy, left as it is.
TEST(JournalNotices, AFileAnotherUsersSaveLeftDamagedNamesThatUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as another user";
    uid_t const colleague = 65533;
    std::string const name = slvtest::utf8(slv::UserName(colleague));
    for (std::string const step : {"half", "copied"}) {
        SCOPED_TRACE(step);
        std::string const folder = slvtest::newFolder("colleague");
        OpenToOthers(folder);
        std::string const path = folder + "/p.slvprj";
        std::string const journal = folder + "/.p.slvprj.bak";
        CStatusHost host;
        CDialogHook hook;
        {
            CTestWizard source(nullptr);
            MakeProjectWithTwoPictures(source);
            ASSERT_TRUE(source.SaveProjectFile(Name(path)));
            ASSERT_EQ(0, chmod(path.c_str(), 0666));
            ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
            DiscPage(source)->Remove(DiscPage(source)->GetItem(0).get());
            source.GetProject()->GetContent()->SetTitle("Changed");
            SaveKilledAt(source, step, colleague);
            source.GetProject()->SetModified(false);
        }
        struct stat info;
        ASSERT_EQ(0, lstat(journal.c_str(), &info));
        ASSERT_EQ(colleague, info.st_uid);
        CTestWizard wizard(nullptr);
        hook.answers = {wxID_OK};
        bool const opened = wizard.OpenProjectFile(Name(path));
        ASSERT_EQ(hook.asked.size(), 1u);
        std::string const& text = hook.asked[0].text;
        EXPECT_NE(text.find("\n\"" + journal + "\" (" + name + ")"), std::string::npos) << text;
        if (step == "half") {
            EXPECT_FALSE(opened);
            EXPECT_EQ(hook.asked[0].caption, "Error");
            EXPECT_NE(text.find("it is damaged"), std::string::npos) << text;
            EXPECT_NE(text.find("Beside the file lie copies that saves of it by other users keep until they are "
                                "done, so a save of theirs did not finish and may have left the file so:"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("can put the project as it was before that save back by opening the file."),
                      std::string::npos)
                << text;
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(hook.asked[0].caption, "Warning");
            EXPECT_NE(text.find("Beside the project file \"" + path + "\" lie copies that saves of it by other "
                                "users keep until they are done:"),
                      std::string::npos)
                << text;
            EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
        }
        EXPECT_EQ(text.find("not this user's"), std::string::npos) << text;
        EXPECT_TRUE(slvtest::exists(journal));
    }
}

// Where no lock works, "Put it back" of another computer's journal waits
// until neither it nor the file has changed for five minutes: a window says
// which computer's save it waits for and offers to stop. Stopped, nothing is
// opened or written and no error follows; let run, the wait ends once that
// time has passed, and the project as it was opens.
TEST(JournalNotices, AWaitForAnotherComputersSaveSaysSoAndCanBeStopped) {
    std::string const folder = slvtest::newFolder("waiting");
    std::string const path = folder + "/p.slvprj";
    std::string const journal = folder + "/.p.slvprj.bak";
    CWaitingHost host;
    CDialogHook hook;
    LeaveMixedProject(folder, path);
    SetJournalHost(journal, "other-pc");
    // The file of one name: a new file may take its place.
    ASSERT_EQ(0, std::remove((folder + "/shared.slvprj").c_str()));
    std::string const mixed = slvtest::readFile(path);
    zuvo::setLocalFileSystemForTests([](int) { return false; });
    CTestWizard wizard(nullptr);

    host.onWait = [](slv::CStatusFrame* frame) { PressStop(frame); };
    hook.answers = {wxID_YES};
    bool const stopped = wizard.OpenProjectFile(Name(path));
    EXPECT_FALSE(stopped);
    ASSERT_EQ(hook.asked.size(), 1u);
    EXPECT_TRUE(IsUnfinishedQuestion(hook.asked[0], path, journal)) << hook.asked[0].text;
    EXPECT_EQ(host.waiting, "Waiting for a save of \"" + path +
                                "\" on the computer \"other-pc\" to end, or to have been left alone for five "
                                "minutes (at most half a minute)...");
    EXPECT_EQ(host.stopLabel, "Stop waiting");
    EXPECT_EQ(OpenStatusWindows(), 0);
    EXPECT_EQ(slvtest::readFile(path), mixed);
    EXPECT_TRUE(slvtest::exists(journal));
    EXPECT_TRUE(wizard.GetProject()->GetFileName().empty());

    host.waiting.clear();
    host.onWait = [&](slv::CStatusFrame*) {
        Age(journal, 600);
        Age(path, 600);
    };
    hook.asked.clear();
    hook.answers = {wxID_YES};
    bool const opened = wizard.OpenProjectFile(Name(path));
    zuvo::setLocalFileSystemForTests(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(hook.asked.size(), 1u);
    EXPECT_NE(host.waiting.find("on the computer \"other-pc\""), std::string::npos) << host.waiting;
    EXPECT_EQ(OpenStatusWindows(), 0);
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(slvtest::listFolder(folder), std::vector<std::string>{"p.slvprj"});
}

// A save killed after its journal got its name, before the journal's
// temporary name went: the open tells nothing (the journal is the user's
// own, and guarded nothing: the file was not yet written), and nothing is
// left beside the file.
TEST(JournalNotices, AJournalWhoseTemporaryNameWasLeftIsNotCalledAnotherUsers) {
    std::string const folder = slvtest::newFolder("linked");
    std::string const path = folder + "/p.slvprj";
    CStatusHost host;
    CDialogHook hook;
    {
        CTestWizard source(nullptr);
        MakeProjectWithTwoPictures(source);
        ASSERT_TRUE(source.SaveProjectFile(Name(path)));
        ASSERT_EQ(0, ::link(path.c_str(), (folder + "/shared.slvprj").c_str()));
        source.GetProject()->GetContent()->SetTitle("Changed");
        SaveKilledAt(source, "linked");
        source.GetProject()->SetModified(false);
    }
    ASSERT_EQ(slvtest::listFolder(folder).size(), 4u);
    CTestWizard wizard(nullptr);
    hook.asked.clear();
    ASSERT_TRUE(wizard.OpenProjectFile(Name(path)));
    EXPECT_TRUE(hook.asked.empty()) << (hook.asked.empty() ? "" : hook.asked[0].text);
    EXPECT_EQ(slvtest::utf8(wizard.GetProject()->GetContent()->GetTitle()), "As it was");
    EXPECT_EQ(slvtest::listFolder(folder), (std::vector<std::string>{"p.slvprj", "shared.slvprj"}));
}
