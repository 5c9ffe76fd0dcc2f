// What printing needs of GTK beyond wxWidgets: the user's choice in GTK's
// print dialog, reported before the print job starts, and the print settings
// that the next print dialog of the session starts from. GTK's headers stay
// inside the source; here its types are only named.
//
// GUI thread only.
#ifndef SLV_PRINT_PLATFORMPRINT_H
#define SLV_PRINT_PLATFORMPRINT_H

#include <functional>

#include <wx/string.h>

class wxPrintData;

typedef struct _GtkPrintSettings GtkPrintSettings;

namespace slv {
namespace platformprint {

// What the user chose in GTK's print dialog.
struct SPrintChoice {
    wxString printer;
    int copies = 1;
    // GTK's print operation that prints the choice (a GtkPrintOperation).
    void* operation = nullptr;
};

// False cancels the print job.
using ChoiceHandler = std::function<bool(SPrintChoice const&)>;

// GTK's print settings as the user confirmed them in the print dialog:
// printer, output file and its format, copies and the printer's own
// options. Empty until it keeps some.
class CPrintSettings {
public:
    CPrintSettings() = default;
    ~CPrintSettings();
    CPrintSettings(CPrintSettings const&) = delete;
    CPrintSettings& operator=(CPrintSettings const&) = delete;

    bool IsEmpty() const { return m_settings == nullptr; }
    // The local file the file printer writes by these settings; empty when
    // they name none.
    wxString OutputFile() const;
    // Keeps a copy of the settings (null empties).
    void Keep(GtkPrintSettings* settings);
    void Assign(CPrintSettings const& other) { Keep(other.m_settings); }
    // Takes the other's settings but keeps this one's output file and its
    // format (none when empty). Nothing happens when the other is empty.
    void AssignButOutputFile(CPrintSettings const& other);

    // Sets the print data up from the kept settings, for GTK's dialog to
    // show them; the data's paper, paper size, orientation and colour stay
    // as they are. Nothing happens when empty or without GTK's printing.
    // Without the output file, the file printer offers a file that does
    // not exist in place of the kept one: a dialog that only chooses a
    // printer writes no file, and GTK would ask whether to replace it.
    enum Output { WithOutputFile, WithoutOutputFile };
    void Preset(wxPrintData& data, Output output = WithOutputFile) const;

private:
    GtkPrintSettings* m_settings = nullptr;
};

// While alive, every GTK print operation that shows its dialog reports the
// user's choice to the handler once the dialog is confirmed, before the job
// is set up and before any page is drawn. The job then makes one copy: the
// handler's side produces the copies. A handler answering false cancels the
// operation: nothing is printed, no file is written.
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
    // The settings as confirmed, copies as the user asked for them; empty
    // until reported.
    CPrintSettings const& Chosen() const { return m_chosen; }

private:
    friend struct SChoiceSignal;

    ChoiceHandler m_handler;
    unsigned m_signal = 0;
    unsigned long m_hook = 0;
    bool m_reported = false;
    bool m_cancelled = false;
    CPrintSettings m_chosen;
};

// Inside the drawing of a page by GTK's print operation: hands the page
// drawn to the printing (GTK encodes all it holds, its pictures the most
// work) on a thread of its own, and returns once it is done, calling answer
// meanwhile every few milliseconds on this thread, so that the program's
// windows answer. Does nothing outside a page's drawing.
void WritePageAside(void* operation, std::function<void()> const& answer);
// Calls GTK's print operation off: it draws no further page, and a job not
// sent yet is not sent (Print to File writes no file).
void CancelOperation(void* operation);

} // namespace platformprint
} // namespace slv

#endif
