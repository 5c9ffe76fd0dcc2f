/*
 * Answers every request for a scanner with an empty reference, which SelectSource takes as
 * "nothing chosen".
 */
#include "slv/imagesources/ScanManager.h"

namespace slv {

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CScanManager)

CScanManager::CScanManager() {}

CScanManager::~CScanManager() {}

bool CScanManager::IsScanPossible() {
    return false;
}

zuvo::P<IImageScanner> CScanManager::GetImageScanner(wxWindow*) {
    return zuvo::P<IImageScanner>();
}

bool CScanManager::SelectSource(wxWindow* parent) {
    zuvo::P<IImageScanner> scanner = GetImageScanner(parent);
    if (scanner.isNull()) return false;
    bool const chosen = scanner->SelectSource(parent);
    // The reference is given up before the answer, which is why the result waits in a local.
    scanner = nullptr;
    return chosen;
}

} // namespace slv
