// A skin layer manager painting a real window: two colour layers, the upper
// one inside its content margins, read back from the screen.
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

#include "skin_panel.h"
#include "wx_support.h"

namespace wxtest {
namespace {

using skintest::CColorLayer;
using zuvo::gui::skin::CDynamicMargins;
using zuvo::gui::skin::CLayerManager;
using zuvo::gui::skin::ILayer;

WConstEnum<ILayer> layerSet(std::initializer_list<ILayer const*> layers) {
    P<CConstArray> array = newObj<CConstArray>();
    for (ILayer const* layer : layers) array->add(layer);
    return WConstEnum<ILayer>(array->getConstElementEnum());
}

// Where the panel's pixels differ from the expectation; "" when none does.
std::string mismatch(wxPanel* panel, std::function<wxColour(int, int)> const& expected) {
    std::string const pixels = grabPanel(panel);
    if (pixels.empty()) return "no screen grab";
    for (int y = 0; y < PanelHeight; ++y) {
        for (int x = 0; x < PanelWidth; ++x) {
            wxColour const want = expected(x, y);
            unsigned char const* p = reinterpret_cast<unsigned char const*>(pixels.data()) + 3 * (y * PanelWidth + x);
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
    wxPanel* panel = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(10, 10), wxSize(PanelWidth, PanelHeight));
    P<CColorLayer> lower = newObj<CColorLayer>("lower", 0, CColor(0x20, 0x40, 0xC0), nullptr);
    P<CColorLayer> upper = newObj<CColorLayer>("upper", 1, CColor(0xE0, 0xA0, 0x10), nullptr);
    upper->setContentMargins(CDynamicMargins(10, 5, 10, 5));
    P<CLayerManager> manager = newObj<CLayerManager>(PFrail<IWindow>(nullptr, false), nil);
    manager->addLayer(upper);
    manager->addLayer(lower);
    manager->setLayerSize(CSize(PanelWidth, PanelHeight));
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
        return x >= 10 && x < PanelWidth - 10 && y >= 5 && y < PanelHeight - 5 ? upperColour : lowerColour;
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
