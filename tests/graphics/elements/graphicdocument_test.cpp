/*
 * Exercises the graphic document, the container whose items are elements: their order, removal,
 * hit tests, searches, changes to all of them at once, copying, sharing and collisions. Most tests
 * build a document from named rectangles and read the names back from bottom to top, so that an
 * order shows as a string such as "BCDAE". As in any container the bounds are computed on request,
 * and a counter shows which calls made them stale. Removing a single element does not, so its
 * caller has to close an update bracket afterwards. The tests hold references of their own to the
 * elements, which lets them check ownership and listeners after an element has left.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/elements/Tags.h"
#include "graphics/render/ViewContext.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"

using namespace graphics;
using graphicstest::CSeeThroughKind;

namespace {

// A document that counts its recomputations and can take in any object.
class CTestDocument : public CGraphicDocument {
public:
    void UpdateBoundingBox() override {
        ++recomputations;
        CGraphicDocument::UpdateBoundingBox();
    }
    // Takes the base type that Add does not, and only appends: the change is not announced here,
    // so bounds already computed are not marked stale by this line.
    void AddAnyObject(CGraphicBase* object) { AppendItem(object); }
    int recomputations = 0;
};

zuvo::P<CGraphicRectangle> Rect(SRect const& r, char const* name = "") {
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>(r, *wxBLACK_PEN, *wxBLACK_BRUSH);
    rect->SetName(name);
    return rect;
}

// The names of the elements, bottom first, joined.
std::string Order(CGraphicDocument* document) {
    std::string order;
    for (int i = 0; i < document->GetItemCount(); ++i) order += std::string(document->GetItem(i)->GetName().utf8_str());
    return order;
}

// A document of the elements A to E.
zuvo::P<CTestDocument> Letters(std::vector<zuvo::P<CGraphicRectangle>>& elements) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    for (char const* name : {"A", "B", "C", "D", "E"}) {
        elements.push_back(Rect(SRect(0, 0, 1, 1), name));
        document->Add(elements.back());
    }
    return document;
}

TEST(GraphicDocument, AddListensAndMarksTheBoundsStale) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    EXPECT_EQ(SRect(), document->GetBoundingRect());
    zuvo::P<CGraphicRectangle> rect = Rect(SRect(0, 0, 10, 10));
    document->Add(rect);
    EXPECT_TRUE(rect->HasListener(document));
    EXPECT_EQ(SRect(0, 0, 10, 10), document->GetBoundingRect());
    // A second Add is not refused: it makes a second entry with its own reference, giving three
    // with the local pointer. The index reported is that of the lowest entry.
    document->Add(rect);
    EXPECT_EQ(2, document->GetItemCount());
    EXPECT_EQ(3, rect->getRefCount());
    EXPECT_EQ(0, document->GetIndexOfElement(rect));
    EXPECT_EQ(-1, document->GetIndexOfElement(Rect(SRect())));
    // Indexes outside the list give a null pointer and no exception, on either side.
    EXPECT_TRUE(document->GetItem(2).isNull());
    EXPECT_TRUE(document->GetItem(-1).isNull());
}

TEST(GraphicDocument, ZOrderMovesOneEntry) {
    std::vector<zuvo::P<CGraphicRectangle>> e;
    zuvo::P<CTestDocument> document = Letters(e);
    document->GetBoundingRect();
    // The index is the place after the move: A is taken out of ABCDE, leaving BCDE, and put in at
    // 3, which gives BCDAE.
    document->SetIndexOfElement(e[0], 3);
    EXPECT_EQ("BCDAE", Order(document));
    std::vector<zuvo::P<CGraphicRectangle>> f;
    zuvo::P<CTestDocument> other = Letters(f);
    other->SetIndexOfElement(f[4], 0);
    EXPECT_EQ("EABCD", Order(other));
    // C is already at index 3 of EABCD, so the call must leave the order as it is.
    other->SetIndexOfElement(f[2], 3);
    EXPECT_EQ("EABCD", Order(other));
    // Outside the list or a stranger: nothing changes.
    other->SetIndexOfElement(f[1], 5);
    other->SetIndexOfElement(f[1], -1);
    other->SetIndexOfElement(e[1], 0);
    EXPECT_EQ("EABCD", Order(other));
    // The move is no removal followed by an Add as seen from outside: the element ends with one
    // reference from the document and is still listened to.
    EXPECT_EQ(2, e[0]->getRefCount());
    EXPECT_TRUE(e[0]->HasListener(document));
    // The order plays no part in the bounds.
    EXPECT_EQ(1, document->recomputations);
    document->GetBoundingRect();
    EXPECT_EQ(1, document->recomputations);
}

TEST(GraphicDocument, RemoveTellsNobody) {
    std::vector<zuvo::P<CGraphicRectangle>> e;
    zuvo::P<CTestDocument> document = Letters(e);
    e[4]->SetCenter(SPoint(100, 100));
    // The unit square around (100, 100) ends at 100.5, which fixes the far corner of the bounds.
    EXPECT_EQ(SRect(0, 0, 100.5, 100.5), document->GetBoundingRect());
    int before = document->recomputations;
    EXPECT_FALSE(document->Remove(Rect(SRect())));
    EXPECT_TRUE(document->Remove(e[4]));
    EXPECT_FALSE(e[4]->HasListener(document));
    EXPECT_EQ(1, e[4]->getRefCount());
    EXPECT_EQ("ABCD", Order(document));
    // Stale bounds until a bracket closes.
    EXPECT_EQ(SRect(0, 0, 100.5, 100.5), document->GetBoundingRect());
    EXPECT_EQ(before, document->recomputations);
    // An empty bracket is enough to mark the bounds stale; only then does the far corner of the
    // removed element disappear.
    document->BeginUpdate();
    document->EndUpdate();
    EXPECT_EQ(SRect(0, 0, 1, 1), document->GetBoundingRect());
}

TEST(GraphicDocument, RemoveTakesTheTopEntryOfATwiceAddedElement) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    zuvo::P<CGraphicRectangle> a = Rect(SRect(), "A");
    zuvo::P<CGraphicRectangle> b = Rect(SRect(), "B");
    document->Add(a);
    document->Add(b);
    document->Add(a);
    EXPECT_TRUE(document->Remove(a));
    // Of A, B, A the top entry goes. Taking the lowest instead would have left "BA".
    EXPECT_EQ("AB", Order(document));
    // The one registration per entry went with it: the entry left still
    // reports its changes.
    EXPECT_TRUE(a->HasListener(document));
    EXPECT_EQ(SRect(), document->GetBoundingRect());
    a->SetCenter(SPoint(-10, -10));
    // The rectangles have no size but still count as points: one at (-10, -10) and one at the
    // origin span 10 by 10.
    EXPECT_EQ(SRect(-10, -10, 10, 10), document->GetBoundingRect());
    EXPECT_TRUE(document->Remove(a));
    EXPECT_FALSE(a->HasListener(document));
}

TEST(GraphicDocument, RemoveAllByTag) {
    std::vector<zuvo::P<CGraphicRectangle>> e;
    zuvo::P<CTestDocument> document = Letters(e);
    // Two of the tagged elements are neighbours. A loop that stepped on after taking one out would
    // pass over the entry that moved into its place, and D would remain.
    for (int i : {0, 2, 3}) e[i]->SetTag(sTag_Theme);
    EXPECT_TRUE(document->HasItemWithTag(sTag_Theme));
    EXPECT_TRUE(document->RemoveAllByTag(sTag_Theme));
    EXPECT_EQ("BE", Order(document));
    EXPECT_FALSE(e[2]->HasListener(document));
    EXPECT_FALSE(document->HasItemWithTag(sTag_Theme));
    // The result tells whether anything was removed, so a second call with the same tag gives
    // false.
    EXPECT_FALSE(document->RemoveAllByTag(sTag_Theme));
}

TEST(GraphicDocument, HitTestsTakeTheTopMostMatchingElement) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    zuvo::P<CGraphicRectangle> lower = Rect(SRect(0, 0, 20, 20), "lower");
    zuvo::P<CGraphicRectangle> upper = Rect(SRect(10, 10, 20, 20), "upper");
    // The states are the same bits as the mask 17 used below, which is 0x11. The squares overlap
    // from 10 to 20, so (15, 15) lies in both and (5, 5) only in the lower.
    lower->SetStates(0x11);
    upper->SetStates(0x11);
    document->Add(lower);
    document->Add(upper);
    EXPECT_EQ(upper.get(), document->GetElementAtPosition(15, 15, 17).get());
    EXPECT_EQ(lower.get(), document->GetElementAtPosition(5, 5, 17).get());
    EXPECT_TRUE(document->GetElementAtPosition(50, 50, 17).isNull());
    // A mask sharing no bit takes nobody.
    EXPECT_TRUE(document->GetElementAtPosition(15, 15, 0x20).isNull());
    // The mask alone selects.
    upper->SetStates(0x20);
    EXPECT_EQ(lower.get(), document->GetElementAtPosition(15, 15, 17).get());
    EXPECT_EQ(upper.get(), document->GetElementAtPosition(15, 15, 0x20).get());
    // Hidden elements are hit.
    upper->SetStates(0x11);
    upper->SetVisible(false);
    EXPECT_EQ(upper.get(), document->GetElementAtPosition(15, 15, 17).get());
    SViewContext context;
    // Being hidden does not let this search pass the element over either. It has no tag for
    // see-through hits, so it is taken as it is.
    EXPECT_EQ(upper.get(), document->GetNonTransparentElementAtPosition(15, 15, context, 17).get());
}

TEST(GraphicDocument, SeeThroughElementsArePassedOverWhenTagged) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    zuvo::P<CGraphicRectangle> below = Rect(SRect(0, 0, 20, 20), "below");
    below->SetStates(0x11);
    zuvo::P<CSeeThroughKind> image = zuvo::newObj<CSeeThroughKind>(SRect(0, 0, 20, 20), true);
    document->Add(below);
    document->Add(image);
    SViewContext context;
    // Without the tag its answer is not asked.
    EXPECT_EQ(image.get(), document->GetNonTransparentElementAtPosition(5, 6, context, 17).get());
    EXPECT_TRUE(image->asked.empty());

    image->SetTag(sTag_Transparent_Hit);
    EXPECT_EQ(below.get(), document->GetNonTransparentElementAtPosition(5, 6, context, 17).get());
    ASSERT_EQ(1u, image->asked.size());
    // The element is asked about the very point of the hit test; unequal coordinates would expose
    // a swap of the two.
    EXPECT_EQ(wxPoint(5, 6), image->asked[0]);
    // The plain hit test ignores both tag and answer, so it still finds the upper element.
    EXPECT_EQ(image.get(), document->GetElementAtPosition(5, 6, 17).get());
    image->transparent = false;
    EXPECT_EQ(image.get(), document->GetNonTransparentElementAtPosition(5, 6, context, 17).get());
}

TEST(GraphicDocument, FindByNameOrContentIdInAnyCase) {
    std::vector<zuvo::P<CGraphicRectangle>> e;
    zuvo::P<CTestDocument> document = Letters(e);
    e[1]->SetContentId("$Title");
    e[3]->SetContentId("$TITLE");
    // D now shares the name and the content id of B apart from case. Both searches must return B,
    // the lowest match, whereas hit tests start from the top.
    e[3]->SetName("b");
    EXPECT_EQ(e[1].get(), document->FindByContentId("$title").get());
    EXPECT_EQ(e[1].get(), document->FindByName("b").get());
    EXPECT_EQ(e[2].get(), document->FindByName("c").get());
    EXPECT_TRUE(document->FindByName("F").isNull());
    EXPECT_TRUE(document->FindByContentId("$ARTIST").isNull());
}

TEST(GraphicDocument, BulkChangesRunInOneBracket) {
    std::vector<zuvo::P<CGraphicRectangle>> e;
    zuvo::P<CTestDocument> document = Letters(e);
    document->GetBoundingRect();
    int before = document->recomputations;
    document->SetAllVisible(false);
    document->GetBoundingRect();
    // Five elements changed, yet the next request for the bounds recomputes them once.
    EXPECT_EQ(before + 1, document->recomputations);
    document->SetAllTag("spine");
    document->SetAllModified(true);
    document->SetAllSelected(true);
    document->SetAllColoured(false);
    for (auto const& element : e) {
        EXPECT_FALSE(element->GetVisible());
        EXPECT_TRUE(element->HasTag("spine"));
        EXPECT_TRUE(element->GetModified());
        EXPECT_TRUE(element->GetSelected());
        EXPECT_FALSE(element->GetColoured());
    }
    document->RemoveAllTag("spine");
    document->ClearSelections();
    for (auto const& element : e) {
        EXPECT_FALSE(element->HasTag("spine"));
        EXPECT_FALSE(element->GetSelected());
    }
    document->SetAllSelected(true);
    document->SetAllSelected(false);
    EXPECT_FALSE(e[0]->GetSelected());
    EXPECT_EQ(0, document->GetUpdateDepth());
    // A tag that cannot be written is refused before anything changes.
    EXPECT_THROW(document->SetAllTag("no tag"), wxutil::CWXError);
    EXPECT_EQ(0, document->GetUpdateDepth());
    EXPECT_TRUE(e[0]->GetTags().empty());
}

TEST(GraphicDocument, SetAllPenReachesTheKindsWithAnOutlinePen) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    zuvo::P<CGraphicLine> line = zuvo::newObj<CGraphicLine>();
    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>();
    zuvo::P<CGraphicCircle> circle = zuvo::newObj<CGraphicCircle>();
    zuvo::P<CGraphicRectangle> rect = zuvo::newObj<CGraphicRectangle>();
    zuvo::P<CGraphicDimension> dimension = zuvo::newObj<CGraphicDimension>();
    zuvo::P<CGraphicArrow> arrow = zuvo::newObj<CGraphicArrow>();
    zuvo::P<CGraphicPaper> paper = zuvo::newObj<CGraphicPaper>();
    // The vector names the common base class, since the pointers are of different kinds. The
    // document's references keep the elements alive along with the local ones.
    for (CGraphicElement* element : std::vector<CGraphicElement*>{line, point, circle, rect, dimension, arrow, paper})
        document->Add(element);
    wxPen red(*wxRED, 3, wxPENSTYLE_SHORT_DASH);
    document->SetAllPen(red);
    EXPECT_EQ(*wxRED, line->GetPen().GetColour());
    EXPECT_EQ(3, point->GetPen().GetWidth());
    EXPECT_EQ(wxPENSTYLE_SHORT_DASH, circle->GetPen().GetStyle());
    EXPECT_EQ(*wxRED, rect->GetPen().GetColour());
    EXPECT_EQ(*wxRED, dimension->GetPen().GetColour());
    // The arrow is passed over and keeps its default black pen of width 1, although it has a pen
    // that could be set.
    EXPECT_EQ(*wxBLACK, arrow->GetPen().GetColour());
    EXPECT_EQ(1, arrow->GetPen().GetWidth());
}

TEST(GraphicDocument, CloneFromCopiesAndAddFromShares) {
    zuvo::P<CTestDocument> source = zuvo::newObj<CTestDocument>();
    zuvo::P<CGraphicRectangle> a = Rect(SRect(0, 0, 4, 4), "A");
    zuvo::P<CGraphicCircle> b = zuvo::newObj<CGraphicCircle>(SPoint(3, 3), 6.0, *wxRED_PEN, *wxGREEN_BRUSH, 0.5);
    b->SetName("B");
    b->SetTag("front");
    source->Add(a);
    source->Add(b);

    zuvo::P<CTestDocument> copies = zuvo::newObj<CTestDocument>();
    copies->Add(Rect(SRect(), "X"));
    copies->CloneFrom(source);
    // Cloning appends: the element already there stays at the bottom and the copies follow in the
    // source's order.
    EXPECT_EQ("XAB", Order(copies));
    zuvo::P<CGraphicElement> copyOfB = copies->GetItem(2);
    ASSERT_NE(b.get(), copyOfB.get());
    // The copy has to be of the same class as the original. A copy made as a plain element would
    // lose the diameter and the pen width, and the cast would give null.
    CGraphicCircle* circle = dynamic_cast<CGraphicCircle*>(copyOfB.get());
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(6, circle->GetDiameter());
    EXPECT_EQ(0.5, circle->GetPenWidthMM());
    EXPECT_EQ(*wxRED, circle->GetPen().GetColour());
    EXPECT_TRUE(circle->HasTag("front"));
    // Moving the copy leaves the original where it was, which shows that the two share no
    // position.
    circle->SetCenter(SPoint(50, 50));
    EXPECT_TRUE(b->GetCenter().Equal(SPoint(3, 3)));

    zuvo::P<CTestDocument> shared = zuvo::newObj<CTestDocument>();
    shared->AddFrom(source);
    EXPECT_EQ(b.get(), shared->GetItem(1).get());
    EXPECT_EQ(SRect(0, 0, 6, 6), shared->GetBoundingRect());
    b->SetCenter(SPoint(20, 20));
    // The circle of diameter 6 now reaches from 17 to 23, while the rectangle still starts at 0.
    // Both documents listen to the shared circle, so one move makes the bounds of both stale.
    EXPECT_EQ(SRect(0, 0, 23, 23), shared->GetBoundingRect());
    EXPECT_EQ(SRect(0, 0, 23, 23), source->GetBoundingRect());

    zuvo::P<CTestDocument> tagged = zuvo::newObj<CTestDocument>();
    tagged->AddFromTag(source, "front");
    EXPECT_EQ("B", Order(tagged));

    // Into itself: each element once more.
    source->CloneFrom(source);
    EXPECT_EQ("ABAB", Order(source));
    source->AddFrom(source);
    EXPECT_EQ(8, source->GetItemCount());
}

TEST(GraphicDocument, DocumentsCollideWhenTwoOfTheirElementsDo) {
    zuvo::P<CTestDocument> discs = zuvo::newObj<CTestDocument>();
    discs->Add(zuvo::newObj<CGraphicCircle>(SPoint(0, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH));
    zuvo::P<CTestDocument> labels = zuvo::newObj<CTestDocument>();
    // Both circles have a radius of 5, so they overlap while their centres are less than 10 apart.
    // At 9.9 they do; at exactly 10 they only touch, which does not count as a collision.
    zuvo::P<CGraphicCircle> label = zuvo::newObj<CGraphicCircle>(SPoint(9.9, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    labels->Add(label);
    EXPECT_TRUE(discs->CollidesWith(labels));
    label->SetCenter(SPoint(10, 0));
    EXPECT_FALSE(discs->CollidesWith(labels));
    // Bounds that overlap are not enough.
    zuvo::P<CTestDocument> papers = zuvo::newObj<CTestDocument>();
    // The paper surrounds the disc entirely, so the boxes overlap as far as they can, and the
    // answer is still no.
    papers->Add(zuvo::newObj<CGraphicPaper>(SRect(-50, -50, 100, 100)));
    EXPECT_FALSE(discs->CollidesWith(papers));
}

TEST(GraphicDocument, AnItemThatIsNoElementIsACastError) {
    zuvo::P<CTestDocument> document = zuvo::newObj<CTestDocument>();
    document->AddAnyObject(zuvo::newObj<CGraphicBase>().get());
    // The entry is held as the base type and converted on the way out. A wrong kind is reported by
    // an exception, unlike a wrong index, which gives null.
    EXPECT_THROW(document->GetItem(0), zuvo::CCastError);
    document->Clear();
}

} // namespace
