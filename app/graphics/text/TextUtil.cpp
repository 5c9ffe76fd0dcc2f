/*
 * Turns engine values into texts and tests content ids, with free functions that keep no state.
 */
#include "graphics/text/TextUtil.h"

#include "wxutil/WXString.h"

namespace graphics {

wxString ArrangeTypeToStr(ArrangeType type) {
    switch (type) {
    case ArrangeTypeCenter: return wxutil::_wx("graphics.ArrangeType.Center", "Center");
    case ArrangeTypeCenterVertical: return wxutil::_wx("graphics.ArrangeType.CenterVertical", "Center (Vertical)");
    case ArrangeTypeCenterHorizontal:
        return wxutil::_wx("graphics.ArrangeType.CenterHorizontal", "Center (Horizontal)");
    case ArrangeTypeFitTo: return wxutil::_wx("graphics.ArrangeType.Fitto", "Fit to");
    case ArrangeTypeFitToVertical: return wxutil::_wx("graphics.ArrangeType.FittoVertical", "Fit to (Vertical)");
    case ArrangeTypeFitToHorizontal:
        return wxutil::_wx("graphics.ArrangeType.FittoHorizontal", "Fit to (Horizontal)");
    }
    // Reached when the value matches no case, for instance an integer cast to ArrangeType, since
    // each case above returns.
    throw wxutil::CWXError("ArrangeTypeToStr. Unknwown arrange type:");
}

wxString StringFromZuvo(zuvo::String const& text) {
    return wxutil::toWXString(text);
}

bool WillContentIdBeReplaced(wxString const& contentId) {
    // Find gives the first position: "$a" gives 0 and "a$" gives 1. Without a "$" it gives
    // wxNOT_FOUND, which is -1, so the empty text is false too.
    return contentId.Find('$') == 0;
}

} // namespace graphics
