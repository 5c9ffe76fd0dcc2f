// Rich texts measured as a page lays them out: in millimetres, at the texts'
// own point sizes (a point is 1/72 inch on every device).
#ifndef GRAPHICS_RICHTEXT_TEXTFIT_H
#define GRAPHICS_RICHTEXT_TEXTFIT_H

class wxRichTextBuffer;

namespace graphics {

// The widths of the text's widest line with no line broken, and of its
// widest word (the narrowest width that breaks no word); paragraph indents
// included, a little room for the painting's rounding added, and perChar
// millimetres more for each character of the line or word.
struct STextWidths {
    double unbroken = 0;
    double widestWord = 0;
};
STextWidths MeasureTextWidths(wxRichTextBuffer const& text, double perChar = 0);

// The height of the text laid out at the width.
double MeasureTextHeight(wxRichTextBuffer const& text, double width);

} // namespace graphics

#endif
