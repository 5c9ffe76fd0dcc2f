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

unsigned readBE16(std::vector<unsigned char> const& data, size_t offset) {
    return (unsigned(data[offset]) << 8) | unsigned(data[offset + 1]);
}

// xwd writes the root window: a header of big-endian fields, the window's
// name, its colour map (entries of 12 bytes: the pixel, then red, green and
// blue of 16 bits each), then the image, rows of bytesPerLine in the image's
// byte order. Where windows of several visuals show, it writes a DirectColor
// image whose channels index the colour map. Read here rather than by an
// installed converter, whose reading of the format is its version's.
bool takeScreenshot(SScreenshot& shot) {
    std::string const xwd = testing::TempDir() + "root-" + std::to_string(getpid()) + ".xwd";
    bool const taken = runProgram({"xwd", "-root", "-silent", "-out", xwd}) == 0;
    std::vector<unsigned char> const file = taken ? readFile(xwd) : std::vector<unsigned char>();
    std::remove(xwd.c_str());
    if (file.size() < 100) return false;
    size_t const headerSize = readBE(file, 0);
    int const width = static_cast<int>(readBE(file, 16));
    int const height = static_cast<int>(readBE(file, 20));
    bool const mostFirst = readBE(file, 28) == 1;
    unsigned const bitsPerPixel = readBE(file, 44);
    size_t const bytesPerLine = readBE(file, 48);
    unsigned const visual = readBE(file, 52);
    unsigned const trueColour = 4, directColour = 5;
    size_t const colours = readBE(file, 76);
    if ((visual != trueColour && visual != directColour) || bitsPerPixel == 0 || bitsPerPixel > 32 ||
        bitsPerPixel % 8 != 0)
        return false;
    if (width <= 0 || height <= 0 || headerSize < 100 || colours > file.size()) return false;
    size_t const bytes = bitsPerPixel / 8;
    size_t const start = headerSize + colours * 12;
    if (bytesPerLine < size_t(width) * bytes || file.size() < start + bytesPerLine * size_t(height)) return false;
    // Red, green and blue: where each lies in a pixel's value, its largest
    // value and, of a DirectColor image, where its colour map entry holds it.
    struct SChannel {
        unsigned mask;
        size_t inEntry;
        int shift;
        unsigned long long max;
    } channels[3] = {{readBE(file, 56), 4, 0, 0}, {readBE(file, 60), 6, 0, 0}, {readBE(file, 64), 8, 0, 0}};
    for (SChannel& c : channels) {
        if (c.mask == 0) return false;
        while (((c.mask >> c.shift) & 1) == 0) ++c.shift;
        c.max = c.mask >> c.shift;
        if (visual == directColour && c.max >= colours) return false;
    }
    shot.width = width;
    shot.height = height;
    shot.pixels.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char const* at = &file[start + bytesPerLine * size_t(y) + bytes * size_t(x)];
            unsigned value = 0;
            for (size_t i = 0; i < bytes; ++i)
                value |= unsigned(at[mostFirst ? i : bytes - 1 - i]) << (8 * (bytes - 1 - i));
            unsigned rgb = 0;
            for (SChannel const& c : channels) {
                unsigned const index = (value & c.mask) >> c.shift;
                unsigned const part = visual == directColour ? readBE16(file, headerSize + 12 * index + c.inEntry) >> 8
                                                             : unsigned(index * 255ull / c.max);
                rgb = (rgb << 8) | part;
            }
            shot.pixels[size_t(y) * size_t(width) + size_t(x)] = rgb;
        }
    }
    return true;
}

} // namespace

TEST(RegionOnScreen, AShapedFrameShowsRedInBothArmsAndNotAtTheCorner) {
    if (!hasProgram("xwd")) GTEST_SKIP() << "xwd is missing";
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
