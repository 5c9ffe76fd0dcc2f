/*
 * Holds a template as a fixed row of items, one for each format a new design starts with, and
 * moves it to and from its zip file. Items are found by type and folded flag, and loading replaces
 * the item in the matching slot, so the order and number of slots stay the same. The file handling
 * is left to the shared design file functions, which call back into SaveToXML and LoadFromXML.
 * Parts of unknown type are carried from a full load to the next save.
 */
#include "slv/theme/Template.h"

#include <wx/bitmap.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "slv/TranslationManager.h"
#include "slv/format/SheetItemFormat.h"

namespace slv {

CTemplate::CTemplate() : m_preloaded(false), m_modified(false) {
    for (zuvo::P<CSheetItemFormat> const& format : detail::NewDesignFormats()) AddSheetItem(format.get());
}

CTemplate::~CTemplate() = default;

void CTemplate::AddSheetItem(CSheetItemFormat* format) {
    zuvo::P<CTemplateItem> item = zuvo::newObj<CTemplateItem>();
    item->SetFormat(format);
    m_items.push_back(item);
}

zuvo::P<CTemplateItem> CTemplate::GetItem(int index) const {
    // An index past the end throws std::out_of_range, and so does a negative one, since the cast
    // turns it into a huge value.
    return m_items.at(static_cast<size_t>(index));
}

zuvo::P<CTemplateItem> CTemplate::FindItemFormat(CSheetItemFormat* format) const {
    if (format == nullptr) return zuvo::P<CTemplateItem>();
    for (auto const& item : m_items)
        if (item->GetFormat() && item->GetType() == format->GetType() && item->GetFolded() == format->GetFolded())
            return item;
    return zuvo::P<CTemplateItem>();
}

wxString CTemplate::GetName() const {
    // The name without folder and extension, which is also the key for the translated display
    // name; empty until a load or save has succeeded.
    return m_fileName.GetName();
}

wxString CTemplate::GetDisplayName() const {
    wxString const name = GetName();
    wxString translation;
    if (CTranslationManager::Get()->GetTranslation(name, translation)) return translation;
    return name;
}

void CTemplate::SetThumbnail(wxBitmap const& thumbnail) {
    m_thumbnail.Set(thumbnail);
}

void CTemplate::ClearThumbnail() {
    m_thumbnail.Clear();
}

bool CTemplate::CheckDialog() {
    std::vector<detail::SCheckedItem> items;
    for (auto const& item : m_items) items.push_back({item->GetGraphicDocument(), item->GetDisplayName()});
    return detail::CheckDesignItems(items, "slv.CTemplate");
}

void CTemplate::SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store) {
    if (root == nullptr) return;
    // As read or made: the bytes read are written again as they are.
    if (m_thumbnail.GetPicture()) store.AddPicture(root, sXml_Thumbnail, m_thumbnail.GetPicture(), wxFileName());
    for (auto const& item : m_items) {
        // An empty item leaves no element in the file; a load clears its slot first, so it comes
        // back empty.
        if (item->IsEmpty()) continue;
        item->SaveToXML(graphics::AddXmlChild(root, ItemTypeToXml(item->GetType())), store);
    }
    detail::WriteKeptParts(root, store, m_unknown);
}

void CTemplate::SaveToFile(wxFileName const& file) {
    // Reset first because the save may throw; the count of an earlier save would otherwise remain.
    m_otherNamesParted = 0;
    m_otherNamesParted = detail::SaveDesignFile(
        file, "template", "template.xml",
        [this](wxXmlNode* root, graphics::IResourceOutputStore& store) { SaveToXML(root, store); }, m_writer);
    // Reached only when the file was written, so a failed save keeps the former name.
    m_fileName = file;
}

void CTemplate::LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store, CSheetItemFormat* filter,
                            bool preloaded) {
    m_preloaded = preloaded;
    // All former content goes before the root is looked at, so a null root leaves an empty
    // template and nothing old mixes with what is read.
    ClearThumbnail();
    for (auto const& item : m_items) item->Clear();
    m_unknown.clear();
    if (root == nullptr) return;
    m_thumbnail.SetPicture(store.GetPicture(root, sXml_Thumbnail, wxFileName()));
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName().CmpNoCase(sXml_Thumbnail) == 0) continue;
        // A later version's part, kept where the whole design is read.
        if (!IsXmlValidItemType(child->GetName())) {
            if (filter == nullptr && !preloaded) detail::KeepUnknownPart(child, store, m_unknown);
            continue;
        }
        // An element the system never writes: skipped, the rest still loads.
        if (!IsCompleteItemElement(child)) continue;
        if (filter != nullptr) {
            // Only the format is read at this point, so designs the filter rules out are never
            // loaded in full.
            zuvo::P<CSheetItemFormat> format = detail::ReadItemFormat(child);
            if (!format || format->GetType() != filter->GetType() || format->GetFolded() != filter->GetFolded())
                continue;
        }
        zuvo::P<CTemplateItem> item = zuvo::newObj<CTemplateItem>();
        item->LoadFromXML(child, store, preloaded);
        // The thumbnail read shows the design read with it.
        if (!preloaded && item->GetThumbnailPicture()) item->SetThumbnailShows(DesignDigest(*item));
        if (preloaded) item->GetGraphicDocument()->Add(zuvo::newObj<graphics::CGraphicRectangle>().get());
        for (auto& slot : m_items) {
            if (slot->GetType() == item->GetType() && slot->GetFolded() == item->GetFolded()) {
                // The slot's pointer is exchanged, so a caller still holding the former item keeps
                // that object and does not see the new design. A second element of the same type
                // and folded flag replaces the first, and one that matches no slot is dropped.
                slot = item;
                break;
            }
        }
        // With a filter one design is wanted, so the rest of the file is not searched.
        if (filter != nullptr) break;
    }
}

bool CTemplate::LoadFromFile(wxFileName const& file, CSheetItemFormat* filter, bool preloaded, wxString* problem) {
    bool const read = detail::LoadDesignFile(
        file, "template", "template.xml",
        [&](wxXmlNode* root, graphics::IResourceInputStore& store) { LoadFromXML(root, store, filter, preloaded); },
        problem);
    // A file refused before its root is handed over leaves both the name and the designs as they
    // were, because the clearing happens in LoadFromXML.
    if (read) m_fileName = file;
    return read;
}

} // namespace slv
