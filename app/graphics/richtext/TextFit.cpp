#include "graphics/richtext/TextFit.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>

namespace graphics {

namespace {

// Painting lays texts out on other devices, whose measures differ a little.
double const roomFactor = 1.04;
double const roomMM = 0.8;

// A copy of the text laid out in a box of that many pixels of the device;
// the text's own layout is left as it was.
class CMeasure {
public:
    explicit CMeasure(wxRichTextBuffer const& text) : m_bitmap(1, 1), m_dc(m_bitmap), m_text(text) {
        wxSize const ppi = m_dc.GetPPI();
        m_perMMX = (ppi.x > 0 ? ppi.x : 96) / 25.4;
        m_perMMY = (ppi.y > 0 ? ppi.y : 96) / 25.4;
        m_text.SetMargins(0);
    }

    void Layout(int width) {
        wxRect const box(0, 0, std::max(1, width), 1 << 24);
        wxRichTextDrawingContext drawing(&m_text);
        m_text.Invalidate(wxRICHTEXT_ALL);
        m_text.Layout(m_dc, drawing, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    }

    // Millimetres of the widest laid-out line with its paragraph's indents,
    // perChar added for each of its characters.
    double WidestLine(double perChar) {
        double widest = 0;
        for (wxRichTextObject* child : m_text.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            if (paragraph == nullptr) continue;
            wxRichTextAttr const& attr = paragraph->GetAttributes();
            // Indents are tenths of a millimetre.
            double const indents = (attr.GetLeftIndent() + std::max(0L, attr.GetRightIndent())) / 10.0;
            for (wxRichTextLine const* line : paragraph->GetLines())
                widest = std::max(widest, line->GetSize().x / m_perMMX + indents +
                                              perChar * static_cast<double>(line->GetAbsoluteRange().GetLength()));
        }
        return widest;
    }

    // Millimetres of the widest word, each measured in the style it stands in,
    // with its paragraph's indents and perChar for each of its characters.
    double WidestWord(double perChar) {
        double widest = 0;
        for (wxRichTextObject* child : m_text.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            if (paragraph == nullptr) continue;
            wxRichTextAttr const& attr = paragraph->GetAttributes();
            double const indents = (attr.GetLeftIndent() + std::max(0L, attr.GetRightIndent())) / 10.0;
            for (wxRichTextObject* run : paragraph->GetChildren()) {
                auto* text = wxDynamicCast(run, wxRichTextPlainText);
                if (text == nullptr) continue;
                wxRichTextAttr style;
                m_text.GetStyle(text->GetRange().GetStart(), style);
                if (style.HasFont()) m_dc.SetFont(style.GetFont());
                wxString const words = text->GetText();
                size_t start = 0;
                while (start < words.length()) {
                    size_t end = words.find_first_of(" \t\n", start);
                    if (end == wxString::npos) end = words.length();
                    if (end > start) {
                        wxCoord w = 0;
                        wxCoord h = 0;
                        m_dc.GetTextExtent(words.Mid(start, end - start), &w, &h);
                        widest = std::max(widest, w / m_perMMX + indents + perChar * static_cast<double>(end - start));
                    }
                    start = end + 1;
                }
            }
        }
        return widest;
    }

    double Height() const { return m_text.GetCachedSize().y / m_perMMY; }
    int Pixels(double mm) const { return static_cast<int>(mm * m_perMMX); }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    wxRichTextBuffer m_text;
    double m_perMMX;
    double m_perMMY;
};

double WithRoom(double mm) {
    return mm > 0 ? mm * roomFactor + roomMM : 0;
}

} // namespace

STextWidths MeasureTextWidths(wxRichTextBuffer const& text, double perChar) {
    CMeasure measure(text);
    STextWidths widths;
    // Wide enough that nothing breaks.
    measure.Layout(1 << 24);
    widths.unbroken = WithRoom(measure.WidestLine(perChar));
    widths.widestWord = std::min(widths.unbroken, WithRoom(measure.WidestWord(perChar)));
    return widths;
}

double MeasureTextHeight(wxRichTextBuffer const& text, double width) {
    CMeasure measure(text);
    measure.Layout(measure.Pixels(width));
    return measure.Height();
}

} // namespace graphics
