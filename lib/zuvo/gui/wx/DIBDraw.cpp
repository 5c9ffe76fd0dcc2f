#include "zuvo/gui/wx/DIBDraw.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "zuvo/gui/wx/Bitmap.h"

namespace zuvo {
namespace gui {
namespace wx {

CDIBDraw::CDIBDraw(CSize const& size) : m_size(size) {
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(size);
    m_bitmap = bitmap;
    std::unique_ptr<wxMemoryDC> dc(new wxMemoryDC());
    dc->SelectObject(bitmap->getWxBitmap());
    CDCDrawBase::init(dc.release(), nullptr, true);
}

CDIBDraw::~CDIBDraw() {
    m_bitmap = nullptr;
}

PT<IRGBAImage> CDIBDraw::takeSnapshot() const {
    // GTK3 keeps what it read of a bitmap that is being drawn into, so the
    // pixels are copied out through the context instead of read directly.
    wxDC* dc = const_cast<CDIBDraw*>(this)->getWxDC();
    wxBitmap const& drawn = m_bitmap->getWxBitmap();
    int const width = drawn.GetWidth();
    int const height = drawn.GetHeight();
    wxBitmap copy(width, height, 32);
    copy.UseAlpha();
    {
        wxMemoryDC target(copy);
        target.Blit(0, 0, width, height, dc, dc->DeviceToLogicalX(0), dc->DeviceToLogicalY(0), wxCOPY);
    }
    return newObj<CWXRGBAImage>(copy);
}

P<IImage> CDIBDraw::getImage() const {
    return takeSnapshot();
}

PT<IRGBAImage> CDIBDraw::getRGBAImage() {
    return takeSnapshot();
}

PCT<IRGBAImage> CDIBDraw::getRGBAImage() const {
    return takeSnapshot();
}

PT<IWXBitmap> CDIBDraw::getWXBitmap() {
    return m_bitmap;
}

} // namespace wx
} // namespace gui
} // namespace zuvo
