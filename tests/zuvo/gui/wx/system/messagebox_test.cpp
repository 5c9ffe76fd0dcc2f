// Message boxes: style bits, answers, refused button sets, texts, owners and
// the factory; one box answered on the screen.
#include <csignal>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "zuvo/core/Exception.h"
#include "zuvo/gui/wx/MessageBox.h"

#include "support/focus_window.h"
#include "system_support.h"

extern char** environ;

using namespace systest;

namespace {

long const IconAndButtons = wxICON_MASK | wxOK | wxCANCEL | wxYES_NO;

// A toolkit window that tells when it goes and has no core.
class CCorelessOwner : public CFacade {
public:
    explicit CCorelessOwner(bool* gone) : m_gone(gone) {}
    ~CCorelessOwner() override { *m_gone = true; }

private:
    bool* m_gone;
};

PT<IMessageBox> makeBox(IMessageBox::BoxType type, int buttonSet) {
    return newObj<CMessageBox>(String("Caption"), String("Text"), type, buttonSet);
}

} // namespace

TEST(MessageBoxStyle, IconsAndButtonsFollowTypeAndSet) {
    struct SCase {
        int type;
        int set;
        long style;
    };
    SCase const cases[] = {
        {3, 0, 0x200 | 0x4},  {1, 3, 0x400 | 0x1A}, {0, 1, 0x800 | 0x14}, {2, 2, 0x100 | 0xA},
        {9, 0, 0x800 | 0x4},  {-2, 0, 0x800 | 0x4}, {0, 6, 0x800 | 0x4},  {3, -1, 0x200 | 0x4},
    };
    CDialogAnswerer answerer(wxID_OK);
    for (SCase const& c : cases) {
        P<IMessageBox> box = makeBox(static_cast<IMessageBox::BoxType>(c.type), c.set);
        box->doModal();
        ASSERT_TRUE(answerer.last.shown);
        EXPECT_EQ(c.style, answerer.last.style & IconAndButtons) << c.type << "/" << c.set;
    }
}

TEST(MessageBoxResults, AnswersTurnIntoResults) {
    struct SCase {
        int set;
        int answer;
        int result;
    };
    SCase const cases[] = {{0, wxID_OK, 0},  {1, wxID_CANCEL, 1}, {2, wxID_YES, 2},
                           {2, wxID_NO, 3},  {3, wxID_CANCEL, 1}, {0, wxID_HELP, 0},
                           {1, wxID_ABORT, 0}};
    for (SCase const& c : cases) {
        CDialogAnswerer answerer(c.answer);
        P<IMessageBox> box = makeBox(IMessageBox::BoxTypeInformation, c.set);
        EXPECT_EQ(-1, box->getResult());
        EXPECT_EQ(c.result, box->doModal()) << c.answer;
        EXPECT_EQ(c.result, box->getResult());
    }
}

TEST(MessageBoxResults, EveryShowingOpensANewDialogAndOverwritesTheResult) {
    P<IMessageBox> box = makeBox(IMessageBox::BoxTypeQuestion, 2);
    {
        CDialogAnswerer answerer(wxID_YES);
        EXPECT_EQ(2, box->doModal());
    }
    CDialogAnswerer answerer(wxID_NO);
    EXPECT_EQ(3, box->doModal());
    EXPECT_EQ(3, box->getResult());
    EXPECT_EQ(1, answerer.count);
}

TEST(MessageBoxResults, SetsFourAndFiveAreRefusedBeforeAnyDialog) {
    CDialogAnswerer answerer(wxID_OK);
    for (int set : {4, 5}) {
        P<IMessageBox> box = makeBox(IMessageBox::BoxTypeError, set);
        try {
            box->doModal();
            ADD_FAILURE() << "no error for set " << set;
        } catch (CMethodNotImplementedError const& error) {
            EXPECT_STREQ("Method not implemented (): unspecified method.", error.what());
        }
        EXPECT_EQ(-1, box->getResult());
        // A result once given stays.
        box->setButtonSet(0);
        EXPECT_EQ(0, box->doModal());
        box->setButtonSet(set);
        EXPECT_THROW(box->doModal(), CMethodNotImplementedError);
        EXPECT_EQ(0, box->getResult());
    }
    EXPECT_EQ(2, answerer.count);
    P<IMessageBoxFactory> factory = newObj<CMessageBoxFactory>();
    EXPECT_THROW(factory->doMessageBox(nullptr, String("A"), String("B"), IMessageBox::BoxTypeError, 4),
                 CMethodNotImplementedError);
    EXPECT_EQ(2, answerer.count);
}

TEST(MessageBoxTexts, CaptionFirstThenTextAndTheDialogShowsThem) {
    CDialogAnswerer answerer(wxID_OK);
    P<IMessageBoxFactory> factory = newObj<CMessageBoxFactory>();
    P<IMessageBox> box = factory->createMessageBox(String("Title A"), String(L"Message B \u00e4"),
                                                   IMessageBox::BoxTypeWarning, 1);
    EXPECT_EQ(0, answerer.count);
    EXPECT_EQ("Title A", text(box->getCaption()));
    EXPECT_EQ("Message B \u00e4", text(box->getText()));
    EXPECT_EQ(IMessageBox::BoxTypeWarning, box->getType());
    EXPECT_EQ(1, box->getButtonSet());
    EXPECT_EQ(-1, box->getResult());
    box->doModal();
    EXPECT_EQ("Title A", answerer.last.title);
    EXPECT_EQ("Message B \u00e4", answerer.last.message);
    box->setCaption(String("Other"));
    box->setText(String());
    box->setType(static_cast<IMessageBox::BoxType>(17));
    box->doModal();
    EXPECT_EQ("Other", answerer.last.title);
    EXPECT_EQ("", answerer.last.message);
    EXPECT_EQ(17, static_cast<int>(box->getType()));
}

TEST(MessageBoxOwner, AnOwnerWithAWxCoreParentsTheDialogOneWithoutDoesNot) {
    SStage stage;
    CDialogAnswerer answerer(wxID_OK);
    P<IMessageBox> box = makeBox(IMessageBox::BoxTypeInformation, 0);
    box->setOwnerWindowWeak(stage.frame);
    box->doModal();
    EXPECT_EQ(stage.frame->frame(), answerer.last.parent);

    // The frame is the application's top window, and still not the parent.
    wxTheApp->SetTopWindow(stage.frame->frame());
    bool gone = false;
    P<CCorelessOwner> coreless = newObj<CCorelessOwner>(&gone);
    box->setOwnerWindowWeak(coreless);
    box->doModal();
    EXPECT_EQ(nullptr, answerer.last.parent);
    box->setOwnerWindowWeak(nullptr);
    box->doModal();
    EXPECT_EQ(nullptr, answerer.last.parent);

    P<IMessageBoxFactory> factory = newObj<CMessageBoxFactory>();
    EXPECT_EQ(0, factory->doMessageBox(stage.frame.get(), String("c"), String("t"), IMessageBox::BoxTypeError, 0));
    EXPECT_EQ(stage.frame->frame(), answerer.last.parent);
    EXPECT_EQ(0, factory->doMessageBox(nullptr, String("c"), String("t"), IMessageBox::BoxTypeError, 0));
    EXPECT_EQ(nullptr, answerer.last.parent);
    wxTheApp->SetTopWindow(nullptr);
}

TEST(MessageBoxOwner, AStrongOwnerReplacedByAWeakOneIsReleased) {
    bool strongGone = false;
    bool weakGone = false;
    P<IMessageBox> box = makeBox(IMessageBox::BoxTypeInformation, 0);
    P<CCorelessOwner> weak = newObj<CCorelessOwner>(&weakGone);
    {
        P<CCorelessOwner> strong = newObj<CCorelessOwner>(&strongGone);
        box->setOwnerWindowStrong(strong);
        EXPECT_EQ(static_cast<IWindow*>(strong.get()), box->getOwnerWindow().get());
    }
    EXPECT_FALSE(strongGone);
    // The same window again keeps it alive through the change.
    box->setOwnerWindowStrong(box->getOwnerWindow());
    EXPECT_FALSE(strongGone);
    box->setOwnerWindowWeak(weak);
    EXPECT_TRUE(strongGone);
    EXPECT_EQ(static_cast<IWindow*>(weak.get()), box->getOwnerWindow().get());
    box = nullptr;
    EXPECT_FALSE(weakGone);
}

TEST(MessageBoxOwner, ABoxReleasesItsStrongOwnerWhenItGoes) {
    bool gone = false;
    {
        P<IMessageBox> box = makeBox(IMessageBox::BoxTypeInformation, 0);
        P<CCorelessOwner> owner = newObj<CCorelessOwner>(&gone);
        box->setOwnerWindowStrong(owner);
    }
    EXPECT_TRUE(gone);
}

TEST(MessageBoxFactory, DoMessageBoxShowsOneBoxAndKeepsNone) {
    CDialogAnswerer answerer(wxID_NO);
    P<IMessageBoxFactory> factory = newObj<CMessageBoxFactory>();
    EXPECT_EQ(3, factory->doMessageBox(nullptr, String("Fehler"), String("Something"), IMessageBox::BoxTypeQuestion, 2));
    EXPECT_EQ(1, answerer.count);
    EXPECT_EQ("Fehler", answerer.last.title);
    EXPECT_EQ(wxICON_QUESTION | wxYES_NO, answerer.last.style & IconAndButtons);
}

TEST(MessageBoxScreen, ARealDialogIsAnsweredFromTheKeyboard) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    // Finds the dialog by its title, gives it the keyboard, once it has it
    // presses Escape; bounded, so that a dialog never found ends the wait.
    std::string const title = "zuvo-answer-me-" + std::to_string(getpid());
    std::vector<std::string> args = {
        "timeout", "120", "sh", "-c",
        "W=$(timeout 20 xdotool search --sync --onlyvisible --name '" + title + "' | head -n 1) && [ -n \"$W\" ] && " +
            testsupport::FocusWindowCommand() + " \"$W\" && xdotool key Escape"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(0, posix_spawnp(&pid, "timeout", nullptr, nullptr, argv.data(), environ));
    P<IMessageBox> box = newObj<CMessageBox>(String(title.c_str()), String("Press Escape"),
                                             IMessageBox::BoxTypeQuestion, 1);
    int const result = box->doModal();
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(1, result);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
