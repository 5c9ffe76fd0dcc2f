// Window regions made from shape masks: exactly the set pixels, whatever the
// mask's outline, and nothing for a mask without pixels.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/region.h>

#include "zuvo/gui/imaging/WindowShapeMask.h"
#include "zuvo/gui/wx/RegionCreator.h"

namespace {

using namespace zuvo;
using namespace zuvo::gui;
using zuvo::gui::wx::CRegionCreator;

// A mask from rows of text: '#' is inside.
P<CWindowShapeMask> maskOf(std::vector<std::string> const& rows) {
    int const height = static_cast<int>(rows.size());
    int const width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::vector<unsigned char> data;
    for (std::string const& row : rows) {
        for (char c : row) data.push_back(c == '#' ? 1 : 0);
    }
    return newObj<CWindowShapeMask>(CSize(width, height), data.empty() ? nullptr : data.data());
}

// The region holds exactly the mask's set pixels.
void expectExactly(std::vector<std::string> const& rows) {
    P<CWindowShapeMask> mask = maskOf(rows);
    std::unique_ptr<wxRegion> region(CRegionCreator::createRegionFromMask(*mask));
    ASSERT_TRUE(region);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            bool const inside = region->Contains(static_cast<int>(x), static_cast<int>(y)) == wxInRegion;
            EXPECT_EQ(rows[y][x] == '#', inside) << "at " << x << "," << y;
        }
    }
    // Nothing outside the mask.
    EXPECT_NE(wxInRegion, region->Contains(static_cast<int>(rows[0].size()), 0));
    EXPECT_NE(wxInRegion, region->Contains(0, static_cast<int>(rows.size())));
}

TEST(RegionCreator, TheRegionHoldsExactlyTheSetPixels) {
    // Full, an L, a hole, two parts apart.
    expectExactly({"#####", "#####", "#####"});
    expectExactly({"##...", "##...", "#####", "#####"});
    expectExactly({"#####", "#...#", "#...#", "#####"});
    expectExactly({"##..##", "##..##", "......", ".#...."});
}

TEST(RegionCreator, AFullMaskGivesItsOwnBox) {
    P<CWindowShapeMask> mask = maskOf({"####", "####"});
    std::unique_ptr<wxRegion> region(CRegionCreator::createRegionFromMask(*mask));
    ASSERT_TRUE(region);
    EXPECT_EQ(wxRect(0, 0, 4, 2), region->GetBox());
}

TEST(RegionCreator, AMaskWithoutPixelsGivesNoRegion) {
    EXPECT_EQ(nullptr, std::unique_ptr<wxRegion>(CRegionCreator::createRegionFromMask(*maskOf({"...", "..."}))));
    P<CWindowShapeMask> empty = newObj<CWindowShapeMask>(CSize(0, 0), nullptr);
    EXPECT_EQ(nullptr, std::unique_ptr<wxRegion>(CRegionCreator::createRegionFromMask(*empty)));
}

TEST(RegionCreator, ASecondMaskReplacesTheRectanglesOfTheFirst) {
    P<CRegionCreator> creator = newObj<CRegionCreator>();
    creator->createRectsFromMask(*maskOf({"##..", "##..", "####"}));
    int const first = creator->getRectCount();
    EXPECT_GE(first, 2);
    creator->createRectsFromMask(*maskOf({"..#", "..#"}));
    ASSERT_EQ(1, creator->getRectCount());
    EXPECT_EQ(wxRect(2, 0, 1, 2), creator->getRect(0));
    creator->destroyRects();
    EXPECT_EQ(0, creator->getRectCount());
}

} // namespace
