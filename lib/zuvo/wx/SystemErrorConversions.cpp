/*
 * Converts text by way of zero-terminated wide characters and copies geometry field by field, so
 * special values such as the -1 of wxDefaultSize pass through unchanged.
 */
#include "zuvo/wx/SystemError.h"

namespace zuvo {
namespace wx {

String stringFromWxString(wxString const& text) {
    return toStringObject(text.wc_str(), -1);
}

wxString wxStringFromString(String const& text) {
    if (text->isNull()) return wxString();
    String wide = toWCharZ(text);
    // The pointer leads into the buffer of wide, which therefore has to stay alive until wxString
    // has copied the text.
    wchar_t const* data = reinterpret_cast<wchar_t const*>(wide->getData());
    return data ? wxString(data) : wxString();
}

CRect rectFromWxRect(wxRect const& rect) {
    return CRect(rect.x, rect.y, rect.width, rect.height);
}

wxRect wxRectFromRect(CRect const& rect) {
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

CSize sizeFromWxSize(wxSize const& size) {
    return CSize(size.x, size.y);
}

wxSize wxSizeFromSize(CSize const& size) {
    return wxSize(size.width, size.height);
}

CPoint pointFromWxPoint(wxPoint const& point) {
    return CPoint(point.x, point.y);
}

wxPoint wxPointFromPoint(CPoint const& point) {
    return wxPoint(point.x, point.y);
}

} // namespace wx
} // namespace zuvo
