// The pictures of a printed page within the pixels the page gives them, read
// back from the PDF: each at its own pixels where they fit, all at one
// smaller resolution beyond, their alpha kept.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "LabelSheet.h"
#include "PrintFixtures.h"
#include "slv/print/PrintJob.h"
#include "support/pdf_print.h"
#include "wxutil/locale/packs.h"

using namespace printtest;

namespace {

constexpr int Placed = 64;
constexpr int Side = 200;

// Distinct pictures of Side pixels at alpha 60, 16 mm wide, over the first
// label's design.
void AddWidePictures(SLabelSheet& labels) {
    zuvo::P<slv::CItem> item = labels.sheet->GetItem(0)->GetItem();
    zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
    graphics::SRect const box = item->GetFormat()->GetBoundingRect();
    for (int n = 0; n < Placed; ++n) {
        wxImage picture(Side, Side);
        picture.SetRGB(wxRect(0, 0, Side, Side), 40 + n, 200 - n, 90);
        picture.SetAlpha();
        std::fill(picture.GetAlpha(), picture.GetAlpha() + Side * Side, 60);
        graphics::SRect const at(box.x + 10 + n % 8 * 12, box.y + 10 + n / 8 * 12, 16, 16);
        design->Add(zuvo::newObj<graphics::CGraphicImage>(at, wxBitmap(picture)).get());
    }
}

struct SImages {
    // Coloured pictures by their size, and their alpha masks.
    std::map<std::pair<int, int>, int> sizes;
    int masks = 0;
    long long pixels = 0;
};

SImages ImagesOf(std::string const& pdf) {
    SImages images;
    bool coloured = false;
    for (SPdfImage const& image : PdfImages(pdf)) {
        if (image.colour.empty()) continue;
        // The label's mask is a grey picture of its own.
        if (image.type == "image") coloured = image.colour == "rgb";
        if (!coloured) continue;
        if (image.type == "smask") {
            ++images.masks;
            continue;
        }
        ++images.sizes[{image.width, image.height}];
        images.pixels += static_cast<long long>(image.width) * image.height;
    }
    return images;
}

struct SBudget {
    char const* name;
    long long pixels;
    // The side every picture prints at.
    int side;
};

class PagePictures : public ::testing::TestWithParam<SBudget> {};

TEST_P(PagePictures, EveryPictureAtOneResolutionWithinThePagesPixels) {
    if (!HasTool("pdfimages")) GTEST_SKIP() << "poppler-utils missing";
    SBudget const budget = GetParam();
    std::string const folder = packtest::scratchFolder() + "/pagepictures";
    std::filesystem::create_directories(folder);
    std::string const pdf = folder + "/page.pdf";
    SLabelSheet labels;
    ASSERT_TRUE(labels.Build(wxImage(), false));
    AddWidePictures(labels);
    // The first label alone.
    labels.sheet->GetItem(1)->SetItem(nullptr);
    PrintSheetToFile(labels.sheet.get(), pdf, 600, budget.pixels);
    SImages const images = ImagesOf(pdf);
    std::filesystem::remove_all(folder);
    // Each picture once, of one size, with its alpha.
    ASSERT_EQ(images.sizes.size(), 1u);
    EXPECT_EQ(images.sizes.begin()->first, std::make_pair(budget.side, budget.side));
    EXPECT_EQ(images.sizes.begin()->second, Placed);
    EXPECT_EQ(images.masks, Placed);
    EXPECT_LE(images.pixels, budget.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, PagePictures,
    ::testing::Values(
        // Their own pixels: 16 mm at 600 dpi takes more.
        SBudget{"TheirOwnPixelsWhereTheyFit", graphics::CPrintedPictures::PagePixels, Side},
        // 2^20 pixels for 64 pictures: 128 x 128 each.
        SBudget{"SmallerAllAlikeBeyond", 1LL << 20, 128}),
    [](::testing::TestParamInfo<SBudget> const& info) { return std::string(info.param.name); });

} // namespace
