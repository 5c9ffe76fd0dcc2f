// The application's side of a CD database lookup: a status window while the
// lookup is stepped on the GUI thread, a choice dialog for several matches,
// error boxes, and the album's texts written into the disc.
#ifndef SLV_CONTENT_FREEDB_H
#define SLV_CONTENT_FREEDB_H

#include <vector>

#include <wx/dialog.h>

#include "freedb/FreeDBHandler.h"

class wxListCtrl;

namespace slv {

class CStatusFrame;
class CWizard;
class IDisc;

// Lets the user choose one of several matches.
class CFreeDBSelectDiscDialog : public wxDialog {
public:
    // Loads "slv.FreeDBSelectDiscDialog" with the parent; the wizard (may be
    // null) answers the help button.
    CFreeDBSelectDiscDialog(CWizard* wizard, wxWindow* parent);
    ~CFreeDBSelectDiscDialog() override;

    // Shows the matches in reply order, the first selected; the chosen match,
    // or null after Cancel, Abort or the close box.
    zuvo::PCT<freedb::CFreeDBDiscDesc> DoModal(zuvo::WConstEnum<freedb::CFreeDBDiscDesc> matches, bool exact);
    void FillDiscsListCtrl();
    // Ends the dialog with wxID_ABORT.
    void Abort();

    wxListCtrl* GetList() const { return m_list; }

protected:
    void OnOkButtonClick(wxCommandEvent& event);
    void OnHelpButtonClick(wxCommandEvent& event);

private:
    CWizard* m_wizard;
    wxWindow* m_textLabel;
    wxListCtrl* m_list;
    std::vector<zuvo::PC<freedb::CFreeDBDiscDesc>> m_matches;
};

// One lookup for one disc; made on the stack by the content page.
class CFreeDB : public freedb::IFreeDBHandler {
public:
    CFreeDB(CWizard* wizard, wxWindow* parent);
    ~CFreeDB() override;

    // Looks the disc up and writes the album title and the tracks' titles and
    // performers into it; true when an album was found. The server is taken
    // from the configuration entry "/freedb/server" ("host" or "host:port").
    // Errors that leave the lookup pass on; the status window is gone then.
    bool RetreiveDataForDisc(IDisc* disc);

    // The error's text in an "Error" box; the lookup goes on after it.
    void logException(zuvo::CException const& error, zuvo::String const& place) override;
    zuvo::PCT<freedb::CFreeDBDiscDesc> showSelectDiscDialog(zuvo::WConstEnum<freedb::CFreeDBDiscDesc> matches,
                                                            bool exact) override;
    void abortSelectDiscDialog() override;

    // The configured server ("/freedb/server") set as the client's; the
    // built-in one when the entry is absent.
    static void ApplyConfiguredServer();

private:
    void DestroyStatus();

    wxWindow* m_parent;
    CStatusFrame* m_status;
    CFreeDBSelectDiscDialog* m_dialog;
    CWizard* m_wizard;
};

} // namespace slv

#endif
