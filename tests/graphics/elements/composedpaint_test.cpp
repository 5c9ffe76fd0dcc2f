// A container's items painted in passes where they would compose more than a
// view's paint may: each pass paints what the budget buys and keeps what it
// composed, the next goes on from there, and once every item is painted the
// picture is the one painting them all at once gives; what was kept holds
// until what shows changes, and then only below the change.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/ImageTools.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/pictures/Picture.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/PaintKeep.h"
#include "graphics/render/ViewContext.h"
#include "support/jpeg_files.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// A rectangle of one colour that counts its paints and says what it looks
// like.
class CCounted : public CGraphicElement {
public:
    CCounted(SRect const& rect, wxColour const& colour) : m_colour(colour) {
        SetCenter(rect.GetCenter());
        SetSize(rect.GetSize());
    }
    void PaintTo(SViewContext const& context) override {
        ++paints;
        SRect const r = context.matrix * SRect(GetCenter(), GetSize());
        context.dc->SetPen(*wxTRANSPARENT_PEN);
        context.dc->SetBrush(wxBrush(m_colour));
        context.dc->DrawRectangle(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                  static_cast<int>(r.height));
    }
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override {
        area.painted = context.matrix * SRect(GetCenter(), GetSize());
        area.look = {99, static_cast<double>(m_colour.GetRGB()), GetCenter().x, GetCenter().y, GetSize().width,
                     GetSize().height};
        return true;
    }
    void SetColour(wxColour const& colour) { m_colour = colour; }
    GraphicElementType GetType() const override { return GraphicTypeRectangle; }
    wxString GetTypeName() const override { return wxString(); }

    int paints = 0;

private:
    wxColour m_colour;
};

wxBitmap Faint(int width, int height, wxColour const& colour, unsigned char alpha) {
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    image.SetAlpha();
    std::memset(image.GetAlpha(), alpha, static_cast<size_t>(width) * height);
    return wxBitmap(image);
}

// A page that nothing hides: a counted rectangle at the bottom, then
// pictures turned by odd angles, each of a size of its own, nearly clear
// (alpha 8) or photos half clear, some mirrored, some grey, opaque ones
// turned among them, and a counted rectangle on top.
struct SPage {
    SPage() : page(zuvo::newObj<CGraphicDocument>()) {
        bottom = zuvo::newObj<CCounted>(SRect(5, 5, 60, 40), wxColour(20, 120, 40));
        page->Add(bottom.get());
        wxImage half = PhotoLike(120, 90);
        half.SetAlpha();
        std::memset(half.GetAlpha(), 128, size_t(120) * 90);
        wxBitmap const pictures[] = {Faint(40, 40, wxColour(200, 30, 30), 8), wxBitmap(half),
                                     Faint(30, 30, wxColour(30, 30, 220), 8), Quadrants(40, 40)};
        for (int n = 0; n < 120; ++n) {
            zuvo::P<CGraphicImage> image = NewImage(
                SRect(10 + (n * 7) % 30, 8 + (n * 11) % 20, 20 + (n * 3) % 25, 15 + (n * 5) % 20), pictures[n % 4]);
            image->SetRotation(7 + 0.37 * n * 7);
            if (n % 5 == 2) image->SetMirror(AxisTypeY, true);
            if (n % 6 == 3) image->SetColoured(false);
            page->Add(image.get());
            images.push_back(image);
        }
        top = zuvo::newObj<CCounted>(SRect(50, 30, 20, 15), wxColour(240, 200, 0));
        page->Add(top.get());
    }

    zuvo::P<CGraphicDocument> page;
    zuvo::P<CCounted> bottom;
    zuvo::P<CCounted> top;
    std::vector<zuvo::P<CGraphicImage>> images;
};

struct SPainted {
    wxImage image;
    int paints = 0;
    int started = 0;
    int resumed = 0;
    bool complete = false;
};

// The page painted as a view paints it, each paint on a fresh white canvas
// with a pass of that budget, until it is drawn in full (at most `most`
// paints); budget 0: at once, without a pass.
SPainted Paint(CGraphicDocument& page, double zoom, long long budget, int most = 1000, bool part = false,
               wxColour const& ground = *wxWHITE) {
    static int const painter = 0;
    SPainted painted;
    for (int n = 0; n < most; ++n) {
        CCanvas canvas(240, 180);
        canvas.dc().SetBackground(wxBrush(ground));
        canvas.dc().Clear();
        if (part) canvas.dc().SetClippingRegion(30, 20, 120, 100);
        SViewContext context = canvas.Context(Scale(zoom, zoom));
        context.owner = &painter;
        SPaintPass pass;
        pass.budget = budget;
        if (budget > 0) context.pass = &pass;
        page.PaintTo(context);
        canvas.dc().DestroyClippingRegion();
        ++painted.paints;
        painted.started += pass.started;
        painted.resumed += pass.resumed;
        painted.image = canvas.Image();
        painted.complete = pass.complete;
        if (pass.complete) break;
    }
    return painted;
}

// The pixels of the two pictures that differ at all.
int Differing(wxImage const& a, wxImage const& b) {
    int differing = 0;
    size_t const bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
    for (size_t i = 0; i < bytes; i += 3)
        if (std::memcmp(a.GetData() + i, b.GetData() + i, 3) != 0) ++differing;
    return differing;
}

TEST(ComposedPaint, APageBeyondTheBudgetIsPaintedInPassesThatEndAsPaintingItAllAtOnce) {
    SPage page;
    for (double zoom : {1.0, 3.0}) {
        for (bool part : {false, true}) {
            SCOPED_TRACE(std::to_string(zoom) + (part ? " in part" : ""));
            SPainted const atOnce = Paint(*page.page, zoom, 0, 1, part);
            // Within the budget: at once, nothing kept.
            SPainted const within = Paint(*page.page, zoom, 1LL << 40, 1, part);
            EXPECT_TRUE(within.complete);
            EXPECT_EQ(0, within.started);
            EXPECT_EQ(0, Differing(atOnce.image, within.image));
            // Beyond it: in passes, each going on from the last, and the
            // same picture in the end.
            CPaintKeep::Get().DropHolder(page.page.get());
            int const bottomPaints = page.bottom->paints;
            SPainted const inPasses = Paint(*page.page, zoom, 20000, 1000, part);
            EXPECT_TRUE(inPasses.complete);
            EXPECT_GT(inPasses.paints, 3);
            EXPECT_EQ(1, inPasses.started);
            EXPECT_EQ(inPasses.paints - 1, inPasses.resumed);
            EXPECT_EQ(bottomPaints + 1, page.bottom->paints);
            EXPECT_EQ(0, Differing(atOnce.image, inPasses.image));
            SaveOutput(inPasses.image, "in-passes-" + std::to_string(static_cast<int>(zoom)) + (part ? "-part" : ""));
            // Drawn in full and kept: painted again from what was kept.
            int const topPaints = page.top->paints;
            SPainted const again = Paint(*page.page, zoom, 20000, 1, part);
            EXPECT_TRUE(again.complete);
            EXPECT_EQ(1, again.resumed);
            EXPECT_EQ(topPaints, page.top->paints);
            EXPECT_EQ(0, Differing(atOnce.image, again.image));
        }
    }
}

TEST(ComposedPaint, WhatWasComposedHoldsUntilWhatShowsChangesAndThenBelowTheChange) {
    SPage page;
    SPainted const first = Paint(*page.page, 2, 20000);
    ASSERT_TRUE(first.complete);
    // The top item changes: the passes go on from below it.
    int bottomPaints = page.bottom->paints;
    page.top->SetColour(wxColour(0, 0, 0));
    SPainted const topChanged = Paint(*page.page, 2, 20000);
    EXPECT_TRUE(topChanged.complete);
    EXPECT_EQ(0, topChanged.started);
    EXPECT_EQ(bottomPaints, page.bottom->paints);
    EXPECT_EQ(0, Differing(Paint(*page.page, 2, 0, 1).image, topChanged.image));
    // A picture in the middle turns: from a pass's end below it.
    bottomPaints = page.bottom->paints;
    page.images[80]->SetRotation(200);
    SPainted const middleChanged = Paint(*page.page, 2, 20000);
    EXPECT_TRUE(middleChanged.complete);
    EXPECT_EQ(0, middleChanged.started);
    EXPECT_EQ(bottomPaints, page.bottom->paints);
    EXPECT_EQ(0, Differing(Paint(*page.page, 2, 0, 1).image, middleChanged.image));
    // The bottom item changes, or what lies beneath the page does, or the
    // zoom: anew.
    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE(change);
        if (change == 0) page.bottom->SetColour(wxColour(90, 0, 90));
        wxColour const ground = change == 1 ? wxColour(250, 250, 240) : *wxWHITE;
        double const zoom = change == 2 ? 2.5 : 2;
        bottomPaints = page.bottom->paints;
        SPainted const changed = Paint(*page.page, zoom, 20000, 1000, false, ground);
        EXPECT_TRUE(changed.complete);
        EXPECT_EQ(1, changed.started);
        EXPECT_EQ(bottomPaints + 1, page.bottom->paints);
        EXPECT_EQ(0, Differing(Paint(*page.page, zoom, 0, 1, false, ground).image, changed.image));
    }
    // An item goes: from below it.
    bottomPaints = page.bottom->paints;
    page.page->Remove(page.images[30].get());
    SPainted const removed = Paint(*page.page, 2.5, 20000);
    EXPECT_TRUE(removed.complete);
    EXPECT_EQ(0, removed.started);
    EXPECT_EQ(bottomPaints, page.bottom->paints);
    EXPECT_EQ(0, Differing(Paint(*page.page, 2.5, 0, 1).image, removed.image));
}

// Two painters paint one page in passes in turn while the texts' pictures
// fill what painting keeps: each keeps its own composition out of their
// reach and of the other's, begins once and goes on from there; what a
// painter kept goes with it.
TEST(ComposedPaint, EachPainterKeepsItsCompositionWhateverOthersKeep) {
    SPage page;
    static int const painters[2] = {0, 0};
    struct SKeptText : SKeptPaint {};
    std::vector<char> texts(64);
    SPainted painted[2];
    for (int turn = 0; turn < 2000 && !(painted[0].complete && painted[1].complete); ++turn) {
        int const who = turn % 2;
        if (painted[who].complete) continue;
        CCanvas canvas(240, 180);
        SViewContext context = canvas.Context(Scale(2, 2));
        context.owner = &painters[who];
        SPaintPass pass;
        pass.budget = 20000;
        context.pass = &pass;
        page.page->PaintTo(context);
        ++painted[who].paints;
        painted[who].started += pass.started;
        painted[who].complete = pass.complete;
        painted[who].image = canvas.Image();
        // The texts' pictures: together as much as painting keeps.
        for (char const& text : texts)
            CPaintKeep::Get().Put(CPaintKeep::Key(&text, nullptr, KeptTextPicture), std::make_shared<SKeptText>(),
                                  CPaintKeep::PixelLimit / static_cast<long long>(texts.size()));
        CPaintKeep::Key const composition(page.page.get(), &painters[who], KeptComposition);
        EXPECT_LE(CPaintKeep::Get().GetPoolPixels(composition), CPaintKeep::PixelLimit);
    }
    SPainted const atOnce = Paint(*page.page, 2, 0, 1);
    for (int who = 0; who < 2; ++who) {
        SCOPED_TRACE(who);
        EXPECT_TRUE(painted[who].complete);
        EXPECT_GT(painted[who].paints, 3);
        EXPECT_EQ(1, painted[who].started);
        EXPECT_EQ(0, Differing(atOnce.image, painted[who].image));
    }
    CPaintKeep::Key const first(page.page.get(), &painters[0], KeptComposition);
    CPaintKeep::Key const second(page.page.get(), &painters[1], KeptComposition);
    EXPECT_NE(nullptr, CPaintKeep::Get().Take(first));
    CPaintKeep::Get().DropPainter(&painters[0]);
    EXPECT_EQ(nullptr, CPaintKeep::Get().Take(first));
    EXPECT_NE(nullptr, CPaintKeep::Get().Take(second));
    for (char const& text : texts) CPaintKeep::Get().DropHolder(&text);
}

// Many distinct pictures from their bytes, none decoded yet, each shown
// small: what decoding them costs counts as work of the paint, so that the
// paints decode them in passes, each about a paint's worth, and end as
// painting them all at once.
TEST(ComposedPaint, DecodingPicturesIsWorkThatPaintsShare) {
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    std::vector<zuvo::P<CGraphicImage>> images;
    int const side = 362;
    for (int n = 0; n < 600; ++n) {
        wxImage picture(side, side);
        picture.SetRGB(wxRect(0, 0, side, side), static_cast<unsigned char>(n % 250), static_cast<unsigned char>(n / 3),
                       90);
        picture.SetRGB(wxRect(0, n % (side - 30), side, 30), 250, 250, 250);
        wxMemoryOutputStream out;
        ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_PNG));
        auto bytes = std::make_shared<std::vector<char>>(out.GetSize());
        out.CopyTo(bytes->data(), bytes->size());
        zuvo::P<CGraphicImage> image =
            NewImage(SRect(2 + (n % 30) * 8.0, 2 + (n / 30) * 8.0, 7, 7), wxBitmap(1, 1));
        image->SetPicture(CPicture::OfBytes(bytes));
        page->Add(image.get());
        images.push_back(image);
    }
    auto decoded = [&images] {
        int count = 0;
        for (auto const& image : images) count += image->GetPicture()->GetDecodeCount() > 0 ? 1 : 0;
        return count;
    };
    static int const painter = 0;
    long long const each = static_cast<long long>(side) * side;
    int paints = 0;
    bool complete = false;
    wxImage last;
    for (int before = 0; paints < 100 && !complete; before = decoded()) {
        CCanvas canvas(248, 168);
        SViewContext context = canvas.Context(Scale(1, 1));
        context.owner = &painter;
        SPaintPass pass;
        context.pass = &pass;
        page->PaintTo(context);
        ++paints;
        complete = pass.complete;
        last = canvas.Image();
        // About a paint's worth decoded: its budget, and the picture that
        // went past it.
        EXPECT_LE((decoded() - before) * each, SPaintPass::DefaultBudget + each);
        EXPECT_GT(decoded(), before);
    }
    EXPECT_TRUE(complete);
    EXPECT_GE(paints, 3);
    EXPECT_EQ(600, decoded());
    CCanvas canvas(248, 168);
    SViewContext context = canvas.Context(Scale(1, 1));
    context.owner = &painter;
    page->PaintTo(context);
    EXPECT_EQ(0, Differing(canvas.Image(), last));
}

// What getting a level of a picture from its bytes reads: libjpeg scales a
// baseline JPEG by up to 8 as it reads it, a progressive one it keeps whole
// (its blocks' coefficients), a PNG is read whole.
TEST(ComposedPaint, ADecodingCostsThePixelsItsDecoderReads) {
    wxImage plain(2048, 2048);
    plain.SetRGB(wxRect(0, 0, 2048, 2048), 40, 90, 200);
    auto bytesOf = [](std::string const& data) {
        return std::make_shared<std::vector<char>>(data.begin(), data.end());
    };
    auto saved = [&bytesOf](wxImage const& image, wxBitmapType type) {
        wxMemoryOutputStream out;
        image.SaveFile(out, type);
        std::string data(out.GetSize(), '\0');
        out.CopyTo(&data[0], data.size());
        return bytesOf(data);
    };
    long long const whole = 2048LL * 2048;
    struct {
        char const* name;
        std::shared_ptr<std::vector<char>> bytes;
        long long atLevel3;
    } const cases[] = {
        {"baseline JPEG", saved(plain, wxBITMAP_TYPE_JPEG), 256LL * 256},
        {"progressive JPEG", bytesOf(picturetest::JpegOfEmptyScans(2048, 2048, 1, true)), whole},
        {"PNG", saved(plain, wxBITMAP_TYPE_PNG), whole},
    };
    for (auto const& picture : cases) {
        SCOPED_TRACE(picture.name);
        PictureRef const made = CPicture::OfBytes(picture.bytes);
        ASSERT_TRUE(made && made->Decodes());
        EXPECT_EQ(whole, made->GetDecodeCost(0));
        EXPECT_EQ(picture.atLevel3, made->GetDecodeCost(3));
    }
}

} // namespace
