/*
 * Decides which design goes on which place of which printed sheet. Generate walks the project's
 * documents and hands each design that is not empty to PlaceDocumentItem, which fills a free slot
 * on a fitting sheet or starts a new sheet. GenerateFromSheet uses the same placing to repeat the
 * designs of one sheet. A sheet gets its slots from its format, one per place, and a slot is free
 * while it has no item and is not marked as unusable. Slots refer to the items and do not copy
 * them.
 */
#include "slv/print/Printout.h"

#include <wx/log.h>

#include "graphics/elements/GraphicDocument.h"
#include "slv/document/Document.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/project/Project.h"

namespace slv {

// ------------------------------------------------------------------ slot

CPrintoutItem::CPrintoutItem() : m_dontUse(false) {}

CPrintoutItem::~CPrintoutItem() = default;

zuvo::P<CItem> CPrintoutItem::GetItem() const {
    return m_item;
}

// Null empties the slot again.
void CPrintoutItem::SetItem(CItem* item) {
    m_item = zuvo::P<CItem>(item);
}

zuvo::P<CSheetItemFormat> CPrintoutItem::GetFormat() const {
    return m_format;
}

void CPrintoutItem::SetFormat(CSheetItemFormat* format) {
    m_format = zuvo::P<CSheetItemFormat>(format);
}

bool CPrintoutItem::IsEmpty() const {
    return !m_item;
}

// Needs a format; the searches in the sheet check GetFormat before they call this.
ItemType CPrintoutItem::GetType() const {
    return m_format->GetType();
}

// The place's rectangle moved by its left and top distance, the size unchanged: x 10 with a left
// distance of 2 gives 12.
graphics::SRect CPrintoutItem::GetBoundingRect() const {
    graphics::SRect rect = m_format->GetBoundingRect();
    rect.x += m_format->GetLeftDistance();
    rect.y += m_format->GetTopDistance();
    return rect;
}

// ------------------------------------------------------------------ sheet

CPrintoutSheet::CPrintoutSheet() = default;

CPrintoutSheet::~CPrintoutSheet() = default;

zuvo::P<CSheetFormat> CPrintoutSheet::GetFormat() const {
    return m_format;
}

// Appends one slot per place and does not clear older ones, so it is meant for a sheet that has
// none yet. The slots keep the order of the format, which GenerateFromSheet relies on when it
// pairs slots by index.
void CPrintoutSheet::SetFormat(CSheetFormat* format) {
    m_format = zuvo::P<CSheetFormat>(format);
    if (!m_format) return;
    for (int i = 0; i < m_format->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> slot = zuvo::newObj<CPrintoutItem>();
        slot->SetFormat(m_format->GetItem(i).get());
        m_items.push_back(slot);
    }
}

zuvo::P<CDocumentFormat> CPrintoutSheet::GetDocumentFormat() const {
    return m_documentFormat;
}

void CPrintoutSheet::SetDocumentFormat(CDocumentFormat* format) {
    m_documentFormat = zuvo::P<CDocumentFormat>(format);
}

void CPrintoutSheet::AddItem(CPrintoutItem* slot) {
    if (slot != nullptr) m_items.push_back(zuvo::P<CPrintoutItem>(slot));
}

zuvo::P<CPrintoutItem> CPrintoutSheet::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return zuvo::P<CPrintoutItem>();
    return m_items[static_cast<size_t>(index)];
}

// The slot's format must equal the item's format; the same type alone is not enough. Null means
// there is no such slot, or that the item is null or has no format.
zuvo::P<CPrintoutItem> CPrintoutSheet::FindFreePlaceForItem(CItem* item) const {
    if (item == nullptr || !item->GetFormat()) return zuvo::P<CPrintoutItem>();
    zuvo::P<CSheetItemFormat> format = item->GetFormat();
    for (auto const& slot : m_items)
        if (slot->GetFormat() && slot->GetFormat()->IsEqual(format.get()) && !slot->GetDontUse() && slot->IsEmpty())
            return slot;
    return zuvo::P<CPrintoutItem>();
}

bool CPrintoutSheet::HasFreePlaceForItem(CItem* item) const {
    return static_cast<bool>(FindFreePlaceForItem(item));
}

// Compares the type only, unlike the search for a free place, and returns the first filled slot in
// sheet order.
zuvo::P<CPrintoutItem> CPrintoutSheet::FindUsedPlaceForItemType(ItemType type) const {
    for (auto const& slot : m_items)
        if (slot->GetFormat() && slot->GetType() == type && !slot->IsEmpty()) return slot;
    return zuvo::P<CPrintoutItem>();
}

bool CPrintoutSheet::HasUsedPlaceForItemType(ItemType type) const {
    return static_cast<bool>(FindUsedPlaceForItemType(type));
}

// Counts places, not designs: empty and unusable slots are included.
int CPrintoutSheet::GetItemTypeCount(ItemType type) const {
    int count = 0;
    for (auto const& slot : m_items)
        if (slot->GetFormat() && slot->GetType() == type) ++count;
    return count;
}

// Names the filled slots in sheet order. A type that fills two slots is named twice.
wxString CPrintoutSheet::GetItemsStr() const {
    wxString text;
    for (auto const& slot : m_items) {
        zuvo::P<CItem> item = slot->GetItem();
        if (!item || !item->GetFormat()) continue;
        if (!text.empty()) text += ", ";
        text += ItemTypeToStr(item->GetType());
    }
    return text;
}

// ------------------------------------------------------------------ document

CPrintoutDocument::CPrintoutDocument() = default;

CPrintoutDocument::~CPrintoutDocument() = default;

void CPrintoutDocument::AddSheet(CPrintoutSheet* sheet) {
    if (sheet != nullptr) m_sheets.push_back(zuvo::P<CPrintoutSheet>(sheet));
}

zuvo::P<CPrintoutSheet> CPrintoutDocument::GetSheet(int index) const {
    if (index < 0 || index >= GetSheetCount()) return zuvo::P<CPrintoutSheet>();
    return m_sheets[static_cast<size_t>(index)];
}

// ------------------------------------------------------------------ generator

zuvo::P<CPrintoutDocument> CPrintoutGenerator::Generate(CProject* project) {
    // Made before the check, so a null project gives an empty printout and not a null pointer.
    zuvo::P<CPrintoutDocument> printout = zuvo::newObj<CPrintoutDocument>();
    if (project == nullptr) return printout;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        zuvo::P<CDocument> document = project->GetDocument(static_cast<TargetType>(target));
        if (!document || !document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i) {
            zuvo::P<CItem> item = document->GetItem(i);
            // An empty drawing takes no slot, so it cannot cause a sheet of its own.
            if (!item || item->GetGraphicDocument()->IsEmpty()) continue;
            PlaceDocumentItem(printout.get(), document->GetFormat().get(), item.get());
        }
    }
    return printout;
}

// Used for a whole project and for extra copies alike. The first sheet format of the paper that
// knows the item's type is taken; later ones are not tried, even if this one turns out to have no
// equal place.
void CPrintoutGenerator::PlaceDocumentItem(CPrintoutDocument* document, CDocumentFormat* format, CItem* item) {
    if (document == nullptr || format == nullptr || item == nullptr || !item->GetFormat()) return;
    zuvo::P<CSheetItemFormat> itemFormat = item->GetFormat();
    zuvo::P<CSheetFormat> sheetFormat;
    for (int i = 0; i < format->GetSheetCount() && !sheetFormat; ++i) {
        zuvo::P<CSheetFormat> candidate = format->GetSheet(i);
        if (candidate && candidate->HasItem(itemFormat->GetType())) sheetFormat = candidate;
    }
    // A paper without the type prints nothing for this item, and no message is given.
    if (!sheetFormat) return;

    zuvo::P<CPrintoutSheet> sheet;
    for (int i = 0; i < document->GetSheetCount() && !sheet; ++i) {
        zuvo::P<CPrintoutSheet> candidate = document->GetSheet(i);
        // Sheets are shared only within the same paper and sheet format, compared by identity. The
        // first one with a fitting free slot is used, so earlier sheets fill up before a new one
        // starts.
        if (candidate->GetDocumentFormat().get() == format && candidate->GetFormat() == sheetFormat &&
            candidate->HasFreePlaceForItem(item))
            sheet = candidate;
    }
    if (!sheet) {
        // HasItem asked for the type only. This asks for an equal place before a sheet is made;
        // otherwise an empty sheet would be added and the search at the end would return null.
        bool hasSlot = false;
        for (int i = 0; i < sheetFormat->GetItemCount() && !hasSlot; ++i)
            hasSlot = sheetFormat->GetItem(i)->IsEqual(itemFormat.get());
        if (!hasSlot) {
            wxLogWarning("The paper format \"%s\" has no place for \"%s\"; it is not printed.", format->GetId(),
                         itemFormat->GetDisplayName());
            return;
        }
        sheet = zuvo::newObj<CPrintoutSheet>();
        sheet->SetDocumentFormat(format);
        // Creates the slots, so it has to come before the search for a free place below.
        sheet->SetFormat(sheetFormat.get());
        document->AddSheet(sheet.get());
    }
    // Not null here: the sheet was either chosen for having a free place or is new and has an
    // equal one.
    sheet->FindFreePlaceForItem(item)->SetItem(item);
}

// Repeats a sheet's designs. The first new sheet mirrors the source slot by slot, then the copies
// still owed are placed. With copies at 3 and one filled slot of a type, the first sheet takes one
// and two more follow. A null source gives an empty printout.
zuvo::P<CPrintoutDocument> CPrintoutGenerator::GenerateFromSheet(CPrintoutSheet* source, int copies) {
    zuvo::P<CPrintoutDocument> result = zuvo::newObj<CPrintoutDocument>();
    if (source == nullptr) return result;
    zuvo::P<CDocumentFormat> format = source->GetDocumentFormat();
    zuvo::P<CSheetFormat> sheetFormat = source->GetFormat();

    int const TypeCount = 7;
    // Copies still to be placed, per type. A count still equal to copies also means that no filled
    // slot of that type has been met yet.
    int left[TypeCount];
    for (int& count : left) count = copies;
    // Null for a type outside the table; such a design is printed once, without further copies.
    auto counter = [&left](ItemType type) -> int* {
        return type >= 0 && type < TypeCount ? &left[type] : nullptr;
    };

    zuvo::P<CPrintoutSheet> first = zuvo::newObj<CPrintoutSheet>();
    first->SetDocumentFormat(format.get());
    first->SetFormat(sheetFormat.get());
    std::vector<zuvo::P<CPrintoutItem>> used;
    // Bounded by both sheets, since the source may hold slots added by AddItem that its format
    // does not have.
    for (int i = 0; i < source->GetItemCount() && i < first->GetItemCount(); ++i) {
        zuvo::P<CPrintoutItem> from = source->GetItem(i);
        zuvo::P<CPrintoutItem> to = first->GetItem(i);
        int* count = from->GetFormat() ? counter(from->GetType()) : nullptr;
        if (!from->IsEmpty()) {
            to->SetItem(from->GetItem().get());
            used.push_back(from);
            // From here on empty slots of this type stay usable. With copies at 2 and only the
            // second of three places filled, the first is marked unusable, the second keeps its
            // design and the third receives the other copy.
            if (count != nullptr) --*count;
        } else if (count != nullptr && *count == copies) {
            // Labels before the first filled one of the type are used up.
            to->SetDontUse(true);
        }
    }
    // Added before the copies are placed, so that PlaceDocumentItem can find it and use its free
    // slots before it opens another sheet.
    result->AddSheet(first.get());

    for (auto const& slot : used) {
        int* count = slot->GetFormat() ? counter(slot->GetType()) : nullptr;
        int const more = count != nullptr ? *count : 0;
        // Runs only after the whole source sheet has been mirrored; placing copies earlier could
        // take slots that belong to later designs. A count of zero or less adds nothing.
        for (int k = 0; k < more; ++k) PlaceDocumentItem(result.get(), format.get(), slot->GetItem().get());
    }
    return result;
}

} // namespace slv
