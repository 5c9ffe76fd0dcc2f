// Printing printout sheets: the wxWidgets printout that draws each sheet's
// designs at the printer's resolution, moved by the printer's calibration,
// and the print job of one sheet (print dialog, calibration, copies).
//
// GUI thread only.
#ifndef SLV_PRINT_PRINTJOB_H
#define SLV_PRINT_PRINTJOB_H

#include <vector>

#include <wx/print.h>

#include "graphics/model/Geometry.h"
#include "zuvo/Object.h"

class wxDC;
class wxPrintDialogData;

namespace graphics {
struct SViewContext;
}

namespace slv {

class CItemBase;
class CPrintoutItem;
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

class CPrintout : public wxPrintout {
public:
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

    bool HasPage(int page) override;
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
    std::vector<zuvo::P<CPrintoutSheet>> m_sheets;
    bool m_cutmarks;
    bool m_coloured;
    graphics::SPoint m_correction;
};

// What the print job asks of the platform's printing: a print dialog and
// printing without one. Replaced in tests.
class IPrinterSeam : public zuvo::CObject {
public:
    // Shows the print dialog for the data; false when the user cancelled.
    // On true the data hold the user's choice, the printer name included.
    virtual bool PrintDialog(wxWindow* parent, wxPrintDialogData& data) = 0;
    // Prints every page of the printout with the data, without a dialog.
    virtual void Print(wxPrintout* printout, wxPrintDialogData& data) = 0;
};

// The seam in use; the platform's printing unless set.
zuvo::P<IPrinterSeam> GetPrinterSeam();
// Null restores the platform's printing.
void SetPrinterSeam(IPrinterSeam* seam);

class CPrintoutPrinter : public zuvo::CObject {
public:
    CPrintoutPrinter();
    ~CPrintoutPrinter() override;

    // The print job of one sheet. Cancelling the print dialog or the printer
    // adjustment dialog prints nothing.
    void PrintSheet(CWizard* wizard, wxWindow* parent, CPrintoutSheet* sheet, bool useCalibration, bool cutmarks,
                    bool coloured);
};

} // namespace slv

#endif
