#include "slv/GraphicTableContent.h"

#include <algorithm>

#include <wx/richtext/richtextbuffer.h>

#include "graphics/richtext/RichTextXml.h"
#include "slv/ContentIds.h"
#include "slv/SkinManager.h"

namespace slv {

namespace {

// What a text can hold of the value: a value beyond what a page shows (the
// titles of a large disc listed in one text) is cut there, so that no file
// the program writes holds a text that its reader refuses. The cut value
// ends in "..", as a title cut in a list does: where the text fits its
// frame, the cut shows on the page too, not only by the frame's overflow mark.
wxString WithinPage(wxString const& text) {
    size_t end = std::min(text.length(), graphics::MaxRichTextCharacters);
    size_t paragraphs = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n' && ++paragraphs > graphics::MaxRichTextParagraphs) {
            end = i;
            break;
        }
    }
    if (end == text.length()) return text;
    // Cut at a paragraph, the mark follows its last; cut within one, it
    // takes the place of the last letters.
    wxString const mark = "..";
    size_t const kept = std::min(end, graphics::MaxRichTextCharacters - mark.length());
    return text.Left(kept) + mark;
}

struct SColumn {
    double width;
    wchar_t const* id;
    // The word that the item's text translation localises.
    char const* header;
};

SColumn const Columns[] = {
    {10, ContentItemIndex, "_(No.)"},          {50, ContentItemTitle, "_(Title)"},
    {50, ContentItemPerformer, "_(Performer)"}, {50, ContentItemDisplayFileName, "_(File)"},
    {20, ContentItemDuration, "_(Duration)"},   {20, ContentItemSize, "_(Size)"},
};

int const ColumnCount = sizeof(Columns) / sizeof(Columns[0]);

} // namespace

CGraphicTableContent::CGraphicTableContent() {
    SetContentId(ContentItems);
    SetColsAndRows(ColumnCount, 2);
    // A height of -1 lets the row's texts decide.
    GetRow(0)->SetHeight(-1);
    GetRow(1)->SetHeight(-1);
    GetRow(1)->SetContentId(ContentItems);
    for (int col = 0; col < ColumnCount; ++col) {
        GetCol(col)->SetWidth(Columns[col].width);
        GetCol(col)->SetContentId(Columns[col].id);
        GetCell(col, 0)->SetRawText(Columns[col].header, true);
        GetCell(col, 1)->SetRawText(Columns[col].id, false);
        GetCell(col, 1)->SetContentId(Columns[col].id);
    }
}

CGraphicTableContent::~CGraphicTableContent() = default;

void CGraphicTableContent::LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store) {
    CGraphicTable::LoadFromXML(node, store);
}

wxString CGraphicTableContent::GetTypeName() const {
    return "table-content";
}

wxString CGraphicTableContent::TextWithinPage(wxString const& text) {
    return WithinPage(text);
}

wxRichTextBuffer* CGraphicTableContent::ReplaceRichTextBuffer(wxRichTextBuffer* buffer, wxString const& text) {
    wxRichTextAttr style;
    if (buffer != nullptr) buffer->GetStyle(0, style);
    wxRichTextBuffer* result = CSkinManager::Get()->CreateRichTextBuffer(nullptr);
    result->BeginSuppressUndo();
    result->InsertTextWithUndo(0, WithinPage(text), nullptr, 0);
    result->EndSuppressUndo();
    result->SetStyle(wxRichTextRange(0, result->GetOwnRange().GetEnd()), style, 0);
    // Laid out again before it is drawn.
    result->Invalidate(wxRICHTEXT_ALL);
    return result;
}

} // namespace slv
