// A picture of a rich text is decoded to the level of it that covers the
// size it is laid out at, once for every copy of its text, and a coarser
// level is made of a finer one kept: wxWidgets decoded it whole again for
// every size and copy (a second a picture of 8192 x 8192).
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/graphics_test_tools.h"
#include "graphics/model/Canvas.h"
#include "graphics/model/GraphicText.h"
#include "graphics/model/Matrix.h"
#include "graphics/model/RichTextPicture.h"
#include "graphics/model/RichTextXml.h"
#include "support/dense_pictures.h"

using namespace graphics;
using namespace graphicstest;

namespace {

// wxWidgets' GIF handler, counting the pictures it decodes.
class CCountingGifHandler : public wxGIFHandler {
public:
    explicit CCountingGifHandler(int& decoded) : m_decoded(decoded) {}
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index) override {
        ++m_decoded;
        return wxGIFHandler::LoadFile(image, stream, verbose, index);
    }

private:
    int& m_decoded;
};

// Counts every GIF decoded while it lives, whoever decodes it.
class RichTextPictures : public ::testing::Test {
protected:
    void SetUp() override {
        picturetest::InstallHandlers();
        Swap(new CCountingGifHandler(m_decoded));
    }
    void TearDown() override { Swap(new wxGIFHandler); }

    static void Swap(wxImageHandler* handler) {
        if (wxImageHandler* gif = wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::RemoveHandler(gif->GetName());
        wxImage::AddHandler(handler);
    }

    int m_decoded = 0;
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
    EXPECT_EQ(0, m_decoded);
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
        EXPECT_EQ(layout.decoded, m_decoded) << layout.width << " at " << layout.scale;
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
    EXPECT_EQ(2, m_decoded);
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
            EXPECT_EQ(1, m_decoded) << "zoom " << zoom << ", view " << target;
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
    EXPECT_EQ(1, m_decoded);
}
