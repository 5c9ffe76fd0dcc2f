// Window regions from shape masks: the outline a shaped frame takes. For the
// wxWidgets back-end only.
#ifndef ZUVO_GUI_WX_REGIONCREATOR_H
#define ZUVO_GUI_WX_REGIONCREATOR_H

#include "zuvo/core/SimpleArray.h"
#include "zuvo/gui/imaging/MaskToRects.h"

class wxRect;
class wxRegion;

namespace zuvo {
namespace gui {

class IWindowShapeMask;

namespace wx {

// Splits a mask into rectangles and unites them into one region. Used on the
// GUI thread only.
class ZUVO_API CRegionCreator : public CObject {
public:
    CRegionCreator();
    ~CRegionCreator() override;
    CRegionCreator(CRegionCreator const&) = delete;
    CRegionCreator& operator=(CRegionCreator const&) = delete;

    // Replaces the rectangles with those of the mask, by top edge, then by left
    // edge.
    void createRectsFromMask(IWindowShapeMask const& mask);
    // Forgets the rectangles; their storage stays for the next mask.
    void destroyRects();
    int getRectCount() const;
    // The index must lie in 0 to count - 1.
    wxRect const& getRect(int index) const;

    // A new region covering exactly the mask's set pixels, owned by the
    // caller; null for a mask without any set pixel (nothing to shape by).
    static wxRegion* createRegionFromMask(IWindowShapeMask const& mask);

private:
    CMaskToRects m_splitter;
    TSimpleArray<wxRect> m_rects;
};

} // namespace wx
} // namespace gui
} // namespace zuvo

#endif
