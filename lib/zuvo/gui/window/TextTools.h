// Measuring, breaking and drawing texts that may carry text styles.
#ifndef ZUVO_GUI_TEXTTOOLS_H
#define ZUVO_GUI_TEXTTOOLS_H

#include "zuvo/services/Math.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {

class IDraw;
class IFont;
class ITextStyles;
class IWindow;

// Made on the stack for one paint or layout step, over a drawing surface or
// over a window with an optional font. Measuring happens on that surface or
// window, drawing on the surface handed to each call. With styles a text is
// handled run by run (characters no run covers are neither measured nor
// drawn); a run without a font, or a text without styles, takes the fallback
// font: over a surface its current font; over a window with a font that font;
// over a window without one the drawing surface's font at the call's start
// for drawing, and the window's default font for measuring. Every drawing call
// leaves the surface's font and clip as it found them, also when it throws.
class ZUVO_API CTextTools : public CObject {
public:
    explicit CTextTools(IDraw* draw);
    CTextTools(IWindow* window, TOptArg<IFont> font);
    ~CTextTools() override;
    CTextTools(CTextTools const&) = delete;
    CTextTools& operator=(CTextTools const&) = delete;

    // Draws the text on one line with its top-left corner at the point; runs
    // in different fonts share their top edge.
    void drawText(IDraw& draw, CPoint const& point, String const& text, ITextStyles* styles);
    // The text's size on one line; the out-values (each may be null) get the
    // largest ascent and the largest descent plus leading of its fonts.
    CSize calcTextSize(String const& text, ITextStyles* styles, int* ascent, int* descent);
    // The line starting at the position, broken at a carriage return, line
    // feed, blank or tab so that it fits the limit (a word that fits nowhere
    // comes whole). The position moves past the one break character consumed,
    // to index -1 after the last line; at index -1 the result is the null
    // string with width 0 and no styles. Out-values may be null.
    String nextLine(String const& text, ITextStyles* styles, IString__Pos& position, int limit,
                    P<ITextStyles>* lineStyles, int* width, int* ascent, int* descent);
    // The number of lines within the limit; the out-values get the widest
    // line and the total height, each line's ascent plus descent times the
    // spacing, rounded. A limit of 0 or less gives one line of the empty
    // text's height, spacing not applied.
    int calcLineCountFromWidth(String const& text, ITextStyles* styles, int limit, int* widest, double spacing,
                               int* height);
    // The total height of calcLineCountFromWidth.
    int calcHeightFromWidth(String const& text, ITextStyles* styles, int limit, double spacing, int* widest);
    // Breaks the text at the rectangle's width and draws the lines from the
    // top, placed by the factors (0 left or top, 0.5 centred, 1 right or
    // bottom; the vertical one against the text's height at spacing 1.0),
    // clipped to the rectangle when asked. An empty text draws one empty line.
    void drawMultiLineTextIntoRect(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles,
                                   double spacing, double horzAlign, double vertAlign, bool clip);

private:
    // The font a run without one is drawn in.
    P<IFont> drawFallbackFont(P<IFont> const& surfaceFontAtStart) const;
    // The font set on the surface for a text without styles; null: leave it.
    P<IFont> unstyledDrawFont() const;
    // Draws each run's piece from the point's x on, each at the point's y.
    void drawRuns(IDraw& draw, CPoint const& point, String const& text, ITextStyles& styles,
                  P<IFont> const& fallback);

    P<IWindow> m_window;
    P<IFont> m_font;
    P<IDraw> m_draw;
};

} // namespace gui
} // namespace zuvo

#endif
