// A frame shaped by the region of a mask, as the X server shows it: a
// screenshot of the root window taken with xwd.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/region.h>

#include "zuvo/gui/imaging/WindowShapeMask.h"
#include "zuvo/gui/wx/RegionCreator.h"

#include "system_support.h"

using namespace systest;

namespace {

// An L of 200 x 160: the left arm 60 wide over the whole height, the bottom
// arm 60 high over the whole width; the top-right corner is cut.
P<CWindowShapeMask> lMask() {
    std::vector<unsigned char> data(200 * 160, 0);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (x < 60 || y >= 100) data[static_cast<size_t>(y * 200 + x)] = 1;
        }
    }
    return newObj<CWindowShapeMask>(CSize(200, 160), data.data());
}

// A screenshot of the root window taken with xwd, as 0xRRGGBB by position.
struct SScreenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    // Black outside the picture.
    unsigned at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<size_t>(y * width + x)];
    }
};

unsigned readBE(std::vector<unsigned char> const& data, size_t offset) {
    return (unsigned(data[offset]) << 24) | (unsigned(data[offset + 1]) << 16) | (unsigned(data[offset + 2]) << 8) |
           unsigned(data[offset + 3]);
}

std::vector<unsigned char> readFile(std::string const& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// xwd writes the root window; ImageMagick turns it into plain RGB bytes, so
// the visual's pixel layout and colour map need no reading here.
bool takeScreenshot(SScreenshot& shot) {
    std::string const base = testing::TempDir() + "root-" + std::to_string(getpid());
    std::string const xwd = base + ".xwd";
    std::string const rgb = base + ".rgb";
    bool const taken = runProgram({"xwd", "-root", "-silent", "-out", xwd}) == 0 &&
                       runProgram({"convert", "xwd:" + xwd, "-depth", "8", "rgb:" + rgb}) == 0;
    std::vector<unsigned char> const header = taken ? readFile(xwd) : std::vector<unsigned char>();
    std::vector<unsigned char> const pixels = taken ? readFile(rgb) : std::vector<unsigned char>();
    std::remove(xwd.c_str());
    std::remove(rgb.c_str());
    if (header.size() < 24) return false;
    int const width = static_cast<int>(readBE(header, 16));
    int const height = static_cast<int>(readBE(header, 20));
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 3) return false;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        shot.pixels[i] = (unsigned(pixels[i * 3]) << 16) | (unsigned(pixels[i * 3 + 1]) << 8) | pixels[i * 3 + 2];
    }
    return true;
}

} // namespace

TEST(RegionOnScreen, AShapedFrameShowsRedInBothArmsAndNotAtTheCorner) {
    if (!hasProgram("xwd") || !hasProgram("convert")) GTEST_SKIP() << "xwd or convert is missing";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "shaped", wxPoint(100, 100), wxSize(200, 160),
                                 wxFRAME_SHAPED | wxBORDER_NONE);
    frame->SetBackgroundColour(*wxRED);
    wxPanel* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 160));
    panel->SetBackgroundColour(*wxRED);
    std::unique_ptr<wxRegion> region(CRegionCreator::createRegionFromMask(*lMask()));
    ASSERT_TRUE(region);
    EXPECT_EQ(wxInRegion, region->Contains(30, 10));
    EXPECT_EQ(wxInRegion, region->Contains(190, 150));
    EXPECT_EQ(wxOutRegion, region->Contains(150, 30));
    // wxGTK hands a frame's shape to the X server when the frame is mapped.
    EXPECT_TRUE(frame->SetShape(*region));
    frame->Show();
    // Framed where the window manager put it: the place holds. Asked of the
    // server alone: wxWidgets may keep the place it saw while openbox framed
    // the frame.
    ASSERT_TRUE(runLoopUntil([&] { return !wxtest::outerScreenRect(frame).IsEmpty(); }, 30000));
    wxPoint const origin = wxtest::outerScreenRect(frame).GetPosition();
    SScreenshot shot;
    bool shaped = false;
    // The server maps, shapes and paints the frame a little later; the loop
    // runs freely between two screenshots.
    int taken = 0;
    for (int attempt = 0; attempt < 40 && !shaped; ++attempt) {
        runLoopUntil([] { return false; }, 100);
        if (!takeScreenshot(shot)) continue;
        ++taken;
        shaped = shot.at(origin.x + 10, origin.y + 10) == 0xFF0000 &&
                 shot.at(origin.x + 150, origin.y + 130) == 0xFF0000 &&
                 shot.at(origin.x + 150, origin.y + 30) != 0xFF0000;
    }
    ASSERT_TRUE(shaped) << taken << " screenshots; " << std::hex << shot.at(origin.x + 10, origin.y + 10) << " "
                        << shot.at(origin.x + 150, origin.y + 130) << " " << shot.at(origin.x + 150, origin.y + 30);
    EXPECT_EQ(0xFF0000u, shot.at(origin.x + 30, origin.y + 50));
    EXPECT_EQ(0xFF0000u, shot.at(origin.x + 190, origin.y + 150));
    EXPECT_NE(0xFF0000u, shot.at(origin.x + 190, origin.y + 5));
    EXPECT_NE(0xFF0000u, shot.at(origin.x + 61, origin.y + 98));
    frame->Destroy();
}
