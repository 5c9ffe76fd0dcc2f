#include "graphics/components/EventHub.h"

#include <wx/button.h>
#include <wx/checkbox.h>

namespace graphics::components {

CButtonEventHub::CButtonEventHub(wxButton* button, wxCommandEventFunction method, wxEvtHandler* listener)
    : CEventHub(wxEVT_COMMAND_BUTTON_CLICKED, button, button != nullptr ? button->GetId() : -1) {
    Add(method, listener);
}

CCheckboxEventHub::CCheckboxEventHub(wxCheckBox* box, wxCommandEventFunction method, wxEvtHandler* listener)
    : CEventHub(wxEVT_COMMAND_CHECKBOX_CLICKED, box, box != nullptr ? box->GetId() : -1) {
    Add(method, listener);
}

CMenuEventHub::CMenuEventHub(wxEvtHandler* source) : CEventHubID(wxEVT_COMMAND_MENU_SELECTED, source) {}

} // namespace graphics::components
