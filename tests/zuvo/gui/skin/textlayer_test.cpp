// The text layer: measuring through a real window over a fake core (6 px a
// character, 13 px a line), and drawing on a recording surface.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/drawing/TextStyles.h"
#include "zuvo/gui/window/TextTools.h"
#include "zuvo/gui/skin/TextLayer.h"
#include "zuvo/gui/skin/TextSource.h"
#include "zuvo/gui/support/RecordingDraw.h"

#include "TextLayerFixture.h"

using namespace skintest;
using namespace zuvo::gui::skin;

namespace {

// Answers one text with optional styles, whatever the key.
class CFixedSource : public CObject, public virtual ITextSource {
public:
    explicit CFixedSource(String const& text, ITextStyles* styles = nullptr) : text(text), styles(styles) {}
    String getText(String const&, String const&, P<ITextStyles>* slot) const override {
        if (slot) *slot = styles;
        return text;
    }
    String text;
    P<ITextStyles> styles;
};

// The drawing calls of a log: colours and texts.
Log drawing(Log const& log) {
    Log out;
    for (std::string const& entry : log) {
        if (entry.compare(0, 13, "draw:setColor") == 0 || entry.compare(0, 13, "draw:drawText") == 0) {
            out.push_back(entry.substr(5));
        }
    }
    return out;
}

std::string colorCall(CColor const& color) { return "setColor(" + std::to_string(color.getValue()) + ")"; }

} // namespace

TEST(TextLayerMeasuring, ExtentsOfHaloAndShadow) {
    SWindowFixture f;
    ASSERT_TRUE(f.core);
    struct SCase {
        bool halo;
        CPoint shadow;
        bool multiLine;
        CSize size;
    };
    SCase const cases[] = {
        {false, CPoint(0, 0), true, CSize(24, 13)},  {true, CPoint(0, 0), true, CSize(26, 15)},
        {false, CPoint(-3, 2), true, CSize(27, 15)}, {true, CPoint(1, 1), true, CSize(27, 16)},
        {false, CPoint(0, 0), false, CSize(24, 11)},  // the flag passed on: the window's glyph height
    };
    for (SCase const& c : cases) {
        P<CTextLayer> layer = newObj<CTextLayer>(0);
        layer->setHaloEnabled(c.halo);
        layer->setRelativeShadowPosition(c.shadow);
        EXPECT_EQ(c.size, layer->calcTextSize(f.window, String("abcd"), nullptr, nil, c.multiLine))
            << c.halo << " " << c.shadow.x << "," << c.shadow.y;
    }
    // The given font, else the layer's.
    P<CTextLayer> layer = newObj<CTextLayer>(0);
    P<CFakeFont> given = newObj<CFakeFont>(10, 9, 3, 0, "given");
    P<CFakeFont> own = newObj<CFakeFont>(8, 9, 1, 0, "own");
    layer->setFont(own);
    EXPECT_EQ(CSize(32, 10), layer->calcTextSize(f.window, String("abcd"), nullptr, nil, true));
    EXPECT_EQ(CSize(40, 12), layer->calcTextSize(f.window, String("abcd"), nullptr, given.get(), true));
}

TEST(TextLayerMeasuring, StyledRuns) {
    SWindowFixture f;
    P<CFakeFont> a = newObj<CFakeFont>(5, 10, 2, 1, "a");
    P<CFakeFont> b = newObj<CFakeFont>(4, 7, 4, 2, "b");
    P<CFakeFont> given = newObj<CFakeFont>(3, 12, 1, 0, "given");
    P<CFakeFont> windowFont = newObj<CFakeFont>(2, 5, 1, 0, "window");
    P<CFakeFont> defaultFont = newObj<CFakeFont>(1, 4, 8, 0, "default");
    P<CFakeFont> layerFont = newObj<CFakeFont>(20, 30, 30, 0, "layer");
    P<CTextStyles> styles = newObj<CTextStyles>(String("aaabbcc"));
    styles->setFontStyle(0, 3, a);
    styles->setFontStyle(3, 2, nullptr);
    styles->setFontStyle(5, 2, b);

    P<CTextLayer> layer = newObj<CTextLayer>(0);
    layer->setHaloEnabled(true);
    layer->setRelativeShadowPosition(CPoint(4, 4));
    layer->setFont(layerFont);
    // Widths 15 + 6 + 8; ascent 12, lower part max(3, 1, 6): no extents.
    EXPECT_EQ(CSize(29, 18), layer->calcTextSize(f.window, String("aaabbcc"), styles, given.get(), false));
    f.core->defaultFont = defaultFont;
    EXPECT_EQ(CSize(15 + 2 + 8, 10 + 8), layer->calcTextSize(f.window, String("aaabbcc"), styles, nil, false))
        << "the window's default font, not the layer's";
    f.window->setFont(windowFont);
    EXPECT_EQ(CSize(15 + 4 + 8, 10 + 6), layer->calcTextSize(f.window, String("aaabbcc"), styles, nil, false))
        << "the window's font";
}

TEST(TextLayerMeasuring, NestedCallsAndTheGuard) {
    SWindowFixture f;
    P<CTextLayer> layer = newObj<CTextLayer>(0);
    layer->setHaloEnabled(true);
    std::vector<CSize> nested;
    // As a skinned core does: hand the measurement to the layer.
    f.core->hook = [&](String const& text, TConstOptArg<IFont> font, bool flag) {
        CSize size = layer->calcTextSize(f.window, text, nullptr, font, flag);
        nested.push_back(size);
        return size;
    };
    EXPECT_EQ(CSize(26, 15), layer->calcTextSize(f.window, String("abcd"), nullptr, nil, true));
    ASSERT_EQ(1u, nested.size());
    EXPECT_EQ(CSize(24, 13), nested[0]) << "the nested call answers the plain size";
    nested.clear();
    EXPECT_EQ(CSize(26, 15), f.window->calcTextSize(String("abcd"), nil, true)) << "the extents once";

    // A throw clears the guard.
    f.core->hook = [](String const&, TConstOptArg<IFont>, bool) -> CSize { throw std::runtime_error("measure"); };
    EXPECT_THROW(layer->calcTextSize(f.window, String("abcd"), nullptr, nil, true), std::runtime_error);
    f.core->hook = nullptr;
    EXPECT_EQ(CSize(26, 15), layer->calcTextSize(f.window, String("abcd"), nullptr, nil, true));
}

TEST(TextLayerMeasuring, MinSize) {
    SWindowFixture f;
    f.window->setText(String("one two three"));
    P<CWindowTextSource> source = newObj<CWindowTextSource>(PFrail<IWindow>(f.window.get(), false));
    P<CTextLayer> layer = newObj<CTextLayer>(0);
    layer->setHaloEnabled(true);
    layer->setRelativeShadowPosition(CPoint(2, -3));
    CDynamicMargins margins(3, 4, 5, 6);
    layer->setContentMargins(margins);

    // Single line, or no size: the text measured with line breaks, plus fixed margins.
    CLayoutSize const plain = layer->calcMinSize(f.window, source, nil);
    EXPECT_EQ(CLayoutSize(78 + 2 + 2 + 8, 13 + 2 + 3 + 10, true, true), plain);
    CLayoutSize const offered(60, 50, false, false);
    EXPECT_EQ(plain, layer->calcMinSize(f.window, source, &offered)) << "not multi-line";
    EXPECT_EQ(CLayoutSize(0 + 4 + 8, 13 + 5 + 10, true, true), layer->calcMinSize(f.window, nullptr, nil))
        << "no source: the empty text";

    layer->setMultiLineEnabled(true);
    CTextTools tools(f.window.get(), nil);
    auto wrapped = [&](int inner) { return tools.calcHeightFromWidth(String("one two three"), nullptr, inner, 1.0, nullptr); };
    EXPECT_GT(wrapped(60 - 8 - 4), wrapped(1000)) << "the fixture wraps";
    EXPECT_EQ(CLayoutSize(8, wrapped(60 - 8 - 4) + 2 + 3 + 10, true, false), layer->calcMinSize(f.window, source, &offered));
    CLayoutSize const finalWidth(60, 50, true, false);
    EXPECT_TRUE(layer->calcMinSize(f.window, source, &finalWidth).heightFinal) << "the given width flag";

    margins.leftFactor = 0.5;
    layer->setContentMargins(margins);
    EXPECT_EQ(CLayoutSize(8, wrapped(60 - 8 - 4) + 15, true, false), layer->calcMinSize(f.window, source, &offered));
    margins.leftFactor = 1.0;
    layer->setContentMargins(margins);
    EXPECT_EQ(CLayoutSize(8, wrapped(0 - 4) + 15, true, false), layer->calcMinSize(f.window, source, &offered))
        << "the whole inner width";
}

TEST(TextLayerMeasuring, HeightFromWidth) {
    SWindowFixture f;
    P<CTextLayer> layer = newObj<CTextLayer>(0);
    layer->setHaloEnabled(true);
    layer->setRelativeShadowPosition(CPoint(-3, 4));
    layer->setLineSpacing(2.0);
    P<CFakeFont> font = newObj<CFakeFont>(6, 10, 3, 0, "layer");
    layer->setFont(font);
    CTextTools tools(f.window.get(), font.get());
    int widest = 0;
    int const height = tools.calcHeightFromWidth(String("one two three"), nullptr, 50 - 5, 2.0, &widest);
    int outWidth = -1;
    EXPECT_EQ(height + 2 + 4, layer->calcHeightFromWidth(f.window, String("one two three"), nullptr, 50, &outWidth));
    EXPECT_EQ(widest + 5, outWidth);
}

namespace {

// A state with R = (10, 5, 100, 20) drawing "abcd" (40 x 12 in the surface's font).
struct SDrawFixture {
    SDrawFixture() : draw(newObj<CRecordingDraw>(&log, CRect(0, 0, 500, 500))) {
        draw->font = newObj<CFakeFont>(10, 9, 3, 0, "surface");
        layer->setContentMargins(CDynamicMargins(10, 5, 0, 0));
        layer->setTextColor(text);
        layer->setHaloColor(halo);
        layer->setShadowColor(shadow);
    }
    void run() {
        P<ILayerState> state = layer->createState(f.window, source, CSize(110, 25));
        log.clear();
        state->draw(*draw);
    }
    SWindowFixture f;
    Log log;
    P<CRecordingDraw> draw;
    P<CTextLayer> layer = newObj<CTextLayer>(0);
    P<CFixedSource> source = newObj<CFixedSource>(String("abcd"));
    CColor text = CColor(1, 2, 3);
    CColor halo = CColor(4, 5, 6);
    CColor shadow = CColor(7, 8, 9);
};

} // namespace

TEST(TextLayerDrawing, SingleLinePlacement) {
    struct SCase {
        double ax, ay;
        CPoint shadow;
        Log calls;
    };
    SDrawFixture d;
    std::string const t = colorCall(d.text), s = colorCall(d.shadow);
    SCase const cases[] = {
        {0, 0, CPoint(0, 0), {t, "drawText(10,5,'abcd',surface)"}},
        {1, 1, CPoint(0, 0), {t, "drawText(70,13,'abcd',surface)"}},
        {0.5, 0.5, CPoint(0, 0), {t, "drawText(40,9,'abcd',surface)"}},
        {1, 0, CPoint(2, 1), {s, "drawText(70,6,'abcd',surface)", t, "drawText(68,5,'abcd',surface)"}},
        {0, 0, CPoint(-2, -1), {s, "drawText(10,5,'abcd',surface)", t, "drawText(12,6,'abcd',surface)"}},
    };
    for (SCase const& c : cases) {
        SDrawFixture f;
        f.layer->setHorzAlign(c.ax);
        f.layer->setVertAlign(c.ay);
        f.layer->setRelativeShadowPosition(c.shadow);
        f.run();
        EXPECT_EQ(c.calls, drawing(f.log)) << c.ax << "," << c.ay;
        EXPECT_EQ("draw:pushClipRect(10,5,100,20)", f.log.front());
    }
}

TEST(TextLayerDrawing, HaloAndShadowOrder) {
    SDrawFixture f;
    f.layer->setHaloEnabled(true);
    f.layer->setRelativeShadowPosition(CPoint(2, 1));
    f.run();
    Log expected{colorCall(f.shadow)};
    // Text box at (68 + 1, 5 + 1).
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            expected.push_back("drawText(" + std::to_string(11 + dx + 2) + "," + std::to_string(6 + dy + 1) + ",'abcd',surface)");
        }
    }
    expected.push_back(colorCall(f.halo));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx || dy) expected.push_back("drawText(" + std::to_string(11 + dx) + "," + std::to_string(6 + dy) + ",'abcd',surface)");
        }
    }
    expected.push_back(colorCall(f.text));
    expected.push_back("drawText(11,6,'abcd',surface)");
    EXPECT_EQ(expected, drawing(f.log));
}

TEST(TextLayerDrawing, OpacityAndClipAlsoOnAThrow) {
    SDrawFixture f;
    f.layer->setOpacity(0.5);
    f.run();
    EXPECT_EQ((Log{"draw:pushClipRect(10,5,100,20)", "draw:setOpacity(0.500000)", "draw:setColor(" + std::to_string(f.text.getValue()) + ")",
                   "draw:drawText(10,5,'abcd',surface)", "draw:popClipRect", "draw:setOpacity(1.000000)"}),
              f.log);

    for (bool wrapped : {false, true}) {
        SDrawFixture g;
        g.layer->setOpacity(0.25);
        g.layer->setMultiLineEnabled(wrapped);
        g.draw->throwOnDrawText = 1;
        P<ILayerState> state = g.layer->createState(g.f.window, g.source, CSize(110, 25));
        EXPECT_THROW(state->draw(*g.draw), std::runtime_error);
        EXPECT_EQ(0, g.draw->clipDepth);
        EXPECT_EQ(1.0, g.draw->opacity);
        EXPECT_EQ("draw:setOpacity(1.000000)", g.log.back());
    }

    // No source: the same calls with the empty text.
    SDrawFixture e;
    P<ILayerState> state = e.layer->createState(e.f.window, nullptr, CSize(110, 25));
    state->draw(*e.draw);
    EXPECT_EQ((Log{colorCall(e.text), "drawText(10,5,'',surface)"}), drawing(e.log));
}

namespace {

// Wrapped: R = (10, 5, 30, 95); lines "one", "two", "three" in the layer's
// font measured through the window (6 px a character, 13 high).
struct SWrapFixture : SDrawFixture {
    SWrapFixture() {
        layer->setMultiLineEnabled(true);
        layer->setFont(newObj<CFakeFont>(6, 10, 3, 0, "layer"));
        source = newObj<CFixedSource>(String("one two three"));
    }
    void runWrapped(int width = 40) {
        P<ILayerState> state = layer->createState(f.window, source, CSize(width, 100));
        log.clear();
        f.core->measureCalls = 0;
        state->draw(*draw);
    }
};

} // namespace

TEST(TextLayerDrawing, WrappedLines) {
    SWrapFixture f;
    f.layer->setLineSpacing(1.5);
    f.runWrapped();
    std::string const t = colorCall(f.text);
    EXPECT_EQ((Log{t, "drawText(10,5,'one',layer)", t, "drawText(10,25,'two',layer)", t, "drawText(10,45,'three',layer)"}),
              drawing(f.log))
        << "13 x 1.5 gives 20 a line";
    f.layer->setLineSpacing(1.0);
    f.layer->setHorzAlign(1.0);
    f.runWrapped();
    EXPECT_EQ((Log{t, "drawText(22,5,'one',layer)", t, "drawText(22,18,'two',layer)", t, "drawText(10,31,'three',layer)"}),
              drawing(f.log));
}

TEST(TextLayerDrawing, WrappedHeightOnlyWhenAligned) {
    SWrapFixture f;
    f.runWrapped();
    int const atTop = f.f.core->measureCalls;
    f.f.core->measureCalls = 0;
    f.layer->calcHeightFromWidth(f.f.window, String("one two three"), nullptr, 30, nullptr);
    int const heightCalls = f.f.core->measureCalls;
    ASSERT_GT(heightCalls, 0);
    f.layer->setVertAlign(1.0);
    f.runWrapped();
    EXPECT_EQ(atTop + heightCalls, f.f.core->measureCalls) << "the height is computed only when ay is not 0";
    // Three lines of 13 at the bottom of 95.
    EXPECT_EQ("drawText(10," + std::to_string(5 + 95 - 39) + ",'one',layer)", drawing(f.log)[1]);
}

TEST(TextLayerDrawing, WrappedShadowsFirst) {
    SWrapFixture f;
    f.layer->setHaloEnabled(true);
    f.layer->setRelativeShadowPosition(CPoint(1, 1));
    f.runWrapped();
    Log const calls = drawing(f.log);
    std::string const s = colorCall(f.shadow), h = colorCall(f.halo), t = colorCall(f.text);
    Log colors;
    for (std::string const& c : calls) {
        if (c.compare(0, 8, "setColor") == 0) colors.push_back(c);
    }
    EXPECT_EQ((Log{s, h, t, h, t, h, t}), colors);
    size_t const firstHalo = std::find(calls.begin(), calls.end(), h) - calls.begin();
    EXPECT_EQ(1u + 3u * 9u, firstHalo) << "every shadow before the first halo";
    EXPECT_EQ(3u * (9u + 8u + 1u) + 7u, calls.size());
}

TEST(TextLayerDrawing, WrappedEdgeCases) {
    SWrapFixture narrow;
    narrow.runWrapped(11);  // R is one pixel wide
    Log texts;
    for (std::string const& c : drawing(narrow.log)) {
        if (c.compare(0, 8, "drawText") == 0) texts.push_back(c.substr(c.find('\'')));
    }
    EXPECT_EQ((Log{"'one',layer)", "'two',layer)", "'three',layer)"}), texts);

}
