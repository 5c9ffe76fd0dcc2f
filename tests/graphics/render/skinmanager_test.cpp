/*
 * Checks the process-wide skin manager: bitmaps looked up by file name, resized bitmaps, drawn key
 * caps, colours and stock cursors. Tests that need files first set up a CSkinFolder and write
 * pictures into it, then compare the returned pointers: the same pointer means a kept entry, a
 * different one a separate entry. Since entries outlive the test that loaded them, tests use file
 * names of their own, and the one that swaps the art provider puts the former one back.
 */
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/SkinManager.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// An art provider that counts what it is asked for and answers from a skin folder.
class CCountingProvider : public CArtProvider {
public:
    wxBitmap* GetBitmap(wxString const& name, bool flag) override {
        // Counted before the lookup, so that a miss counts as well as a hit.
        ++calls;
        lastFlag = flag;
        return CArtProvider::GetBitmap(name, flag);
    }
    int calls = 0;
    bool lastFlag = false;
};

TEST(SkinManager, IsOneInstance) {
    EXPECT_EQ(CSkinManager::getGlobalInstance().get(), CSkinManager::getGlobalInstance().get());
}

TEST(SkinManager, AFileIsLoadedOnceAndStaysWhenItGoes) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path = folder.AddPng("16x16_Open.png", 16, 16);
    wxBitmap* first = Skin().GetBitmap(BITMAP_16X16_OPEN, true);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(16, first->GetWidth());
    EXPECT_EQ(first, Skin().GetBitmap(BITMAP_16X16_OPEN, true));
    // With the file deleted, the next answer can only come from what the manager holds.
    unlink(path.c_str());
    EXPECT_EQ(first, Skin().GetBitmap(BITMAP_16X16_OPEN, true));
    EXPECT_TRUE(first->IsOk());
    EXPECT_EQ(200, first->ConvertToImage().GetRed(3, 3));
}

TEST(SkinManager, AMissingFileIsAskedForAgainUntilItIsThere) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    // Kept to be put back at the end, because the manager is shared with the other tests.
    zuvo::P<IArtProvider> previous = Skin().GetArtProvider();
    zuvo::P<CCountingProvider> counting = zuvo::newObj<CCountingProvider>();
    counting->SetSkinPath(wxFileName::DirName(folder.Path()));
    Skin().SetArtProvider(counting.get());
    // The manager keeps what it loaded for the process: a name of this run's own.
    static int run = 0;
    // The counter outlives the test body, so a repeated run in one process asks for a name not
    // loaded yet: late arrival 1.png, then late arrival 2.png.
    wxString const name = wxString::Format("late arrival %d.png", ++run);
    EXPECT_EQ(nullptr, Skin().GetBitmap(name, true));
    EXPECT_EQ(nullptr, Skin().GetBitmap(name, true));
    // Two misses, two calls: a failed lookup is not remembered, so a file added later is still
    // found.
    EXPECT_EQ(2, counting->calls);
    EXPECT_TRUE(counting->lastFlag);
    folder.AddPng(name.ToStdString(), 4, 3);
    wxBitmap* arrived = Skin().GetBitmap(name, true);
    ASSERT_NE(nullptr, arrived);
    EXPECT_EQ(4, arrived->GetWidth());
    EXPECT_EQ(arrived, Skin().GetBitmap(name, true));
    // Two misses and the load after the file came make 3; the repeated lookup was answered without
    // the provider.
    EXPECT_EQ(3, counting->calls);
    // The flag is handed on and keeps an entry of its own.
    wxBitmap* unflagged = Skin().GetBitmap(name, false);
    ASSERT_NE(nullptr, unflagged);
    EXPECT_NE(arrived, unflagged);
    // The call before had passed true, so false here proves that the provider was asked again
    // instead of the flagged entry being reused.
    EXPECT_FALSE(counting->lastFlag);
    Skin().SetArtProvider(previous.get());
}

TEST(SkinManager, AFileThatDoesNotDecodeIsNoBitmap) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    folder.AddJunk("junk face.png");
    EXPECT_EQ(nullptr, Skin().GetBitmap("junk face.png", true));
    EXPECT_EQ(nullptr, Skin().GetBitmap("junk face.png", 30, 10, true));
}

TEST(SkinManager, ResizedBitmapsHaveExactlyTheSizeAsked) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    // The last three numbers are red, green and blue. The first file already has the size asked
    // for below, the second must be scaled up from 50 × 7.
    folder.AddPng("exact face.png", 120, 24, 10, 20, 30);
    folder.AddPng("small face.png", 50, 7, 10, 200, 30);
    wxBitmap* exact = Skin().GetBitmap("exact face.png", 120, 24, true);
    ASSERT_NE(nullptr, exact);
    EXPECT_EQ(wxSize(120, 24), exact->GetSize());
    EXPECT_EQ(10, exact->ConvertToImage().GetRed(119, 23));
    wxBitmap* scaled = Skin().GetBitmap("small face.png", 120, 24, true);
    ASSERT_NE(nullptr, scaled);
    EXPECT_EQ(wxSize(120, 24), scaled->GetSize());
    EXPECT_EQ(200, scaled->ConvertToImage().GetGreen(60, 12));
    EXPECT_EQ(scaled, Skin().GetBitmap("small face.png", 120, 24, true));
    // Another size is another bitmap; the plain one is the file's own.
    wxBitmap* other = Skin().GetBitmap("small face.png", 10, 10, true);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(scaled, other);
    // The size is part of an entry's identity: resizing leaves the plain entry at 50 × 7.
    EXPECT_EQ(wxSize(50, 7), Skin().GetBitmap("small face.png", true)->GetSize());
    EXPECT_EQ(nullptr, Skin().GetBitmap("no such face.png", 120, 24, true));
    EXPECT_EQ(nullptr, Skin().GetBitmap("small face.png", 0, 24, true));
}

TEST(SkinManager, ArrowsAndArrangeIcons) {
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    for (char const* name : {"arrows_left.png", "arrows_top.png", "arrows_right.png", "arrows_bottom.png",
                             "16x16_center.png", "16x16_Center Vertical.png", "16x16_Center Horizontal.png",
                             "16x16_Fit.png"})
        folder.AddPng(name, 8, 8);
    EXPECT_EQ(Skin().GetBitmap("arrows_left.png"), Skin().GetBitmapForScrollingHint(SideTypeLeft));
    EXPECT_EQ(Skin().GetBitmap("arrows_top.png"), Skin().GetBitmapForScrollingHint(SideTypeTop));
    EXPECT_EQ(Skin().GetBitmap("arrows_right.png"), Skin().GetBitmapForScrollingHint(SideTypeRight));
    EXPECT_EQ(Skin().GetBitmap("arrows_bottom.png"), Skin().GetBitmapForScrollingHint(SideTypeBottom));
    // Two null pointers would also compare equal, so one arrow must be shown to exist.
    EXPECT_NE(nullptr, Skin().GetBitmapForScrollingHint(SideTypeBottom));
    EXPECT_EQ(nullptr, Skin().GetBitmapForScrollingHint(static_cast<SideType>(4)));
    EXPECT_EQ(Skin().GetBitmap("16x16_center.png"), Skin().GetSmallBitmapForArrangeType(ArrangeTypeCenter));
    EXPECT_EQ(Skin().GetBitmap("16x16_Center Vertical.png"),
              Skin().GetSmallBitmapForArrangeType(ArrangeTypeCenterVertical));
    EXPECT_EQ(Skin().GetBitmap("16x16_Center Horizontal.png"),
              Skin().GetSmallBitmapForArrangeType(ArrangeTypeCenterHorizontal));
    EXPECT_EQ(Skin().GetBitmap("16x16_Fit.png"), Skin().GetSmallBitmapForArrangeType(ArrangeTypeFitTo));
    EXPECT_NE(nullptr, Skin().GetSmallBitmapForArrangeType(ArrangeTypeFitTo));
    for (int type : {4, 5, 6, -1})
        EXPECT_EQ(nullptr, Skin().GetSmallBitmapForArrangeType(static_cast<ArrangeType>(type))) << type;
}

TEST(SkinManager, KeyCapsAreDrawnWithoutFiles) {
    // The folder stays empty, so no cap can come from a picture in it.
    CSkinFolder folder;
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ("img[KEY_ALT]", Skin().GetBitmapEffectText(BITMAP_KEY_ALT));
    wxBitmap scratch(10, 10);
    // A memory DC needs a bitmap selected into it before it can measure text.
    wxMemoryDC measure(scratch);
    measure.SetFont(*wxNORMAL_FONT);
    struct SCase {
        wxString name;
        wxString text;
    };
    for (SCase c : {SCase{BITMAP_KEY_ALT, "Alt"}, SCase{BITMAP_KEY_ESC, "Esc"}, SCase{BITMAP_KEY_CONTROL, "Ctrl"},
                    SCase{BITMAP_KEY_SHIFT, "Shift"}}) {
        SCOPED_TRACE(c.name);
        wxBitmap* cap = Skin().GetBitmap(c.name, true);
        ASSERT_NE(nullptr, cap);
        EXPECT_EQ(cap, Skin().GetBitmap(c.name, true));
        wxSize extent = measure.GetTextExtent(c.text);
        // Four pixels are added each way: a text of 20 × 13 gives a cap of 24 × 17.
        EXPECT_EQ(extent.x + 4, cap->GetWidth());
        EXPECT_EQ(extent.y + 4, cap->GetHeight());
        wxImage image = cap->ConvertToImage();
        ASSERT_TRUE(image.HasMask());
        // Last valid column and row, not the size, so the four corners can be addressed directly.
        int const w = image.GetWidth() - 1;
        int const h = image.GetHeight() - 1;
        EXPECT_TRUE(image.IsTransparent(0, 0));
        EXPECT_TRUE(image.IsTransparent(w, 0));
        EXPECT_TRUE(image.IsTransparent(0, h));
        EXPECT_TRUE(image.IsTransparent(w, h));
        // A black frame round a face holding the dark text.
        EXPECT_FALSE(image.IsTransparent(w / 2, 0));
        EXPECT_LT(image.GetRed(w / 2, 0) + image.GetGreen(w / 2, 0), 100);
        // The scan starts at 2 and ends two pixels before the last column and row, so the frame
        // can't add to the count. More than 5 dark pixels show that text was drawn, without fixing
        // the shape of its glyphs.
        int dark = 0;
        for (int y = 2; y < h - 1; ++y) {
            for (int x = 2; x < w - 1; ++x) dark += image.GetRed(x, y) < 100 ? 1 : 0;
        }
        EXPECT_GT(dark, 5);
    }
}

TEST(SkinManager, OutlineColours) {
    EXPECT_EQ(wxColour(191, 191, 191), Skin().GetColour(0));
    EXPECT_EQ(wxColour(128, 128, 128), Skin().GetColour(1));
    // 7 and -1 stand for numbers without a grey of their own, which fall back to black.
    EXPECT_EQ(wxColour(0, 0, 0), Skin().GetColour(7));
    EXPECT_EQ(wxColour(0, 0, 0), Skin().GetColour(-1));
    EXPECT_EQ(255, Skin().GetColour(1).Alpha());
}

TEST(SkinManager, StockCursorsAreMadeOnce) {
    wxCursor* hand = Skin().GetStockCursor(wxCURSOR_HAND);
    ASSERT_NE(nullptr, hand);
    EXPECT_TRUE(hand->IsOk());
    EXPECT_EQ(hand, Skin().GetStockCursor(wxCURSOR_HAND));
    EXPECT_NE(hand, Skin().GetStockCursor(wxCURSOR_CROSS));
    // wxCURSOR_MAX is itself out of range, so the highest id accepted is one below it.
    EXPECT_NE(nullptr, Skin().GetStockCursor(wxCURSOR_MAX - 1));
    EXPECT_EQ(nullptr, Skin().GetStockCursor(wxCURSOR_MAX));
    EXPECT_EQ(nullptr, Skin().GetStockCursor(-1));
}

} // namespace
