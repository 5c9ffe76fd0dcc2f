// A paper format: its identity, what it prints on, its flags and its sheets
// with the places of the printed items.
#ifndef SLV_FORMAT_DOCUMENTFORMAT_H
#define SLV_FORMAT_DOCUMENTFORMAT_H

#include <vector>

#include <wx/string.h>

#include "graphics/text/XmlProperty.h"
#include "slv/Enumerations.h"
#include "slv/format/SheetFormat.h"
#include "zuvo/core/Object.h"

class wxXmlNode;

namespace graphics {
class CGraphicDocument;
}

namespace slv {

// The options of a format preview; none yet.
struct SDocumentPreviewSettings : SSheetPreviewSettings {};

class CDocumentFormat : public zuvo::CObject {
public:
    // One default sheet (A4, portrait), empty id, paper, no flag.
    CDocumentFormat();
    ~CDocumentFormat() override;

    wxString GetId() const { return m_id; }
    void SetId(wxString const& id) { m_id = graphics::XmlText(id); }
    wxString GetName() const { return m_name; }
    void SetName(wxString const& name) { m_name = graphics::XmlText(name); }
    wxString GetVendor() const { return m_vendor; }
    void SetVendor(wxString const& vendor) { m_vendor = graphics::XmlText(vendor); }
    wxString GetPrinterName() const { return m_printerName; }
    void SetPrinterName(wxString const& name) { m_printerName = graphics::XmlText(name); }
    MediaType GetMediaType() const { return m_mediaType; }
    void SetMediaType(MediaType type) { m_mediaType = type; }
    bool IsStandard() const { return m_standard; }
    void SetStandard(bool standard) { m_standard = standard; }
    bool IsDefault() const { return m_default; }
    void SetDefault(bool value) { m_default = value; }
    bool IsReadonly() const { return m_readonly; }
    void SetReadonly(bool readonly) { m_readonly = readonly; }
    bool IsTemporary() const { return m_temporary; }
    void SetTemporary(bool temporary) { m_temporary = temporary; }

    // The placeholder of a new document has no id.
    bool IsEmpty() const { return m_id.empty(); }

    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Null outside the range.
    zuvo::P<CSheetFormat> GetSheet(int index) const;
    // Appends default sheets or drops sheets from the end.
    void SetSheetCount(int count);

    // Copies identity, media type and sheets (as new objects); the flags stay.
    void Assign(CDocumentFormat const* other);

    // The first place of the type, sheet by sheet; null when none.
    zuvo::P<CSheetItemFormat> GetItemByType(ItemType type) const;
    // The same, among the places whose stored folded flag equals folded.
    zuvo::P<CSheetItemFormat> GetItemByType(ItemType type, bool folded) const;
    bool HasItem(ItemType type) const;
    bool HasFolded() const;
    // Whether every pair of type and folded flag has a place.
    bool IsSuitable(std::vector<ItemType> types, std::vector<bool> folded) const;
    bool IsUseableForTarget(TargetType target) const;

    // "<width> x <height>" of the first sheet; empty without sheets.
    wxString GetSheetInfoText() const;
    // The places' type names, "*" after folded ones, joined by ",".
    wxString GetItemsInfoText() const;
    // Vendor, translated name, temporary and media notes.
    wxString GetDisplayName() const;

    // Draws the sheets one below the other, 10 mm apart.
    void GetPreview(graphics::CGraphicDocument* target, SDocumentPreviewSettings settings) const;

    void SaveToXml(wxXmlNode* node) const;
    void LoadFromXml(wxXmlNode* node);

private:
    wxString m_id;
    wxString m_name;
    wxString m_vendor;
    wxString m_printerName;
    bool m_standard;
    bool m_default;
    bool m_temporary;
    bool m_readonly;
    MediaType m_mediaType;
    std::vector<zuvo::P<CSheetFormat>> m_sheets;
};

} // namespace slv

#endif
