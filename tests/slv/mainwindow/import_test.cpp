// "Import from CD/DVD" in the main window on a machine without an optical
// drive: the real drive choice says why its list is empty, OK with nothing
// to import says so and keeps it, a typed folder is read as a volume's top
// folder is (or refused with the reason), and the question before the rows
// are discarded comes only once something will be imported.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "MainWindowFixtures.h"
#include "cdaccess/Volume.h"
#include "cdaccess/fake_platform.h"
#include "slv/Content.h"
#include "slv/content/ContentGridTable.h"
#include "slv/content/ContentPanel.h"
#include "slv/skin/SkinFixture.h"
#include "support/x11_windows.h"

using namespace mainwindowtest;

namespace {

// Shows the drive choice for real and runs the driver once it is up; message
// boxes are noted and answered.
class CImportHook : public wxModalDialogHook {
public:
    CImportHook() { Register(); }
    ~CImportHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (auto* drives = dynamic_cast<slv::CSelectDriveDialog*>(dialog)) {
            log.push_back("drive choice");
            if (driver) {
                std::function<void(slv::CSelectDriveDialog*)> run = driver;
                wxTheApp->CallAfter([run, drives] { run(drives); });
            }
            return wxID_NONE;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            log.push_back("message: " + utf8(message->GetMessage()));
            if (answers.empty()) return wxID_OK;
            int const answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> log;
    std::deque<int> answers;
    std::function<void(slv::CSelectDriveDialog*)> driver;
};

// A click on the dialog's button.
void Press(wxDialog* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void ClickImport(slv::CContentPanel* page) {
    wxWindow* button = page->FindWindow(XRCID("ImportButton"));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, XRCID("ImportButton"));
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// The rows as "file name|size", in the grid's order.
std::vector<std::string> RowsInOrder(slv::CContentPanel* page) {
    std::vector<std::string> rows;
    wxGrid* grid = page->GetGrid();
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        rows.push_back(utf8(grid->GetCellValue(row, 0)) + "|" + utf8(grid->GetCellValue(row, 1)));
    return rows;
}

// The rows as "file name|size", sorted.
std::vector<std::string> Rows(slv::CContentPanel* page) {
    std::vector<std::string> rows = RowsInOrder(page);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The main window on its content page, the page holding one row of the
// user's.
struct SImportWindow {
    SImportWindow() {
        zuvo::P<slv::CContent> content = w.wizard->GetProject()->GetContent();
        content->SetTitle("Mine");
        zuvo::P<slv::CContentItem> item = zuvo::newObj<slv::CContentItem>();
        item->SetTitle("typed by hand");
        content->AddItem(item.get());
        Design(w.wizard->GetProject(), {slv::TargetTypeJewelCase});
        w.wizard->UpdateWizardPages();
        EXPECT_TRUE(w.wizard->DoModal());
        page = w.wizard->GetContentPage();
        EXPECT_EQ(w.wizard->GetPageInfo(1)->page, page);
        EXPECT_TRUE(w.wizard->SetCurrentPage(1, false));
    }

    // Machine without drives or removable volumes.
    cdtest::CScratchPlatform platform;
    SMainWindow w;
    slv::CContentPanel* page = nullptr;
};

// A folder of two files and a sub-folder (with a file of its own).
std::string MusicFolder(cdtest::CScratchPlatform& platform) {
    std::string const folder = platform.root() + "/home/Party Mix";
    cdtest::CScratchPlatform::writeFile(folder + "/notes.txt", std::string(1234, 'n'));
    cdtest::CScratchPlatform::writeFile(folder + "/cover.png", std::string(5000, 'c'));
    cdtest::CScratchPlatform::writeFile(folder + "/Extras/deep.txt", "d");
    return folder;
}

} // namespace

TEST(ImportFromDisc, WithoutDrivesTheDialogSaysWhyAndReadsATypedFolder) {
    skintest::CPointerLock lock;
    SImportWindow s;
    std::string const folder = MusicFolder(s.platform);
    std::filesystem::create_directories(s.platform.root() + "/home/empty");
    CImportHook hook;
    std::string note;
    unsigned listed = 99;
    std::vector<bool> keptOpen;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        if (!skintest::Until([dialog] { return x11test::IsOnScreen(dialog->GetHandle()); })) {
            ADD_FAILURE() << "the drive choice did not come on screen";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        // The note is wrapped at its width.
        wxString text = dialog->GetNote()->GetLabel();
        text.Replace("\n", " ");
        note = utf8(text);
        listed = dialog->GetDrivesCombo()->GetCount();
        skintest::Screenshot(skintest::XWindowOf(dialog), "select-drive-without-drives");
        for (std::string const& typed : {std::string(), folder + "/missing", folder + "/missing\nAll is well.",
                                        folder + "/notes.txt",
                                        s.platform.root() + "/home/empty", std::string("Party Mix")}) {
            dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(typed));
            Press(dialog, wxID_OK);
            keptOpen.push_back(dialog->IsModal());
        }
        // Trailing blanks and slashes are no part of the folder.
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(folder + "/ "));
        Press(dialog, wxID_OK);
    };
    hook.answers = {wxID_OK, wxID_OK, wxID_OK, wxID_OK, wxID_OK, wxID_OK, wxID_YES};
    ClickImport(s.page);

    EXPECT_EQ(listed, 0u);
    EXPECT_NE(note.find("No CD or DVD drive"), std::string::npos) << note;
    EXPECT_NE(note.find("type its path"), std::string::npos) << note;
    EXPECT_EQ(keptOpen, std::vector<bool>(6, true));
    std::string const discard = "message: If you continue your inputs will be discarded. Continue?";
    EXPECT_EQ(hook.log,
              (std::vector<std::string>{
                  "drive choice",
                  "message: There is nothing to import: no drive or volume was found, and no folder was typed.\n"
                  "Type the path of the folder whose files you want to import.",
                  "message: There is no folder \"" + folder + "/missing\".",
                  // A line break typed (or pasted) is written out.
                  "message: There is no folder \"" + folder + "/missing\\nAll is well.\".",
                  "message: \"" + folder + "/notes.txt\" is a file, not a folder.\n"
                  "Type the folder that holds the files you want to import.",
                  "message: The folder \"" + s.platform.root() + "/home/empty\" is empty: there is nothing to import.",
                  "message: \"Party Mix\" is no drive of the list and no folder.\n"
                  "Type the whole path of a folder, beginning with \"/\".",
                  discard}));

    // The top folder as a data disc: its files and sub-folders, named after it.
    EXPECT_EQ(slv::ContentTypeData, s.page->GetSelectedContentType());
    EXPECT_EQ("Party Mix", utf8(XRCCTRL(*s.page, "TitleTextCtrl", wxTextCtrl)->GetValue()));
    EXPECT_EQ(Rows(s.page), (std::vector<std::string>{"Extras|", "cover.png|5 KB", "notes.txt|2 KB"}));
    EXPECT_TRUE(s.page->GetModifiedFlag());
}

// Cancel, or a folder refused, replaces nothing and asks nothing.
TEST(ImportFromDisc, NothingChosenAsksNothingAndKeepsTheRows) {
    SImportWindow s;
    CImportHook hook;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        Press(dialog, wxID_OK);
        Press(dialog, wxID_CANCEL);
    };
    ClickImport(s.page);
    ASSERT_EQ(hook.log.size(), 2u);
    EXPECT_EQ(hook.log[0], "drive choice");
    EXPECT_EQ(hook.log[1].find("message: There is nothing to import"), 0u) << hook.log[1];
    EXPECT_EQ(Rows(s.page), std::vector<std::string>{"typed by hand|"});
    EXPECT_FALSE(s.page->GetModifiedFlag());

    // No to the question keeps the rows too.
    std::string const folder = MusicFolder(s.platform);
    hook.log.clear();
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(folder));
        Press(dialog, wxID_OK);
    };
    hook.answers = {wxID_NO};
    ClickImport(s.page);
    EXPECT_EQ(hook.log, (std::vector<std::string>{
                            "drive choice", "message: If you continue your inputs will be discarded. Continue?"}));
    EXPECT_EQ(Rows(s.page), std::vector<std::string>{"typed by hand|"});
    EXPECT_EQ("Mine", utf8(XRCCTRL(*s.page, "TitleTextCtrl", wxTextCtrl)->GetValue()));
}

// By keyboard alone: the keyboard starts in the box, Return with nothing
// typed is refused, a typed folder and Return import it.
TEST(ImportFromDisc, ATypedFolderAndReturnImportIt) {
    skintest::CPointerLock lock;
    SImportWindow s;
    std::string const folder = MusicFolder(s.platform);
    CImportHook hook;
    bool typed = false;
    bool keptOpen = false;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        std::string const id = std::to_string(skintest::XWindowOf(dialog));
        if (!skintest::Until([dialog] { return x11test::IsOnScreen(dialog->GetHandle()); }) ||
            !skintest::FocusWindow(id)) {
            ADD_FAILURE() << "the drive choice did not get the keyboard";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        wxComboBox* box = dialog->GetDrivesCombo();
        if (!skintest::Until([box] { return box->HasFocus() || wxWindow::FindFocus() == box; })) {
            ADD_FAILURE() << "the keyboard is not in the box";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        // Return with nothing typed says so and keeps the dialog.
        skintest::runTool({"xdotool", "key", "Return"});
        if (!skintest::Until([&hook] { return hook.log.size() == 2; })) {
            ADD_FAILURE() << "Return with nothing typed said nothing";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        keptOpen = dialog->IsModal();
        skintest::runTool({"xdotool", "type", "--delay", "5", folder});
        typed = skintest::Until([box, &folder] { return utf8(box->GetValue()) == folder; });
        if (!typed) {
            ADD_FAILURE() << "typed: " << utf8(box->GetValue());
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        skintest::runTool({"xdotool", "key", "Return"});
    };
    hook.answers = {wxID_OK, wxID_YES};
    ClickImport(s.page);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(hook.log.size(), 3u);
    EXPECT_EQ(hook.log[1].find("message: There is nothing to import"), 0u) << hook.log[1];
    EXPECT_EQ(hook.log[2], "message: If you continue your inputs will be discarded. Continue?");
    EXPECT_EQ(Rows(s.page), (std::vector<std::string>{"Extras|", "cover.png|5 KB", "notes.txt|2 KB"}));
}

// A mounted USB stick is offered in the list and read like a data disc.
TEST(ImportFromDisc, AMountedUSBStickIsOfferedAndRead) {
    SImportWindow s;
    std::string const stick = MusicFolder(s.platform);
    s.platform.addBlock("sdb", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host4/target4:0:0/4:0:0:0", "1");
    // The mount table escapes its blanks.
    wxString escaped = wxString::FromUTF8(stick);
    escaped.Replace(" ", "\\040");
    s.platform.addMount(s.platform.node("sdb"), utf8(escaped), "vfat");
    CImportHook hook;
    std::vector<std::string> listed;
    std::string note;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        wxComboBox* box = dialog->GetDrivesCombo();
        for (unsigned i = 0; i < box->GetCount(); ++i) listed.push_back(utf8(box->GetString(i)));
        // The note is wrapped at its width.
        wxString text = dialog->GetNote()->GetLabel();
        text.Replace("\n", " ");
        note = utf8(text);
        Press(dialog, wxID_OK);
    };
    hook.answers = {wxID_YES};
    ClickImport(s.page);
    EXPECT_EQ(listed, std::vector<std::string>{"Volume Party Mix (" + stick + ")"});
    EXPECT_EQ(note, "Choose a drive, or type the folder whose files you want to import.");
    EXPECT_EQ(hook.log, (std::vector<std::string>{
                            "drive choice", "message: If you continue your inputs will be discarded. Continue?"}));
    EXPECT_EQ("Party Mix", utf8(XRCCTRL(*s.page, "TitleTextCtrl", wxTextCtrl)->GetValue()));
    EXPECT_EQ(Rows(s.page), (std::vector<std::string>{"Extras|", "cover.png|5 KB", "notes.txt|2 KB"}));
}

// A typed folder's files come in name order, as a file manager shows them
// and a disc lists them, whatever order the file system keeps: numbers by
// their value, letters without regard to case.
TEST(ImportFromDisc, ATypedFolderComesInNameOrder) {
    SImportWindow s;
    std::string const folder = s.platform.root() + "/home/Numbered";
    std::vector<std::string> ordered;
    for (int number : {1396, 2352, 3621, 4410, 5077, 6210, 7001, 8888, 9123}) {
        char name[16];
        std::snprintf(name, sizeof name, "%05d.jpg", number);
        ordered.push_back(name);
    }
    for (int part = 1; part <= 12; ++part)
        ordered.push_back((part % 2 == 0 ? "part " : "Part ") + std::to_string(part) + ".txt");
    std::vector<std::string> made = ordered;
    std::shuffle(made.begin(), made.end(), std::mt19937(153));
    for (std::string const& name : made) cdtest::CScratchPlatform::writeFile(folder + "/" + name, "");
    std::vector<std::string> kept;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) kept.push_back(entry.path().filename());
    ASSERT_NE(kept, ordered) << "the file system keeps the names sorted: nothing to show";

    CImportHook hook;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(folder));
        Press(dialog, wxID_OK);
    };
    hook.answers = {wxID_YES};
    ClickImport(s.page);
    std::vector<std::string> expected;
    for (std::string const& name : ordered) expected.push_back(name + "|0 KB");
    EXPECT_EQ(RowsInOrder(s.page), expected);
}

// A new import shows its rows from the first, wherever the grid had been
// scrolled to, with the first cell current.
TEST(ImportFromDisc, ANewImportStartsAtTheFirstRow) {
    SImportWindow s;
    std::string const folder = s.platform.root() + "/home/Many";
    ASSERT_TRUE(cdtest::CScratchPlatform::writeEmptyFiles(folder, 300));
    CImportHook hook;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(folder));
        Press(dialog, wxID_OK);
    };
    wxGrid* grid = s.page->GetGrid();
    for (int import = 0; import < 2; ++import) {
        hook.answers = {wxID_YES};
        ClickImport(s.page);
        ASSERT_EQ(grid->GetNumberRows(), 300);
        EXPECT_EQ(grid->GetGridCursorRow(), 0) << import;
        int x = -1, y = -1;
        grid->GetViewStart(&x, &y);
        EXPECT_EQ(x, 0) << import;
        EXPECT_EQ(y, 0) << import;
        // Down at the last row for the next import.
        grid->GoToCell(299, 1);
        grid->GetViewStart(&x, &y);
        ASSERT_GT(y, 0);
    }
    std::filesystem::remove_all(folder);
}

// A folder of far more entries than a disc lists (a mail or cache folder
// typed by mistake) is refused at once, before anything is read, and the
// dialog stays for another folder. (Suites of their own, run beside the
// others: each makes a large folder.)
TEST(ImportFromDiscTooLarge, AFolderOfMoreEntriesThanADiscListsIsRefusedAtOnce) {
    SImportWindow s;
    std::string const many = s.platform.root() + "/home/Mail";
    ASSERT_TRUE(cdtest::CScratchPlatform::writeEmptyFiles(many, 200000));
    CImportHook hook;
    bool keptOpen = false;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(many));
        Press(dialog, wxID_OK);
        keptOpen = dialog->IsModal();
        Press(dialog, wxID_CANCEL);
    };
    ClickImport(s.page);
    std::string const limit = std::to_string(cdaccess::MaxFolderEntries);
    EXPECT_EQ(hook.log, (std::vector<std::string>{
                            "drive choice",
                            "message: The folder \"" + many + "\" holds more than " + limit +
                                " files and folders; a disc's list holds at most " + limit +
                                ".\nType a folder that holds fewer, such as one of its sub-folders."}));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(Rows(s.page), std::vector<std::string>{"typed by hand|"});
    EXPECT_FALSE(s.page->GetModifiedFlag());
    std::filesystem::remove_all(many);
}

// The largest real data disc, 20,000 files, comes in whole.
TEST(ImportFromDiscLargest, ADataDiscOf20000FilesComesInWhole) {
    SImportWindow s;
    std::string const disc = s.platform.root() + "/home/Disc";
    ASSERT_TRUE(cdtest::CScratchPlatform::writeEmptyFiles(disc, 20000));
    CImportHook hook;
    hook.driver = [&](slv::CSelectDriveDialog* dialog) {
        dialog->GetDrivesCombo()->ChangeValue(wxString::FromUTF8(disc));
        Press(dialog, wxID_OK);
    };
    hook.answers = {wxID_YES};
    ClickImport(s.page);
    EXPECT_EQ(hook.log, (std::vector<std::string>{
                            "drive choice", "message: If you continue your inputs will be discarded. Continue?"}));
    wxGrid* grid = s.page->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 20000);
    EXPECT_EQ("0000000|0 KB", utf8(grid->GetCellValue(0, 0)) + "|" + utf8(grid->GetCellValue(0, 1)));
    EXPECT_EQ("0019999|0 KB", utf8(grid->GetCellValue(19999, 0)) + "|" + utf8(grid->GetCellValue(19999, 1)));
    std::filesystem::remove_all(disc);
}
