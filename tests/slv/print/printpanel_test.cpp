// The print page: entry, the row of sheets, print buttons, moves into free
// slots, design layers, and its commands through a printer that renders into
// memory.
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include "PrintFixtures.h"
#include "graphics/components/NotifyEvent.h"
#include "graphics/editor/PrintPreview.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/view/GraphicControl.h"
#include "slv/print/GraphicButtonSwap.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrinterManager.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

class PrintPage : public ::testing::Test {
protected:
    void SetUp() override {
        panel = new slv::CPrintPanel(wizard.frame);
        panel->SetDialog(&wizard);
        panel->SetSize(1000, 600);
        panel->Show();
        wizard.frame->SetClientSize(1000, 600);
        panel->Layout();
    }
    void TearDown() override { panel->Destroy(); }

    // Designs the target on the format, a rectangle on every item.
    void Design(slv::TargetType target, slv::CDocumentFormat* format) {
        zuvo::P<slv::CDocument> document = wizard.GetProject()->GetDocument(target);
        document->SetDesign(true);
        document->SetFormat(format);
        for (int i = 0; i < document->GetItemCount(); ++i) DrawFramed(document->GetItem(i).get());
    }
    // Entered as the wizard does it.
    bool Enter() {
        bool const ok = panel->PageEnterOk(wizard.GetProject(), 0, 1);
        if (!ok) return false;
        panel->ReadFromProject(wizard.GetProject());
        panel->AddToToolBar(nullptr);
        return true;
    }
    std::vector<graphics::components::SViewLayer> Layers(bool controls) {
        std::vector<graphics::components::SViewLayer> layers;
        graphics::components::CPrintPreview* preview = panel->GetPreview();
        for (int i = 0; i < preview->GetLayerCount(); ++i) {
            graphics::components::SViewLayer layer = preview->GetLayer(i);
            if (controls == bool(layer.controls)) layers.push_back(layer);
        }
        return layers;
    }
    std::vector<zuvo::P<graphics::components::CGraphicControl>> Controls() {
        std::vector<zuvo::P<graphics::components::CGraphicControl>> result;
        for (auto const& layer : Layers(true))
            for (int i = 0; i < layer.controls->GetItemCount(); ++i) result.push_back(layer.controls->GetItem(i));
        return result;
    }

    CCapsWizard wizard{0x10000};
    slv::CPrintPanel* panel = nullptr;
};

} // namespace

TEST(PrintButtonLabel, OnlyAPlainStringConversionIsAFormat) {
    struct Case {
        char const* localised;
        char const* expected;
    } const cases[] = {
        {"Print", "Print"},
        {"Print %s", "Print Disc"},
        {"100%% %s", "100% Disc"},
        {"Print %d", "Fallback"},
        {"Print %s %s", "Fallback"},
        {"Print %n", "Fallback"},
        {"Print %", "Fallback"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(slv::FormatPrintButtonLabel(c.localised, "Fallback", "Disc"), c.expected) << c.localised;
}

TEST_F(PrintPage, NothingDesignedRefusesEntry) {
    CDialogAnswers answers;
    wxString message;
    answers.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
        return wxID_OK;
    };
    EXPECT_FALSE(panel->PageEnterOk(wizard.GetProject(), 0, 1));
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Information");
    EXPECT_EQ(message, "There ist nothing to print. Please create a design first.");
}

TEST_F(PrintPage, SheetsInARowWithTheirButtons) {
    zuvo::P<slv::CDocumentFormat> a4 = MakeFormat({{slv::ItemTypeBooklet, 10, 10, 100, 100, 0}}, 210, 297);
    zuvo::P<slv::CDocumentFormat> wide =
        MakeFormat({{slv::ItemTypeDisc, 10, 10, 100, 100, 0}}, 297, 210, slv::MediaTypeLabel);
    Design(slv::TargetTypeBooklet, a4.get());
    Design(slv::TargetTypeDisc, wide.get());
    ASSERT_TRUE(Enter());
    ASSERT_EQ(panel->GetSheetDocuments().size(), 2u);
    EXPECT_NEAR(panel->GetSheetDocuments()[0]->GetBoundingRect().x, 0, 0.01);
    EXPECT_NEAR(panel->GetSheetDocuments()[1]->GetBoundingRect().x, 220, 0.01);
    ASSERT_GE(panel->GetPrintButtons().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        wxButton* button = panel->GetPrintButtons()[i];
        graphics::SRect const box = panel->GetSheetDocuments()[i]->GetBoundingRect();
        int const left = static_cast<int>(panel->GetPreview()->WorldToClient(graphics::SPoint(box.x, 0)).x);
        int const right =
            static_cast<int>(panel->GetPreview()->WorldToClient(graphics::SPoint(box.x + box.width, 0)).x);
        EXPECT_TRUE(button->IsShown());
        EXPECT_EQ(button->GetPosition(), wxPoint(left, 3));
        EXPECT_NEAR(button->GetSize().GetWidth(), right - left, 1);
        EXPECT_EQ(button->GetLabel(), "Print");
    }

    // Hot spots: ids from 12300, hint "Print <items>", no left click.
    int hotspots = 0;
    for (auto const& control : Controls())
        if (control->GetId() >= 12300 && control->GetId() <= 12301) {
            ++hotspots;
            zuvo::P<slv::CPrintoutSheet> sheet = panel->GetPrintout()->GetSheet(control->GetId() - 12300);
            EXPECT_EQ(control->GetHint(), "Print " + sheet->GetItemsStr());
            EXPECT_FALSE(control->GetLeftClick());
            EXPECT_TRUE(control->GetRightClick());
        }
    EXPECT_EQ(hotspots, 2);

    // Fewer sheets: the surplus button is hidden, not destroyed.
    wizard.GetProject()->GetDocument(slv::TargetTypeDisc)->SetDesign(false);
    wxButton* second = panel->GetPrintButtons()[1];
    ASSERT_TRUE(Enter());
    ASSERT_GE(panel->GetPrintButtons().size(), 2u);
    EXPECT_EQ(panel->GetPrintButtons()[1], second);
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(panel->GetPrintButtons()[0]->IsShown());
}

TEST_F(PrintPage, MediaLabelsAndJewelCaseItems) {
    struct Case {
        slv::MediaType media;
        char const* label;
    } const cases[] = {{slv::MediaTypeDisc, "Print on CD"}, {slv::MediaTypeLightScribe, "Print with LightScribe"},
                       {slv::MediaTypePaper, "Print"}};
    for (Case const& c : cases) {
        zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeDisc, 10, 10, 100, 100, 0}}, 210, 297, c.media);
        Design(slv::TargetTypeDisc, format.get());
        ASSERT_TRUE(Enter());
        EXPECT_EQ(panel->GetPrintButtons()[0]->GetLabel(), c.label);
    }
    wizard.GetProject()->GetDocument(slv::TargetTypeDisc)->SetDesign(false);
    zuvo::P<slv::CDocumentFormat> jewel = MakeFormat(
        {{slv::ItemTypeJewelCaseFront, 10, 10, 120, 120, 0}, {slv::ItemTypeJewelCaseBack, 10, 140, 150, 118, 0}}, 210,
        297);
    Design(slv::TargetTypeJewelCase, jewel.get());
    ASSERT_TRUE(Enter());
    ASSERT_EQ(panel->GetPrintout()->GetSheetCount(), 1);
    ASSERT_EQ(panel->GetPrintout()->GetSheet(0)->GetItemCount(), 2);
    EXPECT_EQ(panel->GetPrintButtonItems(0), "Jewel Case (Front+Back)");
    // One slot empty: the other item's name.
    zuvo::P<slv::CPrintoutItem> back = panel->GetPrintout()->GetSheet(0)->GetItem(1);
    back->SetItem(nullptr);
    EXPECT_EQ(panel->GetPrintButtonItems(0), panel->GetPrintout()->GetSheet(0)->GetItemsStr());
    EXPECT_NE(panel->GetPrintButtonItems(0), "Jewel Case (Front+Back)");
}

TEST_F(PrintPage, FreeSlotOffersAMoveWithAnArrow) {
    zuvo::P<slv::CDocumentFormat> format = MakeFormat(
        {{slv::ItemTypeDisc, 10, 10, 80, 80, 0}, {slv::ItemTypeDisc, 10, 110, 80, 80, 0}}, 210, 297,
        slv::MediaTypeLabel);
    Design(slv::TargetTypeDisc, format.get());
    ASSERT_TRUE(Enter());
    zuvo::P<slv::CPrintoutSheet> sheet = panel->GetPrintout()->GetSheet(0);
    ASSERT_FALSE(sheet->GetItem(0)->IsEmpty());
    ASSERT_TRUE(sheet->GetItem(1)->IsEmpty());
    zuvo::P<slv::CItem> design = sheet->GetItem(0)->GetItem();

    slv::CGraphicButtonSwap* swap = nullptr;
    for (auto const& control : Controls())
        if (auto* found = dynamic_cast<slv::CGraphicButtonSwap*>(control.get())) swap = found;
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->GetId(), 12503);
    EXPECT_EQ(swap->GetLabel(), "Click to print here!");
    EXPECT_EQ(swap->GetHint(), "Move " + slv::ItemTypeToStr(slv::ItemTypeDisc) + " here");
    EXPECT_NEAR(swap->GetBoundingRect().GetCenter().y, 150, 0.01);

    graphics::CGraphicArrow* arrow = nullptr;
    zuvo::P<graphics::CGraphicDocument> row = panel->GetSheetDocuments()[0];
    for (int i = 0; i < row->GetItemCount(); ++i)
        if (auto* found = dynamic_cast<graphics::CGraphicArrow*>(row->GetItem(i).get())) arrow = found;
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->GetStart().y, 50, 0.01);
    EXPECT_NEAR(arrow->GetEnd().y, 140, 0.01);
    EXPECT_NEAR(arrow->GetEnd().x, 50, 0.01);
    EXPECT_EQ(arrow->GetBrush().GetColour(), wxColour(200, 200, 200));
    EXPECT_EQ(arrow->GetPen().GetColour(), wxColour(128, 128, 128));

    // A click moves the design in the printout only.
    graphics::components::CNotifyEvent click(12503, swap);
    panel->OnControlClicked(click);
    sheet = panel->GetPrintout()->GetSheet(0);
    EXPECT_TRUE(sheet->GetItem(0)->IsEmpty());
    EXPECT_EQ(sheet->GetItem(1)->GetItem().get(), design.get());
    EXPECT_EQ(wizard.GetProject()->GetDocument(slv::TargetTypeDisc)->GetItem(0).get(), design.get());
    // A control that is no swap button is ignored.
    graphics::components::CNotifyEvent other(12503, nullptr);
    panel->OnControlClicked(other);
    EXPECT_EQ(panel->GetPrintout()->GetSheet(0)->GetItem(1)->GetItem().get(), design.get());
    // Entering again restores the generator's placement.
    ASSERT_TRUE(Enter());
    EXPECT_FALSE(panel->GetPrintout()->GetSheet(0)->GetItem(0)->IsEmpty());
}

TEST_F(PrintPage, LayersPerDesignAndCutMarks) {
    zuvo::P<slv::CDocumentFormat> format = MakeFormat(
        {{slv::ItemTypeJewelCaseFront, 10, 10, 120, 120, 0}, {slv::ItemTypeJewelCaseBack, 10, 140, 150, 118, 0}}, 210,
        297);
    Design(slv::TargetTypeJewelCase, format.get());
    ASSERT_TRUE(Enter());
    auto zs = [&] {
        std::vector<int> result;
        for (auto const& layer : Layers(false)) result.push_back(layer.z);
        return result;
    };
    EXPECT_EQ(zs(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(wizard.GetProject()->GetModified());

    panel->GetCutmarksCheckbox()->SetValue(true);
    wxCommandEvent toggle(wxEVT_CHECKBOX, panel->GetCutmarksCheckbox()->GetId());
    toggle.SetEventObject(panel->GetCutmarksCheckbox());
    panel->GetCutmarksCheckbox()->ProcessWindowEvent(toggle);
    EXPECT_EQ(zs(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(wizard.GetProject()->GetModified());

    // From the project: AddToToolBar sets the box without marking anything.
    wizard.GetProject()->SetModified(false);
    wizard.GetProject()->SetPrintCutmarks(false);
    ASSERT_TRUE(Enter());
    EXPECT_FALSE(panel->GetCutmarksCheckbox()->GetValue());
    EXPECT_EQ(zs(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(wizard.GetProject()->GetModified());
    panel->GetCutmarksCheckbox()->SetValue(true);
    panel->WriteToProject(wizard.GetProject());
    EXPECT_TRUE(wizard.GetProject()->GetPrintCutmarks());

    // No cut marks on disc media.
    wizard.GetProject()->GetDocument(slv::TargetTypeJewelCase)->SetDesign(false);
    zuvo::P<slv::CDocumentFormat> discs =
        MakeFormat({{slv::ItemTypeDisc, 10, 10, 100, 100, 0}}, 210, 297, slv::MediaTypeDisc);
    Design(slv::TargetTypeDisc, discs.get());
    wizard.GetProject()->SetPrintCutmarks(true);
    ASSERT_TRUE(Enter());
    EXPECT_TRUE(panel->GetCutmarksCheckbox()->GetValue());
    EXPECT_EQ(zs(), (std::vector<int>{1}));
}

// ------------------------------------------------------------------ commands

namespace {

class PrintCommands : public PrintPage {
protected:
    void SetUp() override {
        PrintPage::SetUp();
        printer->printerName = wxString::FromUTF8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string const folder = packtest::scratchFolder() + "/commands";
        file = folder + "/user/printers.xml";
        FreshPrinterStore(folder);
    }
    void DesignOn(slv::MediaType media, wxString const& printerName = wxString()) {
        zuvo::P<slv::CDocumentFormat> format =
            MakeFormat({{slv::ItemTypeDisc, 10, 10, 100, 100, 0}}, 210, 297, media);
        format->SetPrinterName(printerName);
        formats.push_back(format);
        Design(slv::TargetTypeDisc, format.get());
    }

    zuvo::P<CFakePrinter> printer = zuvo::newObj<CFakePrinter>();
    CSeamScope scope{printer.get()};
    std::string file;
    std::vector<zuvo::P<slv::CDocumentFormat>> formats;
};

} // namespace

TEST_F(PrintCommands, PlainPaperPrintsWithTheBoxAndColour) {
    DesignOn(slv::MediaTypeLabel);
    ASSERT_TRUE(Enter());
    panel->GetCutmarksCheckbox()->SetValue(true);
    bool enabledDuring = true;
    int nested = 0;
    printer->duringPrint = [&] {
        enabledDuring = panel->GetPrintButtons()[0]->IsEnabled();
        if (nested++ == 0) panel->PrintSheet(0);
    };
    CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_OK; };
    wxCommandEvent click(wxEVT_BUTTON, 12299);
    click.SetEventObject(panel->GetPrintButtons()[0]);
    panel->GetPrintButtons()[0]->ProcessWindowEvent(click);
    EXPECT_EQ(printer->pages.size(), 1u);
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(panel->GetPrintButtons()[0]->IsEnabled());
    EXPECT_TRUE(printer->cutmarks);
    EXPECT_TRUE(printer->dialogData.GetColour());
}

TEST_F(PrintCommands, AFailingPrintIsShownAndTheButtonsComeBack) {
    DesignOn(slv::MediaTypeLabel);
    ASSERT_TRUE(Enter());
    printer->duringPrint = [] { throw std::runtime_error("paper jam"); };
    CDialogAnswers answers;
    wxString message;
    answers.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
        return wxID_OK;
    };
    wxLogNull quiet;
    EXPECT_NO_THROW(panel->PrintSheet(0));
    EXPECT_EQ(message, "An error occurred:\n\npaper jam");
    EXPECT_TRUE(panel->GetPrintButtons()[0]->IsEnabled());
}

TEST_F(PrintCommands, DiscWarnings) {
    struct Case {
        char const* printerName;
        char const* text;
    } const cases[] = {
        {"Disc Printer 5",
         "This format was created for direct printing on discs with the Disc Printer 5 printer.\n\nPlease choose the "
         "right printer and take care to select the \"paper format\" and tray which are needed for direct printing on "
         "discs.\nYou will find these options in the printer's preferences dialog."},
        {"", "This format was created for direct printing on discs.\n\nPlease choose the right printer and take care "
             "to select the \"paper format\" and tray which are needed for direct printing on discs.\nYou will find "
             "these options in the printer's preferences dialog."},
    };
    for (Case const& c : cases) {
        DesignOn(slv::MediaTypeDisc, c.printerName);
        ASSERT_TRUE(Enter());
        CDialogAnswers answers;
        wxString message;
        answers.answer = [&](wxDialog* dialog) {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) message = box->GetMessage();
            return wxID_CANCEL;
        };
        panel->PrintSheet(0);
        ASSERT_EQ(answers.titles.size(), 1u);
        EXPECT_EQ(answers.titles[0], "Warning");
        EXPECT_EQ(message, c.text);
        EXPECT_TRUE(printer->pages.empty());
        EXPECT_EQ(printer->dialogs, 0);
        EXPECT_TRUE(panel->GetPrintButtons()[0]->IsEnabled());
    }
}

TEST_F(PrintCommands, MenusFollowTheCapability) {
    DesignOn(slv::MediaTypeLabel);
    ASSERT_TRUE(Enter());
    wxString const items = panel->GetPrintout()->GetSheet(0)->GetItemsStr();
    {
        wxMenuBar bar;
        panel->AddToMenuBar(&bar);
        ASSERT_EQ(bar.GetMenuCount(), 2u);
        EXPECT_EQ(bar.GetMenuLabel(0), "&Print");
        EXPECT_EQ(bar.GetMenuLabel(1), "&Printer adjustment");
        ASSERT_NE(bar.FindItem(12300), nullptr);
        EXPECT_EQ(bar.FindItem(12300)->GetItemLabelText(), "Print " + items);
        ASSERT_NE(bar.FindItem(12401), nullptr);
        EXPECT_EQ(bar.FindItem(12401)->GetItemLabelText(), "Adjust " + items);
    }
    wizard.SetCaps(0);
    wxMenuBar bar;
    panel->AddToMenuBar(&bar);
    EXPECT_EQ(bar.GetMenuCount(), 1u);

    // 102 sheets: entries only for sheets 0 to 100.
    wizard.SetCaps(0x10000);
    zuvo::P<slv::CPrintoutDocument> many = zuvo::newObj<slv::CPrintoutDocument>();
    for (int i = 0; i < 102; ++i) many->AddSheet(panel->GetPrintout()->GetSheet(0).get());
    panel->SetPrintout(many.get());
    wxMenuBar full;
    panel->AddToMenuBar(&full);
    EXPECT_EQ(full.GetMenu(0)->GetMenuItemCount(), 101u);
    EXPECT_EQ(full.GetMenu(1)->GetMenuItemCount(), 101u);
    EXPECT_EQ(full.FindItem(12502), nullptr);

    // Without a printout the print menu is appended empty.
    slv::CPrintPanel* fresh = new slv::CPrintPanel(wizard.frame);
    fresh->SetDialog(&wizard);
    wxMenuBar empty;
    fresh->AddToMenuBar(&empty);
    ASSERT_EQ(empty.GetMenuCount(), 1u);
    EXPECT_EQ(empty.GetMenu(0)->GetMenuItemCount(), 0u);
    fresh->Destroy();
}

TEST_F(PrintCommands, CalibratingCreatesARecordAndSavesOnlyOnConfirm) {
    DesignOn(slv::MediaTypeLabel);
    ASSERT_TRUE(Enter());
    CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_CANCEL; };
    wxCommandEvent menu(wxEVT_MENU, 12401);
    panel->ProcessWindowEvent(menu);
    ASSERT_EQ(answers.titles.size(), 1u);
    zuvo::P<slv::CPrinterInfo> record =
        slv::CPrinterManager::Get()->FindPrinterInfo(printer->printerName, wxPAPER_A4, 1);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->GetShowCorrectionDialogBeforePrint());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(printer->pages.empty());

    answers.answer = [](wxDialog*) { return wxID_OK; };
    panel->CalibrateSheet(0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(printer->pages.empty());
}

TEST_F(PrintPage, AdjustmentButtonFollowsTheCapabilityAndNoPrintoutClearsThePreview) {
    wxWindow* button = panel->FindWindow(XRCID("PrinterAdjustmentButton"));
    ASSERT_NE(button, nullptr);
    panel->ReadFromProject(wizard.GetProject());
    EXPECT_TRUE(button->IsShown());
    wizard.SetCaps(0);
    panel->ReadFromProject(wizard.GetProject());
    EXPECT_FALSE(button->IsShown());

    // A rebuild before the first entry leaves the preview empty.
    panel->CreatePreview();
    EXPECT_TRUE(panel->GetSheetDocuments().empty());
    EXPECT_EQ(panel->GetPreview()->GetLayerCount(), 0);
    EXPECT_EQ(panel->GetTopicId(), "slv_print_preview");
    EXPECT_EQ(panel->GetHintLabel(), panel->FindWindow(XRCID("HintLabel")));
}
