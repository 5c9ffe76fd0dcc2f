// The one way to an image scanner. There is no scanner back-end on this
// platform: scanning is never possible and there is never a scanner.
#ifndef SLV_IMAGESOURCES_SCANMANAGER_H
#define SLV_IMAGESOURCES_SCANMANAGER_H

#include "slv/imagesources/ImageScanner.h"
#include "zuvo/core/Global.h"

class wxWindow;

namespace slv {

class CScanManager : public zuvo::CObject {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CScanManager)

public:
    CScanManager();
    ~CScanManager() override;

    // False.
    bool IsScanPossible();
    // The scanner to use for a window; null here.
    zuvo::P<IImageScanner> GetImageScanner(wxWindow* parent);
    // Asks the window's scanner to let the user choose its source; false
    // without a scanner, showing nothing.
    bool SelectSource(wxWindow* parent);
};

} // namespace slv

#endif
