/*
 * Checks the base class of the graphic objects: rotation, size and position, the bit field of
 * states, listeners and tags. Geometry is stored as a centre, an unrotated size and a rotation in
 * degrees; the extent on the page is derived from these, and several tests trace the way back from
 * a wanted extent to the size. A counting listener shows which setters report a change and which
 * stay silent. Listeners are registered as plain pointers to stack objects, so the tests remove
 * them before they go out of scope.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/elements/GraphicBase.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/GeometryTools.h"
#include "graphics/geometry/Matrix.h"
#include "wxutil/WXString.h"

using namespace graphics;
using graphicstest::CCountingListener;
using graphicstest::ExpectSize;

namespace {

// A graphic object whose rotation can be set as a file would, unnormalised.
class CProbe : public CGraphicBase {
public:
    // Writes the field directly and so skips both the normalisation and the notification of
    // SetRotation.
    void SetRawRotation(double degrees) { m_rotation = degrees; }
};

zuvo::P<CProbe> MakeProbe(SPoint center = SPoint(), SSize size = SSize()) {
    zuvo::P<CProbe> probe = zuvo::newObj<CProbe>();
    probe->SetCenter(center);
    probe->SetSize(size);
    return probe;
}

TEST(GraphicBase, ANewObject) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    // Visibility is the lowest bit of the states and the one set at the start.
    EXPECT_EQ(1, object->GetStates());
    EXPECT_TRUE(object->GetVisible());
    EXPECT_EQ(0, object->GetRotation());
    EXPECT_EQ(SSize(), object->GetSize());
    EXPECT_TRUE(object->GetCenter().Equal(SPoint()));
    EXPECT_FALSE(object->GetMirror(AxisTypeX));
    EXPECT_FALSE(object->GetMirror(AxisTypeY));
    EXPECT_TRUE(object->GetName().empty());
    EXPECT_TRUE(object->GetTags().empty());
    EXPECT_TRUE(object->GetToolTip().empty());
    EXPECT_EQ(-1, object->GetCursor());
    EXPECT_FALSE(object->IsEmpty());
    object->SetName("Cover");
    EXPECT_EQ(wxString("Cover"), object->GetDisplayName());
}

TEST(GraphicBase, SetRotationKeepsWholeDegreesFrom0To360) {
    struct SCase {
        double given;
        double stored;
    };
    // Fractions are cut off, not rounded: 359.9 gives 359 and -0.5 gives 0. Whole turns are then
    // removed, but 360 itself is kept: 720 becomes 360, while -360 becomes 0. For example, -721 +
    // 3 * 360 = 359. The last case is a billion turns plus 90 degrees, far beyond the range of a
    // 32-bit integer.
    for (SCase c : {SCase{-90, 270}, SCase{450, 90}, SCase{720, 360}, SCase{360, 360}, SCase{-360, 0},
                    SCase{359.9, 359}, SCase{-0.5, 0}, SCase{0, 0}, SCase{1081, 1}, SCase{-721, 359},
                    SCase{360.0 * 1e9 + 90, 90}}) {
        zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
        CCountingListener listener;
        object->AddListener(&listener);
        object->SetRotation(c.given);
        EXPECT_EQ(c.stored, object->GetRotation()) << c.given;
        // Minus zero equals zero in the comparison above, so the sign is tested on its own; -0.5
        // and -360 could produce it.
        EXPECT_FALSE(std::signbit(object->GetRotation())) << c.given;
        // One report is expected even where the value does not change, as with 0 on a new object.
        EXPECT_EQ(1, listener.count) << c.given;
        object->RemoveListener(&listener);
    }
}

TEST(GraphicBase, ARotationThatIsNoNumberBecomesZero) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    // No number of turns brings these into range, so they need a rule of their own.
    for (double given : {INFINITY, -INFINITY, NAN}) {
        object->SetRotation(given);
        EXPECT_EQ(0, object->GetRotation());
    }
}

TEST(GraphicBase, FreeRotationIsJudgedOnWholeDegrees) {
    struct SCase {
        double rotation;
        bool free;
    };
    zuvo::P<CProbe> probe = MakeProbe();
    // Raw values are needed here, since SetRotation would normalise them first. 90.7 counts as 90
    // and is not free; 400 is one turn plus 40 and is.
    for (SCase c : {SCase{0, false}, SCase{90, false}, SCase{180, false}, SCase{270, false}, SCase{360, false},
                    SCase{90.7, false}, SCase{-90, false}, SCase{45, true}, SCase{-45, true}, SCase{1, true},
                    SCase{400, true}}) {
        probe->SetRawRotation(c.rotation);
        EXPECT_EQ(c.free, probe->IsFreeRotated()) << c.rotation;
    }
}

TEST(GraphicBase, TurnedByAQuarterTheExtentSwaps) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(50, 40), SSize(10, 20));
    probe->SetRotation(90);
    ExpectSize(SSize(20, 10), probe->GetRotatedSize());
    SRect bounds = probe->GetBoundingRect();
    // Unrotated, the object covers 45 to 55 by 30 to 50. The quarter turn about the centre (50,
    // 40) makes that 40 to 60 by 35 to 45.
    EXPECT_NEAR(40, bounds.x, 1e-9);
    EXPECT_NEAR(35, bounds.y, 1e-9);
    EXPECT_NEAR(20, bounds.width, 1e-9);
    EXPECT_NEAR(10, bounds.height, 1e-9);
    // The position is that of the unrotated rectangle.
    EXPECT_TRUE(probe->GetPosition().Equal(SPoint(45, 30)));
    probe->SetPosition(SPoint(0, 0));
    // Setting the position uses the unrotated size too: half of 10 by 20 added to (0, 0).
    EXPECT_TRUE(probe->GetCenter().Equal(SPoint(5, 10)));

    SBox box = probe->GetBoundingBox();
    EXPECT_TRUE(box.GetPoint(BoxPointCenter).Equal(SPoint(5, 10)));
    // This box is the upright one around the turned object: 20 by 10 about (5, 10), so its top
    // left is (5 - 10, 10 - 5).
    EXPECT_TRUE(box.GetPoint(BoxPointTopLeft).Equal(SPoint(-5, 5)));
}

TEST(GraphicBase, TheRotatedBoxHasTheCornersOnThePage) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(100, 100), SSize(10, 20));
    probe->SetRotation(90);
    SBox box = probe->GetRotatedBoundingBox();
    // Clockwise on the page (y down): the top-left corner turns to the top right.
    EXPECT_TRUE(box.GetPoint(BoxPointTopLeft).Equal(SPoint(110, 95)));
    EXPECT_TRUE(box.GetPoint(BoxPointBottomRight).Equal(SPoint(90, 105)));
    EXPECT_TRUE(box.GetPoint(BoxPointCenter).Equal(SPoint(100, 100)));
}

TEST(GraphicBase, SetRotatedSizeAtRightAngles) {
    struct SCase {
        double rotation;
        SSize size;
    };
    // A quarter turn swaps the edges, so an extent of 40 by 30 needs a size of 30 by 40 at 90 and
    // 270 degrees.
    for (SCase c : {SCase{0, SSize(40, 30)}, SCase{90, SSize(30, 40)}, SCase{180, SSize(40, 30)},
                    SCase{270, SSize(30, 40)}}) {
        zuvo::P<CProbe> probe = MakeProbe(SPoint(7, 8), SSize(1, 2));
        probe->SetRotation(c.rotation);
        probe->SetRotatedSize(SSize(40, 30));
        ExpectSize(c.size, probe->GetSize());
        ExpectSize(SSize(40, 30), probe->GetRotatedSize());
        EXPECT_TRUE(probe->GetCenter().Equal(SPoint(7, 8)));
        EXPECT_EQ(c.rotation, probe->GetRotation());
    }
}

TEST(GraphicBase, SetRotatedSizeWhenFreelyRotated) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(3, 4), SSize(10, 20));
    probe->SetRotation(45);
    // At 45 degrees both sides of the extent are (10 + 20) * 0.707 = 21.2, so the extent alone
    // cannot tell 10 by 20 from 20 by 10. Getting the size back depends on the proportions the
    // object already has.
    probe->SetRotatedSize(probe->GetRotatedSize());
    ExpectSize(SSize(10, 20), probe->GetSize());

    // Doubling the extent doubles both edges.
    probe->SetRotatedSize(SSize(probe->GetRotatedSize().width * 2, probe->GetRotatedSize().height * 2));
    ExpectSize(SSize(20, 40), probe->GetSize());

    // Scaling alone would give edges far below 1. Each edge is held at no less than 1, even though
    // that gives up the proportions.
    probe->SetRotatedSize(SSize(0.1, 0.1));
    ExpectSize(SSize(1, 1), probe->GetSize());
    EXPECT_EQ(45, probe->GetRotation());
    EXPECT_TRUE(probe->GetCenter().Equal(SPoint(3, 4)));
}

TEST(GraphicBase, AZeroExtentKeepsTheSize) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(3, 4), SSize(0, 0));
    probe->SetRotation(45);
    CCountingListener listener;
    probe->AddListener(&listener);
    // An extent of zero offers nothing to scale from, so the call changes nothing and reports
    // nothing.
    probe->SetRotatedSize(SSize(10, 10));
    EXPECT_EQ(SSize(0, 0), probe->GetSize());
    EXPECT_EQ(0, listener.count);
    probe->RemoveListener(&listener);
}

TEST(GraphicBase, ApplyMatrixMovesAndScales) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(10, 20), SSize(4, 6));
    probe->ApplyMatrix(Translate(5, -2));
    EXPECT_TRUE(probe->GetCenter().Equal(SPoint(15, 18)));
    ExpectSize(SSize(4, 6), probe->GetSize());

    probe->SetRotation(30);
    SSize extent = probe->GetRotatedSize();
    probe->ApplyMatrix(Scale(2, 2));
    // The matrix scales about the origin, so the centre moves as well, from (15, 18) to (30, 36).
    EXPECT_TRUE(probe->GetCenter().Equal(SPoint(30, 36)));
    ExpectSize(SSize(extent.width * 2, extent.height * 2), probe->GetRotatedSize(), 1e-6);
    // A rotation in the matrix is not taken over.
    probe->ApplyMatrix(Rotate(DegreeToRadian(90)));
    EXPECT_EQ(30, probe->GetRotation());
}

TEST(GraphicBase, ApplyMatrixThatMirrorsKeepsASize) {
    zuvo::P<CProbe> probe = MakeProbe(SPoint(10, 20), SSize(4, 6));
    // The factor -1 moves the centre to the other side, but the width stays 4 rather than becoming
    // -4, and the mirror flags are not touched.
    probe->ApplyMatrix(Scale(-1, 1));
    EXPECT_TRUE(probe->GetCenter().Equal(SPoint(-10, 20)));
    ExpectSize(SSize(4, 6), probe->GetSize());
    EXPECT_FALSE(probe->GetMirror(AxisTypeX));
    EXPECT_FALSE(probe->GetMirror(AxisTypeY));
}

TEST(GraphicBase, StatesChangeSilently) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    CCountingListener listener;
    object->AddListener(&listener);
    object->SetSelected(true);
    // Visible 0x01 and selected 0x02 together; this is the value each round of the loop must
    // return to, which shows that a setter touches its own bit alone.
    EXPECT_EQ(0x03, object->GetStates());
    EXPECT_TRUE(object->GetSelected());
    struct SCase {
        void (CGraphicBase::*set)(bool);
        bool (CGraphicBase::*get)() const;
        int bit;
    };
    for (SCase c : {SCase{&CGraphicBase::SetMouseOver, &CGraphicBase::GetMouseOver, 0x04},
                    SCase{&CGraphicBase::SetDragable, &CGraphicBase::GetDragable, 0x08},
                    SCase{&CGraphicBase::SetEnabled, &CGraphicBase::GetEnabled, 0x10},
                    SCase{&CGraphicBase::SetEditable, &CGraphicBase::GetEditable, 0x20}}) {
        (object.get()->*c.set)(true);
        EXPECT_TRUE((object.get()->*c.get)());
        EXPECT_EQ(c.bit, object->GetStates() & c.bit);
        (object.get()->*c.set)(false);
        EXPECT_FALSE((object.get()->*c.get)());
        EXPECT_EQ(0x03, object->GetStates());
    }
    // Replaces all bits at once, so visible and selected are gone as well.
    object->SetStates(0x40);
    EXPECT_EQ(0x40, object->GetStates());
    object->SetMirror(AxisTypeY, true);
    EXPECT_TRUE(object->GetMirror(AxisTypeY));
    EXPECT_FALSE(object->GetMirror(AxisTypeX));
    EXPECT_EQ(0, listener.count);
    object->RemoveListener(&listener);
}

TEST(GraphicBase, GeometrySettersTellEveryListenerOnce) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    CCountingListener a;
    CCountingListener b;
    object->AddListener(&a);
    object->AddListener(&b);
    // The object is visible already, and the listeners are told all the same. Unlike the states in
    // the test above, visibility does report.
    object->SetVisible(true);
    EXPECT_EQ(1, a.count);
    EXPECT_EQ(1, b.count);
    EXPECT_EQ(object.get(), a.last);
    object->SetCenter(SPoint(1, 1));
    object->SetSize(SSize(2, 2));
    object->SetPosition(SPoint(0, 0));
    // One report each for visibility, centre, size and position; SetPosition moves the centre but
    // still reports once.
    EXPECT_EQ(4, a.count);
    EXPECT_EQ(4, b.count);
    object->RemoveListener(&a);
    object->RemoveListener(&b);
}

TEST(GraphicBase, AListenerAddedTwiceIsToldTwiceAndRemovedOnce) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    CCountingListener listener;
    CCountingListener other;
    object->AddListener(&listener);
    object->AddListener(&other);
    object->AddListener(&listener);
    object->Changed();
    EXPECT_EQ(2, listener.count);
    EXPECT_TRUE(object->HasListener(&listener));
    // One call takes out both entries of this listener and leaves the other in place.
    object->RemoveListener(&listener);
    EXPECT_FALSE(object->HasListener(&listener));
    EXPECT_TRUE(object->HasListener(&other));
    object->Changed();
    EXPECT_EQ(2, listener.count);
    EXPECT_EQ(2, other.count);
    object->RemoveListener(&other);
}

// Unregisters itself when told.
class CLeavingListener : public IGraphicListener {
public:
    void OnElementsChanged(CGraphicBase* object) override {
        ++count;
        // This shortens the list while Changed is still walking through it.
        object->RemoveListener(this);
    }
    int count = 0;
};

TEST(GraphicBase, AListenerMayLeaveWhileBeingTold) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    CLeavingListener leaving;
    CCountingListener staying;
    // The order matters: the leaving listener has index 0 and the staying one index 1. After the
    // removal the list has a single entry, so the walk ends before index 1.
    object->AddListener(&leaving);
    object->AddListener(&staying);
    object->Changed();
    EXPECT_EQ(1, leaving.count);
    // It moved down into the index already passed.
    EXPECT_EQ(0, staying.count);
    object->Changed();
    EXPECT_EQ(1, leaving.count);
    EXPECT_EQ(1, staying.count);
    object->RemoveListener(&staying);
}

TEST(GraphicBase, TagsAreCaseSensitiveAndOrdered) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    CCountingListener listener;
    object->AddListener(&listener);
    EXPECT_FALSE(object->HasTag("cover"));
    EXPECT_TRUE(object->GetTagsInfo().empty());
    for (char const* tag : {"cover", "Back", "back"}) object->SetTag(tag);
    // Sorted by character code, where capitals come before small letters, and not by the order of
    // setting.
    EXPECT_EQ(wxString("Back,back,cover"), object->GetTagsInfo());
    ASSERT_EQ(3u, object->GetTags().size());
    EXPECT_EQ(wxString("Back"), object->GetTags()[0]);
    EXPECT_TRUE(object->HasTag("back"));
    EXPECT_FALSE(object->HasTag("BACK"));
    object->RemoveTag("cover");
    // Removing a tag that was not set is allowed and does nothing.
    object->RemoveTag("never-set");
    EXPECT_FALSE(object->HasTag("cover"));
    EXPECT_EQ(wxString("Back,back"), object->GetTagsInfo());
    EXPECT_EQ(0, listener.count);
    object->RemoveListener(&listener);
}

TEST(GraphicBase, SetAndRemoveLeaveNoTag) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    object->SetTag("front");
    object->RemoveTag("front");
    EXPECT_FALSE(object->HasTag("front"));
    EXPECT_TRUE(object->GetTags().empty());
}

TEST(GraphicBase, ATagThatIsNoXmlNameIsRefused) {
    zuvo::P<CGraphicBase> object = zuvo::newObj<CGraphicBase>();
    object->SetTag("spine");
    // A blank inside, a digit first, no characters at all, a markup character and a dash first.
    // Tags are saved as the names of XML elements, so these could not be written.
    for (char const* bad : {"my tag", "1st", "", "a<b", "-x"}) {
        try {
            object->SetTag(bad);
            // Reached when SetTag does not throw, which is the failure here.
            ADD_FAILURE() << "accepted " << bad;
        } catch (wxutil::CWXError const& error) {
            EXPECT_NE(wxNOT_FOUND, wxutil::toWXString(error.getText()).Find(bad)) << bad;
        }
        // A refused tag leaves the earlier ones as they were.
        EXPECT_EQ(wxString("spine"), object->GetTagsInfo()) << bad;
    }
    // Names with digits, points, dashes and letters beyond ASCII are XML names.
    for (char const* good : {"fold-left", "a1.b_c", "\xc3\xa4rger"}) {
        // FromUTF8 is needed because a plain char string would be converted by the current locale,
        // which may not be UTF-8.
        object->SetTag(wxString::FromUTF8(good));
        EXPECT_TRUE(object->HasTag(wxString::FromUTF8(good))) << good;
    }
}

} // namespace
