// The XML form of the content and its items inside the project document.
#include <wx/bitmap.h>
#include <wx/xml/xml.h>

#include "graphics/pictures/Picture.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "slv/Content.h"

namespace slv {

namespace {

// Used for both saving and loading; with another name, the thumbnails of projects already saved
// would not be found.
wxString const ThumbAttachment = "attachment-thumb";

} // namespace

// A field set to an empty text is written as an empty attribute and an unset field not at all, so
// loading can tell them apart. The item's type is not written here: it is the name of the element,
// chosen by CContent::SaveToXML.
void CContentItem::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    if (m_valid[DataTypeTitle]) graphics::SetXmlProperty(node, "title", m_title);
    if (m_valid[DataTypePerformer]) graphics::SetXmlProperty(node, "performer", m_performer);
    if (m_valid[DataTypeDisplayFilename]) graphics::SetXmlProperty(node, "display-filename", m_displayFileName);
    if (m_valid[DataTypeDuration]) graphics::SetXmlProperty(node, "duration", m_duration);
    if (m_valid[DataTypeFilename]) graphics::SetXmlProperty(node, "filename", m_fileName.GetFullPath());
    if (m_valid[DataTypeSize]) graphics::SetXmlProperty(node, "size", m_size);
    if (m_valid[DataTypeThumb]) store.AddPicture(node, ThumbAttachment, m_thumb, wxFileName());
}

void CContentItem::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    if (node == nullptr) return;
    // Only the flags follow the attributes; a field whose attribute is missing keeps its old
    // value, so the item should be a new one. The thumbnail's flag is left to SetThumbPicture.
    m_valid[DataTypeTitle] = node->HasAttribute("title");
    m_valid[DataTypePerformer] = node->HasAttribute("performer");
    m_valid[DataTypeDuration] = node->HasAttribute("duration");
    m_valid[DataTypeSize] = node->HasAttribute("size");
    m_valid[DataTypeFilename] = node->HasAttribute("filename");
    m_valid[DataTypeDisplayFilename] = node->HasAttribute("display-filename");

    // Kept as its file's bytes, decoded when shown.
    SetThumbPicture(store.GetPicture(node, ThumbAttachment, wxFileName()));

    graphics::GetXmlProperty(node, "title", &m_title);
    graphics::GetXmlProperty(node, "performer", &m_performer);
    graphics::GetXmlProperty(node, "display-filename", &m_displayFileName);
    // A text that is no number gives 0 and is no error.
    graphics::GetXmlProperty(node, "duration", &m_duration);
    wxString size;
    // Read as text first, because an empty size counts as 0 while parsing it as a number would
    // throw. The flag stays raised in that case.
    if (graphics::GetXmlProperty(node, "size", &size)) {
        if (size.empty()) m_size = 0;
        else graphics::GetXmlProperty(node, "size", &m_size);
    }
    wxString fileName;
    if (graphics::GetXmlProperty(node, "filename", &fileName)) {
        if (fileName.empty()) m_fileName.Clear();
        else m_fileName = wxFileName(fileName);
    }
}

void CContent::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    wxString const type = ContentTypeToXml(m_type);
    graphics::SetXmlProperty(node, "title", m_title);
    graphics::SetXmlProperty(node, "sub-title", m_subtitle);
    graphics::SetXmlProperty(node, "type", type);
    graphics::CXmlChildren items(graphics::AddXmlChild(node, "items"));
    for (zuvo::P<CContentItem> const& item : m_items) {
        // The item's own type, which may differ from the content's, becomes the element name and
        // is read back from it.
        wxXmlNode* child = items.Add(ContentTypeToXml(item->GetType()));
        item->SaveToXML(child, store);
    }
}

// The items are cleared before the test, so a null node also empties the list but leaves the texts
// and type alone.
void CContent::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    ClearItems();
    if (node == nullptr) return;
    graphics::GetXmlProperty(node, "title", &m_title);
    graphics::GetXmlProperty(node, "sub-title", &m_subtitle);
    wxString type;
    if (graphics::GetXmlProperty(node, "type", &type) && !type.empty()) m_type = ContentTypeFromXml(type);

    wxXmlNode* items = nullptr;
    // Stops at the first "items" element, in any letter case; later ones are ignored.
    for (wxXmlNode* child = node->GetChildren(); child != nullptr && items == nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().CmpNoCase("items") == 0) items = child;
    }
    if (items == nullptr) return;
    for (wxXmlNode* child = items->GetChildren(); child != nullptr; child = child->GetNext()) {
        // Text, comments and elements whose name is no content type are skipped without an error.
        if (child->GetType() != wxXML_ELEMENT_NODE || !IsXmlValidContentType(child->GetName())) continue;
        zuvo::P<CContentItem> item = CContentItem::NewInstance(ContentTypeFromXml(child->GetName()));
        item->LoadFromXML(child, store);
        // Not through AddItem, which would give an untitled item its display file name as title
        // and so change it by a save and a load. Appended last, so an item whose loading throws
        // never enters the list.
        m_items.push_back(item);
    }
}

} // namespace slv
