// Images and icons on the device-context surface.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "support/temp_folder.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/URI.h"
#include "zuvo/gui/drawing/drawing_support.h"
#include "zuvo/gui/wx/Bitmap.h"
#include "zuvo/gui/wx/Icon.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

using drawingtest::argb;
using drawingtest::imageOf;

// These packed values are what goes into an image, with alpha as the first argument of argb. The
// SPixel constants below are the same colours as they are read back, in the order red, green,
// blue, alpha.
uint32_t const Red = argb(255, 255, 0, 0);
uint32_t const Green = argb(255, 0, 255, 0);
uint32_t const Blue = argb(255, 0, 0, 255);
uint32_t const Yellow = argb(255, 255, 255, 0);
SPixel const RedPixel = {255, 0, 0, 255};
SPixel const GreenPixel = {0, 255, 0, 255};
SPixel const BluePixel = {0, 0, 255, 255};
SPixel const YellowPixel = {255, 255, 0, 255};

// paintAll also clears the log, so a test can check straight away that its own calls asked no
// hook.
P<CProbeDraw> whiteSurface(CSize const& size) {
    P<CProbeDraw> draw = newObj<CProbeDraw>(size);
    draw->paintAll(CColor::White);
    return draw;
}

// Red, green in the first row; blue, yellow in the second.
PT<CRGBAImage> quarters() {
    return imageOf(2, 2, {Red, Green, Blue, Yellow});
}

// An icon that does offer IWXIcon, the counterpart of CForeignIcon. It keeps its own wxIcon, so
// the one passed in need not live on.
class CTestIcon : public CObject, public virtual IWXIcon {
public:
    explicit CTestIcon(wxIcon const& icon) : m_icon(icon) {}
    wxIcon const& getWxIcon() const override { return m_icon; }

private:
    wxIcon m_icon;
};

TEST(Images, TranslucentPixelsBlendOverWhatIsThere) {
    P<CProbeDraw> draw = whiteSurface(CSize(4, 4));
    // Alpha 128 is about 0.502 of full. Red becomes 200 * 0.502 + 255 * 0.498, about 227; green
    // and blue have nothing to add and keep 255 * 0.498, about 127.
    P<CRGBAImage> image = imageOf(1, 1, {argb(128, 200, 0, 0)});
    draw->drawImage(CPoint(1, 2), *image);
    SPixel const blended = pixelOf(*draw->getRGBAImage(), 1, 2);
    EXPECT_NEAR(227, blended.r, 2);
    EXPECT_NEAR(127, blended.g, 2);
    EXPECT_NEAR(127, blended.b, 2);
    EXPECT_EQ((std::vector<std::string>{"1,2"}), pixelsOtherThan(*draw, White));
    // Images take no hooks.
    EXPECT_TRUE(draw->log.empty());
}

TEST(Images, AnImageIsConvertedOnceAndKeptAsItsNativeImage) {
    P<CProbeDraw> draw = whiteSurface(CSize(6, 6));
    P<CRGBAImage> image = quarters();
    draw->drawImage(CPoint(0, 0), *image);
    // Holding the first native image keeps its address from being used again, so the pointer
    // comparisons below really tell whether a new conversion took place.
    P<IImage> native = image->getNativeImage();
    ASSERT_NE(nullptr, tryCast<CWXBitmap>(native.get()));
    draw->drawImage(CPoint(3, 3), *image);
    draw->drawImageScaled(CRect(0, 0, 6, 6), *image);
    EXPECT_EQ(native.get(), image->getNativeImage().get());
    // A native image of another kind is replaced.
    P<CRGBAImage> other = imageOf(1, 1, {0});
    // A CRGBAImage is not a CWXBitmap, so the stored native image is of no use to this surface.
    // The next drawImage has to convert again and overwrite it, which gives a new object and not
    // the earlier one.
    image->setNativeImage(other.get());
    draw->drawImage(CPoint(0, 0), *image);
    EXPECT_NE(nullptr, tryCast<CWXBitmap>(image->getNativeImage().get()));
    EXPECT_NE(native.get(), image->getNativeImage().get());
}

TEST(Images, TheWholeImageLandsAtThePointWhateverTheOpacity) {
    P<CProbeDraw> draw = whiteSurface(CSize(6, 6));
    // Half opacity does not fade an image: its pixels arrive with their own colours. The opacity
    // matters to images only when the alpha value falls to 0, where nothing is drawn at all, as
    // the Opacity tests show.
    draw->setOpacity(0.5);
    P<CRGBAImage> image = quarters();
    draw->drawImage(CPoint(2, 3), *image);
    P<IRGBAImage> pixels = draw->getRGBAImage();
    EXPECT_EQ(RedPixel, pixelOf(*pixels, 2, 3));
    EXPECT_EQ(GreenPixel, pixelOf(*pixels, 3, 3));
    EXPECT_EQ(BluePixel, pixelOf(*pixels, 2, 4));
    EXPECT_EQ(YellowPixel, pixelOf(*pixels, 3, 4));
    EXPECT_EQ(4u, pixelsOtherThan(*draw, White).size());
}

TEST(Images, AFullSizedPartIsTheWholeImageWhereverItStarts) {
    P<CProbeDraw> draw = whiteSurface(CSize(6, 6));
    P<CRGBAImage> image = quarters();
    {
        // The part has the size of the image, 2x2, and so counts as the whole image although it
        // starts at (1,1). Cutting it to the image would leave the yellow pixel alone; instead all
        // four pixels are drawn, with red at the destination point.
        CRect const part(1, 1, 2, 2);
        draw->drawImage(CPoint(1, 1), *image, &part);
    }
    P<IRGBAImage> pixels = draw->getRGBAImage();
    EXPECT_EQ(RedPixel, pixelOf(*pixels, 1, 1));
    EXPECT_EQ(YellowPixel, pixelOf(*pixels, 2, 2));
    EXPECT_EQ(4u, pixelsOtherThan(*draw, White).size());
}

TEST(Images, APartIsCutOutAndAPartBeyondTheImageIsCutToIt) {
    P<CProbeDraw> draw = whiteSurface(CSize(6, 6));
    P<CRGBAImage> image = quarters();
    {
        // The right column, both rows: green and yellow land one above the other at the
        // destination.
        CRect const part(1, 0, 1, 2);
        draw->drawImage(CPoint(0, 0), *image, &part);
    }
    P<IRGBAImage> pixels = draw->getRGBAImage();
    EXPECT_EQ(GreenPixel, pixelOf(*pixels, 0, 0));
    EXPECT_EQ(YellowPixel, pixelOf(*pixels, 0, 1));
    EXPECT_EQ(2u, pixelsOtherThan(*draw, White).size());

    P<CProbeDraw> second = whiteSurface(CSize(6, 6));
    // From (-1, 1): one column and one row lie outside; the destination moves.
    {
        // The part spans columns -1 to 0 and rows 1 to 3, of which the image has only column 0 in
        // row 1, the blue pixel. One column was cut off on the left and no row at the top, so the
        // destination moves from (2,2) to (3,2).
        CRect const part(-1, 1, 2, 3);
        second->drawImage(CPoint(2, 2), *image, &part);
    }
    EXPECT_EQ((std::vector<std::string>{"3,2"}), pixelsOtherThan(*second, White));
    EXPECT_EQ(BluePixel, pixelOf(*second->getRGBAImage(), 3, 2));
    // Entirely outside: nothing.
    {
        CRect const part(5, 5, 1, 1);
        second->drawImage(CPoint(0, 0), *image, &part);
    }
    // The one pixel counted here is the blue one from the draw before.
    EXPECT_EQ(1u, pixelsOtherThan(*second, White).size());
}

TEST(Images, ScaledImagesFillTheirRectangle) {
    P<CProbeDraw> draw = whiteSurface(CSize(8, 8));
    P<CRGBAImage> image = imageOf(2, 1, {Red, Blue});
    // Scaling 2x1 to 4x2 turns each source pixel into a 2x2 block: red in columns 2 and 3, blue in
    // 4 and 5. The colours are compared exactly, so no blending is accepted where the blocks meet.
    draw->drawImageScaled(CRect(2, 2, 4, 2), *image);
    P<IRGBAImage> pixels = draw->getRGBAImage();
    EXPECT_EQ(RedPixel, pixelOf(*pixels, 2, 2));
    EXPECT_EQ(RedPixel, pixelOf(*pixels, 3, 3));
    EXPECT_EQ(BluePixel, pixelOf(*pixels, 4, 2));
    EXPECT_EQ(BluePixel, pixelOf(*pixels, 5, 3));
    EXPECT_EQ(8u, pixelsOtherThan(*draw, White).size());
    // A part scaled: the second column alone.
    P<CProbeDraw> second = whiteSurface(CSize(8, 8));
    {
        // The part is cut out before scaling, so the red neighbour must not bleed in.
        CRect const part(1, 0, 1, 1);
        second->drawImageScaled(CRect(0, 0, 3, 3), *image, &part);
    }
    EXPECT_EQ(9u, pixelsOtherThan(*second, White).size());
    EXPECT_EQ(BluePixel, pixelOf(*second->getRGBAImage(), 2, 2));
}

TEST(Images, ImagesAreClippedAndFollowTheOrigin) {
    P<CProbeDraw> draw = whiteSurface(CSize(8, 8));
    P<CRGBAImage> image = quarters();
    draw->moveOrigin(CPoint(3, 3));
    // The clip rectangle is relative to the origin moved just before, so it covers (3,3) and (3,4)
    // on the surface. Of the 2x2 image only the left column is left. Pushed before the move, the
    // same rectangle would lie at (0,0).
    draw->pushClipRect(CRect(0, 0, 1, 2));
    draw->drawImage(CPoint(0, 0), *image);
    EXPECT_EQ((std::vector<std::string>{"3,3", "3,4"}), pixelsOtherThan(*draw, White));
}

TEST(Icons, OnlyWxIconsAreDrawn) {
    P<CProbeDraw> draw = whiteSurface(CSize(8, 8));
    P<CForeignIcon> foreign = newObj<CForeignIcon>();
    // CForeignIcon has no IWXIcon side, so drawing it ends in a cast error, and the surface must
    // be untouched afterwards.
    EXPECT_THROW(draw->drawIcon(CPoint(0, 0), *foreign), CCastError);
    EXPECT_TRUE(pixelsOtherThan(*draw, White).empty());

    wxImage pixels(2, 2);
    pixels.SetRGB(wxRect(0, 0, 2, 2), 0, 0, 255);
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(pixels));
    P<CTestIcon> native = newObj<CTestIcon>(icon);
    draw->drawIcon(CPoint(3, 4), *native);
    // The positions come row by row, so both pixels of row 4 precede those of row 5.
    EXPECT_EQ((std::vector<std::string>{"3,4", "4,4", "3,5", "4,5"}), pixelsOtherThan(*draw, White));
    EXPECT_EQ(BluePixel, pixelOf(*draw->getRGBAImage(), 4, 5));
    EXPECT_TRUE(draw->log.empty());
}

TEST(IconFactory, LoadsNothingNotEvenAnExistingImage) {
    testsupport::CTempFolder const scratch("icon");
    // With an empty folder path the file below would be written to the root directory, so the test
    // stops here in that case.
    ASSERT_FALSE(scratch.path().empty());
    wxString const path = wxString::FromUTF8(scratch.path() + "/icon.bmp");
    wxImage pixels(4, 4);
    ASSERT_TRUE(pixels.SaveFile(path, wxBITMAP_TYPE_BMP));
    P<IIconFactory> factory = IIconFactory::getGlobalInstance();
    ASSERT_NE(nullptr, tryCast<CIconFactory>(factory.get()));
    // An image that exists, a file URI given as one string, and an empty URI: the same error for
    // all three shows that the outcome does not depend on the URI.
    CURI const uris[] = {CURI(String("file"), String(path.ToStdString().c_str())), CURI(String("file:///nothing.png")),
                         CURI()};
    for (CURI const& uri : uris) {
        try {
            factory->loadIcon(uri);
            // Reached only if loadIcon returns. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << "an icon was loaded";
        } catch (CMethodNotImplementedError const& e) {
            EXPECT_EQ("Method not implemented (): unspecified method.", textOf(e.getText()));
        }
    }
}

} // namespace
} // namespace wxdrawtest
