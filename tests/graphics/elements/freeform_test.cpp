/*
 * Checks the built-in free forms and the registry that hands them out by index or name. A form's
 * outline is a graphic document of point elements, which Vertices flattens into a list so that
 * outlines can be compared, counted and printed. GetFreeForm and GetFreeFormByName return the
 * registry's own shared objects, whereas NewInstance builds separate ones; the tests that alter a
 * form therefore work on a new instance. The last tests save a form to XML and read it back, with
 * complete and with partial nodes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/text/XmlTools.h"

using namespace graphics;

namespace {

// The centres of the outline's elements, in order; every one a point element.
std::vector<SPoint> Vertices(CFreeForm& form) {
    std::vector<SPoint> result;
    zuvo::P<CGraphicDocument> document = form.GetGraphicDocument();
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = document->GetItem(i);
        // A wrong type is reported with its index, and the loop goes on so that the caller still
        // gets a full list.
        EXPECT_EQ(GraphicTypePoint, element->GetType()) << i;
        result.push_back(element->GetCenter());
    }
    return result;
}

std::string PointsText(std::vector<SPoint> const& points) {
    std::string text;
    for (SPoint const& p : points) text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return text;
}

// Order and starting point count: the same polygon begun at another corner is not the same here.
// The sizes are compared first because the loop indexes both lists by the length of the first.
bool SameVertices(std::vector<SPoint> const& a, std::vector<SPoint> const& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].Equal(b[i])) return false;
    }
    return true;
}

CFreeFormManager& Registry() {
    // The reference does not keep the manager alive; it relies on the global instance staying the
    // same, which the first test checks by address.
    return *CFreeFormManager::getGlobalInstance();
}

TEST(FreeForms, FourInRegistryOrder) {
    CFreeFormManager& registry = Registry();
    // The loop below runs over four indices, so a different count stops the test here.
    ASSERT_EQ(4, registry.GetCount());
    char const* const names[] = {"freeform.star", "freeform.trapeze", "freeform.triangle", "freeform.parallelogram"};
    char const* const display[] = {"Star", "Trapeze", "Triangle", "Parallelogram"};
    for (int i = 0; i < 4; ++i) {
        zuvo::P<CFreeForm> form = registry.GetFreeForm(i);
        ASSERT_NE(nullptr, form.get()) << i;
        EXPECT_EQ(wxString(names[i]), form->GetName());
        EXPECT_EQ(wxString(display[i]), form->GetDisplayName());
    }
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormStar*>(registry.GetFreeForm(0).get()));
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormTrapeze*>(registry.GetFreeForm(1).get()));
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormTriangle*>(registry.GetFreeForm(2).get()));
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormParallelogram*>(registry.GetFreeForm(3).get()));
    // One past the end and a negative index both give null instead of failing.
    EXPECT_EQ(nullptr, registry.GetFreeForm(4).get());
    EXPECT_EQ(nullptr, registry.GetFreeForm(-1).get());
    EXPECT_EQ(&registry, CFreeFormManager::getGlobalInstance().get());
}

TEST(FreeForms, TheRegistryHandsOutItsOwnAndNewInstancesOnRequest) {
    CFreeFormManager& registry = Registry();
    // The same pointer on each call means that a change to such a form would be seen by all other
    // users of the registry.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(registry.GetFreeForm(i).get(), registry.GetFreeForm(i).get());
    zuvo::P<CFreeForm> star = registry.GetFreeFormByName("freeform.star");
    EXPECT_EQ(registry.GetFreeForm(0).get(), star.get());
    zuvo::P<CFreeForm> first = registry.NewInstance("freeform.star");
    zuvo::P<CFreeForm> second = registry.NewInstance("freeform.star");
    ASSERT_NE(nullptr, first.get());
    ASSERT_NE(nullptr, second.get());
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(star.get(), first.get());
    // Two instances must not share an outline either, or editing one would change the other.
    EXPECT_NE(first->GetGraphicDocument().get(), second->GetGraphicDocument().get());
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormStar*>(first.get()));
    // Built afresh and centred.
    EXPECT_TRUE(first->GetGraphicDocument()->GetBoundingRect().Equal(SRect(-154.5, -156, 309, 312), 1e-9));
    zuvo::P<CFreeForm> trapeze = registry.NewInstance("freeform.trapeze");
    EXPECT_NE(nullptr, dynamic_cast<CFreeFormTrapeze*>(trapeze.get()));
}

TEST(FreeForms, NamesAreComparedCaseSensitively) {
    CFreeFormManager& registry = Registry();
    // The whole name has to match: other case, a trailing blank or the part after the point alone
    // finds nothing.
    for (char const* name : {"freeform.Star", "FREEFORM.STAR", "freeform.star ", "", "star", "freeform.circle"}) {
        EXPECT_EQ(nullptr, registry.GetFreeFormByName(name).get()) << name;
        EXPECT_EQ(nullptr, zuvo::P<CFreeForm>(registry.NewInstance(name)).get()) << name;
    }
}

TEST(FreeForms, OutlinesAreCentredOnTheOrigin) {
    struct SCase {
        int index;
        SRect bounds;
        size_t points;
    };
    // The point counts include the first corner repeated at the end to close the outline: the
    // triangle has 3 + 1 = 4 points, the star 10 + 1 = 11.
    SCase const cases[] = {{0, SRect(-154.5, -156, 309, 312), 11},
                           {1, SRect(-1, -1, 2, 2), 5},
                           {2, SRect(-1, -1, 2, 2), 4},
                           {3, SRect(-0.5, -0.5, 1, 1), 5}};
    for (SCase const& c : cases) {
        zuvo::P<CFreeForm> form = Registry().GetFreeForm(c.index);
        SRect bounds = form->GetGraphicDocument()->GetBoundingRect();
        EXPECT_TRUE(bounds.Equal(c.bounds, 1e-9)) << c.index << ": " << bounds.ToStr();
        std::vector<SPoint> vertices = Vertices(*form);
        EXPECT_EQ(c.points, vertices.size()) << c.index;
        // front() and back() are undefined on an empty vector, so the test stops before them.
        ASSERT_FALSE(vertices.empty());
        EXPECT_TRUE(vertices.front().Equal(vertices.back())) << c.index;
    }
    std::vector<SPoint> parallelogram = Vertices(*Registry().GetFreeForm(3));
    // The top edge runs from -0.5 to 0.3 and the bottom edge from -0.3 to 0.5: both are 0.8 long
    // and shifted by 0.2, which together fill the width of 1.
    std::vector<SPoint> expected = {SPoint(-0.5, -0.5), SPoint(0.3, -0.5), SPoint(0.5, 0.5), SPoint(-0.3, 0.5),
                                    SPoint(-0.5, -0.5)};
    EXPECT_TRUE(SameVertices(expected, parallelogram)) << PointsText(parallelogram);
    std::vector<SPoint> star = Vertices(*Registry().GetFreeForm(0));
    EXPECT_TRUE(star[0].Equal(SPoint(-154.5, -39)));
    EXPECT_TRUE(star[2].Equal(SPoint(-0.5, -156)));
    std::vector<SPoint> trapeze = Vertices(*Registry().GetFreeForm(1));
    // The y axis points down, so y = -1 is the top edge. It starts at -0.6 while the bottom edge
    // reaches the full 1, which fixes which way up the trapeze stands.
    EXPECT_TRUE(trapeze[0].Equal(SPoint(-0.6, -1)));
    EXPECT_TRUE(trapeze[2].Equal(SPoint(1, 1)));
    std::vector<SPoint> triangle = Vertices(*Registry().GetFreeForm(2));
    EXPECT_TRUE(triangle[0].Equal(SPoint(0, -1)));
}

TEST(FreeForms, SavedAndReadIntoAFreshInstanceTheyComeBackTheSame) {
    for (int i = 0; i < 4; ++i) {
        zuvo::P<CFreeForm> form = Registry().GetFreeForm(i);
        wxXmlDocument document;
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, "free-form");
        // The document owns the node from here on, so both stay valid until the end of this pass.
        document.SetRoot(node);
        graphicstest::COutputStore out;
        form->SaveToXML(node, out);
        EXPECT_EQ(form->GetName(), node->GetAttribute("name"));
        EXPECT_EQ(std::vector<std::string>{"graphic-document"}, graphicstest::Children(node));
        wxXmlNode* outline = FindXmlChild(node, "graphic-document");
        std::vector<std::string> children = graphicstest::Children(outline);
        // Each vertex becomes a "point" child, the closing one included.
        EXPECT_EQ(Vertices(*form).size(),
                  static_cast<size_t>(std::count(children.begin(), children.end(), std::string("point"))));

        zuvo::P<CFreeForm> fresh = form->NewInstance();
        // The new instance already carries the right name, so it is changed first; otherwise the
        // comparison would pass without anything being read.
        fresh->SetName("renamed");
        // A different outline first, so that reading must replace it.
        fresh->GetGraphicDocument()->DeleteAllItems();
        graphicstest::CInputStore in;
        fresh->LoadFromXML(node, in);
        EXPECT_EQ(form->GetName(), fresh->GetName());
        EXPECT_TRUE(SameVertices(Vertices(*form), Vertices(*fresh))) << i << ": " << PointsText(Vertices(*fresh));
    }
}

TEST(FreeForms, ReadingKeepsWhatTheNodeLacks) {
    zuvo::P<CFreeForm> form = Registry().NewInstance("freeform.triangle");
    std::vector<SPoint> before = Vertices(*form);
    wxXmlNode empty(wxXML_ELEMENT_NODE, "free-form");
    graphicstest::CInputStore in;
    // With neither a name nor an outline in the node, both stay as they were.
    form->LoadFromXML(&empty, in);
    EXPECT_EQ(wxString("freeform.triangle"), form->GetName());
    EXPECT_TRUE(SameVertices(before, Vertices(*form)));
    // The child is found in any case.
    wxXmlNode node(wxXML_ELEMENT_NODE, "free-form");
    wxXmlNode* outline = AddXmlChild(&node, "Graphic-Document");
    wxXmlNode* point = AddXmlChild(outline, "point");
    SetXmlProperty(point, "center", SPoint(3, 4));
    form->LoadFromXML(&node, in);
    std::vector<SPoint> read = Vertices(*form);
    // The one point replaces the four of the triangle rather than being added to them, and the
    // name stays because this node has none.
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(wxString("freeform.triangle"), form->GetName());
}

} // namespace
