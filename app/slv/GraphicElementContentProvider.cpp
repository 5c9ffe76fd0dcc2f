/*
 * Answers the engine's questions about content ids from the ContentFields table and two free
 * functions.
 */
#include "slv/GraphicElementContentProvider.h"

#include "slv/ContentIds.h"

namespace slv {

int CGraphicElementContentProvider::GetContentIDCount() {
    return ContentFieldCount;
}

wxString CGraphicElementContentProvider::GetContentID(int index) {
    if (index < 0 || index >= ContentFieldCount) return wxString();
    return ContentFields[index];
}

wxString CGraphicElementContentProvider::ContentIdToThemeValue(wxString const& id) {
    // The qualifier is needed: the bare name would find this member and recurse.
    return slv::ContentIdToThemeValue(id);
}

wxString CGraphicElementContentProvider::ContentIDtoString(wxString const& id) {
    return ContentIdToStr(id);
}

} // namespace slv
