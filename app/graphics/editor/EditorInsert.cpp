// The editor's insertion of new elements and its clipboard commands. Every
// insertion, paste and duplicate is one undo step that appends the elements.
#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <memory>

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/clipboard/Clipboard.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicTextCircle.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/SkinManager.h"
#include "graphics/richtext/TextFit.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/Operation.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// Both coordinates must be zero or more, so 0 counts as a given position. NaN fails each
// comparison, which lets InsertAtCommandPoint pass NaN for "no position"; a negative value in
// either coordinate means the same.
bool IsSupplied(double x, double y) {
    return x >= 0 && y >= 0;
}

// Moves the element into the box where it fits there.
void KeepInside(CGraphicElement* element, SRect const& box) {
    // Each axis is handled on its own, and one on which the element is larger than the box keeps
    // its coordinate. With a box at x 10 that is 100 wide and an element 30 wide, the corner is
    // held between 10 and 80, so 95 becomes 80 and 4 becomes 10.
    SSize const size = element->GetSize();
    SPoint corner = element->GetPosition();
    if (size.width <= box.width) corner.x = std::min(std::max(corner.x, box.x), box.x + box.width - size.width);
    if (size.height <= box.height) corner.y = std::min(std::max(corner.y, box.y), box.y + box.height - size.height);
    element->SetPosition(corner);
}

// Other programs on X11 often offer their text as UTF-8 only.
bool TextAvailable(CClipboard* clipboard) {
    return clipboard->TextDataAvailable() || clipboard->DataAvailable(wxDataFormat(wxDF_UNICODETEXT));
}

} // namespace

// ------------------------------------------------------------------ free place

SPoint CEditor::GetFreeCenterForInsert(SPoint start, double step) {
    // Walks diagonally from the start until no element of the document has its centre on the
    // candidate. Only centres are compared, so the new element may still overlap its neighbours.
    // With elements centred at (60, 35) and (70, 45), a start of (60, 35) and a step of 10 give
    // (80, 55).
    zuvo::P<CGraphicDocument> document = m_pDocument;
    SPoint candidate = start;
    if (document == nullptr) return candidate;
    int const count = document->GetItemCount();
    // With no step the candidate could never leave an occupied place.
    bool const moves = std::isfinite(step) && step != 0;
    bool found = true;
    // Every move starts the scan again from the first element, because an element already passed
    // may be centred on the new candidate.
    while (found) {
        found = false;
        for (int i = 0; i < count; ++i) {
            if (document->GetItem(i)->GetCenter().Equal(candidate)) {
                found = true;
                break;
            }
        }
        // This leaves with the candidate when it is free, and also when the step is zero or not
        // finite. In that second case the start is returned even though it is occupied.
        if (!found || !moves) break;
        candidate = candidate + SPoint(step, step);
    }
    return candidate;
}

// Finds the centre for an insertion without a position: the middle of the viewed page or, where
// the mask hides that, the middle of the first shown stretch above it. The result is only a start,
// which PlaceNew still passes through the search for a free place.
SPoint CEditor::GetDefaultInsertCenter() {
    SRect const page = GetLookAtRect(false);
    SPoint const middle = page.GetCenter();
    zuvo::P<CGraphicDocumentMask> mask = GetGraphicMask();
    // Without a mask, with an empty one, or with the middle already shown, there is nothing to
    // search for.
    if (mask == nullptr || mask->GetItemCount() == 0 || mask->Shows(middle)) return middle;
    // Millimetre steps up to the page's top edge.
    double bottom = std::numeric_limits<double>::quiet_NaN();
    // The page edge stands as the top until a hidden point is met, so a stretch that is shown
    // right up to the edge ends there.
    double top = page.y;
    for (double y = middle.y; y >= page.y; y -= 1) {
        bool const shown = mask->Shows(SPoint(middle.x, y));
        // NaN marks that no shown point has been met yet, so only the first one sets the bottom.
        // With the middle at 100 and the mask showing 60 down to 21, the bottom becomes 60, the
        // top becomes 20 at the first hidden point, and the result is 40.
        if (shown && std::isnan(bottom)) bottom = y;
        if (!shown && !std::isnan(bottom)) {
            top = y;
            break;
        }
    }
    // Nothing above the middle is shown, so the page's middle has to do.
    if (std::isnan(bottom)) return middle;
    return SPoint(middle.x, (top + bottom) / 2);
}

// ------------------------------------------------------------------ insertion

void CEditor::PlaceNew(CGraphicElement* element, double x, double y, SPoint start) {
    // A supplied point becomes the element's corner, while a searched one becomes its centre. The
    // element needs its size before this call, since the corner that belongs to a centre depends
    // on it.
    if (IsSupplied(x, y)) {
        element->SetPosition(SPoint(x, y));
    } else {
        // The start given by the caller counts only for direct calls. Inside InsertAtCommandPoint
        // without a stored point, the flag replaces it with the centre of the view.
        element->SetCenter(GetFreeCenterForInsert(m_insertAtViewCenter ? GetDefaultInsertCenter() : start, 10));
    }
}

// Runs an insertion at the stored command point if there is one, otherwise at the centre of the
// view. The callback runs before this method returns, so it may capture the editor and local
// values by reference.
void CEditor::InsertAtCommandPoint(std::function<void(double x, double y)> const& insert) {
    if (m_hasInsertPosition) {
        insert(m_insertPosition.x, m_insertPosition.y);
        return;
    }
    double const none = std::numeric_limits<double>::quiet_NaN();
    m_insertAtViewCenter = true;
    // The flag must hold for this one insertion only. If it stayed set after an exception, later
    // calls of the AddNew methods without a position would ignore their own start points.
    try {
        insert(none, none);
    } catch (...) {
        m_insertAtViewCenter = false;
        throw;
    }
    m_insertAtViewCenter = false;
}

namespace {

// The content provider's sample text of the id as the text's raw text.
void SetThemeValue(CGraphicText* text, wxString const& contentId) {
    // The id is set even when it is empty or has no sample. The raw text is replaced only by a
    // sample that is not empty, so a missing provider or an unknown id leaves the text as it was.
    text->SetContentId(contentId);
    if (contentId.empty()) return;
    zuvo::P<IContentProvider> provider = CGraphicElement::GetContentProvider();
    if (provider == nullptr) return;
    wxString const value = provider->ContentIdToThemeValue(contentId);
    if (!value.empty()) text->SetRawText(value, false);
}

} // namespace

namespace {

// Runs the edit of a new element on it at once, outside the history; false
// when the edit was cancelled.
bool EditNew(CEditor* editor, CGraphicElement* element) {
    // The element is not in the document yet, so its edit needs no undo step of its own. The
    // operation is applied directly with Do, and the caller's COperationNewElement then records
    // the finished element as the single step. Callers return null on false, before anything has
    // reached the document.
    zuvo::P<COperationElement> op = editor->EditElement(element);
    if (op == nullptr) return false;
    op->AddElement(element);
    op->Do();
    return true;
}

} // namespace

zuvo::P<CGraphicText> CEditor::AddNewText(double x, double y, bool select, wxString contentId) {
    wxString const name = wxutil::_wx("graphics.CEditor.AddNewText", "Add Text");
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return nullptr;
    SRect const box = document->GetContentBox();
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    // The size is set before PlaceNew, which may centre the element. For a content box 200 wide
    // the text starts 60 wide and 20 high.
    text->SetSize(SSize(0.3 * box.width, 20));
    SetThemeValue(text.get(), contentId);
    PlaceNew(text.get(), x, y, SPoint(60, 35));
    // The edit is asked for only when the user has to type the text. A theme editor or a content
    // id skips it, and the measuring that follows it, so the text keeps its starting size.
    if (!IsThemeEditor() && contentId.empty()) {
        if (!EditNew(this, text.get())) return nullptr;
        // The typed text at its sizes: lines unbroken where the page is
        // wide enough, the box as high as the text.
        if (wxRichTextBuffer* typed = text->GetRichTextBuffer()) {
            double const least = text->GetSize().width;
            double const widest = box.width > 0 ? std::max(box.width, least) : std::numeric_limits<double>::max();
            // The width grows from the current one to the longest unbroken line but not past the
            // content box. With a box 200 wide and a current width of 60, a line of 90 gives 90
            // and a line of 350 gives 200, where the text wraps. A content box without width sets
            // no limit.
            double const width = std::min(std::max(least, MeasureTextWidths(*typed).unbroken), widest);
            text->SetSize(SSize(width, MeasureTextHeight(*typed, width) + 0.5));
            // The size has changed since PlaceNew, so the place is settled again. A supplied
            // corner is kept exactly, even if the text then reaches past the content box; a
            // searched place is pushed back inside.
            if (IsSupplied(x, y)) text->SetPosition(SPoint(x, y));
            else KeepInside(text.get(), box);
        }
    }
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    op->AddElement(text.get());
    // Selection and notification come after the operation has succeeded, so a refused insertion
    // leaves the present selection alone.
    if (!PerformOperation(op.get())) return nullptr;
    if (select) {
        ClearSelections(false);
        AddSelection(text.get(), true);
        DocumentChanged();
        SelectionChanged();
    }
    Refresh(false, nullptr);
    NewElementAdded(text.get());
    return text;
}

// Centres a new circular text in the content box, or in the graphic area under the given point.
// The point only chooses that target and never becomes the element's position.
zuvo::P<CGraphicTextCircle> CEditor::AddNewTextCircle(double x, double y, bool select, wxString contentId) {
    wxString const name = wxutil::_wx("graphics.CEditor.AddNewTextCircle", "Add Circular Text");
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return nullptr;
    SRect target = document->GetContentBox();
    zuvo::P<CGraphicControls> areas = m_pGraphicAreas;
    if (IsSupplied(x, y) && areas != nullptr) {
        // The areas are searched from the last to the first, so where several contain the point,
        // the one with the highest index is taken.
        for (int i = areas->GetItemCount() - 1; i >= 0; --i) {
            SRect const rect = areas->GetItem(i)->GetBoundingRect();
            if (rect.Contains(x, y)) {
                target = rect;
                break;
            }
        }
    }
    zuvo::P<CGraphicTextCircle> text = zuvo::newObj<CGraphicTextCircle>();
    // The smaller side of the target decides, which keeps the element square and within the
    // target: an area of 100 by 60 gives a side of 18.
    double const side = 0.3 * std::min(target.width, target.height);
    text->SetSize(SSize(side, side));
    text->SetCenter(target.GetCenter());
    SetThemeValue(text.get(), contentId);
    // Unlike AddNewText, a content id does not skip the edit here; only the theme editor does.
    if (!IsThemeEditor() && !EditNew(this, text.get())) return nullptr;
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    op->AddElement(text.get());
    if (!PerformOperation(op.get())) return nullptr;
    if (select) {
        ClearSelections(false);
        AddSelection(text.get(), true);
        DocumentChanged();
        SelectionChanged();
    }
    Refresh(false, nullptr);
    NewElementAdded(text.get());
    return text;
}

zuvo::P<CGraphicImage> CEditor::AddNewImage(double x, double y, bool select, wxBitmap* bitmap) {
    // A missing bitmap means that the user still has to choose a picture, so InsertImage opens the
    // edit. A bitmap that was passed in goes straight into the document.
    if (bitmap == nullptr) return InsertImage(x, y, select, nullptr, false);
    return InsertImage(x, y, select, CPicture::OfBitmap(*bitmap), true);
}

zuvo::P<CGraphicImage> CEditor::AddNewPicture(double x, double y, bool select, PictureRef const& picture) {
    return InsertImage(x, y, select, picture, true);
}

// Shared end of AddNewImage and AddNewPicture. The flag, not the picture reference, decides
// whether the edit is opened, so an empty reference from AddNewPicture is inserted without asking.
zuvo::P<CGraphicImage> CEditor::InsertImage(double x, double y, bool select, PictureRef const& picture,
                                            bool given) {
    wxString const name = wxutil::_wx("graphics.CEditor.AddNewImage", "Add Image");
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return nullptr;
    SRect const box = document->GetContentBox();
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetSize(SSize(0.3 * box.width, 0.3 * box.height));
    PlaceNew(image.get(), x, y, SPoint(35, 35));
    if (given) image->SetPicture(picture);
    // A cancelled edit ends here, before the operation exists, so neither the document nor the
    // undo history changes.
    if (!IsThemeEditor() && !given && !EditNew(this, image.get())) return nullptr;
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    op->AddElement(image.get());
    if (!PerformOperation(op.get())) return nullptr;
    if (select) {
        ClearSelections(false);
        AddSelection(image.get(), true);
        DocumentChanged();
        SelectionChanged();
    }
    Refresh(false, nullptr);
    NewElementAdded(image.get());
    return image;
}

zuvo::P<CGraphicShape> CEditor::AddNewShape(double x, double y, bool select, CGraphicShape::ShapeType shape,
                                            CFreeForm* freeForm) {
    wxString const name = wxutil::_wx("graphics.CEditor.AddNewShape", "Add shape");
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return nullptr;
    SRect const box = document->GetContentBox();
    zuvo::P<CGraphicShape> element = zuvo::newObj<CGraphicShape>();
    // Both sides come from the width of the content box, so a new shape starts square: a box of
    // 200 by 300 gives 60 by 60.
    element->SetSize(SSize(0.3 * box.width, 0.3 * box.width));
    element->SetBrush(*wxWHITE_BRUSH);
    element->SetPen(*wxBLACK_PEN);
    element->SetShape(shape);
    element->SetFreeForm(freeForm);
    PlaceNew(element.get(), x, y, SPoint(60, 35));
    // Brush, pen, shape and free form are set before the edit, which therefore starts from a
    // complete shape and can change any of them.
    if (!IsThemeEditor() && !EditNew(this, element.get())) return nullptr;
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    op->AddElement(element.get());
    if (!PerformOperation(op.get())) return nullptr;
    if (select) {
        ClearSelections(false);
        AddSelection(element.get(), true);
        DocumentChanged();
        SelectionChanged();
    }
    Refresh(false, nullptr);
    NewElementAdded(element.get());
    return element;
}

// Inserts a table that the caller has already built, without opening an edit. Size, place and undo
// step are settled here; a null table inserts nothing.
zuvo::P<CGraphicTable> CEditor::AddNewTable(double x, double y, CGraphicTable* table, bool select) {
    wxString const name = wxutil::_wx("graphics.CEditor.AddNewTable", "Add Table");
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr || table == nullptr) return nullptr;
    // This reference holds the table through the operation and the notifications and is also what
    // is returned.
    zuvo::P<CGraphicTable> keep(table);
    SRect const box = document->GetContentBox();
    table->SetSize(SSize(0.3 * box.width, 0.15 * box.height));
    // Every cell's lines unbroken where the page is wide enough, every row shown.
    table->FitToContent(box.width);
    PlaceNew(table, x, y, SPoint(60, 35));
    if (!IsSupplied(x, y)) KeepInside(table, box);
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    op->AddElement(table);
    if (!PerformOperation(op.get())) return nullptr;
    NewElementAdded(table);
    if (select) {
        ClearSelections(false);
        AddSelection(table, true);
        DocumentChanged();
        SelectionChanged();
    }
    Refresh(false, nullptr);
    return keep;
}

zuvo::P<CGraphicTable> CEditor::AddNewTable(double x, double y, wxString, bool) {
    zuvo::P<CGraphicTable> table = zuvo::newObj<CGraphicTable>();
    // The grid has to exist before its column, row and cell can be fetched. The other overload
    // then fits the size to the content and places the table.
    table->SetColsAndRows(1, 1);
    table->GetCol(0)->SetWidth(50);
    table->GetRow(0)->SetHeight(-1);
    table->GetCell(0, 0)->SetRawText("_(Title)", true);
    return AddNewTable(x, y, table.get(), true);
}

void CEditor::OnAddText(wxCommandEvent&) {
    // The empty content id makes AddNewText open the edit, unless this is a theme editor.
    InsertAtCommandPoint([this](double x, double y) { AddNewText(x, y, true, wxString()); });
}

void CEditor::OnAddTextCircle(wxCommandEvent&) {
    InsertAtCommandPoint([this](double x, double y) { AddNewTextCircle(x, y, true, wxString()); });
}

void CEditor::OnAddImage(wxCommandEvent&) {
    // The null bitmap makes this a request to choose a picture, not the insertion of a given one.
    InsertAtCommandPoint([this](double x, double y) { AddNewImage(x, y, true, nullptr); });
}

void CEditor::OnAddShape(wxCommandEvent&) {
    InsertAtCommandPoint(
        [this](double x, double y) { AddNewShape(x, y, true, CGraphicShape::ShapeTypeRectangle, nullptr); });
}

void CEditor::OnAddTable(wxCommandEvent&) {
    InsertAtCommandPoint([this](double x, double y) { AddNewTable(x, y, wxString(), true); });
}

// ------------------------------------------------------------------ clipboard

void CEditor::SelectInserted(COperationElement* op) {
    ClearSelections(false);
    for (int i = 0; i < op->GetElementCount(); ++i) AddSelection(op->GetElement(i).get(), false);
    CreateHandles();
    DocumentChanged();
    SelectionChanged();
    Refresh(false, nullptr);
}

bool CEditor::IsClipboardDataAvailable() {
    // Tests the same three formats that PasteFromClipboard accepts. True means only that one of
    // them is offered; its data may still turn out to be unreadable or empty.
    CClipboard* clipboard = CClipboard::Get();
    return clipboard->BitmapDataAvailable() || TextAvailable(clipboard) || clipboard->GraphicDocumentDataAvailable();
}

void CEditor::CopySelectionToClipboard() {
    // The selected elements are collected in a temporary document, because the clipboard transfer
    // works on whole documents. The edited document is not changed.
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    for (auto const& element : m_selection) copy->Add(element.get());
    copy->CopyToClipboard();
}

void CEditor::CutSelectionToClipboard() {
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    wxString const name = wxutil::_wx("graphics.CEditor.CutElement", "Cut Element");
    // The copy and the delete operation are filled in one pass over the selection, so exactly the
    // copied elements are removed.
    zuvo::P<COperationDeleteElement> op = zuvo::newObj<COperationDeleteElement>(m_pDocument.get(), name);
    for (auto const& element : m_selection) {
        copy->Add(element.get());
        op->AddElement(element.get());
    }
    // The clipboard is filled before the elements are deleted. If the operation is then refused,
    // the elements and the selection stay, but the clipboard already holds the copy.
    copy->CopyToClipboard();
    if (!PerformOperation(op.get())) return;
    ClearSelections(true);
    DocumentChanged();
}

void CEditor::DuplicateSelection() {
    wxString const name = wxutil::_wx("graphics.CEditor.Duplicate", "Duplicate");
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(m_pDocument.get(), name);
    zuvo::P<CGraphicDocument> selection = zuvo::newObj<CGraphicDocument>();
    for (auto const& element : m_selection) selection->Add(element.get());
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    {
        // Writing the selection into a data object and reading it back yields new elements that
        // are independent of the originals. The object is used directly, so the system clipboard
        // keeps its content.
        CDataObjectGraphicDocument data;
        data.SetGraphicDocument(selection.get());
        data.GetGraphicDocument(copy.get());
    }
    selection = nullptr;
    SPoint const c = copy->GetBoundingRect().GetCenter();
    // One shift moves the whole group, which keeps the arrangement of its elements. A group
    // centred at (50, 50) goes to (60, 60), or to (70, 70) if an element is already centred at
    // (60, 60).
    SPoint const target = GetFreeCenterForInsert(c + SPoint(10, 10), 10);
    copy->ApplyMatrix(Translate(target - c));
    for (int i = 0; i < copy->GetItemCount(); ++i) op->AddElement(copy->GetItem(i).get());
    if (PerformOperation(op.get())) SelectInserted(op.get());
}

// Pastes one document, or else a picture and a text, whichever of the two are offered. Everything
// goes into one operation, so a single undo removes it all.
void CEditor::PasteFromClipboard() {
    CClipboard* clipboard = CClipboard::Get();
    bool const hasDocument = clipboard->GraphicDocumentDataAvailable();
    bool const hasBitmap = clipboard->BitmapDataAvailable();
    bool const hasText = TextAvailable(clipboard);
    if (!hasDocument && !hasBitmap && !hasText) return;
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return;
    wxString const name = wxutil::_wx("graphics.CEditor.PasteFromClipboard", "Paste from clipboard");
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);

    zuvo::P<CGraphicDocument> pasted;
    if (hasDocument) {
        // Data of another program may be unreadable: it pastes nothing.
        try {
            pasted = clipboard->GetGraphicDocumentData();
        } catch (std::exception const&) {
            // An unreadable document ends the paste here; a picture or text offered beside it is
            // not tried. Only a null result without an exception goes on to those formats.
            return;
        }
    }
    if (pasted != nullptr) {
        SRect const box = document->GetContentBox();
        SPoint const c = pasted->GetBoundingRect().GetCenter();
        // A document whose centre lies inside the content box keeps its place. Otherwise it moves
        // as a whole: with its centre at (500, 40), outside the box, and (35, 35) free, it shifts
        // by (-465, -5).
        if (!box.Contains(c)) pasted->ApplyMatrix(Translate(GetFreeCenterForInsert(SPoint(35, 35), 10) - c));
        for (int i = 0; i < pasted->GetItemCount(); ++i) op->AddElement(pasted->GetItem(i).get());
    } else {
        SRect const box = document->GetContentBox();
        SSize const size(0.3 * box.width, 0.3 * box.height);
        if (hasBitmap) {
            // Kept as the bytes it came as.
            wxSize refused;
            PictureRef const picture = clipboard->GetPictureData(&refused);
            // When no picture is returned, its size is taken from the second result, so the
            // message about an oversized picture can still name its measurements.
            wxSize const shown = picture ? picture->GetSize() : refused;
            if (IsPictureTooLarge(shown.x, shown.y)) {
                Prompts().message(PictureTooLargeText(shown.x, shown.y),
                                  wxutil::_wx("graphics.CEditor.Information", "Information"));
            } else if (picture && shown.x > 0 && shown.y > 0) {
                zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
                image->SetSize(size);
                image->SetCenter(GetFreeCenterForInsert(SPoint(35, 35), 10));
                image->SetPicture(picture);
                // Fitting needs the picture to be set already, as it works from the image that the
                // element holds.
                image->FitToImage();
                op->AddElement(image.get());
            } else if (!hasText) {
                Prompts().message(ClipboardPictureNotDecodedText(),
                                  wxutil::_wx("graphics.CEditor.Information", "Information"));
            }
        }
        if (hasText) {
            wxString const plain = clipboard->GetTextData();
            if (!plain.empty()) {
                zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
                text->SetSize(size);
                text->SetCenter(GetFreeCenterForInsert(SPoint(35, 35), 10));
                // The skin manager hands out a plain pointer, which is owned here and freed at the
                // end of this block.
                std::unique_ptr<wxRichTextBuffer> buffer(
                    CSkinManager::getGlobalInstance()->CreateRichTextBuffer(nullptr));
                buffer->InsertTextWithUndo(0, plain, nullptr, 0);
                text->SetRichTextBuffer(*buffer);
                op->AddElement(text.get());
            }
        }
    }
    // Offered formats that delivered nothing leave nothing to paste.
    if (op->GetElementCount() == 0) return;
    if (PerformOperation(op.get())) SelectInserted(op.get());
}

// Pastes only graphic documents and scales them to the content box, so it needs no search for a
// free place. Pictures and text on the clipboard are ignored.
void CEditor::PasteGraphicDocumentFromClipboardAndResize() {
    CClipboard* clipboard = CClipboard::Get();
    if (!clipboard->GraphicDocumentDataAvailable()) return;
    zuvo::P<CGraphicDocument> document = m_pDocument;
    if (document == nullptr) return;
    wxString const name = wxutil::_wx("graphics.CEditor.PasteAndResize", "Paste from clipboard and resize");
    zuvo::P<COperationNewElement> op = zuvo::newObj<COperationNewElement>(document.get(), name);
    zuvo::P<CGraphicDocument> pasted;
    try {
        pasted = clipboard->GetGraphicDocumentData();
    } catch (std::exception const&) {
        return;
    }
    // An empty document is dropped before the scaling, as it has no extent to scale and would
    // leave an empty undo step.
    if (pasted == nullptr || pasted->GetItemCount() == 0) return;
    pasted->Rescale(document->GetContentBox());
    for (int i = 0; i < pasted->GetItemCount(); ++i) op->AddElement(pasted->GetItem(i).get());
    if (PerformOperation(op.get())) SelectInserted(op.get());
}

void CEditor::OnSelectionCopy(wxCommandEvent&) {
    CopySelectionToClipboard();
}

void CEditor::OnSelectionCut(wxCommandEvent&) {
    CutSelectionToClipboard();
}

void CEditor::OnSelectionDuplicate(wxCommandEvent&) {
    DuplicateSelection();
}

void CEditor::OnSelectionPaste(wxCommandEvent&) {
    PasteFromClipboard();
}

void CEditor::OnSelectionPasteAndResize(wxCommandEvent&) {
    PasteGraphicDocumentFromClipboardAndResize();
}

} // namespace graphics::components
