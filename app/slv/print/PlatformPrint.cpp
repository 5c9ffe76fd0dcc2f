#include "slv/print/PlatformPrint.h"

#include <dlfcn.h>

namespace slv {
namespace platformprint {

namespace {

template <class F>
bool Find(F& function, char const* name) {
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

// GObject and GTK as far as the choice hook needs them.
struct SGtk {
    using HookFunction = int (*)(void*, unsigned, void const*, void*);
    unsigned long (*operationType)();
    void* (*classRef)(unsigned long);
    void (*classUnref)(void*);
    unsigned (*signalLookup)(char const*, unsigned long);
    unsigned long (*addEmissionHook)(unsigned, unsigned, HookFunction, void*, void (*)(void*));
    void (*removeEmissionHook)(unsigned, unsigned long);
    void* (*valueGetObject)(void const*);
    void* (*operationGetSettings)(void*);
    void (*operationCancel)(void*);
    char const* (*settingsGetPrinter)(void*);
    int (*settingsGetCopies)(void*);
    void (*settingsSetCopies)(void*, int);
};

SGtk const* Gtk() {
    static SGtk gtk;
    static bool const found =
        Find(gtk.operationType, "gtk_print_operation_get_type") && Find(gtk.classRef, "g_type_class_ref") &&
        Find(gtk.classUnref, "g_type_class_unref") && Find(gtk.signalLookup, "g_signal_lookup") &&
        Find(gtk.addEmissionHook, "g_signal_add_emission_hook") &&
        Find(gtk.removeEmissionHook, "g_signal_remove_emission_hook") &&
        Find(gtk.valueGetObject, "g_value_get_object") &&
        Find(gtk.operationGetSettings, "gtk_print_operation_get_print_settings") &&
        Find(gtk.operationCancel, "gtk_print_operation_cancel") &&
        Find(gtk.settingsGetPrinter, "gtk_print_settings_get_printer") &&
        Find(gtk.settingsGetCopies, "gtk_print_settings_get_n_copies") &&
        Find(gtk.settingsSetCopies, "gtk_print_settings_set_n_copies");
    return found ? &gtk : nullptr;
}

} // namespace

CPrintChoiceHook::CPrintChoiceHook(ChoiceHandler handler) : m_handler(std::move(handler)) {
    SGtk const* gtk = Gtk();
    if (gtk == nullptr) return;
    // The signal exists once the class does.
    void* type = gtk->classRef(gtk->operationType());
    // Emitted by GTK once the dialog is confirmed, with the operation's
    // settings already taken from the dialog and before its job is made.
    m_signal = gtk->signalLookup("custom-widget-apply", gtk->operationType());
    if (m_signal != 0) m_hook = gtk->addEmissionHook(m_signal, 0, &CPrintChoiceHook::OnChoice, this, nullptr);
    gtk->classUnref(type);
}

CPrintChoiceHook::~CPrintChoiceHook() {
    if (m_hook != 0) Gtk()->removeEmissionHook(m_signal, m_hook);
}

int CPrintChoiceHook::OnChoice(void*, unsigned count, void const* values, void* data) {
    auto* self = static_cast<CPrintChoiceHook*>(data);
    SGtk const* gtk = Gtk();
    void* operation = count > 0 ? gtk->valueGetObject(values) : nullptr;
    void* settings = operation != nullptr ? gtk->operationGetSettings(operation) : nullptr;
    if (settings == nullptr || self->m_reported) return 1;
    self->m_reported = true;
    SPrintChoice choice;
    if (char const* printer = gtk->settingsGetPrinter(settings)) choice.printer = wxString::FromUTF8(printer);
    choice.copies = gtk->settingsGetCopies(settings);
    // The job is made from these settings right after this signal.
    gtk->settingsSetCopies(settings, 1);
    bool proceed = false;
    try {
        proceed = self->m_handler ? self->m_handler(choice) : true;
    } catch (...) {
        // Nothing may unwind through GTK; the print is called off instead.
        proceed = false;
    }
    if (!proceed) {
        self->m_cancelled = true;
        gtk->operationCancel(operation);
    }
    return 1;
}

SCairo const* Cairo() {
    static SCairo cairo;
    static bool const found =
        Find(cairo.save, "cairo_save") && Find(cairo.restore, "cairo_restore") &&
        Find(cairo.newPath, "cairo_new_path") && Find(cairo.rectangle, "cairo_rectangle") &&
        Find(cairo.clip, "cairo_clip") && Find(cairo.translate, "cairo_translate") &&
        Find(cairo.scale, "cairo_scale") && Find(cairo.pushGroup, "cairo_push_group") &&
        Find(cairo.popGroupToSource, "cairo_pop_group_to_source") && Find(cairo.maskSurface, "cairo_mask_surface") &&
        Find(cairo.create, "cairo_create") && Find(cairo.destroy, "cairo_destroy") &&
        Find(cairo.imageSurfaceCreate, "cairo_image_surface_create") &&
        Find(cairo.imageSurfaceGetData, "cairo_image_surface_get_data") &&
        Find(cairo.imageSurfaceGetStride, "cairo_image_surface_get_stride") &&
        Find(cairo.surfaceStatus, "cairo_surface_status") && Find(cairo.surfaceFlush, "cairo_surface_flush") &&
        Find(cairo.surfaceMarkDirty, "cairo_surface_mark_dirty") &&
        Find(cairo.surfaceDestroy, "cairo_surface_destroy");
    return found ? &cairo : nullptr;
}

} // namespace platformprint
} // namespace slv
