#include "graphics/elements/GraphicDocument.h"

#include <wx/pen.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicUnknown.h"
#include "graphics/elements/Tags.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

template <class T> bool GivePen(CGraphicElement* element, wxPen const& pen) {
    T* kind = dynamic_cast<T*>(element);
    if (kind == nullptr) return false;
    kind->SetPen(pen);
    return true;
}

} // namespace

CGraphicDocument::CGraphicDocument() = default;

CGraphicDocument::~CGraphicDocument() = default;

CGraphicElement* CGraphicDocument::ElementAt(int index) const {
    return zuvo::cast<CGraphicElement>(static_cast<zuvo::IBase*>(m_items[static_cast<size_t>(index)].get()));
}

void CGraphicDocument::Add(CGraphicElement* element) {
    if (element == nullptr) return;
    AppendItem(element);
    OnElementsChanged(element);
}

bool CGraphicDocument::Remove(CGraphicElement* element) {
    for (int i = GetItemCount(); i-- > 0;) {
        if (m_items[static_cast<size_t>(i)].get() == element) {
            EraseItem(i);
            return true;
        }
    }
    return false;
}

bool CGraphicDocument::RemoveAllByTag(wxString const& tag) {
    bool removed = false;
    for (int i = GetItemCount(); i-- > 0;) {
        if (m_items[static_cast<size_t>(i)]->HasTag(tag)) {
            EraseItem(i);
            removed = true;
        }
    }
    return removed;
}

zuvo::P<CGraphicElement> CGraphicDocument::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return ElementAt(index);
}

int CGraphicDocument::GetIndexOfElement(CGraphicElement* element) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<size_t>(i)].get() == element) return i;
    }
    return -1;
}

void CGraphicDocument::SetIndexOfElement(CGraphicElement* element, int index) {
    if (index < 0 || index >= GetItemCount()) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<size_t>(i)].get() != element || i == index) continue;
        // The reference and the registration move with the entry.
        zuvo::P<CGraphicBase> item = m_items[static_cast<size_t>(i)];
        m_items.erase(m_items.begin() + i);
        m_items.insert(m_items.begin() + index, item);
        return;
    }
}

zuvo::P<CGraphicElement> CGraphicDocument::GetElementAtPosition(int x, int y, int stateMask) const {
    for (int i = GetItemCount(); i-- > 0;) {
        zuvo::P<CGraphicElement> element = ElementAt(i);
        if ((element->GetStates() & stateMask) == 0) continue;
        if (element->HitTest(x, y)) return element;
    }
    return nullptr;
}

zuvo::P<CGraphicElement> CGraphicDocument::GetNonTransparentElementAtPosition(int x, int y,
                                                                             SViewContext const& context,
                                                                             int stateMask) const {
    for (int i = GetItemCount(); i-- > 0;) {
        zuvo::P<CGraphicElement> element = ElementAt(i);
        if ((element->GetStates() & stateMask) == 0) continue;
        if (!element->HitTest(x, y)) continue;
        if (!element->HasTag(sTag_Transparent_Hit)) return element;
        if (!element->IsTransparent(x, y, context)) return element;
    }
    return nullptr;
}

zuvo::P<CGraphicElement> CGraphicDocument::FindByContentId(wxString const& id) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        CGraphicElement* element = ElementAt(i);
        if (element->GetContentId().IsSameAs(id, false)) return element;
    }
    return nullptr;
}

zuvo::P<CGraphicElement> CGraphicDocument::FindByName(wxString const& name) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        CGraphicElement* element = ElementAt(i);
        if (element->GetName().IsSameAs(name, false)) return element;
    }
    return nullptr;
}

bool CGraphicDocument::HasItemWithTag(wxString const& tag) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (ElementAt(i)->HasTag(tag)) return true;
    }
    return false;
}

void CGraphicDocument::SetAllTag(wxString const& tag) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetTag(tag);
}

void CGraphicDocument::RemoveAllTag(wxString const& tag) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->RemoveTag(tag);
}

void CGraphicDocument::SetAllVisible(bool visible) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetVisible(visible);
}

void CGraphicDocument::SetAllModified(bool modified) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetModified(modified);
}

void CGraphicDocument::SetAllSelected(bool selected) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetSelected(selected);
}

void CGraphicDocument::SetAllColoured(bool coloured) {
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetColoured(coloured);
}

void CGraphicDocument::ClearSelections() {
    for (int i = 0; i < GetItemCount(); ++i) ElementAt(i)->SetSelected(false);
}

void CGraphicDocument::SetAllPen(wxPen const& pen) {
    CUpdateBracket bracket(*this);
    for (int i = 0; i < GetItemCount(); ++i) {
        CGraphicElement* element = ElementAt(i);
        switch (element->GetType()) {
        case GraphicTypeLine: GivePen<CGraphicLine>(element, pen); break;
        case GraphicTypePoint: GivePen<CGraphicPoint>(element, pen); break;
        case GraphicTypeCircle: GivePen<CGraphicCircle>(element, pen); break;
        case GraphicTypeRectangle: GivePen<CGraphicRectangle>(element, pen); break;
        case GraphicTypeShape: GivePen<CGraphicShape>(element, pen); break;
        case GraphicTypeDimension: GivePen<CGraphicDimension>(element, pen); break;
        default: break;
        }
    }
}

void CGraphicDocument::CloneFrom(CGraphicDocument* other) {
    if (other == nullptr) return;
    CUpdateBracket bracket(*this);
    // Counted first, so that cloning a document into itself ends.
    int count = other->GetItemCount();
    for (int i = 0; i < count; ++i) {
        zuvo::P<CGraphicElement> source = other->ElementAt(i);
        zuvo::P<CGraphicElement> copy = CGraphicElement::NewInstance(source.get());
        copy->Assign(source);
        Add(copy);
    }
}

void CGraphicDocument::AddFrom(CGraphicDocument* other) {
    if (other == nullptr) return;
    CUpdateBracket bracket(*this);
    int count = other->GetItemCount();
    for (int i = 0; i < count; ++i) Add(other->ElementAt(i));
}

void CGraphicDocument::AddFromTag(CGraphicDocument* other, wxString const& tag) {
    if (other == nullptr) return;
    int count = other->GetItemCount();
    for (int i = 0; i < count; ++i) {
        CGraphicElement* element = other->ElementAt(i);
        if (element->HasTag(tag)) Add(element);
    }
}

bool CGraphicDocument::CollidesWith(CGraphicDocument* other) {
    if (other == nullptr || !CollisionRectRect(GetBoundingRect(), other->GetBoundingRect())) return false;
    for (int i = 0; i < GetItemCount(); ++i) {
        CGraphicElement* element = ElementAt(i);
        for (int j = 0; j < other->GetItemCount(); ++j) {
            if (element->CollidesWith(other->ElementAt(j))) return true;
        }
    }
    return false;
}

void CGraphicDocument::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    if (node == nullptr) return;
    SetXmlProperty(node, "version", 1);
    SetXmlProperty(node, "bounding-box", GetBoundingRect());
    if (IsContentBoxValid()) SetXmlProperty(node, "content-box", GetContentBox());
    CXmlChildren children(node);
    for (int i = 0; i < GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = ElementAt(i);
        auto* const unknown = dynamic_cast<CGraphicUnknown*>(element.get());
        wxXmlNode* child = children.Add(unknown != nullptr ? unknown->GetKindName()
                                                           : GraphicTypeToXml(element->GetType()));
        wxString typeName = element->GetTypeName();
        if (!typeName.empty()) SetXmlProperty(child, "type-name", typeName);
        element->SaveToXML(child, store);
    }
}

void CGraphicDocument::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    if (node == nullptr) return;
    CUpdateBracket bracket(*this);
    DeleteAllItems();
    // Whether the child is there decides whether a content box is set; its
    // missing values keep the old ones.
    m_contentBoxSet = GetXmlProperty(node, "content-box", &m_contentBox);
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString name = child->GetName();
        // The document's own boxes.
        if (name == "bounding-box" || name == "content-box") continue;
        wxString typeName;
        zuvo::P<CGraphicElement> element;
        if (IsXmlValidGraphicType(name) || name == "table-content") {
            if (name == "table-content") typeName = name;
            else GetXmlProperty(child, "type-name", &typeName);
            // A kind without a class, or a type name nobody makes, is kept.
            try {
                element = typeName.empty() ? CGraphicElement::NewInstance(GraphicTypeFromXml(name))
                                           : CGraphicElement::NewInstance(typeName);
            } catch (wxutil::CWXError const&) {
                element = zuvo::P<CGraphicElement>();
            }
        }
        if (element.isNull()) {
            zuvo::P<CGraphicUnknown> unknown = zuvo::newObj<CGraphicUnknown>();
            unknown->LoadFromXML(child, store);
            store.NoteKept(UnknownKind::Element, unknown->GetKindShown());
            Add(unknown.get());
            continue;
        }
        element->LoadFromXML(child, store);
        Add(element);
    }
}

} // namespace graphics
