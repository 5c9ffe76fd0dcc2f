// The print job end to end on the platform's own printing: GTK's print
// dialog (answered as a user printing to a PDF file does) and GTK's
// "Print to File" printer; poppler's tools read the PDF back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "GtkPrintDialogAnswer.h"
#include "LabelSheet.h"
#include "PrintFixtures.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/richtext/RichTextXml.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrinterManager.h"
#include "slv/support.h"
#include "support/picture_files.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

// The value of a "Key: value" line of pdfinfo.
std::string InfoField(std::string const& info, std::string const& key) {
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            size_t const start = line.find_first_not_of(' ', key.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    return std::string();
}

// The paper of pdfinfo's "Page size" ("612 x 792 pts (letter)"), "A4" or
// "letter", told by the size in points within one point: the name in
// brackets is poppler's guess, whose table and rounding its versions change.
std::string PaperOfSize(std::string const& size) {
    double width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%lf x %lf", &width, &height) != 2) return std::string();
    if (width > height) std::swap(width, height);
    auto near = [&](double w, double h) { return std::fabs(width - w) < 1 && std::fabs(height - h) < 1; };
    if (near(595.28, 841.89)) return "A4";
    if (near(612, 792)) return "letter";
    return std::string();
}

struct SColour {
    int r, g, b;
};

SColour At(wxImage const& image, double xmm, double ymm, double dpi) {
    int const x = static_cast<int>(xmm / 25.4 * dpi), y = static_cast<int>(ymm / 25.4 * dpi);
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return {-1, -1, -1};
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool IsWhite(SColour c) {
    return c.r >= 250 && c.g >= 250 && c.b >= 250;
}

bool IsReddish(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}

// The red pixels' bounding box in the area (pixels); empty when none.
wxRect RedBox(wxImage const& image, wxRect const& area) {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    wxRect const inside = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight(); ++x)
            if (IsReddish(image, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return wxRect();
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

wxRect Pixels(graphics::SRect const& mm, double dpi) {
    double const f = dpi / 25.4;
    return wxRect(static_cast<int>(mm.x * f), static_cast<int>(mm.y * f), static_cast<int>(mm.width * f),
                  static_cast<int>(mm.height * f));
}

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasTool("pdfinfo") || !HasTool("pdftoppm") || !HasTool("pdffonts"))
            GTEST_SKIP() << "poppler-utils missing";
        folder = packtest::scratchFolder() + "/pdfprint";
        pdf = folder + "/out.pdf";
        FreshPrinterStore(folder);
        // The platform's own printing.
        slv::SetPrinterSeam(nullptr);
    }

    // The job of the sheet, with GTK's dialog answered: printed to out.pdf
    // with the copies.
    void Print(slv::CPrintoutSheet* sheet, int copies = 1, bool useCalibration = false,
               CGtkPrintDialogAnswer::Answer answer = CGtkPrintDialogAnswer::AnswerPrint, bool cutmarks = false) {
        std::filesystem::remove(pdf);
        CGtkPrintDialogAnswer dialog("file://" + pdf, copies, answer);
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, sheet, useCalibration, cutmarks,
                                                          true);
        EXPECT_EQ(dialog.Answered(), 1);
        // The one sheet, all pages: never an empty range.
        EXPECT_EQ(dialog.OfferedPages(), 0);
    }

    // The printout of the sheet through wxWidgets' PostScript printer (what
    // prints where GTK's printing is missing) to a file, made into out.pdf
    // without loss.
    bool PrintPostScript(slv::CPrintoutSheet* sheet) {
        std::string const ps = folder + "/out.ps";
        std::filesystem::remove(ps);
        std::filesystem::remove(pdf);
        wxPrintDialogData data;
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        data.GetPrintData().SetFilename(wxString::FromUTF8(ps));
        data.GetPrintData().SetPaperId(wxPAPER_LETTER);
        data.SetMinPage(1);
        data.SetMaxPage(1);
        data.SetFromPage(1);
        data.SetToPage(1);
        slv::CPrintout printout("Test");
        printout.AddSheet(sheet);
        wxPostScriptPrinter printer(&data);
        if (!printer.Print(nullptr, &printout, false)) return false;
        std::string const command = "ps2pdf -sPAPERSIZE=letter -dAutoFilterColorImages=false "
                                    "-dColorImageFilter=/FlateEncode -dDownsampleColorImages=false '" +
                                    ps + "' '" + pdf + "'";
        return std::system(command.c_str()) == 0;
    }

    std::string Info() { return Output("pdfinfo '" + pdf + "'"); }

    // The print page's panel over the sheet alone; the test destroys it.
    slv::CPrintPanel* PanelFor(slv::CPrintoutSheet* sheet) {
        slv::CPrintPanel* panel = new slv::CPrintPanel(wizard.frame);
        panel->SetDialog(&wizard);
        printout = zuvo::newObj<slv::CPrintoutDocument>();
        printout->AddSheet(sheet);
        panel->SetPrintout(printout.get());
        return panel;
    }

    // Page 1 at the resolution, optionally cut to an area of pixels.
    wxImage Page(int dpi, wxRect const& area = wxRect()) {
        std::string const prefix = folder + "/page";
        std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile -png";
        if (!area.IsEmpty())
            command += " -x " + std::to_string(area.x) + " -y " + std::to_string(area.y) + " -W " +
                       std::to_string(area.width) + " -H " + std::to_string(area.height);
        command += " '" + pdf + "' '" + prefix + "'";
        std::filesystem::remove(prefix + ".png");
        if (std::system(command.c_str()) != 0) return wxImage();
        return wxImage(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG);
    }

    std::string folder;
    std::string pdf;
    CCapsWizard wizard{0x10000};
    zuvo::P<slv::CPrintoutDocument> printout;
};

// A plain blue photo: the disc's ring shows it, its corners and hole must not.
wxImage BluePhoto() {
    wxImage photo(300, 300);
    photo.SetRGB(wxRect(0, 0, 300, 300), 0, 0, 255);
    return photo;
}

wxImage WhitePhoto() {
    wxImage photo(300, 300);
    photo.SetRGB(wxRect(0, 0, 300, 300), 255, 255, 255);
    return photo;
}

constexpr double PointsPerMM = 72 / 25.4;

// The width in points of a stroke crossing the strip (pixels at dpi) along
// its long side, on white paper: its ink, how far the red channel falls from
// the paper's 255 towards the stroke's own red, summed along each line of
// the strip and averaged over the lines.
double StrokeWidth(wxImage const& strip, int strokeRed, double dpi) {
    if (!strip.IsOk()) return -1;
    bool const across = strip.GetWidth() >= strip.GetHeight();
    int const length = across ? strip.GetWidth() : strip.GetHeight();
    int const lines = across ? strip.GetHeight() : strip.GetWidth();
    double ink = 0;
    for (int line = 0; line < lines; ++line)
        for (int i = 0; i < length; ++i) {
            int const red = across ? strip.GetRed(i, line) : strip.GetRed(line, i);
            ink += std::max(0, 255 - red) / double(255 - strokeRed);
        }
    return ink / lines / dpi * 72;
}

// Pixels at dpi of a strip of millimetres on the page.
wxRect Strip(double xmm, double ymm, double widthMM, double heightMM, double dpi) {
    double const f = dpi / 25.4;
    return wxRect(static_cast<int>(xmm * f), static_cast<int>(ymm * f), std::max(1, static_cast<int>(widthMM * f)),
                  std::max(1, static_cast<int>(heightMM * f)));
}

} // namespace

TEST_F(PrintToPdf, CopiesArePagesOfTheSheetsPaperAndOrientation) {
    struct Case {
        int paper;
        double width, height;
        int orientation;
        char const* name;
    } const cases[] = {
        {wxPAPER_A4, 210, 297, 1, "A4"},
        {wxPAPER_LETTER, 215.9, 279.4, 1, "letter"},
        {wxPAPER_A4, 210, 297, 2, "A4"},
    };
    for (Case const& c : cases) {
        zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, c.width,
                                                          c.height);
        format->GetSheet(0)->SetPaperFormat(static_cast<wxPaperSize>(c.paper));
        format->GetSheet(0)->SetOrientation(c.orientation);
        zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
        zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
        sheet->SetFormat(format->GetSheet(0).get());
        sheet->SetDocumentFormat(format.get());
        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
        document->SetDesign(true);
        document->SetFormat(format.get());
        for (int i = 0; i < document->GetItemCount(); ++i)
            if (document->GetItem(i)->GetType() == slv::ItemTypeBooklet) {
                DrawFramed(document->GetItem(i).get());
                sheet->GetItem(0)->SetItem(document->GetItem(i).get());
            }

        Print(sheet.get(), 2);
        std::string const info = Info();
        // Two copies of a sheet with one place: two pages, one copy each.
        EXPECT_EQ(InfoField(info, "Pages"), "2") << c.name << info;
        std::string const size = InfoField(info, "Page size");
        EXPECT_EQ(c.name, PaperOfSize(size)) << info;
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &width, &height), 2) << info;
        int const rotation = std::atoi(InfoField(info, "Page rot").c_str());
        bool const landscape = (width > height) != (rotation % 180 != 0);
        EXPECT_EQ(landscape, c.orientation == 2) << c.name << info;
    }
}

TEST_F(PrintToPdf, ItemLandsInItsSlotWithinATenthOfAMillimetre) {
    zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, 210, 297);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    sheet->SetFormat(format->GetSheet(0).get());
    sheet->SetDocumentFormat(format.get());
    zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
    document->SetDesign(true);
    document->SetFormat(format.get());
    for (int i = 0; i < document->GetItemCount(); ++i)
        if (document->GetItem(i)->GetType() == slv::ItemTypeBooklet) {
            DrawFramed(document->GetItem(i).get());
            sheet->GetItem(0)->SetItem(document->GetItem(i).get());
        }
    Print(sheet.get());
    // 600 dpi, the top-left 70 x 60 mm.
    double const dpi = 600, px = dpi / 25.4;
    wxImage const page = Page(600, wxRect(0, 0, static_cast<int>(70 * px), static_cast<int>(60 * px)));
    ASSERT_TRUE(page.IsOk());
    std::pair<int, int> const row = DarkSpanInRow(page, static_cast<int>(35 * px));
    std::pair<int, int> const column = DarkSpanInColumn(page, static_cast<int>(35 * px));
    double const tenth = 0.1 * px;
    EXPECT_NEAR(row.first, 10 * px, tenth);
    EXPECT_NEAR(row.second + 1, 60 * px, tenth);
    EXPECT_NEAR(column.first, 20 * px, tenth);
    EXPECT_NEAR(column.second + 1, 50 * px, tenth);
}

TEST_F(PrintToPdf, DiscLabelSheetAsItsDesignShows) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(BluePhoto()));
    Print(labels.sheet.get());
    std::string const info = Info();
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    EXPECT_EQ("letter", PaperOfSize(InfoField(info, "Page size"))) << info;
    // The title keeps its face and weight.
    std::string const fonts = Output("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("Sans-Bold"), std::string::npos) << fonts;

    double const dpi = 100;
    wxImage const page = Page(100);
    ASSERT_TRUE(page.IsOk());
    double const r = SLabelSheet::Diameter / 2;
    for (int label = 0; label < 2; ++label) {
        double const cx = SLabelSheet::Left + r, cy = SLabelSheet::Top(label) + r;
        // The hole and the square's corners outside the ring stay white.
        EXPECT_TRUE(IsWhite(At(page, cx, cy, dpi))) << label;
        EXPECT_TRUE(IsWhite(At(page, cx + 5, cy - 5, dpi))) << label;
        for (int dx : {-1, 1})
            for (int dy : {-1, 1})
                EXPECT_TRUE(IsWhite(At(page, cx + dx * 0.8 * r, cy + dy * 0.8 * r, dpi))) << label << dx << dy;
        // The ring shows the photo.
        SColour const ring = At(page, cx + 0.75 * r, cy, dpi);
        EXPECT_TRUE(ring.r < 60 && ring.g < 60 && ring.b > 200) << label;
        // The title is red, of its size: 18 pt is 6.35 mm from the top of
        // its capitals to the foot of its descenders at most.
        wxRect const title = RedBox(page, Pixels(SLabelSheet::TitleBox(label), dpi).Inflate(10));
        ASSERT_FALSE(title.IsEmpty()) << label;
        double const heightMM = title.height * 25.4 / dpi;
        EXPECT_GT(heightMM, 4.2) << label;
        EXPECT_LT(heightMM, 6.8) << label;
        EXPECT_GT(title.width * 25.4 / dpi, 40) << label;
        // The yellow box two thirds over the blue photo.
        graphics::SRect const box = SLabelSheet::YellowBox(label);
        SColour const blend = At(page, box.x + 15, box.y + box.height / 2, dpi);
        EXPECT_NEAR(blend.r, 170, 25) << label;
        EXPECT_NEAR(blend.g, 170, 25) << label;
        EXPECT_NEAR(blend.b, 85, 25) << label;
    }

    // The ring's edges where the slot puts them, within 0.1 mm.
    double const fine = 600, px = fine / 25.4;
    double const cx = SLabelSheet::Left + r, top = SLabelSheet::Top(0);
    wxImage const column = Page(600, wxRect(static_cast<int>(cx * px), 0, 1, static_cast<int>((top + 5) * px)));
    ASSERT_TRUE(column.IsOk());
    int edge = -1;
    for (int y = 0; y < column.GetHeight() && edge < 0; ++y)
        if (column.GetRed(0, y) < 128) edge = y;
    EXPECT_NEAR(edge, top * px, 0.1 * px);
}

TEST_F(PrintToPdf, OutlinesAsWideAsTheirWidthOnPaper) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(WhitePhoto()));
    // GTK's printing draws the design onto its cairo context; the PostScript
    // printer draws each item as one picture (of the first label only: its
    // file is large).
    for (char const* route : {"GTK", "PostScript"}) {
        int labelCount = 2;
        if (route == std::string("GTK")) {
            Print(labels.sheet.get());
        } else if (!HasTool("ps2pdf")) {
            continue;
        } else {
            labels.sheet->GetItem(1)->SetItem(nullptr);
            labelCount = 1;
            ASSERT_TRUE(PrintPostScript(labels.sheet.get()));
        }
        double const dpi = 600, mm = SLabelSheet::MMPerPoint;
        for (int label = 0; label < labelCount; ++label) {
            // The blue circle's 3 pt ring, across its leftmost point.
            double const ringX = SLabelSheet::Left + 100 * mm, ringY = SLabelSheet::Top(label) + 166.5 * mm;
            double const ring = StrokeWidth(Page(dpi, Strip(ringX - 3, ringY - 0.2, 6, 0.4, dpi)), 0, dpi);
            EXPECT_NEAR(ring, 3, 0.25) << route << " " << label;
            // The yellow box's black 2 pt outline, across its top edge.
            graphics::SRect const box = SLabelSheet::YellowBox(label);
            double const border =
                StrokeWidth(Page(dpi, Strip(box.x + 30 * mm - 0.2, box.y - 3, 0.4, 6, dpi)), 0, dpi);
            EXPECT_NEAR(border, 2, 0.25) << route << " " << label;
        }
    }
}

TEST_F(PrintToPdf, CutMarksAsWideAsTheirWidthOnPaper) {
    // A white item from (10, 20) mm: the cut mark at its top-left corner runs
    // 5 mm right along y = 20 mm, 0.2 mm of grey 128.
    zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, 210, 297);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    sheet->SetFormat(format->GetSheet(0).get());
    sheet->SetDocumentFormat(format.get());
    zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
    document->SetDesign(true);
    document->SetFormat(format.get());
    for (int i = 0; i < document->GetItemCount(); ++i)
        if (document->GetItem(i)->GetType() == slv::ItemTypeBooklet)
            sheet->GetItem(0)->SetItem(document->GetItem(i).get());
    Print(sheet.get(), 1, false, CGtkPrintDialogAnswer::AnswerPrint, true);
    double const dpi = 600;
    double const width = StrokeWidth(Page(dpi, Strip(12.3, 19, 0.4, 2, dpi)), 128, dpi);
    // Whole printer pixels: within half of one at 300 dpi.
    EXPECT_NEAR(width, 0.2 * PointsPerMM, 0.15);
}

TEST_F(PrintToPdf, AdjustingAsksThePrinterThenMovesTheNextPrint) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(BluePhoto()));
    double const dpi = 100;
    wxRect const area = Pixels(SLabelSheet::TitleBox(0), dpi).Inflate(60);
    Print(labels.sheet.get());
    wxImage const plain = Page(100);
    wxRect const before = RedBox(plain, area);
    ASSERT_FALSE(before.IsEmpty());

    // The page's adjustment: the printer dialog, then the adjustment for the
    // printer chosen there, 5 mm right and 5 mm down.
    slv::CPrintPanel* panel = PanelFor(labels.sheet.get());
    CDialogAnswers answers;
    answers.answer = [](wxDialog* dialog) {
        for (char const* name : {"MoveRightTextCtrl", "MoveDownTextCtrl"})
            if (auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(XRCID(name)))) field->SetValue("5");
        return wxID_OK;
    };
    std::filesystem::remove(pdf);
    {
        CGtkPrintDialogAnswer dialog("file://" + pdf);
        panel->CalibrateSheet(0);
        EXPECT_EQ(dialog.Answered(), 1);
    }
    panel->Destroy();
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_NE(answers.titles[0].find("Print to File"), wxString::npos) << answers.titles[0];
    // Nothing printed; the adjustment stored for GTK's file printer.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(std::filesystem::exists(folder + "/user/printers.xml"));
    zuvo::P<slv::CPrinterInfo> record =
        slv::CPrinterManager::Get()->FindPrinterInfo("Print to File", wxPAPER_LETTER, 1);
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->GetCorrectionX(), 5);
    EXPECT_DOUBLE_EQ(record->GetCorrectionY(), 5);

    // The next print on that printer moves by 5 mm, without asking.
    answers.titles.clear();
    Print(labels.sheet.get(), 1, true);
    EXPECT_TRUE(answers.titles.empty());
    wxImage const moved = Page(100);
    wxRect const after = RedBox(moved, area);
    ASSERT_FALSE(after.IsEmpty());
    double const five = 5 / 25.4 * dpi;
    EXPECT_NEAR(after.x - before.x, five, 1.0);
    EXPECT_NEAR(after.y - before.y, five, 1.0);
    EXPECT_NEAR(after.width, before.width, 1);
    EXPECT_NEAR(after.height, before.height, 1);
}

// GTK's questions over a print dialog (a file to replace): counted, cancelled
// with the print dialog under them, so that nothing waits on them.
class CQuestionWatch {
public:
    CQuestionWatch() { m_source = g_timeout_add(20, &CQuestionWatch::Poll, this); }
    ~CQuestionWatch() { g_source_remove(m_source); }
    CQuestionWatch(CQuestionWatch const&) = delete;
    CQuestionWatch& operator=(CQuestionWatch const&) = delete;

    int Asked() const { return m_asked; }

private:
    static gboolean Poll(gpointer data) {
        auto* self = static_cast<CQuestionWatch*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            if (!GTK_IS_MESSAGE_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
            ++self->m_asked;
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            if (GtkPrintUnixDialog* print = ShownPrintDialog()) AnswerDialog(print, false);
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    guint m_source = 0;
    int m_asked = 0;
};

// After a print to a file, the adjustment's printer choice offers the file
// printer without that file: nothing is written there, and GTK does not ask
// whether to replace it.
TEST_F(PrintToPdf, TheAdjustmentsPrinterChoiceOffersNotTheLastPrintsFile) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(BluePhoto()));
    Print(labels.sheet.get());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    auto const written = std::filesystem::last_write_time(pdf);

    slv::CPrintPanel* panel = PanelFor(labels.sheet.get());
    CDialogAnswers answers;
    CQuestionWatch questions;
    {
        // Taken as it comes.
        CGtkPrintDialogAnswer dialog("");
        panel->CalibrateSheet(0);
        EXPECT_EQ(dialog.Answered(), 1);
        EXPECT_EQ(dialog.Offered().printer, "Print to File");
        EXPECT_NE(dialog.Offered().outputUri, "file://" + pdf);
        EXPECT_FALSE(std::filesystem::exists(dialog.Offered().outputUri.substr(7))) << dialog.Offered().outputUri;
    }
    panel->Destroy();
    EXPECT_EQ(questions.Asked(), 0);
    // The adjustment followed the choice.
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_NE(answers.titles[0].find("Print to File"), wxString::npos) << answers.titles[0];
    EXPECT_EQ(std::filesystem::last_write_time(pdf), written);

    // The next print offers the last print's file again (and is called off).
    CGtkPrintDialogAnswer next("", 1, CGtkPrintDialogAnswer::AnswerCancel);
    zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, labels.sheet.get(), false, false, true);
    EXPECT_EQ(next.Answered(), 1);
    EXPECT_EQ(next.Offered().outputUri, "file://" + pdf);
}

// A booklet sheet of the paper and orientation, its item framed.
struct SBookletSheet {
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();

    SBookletSheet(wxPaperSize paper, double width, double height, int orientation) {
        zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, width, height);
        format->GetSheet(0)->SetPaperFormat(paper);
        format->GetSheet(0)->SetOrientation(orientation);
        sheet->SetFormat(format->GetSheet(0).get());
        sheet->SetDocumentFormat(format.get());
        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
        document->SetDesign(true);
        document->SetFormat(format.get());
        DrawFramed(document->GetItem(0).get());
        sheet->GetItem(0)->SetItem(document->GetItem(0).get());
    }
};

// Pages, paper name and whether landscape, of the PDF as pdfinfo sees it.
struct SPdfPages {
    int pages = 0;
    std::string paper;
    bool landscape = false;
};

SPdfPages PdfPages(std::string const& file) {
    std::string const info = Output("pdfinfo '" + file + "'");
    SPdfPages result;
    result.pages = std::atoi(InfoField(info, "Pages").c_str());
    std::string const size = InfoField(info, "Page size");
    result.paper = PaperOfSize(size);
    double width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%lf x %lf", &width, &height) == 2)
        result.landscape = (width > height) != (std::atoi(InfoField(info, "Page rot").c_str()) % 180 != 0);
    return result;
}

TEST_F(PrintToPdf, TheNextDialogOffersTheLastChoiceOnTheNextSheetsPage) {
    SBookletSheet a4(wxPAPER_A4, 210, 297, wxPORTRAIT);
    SBookletSheet letter(wxPAPER_LETTER, 215.9, 279.4, wxLANDSCAPE);
    std::string const chosen = folder + "/chosen.pdf";
    std::string const uri = "file://" + chosen;

    // The user's choice: the file printer, a file of their own, two copies.
    {
        CGtkPrintDialogAnswer dialog(uri, 2);
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, a4.sheet.get(), false, false, true);
        ASSERT_EQ(dialog.Answered(), 1);
    }
    SPdfPages const first = PdfPages(chosen);
    // Two copies are two pages of one copy each.
    EXPECT_EQ(first.pages, 2);
    EXPECT_EQ(first.paper, "A4");
    EXPECT_FALSE(first.landscape);
    std::filesystem::remove(chosen);

    // The next print's dialog, taken as it comes, offers that choice with
    // the next sheet's page setup.
    {
        CGtkPrintDialogAnswer dialog("");
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, letter.sheet.get(), false, false,
                                                          true);
        EXPECT_EQ(dialog.Answered(), 1);
        SPrintDialogOffer const& offer = dialog.Offered();
        EXPECT_EQ(offer.printer, "Print to File");
        EXPECT_EQ(offer.outputUri, uri);
        EXPECT_EQ(offer.outputFormat, "pdf");
        EXPECT_EQ(offer.copies, 2);
        EXPECT_EQ(offer.paper, "na_letter");
        EXPECT_EQ(offer.orientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    }
    SPdfPages const second = PdfPages(chosen);
    EXPECT_EQ(second.pages, 2);
    EXPECT_EQ(second.paper, "letter");
    EXPECT_TRUE(second.landscape);
}

TEST_F(PrintToPdf, CancelWritesNothingAndSaysNothing) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(BluePhoto()));
    CDialogAnswers answers;
    Print(labels.sheet.get(), 1, false, CGtkPrintDialogAnswer::AnswerCancel);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(answers.titles.empty());
}

TEST_F(PrintToPdf, AFailedPrintIsOneMessageNamingWhatFailed) {
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(BluePhoto()));
    CDialogAnswers answers;
    std::vector<wxString> messages;
    answers.answer = [&](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    };
    slvtest::writeFile(folder + "/plain", "a file, not a folder");
    // A file the file printer cannot write is told as a failed save of it.
    struct SCase {
        char const* file;
        char const* told;
    } const cases[] = {
        {"missing/out.pdf", "the folder it belongs in is not there (No such file or directory). Save it in a folder "
                            "that is there."},
        {"plain/out.pdf", "a part of the way to it is a file, not a folder (Not a directory). Save it under another "
                          "name, in another folder."},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        answers.titles.clear();
        std::string const path = folder + "/" + c.file;
        {
            CGtkPrintDialogAnswer dialog("file://" + path);
            zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(&wizard, wizard.frame, labels.sheet.get(), false,
                                                              false, true);
            EXPECT_EQ(dialog.Answered(), 1);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], wxString::FromUTF8("Printing failed:\n\nCould not write the printout to \"" + path +
                                                  "\": " + c.told));
        EXPECT_EQ(answers.titles, std::vector<wxString>({"Error"}));
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    EXPECT_EQ(slvtest::readFile(folder + "/plain"), "a file, not a folder");
}

// A text's picture is printed from the level of its picture that covers
// the size it takes on paper, as image elements print: in the PDF, the
// picture's own 600 x 600 pixels for 45 mm at the printer's resolution, not
// the copy of 96 pixels an inch that the text's layout made (170 pixels).
TEST_F(PrintToPdf, ATextsPicturePrintsAtItsPlacedSizesResolution) {
    if (!HasTool("pdfimages")) GTEST_SKIP() << "pdfimages missing";
    zuvo::P<slv::CDocumentFormat> format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 50, 0}}, 210, 297);
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    sheet->SetFormat(format->GetSheet(0).get());
    sheet->SetDocumentFormat(format.get());
    zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
    document->SetDesign(true);
    document->SetFormat(format.get());
    std::string const xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
                            "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph><image "
                            "imagetype=\"15\"><data>" +
                            picturetest::Hex(picturetest::SquaresPng(600)) + "</data></image></paragraph></paragraphlayout></richtext>";
    for (int i = 0; i < document->GetItemCount(); ++i) {
        if (document->GetItem(i)->GetType() != slv::ItemTypeBooklet) continue;
        zuvo::P<slv::CItem> item = document->GetItem(i);
        graphics::SRect const box = item->GetFormat()->GetBoundingRect();
        wxRichTextBuffer buffer;
        ASSERT_TRUE(graphics::LoadRichTextXML(buffer, xml.data(), xml.size()));
        zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
        text->SetCenter(box.GetCenter());
        text->SetSize(graphics::SSize(box.width - 2, box.height - 2));
        text->SetRichTextBuffer(buffer);
        item->GetGraphicDocument()->Add(text.get());
        sheet->GetItem(0)->SetItem(item.get());
    }
    Print(sheet.get());
    // Each picture of the file, its masks aside.
    int widest = 0;
    int tallest = 0;
    int images = 0;
    for (SPdfImage const& image : PdfImages(pdf)) {
        if (image.type != "image") continue;
        ++images;
        widest = std::max(widest, image.width);
        tallest = std::max(tallest, image.height);
    }
    EXPECT_GE(images, 1);
    EXPECT_EQ(600, widest);
    EXPECT_EQ(600, tallest);
}
