/*
 * Builds the dialog from its XRC resource, puts the caller's address into the text field and hands
 * the edited text back when the user leaves with OK. The constructor throws when the field is not
 * found, because DoModal writes through that pointer without a test.
 */
#include "slv/imagesources/EnterURLDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

wxBEGIN_EVENT_TABLE(CEnterURLDialog, wxDialog)
    EVT_BUTTON(XRCID("HelpButton"), CEnterURLDialog::OnHelpButton)
wxEND_EVENT_TABLE()

CEnterURLDialog::CEnterURLDialog(CWizard* wizard, wxWindow* parent) : m_pUrlTextCtrl(nullptr), m_pWizard(wizard) {
    // LoadDialog creates the window of this very object, so the accelerators and the search for
    // the field have to come after it.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "slv.EnterURLDialog"))
        throw wxutil::CWXError("The resource \"slv.EnterURLDialog\" could not be loaded.");
    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_NORMAL, WXK_F1, XRCID("HelpButton"));
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
    m_pUrlTextCtrl = dynamic_cast<wxTextCtrl*>(FindWindow(XRCID("UrlTextCtrl")));
    if (m_pUrlTextCtrl == nullptr)
        throw wxutil::CWXError("The resource \"slv.EnterURLDialog\" has no text field \"UrlTextCtrl\".");
}

CEnterURLDialog::~CEnterURLDialog() {}

bool CEnterURLDialog::DoModal(wxString& url) {
    Centre(wxBOTH);
    m_pUrlTextCtrl->SetValue(url);
    if (ShowModal() != wxID_OK) return false;
    // ShowModal only hides the dialog when it ends, so the field can still be read.
    url = m_pUrlTextCtrl->GetValue();
    return true;
}

void CEnterURLDialog::OnHelpButton(wxCommandEvent&) {
    if (m_pWizard != nullptr) m_pWizard->ShowHelpTopic(sTopic_EnterURL);
}

} // namespace slv
