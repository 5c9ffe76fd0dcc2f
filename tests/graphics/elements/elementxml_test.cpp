/*
 * Checks how a graphic element is written to XML and read back, with a rectangle as the example.
 * Save and Load wrap the two directions and also check that the stores passed along record no
 * calls for such an element. The tests then compare attributes and children as ordered lists of
 * strings, so the order of writing is part of what they fix. The reading tests cover missing,
 * empty, malformed and repeated items, and the difference between values taken from a file and
 * values passed to a setter.
 */
#include <gtest/gtest.h>

#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/text/XmlTools.h"

using namespace graphics;
using graphicstest::Attributes;
using graphicstest::CCountingListener;
using graphicstest::Children;
using graphicstest::CInputStore;
using graphicstest::COutputStore;
using graphicstest::ParseXml;
using Strings = std::vector<std::string>;

namespace {

// Writes the element into the child "rectangle" of a new document.
wxXmlNode* Save(CGraphicElement* element, wxXmlDocument& document) {
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    // The document takes ownership of the root, so the returned node is valid as long as the
    // caller's document lives. That is why the document is a parameter and not a local.
    document.SetRoot(root);
    wxXmlNode* node = AddXmlChild(root, "rectangle");
    COutputStore store;
    element->SaveToXML(node, store);
    EXPECT_TRUE(store.calls.empty());
    return node;
}

// Reads the root of the text into a new rectangle.
zuvo::P<CGraphicRectangle> Load(std::string const& text) {
    wxXmlDocument document;
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so a failed parse is reported with EXPECT.
    EXPECT_TRUE(ParseXml(text, document)) << text;
    zuvo::P<CGraphicRectangle> element = zuvo::newObj<CGraphicRectangle>();
    CInputStore store;
    element->LoadFromXML(document.GetRoot(), store);
    EXPECT_TRUE(store.calls.empty());
    return element;
}

TEST(ElementXml, ANewElementWritesTheCommonItemsOnly) {
    zuvo::P<CGraphicRectangle> element = zuvo::newObj<CGraphicRectangle>();
    wxXmlDocument document;
    wxXmlNode* node = Save(element, document);
    // Name, colour, rotation and visibility are written even at their defaults. Mirroring, the
    // modified mark, the content id, tags and groups are left out until they are set.
    EXPECT_EQ((Strings{"name=", "coloured=true", "rotation=0", "visible=true"}), Attributes(node));
    EXPECT_EQ((Strings{"center", "size"}), Children(node));
    EXPECT_EQ((Strings{"x=0", "y=0"}), Attributes(FindXmlChild(node, "center")));
    EXPECT_EQ((Strings{"width=0", "height=0"}), Attributes(FindXmlChild(node, "size")));

    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path;
    EXPECT_TRUE(graphicstest::SavesAsWellFormedXml(document, folder, path)) << path;
}

TEST(ElementXml, OptionalItemsAreWrittenWhenSet) {
    zuvo::P<CGraphicRectangle> element =
        zuvo::newObj<CGraphicRectangle>(SRect(10, 20, 30.5, 40.25), *wxBLACK_PEN, *wxBLACK_BRUSH);
    element->SetName("Back & \"cover\"");
    element->SetRotation(45);
    element->SetColoured(false);
    element->SetMirror(AxisTypeX, true);
    element->SetMirror(AxisTypeY, true);
    element->SetVisible(false);
    element->SetModified(true);
    element->SetContentId("$TITLE");
    element->SetTag("spine");
    // Set in reverse order on purpose: tags are written sorted, as "front" before "spine".
    element->SetTag("front");
    element->SetGroups({12, 3});
    wxXmlDocument document;
    wxXmlNode* node = Save(element, document);
    EXPECT_EQ((Strings{"name=Back & \"cover\"", "coloured=false", "mirror-x=true", "mirror-y=true", "rotation=45",
                       "visible=false", "modified=true", "content-id=$TITLE"}),
              Attributes(node));
    EXPECT_EQ((Strings{"center", "size", "tags", "groups"}), Children(node));
    // The file holds the centre, not the corner: 10 + 30.5 / 2 = 25.25 and 20 + 40.25 / 2 =
    // 40.125.
    EXPECT_EQ((Strings{"x=25.25", "y=40.125"}), Attributes(FindXmlChild(node, "center")));
    EXPECT_EQ((Strings{"front", "spine"}), Children(FindXmlChild(node, "tags")));
    wxXmlNode* groups = FindXmlChild(node, "groups");
    EXPECT_EQ((Strings{"group", "group"}), Children(groups));
    // Groups are sorted as numbers. Sorted as text, 12 would come before 3.
    EXPECT_EQ((Strings{"nr=3"}), Attributes(groups->GetChildren()));
    EXPECT_EQ((Strings{"nr=12"}), Attributes(groups->GetChildren()->GetNext()));

    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path;
    EXPECT_TRUE(graphicstest::SavesAsWellFormedXml(document, folder, path)) << path;

    // Read back from the file.
    wxXmlDocument reread;
    ASSERT_TRUE(reread.Load(wxString::FromUTF8(path.c_str())));
    zuvo::P<CGraphicRectangle> copy = zuvo::newObj<CGraphicRectangle>();
    CInputStore store;
    // The root is "project", so its first child is the "rectangle" node that Save filled.
    copy->LoadFromXML(reread.GetRoot()->GetChildren(), store);
    EXPECT_EQ(wxString("Back & \"cover\""), copy->GetName());
    EXPECT_TRUE(copy->GetCenter().Equal(SPoint(25.25, 40.125)));
    EXPECT_EQ(SSize(30.5, 40.25), copy->GetSize());
    EXPECT_EQ(45, copy->GetRotation());
    EXPECT_FALSE(copy->GetColoured());
    EXPECT_TRUE(copy->GetMirror(AxisTypeX));
    EXPECT_TRUE(copy->GetMirror(AxisTypeY));
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_TRUE(copy->GetModified());
    EXPECT_EQ(wxString("$TITLE"), copy->GetContentId());
    EXPECT_EQ(wxString("front,spine"), copy->GetTagsInfo());
    EXPECT_EQ((std::vector<int>{3, 12}), copy->GetGroups());
}

TEST(ElementXml, NumbersAreWrittenWithAPointInAnyLocale) {
    graphicstest::CScopedLocale german("de_DE.UTF-8", true);
    // German uses a decimal comma, so number formatting that follows the locale would give "2,5".
    // Without the locale the test would prove nothing, hence the hard stop.
    ASSERT_TRUE(german.ok());
    zuvo::P<CGraphicRectangle> element =
        zuvo::newObj<CGraphicRectangle>(SRect(0, 0, 2.5, 1.5), *wxBLACK_PEN, *wxBLACK_BRUSH);
    wxXmlDocument document;
    wxXmlNode* node = Save(element, document);
    EXPECT_EQ((Strings{"width=2.5", "height=1.5"}), Attributes(FindXmlChild(node, "size")));
    // Both marks read as decimal marks.
    zuvo::P<CGraphicRectangle> read = Load("<e><size width='2,5' height='1.5'/></e>");
    EXPECT_EQ(SSize(2.5, 1.5), read->GetSize());
}

TEST(ElementXml, BooleansAreTrueOnlyForTheWordTrue) {
    struct SCase {
        char const* text;
        bool coloured;
    };
    // Case is ignored, but no other spelling of yes counts, and an empty attribute reads as false.
    for (SCase c : {SCase{"TRUE", true}, SCase{"true", true}, SCase{"1", false}, SCase{"yes", false},
                    SCase{"", false}}) {
        zuvo::P<CGraphicRectangle> element = Load(std::string("<e coloured='") + c.text + "'/>");
        EXPECT_EQ(c.coloured, element->GetColoured()) << c.text;
    }
    // A missing attribute is not an empty one: the element keeps the true it was created with.
    EXPECT_TRUE(Load("<e/>")->GetColoured());
    EXPECT_FALSE(Load("<e visible='no'/>")->GetVisible());
    EXPECT_TRUE(Load("<e modified='True'/>")->GetModified());
}

TEST(ElementXml, TheRotationIsKeptAsWritten) {
    zuvo::P<CGraphicRectangle> element = Load("<e rotation='400'/>");
    // Reading stores the value as it stands; the setter brings it into range, so passing 400
    // through SetRotation gives 400 - 360 = 40.
    EXPECT_EQ(400, element->GetRotation());
    element->SetRotation(element->GetRotation());
    EXPECT_EQ(40, element->GetRotation());
    zuvo::P<CGraphicRectangle> fraction = Load("<e rotation='90.7'/>");
    EXPECT_EQ(90.7, fraction->GetRotation());
    // Free rotation is judged on whole degrees: 90.7 counts as 90, a right angle.
    EXPECT_FALSE(fraction->IsFreeRotated());
}

TEST(ElementXml, GroupsKeepPositiveNumbers) {
    zuvo::P<CGraphicRectangle> element =
        Load("<e><groups><group nr='3'/><group nr='0'/><group nr='-1'/><group nr='abc'/><group/></groups></e>");
    // Zero and negative numbers are dropped, as are text without digits and a missing "nr".
    EXPECT_EQ((std::vector<int>{3}), element->GetGroups());
    // Reading stops at the first character that is no digit, so "12ab" gives 12, and the child
    // need not be called "group".
    EXPECT_EQ((std::vector<int>{12}), Load("<e><groups><g nr='12ab'/></groups></e>")->GetGroups());
    EXPECT_EQ((std::vector<int>{2}), Load("<e><groups><group nr='2'/><other nr=' 2'/></groups></e>")->GetGroups());
}

TEST(ElementXml, ReadingReplacesTagsAndGroupsAndTellsNobody) {
    wxXmlDocument document;
    ASSERT_TRUE(ParseXml("<e name='Spine text'><CENTER x='5' y='6'/><tags><front/><spine/></tags></e>", document));
    zuvo::P<CGraphicRectangle> element = zuvo::newObj<CGraphicRectangle>();
    // Tag and group are set before the listener is added, so the count below covers the reading
    // alone.
    element->SetTag("back");
    element->SetGroup(5);
    CCountingListener listener;
    element->AddListener(&listener);
    CInputStore store;
    element->LoadFromXML(document.GetRoot(), store);
    EXPECT_EQ(0, listener.count);
    // The listener lives on the stack and is destroyed before the element, so it has to be taken
    // off the list.
    element->RemoveListener(&listener);
    EXPECT_EQ(wxString("front,spine"), element->GetTagsInfo());
    // The text has no "groups" child, and that clears the earlier group 5.
    EXPECT_FALSE(element->IsGrouped());
    EXPECT_EQ(wxString("Spine text"), element->GetName());
    EXPECT_TRUE(element->GetCenter().Equal(SPoint(5, 6)));

    // Without a "tags" child the element ends up without tags.
    EXPECT_TRUE(Load("<e/>")->GetTags().empty());
    // The element holds tags again here, so the empty list at the end comes from reading the bare
    // node.
    element->LoadFromXML(document.GetRoot(), store);
    wxXmlDocument bare;
    ASSERT_TRUE(ParseXml("<e/>", bare));
    element->LoadFromXML(bare.GetRoot(), store);
    EXPECT_TRUE(element->GetTags().empty());
}

TEST(ElementXml, MissingItemsKeepTheCurrentValues) {
    wxXmlDocument document;
    ASSERT_TRUE(ParseXml("<e><center x='7'/><size height=''/></e>", document));
    zuvo::P<CGraphicRectangle> element =
        zuvo::newObj<CGraphicRectangle>(SRect(0, 0, 4, 6), *wxBLACK_PEN, *wxBLACK_BRUSH);
    element->SetName("kept");
    element->SetContentId("$ARTIST");
    CInputStore store;
    element->LoadFromXML(document.GetRoot(), store);
    // The centre started at (2, 3). Only x is given, so x becomes 7 and y stays 3.
    EXPECT_TRUE(element->GetCenter().Equal(SPoint(7, 3)));
    // An empty height counts as missing and keeps 6, unlike an unreadable one, which becomes 0.
    EXPECT_EQ(SSize(4, 6), element->GetSize());
    EXPECT_EQ(wxString("kept"), element->GetName());
    EXPECT_EQ(wxString("$ARTIST"), element->GetContentId());
    // A number that does not read is 0.
    EXPECT_EQ(0, Load("<e><size width='wide' height='3'/></e>")->GetSize().width);
}

} // namespace
