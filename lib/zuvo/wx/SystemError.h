// System errors (see zuvo/SysError.h) and the conversions of strings and small
// geometry values between wxWidgets and the framework. For the platform
// back-end only: it includes wxWidgets headers.
#ifndef ZUVO_WX_SYSTEMERROR_H
#define ZUVO_WX_SYSTEMERROR_H

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "zuvo/services/Math.h"
#include "zuvo/core/String.h"
#include "zuvo/core/SysError.h"

namespace zuvo {
namespace wx {

// The wide characters up to the first zero.
ZUVO_API String stringFromWxString(wxString const& text);
// The null string gives the empty wxString.
ZUVO_API wxString wxStringFromString(String const& text);

// Plain copies of the fields, without checks.
ZUVO_API CRect rectFromWxRect(wxRect const& rect);
ZUVO_API wxRect wxRectFromRect(CRect const& rect);
ZUVO_API CSize sizeFromWxSize(wxSize const& size);
ZUVO_API wxSize wxSizeFromSize(CSize const& size);
ZUVO_API CPoint pointFromWxPoint(wxPoint const& point);
ZUVO_API wxPoint wxPointFromPoint(CPoint const& point);

} // namespace wx
} // namespace zuvo

#endif
