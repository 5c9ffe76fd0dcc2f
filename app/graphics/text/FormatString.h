// A text with variables, each a name between two per-cent signs ("%NAME%"),
// that are filled in by name. Any text is a valid pattern; a variable that is
// not filled in stays as it is.
#ifndef GRAPHICS_TEXT_FORMATSTRING_H
#define GRAPHICS_TEXT_FORMATSTRING_H

#include <wx/string.h>

namespace graphics {

class CFormatString : public wxString {
public:
    CFormatString() {}
    CFormatString(wxString const& text) : wxString(text) {}
    // The text, then the pairs replaced in order.
    CFormatString(wxString const& text, wxString const& name1, wxString const& value1);
    CFormatString(wxString const& text, wxString const& name1, wxString const& value1, wxString const& name2,
                  wxString const& value2);
    CFormatString(wxString const& text, wxString const& name1, wxString const& value1, wxString const& name2,
                  wxString const& value2, wxString const& name3, wxString const& value3);

    // Replaces every "%name%" (case-sensitive) by the value; an inserted value
    // is not scanned again. True when any was replaced.
    bool ReplaceVar(wxString const& name, wxString const& value);
    // The number in decimal.
    bool ReplaceVar(wxString const& name, int value);
};

} // namespace graphics

#endif
