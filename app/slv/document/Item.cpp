/*
 * Dresses a printed page with a ready-made design, fills it from the project's content and
 * translates its marked words. An apply clones the source page into a working document, translates
 * and fits it there, puts the user's elements on top and moves the result to the page; only then
 * are table columns shown or hidden and the fields filled. The content id of an element, row,
 * column or cell decides whether it is filled. Filled table rows keep their ids, so they are the
 * pattern of the next filling. Thumbnails are dealt out through a search position held by the
 * content, which a full filling resets first.
 */
#include "slv/document/Item.h"

#include <map>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/FormatString.h"
#include "graphics/text/XmlProperty.h"
#include "graphics/view/GraphicControl.h"
#include "slv/Content.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/SkinManager.h"
#include "slv/TranslationManager.h"
#include "slv/ValueTexts.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/theme/ThemeManager.h"
#include "zuvo/core/Exception.h"

namespace slv {

namespace {

wxString const MarkerStart = "_(";
wxString const MissingBracket = "Error Translation.. missing ) in text";

// Maps the source box onto the target box centre onto centre; an axis on
// which the source has no extent is only moved.
graphics::CMatrix FitMatrix(graphics::SRect const& source, graphics::SRect const& target) {
    // A source 100 wide centred at 50 and a target 200 wide centred at 300 give a scale of 2: x =
    // 0 goes to -50, then -100, then 200, the target's left edge. The scales of the two axes are
    // independent, so proportions may change.
    double sx = source.width != 0 ? target.width / source.width : 1.0;
    double sy = source.height != 0 ? target.height / source.height : 1.0;
    // A tiny but non-zero extent can still make the quotient overflow to infinity, which would
    // spoil each coordinate it touches; the axis is then only moved.
    if (!std::isfinite(sx)) sx = 1;
    if (!std::isfinite(sy)) sy = 1;
    // The matrix pushed last acts on a point first: the source centre goes to the origin, is
    // scaled there and is then carried to the target centre.
    graphics::CMatrixStack stack;
    stack.Push(graphics::Translate(target.GetCenter()));
    stack.Push(graphics::Scale(sx, sy));
    stack.Push(graphics::Translate(-source.GetCenter()));
    return stack;
}

// For use once GetType has told the kind: a mismatch throws instead of giving null, so callers use
// the result without a test.
template <class T> T* CastElement(graphics::CGraphicElement* element) {
    T* result = dynamic_cast<T*>(element);
    if (result == nullptr) throw zuvo::CCastError(element, typeid(T));
    return result;
}

// The graphic type alone does not tell a track list from other tables; the type name must match
// too, here with its case.
bool IsContentTable(graphics::CGraphicElement* element) {
    return element->GetType() == graphics::GraphicTypeTable && element->GetTypeName() == sType_TableContent;
}

// A buffer to fill from: the given one, else a new empty one of the skin.
struct SSourceBuffer {
    // Set only when no buffer was given, so that only a buffer made here is deleted with the
    // struct. The struct must therefore live until the filling has read from buffer.
    std::unique_ptr<wxRichTextBuffer> temporary;
    wxRichTextBuffer* buffer;
    explicit SSourceBuffer(wxRichTextBuffer* given) : buffer(given) {
        if (buffer == nullptr) {
            temporary.reset(CSkinManager::Get()->CreateRichTextBuffer(nullptr));
            buffer = temporary.get();
        }
    }
};

// What a field shows: text, else the content's value, else " ".
wxString FieldValue(CContent* content, wxString const& contentId, int index, wxString const& text) {
    // The result is never empty. The content is asked only when there is no text, the id is not
    // empty and content is not null; index goes to it unchanged, with -1 used where no content
    // item belongs to the value.
    wxString value = text;
    if (value.empty() && !contentId.empty() && content != nullptr)
        value = content->GetValueForContentId(contentId, index);
    if (value.empty()) value = " ";
    return value;
}

} // namespace

CItem::CItem() = default;

CItem::~CItem() = default;

void CItem::Clear() {
    CItemBase::Clear();
    m_theme = nullptr;
}

namespace {

// A ready-made text the user edited by hand, not bound to the content.
bool IsKeptOverApply(graphics::CGraphicElement* e) {
    // All four conditions are needed: an edited element whose content id gets filled is still
    // replaced, and so is one that was emptied. An element with the background tag but not the
    // theme tag is never kept, edited or not.
    return e->HasTag(sTag_Theme) && e->GetModified() && !WillContentIdBeReplaced(e->GetContentId()) && !e->IsEmpty();
}

} // namespace

// Shares its test with ApplyItem, so that what is foretold here and what is taken away there
// agree; a change to the rule belongs in IsKeptOverApply.
bool CItem::IsReplacedByApply(graphics::CGraphicElement* element) {
    if (element == nullptr) return false;
    return (element->HasTag(sTag_Theme) || element->HasTag(sTag_Background)) && !IsKeptOverApply(element);
}

// Each normal way out returns true; a failure shows as an exception. A null source leaves the
// working page empty, so the ready-made elements go and the user's remain.
bool CItem::ApplyItem(CItemBase* source, CContent* content, Progress const& progress) {
    // Dropped before anything can throw, so a failed apply leaves no theme named that the page
    // does not show. ApplyTheme sets its own afterwards.
    m_theme = nullptr;
    zuvo::P<graphics::CGraphicDocument> page = GetGraphicDocument();
    page->BeginUpdate();
    try {
        // Collected before the removal by tag, which would take these elements too; the references
        // held here keep them alive until they are added again.
        std::vector<zuvo::P<graphics::CGraphicElement>> kept;
        for (int i = 0; i < page->GetItemCount(); ++i) {
            zuvo::P<graphics::CGraphicElement> e = page->GetItem(i);
            if (IsKeptOverApply(e.get())) kept.push_back(e);
        }
        page->RemoveAllByTag(sTag_Theme);
        page->RemoveAllByTag(sTag_Background);

        // The work is done on a clone, because translating, tagging and scaling the source's own
        // elements would alter the theme or template for its next use.
        zuvo::P<graphics::CGraphicDocument> work = zuvo::newObj<graphics::CGraphicDocument>();
        zuvo::P<graphics::CGraphicDocument> sourcePage = source != nullptr ? source->GetGraphicDocument() : nullptr;
        if (sourcePage) {
            work->CloneFrom(sourcePage.get());
            work->SetContentBox(sourcePage->GetContentBox());
        }
        // The tag lets the next apply find these elements as ready-made, and the cleared modified
        // flag lets it tell a later edit by the user from the design as delivered.
        work->SetAllTag(sTag_Theme);
        work->SetAllModified(false);
        for (int i = 0; i < work->GetItemCount(); ++i) {
            zuvo::P<graphics::CGraphicElement> e = work->GetItem(i);
            if (!e->IsEmpty()) TranslateElement(e.get());
        }

        // The page mapping, and the area pairs by the source area's tags.
        graphics::CMatrix const pageMatrix =
            FitMatrix(sourcePage ? sourcePage->GetContentBox() : graphics::SRect(), page->GetContentBox());
        // Areas are paired by their position in the two lists, up to the shorter one: with two
        // source areas and three target areas the third target area gets no pair. Where two source
        // areas carry the same tag, the later pair replaces the earlier.
        std::map<wxString, std::pair<graphics::SRect, graphics::SRect>> pairs;
        zuvo::P<CSheetItemFormat> sourceFormat = source != nullptr ? source->GetFormat() : nullptr;
        if (sourceFormat && m_format) {
            zuvo::P<graphics::components::CGraphicControls> from =
                zuvo::newObj<graphics::components::CGraphicControls>();
            zuvo::P<graphics::components::CGraphicControls> to =
                zuvo::newObj<graphics::components::CGraphicControls>();
            sourceFormat->GetAreas(from.get());
            m_format->GetAreas(to.get());
            int const count = std::min(from->GetItemCount(), to->GetItemCount());
            for (int k = 0; k < count; ++k) {
                zuvo::P<graphics::components::CGraphicControl> a = from->GetItem(k);
                zuvo::P<graphics::components::CGraphicControl> b = to->GetItem(k);
                for (wxString const& tag : a->GetTags())
                    pairs[tag] = std::make_pair(a->GetBoundingRect(), b->GetBoundingRect());
            }
        }
        for (int i = 0; i < work->GetItemCount(); ++i) {
            zuvo::P<graphics::CGraphicElement> e = work->GetItem(i);
            // The page mapping is the fallback. The first of the element's tags that names a
            // paired area decides instead, and further tags are not looked at.
            graphics::CMatrix matrix = pageMatrix;
            for (wxString const& tag : e->GetTags()) {
                auto const found = pairs.find(tag);
                if (found != pairs.end()) {
                    matrix = FitMatrix(found->second.first, found->second.second);
                    break;
                }
            }
            e->ApplyMatrix(matrix);
        }

        // The order of adding is the stacking order: the source's elements lie lowest, then the
        // user's own, then the edited ready-made ones. Only the source's elements have been
        // through the fitting loop, so the others keep their place and size.
        for (int i = 0; i < page->GetItemCount(); ++i) work->Add(page->GetItem(i).get());
        for (auto const& e : kept) {
            // From here on the element counts as the user's: without the theme tag a later apply
            // no longer picks it out as ready-made, and without a content id no filling is bound
            // to it.
            e->SetModified(false);
            e->SetContentId(wxString());
            e->RemoveTag(sTag_Theme);
            work->Add(e.get());
        }
        // The page is emptied only after its elements are in the working document, which holds
        // them meanwhile.
        page->DeleteAllItems();
        page->AddFrom(work.get());
    } catch (...) {
        // BeginUpdate and EndUpdate must pair on the failing way too, or the page would be left in
        // the middle of an update.
        page->EndUpdate();
        throw;
    }
    page->EndUpdate();
    // Columns are settled before the filling, since the filling ends by adjusting the column
    // widths to the new texts.
    UpdateContentTableColumns(content);
    if (!progress) {
        ReplaceFields(content);
        return true;
    }
    // The filling is the work: each element counts one, a track table one
    // more per content item it gets a row for.
    if (content == nullptr) return true;
    // This loop stands in for ReplaceFields over the whole page, so it must reset the thumbnail
    // search itself; otherwise the first image would go on from where an earlier filling stopped.
    content->ResetFindNext();
    // With a text, a track table and a text for 10 content items the total is 1 + 11 + 1 = 13: the
    // table reports between 1/13 and 12/13, and the last text brings it to 1.
    double const items = static_cast<double>(content->GetItemCount());
    double total = 0;
    for (int i = 0; i < page->GetItemCount(); ++i)
        total += 1 + (IsContentTable(page->GetItem(i).get()) ? items : 0);
    double done = 0;
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> e = page->GetItem(i);
        double const share = 1 + (IsContentTable(e.get()) ? items : 0);
        // Only a table that will be filled gets the inner progress. One that is not filled still
        // counts its full share, as in the total, so the sum ends at 1.
        if (IsContentTable(e.get()) && WillContentIdBeReplaced(e->GetContentId())) {
            // The value at the table's start is captured by the callback, as its parts count from
            // there; done itself moves on only after the table.
            double const start = done;
            ReplaceGraphicTableContent(content, CastElement<CGraphicTableContent>(e.get()),
                                       [&](double part) { progress((start + share * part) / total); });
        } else {
            ReplaceFields(content, e.get());
        }
        done += share;
        progress(done / total);
    }
    return true;
}

bool CItem::ApplyTheme(CTheme* theme, CThemeItem* themeItem, CContent* content, Progress const& progress) {
    bool const applied = ApplyItem(themeItem, content, progress);
    // Must follow ApplyItem, which forgets the theme at its start.
    if (applied) m_theme = zuvo::P<CTheme>(theme);
    return applied;
}

bool CItem::ApplyTemplate(CTemplate*, CTemplateItem* templateItem, CContent* content, Progress const& progress) {
    return ApplyItem(templateItem, content, progress);
}

void CItem::SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store) {
    if (node == nullptr) return;
    if (m_theme) {
        // An attribute already on the node is taken off first, so that a node saved to twice does
        // not carry two theme names.
        node->DeleteAttribute("theme-name");
        graphics::SetXmlProperty(node, "theme-name", m_theme->GetName());
    }
    CItemBase::SaveToXML(node, store);
}

void CItem::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    if (node == nullptr) return;
    wxString name;
    // Only the theme's name is stored, so the theme is looked up among those the manager has now;
    // its present design does not alter the page, which is read from the node.
    if (graphics::GetXmlProperty(node, "theme-name", &name) && !name.empty())
        m_theme = CThemeManager::Get()->FindByName(name);
    CItemBase::LoadFromXML(node, store, false);
}

bool CItem::ReplaceFields(CContent* content) {
    if (content == nullptr) return false;
    // Thumbnails are given out in page order from the first item again, so that filling twice puts
    // the same pictures in the same images.
    content->ResetFindNext();
    zuvo::P<graphics::CGraphicDocument> page = GetGraphicDocument();
    bool any = false;
    for (int i = 0; i < page->GetItemCount(); ++i)
        if (ReplaceFields(content, page->GetItem(i).get())) any = true;
    return any;
}

bool CItem::ReplaceFields(CContent* content, graphics::CGraphicElement* element) {
    // This test guards the fillers below, which use content and element without checking them; an
    // id that is not to be replaced leaves the element as it is.
    if (content == nullptr || element == nullptr || !WillContentIdBeReplaced(element->GetContentId())) return false;
    switch (element->GetType()) {
    case graphics::GraphicTypeText:
    case graphics::GraphicTypeTextCircle:
        return ReplaceGraphicText(content, CastElement<graphics::CGraphicText>(element));
    case graphics::GraphicTypeImage:
        return ReplaceGraphicImage(content, CastElement<graphics::CGraphicImage>(element));
    case graphics::GraphicTypeTable:
        // Tables of other kinds have no rows that stand for content items and are left alone.
        if (element->GetTypeName() != sType_TableContent) return false;
        return ReplaceGraphicTableContent(content, CastElement<CGraphicTableContent>(element));
    default:
        return false;
    }
}

wxRichTextBuffer* CItem::ReplaceRichTextBuffer(CContent* content, wxRichTextBuffer& buffer, wxString const& contentId,
                                               int index, wxString const& text) {
    return CGraphicTableContent::ReplaceRichTextBuffer(&buffer, FieldValue(content, contentId, index, text));
}

bool CItem::ReadsAnyOf(wxString const& contentId, std::vector<wxString> const& ids) {
    if (contentId.empty()) return false;
    // Both sides are lowered, so case does not matter. The search is for a substring and may find
    // too much: "title" is also found in "subtitle", which costs a needless filling but misses
    // none.
    wxString const lower = contentId.Lower();
    // Any mention counts, whatever else the id holds around it.
    for (wxString const& id : ids)
        if (lower.find(id.Lower()) != wxString::npos) return true;
    return false;
}

bool CItem::ReplaceFieldsReading(CContent* content, std::vector<wxString> const& ids) {
    if (content == nullptr) return false;
    zuvo::P<graphics::CGraphicDocument> page = GetGraphicDocument();
    // A row's id counts as well as its cells', because the row id decides how many rows the table
    // gets. The ids are read from the rows of the last filling, which still carry them.
    auto tableReads = [&ids](graphics::CGraphicTable* table) {
        for (int r = 0; r < table->GetRowCount(); ++r) {
            if (ReadsAnyOf(table->GetRow(r)->GetContentId(), ids)) return true;
            for (int c = 0; c < table->GetColCount(); ++c)
                if (ReadsAnyOf(table->GetCell(c, r)->GetContentId(), ids)) return true;
        }
        return false;
    };
    bool any = false;
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> e = page->GetItem(i);
        // The table's own id must also be one that is replaced, or ReplaceFields would refuse it
        // after the search through its cells.
        if (!WillContentIdBeReplaced(e->GetContentId())) continue;
        bool reads = false;
        switch (e->GetType()) {
        case graphics::GraphicTypeText:
        case graphics::GraphicTypeTextCircle:
            reads = ReadsAnyOf(e->GetContentId(), ids);
            break;
        case graphics::GraphicTypeTable:
            reads = e->GetTypeName() == sType_TableContent &&
                    tableReads(CastElement<graphics::CGraphicTable>(e.get()));
            break;
        // Images are never refilled here, which is why the thumbnail search is not reset as in the
        // full filling.
        default:
            break;
        }
        if (reads && ReplaceFields(content, e.get())) any = true;
    }
    return any;
}

bool CItem::ReplaceGraphicText(CContent* content, graphics::CGraphicText* text) {
    // Must stay alive until the new buffer is made, since it may own the buffer that gives the
    // style. The index -1 says that the text belongs to no single content item.
    SSourceBuffer source(text->GetRichTextBuffer());
    std::unique_ptr<wxRichTextBuffer> result(
        ReplaceRichTextBuffer(content, *source.buffer, text->GetContentId(), -1, wxString()));
    text->SetRichTextBuffer(*result);
    return true;
}

bool CItem::ReplaceGraphicImage(CContent* content, graphics::CGraphicImage* image) {
    if (image->GetContentId().CmpNoCase(ContentItemThumb) != 0) return false;
    // Each call moves the content's search on, so several thumbnail images on a page show
    // successive items that have a picture. When none is left, the image keeps its picture.
    zuvo::P<CContentItem> item = content->FindNextItemWithThumb();
    if (!item || !item->GetThumbPicture()) return false;
    graphics::PictureRef const thumb = item->GetThumbPicture();
    // Read before the new picture is set, so that the thumbnail is fitted to the space the image
    // had until now.
    graphics::SSize const current = image->GetSize();
    image->SetPicture(thumb);
    image->SetSize(graphics::GetFittingSize(current, graphics::SSize(thumb->GetSize().x, thumb->GetSize().y)));
    return false;
}

// Needs a content and a table, which both callers have checked. It first plans which pattern row
// serves which content item, then builds the rows by that plan; the result is true when at least
// one cell was filled.
bool CItem::ReplaceGraphicTableContent(CContent* content, CGraphicTableContent* table, Progress const& progress) {
    // The rows as they stand are the pattern: taken out of the table, not
    // copied (the columns stay).
    graphics::CGraphicTable::SGrid const pattern = table->GetGrid();
    // Safe to clear only now: pattern holds references to the old rows and cells, which are read
    // until the last new row is made.
    table->ClearRows();
    int const patternRows = static_cast<int>(pattern.rows.size());
    int itemRows = 0;
    int lastItemRow = -1;
    for (int r = 0; r < patternRows; ++r)
        if (pattern.rows[static_cast<size_t>(r)]->GetContentId().CmpNoCase(ContentItems) == 0) {
            ++itemRows;
            lastItemRow = r;
        }
    int const items = content->GetItemCount();
    // Pairs of pattern row and content item, -1 for a row that stands for none. A heading, two
    // item rows and a footer with four items give (0,-1), (1,0), (2,1), (2,2), (2,3), (3,-1): the
    // last item row is repeated for the remaining items.
    std::vector<std::pair<int, int>> plan;
    int k = 0;
    int seen = 0;
    for (int r = 0; r < patternRows; ++r) {
        if (pattern.rows[static_cast<size_t>(r)]->GetContentId().CmpNoCase(ContentItems) != 0) {
            plan.emplace_back(r, -1);
            continue;
        }
        ++seen;
        // With fewer items than item rows the surplus rows are dropped, as when tracks were
        // removed since the last filling.
        if (k >= items) continue;
        plan.emplace_back(r, k++);
        if (seen == itemRows)
            while (k < items) plan.emplace_back(r, k++);
    }
    // A heading and an item row with no content items would leave the heading alone. The item row
    // is then added without an item, so that its ids survive as the pattern for a later filling.
    if (plan.size() == 1 && itemRows > 0) plan.emplace_back(lastItemRow, -1);

    bool filled = false;
    size_t done = 0;
    // The last cell filled from each pattern cell (by its row and column):
    // the cells after it take its stored text with their own words, with
    // no rich text made for them, where the words are one run of text.
    // Pattern cells stored as one run in the same parts (the rows of an
    // earlier filling) differ in their words alone: they share the last
    // cell filled from any of them, by column.
    std::map<std::tuple<int, int, void const*, void const*>, zuvo::P<graphics::CGraphicTable::CCell>> filledLike;
    for (auto const& step : plan) {
        // Told before each row: a plan of four reports 0, 0.25, 0.5 and 0.75, and the caller
        // reports the end. The loop runs only with a plan that is not empty, so nothing is divided
        // by zero.
        if (progress) progress(static_cast<double>(done++) / static_cast<double>(plan.size()));
        std::vector<zuvo::P<graphics::CGraphicTable::CCell>> const& models =
            pattern.cells[static_cast<size_t>(step.first)];
        zuvo::P<graphics::CGraphicTable::CRow> row = table->AddRow(0.0);
        row->Assign(pattern.rows[static_cast<size_t>(step.first)].get());
        int const newRow = table->GetRowCount() - 1;
        // Bounded by both counts, as a pattern row may hold fewer cells than the table has
        // columns.
        for (int c = 0; c < table->GetColCount() && c < static_cast<int>(models.size()); ++c) {
            zuvo::P<graphics::CGraphicTable::CCell> cell = table->GetCell(c, newRow);
            zuvo::P<graphics::CGraphicTable::CCell> const model = models[static_cast<size_t>(c)];
            if (!WillContentIdBeReplaced(model->GetContentId())) {
                cell->Assign(model.get());
                continue;
            }
            // What Assign copies but the text, which the filled one replaces:
            // made in the style of the pattern's text and taken as it is, a
            // cell costs one text where it cost three.
            cell->SetMargin(model->GetMargin());
            // The id must go along with the cell, or the next filling would find no field in it
            // and copy the old words as fixed text.
            cell->SetContentId(model->GetContentId());
            cell->SetVerticalAlign(model->GetVerticalAlign());
            filled = true;
            void const* const head = model->GetStoredHead();
            void const* const tail = model->GetStoredTail();
            // Cells stored in parts are keyed by those parts with -1 as the row, so equal ones
            // share across pattern rows; others share only within their own row. The addresses
            // serve for comparison only.
            bool const inParts = head != nullptr && tail != nullptr;
            zuvo::P<graphics::CGraphicTable::CCell>& like =
                filledLike[std::make_tuple(inParts ? -1 : step.first, c, head, tail)];
            wxString const value = FieldValue(content, model->GetContentId(), step.second, wxString());
            // A new map entry is null, so the first cell of a kind goes the long way through a
            // rich text. So does a cell whose text cannot be taken over, and it then becomes the
            // model for those after it.
            if (like && cell->TakeTextLike(*like, CGraphicTableContent::TextWithinPage(value))) continue;
            SSourceBuffer source(model->GetRichTextBuffer());
            cell->TakeRichTextBuffer(CGraphicTableContent::ReplaceRichTextBuffer(source.buffer, value));
            like = cell;
        }
    }
    // Done once after all rows are in place, and before the widths are worked out from them.
    table->UpdateIndices();
    // New texts may not suit the columns: the width is shared by what they
    // hold where that breaks fewer words or shows more rows.
    table->ImproveColumnWidths();
    return filled;
}

void CItem::UpdateContentTableColumns(CContent* content) {
    if (content == nullptr) return;
    zuvo::P<graphics::CGraphicDocument> page = GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> e = page->GetItem(i);
        if (!IsContentTable(e.get())) continue;
        auto* table = CastElement<graphics::CGraphicTable>(e.get());
        // Place and size are noted before the columns change and put back afterwards, so that
        // showing or hiding columns does not move or resize the table on the page.
        graphics::SPoint const position = table->GetPosition();
        graphics::SSize const size = table->GetSize();
        bool given = false;
        for (int c = 0; c < table->GetColCount(); ++c) {
            zuvo::P<graphics::CGraphicTable::CCol> col = table->GetCol(c);
            // A column without a content field keeps the visibility it has.
            if (!WillContentIdBeReplaced(col->GetContentId())) continue;
            bool const was = col->GetVisible();
            // Both must agree: a column the theme hides stays hidden even when this kind of
            // content normally shows it.
            col->SetVisible(content->IsContentIdNormalyShown(col->GetContentId()) && !col->GetHiddenByTheme());
            // Only a column that was hidden and now shows asks for room; columns already visible
            // keep their share.
            if (!was && col->GetVisible() && table->GiveRoomToCol(c)) given = true;
        }
        // The size comes first, so that the width shared out next is the table's full one.
        table->SetSize(size);
        // Columns shown without room of their own: the width shared by what the columns hold.
        if (given) table->ShareWidthByContent();
        table->SetPosition(position);
    }
}

void CItem::TranslateElements() {
    zuvo::P<graphics::CGraphicDocument> page = GetGraphicDocument();
    for (int i = 0; i < page->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> e = page->GetItem(i);
        if (!e->IsEmpty()) TranslateElement(e.get());
    }
}

// True when a marker was found and its text set again. Element kinds without text of this sort
// give false.
bool CItem::TranslateElement(graphics::CGraphicElement* element) {
    if (element == nullptr) return false;
    switch (element->GetType()) {
    case graphics::GraphicTypeText:
    case graphics::GraphicTypeTextCircle: {
        auto* text = CastElement<graphics::CGraphicText>(element);
        wxRichTextBuffer* buffer = text->GetRichTextBuffer();
        if (buffer == nullptr || !TranslateRichTextBuffer(buffer)) return false;
        // The translated words have other lengths, so the layout made for the old ones must not be
        // used again.
        buffer->Invalidate(wxRICHTEXT_ALL);
        // The element's name follows its translated text, made one line: a title over two lines
        // becomes two parts with a space between.
        wxString name = buffer->GetText();
        name.Replace("\n", " ");
        text->SetName(name);
        return true;
    }
    case graphics::GraphicTypeTable: {
        auto* table = CastElement<graphics::CGraphicTable>(element);
        bool any = false;
        for (int r = 0; r < table->GetRowCount(); ++r)
            for (int c = 0; c < table->GetColCount(); ++c) {
                zuvo::P<graphics::CGraphicTable::CCell> cell = table->GetCell(c, r);
                // Only texts with a marker become rich texts to be translated.
                if (cell->IsEmpty() || cell->GetRawText().find(MarkerStart) == wxString::npos) continue;
                wxRichTextBuffer* buffer = cell->GetRichTextBuffer();
                if (buffer != nullptr && TranslateRichTextBuffer(buffer)) {
                    buffer->Invalidate(wxRICHTEXT_ALL);
                    any = true;
                }
            }
        return any;
    }
    default:
        return false;
    }
}

// The quick search over the whole text spares unmarked buffers the walk. After it each run is
// translated by itself, so a marked word must lie within one run: one split by a change of style
// is not put together.
bool CItem::TranslateRichTextBuffer(wxRichTextBuffer* buffer) {
    if (buffer == nullptr || buffer->GetText().find(MarkerStart) == wxString::npos) return false;
    bool any = false;
    for (wxRichTextObjectList::compatibility_iterator node = buffer->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        // Children of other kinds give null and are passed over.
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (paragraph != nullptr && TranslateRichTextBufferParagraph(paragraph)) any = true;
    }
    // Positions in the buffer are counted in characters, so they must be renewed once the lengths
    // of the runs have changed.
    if (any) buffer->UpdateRanges();
    return any;
}

bool CItem::TranslateRichTextBufferParagraph(wxRichTextParagraph* paragraph) {
    if (paragraph == nullptr) return false;
    bool any = false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (run != nullptr && TranslateRichTextBufferParagraphPlaintext(run)) any = true;
    }
    // The lines were broken for the old words; cleared, they are made anew at the next layout.
    if (any) paragraph->ClearLines();
    return any;
}

// True says that the run had text and was set again, not that a word was translated: the buffer
// was searched for a marker, but this run may hold none.
bool CItem::TranslateRichTextBufferParagraphPlaintext(wxRichTextPlainText* run) {
    if (run == nullptr) return false;
    wxString text = run->GetText();
    if (text.empty()) return false;
    // The result is not needed here, since on a missing bracket text holds the error text, which
    // is then shown in the run.
    TranslateText(text);
    run->SetText(text);
    return true;
}

bool CItem::TranslateText(wxString& text) {
    // Pieces of the text, each either as written or an inserted translation;
    // only written pieces are searched, so every translation is final.
    std::vector<std::pair<wxString, bool>> pieces{{text, false}};
    // Each round takes the first marked word left in a written piece and replaces it throughout.
    // No written piece holds that token afterwards, so the loop comes to an end.
    for (;;) {
        size_t index = 0;
        size_t start = wxString::npos;
        for (; index < pieces.size(); ++index) {
            if (pieces[index].second) continue;
            start = pieces[index].first.find(MarkerStart);
            if (start != wxString::npos) break;
        }
        if (start == wxString::npos) break;
        wxString const& piece = pieces[index].first;
        // The first ")" closes the word, so a key cannot contain one: "_(A (b))" gives the key "A
        // (b" and leaves a ")" in the text.
        size_t const end = piece.find(')', start + MarkerStart.length());
        if (end == wxString::npos) {
            // The error text takes the place of the whole text, including words already translated
            // in earlier rounds.
            text = MissingBracket;
            return false;
        }
        wxString const token = piece.substr(start, end + 1 - start);
        // For "_(Title)", 8 characters long, this takes 8 - 2 - 1 = 5 characters from position 2:
        // "Title".
        wxString const key = token.substr(MarkerStart.length(), token.length() - MarkerStart.length() - 1);
        wxString translation;
        // An unknown word does not stop the translation: it is replaced by a visible note with the
        // key, and the result is still true.
        if (!CTranslationManager::Get()->GetTranslation(key, translation))
            translation = graphics::CFormatString("Missing translation: %ORIGINAL%", "ORIGINAL", key);
        // Every written occurrence of the token from here on.
        std::vector<std::pair<wxString, bool>> next(pieces.begin(), pieces.begin() + static_cast<long>(index));
        // Pieces before index are translations or hold no marker, so they were taken over
        // unchanged.
        for (size_t i = index; i < pieces.size(); ++i) {
            if (pieces[i].second) {
                next.push_back(pieces[i]);
                continue;
            }
            wxString rest = pieces[i].first;
            // "_(Title): _(Artist)" splits into an empty written piece, the translation of Title
            // and the written piece ": _(Artist)", which the next round searches.
            for (size_t at = rest.find(token); at != wxString::npos; at = rest.find(token)) {
                next.emplace_back(rest.substr(0, at), false);
                next.emplace_back(translation, true);
                rest = rest.substr(at + token.length());
            }
            next.emplace_back(rest, false);
        }
        pieces.swap(next);
    }
    wxString result;
    for (auto const& piece : pieces) result += piece.first;
    text = result;
    return true;
}

} // namespace slv
