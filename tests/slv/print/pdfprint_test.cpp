// The print job end to end: wxWidgets' PostScript printer writes the pages to
// a file, ps2pdf turns it into a PDF, and poppler's tools read it back.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/paper.h>

#include "PrintFixtures.h"
#include "slv/print/PrinterManager.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

constexpr double PxPerMM = 300 / 25.4;

bool HasTool(char const* name) {
    std::string const command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string Output(std::string const& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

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

// The paper named by a PostScript file's "%%DocumentPaperSizes" comment, in
// lower case; empty when there is none.
std::string PaperOf(std::string const& file) {
    std::ifstream in(file);
    std::string line;
    std::string const key = "%%DocumentPaperSizes:";
    for (int i = 0; i < 50 && std::getline(in, line); ++i)
        if (line.compare(0, key.size(), key) == 0) {
            std::string paper;
            for (char c : line.substr(key.size()))
                if (std::isalnum(static_cast<unsigned char>(c))) paper += static_cast<char>(std::tolower(c));
            return paper;
        }
    return std::string();
}

// The dialog's part is played by the test (no print dialog can be shown
// here); printing goes through wxWidgets' PostScript printer into a file.
class CPostScriptFilePrinter : public slv::IPrinterSeam {
public:
    std::string file;
    int copies = 1;
    wxString printerName = "PostScript file";
    bool printed = false;

    bool PrintDialog(wxWindow*, wxPrintDialogData& data) override {
        data.SetNoCopies(copies);
        data.GetPrintData().SetPrinterName(printerName);
        return true;
    }

    void Print(wxPrintout* printout, wxPrintDialogData& data) override {
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        data.GetPrintData().SetFilename(wxString::FromUTF8(file));
        wxPostScriptPrinter printer(&data);
        printed = printer.Print(nullptr, printout, false);
    }
};

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasTool("ps2pdf") || !HasTool("pdfinfo") || !HasTool("pdftoppm"))
            GTEST_SKIP() << "ps2pdf, pdfinfo or pdftoppm missing";
        folder = packtest::scratchFolder() + "/pdfprint";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/data");
        std::filesystem::create_directories(folder + "/user");
        printer->file = folder + "/out.ps";
        printer->printerName = wxString::FromUTF8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        slv::CPrinterManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(folder + "/data")),
                                          wxFileName::DirName(wxString::FromUTF8(folder + "/user")));
        // One booklet 10 mm from the left and 20 mm from the top of an A4 sheet.
        format = MakeFormat({{slv::ItemTypeBooklet, 10, 20, 50, 30, 0}}, 210, 297);
        sheet->SetFormat(format->GetSheet(0).get());
        sheet->SetDocumentFormat(format.get());
        zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeBooklet);
        document->SetDesign(true);
        document->SetFormat(format.get());
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<slv::CItem> item = document->GetItem(i);
            if (item->GetType() != slv::ItemTypeBooklet) continue;
            DrawFramed(item.get());
            sheet->GetItem(0)->SetItem(item.get());
            break;
        }
        ASSERT_FALSE(sheet->GetItem(0)->IsEmpty());
    }

    // Prints the sheet to out.pdf; false when a step failed.
    bool PrintPdf(bool useCalibration) {
        std::filesystem::remove(printer->file);
        zuvo::newObj<slv::CPrintoutPrinter>()->PrintSheet(nullptr, nullptr, sheet.get(), useCalibration, false, true);
        if (!printer->printed || !std::filesystem::exists(printer->file)) return false;
        std::string const pdf = folder + "/out.pdf";
        std::filesystem::remove(pdf);
        // Ghostscript takes the paper from the file's own comment, not from its
        // default.
        std::string const paper = PaperOf(printer->file);
        if (paper.empty()) return false;
        std::string const command =
            "ps2pdf -dFIXEDMEDIA -sPAPERSIZE=" + paper + " '" + printer->file + "' '" + pdf + "'";
        return std::system(command.c_str()) == 0 && std::filesystem::exists(pdf);
    }

    std::string Info() { return Output("pdfinfo '" + folder + "/out.pdf'"); }

    // Page 1 at 300 dpi.
    wxImage FirstPage() {
        std::string const prefix = folder + "/page";
        std::string const command = "pdftoppm -r 300 -f 1 -l 1 -singlefile -png '" + folder + "/out.pdf' '" + prefix + "'";
        if (std::system(command.c_str()) != 0) return wxImage();
        return wxImage(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG);
    }

    // The item's top-left corner: the first dark pixel of the row and column
    // through its middle.
    static wxPoint Corner(wxImage const& page, double middleX, double middleY) {
        return wxPoint(DarkSpanInRow(page, static_cast<int>(middleY)).first,
                       DarkSpanInColumn(page, static_cast<int>(middleX)).first);
    }

    std::string folder;
    zuvo::P<slv::CProject> project = zuvo::newObj<slv::CProject>();
    zuvo::P<slv::CDocumentFormat> format;
    zuvo::P<slv::CPrintoutSheet> sheet = zuvo::newObj<slv::CPrintoutSheet>();
    zuvo::P<CPostScriptFilePrinter> printer = zuvo::newObj<CPostScriptFilePrinter>();
    CSeamScope scope{printer.get()};
};

} // namespace

TEST_F(PrintToPdf, CopiesArePagesOfA4InTheSheetsOrientation) {
    printer->copies = 3;
    for (int orientation : {1, 2}) {
        format->GetSheet(0)->SetOrientation(orientation);
        ASSERT_TRUE(PrintPdf(false)) << orientation;
        std::string const info = Info();
        EXPECT_EQ(InfoField(info, "Pages"), "3") << info;
        std::string const size = InfoField(info, "Page size");
        EXPECT_NE(size.find("(A4)"), std::string::npos) << info;
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &width, &height), 2) << info;
        int const rotation = std::atoi(InfoField(info, "Page rot").c_str());
        // Landscape is a wide page or a tall one turned a quarter.
        bool const landscape = (width > height) != (rotation % 180 != 0);
        EXPECT_EQ(landscape, orientation == 2) << info;
    }
}

TEST_F(PrintToPdf, ItemCornerAtItsPositionAndMovedByTheCorrection) {
    ASSERT_TRUE(PrintPdf(false));
    wxImage const plain = FirstPage();
    ASSERT_TRUE(plain.IsOk());
    double const middleX = 35 * PxPerMM, middleY = 35 * PxPerMM;
    wxPoint const corner = Corner(plain, middleX, middleY);
    EXPECT_NEAR(corner.x, 10 * PxPerMM, 1.0);
    // The PostScript DC turns its y axis on the paper database's whole
    // points (841 for A4) while the PDF's A4 is 842 points tall: the top is
    // measured from the DC's page top.
    wxPrintPaperType const* a4 = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
    ASSERT_NE(a4, nullptr);
    double pdfWidth = 0, pdfHeight = 0;
    ASSERT_EQ(std::sscanf(InfoField(Info(), "Page size").c_str(), "%lf x %lf", &pdfWidth, &pdfHeight), 2);
    double const pageTop = (pdfHeight - a4->GetSizeDeviceUnits().y) * 300 / 72;
    EXPECT_LT(pageTop, 300 / 72.0 + 1e-9);
    EXPECT_NEAR(corner.y, pageTop + 20 * PxPerMM, 1.0);

    // (1, -2) mm: right and up.
    zuvo::P<slv::CPrinterInfo> record = zuvo::newObj<slv::CPrinterInfo>();
    record->SetName(printer->printerName);
    record->SetPaperID(wxPAPER_A4);
    record->SetOrientation(1);
    record->SetCorrectionX(1);
    record->SetCorrectionY(-2);
    slv::CPrinterManager::Get()->AddInfo(record.get());
    ASSERT_TRUE(PrintPdf(true));
    wxImage const corrected = FirstPage();
    ASSERT_TRUE(corrected.IsOk());
    wxPoint const moved = Corner(corrected, middleX, middleY);
    EXPECT_NEAR(moved.x - corner.x, 12, 1.0);
    EXPECT_NEAR(moved.y - corner.y, -24, 1.0);
}
