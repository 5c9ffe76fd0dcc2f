// The design of one target: whether it is designed, its paper format and one
// item per printed part that the format provides.
#ifndef SLV_DOCUMENT_DOCUMENT_H
#define SLV_DOCUMENT_DOCUMENT_H

#include <memory>
#include <vector>

#include "graphics/storage/KeptXml.h"
#include "slv/Enumerations.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"

namespace slv {

class CContent;

class CDocument : public zuvo::CObject {
public:
    // Not designed, no items, a new empty format.
    explicit CDocument(TargetType target);
    ~CDocument() override;

    TargetType GetTarget() const { return m_target; }
    bool GetDesign() const { return m_design; }
    void SetDesign(bool design) { m_design = design; }
    // Never null.
    zuvo::P<CDocumentFormat> GetFormat() const { return m_format; }
    // Remakes the items for the format's places, in item type order; an item
    // whose type the format still has keeps its design. The parts of unknown
    // types stay with the same format only. Null is ignored.
    void SetFormat(CDocumentFormat* format);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    zuvo::P<CItem> GetItem(int index) const;
    // The first item of the type whose effective folded state is folded.
    zuvo::P<CItem> FindItemForType(ItemType type, bool folded) const;

    void UpdateContentTableColumns(CContent* content);
    // Every item is filled; true when any of them changed.
    bool ReplaceFields(CContent* content);
    // Only the elements that read one of the content ids (see CItem).
    bool ReplaceFieldsReading(CContent* content, std::vector<wxString> const& ids);

    // Not designed, no items; the format stays.
    void Clear();

    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store);
    // The format by the "format" id from the formats database (a new empty
    // one, with a warning, when unknown); items in the file's order, those
    // whose type the format lacks skipped with a warning. A child named by
    // no item type this version knows (a later version's part) is kept
    // whole as it was read, with every entry of the file it names, and
    // written back in its place among the items (the store told of it).
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store);
    // The names of the parts kept of unknown types.
    std::vector<wxString> GetUnknownItemNames() const;

private:
    struct SUnknownItem {
        // How many items come before it.
        size_t after;
        graphics::CKeptXml kept;
    };

    std::vector<zuvo::P<CItem>> m_items;
    std::vector<SUnknownItem> m_unknown;
    zuvo::P<CDocumentFormat> m_format;
    bool m_design;
    TargetType m_target;
};

} // namespace slv

#endif
