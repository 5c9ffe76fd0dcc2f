// Finding the named controls of a page or dialog loaded from the resource
// file: a control that is missing, or of another type, is an error naming it.
#ifndef SLV_PAGES_PAGECONTROLS_H
#define SLV_PAGES_PAGECONTROLS_H

#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "wxutil/WXString.h"

namespace slv {

// Throws wxutil::CWXError naming the resource object, the control and the
// expected type.
[[noreturn]] void ThrowMissingControl(wxString const& resource, wxString const& name, wxString const& type);

template <class T> T* FindControl(wxWindow* parent, wxString const& resource, char const* name) {
    T* control = dynamic_cast<T*>(parent->FindWindow(XRCID(name)));
    if (control == nullptr) ThrowMissingControl(resource, name, wxCLASSINFO(T)->GetClassName());
    return control;
}

} // namespace slv

#endif
