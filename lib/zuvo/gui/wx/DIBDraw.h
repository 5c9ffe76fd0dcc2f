// Drawing into an off-screen bitmap. For the wxWidgets back-end only.
#ifndef ZUVO_GUI_WX_DIBDRAW_H
#define ZUVO_GUI_WX_DIBDRAW_H

#include "zuvo/gui/wx/DCDrawBase.h"

namespace zuvo {
namespace gui {

class IRGBAImage;

namespace wx {

class IWXBitmap;

// A surface of a fixed size over a 32-bit bitmap with an alpha channel,
// selected into a memory context of its own for the surface's life. The
// bitmap's first pixels are what wxWidgets gives a new bitmap: a user that
// needs a background fills it first. A size below 1 makes 1 pixel. Used on the
// GUI thread only.
class ZUVO_API CDIBDraw : public CDCDrawBase, public virtual IImageDraw {
public:
    explicit CDIBDraw(CSize const& size);
    ~CDIBDraw() override;

    // A snapshot of everything drawn so far, as a new CWXRGBAImage; drawing
    // goes on afterwards and does not change it.
    P<IImage> getImage() const override;
    PT<IRGBAImage> getRGBAImage();
    PCT<IRGBAImage> getRGBAImage() const;
    // The bitmap drawn into, not a copy; it outlives the surface while held.
    PT<IWXBitmap> getWXBitmap();

private:
    PT<IRGBAImage> takeSnapshot() const;

    P<IWXBitmap> m_bitmap;
    CSize m_size;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
