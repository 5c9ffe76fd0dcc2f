// Layout and drawing of the many short paragraphs of a long text without the
// rich text's costly work for each: a paragraph of one run of plain text
// takes the layout of one before it with the same attributes, and the rows
// of such paragraphs are drawn with the calls the rich text makes for them.
#ifndef GRAPHICS_RICHTEXT_TEXTROWS_H
#define GRAPHICS_RICHTEXT_TEXTROWS_H

#include <array>
#include <unordered_map>

#include <wx/font.h>
#include <wx/gdicmn.h>

class wxDC;
class wxRichTextBuffer;
class wxRichTextDrawingContext;
class wxRichTextParagraph;
class wxRichTextPlainText;

namespace graphics {

// A paragraph the rich text laid out on one line, of one run of plain text,
// whose layout another paragraph of the same attributes takes where its text
// fits on one line: the same line height, descent and places, its own width
// (measured as the rich text measures it).
class CLineTemplate {
public:
    // rough: a text that surely fits on one line (its characters' widths
    // summed, with room for kerning and rounding to spare) is not measured
    // whole; its line is given that sum as its width.
    explicit CLineTemplate(bool rough) : m_rough(rough) {}

    // Takes the paragraph (laid out in a box that wide) as the template
    // where it is one.
    bool Take(wxDC& dc, wxRichTextDrawingContext& drawing, wxRichTextParagraph* paragraph, int boxWidth);
    // Lays the paragraph out at the layout row top as the template's copy;
    // false, having changed nothing, where it is not one or does not fit on
    // one line. fontSet: whether the context has the template's font (set
    // when this sets it).
    bool Fill(wxDC& dc, wxRichTextParagraph* paragraph, int top, bool& fontSet);

private:
    // The text's width as the rich text measures it in a layout: its partial
    // extents in the run's font.
    int Width(wxDC& dc, wxString const& text, bool setFont);
    // The sum of the text's characters' widths, each measured once, where
    // the text surely fits on one line; -1 where it may not.
    int RoughWidth(wxDC& dc, wxString const& text, bool& fontSet);

    bool m_rough;
    // The template's characters' widths by character; -1 not measured.
    std::array<int, 128> m_asciiWidths{};
    std::unordered_map<wxUint32, int> m_charWidths;

    wxRichTextParagraph* m_paragraph = nullptr;
    wxRichTextPlainText* m_run = nullptr;
    wxFont m_font;
    int m_width = 0;
    int m_room = 0;
    long m_rangeGap = 0;
    wxPoint m_linePosition;
    wxSize m_lineSize;
    int m_lineDescent = 0;
    wxPoint m_runOffset;
    int m_runHeight = 0;
    int m_runDescent = 0;
    wxSize m_size;
    wxSize m_minSize;
    wxSize m_maxSize;
    int m_descent = 0;
    int m_floats = 0;
};

// Draws the paragraphs of the laid-out text that the layout rows show, as
// the text's own drawing does with no selection.
void DrawTextRows(wxRichTextBuffer& text, wxDC& dc, wxRichTextDrawingContext& drawing, wxRect const& rows);

} // namespace graphics

#endif
