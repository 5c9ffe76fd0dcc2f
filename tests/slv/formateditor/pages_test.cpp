// The sheet and items pages of the format editor: what they offer, what they
// refuse and what they write into the format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/spinctrl.h>

#include "EditorFixtures.h"
#include "slv/skin/SkinFixture.h"

using namespace editortest;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> Entries(wxComboBox* box) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i) entries.push_back(utf8(box->GetString(i)));
    return entries;
}

// Reduces the recorded messages to their texts, in the order they were shown, so a test can
// compare number, order and wording at once.
std::vector<std::string> Texts(wizardtest::CDialogHook const& hook) {
    std::vector<std::string> texts;
    for (auto const& asked : hook.asked) texts.push_back(asked.text);
    return texts;
}

TEST(SheetPage, MediaOfferedByTarget) {
    {
        SEditor e(slv::TargetTypeDisc);
        EXPECT_THAT(Entries(Ctrl<wxComboBox>(e.Sheet(), "MediaTypeComboBox")),
                    ElementsAre("Sheet of paper", "Label/Insert", "CD/DVD/Blu-ray disc"));
    }
    // For the case targets the disc medium is not offered; it is the third entry and appears for
    // the disc target above.
    for (slv::TargetType target : {slv::TargetTypeDVDCase, slv::TargetTypeJewelCase, slv::TargetTypeSlimCase}) {
        SEditor e(target);
        EXPECT_THAT(Entries(Ctrl<wxComboBox>(e.Sheet(), "MediaTypeComboBox")),
                    ElementsAre("Sheet of paper", "Label/Insert"));
    }
}

TEST(SheetPage, DiscMediaForcesOneSheet) {
    SEditor e(slv::TargetTypeDisc);
    zuvo::P<slv::CDocumentFormat> format = Format("", "Disc");
    // The format starts with two sheets so that choosing the disc medium has something to change.
    format->SetSheetCount(2);
    e.Start(format.get());
    auto* two = Ctrl<wxRadioButton>(e.Sheet(), "TwoPagesRadioButton");
    auto* one = Ctrl<wxRadioButton>(e.Sheet(), "OnePageRadioButton");
    EXPECT_TRUE(two->GetValue());
    auto* media = Ctrl<wxComboBox>(e.Sheet(), "MediaTypeComboBox");
    // Setting the selection from code sends no event, so the handler is called by hand afterwards.
    // The media type doubles as the position in the list, which works as long as the entries keep
    // the order of the enumeration.
    media->SetSelection(slv::MediaTypeDisc);
    wxCommandEvent pick(wxEVT_COMBOBOX, media->GetId());
    e.Sheet()->OnMediaFormatComboBoxChange(pick);
    EXPECT_TRUE(one->GetValue());
    EXPECT_FALSE(two->IsEnabled());
    // Returning to paper makes the choice of two sheets available again but doesn't restore it:
    // the format stays at one sheet until the user picks two.
    media->SetSelection(slv::MediaTypePaper);
    e.Sheet()->OnMediaFormatComboBoxChange(pick);
    EXPECT_TRUE(two->IsEnabled());
    EXPECT_FALSE(two->GetValue());
}

TEST(SheetPage, PaperListAndA4) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("", "Paper");
    e.Start(format.get());
    auto* paper = Ctrl<wxComboBox>(e.Sheet(), "PaperFormatComboBox");
    ASSERT_GT(paper->GetCount(), 2u);
    EXPECT_EQ(utf8(paper->GetString(0)), "<Custom>");
    // Translates a paper id into a position in the list. Position 0 is the custom entry, so a
    // paper that was found must be above 0.
    int const a4 = e.Sheet()->GetPaperEntry(wxPAPER_A4);
    ASSERT_GT(a4, 0);
    std::string const text = utf8(paper->GetString(static_cast<unsigned>(a4)));
    EXPECT_THAT(text, ::testing::EndsWith(" (210mm x 297mm)"));
    auto* width = Ctrl<wxTextCtrl>(e.Sheet(), "PaperWidthTextCtrl");
    auto* height = Ctrl<wxTextCtrl>(e.Sheet(), "PaperHeightTextCtrl");
    EXPECT_TRUE(width->IsEnabled());
    // A differing width is typed first, so that the 210.00 seen later must come from choosing A4.
    // A known paper also locks both fields.
    width->SetValue("100");
    paper->SetSelection(a4);
    wxCommandEvent pick(wxEVT_COMBOBOX, paper->GetId());
    e.Sheet()->OnPaperFormatComboBoxChange(pick);
    EXPECT_EQ(utf8(width->GetValue()), "210.00");
    EXPECT_EQ(utf8(height->GetValue()), "297.00");
    EXPECT_FALSE(width->IsEnabled());
    EXPECT_FALSE(height->IsEnabled());
    // The view format takes over the size as soon as the paper is chosen, before the page is left.
    EXPECT_DOUBLE_EQ(e.editor->GetViewFormat()->GetSheet(0)->GetWidth(), 210);
    // The custom entry unlocks the fields and keeps the size of the paper chosen before as a
    // starting point.
    paper->SetSelection(0);
    e.Sheet()->OnPaperFormatComboBoxChange(pick);
    EXPECT_TRUE(width->IsEnabled());
    EXPECT_EQ(utf8(width->GetValue()), "210.00");
}

TEST(SheetPage, UnknownPaperIdIsEditedAsCustom) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("", "Odd");
    // The database lists every id; without its entry A4 is unknown here.
    auto* paper = Ctrl<wxComboBox>(e.Sheet(), "PaperFormatComboBox");
    // The entry has to go before Start, because the page looks up the format's paper id when it
    // loads the format. Finding none, it falls back to the custom entry at position 0.
    paper->Delete(static_cast<unsigned>(e.Sheet()->GetPaperEntry(wxPAPER_A4)));
    format->GetSheet(0)->SetPaperFormat(wxPAPER_A4);
    e.Start(format.get());
    EXPECT_EQ(Ctrl<wxComboBox>(e.Sheet(), "PaperFormatComboBox")->GetSelection(), 0);
}

TEST(SheetPage, LightScribeMediaIsKeptOnWrite) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "LS");
    format->SetMediaType(slv::MediaTypeLightScribe);
    e.Start(format.get(), false);
    // LightScribe has no entry in this list, so nothing is selected. Writing the page must not
    // take the missing selection for a media type; the format keeps the one it had.
    EXPECT_EQ(Ctrl<wxComboBox>(e.Sheet(), "MediaTypeComboBox")->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(Ctrl<wxRadioButton>(e.Sheet(), "TwoPagesRadioButton")->IsEnabled());
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    EXPECT_EQ(format->GetMediaType(), slv::MediaTypeLightScribe);
}

TEST(SheetPage, SizeChecks) {
    struct {
        char const* width;
        char const* height;
        // Both limits are inclusive: 50 and 999 pass for either side, 49.9 and 999.1 don't. Text
        // that isn't a number and an empty field are refused with the same message.
        bool ok;
    } const cases[] = {{"50", "999", true}, {"49.9", "297", false}, {"210", "999.1", false},
                       {"999", "50", true}, {"abc", "297", false},  {"210", "", false}};
    for (auto const& c : cases) {
        SEditor e;
        zuvo::P<slv::CDocumentFormat> format = Format("", "Sized");
        e.Start(format.get());
        Ctrl<wxTextCtrl>(e.Sheet(), "PaperWidthTextCtrl")->SetValue(c.width);
        Ctrl<wxTextCtrl>(e.Sheet(), "PaperHeightTextCtrl")->SetValue(c.height);
        EXPECT_EQ(e.editor->SetCurrentPage(1), c.ok) << c.width << " x " << c.height;
        if (c.ok) {
            EXPECT_TRUE(e.hook.asked.empty());
        } else {
            EXPECT_THAT(Texts(e.hook), ElementsAre("The sheet size is not valid.")) << c.width;
            EXPECT_EQ(e.editor->GetCurrentPage(), 0);
        }
    }
}

// Both faults are reported one after the other, the name first, and the focus ends up at the paper
// list, which belongs to the second one. A width of 20 is below the lower limit of 50.
TEST(SheetPage, EmptyNameAndSmallSheetGiveBothMessages) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("", "");
    e.Start(format.get());
    Ctrl<wxTextCtrl>(e.Sheet(), "PaperWidthTextCtrl")->SetValue("20");
    EXPECT_FALSE(e.editor->SetCurrentPage(1));
    EXPECT_THAT(Texts(e.hook), ElementsAre("Please enter the name of the format before you continue.",
                                           "The sheet size is not valid."));
    wxWindow* paper = Ctrl<wxComboBox>(e.Sheet(), "PaperFormatComboBox");
    // The focus may be on the list itself or on a text field inside it. It can also be null for a
    // moment while it moves, so that is checked first.
    auto onPaper = [paper] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr && (focus == paper || focus->GetParent() == paper);
    };
    EXPECT_TRUE(skintest::Until(onPaper));
    for (auto const& asked : e.hook.asked) {
        EXPECT_EQ(asked.caption, "Information");
        EXPECT_EQ(asked.style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    }
    // Going back never asks.
    e.hook.asked.clear();
    EXPECT_TRUE(e.Sheet()->PageLeaveOk(nullptr, 1, 0));
    // Staying on the same page counts as not moving forward, so nothing is checked here either,
    // although both faults are still present.
    EXPECT_TRUE(e.Sheet()->PageLeaveOk(nullptr, 0, 0));
    EXPECT_TRUE(e.hook.asked.empty());
}

TEST(SheetPage, NewFormatGetsAnIdEditedKeepsItsOwn) {
    // The next id depends on the formats already known; with an empty manager the first one is
    // tester.1.
    ClearFormats();
    {
        SEditor e;
        zuvo::P<slv::CDocumentFormat> format = Format("", "Fresh");
        e.Start(format.get());
        ASSERT_TRUE(e.editor->SetCurrentPage(1));
        EXPECT_EQ(utf8(format->GetId()), "tester.1");
    }
    {
        SEditor e;
        zuvo::P<slv::CDocumentFormat> format = Format("Vendor.Kept", "Old");
        e.Start(format.get(), false);
        // The spaces around the name are deliberate: they must be stored as typed, and renaming
        // must not alter the id.
        Ctrl<wxTextCtrl>(e.Sheet(), "NameTextCtrl2")->SetValue(" Renamed ");
        ASSERT_TRUE(e.editor->SetCurrentPage(1));
        EXPECT_EQ(utf8(format->GetId()), "Vendor.Kept");
        EXPECT_EQ(utf8(format->GetName()), " Renamed ");
    }
}

TEST(ItemsPage, CountsOfferedTypesAndDiscOnDiscMedia) {
    SEditor e(slv::TargetTypeDisc);
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Disc", {Item(slv::ItemTypeDisc, 10, 10)});
    format->SetMediaType(slv::MediaTypeDisc);
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    slv::CFormatEditorItemsPanel* items = e.Items();
    // Walks through all seven item types, including those that the current target hides.
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(items->GetCount(t)->GetMin(), 1);
        EXPECT_EQ(items->GetCount(t)->GetMax(), 4);
    }
    EXPECT_TRUE(items->GetCheckBox(slv::ItemTypeDisc)->IsShown());
    EXPECT_FALSE(items->GetCheckBox(slv::ItemTypeSlimCase)->IsShown());
    // A disc as the medium holds exactly one disc label, so refreshing the controls sets the 3
    // back to 1 and locks the field.
    items->GetCount(slv::ItemTypeDisc)->SetValue(3);
    items->UpdateControls();
    EXPECT_EQ(items->GetCount(slv::ItemTypeDisc)->GetValue(), 1);
    EXPECT_FALSE(items->GetCount(slv::ItemTypeDisc)->IsEnabled());
}

TEST(ItemsPage, ItemsStandInTypeOrderAndKeepTheirMeasures) {
    SEditor e(slv::TargetTypeSlimCase);
    zuvo::P<slv::CSheetItemFormat> disc = Item(slv::ItemTypeDisc, 33, 44);
    // The disc comes first in the format but after the slim case in type order, so writing the
    // page has to rearrange the sheet.
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Order", {disc, Item(slv::ItemTypeSlimCase, 5, 6)});
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    e.Items()->GetCount(slv::ItemTypeDisc)->SetValue(2);
    ASSERT_TRUE(e.editor->NextPage());
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    ASSERT_EQ(sheet->GetItemCount(), 3);
    EXPECT_EQ(sheet->GetItem(0)->GetType(), slv::ItemTypeSlimCase);
    // Comparing pointers shows that the existing disc was reused and not rebuilt, which is how it
    // keeps its 33 mm from the left. The second disc, added by raising the count, is new: it
    // starts at the left edge with the default inner diameter of 41.
    EXPECT_EQ(sheet->GetItem(1).get(), disc.get());
    EXPECT_DOUBLE_EQ(sheet->GetItem(1)->GetLeftDistance(), 33);
    EXPECT_EQ(sheet->GetItem(2)->GetType(), slv::ItemTypeDisc);
    EXPECT_DOUBLE_EQ(sheet->GetItem(2)->GetLeftDistance(), 0);
    EXPECT_DOUBLE_EQ(sheet->GetItem(2)->GetInnerDiameter(), 41);
}

TEST(ItemsPage, HiddenTickedTypesAreWrittenBackInTypeOrder) {
    SEditor e(slv::TargetTypeDVDCase);
    zuvo::P<slv::CDocumentFormat> format =
        Format("x.1", "Mixed", {Item(slv::ItemTypeDisc, 1, 2), Item(slv::ItemTypeDVDCase, 3, 4)});
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    // The disc isn't offered for this target, but its hidden box is ticked because the format
    // contains one. The page writes what is ticked, shown or not; going by visibility would drop
    // the disc from the format.
    EXPECT_FALSE(e.Items()->GetCheckBox(slv::ItemTypeDisc)->IsShown());
    EXPECT_TRUE(e.Items()->GetCheckBox(slv::ItemTypeDisc)->GetValue());
    ASSERT_TRUE(e.editor->NextPage());
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    ASSERT_EQ(sheet->GetItemCount(), 2);
    EXPECT_EQ(sheet->GetItem(0)->GetType(), slv::ItemTypeDVDCase);
    EXPECT_EQ(sheet->GetItem(1)->GetType(), slv::ItemTypeDisc);
    EXPECT_DOUBLE_EQ(sheet->GetItem(1)->GetLeftDistance(), 1);
}

TEST(ItemsPage, FoldingAndUnfolding) {
    SEditor e;
    zuvo::P<slv::CSheetItemFormat> front = Item(slv::ItemTypeJewelCaseFront, 0, 0);
    // Folding turns the width of 130 into the fold width and doubles the total to 260. Unfolding
    // halves the width back to 130 but leaves the fold width at 130, so the fold doesn't return to
    // its earlier 0.
    front->SetWidth(130);
    front->SetWidthFold(0);
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Fold", {front});
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    e.Items()->GetFoldedCheckBox(slv::ItemTypeJewelCaseFront)->SetValue(true);
    // Going back to the sheet page also writes the items, so the fold is applied to the format
    // here.
    ASSERT_TRUE(e.editor->SetCurrentPage(0));
    EXPECT_TRUE(front->GetFolded());
    EXPECT_DOUBLE_EQ(front->GetWidthFold(), 130);
    EXPECT_DOUBLE_EQ(front->GetWidth(), 260);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    EXPECT_TRUE(e.Items()->GetFoldedCheckBox(slv::ItemTypeJewelCaseFront)->GetValue());
    e.Items()->GetFoldedCheckBox(slv::ItemTypeJewelCaseFront)->SetValue(false);
    ASSERT_TRUE(e.editor->SetCurrentPage(0));
    EXPECT_FALSE(front->GetFolded());
    EXPECT_DOUBLE_EQ(front->GetWidth(), 130);
    EXPECT_DOUBLE_EQ(front->GetWidthFold(), 130);
}

TEST(ItemsPage, NothingTickedIsRefused) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Empty");
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    EXPECT_FALSE(e.editor->NextPage());
    EXPECT_EQ(e.editor->GetCurrentPage(), 1);
    EXPECT_THAT(Texts(e.hook), ElementsAre("Please define which items are on the sheet."));
    EXPECT_EQ(e.hook.asked.at(0).caption, "Information");
    // The empty selection blocks the way forward but not the way back.
    EXPECT_TRUE(e.editor->SetCurrentPage(0));
}

TEST(ItemsPage, MoreThanFourOfATypeSurviveAWriteBack) {
    SEditor e;
    std::vector<zuvo::P<slv::CSheetItemFormat>> fronts;
    for (int i = 0; i < 6; ++i) fronts.push_back(Item(slv::ItemTypeJewelCaseFront, 0, i * 10.0));
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Many", fronts);
    e.Start(format.get(), false);
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    // Six is above the usual upper limit of 4 for a count field. If the field cut the value to 4,
    // merely visiting this page would remove two items from the format.
    EXPECT_EQ(e.Items()->GetCount(slv::ItemTypeJewelCaseFront)->GetValue(), 6);
    ASSERT_TRUE(e.editor->SetCurrentPage(0));
    EXPECT_EQ(format->GetSheet(0)->GetItemCount(), 6);
}

} // namespace

// Every control of the sheet and items pages lies whole within its page at
// the editor's size: long paper names do not push the units out, and the
// count fields have room for their buttons.
TEST(Pages, ControlsLieWholeWithinThePage) {
    SEditor e;
    zuvo::P<slv::CDocumentFormat> format = Format("x.1", "Whole", {Item(slv::ItemTypeJewelCaseFront, 0, 0)});
    e.Start(format.get());
    wxWindow* sheet = e.Sheet();
    e.editor->Layout();
    // Sizes mean little until the window is really on the screen and laid out, so the test waits
    // for both before it measures anything.
    ASSERT_TRUE(skintest::Until(
        [sheet] { return x11test::IsOnScreen(sheet->GetHandle()) && sheet->GetClientSize().x > 0; }));
    skintest::Settle(5);
    for (char const* name : {"PaperWidthExtLabel", "PaperHeightExtLabel", "PaperFormatComboBox"}) {
        wxWindow* control = e.Sheet()->FindWindow(XRCID(name));
        ASSERT_NE(control, nullptr) << name;
        // The control's rectangle is given in its parent's coordinates, so its right edge can be
        // compared with the parent's client width directly.
        EXPECT_LE(control->GetRect().GetRight(), control->GetParent()->GetClientSize().x) << name;
    }
    ASSERT_TRUE(e.editor->SetCurrentPage(1));
    wxWindow* items = e.Items();
    ASSERT_TRUE(skintest::Until(
        [items] { return x11test::IsOnScreen(items->GetHandle()) && items->GetClientSize().x > 0; }));
    skintest::Settle(5);
    auto* count = Ctrl<wxSpinCtrl>(e.Items(), "JewelCaseFrontSpinCtrl");
    // The best size includes the arrow buttons; a narrower field would squeeze them or the number.
    EXPECT_GE(count->GetSize().x, count->GetBestSize().x);
}
