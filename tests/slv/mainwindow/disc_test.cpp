// The drive choice and the wait for a disc before one is read.
#include "MainWindowFixtures.h"

using namespace mainwindowtest;

namespace {

// Each pair is a drive's name and its emptyLooks count. Paths follow the list order from /dev/sr0,
// so a second entry gets /dev/sr1.
zuvo::P<CFakeDiscAccess> Access(std::vector<std::pair<std::string, int>> const& drives) {
    zuvo::P<CFakeDiscAccess> access = zuvo::newObj<CFakeDiscAccess>();
    int n = 0;
    for (auto const& drive : drives)
        access->drives.push_back(zuvo::newObj<CFakeDrive>(drive.first, "/dev/sr" + std::to_string(n++), drive.second));
    return access;
}

} // namespace

TEST(OpenedDisc, ListsTheDrivesAndReturnsTheDiscInTheFirst) {
    SMainWindow w;
    zuvo::P<CFakeDiscAccess> access = Access({{"Drive A", 0}, {"Drive B", 0}});
    // Answers the drive choice with driveAnswer, wxID_OK unless a test changes it, so no dialog
    // waits for a user.
    CMainDialogHook hook;
    zuvo::P<slv::IDisc> disc = w.wizard->GetOpenedDisc(access.get());
    EXPECT_EQ(hook.listed, std::vector<std::string>({"Drive A", "Drive B"}));
    EXPECT_EQ(hook.selected, 0);
    ASSERT_FALSE(disc.isNull());
    // The fake drive keeps the disc it made, so equal pointers show that the disc came from the
    // first drive.
    EXPECT_EQ(disc.get(), access->drives[0]->disc.get());
    EXPECT_TRUE(hook.asked.empty());
}

TEST(OpenedDisc, EmptyDriveAsksUntilADiscIsThereOrCancel) {
    struct Case {
        int emptyLooks;
        std::vector<int> answers;
        bool disc;
        size_t messages;
    };
    // With 2 empty looks, looks 1 and 2 each bring a message answered with OK and look 3 finds the
    // disc: two messages. With -1 no look succeeds, so only Cancel ends the asking, and the
    // message it answers counts too.
    for (Case const& c : std::vector<Case>{{2, {wxID_OK, wxID_OK}, true, 2},
                                           {-1, {wxID_OK, wxID_OK, wxID_CANCEL}, false, 3},
                                           {-1, {wxID_CANCEL}, false, 1}}) {
        SCOPED_TRACE(c.messages);
        SMainWindow w;
        w.wizard->DoModal();
        zuvo::P<CFakeDiscAccess> access = Access({{"Drive A", c.emptyLooks}});
        CMainDialogHook hook;
        hook.answers.assign(c.answers.begin(), c.answers.end());
        zuvo::P<slv::IDisc> disc = w.wizard->GetOpenedDisc(access.get());
        EXPECT_EQ(!disc.isNull(), c.disc);
        ASSERT_EQ(hook.asked.size(), c.messages);
        for (wizardtest::SAsked const& asked : hook.asked) {
            EXPECT_EQ(asked.text, "Please insert a disc into drive /dev/sr0 (shown) and press OK.");
            EXPECT_EQ(asked.caption, "Information");
            // The mask limits the comparison to the buttons, the default button and the icon;
            // other style bits may differ.
            EXPECT_EQ(asked.style & (wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_MASK),
                      wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION);
            EXPECT_EQ(asked.parent, w.frame());
        }
    }
}

TEST(OpenedDisc, CancelAndNoDriveGiveNone) {
    {
        SMainWindow w;
        zuvo::P<CFakeDiscAccess> access = Access({{"Drive A", 0}});
        CMainDialogHook hook;
        hook.driveAnswer = wxID_CANCEL;
        EXPECT_TRUE(w.wizard->GetOpenedDisc(access.get()).isNull());
        // Cancel in the drive choice ends the call before any drive is asked for its disc.
        EXPECT_EQ(access->drives[0]->looks, 0);
        EXPECT_TRUE(hook.asked.empty());
    }
    SMainWindow w;
    zuvo::P<CFakeDiscAccess> access = Access({});
    CMainDialogHook hook;
    EXPECT_TRUE(w.wizard->GetOpenedDisc(access.get()).isNull());
    EXPECT_EQ(hook.driveDialogs, 1);
    EXPECT_TRUE(hook.listed.empty());
    // An empty combo box reports -1 (wxNOT_FOUND). The hook starts at -2, so -1 also shows that
    // the selection was really read.
    EXPECT_EQ(hook.selected, -1);
    EXPECT_TRUE(hook.asked.empty());
}

TEST(OpenedDisc, DialogShowsTheDiscPicture) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "drives");
    zuvo::P<CFakeDiscAccess> access = Access({{"Drive A", 0}});
    {
        // The dialog lives on the stack as a child of the frame, so its block must close before
        // the frame is deleted; a wxWindow deletes its remaining children.
        slv::CSelectDriveDialog dialog(access.get(), frame);
        auto* picture = wxDynamicCast(dialog.FindWindow(XRCID("DiscImageButton")), wxStaticBitmap);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->GetBitmap().IsOk());
        EXPECT_EQ(dialog.GetDrivesCombo()->GetSelection(), 0);
    }
    delete frame;
}
