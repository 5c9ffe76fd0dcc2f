/*
 * Keeps a design's paper format and its items, one for each part such as a disc or a booklet, and
 * reads and writes them as XML. Parts of a type this program does not know are kept as XML, each
 * with the number of items that stood before it, so that saving puts them back in their place.
 * SetFormat rebuilds the item list for another format and reuses items by type. Field and column
 * updates are passed on to the items.
 */
#include "slv/document/Document.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "graphics/text/XmlProperty.h"
#include "slv/format/FormatsManager.h"

namespace slv {

namespace {
// SetFormat creates the items in this order, whatever their order was before.
ItemType const ItemTypesInOrder[] = {ItemTypeDVDCase,        ItemTypeBooklet, ItemTypeSlimCase,  ItemTypeJewelCaseFront,
                                     ItemTypeJewelCaseBack, ItemTypeDisc,    ItemTypeBluRayCase};
}

// Starts with an empty format object: m_format is never null, and the other methods use it
// unchecked.
CDocument::CDocument(TargetType target)
    : m_format(zuvo::newObj<CDocumentFormat>()), m_design(false), m_target(target) {}

CDocument::~CDocument() = default;

void CDocument::SetFormat(CDocumentFormat* format) {
    if (format == nullptr) return;
    // The places of the parts of unknown types are the format's.
    bool const same = format == m_format.get() || (!format->GetId().empty() && format->GetId() == m_format->GetId());
    // Compares with the old format, so it precedes the assignment. Two formats with empty ids
    // count as the same only when they are one object.
    if (!same) m_unknown.clear();
    m_format = zuvo::P<CDocumentFormat>(format);
    std::vector<zuvo::P<CItem>> old;
    // Items not taken back from the old list by the loop are dropped on return.
    old.swap(m_items);
    for (ItemType type : ItemTypesInOrder) {
        if (!ItemTypeFitToTarget(type, m_target)) continue;
        zuvo::P<CSheetItemFormat> itemFormat = m_format->GetItemByType(type);
        if (!itemFormat) continue;
        zuvo::P<CItem> item;
        // The first item of the type moves over with its content; a second one of the same type
        // stays behind.
        for (auto it = old.begin(); it != old.end(); ++it)
            if ((*it)->GetFormat() && (*it)->GetType() == type) {
                item = *it;
                old.erase(it);
                break;
            }
        if (!item) item = zuvo::newObj<CItem>();
        item->SetFormat(itemFormat.get());
        m_items.push_back(item);
    }
    // A shorter list pulls the places in: a part that stood after 5 items stands after 3 when only
    // 3 are left.
    for (SUnknownItem& unknown : m_unknown) unknown.after = std::min(unknown.after, m_items.size());
}

zuvo::P<CItem> CDocument::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return zuvo::P<CItem>();
    return m_items[static_cast<size_t>(index)];
}

zuvo::P<CItem> CDocument::FindItemForType(ItemType type, bool folded) const {
    for (auto const& item : m_items) {
        zuvo::P<CSheetItemFormat> format = item->GetFormat();
        if (format && format->GetType() == type && format->IsFolded() == folded) return item;
    }
    return zuvo::P<CItem>();
}

void CDocument::UpdateContentTableColumns(CContent* content) {
    for (auto const& item : m_items) item->UpdateContentTableColumns(content);
}

bool CDocument::ReplaceFields(CContent* content) {
    bool changed = false;
    // No early exit: the later items need their fields replaced even when an earlier one has
    // changed.
    for (auto const& item : m_items)
        if (item->ReplaceFields(content)) changed = true;
    return changed;
}

bool CDocument::ReplaceFieldsReading(CContent* content, std::vector<wxString> const& ids) {
    bool changed = false;
    for (auto const& item : m_items)
        if (item->ReplaceFieldsReading(content, ids)) changed = true;
    return changed;
}

// The format and the target stay.
void CDocument::Clear() {
    m_design = false;
    m_items.clear();
    m_unknown.clear();
}

std::vector<wxString> CDocument::GetUnknownItemNames() const {
    std::vector<wxString> names;
    for (SUnknownItem const& unknown : m_unknown) names.push_back(unknown.kept.GetName());
    return names;
}

void CDocument::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    graphics::SetXmlProperty(node, "format", m_format->GetId());
    auto unknown = m_unknown.begin();
    // Runs one pass beyond the last item for the parts at the end. With 2 items and parts kept
    // after 0 and 2, the order is part, item, item, part. The iterator only moves forward, which
    // relies on the places never decreasing; loading and SetFormat keep them so.
    for (size_t at = 0; at <= m_items.size(); ++at) {
        for (; unknown != m_unknown.end() && (unknown->after <= at || at == m_items.size()); ++unknown) {
            // Whole, the entries it names written with it.
            if (wxXmlNode* const part = unknown->kept.Write(store)) node->AddChild(part);
        }
        if (at == m_items.size()) break;
        zuvo::P<CItem> const& item = m_items[at];
        // The element's name comes from the item's type, so an item without a format is not
        // written.
        if (!item->GetFormat()) continue;
        item->SaveToXML(graphics::AddXmlChild(node, ItemTypeToXml(item->GetType())), store);
    }
}

// Takes the parts in the order of the XML and, unlike SetFormat, does not check them against the
// target. A null node leaves the document as it was.
void CDocument::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    if (node == nullptr) return;
    wxString id;
    graphics::GetXmlProperty(node, "format", &id);
    CDocumentFormat* found = CFormatsManager::Get()->FindFormat(id);
    if (found != nullptr) {
        m_format = zuvo::P<CDocumentFormat>(found);
    } else {
        wxLogWarning("The paper format \"%s\" of the design is unknown; the design has no paper format.", id);
        m_format = zuvo::newObj<CDocumentFormat>();
    }
    m_items.clear();
    m_unknown.clear();
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        // Text and comments between the elements are passed over.
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (!IsXmlValidItemType(child->GetName())) {
            // A later version's part: kept whole to be written again.
            m_unknown.push_back(SUnknownItem{m_items.size(), graphics::CKeptXml(*child, store)});
            store.NoteKept(graphics::UnknownKind::Part, child->GetName());
            continue;
        }
        ItemType const type = ItemTypeFromXml(child->GetName());
        zuvo::P<CSheetItemFormat> itemFormat = m_format->GetItemByType(type);
        // A skipped part does not enter m_items and so does not count in the places of the unknown
        // parts after it.
        if (!itemFormat) {
            wxLogWarning("The paper format \"%s\" has no place for \"%s\"; that part of the design is skipped.", id,
                         child->GetName());
            continue;
        }
        zuvo::P<CItem> item = zuvo::newObj<CItem>();
        item->SetFormat(itemFormat.get());
        item->LoadFromXML(child, store);
        m_items.push_back(item);
    }
}

} // namespace slv
