#include "wxutil/WXString.h"

#include "zuvo/values/StringLocalizer.h"

namespace wxutil {

wxString toWXString(zuvo::String const& text) {
    zuvo::String wide = zuvo::toWCharZ(text);
    wchar_t const* data = reinterpret_cast<wchar_t const*>(wide->getData());
    if (data == nullptr) return wxString();
    return wxString(data, static_cast<size_t>(wide->getDataBytes()) / sizeof(wchar_t));
}

wxString _wx(zuvo::String const& key, zuvo::String const& defaultText) {
    zuvo::P<zuvo::IStringLocalizer> localizer = zuvo::IStringLocalizer::getGlobalInstance();
    return toWXString(localizer->getLocalString(key, defaultText));
}

namespace {
zuvo::String toZuvo(wxString const& text) {
    wxWCharBuffer wide = text.wc_str();
    return zuvo::toStringObject(wide.data(), static_cast<int>(wide.length()));
}
} // namespace

CWXError::CWXError(wxString const& message) : zuvo::CError(toZuvo(message), zuvo::String(zuvo::nil)) {}

CWXError::~CWXError() = default;

zuvo::PT<zuvo::CException> CWXError::cloneException() const {
    return zuvo::newObj<CWXError>(*this);
}

} // namespace wxutil
