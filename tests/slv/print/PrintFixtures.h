// Fixtures of the printing tests: a printer that renders pages into memory
// bitmaps, small paper formats with designed items, a dialog hook, a fresh
// printer store and the pictures of a printed PDF.
#ifndef TESTS_SLV_PRINT_PRINTFIXTURES_H
#define TESTS_SLV_PRINT_PRINTFIXTURES_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/printdlg.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/PrintJob.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"

namespace printtest {

// Whether a program of that name is on the PATH.
inline bool HasTool(char const* name) {
    std::string const command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// What a shell command prints on its standard output.
inline std::string Output(std::string const& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// One picture's row of `pdfimages -list`: its type ("image", "smask"),
// width, height and colour (empty when the row has none), whatever columns
// a version of the tool puts around them.
struct SPdfImage {
    std::string type;
    int width = 0, height = 0;
    std::string colour;
};

// The pictures and masks of the PDF file, in the tool's order.
inline std::vector<SPdfImage> PdfImages(std::string const& pdf) {
    std::vector<SPdfImage> images;
    std::istringstream list(Output("pdfimages -list '" + pdf + "'"));
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream row(line);
        SPdfImage image;
        while (row >> image.type && image.type != "image" && image.type != "smask") {
        }
        if ((image.type != "image" && image.type != "smask") || !(row >> image.width >> image.height)) continue;
        row >> image.colour;
        images.push_back(image);
    }
    return images;
}

// The process's printer store anew in the folder (emptied first): its
// "data" and "user" folders.
inline void FreshPrinterStore(std::string const& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/data");
    std::filesystem::create_directories(folder + "/user");
    slv::CPrinterManager::Get()->Init(wxFileName::DirName(wxString::FromUTF8(folder + "/data")),
                                      wxFileName::DirName(wxString::FromUTF8(folder + "/user")));
}

// Plays the print dialog (a choice of printer and copies, or Cancel) and
// renders every page onto a white bitmap of the paper's printable area; the
// paper rectangle and resolution are given.
class CFakePrinter : public slv::IPrinterSeam {
public:
    bool dialogResult = true;
    int copies = 1;
    wxString printerName = "Fake Printer";
    int dpi = 300;
    wxRect paper{-30, -40, 1000, 1000};
    wxSize page{940, 920};
    int dialogs = 0;
    // The data as the dialog received them (and its page range), and as
    // they stand after the choice.
    wxPrintData dialogData;
    bool dialogAllPages = false;
    int dialogFrom = -1, dialogTo = -1, dialogMin = -1, dialogMax = -1;
    wxPrintData printData;
    int printCopies = -1;
    std::vector<wxImage> pages;
    wxString title;
    graphics::SPoint correction{0, 0};
    bool cutmarks = false;
    bool coloured = false;
    std::function<void()> duringPrint;
    // Not empty: the platform fails with this text instead of printing.
    wxString failure;

    Result Print(wxWindow*, slv::CPrintout* printout, wxPrintDialogData& data, wxString& error) override {
        Dialog(data);
        if (!dialogResult || !printout->Choose(printerName, copies)) return ResultCancelled;
        printData = data.GetPrintData();
        printCopies = data.GetNoCopies();
        title = printout->GetTitle();
        correction = printout->GetCorrection();
        cutmarks = printout->GetCutmarks();
        coloured = printout->GetColoured();
        if (duringPrint) duringPrint();
        if (!failure.empty()) {
            error = failure;
            return ResultFailed;
        }
        Render(printout);
        return ResultPrinted;
    }

    bool ChoosePrinter(wxWindow*, wxPrintDialogData& data) override {
        Dialog(data);
        if (!dialogResult) return false;
        data.GetPrintData().SetPrinterName(printerName);
        return true;
    }

    void Dialog(wxPrintDialogData& data) {
        ++dialogs;
        dialogData = data.GetPrintData();
        dialogAllPages = data.GetAllPages();
        dialogFrom = data.GetFromPage();
        dialogTo = data.GetToPage();
        dialogMin = data.GetMinPage();
        dialogMax = data.GetMaxPage();
    }

    void Render(wxPrintout* printout) {
        wxBitmap bitmap(page.x, page.y, 24);
        wxMemoryDC dc(bitmap);
        printout->SetDC(&dc);
        printout->SetPPIPrinter(dpi, dpi);
        printout->SetPPIScreen(96, 96);
        printout->SetPageSizePixels(page.x, page.y);
        printout->SetPaperRectPixels(paper);
        printout->OnPreparePrinting();
        printout->OnBeginPrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout->GetPageInfo(&minPage, &maxPage, &from, &to);
        printout->OnBeginDocument(from, to);
        for (int p = from; p <= to && printout->HasPage(p); ++p) {
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            printout->OnPrintPage(p);
            dc.SelectObject(wxNullBitmap);
            pages.push_back(bitmap.ConvertToImage());
            dc.SelectObject(bitmap);
        }
        printout->OnEndDocument();
        printout->OnEndPrinting();
        printout->SetDC(nullptr);
    }
};

// Installs the fake for one test.
class CSeamScope {
public:
    explicit CSeamScope(slv::IPrinterSeam* seam) { slv::SetPrinterSeam(seam); }
    ~CSeamScope() { slv::SetPrinterSeam(nullptr); }
};

// Answers every modal dialog of the program without showing it; GTK's own
// print dialog is left to run (see GtkPrintDialogAnswer.h).
class CDialogAnswers : public wxModalDialogHook {
public:
    std::function<int(wxDialog*)> answer;
    std::vector<wxString> titles;
    CDialogAnswers() { Register(); }
    ~CDialogAnswers() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxPrintDialogBase*>(dialog) != nullptr) return wxID_NONE;
        titles.push_back(dialog->GetTitle());
        return answer ? answer(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// A wizard with a window and capabilities, noting the help topics asked for.
class CCapsWizard : public slv::CWizard {
public:
    explicit CCapsWizard(int caps = 0) : CWizard(slv::WizardModeStandAlone) {
        frame = new wxFrame(nullptr, wxID_ANY, "print test");
        frame->Show();
        SetCaps(caps);
    }
    ~CCapsWizard() override {
        ClearPages();
        frame->Destroy();
    }
    wxWindow* GetWizardWindow() override { return frame; }
    zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess*) override { return zuvo::P<slv::IDisc>(); }
    void ShowHelpTopic(wxString const& topic) override { topics.push_back(topic); }

    wxFrame* frame;
    std::vector<wxString> topics;
};

// A sheet format of width x height mm with places of (type, left, top, width,
// height, overlap) each.
struct SPlace {
    slv::ItemType type;
    double left, top, width, height, overlap;
};

inline zuvo::P<slv::CDocumentFormat> MakeFormat(std::vector<SPlace> const& places, double width = 100,
                                                double height = 100, slv::MediaType media = slv::MediaTypePaper) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId("print.test");
    format->SetMediaType(media);
    format->SetSheetCount(1);
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    sheet->SetWidth(width);
    sheet->SetHeight(height);
    sheet->SetOrientation(1);
    sheet->SetPaperFormat(wxPAPER_A4);
    for (SPlace const& place : places) {
        zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(place.type);
        item->SetLeftDistance(place.left);
        item->SetTopDistance(place.top);
        item->SetWidth(place.width);
        item->SetHeight(place.height);
        item->SetBackgroundOverlap(place.overlap);
        if (place.type == slv::ItemTypeDisc) item->SetInnerDiameter(0);
        sheet->Add(item.get());
    }
    return format;
}

// A black item with a white inside 1 mm from its bleed's edge.
inline void DrawFramed(slv::CItem* item) {
    zuvo::P<slv::CSheetItemFormat> format = item->GetFormat();
    graphics::SRect const box = format->GetBoundingRect();
    zuvo::P<graphics::CGraphicDocument> document = item->GetGraphicDocument();
    document->Add(
        zuvo::newObj<graphics::CGraphicRectangle>(box, *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    graphics::SRect inner(box.x + 1, box.y + 1, box.width - 2, box.height - 2);
    document->Add(zuvo::newObj<graphics::CGraphicRectangle>(inner, *wxWHITE_PEN, *wxWHITE_BRUSH).get());
}

inline bool IsDark(wxImage const& image, int x, int y, int limit = 100) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return false;
    return image.GetRed(x, y) < limit && image.GetGreen(x, y) < limit && image.GetBlue(x, y) < limit;
}

// The first and last dark pixel of a row (-1, -1 when none).
inline std::pair<int, int> DarkSpanInRow(wxImage const& image, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (IsDark(image, x, y)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

inline std::pair<int, int> DarkSpanInColumn(wxImage const& image, int x) {
    int first = -1, last = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (IsDark(image, x, y)) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

inline int CountDark(wxImage const& image, int limit = 100) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) count += IsDark(image, x, y, limit);
    return count;
}

} // namespace printtest

#endif
