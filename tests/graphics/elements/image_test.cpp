/*
 * Covers the image element: its picture, the pixel test used for hits, the placeholder in the
 * editor, the tool tip, and copying and storing. The element holds a shared reference to a picture
 * that never changes, so setting an image means swapping the reference and assignment can share
 * it. Painting may keep a scaled copy in a buffer, which has to go when the picture is replaced.
 * The drawing tests paint onto a canvas and read single pixels back, while a fake skin records
 * which prompts and bitmaps were asked for.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/ImageTools.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/FakeSkin.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/XmlTools.h"
#include "support/element_pictures.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::CFakeSkin;
using graphicstest::CScopedSkin;
using graphicstest::Filled;
using graphicstest::NewImage;
using graphicstest::Pixel;
using graphicstest::SaveOutput;
using picturetest::BitmapOf;

namespace {

// Keeps the bitmaps it is given and hands them back, as a file's store does.
class CBitmapStore : public zuvo::CObject,
                     public virtual IResourceOutputStore,
                     public virtual IResourceInputStore {
public:
    void AddRichText(wxXmlNode*, wxString const&, wxRichTextBuffer*) override {}
    // Adds a child node with the entry's name, which is how GetBitmapEntry later tells that the
    // node has this entry. Only the last valid pointer's bitmap is kept, so one store serves one
    // picture at a time.
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) override {
        calls.push_back(name);
        files.push_back(file);
        if (bitmap != nullptr) stored = *bitmap;
        AddXmlChild(node, name);
    }
    wxRichTextBuffer* GetRichTextEntry(wxXmlNode*, wxString const&) override { return nullptr; }
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, int, wxFileName& file) override {
        // Forwards to the other overload, so a request is recorded once whichever overload the
        // element uses.
        return GetBitmapEntry(node, name, file);
    }
    wxBitmap* GetBitmapEntry(wxXmlNode* node, wxString const& name, wxFileName& file) override {
        calls.push_back(name);
        // Without the child node there is no picture, even if the store still holds one from
        // another node; the file name is left alone.
        if (FindXmlChild(node, name) == nullptr) return nullptr;
        // Clearing the name lets a test see whether the element keeps the file name it read from
        // the node.
        file.Clear();
        // Makes a new bitmap for each request, so the caller never gets a pointer to the store's
        // own member.
        return stored.IsOk() ? new wxBitmap(stored) : nullptr;
    }
    // Names from adding and from reading go into the same list, in the order of the calls.
    std::vector<wxString> calls;
    std::vector<wxFileName> files;
    wxBitmap stored;
};

// ------------------------------------------------------------------ kind

TEST(Image, IsTheImageKind) {
    zuvo::P<CGraphicElement> element = CGraphicElement::NewInstance("image");
    ASSERT_NE(nullptr, element.get());
    CGraphicImage* image = dynamic_cast<CGraphicImage*>(element.get());
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(GraphicTypeImage, image->GetType());
    EXPECT_EQ(wxString(), image->GetTypeName());
    EXPECT_EQ(0x31, image->GetStates());
    EXPECT_EQ(-1, image->GetCursor());
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_EQ(nullptr, image->GetPicture());
    EXPECT_EQ(wxString("Image"), image->GetDisplayName());

    zuvo::P<CGraphicImage> full = NewImage(SRect(10, 20, 30, 40), Filled(4, 4, *wxRED));
    EXPECT_FALSE(full->IsEmpty());
    // The centre follows from the rectangle: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_TRUE(full->GetCenter().Equal(SPoint(25, 40)));
    EXPECT_EQ(SSize(30, 40), full->GetSize());
    EXPECT_EQ(0x31, full->GetStates());
    full->Clear();
    EXPECT_TRUE(full->IsEmpty());
}

TEST(Image, SetBitmapKeepsACopyAndTellsNoListener) {
    zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 10, 10), Filled(4, 4, *wxRED));
    graphicstest::CCountingListener listener;
    image->AddListener(&listener);
    // Its own picture again is safe, and stays the one picture.
    PictureRef const held = image->GetPicture();
    image->SetPicture(image->GetPicture());
    EXPECT_EQ(held, image->GetPicture());
    // The pixels of the picture already held must be recognised as such: the element keeps the
    // same picture object and doesn't wrap the bitmap in a new one.
    image->SetBitmap(image->GetPicture()->GetPixels());
    EXPECT_EQ(held, image->GetPicture());
    EXPECT_EQ(wxSize(4, 4), image->GetPictureSize());
    image->SetBitmap(Filled(7, 3, *wxBLUE));
    EXPECT_EQ(7, BitmapOf(image)->GetWidth());
    // Covers the four calls above, the real change to a 7 x 3 bitmap included.
    EXPECT_EQ(0, listener.count);
    image->RemoveListener(&listener);
    // An invalid bitmap counts as none.
    image->SetBitmap(wxNullBitmap);
    EXPECT_TRUE(image->IsEmpty());
}

TEST(Image, FitToImageKeepsTheProportionsAndTheCentre) {
    struct SCase {
        int width;
        int height;
        SSize size;
    };
    // The picture is fitted into the present 100 x 100 box by the smaller of the two ratios. For
    // 400 x 200 that is 100 / 400 = 0.25, which gives 100 x 50. A small picture is enlarged: 30 x
    // 30 fills the whole box.
    for (SCase c : {SCase{400, 200, SSize(100, 50)}, SCase{200, 400, SSize(50, 100)}, SCase{30, 30, SSize(100, 100)}}) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 100, 100), Filled(c.width, c.height, *wxRED));
        image->FitToImage();
        EXPECT_EQ(c.size, image->GetSize()) << c.width << "x" << c.height;
        EXPECT_TRUE(image->GetCenter().Equal(SPoint(50, 50)));
    }
    zuvo::P<CGraphicImage> empty = zuvo::newObj<CGraphicImage>();
    empty->SetSize(SSize(20, 30));
    // Without a picture there are no proportions to follow, so the size stays as it is.
    empty->FitToImage();
    EXPECT_EQ(SSize(20, 30), empty->GetSize());
}

// ------------------------------------------------------------------ pixel test

TEST(ImagePixelTest, AlphaBelowOneHundredIsTransparent) {
    wxImage picture(20, 10, false);
    picture.SetRGB(wxRect(0, 0, 20, 10), 10, 10, 10);
    picture.SetAlpha();
    for (int y = 0; y < 10; ++y) {
        // The two halves lie on either side of the limit: 99 still counts as transparent and 100
        // doesn't.
        for (int x = 0; x < 20; ++x) picture.SetAlpha(x, y, x < 10 ? 99 : 100);
    }
    zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 20, 10), wxBitmap(picture));
    CCanvas canvas(30, 30);
    SViewContext context = canvas.Context();
    EXPECT_TRUE(image->IsTransparent(3, 5, context));
    EXPECT_FALSE(image->IsTransparent(16, 5, context));
    // Outside the picture: alpha 0.
    EXPECT_TRUE(image->IsTransparent(25, 5, context));
    EXPECT_TRUE(image->IsTransparent(-3, 5, context));
    EXPECT_TRUE(image->IsTransparent(5, 40, context));

    zuvo::P<CGraphicImage> opaque = NewImage(SRect(0, 0, 20, 10), Filled(20, 10, *wxRED));
    EXPECT_FALSE(opaque->IsTransparent(3, 5, context));
    // A picture without an alpha channel is never transparent here, not even for a point outside
    // it, where a picture with alpha gives true.
    EXPECT_FALSE(opaque->IsTransparent(50, 50, context));
    zuvo::P<CGraphicImage> empty = zuvo::newObj<CGraphicImage>();
    empty->SetSize(SSize(20, 10));
    // An element without a picture counts as solid, so an empty image can still be hit.
    EXPECT_FALSE(empty->IsTransparent(3, 5, context));
    EXPECT_FALSE(empty->IsTransparent(50, 50, context));
}

// The pixel test reads the picture where the point falls: it makes no copy
// of the element's size (a pointer moved over many such elements made one
// for each), at any zoom.
TEST(ImagePixelTest, ThePixelTestReadsThePictureWithoutACopy) {
    // Has 100 times as many pixels as the element has units in each direction. The point x = 3
    // therefore falls on column 300 with alpha 99, and x = 16 on column 1600 with alpha 100.
    wxImage picture(2000, 1000, false);
    picture.SetRGB(wxRect(0, 0, 2000, 1000), 10, 10, 10);
    picture.SetAlpha();
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 2000; ++x) picture.SetAlpha(x, y, x < 1000 ? 99 : 100);
    }
    zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 20, 10), wxBitmap(picture));
    CCanvas canvas(30, 30);
    // The count is kept for the class and not for one image, so other tests may have left copies
    // in it. It is compared with its value beforehand and not with 0.
    long long const held = CGraphicImage::GetCopyCachePixels();
    // The zoom changes the size on the screen but not the place in the picture, so the three
    // answers must not depend on it.
    for (double zoom : {1.0, 4.0, 30.0}) {
        SViewContext context = canvas.Context(Scale(zoom, zoom));
        EXPECT_TRUE(image->IsTransparent(3, 5, context)) << zoom;
        EXPECT_FALSE(image->IsTransparent(16, 5, context)) << zoom;
        EXPECT_TRUE(image->IsTransparent(25, 5, context)) << zoom;
    }
    // The element itself must not have built a buffer either.
    EXPECT_EQ(0, image->GetBufferBuildCount());
    EXPECT_EQ(held, CGraphicImage::GetCopyCachePixels());
}

// ------------------------------------------------------------------ editor placeholder

class ImagePlaceholder : public ::testing::Test {
protected:
    ImagePlaceholder() : m_scope(&m_skin), m_canvas(100, 80) {
        m_image = zuvo::newObj<CGraphicImage>();
        // With the centre at (50, 40) the element covers x from 20 to 80 and y from 20 to 60; the
        // pixels tested below are chosen from these edges.
        m_image->SetSize(SSize(60, 40));
        m_image->SetCenter(SPoint(50, 40));
    }
    // Paints onto the fixture's one canvas, which isn't wiped in between: a second call draws over
    // the result of the first.
    wxImage Paint(ViewTarget target) {
        SViewContext context = m_canvas.Context();
        context.viewTarget = target;
        m_image->PaintTo(context);
        return m_canvas.Image();
    }

    // Has to stay above m_scope. Members are constructed in the order of their declaration, and
    // the scope is given the address of the skin; at the end the scope goes first.
    CFakeSkin m_skin;
    CScopedSkin m_scope;
    CCanvas m_canvas;
    zuvo::P<CGraphicImage> m_image;
};

TEST_F(ImagePlaceholder, AnEmptyImageShowsItsOutlineAndThePrompt) {
    wxImage painted = Paint(ViewTargetEditor);
    SaveOutput(painted, "placeholder");
    // The frame in skin colour 0.
    EXPECT_EQ("0,200,0", Pixel(painted, 20, 40));
    EXPECT_EQ("0,200,0", Pixel(painted, 50, 20));
    EXPECT_EQ("255,255,255", Pixel(painted, 50, 40));
    ASSERT_EQ(1u, m_skin.prompts.size());
    EXPECT_EQ(wxString("Click me!"), m_skin.prompts[0].text);
    EXPECT_TRUE(m_skin.prompts[0].rect == SRect(20, 20, 60, 40)) << m_skin.prompts[0].rect.ToStr();
    EXPECT_FALSE(m_skin.prompts[0].hovered);
    // The prompt is given the very icon that the skin supplied for the bitmap name checked below.
    EXPECT_EQ(&m_skin.icon, m_skin.prompts[0].icon);
    ASSERT_EQ(1u, m_skin.bitmaps.size());
    EXPECT_EQ(wxString("22x22_ClickImage.png"), m_skin.bitmaps[0]);
    EXPECT_TRUE(m_skin.flags[0]);
}

TEST_F(ImagePlaceholder, UnderTheMouseTheOutlineTakesSkinColourOne) {
    m_image->SetMouseOver(true);
    wxImage painted = Paint(ViewTargetEditorDesign);
    // The same point on the left edge as before, now in the other colour because the mouse is over
    // the element.
    EXPECT_EQ("0,0,200", Pixel(painted, 20, 40));
    ASSERT_EQ(1u, m_skin.prompts.size());
    EXPECT_TRUE(m_skin.prompts[0].hovered);
    // Not enabled: no outline, the prompt still.
    CCanvas other(100, 80);
    m_image->SetEnabled(false);
    SViewContext context = other.Context();
    context.viewTarget = ViewTargetEditor;
    m_image->PaintTo(context);
    EXPECT_EQ("255,255,255", Pixel(other.Image(), 20, 40));
    // One prompt from each of the two paintings.
    EXPECT_EQ(2u, m_skin.prompts.size());
}

TEST_F(ImagePlaceholder, OutsideThePageEditorAnEmptyImagePaintsNothing) {
    // The targets share the canvas, which works because none of them may leave ink; after a
    // failure the later targets can report the same ink again.
    for (ViewTarget target : {ViewTargetPrintPreview, ViewTargetView, ViewTargetTableEditor}) {
        wxImage painted = Paint(target);
        EXPECT_TRUE(graphicstest::inkBox(painted, 765).empty()) << target;
    }
    EXPECT_TRUE(m_skin.prompts.empty());
}

TEST_F(ImagePlaceholder, APictureGetsNoPlaceholder) {
    m_image->SetBitmap(Filled(60, 40, *wxBLUE));
    wxImage painted = Paint(ViewTargetEditor);
    EXPECT_TRUE(m_skin.prompts.empty());
    // The middle of the element shows the picture, while x = 10 lies left of its edge at 20 and
    // stays white.
    EXPECT_EQ("0,0,255", Pixel(painted, 50, 40));
    EXPECT_EQ("255,255,255", Pixel(painted, 10, 40));
}

// ------------------------------------------------------------------ tool tip

TEST(ImageToolTip, PromptsForAPictureAndDescribesOne) {
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    // A new image is editable and empty, which is when the hint to load one appears.
    EXPECT_EQ(wxString("Double click to load an image"), image->GetToolTip());
    image->SetEditable(false);
    EXPECT_EQ(wxString(), image->GetToolTip());
    image->SetToolTip("Own");
    // The image's own tool tip is shown even though editing is off.
    EXPECT_EQ(wxString("Own"), image->GetToolTip());

    zuvo::P<CGraphicImage> photo = NewImage(SRect(10, 20, 30, 40), Filled(4, 4, *wxRED));
    photo->SetName("Photo");
    // The first pair is the centre, 25 and 40, not the corner 10 and 20 that was passed in; the
    // pair in brackets is the size. The numbers go through MMValueToStr, so the expected text
    // follows its formatting.
    wxString expected = "Photo bounds: " + MMValueToStr(25, true, 1, 2) + "," + MMValueToStr(40, true, 1, 2) + " (" +
                        MMValueToStr(30, true, 1, 2) + " x " + MMValueToStr(40, true, 1, 2) + ")";
    EXPECT_EQ(expected, photo->GetToolTip());
}

// ------------------------------------------------------------------ copies and XML

TEST(ImageXml, SavingWritesTheFileNameAndHandsTheBitmapToTheStore) {
    zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 30, 20), Filled(6, 4, *wxRED));
    // wxFileName only holds the path here. The picture comes from the bitmap, so no such file has
    // to exist.
    image->SetFilename(wxFileName("/pictures/holiday/photo.png"));
    wxXmlNode node(wxXML_ELEMENT_NODE, "image");
    CBitmapStore store;
    image->SaveToXML(&node, store);
    // The node gets the full path, and the store gets the same name along with the bitmap.
    EXPECT_EQ(wxString("/pictures/holiday/photo.png"), node.GetAttribute("filename"));
    ASSERT_EQ(1u, store.calls.size());
    EXPECT_EQ(wxString("attachment-bitmap"), store.calls[0]);
    EXPECT_EQ(wxString("photo.png"), store.files[0].GetFullName());
    EXPECT_EQ(6, store.stored.GetWidth());

    // Empty and from no file: only the common part.
    zuvo::P<CGraphicImage> empty = zuvo::newObj<CGraphicImage>();
    wxXmlNode emptyNode(wxXML_ELEMENT_NODE, "image");
    graphicstest::COutputStore recording;
    empty->SaveToXML(&emptyNode, recording);
    EXPECT_FALSE(emptyNode.HasAttribute("filename"));
    EXPECT_TRUE(recording.calls.empty());
    zuvo::P<CGraphicImage> reference = zuvo::newObj<CGraphicImage>();
    wxXmlNode referenceNode(wxXML_ELEMENT_NODE, "image");
    // The qualified call bypasses the image's own override and writes just the common part. Saving
    // an empty image must give exactly these attributes.
    reference->CGraphicElement::SaveToXML(&referenceNode, recording);
    EXPECT_EQ(graphicstest::Attributes(&referenceNode), graphicstest::Attributes(&emptyNode));
}

TEST(ImageXml, ReadingBackGivesThePictureAndReplacesAnyOther) {
    zuvo::P<CGraphicImage> image = NewImage(SRect(1, 2, 30, 20), Filled(6, 4, *wxRED));
    image->SetFilename(wxFileName("/pictures/photo.png"));
    wxXmlNode node(wxXML_ELEMENT_NODE, "image");
    CBitmapStore store;
    image->SaveToXML(&node, store);

    // Into an image that holds a picture with a buffer: replaced, buffer gone.
    zuvo::P<CGraphicImage> target = NewImage(SRect(0, 0, 50, 50), Filled(1000, 1000, *wxBLUE));
    CCanvas canvas(60, 60);
    target->PaintTo(canvas.Context());
    // Proves that there is a buffer to lose; otherwise the null check after loading would say
    // nothing. That later call with the same arguments gives null, so it doesn't build a buffer
    // itself.
    ASSERT_NE(nullptr, target->GetBuffer(&canvas, false));
    target->LoadFromXML(&node, store);
    ASSERT_NE(nullptr, BitmapOf(target));
    EXPECT_EQ(6, BitmapOf(target)->GetWidth());
    EXPECT_EQ(nullptr, target->GetBuffer(&canvas, false));
    EXPECT_EQ(SSize(30, 20), target->GetSize());
    // The store took the picture from its entry; the file name read stays,
    // to be written again.
    EXPECT_EQ(wxString("/pictures/photo.png"), target->GetFilename().GetFullPath());

    // A node without the entry leaves no picture; the file name is read.
    wxXmlNode bare(wxXML_ELEMENT_NODE, "image");
    SetXmlProperty(&bare, "filename", wxString("/elsewhere/x.jpg"));
    // The store still holds the earlier bitmap, but this node has no entry for it. The old picture
    // must go and must not stay next to the new file name.
    target->LoadFromXML(&bare, store);
    EXPECT_TRUE(target->IsEmpty());
    EXPECT_EQ(wxString("/elsewhere/x.jpg"), target->GetFilename().GetFullPath());
}

TEST(ImageXml, AssignTakesThePictureWhenThereIsOneAndTheFileName) {
    zuvo::P<CGraphicImage> target = NewImage(SRect(0, 0, 10, 10), Filled(3, 3, *wxRED));
    target->SetFilename(wxFileName("/a/target.png"));
    target->SetScaleMargins(SMargins(1, 2, 3, 4));
    zuvo::P<CGraphicImage> empty = zuvo::newObj<CGraphicImage>();
    // The empty source leaves the picture in place, yet its file name is taken although it isn't
    // set, so the target ends up with a picture and no file name.
    target->Assign(empty.get());
    ASSERT_NE(nullptr, BitmapOf(target));
    EXPECT_EQ(3, BitmapOf(target)->GetWidth());
    EXPECT_FALSE(target->GetFilename().IsOk());

    zuvo::P<CGraphicImage> source = NewImage(SRect(5, 5, 20, 20), Filled(8, 8, *wxBLUE));
    source->SetFilename(wxFileName("/b/source.png"));
    target->Assign(source.get());
    EXPECT_EQ(8, BitmapOf(target)->GetWidth());
    // One picture for both: pictures never change.
    EXPECT_EQ(source->GetPicture(), target->GetPicture());
    EXPECT_EQ(wxString("/b/source.png"), target->GetFilename().GetFullPath());
    EXPECT_EQ(SSize(20, 20), target->GetSize());
    // Still the target's own margin from before: the second of the values 1, 2, 3, 4, which
    // neither Assign has touched.
    EXPECT_EQ(2, target->GetScaleMargins().top);

    // From another kind only the element part.
    zuvo::P<CGraphicDummy> dummy = zuvo::newObj<CGraphicDummy>();
    dummy->SetSize(SSize(1, 1));
    // The size comes over from the dummy, while the picture stays because the source has none to
    // give.
    target->Assign(dummy.get());
    EXPECT_EQ(8, BitmapOf(target)->GetWidth());
    EXPECT_EQ(SSize(1, 1), target->GetSize());
}

} // namespace
