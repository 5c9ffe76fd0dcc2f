// The choice of the user interface language among the program's language
// packs; it takes effect at the next start.
#ifndef SLV_SELECTLANGUAGEDIALOG_H
#define SLV_SELECTLANGUAGEDIALOG_H

#include <wx/dialog.h>

#include "zoz_manager2/ZozInetManager.h"

class wxHyperlinkEvent;
class wxImageList;
class wxListCtrl;

namespace slv {

class CSelectLanguageDialog : public wxDialog {
public:
    explicit CSelectLanguageDialog(wxWindow* parent);
    ~CSelectLanguageDialog() override;

    // Fills the list, runs modally and keeps another chosen language (also
    // for the next start); true when ended with OK. The manager may be null.
    bool DoModal(zoz_manager2::CZozInetManager* manager);
    void FillLangsListCtrl();

    void OnOkButtonClick(wxCommandEvent& event);
    void OnAdditonalLanguages(wxHyperlinkEvent& event);

    wxListCtrl* GetListCtrl() const { return m_list; }
    wxImageList* GetImageList() const { return m_images; }

private:
    wxListCtrl* m_list;
    wxImageList* m_images;
    zuvo::P<zoz_manager2::CZozInetManager> m_inetManager;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
