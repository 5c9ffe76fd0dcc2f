/*
 * Measures, breaks and draws text over a drawing surface or over a window, depending on the
 * constructor used. calcTextSize is the base: nextLine calls it on growing candidates to find a
 * line, and both line counting and multi-line drawing step through a text with nextLine, carrying
 * one position from call to call until its index is -1. Text with styles is drawn run by run
 * through drawRuns; without styles a line goes to the surface whole. The surface's font is shared
 * state, so it is switched for a measurement or a drawing and set back afterwards.
 */
#include "zuvo/gui/window/TextTools.h"

#include <algorithm>
#include <cstdint>

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/Window.h"

namespace zuvo {
namespace gui {

namespace {

// Carriage return and line feed end a line; all four are where a line may end.
char const g_BreakChars[] = {'\r', '\n', ' ', '\t'};
// nextLine compares the found index with 0 and 1 to recognise a line end, so the first two entries
// must keep their places, and this count must follow the array.
int const g_BreakCharCount = 4;

// value + 0.5 truncated toward zero.
int roundPixels(double value) {
    // A line of 14 at spacing 1.2 is 16.8; plus 0.5 that is 17.3, which becomes 17.
    return static_cast<int>(value + 0.5);
}

// The piece of the text a run covers.
String runPiece(String const& text, ITextStyleCursor const& cursor) {
    // Added as long long because start plus length may pass the int range; the sum is capped at
    // INT32_MAX before it is narrowed.
    long long const end = static_cast<long long>(cursor.getStart()) + cursor.getLength();
    return String(text->slice(cursor.getStart(), static_cast<int>(std::min<long long>(end, INT32_MAX))));
}

int ascentOf(IFont const* font) {
    return font ? font->getAscent() : 0;
}

int descentOf(IFont const* font) {
    return font ? font->getDescent() + font->getLeading() : 0;
}

// Puts the surface's font back, also when the work in between throws.
class CFontRestorer {
public:
    // No destructor does the restoring: each way out of the guarded work has to call restore()
    // itself.
    CFontRestorer(IDraw& draw, P<IFont> const& font) : m_draw(draw), m_font(font) {}
    void restore() { m_draw.setFont(m_font); }

private:
    IDraw& m_draw;
    P<IFont> m_font;
};

} // namespace

CTextTools::CTextTools(IDraw* draw) : m_draw(draw) {}

// m_draw stays null here, as m_window does in the other constructor; the methods tell the two
// modes apart by these pointers.
CTextTools::CTextTools(IWindow* window, TOptArg<IFont> font) : m_window(window), m_font(font.get()) {}

CTextTools::~CTextTools() {}

P<IFont> CTextTools::drawFallbackFont(P<IFont> const& surfaceFontAtStart) const {
    if (!m_window) return m_draw->getFont();
    if (m_font) return m_font;
    return surfaceFontAtStart;
}

P<IFont> CTextTools::unstyledDrawFont() const {
    if (!m_window) return m_draw->getFont();
    // Null for a window given no font, which makes the callers keep the font the surface already
    // has.
    return m_font;
}

void CTextTools::drawRuns(IDraw& draw, CPoint const& point, String const& text, ITextStyles& styles,
                          P<IFont> const& fallback) {
    int x = point.x;
    P<ITextStyleCursor> cursor = styles.createStyleCursor();
    while (cursor->next()) {
        String const piece = runPiece(text, *cursor);
        P<IFont> font = cursor->getFont();
        if (!font) font = fallback;
        draw.setFont(font);
        draw.drawText(CPoint(x, point.y), piece);
        // The advance is measured while this run's font is still set; after the next setFont it
        // would place the next run by the wrong font.
        x += draw.getTextSize(piece).width;
    }
}

void CTextTools::drawText(IDraw& draw, CPoint const& point, String const& text, ITextStyles* styles) {
    CFontRestorer restorer(draw, draw.getFont());
    try {
        if (!styles) {
            P<IFont> font = unstyledDrawFont();
            if (m_draw || font) draw.setFont(font);
            draw.drawText(point, text);
        } else {
            // The fallback is fetched before drawRuns sets its first font; fetched later, it could
            // be the font of a run.
            drawRuns(draw, point, text, *styles, drawFallbackFont(draw.getFont()));
        }
    } catch (...) {
        restorer.restore();
        throw;
    }
    restorer.restore();
}

CSize CTextTools::calcTextSize(String const& text, ITextStyles* styles, int* ascent, int* descent) {
    CSize size(0, 0);
    if (styles && !styles->isEmpty()) {
        int maxAscent = 0;
        int maxDescent = 0;
        P<ITextStyleCursor> cursor = styles->createStyleCursor();
        while (cursor->next()) {
            String const piece = runPiece(text, *cursor);
            P<IFont> font = cursor->getFont();
            if (!font) font = m_font;
            int width = 0;
            if (m_window) {
                width = m_window->calcTextSize(piece, font.get(), true).width;
                // The width was measured with a null font; the default font stands in only for the
                // ascent and descent taken below.
                if (!font) font = m_window->getDefaultFont();
            } else {
                // The surface's font changes only while the piece is measured.
                P<IFont> const current = m_draw->getFont();
                if (font) {
                    m_draw->setFont(font);
                    try {
                        width = m_draw->getTextSize(piece).width;
                    } catch (...) {
                        m_draw->setFont(current);
                        throw;
                    }
                    m_draw->setFont(current);
                } else {
                    width = m_draw->getTextSize(piece).width;
                    font = current;
                }
            }
            maxAscent = std::max(maxAscent, ascentOf(font));
            maxDescent = std::max(maxDescent, descentOf(font));
            size.width += width;
        }
        // The two maxima may come from different runs: fonts of 12 + 3 and 10 + 5 give 12 + 5 =
        // 17, more than either font needs alone.
        size.height = maxAscent + maxDescent;
        if (ascent) *ascent = maxAscent;
        if (descent) *descent = maxDescent;
        return size;
    }
    P<IFont> metrics;
    if (m_window) {
        size = m_window->calcTextSize(text, m_font.get(), true);
        metrics = m_font;
        if (!metrics) metrics = m_window->getFont();
        if (!metrics) metrics = m_window->getDefaultFont();
    } else {
        size = m_draw->getTextSize(text);
        metrics = m_draw->getFont();
    }
    if (ascent) *ascent = ascentOf(metrics);
    if (descent) *descent = descentOf(metrics);
    return size;
}

String CTextTools::nextLine(String const& text, ITextStyles* styles, IString__Pos& position, int limit,
                            P<ITextStyles>* lineStyles, int* width, int* ascent, int* descent) {
    if (position.charIndex == -1) {
        if (width) *width = 0;
        if (lineStyles) *lineStyles = nullptr;
        return String(nil);
    }
    // The position moves on during the search, so the start is kept: each candidate is cut from
    // here, not from the last break.
    IString__Pos const lineStart = position;
    IString__TParams<char> const breaks(g_BreakChars, g_BreakCharCount);

    bool fitted = false;
    String fitLine;
    P<ITextStyles> fitStyles;
    int fitWidth = 0, fitAscent = 0, fitDescent = 0;
    IString__Pos fitBreak = String::PosNone;

    // Each round adds one more word. At 10 pixels a character, blanks included, and a limit of 50,
    // "ab cd ef" gives the widths 20, 50 and 80. The third is too wide, so "ab cd" is returned and
    // the position goes back to index 6, the "e".
    for (;;) {
        int which = -1;
        IString__Pos const b = text->findAnyOf(breaks, position, &which);
        position = b;
        String const candidate(text->slice(lineStart, b));
        P<ITextStyles> candidateStyles;
        if (styles) candidateStyles = styles->slice(lineStart.charIndex, b.charIndex);
        int a = 0, d = 0;
        int const w = calcTextSize(candidate, candidateStyles, &a, &d).width;

        if (w > limit) {
            if (!fitted) {
                // Too wide, but nothing shorter fitted: the line as it is.
                if (b.charIndex != -1) position = text->posAdd(b, 1);
                if (lineStyles) *lineStyles = candidateStyles;
                if (width) *width = w;
                if (ascent) *ascent = a;
                if (descent) *descent = d;
                return candidate;
            }
            // fitBreak is a real break here, because a fitting candidate that reaches the end of
            // the text has already returned.
            position = text->posAdd(fitBreak, 1);
            if (lineStyles) *lineStyles = fitStyles;
            if (width) *width = fitWidth;
            if (ascent) *ascent = fitAscent;
            if (descent) *descent = fitDescent;
            return fitLine;
        }

        fitted = true;
        fitLine = candidate;
        fitStyles = candidateStyles;
        fitWidth = w;
        fitAscent = a;
        fitDescent = d;
        fitBreak = b;
        if (b.charIndex != -1) position = text->posAdd(b, 1);
        if (which == 0 || which == 1 || b.charIndex == -1) {
            if (lineStyles) *lineStyles = candidateStyles;
            if (width) *width = w;
            if (ascent) *ascent = a;
            if (descent) *descent = d;
            return candidate;
        }
    }
}

int CTextTools::calcLineCountFromWidth(String const& text, ITextStyles* styles, int limit, int* widest,
                                       double spacing, int* height) {
    int count = 0;
    int widestLine = 0;
    int total = 0;
    if (limit > 0) {
        IString__Pos position = String::PosStart;
        for (;;) {
            int w = 0, a = 0, d = 0;
            String const line = nextLine(text, styles, position, limit, nullptr, &w, &a, &d);
            if (line->isNull()) break;
            ++count;
            widestLine = std::max(widestLine, w);
            // Each line is rounded by itself, as in the drawing loop, so both advance alike: three
            // lines of 15 at spacing 1.25 give 3 * 19 = 57, not 56.
            total += roundPixels((a + d) * spacing);
        }
    }
    // No line was counted: the limit is 0 or less, or the first call of nextLine already returned
    // a null string.
    if (count == 0) {
        count = 1;
        total = m_window ? m_window->calcTextSize(String(), m_font.get(), true).height
                         : m_draw->getTextSize(String()).height;
    }
    if (widest) *widest = widestLine;
    if (height) *height = total;
    return count;
}

int CTextTools::calcHeightFromWidth(String const& text, ITextStyles* styles, int limit, double spacing,
                                    int* widest) {
    int height = 0;
    calcLineCountFromWidth(text, styles, limit, widest, spacing, &height);
    return height;
}

void CTextTools::drawMultiLineTextIntoRect(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles,
                                           double spacing, double horzAlign, double vertAlign, bool clip) {
    // Pushed before the outer try, so a push that throws is not popped. On the way out the font is
    // restored first and the clip popped last.
    if (clip) draw.pushClipRect(rect);
    try {
        CFontRestorer restorer(draw, draw.getFont());
        P<IFont> const fallback = drawFallbackFont(draw.getFont());
        try {
            int offset = 0;
            if (vertAlign != 0.0) {
                int height = 0;
                calcLineCountFromWidth(text, styles, rect.width, nullptr, 1.0, &height);
                // A text 60 high in a rectangle of 100 at factor 0.5 starts 20 down; one 140 high
                // gets -20 and starts above the rectangle.
                offset = static_cast<int>((rect.height - height) * vertAlign);
            }
            if (!styles) {
                P<IFont> font = unstyledDrawFont();
                if (m_draw || font) draw.setFont(font);
            }
            int y = rect.y + offset;
            IString__Pos position = String::PosStart;
            do {
                P<ITextStyles> lineStyles;
                int w = 0, a = 0, d = 0;
                String const line = nextLine(text, styles, position, rect.width, &lineStyles, &w, &a, &d);
                if (!lineStyles) {
                    draw.drawTextIntoRect(CRect(rect.x, y, rect.width, rect.height), line, horzAlign, 0.0, false);
                } else {
                    int const x = rect.x + static_cast<int>((rect.width - w) * horzAlign);
                    drawRuns(draw, CPoint(x, y), line, *lineStyles, fallback);
                }
                y += roundPixels((a + d) * spacing);
            } while (position.charIndex != -1);
        } catch (...) {
            restorer.restore();
            throw;
        }
        restorer.restore();
    } catch (...) {
        if (clip) draw.popClipRect();
        throw;
    }
    if (clip) draw.popClipRect();
}

} // namespace gui
} // namespace zuvo
