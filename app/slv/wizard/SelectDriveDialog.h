// The drive choice before a disc is read: the drives of the disc access
// object by display name, entry i standing for drive i, the first selected.
#ifndef SLV_WIZARD_SELECTDRIVEDIALOG_H
#define SLV_WIZARD_SELECTDRIVEDIALOG_H

#include <wx/dialog.h>

#include "slv/DiscAccess.h"

class wxComboBox;

namespace slv {

class CSelectDriveDialog : public wxDialog {
public:
    // Loads "slv.SelectDriveDialog" under the parent; throws
    // wxutil::CWXError naming a missing resource or control.
    CSelectDriveDialog(IDiscAccess* access, wxWindow* parent);
    ~CSelectDriveDialog() override;

    // True after OK; index gets the selected entry, -1 when none (also after
    // Cancel).
    bool DoModal(int& index);
    void FillDriveCombo();
    wxComboBox* GetDrivesCombo() const { return m_drives; }

private:
    wxComboBox* m_drives;
    zuvo::P<IDiscAccess> m_access;
};

// The user's drive choice: the dialog under the parent (may be null), then,
// while the chosen drive is empty, a request to insert a disc. Empty after
// Cancel or without a drive.
zuvo::P<IDisc> ChooseDiscWithUser(IDiscAccess* access, wxWindow* parent);

} // namespace slv

#endif
