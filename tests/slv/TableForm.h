// A table as its file would hold it, texts included, in one string: tables
// alike have the same form. Without their colours ("#RRGGBB" values), tables
// that differ in colours alone have the same form too; they lay out alike, as
// the widths of columns and the lines of texts follow the texts, their fonts
// and the geometry alone. The tests of the shipped themes, whose tables
// differ from theme to theme in colours alone, let the table editor show the
// columns of one form once (TakeColumns).
#ifndef TESTS_SLV_TABLEFORM_H
#define TESTS_SLV_TABLEFORM_H

#include <cctype>
#include <string>

#include <wx/xml/xml.h>

#include "graphics/elements/GraphicTable.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/storage/ResourceStore.h"

namespace slvtest {

// The documents of the texts a table writes, in its order.
class CTableTexts : public zuvo::CObject, public virtual graphics::IResourceOutputStore {
public:
    void AddRichText(wxXmlNode*, wxString const&, wxRichTextBuffer* buffer) override {
        std::string document;
        if (buffer != nullptr) graphics::WriteRichTextXML(*buffer, document);
        texts += document;
    }
    void AddRichTextXml(wxXmlNode*, wxString const&, std::string const& document) override { texts += document; }
    void AddBitmap(wxXmlNode*, wxString const& name, wxBitmap*, wxFileName const&) override {
        texts += name.utf8_string();
    }
    std::string texts;
};

inline void AppendXmlTree(std::string& out, wxXmlNode const* node) {
    out += "<" + node->GetName().utf8_string();
    for (wxXmlAttribute const* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
        out += " " + a->GetName().utf8_string() + "=\"" + a->GetValue().utf8_string() + "\"";
    out += ">" + node->GetContent().utf8_string();
    for (wxXmlNode const* child = node->GetChildren(); child != nullptr; child = child->GetNext())
        AppendXmlTree(out, child);
    out += "</>";
}

// The width the table's element keeps is left out: a table is as wide as its
// shown columns, whatever its element last kept.
inline std::string TableForm(graphics::CGraphicTable& table, bool colours) {
    wxXmlNode node(wxXML_ELEMENT_NODE, "table");
    zuvo::P<CTableTexts> store = zuvo::newObj<CTableTexts>();
    table.SaveToXML(&node, *store);
    for (wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetName() == "size") child->DeleteAttribute("width");
    std::string form;
    AppendXmlTree(form, &node);
    form += store->texts;
    if (colours) return form;
    std::string plain;
    for (size_t i = 0; i < form.size(); ++i) {
        plain += form[i];
        if (form[i] != '#' || i + 6 >= form.size()) continue;
        size_t n = 0;
        while (n < 6 && std::isxdigit(static_cast<unsigned char>(form[i + 1 + n]))) ++n;
        if (n == 6) i += 6;
    }
    return plain;
}

// Gives the table the columns (shown, hidden by the theme, widths) that the
// table editor made of one of the same form but for its colours.
inline void TakeColumns(graphics::CGraphicTable& table, graphics::CGraphicTable const& edited) {
    for (int c = 0; c < table.GetColCount() && c < edited.GetColCount(); ++c) {
        table.GetCol(c)->SetVisible(edited.GetCol(c)->GetVisible());
        table.GetCol(c)->SetHiddenByTheme(edited.GetCol(c)->GetHiddenByTheme());
        table.GetCol(c)->SetWidth(edited.GetCol(c)->GetWidth());
    }
}

} // namespace slvtest

#endif
