/*
 * Walks an enumeration once and hands its elements on, in appendLayerEnum() all of them to an
 * array and in addLayerEnum() the layers among them to a manager, which counts repeated adds.
 */
#include "zuvo/gui/skin/LayerSets.h"

namespace zuvo {
namespace gui {
namespace skin {

void appendLayerEnum(CConstArray& set, PT<IConstEnum> const& layers) {
    P<IConstEnum> walk = layers;
    while (walk && walk->hasMore()) {
        PC<IBase> item = walk->nextConst();
        set.add(item.get());
    }
}

void addLayerEnum(CLayerManager& manager, PT<IConstEnum> const& layers) {
    P<IConstEnum> walk = layers;
    while (walk && walk->hasMore()) {
        PC<IBase> item = walk->nextConst();
        ILayer const* layer = dynamic_cast<ILayer const*>(item.get());
        if (layer) manager.addLayer(layer);
    }
}

} // namespace skin
} // namespace gui
} // namespace zuvo
