/*
 * Keeps the node of an element of unknown kind and writes it back with as little changed as
 * possible. Loading fills the common state through the base class and keeps the node beside it.
 * Saving takes a copy of the kept node, loads the kept node into a second element and compares
 * both common parts as text. Only a difference makes WriteCommonPart patch the copy, whose
 * attributes and children then go into the caller's node.
 */
#include "graphics/elements/GraphicUnknown.h"

#include <memory>
#include <string>

#include <wx/xml/xml.h>

#include "graphics/text/XmlProperty.h"

namespace graphics {

namespace {

// The attributes and children of the common part of an element's XML.
char const* const CommonAttributes[] = {"name",     "coloured", "mirror-x", "mirror-y",
                                        "rotation", "visible",  "modified", "content-id"};
char const* const CommonChildren[] = {"center", "size", "tags", "groups"};

// The common part hands nothing to a store.
class CCommonPartStore : public zuvo::CObject,
                         public virtual IResourceInputStore,
                         public virtual IResourceOutputStore {
public:
    void AddRichText(wxXmlNode*, wxString const&, wxRichTextBuffer*) override {}
    void AddBitmap(wxXmlNode*, wxString const&, wxBitmap*, wxFileName const&) override {}
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode*, wxString const&) override { return nullptr; }
    wxBitmap* GetBitmapEntry(wxXmlNode*, wxString const&, int, wxFileName&) override { return nullptr; }
    wxBitmap* GetBitmapEntry(wxXmlNode*, wxString const&, wxFileName&) override { return nullptr; }
};

// The first element child of that name in any case.
wxXmlNode* CommonChild(wxXmlNode* parent, wxString const& name) {
    for (wxXmlNode* child = parent->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().IsSameAs(name, false)) return child;
    return nullptr;
}

// The common part as written, to compare (it is a few levels deep).
void AppendCommonText(wxXmlNode const& node, std::wstring& text) {
    text += L'<';
    text += node.GetName().wc_str();
    for (wxXmlAttribute const* a = node.GetAttributes(); a != nullptr; a = a->GetNext()) {
        text += L' ';
        text += a->GetName().wc_str();
        text += L"=\"";
        text += a->GetValue().wc_str();
        text += L'"';
    }
    text += L'>';
    for (wxXmlNode const* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        AppendCommonText(*child, text);
    text += L"</>";
}

std::wstring CommonText(CGraphicElement& element) {
    CCommonPartStore store;
    wxXmlNode node(wxXML_ELEMENT_NODE, "common");
    // The qualified call passes over the override in CGraphicUnknown, which would write the kept
    // node and, through this comparison, call itself again.
    element.CGraphicElement::SaveToXML(&node, store);
    std::wstring text;
    AppendCommonText(node, text);
    return text;
}

// The common part of the node given that of the element, in its place: the
// attributes changed in place, the children in place of those read, those
// not read before the node's first children.
void WriteCommonPart(CGraphicElement& element, wxXmlNode& node) {
    CCommonPartStore store;
    wxXmlNode fresh(wxXML_ELEMENT_NODE, "common");
    element.CGraphicElement::SaveToXML(&fresh, store);
    for (char const* name : CommonAttributes) {
        wxString value;
        bool const written = fresh.GetAttribute(name, &value);
        wxXmlAttribute* read = node.GetAttributes();
        while (read != nullptr && read->GetName() != name) read = read->GetNext();
        // An attribute that the element no longer writes is deleted, or its old value would come
        // back on the next load.
        if (written && read != nullptr) read->SetValue(value);
        else if (written) node.AddAttribute(name, value);
        else if (read != nullptr) node.DeleteAttribute(name);
    }
    wxXmlNode* placed = nullptr;
    for (char const* name : CommonChildren) {
        wxXmlNode* mine = CommonChild(&fresh, name);
        wxXmlNode* read = CommonChild(&node, name);
        if (mine != nullptr) {
            // Detached first, since fresh deletes the children it still has when it goes; from
            // here on node takes over mine.
            fresh.RemoveChild(mine);
            // With only a child "shape" read, center goes before it and size after center, giving
            // center, size, shape. Where size was read, the new one is inserted before the old
            // one, which is then removed.
            if (read != nullptr) node.InsertChild(mine, read);
            else if (placed != nullptr) node.InsertChildAfter(mine, placed);
            else if (node.GetChildren() != nullptr) node.InsertChild(mine, node.GetChildren());
            else node.AddChild(mine);
            placed = mine;
        }
        if (read != nullptr) {
            // Also reached when nothing was written for this name, so a stale child goes too.
            // Deleting a node does not unlink it from its parent, so it is removed first.
            node.RemoveChild(read);
            delete read;
        }
    }
}

} // namespace

CGraphicUnknown::CGraphicUnknown() {
    m_states &= ~(GraphicStateBase | GraphicStateEnabled);
}

CGraphicUnknown::~CGraphicUnknown() = default;

// Falls back to the custom type's name while the kept node has no name, as before anything was
// loaded.
wxString CGraphicUnknown::GetKindName() const {
    wxString const name = m_kept.GetName();
    return name.empty() ? GraphicTypeToXml(GraphicTypeCustom) : name;
}

void CGraphicUnknown::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    if (auto* other = dynamic_cast<CGraphicUnknown*>(source)) {
        m_kept = other->m_kept;
        m_kindShown = other->m_kindShown;
    }
}

void CGraphicUnknown::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    if (node == nullptr) return;
    CGraphicElement::LoadFromXML(node, store);
    m_kept = CKeptXml(*node, store);
    wxString typeName;
    // A node named after a known type, with the type-name "gauge", is shown as "gauge"; without a
    // type-name its own name is shown.
    bool const ofType = IsXmlValidGraphicType(node->GetName()) && node->GetAttribute("type-name", &typeName) &&
                        !typeName.empty();
    m_kindShown = ofType ? typeName : node->GetName();
}

void CGraphicUnknown::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    if (node == nullptr) return;
    std::unique_ptr<wxXmlNode> copy(m_kept.Write(store));
    if (!copy) {
        CGraphicElement::SaveToXML(node, store);
        return;
    }
    // As read where its design left it as it was; an element's common part
    // where that moved or changed it.
    wxXmlNode* read = const_cast<wxXmlNode*>(m_kept.GetNode());
    // A kept node with neither child is written back as read, even if the common state has changed
    // since.
    if (CommonChild(read, "center") != nullptr || CommonChild(read, "size") != nullptr) {
        zuvo::P<CGraphicUnknown> asRead = zuvo::newObj<CGraphicUnknown>();
        CCommonPartStore none;
        asRead->CGraphicElement::LoadFromXML(read, none);
        // Both sides have gone through the same load and save, so a value merely spelt differently
        // in the file does not count as a change.
        if (CommonText(*asRead) != CommonText(*this)) WriteCommonPart(*this, *copy);
    }
    // Moved into the node given, in order.
    if (node->GetAttributes() == nullptr) {
        node->SetAttributes(copy->GetAttributes());
        // The list now belongs to node; if copy still held it, it would be deleted together with
        // copy.
        copy->SetAttributes(nullptr);
    } else {
        for (wxXmlAttribute const* a = copy->GetAttributes(); a != nullptr; a = a->GetNext())
            SetXmlProperty(node, a->GetName(), a->GetValue());
    }
    wxXmlNode* last = node->GetChildren();
    while (last != nullptr && last->GetNext() != nullptr) last = last->GetNext();
    while (wxXmlNode* child = copy->GetChildren()) {
        copy->RemoveChild(child);
        // Inserting after the remembered last child keeps the order without AddChild's walk to the
        // end for each child.
        if (last != nullptr) node->InsertChildAfter(child, last);
        else node->AddChild(child);
        last = child;
    }
}

} // namespace graphics
