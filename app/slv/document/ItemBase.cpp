/*
 * Pairs one graphic document, made in the constructor and kept for life, with a format that
 * arrives later through SetFormat. GetType and GetFolded read straight through that format, so
 * SetFormat has to come first. Saving and loading here pass on the document alone and do not touch
 * the format.
 */
#include "slv/document/ItemBase.h"

#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/text/XmlProperty.h"
#include "slv/format/SheetItemFormat.h"

namespace slv {

CItemBase::CItemBase() : m_document(zuvo::newObj<graphics::CGraphicDocument>()) {}

CItemBase::~CItemBase() {
    m_document = nullptr;
    m_format = nullptr;
}

zuvo::P<graphics::CGraphicDocument> CItemBase::GetGraphicDocument() const {
    return m_document;
}

zuvo::P<CSheetItemFormat> CItemBase::GetFormat() const {
    return m_format;
}

ItemType CItemBase::GetType() const {
    return m_format->GetType();
}

bool CItemBase::GetFolded() const {
    return m_format->GetFolded();
}

void CItemBase::Clear() {
    m_document->DeleteAllItems();
}

void CItemBase::SetFormat(CSheetItemFormat* format) {
    // Null is ignored, so a format once set can be replaced but not taken away through this
    // method.
    if (format == nullptr) return;
    // The new reference is taken before the old one goes: the same object
    // twice stays alive.
    zuvo::P<CSheetItemFormat> held(format);
    m_format = held;
    // The format's size is copied at this moment: a format of 200 by 100 gives the box 0, 0, 200,
    // 100.
    m_document->SetContentBox(graphics::SRect(0, 0, format->GetWidth(), format->GetHeight()));
}

void CItemBase::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    wxXmlNode* child = graphics::AddXmlChild(node, "graphic-document");
    if (child != nullptr) m_document->SaveToXML(child, store);
}

void CItemBase::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store, bool skipDocument) {
    if (skipDocument || node == nullptr) return;
    wxXmlNode* child = graphics::FindXmlChild(node, "graphic-document");
    if (child != nullptr && child->GetType() == wxXML_ELEMENT_NODE) m_document->LoadFromXML(child, store);
}

} // namespace slv
