// A picture of a rich text is decoded to the level of it that covers the
// size it is laid out at, once for every copy of its text, and a coarser
// level is made of a finer one kept: wxWidgets decoded it whole again for
// every size and copy (a second a picture of 8192 x 8192).
#include <chrono>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/elements/GraphicText.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/ViewContext.h"
#include "graphics/richtext/RichTextPicture.h"
#include "graphics/richtext/RichTextXml.h"
#include "support/dense_pictures.h"

using namespace graphics;
using namespace graphicstest;

namespace {

class RichTextPictures : public ::testing::Test {
protected:
    void SetUp() override { picturetest::InstallHandlers(); }
};

// A text of a letter and a GIF of one colour (0x336699).
std::string TextWithGif(int side) {
    return "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>a</text><image imagetype=\"13\"><data>" +
           picturetest::Hex(picturetest::SolidGif(side, side)) +
           "</data></image></paragraph></paragraphlayout></richtext>";
}

CRichTextPicture* FirstPicture(wxRichTextBuffer& buffer) {
    wxRichTextParagraph* paragraph = buffer.GetParagraphAtLine(0);
    for (size_t i = 0; paragraph != nullptr && i < paragraph->GetChildCount(); ++i)
        if (auto* picture = dynamic_cast<CRichTextPicture*>(paragraph->GetChild(i))) return picture;
    return nullptr;
}

// How many times the pictures the texts show were decoded from their bytes,
// each picture counted once however many texts show it.
int Decoded(std::initializer_list<wxRichTextBuffer*> texts) {
    std::set<CPicture const*> pictures;
    int decoded = 0;
    for (wxRichTextBuffer* text : texts) {
        CRichTextPicture* shown = text != nullptr ? FirstPicture(*text) : nullptr;
        if (shown == nullptr) continue;
        PictureRef const& picture = shown->GetPicture();
        if (picture && pictures.insert(picture.get()).second) decoded += picture->GetDecodeCount();
    }
    return decoded;
}

} // namespace

// Laid out in boxes of other widths and at other scales, and copied as the
// editor and the undo steps copy a text, the picture is decoded at its first
// layout, and again only for a larger size than any decoded yet; each copy
// shows it.
TEST_F(RichTextPictures, APictureIsDecodedOnceForEverySizeAndCopyOfItsText) {
    std::string const xml = TextWithGif(1500);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(LoadRichTextXML(buffer, xml.data(), xml.size()));
    ASSERT_NE(nullptr, FirstPicture(buffer));
    EXPECT_EQ(0, Decoded({&buffer}));
    wxBitmap bitmap(400, 300);
    wxMemoryDC dc(bitmap);
    auto layOut = [&dc](wxRichTextBuffer& text, int width, double scale) {
        text.SetScale(scale);
        wxRichTextDrawingContext context(&text);
        wxRect const box(0, 0, width, 300);
        text.Invalidate(wxRICHTEXT_ALL);
        text.Layout(dc, context, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        text.Draw(dc, context, text.GetOwnRange(), wxRichTextSelection(), box, 0, 0);
    };
    struct {
        int width;
        double scale;
        int decoded;
    } const layouts[] = {{300, 1, 1}, {300, 1, 1}, {200, 1, 1}, {1000, 1, 2}, {300, 2, 2}, {300, 1, 2}};
    for (auto const& layout : layouts) {
        layOut(buffer, layout.width, layout.scale);
        EXPECT_EQ(layout.decoded, Decoded({&buffer})) << layout.width << " at " << layout.scale;
    }
    std::unique_ptr<wxRichTextBuffer> copies[] = {std::make_unique<wxRichTextBuffer>(buffer),
                                                  std::make_unique<wxRichTextBuffer>()};
    copies[1]->Copy(buffer);
    for (auto& copy : copies) {
        layOut(*copy, 250, 1);
        CRichTextPicture* picture = FirstPicture(*copy);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(wxSize(1500, 1500), picture->GetOriginalImageSize());
        ASSERT_TRUE(picture->GetImageCache().IsOk());
        wxImage const shown = bitmap.ConvertToImage();
        wxPoint const middle = picture->GetPosition() + wxPoint(picture->GetImageCache().GetWidth() / 2,
                                                                 picture->GetImageCache().GetHeight() / 2);
        EXPECT_EQ(wxColour(0x33, 0x66, 0x99),
                  wxColour(shown.GetRed(middle.x, middle.y), shown.GetGreen(middle.x, middle.y),
                           shown.GetBlue(middle.x, middle.y)));
    }
    EXPECT_EQ(2, Decoded({&buffer, copies[0].get(), copies[1].get()}));
}

// A text element with a large picture decodes it at its first paint, and
// not at the paints after, at its zoom or another.
TEST_F(RichTextPictures, ATextElementPaintedAgainDecodesItsPictureOnce) {
    std::string const xml = TextWithGif(2048);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(LoadRichTextXML(buffer, xml.data(), xml.size()));
    zuvo::P<CGraphicText> element = zuvo::newObj<CGraphicText>();
    element->SetCenter(SPoint(50, 40));
    element->SetSize(SSize(80, 60));
    element->SetRichTextBuffer(buffer);
    for (double zoom : {1.0, 1.0, 2.0, 1.0}) {
        for (ViewTarget target : {ViewTargetEditor, ViewTargetView}) {
            CCanvas canvas(400, 300);
            double const scale = canvas.dc().GetPPI().y / 25.4 * zoom;
            SViewContext context = canvas.Context(Scale(scale, scale));
            context.viewTarget = target;
            element->PaintTo(context);
            EXPECT_EQ(1, Decoded({element->GetRichTextBuffer()})) << "zoom " << zoom << ", view " << target;
        }
    }
}

// What the layout keeps of a picture shown with more pixels than
// MaxLaidOutPixels (one of 3000 x 3000 at its own size, as in a text element
// metres wide) is a copy of at most that many, drawn stretched over the size
// it was laid out at: the text shows the picture there, to its far corner,
// and lays out as before. The layout kept a copy of the picture's own size.
TEST_F(RichTextPictures, WhatTheLayoutKeepsOfALargePictureStaysWithinItsBound) {
    std::string const xml = TextWithGif(3000);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(LoadRichTextXML(buffer, xml.data(), xml.size()));
    wxBitmap bitmap(200, 200);
    wxMemoryDC dc(bitmap);
    wxRichTextDrawingContext context(&buffer);
    wxRect const box(0, 0, 4000, 4000);
    buffer.Invalidate(wxRICHTEXT_ALL);
    buffer.Layout(dc, context, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    CRichTextPicture* picture = FirstPicture(buffer);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(wxSize(3000, 3000), picture->GetCachedSize());
    wxBitmap const& kept = picture->GetImageCache();
    ASSERT_TRUE(kept.IsOk());
    EXPECT_LE(static_cast<long long>(kept.GetWidth()) * kept.GetHeight(), MaxLaidOutPixels);
    EXPECT_GT(static_cast<long long>(kept.GetWidth()) * kept.GetHeight(), MaxLaidOutPixels * 9 / 10);
    // Laid out again at that size: the same copy.
    buffer.Invalidate(wxRICHTEXT_ALL);
    buffer.Layout(dc, context, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    EXPECT_TRUE(picture->GetImageCache().IsSameAs(kept));
    EXPECT_EQ(wxSize(3000, 3000), picture->GetCachedSize());
    // The picture's far corner at the bitmap's middle.
    wxPoint const corner = picture->GetPosition() + wxPoint(3000, 3000);
    dc.SetDeviceOrigin(100 - corner.x, 100 - corner.y);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    buffer.Draw(dc, context, buffer.GetOwnRange(), wxRichTextSelection(), box, 0, 0);
    dc.SelectObject(wxNullBitmap);
    wxImage const shown = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(0x33, 0x66, 0x99),
              wxColour(shown.GetRed(95, 95), shown.GetGreen(95, 95), shown.GetBlue(95, 95)));
    EXPECT_EQ(*wxWHITE, wxColour(shown.GetRed(105, 105), shown.GetGreen(105, 105), shown.GetBlue(105, 105)));
    EXPECT_EQ(1, Decoded({&buffer}));
}

namespace {

// A text of a flat PNG of that colour, 2600 x 2000: costly to decode, cheap
// to store; the data of its first IDAT chunk garbled where damaged.
std::string TextWithLargePng(wxColour const& colour, bool damaged) {
    wxImage image(2600, 2000);
    image.SetRGB(wxRect(0, 0, 2600, 2000), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    size_t const idat = bytes.find("IDAT");
    if (damaged && idat != std::string::npos && idat >= 4) {
        auto const byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(bytes[at])); };
        size_t const length = byte(idat - 4) << 24 | byte(idat - 3) << 16 | byte(idat - 2) << 8 | byte(idat - 1);
        for (size_t at = idat + 4; at < idat + 4 + length && at < bytes.size(); ++at)
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    }
    return "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><image imagetype=\"15\"><data>" +
           picturetest::Hex(bytes) + "</data></image></paragraph></paragraphlayout></richtext>";
}

// Waits for the condition, a minute at most.
template <class F>
bool Soon(F const& condition) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// A text whose picture costs more to decode than a good part of a paint: a
// paint that may go on later leaves it to the worker, draws the text without
// it, counts it as waiting, and its look changes once it is decoded, when the
// next such paint draws it. A print, and a paint that cannot go on, decode
// it at once and draw it. A picture found damaged by the worker is drawn as
// a damaged one is, and waited for no more.
TEST_F(RichTextPictures, ATextPaintThatMayGoOnLeavesItsCostlyPictureToTheWorker) {
    struct {
        bool pass;
        bool printing;
        bool damaged;
        wxColour colour;
    } const cases[] = {{true, false, false, wxColour(30, 60, 200)},
                       {true, true, false, wxColour(200, 60, 30)},
                       {false, false, false, wxColour(30, 160, 60)},
                       {true, false, true, wxColour(160, 30, 160)}};
    // Laid out alike, whether its picture was decoded or not yet.
    wxSize laidOut;
    for (auto const& paint : cases) {
        SCOPED_TRACE(std::string(paint.pass ? "pass" : "no pass") + (paint.printing ? ", printing" : "") +
                     (paint.damaged ? ", damaged" : ""));
        std::string const xml = TextWithLargePng(paint.colour, paint.damaged);
        wxRichTextBuffer buffer;
        ASSERT_TRUE(LoadRichTextXML(buffer, xml.data(), xml.size()));
        zuvo::P<CGraphicText> element = zuvo::newObj<CGraphicText>();
        element->SetCenter(SPoint(100, 75));
        element->SetSize(SSize(180, 130));
        element->SetRichTextBuffer(buffer);
        auto draw = [&](SPaintPass& pass, SPaintedArea& area) {
            CCanvas canvas(200, 150);
            SViewContext context = canvas.Context();
            context.units = GraphicUnitsPixels;
            context.viewTarget = ViewTargetView;
            context.printing = paint.printing;
            context.pass = paint.pass ? &pass : nullptr;
            element->GetPaintedArea(context, area);
            element->PaintTo(context);
            element->GetPaintedArea(context, area);
            wxImage const image = canvas.Image();
            return wxColour(image.GetRed(30, 30), image.GetGreen(30, 30), image.GetBlue(30, 30));
        };
        SPaintPass first;
        SPaintedArea before;
        int const endedBefore = CPicture::GetAsideEnded();
        wxColour const shown = draw(first, before);
        int const endedAtPaint = CPicture::GetAsideEnded();
        CRichTextPicture* picture = FirstPicture(*element->GetRichTextBuffer());
        ASSERT_NE(nullptr, picture);
        PictureRef const decoded = picture->GetPicture();
        ASSERT_TRUE(decoded);
        if (laidOut == wxSize()) laidOut = picture->GetCachedSize();
        EXPECT_EQ(laidOut, picture->GetCachedSize());
        if (!paint.pass || paint.printing) {
            EXPECT_EQ(1, decoded->GetDecodeCount());
            EXPECT_EQ(0, first.waiting);
            EXPECT_EQ(paint.colour, shown);
            continue;
        }
        // The worker decodes it: a decoding aside ends (the paint decoding
        // it would end none). On a loaded machine the worker may end before
        // the paint does (a damaged one ends at its first bytes), and the
        // paint then draws what it gave; else it waits for it, drawn clear.
        ASSERT_TRUE(Soon([&] { return !decoded->IsDecodingAside(); }));
        EXPECT_GT(CPicture::GetAsideEnded(), endedBefore);
        EXPECT_TRUE(first.waiting > 0 || endedAtPaint > endedBefore) << "neither waited for nor decoded aside";
        if (first.waiting > 0) {
            EXPECT_EQ(*wxWHITE, shown);
        }
        SPaintPass second;
        SPaintedArea after;
        CCanvas canvas(200, 150);
        SViewContext context = canvas.Context();
        context.units = GraphicUnitsPixels;
        context.viewTarget = ViewTargetView;
        context.pass = &second;
        element->GetPaintedArea(context, after);
        if (before.changesAsPainted) {
            EXPECT_NE(before.look, after.look);
        }
        EXPECT_EQ(0, second.waiting);
        wxColour const drawn = draw(second, after);
        EXPECT_EQ(1, decoded->GetDecodeCount());
        EXPECT_EQ(paint.damaged, decoded->IsDamaged());
        if (paint.damaged) EXPECT_NE(paint.colour, drawn);
        else EXPECT_EQ(paint.colour, drawn);
        EXPECT_EQ(0, second.waiting);
        // Drawn from what it keeps: nothing more to decode.
        EXPECT_EQ(0, after.decodes);
    }
}

