// The recent images: kept in order of acquisition, shown newest first, and
// their thumbnails fitted into 124 × 92 and centred on the 128 × 96 backdrop.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "slv/imagesources/RecentImagesList.h"
#include "slv/imagesources/RecentImagesManager.h"

namespace {

wxBitmap Solid(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return wxBitmap(image);
}

// The smallest box holding every pixel of the colour (within 8 per channel).
wxRect ColourBox(wxImage const& image, unsigned char red, unsigned char green, unsigned char blue) {
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (std::abs(image.GetRed(x, y) - red) <= 8 && std::abs(image.GetGreen(x, y) - green) <= 8 &&
                std::abs(image.GetBlue(x, y) - blue) <= 8) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return wxRect();
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}

// The manager is one per process: every test looks at what it added itself.
slv::CRecentImagesManager* Manager() {
    return slv::CRecentImagesManager::getGlobalInstance().get();
}

} // namespace

// A new manager holds nothing, and a list has a row for each image its
// manager holds: none at first.
TEST(RecentImages, AStartsEmptyWithNoRows) {
    zuvo::P<slv::CRecentImagesManager> const fresh = zuvo::newObj<slv::CRecentImagesManager>();
    EXPECT_EQ(fresh->GetBitmapCount(), 0);
    EXPECT_EQ(fresh->GetImages()->GetImageCount(), 0);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "recent");
    slv::CRecentImagesList* list = new slv::CRecentImagesList(frame, wxID_ANY);
    EXPECT_EQ(list->GetItemCount(), Manager()->GetBitmapCount());
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_NORMAL), Manager()->GetImages());
    EXPECT_TRUE(list->HasFlag(wxLC_ICON));
    EXPECT_TRUE(list->HasFlag(wxLC_ALIGN_TOP));
    frame->Destroy();
}

TEST(RecentImages, NewestFirstWithTheirNumbers) {
    int const before = Manager()->GetBitmapCount();
    wxBitmap const a = Solid(40, 30, 255, 0, 0);
    wxBitmap const b = Solid(40, 30, 0, 255, 0);
    wxBitmap const c = Solid(40, 30, 0, 0, 255);
    Manager()->AddBitmap(a);
    Manager()->AddBitmap(b);
    Manager()->AddBitmap(c);
    ASSERT_EQ(Manager()->GetBitmapCount(), before + 3);
    ASSERT_EQ(Manager()->GetImages()->GetImageCount(), before + 3);
    // Stored images share the caller's data.
    EXPECT_TRUE(Manager()->GetBitmap(before + 2).IsSameAs(c));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "recent");
    slv::CRecentImagesList* list = new slv::CRecentImagesList(frame, wxID_ANY);
    ASSERT_EQ(list->GetItemCount(), before + 3);
    // Newest first, numbered from the oldest image the manager holds.
    struct {
        int row;
        int number;
        wxBitmap const* shown;
    } const rows[] = {{0, before + 3, &c}, {1, before + 2, &b}, {2, before + 1, &a}};
    for (auto const& row : rows) {
        wxString const text = wxString::Format("Image %d", row.number);
        SCOPED_TRACE(text.ToStdString());
        EXPECT_EQ(list->GetItemText(row.row), text);
        EXPECT_EQ(list->OnGetItemText(row.row, 5), text);
        int const index = list->GetItemIndex(row.row);
        EXPECT_EQ(list->OnGetItemImage(row.row), index);
        EXPECT_TRUE(Manager()->GetBitmap(index).IsSameAs(*row.shown));
        wxListItem item;
        item.SetId(row.row);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetImage(), index);
    }
    // Activating the first row gives the newest image.
    EXPECT_TRUE(Manager()->GetBitmap(list->GetItemIndex(0)).IsSameAs(c));
    // The list was filled once: a later image is not shown.
    Manager()->AddBitmap(a);
    EXPECT_EQ(list->GetItemCount(), before + 3);
    frame->Destroy();
}

TEST(RecentImages, SameImageTwiceGivesTwoRows) {
    int const before = Manager()->GetBitmapCount();
    wxBitmap const image = Solid(20, 20, 10, 20, 30);
    Manager()->AddBitmap(image);
    Manager()->AddBitmap(image);
    ASSERT_EQ(Manager()->GetBitmapCount(), before + 2);
    EXPECT_TRUE(Manager()->GetBitmap(before).IsSameAs(Manager()->GetBitmap(before + 1)));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "recent");
    slv::CRecentImagesList* list = new slv::CRecentImagesList(frame, wxID_ANY);
    ASSERT_EQ(list->GetItemCount(), before + 2);
    EXPECT_EQ(list->GetItemText(0), wxString::Format("Image %d", before + 2));
    EXPECT_EQ(list->GetItemText(1), wxString::Format("Image %d", before + 1));
    frame->Destroy();
}

// Thumbnails: the image fitted into 124 × 92 with its proportions (small ones
// enlarged), centred on the backdrop, whose alpha they take.
TEST(RecentImages, ThumbnailsFitAndCentre) {
    struct {
        int width, height;
        wxRect expected;
    } const cases[] = {
        {248, 92, wxRect(2, 25, 124, 46)},   // halved
        {31, 23, wxRect(2, 2, 124, 92)},     // enlarged four times
        {92, 248, wxRect(47, 2, 34, 92)},    // 34.1 truncated; x = 64 − 17
        {1000, 1, wxRect(2, 48, 124, 1)},    // thinner than a pixel keeps one
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Manager()->AddBitmap(Solid(c.width, c.height, 250, 0, 250));
        wxImageList* images = Manager()->GetImages();
        wxBitmap const thumbnail = images->GetBitmap(images->GetImageCount() - 1);
        ASSERT_TRUE(thumbnail.IsOk());
        EXPECT_EQ(thumbnail.GetWidth(), 128);
        EXPECT_EQ(thumbnail.GetHeight(), 96);
        wxImage const pixels = thumbnail.ConvertToImage();
        EXPECT_EQ(ColourBox(pixels, 250, 0, 250), c.expected);
    }
}

TEST(RecentImages, InvalidImageKeepsThumbnailsInStep) {
    int const before = Manager()->GetBitmapCount();
    Manager()->AddBitmap(wxNullBitmap);
    EXPECT_EQ(Manager()->GetBitmapCount(), before + 1);
    EXPECT_EQ(Manager()->GetImages()->GetImageCount(), before + 1);
}
