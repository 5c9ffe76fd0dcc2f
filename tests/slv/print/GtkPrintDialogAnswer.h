// Answers GTK's print dialog the way a user printing to a PDF file does: it
// picks GTK's "Print to File" printer with the given output file and
// copies, and presses Print (or Cancel) once the printer is selected. It
// watches for the dialog from GTK's main loop, so the program's own print
// code runs unchanged and the dialog is the real one. GTK is loaded with
// wxWidgets; its functions are looked up at run time.
#ifndef TESTS_SLV_PRINT_GTKPRINTDIALOGANSWER_H
#define TESTS_SLV_PRINT_GTKPRINTDIALOGANSWER_H

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace printtest {

class CGtkPrintDialogAnswer {
public:
    enum Answer { AnswerPrint, AnswerCancel };

    // outputUri: "file:///..."; the format comes from its extension.
    CGtkPrintDialogAnswer(std::string outputUri, int copies = 1, Answer answer = AnswerPrint)
        : m_uri(std::move(outputUri)), m_copies(copies), m_answer(answer) {
        if (!Load()) return;
        m_source = m_api.timeoutAdd(20, &CGtkPrintDialogAnswer::Poll, this);
    }
    ~CGtkPrintDialogAnswer() {
        if (m_source != 0) m_api.sourceRemove(m_source);
    }
    CGtkPrintDialogAnswer(CGtkPrintDialogAnswer const&) = delete;
    CGtkPrintDialogAnswer& operator=(CGtkPrintDialogAnswer const&) = delete;

    bool Available() const { return m_loaded; }
    // How many dialogs were answered.
    int Answered() const { return m_answered; }
    // What the first dialog offered before it was touched: GTK's print
    // pages (0 all, 1 current, 2 ranges) and the number of ranges.
    int OfferedPages() const { return m_offeredPages; }
    int OfferedRanges() const { return m_offeredRanges; }

private:
    struct SList {
        void* data;
        SList* next;
        SList* prev;
    };
    struct SApi {
        unsigned (*timeoutAdd)(unsigned, int (*)(void*), void*);
        int (*sourceRemove)(unsigned);
        SList* (*listToplevels)();
        void (*listFree)(SList*);
        unsigned long (*dialogType)();
        int (*isA)(void*, unsigned long);
        int (*visible)(void*);
        void* (*selected)(void*);
        char const* (*printerName)(void*);
        void* (*getSettings)(void*);
        void (*setSettings)(void*, void*);
        void (*settingsSet)(void*, char const*, char const*);
        void (*settingsSetPrinter)(void*, char const*);
        void (*settingsSetCopies)(void*, int);
        int (*settingsGetPrintPages)(void*);
        void* (*settingsGetRanges)(void*, int*);
        void (*free)(void*);
        void (*response)(void*, int);
        void (*unref)(void*);
    };

    template <class F>
    static bool Find(F& function, char const* name) {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        return function != nullptr;
    }

    bool Load() {
        SApi& a = m_api;
        m_loaded = Find(a.timeoutAdd, "g_timeout_add") && Find(a.sourceRemove, "g_source_remove") &&
                   Find(a.listToplevels, "gtk_window_list_toplevels") && Find(a.listFree, "g_list_free") &&
                   Find(a.dialogType, "gtk_print_unix_dialog_get_type") &&
                   Find(a.isA, "g_type_check_instance_is_a") && Find(a.visible, "gtk_widget_get_visible") &&
                   Find(a.selected, "gtk_print_unix_dialog_get_selected_printer") &&
                   Find(a.printerName, "gtk_printer_get_name") &&
                   Find(a.getSettings, "gtk_print_unix_dialog_get_settings") &&
                   Find(a.setSettings, "gtk_print_unix_dialog_set_settings") &&
                   Find(a.settingsSet, "gtk_print_settings_set") &&
                   Find(a.settingsSetPrinter, "gtk_print_settings_set_printer") &&
                   Find(a.settingsSetCopies, "gtk_print_settings_set_n_copies") &&
                   Find(a.settingsGetPrintPages, "gtk_print_settings_get_print_pages") &&
                   Find(a.settingsGetRanges, "gtk_print_settings_get_page_ranges") && Find(a.free, "g_free") &&
                   Find(a.response, "gtk_dialog_response") && Find(a.unref, "g_object_unref");
        return m_loaded;
    }

    static int Poll(void* data) {
        auto* self = static_cast<CGtkPrintDialogAnswer*>(data);
        SApi const& a = self->m_api;
        SList* windows = a.listToplevels();
        for (SList* w = windows; w != nullptr; w = w->next) {
            void* dialog = w->data;
            if (!a.isA(dialog, a.dialogType()) || !a.visible(dialog)) continue;
            if (dialog != self->m_dialog) {
                self->Configure(dialog);
                continue;
            }
            void* printer = a.selected(dialog);
            if (printer == nullptr || std::strcmp(a.printerName(printer), "Print to File") != 0) continue;
            self->m_dialog = nullptr;
            ++self->m_answered;
            // GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL
            a.response(dialog, self->m_answer == AnswerPrint ? -5 : -6);
            break;
        }
        a.listFree(windows);
        return 1;
    }

    void Configure(void* dialog) {
        SApi const& a = m_api;
        m_dialog = dialog;
        void* settings = a.getSettings(dialog);
        if (m_offeredPages < 0) {
            m_offeredPages = a.settingsGetPrintPages(settings);
            int count = 0;
            void* ranges = a.settingsGetRanges(settings, &count);
            m_offeredRanges = count;
            a.free(ranges);
        }
        a.settingsSetPrinter(settings, "Print to File");
        a.settingsSet(settings, "output-uri", m_uri.c_str());
        std::string const format = m_uri.size() > 3 ? m_uri.substr(m_uri.size() - 3) : std::string("pdf");
        a.settingsSet(settings, "output-file-format", format == ".ps" ? "ps" : format.c_str());
        a.settingsSetCopies(settings, m_copies);
        a.setSettings(dialog, settings);
        a.unref(settings);
    }

    std::string m_uri;
    int m_copies;
    Answer m_answer;
    SApi m_api{};
    bool m_loaded = false;
    unsigned m_source = 0;
    void* m_dialog = nullptr;
    int m_answered = 0;
    int m_offeredPages = -1;
    int m_offeredRanges = -1;
};

} // namespace printtest

#endif
