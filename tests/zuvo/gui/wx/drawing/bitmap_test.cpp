// Toolkit images over wxWidgets bitmaps and RGBA images copied from them.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/ImageScanConverter.h"
#include "zuvo/gui/drawing/drawing_support.h"
#include "zuvo/gui/wx/Bitmap.h"

#include "wxdraw_support.h"

namespace wxdrawtest {
namespace {

using drawingtest::argb;
using drawingtest::imageOf;

// An image that cannot be scanned in any format.
class CUnscannableImage : public CObject, public virtual IImage {
public:
    // The size is not empty, so a bitmap built from this image has pixels to ask for and cannot
    // take the path of images without any.
    CSize getSize() const override { return CSize(2, 2); }
    bool isOpaque() const override { return false; }
    PCT<IPixelFormat> getPreferredScanFormat() const override { return nullptr; }
    PT<IImageScan> tryStartScan(IPixelFormat const&, TConstOptArg<CRect>, IImageScanConverterManager*) const override {
        return nullptr;
    }
    // Fails by throwing, whereas tryStartScan reports the same failure as null.
    // AFailedScanMakesNoBitmap expects exactly this exception type.
    PT<IImageScan> startScan(IPixelFormat const&, TConstOptArg<CRect>, IImageScanConverterManager*) const override {
        throw CImageConversionError(String("no scan"));
    }
    void setUserData(IBase*) override {}
    PT<IBase> getUserData() const override { return nullptr; }
    void setNativeImage(IImage*) const override {}
    PT<IImage> getNativeImage() const override { return nullptr; }
};

// ---------------------------------------------------------------- into a wxBitmap

TEST(WXBitmap, ToolkitPixelsKeepTheirChannelsAndStraightAlpha) {
    // argb takes alpha first and then red, green and blue. The values fill the image row by row,
    // so the third one lands at 0,1.
    P<CRGBAImage> image =
        imageOf(2, 2, {argb(40, 10, 20, 30), argb(255, 200, 100, 50), argb(0, 0, 0, 0), argb(128, 1, 2, 3)});
    // The flag has to be false here, because an image marked opaque would get alpha 255 everywhere
    // and the alpha checks below would fail.
    ASSERT_FALSE(image->isOpaque());
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*image, 0);
    EXPECT_EQ(CSize(2, 2), bitmap->getSize());
    wxImage const pixels = bitmap->getWxBitmap().ConvertToImage();
    ASSERT_TRUE(pixels.HasAlpha());
    // An exact match at alpha 40 shows that the colours are not scaled by alpha. A premultiplied
    // red would read about 2, from 10 * 40 / 255.
    EXPECT_EQ((SPixel{10, 20, 30, 40}), pixelOf(pixels, 0, 0));
    EXPECT_EQ((SPixel{200, 100, 50, 255}), pixelOf(pixels, 1, 0));
    // For this pixel and the next only alpha is compared. A fully transparent pixel shows no
    // colour, so its colour is left open.
    EXPECT_EQ(0, pixelOf(pixels, 0, 1).a);
    EXPECT_EQ(128, pixelOf(pixels, 1, 1).a);
}

TEST(WXBitmap, AnOpaqueImageGetsFullAlphaWhateverItsAlphaBytesSay) {
    P<CRGBAImage> image = imageOf(2, 1, {argb(7, 10, 20, 30), argb(0, 40, 50, 60)});
    // Set by hand against the alpha bytes 7 and 0. The flag alone decides, so even the pixel with
    // alpha 0 must come out with 255.
    image->setOpaque(true);
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*image, 0);
    wxImage const pixels = bitmap->getWxBitmap().ConvertToImage();
    EXPECT_EQ((SPixel{10, 20, 30, 255}), pixelOf(pixels, 0, 0));
    EXPECT_EQ((SPixel{40, 50, 60, 255}), pixelOf(pixels, 1, 0));
}

TEST(WXBitmap, OtherFormatsAreConvertedOnTheWay) {
    // Red, green, blue, alpha in memory: the converter swaps red and blue.
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), imagingtest::rgba32());
    // The bytes are written directly, without argb, so that their order in memory is the one of
    // this format and not the one imageOf uses.
    unsigned char* p = image->getFirstLineRGBAData();
    p[0] = 10;
    p[1] = 20;
    p[2] = 30;
    p[3] = 40;
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*image, 0);
    EXPECT_EQ((SPixel{10, 20, 30, 40}), pixelOf(bitmap->getWxBitmap().ConvertToImage(), 0, 0));
}

TEST(WXBitmap, AFailedScanMakesNoBitmap) {
    P<CUnscannableImage> image = newObj<CUnscannableImage>();
    // The exception has to pass through newObj to the caller, so a failed scan never yields a
    // bitmap with undefined or blank content.
    EXPECT_THROW(newObj<CWXBitmap>(*image, 0), CImageConversionError);
}

// One empty dimension makes the whole result 1 x 1: 0 x 3 does not become 1 x 3. This differs from
// the constructor taking a size, which raises each dimension on its own.
TEST(WXBitmap, AnImageWithoutPixelsGivesOneTransparentPixel) {
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(0, 3), imagingtest::bgra32());
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*image, 0);
    EXPECT_EQ(CSize(1, 1), bitmap->getSize());
    EXPECT_EQ(0, pixelOf(bitmap->getWxBitmap().ConvertToImage(), 0, 0).a);
}

// A CWXBitmap offers no scans, so its pixels cannot be fetched the way other images' are. The
// constructor has to take over the wxBitmap itself, and IsSameAs confirms that both refer to the
// same bitmap data.
TEST(WXBitmap, ABitmapOfABitmapSharesThePixelsButNotTheSlots) {
    P<CRGBAImage> image = imageOf(1, 1, {argb(255, 1, 2, 3)});
    P<CWXBitmap> first = newObj<CWXBitmap>(*image, 0);
    P<CRGBAImage> data = imageOf(1, 1, {0});
    // Both slots of the source are filled first, so that the null checks on the second bitmap
    // would notice a copied slot.
    first->setUserData(data.get());
    first->setNativeImage(image.get());
    P<CWXBitmap> second = newObj<CWXBitmap>(*first, 0);
    EXPECT_TRUE(second->getWxBitmap().IsSameAs(first->getWxBitmap()));
    EXPECT_EQ(nullptr, second->getUserData().get());
    EXPECT_EQ(nullptr, second->getNativeImage().get());
    // The source keeps its own.
    EXPECT_EQ(static_cast<IBase*>(data.get()), first->getUserData().get());
}

TEST(WXBitmap, OffersNoScansAndIsNeverOpaque) {
    P<CRGBAImage> image = imageOf(1, 1, {argb(255, 1, 2, 3)});
    // The source really is opaque, so the false answer from the bitmap below is the bitmap's own
    // and not carried over from the image.
    ASSERT_TRUE(image->isOpaque());
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*image, 0);
    EXPECT_FALSE(bitmap->isOpaque());
    EXPECT_EQ(nullptr, bitmap->getPreferredScanFormat().get());
    EXPECT_EQ(nullptr, bitmap->tryStartScan(imagingtest::bgra32()).get());
    CRect const whole(0, 0, 1, 1);
    // Here startScan answers null instead of throwing, so callers of this class must test the
    // result of both scan methods.
    EXPECT_EQ(nullptr, bitmap->startScan(imagingtest::bgra32(), &whole).get());
}

TEST(WXBitmap, SlotsKeepWhatIsSetAndNullClearsThem) {
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(CSize(2, 2));
    P<CRGBAImage> native = imageOf(1, 1, {0});
    // setNativeImage is a const method. Going through a const reference checks that the slot can
    // be changed on an image the caller may only read.
    IImage const& constant = *bitmap;
    constant.setNativeImage(native.get());
    EXPECT_EQ(static_cast<IImage*>(native.get()), bitmap->getNativeImage().get());
    // The object already held, set again, stays alive.
    IImage* held = native.get();
    // Drops the test's own reference and leaves the slot as the only owner. Setting the same
    // object again would destroy it if the slot released the old value before taking the new one.
    native = nullptr;
    constant.setNativeImage(held);
    EXPECT_EQ(held, bitmap->getNativeImage().get());
    // Reads through the raw pointer, which is valid only while the slot still holds the object.
    EXPECT_EQ(CSize(1, 1), held->getSize());
    // This gives up the last reference, so held must not be used from here on.
    constant.setNativeImage(nullptr);
    EXPECT_EQ(nullptr, bitmap->getNativeImage().get());
    P<CRGBAImage> data = imageOf(1, 1, {0});
    bitmap->setUserData(data.get());
    EXPECT_EQ(static_cast<IBase*>(data.get()), bitmap->getUserData().get());
    bitmap->setUserData(nullptr);
    EXPECT_EQ(nullptr, bitmap->getUserData().get());
}

TEST(WXBitmap, AWrappedBitmapIsSharedAndUsesItsAlpha) {
    wxBitmap native(3, 2, 32);
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(native);
    EXPECT_TRUE(bitmap->getWxBitmap().IsSameAs(native));
    EXPECT_TRUE(bitmap->getWxBitmap().HasAlpha());
    EXPECT_EQ(CSize(3, 2), bitmap->getSize());
    // Comparing addresses shows that the getter returns a reference to one member object, not a
    // new wxBitmap for each call.
    EXPECT_EQ(&bitmap->getWxBitmap(), &bitmap->getWxBitmap());
}

// Each dimension below one is raised to one separately while the other is kept: 0 x 4 becomes 1 x
// 4 and 3 x -2 becomes 3 x 1.
TEST(WXBitmap, ANewBitmapHas32BitsAndAtLeastOnePixel) {
    struct SCase {
        CSize asked;
        CSize made;
    } const cases[] = {{CSize(5, 4), CSize(5, 4)}, {CSize(0, 4), CSize(1, 4)}, {CSize(3, -2), CSize(3, 1)}};
    for (SCase const& c : cases) {
        P<CWXBitmap> bitmap = newObj<CWXBitmap>(c.asked);
        EXPECT_EQ(c.made, bitmap->getSize()) << c.asked.width << "x" << c.asked.height;
        EXPECT_EQ(32, bitmap->getWxBitmap().GetDepth());
        EXPECT_TRUE(bitmap->getWxBitmap().HasAlpha());
    }
}

// ---------------------------------------------------------------- back from wxWidgets

TEST(WXRGBAImage, WxPixelsBecomeExchangeBytes) {
    wxImage native(2, 1);
    // Called without arguments this creates the alpha channel. It must come before the calls that
    // set the alpha of single pixels, which need an existing channel.
    native.SetAlpha();
    native.SetRGB(0, 0, 10, 20, 30);
    native.SetAlpha(0, 0, 40);
    native.SetRGB(1, 0, 255, 0, 7);
    native.SetAlpha(1, 0, 0);
    P<CWXRGBAImage> image = newObj<CWXRGBAImage>(native);
    ASSERT_EQ(CSize(2, 1), image->getSize());
    // Two pixels of four bytes give 8, so the lines carry no padding.
    EXPECT_EQ(image->getLineDistance(), 8);
    unsigned char const* p = image->getFirstLineRGBAData();
    // The bytes run blue, green, red, alpha, so the colour 10, 20, 30 with alpha 40 is stored as
    // 30, 20, 10, 40.
    EXPECT_EQ(30, p[0]);
    EXPECT_EQ(20, p[1]);
    EXPECT_EQ(10, p[2]);
    EXPECT_EQ(40, p[3]);
    // The colour of a fully transparent pixel survives the copy, since nothing is multiplied by
    // alpha on this path.
    EXPECT_EQ((SPixel{255, 0, 7, 0}), pixelOf(*image, 1, 0));
    EXPECT_TRUE(imagingtest::bgra32() == *image->getRGBAPixelFormat());
}

TEST(WXRGBAImage, WithoutAnAlphaChannelEveryPixelIsOpaqueButNotFlaggedSo) {
    wxImage native(2, 2);
    native.SetRGB(wxRect(0, 0, 2, 2), 9, 8, 7);
    native.SetRGB(1, 1, 1, 2, 3);
    // The mask colour equals the pixel at 1,1. That pixel must still come out with alpha 255, so a
    // mask is not turned into transparency.
    native.SetMaskColour(1, 2, 3);
    P<CWXRGBAImage> image = newObj<CWXRGBAImage>(native);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(255, pixelOf(*image, x, y).a) << x << "," << y;
    }
    EXPECT_EQ((SPixel{1, 2, 3, 255}), pixelOf(*image, 1, 1));
    EXPECT_FALSE(image->isOpaque());
    // The flag is not derived while copying. It becomes true only when updateOpaque is asked for
    // it, here because all four alpha values are 255.
    image->updateOpaque();
    EXPECT_TRUE(image->isOpaque());
}

TEST(WXRGBAImage, ABitmapIsCopiedThroughItsImage) {
    wxImage native(3, 2);
    native.SetAlpha();
    native.SetRGB(wxRect(0, 0, 3, 2), 50, 60, 70);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            native.SetAlpha(x, y, 255);
    native.SetRGB(2, 1, 200, 100, 0);
    native.SetAlpha(2, 1, 90);
    wxBitmap const bitmap(native, 32);
    P<CWXRGBAImage> image = newObj<CWXRGBAImage>(bitmap);
    ASSERT_EQ(CSize(3, 2), image->getSize());
    EXPECT_EQ((SPixel{50, 60, 70, 255}), pixelOf(*image, 0, 0));
    // Red 200 at alpha 90 would be stored as about 71, and 71 * 255 / 90 gives 201. Hence the
    // tolerance of 2 for the colours, while alpha is not scaled and must match exactly.
    SPixel const translucent = pixelOf(*image, 2, 1);
    // The bitmap keeps premultiplied pixels: values come back within rounding.
    EXPECT_NEAR(200, translucent.r, 2);
    EXPECT_NEAR(100, translucent.g, 2);
    EXPECT_EQ(90, translucent.a);
}

TEST(WXRGBAImage, ImagesOfAnotherSizeAreRefused) {
    P<CWXRGBAImage> image = newObj<CWXRGBAImage>(wxImage(2, 2));
    // The image keeps the size it was made with: a source of 3 x 2 is an error for a 2 x 2 image
    // and does not resize it.
    EXPECT_THROW(image->initFromWx(wxImage(3, 2)), CInvalidArgError);
}

// Checks both directions together. A swap of red and blue made the same way in each would cancel
// out here, which is why the tests above also check each direction alone.
TEST(WXRGBAImage, ARoundTripKeepsEveryChannel) {
    P<CRGBAImage> source = imageOf(2, 1, {argb(40, 10, 20, 30), argb(255, 9, 99, 199)});
    P<CWXBitmap> bitmap = newObj<CWXBitmap>(*source, 0);
    P<CWXRGBAImage> back = newObj<CWXRGBAImage>(bitmap->getWxBitmap().ConvertToImage());
    EXPECT_EQ((SPixel{10, 20, 30, 40}), pixelOf(*back, 0, 0));
    EXPECT_EQ((SPixel{9, 99, 199, 255}), pixelOf(*back, 1, 0));
}

} // namespace
} // namespace wxdrawtest
