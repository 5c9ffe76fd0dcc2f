#include "slv/print/PlatformPrint.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtk/gtk.h>

#include <wx/cmndata.h>

#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>
#endif

namespace slv {
namespace platformprint {

// ----------------------------------------------------------- print settings

namespace {

void CopySetting(gchar const* key, gchar const* value, gpointer target) {
    gtk_print_settings_set(static_cast<GtkPrintSettings*>(target), key, value);
}

// What names the file of GTK's file printer.
bool IsOutputFileSetting(gchar const* key) {
    for (char const* name : {GTK_PRINT_SETTINGS_OUTPUT_URI, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT,
                             GTK_PRINT_SETTINGS_OUTPUT_DIR, GTK_PRINT_SETTINGS_OUTPUT_BASENAME})
        if (g_strcmp0(key, name) == 0) return true;
    return false;
}

void CopySettingButOutputFile(gchar const* key, gchar const* value, gpointer target) {
    if (!IsOutputFileSetting(key)) CopySetting(key, value, target);
}

void CopyOutputFileSetting(gchar const* key, gchar const* value, gpointer target) {
    if (IsOutputFileSetting(key)) CopySetting(key, value, target);
}

// A file in the temporary folder that is not there: GTK asks before it
// replaces a file, even for a dialog that writes none.
std::string UnusedOutputUri(gchar const* format) {
    std::string const extension = format != nullptr && *format != '\0' ? format : "pdf";
    static unsigned serial = 0;
    for (;;) {
        gchar* path = g_strdup_printf("%s/printer-choice-%ld-%u.%s", g_get_tmp_dir(), static_cast<long>(getpid()),
                                      ++serial, extension.c_str());
        bool const free = !g_file_test(path, G_FILE_TEST_EXISTS);
        gchar* uri = free ? g_filename_to_uri(path, nullptr, nullptr) : nullptr;
        g_free(path);
        if (!free) continue;
        std::string const text = uri != nullptr ? uri : "";
        g_free(uri);
        return text;
    }
}

} // namespace

CPrintSettings::~CPrintSettings() {
    if (m_settings != nullptr) g_object_unref(m_settings);
}

void CPrintSettings::Keep(GtkPrintSettings* settings) {
    if (settings == m_settings) return;
    GtkPrintSettings* const copy = settings != nullptr ? gtk_print_settings_copy(settings) : nullptr;
    if (m_settings != nullptr) g_object_unref(m_settings);
    m_settings = copy;
}

wxString CPrintSettings::OutputFile() const {
    gchar const* uri = m_settings != nullptr ? gtk_print_settings_get(m_settings, GTK_PRINT_SETTINGS_OUTPUT_URI)
                                             : nullptr;
    if (uri == nullptr) return wxString();
    gchar* const name = g_filename_from_uri(uri, nullptr, nullptr);
    if (name == nullptr) return wxString();
    wxString const path(name, wxConvFile);
    g_free(name);
    return path;
}

void CPrintSettings::AssignButOutputFile(CPrintSettings const& other) {
    if (other.m_settings == nullptr || other.m_settings == m_settings) return;
    GtkPrintSettings* const merged = gtk_print_settings_copy(other.m_settings);
    for (char const* key : {GTK_PRINT_SETTINGS_OUTPUT_URI, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT,
                            GTK_PRINT_SETTINGS_OUTPUT_DIR, GTK_PRINT_SETTINGS_OUTPUT_BASENAME})
        gtk_print_settings_unset(merged, key);
    if (m_settings != nullptr) {
        gtk_print_settings_foreach(m_settings, &CopyOutputFileSetting, merged);
        g_object_unref(m_settings);
    }
    m_settings = merged;
}

void CPrintSettings::Preset(wxPrintData& data, Output output) const {
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (m_settings == nullptr || native == nullptr || native->GetPrintConfig() == nullptr) return;
    wxPaperSize const paper = data.GetPaperId();
    wxSize const paperSize = data.GetPaperSize();
    wxPrintOrientation const orientation = data.GetOrientation();
    bool const reversed = data.IsOrientationReversed();
    bool const colour = data.GetColour();
    // Into the data's own settings: what wxWidgets does not know of (the
    // output file and its format, the printer's options) reaches GTK's
    // dialog from there.
    GtkPrintSettings* const config = native->GetPrintConfig();
    gtk_print_settings_foreach(m_settings, output == WithOutputFile ? &CopySetting : &CopySettingButOutputFile,
                               config);
    if (output == WithoutOutputFile) {
        for (char const* key : {GTK_PRINT_SETTINGS_OUTPUT_DIR, GTK_PRINT_SETTINGS_OUTPUT_BASENAME})
            gtk_print_settings_unset(config, key);
        gchar const* format = gtk_print_settings_get(m_settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
        gtk_print_settings_set(config, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, format != nullptr ? format : "pdf");
        gtk_print_settings_set(config, GTK_PRINT_SETTINGS_OUTPUT_URI, UnusedOutputUri(format).c_str());
    }
    data.ConvertFromNative();
    data.SetPaperId(paper);
    data.SetPaperSize(paperSize);
    data.SetOrientation(orientation);
    data.SetOrientationReversed(reversed);
    data.SetColour(colour);
#else
    (void)data;
    (void)output;
#endif
}

// -------------------------------------------------------------- choice hook

struct SChoiceSignal {
    // Emitted by GTK once the dialog is confirmed, with the operation's
    // settings already taken from the dialog and before its job is made.
    static gboolean OnApply(GSignalInvocationHint*, guint count, GValue const* values, gpointer data) {
        auto* self = static_cast<CPrintChoiceHook*>(data);
        GObject* object = count > 0 ? static_cast<GObject*>(g_value_get_object(values)) : nullptr;
        GtkPrintOperation* operation =
            object != nullptr && GTK_IS_PRINT_OPERATION(object) ? GTK_PRINT_OPERATION(object) : nullptr;
        GtkPrintSettings* settings = operation != nullptr ? gtk_print_operation_get_print_settings(operation) : nullptr;
        if (settings == nullptr || self->m_reported) return TRUE;
        self->m_reported = true;
        self->m_chosen.Keep(settings);
        SPrintChoice choice;
        choice.operation = operation;
        if (gchar const* printer = gtk_print_settings_get_printer(settings)) choice.printer = wxString::FromUTF8(printer);
        choice.copies = gtk_print_settings_get_n_copies(settings);
        // The job is made from these settings right after this signal.
        gtk_print_settings_set_n_copies(settings, 1);
        bool proceed = false;
        try {
            proceed = self->m_handler ? self->m_handler(choice) : true;
        } catch (...) {
            // Nothing may unwind through GTK; the print is called off instead.
            proceed = false;
        }
        if (!proceed) {
            self->m_cancelled = true;
            gtk_print_operation_cancel(operation);
        }
        return TRUE;
    }
};

CPrintChoiceHook::CPrintChoiceHook(ChoiceHandler handler) : m_handler(std::move(handler)) {
    // The signal exists once the class does.
    gpointer const type = g_type_class_ref(GTK_TYPE_PRINT_OPERATION);
    m_signal = g_signal_lookup("custom-widget-apply", GTK_TYPE_PRINT_OPERATION);
    if (m_signal != 0) m_hook = g_signal_add_emission_hook(m_signal, 0, &SChoiceSignal::OnApply, this, nullptr);
    g_type_class_unref(type);
}

CPrintChoiceHook::~CPrintChoiceHook() {
    if (m_hook != 0) g_signal_remove_emission_hook(m_signal, m_hook);
}

// ------------------------------------------------------------- writing

void WritePageAside(void* operation, std::function<void()> const& answer) {
    auto* op = static_cast<GtkPrintOperation*>(operation);
    if (op == nullptr || !GTK_IS_PRINT_OPERATION(op)) return;
    // GTK ends the page once the drawing returns, unless it is deferred:
    // then whoever finishes it ends it, here a thread of its own. Its cairo
    // context and surface are the page's alone meanwhile; this thread draws
    // nothing of the print until it is done.
    gtk_print_operation_set_defer_drawing(op);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    g_object_ref(op);
    std::thread writer([op, &mutex, &ended, &done] {
        gtk_print_operation_draw_page_finish(op);
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(10), [&done] { return done; })) break;
        }
        if (answer) answer();
    }
    writer.join();
    g_object_unref(op);
}

void CancelOperation(void* operation) {
    auto* op = static_cast<GtkPrintOperation*>(operation);
    if (op != nullptr && GTK_IS_PRINT_OPERATION(op)) gtk_print_operation_cancel(op);
}

} // namespace platformprint
} // namespace slv
