/*
 * Maps a type name to a new track-list table, or to null, by one comparison that ignores case; the
 * factory keeps no state, so each match yields a separate table.
 */
#include "slv/document/GraphicElementFactory.h"

#include "slv/GraphicTableContent.h"

namespace slv {

char const* const sType_TableContent = "table-content";

CGraphicElementFactory::CGraphicElementFactory() = default;

CGraphicElementFactory::~CGraphicElementFactory() = default;

zuvo::PT<graphics::CGraphicElement> CGraphicElementFactory::NewInstance(wxString const& typeName) {
    if (typeName.empty() || typeName.CmpNoCase(sType_TableContent) == 0)
        return zuvo::PT<graphics::CGraphicElement>(zuvo::newObj<CGraphicTableContent>());
    return zuvo::PT<graphics::CGraphicElement>();
}

} // namespace slv
