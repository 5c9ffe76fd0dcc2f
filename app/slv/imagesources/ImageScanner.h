// One image scanner and the listener through which it reports to its client.
// The program has no scanner back-end; the interface is what a client of one
// would call.
#ifndef SLV_IMAGESOURCES_IMAGESCANNER_H
#define SLV_IMAGESOURCES_IMAGESCANNER_H

#include "zuvo/core/Object.h"

class wxBitmap;
class wxWindow;

namespace slv {

class IImageScanner : public virtual zuvo::IBase {
public:
    // Implemented by whoever asked for an acquisition; not counted.
    class IListener {
    public:
        virtual ~IListener() {}
        // One scanned image; the listener copies it.
        virtual void OnImageScanned(wxBitmap const& image) = 0;
        // The acquisition ended, with or without images.
        virtual void OnScanFinished() = 0;
    };

    // Lets the user choose the scanner's source; true when one was chosen.
    virtual bool SelectSource(wxWindow* parent) = 0;
    // Starts an acquisition that reports to the listener; false when it
    // could not start.
    virtual bool Acquire(wxWindow* parent, IListener* listener) = 0;
};

} // namespace slv

#endif
