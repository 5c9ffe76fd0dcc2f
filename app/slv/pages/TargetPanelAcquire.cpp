#include "slv/pages/TargetPanel.h"

namespace slv {

bool CTargetPanel::RunAcquireImageDialog(wxBitmap&) {
    // The acquisition dialog is not part of the program yet.
    return false;
}

} // namespace slv
