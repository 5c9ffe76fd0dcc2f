#include <wx/bitmap.h>

#include "slv/acquire/AcquireImageDialog.h"
#include "slv/pages/TargetPanel.h"
#include "slv/wizard/Wizard.h"

namespace slv {

bool CTargetPanel::RunAcquireImageDialog(wxBitmap& image) {
    CAcquireImageDialog* dialog = new CAcquireImageDialog(GetWizard(), this);
    wxBitmap const* acquired = dialog->DoModal();
    // A copy sharing the data: the dialog's bitmap goes with the dialog.
    if (acquired != nullptr) {
        image = *acquired;
        m_dialogPicture = dialog->GetResultPicture();
    }
    dialog->Destroy();
    return acquired != nullptr;
}

} // namespace slv
