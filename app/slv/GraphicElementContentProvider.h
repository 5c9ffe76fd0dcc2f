// The program's answer to the graphics engine about content ids: the ids the
// page editor offers, their display names and their sample texts. Installed
// once at start-up with graphics::CGraphicElement::SetContentProvider.
#ifndef SLV_GRAPHICELEMENTCONTENTPROVIDER_H
#define SLV_GRAPHICELEMENTCONTENTPROVIDER_H

#include "graphics/elements/GraphicElement.h"

namespace slv {

class CGraphicElementContentProvider : public zuvo::CObject, public virtual graphics::IContentProvider {
public:
    // The ids of ContentFields.
    int GetContentIDCount() override;
    // Empty for an index outside 0 to the count less one.
    wxString GetContentID(int index) override;
    wxString ContentIdToThemeValue(wxString const& id) override;
    wxString ContentIDtoString(wxString const& id) override;
};

} // namespace slv

#endif
