// Answers GTK's print dialog the way a user printing to a file does: it
// picks GTK's "Print to File" printer with the given output file and
// copies, or takes what the dialog offers, and presses Print (or Cancel)
// once the printer is selected. It watches for the dialog from GTK's main
// loop, so the program's own print code runs unchanged and the dialog is
// the real one. The free functions serve callers that step through the
// dialog themselves.
#ifndef TESTS_SLV_PRINT_GTKPRINTDIALOGANSWER_H
#define TESTS_SLV_PRINT_GTKPRINTDIALOGANSWER_H

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <string>

namespace printtest {

// What a print dialog shows.
struct SPrintDialogOffer {
    // The selected printer; empty when none is.
    std::string printer;
    std::string outputUri;
    std::string outputFormat;
    int copies = 0;
    // The page setup: GTK's paper name ("iso_a4", "na_letter") and
    // orientation.
    std::string paper;
    GtkPageOrientation orientation = GTK_PAGE_ORIENTATION_PORTRAIT;
};

inline std::string TextOf(char const* text) {
    return text != nullptr ? text : "";
}

// The print dialog on screen; null when none shows.
inline GtkPrintUnixDialog* ShownPrintDialog() {
    GtkPrintUnixDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr && found == nullptr; w = w->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_PRINT_UNIX_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

inline std::string SelectedPrinter(GtkPrintUnixDialog* dialog) {
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    return printer != nullptr ? TextOf(gtk_printer_get_name(printer)) : std::string();
}

inline SPrintDialogOffer OfferOf(GtkPrintUnixDialog* dialog) {
    SPrintDialogOffer offer;
    offer.printer = SelectedPrinter(dialog);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    offer.outputUri = TextOf(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI));
    offer.outputFormat = TextOf(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT));
    offer.copies = gtk_print_settings_get_n_copies(settings);
    g_object_unref(settings);
    if (GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog)) {
        offer.paper = TextOf(gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup)));
        offer.orientation = gtk_page_setup_get_orientation(setup);
    }
    return offer;
}

// Asks for GTK's "Print to File" printer with the output file ("file:///...";
// its extension names the format) and the copies. Takes effect when the
// printer is selected next: before the dialog has selected one.
inline void ChooseFile(GtkPrintUnixDialog* dialog, std::string const& uri, int copies) {
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
    std::string const extension = uri.substr(uri.find_last_of('.') + 1);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT,
                           extension == "ps" || extension == "svg" ? extension.c_str() : "pdf");
    gtk_print_settings_set_n_copies(settings, copies);
    gtk_print_unix_dialog_set_settings(dialog, settings);
    g_object_unref(settings);
}

// Print or Cancel.
inline void AnswerDialog(GtkPrintUnixDialog* dialog, bool print) {
    gtk_dialog_response(GTK_DIALOG(dialog), print ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
}

class CGtkPrintDialogAnswer {
public:
    enum Answer { AnswerPrint, AnswerCancel };

    // An empty outputUri takes what the dialog offers once it has selected
    // a printer.
    explicit CGtkPrintDialogAnswer(std::string outputUri, int copies = 1, Answer answer = AnswerPrint)
        : m_uri(std::move(outputUri)), m_copies(copies), m_answer(answer) {
        m_source = g_timeout_add(PollMs, &CGtkPrintDialogAnswer::Poll, this);
    }
    ~CGtkPrintDialogAnswer() { g_source_remove(m_source); }
    CGtkPrintDialogAnswer(CGtkPrintDialogAnswer const&) = delete;
    CGtkPrintDialogAnswer& operator=(CGtkPrintDialogAnswer const&) = delete;

    // How many dialogs were answered as asked.
    int Answered() const { return m_answered; }
    // Dialogs cancelled because no printer was selected within a minute.
    int GaveUp() const { return m_gaveUp; }
    // What the first dialog offered before it was touched: GTK's print
    // pages (0 all, 1 current, 2 ranges) and the number of ranges.
    int OfferedPages() const { return m_offeredPages; }
    int OfferedRanges() const { return m_offeredRanges; }
    // What the last dialog showed when it was answered.
    SPrintDialogOffer const& Offered() const { return m_offer; }

private:
    static constexpr unsigned PollMs = 20;
    static constexpr int MaxPolls = 60000 / PollMs;

    static gboolean Poll(gpointer data) {
        auto* self = static_cast<CGtkPrintDialogAnswer*>(data);
        GtkPrintUnixDialog* dialog = ShownPrintDialog();
        if (dialog == nullptr) return G_SOURCE_CONTINUE;
        if (dialog != self->m_dialog) {
            self->Start(dialog);
            return G_SOURCE_CONTINUE;
        }
        std::string const printer = SelectedPrinter(dialog);
        bool const ready = self->m_uri.empty() ? !printer.empty() : printer == "Print to File";
        if (!ready && ++self->m_polls < MaxPolls) return G_SOURCE_CONTINUE;
        self->m_offer = OfferOf(dialog);
        self->m_dialog = nullptr;
        if (ready)
            ++self->m_answered;
        else
            ++self->m_gaveUp;
        AnswerDialog(dialog, ready && self->m_answer == AnswerPrint);
        return G_SOURCE_CONTINUE;
    }

    void Start(GtkPrintUnixDialog* dialog) {
        m_dialog = dialog;
        m_polls = 0;
        if (m_offeredPages < 0) {
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
            m_offeredPages = gtk_print_settings_get_print_pages(settings);
            int count = 0;
            g_free(gtk_print_settings_get_page_ranges(settings, &count));
            m_offeredRanges = count;
            g_object_unref(settings);
        }
        if (!m_uri.empty()) ChooseFile(dialog, m_uri, m_copies);
    }

    std::string m_uri;
    int m_copies;
    Answer m_answer;
    guint m_source = 0;
    GtkPrintUnixDialog* m_dialog = nullptr;
    int m_polls = 0;
    int m_answered = 0;
    int m_gaveUp = 0;
    int m_offeredPages = -1;
    int m_offeredRanges = -1;
    SPrintDialogOffer m_offer;
};

} // namespace printtest

#endif
