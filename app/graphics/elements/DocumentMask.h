// A page seen through a mask: the mask's elements are painted, not shown;
// where they paint (anything but black) the document shows, elsewhere the
// painted surface keeps what it had. The mask keeps its last rendering while
// the device size and its place on the device stay the same.
#ifndef GRAPHICS_ELEMENTS_DOCUMENTMASK_H
#define GRAPHICS_ELEMENTS_DOCUMENTMASK_H

#include <memory>

#include "graphics/elements/GraphicContainer.h"

class wxBitmap;

namespace graphics {

class CGraphicElement;

class CGraphicDocumentMask : public CGraphicContainer {
public:
    CGraphicDocumentMask();
    ~CGraphicDocumentMask() override;

    // On top; the mask listens to the element and renders anew.
    void Add(CGraphicElement* element);
    // Whether the document shows at the page point: the topmost element
    // under it decides (rectangles and circles by their fill, black hiding;
    // other kinds show); where none lies, nothing shows.
    bool Shows(SPoint const& point) const;
    // Drops the rendering and marks the bounding rectangle stale.
    void OnElementsChanged(CGraphicBase* element) override;

    // A bitmap of the context's device size whose wxMask lets through what
    // the mask's elements paint; its colours are the caller's to fill. Owned
    // by the mask, valid until the next change or a call with another
    // geometry; null for a device area without pixels.
    wxBitmap* GetMaskedBitmap(SViewContext const& context);

private:
    std::unique_ptr<wxBitmap> m_maskBitmap;
    // The device rectangle of the elements the bitmap was rendered for.
    SRect m_maskBitmapRect;
};

} // namespace graphics

#endif
