// The table of the element kinds that the model makes itself.
#ifndef GRAPHICS_ELEMENTS_ELEMENTKINDS_H
#define GRAPHICS_ELEMENTS_ELEMENTKINDS_H

#include "graphics/elements/GraphicElement.h"

namespace graphics {

// A new element of the kind's class; null for a kind without one.
zuvo::PT<CGraphicElement> NewBuiltInElement(GraphicElementType type);

} // namespace graphics

#endif
