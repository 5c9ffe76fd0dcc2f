/*
 * Writes typed values into a tree of wxXmlNode and reads them back, with the overload picked by
 * the type of the value. Scalar setters turn the value into text and end in SetAttribute, which
 * checks the name and filters the text. Scalar getters fetch the text through the wxString
 * overload and then parse it. Compound setters make a child element with AddXmlChild and write the
 * parts into it with the other overloads; their getters find that child with FindXmlChild and read
 * the same part names. A part name changed on one side must therefore change on the other.
 */
#include "graphics/text/XmlProperty.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cwchar>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/pen.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Gradient.h"
#include "graphics/geometry/Units.h"
#include "wxutil/WXString.h"
#include "zuvo/text/Values.h"

namespace graphics {

namespace {

bool IsNameStartChar(wxUniChar::value_type c) {
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(wxUniChar::value_type c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Sets the attribute anew so that it ends up last.
bool SetAttribute(wxXmlNode* node, wxString const& name, wxString const& text) {
    // Checked before anything is deleted, so a refused name leaves the attributes of the node as
    // they were.
    if (node == nullptr || !IsXmlName(name)) return false;
    // AddAttribute appends without looking for an attribute of the same name, so without this line
    // a second write would leave the name in the element twice, which is not well-formed XML.
    node->DeleteAttribute(name);
    node->AddAttribute(name, XmlText(text));
    return true;
}

// "%g" with "." whatever the locale.
wxString DoubleText(double value) {
    char buffer[64];
    // One byte is held back because to_chars writes no terminating zero; the next line puts it
    // there. With six significant digits 0.1234567 becomes "0.123457" and 1234567 becomes
    // "1.23457e+06", so a value with more digits does not come back exactly.
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 6);
    *result.ptr = 0;
    return wxString::FromAscii(buffer);
}

// The colour's channels; an invalid colour has none and writes zeros.
void ColourChannels(wxColour const& colour, int channels[4]) {
    // The channels are asked for only when the colour is valid; an invalid one ends up as 0, 0, 0,
    // 0, the same as a fully transparent black.
    bool ok = colour.IsOk();
    channels[0] = ok ? colour.Red() : 0;
    channels[1] = ok ? colour.Green() : 0;
    channels[2] = ok ? colour.Blue() : 0;
    channels[3] = ok ? colour.Alpha() : 0;
}

} // namespace

bool IsXmlName(wxString const& name) {
    if (name.empty()) return false;
    bool first = true;
    for (wxUniChar c : name) {
        wxUniChar::value_type v = c.GetValue();
        // The first character has the narrower rule: "a1" and "_x-2" are names, "1a" and "-x" are
        // not.
        if (first ? !IsNameStartChar(v) : !IsNameChar(v)) return false;
        first = false;
    }
    return true;
}

bool IsXmlChar(wxUniChar::value_type c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

wxString XmlText(wxString const& text) {
    // A first pass only looks for a character to drop, so the usual text is returned as it is and
    // a second string is built only when something must go.
    bool clean = true;
    for (wxUniChar c : text) {
        if (!IsXmlChar(c.GetValue())) {
            clean = false;
            break;
        }
    }
    if (clean) return text;
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text) {
        if (IsXmlChar(c.GetValue())) kept += c;
    }
    return kept;
}

// ------------------------------------------------------------------ scalars

bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxString const& value) {
    return SetAttribute(node, name, value);
}

// Needed for string literals: without this overload a char pointer would convert to bool before it
// converts to wxString, and "abc" would be written as "true".
bool SetXmlProperty(wxXmlNode* node, wxString const& name, char const* value) {
    return SetAttribute(node, name, wxString(value));
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, int value) {
    return SetAttribute(node, name, wxString::Format("%d", value));
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, bool value) {
    return SetAttribute(node, name, value ? "true" : "false");
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, double value) {
    return SetAttribute(node, name, DoubleText(value));
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, long long value) {
    return SetAttribute(node, name, wxutil::toWXString(zuvo::CInt64::toString(value)));
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxString* value) {
    // Read into a local first, so that the caller's string changes only when the attribute exists.
    // A null value pointer turns the call into a test for the attribute.
    wxString text;
    if (node == nullptr || !node->GetAttribute(name, &text)) return false;
    if (value != nullptr) *value = text;
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, int* value) {
    wxString text;
    if (!GetXmlProperty(node, name, &text)) return false;
    // What the leading number gives is kept even when the rest is not a number.
    wchar_t const* start = text.wc_str();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    long number = std::wcstol(start, &end, 10);
    // Three things must hold: at least one digit was read, nothing follows the number, and it
    // fitted into long. "12" gives true; "12px" stores 12 and gives false; an empty text stores 0
    // and gives false.
    bool whole = end != start && *end == 0 && errno != ERANGE;
    // Matters where long is wider than int: 3000000000 fits a 64-bit long and would change its
    // value in the cast below, so it is stored as INT_MAX and reported as false. Where long has 32
    // bits, wcstol has already stopped at the limit and ERANGE gives the false.
    if (number > INT_MAX) {
        number = INT_MAX;
        whole = false;
    } else if (number < INT_MIN) {
        number = INT_MIN;
        whole = false;
    }
    if (value != nullptr) *value = static_cast<int>(number);
    return whole;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, bool* value) {
    wxString text;
    if (!GetXmlProperty(node, name, &text)) return false;
    // Every text other than "true" reads as false, "1" and "yes" included, and the result is still
    // true because the attribute was there.
    if (value != nullptr) *value = text.IsSameAs("true", false);
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, double* value) {
    wxString text;
    if (!GetXmlProperty(node, name, &text) || text.empty()) return false;
    return GetValueFromStr(text, value, -1, -1);
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, long long* value) {
    wxString text;
    if (!GetXmlProperty(node, name, &text)) return false;
    // Parsed before the store, so when the parse throws, the caller's number has not been touched.
    long long number = zuvo::CInt64::parse(zuvo::toStringObject(text.wc_str(), static_cast<int>(text.length())), 10);
    if (value != nullptr) *value = number;
    return true;
}

// ------------------------------------------------------------------ compounds

bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxColour const& value) {
    // Each call adds another child. After two calls with one name the node holds both, and the
    // getter reads the first.
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    int channels[4];
    ColourChannels(value, channels);
    SetXmlProperty(child, "red", channels[0]);
    SetXmlProperty(child, "green", channels[1]);
    SetXmlProperty(child, "blue", channels[2]);
    SetXmlProperty(child, "alpha", channels[3]);
    return true;
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, SGradient const& value) {
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    SetXmlProperty(child, "start", value.start);
    SetXmlProperty(child, "end", value.end);
    SetXmlProperty(child, "ok", value.valid);
    return true;
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxBrush const& value) {
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    bool ok = value.IsOk();
    // A brush that is not valid must not be asked for its colour or style; wxNullColour goes on to
    // the colour overload and is written as four zeros, and the style as 0.
    SetXmlProperty(child, "color", ok ? value.GetColour() : wxNullColour);
    SetXmlProperty(child, "style", ok ? static_cast<int>(value.GetStyle()) : 0);
    return true;
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, wxPen const& value) {
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    bool ok = value.IsOk();
    SetXmlProperty(child, "color", ok ? value.GetColour() : wxNullColour);
    SetXmlProperty(child, "style", ok ? static_cast<int>(value.GetStyle()) : 0);
    SetXmlProperty(child, "width", ok ? value.GetWidth() : 0);
    return true;
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, SRect const& value) {
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    SetXmlProperty(child, "x", value.x);
    SetXmlProperty(child, "y", value.y);
    SetXmlProperty(child, "width", value.width);
    SetXmlProperty(child, "height", value.height);
    return true;
}

bool SetXmlProperty(wxXmlNode* node, wxString const& name, SPoint const& value) {
    wxXmlNode* child = AddXmlChild(node, name);
    if (child == nullptr) return false;
    SetXmlProperty(child, "x", value.x);
    SetXmlProperty(child, "y", value.y);
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxColour* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    // The zeros stand for channels that are missing in the child. A missing alpha thus reads as 0,
    // which is fully transparent, not as opaque.
    int channels[4] = {0, 0, 0, 0};
    char const* const names[4] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i) GetXmlProperty(child, names[i], &channels[i]);
    if (value != nullptr) {
        // Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
        value->Set(static_cast<unsigned char>(channels[0] & 0xFF), static_cast<unsigned char>(channels[1] & 0xFF),
                   static_cast<unsigned char>(channels[2] & 0xFF), static_cast<unsigned char>(channels[3] & 0xFF));
    }
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, SGradient* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    // The parts are read straight into the caller's struct and their results are not looked at, so
    // a part that is missing keeps what the caller had there. Fill the struct with defaults before
    // the call.
    if (value != nullptr) {
        GetXmlProperty(child, "start", &value->start);
        GetXmlProperty(child, "end", &value->end);
        GetXmlProperty(child, "ok", &value->valid);
    }
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxBrush* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    wxColour colour;
    GetXmlProperty(child, "color", &colour);
    // Stays solid when the attribute is missing. A text that is no number replaces it by 0, since
    // the int getter stores what it read even when it returns false.
    int style = wxBRUSHSTYLE_SOLID;
    GetXmlProperty(child, "style", &style);
    if (value != nullptr) *value = wxBrush(colour, static_cast<wxBrushStyle>(style));
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, wxPen* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    wxColour colour;
    GetXmlProperty(child, "color", &colour);
    // Defaults for a pen element without these attributes: one wide and solid. The pen is built
    // from locals and assigned whole, so nothing of the caller's old pen remains.
    int width = 1;
    int style = wxPENSTYLE_SOLID;
    GetXmlProperty(child, "width", &width);
    GetXmlProperty(child, "style", &style);
    if (value != nullptr) *value = wxPen(colour, width, static_cast<wxPenStyle>(style));
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, SRect* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    // As with the gradient, a missing part keeps the caller's value; the result says only that the
    // child was found.
    if (value != nullptr) {
        GetXmlProperty(child, "x", &value->x);
        GetXmlProperty(child, "y", &value->y);
        GetXmlProperty(child, "width", &value->width);
        GetXmlProperty(child, "height", &value->height);
    }
    return true;
}

bool GetXmlProperty(wxXmlNode* node, wxString const& name, SPoint* value) {
    wxXmlNode* child = FindXmlChild(node, name);
    if (child == nullptr) return false;
    if (value != nullptr) {
        GetXmlProperty(child, "x", &value->x);
        GetXmlProperty(child, "y", &value->y);
    }
    return true;
}

// ------------------------------------------------------------------ nodes

wxXmlNode* AddXmlChild(wxXmlNode* parent, wxString const& name) {
    // Refused before the node is allocated, so there is nothing to free on this path.
    if (parent == nullptr || !IsXmlName(name)) return nullptr;
    // Made floating and then appended, so that it ends up last.
    wxXmlNode* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // From here the parent owns the child and deletes it together with itself; the returned
    // pointer is for filling it in, not for deleting.
    parent->AddChild(child);
    return child;
}

wxXmlNode* CXmlChildren::Add(wxString const& name) {
    if (m_parent == nullptr || !IsXmlName(name)) return nullptr;
    // The walk to the end is needed on the first call and when something was appended behind
    // m_last by another way, which shows in its next pointer. Otherwise m_last is still the end
    // and no child is visited.
    if (m_last == nullptr || m_last->GetNext() != nullptr) {
        m_last = m_parent->GetChildren();
        while (m_last != nullptr && m_last->GetNext() != nullptr) m_last = m_last->GetNext();
    }
    wxXmlNode* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    if (m_last != nullptr) {
        m_parent->InsertChildAfter(child, m_last);
    } else {
        // Reached only when the parent has no children, so AddChild has none to walk over either.
        m_parent->AddChild(child);
    }
    m_last = child;
    return child;
}

wxXmlNode* AddXmlCDATAChild(wxXmlNode* parent, wxString const& text) {
    if (parent == nullptr) return nullptr;
    wxXmlNode* child = new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxEmptyString, XmlText(text));
    parent->AddChild(child);
    return child;
}

wxXmlNode* FindXmlChild(wxXmlNode* parent, wxString const& name) {
    if (parent == nullptr) return nullptr;
    for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext()) {
        // Compares without regard to case and returns at the first match, so with "Pen" and "pen"
        // under one parent the earlier one hides the later.
        if (child->GetName().IsSameAs(name, false)) return child;
    }
    return nullptr;
}

} // namespace graphics
