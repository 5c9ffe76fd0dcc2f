// Helpers of the widget cores for moving a skin's layer lists into a layer
// manager and into an active layer set.
#ifndef ZUVO_GUI_SKIN_LAYERSETS_H
#define ZUVO_GUI_SKIN_LAYERSETS_H

#include "zuvo/containers/ConstArray.h"
#include "zuvo/gui/skin/LayerManager.h"

namespace zuvo {
namespace gui {
namespace skin {

// Appends every element of the enumeration (none for null), in its order.
ZUVO_API void appendLayerEnum(CConstArray& set, PT<IConstEnum> const& layers);
// Adds every layer of the enumeration to the manager, once per occurrence;
// elements that are no layer are skipped.
ZUVO_API void addLayerEnum(CLayerManager& manager, PT<IConstEnum> const& layers);

} // namespace skin
} // namespace gui
} // namespace zuvo

#endif
