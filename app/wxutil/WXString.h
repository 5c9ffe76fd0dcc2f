// The seam between framework strings, localised texts and wxWidgets.
#ifndef WXUTIL_WXSTRING_H
#define WXUTIL_WXSTRING_H

#include <exception>

#include <wx/string.h>

#include "zuvo/core/Exception.h"

namespace wxutil {

// The characters of a framework string; null and empty give the empty text.
wxString toWXString(zuvo::String const& text);
// The framework string of all the text's characters.
zuvo::String toZuvoString(wxString const& text);
// The characters of a wide C string; null gives the empty text.
wxString TextOrEmpty(wchar_t const* text);

// The text of key in the current language, else defaultText.
wxString _wx(zuvo::String const& key, zuvo::String const& defaultText);

// The text of an error: a framework exception's own, else what() as UTF-8.
wxString ErrorText(std::exception const& error);

// A name (of a file, folder or computer) as a message shows it: control
// characters, line and paragraph separators and the marks that turn the
// direction of text written as escapes ("\n", "\t", "\x1b", "\u2028"), a
// backslash as "\\", so that the name can neither break the message's
// lines nor pass for its text.
wxString ShownName(wxString const& name);

// The error thrown by code working with wxString messages: type "Error".
class CWXError : public zuvo::CError {
public:
    explicit CWXError(wxString const& message);
    CWXError(CWXError const& other) = default;
    ~CWXError() override;
    zuvo::PT<zuvo::CException> cloneException() const override;
};

} // namespace wxutil

#endif
