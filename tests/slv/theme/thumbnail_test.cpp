// Item thumbnails over the test skin's background (128 x 96, blue, alpha
// varying over the picture).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/image.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ThemeFixtures.h"
#include "slv/theme/Template.h"

using namespace themetest;

namespace {

zuvo::P<graphics::CGraphicRectangle> Filled(graphics::SRect const& r, wxColour const& colour) {
    zuvo::P<graphics::CGraphicRectangle> e = Rect(r);
    e->SetBrush(wxBrush(colour));
    return e;
}

// Every pixel's alpha is the background's; the 4-pixel frame is its colour.
void ExpectFramed(wxImage const& image) {
    ASSERT_EQ(image.GetWidth(), 128);
    ASSERT_EQ(image.GetHeight(), 96);
    ASSERT_TRUE(image.HasAlpha());
    int wrongAlpha = 0;
    int wrongFrame = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            if (image.GetAlpha(x, y) != BackgroundAlpha(x, y)) ++wrongAlpha;
            bool const frame = x < 4 || y < 4 || x >= 124 || y >= 92;
            if (frame && (image.GetRed(x, y) != 10 || image.GetGreen(x, y) != 20 || image.GetBlue(x, y) != 250))
                ++wrongFrame;
        }
    EXPECT_EQ(wrongAlpha, 0);
    EXPECT_EQ(wrongFrame, 0);
}

// The name and bytes of each entry of the zip file.
std::vector<std::pair<std::string, std::string>> Contents(wxFileName const& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    wxFileInputStream in(file.GetFullPath());
    wxZipInputStream zip(in);
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        std::string bytes;
        char piece[65536];
        while (zip.Read(piece, sizeof piece).LastRead() > 0) bytes.append(piece, zip.LastRead());
        entries.emplace_back(utf8(entry->GetName()), bytes);
        delete entry;
    }
    return entries;
}

bool SamePixels(wxImage const& a, wxImage const& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.HasAlpha() != b.HasAlpha()) return false;
    size_t const n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    if (!std::equal(a.GetData(), a.GetData() + 3 * n, b.GetData())) return false;
    return !a.HasAlpha() || std::equal(a.GetAlpha(), a.GetAlpha() + n, b.GetAlpha());
}

} // namespace

TEST(TemplateThumbnails, DesignedItemsGetFramedThumbnails) {
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    wxImage own(128, 96);
    own.SetRGB(wxRect(0, 0, 128, 96), 1, 2, 3);
    tpl->SetThumbnail(wxBitmap(own));
    wxBitmap* ownBefore = tpl->GetThumbnail();
    // A red booklet covering its whole area, a disc, and an item that lost
    // its design since it got a thumbnail.
    zuvo::P<slv::CTemplateItem> booklet = tpl->GetItem(1);
    booklet->GetGraphicDocument()->Add(Filled(booklet->GetGraphicDocument()->GetContentBox(), *wxRED).get());
    tpl->GetItem(8)->GetGraphicDocument()->Add(Filled(graphics::SRect(30, 30, 40, 40), *wxGREEN).get());
    tpl->GetItem(4)->SetThumbnail(wxBitmap(own));

    tpl->UpdateItemThumbNails();
    for (int i = 0; i < tpl->GetItemCount(); ++i) {
        SCOPED_TRACE(i);
        wxBitmap* thumbnail = tpl->GetItem(i)->GetThumbnail();
        if (i != 1 && i != 8) {
            EXPECT_EQ(thumbnail, nullptr);
            continue;
        }
        ASSERT_NE(thumbnail, nullptr);
        ExpectFramed(thumbnail->ConvertToImage());
    }
    // The design shows inside the frame.
    wxImage const picture = tpl->GetItem(1)->GetThumbnail()->ConvertToImage();
    EXPECT_GT(picture.GetRed(64, 48), 200);
    EXPECT_LT(picture.GetBlue(64, 48), 60);
    // The template's own thumbnail is untouched.
    EXPECT_EQ(tpl->GetThumbnail(), ownBefore);
    EXPECT_EQ(tpl->GetThumbnail()->ConvertToImage().GetRed(0, 0), 1);

    // Again: equal pixels. An emptied item loses its thumbnail.
    wxImage const first = tpl->GetItem(8)->GetThumbnail()->ConvertToImage();
    tpl->GetItem(1)->Clear();
    tpl->UpdateItemThumbNails();
    EXPECT_EQ(tpl->GetItem(1)->GetThumbnail(), nullptr);
    ASSERT_NE(tpl->GetItem(8)->GetThumbnail(), nullptr);
    EXPECT_TRUE(SamePixels(first, tpl->GetItem(8)->GetThumbnail()->ConvertToImage()));

    // Saved as PNG and read back with the same pixels; each picture stored
    // or deflated, whichever takes the fewer bytes.
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    tpl->SaveToFile(folder.File("Thumbs.slvtpl"));
    std::string const kinds = ZipEntryKinds(folder.File("Thumbs.slvtpl"));
    EXPECT_EQ(kinds.find("more"), std::string::npos) << kinds;
    EXPECT_EQ(0u, kinds.find("image0.jpg ")) << kinds;
    EXPECT_NE(std::string::npos, kinds.find("\nimage1.png ")) << kinds;
    EXPECT_NE(std::string::npos, kinds.find("\ntemplate.xml 8\n")) << kinds;
    zuvo::P<slv::CTemplate> read = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(read->LoadFromFile(folder.File("Thumbs.slvtpl"), nullptr, true));
    ASSERT_NE(read->GetItem(8)->GetThumbnail(), nullptr);
    EXPECT_TRUE(SamePixels(first, read->GetItem(8)->GetThumbnail()->ConvertToImage()));

    // All items empty: no thumbnails at all.
    tpl->GetItem(8)->Clear();
    tpl->UpdateItemThumbNails();
    for (int i = 0; i < tpl->GetItemCount(); ++i) EXPECT_EQ(tpl->GetItem(i)->GetThumbnail(), nullptr) << i;
}

// A thumbnail is drawn again only when the design it shows changed: read
// back, a template's thumbnails are kept as read, and its next saves write
// them byte for byte; the item whose design changes gets a new one, the
// others keep theirs.
TEST(TemplateThumbnails, AreDrawnAgainOnlyWhenTheirDesignChanged) {
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    zuvo::P<slv::CTemplateItem> booklet = tpl->GetItem(1);
    booklet->GetGraphicDocument()->Add(Filled(graphics::SRect(10, 10, 50, 40), *wxRED).get());
    tpl->GetItem(8)->GetGraphicDocument()->Add(Filled(graphics::SRect(30, 30, 40, 40), *wxGREEN).get());
    tpl->UpdateItemThumbNails();
    graphics::PictureRef const drawn = booklet->GetThumbnailPicture();
    tpl->UpdateItemThumbNails();
    EXPECT_EQ(drawn, booklet->GetThumbnailPicture()) << "the same design: not drawn again";
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    wxFileName const file = folder.File("Kept.slvtpl");
    tpl->SaveToFile(file);
    std::vector<std::pair<std::string, std::string>> const first = Contents(file);
    ASSERT_EQ(3u, first.size());
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        zuvo::P<slv::CTemplate> read = zuvo::newObj<slv::CTemplate>();
        ASSERT_TRUE(read->LoadFromFile(file, nullptr, false));
        graphics::PictureRef const kept = read->GetItem(1)->GetThumbnailPicture();
        ASSERT_NE(nullptr, kept);
        read->UpdateItemThumbNails();
        EXPECT_EQ(kept, read->GetItem(1)->GetThumbnailPicture());
        read->SaveToFile(file);
        EXPECT_EQ(first, Contents(file));
    }
    // The disc's design changes: its thumbnail alone is drawn again.
    zuvo::P<slv::CTemplate> read = zuvo::newObj<slv::CTemplate>();
    ASSERT_TRUE(read->LoadFromFile(file, nullptr, false));
    graphics::PictureRef const bookletThumb = read->GetItem(1)->GetThumbnailPicture();
    graphics::PictureRef const discThumb = read->GetItem(8)->GetThumbnailPicture();
    read->GetItem(8)->GetGraphicDocument()->Add(Filled(graphics::SRect(10, 10, 20, 20), *wxBLUE).get());
    read->UpdateItemThumbNails();
    EXPECT_EQ(bookletThumb, read->GetItem(1)->GetThumbnailPicture());
    EXPECT_NE(discThumb, read->GetItem(8)->GetThumbnailPicture());
    EXPECT_FALSE(SamePixels(discThumb->GetWhole(), read->GetItem(8)->GetThumbnailPicture()->GetWhole()));
}
