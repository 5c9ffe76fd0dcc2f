// Skins of named layers for the widget cores: every state and every change of
// state has a layer of its own, so a test can read which states and
// transitions a layer manager shows, and each layer notes when it is drawn.
#ifndef TESTS_ZUVO_GUI_SKIN_STATESKINFIXTURE_H
#define TESTS_ZUVO_GUI_SKIN_STATESKINFIXTURE_H

#include <map>
#include <string>
#include <vector>

#include "zuvo/gui/skin/TabSkin.h"
#include "zuvo/gui/skin/WidgetSkins.h"

#include "SkinnedCoreFixture.h"

namespace skintest {

// A layer of a fixed minimum size; notes "paint:<name>" when drawn and counts
// its live states (a state lives while the layer is active somewhere).
class CProbeLayer : public CLayer {
public:
    class CState : public CLayerState {
    public:
        CState(CProbeLayer const* layer, IWindow* window, ITextSource const* source, CSize const& size)
            : CLayerState(layer, window, source, size), m_layer(layer) {
            ++m_layer->states;
        }
        ~CState() override { --m_layer->states; }
        void draw(IDraw&) override { m_layer->log->push_back("paint:" + m_layer->name); }

    private:
        CProbeLayer const* m_layer;
    };

    CProbeLayer(std::string name, Log* log, CSize size) : CLayer(0), name(std::move(name)), log(log), size(size) {}
    CLayoutSize calcMinSize(IWindow*, ITextSource const*, TConstOptArg<CLayoutSize>) const override {
        return CLayoutSize(size.width, size.height, true, true);
    }
    PT<ILayerState> createState(IWindow* window, ITextSource const* source, CSize const& stateSize) const override {
        return newObj<CState>(this, window, source, stateSize);
    }

    std::string name;
    Log* log;
    CSize size;
    mutable int states = 0;
};

// The layers of one stated skin: "<prefix>s<n>" for state n and
// "<prefix>t<a><b>" for the change from a to b (a != b), in that order.
struct SStateLayers {
    SStateLayers(std::string const& prefix, int count, Log* log, CSize size) {
        for (int s = 0; s < count; ++s) add(prefix + "s" + std::to_string(s), log, size);
        for (int a = 0; a < count; ++a) {
            for (int b = 0; b < count; ++b) {
                if (a != b) add(prefix + "t" + std::to_string(a) + std::to_string(b), log, size);
            }
        }
    }
    void add(std::string const& name, Log* log, CSize size) {
        P<CProbeLayer> layer = newObj<CProbeLayer>(name, log, size);
        byName[name] = layer;
        order.push_back(layer);
    }
    CProbeLayer* operator[](std::string const& name) { return byName.at(name).get(); }
    // The names of the active layers, joined by ",", in making order.
    std::string active() const {
        std::string out;
        for (P<CProbeLayer> const& layer : order) {
            if (layer->states <= 0) continue;
            if (!out.empty()) out += ",";
            out += layer->name;
        }
        return out;
    }
    template <class Skin> void fill(Skin& skin, std::string const& prefix, int count) {
        for (int s = 0; s < count; ++s) skin.addStateLayer(s, byName.at(prefix + "s" + std::to_string(s)).get());
        for (int a = 0; a < count; ++a) {
            for (int b = 0; b < count; ++b) {
                if (a == b) continue;
                skin.addTransitionLayer(a, b, byName.at(prefix + "t" + std::to_string(a) + std::to_string(b)).get());
            }
        }
    }

    std::map<std::string, P<CProbeLayer> > byName;
    std::vector<P<CProbeLayer> > order;
};

// A button skin (four states) of layers named after the prefix.
struct SButtonPart {
    SButtonPart(std::string const& prefix, Log* log, CSize size = CSize(0, 0))
        : layers(prefix, 4, log, size), skin(newObj<CButtonSkin>()) {
        layers.fill(*skin, prefix, 4);
    }
    std::string active() const { return layers.active(); }
    SStateLayers layers;
    P<CButtonSkin> skin;
};

// An active field skin (three states).
struct SFieldPart {
    SFieldPart(std::string const& prefix, Log* log, CSize size = CSize(0, 0))
        : layers(prefix, 3, log, size), skin(newObj<CActiveFieldSkin>()) {
        layers.fill(*skin, prefix, 3);
    }
    std::string active() const { return layers.active(); }
    SStateLayers layers;
    P<CActiveFieldSkin> skin;
};

// A tab skin (five states) with overlap and core margins.
struct STabPart {
    STabPart(std::string const& prefix, Log* log, CSize size, CDynamicMargins overlap = CDynamicMargins(),
             CDynamicMargins core = CDynamicMargins())
        : layers(prefix, 5, log, size), skin(newObj<CTabSkin>()) {
        layers.fill(*skin, prefix, 5);
        skin->setOverlapMargins(overlap);
        skin->setCoreMargins(core);
    }
    std::string active() const { return layers.active(); }
    SStateLayers layers;
    P<CTabSkin> skin;
};

// The lines of the log that start with the prefix.
inline Log linesWith(Log const& log, std::string const& prefix) {
    Log out;
    for (std::string const& line : log) {
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
}

// Colours as the recording draw writes them: "draw:setColor(<value>)".
inline std::string const White = std::to_string(CColor::White.getValue());
inline std::string const Black = std::to_string(CColor::Black.getValue());

} // namespace skintest

#endif
