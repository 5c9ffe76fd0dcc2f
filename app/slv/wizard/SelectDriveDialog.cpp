#include "slv/wizard/SelectDriveDialog.h"

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "graphics/model/FormatString.h"
#include "slv/AppWindowHost.h"
#include "slv/SkinManager.h"
#include "slv/pages/PageControls.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString const sResource = "slv.SelectDriveDialog";

} // namespace

CSelectDriveDialog::CSelectDriveDialog(IDiscAccess* access, wxWindow* parent) : m_drives(nullptr), m_access(access) {
    if (!wxXmlResource::Get()->LoadDialog(this, parent, sResource))
        ThrowMissingControl(sResource, sResource, "wxDialog");
    m_drives = FindControl<wxComboBox>(this, sResource, "DrivesComboBox");
    wxStaticBitmap* picture = FindControl<wxStaticBitmap>(this, sResource, "DiscImageButton");
    if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap("16x16_Disc.png", true)) picture->SetBitmap(*bitmap);
    FillDriveCombo();
    if (m_drives->GetCount() > 0) m_drives->SetSelection(0);
}

CSelectDriveDialog::~CSelectDriveDialog() {
    m_access = nullptr;
}

void CSelectDriveDialog::FillDriveCombo() {
    m_drives->Clear();
    if (m_access.isNull()) return;
    for (int i = 0; i < m_access->GetDriveCount(); ++i) {
        zuvo::P<IDrive> drive = m_access->GetDrive(i);
        m_drives->Append(drive.isNull() ? wxString() : drive->GetDisplayName());
    }
}

bool CSelectDriveDialog::DoModal(int& index) {
    index = -1;
    Centre(wxBOTH);
    bool const ok = ShowModal() == wxID_OK;
    if (ok) index = m_drives->GetSelection();
    return ok;
}

zuvo::P<IDisc> ChooseDiscWithUser(IDiscAccess* access, wxWindow* parent) {
    zuvo::P<IDisc> disc;
    if (access == nullptr) return disc;
    IAppWindowHost& host = GetAppWindowHost();
    host.ProcessMessages();
    {
        wxBusyCursor busy;
        access->GetDriveCount();
    }
    CSelectDriveDialog* dialog = new CSelectDriveDialog(access, parent);
    int index = -1;
    if (!dialog->DoModal(index)) {
        delete dialog;
        return disc;
    }
    host.ProcessMessages();
    // OK without a drive chosen (no drives at all) ends like Cancel.
    zuvo::P<IDrive> drive;
    if (index >= 0 && index < access->GetDriveCount()) drive = access->GetDrive(index);
    if (!drive.isNull()) {
        disc = drive->GetDisc();
        while (disc.isNull()) {
            graphics::CFormatString text(wxutil::_wx("slv.CStandAloneWizard.InsertDiscInDrive",
                                                     "Please insert a disc into drive %PATH% and press OK."));
            text.ReplaceVar("PATH", drive->GetDisplayPath());
            // OK is not the default; wx 3.2 says so with wxCANCEL_DEFAULT.
            wxMessageDialog message(parent, text, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"),
                                    wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION);
            int const answer = message.ShowModal();
            host.ProcessMessages();
            if (answer != wxID_OK) break;
            disc = drive->GetDisc();
        }
    }
    drive = nullptr;
    delete dialog;
    return disc;
}

} // namespace slv
