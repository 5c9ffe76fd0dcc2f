/*
 * Maps an element kind to a function that creates the matching class, through a table indexed by
 * the enum value. NewBuiltInElement checks the range and the empty entries, then calls the table's
 * function.
 */
#include "graphics/elements/ElementKinds.h"

#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicTextCircle.h"

namespace graphics {

namespace {

using Maker = zuvo::PT<CGraphicElement> (*)();

// One instantiation per class gives functions of a single signature, so that they fit in one
// table.
template <class T> zuvo::PT<CGraphicElement> Make() {
    return zuvo::newObj<T>();
}

// By kind; null where the model has no class.
Maker const kinds[] = {
    nullptr,                   // base
    &Make<CGraphicPaper>,      // paper
    &Make<CGraphicImage>,      // image
    &Make<CGraphicText>,       // text
    &Make<CGraphicTextCircle>, // text-circle
    &Make<CGraphicTable>,      // table
    &Make<CGraphicLine>,       // line
    &Make<CGraphicPoint>,      // point
    &Make<CGraphicCircle>,     // circle
    nullptr,                   // handle
    &Make<CGraphicRectangle>,  // rectangle
    &Make<CGraphicShape>,      // shape
    &Make<CGraphicArrow>,      // arrow
    &Make<CGraphicDimension>,  // dimension
    nullptr,                   // custom
    &Make<CGraphicDummy>,      // dummy
};

// Stops the build when a kind is added at the end without an entry here. It checks the count, 16,
// but not the order: entries must follow the enum by hand.
static_assert(sizeof(kinds) / sizeof(kinds[0]) == GraphicTypeDummy + 1, "one entry per kind");

} // namespace

zuvo::PT<CGraphicElement> NewBuiltInElement(GraphicElementType type) {
    // The range is tested before the table is read, so a number outside the enum, say from a cast,
    // gives null like a kind without a class.
    if (type < GraphicTypeBase || type > GraphicTypeDummy || kinds[type] == nullptr) return nullptr;
    return kinds[type]();
}

} // namespace graphics
