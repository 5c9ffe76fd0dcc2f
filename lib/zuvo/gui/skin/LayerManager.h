// The layers one drawn area of a window can show, in drawing order, with a
// state for each layer that is active.
#ifndef ZUVO_GUI_SKIN_LAYERMANAGER_H
#define ZUVO_GUI_SKIN_LAYERMANAGER_H

#include <vector>

#include "zuvo/core/FrailArray.h"
#include "zuvo/core/WEnum.h"
#include "zuvo/gui/skin/Layer.h"

namespace zuvo {
namespace gui {
namespace skin {

// Layers are kept in ascending layer number, equal numbers in the order they
// were first added; a layer added several times is one record with a count.
class ZUVO_API CLayerManager : public CObject {
public:
    struct LayerRecord {
        PC<ILayer> layer;
        P<ILayerState> state;  // null while the layer is not active
        int addCount;
    };

    CLayerManager(PFrail<IWindow> const& window, TConstOptArg<ITextSource> textSource);
    ~CLayerManager() override;
    CLayerManager(CLayerManager const&) = delete;
    CLayerManager& operator=(CLayerManager const&) = delete;

    void addLayer(ILayer const* layer);
    // The last add of a layer removes it with its state; a layer never added
    // changes nothing.
    void removeLayer(ILayer const* layer);
    // Keeps the layer size, the window and the text source.
    void removeAllLayers();

    // Makes the given layers the active ones: a layer that becomes active gets
    // a new state, one that stays keeps its state, one that leaves loses it.
    // Elements that are no layer, or were never added, count as none. True
    // when a state was made or released.
    bool setActiveLayerSet(WConstEnum<ILayer> layers);

    // Tells every state when the size changed.
    void setLayerSize(CSize const& size);
    CSize getLayerSize() const { return m_layerSize; }

    // The largest width and height of all layers' minimum sizes, active or
    // not; an axis flag is true only when every layer's is.
    CLayoutSize calcMinLayerSize(TConstOptArg<CLayoutSize> layoutSize) const;

    // Draws the states of the active layers in drawing order.
    void draw(IDraw& draw);

    int getLayerCount() const { return static_cast<int>(m_records.size()); }
    // Null for an index outside 0 to getLayerCount() - 1.
    PCT<ILayer> getLayerAt(int index) const;

private:
    CSize m_layerSize;
    std::vector<LayerRecord*> m_records;
    PFrail<IWindow> m_window;
    PC<ITextSource> m_textSource;
};

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
