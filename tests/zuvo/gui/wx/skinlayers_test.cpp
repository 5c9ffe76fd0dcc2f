// A skin layer manager painting a real window: two colour layers, the upper
// one inside its content margins, read back from the screen.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/panel.h>

#include "zuvo/containers/ConstArray.h"
#include "zuvo/core/WEnum.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/wx/DCDraw.h"

#include "zuvo/gui/skin/ColorLayer.h"

#include "wx_support.h"

namespace wxtest {
namespace {

using skintest::CColorLayer;
using zuvo::gui::skin::CDynamicMargins;
using zuvo::gui::skin::CLayerManager;
using zuvo::gui::skin::ILayer;

int const Width = 120;
int const Height = 60;

WConstEnum<ILayer> layerSet(std::initializer_list<ILayer const*> layers) {
    P<CConstArray> array = newObj<CConstArray>();
    for (ILayer const* layer : layers) array->add(layer);
    return WConstEnum<ILayer>(array->getConstElementEnum());
}

// The panel's pixels as the X server holds them, read by ImageMagick's
// import (three bytes a pixel); empty when that fails.
std::string grabPanel(wxPanel* panel) {
    wxPoint const origin = panel->ClientToScreen(wxPoint(0, 0));
    std::string const command = "import -silent -window root -crop " + std::to_string(Width) + "x" +
                                std::to_string(Height) + "+" + std::to_string(origin.x) + "+" + std::to_string(origin.y) +
                                " -depth 8 rgb:- 2>/dev/null";
    std::string bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
        pclose(pipe);
    }
    return bytes.size() == static_cast<size_t>(Width * Height * 3) ? bytes : std::string();
}

// Where the panel's pixels differ from the expectation; "" when none does.
std::string mismatch(wxPanel* panel, std::function<wxColour(int, int)> const& expected) {
    std::string const pixels = grabPanel(panel);
    if (pixels.empty()) return "no screen grab";
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            wxColour const want = expected(x, y);
            unsigned char const* p = reinterpret_cast<unsigned char const*>(pixels.data()) + 3 * (y * Width + x);
            if (p[0] != want.Red() || p[1] != want.Green() || p[2] != want.Blue()) {
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) + "," +
                       std::to_string(p[1]) + "," + std::to_string(p[2]);
            }
        }
    }
    return "";
}

} // namespace

TEST(SkinLayersOnScreen, UpperLayerInsideItsContentRectangle) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(10, 10), wxSize(Width, Height));
    P<CColorLayer> lower = newObj<CColorLayer>("lower", 0, CColor(0x20, 0x40, 0xC0), nullptr);
    P<CColorLayer> upper = newObj<CColorLayer>("upper", 1, CColor(0xE0, 0xA0, 0x10), nullptr);
    upper->setContentMargins(CDynamicMargins(10, 5, 10, 5));
    P<CLayerManager> manager = newObj<CLayerManager>(PFrail<IWindow>(nullptr, false), nil);
    manager->addLayer(upper);
    manager->addLayer(lower);
    manager->setLayerSize(CSize(Width, Height));
    EXPECT_TRUE(manager->setActiveLayerSet(layerSet({lower.get(), upper.get()})));
    // The painter of the window: the manager draws on the paint device context.
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(panel);
        zuvo::gui::wx::CDCDraw draw(&dc, false);
        manager->draw(draw);
    });
    ASSERT_TRUE(s.frame->showOnScreen());

    wxColour const lowerColour(0x20, 0x40, 0xC0);
    wxColour const upperColour(0xE0, 0xA0, 0x10);
    auto both = [&](int x, int y) {
        return x >= 10 && x < Width - 10 && y >= 5 && y < Height - 5 ? upperColour : lowerColour;
    };
    std::string last;
    panel->Refresh();
    EXPECT_TRUE(waitUntil([&] { return (last = mismatch(panel, both)).empty(); })) << last;

    EXPECT_TRUE(manager->setActiveLayerSet(layerSet({lower.get()})));
    EXPECT_EQ(0, upper->statesAlive);
    panel->Refresh();
    EXPECT_TRUE(waitUntil([&] { return (last = mismatch(panel, [&](int, int) { return lowerColour; })).empty(); }))
        << last;
    panel->Destroy();
}

} // namespace wxtest
