#include "zuvo/gui/skin/TextLayer.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "zuvo/core/IntRange.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/TextTools.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

namespace {

// Sets the flag for the lifetime of the object, clears it also on a throw.
class CMeasuringGuard {
public:
    explicit CMeasuringGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CMeasuringGuard() { m_flag = false; }

private:
    bool& m_flag;
};

// The text and styles of the source (asked with two null keys), or the empty
// text without styles.
String sourceText(ITextSource const* source, P<ITextStyles>& styles) {
    if (!source) return String();
    return source->getText(String(nil), String(nil), &styles);
}

} // namespace

// ---------------------------------------------------------------- CTextLayer

CTextLayer::CTextLayer(int layerNumber)
    : CLayer(layerNumber), m_haloEnabled(false), m_horzAlign(0.0), m_vertAlign(0.0), m_multiLineEnabled(false),
      m_lineSpacing(1.0), m_measuring(false) {}

CTextLayer::~CTextLayer() {}

int CTextLayer::getLayerNumber() const { return CLayer::getLayerNumber(); }

void CTextLayer::setFont(IFont* font) { m_font = font; }

PT<IFont> CTextLayer::getFont() const { return PT<IFont>(m_font); }

CSize CTextLayer::calcTextSize(IWindow* window, String const& text, ITextStyles* styles, TConstOptArg<IFont> font,
                               bool multiLine) const {
    TConstOptArg<IFont> const measuringFont = font.isNone() ? TConstOptArg<IFont>(m_font) : font;
    if (m_measuring) return window->calcTextSize(text, measuringFont, multiLine);
    CMeasuringGuard guard(m_measuring);

    if (!styles) {
        CSize size = window->calcTextSize(text, measuringFont, multiLine);
        if (m_haloEnabled) {
            size.width += 2;
            size.height += 2;
        }
        size.width += std::abs(m_shadowPosition.x);
        size.height += std::abs(m_shadowPosition.y);
        return size;
    }

    int width = 0;
    int ascent = 0;
    int lower = 0;
    P<ITextStyleCursor> cursor = styles->createStyleCursor();
    while (cursor->next()) {
        int const start = cursor->getStart();
        String const run = text->slice(start, start + cursor->getLength());
        P<IFont> runFont = cursor->getFont();
        if (!runFont) runFont = const_cast<IFont*>(font.get());
        if (!runFont) runFont = window->getFont();
        if (!runFont) runFont = window->getDefaultFont();
        width += window->calcTextSize(run, runFont, true).width;
        if (runFont) {
            if (runFont->getAscent() > ascent) ascent = runFont->getAscent();
            int const below = runFont->getDescent() + runFont->getLeading();
            if (below > lower) lower = below;
        }
    }
    return CSize(width, ascent + lower);
}

int CTextLayer::calcHeightFromWidth(IWindow* window, String const& text, ITextStyles* styles, int width,
                                    int* outWidth) const {
    CTextTools tools(window, m_font);
    int const halo = m_haloEnabled ? 2 : 0;
    int const inner = width - halo - std::abs(m_shadowPosition.x);
    int widest = 0;
    int height = 0;
    tools.calcLineCountFromWidth(text, styles, inner, &widest, m_lineSpacing, &height);
    if (outWidth) *outWidth = widest + halo + std::abs(m_shadowPosition.x);
    return height + halo + std::abs(m_shadowPosition.y);
}

CLayoutSize CTextLayer::calcMinSize(IWindow* window, ITextSource const* textSource,
                                    TConstOptArg<CLayoutSize> layoutSize) const {
    CLayoutSize result(0, 0, true, true);
    P<ITextStyles> styles;
    String const text = sourceText(textSource, styles);
    CDynamicMargins const& margins = getContentMargins();
    if (!layoutSize.isNone() && m_multiLineEnabled) {
        CMargins const resolved = margins.resolve(CSize(layoutSize->width, layoutSize->height));
        int const height =
            calcHeightFromWidth(window, text, styles, layoutSize->width - resolved.left - resolved.right, nullptr);
        result = CLayoutSize(0, height, true, layoutSize->widthFinal);
    } else {
        CSize const size = calcTextSize(window, text, styles, nil, true);
        result = CLayoutSize(size.width, size.height, true, true);
    }
    result.width += margins.left + margins.right;
    result.height += margins.top + margins.bottom;
    return result;
}

PT<ILayerState> CTextLayer::createState(IWindow* window, ITextSource const* textSource, CSize const& size) const {
    return newObj<CTextLayerState>(this, window, textSource, size);
}

// ---------------------------------------------------------------- CTextLayerState

CTextLayerState::CTextLayerState(CTextLayer const* layer, IWindow* window, ITextSource const* textSource,
                                 CSize const& size)
    : CLayerState(layer, window, textSource, size), m_textLayer(layer) {}

CTextLayerState::~CTextLayerState() {}

void CTextLayerState::draw(IDraw& draw) {
    CRect const rect = getContentRect();
    P<ITextStyles> styles;
    String const text = sourceText(getTextSource(), styles);
    P<IFont> font = m_textLayer->getFont();
    if (font) draw.setFont(font);
    draw.pushClipRect(rect);
    draw.setOpacity(m_textLayer->getOpacity());
    try {
        if (m_textLayer->getMultiLineEnabled()) {
            drawWrapped(draw, rect, text, styles);
        } else {
            drawSingleLine(draw, rect, text, styles);
        }
    } catch (...) {
        draw.popClipRect();
        draw.setOpacity(1.0);
        throw;
    }
    draw.popClipRect();
    draw.setOpacity(1.0);
}

void CTextLayerState::drawSingleLine(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles) {
    CTextLayer const& layer = *m_textLayer;
    CPoint const shadow = layer.getRelativeShadowPosition();
    bool const halo = layer.getHaloEnabled();
    CTextTools tools(&draw);
    CSize const size = tools.calcTextSize(text, styles, nullptr, nullptr);

    int x = truncToInt(static_cast<double>(rect.width - std::abs(shadow.x) - size.width) * layer.getHorzAlign());
    if (shadow.x < 0) x -= shadow.x;
    x += rect.x;
    int y = truncToInt(static_cast<double>(rect.height - std::abs(shadow.y) - size.height) * layer.getVertAlign());
    if (shadow.y < 0) y -= shadow.y;
    y += rect.y;
    if (halo) {
        x += 1;
        y += 1;
    }

    if (shadow.x != 0 || shadow.y != 0) {
        draw.setColor(layer.getShadowColor());
        if (halo) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    tools.drawText(draw, CPoint(x + dx + shadow.x, y + dy + shadow.y), text, styles);
                }
            }
        } else {
            tools.drawText(draw, CPoint(x + shadow.x, y + shadow.y), text, styles);
        }
    }
    if (halo) {
        draw.setColor(layer.getHaloColor());
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) tools.drawText(draw, CPoint(x + dx, y + dy), text, styles);
            }
        }
    }
    draw.setColor(layer.getTextColor());
    tools.drawText(draw, CPoint(x, y), text, styles);
}

void CTextLayerState::drawWrapped(IDraw& draw, CRect const& rect, String const& text, ITextStyles* styles) {
    CTextLayer const& layer = *m_textLayer;
    CPoint const shadow = layer.getRelativeShadowPosition();
    bool const halo = layer.getHaloEnabled();
    int const h = halo ? 1 : 0;
    double const ax = layer.getHorzAlign();
    double const ay = layer.getVertAlign();
    double const spacing = layer.getLineSpacing();

    int offset = 0;
    if (ay != 0.0) {
        int const height = layer.calcHeightFromWidth(getWindow(), text, styles, rect.width, nullptr);
        offset = truncToInt(static_cast<double>(rect.height - height) * ay);
    }
    if (shadow.y < 0) offset -= shadow.y;
    int const top = offset + rect.y;
    int const wrapWidth = rect.width - 2 * h - std::abs(shadow.x);
    P<IFont> font = layer.getFont();
    CTextTools tools(getWindow(), font);

    // One line from the position: its styles, x and advance; false at the end.
    struct SLine {
        String text;
        P<ITextStyles> styles;
        int x;
        int advance;
    };
    auto nextLine = [&](IString__Pos& position, SLine& line) {
        line.styles = nullptr;
        line.text = tools.nextLine(text, styles, position, wrapWidth, &line.styles, nullptr, nullptr, nullptr);
        if (line.text->isNull()) return false;
        CSize const size = tools.calcTextSize(line.text, line.styles, nullptr, nullptr);
        int const lineHeight = halo ? size.height - 2 : size.height;
        line.x = truncToInt(static_cast<double>(rect.width - std::abs(shadow.x) - size.width) * ax) + shadow.x + rect.x;
        line.advance = truncToInt(static_cast<double>(lineHeight) * spacing + 0.5);
        return true;
    };

    SLine line;
    if (shadow.x != 0 || shadow.y != 0) {
        draw.setColor(layer.getShadowColor());
        IString__Pos position = String::PosStart;
        int y = top;
        while (nextLine(position, line)) {
            int x = line.x;
            if (halo) {
                x += 1;
                y += 1;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        tools.drawText(draw, CPoint(x + dx + shadow.x, y + dy + shadow.y), line.text, line.styles);
                    }
                }
                y -= 1;
            } else {
                tools.drawText(draw, CPoint(x + shadow.x, y + shadow.y), line.text, line.styles);
            }
            y += line.advance;
        }
    }

    IString__Pos position = String::PosStart;
    int y = top;
    while (nextLine(position, line)) {
        int x = line.x;
        if (halo) {
            x += 1;
            y += 1;
            draw.setColor(layer.getHaloColor());
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx != 0 || dy != 0) tools.drawText(draw, CPoint(x + dx, y + dy), line.text, line.styles);
                }
            }
        }
        draw.setColor(layer.getTextColor());
        tools.drawText(draw, CPoint(x, y), line.text, line.styles);
        if (halo) y -= 1;
        y += line.advance;
    }
}

} // namespace skin
} // namespace gui
} // namespace zuvo
