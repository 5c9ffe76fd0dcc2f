/*
 * Keeps a theme as a row of slots, one for each format the constructor is given, and moves it to
 * and from XML. Loading empties the slots and puts each item read into the slot of the same type
 * and folded flag; saving writes the slots that hold a design. The file methods pass LoadFromXML
 * and SaveToXML as callbacks to the shared design file functions. Parts of unknown type are
 * carried in m_unknown from a full read to the next save.
 */
#include "slv/theme/Theme.h"

#include <wx/bitmap.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/storage/ResourceStore.h"
#include "graphics/text/XmlProperty.h"
#include "slv/format/SheetItemFormat.h"
#include "wxutil/WXString.h"

namespace slv {

CTheme::CTheme() : m_preloaded(false), m_modified(false) {
    for (zuvo::P<CSheetItemFormat> const& format : detail::NewDesignFormats()) AddSheetItem(format.get());
}

CTheme::~CTheme() = default;

void CTheme::AddSheetItem(CSheetItemFormat* format) {
    zuvo::P<CThemeItem> item = zuvo::newObj<CThemeItem>();
    item->SetFormat(format);
    m_items.push_back(item);
}

zuvo::P<CThemeItem> CTheme::GetItem(int index) const {
    return m_items.at(static_cast<size_t>(index));
}

zuvo::P<CThemeItem> CTheme::FindThemeItemFormat(CSheetItemFormat* format) const {
    // A null format matches nothing, and items without a format are passed over.
    if (format == nullptr) return zuvo::P<CThemeItem>();
    for (auto const& item : m_items)
        if (item->GetFormat() && item->GetType() == format->GetType() && item->GetFolded() == format->GetFolded())
            return item;
    return zuvo::P<CThemeItem>();
}

wxString CTheme::GetName() const {
    return m_fileName.GetName();
}

wxString CTheme::GetDisplayName() const {
    // For "Blue.slvtheme" the key is "slv.file.Blue.slvtheme", and the fallback text is "Blue".
    wxString const key = "slv.file." + m_fileName.GetFullName();
    return wxutil::_wx(zuvo::String(key.wc_str()), zuvo::String(GetName().wc_str()));
}

void CTheme::SetThumbnail(wxBitmap const& thumbnail) {
    m_thumbnail.Set(thumbnail);
}

void CTheme::ClearThumbnail() {
    m_thumbnail.Clear();
}

bool CTheme::CheckDialog() {
    std::vector<detail::SCheckedItem> items;
    for (auto const& item : m_items) items.push_back({item->GetGraphicDocument(), item->GetDisplayName()});
    return detail::CheckDesignItems(items, "slv.CTheme");
}

void CTheme::SaveToXML(wxXmlNode* root, graphics::IResourceOutputStore& store) {
    if (root == nullptr) return;
    // As read or made: the bytes read are written again as they are.
    if (m_thumbnail.GetPicture()) store.AddPicture(root, sXml_Thumbnail, m_thumbnail.GetPicture(), wxFileName());
    for (auto const& item : m_items) {
        // An item left out here comes back empty, since loading clears every slot first.
        if (item->IsEmpty()) continue;
        item->SaveToXML(graphics::AddXmlChild(root, ItemTypeToXml(item->GetType())), store);
    }
    detail::WriteKeptParts(root, store, m_unknown);
}

void CTheme::SaveToFile(wxFileName const& file) {
    // Reset first, so a save that throws does not leave the count of an earlier one.
    m_otherNamesParted = 0;
    m_otherNamesParted = detail::SaveDesignFile(
        file, "theme", "theme.xml",
        [this](wxXmlNode* root, graphics::IResourceOutputStore& store) { SaveToXML(root, store); }, m_writer);
    // Reached only when the save did not throw, so a failed save keeps the former name.
    m_fileName = file;
}

void CTheme::LoadFromXML(wxXmlNode* root, graphics::IResourceInputStore& store, CSheetItemFormat* filter,
                         bool preloaded) {
    m_preloaded = preloaded;
    // Everything held is dropped before the null check, so a null root leaves an empty theme and a
    // filtered read leaves no items of the former design.
    ClearThumbnail();
    for (auto const& item : m_items) item->Clear();
    m_unknown.clear();
    if (root == nullptr) return;
    m_thumbnail.SetPicture(store.GetPicture(root, sXml_Thumbnail, wxFileName()));
    // A list-only copy stops here: its slots stay empty and unknown parts are not kept.
    if (preloaded) return;
    for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        // The theme's own thumbnail was read above and must not reach the item type checks.
        if (child->GetName().CmpNoCase(sXml_Thumbnail) == 0) continue;
        // A later version's part, kept where the whole design is read.
        if (!IsXmlValidItemType(child->GetName())) {
            if (filter == nullptr && !preloaded) detail::KeepUnknownPart(child, store, m_unknown);
            continue;
        }
        // An element lacking its format or its document is passed over, and its slot stays as it
        // is.
        if (!IsCompleteItemElement(child)) continue;
        if (filter != nullptr) {
            // Reads just the format, so an element the filter turns away costs no document load.
            zuvo::P<CSheetItemFormat> format = detail::ReadItemFormat(child);
            if (!format || format->GetType() != filter->GetType() || format->GetFolded() != filter->GetFolded())
                continue;
        }
        zuvo::P<CThemeItem> item = zuvo::newObj<CThemeItem>();
        item->LoadFromXML(child, store);
        for (auto& slot : m_items) {
            // Both type and folded flag must agree, so a folded item never lands in the slot of
            // its unfolded partner. If two elements fit the same slot, the later one replaces the
            // earlier; an item that fits no slot is dropped.
            if (slot->GetType() == item->GetType() && slot->GetFolded() == item->GetFolded()) {
                slot = item;
                break;
            }
        }
        // With a filter, the first matching element ends the search.
        if (filter != nullptr) break;
    }
}

bool CTheme::LoadFromFile(wxFileName const& file, CSheetItemFormat* filter, bool preloaded, wxString* problem) {
    bool const read = detail::LoadDesignFile(
        file, "theme", "theme.xml",
        [&](wxXmlNode* root, graphics::IResourceInputStore& store) { LoadFromXML(root, store, filter, preloaded); },
        problem);
    // The name changes only after a successful read, so a failed one keeps the former file name.
    if (read) m_fileName = file;
    return read;
}

} // namespace slv
