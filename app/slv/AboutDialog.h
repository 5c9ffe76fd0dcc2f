// The program's About box: name and version, the maker, the libraries it
// credits and, with the disc-labelling caps, the LightScribe line.
#ifndef SLV_ABOUTDIALOG_H
#define SLV_ABOUTDIALOG_H

#include <wx/dialog.h>

namespace zoz_manager2 {
class CZozInetManager;
}

namespace slv {

class CWizard;

class CAboutDialog : public wxDialog {
public:
    // The wizard is asked for its caps only; the manager is not used.
    CAboutDialog(CWizard* wizard, zoz_manager2::CZozInetManager* manager, wxWindow* parent);
    ~CAboutDialog() override;

    // True however the box is closed.
    bool DoModal();
    void OnOkButtonClick(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
