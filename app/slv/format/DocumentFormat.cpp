/*
 * Keeps one paper format as a list of sheets, each with places for printed items, and answers
 * questions about them. The searches walk the sheets in order and the places in order within each
 * sheet, so the first match wins. The info texts and the preview are built from the same list on
 * each call. Loading from XML replaces the sheets, and saving writes one child element for each.
 * The list never holds a null sheet, which is why the loops use its entries without a check.
 */
#include "slv/format/DocumentFormat.h"

#include <wx/bitmap.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/text/XmlProperty.h"
#include "graphics/view/GraphicControl.h"
#include "slv/SkinManager.h"
#include "slv/TranslationManager.h"
#include "wxutil/WXString.h"

namespace slv {

CDocumentFormat::CDocumentFormat()
    : m_standard(false), m_default(false), m_temporary(false), m_readonly(false), m_mediaType(MediaTypePaper) {
    // A new format has a sheet from the start, so GetSheet(0) is not null until the sheets are
    // dropped or loaded anew.
    m_sheets.push_back(zuvo::newObj<CSheetFormat>());
}

CDocumentFormat::~CDocumentFormat() = default;

zuvo::P<CSheetFormat> CDocumentFormat::GetSheet(int index) const {
    if (index < 0 || index >= GetSheetCount()) return zuvo::P<CSheetFormat>();
    return m_sheets[static_cast<size_t>(index)];
}

void CDocumentFormat::SetSheetCount(int count) {
    // A negative count is treated as zero, which empties the list. Growing from 1 to 3 keeps the
    // first sheet object and appends two default ones; going back to 1 drops those two.
    if (count < 0) count = 0;
    while (GetSheetCount() > count) m_sheets.pop_back();
    while (GetSheetCount() < count) m_sheets.push_back(zuvo::newObj<CSheetFormat>());
}

void CDocumentFormat::Assign(CDocumentFormat const* other) {
    // Assigning a format to itself must stop here, because clearing the sheets below would also
    // clear the source.
    if (other == nullptr || other == this) return;
    m_id = other->m_id;
    m_name = other->m_name;
    m_vendor = other->m_vendor;
    m_printerName = other->m_printerName;
    m_mediaType = other->m_mediaType;
    // Fresh sheets, so that the copy never shares one with the source.
    m_sheets.clear();
    // The new default sheets are only containers; the loop then fills each one from the source
    // sheet with the same index.
    SetSheetCount(other->GetSheetCount());
    for (int i = 0; i < GetSheetCount(); ++i) m_sheets[static_cast<size_t>(i)]->Assign(other->GetSheet(i).get());
}

// Folded and unfolded places count alike here; the overload below tells them apart.
zuvo::P<CSheetItemFormat> CDocumentFormat::GetItemByType(ItemType type) const {
    for (auto const& sheet : m_sheets)
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
            if (item->GetType() == type) return item;
        }
    return zuvo::P<CSheetItemFormat>();
}

zuvo::P<CSheetItemFormat> CDocumentFormat::GetItemByType(ItemType type, bool folded) const {
    for (auto const& sheet : m_sheets)
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
            if (item->GetType() == type && item->GetFolded() == folded) return item;
        }
    return zuvo::P<CSheetItemFormat>();
}

bool CDocumentFormat::HasItem(ItemType type) const {
    return static_cast<bool>(GetItemByType(type));
}

bool CDocumentFormat::HasFolded() const {
    for (auto const& sheet : m_sheets)
        for (int i = 0; i < sheet->GetItemCount(); ++i)
            if (sheet->GetItem(i)->GetFolded()) return true;
    return false;
}

bool CDocumentFormat::IsSuitable(std::vector<ItemType> types, std::vector<bool> folded) const {
    // Types and flags are paired by index, and entries beyond the shorter list are ignored: three
    // types with two flags make two pairs. With no pairs the answer is true. Each pair is looked
    // up on its own, so two equal pairs are met by a single place.
    size_t const count = std::min(types.size(), folded.size());
    for (size_t i = 0; i < count; ++i)
        if (!GetItemByType(types[i], folded[i])) return false;
    return true;
}

bool CDocumentFormat::IsUseableForTarget(TargetType target) const {
    // One fitting place on any sheet is enough; the other places may belong to different targets.
    // A format without places fits no target.
    for (auto const& sheet : m_sheets)
        for (int i = 0; i < sheet->GetItemCount(); ++i)
            if (ItemTypeFitToTarget(sheet->GetItem(i)->GetType(), target)) return true;
    return false;
}

wxString CDocumentFormat::GetSheetInfoText() const {
    if (m_sheets.empty()) return wxString();
    zuvo::P<CSheetFormat> const& sheet = m_sheets.front();
    return wxString::Format("%s x %s", graphics::MMValueToStr(sheet->GetWidth(), true, 1, 2),
                            graphics::MMValueToStr(sheet->GetHeight(), true, 1, 2));
}

wxString CDocumentFormat::GetItemsInfoText() const {
    wxString text;
    for (auto const& sheet : m_sheets)
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
            // The comma goes in front of every entry but the first, so none is left at the end.
            // Two places X and Y, the second folded, give "X,Y*".
            if (!text.empty()) text += ",";
            text += ItemTypeToStr(item->GetType());
            if (item->GetFolded()) text += "*";
        }
    return text;
}

wxString CDocumentFormat::GetDisplayName() const {
    wxString text;
    if (!m_vendor.empty()) text << m_vendor << " ";
    // The name starts as the stored one, so that text is shown if the lookup leaves it alone. Only
    // this local copy can be translated; m_name keeps the stored text that SaveToXml writes.
    wxString name = m_name;
    CTranslationManager::Get()->GetTranslationForDisplayname(m_name, name);
    text << name;
    if (m_temporary) text << wxutil::_wx("slv.CDocumentFormat.Temporary", " (Temporary) ");
    if (m_mediaType == MediaTypeDisc)
        text << " " << wxutil::_wx("slv.CDocumentFormat.DirectOnCd", "(Print direct on CD)");
    else if (m_mediaType == MediaTypeLightScribe)
        text << " " << wxutil::_wx("slv.CDocumentFormat.DirectOnLightscribe", "(Print with LightScribe)");
    return text;
}

void CDocumentFormat::GetPreview(graphics::CGraphicDocument* target, SDocumentPreviewSettings) const {
    if (target == nullptr) return;
    // The top of the next sheet in the target, in millimetres.
    double offset = 0;
    for (auto const& sheet : m_sheets) {
        // Each sheet, and each item below, is drawn into a document of its own, so that a shift
        // moves just that part and not what was drawn before.
        zuvo::P<graphics::CGraphicDocument> sheetDoc = zuvo::newObj<graphics::CGraphicDocument>();
        sheet->GetPreview(sheetDoc.get(), SSheetPreviewSettings());
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
            zuvo::P<graphics::CGraphicDocument> itemDoc = zuvo::newObj<graphics::CGraphicDocument>();
            zuvo::P<graphics::components::CGraphicControls> areas =
                zuvo::newObj<graphics::components::CGraphicControls>();
            item->GetAreas(areas.get());
            for (int a = 0; a < areas->GetItemCount(); ++a) {
                zuvo::P<graphics::components::CGraphicControl> area = areas->GetItem(a);
                wxBitmap* bitmap = CSkinManager::Get()->GetBackgroundBitmapForItemType(item->GetType(), area->GetName());
                // An area without a usable skin bitmap is skipped. If no area adds an image, the
                // document stays empty and the item draws its own preview instead; with at least
                // one image that preview is left out.
                if (bitmap != nullptr && bitmap->IsOk())
                    itemDoc->Add(zuvo::newObj<graphics::CGraphicImage>(area->GetBoundingRect(), *bitmap).get());
            }
            if (itemDoc->IsEmpty()) item->GetPreview(itemDoc.get(), SSheetItemPreviewSettings());
            // Items are drawn from their own origin, so they are moved to their place on the sheet
            // before they join it.
            itemDoc->ApplyMatrix(graphics::Translate(item->GetLeftDistance(), item->GetTopDistance()));
            sheetDoc->AddFrom(itemDoc.get());
        }
        sheetDoc->ApplyMatrix(graphics::Translate(0, offset));
        target->AddFrom(sheetDoc.get());
        // Measured after the shift, so the offset already includes the sheets above. If the first
        // drawing spans 0 to 297, the second starts at 307; if that one is as high, it ends at 604
        // and a third starts at 614. The extent of the drawing counts, not the nominal paper size.
        graphics::SRect const bounds = sheetDoc->GetBoundingRect();
        offset = bounds.y + bounds.height + 10.0;
    }
}

void CDocumentFormat::SaveToXml(wxXmlNode* node) const {
    if (node == nullptr) return;
    graphics::SetXmlProperty(node, "id", m_id);
    graphics::SetXmlProperty(node, "name", m_name);
    graphics::SetXmlProperty(node, "media-type", MediaTypeToXml(m_mediaType));
    // The flags are written only when set, and vendor and printer name only when not empty. The
    // temporary and read-only flags are not stored at all; they describe the object in this run.
    if (m_default) graphics::SetXmlProperty(node, "default", true);
    if (m_standard) graphics::SetXmlProperty(node, "standard", true);
    if (!m_vendor.empty()) graphics::SetXmlProperty(node, "vendor", m_vendor);
    if (!m_printerName.empty()) graphics::SetXmlProperty(node, "printer-name", m_printerName);
    for (auto const& sheet : m_sheets) sheet->SaveToXml(graphics::AddXmlChild(node, "sheet"));
}

void CDocumentFormat::LoadFromXml(wxXmlNode* node) {
    // The sheets go first, even for a null node, so a format loaded from a node without element
    // children has no sheet, not the constructor's default one.
    m_sheets.clear();
    if (node == nullptr) return;
    graphics::GetXmlProperty(node, "id", &m_id);
    graphics::GetXmlProperty(node, "name", &m_name);
    graphics::GetXmlProperty(node, "vendor", &m_vendor);
    graphics::GetXmlProperty(node, "printer-name", &m_printerName);
    graphics::GetXmlProperty(node, "default", &m_default);
    graphics::GetXmlProperty(node, "standard", &m_standard);
    wxString media;
    // A missing or empty attribute keeps the current media type, which is paper for a newly made
    // format.
    if (graphics::GetXmlProperty(node, "media-type", &media) && !media.empty()) m_mediaType = MediaTypeFromXml(media);
    // Element children only: comments and whitespace are no sheets.
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
        sheet->LoadFromXml(child);
        m_sheets.push_back(sheet);
    }
}

} // namespace slv
