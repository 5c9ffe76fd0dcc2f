#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/GraphicTextCircle.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/render/TextMeasureCache.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/RichTextXml.h"
#include "support/child_run.h"
#include "support/picture_files.h"

using namespace graphics;
using namespace graphicstest;

namespace {

bool IsColour(int r, int g, int b, int wr, int wg, int wb) {
    return r == wr && g == wg && b == wb;
}

// Paints elements on a white canvas at a scale where layout units are pixels.
class TextPainting : public ::testing::Test {
protected:
    TextPainting() : m_canvas(400, 300) {
        m_scale = m_canvas.dc().GetPPI().y / 25.4;
        m_folder.AddPng("22x22_ClickText.png", 22, 22, 0, 0, 255);
    }
    wxImage Paint(CGraphicElement* element, ViewTarget target, double zoom = 1, GraphicUnits units = GraphicUnitsMillimetres,
                  double contextZoom = 1) {
        CCanvas canvas(400, 300);
        SViewContext context = canvas.Context(Scale(m_scale * zoom, m_scale * zoom));
        context.viewTarget = target;
        context.units = units;
        context.zoom = contextZoom;
        element->PaintTo(context);
        return canvas.Image();
    }
    // The element's device rectangle at zoom 1.
    SRect Device(SRect const& mm) { return Scale(m_scale, m_scale) * mm; }
    zuvo::P<CGraphicText> Text(SRect const& mm, wxString const& text) {
        zuvo::P<CGraphicText> element = zuvo::newObj<CGraphicText>();
        element->SetCenter(mm.GetCenter());
        element->SetSize(mm.GetSize());
        if (!text.empty()) element->SetRawText(text, false);
        return element;
    }

    CSkinFolder m_folder;
    CCanvas m_canvas;
    double m_scale;
};

TEST_F(TextPainting, AnEmptyTextShowsItsOutlineAndPromptInTheEditorOnly) {
    zuvo::P<CGraphicText> text = Text(SRect(10, 10, 80, 40), "");
    SRect device = Device(SRect(10, 10, 80, 40));
    for (ViewTarget target : {ViewTargetEditor, ViewTargetEditorDesign}) {
        SCOPED_TRACE(target);
        wxImage image = Paint(text.get(), target);
        SInkBox outline = BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 191, 191, 191); });
        ASSERT_FALSE(outline.empty());
        EXPECT_NEAR(device.x, outline.left, 1);
        EXPECT_NEAR(device.y, outline.top, 1);
        EXPECT_NEAR(device.x + device.width, outline.right, 1);
        EXPECT_NEAR(device.y + device.height, outline.bottom, 1);
        SInkBox icon = BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 0, 0, 255); });
        ASSERT_FALSE(icon.empty());
        EXPECT_EQ(21, icon.right - icon.left);
        EXPECT_NEAR(device.GetCenter().x, (icon.left + icon.right) / 2.0, 1.5);
        SInkBox prompt = BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 50, 50, 50); });
        ASSERT_FALSE(prompt.empty());
        EXPECT_GT(prompt.top, icon.bottom);
    }
    for (ViewTarget target : {ViewTargetView, ViewTargetPrintPreview, ViewTargetTableEditor}) {
        EXPECT_TRUE(inkBox(Paint(text.get(), target), 765).empty()) << target;
    }
    // Under the mouse the outline is the darker grey.
    text->SetMouseOver(true);
    wxImage hovered = Paint(text.get(), ViewTargetEditor);
    SInkBox dark = BoxOf(hovered, [](int r, int g, int b) { return IsColour(r, g, b, 128, 128, 128); });
    ASSERT_FALSE(dark.empty());
    EXPECT_NEAR(device.x, dark.left, 1);
    EXPECT_NEAR(device.x + device.width, dark.right, 1);
}

TEST_F(TextPainting, AFilledTextIsOutlinedOnlyUnderTheMouse) {
    zuvo::P<CGraphicText> text = Text(SRect(10, 10, 80, 40), "Label");
    wxImage image = Paint(text.get(), ViewTargetEditor);
    EXPECT_TRUE(BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 191, 191, 191); }).empty());
    EXPECT_TRUE(BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 0, 0, 255); }).empty());
    // The text starts at the top left of the box.
    SInkBox ink = Ink(image);
    SRect device = Device(SRect(10, 10, 80, 40));
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(device.x, ink.left, 4);
    EXPECT_NEAR(device.y, ink.top, 8);
    EXPECT_LT(ink.right, device.x + device.width / 2);
}

TEST_F(TextPainting, ATextTallerThanItsBoxSetsOverflowAndShowsARedBar) {
    zuvo::P<CGraphicText> text = Text(SRect(20, 40, 60, 8), "one\ntwo\nthree\nfour\nfive");
    EXPECT_FALSE(text->GetOverflow());
    SRect device = Device(SRect(20, 40, 60, 8)).RoundScreen();
    // Printed: the overflow is known, no bar, nothing below the box.
    wxImage printed = Paint(text.get(), ViewTargetView);
    EXPECT_TRUE(text->GetOverflow());
    EXPECT_TRUE(BoxOf(printed, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }).empty());
    SInkBox ink = Ink(printed);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.top, device.y - 1);
    EXPECT_LE(ink.bottom, device.y + device.height);

    wxImage edited = Paint(text.get(), ViewTargetEditor);
    SInkBox bar = BoxOf(edited, [](int r, int g, int b) { return IsColour(r, g, b, 255, 0, 0); });
    ASSERT_FALSE(bar.empty());
    EXPECT_NEAR(device.y + device.height, bar.top, 1.5);
    EXPECT_LE(bar.bottom - bar.top, 2);
    EXPECT_NEAR(device.x, bar.left, 1.5);
    EXPECT_NEAR(device.x + device.width, bar.right, 1.5);

    // Turned a quarter, the bar runs down the left side.
    text->SetRotation(90);
    wxImage turned = Paint(text.get(), ViewTargetEditor);
    SInkBox upright = BoxOf(turned, [](int r, int g, int b) { return IsColour(r, g, b, 255, 0, 0); });
    ASSERT_FALSE(upright.empty());
    EXPECT_LE(upright.right - upright.left, 2);
    EXPECT_NEAR(device.width, upright.bottom - upright.top, 2);
    EXPECT_LT(upright.right, device.GetCenter().x);

    // Grown until the text fits, the flag clears at the next paint.
    text->SetRotation(0);
    text->SetSize(SSize(60, 60));
    EXPECT_TRUE(text->GetOverflow());
    Paint(text.get(), ViewTargetEditor);
    EXPECT_FALSE(text->GetOverflow());
}

// A text of as many characters as a text may hold, on a page-sized element:
// a repaint draws only the lines the element shows, so that a hundred of
// them take a few seconds of processor time (drawn whole, each took many
// frames' time: minutes for the hundred). In a child that a processor limit
// ends.
TEST_F(TextPainting, ARepaintDrawsOnlyTheLinesTheBoxShows) {
    wxString letters;
    for (size_t i = 0; i < MaxRichTextCharacters; ++i) letters += i % 7 == 6 ? wxUniChar(' ') : wxUniChar('a' + i % 26);
    zuvo::P<CGraphicText> text = Text(SRect(5, 5, 200, 280), letters);
    double const scale = m_scale;
    childtest::SChildRun const run = childtest::RunInChild(
        [&text, scale] {
            CCanvas canvas(800, 1100);
            SViewContext context = canvas.Context(Scale(scale, scale));
            context.viewTarget = ViewTargetEditor;
            for (int i = 0; i < 101; ++i) text->PaintTo(context);
            return text->GetOverflow() && !Ink(canvas.Image()).empty() ? 0 : 1;
        },
        60);
    EXPECT_EQ(0, run.status) << "-1: ended by the processor limit";
}

TEST_F(TextPainting, InMillimetresTheLineBreaksStayAtEveryZoom) {
    zuvo::P<CGraphicText> text =
        Text(SRect(5, 5, 40, 60), "A text long enough to be broken into several lines in a narrow box");
    Paint(text.get(), ViewTargetView, 1);
    int const lines = LineCount(text->GetRichTextBuffer());
    EXPECT_GT(lines, 2);
    for (double zoom : {0.5, 2.0}) {
        text->SetSize(text->GetSize());
        Paint(text.get(), ViewTargetView, zoom);
        EXPECT_EQ(lines, LineCount(text->GetRichTextBuffer())) << zoom;
    }
    // In pixels the box grows with the zoom, and the breaks move.
    text->SetSize(text->GetSize());
    Paint(text.get(), ViewTargetView, 1, GraphicUnitsPixels, 1);
    int const atOne = LineCount(text->GetRichTextBuffer());
    text->SetSize(text->GetSize());
    Paint(text.get(), ViewTargetView, 1, GraphicUnitsPixels, 4);
    EXPECT_LT(LineCount(text->GetRichTextBuffer()), atOne);
}

TEST_F(TextPainting, MirrorsFlipTheText) {
    SRect const mm(10, 10, 100, 40);
    SRect device = Device(mm);
    zuvo::P<CGraphicText> text = Text(mm, "Mirror");
    SInkBox plain = Ink(Paint(text.get(), ViewTargetView));
    ASSERT_FALSE(plain.empty());
    EXPECT_LT(plain.right, device.GetCenter().x);
    EXPECT_LT(plain.bottom, device.GetCenter().y);
    text->SetMirror(AxisTypeY, true);
    SInkBox leftRight = Ink(Paint(text.get(), ViewTargetView));
    ASSERT_FALSE(leftRight.empty());
    EXPECT_GT(leftRight.left, device.GetCenter().x);
    EXPECT_LT(leftRight.bottom, device.GetCenter().y);
    text->SetMirror(AxisTypeY, false);
    text->SetMirror(AxisTypeX, true);
    SInkBox upsideDown = Ink(Paint(text.get(), ViewTargetView));
    ASSERT_FALSE(upsideDown.empty());
    EXPECT_LT(upsideDown.right, device.GetCenter().x);
    EXPECT_GT(upsideDown.top, device.GetCenter().y);
}

TEST_F(TextPainting, ATurnedTextStandsUp) {
    zuvo::P<CGraphicText> text = Text(SRect(30, 10, 60, 20), "Turned text");
    SInkBox flat = Ink(Paint(text.get(), ViewTargetView));
    ASSERT_FALSE(flat.empty());
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
    text->SetRotation(90);
    SInkBox upright = Ink(Paint(text.get(), ViewTargetView));
    ASSERT_FALSE(upright.empty());
    EXPECT_GT(upright.bottom - upright.top, upright.right - upright.left);
}

TEST_F(TextPainting, AnElementThatIsNotColouredPaintsInGreys) {
    zuvo::P<CGraphicText> text = Text(SRect(10, 10, 100, 40), "RED RED RED");
    wxRichTextAttr red;
    red.SetTextColour(wxColour(255, 0, 0));
    wxRichTextBuffer* buffer = text->GetRichTextBuffer();
    buffer->SetStyle(buffer->GetOwnRange(), red);
    auto reddish = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
    auto coloured = [](int r, int g, int b) { return r != g || g != b; };
    EXPECT_FALSE(BoxOf(Paint(text.get(), ViewTargetView), reddish).empty());
    text->SetColoured(false);
    wxImage grey = Paint(text.get(), ViewTargetView);
    EXPECT_FALSE(Ink(grey).empty() && BoxOf(grey, [](int r, int, int) { return r < 200; }).empty());
    EXPECT_TRUE(BoxOf(grey, coloured).empty());
}

// ------------------------------------------------------------------ circular text

TEST_F(TextPainting, AnEmptyCircularTextShowsItsSquare) {
    zuvo::P<CGraphicTextCircle> circle = zuvo::newObj<CGraphicTextCircle>();
    circle->SetCenter(SPoint(60, 40));
    circle->SetSize(SSize(80, 60));
    wxImage image = Paint(circle.get(), ViewTargetEditor);
    SInkBox outline = BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 191, 191, 191); });
    ASSERT_FALSE(outline.empty());
    SRect square = Device(SRect(SPoint(60, 40), SSize(60, 60)));
    EXPECT_NEAR(square.x, outline.left, 1.5);
    EXPECT_NEAR(square.width, outline.right - outline.left, 2);
    EXPECT_NEAR(square.height, outline.bottom - outline.top, 2);
    EXPECT_FALSE(BoxOf(image, [](int r, int g, int b) { return IsColour(r, g, b, 0, 0, 255); }).empty());
    EXPECT_TRUE(inkBox(Paint(circle.get(), ViewTargetPrintPreview), 765).empty());
    EXPECT_TRUE(inkBox(Paint(circle.get(), ViewTargetView), 765).empty());
}

TEST_F(TextPainting, CircularTextStartsAtTheTopAndTurnsWithTheRotation) {
    zuvo::P<CGraphicTextCircle> circle = zuvo::newObj<CGraphicTextCircle>();
    circle->SetCenter(SPoint(60, 40));
    circle->SetSize(SSize(80, 60));
    circle->SetRawText("WWW", true);
    SRect const bounds = circle->GetBoundingRect();
    SPoint const centre = Device(SRect(SPoint(60, 40), SSize(0, 0))).GetTopLeft();
    double const radius = 30 * m_scale;
    struct SCase {
        double rotation;
        double dx;
        double dy;
    };
    for (SCase c : {SCase{0, 0, -1}, SCase{90, 1, 0}, SCase{180, 0, 1}}) {
        SCOPED_TRACE(c.rotation);
        circle->SetRotation(c.rotation);
        SInkBox ink = Ink(Paint(circle.get(), ViewTargetView));
        ASSERT_FALSE(ink.empty());
        double x = (ink.left + ink.right) / 2.0 - centre.x;
        double y = (ink.top + ink.bottom) / 2.0 - centre.y;
        // Near the circle, on the side the start angle points to.
        EXPECT_GT(x * c.dx + y * c.dy, radius * 0.6);
        EXPECT_LT(std::hypot(x, y), radius * 1.1);
        EXPECT_TRUE(circle->GetBoundingRect() == bounds) << circle->GetBoundingRect().ToStr();
        EXPECT_EQ(SSize(80, 60), circle->GetRotatedSize());
    }
    // Resizing a turned circular text sets its size directly.
    circle->SetRotatedSize(SSize(50, 70));
    EXPECT_EQ(SSize(50, 70), circle->GetSize());
}

// A long text (the editor keeps what it shows of it between paints): every
// change paints what a new element in the same state paints, and shows.
wxString LongText(wxString const& word) {
    wxString text;
    for (int i = 0; i < 300; ++i) text += word + wxString::Format("%d ", i);
    return text;
}

// The greatest difference of one colour channel between two images.
int Difference(wxImage const& a, wxImage const& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return 256;
    size_t const bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
    unsigned char const* p = a.GetData();
    unsigned char const* q = b.GetData();
    if (std::memcmp(p, q, bytes) == 0) return 0;
    int most = 0;
    for (size_t i = 0; i < bytes; ++i) most = std::max(most, std::abs(p[i] - q[i]));
    return most;
}

struct SLongTextState {
    wxString text = LongText("word");
    SRect box = SRect(5, 5, 190, 150);
    double zoom = 0.5;
    double rotation = 0;
    bool coloured = true;
    bool mirrored = false;
    // The first words red.
    bool red = false;
};

// A change made in place, as a translation makes it.
void Redden(wxRichTextBuffer& buffer) {
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    buffer.SetStyle(wxRichTextRange(0, 40), red);
    buffer.Invalidate(wxRICHTEXT_ALL);
}

TEST_F(TextPainting, ALongTextPaintsInTheEditorAsAFreshElementInTheSameStateDoes) {
    SLongTextState state;
    auto make = [&](SLongTextState const& s) {
        zuvo::P<CGraphicText> element = Text(s.box, s.text);
        element->SetRotation(s.rotation);
        element->SetColoured(s.coloured);
        element->SetMirror(AxisTypeX, s.mirrored);
        if (s.red) Redden(*element->GetRichTextBuffer());
        return element;
    };
    zuvo::P<CGraphicText> text = make(state);
    ASSERT_GE(text->GetRichTextBuffer()->GetOwnRange().GetLength(), 2048);
    wxImage before = Paint(text.get(), ViewTargetEditor, state.zoom);
    ASSERT_FALSE(inkBox(before, 600).empty());
    EXPECT_FALSE(text->GetOverflow());
    // What the editor keeps is what is drawn straight (the viewer's path).
    EXPECT_LE(Difference(before, Paint(text.get(), ViewTargetView, state.zoom)), 2);
    EXPECT_EQ(0, Difference(before, Paint(text.get(), ViewTargetEditor, state.zoom)));

    struct SStep {
        char const* what;
        std::function<void(CGraphicText&, SLongTextState&)> change;
    };
    SStep const steps[] = {
        {"new text",
         [](CGraphicText& t, SLongTextState& s) {
             s.text = LongText("other");
             t.SetRawText(s.text, false);
         }},
        {"edited in place",
         [](CGraphicText& t, SLongTextState& s) {
             s.red = true;
             Redden(*t.GetRichTextBuffer());
         }},
        {"narrower",
         [](CGraphicText& t, SLongTextState& s) {
             s.box.width = 175;
             t.SetSize(s.box.GetSize());
             t.SetCenter(s.box.GetCenter());
         }},
        {"moved",
         [](CGraphicText& t, SLongTextState& s) {
             s.box.x += 3;
             t.SetCenter(s.box.GetCenter());
         }},
        {"zoomed in, partly shown", [](CGraphicText&, SLongTextState& s) { s.zoom = 1.2; }},
        {"zoomed out", [](CGraphicText&, SLongTextState& s) { s.zoom = 0.4; }},
        {"turned", [](CGraphicText& t, SLongTextState& s) { s.rotation = 10; t.SetRotation(10); }},
        {"mirrored", [](CGraphicText& t, SLongTextState& s) { s.mirrored = true; t.SetMirror(AxisTypeX, true); }},
        {"greys", [](CGraphicText& t, SLongTextState& s) { s.coloured = false; t.SetColoured(false); }},
    };
    for (SStep const& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*text, state);
        wxImage const after = Paint(text.get(), ViewTargetEditor, state.zoom);
        EXPECT_NE(0, Difference(before, after));
        zuvo::P<CGraphicText> fresh = make(state);
        EXPECT_EQ(0, Difference(Paint(fresh.get(), ViewTargetEditor, state.zoom), after));
        EXPECT_LE(Difference(Paint(fresh.get(), ViewTargetView, state.zoom), after), 2);
        before = after;
    }
}

TEST_F(TextPainting, ALongTextPaintsItsCoverageWhiteInTheEditorAsElsewhere) {
    SLongTextState const state;
    zuvo::P<CGraphicText> text = Text(state.box, state.text);
    // What the editor keeps of the text in colour is not its coverage.
    ASSERT_FALSE(inkBox(Paint(text.get(), ViewTargetEditor, state.zoom), 600).empty());
    auto coverage = [&](ViewTarget target) {
        wxBitmap bitmap(400, 300, 24);
        {
            TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            dc.SetAlphaMode(true);
            SViewContext context(&dc, nullptr);
            context.matrix = Scale(m_scale * state.zoom, m_scale * state.zoom);
            context.viewTarget = target;
            text->PaintTo(context);
        }
        return bitmap.ConvertToImage();
    };
    wxImage const editor = coverage(ViewTargetEditor);
    EXPECT_FALSE(BoxOf(editor, [](int r, int g, int b) { return r > 180 && r == g && g == b; }).empty());
    EXPECT_TRUE(BoxOf(editor, [](int r, int g, int b) { return r != g || g != b; }).empty());
    EXPECT_EQ(0, Difference(coverage(ViewTargetView), editor));
}

// The picture the editor keeps of a long text holds the part of the device
// its lines drew on, not the whole element: a column of one-letter lines in
// a wide box (taller than the canvas, the text within it) keeps a small part
// of it, lines of blanks nothing, and both paint as they are drawn straight.
TEST_F(TextPainting, WhatTheEditorKeepsOfALongTextIsThePartItDrewOn) {
    SRect const box(5, 5, 190, 400);
    double const zoom = 0.5;
    SRect const device = Scale(m_scale * zoom, m_scale * zoom) * box;
    struct {
        wxString line;
        double mostOfTheBox;
    } const cases[] = {{"a", 0.1}, {"   ", 0}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.line.utf8_str()));
        wxString lines = c.line;
        for (int n = 1; n < 64; ++n) lines += "\n" + c.line;
        zuvo::P<CGraphicText> text = Text(box, lines);
        wxImage const editor = Paint(text.get(), ViewTargetEditor, zoom);
        ASSERT_FALSE(text->GetOverflow());
        long long const kept = CPaintKeep::Get().GetPoolPixels(CPaintKeep::Key(nullptr, nullptr, KeptTextPicture));
        EXPECT_LE(static_cast<double>(kept), c.mostOfTheBox * device.width * device.height);
        EXPECT_EQ(c.mostOfTheBox > 0, !inkBox(editor, 600).empty());
        EXPECT_LE(Difference(editor, Paint(text.get(), ViewTargetView, zoom)), 2);
        EXPECT_EQ(0, Difference(editor, Paint(text.get(), ViewTargetEditor, zoom)));
    }
}

// The paragraphs' places and lines of a copy of the text laid out whole in a
// box of the element's size, as the canvas measures.
struct SParagraphPlace {
    int y;
    int height;
    std::vector<long> lineStarts;
    // Each line's place and size, and the width of the paragraph.
    std::vector<wxRect> lines;
    int width;
    // The same places, line heights and breaks (widths aside: the editor may
    // give a line that surely fits the sum of its characters' widths).
    bool operator==(SParagraphPlace const& other) const {
        if (y != other.y || height != other.height || lineStarts != other.lineStarts ||
            lines.size() != other.lines.size())
            return false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].GetTopLeft() != other.lines[i].GetTopLeft() || lines[i].height != other.lines[i].height)
                return false;
        }
        return true;
    }
    bool SameWidths(SParagraphPlace const& other) const {
        return width == other.width && lines == other.lines;
    }
};

std::vector<SParagraphPlace> PlacesOf(wxRichTextBuffer const& text) {
    std::vector<SParagraphPlace> places;
    for (wxRichTextObject* child : text.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        SParagraphPlace place{paragraph->GetPosition().y, paragraph->GetCachedSize().y, {}, {},
                              paragraph->GetCachedSize().x};
        for (wxRichTextLine const* line : paragraph->GetLines()) {
            place.lineStarts.push_back(line->GetAbsoluteRange().GetStart());
            place.lines.push_back(line->GetRect());
        }
        places.push_back(place);
    }
    return places;
}

std::vector<SParagraphPlace> WholeLayout(wxRichTextBuffer const& source, SSize const& mm, wxDC& dc) {
    wxRichTextBuffer copy(source);
    double const perMM = dc.GetPPI().y / 25.4;
    wxRect const box(0, 0, ToDeviceCoord(perMM * mm.width), ToDeviceCoord(perMM * mm.height));
    wxRichTextDrawingContext drawing(&copy);
    copy.SetMargins(0);
    copy.Invalidate(wxRICHTEXT_ALL);
    copy.Layout(dc, drawing, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    return PlacesOf(copy);
}

TEST_F(TextPainting, ATextOfManyParagraphsIsLaidOutAsItWouldBeWholeWhereTheElementShowsIt) {
    wxString lines;
    for (int i = 0; i < 700; ++i)
        lines += wxString::Format("paragraph %d of many, %s\n", i, i % 3 ? "short" : "a little longer than the others");
    struct SCase {
        SSize size;
        bool overflows;
    };
    // Cut at its frame after a few lines, after more than a first step's
    // paragraphs, and tall enough for all of them.
    for (SCase const& c : {SCase{SSize(190, 40), true}, SCase{SSize(190, 700), true}, SCase{SSize(190, 5000), false}}) {
        SCOPED_TRACE(c.size.height);
        zuvo::P<CGraphicText> text = Text(SRect(SPoint(5, 5), c.size), lines);
        // The whole text as it is laid out in one go.
        std::vector<SParagraphPlace> const whole = WholeLayout(*text->GetRichTextBuffer(), c.size, m_canvas.dc());
        wxString const plain = text->GetRichTextBuffer()->GetText();
        wxImage const painted = Paint(text.get(), ViewTargetView, 0.5);
        EXPECT_EQ(c.overflows, text->GetOverflow());
        std::vector<SParagraphPlace> const places = PlacesOf(*text->GetRichTextBuffer());
        ASSERT_EQ(whole.size(), places.size());
        double const bottom = m_canvas.dc().GetPPI().y / 25.4 * c.size.height;
        size_t shown = 0;
        for (size_t i = 0; i < whole.size() && whole[i].y < bottom; ++i, ++shown)
            EXPECT_TRUE(whole[i] == places[i]) << "paragraph " << i;
        EXPECT_GT(shown, 0u);
        if (!c.overflows) {
            EXPECT_EQ(whole.size(), shown);
        }
        // Painted as a text of only the paragraphs it shows is.
        wxString const head = lines.Left(lines.find(wxString::Format("paragraph %d ", static_cast<int>(shown) + 2)));
        if (c.overflows) {
            zuvo::P<CGraphicText> shownOnly = Text(SRect(SPoint(5, 5), c.size), head);
            EXPECT_EQ(0, Difference(painted, Paint(shownOnly.get(), ViewTargetView, 0.5)));
        }
        // The whole text is there to copy and store.
        EXPECT_EQ(plain, text->GetRichTextBuffer()->GetText());
        EXPECT_EQ(701, text->GetRichTextBuffer()->GetChildCount());
    }
}

// Paragraphs that take the layout of one before them (one run on one line)
// lie and break as the rich text lays them out, beside those it lays out
// itself: in another style, with a tab, too long for one line.
TEST_F(TextPainting, ParagraphsLikeAnEarlierOneAreLaidOutAsTheRichTextLaysThemOut) {
    struct SCase {
        char const* what;
        std::function<wxString(int)> line;
        // Every so many paragraphs bold (0: none).
        int boldEvery;
    };
    SCase const cases[] = {
        {"one letter each", [](int i) { return wxString(wxUniChar('a' + i % 26)); }, 0},
        {"others among them",
         [](int i) {
             if (i % 5 == 4) return wxString::Format("tab\t%d", i);
             if (i % 7 == 6) return wxString('w', 150);
             if (i % 8 == 7) return wxString::Format("%d words, %s", i, wxString("long ", 60));
             return wxString::Format("line %d", i);
         },
         9},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        wxString lines;
        for (int i = 0; i < 400; ++i) lines += c.line(i) + "\n";
        SSize const size(190, 5000);
        zuvo::P<CGraphicText> text = Text(SRect(5, 5, size.width, size.height), lines);
        wxRichTextBuffer* buffer = text->GetRichTextBuffer();
        if (c.boldEvery > 0) {
            wxRichTextAttr bold;
            bold.SetFontWeight(wxFONTWEIGHT_BOLD);
            for (size_t i = c.boldEvery - 1; i < buffer->GetChildCount(); i += c.boldEvery)
                buffer->SetStyle(buffer->GetChild(i)->GetRange(), bold);
            buffer->Invalidate(wxRICHTEXT_ALL);
        }
        std::vector<SParagraphPlace> const whole = WholeLayout(*buffer, size, m_canvas.dc());
        for (ViewTarget target : {ViewTargetView, ViewTargetEditor}) {
            SCOPED_TRACE(target);
            text->SetSize(size);
            Paint(text.get(), target, 0.01);
            EXPECT_FALSE(text->GetOverflow());
            std::vector<SParagraphPlace> const places = PlacesOf(*text->GetRichTextBuffer());
            ASSERT_EQ(whole.size(), places.size());
            for (size_t i = 0; i < whole.size(); ++i) {
                EXPECT_TRUE(whole[i] == places[i]) << "paragraph " << i;
                if (target == ViewTargetView) {
                    EXPECT_TRUE(whole[i].SameWidths(places[i])) << "paragraph " << i;
                }
            }
        }
        // Drawn in the editor as elsewhere, where the canvas shows some of
        // each kind.
        text->SetSize(size);
        wxImage const shown = Paint(text.get(), ViewTargetEditor, 1);
        ASSERT_FALSE(inkBox(shown, 600).empty());
        EXPECT_LE(Difference(shown, Paint(text.get(), ViewTargetView, 1)), 2);
    }
}

TEST_F(TextPainting, TheEditorLaysATextOfManyParagraphsOutAsFarAsItShowsItAndOnWhenMoreIsShown) {
    wxString lines;
    for (int i = 0; i < 700; ++i)
        lines += wxString::Format("paragraph %d of many, %s\n", i, i % 3 ? "short" : "a little longer than the others");
    struct SCase {
        char const* what;
        SSize size;
        bool overflows;
        // How more of it is shown: zoomed out to show it whole, or moved up
        // to show its lower end.
        bool zoomOut;
    };
    SCase const cases[] = {{"fits, zoomed out", SSize(190, 5000), false, true},
                           {"overflows, zoomed out", SSize(190, 700), true, true},
                           {"fits, moved up", SSize(190, 5000), false, false},
                           {"overflows, moved up", SSize(190, 700), true, false}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        SRect const frame(5, 5, c.size.width, c.size.height);
        zuvo::P<CGraphicText> text = Text(frame, lines);
        std::vector<SParagraphPlace> const whole = WholeLayout(*text->GetRichTextBuffer(), c.size, m_canvas.dc());
        double const perMM = m_canvas.dc().GetPPI().y / 25.4;
        // At zoom 1 the canvas shows the top 80 mm of the element.
        wxImage const top = Paint(text.get(), ViewTargetEditor, 1);
        ASSERT_FALSE(inkBox(top, 600).empty());
        std::vector<SParagraphPlace> places = PlacesOf(*text->GetRichTextBuffer());
        ASSERT_EQ(whole.size(), places.size());
        size_t laid = 0;
        while (laid < places.size() && !places[laid].lineStarts.empty()) ++laid;
        // The paragraphs down to the canvas's lower edge, and not all.
        size_t shown = 0;
        while (shown < whole.size() && whole[shown].y < perMM * 80) ++shown;
        EXPECT_GE(laid, shown);
        EXPECT_LT(laid, whole.size() / 2);
        for (size_t i = 0; i < laid; ++i) EXPECT_TRUE(whole[i] == places[i]) << "paragraph " << i;
        // Its lower edge is not shown: it shows no red bar.
        EXPECT_FALSE(text->GetOverflow());
        // As a fresh element paints it in the editor and elsewhere.
        EXPECT_EQ(0, Difference(top, Paint(Text(frame, lines).get(), ViewTargetEditor, 1)));
        EXPECT_LE(Difference(top, Paint(Text(frame, lines).get(), ViewTargetView, 1)), 2);

        double zoom = 1;
        if (c.zoomOut) {
            zoom = 250 / (perMM * c.size.height);
        } else {
            text->SetCenter(text->GetCenter() - SPoint(0, c.size.height - 60));
        }
        wxImage const more = Paint(text.get(), ViewTargetEditor, zoom);
        EXPECT_EQ(c.overflows, text->GetOverflow());
        places = PlacesOf(*text->GetRichTextBuffer());
        double const bottom = perMM * c.size.height;
        for (size_t i = 0; i < whole.size() && whole[i].y < bottom; ++i)
            EXPECT_TRUE(whole[i] == places[i]) << "paragraph " << i;
        zuvo::P<CGraphicText> fresh = Text(frame, lines);
        fresh->SetCenter(text->GetCenter());
        EXPECT_EQ(0, Difference(more, Paint(fresh.get(), ViewTargetEditor, zoom)));
        // (Only the editor shows the red bar of a text that overflows.)
        if (!c.overflows) {
            EXPECT_LE(Difference(more, Paint(fresh.get(), ViewTargetView, zoom)), 2);
        }
        EXPECT_EQ(c.overflows, fresh->GetOverflow());
        EXPECT_EQ(701, text->GetRichTextBuffer()->GetChildCount());
    }
}

TEST_F(TextPainting, ATurnedOrMirroredTextOfManyParagraphsShowsInTheEditorAsElsewhere) {
    wxString lines;
    for (int i = 0; i < 400; ++i) lines += wxString::Format("paragraph %d of a turned text\n", i);
    SSize const size(120, 2000);
    // Where the 129th paragraph starts (the first laid out in a second
    // step), from the element's centre, in millimetres.
    zuvo::P<CGraphicText> probe = Text(SRect(SPoint(0, 0), size), lines);
    double const perMM = m_canvas.dc().GetPPI().y / 25.4;
    double const boundary = WholeLayout(*probe->GetRichTextBuffer(), size, m_canvas.dc())[128].y / perMM - 1000;
    struct SCase {
        double rotation;
        bool mirrored;
        // Where that start lies from the centre once turned and mirrored
        // (no matter for a turn other than half).
        double sign;
    };
    for (SCase const& c : {SCase{0, false, 1}, SCase{0, true, -1}, SCase{180, false, -1}, SCase{180, true, 1},
                           SCase{30, false, 0}, SCase{90, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rotation << (c.mirrored ? " mirrored" : ""));
        auto make = [&]() {
            // At zoom 1 the canvas (105 x 79 mm) shows the rows about that
            // start (or the element's middle).
            zuvo::P<CGraphicText> text = Text(SRect(SPoint(50, 40 - c.sign * boundary), size), lines);
            text->SetRotation(c.rotation);
            text->SetMirror(AxisTypeX, c.mirrored);
            return text;
        };
        zuvo::P<CGraphicText> text = make();
        // Part of it, then the whole, then part again.
        for (double zoom : {1.0, 0.04, 1.0}) {
            SCOPED_TRACE(zoom);
            wxImage const editor = Paint(text.get(), ViewTargetEditor, zoom);
            // (Whole, its lines are fainter than ink.)
            if (zoom >= 1) {
                ASSERT_FALSE(inkBox(editor, 600).empty());
            }
            EXPECT_LE(Difference(editor, Paint(make().get(), ViewTargetView, zoom)), 2);
            EXPECT_EQ(0, Difference(editor, Paint(make().get(), ViewTargetEditor, zoom)));
        }
    }
}

TEST_F(TextPainting, ATextTheEditorLaidOutInPartIsLaidOutAnewInABoxOfAnotherSize) {
    wxString lines;
    // Paragraphs broken into lines at another place in the other box.
    for (int i = 0; i < 700; ++i)
        lines += wxString::Format("paragraph %d, laid out in part, and long enough to break into lines\n", i);
    SRect const frame(5, 5, 60, 6000);
    zuvo::P<CGraphicText> text = Text(frame, lines);
    Paint(text.get(), ViewTargetEditor, 1);
    // Layout units of pixels at twice the size: another box.
    wxImage const twice = Paint(text.get(), ViewTargetView, 0.1, GraphicUnitsPixels, 2);
    ASSERT_FALSE(inkBox(twice, 600).empty());
    EXPECT_EQ(0, Difference(twice, Paint(Text(frame, lines).get(), ViewTargetView, 0.1, GraphicUnitsPixels, 2)));
}

// Texts of 100 paragraphs (long texts, whose pictures the editor keeps)
// stacked on a page and painted in the editor at several zooms: what
// painting keeps stays within its bound, and the measures of all the texts
// within theirs.
TEST(TextPictures, WhatPaintingKeepsOfManyTextsStaysWithinItsBounds) {
    CSkinFolder folder;
    folder.AddPng("22x22_ClickText.png", 22, 22, 0, 0, 255);
    wxString lines;
    for (int n = 0; n < 100; ++n) lines += wxString::Format(n == 0 ? "line %d of the text" : "\nline %d of the text", n);
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    for (int n = 0; n < 60; ++n) {
        zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
        text->SetRawText(lines, false);
        text->SetCenter(SPoint(100, 100));
        text->SetSize(SSize(100 + n, 100 + n));
        page->Add(text.get());
    }
    static int const painter = 0;
    long long most = 0;
    for (double zoom : {2.0, 8.0, 20.0}) {
        CCanvas canvas(1200, 1000);
        SViewContext context = canvas.Context(Scale(zoom, zoom));
        context.owner = &painter;
        context.viewTarget = ViewTargetEditor;
        // All at once: every text keeps its picture, as far as it may.
        page->PaintTo(context);
        // The texts' pictures share one pool; each painter's compositions
        // have their own.
        long long const texts = CPaintKeep::Get().GetPoolPixels(CPaintKeep::Key(nullptr, nullptr, KeptTextPicture));
        most = std::max(most, texts);
        EXPECT_LE(texts, CPaintKeep::PixelLimit);
        EXPECT_LE(CTextMeasureCache::GetAllBytes(), CTextMeasureCache::AllLimit);
    }
    std::printf("what painting kept: at most %lld pixels\n", most);
    EXPECT_GT(most, 0);
}

TEST(TextKinds, TextsAreMadeByTheirXmlNames) {
    zuvo::P<CGraphicElement> text = CGraphicElement::NewInstance(wxString("TEXT"));
    ASSERT_NE(nullptr, dynamic_cast<CGraphicText*>(text.get()));
    EXPECT_EQ(nullptr, dynamic_cast<CGraphicTextCircle*>(text.get()));
    zuvo::P<CGraphicElement> circle = CGraphicElement::NewInstance(GraphicTypeTextCircle);
    ASSERT_NE(nullptr, dynamic_cast<CGraphicTextCircle*>(circle.get()));
    EXPECT_EQ(GraphicTypeTextCircle, circle->GetType());
    // A circular text is a text: the text copies over.
    zuvo::P<CGraphicTextCircle> source = zuvo::newObj<CGraphicTextCircle>();
    source->SetRawText("round", false);
    text->Assign(source.get());
    EXPECT_EQ("round", dynamic_cast<CGraphicText*>(text.get())->GetRawText());
}

} // namespace

namespace {

// The pixels of the part that are nearly black or nearly white.
int SharpPixels(wxImage const& image, wxRect const& part) {
    int sharp = 0;
    for (int y = part.y; y < part.GetBottom(); ++y)
        for (int x = part.x; x < part.GetRight(); ++x) {
            int const v = image.GetRed(x, y);
            if (v < 40 || v > 215) ++sharp;
        }
    return sharp;
}

} // namespace

// A text's picture printed is drawn at the resolution the printer gives its
// placed size, as image elements print, not from the copy laid out at the
// screen's pixels: squares of 3 of its pixels, a third of a millimetre
// each, stay black and white printed four times the screen's resolution,
// where the screen's copy made them grey.
TEST_F(TextPainting, ATextsPicturePrintsAtThePrintersResolution) {
    std::string const png = picturetest::SquaresPng(270);
    auto paint = [&](bool printing) {
        zuvo::P<CGraphicText> text = Text(SRect(2, 2, 24, 24), wxString());
        wxRichTextBuffer buffer;
        EXPECT_TRUE(LoadXml(buffer, ParagraphXml("<image imagetype=\"15\"><data>" + picturetest::Hex(png) +
                                                 "</data></image>")));
        text->SetRichTextBuffer(buffer);
        CCanvas canvas(400, 400);
        SViewContext context = canvas.Context(Scale(m_scale * 4, m_scale * 4));
        context.viewTarget = ViewTargetPrintPreview;
        context.printing = printing;
        text->PaintTo(context);
        return canvas.Image();
    };
    // The middle of where the picture lies: it is laid out at most as wide as
    // the box (24 mm, 360 pixels here).
    wxRect const middle(100, 100, 150, 150);
    wxImage const printed = paint(true);
    wxImage const shown = paint(false);
    EXPECT_GT(SharpPixels(printed, middle), middle.width * middle.height * 6 / 10);
    EXPECT_LT(SharpPixels(shown, middle), middle.width * middle.height * 3 / 10);
}
