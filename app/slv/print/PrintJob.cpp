#include "slv/print/PrintJob.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <dlfcn.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "graphics/model/DocumentMask.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/model/Matrix.h"
#include "graphics/render/ViewContext.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "wxutil/WXString.h"
#include "zuvo/System.h"

#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>
#endif

namespace slv {

namespace {

constexpr double MaxPictureSide = 8000.0;
constexpr long long MaxPictureBytes = 524288000LL;
// Beyond this divisor a picture is below one pixel whatever its size.
constexpr int MaxDivisor = 1 << 20;

long long PhysicalMemory() {
    zuvo::ISystem::MemoryInfo memory;
    memory.totalVirtualMemory = memory.availableVirtualMemory = -1;
    memory.totalPhysicalMemory = memory.availablePhysicalMemory = -1;
    zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
    if (system) system->getMemoryInfo(memory);
    return memory.totalPhysicalMemory;
}

} // namespace

SPictureSize ChoosePictureSize(double deviceWidth, double deviceHeight, long long physicalMemory) {
    double const w = std::max(deviceWidth, 0.0);
    double const h = std::max(deviceHeight, 0.0);
    SPictureSize result{1, 1, 1};
    for (int d = 1; d <= MaxDivisor; ++d) {
        double const width = std::max(1.0, std::ceil(w / d - 1e-9));
        double const height = std::max(1.0, std::ceil(h / d - 1e-9));
        long long const bytes = static_cast<long long>(width * height * 4.0);
        result = SPictureSize{d, static_cast<int>(width), static_cast<int>(height)};
        if (width > MaxPictureSide || height > MaxPictureSide || bytes > MaxPictureBytes) continue;
        if (physicalMemory >= 0 && bytes > physicalMemory / 2) continue;
        return result;
    }
    return result;
}

// ------------------------------------------------------------------ printout

CPrintout::CPrintout(wxString const& title)
    : wxPrintout(title), m_cutmarks(false), m_coloured(false), m_correction(0, 0) {}

CPrintout::~CPrintout() = default;

void CPrintout::AddSheet(CPrintoutSheet* sheet) {
    m_sheets.push_back(zuvo::P<CPrintoutSheet>(sheet));
}

zuvo::P<CPrintoutSheet> CPrintout::GetSheet(int index) const {
    if (index < 0 || index >= GetSheetCount()) return zuvo::P<CPrintoutSheet>();
    return m_sheets[static_cast<size_t>(index)];
}

bool CPrintout::HasPage(int page) {
    return page >= 1 && page <= GetSheetCount();
}

void CPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    wxPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
    if (maxPage) *maxPage = GetSheetCount();
    if (selPageTo) *selPageTo = GetSheetCount();
}

wxRect CPrintout::CorrectedPaperRect(wxRect const& paper, double sx, double sy) const {
    wxRect result = paper;
    if (graphics::IsZero(m_correction.x) && graphics::IsZero(m_correction.y)) return result;
    result.x = static_cast<int>(paper.x + sx * m_correction.x);
    result.y = static_cast<int>(paper.y + sy * m_correction.y);
    return result;
}

bool CPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    zuvo::P<CPrintoutSheet> sheet = GetSheet(page - 1);
    if (dc == nullptr || !sheet) return true;

    int w = 0, h = 0;
    dc->GetSize(&w, &h);
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    double const sx = ppiX * 0.03937007874015748;
    double const sy = ppiY * 0.03937007874015748;
    wxRect const paper = CorrectedPaperRect(GetPaperRectPixels(), sx, sy);

    graphics::SViewContext context(dc, this);
    context.clientRect = graphics::SRect(0, 0, w, h);
    context.viewRect = graphics::SRect(0, 0, w, h);
    context.printing = true;
    context.viewTarget = graphics::ViewTargetView;
    context.zoom = 1.0;

    dc->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    for (int i = 0; i < sheet->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = sheet->GetItem(i);
        if (!slot || slot->IsEmpty()) continue;
        zuvo::P<CItem> item = slot->GetItem();
        PrintItem(*dc, paper, context, sx, sy, slot.get(), item.get());
    }
    return true;
}

void CPrintout::PrintItem(wxDC& dc, wxRect const& paper, graphics::SViewContext context, double sx, double sy,
                          CPrintoutItem* slot, CItemBase* item) {
    if (item == nullptr || slot == nullptr) return;
    zuvo::P<graphics::CGraphicDocument> document = item->GetGraphicDocument();
    zuvo::P<CSheetItemFormat> format = item->GetFormat();
    if (!document || !format) return;
    double const overlap = format->GetBackgroundOverlap();

    // The item with its bleed goes exactly onto its device rectangle.
    graphics::SRect const bounds = slot->GetBoundingRect();
    if (bounds.width <= 0 || bounds.height <= 0) return;
    double const left = paper.x + sx * bounds.x;
    double const top = paper.y + sy * bounds.y;
    double const deviceWidth = sx * bounds.width;
    double const deviceHeight = sy * bounds.height;
    graphics::CMatrix const device = graphics::Translate(left, top) * graphics::Scale(sx, sy);

    SPictureSize const size = ChoosePictureSize(deviceWidth, deviceHeight, PhysicalMemory());
    wxBitmap picture(size.width, size.height, wxBITMAP_SCREEN_DEPTH);
    if (!picture.IsOk()) return;
    wxMemoryDC memory(picture);
    memory.SetPen(*wxWHITE_PEN);
    memory.SetBrush(*wxWHITE_BRUSH);
    memory.DrawRectangle(0, 0, size.width, size.height);

    graphics::SViewContext offscreen(&memory, this);
    offscreen.clientRect = graphics::SRect(0, 0, size.width, size.height);
    offscreen.viewRect = graphics::SRect(0, 0, size.width, size.height);
    offscreen.printing = true;
    offscreen.viewTarget = graphics::ViewTargetView;
    offscreen.zoom = 1.0;
    offscreen.matrix = graphics::Scale(size.width / bounds.width, size.height / bounds.height) *
                       graphics::Translate(overlap, overlap);

    zuvo::P<graphics::CGraphicDocumentMask> mask = zuvo::newObj<graphics::CGraphicDocumentMask>();
    bool const masked = format->GetPreviewMask(mask.get(), SSheetItemPreviewSettings()) && !mask->IsEmpty();
    document->PaintMaskedTo(offscreen, masked ? mask.get() : nullptr);
    memory.SelectObject(wxNullBitmap);

    // Outside the item's mask the picture lets earlier items show.
    if (masked) {
        wxBitmap* shape = mask->GetMaskedBitmap(offscreen);
        if (shape != nullptr && shape->GetMask() != nullptr) picture.SetMask(new wxMask(*shape->GetMask()));
    }

    double oldScaleX = 1, oldScaleY = 1;
    dc.GetUserScale(&oldScaleX, &oldScaleY);
    wxPoint const oldOrigin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(oldOrigin.x + static_cast<int>(std::floor(left)),
                       oldOrigin.y + static_cast<int>(std::floor(top)));
    dc.SetUserScale(deviceWidth / size.width, deviceHeight / size.height);
    dc.DrawBitmap(picture, 0, 0, true);
    dc.SetUserScale(oldScaleX, oldScaleY);
    dc.SetDeviceOrigin(oldOrigin.x, oldOrigin.y);

    if (m_cutmarks) {
        zuvo::P<graphics::CGraphicDocument> marks = zuvo::newObj<graphics::CGraphicDocument>();
        if (format->GetCutMarks(marks.get())) {
            if (!graphics::IsZero(overlap)) marks->ApplyMatrix(graphics::Translate(overlap, overlap));
            context.matrix = device;
            marks->PaintTo(context);
        }
    }
}

// ---------------------------------------------------------------- the seam

namespace {

class CPlatformPrinter : public IPrinterSeam {
public:
    bool PrintDialog(wxWindow* parent, wxPrintDialogData& data) override {
        wxPrinter printer(&data);
        wxDC* dc = printer.PrintDialog(parent);
        if (dc == nullptr) return false;
        delete dc;
        data = printer.GetPrintDialogData();
#if defined(__WXGTK__) && wxUSE_GTKPRINT
        // The GTK dialog leaves the name in its own settings.
        if (data.GetPrintData().GetPrinterName().empty()) {
            auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetPrintData().GetNativeData());
            if (native != nullptr && native->GetPrintConfig() != nullptr) {
                // GTK is loaded with wxWidgets; its development headers are not needed.
                using GetPrinter = char const* (*)(GtkPrintSettings*);
                auto getPrinter =
                    reinterpret_cast<GetPrinter>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get_printer"));
                char const* name = getPrinter ? getPrinter(native->GetPrintConfig()) : nullptr;
                if (name != nullptr) data.GetPrintData().SetPrinterName(wxString::FromUTF8(name));
            }
        }
#endif
        return true;
    }

    void Print(wxPrintout* printout, wxPrintDialogData& data) override {
        // The native settings take the copies count too.
        data.GetPrintData().ConvertToNative();
        wxPrinter printer(&data);
        // What the platform reports of a failed print is all the user sees.
        printer.Print(nullptr, printout, false);
    }
};

zuvo::P<IPrinterSeam>& Seam() {
    static zuvo::P<IPrinterSeam> seam;
    return seam;
}

} // namespace

zuvo::P<IPrinterSeam> GetPrinterSeam() {
    if (!Seam()) Seam() = zuvo::newObj<CPlatformPrinter>();
    return Seam();
}

void SetPrinterSeam(IPrinterSeam* seam) {
    Seam() = zuvo::P<IPrinterSeam>(seam);
}

// --------------------------------------------------------------- print job

CPrintoutPrinter::CPrintoutPrinter() = default;
CPrintoutPrinter::~CPrintoutPrinter() = default;

void CPrintoutPrinter::PrintSheet(CWizard* wizard, wxWindow* parent, CPrintoutSheet* sheet, bool useCalibration,
                                  bool cutmarks, bool coloured) {
    if (sheet == nullptr) return;
    zuvo::P<CSheetFormat> format = sheet->GetFormat();
    zuvo::P<IPrinterSeam> seam = GetPrinterSeam();

    wxPrintDialogData data;
    if (format) {
        data.GetPrintData().SetOrientation(static_cast<wxPrintOrientation>(format->GetOrientation()));
        data.GetPrintData().SetPaperId(format->GetPaperFormat());
    }
    data.GetPrintData().SetColour(coloured);
    if (!seam->PrintDialog(parent, data)) return;
    int const copies = std::max(1, data.GetNoCopies());
    data.SetNoCopies(1);
    data.GetPrintData().SetNoCopies(1);

    CPrintout printout(wxutil::_wx("slv.CPrinter.PrintTitle", "Title"));
    printout.SetCutmarks(cutmarks);
    printout.SetColoured(coloured);

    if (useCalibration) {
        wxPrintData const& printData = data.GetPrintData();
        CPrinterManager* store = CPrinterManager::Get();
        zuvo::P<CPrinterInfo> record = store->FindPrinterInfo(printData.GetPrinterName(), printData.GetPaperId(),
                                                             printData.GetOrientation());
        if (!record || record->GetShowCorrectionDialogBeforePrint()) {
            CPrintoutCorrectionDialog dialog(wizard, parent);
            if (!record) {
                record = zuvo::newObj<CPrinterInfo>();
                record->SetName(printData.GetPrinterName());
                record->SetPaperID(printData.GetPaperId());
                record->SetOrientation(printData.GetOrientation());
                record->SetShowCorrectionDialogBeforePrint(true);
                store->AddInfo(record.get());
            }
            if (!dialog.DoModal(sheet, record.get(), true)) return;
            if (!store->SaveToFile())
                wxMessageBox(wxutil::_wx("slv.CPrinter.CannotSaveCalibration",
                                         "The printer adjustment could not be saved."),
                             wxutil::_wx("slv.CStandAloneWizard.Error", "Error"), wxOK | wxICON_ERROR, parent);
        }
        printout.SetCorrection(graphics::SPoint(record->GetCorrectionX(), record->GetCorrectionY()));
    }

    if (copies == 1) {
        printout.AddSheet(sheet);
    } else {
        zuvo::P<CPrintoutDocument> pages = CPrintoutGenerator().GenerateFromSheet(sheet, copies);
        for (int i = 0; pages && i < pages->GetSheetCount(); ++i) printout.AddSheet(pages->GetSheet(i).get());
    }
    // The dialog saw no pages yet: every page of the printout is printed
    // (wxWidgets' own print loops read the range from the data).
    data.SetMinPage(1);
    data.SetMaxPage(printout.GetSheetCount());
    data.SetFromPage(1);
    data.SetToPage(printout.GetSheetCount());
    data.SetAllPages(true);
    seam->Print(&printout, data);
}

} // namespace slv
