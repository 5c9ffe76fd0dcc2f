// The program's About box: name and version, the maker, the libraries it
// credits and, with the disc-labelling caps, the LightScribe line. OK is the
// default button and has the keyboard at the start, so Return closes the box.
#ifndef SLV_ABOUTDIALOG_H
#define SLV_ABOUTDIALOG_H

#include <wx/dialog.h>

class wxHyperlinkEvent;

namespace zoz_manager2 {
class CZozInetManager;
}

namespace slv {

class CWizard;

class CAboutDialog : public wxDialog {
public:
    // The wizard is asked for its caps only; the manager opens the links.
    CAboutDialog(CWizard* wizard, zoz_manager2::CZozInetManager* manager, wxWindow* parent);
    ~CAboutDialog() override;

    // True however the box is closed.
    bool DoModal();
    void OnOkButtonClick(wxCommandEvent& event);

private:
    // Opens the link's address as the program opens every web page (the
    // program's own opener), which tells of a failure.
    void OnLinkClicked(wxHyperlinkEvent& event);

    zoz_manager2::CZozInetManager* m_inet;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
