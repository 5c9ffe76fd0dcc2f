// A project or a sheet printed as the print job prints it onto a printer's
// cairo context, here a PDF surface of cairo (a file, or bytes counted and
// let go): what GTK's printing hands the printout, without a printer or a
// dialog.
#ifndef TESTS_SUPPORT_PDF_PRINT_H
#define TESTS_SUPPORT_PDF_PRINT_H

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "graphics/render/PrintedPictures.h"
#include "slv/format/SheetFormat.h"
#include "slv/print/PrintJob.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"

namespace printtest {

inline cairo_status_t CountPdfBytes(void* closure, unsigned char const*, unsigned int length) {
    *static_cast<size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

// Prints the sheets onto the PDF surface at dpi pixels an inch, each on a
// page of its sheet's size, as GTK's printing hands the printout its pages;
// each page gives its pictures together pagePixels pixels.
inline void PrintSheets(std::vector<slv::CPrintoutSheet*> const& sheets, cairo_surface_t* pdf, int dpi,
                        long long pagePixels = graphics::CPrintedPictures::PagePixels) {
    double const pointsPerMM = 72 / 25.4;
    cairo_t* cairo = cairo_create(pdf);
    // The printer's pixels as the cairo context's units.
    cairo_scale(cairo, 72.0 / dpi, 72.0 / dpi);
    {
        slv::CPrintout printout("pdf");
        for (slv::CPrintoutSheet* sheet : sheets) printout.AddSheet(sheet);
        printout.SetPagePicturePixels(pagePixels);
        wxBitmap one(1, 1);
        wxMemoryDC dc(one);
        dc.SetGraphicsContext(wxGraphicsContext::CreateFromNative(cairo));
        printout.SetDC(&dc);
        printout.SetPPIPrinter(dpi, dpi);
        printout.SetPPIScreen(96, 96);
        for (int page = 1; page <= printout.GetSheetCount(); ++page) {
            zuvo::P<slv::CSheetFormat> format = printout.GetSheet(page - 1)->GetFormat();
            double const width = format ? format->GetWidth() : 210;
            double const height = format ? format->GetHeight() : 297;
            cairo_pdf_surface_set_size(pdf, width * pointsPerMM, height * pointsPerMM);
            int const pixelsWide = static_cast<int>(width / 25.4 * dpi);
            int const pixelsHigh = static_cast<int>(height / 25.4 * dpi);
            printout.SetPageSizePixels(pixelsWide, pixelsHigh);
            printout.SetPaperRectPixels(wxRect(0, 0, pixelsWide, pixelsHigh));
            printout.OnPrintPage(page);
            cairo_show_page(cairo);
        }
        dc.SetGraphicsContext(nullptr);
        dc.SelectObject(wxNullBitmap);
        printout.SetDC(nullptr);
    }
    cairo_destroy(cairo);
    cairo_surface_finish(pdf);
}

// Prints every sheet of the project at dpi pixels an inch; the bytes of the
// PDF made (0 when nothing was printed).
inline size_t PrintToPdf(slv::CProject& project, int dpi) {
    zuvo::P<slv::CPrintoutDocument> sheets = slv::CPrintoutGenerator().Generate(&project);
    if (!sheets || sheets->IsEmpty()) return 0;
    std::vector<slv::CPrintoutSheet*> all;
    for (int i = 0; i < sheets->GetSheetCount(); ++i) all.push_back(sheets->GetSheet(i).get());
    size_t bytes = 0;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(&CountPdfBytes, &bytes, 595, 842);
    PrintSheets(all, pdf, dpi);
    cairo_surface_destroy(pdf);
    return bytes;
}

// The sheet printed onto a PDF file at dpi, its page's pictures given
// pagePixels pixels.
inline void PrintSheetToFile(slv::CPrintoutSheet* sheet, std::string const& path, int dpi,
                             long long pagePixels = graphics::CPrintedPictures::PagePixels) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 595, 842);
    PrintSheets({sheet}, pdf, dpi, pagePixels);
    cairo_surface_destroy(pdf);
}

} // namespace printtest

#endif
