/*
 * Prints a sheet of designs, from the print dialog to the drawn pages. PrintSheet hands an empty
 * CPrintout to the current IPrinterSeam; once the dialog is confirmed, the choice handler sets
 * copies and correction and adds the sheets, so there are none before that. OnPrintPage then notes
 * the page's pictures, plans their budget and draws item by item, directly on cairo where the
 * context has it and through a bitmap elsewhere. CPageSteps lets the program's windows answer
 * meanwhile and carries the user's stop into the painting, which ends as a cancelled print.
 */
#include "slv/print/PrintJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/PrintedPictures.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/FormatString.h"
#include "slv/SaveFailure.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/print/PlatformPrint.h"
#include "slv/print/PrintProgress.h"
#include "slv/print/PrinterManager.h"
#include "slv/print/Printout.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "wxutil/WXString.h"
#include "zuvo/services/System.h"

#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>
#endif

namespace slv {

namespace {

constexpr double MaxPictureSide = 8000.0;
// This is 500 MiB, counted at four bytes a pixel.
constexpr long long MaxPictureBytes = 524288000LL;
// Beyond this divisor a picture is below one pixel whatever its size.
constexpr int MaxDivisor = 1 << 20;

// The physical memory in bytes, or -1 when unknown. The fields are set to -1 first, so a missing
// system service leaves that value, and ChoosePictureSize then applies no memory limit.
long long PhysicalMemory() {
    zuvo::ISystem::MemoryInfo memory;
    memory.totalVirtualMemory = memory.availableVirtualMemory = -1;
    memory.totalPhysicalMemory = memory.availablePhysicalMemory = -1;
    zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
    if (system) system->getMemoryInfo(memory);
    return memory.totalPhysicalMemory;
}

} // namespace

// Finds the smallest whole divisor at which the picture keeps to the limits on side, bytes and
// half the physical memory. For 20000 x 10000 device pixels, divisors 1 and 2 leave a side above
// 8000; divisor 3 gives 6667 x 3334 at about 89 million bytes and is taken if the memory allows
// it.
SPictureSize ChoosePictureSize(double deviceWidth, double deviceHeight, long long physicalMemory) {
    // Negative sizes count as zero, and the lower bound in the loop turns that into one pixel.
    double const w = std::max(deviceWidth, 0.0);
    double const h = std::max(deviceHeight, 0.0);
    SPictureSize result{1, 1, 1};
    for (int d = 1; d <= MaxDivisor; ++d) {
        // The tiny subtraction keeps rounding noise from adding a pixel: 3000.0000000001 gives
        // 3000, not 3001.
        double const width = std::max(1.0, std::ceil(w / d - 1e-9));
        double const height = std::max(1.0, std::ceil(h / d - 1e-9));
        // The product is formed in double, so that it cannot overflow an int before it is
        // compared.
        long long const bytes = static_cast<long long>(width * height * 4.0);
        result = SPictureSize{d, static_cast<int>(width), static_cast<int>(height)};
        if (width > MaxPictureSide || height > MaxPictureSide || bytes > MaxPictureBytes) continue;
        if (physicalMemory >= 0 && bytes > physicalMemory / 2) continue;
        return result;
    }
    // Reached only when no divisor fits, for example with a reported memory of 0 bytes, where even
    // the 4 bytes of one pixel are too many. The last size tried is returned, so the caller gets
    // at least 1 x 1.
    return result;
}

// ------------------------------------------------------------------ printout

namespace {

// Masks are pictures of this resolution, drawn smoothed: their edges land
// within 0.1 mm, and a finer one costs time and memory for nothing.
constexpr double MaskPixelsPerMM = 200 / 25.4;
// At 200 pixels per inch, about 7.87 per millimetre, this is reached at 508 mm. A longer item gets
// a coarser mask.
constexpr int MaxMaskSide = 4000;

// A memory context drawing through a graphics context over the cairo
// context: the graphics engine paints its elements into memory contexts.
// It reports the resolution of the cairo context's units (pens in
// millimetres are as wide as that makes them); its PPI stays that of the
// graphics context's fonts, which text is laid out at. The cairo state is as
// it was once the painter ends.
class CCairoPainter {
public:
    // The one-pixel bitmap only gives the memory context something to select; the drawing goes to
    // the cairo context through the graphics context, which m_dc takes over.
    CCairoPainter(cairo_t* cairo, int resolution) : m_bitmap(1, 1, 24), m_dc(m_bitmap) {
        m_dc.SetResolution(resolution);
        if (wxGraphicsContext* gc = wxGraphicsContext::CreateFromNative(cairo)) m_dc.SetGraphicsContext(gc);
    }
    ~CCairoPainter() {
        // Ends the graphics context (and its hold on the cairo context).
        m_dc.SetGraphicsContext(nullptr);
        // The bitmap is let go after the graphics context has ended and before either member is
        // destroyed.
        m_dc.SelectObject(wxNullBitmap);
    }
    CCairoPainter(CCairoPainter const&) = delete;
    CCairoPainter& operator=(CCairoPainter const&) = delete;

    wxMemoryDC& DC() { return m_dc; }
    bool IsOk() const { return m_dc.GetGraphicsContext() != nullptr; }

private:
    // Declared before m_dc and so destroyed after it, because m_dc has it selected.
    wxBitmap m_bitmap;
    graphics::TEffectDC<wxMemoryDC, wxBitmap&> m_dc;
};

// The pixels per inch of a transformation from millimetres, along x.
int ResolutionOf(graphics::CMatrix const& matrix) {
    // A scale of 11.811 pixels per millimetre gives 300. The absolute value lets a mirrored matrix
    // give the same resolution.
    return graphics::ToDeviceCoord(std::floor(std::fabs(matrix.GetScaleX()) * 25.4 + 0.5));
}

cairo_t* CairoOf(wxDC& dc) {
    // Null for a context that does not draw through cairo. Callers choose between the cairo and
    // the bitmap path by this.
    return static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
}

// The steps of a page drawn with progress: every few hundredths of a second
// the progress is told how far the page is and the program's windows answer,
// the page's own scopes paused meanwhile (what the windows paint is not the
// print's).
class CPageSteps : public graphics::IPaintSteps {
public:
    static constexpr std::chrono::milliseconds Interval{40};

    // The clock starts at construction, so the first answer from a tick comes after one full
    // interval. The progress may be null: then nothing answers and nothing stops.
    explicit CPageSteps(IPrintProgress* progress) : m_progress(progress), m_answered(Clock::now()) {}

    bool ItemLookedAt() override { return Tick(); }
    bool ItemDone(graphics::CGraphicBase const& item) override {
        // Counts the class of element that NotePictures counts, since the progress is told that
        // number as the page's total.
        if (dynamic_cast<graphics::CGraphicImage const*>(&item) != nullptr) ++m_pictures;
        return Tick();
    }
    bool IsStopped() const override { return m_progress != nullptr && m_progress->IsStopped(); }

    // The windows answer now.
    void Answer() {
        if (m_progress == nullptr) return;
        graphics::CPrintedPictures::CPause page;
        graphics::CGraphicsBitmapCache::CScope none(nullptr);
        m_progress->PicturesDone(m_pictures);
        m_progress->Answer();
        // Taken after the windows have answered, so their own painting time does not use up the
        // next interval and the drawing gets its share.
        m_answered = Clock::now();
    }

    // Waits for the work done aside while the windows answer.
    void WaitUntil(std::function<bool()> const& done) {
        // Ends only when the work is done, even if the user stops meanwhile, because the work
        // aside may still be using the page's data. The second test avoids a sleep when it
        // finished during the answer; the sleep keeps the loop from spinning.
        while (!done()) {
            Answer();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    // False tells the painter to stop. Called for each element looked at or done, it reads the
    // clock each time but answers at most once an interval.
    bool Tick() {
        if (m_progress == nullptr) return true;
        if (Clock::now() - m_answered >= Interval) Answer();
        return !IsStopped();
    }

    IPrintProgress* const m_progress;
    Clock::time_point m_answered;
    int m_pictures = 0;
};

} // namespace

CPrintout::CPrintout(wxString const& title)
    : wxPrintout(title), m_cutmarks(false), m_coloured(false), m_correction(0, 0) {}

CPrintout::~CPrintout() {
    // The printout owns the mask surfaces. Entries without one stand for formats that need no
    // mask.
    for (SMask const& mask : m_masks)
        if (mask.surface != nullptr) cairo_surface_destroy(mask.surface);
}

void CPrintout::AddSheet(CPrintoutSheet* sheet) {
    m_sheets.push_back(zuvo::P<CPrintoutSheet>(sheet));
}

zuvo::P<CPrintoutSheet> CPrintout::GetSheet(int index) const {
    // An index out of range gives null, which OnPrintPage takes as a page with nothing to draw.
    if (index < 0 || index >= GetSheetCount()) return zuvo::P<CPrintoutSheet>();
    return m_sheets[static_cast<size_t>(index)];
}

bool CPrintout::Choose(wxString const& printer, int copies) {
    // Without a handler every choice is accepted; false calls the print off.
    return m_choiceHandler ? m_choiceHandler(printer, copies) : true;
}

bool CPrintout::HasPage(int page) {
    // Pages count from 1 and sheets from 0, so page 1 is sheet 0. An empty printout has no page.
    return page >= 1 && page <= GetSheetCount();
}

void CPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    wxPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
    // The sheets are added only after the dialog is confirmed, so the range can be asked for while
    // there are none. It is then 1 to 1 rather than an empty range.
    int const last = std::max(1, GetSheetCount());
    if (maxPage) *maxPage = last;
    if (selPageTo) *selPageTo = last;
}

// Moves the paper by the printer's correction, given in millimetres, and leaves its size alone.
// The sum is cut to whole pixels: at 11.811 pixels per millimetre a correction of 1.5 moves paper
// at 0 to 17.
wxRect CPrintout::CorrectedPaperRect(wxRect const& paper, double sx, double sy) const {
    wxRect result = paper;
    if (graphics::IsZero(m_correction.x) && graphics::IsZero(m_correction.y)) return result;
    result.x = static_cast<int>(paper.x + sx * m_correction.x);
    result.y = static_cast<int>(paper.y + sy * m_correction.y);
    return result;
}

// Maps the design's millimetres to the device on cairo, or to the pixels of the item's own bitmap
// otherwise. The rightmost factor applies first: the overlap moves the corner of the bleed to the
// origin, then comes the scale, then the place. With an overlap of 3, a scale of 10, a slot at 20
// and paper at 0, design x = -3 lands at 200 and x = 0 at 230.
graphics::CMatrix CPrintout::DesignMatrix(bool onCairo, wxRect const& paper, double sx, double sy,
                                          CPrintoutItem* slot, CItemBase* item) const {
    double const overlap = item->GetFormat()->GetBackgroundOverlap();
    graphics::SRect const bounds = slot->GetBoundingRect();
    if (onCairo)
        return graphics::Translate(paper.x + sx * bounds.x, paper.y + sy * bounds.y) * graphics::Scale(sx, sy) *
               graphics::Translate(overlap, overlap);
    // PaintItemAsPicture must choose its bitmap size by the same call, or the design would not
    // fill the bitmap.
    SPictureSize const size = ChoosePictureSize(sx * bounds.width, sy * bounds.height, PhysicalMemory());
    return graphics::Scale(size.width / bounds.width, size.height / bounds.height) *
           graphics::Translate(overlap, overlap);
}

// Goes over the sheet as the drawing will, without drawing. It uses the matrix of the drawing, so
// a picture is noted at the size it is printed at. The result counts placements: a picture placed
// twice counts as two.
int CPrintout::NotePictures(bool onCairo, CPrintoutSheet* sheet, wxRect const& paper, double sx, double sy,
                            graphics::CPrintedPictures& pictures) const {
    int elements = 0;
    for (int i = 0; i < sheet->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = sheet->GetItem(i);
        zuvo::P<CItem> item = slot ? slot->GetItem() : zuvo::P<CItem>();
        if (!item || !item->GetGraphicDocument() || !item->GetFormat()) continue;
        graphics::SRect const bounds = slot->GetBoundingRect();
        // DesignMatrix divides by these sizes in the bitmap case. PrintItem leaves the same slots
        // out.
        if (bounds.width <= 0 || bounds.height <= 0) continue;
        graphics::CMatrix const matrix = DesignMatrix(onCairo, paper, sx, sy, slot.get(), item.get());
        zuvo::P<graphics::CGraphicDocument> document = item->GetGraphicDocument();
        for (int e = 0; e < document->GetItemCount(); ++e) {
            auto* image = dynamic_cast<graphics::CGraphicImage*>(document->GetItem(e).get());
            if (image == nullptr || image->IsEmpty() || !image->GetVisible()) continue;
            image->NotePrinted(matrix, pictures);
            ++elements;
        }
    }
    return elements;
}

// Draws one page: notes and plans the pictures, draws the items in the order of the sheet, then
// has the page written. After a stop the remaining pages return at once without drawing.
bool CPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    zuvo::P<CPrintoutSheet> sheet = GetSheet(page - 1);
    if (dc == nullptr || !sheet || m_stopped) return true;
    // The cache is a member of the printout and outlasts the page; here it is put in force for
    // this page's drawing.
    graphics::CGraphicsBitmapCache::CScope pictures(m_pictures);

    int w = 0, h = 0;
    dc->GetSize(&w, &h);
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    // Pixels per millimetre, from 1 / 25.4: 300 pixels per inch give about 11.811.
    double const sx = ppiX * 0.03937007874015748;
    double const sy = ppiY * 0.03937007874015748;
    wxRect const paper = CorrectedPaperRect(GetPaperRectPixels(), sx, sy);

    graphics::SViewContext context(dc, this);
    context.clientRect = graphics::SRect(0, 0, w, h);
    context.viewRect = graphics::SRect(0, 0, w, h);
    context.printing = true;
    context.viewTarget = graphics::ViewTargetView;
    context.zoom = 1.0;

    // The page's pictures within its budget: every placement noted first.
    graphics::CPrintedPictures budget(m_pagePixels);
    int const elements = NotePictures(CairoOf(*dc) != nullptr, sheet.get(), paper, sx, sy, budget);
    // Has to come after the last picture is noted and before the first is drawn, because the
    // budget is shared among all of them.
    budget.Plan();
    CPageSteps steps(m_progress);
    if (m_progress != nullptr) {
        budget.SetWaiter([&steps](std::function<bool()> const& done) { steps.WaitUntil(done); });
        m_progress->PageStarted(page, GetSheetCount(), elements);
        context.steps = &steps;
    }

    dc->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    // The stop is looked at before each item as well as inside it, so no further item is begun.
    for (int i = 0; i < sheet->GetItemCount() && !steps.IsStopped(); ++i) {
        zuvo::P<CPrintoutItem> slot = sheet->GetItem(i);
        if (!slot || slot->IsEmpty()) continue;
        zuvo::P<CItem> item = slot->GetItem();
        PrintItem(*dc, paper, context, sx, sy, slot.get(), item.get());
    }
    m_lastPage.elements = elements;
    m_lastPage.pictures = budget.GetPictureCount();
    m_lastPage.scale = budget.GetScale();
    m_lastPage.pixels = budget.GetPlannedPixels() + budget.GetUnplannedPixels();

    if (m_progress != nullptr) {
        // One more answer before the stop is read, so that a click made during the last items
        // still prevents the writing.
        steps.Answer();
        m_stopped = m_progress->IsStopped();
        if (!m_stopped && m_operation != nullptr) {
            // The page is written aside (all its pictures encoded), while the
            // windows answer.
            m_progress->PageWriting();
            graphics::CPrintedPictures::CPause paused;
            graphics::CGraphicsBitmapCache::CScope none(nullptr);
            platformprint::WritePageAside(m_operation, [&steps] { steps.Answer(); });
            // The windows answered during the writing too, so the stop may have come only then.
            m_stopped = m_progress->IsStopped();
        }
        // Nothing more is printed, and nothing written.
        if (m_stopped && m_operation != nullptr) platformprint::CancelOperation(m_operation);
    }
    // Without GTK's operation, wxWidgets ends a print whose page says so.
    return m_operation != nullptr || !m_stopped;
}

// Draws the design and then its cut marks on top. The context is taken by value, since the marks
// set a matrix of their own in it.
void CPrintout::PrintItem(wxDC& dc, wxRect const& paper, graphics::SViewContext context, double sx, double sy,
                          CPrintoutItem* slot, CItemBase* item) {
    if (item == nullptr || slot == nullptr || !item->GetGraphicDocument() || !item->GetFormat()) return;
    graphics::SRect const bounds = slot->GetBoundingRect();
    if (bounds.width <= 0 || bounds.height <= 0) return;

    if (cairo_t* cairo = CairoOf(dc))
        PaintItemOnCairo(cairo, paper, sx, sy, slot, item, context.steps);
    else
        PaintItemAsPicture(dc, paper, context, sx, sy, slot, item);

    // A stopped design gets no marks.
    if (!m_cutmarks || (context.steps != nullptr && context.steps->IsStopped())) return;
    zuvo::P<CSheetItemFormat> format = item->GetFormat();
    zuvo::P<graphics::CGraphicDocument> marks = zuvo::newObj<graphics::CGraphicDocument>();
    if (!format->GetCutMarks(marks.get())) return;
    double const overlap = format->GetBackgroundOverlap();
    // The marks get the same shift by the overlap as DesignMatrix gives the design, so the device
    // matrix below leaves it out.
    if (!graphics::IsZero(overlap)) marks->ApplyMatrix(graphics::Translate(overlap, overlap));
    graphics::CMatrix const device =
        graphics::Translate(paper.x + sx * bounds.x, paper.y + sy * bounds.y) * graphics::Scale(sx, sy);
    if (cairo_t* cairo = CairoOf(dc)) {
        PaintOnCairo(cairo, marks.get(), device);
    } else {
        context.matrix = device;
        marks->PaintTo(context);
    }
}

// Paints a document on cairo by the given matrix; designs, cut marks and masks all go through
// here. The steps are null where nothing is to be counted or stopped, as for a mask.
void CPrintout::PaintOnCairo(cairo_t* cairo, graphics::CGraphicContainer* document, graphics::CMatrix const& matrix,
                             graphics::IPaintSteps* steps) {
    CCairoPainter painter(cairo, ResolutionOf(matrix));
    if (!painter.IsOk()) return;
    graphics::SViewContext context(&painter.DC(), this);
    context.steps = steps;
    graphics::SRect const page = matrix * document->GetBoundingRect();
    context.clientRect = page;
    context.viewRect = page;
    context.printing = true;
    context.viewTarget = graphics::ViewTargetView;
    context.zoom = 1.0;
    context.matrix = matrix;
    // The part of the page being drawn (where the context has no bounds,
    // the document and as much again round it) as the painter's clipping
    // box: the elements beyond it are left out.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    // Limits beyond this size count as no bounds, which also keeps the conversions to int below
    // within range. The negated test catches an empty clip as well, and limits that are not
    // numbers.
    double const most = 1 << 30;
    if (!(right > left && bottom > top && left > -most && top > -most && right < most && bottom < most)) {
        // For a document of 100 x 50 at the origin the margin is 100, so the box runs from -100 to
        // 200 across and from -100 to 150 down.
        double const margin = std::max(std::fabs(page.width), std::fabs(page.height));
        left = page.x - margin;
        top = page.y - margin;
        right = page.x + page.width + margin;
        bottom = page.y + page.height + margin;
    }
    // Rounded outwards, so that no element at the edge is lost: 10.4 to 20.2 becomes 10 to 21.
    int const x = static_cast<int>(std::floor(left));
    int const y = static_cast<int>(std::floor(top));
    painter.DC().SetClippingRegion(x, y, static_cast<int>(std::ceil(right)) - x,
                                   static_cast<int>(std::ceil(bottom)) - y);
    document->PaintTo(context);
}

// Clips to the slot's rectangle and paints the design inside it, through the format's mask if
// there is one. A stop only ends the painting early: the group is still popped and the state
// restored, so the cairo context stays balanced for what follows.
void CPrintout::PaintItemOnCairo(cairo_t* cairo, wxRect const& paper, double sx, double sy, CPrintoutItem* slot,
                                 CItemBase* item, graphics::IPaintSteps* steps) {
    zuvo::P<graphics::CGraphicDocument> document = item->GetGraphicDocument();
    zuvo::P<CSheetItemFormat> format = item->GetFormat();
    graphics::SRect const bounds = slot->GetBoundingRect();
    double const left = paper.x + sx * bounds.x;
    double const top = paper.y + sy * bounds.y;
    double const width = sx * bounds.width;
    double const height = sy * bounds.height;

    int maskWidth = 0, maskHeight = 0;
    // Fetched before the state is saved; a mask still to be made is painted on a surface of its
    // own, not on the page.
    cairo_surface_t* mask = MaskOf(format.get(), maskWidth, maskHeight);

    cairo_save(cairo);
    // Nothing of the design reaches beyond its bleed.
    cairo_new_path(cairo);
    cairo_rectangle(cairo, left, top, width, height);
    cairo_clip(cairo);
    // Only a masked design is gathered in a group first; without a mask it goes straight onto the
    // page.
    if (mask != nullptr) cairo_push_group(cairo);
    PaintOnCairo(cairo, document.get(), DesignMatrix(true, paper, sx, sy, slot, item), steps);
    if (mask != nullptr) {
        // Where the mask is clear nothing is drawn: earlier items and the
        // paper show.
        cairo_pop_group_to_source(cairo);
        // The group became the source under the old coordinates, so the shift and scale from here
        // on move only the mask. A mask 500 wide over 1000 device pixels is scaled by 2.
        cairo_translate(cairo, left, top);
        cairo_scale(cairo, width / maskWidth, height / maskHeight);
        cairo_mask_surface(cairo, mask, 0, 0);
    }
    // Undoes the clip as well as the shift and scale, so the cut marks drawn afterwards may lie
    // outside the slot.
    cairo_restore(cairo);
}

// Makes a format's mask once and then finds it again by the format object. The surface stays with
// m_masks and the caller must not destroy it. Null means the item is drawn without a mask.
cairo_surface_t* CPrintout::MaskOf(CSheetItemFormat* format, int& width, int& height) {
    for (SMask const& known : m_masks)
        if (known.format == format) {
            width = known.width;
            height = known.height;
            return known.surface;
        }
    SMask made{format, nullptr, 0, 0};
    zuvo::P<graphics::CGraphicDocumentMask> mask = zuvo::newObj<graphics::CGraphicDocumentMask>();
    graphics::SRect const bounds = format->GetBoundingRect();
    if (format->GetPreviewMask(mask.get(), SSheetItemPreviewSettings()) && !mask->IsEmpty() && bounds.width > 0 &&
        bounds.height > 0) {
        // A format of 120 x 120 mm stays at the mask resolution and gets 945 x 945 pixels; the
        // side limit takes over where it gives the smaller scale.
        double const scale = std::min({MaskPixelsPerMM, MaxMaskSide / bounds.width, MaxMaskSide / bounds.height});
        made.width = std::max(1, static_cast<int>(std::ceil(bounds.width * scale)));
        made.height = std::max(1, static_cast<int>(std::ceil(bounds.height * scale)));
        // Painted white on black, then the brightness becomes the alpha.
        cairo_surface_t* grey = cairo_image_surface_create(CAIRO_FORMAT_RGB24, made.width, made.height);
        cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, made.width, made.height);
        // If either surface could not be made, the entry is kept without one.
        if (cairo_surface_status(grey) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_status(alpha) == CAIRO_STATUS_SUCCESS) {
            // A new surface is black.
            cairo_t* painting = cairo_create(grey);
            // The scale comes from the rounded pixel size, not from the resolution: 945 / 120 =
            // 7.875, so the mask fills the surface to its last pixel. The shift brings the
            // format's corner to the origin.
            PaintOnCairo(painting, mask.get(),
                         graphics::Scale(made.width / bounds.width, made.height / bounds.height) *
                             graphics::Translate(-bounds.x, -bounds.y));
            cairo_destroy(painting);
            // cairo may hold drawing back, so both surfaces are flushed before their bytes are
            // touched, and the written one is marked dirty afterwards.
            cairo_surface_flush(grey);
            cairo_surface_flush(alpha);
            unsigned char const* from = cairo_image_surface_get_data(grey);
            unsigned char* to = cairo_image_surface_get_data(alpha);
            // Rows may be padded, so each starts by its stride and not by the width. The two pixel
            // formats have different strides.
            int const fromStride = cairo_image_surface_get_stride(grey);
            int const toStride = cairo_image_surface_get_stride(alpha);
            bool opaque = true;
            for (int y = 0; y < made.height; ++y) {
                // cairo keeps this format as 32-bit words in the machine's byte order, so the
                // shifts below find red, green and blue on any platform.
                auto const* pixel = reinterpret_cast<uint32_t const*>(from + static_cast<size_t>(y) * fromStride);
                unsigned char* out = to + static_cast<size_t>(y) * toStride;
                for (int x = 0; x < made.width; ++x) {
                    uint32_t const rgb = pixel[x];
                    // The weights add up to 256, so white comes out as exactly 255 and the test
                    // for opaque can rely on it. Pure red gives 77 * 255 >> 8 = 76.
                    unsigned const luminance =
                        (77 * ((rgb >> 16) & 0xff) + 150 * ((rgb >> 8) & 0xff) + 29 * (rgb & 0xff)) >> 8;
                    out[x] = static_cast<unsigned char>(luminance);
                    opaque = opaque && luminance == 255;
                }
            }
            cairo_surface_mark_dirty(alpha);
            // A mask that is white everywhere hides nothing, so it is dropped and the design is
            // spared the group.
            if (!opaque) {
                made.surface = alpha;
                // The entry owns the surface now; null keeps it from being destroyed below.
                alpha = nullptr;
            }
        }
        cairo_surface_destroy(grey);
        if (alpha != nullptr) cairo_surface_destroy(alpha);
    }
    // Kept whatever the outcome, so a format without a mask is not examined again for its next
    // item.
    m_masks.push_back(made);
    width = made.width;
    height = made.height;
    return made.surface;
}

// Used when the context has no cairo: the design is painted into a bitmap, perhaps smaller than
// its place, and that is stretched onto the device.
void CPrintout::PaintItemAsPicture(wxDC& dc, wxRect const& paper, graphics::SViewContext const& context, double sx,
                                   double sy, CPrintoutItem* slot, CItemBase* item) {
    zuvo::P<graphics::CGraphicDocument> document = item->GetGraphicDocument();
    zuvo::P<CSheetItemFormat> format = item->GetFormat();

    // The item with its bleed goes exactly onto its device rectangle.
    graphics::SRect const bounds = slot->GetBoundingRect();
    double const left = paper.x + sx * bounds.x;
    double const top = paper.y + sy * bounds.y;
    double const deviceWidth = sx * bounds.width;
    double const deviceHeight = sy * bounds.height;

    SPictureSize const size = ChoosePictureSize(deviceWidth, deviceHeight, PhysicalMemory());
    wxBitmap picture(size.width, size.height, wxBITMAP_SCREEN_DEPTH);
    if (!picture.IsOk()) return;
    graphics::TEffectDC<wxMemoryDC, wxBitmap&> memory(picture);
    // Pens in millimetres are as wide as the picture's pixels make them.
    memory.SetResolution(graphics::ToDeviceCoord(std::floor(size.width / bounds.width * 25.4 + 0.5)));
    // A new bitmap has no defined content, so it is filled with white before the design is
    // painted.
    memory.SetPen(*wxWHITE_PEN);
    memory.SetBrush(*wxWHITE_BRUSH);
    memory.DrawRectangle(0, 0, size.width, size.height);

    graphics::SViewContext offscreen(&memory, this);
    offscreen.steps = context.steps;
    offscreen.clientRect = graphics::SRect(0, 0, size.width, size.height);
    offscreen.viewRect = graphics::SRect(0, 0, size.width, size.height);
    offscreen.printing = true;
    offscreen.viewTarget = context.viewTarget;
    offscreen.zoom = 1.0;
    offscreen.matrix = DesignMatrix(false, paper, sx, sy, slot, item);

    zuvo::P<graphics::CGraphicDocumentMask> mask = zuvo::newObj<graphics::CGraphicDocumentMask>();
    bool const masked = format->GetPreviewMask(mask.get(), SSheetItemPreviewSettings()) && !mask->IsEmpty();
    document->PaintMaskedTo(offscreen, masked ? mask.get() : nullptr);
    // The bitmap must leave the memory context before it can take a mask or be drawn elsewhere.
    memory.SelectObject(wxNullBitmap);

    // Outside the item's mask the picture lets earlier items show.
    if (masked) {
        wxBitmap* shape = mask->GetMaskedBitmap(offscreen);
        // The mask is copied, since the picture takes ownership of what it is given while the
        // shape stays with the document mask.
        if (shape != nullptr && shape->GetMask() != nullptr) picture.SetMask(new wxMask(*shape->GetMask()));
    }

    double oldScaleX = 1, oldScaleY = 1;
    dc.GetUserScale(&oldScaleX, &oldScaleY);
    wxPoint const oldOrigin = dc.GetDeviceOrigin();
    // The origin is added to the one the context had and set in whole pixels; scale and origin are
    // both put back afterwards for the next item.
    dc.SetDeviceOrigin(oldOrigin.x + static_cast<int>(std::floor(left)),
                       oldOrigin.y + static_cast<int>(std::floor(top)));
    // Makes up for the divisor: a picture 6667 wide over 20000 device pixels is drawn at about 3.
    dc.SetUserScale(deviceWidth / size.width, deviceHeight / size.height);
    dc.DrawBitmap(picture, 0, 0, true);
    dc.SetUserScale(oldScaleX, oldScaleY);
    dc.SetDeviceOrigin(oldOrigin.x, oldOrigin.y);
}

// ---------------------------------------------------------------- the seam

namespace {

// Collects what wxWidgets logs as errors while a print runs: the one
// message box of a failed print names it.
class CErrorCollector : public wxLog {
public:
    // Active while it lives. The target before it is put back at the end and not deleted, so
    // collectors have to end in the reverse order of their making.
    CErrorCollector() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CErrorCollector() override { wxLog::SetActiveTarget(m_previous); }
    CErrorCollector(CErrorCollector const&) = delete;
    CErrorCollector& operator=(CErrorCollector const&) = delete;

    wxString const& Text() const { return m_text; }

protected:
    void DoLogRecord(wxLogLevel level, wxString const& message, wxLogRecordInfo const& info) override {
        // In wxWidgets a lower level is more severe, so this takes warnings and errors. Less
        // severe messages go on to the previous target.
        if (level <= wxLOG_Warning) {
            if (!m_text.empty()) m_text += "\n";
            m_text += message;
            return;
        }
        if (m_previous != nullptr) m_previous->LogRecord(level, message, info);
    }

private:
    wxLog* m_previous;
    wxString m_text;
};

// The platform's printing lives as long as the process (GetPrinterSeam) and
// keeps the session's print settings: every print dialog starts from what
// the user last confirmed in one, the sheet's paper and orientation aside.
class CPlatformPrinter : public IPrinterSeam {
public:
    Result Print(wxWindow* parent, CPrintout* printout, wxPrintDialogData& data, wxString& error) override {
        return PrintFrom(platformprint::CPrintSettings::WithOutputFile, parent, printout, data, error);
    }

    // Runs a whole print with an empty printout whose handler refuses the job, so the usual result
    // is a cancelled print. Only chosen tells a confirmed dialog from one the user closed.
    bool ChoosePrinter(wxWindow* parent, wxPrintDialogData& data) override {
        wxString printer;
        bool chosen = false;
        CPrintout nothing("");
        nothing.SetChoiceHandler([&](wxString const& name, int) {
            printer = name;
            chosen = true;
            // Nothing is printed: the choice is all that was asked for.
            return false;
        });
        wxString error;
        // No file is written: the last print's file is not offered, so GTK
        // does not ask whether to replace it, and stays for the next print.
        Result const result =
            PrintFrom(platformprint::CPrintSettings::WithoutOutputFile, parent, &nothing, data, error);
        // Shown here, because the caller learns no more than that no printer was chosen.
        if (result == ResultFailed) ShowPrintFailure(parent, error);
        if (!chosen) return false;
        data.GetPrintData().SetPrinterName(printer);
        return true;
    }

private:
    // The path of both printing and choosing: presets the dialog from the session, runs it with
    // the hook in place, then keeps what was confirmed.
    Result PrintFrom(platformprint::CPrintSettings::Output output, wxWindow* parent, CPrintout* printout,
                     wxPrintDialogData& data, wxString& error) {
        m_session.Preset(data.GetPrintData(), output);
        // The preset reaches only the print data, so the number of copies is carried over to the
        // dialog's own field.
        data.SetNoCopies(data.GetPrintData().GetNoCopies());
        // GTK prints in one operation: its dialog, then the pages. The
        // choice is reported in between; without GTK's printing it comes
        // from the dialog wxWidgets shows first.
        platformprint::CPrintChoiceHook hook([printout](platformprint::SPrintChoice const& choice) {
            // Set before the handler runs, so that the pages already find the operation when they
            // are drawn. Run takes it away again.
            printout->SetOperation(choice.operation);
            return printout->Choose(choice.printer, choice.copies);
        });
        Result const result = Run(parent, printout, data, error, hook);
        if (result == ResultFailed && output == platformprint::CPrintSettings::WithOutputFile && hook.Reported())
            error = PrintFileFailure(hook.Chosen().OutputFile(), error);
        // A confirmed dialog is the user's choice, also when the job was
        // called off after it; a print that failed leaves the last one.
        // A choice of the printer alone keeps the last print's file.
        if (hook.Reported() && result != ResultFailed) {
            if (output == platformprint::CPrintSettings::WithOutputFile) m_session.Assign(hook.Chosen());
            else m_session.AssignButOutputFile(hook.Chosen());
        }
        return result;
    }

    // Prints in one call where GTK's printing is in use; elsewhere it shows the dialog first,
    // reports the choice itself and prints without a second dialog.
    static Result Run(wxWindow* parent, CPrintout* printout, wxPrintDialogData& data, wxString& error,
                      platformprint::CPrintChoiceHook const& hook) {
        bool printed = false;
        wxPrinterError state = wxPRINTER_NO_ERROR;
        {
            CErrorCollector errors;
            if (HasGtkPrinting()) {
                wxPrinter printer(&data);
                printed = printer.Print(parent, printout, true);
            } else {
                wxPrinter chooser(&data);
                wxDC* dc = chooser.PrintDialog(parent);
                if (dc == nullptr)
                    return wxPrinter::GetLastError() == wxPRINTER_ERROR ? Fail(errors, error) : ResultCancelled;
                // The context only shows that the dialog was confirmed. The second printer makes
                // its own.
                delete dc;
                data = chooser.GetPrintDialogData();
                // The handler may change the printer and the copies in the same data, so the
                // conversion for the platform has to follow it.
                if (!printout->Choose(data.GetPrintData().GetPrinterName(), data.GetNoCopies())) return ResultCancelled;
                data.GetPrintData().ConvertToNative();
                wxPrinter printer(&data);
                printed = printer.Print(parent, printout, false);
            }
            state = wxPrinter::GetLastError();
            // The operation ended with the print, so the printout must not keep the pointer.
            printout->SetOperation(nullptr);
            // Stopped while it printed: called off, nothing written.
            if (hook.Cancelled() || printout->IsStopped()) return ResultCancelled;
            if (!printed && state == wxPRINTER_CANCELLED) return ResultCancelled;
            if (!printed) return Fail(errors, error);
        }
        return ResultPrinted;
    }

    // A print whose file the file printer could not write is told as a
    // failed save of that file; other failures stay as the system's
    // printing told them.
    static wxString PrintFileFailure(wxString const& path, wxString const& error) {
        // Only an error that names the output file is about that file; any other text is passed on
        // unchanged, as is one without a recognised system cause.
        if (path.empty() || !error.Contains(path)) return error;
        int const cause = SystemCauseOf(error);
        if (cause == 0) return error;
        return WriteFailureText(wxutil::_wx("slv.SaveFailure.Printout", "Could not write the printout to"), path,
                                cause);
    }

    static bool HasGtkPrinting() {
#if defined(__WXGTK__) && wxUSE_GTKPRINT
        wxPrintDialogData probe;
        // GTK printing being compiled in does not mean it is in use, so the class of the native
        // data decides at run time.
        return dynamic_cast<wxGtkPrintNativeData*>(probe.GetPrintData().GetNativeData()) != nullptr;
#else
        return false;
#endif
    }

    static Result Fail(CErrorCollector const& errors, wxString& error) {
        // Copies the text while the collector still lives. A failure without a logged message gets
        // a general one, so the box is not empty.
        error = errors.Text();
        if (error.empty())
            error = wxutil::_wx("slv.CPrinter.PlatformFailed", "The system's printing reported an error.");
        return ResultFailed;
    }

    platformprint::CPrintSettings m_session;
};

zuvo::P<IPrinterSeam>& Seam() {
    // Made on first use and empty until GetPrinterSeam fills it or SetPrinterSeam sets one.
    static zuvo::P<IPrinterSeam> seam;
    return seam;
}

} // namespace

void ShowPrintFailure(wxWindow* parent, wxString const& error) {
    wxMessageBox(graphics::CFormatString(wxutil::_wx("slv.CPrinter.PrintFailed", "Printing failed:\n\n%TEXT%"),
                                         "TEXT", error),
                 wxutil::_wx("slv.CStandAloneWizard.Error", "Error"), wxOK | wxICON_ERROR, parent);
}

zuvo::P<IPrinterSeam> GetPrinterSeam() {
    // After the seam has been set to null, this makes a new platform printer, whose session
    // settings start empty.
    if (!Seam()) Seam() = zuvo::newObj<CPlatformPrinter>();
    return Seam();
}

void SetPrinterSeam(IPrinterSeam* seam) {
    Seam() = zuvo::P<IPrinterSeam>(seam);
}

// --------------------------------------------------------------- print job

CPrintoutPrinter::CPrintoutPrinter() = default;
CPrintoutPrinter::~CPrintoutPrinter() = default;

// Sets up the data and an empty printout, then lets the seam run the dialog and the pages. Copies,
// correction and sheets wait for the choice handler, as they depend on the printer chosen in the
// dialog. Without a sheet nothing happens.
void CPrintoutPrinter::PrintSheet(CWizard* wizard, wxWindow* parent, CPrintoutSheet* sheet, bool useCalibration,
                                  bool cutmarks, bool coloured) {
    if (sheet == nullptr) return;
    // Holds the sheet for the whole print, during which dialogs and windows handle events.
    zuvo::P<CPrintoutSheet> const keep(sheet);
    zuvo::P<CSheetFormat> format = sheet->GetFormat();

    wxPrintDialogData data;
    if (format) {
        data.GetPrintData().SetOrientation(static_cast<wxPrintOrientation>(format->GetOrientation()));
        data.GetPrintData().SetPaperId(format->GetPaperFormat());
    }
    data.GetPrintData().SetColour(coloured);
    // The dialog offers the one sheet, all pages selected.
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    data.SetAllPages(true);

    CPrintout printout(wxutil::_wx("slv.CPrinter.PrintTitle", "Title"));
    printout.SetCutmarks(cutmarks);
    printout.SetColoured(coloured);
    // The handler refers to locals of this function, which is enough because Print returns only
    // when the print is over.
    printout.SetChoiceHandler([&](wxString const& printer, int copiesAsked) {
        data.GetPrintData().SetPrinterName(printer);
        // Copies are pages of the printout, not the printer's.
        int const copies = std::max(1, copiesAsked);
        // The copies become sheets of the printout, so the printer must make just one. Three
        // copies left in both places would come out as nine.
        data.SetNoCopies(1);
        data.GetPrintData().SetNoCopies(1);

        if (useCalibration) {
            wxPrintData const& printData = data.GetPrintData();
            CPrinterManager* store = CPrinterManager::Get();
            zuvo::P<CPrinterInfo> record =
                store->FindPrinterInfo(printer, printData.GetPaperId(), printData.GetOrientation());
            // A correction belongs to a printer, paper and orientation together. The dialog comes
            // up for a combination not seen before, or where the record asks for it.
            if (!record || record->GetShowCorrectionDialogBeforePrint()) {
                CPrintoutCorrectionDialog dialog(wizard, parent);
                if (!record) {
                    record = zuvo::newObj<CPrinterInfo>();
                    record->SetName(printer);
                    record->SetPaperID(printData.GetPaperId());
                    record->SetOrientation(printData.GetOrientation());
                    record->SetShowCorrectionDialogBeforePrint(true);
                    store->AddInfo(record.get());
                }
                // Cancelling the correction cancels the print, before anything is saved.
                if (!dialog.DoModal(sheet, record.get(), true)) return false;
                int error = 0;
                // A failed save is reported, but the print goes on with the correction held in
                // memory.
                if (!store->SaveToFile(&error))
                    wxMessageBox(store->SaveFailureText(error), wxutil::_wx("slv.CStandAloneWizard.Error", "Error"),
                                 wxOK | wxICON_ERROR, parent);
            }
            // Read after the dialog, which was given this record, so the values just confirmed
            // apply to this print.
            printout.SetCorrection(graphics::SPoint(record->GetCorrectionX(), record->GetCorrectionY()));
        }

        if (copies == 1) {
            printout.AddSheet(sheet);
        } else {
            zuvo::P<CPrintoutDocument> pages = CPrintoutGenerator().GenerateFromSheet(sheet, copies);
            for (int i = 0; pages && i < pages->GetSheetCount(); ++i) printout.AddSheet(pages->GetSheet(i).get());
        }
        return true;
    });

    // Shows how the print goes, and lets it be stopped.
    CPrintProgress progress(parent);
    printout.SetProgress(&progress);

    wxString error;
    IPrinterSeam::Result const result = GetPrinterSeam()->Print(parent, &printout, data, error);
    // The progress is closed before a failure is shown in its own box.
    progress.Done();
    if (result == IPrinterSeam::ResultFailed) ShowPrintFailure(parent, error);
}

} // namespace slv
