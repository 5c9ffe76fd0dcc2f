// What printing needs of GTK and cairo beyond wxWidgets: the user's choice
// in GTK's print dialog, reported before the print job starts, and the few
// cairo calls that draw a design through its mask onto the printer's cairo
// context. Both libraries are loaded with wxWidgets; their functions are
// looked up at run time, so no development files of theirs are needed.
//
// GUI thread only.
#ifndef SLV_PRINT_PLATFORMPRINT_H
#define SLV_PRINT_PLATFORMPRINT_H

#include <functional>

#include <wx/string.h>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace slv {
namespace platformprint {

// What the user chose in GTK's print dialog.
struct SPrintChoice {
    wxString printer;
    int copies = 1;
};

// False cancels the print job.
using ChoiceHandler = std::function<bool(SPrintChoice const&)>;

// While alive, every GTK print operation that shows its dialog reports the
// user's choice to the handler once the dialog is confirmed, before the job
// is set up and before any page is drawn. The job then makes one copy: the
// handler's side produces the copies. A handler answering false cancels the
// operation: nothing is printed, no file is written. Does nothing without
// GTK printing.
class CPrintChoiceHook {
public:
    explicit CPrintChoiceHook(ChoiceHandler handler);
    ~CPrintChoiceHook();
    CPrintChoiceHook(CPrintChoiceHook const&) = delete;
    CPrintChoiceHook& operator=(CPrintChoiceHook const&) = delete;

    // Whether the handler ran.
    bool Reported() const { return m_reported; }
    // Whether the handler cancelled the job.
    bool Cancelled() const { return m_cancelled; }

private:
    static int OnChoice(void* hint, unsigned count, void const* values, void* data);

    ChoiceHandler m_handler;
    unsigned m_signal = 0;
    unsigned long m_hook = 0;
    bool m_reported = false;
    bool m_cancelled = false;
};

// The cairo calls of the printout, null where cairo is missing.
struct SCairo {
    void (*save)(cairo_t*);
    void (*restore)(cairo_t*);
    void (*newPath)(cairo_t*);
    void (*rectangle)(cairo_t*, double, double, double, double);
    void (*clip)(cairo_t*);
    void (*translate)(cairo_t*, double, double);
    void (*scale)(cairo_t*, double, double);
    void (*pushGroup)(cairo_t*);
    void (*popGroupToSource)(cairo_t*);
    void (*maskSurface)(cairo_t*, cairo_surface_t*, double, double);
    cairo_t* (*create)(cairo_surface_t*);
    void (*destroy)(cairo_t*);
    // Formats: 1 RGB24, 2 A8.
    cairo_surface_t* (*imageSurfaceCreate)(int, int, int);
    unsigned char* (*imageSurfaceGetData)(cairo_surface_t*);
    int (*imageSurfaceGetStride)(cairo_surface_t*);
    int (*surfaceStatus)(cairo_surface_t*);
    void (*surfaceFlush)(cairo_surface_t*);
    void (*surfaceMarkDirty)(cairo_surface_t*);
    void (*surfaceDestroy)(cairo_surface_t*);
};

SCairo const* Cairo();

constexpr int CairoFormatRgb24 = 1;
constexpr int CairoFormatA8 = 2;

} // namespace platformprint
} // namespace slv

#endif
