#include <gtest/gtest.h>

#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/render/ViewContext.h"
#include "wxutil/WXString.h"
#include "zuvo/values/StringLocalizer.h"

using namespace graphics;
using graphicstest::CCountingListener;
using graphicstest::CScopedFactory;
using graphicstest::CTestFactory;
using graphicstest::CTestTableContent;
using graphicstest::ErrorText;

namespace {

// A plain element of a chosen kind whose emptiness the test decides.
class CPlainKind : public CGraphicElement {
public:
    // Only the centre and the size of the rectangle are kept, so SRect(-5, -5, 10, 10) becomes an
    // element of 10 x 10 centred on the origin. Without arguments the centre is that of an empty
    // SRect.
    explicit CPlainKind(GraphicElementType type = GraphicTypeShape, SRect rect = SRect())
        : type(type) {
        m_center = rect.GetCenter();
        m_size = rect.GetSize();
    }
    GraphicElementType GetType() const override { return type; }
    wxString GetTypeName() const override { return wxString(); }
    bool IsEmpty() const override { return empty; }
    GraphicElementType type;
    bool empty = false;
};

TEST(ElementKinds, TheFactoryMakesTheModelsKindsByXmlName) {
    struct SCase {
        char const* name;
        GraphicElementType type;
    };
    // The odd letter case is deliberate: the lookup by name ignores case, so "cIrClE" and "PAPER"
    // must find their kinds just as "line" does.
    for (SCase c : {SCase{"cIrClE", GraphicTypeCircle}, SCase{"PAPER", GraphicTypePaper},
                    SCase{"line", GraphicTypeLine}, SCase{"Point", GraphicTypePoint},
                    SCase{"rectangle", GraphicTypeRectangle}, SCase{"arrow", GraphicTypeArrow},
                    SCase{"dimension", GraphicTypeDimension}, SCase{"dummy", GraphicTypeDummy}}) {
        zuvo::P<CGraphicElement> element = CGraphicElement::NewInstance(wxString(c.name));
        // An ASSERT ends the test here, since the next checks go through the pointer.
        ASSERT_FALSE(element.isNull()) << c.name;
        EXPECT_EQ(c.type, element->GetType()) << c.name;
        EXPECT_TRUE(element->GetTypeName().empty()) << c.name;
        // The simple kinds start neither enabled nor searchable by bit 0.
        EXPECT_EQ(0, element->GetStates()) << c.name;
        // The overload that takes the enum value has to agree with the one that takes the name.
        EXPECT_EQ(c.type, CGraphicElement::NewInstance(c.type)->GetType()) << c.name;
    }
    zuvo::P<CGraphicElement> circle = CGraphicElement::NewInstance(wxString("circle"));
    // GetType is only what the object says of itself; the cast proves that the circle class itself
    // was made.
    EXPECT_NE(nullptr, dynamic_cast<CGraphicCircle*>(circle.get()));
}

TEST(ElementKinds, NamesWithoutAClassAreRefused) {
    // Two sorts of name fail here. "custom", "base" and "handle" are valid XML names of kinds, but
    // no element can be made from them; "foo" and "table-content" are no kind names at all, and
    // this test installs no factory that could know them.
    for (char const* name : {"custom", "base", "handle", "", "foo", "table-content"}) {
        try {
            CGraphicElement::NewInstance(wxString(name));
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and goes on,
            // so the remaining names are still tried.
            ADD_FAILURE() << "made " << name;
        } catch (wxutil::CWXError const& error) {
            EXPECT_NE(wxNOT_FOUND, ErrorText(error).Find(name)) << name;
        }
    }
    // The kinds run from 0 to 15, so 16 is the first value past the end, -1 lies just below the
    // range and 1000 far above it.
    for (int type : {16, -1, 1000}) {
        try {
            CGraphicElement::NewInstance(static_cast<GraphicElementType>(type));
            ADD_FAILURE() << "made " << type;
        } catch (wxutil::CWXError const& error) {
            EXPECT_EQ(wxString("GraphicTypeToXml. Unknwown type"), ErrorText(error));
        }
    }
}

TEST(ElementKinds, XmlNamesBothWays) {
    // The position in this table is the numeric value of the kind: "base" is 0, "circle" is 8 and
    // "dummy" is 15. A kind inserted or moved in the enum shifts the values, and the table and the
    // bound of the loop have to follow.
    char const* const names[] = {"base",   "paper", "image",  "text",      "text-circle", "table",
                                 "line",   "point", "circle", "handle",    "rectangle",   "shape",
                                 "arrow",  "dimension", "custom", "dummy"};
    for (int type = 0; type < 16; ++type) {
        EXPECT_EQ(wxString(names[type]), GraphicTypeToXml(static_cast<GraphicElementType>(type)));
        // Names are written in lower case but read in any case, so the upper-case form must lead
        // back to the same number.
        EXPECT_EQ(type, GraphicTypeFromXml(wxString(names[type]).Upper()));
        EXPECT_TRUE(IsXmlValidGraphicType(names[type]));
    }
    EXPECT_EQ(GraphicTypeTextCircle, GraphicTypeFromXml("TEXT-CIRCLE"));
    // Being a valid name doesn't mean that an element can be made: NewInstance refuses "handle".
    EXPECT_TRUE(IsXmlValidGraphicType("handle"));
    // "table-content" belongs to the application's factory, not to the model's own table of names,
    // so it isn't valid here.
    EXPECT_FALSE(IsXmlValidGraphicType("table-content"));
    EXPECT_FALSE(IsXmlValidGraphicType(""));
    try {
        GraphicTypeFromXml("foo");
        ADD_FAILURE() << "no error";
    } catch (wxutil::CWXError const& error) {
        // Reading an unknown name puts that name at the end of the message, whereas the message
        // for an unknown number carries no value.
        EXPECT_EQ(wxString("GraphicTypeFromXml. Unknwown type:foo"), ErrorText(error));
        EXPECT_EQ(wxString("Error"), wxutil::toWXString(error.getType()));
    }
    EXPECT_THROW(GraphicTypeToXml(static_cast<GraphicElementType>(16)), wxutil::CWXError);
}

TEST(ElementKinds, TheInstalledFactoryMakesTheApplicationsKinds) {
    zuvo::P<CTestFactory> factory = zuvo::newObj<CTestFactory>();
    // Declared after the factory, so it is destroyed before the factory pointer is.
    CScopedFactory installed(factory);
    EXPECT_EQ(factory.get(), CGraphicElement::GetFactory().get());

    zuvo::P<CGraphicElement> table = CGraphicElement::NewInstance(wxString("table-content"));
    ASSERT_NE(nullptr, dynamic_cast<CTestTableContent*>(table.get()));
    // The counter shows whether the factory was asked, which the result alone can't tell.
    EXPECT_EQ(1, factory->calls);
    // Making an element from a model of an application kind goes through the factory as well: the
    // result is a second object of the same class, and the count rises to 2.
    zuvo::P<CGraphicElement> copy = CGraphicElement::NewInstance(table.get());
    EXPECT_NE(nullptr, dynamic_cast<CTestTableContent*>(copy.get()));
    EXPECT_NE(table.get(), copy.get());
    EXPECT_EQ(2, factory->calls);

    // The model's own names never reach the factory.
    CGraphicElement::NewInstance(wxString("circle"));
    EXPECT_EQ(2, factory->calls);
    // "custom" is one of the model's names, so it is refused without asking the factory and the
    // count stays at 2.
    EXPECT_THROW(CGraphicElement::NewInstance(wxString("custom")), wxutil::CWXError);
    EXPECT_EQ(2, factory->calls);
    // A name the factory does not know either.
    EXPECT_THROW(CGraphicElement::NewInstance(wxString("other-table")), wxutil::CWXError);
    // Here the factory was asked and had no answer, so the count rises although the call ends in
    // an error.
    EXPECT_EQ(3, factory->calls);
}

TEST(ElementKinds, AModelGivesItsKind) {
    zuvo::P<CGraphicRectangle> model = zuvo::newObj<CGraphicRectangle>();
    model->SetName("frame");
    zuvo::P<CGraphicElement> made = CGraphicElement::NewInstance(model.get());
    EXPECT_EQ(GraphicTypeRectangle, made->GetType());
    // Only the kind is taken.
    EXPECT_TRUE(made->GetName().empty());
}

TEST(ElementKinds, DisplayNames) {
    zuvo::P<CGraphicElement> rectangle = zuvo::newObj<CGraphicRectangle>();
    zuvo::P<CGraphicElement> circle = zuvo::newObj<CGraphicCircle>();
    zuvo::P<CGraphicElement> arrow = zuvo::newObj<CGraphicArrow>();
    // Without a name of its own an element shows the name of its kind. Rectangle and arrow have
    // none in the table and fall back to "Unknown", as does a number outside the enum.
    EXPECT_EQ(wxString("Unknown"), rectangle->GetDisplayName());
    EXPECT_EQ(wxString("Circle"), circle->GetDisplayName());
    EXPECT_EQ(wxString("Unknown"), arrow->GetDisplayName());
    EXPECT_EQ(wxString("Circular Text"), GraphicTypeToStr(GraphicTypeTextCircle));
    EXPECT_EQ(wxString("Unknown"), GraphicTypeToStr(static_cast<GraphicElementType>(99)));
    rectangle->SetName("Frame");
    // A name set on the element comes before the name of its kind.
    EXPECT_EQ(wxString("Frame"), rectangle->GetDisplayName());

    auto& localizer = zuvo::IStringLocalizer::getGlobalInstance();
    // The key is "graphics.GraphicElementType." followed by the English name. The same circle
    // answered "Circle" a moment ago, so the text is looked up at the call and not stored in the
    // element.
    localizer->setLocalString("graphics.GraphicElementType.Circle", "Kreis");
    EXPECT_EQ(wxString("Kreis"), circle->GetDisplayName());
    // The localizer is global; without this the German name would still be there for tests that
    // run later.
    localizer->clear();
}

TEST(ElementCommon, ToolTips) {
    zuvo::P<CPlainKind> element = zuvo::newObj<CPlainKind>();
    EXPECT_TRUE(element->GetToolTip().empty());
    element->SetEditable(true);
    // Being editable isn't enough for the hint: this element isn't empty yet.
    EXPECT_TRUE(element->GetToolTip().empty());
    element->empty = true;
    // The hint needs three things together: the element is editable, it is empty, and it has no
    // tool tip of its own.
    EXPECT_EQ(wxString("Double click to edit"), element->GetToolTip());
    element->SetToolTip("Title");
    EXPECT_EQ(wxString("Title"), element->GetToolTip());
    element->SetEditable(false);
    // The element's own tool tip doesn't depend on being editable.
    EXPECT_EQ(wxString("Title"), element->GetToolTip());
}

TEST(ElementCommon, AutomaticFields) {
    zuvo::P<CPlainKind> element = zuvo::newObj<CPlainKind>();
    EXPECT_FALSE(element->IsAutomaticField());
    element->SetContentId("$TITLE");
    EXPECT_TRUE(element->IsAutomaticField());
    // Only a dollar sign in first place marks an automatic field; one further inside the id
    // doesn't count.
    element->SetContentId("TI$TLE");
    EXPECT_FALSE(element->IsAutomaticField());
}

TEST(ElementCommon, HitTestTurnsThePointBack) {
    zuvo::P<CPlainKind> turned = zuvo::newObj<CPlainKind>(GraphicTypeRectangle, SRect(-5, -5, 10, 10));
    turned->SetRotation(45);
    // The square reaches 5 from its centre along its sides but about 7.07 along its diagonals.
    // Turned by 45 degrees a corner lies on the x axis, so (6, 0) is inside: turned back, it has
    // coordinates of about 4.24 in size.
    EXPECT_TRUE(turned->HitTest(6, 0));
    // This is a corner of the square before turning. Turned back, it lies about 7.07 out on one
    // axis, beyond the 5 allowed.
    EXPECT_FALSE(turned->HitTest(5, 5));

    zuvo::P<CPlainKind> straight = zuvo::newObj<CPlainKind>(GraphicTypeRectangle, SRect(0, 0, 10, 10));
    // The left edge belongs to the element and the right edge doesn't: x = 0 hits and x = 10
    // misses, so elements side by side don't both claim their common edge.
    EXPECT_TRUE(straight->HitTest(0, 5));
    EXPECT_FALSE(straight->HitTest(10, 5));
    EXPECT_FALSE(straight->IsTransparent(5, 5, SViewContext()));
}

TEST(ElementCommon, CollisionsByPairOfKinds) {
    // The 10.0 is a diameter. Each circle reaches 5 from its centre, so two of them collide while
    // their centres are less than 10 apart: 9.9 does and 10 doesn't.
    zuvo::P<CGraphicCircle> a = zuvo::newObj<CGraphicCircle>(SPoint(0, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    zuvo::P<CGraphicCircle> near = zuvo::newObj<CGraphicCircle>(SPoint(9.9, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    zuvo::P<CGraphicCircle> touching = zuvo::newObj<CGraphicCircle>(SPoint(10, 0), 10.0, *wxBLACK_PEN, *wxBLACK_BRUSH);
    // Spans x from 4 to 14. The first circle ends at 5 and so overlaps it, and besideBox starts
    // exactly where it ends.
    zuvo::P<CGraphicRectangle> box =
        zuvo::newObj<CGraphicRectangle>(SRect(4, -2, 10, 4), *wxBLACK_PEN, *wxBLACK_BRUSH);
    zuvo::P<CGraphicRectangle> besideBox =
        zuvo::newObj<CGraphicRectangle>(SRect(14, -2, 10, 4), *wxBLACK_PEN, *wxBLACK_BRUSH);
    zuvo::P<CGraphicRectangle> overBox =
        zuvo::newObj<CGraphicRectangle>(SRect(13, -2, 10, 4), *wxBLACK_PEN, *wxBLACK_BRUSH);
    zuvo::P<CPlainKind> shape = zuvo::newObj<CPlainKind>(GraphicTypeShape, SRect(4, -2, 10, 4));
    zuvo::P<CPlainKind> otherShape = zuvo::newObj<CPlainKind>(GraphicTypeShape, SRect(10, -2, 10, 4));
    zuvo::P<CGraphicPoint> point = zuvo::newObj<CGraphicPoint>(SPoint(5, 0));
    // The paper covers all the other elements here and still must collide with none of those it is
    // paired with.
    zuvo::P<CGraphicPaper> paper = zuvo::newObj<CGraphicPaper>(SRect(-50, -50, 100, 100));

    struct SCase {
        // Bare pointers; the P variables above keep the elements alive during the loop.
        CGraphicElement* first;
        CGraphicElement* second;
        bool collides;
    };
    // Which test applies depends on both kinds. Touching edges are no collision: box ends at 14
    // and besideBox starts there. The pair of box and shape covers the same area and still gives
    // false, because rectangle and shape aren't tested against each other, while two shapes are.
    for (SCase c : {SCase{a, near, true}, SCase{a, touching, false}, SCase{a, box, true},
                    SCase{touching, besideBox, true}, SCase{a, besideBox, false}, SCase{a, shape, true},
                    SCase{box, overBox, true}, SCase{box, besideBox, false}, SCase{shape, otherShape, true},
                    SCase{box, shape, false}, SCase{point, box, false}, SCase{paper, box, false},
                    SCase{paper, a, false}}) {
        EXPECT_EQ(c.collides, c.first->CollidesWith(c.second))
            << GraphicTypeToXml(c.first->GetType()) << " " << GraphicTypeToXml(c.second->GetType());
        // Asked the other way round the answer must be the same, so a rule added for one order of
        // kinds needs its mirror image.
        EXPECT_EQ(c.collides, c.second->CollidesWith(c.first))
            << GraphicTypeToXml(c.second->GetType()) << " " << GraphicTypeToXml(c.first->GetType());
    }
}

TEST(ElementCommon, Groups) {
    zuvo::P<CPlainKind> element = zuvo::newObj<CPlainKind>();
    zuvo::P<CPlainKind> other = zuvo::newObj<CPlainKind>();
    EXPECT_FALSE(element->IsGrouped());
    // Asking for no groups is met even by an element that has none.
    EXPECT_TRUE(element->HasGroups({}));
    element->SetGroup(7);
    element->SetGroup(2);
    EXPECT_TRUE(element->IsGrouped());
    // The groups come back in ascending order, not in the order 7, 2 in which they were set.
    EXPECT_EQ((std::vector<int>{2, 7}), element->GetGroups());
    EXPECT_TRUE(element->HasGroups({7, 2}));
    // HasGroups wants all the groups named: 2 is there but 3 is missing.
    EXPECT_FALSE(element->HasGroups({2, 3}));
    EXPECT_FALSE(element->IsGroupMember(other));
    other->SetGroups({3, 7});
    // One common group is enough for IsGroupMember: {2, 7} and {3, 7} share 7. Once 7 is removed,
    // {2} and {3, 7} have nothing in common.
    EXPECT_TRUE(element->IsGroupMember(other));
    element->RemoveGroup(7);
    EXPECT_FALSE(element->HasGroup(7));
    EXPECT_FALSE(element->IsGroupMember(other));
    // SetGroups replaces the whole set, so an empty list takes the element out of its groups.
    element->SetGroups({});
    EXPECT_FALSE(element->IsGrouped());
}

TEST(ElementCommon, AssignCopiesTheCommonStateButNotTheToolTip) {
    zuvo::P<CPlainKind> source = zuvo::newObj<CPlainKind>(GraphicTypeRectangle, SRect(10, 20, 30, 40));
    source->SetRotation(30);
    source->SetName("Title");
    source->SetModified(true);
    // Each value set on the source differs from what the target holds, so a field that Assign
    // forgets shows up below.
    source->SetStates(0x31);
    source->SetColoured(false);
    source->SetMirror(AxisTypeY, true);
    source->SetContentId("$TITLE");
    source->SetVisible(false);
    source->SetTag("front");
    source->SetTag("spine");
    source->SetGroups({4, 9});
    source->SetToolTip("tip");
    zuvo::P<zuvo::CObject> data = zuvo::newObj<zuvo::CObject>();
    source->SetUserData(data);

    zuvo::P<CPlainKind> target = zuvo::newObj<CPlainKind>();
    // The target gets a tag and a group of its own to show that Assign replaces both lists and
    // doesn't merge them.
    target->SetTag("back");
    target->SetGroup(1);
    CCountingListener listener;
    target->AddListener(&listener);
    target->Assign(source);
    // The count is exact: one Assign tells the listener four times, however many fields it copies.
    // A change to the setters used inside Assign can alter it.
    EXPECT_EQ(4, listener.count);
    // The listener is registered by address and is destroyed before the target, so it has to be
    // taken out first.
    target->RemoveListener(&listener);

    // The centre of the source: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_TRUE(target->GetCenter().Equal(SPoint(25, 40)));
    EXPECT_EQ(SSize(30, 40), target->GetSize());
    EXPECT_EQ(30, target->GetRotation());
    EXPECT_EQ(wxString("Title"), target->GetName());
    EXPECT_TRUE(target->GetModified());
    EXPECT_EQ(0x31, target->GetStates());
    EXPECT_FALSE(target->GetColoured());
    EXPECT_TRUE(target->GetMirror(AxisTypeY));
    EXPECT_FALSE(target->GetMirror(AxisTypeX));
    EXPECT_EQ(wxString("$TITLE"), target->GetContentId());
    EXPECT_FALSE(target->GetVisible());
    EXPECT_EQ(wxString("front,spine"), target->GetTagsInfo());
    EXPECT_EQ((std::vector<int>{4, 9}), target->GetGroups());
    // Tool tip and user data stay behind, although the source has both.
    EXPECT_TRUE(target->GetToolTip().empty());
    EXPECT_TRUE(target->GetUserData().isNull());

    // Onto itself nothing is lost.
    target->Assign(target);
    // Fails if Assign empties the target's lists before it reads the source, because here they are
    // the same lists.
    EXPECT_EQ(wxString("front,spine"), target->GetTagsInfo());
    EXPECT_EQ((std::vector<int>{4, 9}), target->GetGroups());
}

TEST(ElementCommon, AssignFromAnObjectThatIsNoElementChangesNothing) {
    // CGraphicBase has a centre and a tag too, but it isn't a CGraphicElement. Assign takes
    // nothing from it, not even the parts both classes know.
    zuvo::P<CGraphicBase> control = zuvo::newObj<CGraphicBase>();
    control->SetCenter(SPoint(5, 5));
    control->SetTag("handle");
    zuvo::P<CPlainKind> target = zuvo::newObj<CPlainKind>();
    target->SetTag("front");
    CCountingListener listener;
    target->AddListener(&listener);
    target->Assign(control);
    target->Assign(nullptr);
    // Neither the foreign object nor the null pointer may cause a notice.
    EXPECT_EQ(0, listener.count);
    EXPECT_TRUE(target->GetCenter().Equal(SPoint()));
    EXPECT_EQ(wxString("front"), target->GetTagsInfo());
    target->RemoveListener(&listener);
}

TEST(ElementCommon, UserDataIsKeptAlive) {
    zuvo::P<CPlainKind> element = zuvo::newObj<CPlainKind>();
    // Created with one reference, which belongs to the test. SetUserData adds the element's own,
    // which makes 2.
    zuvo::CObject* data = new zuvo::CObject();
    element->SetUserData(data);
    EXPECT_EQ(2, data->getRefCount());
    data->release();
    // The test gave up its reference, so only the element keeps the object alive and the bare
    // pointer stays valid. The cast brings both sides to the same pointer type.
    EXPECT_EQ(static_cast<zuvo::IBase*>(data), element->GetUserData().get());
    // Setting null drops the last reference, so data must not be used from here on.
    element->SetUserData(nullptr);
    EXPECT_TRUE(element->GetUserData().isNull());

    zuvo::CObject weak;
    // The weak setter stores the pointer without counting it: the count stays at 1, and the
    // lifetime remains the caller's concern.
    element->SetUserDataWeak(&weak);
    EXPECT_EQ(&weak, element->GetUserDataWeak());
    EXPECT_EQ(1, weak.getRefCount());
}

// Knows a single content id and ignores the arguments it is given, so the test only needs to see
// that the calls reach this object.
class CTitleProvider : public zuvo::CObject, public virtual IContentProvider {
public:
    int GetContentIDCount() override { return 1; }
    wxString GetContentID(int) override { return "$TITLE"; }
    wxString ContentIdToThemeValue(wxString const&) override { return "title"; }
    wxString ContentIDtoString(wxString const&) override { return "Title"; }
};

TEST(ElementCommon, TheContentProviderIsKept) {
    // Relies on no earlier test having left a provider behind.
    EXPECT_TRUE(CGraphicElement::GetContentProvider().isNull());
    zuvo::P<CTitleProvider> provider = zuvo::newObj<CTitleProvider>();
    CGraphicElement::SetContentProvider(provider);
    // One reference is held by the test and one by the class-wide setting.
    EXPECT_EQ(2, provider->getRefCount());
    EXPECT_EQ(wxString("$TITLE"), CGraphicElement::GetContentProvider()->GetContentID(0));
    // Gives the second reference back and restores the state that the first check of this test
    // expects.
    CGraphicElement::SetContentProvider(nullptr);
    EXPECT_EQ(1, provider->getRefCount());
}

TEST(ElementCommon, TheDummyIsPassedOverBySearches) {
    zuvo::P<CGraphicElement> dummy = zuvo::newObj<CGraphicDummy>();
    EXPECT_EQ(GraphicTypeDummy, dummy->GetType());
    EXPECT_EQ(0, dummy->GetStates());
    EXPECT_EQ(wxString("Unknown"), dummy->GetDisplayName());
}

} // namespace
