/*
 * Moves template items and theme items to and from their XML elements. Both kinds store a format
 * child and leave the document to CItemBase, sharing the helpers for this; on reading, the format
 * is put in place before the document. A template item also has a thumbnail and remembers the
 * digest of the design it was drawn from, which tells whether it must be drawn again.
 */
#include "slv/theme/ThemeItem.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "slv/format/SheetItemFormat.h"

namespace slv {

// An item element counts only when it has both a format and a document child, each a real element;
// null counts as incomplete.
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
    // The type comes from the name of the item element, not from the format child, so the instance
    // exists with its type before its values are loaded.
    zuvo::PT<CSheetItemFormat> format = CSheetItemFormat::NewInstance(ItemTypeFromXml(node->GetName()));
    format->LoadFromXml(child);
    return format;
}

} // namespace detail

namespace {

void SaveFormatAndDocument(CItemBase& item, zuvo::P<CSheetItemFormat> const& format, wxXmlNode* node,
                           graphics::IResourceOutputStore& store) {
    // The child is added even when there is no format, because IsCompleteItemElement would
    // otherwise reject the item on reading.
    wxXmlNode* child = graphics::AddXmlChild(node, sXml_Format);
    if (child != nullptr && format) format->SaveToXml(child);
    // The qualified name calls the base's own version. The items' SaveToXML methods call this
    // helper, so a call that led back to them would never end.
    item.CItemBase::SaveToXML(node, store);
}

wxString DisplayNameOf(zuvo::P<CSheetItemFormat> const& format) {
    return format ? format->GetDisplayName() : wxString();
}

} // namespace

// ------------------------------------------------------------------ template item

CTemplateItem::CTemplateItem() : m_imageIndex(-1), m_thumbnailOf(0), m_thumbnailShows(false) {}

CTemplateItem::~CTemplateItem() = default;

bool CTemplateItem::IsEmpty() const {
    return GetGraphicDocument()->IsEmpty();
}

bool CTemplateItem::GetFolded() const {
    // An item without a format counts as not folded.
    return m_format && m_format->GetFolded();
}

wxString CTemplateItem::GetDisplayName() const {
    return DisplayNameOf(m_format);
}

void CTemplateItem::SetThumbnail(wxBitmap const& thumbnail) {
    m_thumbnail.Set(thumbnail);
    // A new picture is not yet tied to a design; the caller says which one it shows through
    // SetThumbnailShows afterwards.
    m_thumbnailShows = false;
}

void CTemplateItem::ClearThumbnail() {
    m_thumbnail.Clear();
    m_thumbnailShows = false;
}

void CTemplateItem::SetThumbnailShows(uint64_t design) {
    m_thumbnailOf = design;
    // A separate flag is needed because any 64-bit value, 0 included, can be a digest.
    m_thumbnailShows = true;
}

bool CTemplateItem::ThumbnailShows(uint64_t design) const {
    // All three must hold: a picture is there, it was marked since it was last set, and the digest
    // is the same.
    return m_thumbnail.GetPicture() && m_thumbnailShows && m_thumbnailOf == design;
}

void CTemplateItem::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    // As read or made: the bytes read are written again as they are.
    if (m_thumbnail.GetPicture()) store.AddPicture(node, sXml_Thumbnail, m_thumbnail.GetPicture(), wxFileName());
    SaveFormatAndDocument(*this, m_format, node, store);
}

void CTemplateItem::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store, bool skipDocument) {
    if (node == nullptr) return;
    m_thumbnail.SetPicture(store.GetPicture(node, sXml_Thumbnail, wxFileName()));
    // The digest is not saved with the item, so nothing tells which design the picture read was
    // drawn from.
    m_thumbnailShows = false;
    // The format is replaced directly: the content box comes with the document.
    zuvo::P<CSheetItemFormat> format = detail::ReadItemFormat(node);
    // Without a format child the item keeps the format it had.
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
    // Theme items have no list-only form of their own, so the document is not skipped here.
    CItemBase::LoadFromXML(node, store, false);
}

} // namespace slv
