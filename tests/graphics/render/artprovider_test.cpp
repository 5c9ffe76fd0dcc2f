/*
 * Checks how an art provider finds bitmaps by file name. The fixture writes a good PNG and a file
 * of plain text into a scratch folder, and each test points a new provider at that folder before
 * asking for bitmaps. They come back as raw pointers, which the tests own and delete.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/render/ArtProvider.h"

using namespace graphics;

namespace {

class ArtProvider : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok());
        wxImage image(4, 3);
        image.SetRGB(0, 0, 10, 20, 30);
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(m_folder.file("16x16_bold.png").c_str()), wxBITMAP_TYPE_PNG));
        // The temporary stream closes the file at the end of the statement, so the text is on disk
        // before a provider reads it.
        std::ofstream(m_folder.file("broken.png")) << "this is no image";
        // No file is written under this name; cutting off its last two characters, the separator
        // and the x, leaves the folder's path.
        std::string any = m_folder.file("x");
        m_path = any.substr(0, any.size() - 2);
    }

    graphicstest::CScratchFolder m_folder;
    // The folder without a trailing separator.
    std::string m_path;
};

TEST_F(ArtProvider, FindsTheSameFileWithOrWithoutATrailingSeparator) {
    zuvo::P<CArtProvider> provider = zuvo::newObj<CArtProvider>();
    EXPECT_TRUE(provider->GetSkinPath().GetFullPath().empty());
    for (std::string folder : {m_path, m_path + "/"}) {
        // Without a trailing separator wxFileName takes the last part of the path as a file name,
        // so the provider must still treat that part as a folder.
        provider->SetSkinPath(wxFileName(wxString::FromUTF8(folder.c_str())));
        EXPECT_EQ(wxString::FromUTF8(folder.c_str()), provider->GetSkinPath().GetFullPath());
        std::unique_ptr<wxBitmap> bitmap(provider->GetBitmap("16x16_bold.png", true));
        ASSERT_NE(nullptr, bitmap) << folder;
        ASSERT_TRUE(bitmap->IsOk());
        EXPECT_EQ(4, bitmap->GetWidth());
        EXPECT_EQ(3, bitmap->GetHeight());
        EXPECT_EQ(10, bitmap->ConvertToImage().GetRed(0, 0));
        // A folder inside the name does not count.
        std::unique_ptr<wxBitmap> named(provider->GetBitmap("elsewhere/16x16_bold.png", false));
        EXPECT_NE(nullptr, named) << folder;
    }
}

TEST_F(ArtProvider, MissingFilesGiveNullAndBrokenOnesAnInvalidBitmap) {
    zuvo::P<IArtProvider> provider = zuvo::newObj<CArtProvider>();
    provider->SetSkinPath(wxFileName::DirName(wxString::FromUTF8(m_path.c_str())));
    EXPECT_EQ(nullptr, provider->GetBitmap("missing.png", true));
    EXPECT_EQ(nullptr, provider->GetBitmap("", true));
    std::unique_ptr<wxBitmap> broken(provider->GetBitmap("broken.png", true));
    ASSERT_NE(nullptr, broken);
    EXPECT_FALSE(broken->IsOk());
}

TEST_F(ArtProvider, EveryCallGivesANewBitmap) {
    zuvo::P<CArtProvider> provider = zuvo::newObj<CArtProvider>();
    provider->SetSkinPath(wxFileName::DirName(wxString::FromUTF8(m_path.c_str())));
    std::unique_ptr<wxBitmap> first(provider->GetBitmap("16x16_bold.png", true));
    std::unique_ptr<wxBitmap> second(provider->GetBitmap("16x16_bold.png", true));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Both bitmaps are still held here, so separate ones cannot share an address, and a shared one
    // would be deleted twice.
    EXPECT_NE(first.get(), second.get());
}

} // namespace
