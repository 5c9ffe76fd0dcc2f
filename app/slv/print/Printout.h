// The printout: the designed items laid onto paper sheets. A sheet has one
// slot per place of its sheet format; a slot holds an item or is empty, and a
// slot marked don't-use takes no generated copy. Items and formats belong to
// the project; the printout only holds references to them.
#ifndef SLV_PRINT_PRINTOUT_H
#define SLV_PRINT_PRINTOUT_H

#include <vector>

#include <wx/string.h>

#include "graphics/geometry/Geometry.h"
#include "slv/Enumerations.h"
#include "zuvo/core/Object.h"

namespace slv {

class CDocumentFormat;
class CItem;
class CProject;
class CSheetFormat;
class CSheetItemFormat;

class CPrintoutItem : public zuvo::CObject {
public:
    CPrintoutItem();
    ~CPrintoutItem() override;

    zuvo::P<CItem> GetItem() const;
    // Null empties the slot.
    void SetItem(CItem* item);
    zuvo::P<CSheetItemFormat> GetFormat() const;
    void SetFormat(CSheetItemFormat* format);
    bool GetDontUse() const { return m_dontUse; }
    void SetDontUse(bool dontUse) { m_dontUse = dontUse; }

    bool IsEmpty() const;
    // The type of the slot's format, not of its item.
    ItemType GetType() const;
    // The format's bounding rectangle placed on the sheet, mm from the
    // paper's top-left corner.
    graphics::SRect GetBoundingRect() const;

private:
    zuvo::P<CItem> m_item;
    zuvo::P<CSheetItemFormat> m_format;
    bool m_dontUse;
};

class CPrintoutSheet : public zuvo::CObject {
public:
    CPrintoutSheet();
    ~CPrintoutSheet() override;

    zuvo::P<CSheetFormat> GetFormat() const;
    // Keeps the sheet format and appends an empty slot per place of it.
    void SetFormat(CSheetFormat* format);
    zuvo::P<CDocumentFormat> GetDocumentFormat() const;
    void SetDocumentFormat(CDocumentFormat* format);

    void AddItem(CPrintoutItem* slot);
    // Null outside the range.
    zuvo::P<CPrintoutItem> GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    // The first empty slot that may be used and whose format equals the
    // item's (type and folded flag); null when none.
    zuvo::P<CPrintoutItem> FindFreePlaceForItem(CItem* item) const;
    bool HasFreePlaceForItem(CItem* item) const;
    // The first filled slot of the type; null when none.
    zuvo::P<CPrintoutItem> FindUsedPlaceForItemType(ItemType type) const;
    bool HasUsedPlaceForItemType(ItemType type) const;
    // The slots of the type, filled or not.
    int GetItemTypeCount(ItemType type) const;
    // The display names of the filled slots' items, joined by ", ".
    wxString GetItemsStr() const;

private:
    std::vector<zuvo::P<CPrintoutItem>> m_items;
    zuvo::P<CSheetFormat> m_format;
    zuvo::P<CDocumentFormat> m_documentFormat;
};

class CPrintoutDocument : public zuvo::CObject {
public:
    CPrintoutDocument();
    ~CPrintoutDocument() override;

    void AddSheet(CPrintoutSheet* sheet);
    // Null outside the range.
    zuvo::P<CPrintoutSheet> GetSheet(int index) const;
    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    bool IsEmpty() const { return m_sheets.empty(); }
    void Clear() { m_sheets.clear(); }

private:
    std::vector<zuvo::P<CPrintoutSheet>> m_sheets;
};

// Lays items onto sheets; keeps no state.
class CPrintoutGenerator {
public:
    // Every designed, non-empty item of the project, targets in order.
    zuvo::P<CPrintoutDocument> Generate(CProject* project);
    // Puts the item into the first free slot of a sheet of the paper
    // format's first sheet format that has the item's type, adding a sheet
    // when none has room. A sheet format without a slot equal to the item's
    // format gets no sheet: the item is then left out.
    void PlaceDocumentItem(CPrintoutDocument* document, CDocumentFormat* format, CItem* item);
    // The sheet's items, each copies times: a first sheet like the source
    // (empty slots of a type before its first filled one marked don't-use),
    // then more sheets as needed.
    zuvo::P<CPrintoutDocument> GenerateFromSheet(CPrintoutSheet* sheet, int copies);
};

} // namespace slv

#endif
