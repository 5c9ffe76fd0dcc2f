// How values look in the program's XML files. Scalars are attributes of a
// node; colours, pens, brushes, gradients, points and rectangles are child
// elements whose parts are attributes (and colour children).
//
// A name that is not an XML name would make the file unreadable: such names
// are refused (the setters return false and change nothing).
#ifndef GRAPHICS_TEXT_XMLPROPERTY_H
#define GRAPHICS_TEXT_XMLPROPERTY_H

#include <wx/string.h>

class wxBrush;
class wxColour;
class wxPen;
class wxXmlNode;

namespace graphics {

struct SGradient;
struct SPoint;
struct SRect;

// Whether the text is an XML name (an element or attribute name).
bool IsXmlName(wxString const& name);
// Whether XML 1.0 can hold the character at all, escaped or not: tab, line
// feed, carriage return, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF.
bool IsXmlChar(wxUniChar::value_type c);
// The text without the characters XML 1.0 cannot hold. Texts from outside
// (discs, answers of servers, imported files) pass through it before they are
// stored, and every string value written does, so no file is written that its
// reader refuses.
wxString XmlText(wxString const& text);

// Scalars: the attribute is removed and added anew, so it ends up last.
// Texts lose the characters XML cannot hold (XmlText). Doubles are written
// with "." and at most six significant digits.
bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxString const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, char const* value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, int value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, bool value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, double value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, long long value);

// False when the attribute is missing (the value is then untouched).
bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxString* value);
// Stores what the leading number gave (0 for none); true only when the whole
// text was a number in the range of int.
bool GetXmlProperty(wxXmlNode* node, wxString const& name, int* value);
// Stores whether the text is "true" in any case; true.
bool GetXmlProperty(wxXmlNode* node, wxString const& name, bool* value);
// An empty text leaves the value; "." and "," both read as decimal mark; a
// text that is no number stores 0 and gives false.
bool GetXmlProperty(wxXmlNode* node, wxString const& name, double* value);
// Throws zuvo::CParseError for a text that is no integer.
bool GetXmlProperty(wxXmlNode* node, wxString const& name, long long* value);

// Compounds: always add a new child element of that name.
bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxColour const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, SGradient const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxBrush const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxPen const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, SRect const& value);
bool SetXmlProperty(wxXmlNode* node, wxString const& name, SPoint const& value);

// Read the first child of that name (any case); false when there is none.
bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxColour* value);
bool GetXmlProperty(wxXmlNode* node, wxString const& name, SGradient* value);
bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxBrush* value);
bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxPen* value);
bool GetXmlProperty(wxXmlNode* node, wxString const& name, SRect* value);
bool GetXmlProperty(wxXmlNode* node, wxString const& name, SPoint* value);

// A new empty element appended as the parent's last child; null for a null
// parent or a name that is not an XML name.
wxXmlNode* AddXmlChild(wxXmlNode* parent, wxString const& name);
// Appends children to one parent in time that does not grow with the children
// it has (AddXmlChild walks them all at every append). No child of the parent
// may be removed while it is in use.
class CXmlChildren {
public:
    explicit CXmlChildren(wxXmlNode* parent) : m_parent(parent), m_last(nullptr) {}
    // As AddXmlChild(parent, name).
    wxXmlNode* Add(wxString const& name);

private:
    wxXmlNode* m_parent;
    // The child appended last; found again when another was appended since.
    wxXmlNode* m_last;
};
// A new CDATA section appended as the parent's last child; null for a null parent.
wxXmlNode* AddXmlCDATAChild(wxXmlNode* parent, wxString const& text);
// The first child (of any type) whose name equals name ignoring case, or null.
wxXmlNode* FindXmlChild(wxXmlNode* parent, wxString const& name);

} // namespace graphics

#endif
