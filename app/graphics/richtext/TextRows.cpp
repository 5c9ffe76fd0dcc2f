#include "graphics/richtext/TextRows.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

namespace graphics {

namespace {

// The one run of plain text of a paragraph that a line of another may hold:
// no tab and no line break in it. Null where there is none.
wxRichTextPlainText* SimpleRun(wxRichTextParagraph* paragraph) {
    if (!paragraph->IsShown() || paragraph->GetChildCount() != 1) return nullptr;
    wxRichTextObject* child = paragraph->GetChild(0);
    if (child->GetClassInfo() != wxCLASSINFO(wxRichTextPlainText) || !child->IsShown()) return nullptr;
    auto* run = static_cast<wxRichTextPlainText*>(child);
    wxString const& text = run->GetText();
    if (text.empty() || text.find('\t') != wxString::npos || text.find(wxRichTextLineBreakChar) != wxString::npos)
        return nullptr;
    return run;
}

// The paragraph's one run of plain text with characters, beside runs
// without any (which the rich text's drawing passes over), where it draws as
// a run without tab or line break does. Null where there is none.
wxRichTextPlainText* DrawnRun(wxRichTextParagraph* paragraph) {
    wxRichTextPlainText* found = nullptr;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (child->GetClassInfo() != wxCLASSINFO(wxRichTextPlainText)) return nullptr;
        if (child->GetRange().GetLength() <= 0) continue;
        if (found != nullptr || !child->IsShown()) return nullptr;
        found = static_cast<wxRichTextPlainText*>(child);
    }
    if (found == nullptr) return nullptr;
    wxString const& text = found->GetText();
    if (text.find('\t') != wxString::npos || text.find(wxRichTextLineBreakChar) != wxString::npos) return nullptr;
    return found;
}

// What the rich text draws a paragraph's run with, worked out once for the
// paragraphs of the same attributes; plain: drawn here (no bullet or effect
// of the run that the rich text draws otherwise).
struct SRunLook {
    wxRichTextParagraph* paragraph = nullptr;
    wxRichTextPlainText* run = nullptr;
    bool plain = false;
    // The paragraph's, for its box and background.
    wxRichTextAttr attributes;
    wxFont font;
    wxColour colour;
    bool background = false;
    wxColour backgroundColour;

    bool Matches(wxRichTextParagraph* other, wxRichTextPlainText* otherRun) const {
        return paragraph != nullptr && other->GetAttributes() == paragraph->GetAttributes() &&
               otherRun->GetAttributes() == run->GetAttributes();
    }

    void Take(wxRichTextParagraph* from, wxRichTextPlainText* fromRun, wxRichTextDrawingContext& drawing) {
        paragraph = from;
        run = fromRun;
        attributes = from->GetCombinedAttributes();
        from->AdjustAttributes(attributes, drawing);
        wxRichTextAttr text(from->GetCombinedAttributes(fromRun->GetAttributes(), false));
        fromRun->AdjustAttributes(text, drawing);
        int const effects = wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SMALL_CAPITALS |
                            wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT |
                            wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
        font = from->GetBuffer() != nullptr ? from->GetBuffer()->GetFontTable().FindFont(text) : wxFont();
        plain = font.IsOk() && attributes.GetBulletStyle() == wxTEXT_ATTR_BULLET_STYLE_NONE &&
                !(text.HasTextEffects() && (text.GetTextEffects() & effects) != 0);
        colour = text.GetTextColour();
        background = text.HasFlag(wxTEXT_ATTR_BACKGROUND_COLOUR) && text.GetBackgroundColour().IsOk();
        backgroundColour = text.GetBackgroundColour();
    }

    // Sets the context up as the rich text does before it draws the run.
    void Prepare(wxDC& dc) const {
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        if (background) {
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(backgroundColour);
        } else {
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
    }
};

// The lines of the paragraph's run that the rows show, where the rich text
// draws them: each line's text from its left, its baseline at the line's
// descent.
void DrawRunLines(wxDC& dc, wxRichTextParagraph* paragraph, wxRichTextPlainText* run, wxRichTextRange const& range,
                  wxRect const& rows, int charHeight) {
    wxString const& whole = run->GetText();
    wxRichTextRange const runRange = run->GetRange();
    wxPoint const at = paragraph->GetPosition();
    for (wxRichTextLine const* line : paragraph->GetLines()) {
        wxRichTextRange const lineRange = line->GetAbsoluteRange();
        wxPoint const position = line->GetPosition() + at;
        wxSize const size = line->GetSize();
        if (position.y + size.y < rows.y || position.y > rows.y + rows.height) continue;
        if (runRange.GetLength() <= 0 || runRange.IsOutside(lineRange) || lineRange.IsOutside(range)) continue;
        wxRichTextRange part(runRange);
        part.LimitTo(lineRange);
        wxString const chunk = whole.Mid(part.GetStart() - runRange.GetStart(), part.GetLength());
        if (chunk.empty()) continue;
        dc.DrawText(chunk, position.x, position.y + (size.y - charHeight - (line->GetDescent() - run->GetDescent())));
    }
}

} // namespace

void DrawTextRows(wxRichTextBuffer& text, wxDC& dc, wxRichTextDrawingContext& drawing, wxRect const& rows) {
    wxRichTextRange const range = text.GetOwnRange();
    wxRichTextSelection const none;
    drawing.SetLayingOut(false);
    if (!text.IsShown()) return;
    // The text's own box and floating objects, then its paragraphs.
    wxRichTextAttr own(text.GetAttributes());
    text.AdjustAttributes(own, drawing);
    wxRichTextObject::DrawBoxAttributes(dc, &text, own, wxRect(text.GetPosition(), text.GetCachedSize()), 0, &text);
    if (wxRichTextBuffer::GetFloatingLayoutMode()) text.DrawFloats(dc, drawing, range, none, rows, 0, 0);
    SRunLook look;
    // Whether the context holds the look's font and colours, and the font's
    // character height.
    bool prepared = false;
    int charHeight = 0;
    for (wxRichTextObject* child : text.GetChildren()) {
        if (!child->IsShown() || child->GetRange().IsOutside(range)) continue;
        wxRect const childRect(child->GetPosition(), child->GetCachedSize());
        if (childRect.GetTop() > rows.GetBottom()) break;
        if (childRect.GetBottom() < rows.GetTop()) continue;
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        wxRichTextPlainText* run = paragraph != nullptr ? DrawnRun(paragraph) : nullptr;
        if (run != nullptr && !look.Matches(paragraph, run)) {
            look.Take(paragraph, run, drawing);
            prepared = false;
        }
        if (run == nullptr || !look.plain) {
            child->Draw(dc, drawing, child->IsTopLevel() ? child->GetOwnRange() : range, none, rows, 0, 0);
            prepared = false;
            continue;
        }
        // The paragraph's box and background, as the paragraph draws them
        // (they change the pen and brush only).
        wxRichTextObject::DrawBoxAttributes(dc, &text, look.attributes, paragraph->GetRect(), 0);
        if (!prepared) {
            look.Prepare(dc);
            charHeight = dc.GetCharHeight();
            prepared = true;
        }
        DrawRunLines(dc, paragraph, run, range, rows, charHeight);
    }
}

bool CLineTemplate::Take(wxDC& dc, wxRichTextDrawingContext& drawing, wxRichTextParagraph* paragraph, int boxWidth) {
    m_paragraph = nullptr;
    wxRichTextPlainText* run = SimpleRun(paragraph);
    if (run == nullptr || paragraph->GetLines().size() != 1 || paragraph->GetBuffer() == nullptr) return false;
    wxRichTextAttr text(paragraph->GetCombinedAttributes(run->GetAttributes()));
    run->AdjustAttributes(text, drawing);
    int const effects = wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SMALL_CAPITALS |
                        wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;
    if (text.HasTextEffects() && (text.GetTextEffects() & effects) != 0) return false;
    wxRichTextAttr attributes(paragraph->GetCombinedAttributes());
    paragraph->AdjustAttributes(attributes, drawing);
    // Lines placed by their width, and bullets, are left to the rich text.
    if (attributes.HasAlignment() && attributes.GetAlignment() != wxTEXT_ALIGNMENT_LEFT &&
        attributes.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT)
        return false;
    if (attributes.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE || !attributes.GetTextBoxAttr().IsDefault())
        return false;
    m_font = paragraph->GetBuffer()->GetFontTable().FindFont(text);
    if (!m_font.IsOk()) return false;
    m_asciiWidths.fill(-1);
    m_charWidths.clear();
    dc.SetFont(m_font);
    wxRichTextLine const* line = paragraph->GetLines().front();
    wxRichTextRange const range = paragraph->GetRange();
    int const width = line->GetSize().x;
    // Only a layout of the shape assumed: the run's width is the line's,
    // and the line holds the whole paragraph.
    if (run->GetCachedSize().x != width ||
        line->GetAbsoluteRange().GetStart() != range.GetStart() || line->GetAbsoluteRange().GetEnd() > range.GetEnd())
        return false;
    m_paragraph = paragraph;
    m_run = run;
    m_width = width;
    int const rightIndent = paragraph->ConvertTenthsMMToPixels(dc, attributes.GetRightIndent());
    m_room = boxWidth - line->GetPosition().x - std::max(0, rightIndent);
    m_rangeGap = range.GetEnd() - line->GetAbsoluteRange().GetEnd();
    m_linePosition = line->GetPosition();
    m_lineSize = line->GetSize();
    m_lineDescent = line->GetDescent();
    m_runOffset = run->GetPosition() - paragraph->GetPosition();
    m_runHeight = run->GetCachedSize().y;
    m_runDescent = run->GetDescent();
    m_size = paragraph->GetCachedSize();
    m_minSize = paragraph->GetMinSize();
    m_maxSize = paragraph->GetMaxSize();
    m_descent = paragraph->GetDescent();
    m_floats = paragraph->GetImpactedByFloatingObjects();
    return true;
}

bool CLineTemplate::Fill(wxDC& dc, wxRichTextParagraph* paragraph, int top, bool& fontSet) {
    if (m_paragraph == nullptr) return false;
    wxRichTextPlainText* run = SimpleRun(paragraph);
    if (run == nullptr || !(paragraph->GetAttributes() == m_paragraph->GetAttributes()) ||
        !(run->GetAttributes() == m_run->GetAttributes()))
        return false;
    int width = m_rough ? RoughWidth(dc, run->GetText(), fontSet) : -1;
    if (width < 0) {
        width = Width(dc, run->GetText(), !fontSet);
        fontSet = true;
    }
    // (A pixel or two of room kept: the rich text breaks a line wider than
    // its room, a little less than the box.)
    if (width > m_room - 2) return false;
    int const grown = width - m_width;
    paragraph->SetPosition(wxPoint(m_paragraph->GetPosition().x, top));
    paragraph->ClearLines();
    wxRichTextLine* line = paragraph->AllocateLine(0);
    line->SetRange(0, paragraph->GetRange().GetLength() - 1 - m_rangeGap);
    line->SetPosition(m_linePosition);
    line->SetSize(wxSize(width, m_lineSize.y));
    line->SetDescent(m_lineDescent);
    run->SetPosition(paragraph->GetPosition() + m_runOffset);
    run->SetCachedSize(wxSize(width, m_runHeight));
    run->SetDescent(m_runDescent);
    // (The least and most widths, which a layout of fixed width does not
    // use, follow the width.)
    paragraph->SetCachedSize(wxSize(m_size.x + grown, m_size.y));
    paragraph->SetMinSize(wxSize(m_minSize.x + grown, m_minSize.y));
    paragraph->SetMaxSize(wxSize(m_maxSize.x + grown, m_maxSize.y));
    paragraph->SetDescent(m_descent);
    paragraph->SetImpactedByFloatingObjects(m_floats);
    return true;
}

int CLineTemplate::RoughWidth(wxDC& dc, wxString const& text, bool& fontSet) {
    int sum = 0;
    for (wxUniChar c : text) {
        wxUint32 const code = c.GetValue();
        int* known = code < m_asciiWidths.size() ? &m_asciiWidths[code] : nullptr;
        if (known == nullptr) {
            auto found = m_charWidths.find(code);
            if (found != m_charWidths.end()) known = &found->second;
        }
        if (known == nullptr || *known < 0) {
            int const width = Width(dc, wxString(c), !fontSet);
            fontSet = true;
            if (known == nullptr) known = &m_charWidths[code];
            *known = width;
        }
        sum += *known;
    }
    // Kerning and the rounding of each character's width may make the text
    // as a whole a little wider: a quarter and a pixel a character spare.
    long const length = static_cast<long>(text.length());
    return sum + sum / 4 + length + 2 <= m_room - 2 ? sum : -1;
}

int CLineTemplate::Width(wxDC& dc, wxString const& text, bool setFont) {
    if (setFont) dc.SetFont(m_font);
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    return widths.empty() ? 0 : widths.back();
}

} // namespace graphics
