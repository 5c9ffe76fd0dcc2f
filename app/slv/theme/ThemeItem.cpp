#include "slv/theme/ThemeItem.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "graphics/model/GraphicDocument.h"
#include "graphics/model/ResourceStore.h"
#include "graphics/model/XmlProperty.h"
#include "slv/format/SheetItemFormat.h"

namespace slv {

bool IsCompleteItemElement(wxXmlNode* node) {
    if (node == nullptr) return false;
    wxXmlNode* format = graphics::FindXmlChild(node, sXml_Format);
    wxXmlNode* document = graphics::FindXmlChild(node, sXml_GraphicDocument);
    return format != nullptr && format->GetType() == wxXML_ELEMENT_NODE && document != nullptr &&
           document->GetType() == wxXML_ELEMENT_NODE;
}

namespace detail {

zuvo::PT<CSheetItemFormat> ReadItemFormat(wxXmlNode* node) {
    wxXmlNode* child = node != nullptr ? graphics::FindXmlChild(node, sXml_Format) : nullptr;
    if (child == nullptr) return zuvo::PT<CSheetItemFormat>();
    zuvo::PT<CSheetItemFormat> format = CSheetItemFormat::NewInstance(ItemTypeFromXml(node->GetName()));
    format->LoadFromXml(child);
    return format;
}

} // namespace detail

namespace {

void SaveFormatAndDocument(CItemBase& item, zuvo::P<CSheetItemFormat> const& format, wxXmlNode* node,
                           graphics::IResourceOutputStore& store) {
    wxXmlNode* child = graphics::AddXmlChild(node, sXml_Format);
    if (child != nullptr && format) format->SaveToXml(child);
    item.CItemBase::SaveToXML(node, store);
}

wxString DisplayNameOf(zuvo::P<CSheetItemFormat> const& format) {
    return format ? format->GetDisplayName() : wxString();
}

} // namespace

// ------------------------------------------------------------------ template item

CTemplateItem::CTemplateItem() : m_thumbnail(nullptr), m_imageIndex(-1) {}

CTemplateItem::~CTemplateItem() {
    delete m_thumbnail;
}

bool CTemplateItem::IsEmpty() const {
    return GetGraphicDocument()->IsEmpty();
}

bool CTemplateItem::GetFolded() const {
    return m_format && m_format->GetFolded();
}

wxString CTemplateItem::GetDisplayName() const {
    return DisplayNameOf(m_format);
}

void CTemplateItem::SetThumbnail(wxBitmap const& thumbnail) {
    wxBitmap* held = new wxBitmap(thumbnail);
    delete m_thumbnail;
    m_thumbnail = held;
}

void CTemplateItem::ClearThumbnail() {
    delete m_thumbnail;
    m_thumbnail = nullptr;
}

void CTemplateItem::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    if (m_thumbnail != nullptr) store.AddBitmap(node, sXml_Thumbnail, m_thumbnail, wxFileName());
    SaveFormatAndDocument(*this, m_format, node, store);
}

void CTemplateItem::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store, bool skipDocument) {
    if (node == nullptr) return;
    wxFileName file;
    wxBitmap* thumbnail = store.GetBitmapEntry(node, sXml_Thumbnail, file);
    delete m_thumbnail;
    m_thumbnail = thumbnail;
    // The format is replaced directly: the content box comes with the document.
    zuvo::P<CSheetItemFormat> format = detail::ReadItemFormat(node);
    if (format) m_format = format;
    CItemBase::LoadFromXML(node, store, skipDocument);
}

// ------------------------------------------------------------------ theme item

CThemeItem::CThemeItem() = default;
CThemeItem::~CThemeItem() = default;

bool CThemeItem::IsEmpty() const {
    return GetGraphicDocument()->IsEmpty();
}

bool CThemeItem::GetFolded() const {
    return m_format && m_format->GetFolded();
}

wxString CThemeItem::GetDisplayName() const {
    return DisplayNameOf(m_format);
}

void CThemeItem::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    SaveFormatAndDocument(*this, m_format, node, store);
}

void CThemeItem::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    if (node == nullptr) return;
    zuvo::P<CSheetItemFormat> format = detail::ReadItemFormat(node);
    if (format) m_format = format;
    CItemBase::LoadFromXML(node, store, false);
}

} // namespace slv
