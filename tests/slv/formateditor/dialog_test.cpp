// The paper formats dialog: the list, the preview, and add, copy, edit and
// delete, each read back from the user's saved file.
#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "EditorFixtures.h"
#include "graphics/view/View.h"
#include "slv/ValueTexts.h"
#include "slv/formateditor/FormatsDialog.h"

using namespace editortest;
using ::testing::ElementsAre;

namespace {

// "id:name" of each format of the user's file, read by Python's parser.
std::vector<std::string> SavedFormats() {
    // Reading the file through Python instead of the program's own loader keeps the check
    // independent of the code under test. The newline inside the quoted script is needed because a
    // Python for statement can't follow another statement on the same line. If the file is
    // missing, Python writes nothing to standard output and the result is an empty list.
    std::string const command = "python3 -c \"import xml.etree.ElementTree as E\nfor f in E.parse('" + UserFile() +
                                "').getroot().iter('format'): print(f.get('id') + ':' + (f.get('name') or ''))\"";
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            std::string line(buffer);
            while (!line.empty() && line.back() == '\n') line.pop_back();
            lines.push_back(line);
        }
        pclose(pipe);
    }
    return lines;
}

// Puts each test on a clean footing: the constructor removes the user's file and empties the
// formats manager, and the destructor empties the manager again so nothing leaks into the next
// test. Tests add formats first and then call Open, because the list is filled while the dialog
// opens.
struct SDialog {
    SDialog()
        : owner(nullptr),
          hook(nullptr) {
        std::remove(UserFile().c_str());
        ClearFormats();
    }
    ~SDialog() {
        // A test that never called Open leaves the pointer null. The dialog is closed here in the
        // destructor body, so its owner and the hook, both members, still exist at that moment.
        if (dialog) dialog->Destroy();
        ClearFormats();
    }
    // Overwrites the dialog pointer without closing the previous dialog, so a test that opens
    // twice must call Destroy on the first one itself. Without a current format Prepare receives
    // null, which selects the first row if there is one.
    void Open(slv::TargetType target = slv::TargetTypeJewelCase, slv::CDocumentFormat* current = nullptr) {
        dialog = new slv::CFormatsDialog(&owner, target, nullptr);
        dialog->Show();
        dialog->Prepare(current);
    }
    // The single jewel case front makes the format suit the target that Open uses by default, so
    // it shows up in the list. The returned pointer lets a test change the format after it was
    // added, as long as it does so before the list is filled.
    zuvo::P<slv::CDocumentFormat> Add(std::string const& id, std::string const& name, bool readOnly = false) {
        zuvo::P<slv::CDocumentFormat> f = Format(id, name, {Item(slv::ItemTypeJewelCaseFront, 10, 10)});
        f->SetReadonly(readOnly);
        slv::CFormatsManager::Get()->AddFormat(f.get());
        return f;
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        wxListCtrl* list = dialog->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(utf8(list->GetItemText(i)));
        return rows;
    }
    // Selects each row with this name, so with duplicates the caller can't tell which one the next
    // button acts on. Buttons and preview are refreshed by hand afterwards, so the tests don't
    // depend on the list sending a selection event.
    void Select(std::string const& name) {
        wxListCtrl* list = dialog->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (utf8(list->GetItemText(i)) == name) slv::SetItemSelected(i, list, true);
        dialog->UpdateControls();
        dialog->UpdateView();
    }
    // Runs the button's handler synchronously by sending the event straight to the dialog. The
    // button's enabled state is not consulted, so a test also reaches the refusals inside a
    // handler.
    void Click(char const* name) {
        wxCommandEvent event(wxEVT_BUTTON, XRCID(name));
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    wizardtest::CTestWizard owner;
    wizardtest::CDialogHook hook;
    slv::CFormatsDialog* dialog = nullptr;
};

TEST(FormatsDialog, TitleColumnsAndHiddenUpkeepButtons) {
    SDialog d;
    d.Open();
    EXPECT_EQ(utf8(d.dialog->GetTitle()), "Available paper formats [Jewel Case]");
    wxListItem column;
    // GetColumn fills in just the parts named in the mask; without these two bits the text would
    // stay unset.
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
    ASSERT_TRUE(d.dialog->GetList()->GetColumn(0, column));
    EXPECT_EQ(utf8(column.GetText()), "Name");
    EXPECT_EQ(d.dialog->GetList()->GetColumnWidth(0), 300);
    ASSERT_TRUE(d.dialog->GetList()->GetColumn(1, column));
    EXPECT_EQ(utf8(column.GetText()), "Paper size");
    EXPECT_EQ(d.dialog->GetList()->GetColumnWidth(1), 150);
    for (char const* name : {"ImportButton", "DefaultButton", "StandardButton"})
        EXPECT_FALSE(d.dialog->FindWindow(XRCID(name))->IsShown()) << name;
}

TEST(FormatsDialog, ListsSortedWithoutTemporaryOrLightScribe) {
    SDialog d;
    // The names differ in case on purpose: by character code "Banana" would come before "apple",
    // so the expected order shows that sorting ignores case.
    d.Add("x.1", "Banana");
    d.Add("x.2", "apple");
    zuvo::P<slv::CDocumentFormat> temporary = d.Add("x.3", "Temp");
    temporary->SetTemporary(true);
    zuvo::P<slv::CDocumentFormat> ls = d.Add("x.4", "Scribe");
    ls->SetMediaType(slv::MediaTypeLightScribe);
    Format("x.5", "Disc only", {Item(slv::ItemTypeDisc, 0, 0)});
    d.Open();
    EXPECT_THAT(d.Rows(), ElementsAre("apple", "Banana"));
    // With no current format the first row is selected.
    EXPECT_EQ(slv::GetListSelection(d.dialog->GetList()), 0);
    d.dialog->Destroy();
    // With this capability bit set on the owner, the LightScribe format joins the list with a
    // suffix after its name, while the temporary one stays hidden. The owner is asked again
    // because a new dialog is opened.
    d.owner.SetCaps(0x100000);
    d.Open();
    EXPECT_THAT(d.Rows(), ElementsAre("apple", "Banana", "Scribe (Print with LightScribe)"));
}

TEST(FormatsDialog, EmptyListHasNoPreview) {
    SDialog d;
    d.Open();
    EXPECT_EQ(d.dialog->GetList()->GetItemCount(), 0);
    // With no row there is no selection, and the three buttons that need one are disabled.
    EXPECT_FALSE(d.dialog->GetEditButton()->IsEnabled());
    EXPECT_FALSE(d.dialog->GetDeleteButton()->IsEnabled());
    EXPECT_FALSE(d.dialog->GetCopyButton()->IsEnabled());
    EXPECT_EQ(utf8(d.dialog->GetView()->GetStatusText()), "<No preview available>");
    EXPECT_EQ(d.dialog->GetView()->GetStatusTextPosition(), graphics::components::StatusTextCenter);
}

TEST(FormatsDialog, ReadOnlyFormatIsRefused) {
    SDialog d;
    d.Add("ro.1", "Built in", true);
    d.Open();
    // GetItem takes the row number and the wanted fields from the item passed in, so both are set
    // before the call. Image 1 is the mark of a write-protected format.
    wxListItem row;
    row.SetId(0);
    row.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(d.dialog->GetList()->GetItem(row));
    EXPECT_EQ(row.GetImage(), 1);
    EXPECT_TRUE(d.dialog->GetView()->GetShowHint());
    EXPECT_EQ(utf8(d.dialog->GetView()->GetHint()),
              "img[16x16_Readonly.png] Format is font[BOLD]write protected font[NORMAL]");
    EXPECT_EQ(utf8(d.dialog->GetView()->GetStatusText()), "Built in");
    // The band shows the whole hint.
    d.dialog->Layout();
    EXPECT_GE(d.dialog->GetView()->GetClientSize().x, d.dialog->GetView()->GetHintWidth());
    // No editor runner is set here, because the handler must refuse before it gets as far as
    // starting an editor. Both refusals are plain messages, and the format is still in the manager
    // at the end.
    d.Click("EditButton");
    d.Click("DeleteButton");
    ASSERT_EQ(d.hook.asked.size(), 2u);
    EXPECT_EQ(d.hook.asked[0].text, "This format is write protected. Please make a copy first and edit the duplicate.");
    EXPECT_EQ(d.hook.asked[1].text, "You can't delete this paperformat.");
    EXPECT_EQ(d.hook.asked[0].caption, "Error");
    EXPECT_EQ(d.hook.asked[1].caption, "Error");
    EXPECT_EQ(slv::CFormatsManager::Get()->GetCount(), 1);
}

TEST(FormatsDialog, AddCopyEditDeleteRewriteTheUserFile) {
    SDialog d;
    d.Add("ro.1", "Shipped", true);
    d.Open();
    std::vector<std::string> seen;
    // Takes the place of the editor wizard: it records what the dialog hands over, fills in the
    // format and returns true, as if the user had finished. The entries of seen follow the clicks,
    // so 0 is the add, 1 the copy and 2 the edit.
    d.dialog->SetEditorRunner([&seen](slv::CFormatEditorWizard&, bool insert, slv::CDocumentFormat* format) {
        seen.push_back((insert ? "new:" : "edit:") + utf8(format->GetId()) + "|" + utf8(format->GetName()) + "|" +
                       utf8(format->GetVendor()) + "|" + utf8(format->GetPrinterName()));
        // New and copied formats arrive without an id and draw the next free one, here tester.1
        // and then tester.2. An edited format already has an id and keeps it.
        if (format->GetId().empty()) format->SetId(slv::CFormatsManager::Get()->GetNextId());
        format->SetName(insert ? "Made" : "Edited");
        zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
        if (sheet->GetItemCount() == 0) sheet->Add(Item(slv::ItemTypeJewelCaseFront, 5, 5).get());
        return true;
    });
    d.Click("AddButton");
    // The write-protected "Shipped" is in the list but must not be written to the user's file.
    EXPECT_THAT(SavedFormats(), ElementsAre("tester.1:Made"));
    EXPECT_THAT(d.Rows(), ElementsAre("Made", "Shipped"));
    EXPECT_EQ(utf8(d.dialog->GetList()->GetItemText(slv::GetListSelection(d.dialog->GetList()))), "Made");
    // The preview follows the selection of the refill.
    EXPECT_EQ(utf8(d.dialog->GetView()->GetStatusText()), "Made");

    zuvo::P<slv::CDocumentFormat> shipped = slv::CFormatsManager::Get()->FindFormat("ro.1");
    // The source gets a vendor and a printer name so that the copy has something to lose:
    // "new:|||" then proves that id, name, vendor and printer name were all emptied. Refilling the
    // list with this format also selects it for the copy.
    shipped->SetVendor("Maker");
    shipped->SetPrinterName("Printer X");
    d.dialog->FillFormatsListCtrl(shipped.get());
    d.Click("CopyButton");
    EXPECT_EQ(seen.at(1), "new:|||");
    EXPECT_THAT(SavedFormats(), ElementsAre("tester.1:Made", "tester.2:Made"));

    d.Select("Made");
    d.Click("EditButton");
    // Two rows are called "Made" at this point, so the edited format may be tester.1 or tester.2.
    // The ten characters compared, "edit:" and "teste", fit either.
    EXPECT_EQ(seen.at(2).substr(0, 10), "edit:teste");
    EXPECT_THAT(SavedFormats(), ::testing::Contains(::testing::HasSubstr(":Edited")));

    d.Select("Edited");
    // Answering No must leave both formats in the file; the same click answered with Yes then
    // removes one. Afterwards no row is selected, so the edit button is disabled.
    d.hook.answers = {wxID_NO};
    d.Click("DeleteButton");
    EXPECT_EQ(SavedFormats().size(), 2u);
    ASSERT_FALSE(d.hook.asked.empty());
    EXPECT_EQ(d.hook.asked.back().text, "Really delete selected format?");
    EXPECT_EQ(d.hook.asked.back().caption, "Delete");
    EXPECT_EQ(d.hook.asked.back().style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
    d.hook.answers = {wxID_YES};
    d.Click("DeleteButton");
    EXPECT_EQ(SavedFormats().size(), 1u);
    EXPECT_EQ(slv::GetListSelection(d.dialog->GetList()), -1);
    EXPECT_FALSE(d.dialog->GetEditButton()->IsEnabled());
}

TEST(FormatsDialog, QuitEditorChangesNothing) {
    SDialog d;
    zuvo::P<slv::CDocumentFormat> f = d.Add("x.1", "Kept");
    d.Open();
    // The runner changes the format it is given and then reports that the user quit. The original
    // keeps its name, so the dialog must hand out a copy for editing, and a count of 1 shows that
    // neither the add nor the copy was registered.
    d.dialog->SetEditorRunner([](slv::CFormatEditorWizard&, bool, slv::CDocumentFormat* format) {
        format->SetName("Changed");
        return false;
    });
    d.Click("EditButton");
    d.Click("AddButton");
    d.Click("CopyButton");
    EXPECT_EQ(utf8(f->GetName()), "Kept");
    EXPECT_EQ(slv::CFormatsManager::Get()->GetCount(), 1);
}

TEST(FormatsDialog, FailingSaveIsShownAndTheListStaysUsable) {
    SDialog d;
    d.Add("x.1", "First");
    d.Open();
    // Makes each save fail without touching the disk. The new format still has to appear in the
    // list and a row must stay selected, so the user can carry on after the message.
    slv::CFormatsManager::Get()->SetFileWriter([](int, std::string const&) { return false; });
    d.dialog->SetEditorRunner([](slv::CFormatEditorWizard&, bool, slv::CDocumentFormat* format) {
        format->SetId("x.2");
        format->SetName("Second");
        format->GetSheet(0)->Add(Item(slv::ItemTypeJewelCaseFront, 5, 5).get());
        return true;
    });
    d.Click("AddButton");
    ASSERT_EQ(d.hook.asked.size(), 1u);
    EXPECT_EQ(d.hook.asked[0].caption, "Error");
    EXPECT_THAT(d.hook.asked[0].text, ::testing::StartsWith("An error occurred:\n\n"));
    EXPECT_THAT(d.Rows(), ElementsAre("First", "Second"));
    EXPECT_TRUE(d.dialog->GetEditButton()->IsEnabled());
}

TEST(FormatsDialog, CurrentFormatIsSelectedTemporaryNot) {
    SDialog d;
    d.Add("x.1", "One");
    zuvo::P<slv::CDocumentFormat> two = d.Add("x.2", "Two");
    d.Open(slv::TargetTypeJewelCase, two.get());
    EXPECT_EQ(utf8(d.dialog->GetList()->GetItemText(slv::GetListSelection(d.dialog->GetList()))), "Two");
    d.dialog->Destroy();
    // This format is handed to Open but never added to the manager, and it is temporary. The
    // selection must then be empty, unlike with a null current format, where the first row is
    // chosen.
    zuvo::P<slv::CDocumentFormat> temporary = Format("t.1", "Temp", {Item(slv::ItemTypeJewelCaseFront, 0, 0)});
    temporary->SetTemporary(true);
    d.Open(slv::TargetTypeJewelCase, temporary.get());
    EXPECT_EQ(slv::GetListSelection(d.dialog->GetList()), -1);
}

TEST(FormatsDialog, HelpShowsTheEditorTopic) {
    wizardtest::Log log;
    SDialog d;
    d.Open();
    // A second owner is needed because the one in the fixture has no log to record the help
    // request. The log is declared first and so outlives this owner, and the dialog is destroyed
    // before the owner goes out of scope.
    wizardtest::CTestWizard owner(&log);
    slv::CFormatsDialog* dialog = new slv::CFormatsDialog(&owner, slv::TargetTypeJewelCase, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, XRCID("HelpButton"));
    dialog->GetEventHandler()->ProcessEvent(event);
    dialog->Destroy();
    EXPECT_THAT(log, ::testing::Contains("wizard.help:slv_format_editor"));
}

} // namespace
