// The grow layout measured against wxWidgets' box sizer: spacers with the same
// minima, proportion = grow along, wxEXPAND = grow across, wxALIGN_* = align.
//
// wxBoxSizer shares the whole extent by proportion where the grow layout adds
// shares of the free room to the minima; the two meet where the minima of the
// growing items stand in the proportion of their factors, and there is no
// remainder to hand out. The cases below are of that kind.
#include <wx/sizer.h>

#include <gtest/gtest.h>

#include <vector>

#include "zuvo/gui/layout/GrowLayout.h"
#include "zuvo/gui/layout/LayoutGroup.h"

using namespace zuvo;
using namespace zuvo::gui;

namespace {

// Along is the direction in which the items follow one another and across is the other one, so the
// same item fits a row or a column. growAlong must be a whole number, since the box sizer takes
// its proportion as an int.
struct SItem {
    int width;
    int height;
    double growAlong;
    double growAcross;
    double alignAcross;  // 0.0, 0.5 or 1.0
};

struct SCase {
    char const* name;
    bool horizontal;
    CRect rect;
    std::vector<SItem> items;
};

// Comparing doubles exactly is fine here because the table uses 0.5 and 1.0 themselves. Other
// values give 0, the top or left edge.
int alignFlag(bool horizontal, double align) {
    if (align == 0.5) return horizontal ? wxALIGN_CENTER_VERTICAL : wxALIGN_CENTER_HORIZONTAL;
    if (align == 1.0) return horizontal ? wxALIGN_BOTTOM : wxALIGN_RIGHT;
    return 0;
}

std::vector<CRect> growLayoutRects(SCase const& c) {
    P<CLayoutGroup> group = newObj<CLayoutGroup>();
    group->setLayout(newObj<CGrowLayout>(c.horizontal ? CGrowLayout::Horizontal : CGrowLayout::Vertical));
    std::vector<P<CLayoutSpace> > spaces;
    for (SItem const& item : c.items) {
        // Along and across are turned into horizontal and vertical here. The alignment along the
        // direction stays 0.0, as the box sizer has no counterpart to it in these cases.
        double horzGrow = c.horizontal ? item.growAlong : item.growAcross;
        double vertGrow = c.horizontal ? item.growAcross : item.growAlong;
        double horzAlign = c.horizontal ? 0.0 : item.alignAcross;
        double vertAlign = c.horizontal ? item.alignAcross : 0.0;
        P<ILayoutParams> params = newObj<CGrowLayoutParams>(horzGrow, vertGrow, horzAlign, vertAlign);
        spaces.push_back(newObj<CLayoutSpace>(item.width, item.height, params.get()));
        group->addLayoutItem(spaces.back());
    }
    group->setRect(c.rect);
    group->doLayout();
    std::vector<CRect> rects;
    // The spaces are read in the order in which they were added, so index i means the same item in
    // both results.
    for (P<CLayoutSpace> const& space : spaces) rects.push_back(space->getRect());
    return rects;
}

std::vector<CRect> boxSizerRects(SCase const& c) {
    wxBoxSizer sizer(c.horizontal ? wxHORIZONTAL : wxVERTICAL);
    for (SItem const& item : c.items) {
        // An item that expands fills the whole extent across, so no alignment flag is passed with
        // it.
        int flags = item.growAcross != 0.0 ? wxEXPAND : alignFlag(c.horizontal, item.alignAcross);
        sizer.Add(item.width, item.height, static_cast<int>(item.growAlong), flags);
    }
    sizer.SetDimension(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    std::vector<CRect> rects;
    for (wxSizerItem* item : sizer.GetChildren()) {
        wxRect r = item->GetRect();
        rects.push_back(CRect(r.x, r.y, r.width, r.height));
    }
    return rects;
}

TEST(GrowLayoutAgainstBoxSizer, SameRectangles) {
    // In the first case the minima add up to 40 of 100. The grow layout halves the free 60 and
    // adds 30 to each minimum of 10; the sizer halves the 80 left beside the fixed item. Both
    // arrive at 20, 40 and 40. In the second, 60 free pixels split 2:1 give heights of 60 and 30,
    // the same as the sizer's 90 split 2:1. A centred height of 20 in 25 tests the rounding of
    // 2.5.
    SCase const cases[] = {
        {"row, equal minima", true, CRect(0, 0, 100, 30),
         {{20, 10, 0, 0, 0.5}, {10, 30, 1, 1, 0.0}, {10, 10, 1, 0, 1.0}}},
        {"column, minima as the factors", false, CRect(5, 7, 60, 110),
         {{30, 20, 0, 0, 0.5}, {20, 20, 2, 1, 0.0}, {40, 10, 1, 0, 1.0}}},
        {"row, one grower, odd difference across", true, CRect(3, 4, 90, 25),
         {{10, 20, 0, 0, 0.5}, {15, 10, 1, 0, 1.0}, {20, 25, 0, 0, 0.0}}},
        {"column, nothing grows", false, CRect(0, 0, 50, 80),
         {{10, 10, 0, 0, 0.0}, {20, 10, 0, 0, 1.0}, {30, 10, 0, 1, 0.0}}},
        {"row, no free room", true, CRect(0, 0, 40, 10),
         {{10, 10, 1, 0, 0.0}, {30, 10, 3, 0, 0.0}}},
        {"row, three equal growers", true, CRect(10, 10, 120, 40),
         {{20, 5, 1, 0, 0.5}, {20, 15, 1, 1, 0.0}, {20, 25, 1, 0, 1.0}}},
    };
    for (SCase const& c : cases) {
        std::vector<CRect> ours = growLayoutRects(c);
        std::vector<CRect> theirs = boxSizerRects(c);
        // Both lists must be equally long before they are indexed together, so a difference ends
        // the test.
        ASSERT_EQ(theirs.size(), ours.size()) << c.name;
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(theirs[i], ours[i]) << c.name << ", item " << i << ": box sizer (" << theirs[i].x << ","
                                          << theirs[i].y << "," << theirs[i].width << "," << theirs[i].height
                                          << "), grow layout (" << ours[i].x << "," << ours[i].y << ","
                                          << ours[i].width << "," << ours[i].height << ")";
        }
    }
}

} // namespace
