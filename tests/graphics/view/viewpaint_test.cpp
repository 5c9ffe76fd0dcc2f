// The canvas view's painting: layer order, blinking, background, rulers, the
// hint band, the effect text markup, and the real window on the screen.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/pictures/Picture.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinFolder.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextXml.h"
#include "graphics/view/ViewFakes.h"
#include "support/picture_files.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

typedef TEffectDC<wxMemoryDC, wxBitmap&> CBitmapDC;

zuvo::P<CGraphicDocument> DocumentOf(SRect const& rect, wxColour const& colour, std::vector<std::string>* log,
                                     std::string const& name) {
    zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 200, 100));
    document->Add(zuvo::newObj<CStandIn>(rect, colour, log, name));
    return document;
}

// ------------------------------------------------------------------ layers

TEST(CanvasViewPaint, LayersAroundTheDocumentInListOrder) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    PixelMapping(view);
    std::vector<std::string> log;
    view->SetGraphicDocument(DocumentOf(SRect(20, 20, 20, 20), *wxGREEN, &log, "own"));
    view->AddGraphicLayer(-1, DocumentOf(SRect(5, 5, 10, 10), *wxCYAN, &log, "z-1"));
    view->AddGraphicLayer(0, DocumentOf(SRect(10, 10, 20, 20), *wxRED, &log, "z0"));
    view->AddGraphicLayer(5, DocumentOf(SRect(30, 30, 20, 20), *wxBLUE, &log, "z5"));
    view->AddGraphicLayer(2, DocumentOf(SRect(45, 45, 20, 20), wxColour(255, 0, 255), &log, "z2"));
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    controls->Add(zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), -1, &log, "control"));
    view->AddControlLayer(1, controls);
    zuvo::P<CLogPainter> painter = zuvo::newObj<CLogPainter>(&log, "painter");
    view->SetPainter(painter);

    wxImage image = PaintedImage(view);
    EXPECT_EQ((std::vector<std::string>{"z-1", "z0", "own", "z5", "z2", "control", "painter"}), log);
    EXPECT_EQ(static_cast<IView*>(view), painter->lastView);
    EXPECT_TRUE(Near(image, 12, 12, *wxRED));              // z0 over z-1
    EXPECT_TRUE(Near(image, 25, 25, *wxGREEN));            // the document over z0
    EXPECT_TRUE(Near(image, 35, 35, *wxBLUE));             // z5 over the document
    EXPECT_TRUE(Near(image, 47, 47, wxColour(255, 0, 255))); // z2 after z5
    EXPECT_TRUE(Near(image, 7, 7, *wxCYAN));
}

TEST(CanvasViewPaint, WithoutADocumentNoLayerIsPainted) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    std::vector<std::string> log;
    view->AddGraphicLayer(1, DocumentOf(SRect(20, 20, 20, 20), *wxRED, &log, "layer"));
    view->SetPainter(zuvo::newObj<CLogPainter>(&log, "painter"));
    view->SetStatusText("status");
    wxImage image = PaintedImage(view);
    EXPECT_TRUE(log.empty());
    // The frame and the gradient are there all the same.
    EXPECT_TRUE(Near(image, 0, 50, wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION)));
    EXPECT_TRUE(Near(image, 100, 1, wxColour(218, 235, 253), 6));
    EXPECT_TRUE(Near(image, 100, 98, wxColour(173, 206, 237), 6));
}

TEST(CanvasViewPaint, NoBorderNoFrame) {
    CViewFrame<> holder(wxSize(200, 100), wxBORDER_NONE);
    wxImage image = PaintedImage(holder.view);
    // The edge column is the gradient, as inside.
    wxColour inner(image.GetRed(5, 50), image.GetGreen(5, 50), image.GetBlue(5, 50));
    EXPECT_TRUE(Near(image, 0, 50, inner, 0));
    EXPECT_TRUE(Near(image, 100, 0, wxColour(218, 235, 253), 6));
}

TEST(CanvasViewPaint, BlinkingLayersShowEveryOtherHalfSecond) {
    CViewFrame<> holder(wxSize(200, 100));
    CView* view = holder.view;
    PixelMapping(view);
    std::vector<std::string> log;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 200, 100)));
    view->AddGraphicLayer(1, DocumentOf(SRect(60, 60, 10, 10), wxColour(255, 0, 255), &log, "blink"), nullptr, true);
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    controls->Add(zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), -1, &log, "control"));
    view->AddControlLayer(2, controls);
    view->AddPainterLayer(3, zuvo::newObj<CLogPainter>(&log, "painter"));

    EXPECT_TRUE(Near(PaintedImage(view), 65, 65, wxColour(255, 0, 255)));
    view->SetBlink(true);
    ASSERT_TRUE(Until([&] { return !view->GetBlinkPhase(); }, 60000));
    auto const hidden = std::chrono::steady_clock::now();
    // A reference timer on the same event loop: a load delays both alike, and
    // the blink's next tick is due long before it.
    bool referenceFired = false;
    wxTimer reference;
    reference.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { referenceFired = true; });
    reference.StartOnce(1900);
    log.clear();
    wxImage image = PaintedImage(view);
    EXPECT_FALSE(Near(image, 65, 65, wxColour(255, 0, 255)));
    EXPECT_EQ((std::vector<std::string>{"control", "painter"}), log);
    ASSERT_TRUE(Until([&] { return view->GetBlinkPhase() || referenceFired; }, 60000));
    // Shown again before the reference's 1.9 s, and not before its half
    // second (a load can only delay it).
    EXPECT_TRUE(view->GetBlinkPhase()) << "still hidden when the 1.9 s reference timer fired";
    reference.Stop();
    long const ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hidden).count();
    EXPECT_GE(ms, 300);
    EXPECT_TRUE(Near(PaintedImage(view), 65, 65, wxColour(255, 0, 255)));

    // Switched off while hidden: shown again, and it stays so.
    ASSERT_TRUE(Until([&] { return !view->GetBlinkPhase(); }, 60000));
    view->SetBlink(false);
    EXPECT_TRUE(view->GetBlinkPhase());
    EXPECT_TRUE(Near(PaintedImage(view), 65, 65, wxColour(255, 0, 255)));
    Until([] { return false; }, 700);
    EXPECT_TRUE(view->GetBlinkPhase());
}

// Counts the scroll data updates.
class CScrollCountingView : public CView {
public:
    CScrollCountingView(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CView(parent, id, pos, size, style) {}
    void UpdateScrollData() override {
        ++updates;
        CView::UpdateScrollData();
    }
    int updates = 0;
};

TEST(CanvasViewPaint, LayersGrowTheContentRectangle) {
    CViewFrame<CScrollCountingView> holder(wxSize(200, 100));
    CScrollCountingView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 100, 50)));
    view->SetScrollBars(ScrollBarsBoth);
    PaintedImage(view);
    EXPECT_EQ(SRect(0, 0, 100, 50), view->GetContentRect());
    view->AddGraphicLayer(1, DocumentOf(SRect(150, 10, 20, 60), *wxRED, nullptr, "outside"));
    view->updates = 0;
    PaintedImage(view);
    EXPECT_EQ(SRect(0, 0, 170, 70), view->GetContentRect());
    EXPECT_EQ(1, view->updates);
    // Nothing changed: the scroll data is left alone.
    PaintedImage(view);
    EXPECT_EQ(1, view->updates);
}

// ------------------------------------------------------------------ background

TEST(CanvasViewPaint, CheckerboardSquaresStartWithTheEndColour) {
    CViewFrame<> holder(wxSize(100, 60));
    CView* view = holder.view;
    view->SetBackgroundGradient(SGradient(*wxRED, *wxBLUE, GradientTypeCheckerboard));
    auto paint = [view] {
        wxBitmap bitmap(20, 10, 24);
        {
            wxMemoryDC dc(bitmap);
            SViewContext context(&dc, view);
            view->PaintBackground(context, 20, 10);
        }
        return bitmap.ConvertToImage();
    };
    wxImage image = paint();
    struct SCase {
        int x, y;
        wxColour colour;
    };
    for (SCase const& c : {SCase{0, 0, *wxBLUE}, SCase{7, 7, *wxBLUE}, SCase{8, 0, *wxRED}, SCase{16, 0, *wxBLUE},
                           SCase{19, 7, *wxBLUE}, SCase{0, 8, *wxRED}, SCase{8, 8, *wxBLUE}, SCase{16, 9, *wxRED}})
        EXPECT_TRUE(Near(image, c.x, c.y, c.colour, 0))
            << c.x << "," << c.y << ": " << int(image.GetRed(c.x, c.y)) << " " << int(image.GetGreen(c.x, c.y)) << " "
            << int(image.GetBlue(c.x, c.y));

    // New colours at the same size are painted, not the cached squares.
    view->SetBackgroundGradient(SGradient(*wxGREEN, *wxBLACK, GradientTypeCheckerboard));
    image = paint();
    EXPECT_TRUE(Near(image, 0, 0, *wxBLACK, 0));
    EXPECT_TRUE(Near(image, 8, 0, *wxGREEN, 0));
}

// ------------------------------------------------------------------ rulers

// Whether the pixel is (nearly) black.
bool Dark(wxImage const& image, int x, int y) {
    return image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

// Whether a column range holds a dark pixel in the rows.
bool DarkIn(wxImage const& image, int x0, int x1, int y0, int y1) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (Dark(image, x, y)) return true;
    return false;
}

TEST(CanvasViewRulers, TicksEveryFiveUnitsLabelsEveryFifty) {
    CScopedLocale locale("en_GB.UTF-8");
    CViewFrame<> holder(wxSize(700, 200));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 297, 10)));
    // 594 / 297 = 2 pixels per unit; unit 0 lands on x 31.
    view->SetViewRect(SRect(30, 40, 596, 100));
    view->SetShowRulers(true);
    view->UpdateMatrix();
    ASSERT_NEAR(2.0, view->GetMatrix().GetScaleX(), 1e-9);
    wxImage image = PaintedImage(view);
    int const bottom = 21; // the ruler's edge line
    for (int pos = 0; pos < 297; pos += 5) {
        int x = 31 + 2 * pos;
        EXPECT_TRUE(Dark(image, x, bottom - 1)) << pos;
        EXPECT_EQ(pos % 10 == 0, Dark(image, x, bottom - 4)) << pos;
        // Between two ticks the ruler is plain.
        EXPECT_FALSE(Dark(image, x + 5, bottom - 2)) << pos;
        // Labels sit above the ticks, only every 50 units.
        bool label = pos % 50 == 0;
        EXPECT_EQ(label, DarkIn(image, x - 2, x + 2, 2, bottom - 8)) << pos;
    }
    std::vector<wxString> labels;
    for (int pos = 0; pos < 297; pos += 50) labels.push_back(view->GetRulerLabel(pos));
    EXPECT_EQ((std::vector<wxString>{"0", "5", "10", "15", "20", "25"}), labels);
    // The left ruler: the edge ticks of the content box's top and bottom.
    SPoint top = view->GetMatrix() * SPoint(0, 0);
    EXPECT_TRUE(Dark(image, 20, int(top.y)));

    view->SetUnits(GraphicUnitsPixels);
    EXPECT_EQ(wxString("250"), view->GetRulerLabel(250));
    view->SetUnits(static_cast<GraphicUnits>(2));
    EXPECT_EQ(wxString(), view->GetRulerLabel(250));
}

TEST(CanvasViewRulers, TicksStartAtTheTenBelowTheContentBox) {
    CScopedLocale locale("en_GB.UTF-8");
    CViewFrame<> holder(wxSize(700, 200));
    CView* view = holder.view;
    view->SetGraphicDocument(DocumentWithContent(SRect(23, 0, 100, 10)));
    view->SetViewRect(SRect(30, 40, 596, 100));
    // The same mapping as above: unit u at x 31 + 2u.
    view->SetLookAtRect(SRect(0, 0, 297, 10));
    view->SetShowRulers(true);
    wxImage image = PaintedImage(view);
    int const bottom = 21;
    auto at = [](double pos) { return int(31 + 2 * pos); };
    EXPECT_TRUE(Dark(image, at(20), bottom - 4));  // first regular tick, long
    EXPECT_TRUE(Dark(image, at(25), bottom - 1));  // then a short one
    EXPECT_FALSE(Dark(image, at(25), bottom - 4));
    EXPECT_TRUE(Dark(image, at(23), bottom - 4));  // the edges
    EXPECT_TRUE(Dark(image, at(123), bottom - 4));
    EXPECT_FALSE(Dark(image, at(10), bottom - 1)); // none before the ten below the box
    EXPECT_FALSE(Dark(image, at(130), bottom - 1));
}

// The dark pixels of the column going up from the ruler's edge line: the
// length of the tick there.
int TickLength(wxImage const& image, int x, int edge) {
    int length = 0;
    while (edge - 1 - length >= 0 && Dark(image, x, edge - 1 - length)) ++length;
    return length;
}

// Where the locale measures in inches: a tick every quarter inch, longer at
// halves and longest at whole inches; labels at whole inches, at halves too
// where there is room, every second inch where whole inches have none.
TEST(CanvasViewRulers, InchesAtWholeInchesAndHalvesWhereThereIsRoom) {
    CScopedLocale locale("en_US.UTF-8");
    struct {
        double width;   // of the content box, millimetres
        double halves;  // labelled every that many inches
    } const cases[] = {{149, 0.5}, {297, 1}, {1192, 2}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.width);
        CViewFrame<> holder(wxSize(700, 200));
        CView* view = holder.view;
        view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, c.width, 10)));
        view->SetViewRect(SRect(30, 40, 596, 100));
        view->SetShowRulers(true);
        view->UpdateMatrix();
        wxImage image = PaintedImage(view);
        int const edge = 20;
        double const quarter = 25.4 / 4;
        double const scale = view->GetMatrix().GetScaleX();
        int lengths[3] = {0, 0, 0};
        for (int tick = 0; tick * quarter < c.width; ++tick) {
            int const x = int((view->GetMatrix() * SPoint(tick * quarter, 0)).x);
            int const kind = tick % 4 == 0 ? 2 : tick % 2 == 0 ? 1 : 0;
            int const length = TickLength(image, x, edge);
            EXPECT_GT(length, 1) << tick;
            if (lengths[kind] == 0) lengths[kind] = length;
            EXPECT_EQ(lengths[kind], length) << tick;
            // Labels only where they are due; between them, where a
            // neighbour's text cannot reach, none.
            if (tick % 2 != 0) continue;
            double const inches = tick / 4.0;
            double const apart = std::fmod(inches, c.halves);
            bool const label = apart < 1e-9;
            double const nearest = std::min(apart, c.halves - apart) * 25.4 * scale;
            if (label || nearest >= 14) {
                EXPECT_EQ(label, DarkIn(image, x - 4, x + 4, 2, edge - 8)) << inches;
            }
        }
        // Quarters short, halves longer, whole inches longest.
        EXPECT_LT(lengths[0], lengths[1]);
        EXPECT_LT(lengths[1], lengths[2]);
    }
    CViewFrame<> holder(wxSize(300, 100));
    std::vector<wxString> labels;
    for (double inches : {0.0, 0.5, 1.0, 1.5, 2.0, 10.0, 10.5})
        labels.push_back(holder.view->GetRulerLabel(inches * 25.4));
    EXPECT_EQ((std::vector<wxString>{"0", "0.5", "1", "1.5", "2", "10", "10.5"}), labels);
}

TEST(CanvasViewRulers, WithoutADocumentNoTicks) {
    CViewFrame<> holder(wxSize(300, 100));
    CView* view = holder.view;
    view->SetShowRulers(true);
    wxImage image = PaintedImage(view);
    EXPECT_TRUE(Dark(image, 100, 21));
    EXPECT_FALSE(DarkIn(image, 30, 200, 15, 20));
    EXPECT_TRUE(Near(image, 100, 10, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 0));
}

// ------------------------------------------------------------------ hint band

TEST(CanvasViewHint, TranslucentRedBandWithWhiteText) {
    CViewFrame<> holder(wxSize(300, 100));
    CView* view = holder.view;
    view->SetBackgroundGradient(SGradient(*wxBLACK, *wxBLACK, GradientTypeCheckerboard));
    view->SetShowHint(true);
    view->SetHint("MMMM");
    wxImage image = PaintedImage(view);
    // The paint rectangle is (1, 1, 298, 98): the band covers rows 78 to 99.
    EXPECT_TRUE(Near(image, 250, 78, wxColour(150, 0, 0), 3));
    EXPECT_TRUE(Near(image, 250, 98, wxColour(150, 0, 0), 3));
    EXPECT_TRUE(Near(image, 250, 77, *wxBLACK, 0));
    int w = 0, h = 0;
    view->GetTextExtent("MMMM", &w, &h);
    bool white = false;
    for (int x = 3; x < 3 + w && !white; ++x)
        for (int y = 79; y < 98 && !white; ++y) white = image.GetGreen(x, y) > 100;
    EXPECT_TRUE(white);
    for (int y = 79; y < 98; ++y) {
        EXPECT_LT(image.GetGreen(1, y), 20) << y;
        EXPECT_LT(image.GetGreen(2, y), 20) << y;
    }
    // Without text nothing is shown.
    view->SetHint("");
    EXPECT_TRUE(Near(PaintedImage(view), 250, 80, *wxBLACK, 0));
}

// ------------------------------------------------------------------ effect text

class EffectText : public ::testing::Test {
protected:
    EffectText() : bitmap(300, 40, 24), dc(bitmap) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxFont font = *wxNORMAL_FONT;
        font.SetWeight(wxFONTWEIGHT_NORMAL);
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
    }
    int Width(wxString const& text, wxFontWeight weight) {
        wxFont font = dc.GetFont();
        wxFont saved = font;
        font.SetWeight(weight);
        dc.SetFont(font);
        int w = dc.GetTextExtent(text).x;
        dc.SetFont(saved);
        return w;
    }
    wxImage Image() {
        dc.SelectObject(wxNullBitmap);
        wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    }

    wxBitmap bitmap;
    CBitmapDC dc;
};

TEST_F(EffectText, FontCommandsSwitchTheWeight) {
    EXPECT_EQ(Width("plain", wxFONTWEIGHT_NORMAL), dc.DrawFormattedText("plain", 0, 0));
    EXPECT_EQ(0, dc.DrawFormattedText("font[BOLD]", 0, 0));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, dc.GetFont().GetWeight());
    EXPECT_EQ(0, dc.DrawFormattedText("font[normal]", 0, 0));
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, dc.GetFont().GetWeight());
    dc.DrawFormattedText("font[Light]", 0, 0);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, dc.GetFont().GetWeight());
    dc.DrawFormattedText("font[ITALIC]", 0, 0);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, dc.GetFont().GetWeight());
    dc.DrawFormattedText("font[NORMAL]", 0, 0);

    int expected = Width("Move ", wxFONTWEIGHT_BOLD) + Width("by 10", wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(expected, dc.DrawFormattedText("font[BOLD]Move font[NORMAL]by 10", 0, 0));
    expected = Width("a ", wxFONTWEIGHT_NORMAL) + Width("b", wxFONTWEIGHT_BOLD);
    EXPECT_EQ(expected, dc.DrawFormattedText("a font[BOLD]b", 0, 0));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, dc.GetFont().GetWeight());
}

TEST_F(EffectText, AnOpenCommandIsDrawnAsItStands) {
    EXPECT_EQ(Width("font[BOLD", wxFONTWEIGHT_NORMAL), dc.DrawFormattedText("font[BOLD", 4, 4));
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, dc.GetFont().GetWeight());
    wxImage image = Image();
    EXPECT_TRUE(DarkIn(image, 4, 4 + Width("font[BOLD", wxFONTWEIGHT_NORMAL) - 1, 4, 30));
}

TEST_F(EffectText, ImagesAreCentredOnTheLine) {
    CSkinFolder skin;
    ASSERT_TRUE(skin.ok());
    skin.AddPng("square.png", 6, 6, 0, 0, 255);
    dc.DrawEffectText("ab img[square.png]cd img[]img[missing.png]", 10, 5);
    wxImage image = Image();
    int const x = 10 + Width("ab ", wxFONTWEIGHT_NORMAL);
    int const half = dc.GetTextExtent("ab img[square.png]cd img[]img[missing.png]").y / 2;
    int const y = 5 + half - 3;
    EXPECT_TRUE(Near(image, x, y, *wxBLUE, 0));
    EXPECT_TRUE(Near(image, x + 5, y + 5, *wxBLUE, 0));
    EXPECT_FALSE(Near(image, x - 1, y, *wxBLUE, 30));
    EXPECT_FALSE(Near(image, x + 6, y, *wxBLUE, 30));
    // "cd" follows the image; the tokens leave no text behind.
    EXPECT_TRUE(DarkIn(image, x + 6, x + 6 + Width("cd", wxFONTWEIGHT_NORMAL), 5, 35));
    EXPECT_FALSE(DarkIn(image, x + 8 + Width("cd ", wxFONTWEIGHT_NORMAL), 299, 0, 39));
}

// ------------------------------------------------------------------ passes

// Whether the bottom left of the view shows the note that it is not drawn
// in full (its pale yellow ground).
bool ShowsNote(wxImage const& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (Near(image, x, y, wxColour(255, 255, 225), 0)) return true;
    return false;
}

// Nearly clear pictures turned and each of a size of its own, each about
// the size of a view of 240 x 180: together far more than a paint composes.
// A picture that takes a millisecond of processor time more to paint, so
// that a stack of them goes on over several paints on any machine.
class CSlowImage : public CGraphicImage {
public:
    CSlowImage(SRect const& rect, wxBitmap const& picture) : CGraphicImage(rect, picture) {}
    void PaintTo(SViewContext const& context) override {
        double const end = Seconds() + 0.001;
        while (Seconds() < end) {
        }
        CGraphicImage::PaintTo(context);
    }

private:
    static double Seconds() {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
};

template <class Image = CGraphicImage>
zuvo::P<CGraphicDocument> FaintStack(wxBitmap const& picture, int count) {
    zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 200, 100));
    for (int n = 0; n < count; ++n) {
        zuvo::P<Image> image =
            zuvo::newObj<Image>(SRect(-20 + n % 13, -20 + n % 7, 240 + n % 31, 180 + n % 17), picture);
        image->SetRotation(7 + 0.37 * n);
        document->Add(image.get());
    }
    return document;
}

wxBitmap FaintPicture(unsigned char red, unsigned char green, unsigned char blue) {
    wxImage faint(40, 30, false);
    faint.SetRGB(wxRect(0, 0, 40, 30), red, green, blue);
    faint.SetAlpha();
    std::memset(faint.GetAlpha(), 8, size_t(40) * 30);
    return wxBitmap(faint);
}

// The pixels of last (a paint of the view, its frame left out) that differ
// from the documents painted at once, in turn, onto what the view paints
// beneath them once they are gone from it.
int DifferingFromPaintedAtOnce(CView* view, wxImage const& last, std::initializer_list<CGraphicDocument*> documents) {
    view->SetGraphicDocument(DocumentWithContent(SRect(0, 0, 200, 100)));
    view->ClearLayers();
    wxBitmap whole(PaintedImage(view));
    {
        wxMemoryDC dc(whole);
        SViewContext context(&dc, view);
        context.units = GraphicUnitsPixels;
        context.matrix = view->GetMatrix();
        for (CGraphicDocument* document : documents) document->PaintTo(context);
    }
    wxImage const atOnce = whole.ConvertToImage();
    int differing = 0;
    for (int y = 1; y + 1 < last.GetHeight(); ++y)
        for (int x = 1; x + 1 < last.GetWidth(); ++x)
            if (!Near(last, x, y, wxColour(atOnce.GetRed(x, y), atOnce.GetGreen(x, y), atOnce.GetBlue(x, y)), 0))
                ++differing;
    return differing;
}

// A page of more nearly clear pictures, turned and each of a size of its
// own, than one paint of the view may compose: the first paint draws part
// of them and says so; while the program is idle the view paints on, each
// paint from where the last stopped, until it is drawn in full, as painting
// every picture at once draws it.
TEST(CanvasViewPasses, AViewBeyondWhatAPaintComposesDrawsTheRestWhileIdleAndSaysSoMeanwhile) {
    CPointerLock lock;
    CViewFrame<> holder(wxSize(240, 180), 0, wxPoint(60, 60));
    CView* view = holder.view;
    PixelMapping(view);
    zuvo::P<CGraphicDocument> document = FaintStack(FaintPicture(200, 30, 30), 1500);
    view->SetGraphicDocument(document);
    wxImage const first = PaintedImage(view);
    EXPECT_TRUE(view->IsDrawnInPart());
    EXPECT_TRUE(ShowsNote(first));
    // The program idle: the view paints on by itself.
    view->Refresh(false);
    EXPECT_TRUE(Until([&] { return !view->IsDrawnInPart(); }, 120000));
    wxImage const last = PaintedImage(view);
    EXPECT_FALSE(view->IsDrawnInPart());
    EXPECT_FALSE(ShowsNote(last));
    // As the document painted at once onto what the view paints beneath it.
    EXPECT_EQ(0, DifferingFromPaintedAtOnce(view, last, {document.get()}));
}

// A layer above the page that itself goes beyond what a paint composes:
// while the page below is drawn in part what the layer would compose there
// changes from paint to paint, so it waits for the page, and the view, with
// its window answering, paints on by itself until both are drawn in full,
// as painting them at once draws them.
TEST(CanvasViewPasses, ALayerBeyondWhatAPaintComposesAboveAPageDrawnInPartIsDrawnInFullWhileIdle) {
    CPointerLock lock;
    CViewFrame<> holder(wxSize(240, 180), 0, wxPoint(60, 60));
    CView* view = holder.view;
    PixelMapping(view);
    // At least a second of processor time: four paints and more.
    zuvo::P<CGraphicDocument> page = FaintStack<CSlowImage>(FaintPicture(200, 30, 30), 1000);
    zuvo::P<CGraphicDocument> above = FaintStack(FaintPicture(30, 30, 200), 900);
    view->SetGraphicDocument(page);
    view->AddGraphicLayer(1, above.get());
    view->Refresh(false);
    int answered = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++answered; });
    timer.Start(10);
    EXPECT_TRUE(Until([&] { return view->IsDrawnInPart(); }, 60000));
    EXPECT_TRUE(Until([&] { return !view->IsDrawnInPart(); }, 240000));
    timer.Stop();
    // The window answered between the paints.
    EXPECT_GT(answered, 0);
    wxImage const last = PaintedImage(view);
    EXPECT_FALSE(view->IsDrawnInPart());
    EXPECT_FALSE(ShowsNote(last));
    EXPECT_EQ(0, DifferingFromPaintedAtOnce(view, last, {page.get(), above.get()}));
}

// A view that counts its paints and keeps what the last one showed.
class CPaintCountingView : public CView {
public:
    CPaintCountingView(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CView(parent, id, pos, size, style) {}
    void OnPaint(wxPaintEvent&) override {
        ++paints;
        wxPaintDC dc(this);
        shown = PaintedImage(this);
        dc.DrawBitmap(wxBitmap(shown), 0, 0, false);
    }
    int paints = 0;
    wxImage shown;
};

// A PNG whose header is whole and whose pixels are cut short.
PictureRef DamagedPicture() {
    wxImage image(40, 30);
    image.SetRGB(wxRect(0, 0, 40, 30), 30, 200, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    bytes.resize(std::min<size_t>(bytes.size(), 60));
    return CPicture::OfBytes(std::make_shared<std::vector<char>>(std::move(bytes)));
}

// An element in the middle of a page that goes on over several paints,
// more than a paint's worth of pictures beneath it and above it: the view is
// drawn in full while idle, as painting it at once draws it, and then paints
// no more. A shape and an image that draws no picture have looks of their
// own; an element whose look is not known is taken as it was once the paints
// going on keep losing what they composed past it.
TEST(CanvasViewPasses, AnElementAmidAPageDrawnInPassesIsDrawnInFullAndTheViewGoesIdle) {
    enum Middle { Rectangle, Damaged, Unknown };
    for (Middle middle : {Rectangle, Damaged, Unknown}) {
        SCOPED_TRACE(static_cast<int>(middle));
        CPointerLock lock;
        CViewFrame<CPaintCountingView> holder(wxSize(240, 180), 0, wxPoint(60, 60));
        CPaintCountingView* view = holder.view;
        PixelMapping(view);
        wxBitmap const faint = FaintPicture(200, 30, 30);
        zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 200, 100));
        zuvo::P<CGraphicImage> damaged;
        for (int n = 0; n < 1000; ++n) {
            if (n == 500) {
                SRect const box(60, 40, 80, 50);
                if (middle == Rectangle) {
                    document->Add(zuvo::newObj<CGraphicShape>(box, wxPen(*wxBLUE, 3), wxBrush(wxColour(0, 120, 0)))
                                      .get());
                } else if (middle == Damaged) {
                    damaged = zuvo::newObj<CGraphicImage>(box, wxBitmap(faint));
                    damaged->SetPicture(DamagedPicture());
                    document->Add(damaged.get());
                } else {
                    document->Add(zuvo::newObj<CStandIn>(box, wxColour(0, 0, 160)).get());
                }
            }
            zuvo::P<CSlowImage> image =
                zuvo::newObj<CSlowImage>(SRect(-20 + n % 13, -20 + n % 7, 240 + n % 31, 180 + n % 17), faint);
            image->SetRotation(7 + 0.37 * n);
            document->Add(image.get());
        }
        view->SetGraphicDocument(document);
        view->Refresh(false);
        EXPECT_TRUE(Until([&] { return view->paints > 0 && view->IsDrawnInPart(); }, 60000));
        EXPECT_TRUE(Until([&] { return !view->IsDrawnInPart(); }, 600000));
        if (damaged) {
            EXPECT_TRUE(damaged->IsEmpty() || damaged->GetPicture()->IsDamaged());
        }
        // Drawn in full, the view paints no more while the program is idle.
        int const paints = view->paints;
        for (int turn = 0; turn < 100; ++turn) wxTheApp->Yield(true);
        EXPECT_EQ(paints, view->paints);
        EXPECT_FALSE(view->IsDrawnInPart());
        wxImage const last = view->shown;
        EXPECT_FALSE(ShowsNote(last));
        // Of known looks, painted anew from what was kept, in full at once.
        if (middle != Unknown) {
            wxImage const again = PaintedImage(view);
            EXPECT_FALSE(view->IsDrawnInPart());
            EXPECT_EQ(0, std::memcmp(again.GetData(), last.GetData(), size_t(240) * 180 * 3));
        }
        EXPECT_EQ(0, DifferingFromPaintedAtOnce(view, last, {document.get()}));
    }
}

// The PNG file of a picture of 2600 x 2000, costlier to decode than a good
// part of a paint; empty where it could not be written.
std::shared_ptr<std::vector<char>> CostlyPngOf(wxImage const& image) {
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return std::make_shared<std::vector<char>>();
    auto bytes = std::make_shared<std::vector<char>>(out.GetSize());
    out.CopyTo(bytes->data(), bytes->size());
    return bytes;
}

wxImage CostlyImageOf(unsigned char r, unsigned char g, unsigned char b) {
    wxImage large(2600, 2000);
    large.SetRGB(wxRect(0, 0, 2600, 2000), r, g, b);
    return large;
}

// A picture from its bytes whose decoding costs a good part of a paint: the
// view's paint leaves it to the worker and says it is not drawn in full, and
// once it is decoded paints it, as painting it at once draws it, and goes
// idle.
TEST(CanvasViewPasses, APictureCostlyToDecodeIsDecodedAsideAndThenDrawn) {
    CPointerLock lock;
    CViewFrame<CPaintCountingView> holder(wxSize(240, 180), 0, wxPoint(60, 60));
    CPaintCountingView* view = holder.view;
    PixelMapping(view);
    wxImage large = CostlyImageOf(30, 60, 200);
    large.SetRGB(wxRect(0, 1000, 2600, 1000), 220, 40, 40);
    auto const bytes = CostlyPngOf(large);
    ASSERT_FALSE(bytes->empty());
    zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 200, 100));
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>(SRect(10, 10, 130, 100), wxBitmap(1, 1));
    image->SetPicture(CPicture::OfBytes(bytes));
    document->Add(image.get());
    view->SetGraphicDocument(document);
    int const ended = CPicture::GetAsideEnded();
    wxImage const first = PaintedImage(view);
    EXPECT_TRUE(view->IsDrawnInPart());
    EXPECT_TRUE(ShowsNote(first));
    EXPECT_TRUE(image->GetPicture()->IsDecodingAside() || CPicture::GetAsideEnded() > ended);
    view->Refresh(false);
    EXPECT_TRUE(Until([&] { return !view->IsDrawnInPart(); }, 120000));
    EXPECT_EQ(1, image->GetPicture()->GetDecodeCount());
    int const paints = view->paints;
    for (int turn = 0; turn < 100; ++turn) wxTheApp->Yield(true);
    EXPECT_EQ(paints, view->paints);
    wxImage const last = view->shown;
    EXPECT_FALSE(ShowsNote(last));
    EXPECT_TRUE(Near(last, 60, 30, wxColour(30, 60, 200)));
    EXPECT_TRUE(Near(last, 60, 100, wxColour(220, 40, 40)));
    EXPECT_EQ(0, DifferingFromPaintedAtOnce(view, last, {document.get()}));
}

// The same of a picture in a text: the view draws the text without it and
// says it is not drawn in full, and once the picture is decoded draws the
// text with it, as painting it at once draws it, and goes idle.
TEST(CanvasViewPasses, ATextsPictureCostlyToDecodeIsDecodedAsideAndThenDrawn) {
    CPointerLock lock;
    CViewFrame<CPaintCountingView> holder(wxSize(240, 180), 0, wxPoint(60, 60));
    CPaintCountingView* view = holder.view;
    PixelMapping(view);
    auto const bytes = CostlyPngOf(CostlyImageOf(40, 180, 90));
    ASSERT_FALSE(bytes->empty());
    std::string const xml =
        "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><image imagetype=\"15\"><data>" +
        picturetest::Hex(std::string(bytes->begin(), bytes->end())) +
        "</data></image></paragraph></paragraphlayout></richtext>";
    wxRichTextBuffer buffer;
    ASSERT_TRUE(LoadRichTextXML(buffer, xml.data(), xml.size()));
    zuvo::P<CGraphicDocument> document = DocumentWithContent(SRect(0, 0, 200, 100));
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetCenter(SPoint(75, 60));
    text->SetSize(SSize(130, 100));
    text->SetRichTextBuffer(buffer);
    document->Add(text.get());
    view->SetGraphicDocument(document);
    wxImage const first = PaintedImage(view);
    wxRichTextParagraph* paragraph = text->GetRichTextBuffer()->GetParagraphAtLine(0);
    ASSERT_NE(nullptr, paragraph);
    auto* shown = dynamic_cast<CRichTextPicture*>(paragraph->GetChild(0));
    ASSERT_NE(nullptr, shown);
    PictureRef const picture = shown->GetPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(0, picture->GetDecodeCount());
    EXPECT_TRUE(view->IsDrawnInPart());
    EXPECT_TRUE(ShowsNote(first));
    EXPECT_FALSE(Near(first, 60, 50, wxColour(40, 180, 90)));
    view->Refresh(false);
    EXPECT_TRUE(Until([&] { return !view->IsDrawnInPart(); }, 120000));
    EXPECT_EQ(1, picture->GetDecodeCount());
    int const paints = view->paints;
    for (int turn = 0; turn < 100; ++turn) wxTheApp->Yield(true);
    EXPECT_EQ(paints, view->paints);
    wxImage const last = view->shown;
    EXPECT_FALSE(ShowsNote(last));
    EXPECT_TRUE(Near(last, 60, 50, wxColour(40, 180, 90)));
    EXPECT_EQ(0, DifferingFromPaintedAtOnce(view, last, {document.get()}));
}

// A decoding aside that ends while a paint still paints: the view's rules
// count the decodings ended as the paint began, so that it paints again and
// takes what was decoded, instead of waiting for one more.
TEST(CanvasViewPasses, ADecodingAsideEndingDuringAPaintIsTakenByTheNext) {
    auto const bytes = CostlyPngOf(CostlyImageOf(200, 60, 30));
    ASSERT_FALSE(bytes->empty());
    PictureRef const picture = CPicture::OfBytes(bytes);
    CPaintPasses rules;
    SPaintPass pass;
    rules.Begin(pass, false);
    ASSERT_TRUE(picture->DecodeAside(0));
    ++pass.waiting;
    EXPECT_TRUE(Until([&] { return !picture->IsDecodingAside(); }, 120000));
    rules.End(pass);
    EXPECT_TRUE(rules.IsDrawnInPart());
    EXPECT_TRUE(rules.IsDue());
    // The next paint takes it.
    EXPECT_FALSE(picture->DecodeAside(0));
    EXPECT_EQ(1, picture->GetDecodeCount());
    EXPECT_FALSE(picture->IsDecodingAside());
}

// Elements of one picture in two sizes, in a paint that may go on: while
// the worker decodes the level of one, the other's level is asked for once
// that ends, never decoded by the paint meanwhile (it held the paint for the
// whole picture's decoding).
TEST(CanvasViewPasses, AnotherLevelOfAPictureDecodedAsideWaitsForTheWorker) {
    auto const bytes = CostlyPngOf(CostlyImageOf(30, 60, 200));
    ASSERT_FALSE(bytes->empty());
    PictureRef const picture = CPicture::OfBytes(bytes);
    ASSERT_GT(picture->GetDecodeCost(1), 0);
    ASSERT_TRUE(picture->DecodeAside(1));
    EXPECT_TRUE(picture->DecodeAside(0));
    // Each call takes what ended and asks for the level again, until it is kept.
    EXPECT_TRUE(Until([&] { return !picture->DecodeAside(0); }, 120000));
    EXPECT_EQ(0, picture->GetDecodeCost(0));
    EXPECT_EQ(2, picture->GetDecodeCount());
}

// ------------------------------------------------------------------ the real window

TEST(CanvasViewScreen, TheWindowShowsWhatItPaints) {
    CPointerLock lock;
    CViewFrame<> holder(wxSize(200, 100), 0, wxPoint(60, 60));
    CView* view = holder.view;
    PixelMapping(view);
    view->SetGraphicDocument(DocumentOf(SRect(50, 30, 40, 30), *wxRED, nullptr, "own"));
    view->AddGraphicLayer(1, DocumentOf(SRect(80, 40, 40, 30), *wxBLUE, nullptr, "above"));
    holder.frame->Raise();
    view->Refresh(false);
    view->Update();
    auto shot = [&] {
        // The window manager may still move the frame by its border.
        wxPoint const origin = view->ClientToScreen(wxPoint(0, 0));
        wxBitmap bitmap(200, 100, 24);
        {
            wxMemoryDC memory(bitmap);
            wxScreenDC screen;
            memory.Blit(0, 0, 200, 100, &screen, origin.x, origin.y);
        }
        return bitmap.ConvertToImage();
    };
    wxImage image;
    ASSERT_TRUE(Until([&] {
        image = shot();
        return Near(image, 60, 40, *wxRED) && Near(image, 100, 50, *wxBLUE);
    }, 30000));
    EXPECT_TRUE(Near(image, 85, 45, *wxBLUE));
    EXPECT_TRUE(Near(image, 10, 1, wxColour(218, 235, 253), 6));
}

} // namespace
