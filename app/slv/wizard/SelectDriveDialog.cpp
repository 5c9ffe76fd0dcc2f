#include "slv/wizard/SelectDriveDialog.h"

#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include "slv/SkinManager.h"
#include "slv/pages/PageControls.h"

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

} // namespace slv
