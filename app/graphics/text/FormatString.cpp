/*
 * Fills named variables into the string itself: each constructor copies the text and then runs
 * ReplaceVar for one pair after another, changing the object in place.
 */
#include "graphics/text/FormatString.h"

namespace graphics {

CFormatString::CFormatString(wxString const& text, wxString const& name1, wxString const& value1)
    : wxString(text) {
    ReplaceVar(name1, value1);
}

CFormatString::CFormatString(wxString const& text, wxString const& name1, wxString const& value1,
                             wxString const& name2, wxString const& value2)
    : wxString(text) {
    ReplaceVar(name1, value1);
    // Runs over the result of the first pair, so a value1 that contains "%name2%" has that part
    // filled in here as well.
    ReplaceVar(name2, value2);
}

CFormatString::CFormatString(wxString const& text, wxString const& name1, wxString const& value1,
                             wxString const& name2, wxString const& value2, wxString const& name3,
                             wxString const& value3)
    : wxString(text) {
    ReplaceVar(name1, value1);
    ReplaceVar(name2, value2);
    ReplaceVar(name3, value3);
}

bool CFormatString::ReplaceVar(wxString const& name, wxString const& value) {
    wxString const pattern = "%" + name + "%";
    int count = 0;
    size_t position = 0;
    for (;;) {
        size_t found = find(pattern, position);
        if (found == npos) break;
        replace(found, pattern.length(), value);
        // Going on behind the inserted value keeps a value that holds its own pattern, such as
        // "%A%" for the name A, from being found again without end.
        position = found + value.length();
        ++count;
    }
    return count > 0;
}

bool CFormatString::ReplaceVar(wxString const& name, int value) {
    return ReplaceVar(name, wxString::Format("%d", value));
}

} // namespace graphics
