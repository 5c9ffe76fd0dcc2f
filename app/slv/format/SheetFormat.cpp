/*
 * Keeps one sheet's paper data and places, copies them, moves them to and from XML and draws the
 * bare paper for a preview. Places of known types become item formats in m_items; the others stay
 * as XML nodes in m_unknown, each with the number of known places read before it. Saving uses that
 * number to weave the two lists together again. Width and height are swapped only when drawing.
 */
#include "slv/format/SheetFormat.h"

#include <wx/cmndata.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/text/XmlProperty.h"
#include "slv/ValueTexts.h"

namespace slv {

CSheetFormat::CSheetFormat() : m_orientation(wxPORTRAIT), m_paperFormat(wxPAPER_A4), m_height(297), m_width(210) {}

CSheetFormat::~CSheetFormat() = default;

zuvo::P<CSheetItemFormat> CSheetFormat::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return zuvo::P<CSheetItemFormat>();
    return m_items[static_cast<size_t>(index)];
}

bool CSheetFormat::HasItem(ItemType type) const {
    for (auto const& item : m_items)
        if (item->GetType() == type) return true;
    return false;
}

zuvo::P<CSheetItemFormat> CSheetFormat::Add(CSheetItemFormat* item) {
    // Null is not stored, so the loops over m_items can call through each pointer without a check;
    // the caller then gets an empty pointer back.
    zuvo::P<CSheetItemFormat> held(item);
    if (held) m_items.push_back(held);
    return held;
}

void CSheetFormat::ClearItems() {
    m_items.clear();
}

void CSheetFormat::Assign(CSheetFormat const* source) {
    // A sheet assigned to itself must stop here, since ClearItems below would empty the source
    // before its places are read.
    if (source == nullptr || source == this) return;
    m_orientation = source->m_orientation;
    m_paperFormat = source->m_paperFormat;
    m_height = source->m_height;
    m_width = source->m_width;
    ClearItems();
    // The kept nodes are const and shared, so both sheets may point to the same ones.
    m_unknown = source->m_unknown;
    for (auto const& item : source->m_items) {
        zuvo::P<CSheetItemFormat> copy = CSheetItemFormat::NewInstance(item->GetType());
        copy->Assign(item.get());
        m_items.push_back(copy);
    }
}

void CSheetFormat::LoadFromXml(wxXmlNode* node) {
    ClearItems();
    m_unknown.clear();
    if (node == nullptr) return;
    wxString orientation;
    graphics::GetXmlProperty(node, "orientation", &orientation);
    m_orientation = wxOrientationFromXml(orientation);
    int paper = 0;
    // Without the attribute the sheet keeps the paper format it had, A4 in a new one.
    if (node->HasAttribute("wx-format")) {
        graphics::GetXmlProperty(node, "wx-format", &paper);
        m_paperFormat = static_cast<wxPaperSize>(paper);
    }
    graphics::GetXmlProperty(node, "width", &m_width);
    graphics::GetXmlProperty(node, "height", &m_height);
    // Only elements are places: comments and texts between them are not.
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString type;
        graphics::GetXmlProperty(child, "type", &type);
        // Of a later version: kept as it is. A place without a type is a
        // DVD case's.
        if (!type.empty() && !IsXmlValidItemType(type)) {
            // With known A, unknown X and known B in the file, X is stored with 1. The node is
            // copied, so it outlives the document being read.
            m_unknown.push_back({m_items.size(), std::make_shared<wxXmlNode const>(*child)});
            continue;
        }
        zuvo::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(ItemTypeFromXml(type));
        item->LoadFromXml(child);
        m_items.push_back(item);
    }
}

void CSheetFormat::SaveToXml(wxXmlNode* node) const {
    if (node == nullptr) return;
    graphics::SetXmlProperty(node, "orientation", wxOrientationToXml(m_orientation));
    graphics::SetXmlProperty(node, "wx-format", static_cast<int>(m_paperFormat));
    graphics::SetXmlProperty(node, "width", m_width);
    graphics::SetXmlProperty(node, "height", m_height);
    auto unknown = m_unknown.begin();
    // Runs one step past the last item, so that unknown places at the end are written too. For A,
    // X, B: step 0 writes A, step 1 writes X and then B, step 2 ends the loop.
    for (size_t at = 0; at <= m_items.size(); ++at) {
        // At the last step the rest goes out whatever its number, which can exceed the item count
        // after ClearItems. AddChild makes the parent own the node, hence a copy.
        for (; unknown != m_unknown.end() && (unknown->after <= at || at == m_items.size()); ++unknown)
            node->AddChild(new wxXmlNode(*unknown->node));
        if (at == m_items.size()) break;
        wxXmlNode* child = graphics::AddXmlChild(node, "item");
        graphics::SetXmlProperty(child, "type", ItemTypeToXml(m_items[at]->GetType()));
        m_items[at]->SaveToXml(child);
    }
}

std::vector<wxString> CSheetFormat::GetUnknownItemTypes() const {
    std::vector<wxString> types;
    for (SUnknownPlace const& place : m_unknown) types.push_back(place.node->GetAttribute("type"));
    return types;
}

bool CSheetFormat::GetPreview(graphics::CGraphicDocument* target, SSheetPreviewSettings) const {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    if (m_width > 0.1 && m_height > 0.1) {
        // A4 in landscape gives a rectangle 297 wide and 210 high.
        graphics::SRect const paper = m_orientation == wxPORTRAIT ? graphics::SRect(0, 0, m_width, m_height)
                                                                  : graphics::SRect(0, 0, m_height, m_width);
        target->Add(zuvo::newObj<graphics::CGraphicPaper>(paper).get());
    }
    return true;
}

} // namespace slv
