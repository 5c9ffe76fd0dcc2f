/*
 * Checks the seven kinds of sheet item format, and the behaviour they share, by letting them draw
 * and comparing the result as text. A type number picks the kind, setters change its measures, and
 * the helpers then collect preview, overlay, cut marks or areas from a fresh target. The strings
 * stand in drawing order, so the expectations fix which shape lies on top as well as position and
 * style. Measures follow from width, height, fold width, inner diameter and overlap, and many
 * cases change one of these on a format already used above.
 */
#include <gtest/gtest.h>

#include "FormatFixtures.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/view/GraphicControl.h"
#include "slv/format/SheetItemFormats.h"
#include "wxutil/WXString.h"

using namespace formattest;
using graphics::CGraphicDocument;
using graphics::CGraphicDocumentMask;
using graphics::components::CGraphicControls;
using slv::CSheetItemFormat;
using slv::ItemType;
using strings = std::vector<std::string>;

namespace {

// A fresh document for each call keeps shapes of earlier calls out of the list. The return value
// is dropped here; the cases that expect a refusal call GetPreview themselves.
strings Preview(CSheetItemFormat& f, int mode = 0) {
    zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
    f.GetPreview(doc.get(), slv::SSheetItemPreviewSettings{mode});
    return styles(*doc);
}

strings Overlay(CSheetItemFormat& f) {
    zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
    f.GetPreviewOverlay(doc.get(), slv::SSheetItemPreviewSettings());
    return styles(*doc);
}

// A depth of 0 afterwards means that each update begun on the document was also ended.
strings CutMarks(CSheetItemFormat& f) {
    zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
    EXPECT_TRUE(f.GetCutMarks(doc.get()));
    EXPECT_EQ(0, doc->GetUpdateDepth());
    return shapes(*doc);
}

// The start points of the cut-mark lines, each once, in order.
strings CutPoints(CSheetItemFormat& f) {
    strings points;
    for (std::string const& line : CutMarks(f)) {
        // Cuts the text between the leading letter and the arrow: "L 10,20>5,20" gives "10,20".
        // Only neighbouring repeats are merged, so the strokes of one mark have to be drawn one
        // after another to count as one point.
        std::string from = line.substr(2, line.find('>') - 2);
        if (points.empty() || points.back() != from) points.push_back(from);
    }
    return points;
}

// The content box is handed out only on request, because the controls object ends with this call.
strings Areas(CSheetItemFormat& f, graphics::SRect* contentBox = nullptr) {
    zuvo::P<CGraphicControls> controls = zuvo::newObj<CGraphicControls>();
    EXPECT_TRUE(f.GetAreas(controls.get()));
    EXPECT_EQ(0, controls->GetUpdateDepth());
    if (contentBox != nullptr) *contentBox = controls->GetContentBox();
    return areas(*controls);
}

TEST(SheetItemFormatKinds, DefaultsOfEveryKind) {
    // Each row holds the type number, default width, height, fold width and inner diameter, and
    // whether the kind can fold.
    struct SCase {
        int type;
        double width, height, fold, inner;
        bool foldable;
    } const cases[] = {
        {0, 273, 183, 16, 0, false}, {1, 110, 180, 0, 0, true},  {2, 121, 121, 0, 0, true},
        {3, 121, 121, 0, 0, true},   {4, 151, 118, 6, 0, false}, {5, 117, 117, 0, 41, false},
        {6, 270, 150, 10, 0, false},
    };
    for (SCase const& c : cases) {
        zuvo::P<CSheetItemFormat> f = makeItem(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.type, f->GetType());
        EXPECT_EQ(c.width, f->GetWidth());
        EXPECT_EQ(c.height, f->GetHeight());
        EXPECT_EQ(c.fold, f->GetWidthFold());
        EXPECT_EQ(c.inner, f->GetInnerDiameter());
        EXPECT_EQ(0, f->GetTopDistance());
        EXPECT_EQ(0, f->GetLeftDistance());
        EXPECT_EQ(0, f->GetBackgroundOverlap());
        EXPECT_FALSE(f->GetFolded());
        EXPECT_EQ(c.foldable, f->IsFoldable());
        // Every kind stores the flag, and GetFolded returns it as stored. IsFolded also asks
        // whether the kind can fold, so a DVD case answers true to the first and false to the
        // second.
        f->SetFolded(true);
        EXPECT_EQ(c.foldable, f->IsFolded());
        EXPECT_TRUE(f->GetFolded());
        EXPECT_EQ(rectText(graphics::SRect(0, 0, c.width, c.height)), rectText(f->GetBoundingRect()));
    }
}

TEST(SheetItemFormatKinds, UnknownTypesThrow) {
    // 7 and -1 are the nearest values outside the valid range 0 to 6.
    for (int type : {7, -1, 100}) {
        try {
            makeItem(type);
            ADD_FAILURE() << type;
        } catch (wxutil::CWXError const& error) {
            // The message is compared letter for letter, so rewording it in the factory breaks
            // this test.
            EXPECT_EQ("CSheetItemFormat.NewInstance unknwown type",
                      std::string(wxutil::toWXString(error.getText()).utf8_str()));
        }
    }
}

TEST(SheetItemFormatKinds, EqualityAssignAndDisplayName) {
    zuvo::P<CSheetItemFormat> small = makeItem(0);
    zuvo::P<CSheetItemFormat> big = makeItem(0);
    big->SetWidth(500);
    big->SetHeight(10);
    // Size plays no part in equality: 273 by 183 equals 500 by 10. Type and folded flag do count,
    // and a null argument compares as unequal.
    EXPECT_TRUE(small->IsEqual(big.get()));
    zuvo::P<CSheetItemFormat> front = makeItem(3);
    zuvo::P<CSheetItemFormat> folded = makeItem(3);
    folded->SetFolded(true);
    EXPECT_FALSE(front->IsEqual(folded.get()));
    EXPECT_FALSE(front->IsEqual(makeItem(2).get()));
    EXPECT_FALSE(front->IsEqual(nullptr));

    zuvo::P<CSheetItemFormat> source = makeItem(5);
    // Each measure gets a value of its own from 1 to 7, so two fields swapped in Assign would show
    // up.
    source->SetTopDistance(1);
    source->SetLeftDistance(2);
    source->SetWidth(3);
    source->SetHeight(4);
    source->SetWidthFold(5);
    source->SetFolded(true);
    source->SetInnerDiameter(6);
    source->SetBackgroundOverlap(7);
    zuvo::P<CSheetItemFormat> copy = makeItem(0);
    copy->Assign(source.get());
    // Assign copies the measures but leaves the kind alone: a disc's values in a DVD case still
    // make a DVD case.
    EXPECT_EQ(0, copy->GetType());
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7}),
              (std::vector<double>{copy->GetTopDistance(), copy->GetLeftDistance(), copy->GetWidth(),
                                   copy->GetHeight(), copy->GetWidthFold(), copy->GetInnerDiameter(),
                                   copy->GetBackgroundOverlap()}));
    EXPECT_TRUE(copy->GetFolded());
    // The overlap of 7 is added on every side: the origin moves to -7, the width is 3 + 14 = 17
    // and the height 4 + 14 = 18.
    EXPECT_EQ(rectText(graphics::SRect(-7, -7, 17, 18)), rectText(copy->GetBoundingRect()));

    EXPECT_EQ(slv::ItemTypeToStr(slv::ItemTypeJewelCaseFront), front->GetDisplayName());
    EXPECT_EQ(slv::ItemTypeToStr(slv::ItemTypeJewelCaseFront) + ",Folded", folded->GetDisplayName());
    // The name is put together on each call, so a format created before the texts were replaced
    // already shows the new word.
    CScopedTexts texts({{"slv.CSheetFormat.Folded", "Gefaltet"}});
    EXPECT_EQ(slv::ItemTypeToStr(slv::ItemTypeJewelCaseFront) + ",Gefaltet", folded->GetDisplayName());
}

TEST(SheetItemFormatKinds, JewelBackWithStoredFoldedFlagDrawsAsFolded) {
    zuvo::P<CSheetItemFormat> back = makeItem(4);
    back->SetFolded(true);
    EXPECT_FALSE(back->IsFolded());
    EXPECT_TRUE(back->GetFolded());
    strings const points = CutPoints(*back);
    ASSERT_GE(points.size(), 8u);
    // The first six points are the corners and the middles of the sides. The fold marks follow at
    // half the width, 151 / 2 = 75.5, not at the fold width.
    EXPECT_EQ("75.5,0", points[6]);
    EXPECT_EQ("75.5,118", points[7]);
    strings const a = Areas(*back);
    ASSERT_EQ(6u, a.size());
    // The areas do split at the fold width: 6 for the back and 151 - 6 = 145 for the front. They
    // come before the kind's own flap areas, which brings the total to six.
    EXPECT_EQ("back [Back] 0,0,6,118", a[1]);
    EXPECT_EQ("front [Front] 6,0,145,118", a[2]);
}

TEST(CaseFormats, DVDCaseSpineAreasAndKeys) {
    zuvo::P<CSheetItemFormat> dvd = makeItem(0);
    EXPECT_EQ(1, dvd->GetFoldCount());
    // The spine is centred: (273 - 16) / 2 = 128.5, and the front starts at 128.5 + 16 = 144.5.
    // The index makes no difference here, since 5 gives the same rectangle as 0.
    EXPECT_EQ("128.5,0,16,183", rectText(dvd->GetFoldRect(0)));
    EXPECT_EQ("128.5,0,16,183", rectText(dvd->GetFoldRect(5)));
    graphics::SRect box;
    EXPECT_EQ((strings{"background [Background] 0,0,273,183", "back [Back] 0,0,128.5,183",
                       "spine [Spine] 128.5,0,16,183", "front [Front] 144.5,0,128.5,183"}),
              Areas(*dvd, &box));
    EXPECT_EQ("0,0,273,183", rectText(box));
    {
        // The background has a key without the kind's name, while back, spine and front use keys
        // of the DVD case.
        CScopedTexts texts({{"slv.CSheetItemFormatDVDCase.Back", "Ruecken"},
                            {"slv.CSheetItemFormatDVDCase.Fold", "Falz"},
                            {"slv.CSheetItemFormatDVDCase.Front", "Vorne"},
                            {"slv.CSheetItemFormat.Background", "Hintergrund"}});
        EXPECT_EQ((strings{"background [Hintergrund] 0,0,273,183", "back [Ruecken] 0,0,128.5,183",
                           "spine [Falz] 128.5,0,16,183", "front [Vorne] 144.5,0,128.5,183"}),
                  Areas(*dvd));
        // The Blu-ray case asks its own keys.
        strings const blu = Areas(*makeItem(6));
        // With the DVD texts replaced, the default word must still appear here. The width is (270
        // - 10) / 2 = 130.
        EXPECT_EQ("back [Back] 0,0,130,150", blu[1]);
    }
    // Mode 0 fills in greys and mode 1 in lighter tones; the geometry is the same in both. The
    // overlay has no fill at all, so it does not cover what lies below.
    EXPECT_EQ((strings{"R 0,0,273,183 | 0,0,0 | 200,200,200", "R 128.5,0,16,183 | 0,0,0 | 170,170,170"}),
              Preview(*dvd));
    EXPECT_EQ((strings{"R 0,0,273,183 | 0,0,0 | 255,255,255", "R 128.5,0,16,183 | 0,0,0 | 230,230,230"}),
              Preview(*dvd, 1));
    EXPECT_EQ((strings{"R 0,0,273,183 | 0,0,0 | none", "R 128.5,0,16,183 | 128,128,128 dot | none"}), Overlay(*dvd));
    // Stored folded: the base back and front first, split at the fold width.
    dvd->SetFolded(true);
    strings const folded = Areas(*dvd);
    ASSERT_EQ(6u, folded.size());
    // Here 16 is taken as the width of the back and 273 - 16 = 257 is left for the front, unlike
    // the centred spine above.
    EXPECT_EQ("back [Back] 0,0,16,183", folded[1]);
    EXPECT_EQ("front [Front] 16,0,257,183", folded[2]);
}

TEST(CaseFormats, BluRaySpineCutMarksAndZeroFold) {
    zuvo::P<CSheetItemFormat> blu = makeItem(6);
    EXPECT_EQ("130,0,10,150", rectText(blu->GetFoldRect(0)));
    // Order of the points: corners clockwise from the top left, both sides at half the height 75,
    // then the spine edges at the top and at the bottom.
    EXPECT_EQ((strings{"0,0", "270,0", "270,150", "0,150", "0,75", "270,75", "130,0", "140,0", "130,150",
                       "140,150"}),
              CutPoints(*blu));
    // Ten points make 24 lines: six points with two strokes and four with three.
    EXPECT_EQ(2u * 6 + 3 * 4, CutMarks(*blu).size());
    zuvo::P<CSheetItemFormat> dvd = makeItem(0);
    // A zero fold width brings the fold count to 0, but the rectangle is still returned, empty and
    // in the middle at 273 / 2 = 136.5. The spine area stays in the list too, which is why the
    // front is at index 3.
    dvd->SetWidthFold(0);
    EXPECT_EQ(0, dvd->GetFoldCount());
    EXPECT_EQ("136.5,0,0,183", rectText(dvd->GetFoldRect(0)));
    strings const a = Areas(*dvd);
    EXPECT_EQ("back [Back] 0,0,136.5,183", a[1]);
    EXPECT_EQ("front [Front] 136.5,0,136.5,183", a[3]);
}

TEST(CaseFormats, JewelCaseBackFlaps) {
    zuvo::P<CSheetItemFormat> back = makeItem(4);
    EXPECT_EQ(2, back->GetFoldCount());
    // Index 0 is the left flap and 1 the right one at 151 - 6 = 145; 2 gives the left flap again.
    // The body keeps 151 - 2 * 6 = 139.
    EXPECT_EQ("0,0,6,118", rectText(back->GetFoldRect(0)));
    EXPECT_EQ("145,0,6,118", rectText(back->GetFoldRect(1)));
    EXPECT_EQ("0,0,6,118", rectText(back->GetFoldRect(2)));
    EXPECT_EQ((strings{"background [Background] 0,0,151,118", "fold-left [Left Fold] 0,0,6,118",
                       "body [Body] 6,0,139,118", "fold-right [Right Fold] 145,0,6,118"}),
              Areas(*back));
    {
        // The flap and body texts of the jewel case back are looked up under the DVD case prefix,
        // so renaming those keys would lose their translations. The background key is not replaced
        // and keeps its default word.
        CScopedTexts texts({{"slv.CSheetItemFormatDVDCase.LeftFold", "L"},
                            {"slv.CSheetItemFormatDVDCase.Body", "B"},
                            {"slv.CSheetItemFormatDVDCase.RightFold", "R"}});
        EXPECT_EQ((strings{"background [Background] 0,0,151,118", "fold-left [L] 0,0,6,118", "body [B] 6,0,139,118",
                           "fold-right [R] 145,0,6,118"}),
                  Areas(*back));
    }
    // The fold lines of the preview stop 1 short of both edges, from 117 to 1 at a height of 118.
    // Those of the overlay below run the full height, and that overlay has no outline rectangle.
    EXPECT_EQ((strings{"R 0,0,151,118 | 0,0,0 | 200,200,200", "L 6,117>6,1 | 128,128,128 dot | w0",
                       "L 145,117>145,1 | 128,128,128 dot | w0"}),
              Preview(*back));
    EXPECT_EQ("R 0,0,151,118 | 0,0,0 | 255,255,255", Preview(*back, 1)[0]);
    EXPECT_EQ((strings{"L 6,118>6,0 | 128,128,128 dot | w0", "L 145,118>145,0 | 128,128,128 dot | w0"}),
              Overlay(*back));
    EXPECT_EQ((strings{"0,0", "151,0", "151,118", "0,118", "0,59", "151,59", "6,0", "145,0", "6,118", "145,118"}),
              CutPoints(*back));
    back->SetWidthFold(0);
    EXPECT_EQ(0, back->GetFoldCount());
}

TEST(CaseFormats, SinglePagesFoldAtTheFoldWidth) {
    for (int type : {3, 2}) {
        SCOPED_TRACE(type);
        zuvo::P<CSheetItemFormat> front = makeItem(type);
        EXPECT_EQ((strings{"R 0,0,121,121 | 0,0,0 | none"}), Overlay(*front));
        EXPECT_EQ((strings{"R 0,0,121,121 | 0,0,0 | 170,170,170"}), Preview(*front));
        EXPECT_EQ((strings{"R 0,0,121,121 | 0,0,0 | 230,230,230"}), Preview(*front, 1));
        EXPECT_EQ(0, front->GetFoldCount());
        front->SetFolded(true);
        // The opened page is two pages wide, and the line is drawn at the fold width. This kind's
        // default fold width is 0, so the flag alone would not put the line in the middle.
        front->SetWidthFold(121);
        front->SetWidth(242);
        EXPECT_EQ((strings{"R 0,0,242,121 | 0,0,0 | none", "L 121,120>121,1 | 128,128,128 dot | w0"}),
                  Overlay(*front));
        EXPECT_EQ("L 121,120>121,1 | 128,128,128 dot | w0", Preview(*front)[1]);
        EXPECT_EQ(1, front->GetFoldCount());
        // The fold rectangle is the part left of the fold line, as wide as the fold width.
        EXPECT_EQ("0,0,121,121", rectText(front->GetFoldRect(0)));
    }
}

TEST(BookletAndDisc, FoldedAndUnfoldedBooklet) {
    zuvo::P<CSheetItemFormat> booklet = makeItem(1);
    booklet->SetFolded(true);
    // 55 is half of 110, so back and front come out equal and the cut marks meet the fold line.
    // The booklet's default fold width is 0.
    booklet->SetWidthFold(55);
    EXPECT_EQ((strings{"background [Background] 0,0,110,180", "back [Back] 0,0,55,180",
                       "front [Front] 55,0,55,180"}),
              Areas(*booklet));
    strings const points = CutPoints(*booklet);
    ASSERT_EQ(8u, points.size());
    EXPECT_EQ("55,0", points[6]);
    EXPECT_EQ("55,180", points[7]);
    EXPECT_EQ((strings{"R 0,0,110,180 | 0,0,0 | 200,200,200", "L 55,179>55,1 | 128,128,128 dot | w0"}),
              Preview(*booklet));
    EXPECT_EQ("R 0,0,110,180 | 0,0,0 | 255,255,255", Preview(*booklet, 1)[0]);
    EXPECT_EQ((strings{"R 0,0,110,180 | 0,0,0 | none", "L 55,179>55,1 | 128,128,128 dot | w0"}), Overlay(*booklet));
    booklet->SetFolded(false);
    EXPECT_EQ(1u, Preview(*booklet).size());
    EXPECT_EQ(1u, Overlay(*booklet).size());
    // The fold count follows the fold width, still 55, and not the flag. Fold lines, fold marks
    // and the back and front areas depend on the flag and are gone.
    EXPECT_EQ(1, booklet->GetFoldCount());
    EXPECT_EQ(6u, CutPoints(*booklet).size());
    EXPECT_EQ(1u, Areas(*booklet).size());
}

TEST(BookletAndDisc, DefaultDisc) {
    zuvo::P<CSheetItemFormat> disc = makeItem(5);
    // The number after the centre is the diameter. The circles go from large to small because each
    // filled one covers the middle of the one before; in reverse order only the largest would be
    // seen.
    EXPECT_EQ((strings{"C 58.5,58.5 117 | 0,0,0 | 170,170,170 | w0", "C 58.5,58.5 41 | 0,0,0 | 200,200,200 | w0",
                       "C 58.5,58.5 15 | 0,0,0 | 255,255,255 | w0"}),
              Preview(*disc));
    EXPECT_EQ((strings{"C 58.5,58.5 117 | 0,0,0 | 255,255,255 | w0", "C 58.5,58.5 41 | 0,0,0 | 230,230,230 | w0",
                       "C 58.5,58.5 15 | 0,0,0 | 255,255,255 | w0"}),
              Preview(*disc, 1));
    EXPECT_EQ((strings{"C 58.5,58.5 117 | 0,0,0 | none | w0", "C 58.5,58.5 41 | 0,0,0 | none | w0",
                       "C 58.5,58.5 15 | 0,0,0 | none | w0"}),
              Overlay(*disc));
    zuvo::P<CReadableMask> mask = zuvo::newObj<CReadableMask>();
    EXPECT_TRUE(disc->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings()));
    ASSERT_EQ(2, mask->GetItemCount());
    auto maskItem = [&](int i) { return mask->Item(i); };
    // The white disc has to come first, as the black hole painted after it would otherwise be
    // covered.
    EXPECT_EQ("C 58.5,58.5 117 | 255,255,255 | 255,255,255 | w0", styled(maskItem(0)));
    EXPECT_EQ("C 58.5,58.5 41 | 0,0,0 | 0,0,0 | w0", styled(maskItem(1)));
    zuvo::P<CGraphicDocument> cut = zuvo::newObj<CGraphicDocument>();
    EXPECT_TRUE(disc->GetCutMarks(cut.get()));
    // A disc is cut along two dotted circles instead of getting marks at corners.
    EXPECT_EQ((strings{"C 58.5,58.5 117 | 128,128,128 dot | none | w0.2", "C 58.5,58.5 41 | 128,128,128 dot | none | w0.2"}),
              styles(*cut));
    EXPECT_EQ((strings{"background [Background] 0,0,117,117"}), Areas(*disc));
    EXPECT_EQ(0, disc->GetFoldCount());
}

TEST(BookletAndDisc, DiscOverlapOddHeightAndNoHole) {
    zuvo::P<CSheetItemFormat> disc = makeItem(5);
    disc->SetBackgroundOverlap(2);
    zuvo::P<CReadableMask> mask = zuvo::newObj<CReadableMask>();
    disc->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings());
    // The overlap is added once to the diameter, 117 + 2 = 119, and taken once from the hole, 41 -
    // 2 = 39. Rectangular kinds grow by it on each side instead.
    EXPECT_EQ("C 58.5,58.5 119", shape(mask->Item(0)));
    EXPECT_EQ("C 58.5,58.5 39", shape(mask->Item(1)));
    strings const preview = Preview(*disc);
    ASSERT_EQ(5u, preview.size());
    // The guides come last, on top of the filled circles. The inner one has diameter 40, not the
    // 39 of the mask, so the two figures are not interchangeable.
    EXPECT_EQ("C 58.5,58.5 119 | 128,128,128 dot | none | w0", preview[3]);
    EXPECT_EQ("C 58.5,58.5 40 | 128,128,128 dot | none | w0", preview[4]);
    zuvo::P<CGraphicDocument> collision = zuvo::newObj<CGraphicDocument>();
    EXPECT_TRUE(disc->GetCollision(collision.get()));
    EXPECT_EQ((strings{"C 58.5,58.5 119 | none | none | w0"}), styles(*collision));

    // A height other than the width shows which centre each shape uses: the guides and the
    // collision circle take y = 100 / 2 = 50.
    disc->SetHeight(100);
    strings const tall = Preview(*disc);
    // The lengths 15 and 13 cut off the style and equal the lengths of the expected texts, so they
    // change together with them.
    EXPECT_EQ("C 58.5,58.5 117", tall[0].substr(0, 15));
    EXPECT_EQ("C 58.5,50 119", tall[3].substr(0, 13));
    collision = zuvo::newObj<CGraphicDocument>();
    disc->GetCollision(collision.get());
    EXPECT_EQ((strings{"C 58.5,50 119"}), shapes(*collision));
    // Everything else keeps the centre at half the width.
    EXPECT_EQ((strings{"C 58.5,58.5 117", "C 58.5,58.5 41", "C 58.5,58.5 15"}),
              [&] {
                  zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
                  disc->GetPreviewOverlay(doc.get(), slv::SSheetItemPreviewSettings());
                  return shapes(*doc);
              }());
    zuvo::P<CGraphicDocument> cuts = zuvo::newObj<CGraphicDocument>();
    disc->GetCutMarks(cuts.get());
    EXPECT_EQ((strings{"C 58.5,58.5 117", "C 58.5,58.5 41"}), shapes(*cuts));
    mask = zuvo::newObj<CReadableMask>();
    disc->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings());
    EXPECT_EQ("C 58.5,58.5 119", shape(mask->Item(0)));

    zuvo::P<CSheetItemFormat> open = makeItem(5);
    // Without a hole, preview and overlay refuse and add nothing, while the mask is still drawn
    // with both of its circles.
    open->SetInnerDiameter(0);
    zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
    EXPECT_FALSE(open->GetPreview(doc.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_FALSE(open->GetPreviewOverlay(doc.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ(0, doc->GetItemCount());
    mask = zuvo::newObj<CReadableMask>();
    EXPECT_TRUE(open->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ(2, mask->GetItemCount());
    // The cut circles are drawn all the same, the hole one of diameter 0.
    cuts = zuvo::newObj<CGraphicDocument>();
    EXPECT_TRUE(open->GetCutMarks(cuts.get()));
    EXPECT_EQ((strings{"C 58.5,58.5 117", "C 58.5,58.5 0"}), shapes(*cuts));
    zuvo::P<CSheetItemFormat> flat = makeItem(5);
    // The same document is reused on purpose: a count still at 0 shows that nothing was drawn
    // before the refusal.
    flat->SetWidth(0);
    EXPECT_FALSE(flat->GetPreview(doc.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ(0, doc->GetItemCount());
    // The hole was already 0 when the mask succeeded above, so it is the height that makes it fail
    // now.
    open->SetHeight(0);
    mask = zuvo::newObj<CReadableMask>();
    EXPECT_FALSE(open->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ(0, mask->GetItemCount());
}

// A kind that draws only what the base class draws.
class CPlainFormat : public CSheetItemFormat {
public:
    // Only the type is that of a DVD case; the spine and its areas are not part of this class, as
    // the single background area at the end of the next test shows.
    slv::ItemType GetType() const override { return slv::ItemTypeDVDCase; }
    // Reports success without drawing. The using declarations that follow let the test call two
    // helpers of the base class directly.
    bool GetPreview(CGraphicDocument*, slv::SSheetItemPreviewSettings) override { return true; }
    using CSheetItemFormat::AddCutMark;
    using CSheetItemFormat::AddOverlapGuide;
};

TEST(SheetItemFormatDrawing, CutMarkCrossAndOverlapGuide) {
    CPlainFormat plain;
    zuvo::P<CGraphicDocument> doc = zuvo::newObj<CGraphicDocument>();
    plain.AddCutMark(doc.get(), 10, 20, true, true, true, true);
    // Strokes of length 5 lead away from the point in the order left, up, right, down. With all
    // four flags off, nothing is added and the count stays at 4.
    EXPECT_EQ((strings{"L 10,20>5,20 | 128,128,128 | w0.2", "L 10,20>10,15 | 128,128,128 | w0.2",
                       "L 10,20>15,20 | 128,128,128 | w0.2", "L 10,20>10,25 | 128,128,128 | w0.2"}),
              styles(*doc));
    plain.AddCutMark(doc.get(), 1, 1, false, false, false, false);
    EXPECT_EQ(4, doc->GetItemCount());

    plain.SetWidth(10);
    plain.SetHeight(20);
    // The second value is the number of guides expected. 0.0001 is enough to draw one and 0.00009
    // is not; -3 draws one too, so the size counts and not the sign.
    for (auto const& c : {std::make_pair(0.00009, 0), std::make_pair(0.0001, 1), std::make_pair(-3.0, 1)}) {
        zuvo::P<CGraphicDocument> guide = zuvo::newObj<CGraphicDocument>();
        plain.SetBackgroundOverlap(c.first);
        plain.AddOverlapGuide(guide.get());
        EXPECT_EQ(c.second, guide->GetItemCount()) << c.first;
        // Every kind's preview follows the same rule.
        for (int type = 0; type < 7; ++type) {
            // The disc is left out because it adds two guide circles, not one rectangle.
            if (type == 5) continue;
            zuvo::P<CSheetItemFormat> f = makeItem(type);
            f->SetBackgroundOverlap(c.first);
            zuvo::P<CSheetItemFormat> bare = makeItem(type);
            // Comparing with an unchanged format of the same kind leaves just the guide as the
            // difference, whatever else that kind draws.
            EXPECT_EQ(Preview(*bare).size() + c.second, Preview(*f).size()) << type << " " << c.first;
        }
    }
    plain.SetBackgroundOverlap(2);
    doc = zuvo::newObj<CGraphicDocument>();
    plain.AddOverlapGuide(doc.get());
    // The overlap of 2 goes on each side: 10 + 4 = 14 and 20 + 4 = 24, starting at -2.
    EXPECT_EQ((strings{"R -2,-2,14,24 | 128,128,128 dot | none"}), styles(*doc));
    // Without overlap the base shapes lie on the item.
    plain.SetBackgroundOverlap(0);
    zuvo::P<CReadableMask> mask = zuvo::newObj<CReadableMask>();
    EXPECT_TRUE(plain.GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ("R 0,0,10,20 | none | 255,255,255",
              styled(mask->Item(0)));
    zuvo::P<CGraphicDocument> collision = zuvo::newObj<CGraphicDocument>();
    EXPECT_TRUE(plain.GetCollision(collision.get()));
    EXPECT_EQ((strings{"R 0,0,10,20 | none | none"}), styles(*collision));
    // The base class has no overlay: it returns false and leaves the document as it was, with the
    // one collision shape from above.
    EXPECT_FALSE(plain.GetPreviewOverlay(collision.get(), slv::SSheetItemPreviewSettings()));
    EXPECT_EQ(1, collision->GetItemCount());
    EXPECT_EQ((strings{"background [Background] 0,0,10,20"}), Areas(plain));
}

} // namespace
