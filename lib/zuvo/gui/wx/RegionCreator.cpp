/*
 * Turns a window shape mask into a wxRegion by way of rectangles. The splitter finds the
 * rectangles, createRectsFromMask copies them into wxRects, and createRegionFromMask unites those
 * one by one.
 */
#include "zuvo/gui/wx/RegionCreator.h"

#include <memory>

#include <wx/gdicmn.h>
#include <wx/region.h>

namespace zuvo {
namespace gui {
namespace wx {

CRegionCreator::CRegionCreator() : m_rects(10) {}

CRegionCreator::~CRegionCreator() {}

void CRegionCreator::createRectsFromMask(IWindowShapeMask const& mask) {
    destroyRects();
    m_splitter.initRects(mask);
    int const count = m_splitter.getRectCount();
    m_rects.setCount(count);
    for (int i = 0; i < count; ++i) {
        CRect const rect = m_splitter.getRect(i);
        m_rects[i] = wxRect(rect.x, rect.y, rect.width, rect.height);
    }
}

void CRegionCreator::destroyRects() {
    m_splitter.clear();
    m_rects.setCount(0);
}

int CRegionCreator::getRectCount() const {
    return m_rects.count;
}

wxRect const& CRegionCreator::getRect(int index) const {
    return m_rects[index];
}

wxRegion* CRegionCreator::createRegionFromMask(IWindowShapeMask const& mask) {
    CRegionCreator creator;
    creator.createRectsFromMask(mask);
    if (creator.getRectCount() == 0) return nullptr;
    // The smart pointer frees the region if a Union throws; release then passes ownership to the
    // caller. The loop starts at 1 because rectangle 0 is already in the region.
    std::unique_ptr<wxRegion> region(new wxRegion(creator.getRect(0)));
    for (int i = 1; i < creator.getRectCount(); ++i) region->Union(creator.getRect(i));
    return region.release();
}

} // namespace wx
} // namespace gui
} // namespace zuvo
