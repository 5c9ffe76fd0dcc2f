// Rendering sheets at the printer's resolution and the print job of one sheet,
// through a printer that renders into memory.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include "graphics/geometry/Matrix.h"

#include "PrintFixtures.h"
#include "slv/print/PrinterManager.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

// Device pixels per millimetre at 300 pixels to the 25.4 mm inch, about 11.81. The tests compute
// expected pixel positions from it, so a 10 mm offset is 118.11 pixels.
constexpr double PxPerMM = 300 / 25.4;

// A one-sheet design for the rendering tests and the print-job fixture. It keeps the project,
// format and sheet together as members, so a test can still change the format or an item after
// construction and see the change in the next print.
struct SDesign {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocumentFormat> format;
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();

    // Designs the targets on the format and puts item i of each into slot i.
    SDesign(std::vector<SPlace> const& places, std::vector<slv::TargetType> const& targets, bool draw = true) {
        // The sheet needs its format before the loop below, which fetches slots with GetItem(slot)
        // to fill them.
        format = MakeFormat(places);
        sheet->SetFormat(format->GetSheet(0).get());
        sheet->SetDocumentFormat(format.get());
        // Counts filled slots, not targets. It moves on only after a match, so a target without an
        // item of the slot's type leaves the slot empty and the next target tries the same one.
        // Tests that rely on a filled slot therefore assert IsEmpty() first. There must be at
        // least as many places as targets, as places is indexed without a range check.
        int slot = 0;
        for (slv::TargetType target : targets) {
            zuvo::P<slv::CDocument> document = project->GetDocument(target);
            document->SetDesign(true);
            document->SetFormat(format.get());
            for (int i = 0; i < document->GetItemCount(); ++i) {
                zuvo::P<slv::CItem> item = document->GetItem(i);
                if (item->GetType() != places[static_cast<size_t>(slot)].type) continue;
                // With draw false the item is placed but stays blank, so anything dark on the page
                // must come from something else, such as cut marks.
                if (draw) DrawFramed(item.get());
                sheet->GetItem(slot)->SetItem(item.get());
                ++slot;
                break;
            }
        }
    }

    // Renders the sheet as a one-sheet printout and returns a copy of the printer's pages.
    // Correction is in millimetres. Tests that compare two renderings pass a separate printer for
    // each, which keeps their pages apart.
    std::vector<wxImage> Print(CFakePrinter& printer, graphics::SPoint correction = {0, 0}, bool cutmarks = false) {
        slv::CPrintout printout("Test");
        printout.SetCorrection(correction);
        printout.SetCutmarks(cutmarks);
        printout.AddSheet(sheet.get());
        printer.Render(&printout);
        return printer.pages;
    }
};

} // namespace

// Checks the divisor that shrinks a picture to fit both the 8000 pixel side limit and the memory
// limit. Sizes round up: 8000.5 is just over the limit, so it is halved to 4000.25 and becomes
// 4001. The rows with memory -1 show the limits used when the amount is unknown.
TEST(PrintoutRendering, PictureSizeLimits) {
    struct Case {
        double w, h;
        long long memory;
        int divisor, width, height;
    } const cases[] = {
        {1000, 500, -1, 1, 1000, 500},
        {9000, 100, -1, 2, 4500, 50},
        {8000.5, 10, -1, 2, 4001, 5},
        // 500 MiB: 8000 x 8000 x 4 bytes is 256 MB, still allowed.
        {8000, 8000, -1, 1, 8000, 8000},
        // Half the memory: 4000 x 4000 x 4 = 64 MB > 50 MB.
        {4000, 4000, 100000000, 2, 2000, 2000},
    };
    for (Case const& c : cases) {
        slv::SPictureSize const size = slv::ChoosePictureSize(c.w, c.h, c.memory);
        EXPECT_EQ(size.divisor, c.divisor) << c.w;
        EXPECT_EQ(size.width, c.width) << c.w;
        EXPECT_EQ(size.height, c.height) << c.w;
    }
    // No memory at all still ends.
    slv::SPictureSize const none = slv::ChoosePictureSize(1e12, 1e12, 0);
    // No picture fits into zero bytes, so the search for a divisor has to stop for another reason.
    // Reaching this line is the main check.
    EXPECT_GE(none.divisor, 1);
    // With the memory unknown the side limit must still hold, however large the request.
    slv::SPictureSize const unknown = slv::ChoosePictureSize(1e9, 1e9, -1);
    EXPECT_LE(unknown.width, 8000);
}

// Places a 50 x 30 mm item at (10, 20) mm and looks for the outer edges of its frame in the
// rendered pixels.
TEST(PrintoutRendering, ItemCoversItsDeviceRectangle) {
    SDesign design({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, {slv::TargetTypeBooklet});
    ASSERT_FALSE(design.sheet->GetItem(0)->IsEmpty());
    CFakePrinter printer;
    std::vector<wxImage> pages = design.Print(printer);
    ASSERT_EQ(pages.size(), 1u);
    // The paper corner lies at device position (-30, -40), outside the image, so sheet positions
    // are offset by it. The item's left edge is -30 + 118.11 = 88.11 and its right edge -30 +
    // 708.66 = 678.66.
    double const x0 = -30 + 10 * PxPerMM, x1 = -30 + 60 * PxPerMM;
    double const y0 = -40 + 20 * PxPerMM, y1 = -40 + 50 * PxPerMM;
    // Scans the row halfway down the item, 373, where the outermost dark pixels belong to the left
    // and right frame lines.
    auto const row = DarkSpanInRow(pages[0], static_cast<int>((y0 + y1) / 2));
    EXPECT_NEAR(row.first, x0, 1.0);
    // The span's second value is the last dark pixel itself, so one is added to get the edge
    // behind it.
    EXPECT_NEAR(row.second + 1, x1, 1.0);
    auto const column = DarkSpanInColumn(pages[0], static_cast<int>((x0 + x1) / 2));
    EXPECT_NEAR(column.first, y0, 1.0);
    EXPECT_NEAR(column.second + 1, y1, 1.0);
    // Inside the 1 mm frame the item is white.
    EXPECT_FALSE(IsDark(pages[0], static_cast<int>((x0 + x1) / 2), static_cast<int>((y0 + y1) / 2)));
}

// First checks the corrected rectangle by itself, then that a rendered item moves with it. A zero
// correction must return the paper rectangle unchanged.
TEST(PrintoutRendering, CorrectionMovesThePaperCorner) {
    slv::CPrintout printout("t");
    wxRect const paper(-30, -40, 1000, 1000);
    EXPECT_EQ(printout.CorrectedPaperRect(paper, PxPerMM, PxPerMM), paper);
    printout.SetCorrection(graphics::SPoint(1, -2));
    wxRect const moved = printout.CorrectedPaperRect(paper, PxPerMM, PxPerMM);
    // The expected corner fits adding the shift first and then cutting the fraction: -30 + 11.81 =
    // -18.19 gives -18, and -40 - 23.62 = -63.62 gives -63. Rounding the shift to -24 beforehand
    // would give -64. The size must not change.
    EXPECT_EQ(moved.GetTopLeft(), wxPoint(-18, -63));
    EXPECT_EQ(moved.GetSize(), paper.GetSize());

    SDesign design({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, {slv::TargetTypeBooklet});
    CFakePrinter plain, corrected;
    wxImage const a = design.Print(plain)[0];
    wxImage const b = design.Print(corrected, graphics::SPoint(1, -2))[0];
    // Row 373 and column 383 run through the middle of the item, 35 mm from the paper corner in
    // both directions, so both scans meet its frame.
    int const y = static_cast<int>(-40 + 35 * PxPerMM);
    int const x = static_cast<int>(-30 + 35 * PxPerMM);
    // The second page is scanned in the row and column moved along with the item. The vertical
    // check allows one pixel because the corner moves by 23 pixels while the exact shift is 23.62.
    EXPECT_EQ(DarkSpanInRow(b, y - 24).first - DarkSpanInRow(a, y).first, 12);
    EXPECT_NEAR(DarkSpanInColumn(b, x + 12).first - DarkSpanInColumn(a, x).first, -24, 1);
}

// The disc lies in a later slot than the booklet and overlaps it. Its 60 mm square must not blot
// out the booklet in the corners, only within the circle.
TEST(PrintoutRendering, DiscCornersLeaveEarlierItemsVisible) {
    SDesign design({{slv::ItemTypeBooklet, 5, 5, 80, 80, 0}, {slv::ItemTypeDisc, 10, 10, 60, 60, 0}},
                   {slv::TargetTypeBooklet, slv::TargetTypeDisc});
    ASSERT_FALSE(design.sheet->GetItem(1)->IsEmpty());
    // The booklet black all over.
    zuvo::P<slv::CItem> booklet = design.sheet->GetItem(0)->GetItem();
    // The item is already in its slot. Adding to its drawing now still reaches the page, because
    // the sheet is rendered only in Print.
    booklet->GetGraphicDocument()->Add(zuvo::newObj<graphics::CGraphicRectangle>(
        graphics::SRect(0, 0, 80, 80), *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    CFakePrinter printer;
    wxImage const page = design.Print(printer)[0];
    auto px = [](double mm, int paper) { return static_cast<int>(paper + mm * PxPerMM); };
    // Corner of the disc's square: the booklet shows through.
    EXPECT_TRUE(IsDark(page, px(12, -30), px(12, -40)));
    // The disc's white inside covers it.
    EXPECT_FALSE(IsDark(page, px(40, -30), px(40, -40)));
}

// Prints the same sheet without and with the flag and checks where the added pixels lie. The last
// number of the place, 3, is the overlap by which the marks are expected to move.
TEST(PrintoutRendering, CutMarksOnlyWhenFlaggedMovedByTheOverlap) {
    // A white design: only the cut marks are dark.
    SDesign design({{slv::ItemTypeBooklet, 20, 20, 50, 30, 3}}, {slv::TargetTypeBooklet}, false);
    zuvo::P<slv::CSheetItemFormat> format = design.sheet->GetItem(0)->GetFormat();
    zuvo::P<graphics::CGraphicDocument> marks = zuvo::newObj<graphics::CGraphicDocument>();
    // Without any marks in the format the comparison would have nothing to find, so the test stops
    // here.
    ASSERT_TRUE(format->GetCutMarks(marks.get()));
    CFakePrinter without, with;
    wxImage const a = design.Print(without)[0];
    wxImage const b = design.Print(with, graphics::SPoint(0, 0), true)[0];
    // Cut marks are grey lines.
    EXPECT_EQ(CountDark(a, 200), 0);
    EXPECT_GT(CountDark(b, 200), 0);
    // Every new dark pixel lies on a cut-mark line, placed from the bleed corner.
    graphics::SRect const box = format->GetBoundingRect();
    // The shift must come before the bounding rectangle is read, or the expected area would sit 3
    // mm too far up and to the left.
    marks->ApplyMatrix(graphics::Translate(3, 3));
    graphics::SRect const area = marks->GetBoundingRect();
    double const left = -30 + (20 + box.x + area.x) * PxPerMM, top = -40 + (20 + box.y + area.y) * PxPerMM;
    double const right = left + area.width * PxPerMM, bottom = top + area.height * PxPerMM;
    int outside = 0, added = 0;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            if (IsDark(b, x, y, 200) && !IsDark(a, x, y, 200)) {
                ++added;
                // Two pixels of slack on each side allow for line width and rounding.
                if (x < left - 2 || x > right + 2 || y < top - 2 || y > bottom + 2) ++outside;
            }
    // Guards the next check, which would also pass if no mark had been drawn.
    EXPECT_GT(added, 0);
    EXPECT_EQ(outside, 0);
}

// With no targets the slot stays empty. Cut marks are switched on to show that an empty slot gets
// none either, while the blank page itself is still produced.
TEST(PrintoutRendering, EmptySlotDrawsNothing) {
    SDesign design({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, {});
    ASSERT_TRUE(design.sheet->GetItem(0)->IsEmpty());
    CFakePrinter printer;
    std::vector<wxImage> pages = design.Print(printer, graphics::SPoint(0, 0), true);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountDark(pages[0]), 0);
}

// Pages count from 1, so page 0 and the page after the last do not exist. The same sheet added
// three times counts as three pages.
TEST(PrintoutRendering, PageInfoCoversEverySheet) {
    SDesign design({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, {slv::TargetTypeBooklet});
    slv::CPrintout printout("t");
    for (int i = 0; i < 3; ++i) printout.AddSheet(design.sheet.get());
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 3);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_FALSE(printout.HasPage(0));
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_FALSE(printout.HasPage(4));
}

// ----------------------------------------------------------------- print job

namespace {

// Runs whole print jobs against the fake printer. The order of the members matters: scope takes
// the printer's pointer, so printer must be declared before it, and is then also destroyed after
// it.
class PrintJob : public ::testing::Test {
protected:
    void SetUp() override {
        folder = packtest::scratchFolder() + "/printjob";
        // The store is one per process: each test prints on a printer of its own.
        printer->printerName = wxString::FromUTF8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        FreshPrinterStore(folder);
    }
    std::string File() const { return folder + "/user/printers.xml"; }
    // The store's records for the fake printer.
    zuvo::P<slv::CPrinterInfo> Record() {
        // Looks for A4 with orientation 1, the same key that the test with a prepared record fills
        // in. The result can be null, so tests assert it before use.
        return slv::CPrinterManager::Get()->FindPrinterInfo(printer->printerName, wxPAPER_A4, 1);
    }

    std::string folder;
    SDesign design{{{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, {slv::TargetTypeBooklet}};
    zuvo::P<CFakePrinter> printer = zuvo::newObj<CFakePrinter>();
    CSeamScope scope{printer.get()};
};

} // namespace

// The print dialog is shown once and the job ends there. printCopies stays at -1, whereas a job
// that goes through leaves 1.
TEST_F(PrintJob, CancelPrintsNothing) {
    printer->dialogResult = false;
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, design.sheet.get(), true, false, true);
    EXPECT_EQ(printer->dialogs, 1);
    EXPECT_TRUE(printer->pages.empty());
    EXPECT_EQ(printer->printCopies, -1);
}

// The copies chosen in the dialog become pages of a generated document, so the platform must be
// told to print one copy. Passing 3 on as well would multiply them again.
TEST_F(PrintJob, CopiesArePagesAndThePlatformPrintsOne) {
    // The design's sheet uses this very sheet format, so the change shows up as wxLANDSCAPE in the
    // dialog data checked below.
    design.format->GetSheet(0)->SetOrientation(2);
    printer->copies = 3;
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, design.sheet.get(), false, true, true);
    zuvo::P<slv::CPrintoutDocument> expected = slv::CPrintoutGenerator().GenerateFromSheet(design.sheet.get(), 3);
    EXPECT_EQ(static_cast<int>(printer->pages.size()), expected->GetSheetCount());
    EXPECT_EQ(printer->printCopies, 1);
    EXPECT_EQ(printer->printData.GetNoCopies(), 1);
    EXPECT_EQ(printer->printData.GetPrinterName(), printer->printerName);
    // The dialog offers the one sheet with all pages selected (not "0-").
    EXPECT_TRUE(printer->dialogAllPages);
    // The range describes the one designed sheet. It is set before the number of copies is known,
    // so it stays 1 to 1 even if the job then renders more pages.
    EXPECT_EQ(printer->dialogMin, 1);
    EXPECT_EQ(printer->dialogMax, 1);
    EXPECT_EQ(printer->dialogFrom, 1);
    EXPECT_EQ(printer->dialogTo, 1);
    EXPECT_EQ(printer->dialogData.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(printer->dialogData.GetPaperId(), wxPAPER_A4);
    EXPECT_TRUE(printer->dialogData.GetColour());
    EXPECT_EQ(printer->title, "Title");
    EXPECT_TRUE(printer->cutmarks);
    EXPECT_TRUE(printer->coloured);
}

TEST_F(PrintJob, AFailedPrintIsOneMessageNamingWhatFailed) {
    printer->failure = "The printer is out of paper.";
    CDialogAnswers answers;
    std::vector<wxString> messages;
    // Collects the text of message boxes only, while titles is compared as a whole, so an
    // additional dialog of another kind would fail the test too.
    answers.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    };
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, design.sheet.get(), false, false, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Printing failed:\n\nThe printer is out of paper.");
    EXPECT_EQ(answers.titles, std::vector<wxString>({"Error"}));

    // Cancelling says nothing.
    printer->failure.clear();
    printer->dialogResult = false;
    messages.clear();
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, design.sheet.get(), false, false, true);
    EXPECT_TRUE(messages.empty());
}

// The copies are left at the fake printer's initial value. The second flag, false here and true in
// the copies test, is the one that arrives as cutmarks.
TEST_F(PrintJob, OneCopyPrintsTheSheetItself) {
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, design.sheet.get(), false, false, true);
    EXPECT_EQ(printer->pages.size(), 1u);
    EXPECT_FALSE(printer->cutmarks);
}

// With a fresh store the job has to ask for the correction first. Confirming saves the record to
// the file and goes on to print with the record's values.
TEST_F(PrintJob, NoRecordAsksInPrintModeAndSavesOnConfirm) {
    CCapsWizard wizard(0x10000);
    CDialogAnswers answers;
    wxString okLabel;
    answers.answer = [&](wxDialog* dialog) {
        // The label has to be read while the dialog is open, so the answer callback copies it
        // before confirming.
        if (auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(XRCID("OkButton")))) okLabel = ok->GetLabel();
        return wxID_OK;
    };
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, design.sheet.get(), true, false, true);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(okLabel, "Print");
    zuvo::P<slv::CPrinterInfo> record = Record();
    ASSERT_TRUE(record);
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(printer->pages.size(), 1u);
    EXPECT_EQ(printer->correction.x, record->GetCorrectionX());
}

// Cancelling the adjustment stops the whole job. The new record remains findable with its flag
// still set, so the next print would ask again, but nothing is written to the file.
TEST_F(PrintJob, CancelledAdjustmentPrintsNothingAndKeepsTheRecordInMemory) {
    CCapsWizard wizard(0x10000);
    CDialogAnswers answers;
    answers.answer = [](wxDialog*) { return wxID_CANCEL; };
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, design.sheet.get(), true, false, true);
    EXPECT_EQ(answers.titles.size(), 1u);
    EXPECT_TRUE(printer->pages.empty());
    ASSERT_TRUE(Record());
    EXPECT_TRUE(Record()->GetShowCorrectionDialogBeforePrint());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// The record is added before printing and matches the printer's name, paper and orientation. Its
// correction of (1, -2) must reach the printout unchanged, with no dialog opened.
TEST_F(PrintJob, RecordWithTheFlagClearAppliesWithoutADialog) {
    zuvo::P<slv::CPrinterInfo> record = zuvo::newObj<slv::CPrinterInfo>();
    record->SetName(printer->printerName);
    record->SetPaperID(wxPAPER_A4);
    record->SetOrientation(1);
    record->SetCorrectionX(1);
    record->SetCorrectionY(-2);
    slv::CPrinterManager::Get()->AddInfo(record.get());
    CCapsWizard wizard(0x10000);
    CDialogAnswers answers;
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, design.sheet.get(), true, false, true);
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_DOUBLE_EQ(printer->correction.x, 1);
    EXPECT_DOUBLE_EQ(printer->correction.y, -2);

    // Without the capability nothing is corrected.
    zuvo::P<CFakePrinter> other = zuvo::newObj<CFakePrinter>();
    // From here on jobs go to the second printer. Passing false for the first flag must leave its
    // correction at zero, although the wizard is the same.
    CSeamScope otherScope(other.get());
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, design.sheet.get(), false, false, true);
    EXPECT_DOUBLE_EQ(other->correction.x, 0);
    EXPECT_DOUBLE_EQ(other->correction.y, 0);
}
