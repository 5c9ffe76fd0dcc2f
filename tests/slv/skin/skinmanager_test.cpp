/*
 * Checks the skin manager's pictures, colours, key caps, cursors and icon against small skin
 * folders built on the fly. A test sets up a CFixtureSkin, writes flat-coloured pictures or XML
 * into it, makes a manager of its own and then compares what comes back by pointer, by size and by
 * pixel. Equal pointers show that a result came from the manager's cache; deleting or adding a
 * file between two calls shows when the disk is read. The skin path and the localizer's texts are
 * shared by the whole process, so tests that change them directly put them back or clear them.
 */
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "SkinFixture.h"
#include "slv/SkinManager.h"
#include "zuvo/values/StringLocalizer.h"

using namespace slv;
using namespace skintest;

namespace {

// A manager of the test's own starts with empty caches, so what one test loaded cannot answer for
// a file another test left out.
zuvo::P<CSkinManager> NewSkin() {
    return zuvo::newObj<CSkinManager>();
}

// The colour a fixture file of this number is painted in.
wxColour ColourOf(int n) {
    // Stays within a byte and differs for each number in use: file 1 gives (17, 195, 43) and file
    // 12 gives (94, 140, 76). A picture taken from the wrong file therefore shows up as a wrong
    // colour.
    return wxColour(static_cast<unsigned char>(10 + 7 * n), static_cast<unsigned char>(200 - 5 * n),
                    static_cast<unsigned char>(40 + 3 * n));
}

// Gives the same "r,g,b" text that Pixel() yields, so an expected colour and a pixel read back
// compare as strings and a failure prints both readably.
std::string ColourText(wxColour const& c) {
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

// The item-type and target-type pictures, each file in a colour of its own.
char const* const TypeFiles[] = {"16x16_dvdcase.png",         "16x16_Booklet.png",  "16x16_SlimCase.png",
                                 "16x16_JewelCaseButton.png", "16x16_Disc.png",     "16x16_blue_ray_button.png",
                                 "dvdbutton.png",             "BookletButton.png",  "SlimCase.png",
                                 "JewelCaseButton.png",       "DiscButton.png",     "blue_ray_button.png"};

// Writes the files of TypeFiles into the skin, except the one named by leaveOut; null leaves none
// out.
void AddTypeFiles(CFixtureSkin& skin, char const* leaveOut = nullptr) {
    int n = 0;
    for (char const* file : TypeFiles) {
        // Counted before the skip, so a left-out file keeps its number and the files after it keep
        // their colours. Without "16x16_Disc.png" (5), "16x16_blue_ray_button.png" is still
        // painted in colour 6.
        ++n;
        if (leaveOut != nullptr && std::string(leaveOut) == file) continue;
        // rfind with start position 0 can only match at the very beginning, so this is a prefix
        // test: "16x16_Disc.png" becomes 16 pixels square, "DiscButton.png" 48.
        int const size = std::string(file).rfind("16x16_", 0) == 0 ? 16 : 48;
        wxColour c = ColourOf(n);
        skin.AddPng(file, size, size, c.Red(), c.Green(), c.Blue());
    }
}

// One pixel is enough for the flat pictures of the fixture; the middle stays clear of anything
// that happens at the edges.
std::string CentreColour(wxBitmap const& bitmap) {
    wxImage image = bitmap.ConvertToImage();
    return Pixel(image, image.GetWidth() / 2, image.GetHeight() / 2);
}

// ------------------------------------------------------------------ cache

TEST(AppSkin, IsOneInstanceForTheProcess) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    ASSERT_NE(nullptr, CSkinManager::Get());
    EXPECT_EQ(CSkinManager::Get(), CSkinManager::Get());
    // The owning pointer and the plain one must lead to the same object, or callers using
    // different accessors would fill separate caches.
    EXPECT_EQ(CSkinManager::getGlobalInstance().get(), CSkinManager::Get());
}

// The flag is part of the key for pictures asked for without a size: true and false give two
// bitmaps with equal content, each returned again on later calls.
TEST(AppSkin, APictureIsLoadedOnceAndKeptPerFlag) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    std::string path = skin.AddPng("24x24_Open.png", 24, 24, 200, 30, 40);
    zuvo::P<CSkinManager> manager = NewSkin();
    wxBitmap* first = manager->GetBitmap(BITMAP_24X24_OPEN, true);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, manager->GetBitmap(BITMAP_24X24_OPEN, true));
    wxBitmap* unflagged = manager->GetBitmap(BITMAP_24X24_OPEN, false);
    ASSERT_NE(nullptr, unflagged);
    EXPECT_NE(first, unflagged);
    EXPECT_EQ(unflagged, manager->GetBitmap(BITMAP_24X24_OPEN, false));
    EXPECT_EQ(CentreColour(*first), CentreColour(*unflagged));
    EXPECT_EQ(first->GetSize(), unflagged->GetSize());
    // Served from memory once loaded.
    unlink(path.c_str());
    EXPECT_EQ(first, manager->GetBitmap(BITMAP_24X24_OPEN, true));
    EXPECT_EQ("200,30,40", CentreColour(*first));
}

TEST(AppSkin, AMissingPictureIsNullUntilItsFileExists) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    EXPECT_EQ(nullptr, manager->GetBitmap("PopupTitle.png", true));
    // Asked twice on purpose: a failed load must not be remembered as an answer, or the file added
    // below would never be found. The sized lookup has to behave the same way.
    EXPECT_EQ(nullptr, manager->GetBitmap("PopupTitle.png", true));
    EXPECT_EQ(nullptr, manager->GetBitmap("PopupTitle.png", 10, 10, true));
    skin.AddPng("PopupTitle.png", 30, 8, 1, 2, 3);
    wxBitmap* arrived = manager->GetBitmap("PopupTitle.png", true);
    ASSERT_NE(nullptr, arrived);
    EXPECT_EQ(wxSize(30, 8), arrived->GetSize());
    EXPECT_NE(nullptr, manager->GetBitmap("PopupTitle.png", 10, 10, true));
    // A file that is no picture counts as none, and is asked for again.
    skin.AddText("title.png", "no picture here");
    EXPECT_EQ(nullptr, manager->GetBitmap("title.png", true));
    skin.AddPng("title.png", 5, 5, 9, 9, 9);
    EXPECT_NE(nullptr, manager->GetBitmap("title.png", true));
}

TEST(AppSkin, ASizedPictureIsExactlyThatSizeAndKeptApart) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    // Each pixel has a colour of its own, with red rising by column (at most 210) and green by row
    // (at most 200), so a shifted, flipped or smoothed copy cannot pass for the original.
    wxImage pattern(8, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x)
            pattern.SetRGB(x, y, static_cast<unsigned char>(30 * x), static_cast<unsigned char>(40 * y), 90);
    }
    std::string path = skin.AddImage("16x16_up.png", pattern);
    zuvo::P<CSkinManager> manager = NewSkin();

    struct SCase {
        int width;
        int height;
    };
    // Covers the file's own size, enlarging, a change of proportions (8x6 to 3x9) and the smallest
    // size there is. The result has the requested size exactly; the proportions of the file are
    // not kept.
    for (SCase c : {SCase{8, 6}, SCase{16, 16}, SCase{3, 9}, SCase{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        wxBitmap* sized = manager->GetBitmap(BITMAP_16X16_UP, c.width, c.height, true);
        ASSERT_NE(nullptr, sized);
        EXPECT_EQ(wxSize(c.width, c.height), sized->GetSize());
        // The flag is no part of the key.
        EXPECT_EQ(sized, manager->GetBitmap(BITMAP_16X16_UP, c.width, c.height, false));
    }
    // At the file's own size the picture is unchanged.
    wxImage own = manager->GetBitmap(BITMAP_16X16_UP, 8, 6)->ConvertToImage();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(pattern, x, y), Pixel(own, x, y)) << x << "," << y;
    }
    // A width of zero gives null although the file is present and readable.
    EXPECT_EQ(nullptr, manager->GetBitmap(BITMAP_16X16_UP, 0, 5));
    // The sized entries did not fill the plain one: with the file gone it is missing.
    unlink(path.c_str());
    EXPECT_EQ(nullptr, manager->GetBitmap(BITMAP_16X16_UP, true));
    // Still available after the file is gone, because this size was loaded above and is kept under
    // its own key.
    EXPECT_NE(manager->GetBitmap(BITMAP_16X16_UP, 8, 6), nullptr);
    // Nor does the plain one fill a size not asked for before.
    skin.AddImage("16x16_Down.png", pattern);
    // Loads the plain picture first, so the null below shows that a new size is made from the file
    // and not from the plain bitmap already in memory.
    ASSERT_NE(nullptr, manager->GetBitmap(BITMAP_16X16_DOWN, true));
    std::remove(skin.File("16x16_Down.png").c_str());
    EXPECT_EQ(nullptr, manager->GetBitmap(BITMAP_16X16_DOWN, 8, 6));
}

// ------------------------------------------------------------------ by type

TEST(AppSkin, PicturesByTypeFollowTheTables) {
    // The numbers are cast to the enum types so that the values just outside the tables, -1 and 7
    // for items and -1 and 6 for targets, can be asked for as well; they give null instead of a
    // neighbouring picture.
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    AddTypeFiles(skin);
    // A background is looked up as type name, comma, part name: the disc type with "back" leads to
    // this file, and "front" finds nothing because no such file is written.
    skin.AddPng("disc,back.png", 20, 20, 1, 1, 1);
    skin.AddPng("de-de.png", 16, 11, 2, 2, 2);
    zuvo::P<CSkinManager> m = NewSkin();

    // Wraps the lookup so that it runs only inside the loop, under the trace of its own row, and
    // so that lookups with different argument types fit in one table.
    typedef std::function<wxBitmap*()> Ask;
    struct SCase {
        char const* what;
        Ask ask;
        char const* file;  // null: no picture
    };
    // Item and target numbers do not run in parallel. Item types 3 and 4 share the jewel case
    // picture, followed by disc (5) and blue ray (6); for targets the jewel case is 3 alone, then
    // blue ray is 4 and disc 5. A value of one enum cannot stand in for the other.
    SCase const cases[] = {
        {"small item 0", [&] { return m->GetSmallBitmapForItemType(ItemType(0)); }, "16x16_dvdcase.png"},
        {"small item 1", [&] { return m->GetSmallBitmapForItemType(ItemType(1)); }, "16x16_Booklet.png"},
        {"small item 2", [&] { return m->GetSmallBitmapForItemType(ItemType(2)); }, "16x16_SlimCase.png"},
        {"small item 3", [&] { return m->GetSmallBitmapForItemType(ItemType(3)); }, "16x16_JewelCaseButton.png"},
        {"small item 4", [&] { return m->GetSmallBitmapForItemType(ItemType(4)); }, "16x16_JewelCaseButton.png"},
        {"small item 5", [&] { return m->GetSmallBitmapForItemType(ItemType(5)); }, "16x16_Disc.png"},
        {"small item 6", [&] { return m->GetSmallBitmapForItemType(ItemType(6)); }, "16x16_blue_ray_button.png"},
        {"small item 7", [&] { return m->GetSmallBitmapForItemType(ItemType(7)); }, nullptr},
        {"small item -1", [&] { return m->GetSmallBitmapForItemType(ItemType(-1)); }, nullptr},
        {"large item 0", [&] { return m->GetLargeBitmapForItemType(ItemType(0)); }, "dvdbutton.png"},
        {"large item 1", [&] { return m->GetLargeBitmapForItemType(ItemType(1)); }, "BookletButton.png"},
        {"large item 2", [&] { return m->GetLargeBitmapForItemType(ItemType(2)); }, "SlimCase.png"},
        {"large item 3", [&] { return m->GetLargeBitmapForItemType(ItemType(3)); }, "JewelCaseButton.png"},
        {"large item 4", [&] { return m->GetLargeBitmapForItemType(ItemType(4)); }, "JewelCaseButton.png"},
        {"large item 5", [&] { return m->GetLargeBitmapForItemType(ItemType(5)); }, "DiscButton.png"},
        {"large item 6", [&] { return m->GetLargeBitmapForItemType(ItemType(6)); }, "blue_ray_button.png"},
        {"large item 7", [&] { return m->GetLargeBitmapForItemType(ItemType(7)); }, nullptr},
        {"target 0", [&] { return m->GetSmallBitmapForTargetType(TargetType(0)); }, "16x16_dvdcase.png"},
        {"target 1", [&] { return m->GetSmallBitmapForTargetType(TargetType(1)); }, "16x16_Booklet.png"},
        {"target 2", [&] { return m->GetSmallBitmapForTargetType(TargetType(2)); }, "16x16_SlimCase.png"},
        {"target 3", [&] { return m->GetSmallBitmapForTargetType(TargetType(3)); }, "16x16_JewelCaseButton.png"},
        {"target 4", [&] { return m->GetSmallBitmapForTargetType(TargetType(4)); }, "16x16_blue_ray_button.png"},
        {"target 5", [&] { return m->GetSmallBitmapForTargetType(TargetType(5)); }, "16x16_Disc.png"},
        {"target 6", [&] { return m->GetSmallBitmapForTargetType(TargetType(6)); }, nullptr},
        {"target -1", [&] { return m->GetSmallBitmapForTargetType(TargetType(-1)); }, nullptr},
        {"disc back", [&] { return m->GetBackgroundBitmapForItemType(ItemTypeDisc, "back"); }, "disc,back.png"},
        {"disc front", [&] { return m->GetBackgroundBitmapForItemType(ItemTypeDisc, "front"); }, nullptr},
        {"flag", [&] { return m->GetSmallBitmapForLanguage("de-de"); }, "de-de.png"},
        {"flag missing", [&] { return m->GetSmallBitmapForLanguage("fr-fr"); }, nullptr},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        wxBitmap* got = c.ask();
        if (c.file == nullptr) {
            EXPECT_EQ(nullptr, got);
            continue;
        }
        ASSERT_NE(nullptr, got);
        // Pointer equality says more than equal pixels: the lookup by type must share the cache
        // entry of the plain lookup with the flag set, not hold a second copy.
        EXPECT_EQ(m->GetBitmap(c.file, true), got);
    }
    // The pictures are those of the files named.
    EXPECT_EQ(ColourText(ColourOf(4)), CentreColour(*m->GetSmallBitmapForItemType(ItemTypeJewelCaseBack)));
    EXPECT_EQ(ColourText(ColourOf(6)), CentreColour(*m->GetSmallBitmapForTargetType(TargetTypeBluRayCase)));
}

TEST(AppSkin, TheSmallItemImagesHoldOnePerItemType) {
    // The cast is needed because the element type of the braced list is deduced, and a bare
    // nullptr would not agree with the string literals. The two file names remove one picture from
    // within the list and the one at its very start.
    for (char const* missing : {static_cast<char const*>(nullptr), "16x16_Disc.png", "16x16_dvdcase.png"}) {
        SCOPED_TRACE(missing ? missing : "none missing");
        CFixtureSkin skin;
        ASSERT_TRUE(skin.ok());
        AddTypeFiles(skin, missing);
        zuvo::P<CSkinManager> manager = NewSkin();
        wxImageList* images = manager->GetSmallItemImages();
        ASSERT_NE(nullptr, images);
        EXPECT_EQ(images, manager->GetSmallItemImages());
        // The count stays 7 even with a picture missing. Callers use the item type as the image
        // index, so leaving out a missing picture would shift those behind it.
        ASSERT_EQ(7, images->GetImageCount());
        // File number of each item type's picture (see TypeFiles).
        int const fileOf[] = {1, 2, 3, 4, 4, 5, 6};
        for (int type = 0; type < 7; ++type) {
            SCOPED_TRACE(type);
            int w = 0, h = 0;
            ASSERT_TRUE(images->GetSize(type, w, h));
            EXPECT_EQ(16, w);
            EXPECT_EQ(16, h);
            wxImage image = images->GetBitmap(type).ConvertToImage();
            ASSERT_EQ(wxSize(16, 16), image.GetSize());
            // fileOf counts from 1 and the array from 0. For type 5, fileOf gives 5 and
            // TypeFiles[4] is "16x16_Disc.png", so only that place is expected to be blank when
            // the disc file is left out.
            bool const isMissing = missing != nullptr && std::string(missing) == TypeFiles[fileOf[type] - 1];
            if (isMissing) {
                // Transparent in its place.
                ASSERT_TRUE(image.HasAlpha() || image.HasMask());
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) ASSERT_TRUE(image.IsTransparent(x, y)) << x << "," << y;
                }
            } else {
                EXPECT_EQ(ColourText(ColourOf(fileOf[type])), Pixel(image, 8, 8));
            }
        }
    }
}

// ------------------------------------------------------------------ colours

TEST(AppSkin, ColoursHaveTheirDefaultsWithoutASkinFile) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    // Indexes 0 and 1 are the start and end of the editor gradient, 2 and 3 those of the view
    // gradient; 4 and 5 are greys that the skin files in these tests leave alone.
    wxColour const expected[] = {wxColour(218, 235, 253), wxColour(173, 206, 237), wxColour(218, 235, 253),
                                 wxColour(173, 206, 237), wxColour(161, 161, 161), wxColour(224, 224, 224)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], manager->GetColour(i)) << i;
        EXPECT_EQ(255, manager->GetColour(i).Alpha()) << i;
    }
    // An index outside 0 to 5 gives opaque black, a valid colour, so the caller gets something it
    // can draw with.
    for (int index : {-1, 6, 7, 1000}) {
        EXPECT_EQ(wxColour(0, 0, 0), manager->GetColour(index)) << index;
        EXPECT_EQ(255, manager->GetColour(index).Alpha()) << index;
    }
}

TEST(AppSkin, TheSkinFileSetsTheGradientColours) {
    wxColour const d0(218, 235, 253), d1(173, 206, 237);
    struct SCase {
        char const* what;
        char const* xml;
        wxColour expected[6];  // an invalid colour: set but no colour
    };
    // Element names match in any case and the root's name does not matter, but only direct
    // children of the root count. An attribute that is missing or unreadable replaces the default
    // with an invalid colour, whereas an absent element keeps it. A file that does not parse
    // changes nothing, even if a complete gradient element comes before the error.
    SCase const cases[] = {
        {"view only, any case", "<skin><VIEW-gradient start=\"#102030\" end=\"rgb(1,2,3)\"/></skin>",
         {d0, d1, wxColour(16, 32, 48), wxColour(1, 2, 3), wxColour(161, 161, 161), wxColour(224, 224, 224)}},
        {"editor only, a name and a clipped part",
         "<anything><editor-gradient start=\"red\" end=\"rgb(300,2,3)\"/></anything>",
         {wxColour(255, 0, 0), wxColour(255, 2, 3), d0, d1, wxColour(161, 161, 161), wxColour(224, 224, 224)}},
        {"the first of each, other content ignored",
         "<s>text<other start=\"#000000\"/><view-gradient start=\"#010101\" end=\"#020202\"/>"
         "<view-gradient start=\"#ffffff\" end=\"#ffffff\"/></s>",
         {d0, d1, wxColour(1, 1, 1), wxColour(2, 2, 2), wxColour(161, 161, 161), wxColour(224, 224, 224)}},
        {"a missing or broken attribute", "<s><view-gradient start=\"nonsense\"/></s>",
         {d0, d1, wxColour(), wxColour(), wxColour(161, 161, 161), wxColour(224, 224, 224)}},
        {"a nested element is no child", "<s><x><view-gradient start=\"#010101\" end=\"#020202\"/></x></s>",
         {d0, d1, d0, d1, wxColour(161, 161, 161), wxColour(224, 224, 224)}},
        {"not XML", "<s><view-gradient start=\"#010101\" end=\"#020202\">",
         {d0, d1, d0, d1, wxColour(161, 161, 161), wxColour(224, 224, 224)}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        CFixtureSkin skin;
        ASSERT_TRUE(skin.ok());
        // Written before the manager is made: the test never calls LoadSkinFile, so the manager
        // has to pick up skin.xml by itself.
        skin.AddText("skin.xml", c.xml);
        zuvo::P<CSkinManager> manager = NewSkin();
        for (int i = 0; i < 6; ++i) {
            wxColour got = manager->GetColour(i);
            // An invalid entry in the table demands an invalid result, so falling back to the
            // default colour would fail here.
            if (!c.expected[i].IsOk()) {
                EXPECT_FALSE(got.IsOk()) << i;
                continue;
            }
            EXPECT_EQ(c.expected[i], got) << i;
        }
        EXPECT_EQ(wxColour(0, 0, 0), manager->GetColour(6));
    }
}

TEST(AppSkin, LoadSkinFileReadsAnotherFileLater) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    // Read as hex pairs, "#0a0b0c" is (10, 11, 12). Only the editor gradient is given, so index 2
    // must still hold the view default afterwards.
    std::string path = skin.AddText("other.xml", "<s><editor-gradient start=\"#0a0b0c\" end=\"blue\"/></s>");
    manager->LoadSkinFile(wxFileName(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ(wxColour(10, 11, 12), manager->GetColour(0));
    EXPECT_EQ(wxColour(0, 0, 255), manager->GetColour(1));
    EXPECT_EQ(wxColour(218, 235, 253), manager->GetColour(2));
    // A file that is missing changes nothing.
    manager->LoadSkinFile(wxFileName(skin.Path(), "none.xml"));
    EXPECT_EQ(wxColour(10, 11, 12), manager->GetColour(0));
}

// ------------------------------------------------------------------ key caps and cursors

// The box of the dark pixels of a key cap's face, clear of its frame and
// rounded corners (or of any picture of that size).
graphicstest::SInkBox DarkBox(wxImage const& image) {
    graphicstest::SInkBox box;
    for (int y = 2; y < image.GetHeight() - 2; ++y) {
        for (int x = 2; x < image.GetWidth() - 2; ++x) {
            // Sums the three channels: black text gives 0 and counts, while the white face (765)
            // and the grey of the reference picture (600) do not. Lighter edge pixels of a letter
            // drop out in the same way.
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) >= 150) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The ASSERT below ends only this helper, not the test that called it, and it needs a function
// returning void.
void ExpectTransparentCorners(wxBitmap const& cap) {
    wxImage image = cap.ConvertToImage();
    ASSERT_TRUE(image.HasMask());
    int const w = image.GetWidth() - 1;
    int const h = image.GetHeight() - 1;
    EXPECT_TRUE(image.IsTransparent(0, 0));
    EXPECT_TRUE(image.IsTransparent(w, 0));
    EXPECT_TRUE(image.IsTransparent(0, h));
    EXPECT_TRUE(image.IsTransparent(w, h));
    // The frame between the corners is black, the face white.
    EXPECT_FALSE(image.IsTransparent(w / 2, 0));
    EXPECT_LT(image.GetRed(w / 2, 0) + image.GetGreen(w / 2, 0), 100);
    // h is already the last row, so h - 1 is the row just above the bottom frame. In a cap 18
    // pixels high, h is 17 and row 16 must be white.
    EXPECT_EQ("255,255,255", Pixel(image, w / 2, h - 1));
}

TEST(AppSkin, KeyCapsAreDrawnWithoutFiles) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    wxBitmap scratch(10, 10);
    // A memory DC needs a bitmap selected before it can measure text. The bitmap's own size plays
    // no part in the extents.
    wxMemoryDC measure(scratch);
    measure.SetFont(*wxNORMAL_FONT);
    struct SCase {
        wxString name;
        wxString label;
    };
    SCase const cases[] = {{BITMAP_KEY_ALT, "Alt"}, {BITMAP_KEY_CONTROL, "Ctrl"}, {BITMAP_KEY_SHIFT, "Shift"}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.label);
        wxBitmap* cap = manager->GetBitmap(c.name, true);
        ASSERT_NE(nullptr, cap);
        EXPECT_EQ(cap, manager->GetBitmap(c.name, true));
        // The key code and the text are deliberately the same for all three caps: with a cap's
        // name as third argument, that name alone decides what is returned.
        EXPECT_EQ(cap, manager->GetBitmapForKey(WXK_SHIFT, "anything", c.name));
        wxSize extent = measure.GetTextExtent(c.label);
        // The cap is the text's extent plus 4 pixels each way, so the expected size follows the
        // font of the machine instead of being a fixed number.
        EXPECT_EQ(extent.x + 4, cap->GetWidth());
        EXPECT_EQ(extent.y + 4, cap->GetHeight());
        ExpectTransparentCorners(*cap);
    }
    EXPECT_EQ(nullptr, manager->GetBitmap("KEY_ESC", true));
}

TEST(AppSkin, KeyCapLabelsComeFromTheLocalizer) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<zuvo::IStringLocalizer> texts = zuvo::IStringLocalizer::getGlobalInstance();
    zuvo::P<CSkinManager> plain = NewSkin();
    texts->setLocalString(zuvo::String("slv.Keyname.Shift"), zuvo::String("Umschalttaste"));
    // Made while the translation is set, but asked for its caps only after the texts are cleared.
    // The wide Shift cap below therefore shows that a manager settles its labels when it is
    // created, not when a cap is first drawn.
    zuvo::P<CSkinManager> translated = NewSkin();
    texts->clear();
    wxBitmap scratch(10, 10);
    wxMemoryDC measure(scratch);
    measure.SetFont(*wxNORMAL_FONT);
    EXPECT_EQ(measure.GetTextExtent("Umschalttaste").x + 4, translated->GetBitmap(BITMAP_KEY_SHIFT)->GetWidth());
    EXPECT_GT(translated->GetBitmap(BITMAP_KEY_SHIFT)->GetWidth(), plain->GetBitmap(BITMAP_KEY_SHIFT)->GetWidth());
    // Only the Shift label was translated, so the Alt caps of both managers must agree in size.
    EXPECT_EQ(plain->GetBitmap(BITMAP_KEY_ALT)->GetSize(), translated->GetBitmap(BITMAP_KEY_ALT)->GetSize());
}

TEST(AppSkin, AKeyCapLabelSitsOnePixelIn) {
    wxString const label = "Alt";
    // The returned bitmap belongs to the caller, hence the unique_ptr. A label area of 30x14 grows
    // by the same 4 pixels to 34x18.
    std::unique_ptr<wxBitmap> cap(graphics::CSkinCache::DrawKeyCap(label, 30, 14));
    ASSERT_TRUE(cap && cap->IsOk());
    EXPECT_EQ(wxSize(34, 18), cap->GetSize());
    ExpectTransparentCorners(*cap);
    // The black label over its light halo, drawn from (1, 1): one pixel
    // further in, as the halo surrounds it.
    wxBitmap reference(34, 18, 24);
    {
        wxMemoryDC dc(reference);
        // Drawn as the key cap draws, without smoothing.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
        // Light enough for DarkBox to pass over, so the box of the reference holds the label's ink
        // and nothing else.
        dc.SetBackground(wxBrush(wxColour(200, 200, 200)));
        dc.Clear();
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(label, 2, 2);
        // Releases the bitmap from the DC, so that the finished drawing can be converted below.
        dc.SelectObject(wxNullBitmap);
    }
    graphicstest::SInkBox expected = DarkBox(reference.ConvertToImage());
    graphicstest::SInkBox got = DarkBox(cap->ConvertToImage());
    // Without this check, a font that draws nothing dark would leave two empty boxes, and the
    // comparisons would pass without testing anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.left, got.left);
    EXPECT_EQ(expected.top, got.top);
    EXPECT_EQ(expected.right, got.right);
    EXPECT_EQ(expected.bottom, got.bottom);
}

TEST(AppSkin, StockCursorsAreMadeOnce) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    wxCursor* hand = manager->GetStockCursor(wxCURSOR_HAND);
    ASSERT_NE(nullptr, hand);
    EXPECT_TRUE(hand->IsOk());
    EXPECT_EQ(hand, manager->GetStockCursor(wxCURSOR_HAND));
    wxCursor* cross = manager->GetStockCursor(wxCURSOR_CROSS);
    ASSERT_NE(nullptr, cross);
    EXPECT_NE(hand, cross);
    // Valid numbers run from 1 to wxCURSOR_MAX - 1. Both ends are checked from either side, as
    // zero, negative numbers and the maximum itself must give null.
    EXPECT_EQ(nullptr, manager->GetStockCursor(0));
    EXPECT_EQ(nullptr, manager->GetStockCursor(-1));
    EXPECT_EQ(nullptr, manager->GetStockCursor(wxCURSOR_MAX));
    EXPECT_NE(nullptr, manager->GetStockCursor(wxCURSOR_MAX - 1));
    EXPECT_NE(nullptr, manager->GetStockCursor(1));
}

// ------------------------------------------------------------------ icon and the rest

TEST(AppSkin, TheIconIsLoadedOnce) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    wxImage picture(32, 32);
    picture.SetRGB(wxRect(0, 0, 32, 32), 10, 120, 200);
    skin.AddImage("main.ico", picture, wxBITMAP_TYPE_ICO);
    zuvo::P<CSkinManager> manager = NewSkin();
    wxIcon* icon = manager->GetIcon();
    ASSERT_NE(nullptr, icon);
    ASSERT_TRUE(icon->IsOk());
    EXPECT_EQ(32, icon->GetWidth());
    EXPECT_EQ(icon, manager->GetIcon());

    // Without the file the icon is there but empty, and stays so.
    CFixtureSkin empty;
    ASSERT_TRUE(empty.ok());
    zuvo::P<CSkinManager> without = NewSkin();
    wxIcon* none = without->GetIcon();
    ASSERT_NE(nullptr, none);
    EXPECT_FALSE(none->IsOk());
    // The file arrives too late. Unlike a missing picture, which is looked for again, a failed
    // icon load is remembered: the same empty icon comes back.
    empty.AddImage("main.ico", picture, wxBITMAP_TYPE_ICO);
    EXPECT_EQ(none, without->GetIcon());
    EXPECT_FALSE(without->GetIcon()->IsOk());
}

TEST(AppSkin, EffectTextAndMenuImages) {
    CFixtureSkin skin;
    ASSERT_TRUE(skin.ok());
    zuvo::P<CSkinManager> manager = NewSkin();
    // The text is built from the name alone; no such file was written to this skin, and an empty
    // name simply gives empty brackets.
    EXPECT_EQ("img[16x16_Readonly.png]", manager->GetBitmapEffectText(BITMAP_16X16_READONLY));
    EXPECT_EQ("img[]", manager->GetBitmapEffectText(wxEmptyString));
    // A null first argument must be accepted. The picture named here does not exist either, as the
    // next line confirms.
    manager->SetMenuImages(nullptr, BITMAP_16X16_OPEN);
    EXPECT_EQ(nullptr, manager->GetBitmap(BITMAP_16X16_OPEN));
}

TEST(AppSkin, WithoutASkinFolderNothingIsRead) {
    // The skin path is global, so it is saved here and restored at the end for the tests that run
    // afterwards.
    wxFileName previous = GetAppSkinPath();
    SetAppSkinPath(wxFileName());
    // A picture in the working folder is not the skin's.
    wxImage picture(4, 4);
    // With an empty skin path, a bare file name could resolve against the working folder. A real
    // picture placed there makes such a lookup visible, since it would return a bitmap instead of
    // null.
    wxString const probe = wxFileName::GetCwd() + "/slv-skin-probe.png";
    ASSERT_TRUE(picture.SaveFile(probe, wxBITMAP_TYPE_PNG));
    zuvo::P<CSkinManager> manager = NewSkin();
    EXPECT_EQ(nullptr, manager->GetBitmap("slv-skin-probe.png", true));
    wxRemoveFile(probe);
    EXPECT_FALSE(manager->GetIcon()->IsOk());
    // Even with no folder at all the list has its 7 places, so an item type remains a valid index
    // into it.
    EXPECT_EQ(7, manager->GetSmallItemImages()->GetImageCount());
    SetAppSkinPath(previous);
}

} // namespace
