// Divides a window shape mask into disjoint rectangles that together cover
// exactly its set pixels, sorted by top edge, then by left edge.
#ifndef ZUVO_GUI_MASKTORECTS_H
#define ZUVO_GUI_MASKTORECTS_H

#include <cstdint>
#include <memory>

#include "zuvo/services/Math.h"
#include "zuvo/core/SimpleArray.h"

namespace zuvo {
namespace gui {

class IWindowShapeMask;

// Columns are walked from the left: a run of full columns gives one rectangle,
// a strip of columns with one mixed pattern gives one rectangle per run of
// set rows.
class ZUVO_API CMaskToRects : public CObject {
public:
    CMaskToRects();
    ~CMaskToRects() override;
    CMaskToRects(CMaskToRects const&) = delete;
    CMaskToRects& operator=(CMaskToRects const&) = delete;

    // Replaces the rectangles with those of the whole mask.
    void initRects(IWindowShapeMask const& mask);
    int getRectCount() const;
    // The index must lie in 0 to count - 1.
    CRect getRect(int index) const;
    // Forgets the rectangles, keeping the storage.
    void clear();
    void sortRects();
    // By top edge, then by left edge; the context is not used.
    static int sortRectCompare(CRect& a, CRect& b, void* context);

protected:
    // Append the rectangles of one area of the mask.
    void divideIntoRectsVertical(IWindowShapeMask const& mask, CRect const& area);
    void divideIntoRectsHorizontal(IWindowShapeMask const& mask, CRect const& area);

private:
    void addRect(CRect const& rect);

    TSimpleArray<CRect> m_rects;
    // The pattern of the column or row compared against; only during initRects.
    std::unique_ptr<int32_t[]> m_work;
};

} // namespace gui
} // namespace zuvo

#endif
