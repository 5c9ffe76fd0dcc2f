// The small modal dialog in which the user types the web address of an
// image. Layout and texts come from the resource object "slv.EnterURLDialog".
#ifndef SLV_IMAGESOURCES_ENTERURLDIALOG_H
#define SLV_IMAGESOURCES_ENTERURLDIALOG_H

#include <wx/dialog.h>

class wxTextCtrl;

namespace slv {

class CWizard;

class CEnterURLDialog : public wxDialog {
public:
    // The wizard (may be null) shows the help; F1 presses the help button.
    // Throws wxutil::CWXError when the resource or its text field is missing.
    CEnterURLDialog(CWizard* wizard, wxWindow* parent);
    ~CEnterURLDialog() override;

    // Shows the dialog with url in the field; after OK the field's text, as
    // typed, goes back into url and the answer is true. Any other way out
    // keeps url and answers false.
    bool DoModal(wxString& url);

    wxTextCtrl* GetUrlTextCtrl() const { return m_pUrlTextCtrl; }

protected:
    void OnHelpButton(wxCommandEvent& event);

private:
    wxTextCtrl* m_pUrlTextCtrl;
    CWizard* m_pWizard;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
