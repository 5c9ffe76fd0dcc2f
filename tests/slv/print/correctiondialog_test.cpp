// The printer adjustment dialog: fields from and into a record, the preview,
// the title, and help.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "PrintFixtures.h"
#include "graphics/elements/GraphicLines.h"
#include "slv/ValueTexts.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/PrintoutCorrectionDialog.h"

using namespace printtest;

namespace {

// Exercises the dialog without a user, on a sheet holding one booklet item and a record for a
// printer named Office. Tests that show it create a CDialogAnswers first, whose answer callback
// runs while the dialog is up and returns the button that closes it. They set fields by their
// resource names and then check the record, the correction the dialog computes or the arrows and
// paper of its preview. SetUp links format, document, sheet and item before it makes the dialog,
// which TearDown destroys.
class CorrectionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}});
        sheet->SetFormat(format->GetSheet(0).get());
        sheet->SetDocumentFormat(format.get());
        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
        document->SetDesign(true);
        document->SetFormat(format.get());
        sheet->GetItem(0)->SetItem(document->GetItem(0).get());
        record->SetName("Office");
        record->SetPaperID(wxPAPER_A4);
        record->SetOrientation(1);
        dialog = new slv::CPrintoutCorrectionDialog(&wizard, wizard.frame);
    }
    // wxWidgets windows go through Destroy, not delete. TearDown runs before the fixture's members
    // are destroyed, so the parent frame is still there.
    void TearDown() override { dialog->Destroy(); }

    // Gives null when the name is missing from the dialog or belongs to another kind of control.
    wxTextCtrl* Field(char const* name) { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(XRCID(name))); }
    // Reads millimetres limited to 0 to 200, so a field never yields a negative value; direction
    // comes from which field is filled.
    double Value(char const* name) { return slv::GetMMValueFromTextCtrl(Field(name), 0, 200); }
    // An arrow is horizontal when both its ends share the same y, vertical when they share x; each
    // match adds 1. Without a preview document the count is 0.
    int Arrows(bool horizontal) {
        int count = 0;
        zuvo::P<graphics::CGraphicDocument> document = dialog->GetPreviewDocument();
        for (int i = 0; document && i < document->GetItemCount(); ++i)
            if (auto* arrow = dynamic_cast<graphics::CGraphicArrow*>(document->GetItem(i).get()))
                count += horizontal ? arrow->GetStart().y == arrow->GetEnd().y
                                    : arrow->GetStart().x == arrow->GetEnd().x;
        return count;
    }

    CCapsWizard wizard;
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocumentFormat> format;
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    zuvo::P<slv::CPrinterInfo> record = zuvo::newObj<slv::CPrinterInfo>();
    slv::CPrintoutCorrectionDialog* dialog = nullptr;
};

} // namespace

// The sign picks the field: x -1.5 fills left with 1.5 and leaves right at 0, y 2 fills down.
// Confirming computes right minus left, 0 - 1.5 = -1.5, and so gives the record its old values
// back.
TEST_F(CorrectionDialog, RecordSplitsIntoFieldsAndConfirmStoresItBack) {
    record->SetCorrectionX(-1.5);
    record->SetCorrectionY(2);
    CDialogAnswers answers;
    // The fields are checked in here because they are filled from the record by the time the
    // dialog is shown.
    answers.answer = [&](wxDialog*) {
        EXPECT_DOUBLE_EQ(Value("MoveLeftTextCtrl"), 1.5);
        EXPECT_DOUBLE_EQ(Value("MoveRightTextCtrl"), 0);
        EXPECT_DOUBLE_EQ(Value("MoveUpTextCtrl"), 0);
        EXPECT_DOUBLE_EQ(Value("MoveDownTextCtrl"), 2);
        return wxID_OK;
    };
    EXPECT_TRUE(dialog->DoModal(sheet.get(), record.get(), false));
    EXPECT_DOUBLE_EQ(record->GetCorrectionX(), -1.5);
    EXPECT_DOUBLE_EQ(record->GetCorrectionY(), 2);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Adjust printout [Office,A4 sheet, 210 x 297 mm,Portrait]");
    // The adjustment mode keeps the resource's label.
    EXPECT_NE(dynamic_cast<wxButton*>(dialog->FindWindow(XRCID("OkButton")))->GetLabel(), "Print");
}

TEST_F(CorrectionDialog, UnknownPaperShowsADash) {
    // No paper has this id, so there is no name or size to put in the title.
    record->SetPaperID(wxPAPER_NONE);
    CDialogAnswers answers;
    dialog->DoModal(sheet.get(), record.get(), true);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Adjust printout [Office,-,Portrait]");
}

TEST_F(CorrectionDialog, OppositeMovesCancelAndValuesAreLimited) {
    CDialogAnswers answers;
    dialog->DoModal(sheet.get(), record.get(), false);
    // ChangeValue sends no text event while SetValue does, so the preview is refreshed by the last
    // of the three edits, with all of them in place. Up 3 and down 3 leave a height of 0 and no
    // vertical arrow; right 2 gives one horizontal arrow.
    Field("MoveUpTextCtrl")->ChangeValue("3");
    Field("MoveDownTextCtrl")->ChangeValue("3");
    Field("MoveRightTextCtrl")->SetValue("2");
    EXPECT_DOUBLE_EQ(dialog->GetCurrentCorrection().height, 0);
    EXPECT_DOUBLE_EQ(dialog->GetCurrentCorrection().width, 2);
    EXPECT_EQ(Arrows(false), 0);
    EXPECT_EQ(Arrows(true), 1);
    Field("MoveLeftTextCtrl")->ChangeValue("250");
    // The 250 counts as 200, the upper limit, giving 2 - 200 = -198. The correction is right
    // without a text event, so it is taken from the fields when asked for.
    EXPECT_DOUBLE_EQ(dialog->GetCurrentCorrection().width, 2 - 200);
}

TEST_F(CorrectionDialog, PaperMovesAgainstTheCorrection) {
    record->SetCorrectionX(4);
    record->SetCorrectionY(-3);
    CDialogAnswers answers;
    dialog->DoModal(sheet.get(), record.get(), false);
    zuvo::P<graphics::CGraphicDocument> document = dialog->GetPreviewDocument();
    ASSERT_TRUE(document);
    // The paper is the first item of the preview document. A correction of (4, -3) puts its corner
    // at (-4, 3), while its width stays unchanged.
    auto* paper = dynamic_cast<graphics::CGraphicPaper*>(document->GetItem(0).get());
    ASSERT_NE(paper, nullptr);
    graphics::SRect const rect = paper->GetBoundingRect();
    EXPECT_NEAR(rect.x, -4, 1e-9);
    EXPECT_NEAR(rect.y, 3, 1e-9);
    EXPECT_NEAR(rect.width, 100, 1e-9);
    EXPECT_EQ(Arrows(true), 1);
    EXPECT_EQ(Arrows(false), 1);
}

TEST_F(CorrectionDialog, CheckBoxIsStoredOnlyOnConfirm) {
    CDialogAnswers answers;
    // Changes both the box and a field before cancelling, so that either one leaking into the
    // record would show.
    answers.answer = [&](wxDialog* shown) {
        dynamic_cast<wxCheckBox*>(shown->FindWindow(XRCID("ShowBeforePrintoutCheckbox")))->SetValue(true);
        Field("MoveDownTextCtrl")->ChangeValue("5");
        return wxID_CANCEL;
    };
    EXPECT_FALSE(dialog->DoModal(sheet.get(), record.get(), true));
    EXPECT_FALSE(record->GetShowCorrectionDialogBeforePrint());
    EXPECT_DOUBLE_EQ(record->GetCorrectionY(), 0);
    answers.answer = [&](wxDialog* shown) {
        // Ticked again for the second showing instead of counting on the state that the cancelled
        // one left behind.
        dynamic_cast<wxCheckBox*>(shown->FindWindow(XRCID("ShowBeforePrintoutCheckbox")))->SetValue(true);
        return wxID_OK;
    };
    EXPECT_TRUE(dialog->DoModal(sheet.get(), record.get(), true));
    EXPECT_TRUE(record->GetShowCorrectionDialogBeforePrint());
}

TEST_F(CorrectionDialog, HelpAsksForItsTopic) {
    // The click is sent straight to the dialog, which handles it before ProcessWindowEvent
    // returns; the dialog need not be shown, and the wizard has the topic by the next line.
    wxCommandEvent click(wxEVT_BUTTON, XRCID("HelpButton"));
    click.SetEventObject(dialog);
    dialog->ProcessWindowEvent(click);
    ASSERT_EQ(wizard.topics.size(), 1u);
    EXPECT_EQ(wizard.topics[0], "printout_correction");
}
