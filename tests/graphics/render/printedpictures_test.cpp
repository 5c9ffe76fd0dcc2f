// The pixels a page being printed gives its pictures: the forms their
// drawers choose where they fit the page's budget, one resolution for all
// beyond it, never more than the budget.
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/render/PrintedPictures.h"

using graphics::CPrintedPictures;

namespace {

long long PixelsOf(wxSize const& size) {
    return static_cast<long long>(size.x) * size.y;
}

// Device pixels of millimetres at 600 dpi.
double At600(double mm) {
    return mm / 25.4 * 600;
}

struct SPage {
    char const* name;
    int pictures;
    wxSize own;
    double placedMM;
    // What the drawer alone would draw: its own pixels (0) or twice the
    // placement.
    bool twice;
    // Expected: the forms as alone, and the least resolution (pixels an
    // inch) the forms keep.
    bool alone;
    double leastPPI;
};

class PrintedPicturesPage : public ::testing::TestWithParam<SPage> {};

TEST_P(PrintedPicturesPage, FormsWithinTheBudgetAtOneResolution) {
    SPage const page = GetParam();
    CPrintedPictures planned;
    double const side = At600(page.placedMM);
    wxSize const alone = page.twice ? wxSize(static_cast<int>(std::ceil(2 * side)), static_cast<int>(std::ceil(2 * side)))
                                    : page.own;
    for (int i = 0; i < page.pictures; ++i) planned.Note(1000 + i, page.own, side, side, alone);
    planned.Plan();
    EXPECT_EQ(planned.IsAsAlone(), page.alone);
    EXPECT_EQ(planned.GetPictureCount(), page.pictures);
    long long pixels = 0;
    wxSize first;
    for (int i = 0; i < page.pictures; ++i) {
        wxSize const form = planned.FormSize(1000 + i, page.own, side, side, alone);
        if (i == 0) first = form;
        // One resolution for every picture of one placement.
        ASSERT_EQ(form, first) << i;
        pixels += PixelsOf(form);
    }
    EXPECT_LE(pixels, CPrintedPictures::PagePixels);
    EXPECT_EQ(pixels, planned.GetPlannedPixels());
    if (page.alone) {
        wxSize const within(std::min(alone.x, page.own.x), std::min(alone.y, page.own.y));
        EXPECT_EQ(first, within);
    } else {
        EXPECT_LE(first.x, std::min<double>(page.own.x, std::ceil(side)));
        // What the budget leaves is spent: within a line of pixels of it.
        EXPECT_GT(pixels + 2LL * page.pictures * (first.x + 1), CPrintedPictures::PagePixels);
    }
    double const ppi = first.x / (page.placedMM / 25.4);
    EXPECT_GE(ppi, page.leastPPI) << first.x;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintedPicturesPage,
    ::testing::Values(
        // Photos larger than their placement: each from twice the printer's
        // pixels, as drawn without a page's budget.
        SPage{"FewLargePhotos", 3, wxSize(4000, 3000), 60, true, true, 1200},
        // Their own pixels.
        SPage{"ManySmallPicturesAsTheyAre", 2048, wxSize(362, 362), 2.5, true, true, 1200},
        // 2,048 and 4,096 pictures of 362 x 362 pixels, 16 mm wide: far
        // beyond the budget at their own pixels, all at one resolution of at
        // least 150 pixels an inch.
        SPage{"TwoThousandSixteenMillimetresWide", 2048, wxSize(362, 362), 16, false, false, 220},
        SPage{"FourThousandSixteenMillimetresWide", 4096, wxSize(362, 362), 16, false, false, 150}),
    [](::testing::TestParamInfo<SPage> const& info) { return std::string(info.param.name); });

TEST(PrintedPictures, ASmallPictureKeepsItsPixelsWhileLargerOnesShareTheRest) {
    CPrintedPictures planned;
    double const side = At600(16);
    for (int i = 0; i < 4096; ++i) planned.Note(i + 1, wxSize(362, 362), side, side, wxSize(362, 362));
    // Its own 20 x 20 pixels are fewer than any resolution the page gives.
    planned.Note(9999, wxSize(20, 20), side, side, wxSize(20, 20));
    planned.Plan();
    EXPECT_EQ(planned.FormSize(9999, wxSize(20, 20), side, side, wxSize(20, 20)), wxSize(20, 20));
    wxSize const large = planned.FormSize(1, wxSize(362, 362), side, side, wxSize(362, 362));
    EXPECT_LT(large.x, 362);
    EXPECT_GT(large.x, 20);
    EXPECT_LE(planned.GetPlannedPixels(), CPrintedPictures::PagePixels);
}

TEST(PrintedPictures, APictureNotNotedIsGivenItsShareUntilItIsSpent) {
    // A budget of 100 x 100 pixels for the page, 50 x 50 beside it.
    CPrintedPictures planned(100 * 100, 50 * 50);
    planned.Note(1, wxSize(400, 400), 100, 100, wxSize(400, 400));
    planned.Plan();
    EXPECT_EQ(planned.FormSize(1, wxSize(400, 400), 100, 100, wxSize(400, 400)), wxSize(100, 100));
    // A text's picture: its placement at the page's resolution, within the
    // share beside the plan.
    EXPECT_EQ(planned.FormSize(2, wxSize(400, 400), 40, 40, wxSize(40, 40)), wxSize(40, 40));
    // Asked again: the same form, nothing more spent.
    EXPECT_EQ(planned.FormSize(2, wxSize(400, 400), 40, 40, wxSize(40, 40)), wxSize(40, 40));
    EXPECT_EQ(planned.GetUnplannedPixels(), 40 * 40);
    // Beyond the share: nothing, the picture is drawn from what it holds.
    EXPECT_EQ(planned.FormSize(3, wxSize(400, 400), 40, 40, wxSize(40, 40)), wxSize());
    EXPECT_EQ(planned.GetUnplannedPixels(), 40 * 40);
}

TEST(PrintedPictures, OnePageAtATimeAndNoneWhilePaused) {
    EXPECT_EQ(CPrintedPictures::Active(), nullptr);
    {
        CPrintedPictures page;
        EXPECT_EQ(CPrintedPictures::Active(), &page);
        {
            CPrintedPictures::CPause paused;
            EXPECT_EQ(CPrintedPictures::Active(), nullptr);
        }
        EXPECT_EQ(CPrintedPictures::Active(), &page);
    }
    EXPECT_EQ(CPrintedPictures::Active(), nullptr);
}

} // namespace
