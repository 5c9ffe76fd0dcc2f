// Small stand-ins of the skin tests: skins that count their lives, button and
// active field skins without layers, and a layer that draws nothing.
#ifndef TESTS_ZUVO_GUI_SKIN_SKINFAKES_H
#define TESTS_ZUVO_GUI_SKIN_SKINFAKES_H

#include <string>
#include <vector>

#include "zuvo/core/Enum.h"
#include "zuvo/gui/skin/Layer.h"
#include "zuvo/gui/skin/Skin.h"

namespace skintest {

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::skin;

// A skin of a fixed id; counts the instances alive in *alive.
class CCountedSkin : public CObject, public virtual IButtonSkin, public virtual IActiveFieldSkin {
public:
    CCountedSkin(String const& id, int* alive) : m_id(id), m_alive(alive) {
        if (m_alive) ++*m_alive;
    }
    ~CCountedSkin() override {
        if (m_alive) --*m_alive;
    }
    String getID() const override { return m_id; }
    PT<IConstEnum> getStateLayerEnum(int) const override { return newObj<CEmptyEnum>(); }
    PT<IConstEnum> getTransitionLayerEnum(int, int) const override { return newObj<CEmptyEnum>(); }

private:
    String m_id;
    int* m_alive;
};

// A layer with a name and no drawing.
class CNamedLayer : public CLayer {
public:
    CNamedLayer(std::string name, int number = 0) : CLayer(number), name(std::move(name)) {}
    CLayoutSize calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize>) const override {
        return CLayoutSize();
    }
    PT<ILayerState> createState(IWindow* window, ITextSource const* source, CSize const& size) const override {
        return newObj<CLayerState>(this, window, source, size);
    }
    std::string name;
};

// The names of the layers of an enumeration, joined by ",".
inline std::string names(PT<IConstEnum> const& layers) {
    P<IConstEnum> walk = layers;
    std::string out;
    while (walk->hasMore()) {
        PC<IBase> next = walk->nextConst();
        CNamedLayer const* layer = dynamic_cast<CNamedLayer const*>(next.get());
        if (!out.empty()) out += ",";
        out += layer ? layer->name : std::string("?");
    }
    return out;
}

} // namespace skintest

#endif
