// Makes the program's own graphic elements for the graphic model: the
// track-list table, read from XML or copied under "table-content".
#ifndef SLV_DOCUMENT_GRAPHICELEMENTFACTORY_H
#define SLV_DOCUMENT_GRAPHICELEMENTFACTORY_H

#include "graphics/elements/GraphicElement.h"
#include "zuvo/core/Object.h"

namespace slv {

// The type name of the track-list table.
extern char const* const sType_TableContent;

class CGraphicElementFactory : public zuvo::CObject, public virtual graphics::IGraphicElementFactory {
public:
    CGraphicElementFactory();
    ~CGraphicElementFactory() override;

    // A new track-list table for "table-content" (any case) and for the
    // empty name; null for every other name.
    zuvo::PT<graphics::CGraphicElement> NewInstance(wxString const& typeName) override;
};

} // namespace slv

#endif
