/*
 * Shows the language packs in a list with their flags and stores the user's choice. DoModal drives
 * it: it fills the list, runs the dialog, then reads the selected row, sets the language in the
 * application and writes it to the configuration. The row number serves as the index into the
 * packs, so the list has to keep their order. The OK handler closes the dialog only when a row is
 * selected.
 */
#include "slv/SelectLanguageDialog.h"

#include <wx/config.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/ValueTexts.h"
#include "wxutil/LocaleManager.h"
#include "wxutil/LocalePacks.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// FillLangsListCtrl and DoModal both look the packs up by this name; they must use the same set,
// or a row would stand for another language.
char const* const PackSet = "sleeveforge";

} // namespace

// The handlers are tied to controls by their names in the XRC resource, so a control renamed there
// loses its handler without a compile error.
wxBEGIN_EVENT_TABLE(CSelectLanguageDialog, wxDialog)
    EVT_BUTTON(XRCID("OkButton"), CSelectLanguageDialog::OnOkButtonClick)
    EVT_HYPERLINK(XRCID("AdditionalLanguagesHyperlink"), CSelectLanguageDialog::OnAdditonalLanguages)
wxEND_EVENT_TABLE()

CSelectLanguageDialog::CSelectLanguageDialog(wxWindow* parent) : m_list(nullptr), m_images(nullptr) {
    // Has to come first, as it creates the controls that XRCCTRL then finds by name. A control
    // that the resource lacks gives null, hence the checks here and in the other methods.
    wxXmlResource::Get()->LoadDialog(this, parent, "slv.SelectLanguageDialog");
    m_list = XRCCTRL(*this, "LangsListctrl", wxListCtrl);
    if (wxStaticBitmap* header = XRCCTRL(*this, "HeaderBitmap", wxStaticBitmap)) {
        if (wxBitmap* picture = CSkinManager::Get()->GetBitmap("PopupTitle.png", true)) header->SetBitmap(*picture);
    }
    SetSize(wxSize(600, 500));
    if (m_list != nullptr) {
        m_list->InsertColumn(0, wxutil::_wx("slv.CSelectLanguageDialog.Language", "Language"));
        m_list->InsertColumn(1, wxutil::_wx("slv.CSelectLanguageDialog.NativeName", "Native Name"));
        m_list->InsertColumn(2, wxutil::_wx("slv.CSelectLanguageDialog.Comment", "Comment"));
        m_list->SetColumnWidth(0, 250);
        m_list->SetColumnWidth(1, 150);
        m_list->SetColumnWidth(2, 150);
    }
    if (wxHyperlinkCtrl* link = XRCCTRL(*this, "AdditionalLanguagesHyperlink", wxHyperlinkCtrl)) {
        link->SetLabel(wxutil::_wx("slv.CSelectLanguageDialog.AdditionalLanguage",
                                   "Is your language not available? Click here!"));
        link->Hide();
    }
    m_images = new wxImageList(16, 16, true, 1);
    // SetImageList leaves the ownership with the dialog (AssignImageList would pass it on), so the
    // destructor has to delete the images.
    if (m_list != nullptr) m_list->SetImageList(m_images, wxIMAGE_LIST_SMALL);
}

CSelectLanguageDialog::~CSelectLanguageDialog() {
    // The list control is a child window and lives on until the base class destroys it, so it must
    // let go of the images before they are deleted.
    if (m_list != nullptr) m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete m_images;
    m_inetManager = nullptr;
}

void CSelectLanguageDialog::FillLangsListCtrl() {
    zuvo::P<wxutil::CLocaleManager> locales = wxutil::CLocaleManager::getGlobalInstance();
    wxStaticBitmap* flagImage = XRCCTRL(*this, "FlagImage", wxStaticBitmap);
    if (m_list == nullptr) return;
    // Rows and images are both cleared, so the method can run again for each DoModal, and image
    // numbers start from 0 again as imageCount expects.
    m_list->DeleteAllItems();
    m_images->RemoveAll();
    zuvo::P<wxutil::CLocalePacks> packs = locales->find(PackSet);
    wxString const current = locales->getCurrentLang();
    int imageCount = 0;
    bool found = false;
    int const count = packs.isNull() ? 0 : packs->getLangCount();
    for (int i = 0; i < count; ++i) {
        zuvo::P<wxutil::CLanguageInfo> info = packs->getLang(i);
        // Appends, so that the row equals i. DoModal relies on this when it passes the selected
        // row to getLang; sorting the list would break it.
        long const row = m_list->InsertItem(m_list->GetItemCount(), info->langName + " - " + info->countryName);
        m_list->SetItemData(row, i);
        m_list->SetItem(row, 1, info->packLangName + " - " + info->packSubLangName);
        m_list->SetItem(row, 2, info->comment);

        wxBitmap* flag = CSkinManager::Get()->GetSmallBitmapForLanguage(info->fullID);
        // A three-part language without a flag of its own tries its first two parts: "sr", "Latn"
        // and "RS" look for "sr-Latn".
        if (flag == nullptr && info->langID.getSubIDCount() == 3) {
            wxString const two = wxString(info->langID.getSubID(0)) + "-" + wxString(info->langID.getSubID(1));
            flag = CSkinManager::Get()->GetSmallBitmapForLanguage(two);
        }
        bool const inUse = current == info->fullID;
        if (flag != nullptr && flag->IsOk()) {
            m_images->Add(*flag);
            // Counts the flags added, not the rows: if rows 0 and 2 have flags and row 1 has none,
            // row 2 shows image 1.
            m_list->SetItemImage(row, imageCount);
            ++imageCount;
            if (inUse && flagImage != nullptr) {
                flagImage->SetBitmap(*flag);
                found = true;
            }
        } else {
            // -1 means no image; the row would otherwise be free to show a flag that is not its
            // own.
            m_list->SetItemImage(row, -1);
        }
        if (inUse) {
            SetItemSelected(static_cast<int>(row), m_list, true);
            m_list->EnsureVisible(row);
        } else {
            SetItemSelected(static_cast<int>(row), m_list, false);
        }
    }
    // The separate flag picture appears only when the language in use is listed and has a valid
    // flag. Layout follows because showing or hiding it changes the room for the rest.
    if (flagImage != nullptr) flagImage->Show(found);
    Layout();
}

bool CSelectLanguageDialog::DoModal(zoz_manager2::CZozInetManager* manager) {
    m_inetManager = manager;
    FillLangsListCtrl();
    Centre(wxBOTH);
    if (m_list != nullptr) m_list->SetFocus();
    zuvo::P<wxutil::CLocaleManager> locales = wxutil::CLocaleManager::getGlobalInstance();
    wxString const current = locales->getCurrentLang();
    zuvo::P<wxutil::CLocalePacks> packs = locales->find(PackSet);

    int const code = ShowModal();
    // Negative when nothing is selected or there is no list; the test below also keeps the row
    // within the packs before it is used as an index.
    long const row = m_list != nullptr ? GetListSelection(m_list) : -1;
    if (code == wxID_OK && row >= 0 && !packs.isNull() && row < packs->getLangCount()) {
        zuvo::P<wxutil::CLanguageInfo> info = packs->getLang(static_cast<int>(row));
        // Choosing the language already in use writes nothing and shows no message.
        if (info->fullID != current) {
            CApp* app = CApp::getGlobalInstance().get();
            app->SetLanguage(info->fullID);
            if (wxConfigBase* config = app->GetConfig()) {
                config->Write(LanguageConfigKey, info->fullID);
                // Flushed at once, so the choice does not depend on a later save to be there at
                // the next start.
                config->Flush();
            }
            wxMessageDialog box(nullptr,
                                wxutil::_wx("CSelectLanguageDialog.NewLanguageAfterRestart",
                                            "The new language will become active the next time the program is "
                                            "started."),
                                wxutil::_wx("slv.CStandAloneWizard.Information", "Information"),
                                wxOK | wxCENTRE);
            box.ShowModal();
        }
    }
    // True tells of OK alone, also when the language stayed the same, so it is no sign of a
    // change.
    return code == wxID_OK;
}

// The button has an id from the resource rather than wxID_OK, so the dialog ends through the
// EndModal here, which makes ShowModal in DoModal return. Without a selection the user gets a hint
// and the dialog stays open.
void CSelectLanguageDialog::OnOkButtonClick(wxCommandEvent&) {
    if (m_list != nullptr && GetListSelection(m_list) >= 0) {
        EndModal(wxID_OK);
        return;
    }
    wxMessageDialog box(nullptr,
                        wxutil::_wx("slv.CSelectLanguageDialog.PleaseChooseALanguage",
                                    "Please choose one language from the list"),
                        wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE);
    box.ShowModal();
    if (m_list != nullptr) m_list->SetFocus();
}

void CSelectLanguageDialog::OnAdditonalLanguages(wxHyperlinkEvent&) {
    // Takes the manager from the application and not the one given to DoModal, so a null argument
    // there makes no difference here. Without a manager the click does nothing.
    zuvo::P<zoz_manager2::CZozInetManager> manager = CApp::getGlobalInstance()->GetZozInetManager();
    if (!manager.isNull()) manager->openWebBrowser(zoz_manager2::WebTargetTranslation);
}

} // namespace slv
