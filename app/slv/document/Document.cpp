#include "slv/document/Document.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "graphics/model/XmlProperty.h"
#include "slv/format/FormatsManager.h"

namespace slv {

namespace {
ItemType const ItemTypesInOrder[] = {ItemTypeDVDCase,        ItemTypeBooklet, ItemTypeSlimCase,  ItemTypeJewelCaseFront,
                                     ItemTypeJewelCaseBack, ItemTypeDisc,    ItemTypeBluRayCase};
}

CDocument::CDocument(TargetType target)
    : m_format(zuvo::newObj<CDocumentFormat>()), m_design(false), m_target(target) {}

CDocument::~CDocument() = default;

void CDocument::SetFormat(CDocumentFormat* format) {
    if (format == nullptr) return;
    m_format = zuvo::P<CDocumentFormat>(format);
    std::vector<zuvo::P<CItem>> old;
    old.swap(m_items);
    for (ItemType type : ItemTypesInOrder) {
        if (!ItemTypeFitToTarget(type, m_target)) continue;
        zuvo::P<CSheetItemFormat> itemFormat = m_format->GetItemByType(type);
        if (!itemFormat) continue;
        zuvo::P<CItem> item;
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
    for (auto const& item : m_items)
        if (item->ReplaceFields(content)) changed = true;
    return changed;
}

void CDocument::Clear() {
    m_design = false;
    m_items.clear();
}

void CDocument::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    graphics::SetXmlProperty(node, "format", m_format->GetId());
    for (auto const& item : m_items) {
        if (!item->GetFormat()) continue;
        item->SaveToXML(graphics::AddXmlChild(node, ItemTypeToXml(item->GetType())), store);
    }
}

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
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        ItemType const type = ItemTypeFromXml(child->GetName());
        zuvo::P<CSheetItemFormat> itemFormat = m_format->GetItemByType(type);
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
