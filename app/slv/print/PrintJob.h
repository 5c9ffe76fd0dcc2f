// Printing printout sheets: the wxWidgets printout that draws each sheet's
// designs onto the printer's cairo context (or, on a context without one,
// as pictures at the printer's resolution), moved by the printer's
// calibration, and the print job of one sheet (print dialog, calibration,
// copies).
//
// GUI thread only.
#ifndef SLV_PRINT_PRINTJOB_H
#define SLV_PRINT_PRINTJOB_H

#include <functional>
#include <vector>

#include <wx/print.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PrintedPictures.h"
#include "zuvo/core/Object.h"

class wxDC;
class wxPrintDialogData;

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace graphics {
class CGraphicContainer;
class CMatrix;
class IPaintSteps;
struct SViewContext;
}

namespace slv {

class CItemBase;
class CPrintoutItem;
class CSheetItemFormat;
class CPrintoutSheet;
class CWizard;

// The off-screen picture of an item of deviceWidth x deviceHeight printer
// pixels: drawn at 1/divisor of the printer's resolution, width x height
// pixels (the device size divided and rounded up). The first divisor keeps
// both sides at most 8000 pixels and the 4-byte picture within 500 MiB and
// within half the physical memory; a negative memory size (unknown) leaves
// the other limits.
struct SPictureSize {
    int divisor;
    int width;
    int height;
};
SPictureSize ChoosePictureSize(double deviceWidth, double deviceHeight, long long physicalMemory);

// What a print tells as it goes, and asks of the program meanwhile: the
// print job shows it and lets the windows answer. GUI thread only.
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    // A page begins: its number (from 1) of all, and the pictures it shows.
    virtual void PageStarted(int page, int pages, int pictures) = 0;
    // The pictures of the page done so far.
    virtual void PicturesDone(int done) = 0;
    // The page is drawn and is being written (handed to the printer).
    virtual void PageWriting() = 0;
    // Lets the program's windows answer now (as far as the print allows);
    // false once the print is stopped.
    virtual bool Answer() = 0;
    virtual bool IsStopped() const = 0;
};

// What the budget of a page's pictures gave the last page printed.
struct SPagePictures {
    // Image elements on the page, and distinct pictures.
    int elements = 0;
    int pictures = 0;
    // The finest resolution given, as a part of the printer's.
    double scale = 1;
    // The pixels of the forms handed to the page.
    long long pixels = 0;
};

class CPrintout : public wxPrintout {
public:
    // Runs once the printer and the number of copies are chosen, before any
    // page is drawn; false calls the print off.
    using ChoiceHandler = std::function<bool(wxString const& printer, int copies)>;

    explicit CPrintout(wxString const& title);
    ~CPrintout() override;

    // Page n prints the sheet added n-th (from 1).
    void AddSheet(CPrintoutSheet* sheet);
    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Null outside the range.
    zuvo::P<CPrintoutSheet> GetSheet(int index) const;

    // Millimetres; positive X moves the print right, positive Y down.
    void SetCorrection(graphics::SPoint const& correction) { m_correction = correction; }
    graphics::SPoint GetCorrection() const { return m_correction; }
    void SetCutmarks(bool cutmarks) { m_cutmarks = cutmarks; }
    bool GetCutmarks() const { return m_cutmarks; }
    // Kept for the caller; the drawing does not read it.
    void SetColoured(bool coloured) { m_coloured = coloured; }
    bool GetColoured() const { return m_coloured; }

    void SetChoiceHandler(ChoiceHandler handler) { m_choiceHandler = std::move(handler); }
    // Hands the choice to the handler; true without one.
    bool Choose(wxString const& printer, int copies);

    // Told how the print goes; null (the default) for none: the pages are
    // drawn at once. Not owned.
    void SetProgress(IPrintProgress* progress) { m_progress = progress; }
    // The platform's print operation drawing the pages (GTK's), where the
    // platform names one: a page drawn with progress is then written aside,
    // while the windows answer, and a stopped print is called off there.
    void SetOperation(void* operation) { m_operation = operation; }
    // Whether the print was stopped (through the progress).
    bool IsStopped() const { return m_stopped; }
    SPagePictures const& GetLastPagePictures() const { return m_lastPage; }
    // The pixels a page gives its pictures together.
    void SetPagePicturePixels(long long pixels) { m_pagePixels = pixels; }

    bool HasPage(int page) override;
    // Pages 1 to the number of sheets, all selected. A printout without
    // sheets still answers one page, with nothing on it: wxWidgets' GTK
    // printer takes a printout of no pages for a failure.
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    // Uses the printout's DC, printer resolution and paper rectangle.
    bool OnPrintPage(int page) override;

    // The paper rectangle moved by the correction at sx, sy pixels per mm
    // (sums truncated).
    wxRect CorrectedPaperRect(wxRect const& paper, double sx, double sy) const;

protected:
    void PrintItem(wxDC& dc, wxRect const& paper, graphics::SViewContext context, double sx, double sy,
                   CPrintoutItem* slot, CItemBase* item);

private:
    // Onto a cairo context (GTK's printer and memory contexts): the design
    // as it is, text and shapes as vectors, through its mask.
    void PaintItemOnCairo(cairo_t* cairo, wxRect const& paper, double sx, double sy, CPrintoutItem* slot,
                          CItemBase* item, graphics::IPaintSteps* steps);
    // Elsewhere: one picture at about the printer's resolution.
    void PaintItemAsPicture(wxDC& dc, wxRect const& paper, graphics::SViewContext const& context, double sx,
                            double sy, CPrintoutItem* slot, CItemBase* item);
    // The document painted into the cairo context with the transformation
    // from document millimetres to the context's units.
    void PaintOnCairo(cairo_t* cairo, graphics::CGraphicContainer* document, graphics::CMatrix const& matrix,
                      graphics::IPaintSteps* steps = nullptr);
    // The transformation the item's design is painted with on the page:
    // onto the cairo context, or into its picture.
    graphics::CMatrix DesignMatrix(bool onCairo, wxRect const& paper, double sx, double sy, CPrintoutItem* slot,
                                   CItemBase* item) const;
    // Notes every picture of the sheet's designs on the page; the image
    // elements noted.
    int NotePictures(bool onCairo, CPrintoutSheet* sheet, wxRect const& paper, double sx, double sy,
                     graphics::CPrintedPictures& pictures) const;
    // The item format's mask as an 8-bit alpha picture of width x height
    // pixels over its bounding rectangle; null where the mask lets
    // everything through. Made once per format and printout.
    cairo_surface_t* MaskOf(CSheetItemFormat* format, int& width, int& height);

    struct SMask {
        CSheetItemFormat const* format;
        cairo_surface_t* surface;
        int width;
        int height;
    };

    std::vector<zuvo::P<CPrintoutSheet>> m_sheets;
    bool m_cutmarks;
    bool m_coloured;
    graphics::SPoint m_correction;
    ChoiceHandler m_choiceHandler;
    IPrintProgress* m_progress = nullptr;
    void* m_operation = nullptr;
    bool m_stopped = false;
    SPagePictures m_lastPage;
    long long m_pagePixels = graphics::CPrintedPictures::PagePixels;
    std::vector<SMask> m_masks;
    // A picture shown on several labels and pages is held and written once.
    graphics::CGraphicsBitmapCache m_pictures;
};

// What the print job asks of the platform's printing. Replaced in tests.
class IPrinterSeam : public zuvo::CObject {
public:
    enum Result { ResultPrinted, ResultCancelled, ResultFailed };

    // Shows the print dialog for the data and prints the printout as the
    // user chooses. Once the user has chosen, and before any page is drawn,
    // the printout's Choose runs with the printer's name and the copies asked
    // for; the platform then makes one copy of every page of the printout.
    // Cancelling the dialog, or Choose answering false, prints nothing. On a
    // failure, error names what failed. The platform's dialog starts from
    // the choice last confirmed in one during the session (printer, output
    // file and format, copies), with the data's paper and orientation.
    virtual Result Print(wxWindow* parent, CPrintout* printout, wxPrintDialogData& data, wxString& error) = 0;
    // The print dialog for the data, only to learn the printer; nothing is
    // printed. False when the user cancelled; else the data name the printer.
    virtual bool ChoosePrinter(wxWindow* parent, wxPrintDialogData& data) = 0;
};

// The one message box of a failed print, naming what failed.
void ShowPrintFailure(wxWindow* parent, wxString const& error);

// The seam in use; the platform's printing unless set.
zuvo::P<IPrinterSeam> GetPrinterSeam();
// Null restores the platform's printing.
void SetPrinterSeam(IPrinterSeam* seam);

class CPrintoutPrinter : public zuvo::CObject {
public:
    CPrintoutPrinter();
    ~CPrintoutPrinter() override;

    // The print job of one sheet. Cancelling the print dialog or the printer
    // adjustment dialog prints nothing and says nothing; a failed print is
    // reported in one message box that names what failed.
    void PrintSheet(CWizard* wizard, wxWindow* parent, CPrintoutSheet* sheet, bool useCalibration, bool cutmarks,
                    bool coloured);
};

} // namespace slv

#endif
