// One sheet of a paper format: paper size and orientation and the ordered
// places on it, each an item format.
#ifndef SLV_FORMAT_SHEETFORMAT_H
#define SLV_FORMAT_SHEETFORMAT_H

#include <memory>
#include <vector>

#include <wx/defs.h>

#include "slv/format/SheetItemFormat.h"
#include "zuvo/core/Object.h"

class wxXmlNode;

namespace graphics {
class CGraphicDocument;
}

namespace slv {

// The options of a sheet preview; none yet.
struct SSheetPreviewSettings {};

class CSheetFormat : public zuvo::CObject {
public:
    CSheetFormat();
    ~CSheetFormat() override;

    // 1 portrait, 2 landscape.
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    wxPaperSize GetPaperFormat() const { return m_paperFormat; }
    void SetPaperFormat(wxPaperSize paper) { m_paperFormat = paper; }
    // The paper's size in portrait orientation, mm.
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }
    double GetWidth() const { return m_width; }
    void SetWidth(double width) { m_width = width; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    zuvo::P<CSheetItemFormat> GetItem(int index) const;
    // Whether a place has the type; folding is not considered.
    bool HasItem(ItemType type) const;
    zuvo::P<CSheetItemFormat> Add(CSheetItemFormat* item);
    // The places of the types known; those of a type this version does not
    // know stay, to be written again.
    void ClearItems();

    // A deep copy: the places are new item formats.
    void Assign(CSheetFormat const* source);

    // A place whose "type" names no item type this version knows (a later
    // version's) is no item format: it is kept as it was read and written
    // back unchanged, in its place among the others.
    void LoadFromXml(wxXmlNode* node);
    void SaveToXml(wxXmlNode* node) const;
    // The types of the places kept unknown, as they are named.
    std::vector<wxString> GetUnknownItemTypes() const;

    // Adds the paper (sides above 0.1 mm only), turned for landscape.
    bool GetPreview(graphics::CGraphicDocument* target, SSheetPreviewSettings settings) const;

private:
    int m_orientation;
    wxPaperSize m_paperFormat;
    double m_height;
    double m_width;
    std::vector<zuvo::P<CSheetItemFormat>> m_items;
    // The places of unknown types, each after that many known ones.
    struct SUnknownPlace {
        size_t after;
        std::shared_ptr<wxXmlNode const> node;
    };
    std::vector<SUnknownPlace> m_unknown;
};

} // namespace slv

#endif
