// A field skin read from a package folder, drawn by a layer manager in a real
// window: its text layer's red stays inside the layer's content rectangle.
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/panel.h>

#include "support/temp_folder.h"
#include "zuvo/containers/ConstArray.h"
#include "zuvo/services/System.h"
#include "zuvo/core/WEnum.h"
#include "zuvo/gui/skin/FieldSkin.h"
#include "zuvo/gui/skin/LayerManager.h"
#include "zuvo/gui/skin/SkinPackage.h"
#include "zuvo/gui/skin/SkinPackageInfo.h"
#include "zuvo/gui/skin/SkinSet.h"
#include "zuvo/gui/skin/TextSource.h"
#include "zuvo/gui/wx/DCDraw.h"

#include "skin_panel.h"
#include "wx_support.h"

namespace wxtest {
namespace {

using zuvo::gui::skin::CLayerManager;
using zuvo::gui::skin::CSkinPackageInfo;
using zuvo::gui::skin::IFieldSkin;
using zuvo::gui::skin::ILayer;
using zuvo::gui::skin::ISkin;
using zuvo::gui::skin::ISkinPackage;
using zuvo::gui::skin::ISkinSet;
using zuvo::gui::skin::ITextSource;

int const Margin = 20;

class CFixedText : public CObject, public virtual ITextSource {
public:
    String getText(String const&, String const&, P<ITextStyles>*) const override { return String("MMMMMMMMMM"); }
};

// "" when the panel is white outside the content rectangle and shows pure
// red inside it; what is wrong otherwise.
std::string redOnlyInside(wxPanel* panel) {
    std::string const pixels = grabPanel(panel);
    if (pixels.empty()) return "no screen grab";
    int redInside = 0;
    for (int y = 0; y < PanelHeight; ++y) {
        for (int x = 0; x < PanelWidth; ++x) {
            unsigned char const* p = reinterpret_cast<unsigned char const*>(pixels.data()) + 3 * (y * PanelWidth + x);
            bool const inside = x >= Margin && x < PanelWidth - Margin && y >= Margin && y < PanelHeight - Margin;
            if (inside) {
                redInside += p[0] == 0xFF && p[1] == 0 && p[2] == 0 ? 1 : 0;
            } else if (p[0] != 0xFF || p[1] != 0xFF || p[2] != 0xFF) {
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) + "," +
                       std::to_string(p[1]) + "," + std::to_string(p[2]);
            }
        }
    }
    return redInside > 0 ? "" : "no red inside";
}

// Writes the package into the folder.
void writePackage(std::string const& folder) {
    std::ofstream out(folder + "/skin.xml", std::ios::binary | std::ios::trunc);
    out << "<skinpackage>\n<skininfo name='Red'/>\n<skinset id='main'>\n<fieldskin id='field'>\n"
           "<textlayer>\n<font name='DejaVu Sans' size='40' bold='true' antialias='false' color='#FF0000'/>\n"
           "<contentmargins left='20' top='20' right='20' bottom='20'/>\n</textlayer>\n"
           "</fieldskin>\n</skinset>\n</skinpackage>\n";
}

}  // namespace

TEST(SkinPackageOnScreen, TextLayerStaysInItsContentRectangle) {
    testsupport::CTempFolder const scratch("zuvo-skinwin");
    std::string const folder = scratch.path();
    ASSERT_FALSE(folder.empty());
    writePackage(folder);
    P<CSkinPackageInfo> info = newObj<CSkinPackageInfo>();
    info->init(*zuvo::ISystem::getGlobalInstance()->nativePathToURI(String((folder + "/").c_str())));
    P<ISkinPackage> package = info->loadPackage();
    P<ISkinSet> set = package->getSkinSet(String("main"));
    ASSERT_TRUE(set);
    IFieldSkin* field = dynamic_cast<IFieldSkin*>(P<ISkin>(set->getSkin(String("field"))).get());
    ASSERT_TRUE(field);

    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(10, 10), wxSize(PanelWidth, PanelHeight));
    P<CLayerManager> manager = newObj<CLayerManager>(PFrail<IWindow>(nullptr, false), newObj<CFixedText>());
    P<CConstArray> layers = newObj<CConstArray>();
    {
        P<IConstEnum> walk = field->getLayerEnum();
        while (walk->hasMore()) {
            PC<IBase> next = walk->nextConst();
            ILayer const* layer = dynamic_cast<ILayer const*>(next.get());
            ASSERT_TRUE(layer);
            manager->addLayer(layer);
            layers->add(layer);
        }
    }
    ASSERT_EQ(1, layers->getElementCount());
    manager->setLayerSize(CSize(PanelWidth, PanelHeight));
    EXPECT_TRUE(manager->setActiveLayerSet(WConstEnum<ILayer>(layers->getConstElementEnum())));
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(panel);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        zuvo::gui::wx::CDCDraw draw(&dc, false);
        manager->draw(draw);
    });
    ASSERT_TRUE(s.frame->showOnScreen());

    std::string last;
    panel->Refresh();
    EXPECT_TRUE(waitUntil([&] { return (last = redOnlyInside(panel)).empty(); })) << last;
    panel->Destroy();
}

}  // namespace wxtest
