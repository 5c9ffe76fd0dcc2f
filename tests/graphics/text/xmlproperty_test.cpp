/*
 * Writes typed values into a wxXml tree, looks at the raw nodes and reads the values back.
 * Numbers, bools and texts become attributes of the given node; colours, pens, brushes, gradients,
 * rectangles and points become child elements with attributes or children of their own. The tests
 * run on a fresh root from the fixture and often preset the target variable, so that a read that
 * leaves it alone can be told from one that stores a default. Two tests also save the tree and
 * parse the result, since some rules only matter once a parser sees the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <wx/brush.h>
#include <wx/log.h>
#include <wx/pen.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/geometry/Gradient.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/text/XmlProperty.h"
#include "zuvo/core/Errors.h"

using namespace graphics;
using graphicstest::CScopedLocale;

namespace {

// A document with a root element "root" that the test fills.
class XmlProperty : public ::testing::Test {
protected:
    // SetRoot hands the node to the document, which deletes it; m_root is only a borrowed pointer
    // for the tests and must not be deleted.
    void SetUp() override {
        m_root = new wxXmlNode(wxXML_ELEMENT_NODE, "root");
        m_document.SetRoot(m_root);
    }

    // The fallback text keeps a missing attribute apart from an empty one.
    wxString Attribute(wxXmlNode* node, wxString const& name) { return node->GetAttribute(name, "<missing>"); }

    // The attribute names of a node, in order, joined by blanks.
    wxString AttributeNames(wxXmlNode* node) {
        wxString names;
        for (wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
            names << (names.empty() ? "" : " ") << a->GetName();
        return names;
    }

    // The child elements of a node by name, in order, joined by blanks.
    wxString ChildNames(wxXmlNode* node) {
        wxString names;
        // Nodes are not filtered by type, so a CDATA or text node would add its name as well; the
        // tests call this on nodes that hold elements only.
        for (wxXmlNode* c = node->GetChildren(); c != nullptr; c = c->GetNext())
            names << (names.empty() ? "" : " ") << c->GetName();
        return names;
    }

    wxString Serialised() {
        wxStringOutputStream out;
        // Without indentation no line breaks or blanks come between the tags, so a test can search
        // for a run of adjacent elements as one string.
        m_document.Save(out, wxXML_NO_INDENTATION);
        return out.GetString();
    }

    wxXmlDocument m_document;
    wxXmlNode* m_root = nullptr;
};

// ------------------------------------------------------------------ scalars

TEST_F(XmlProperty, DoublesHaveSixDigitsAndAPointInEveryLocale) {
    // The German locale uses a decimal comma, which must not reach the file. The second pass
    // writes over the attributes of the first, so it also covers replacing a value.
    for (char const* name : {"C", "de_DE.UTF-8"}) {
        CScopedLocale locale(name, true);
        ASSERT_TRUE(locale.ok());
        EXPECT_TRUE(SetXmlProperty(m_root, "rotation", 12.3456789));
        EXPECT_EQ(wxString("12.3457"), Attribute(m_root, "rotation")) << name;
        // Seven digits do not fit into six, so the value is rounded to 1.23457 and written with an
        // exponent.
        SetXmlProperty(m_root, "big", 1234567.0);
        EXPECT_EQ(wxString("1.23457e+06"), Attribute(m_root, "big")) << name;
        SetXmlProperty(m_root, "small", 0.0000123);
        EXPECT_EQ(wxString("1.23e-05"), Attribute(m_root, "small")) << name;
        SetXmlProperty(m_root, "whole", -2.0);
        EXPECT_EQ(wxString("-2"), Attribute(m_root, "whole")) << name;

        double value = 0;
        EXPECT_TRUE(GetXmlProperty(m_root, "rotation", &value));
        EXPECT_DOUBLE_EQ(12.3457, value);
        EXPECT_TRUE(GetXmlProperty(m_root, "big", &value));
        // The rounding at writing is final: 1234567 comes back as 1234570.
        EXPECT_DOUBLE_EQ(1234570.0, value);
    }
}

TEST_F(XmlProperty, DoublesReadWithEitherMark) {
    CScopedLocale locale("de_DE.UTF-8", true);
    for (char const* text : {"1.5", "1,5"}) {
        m_root->AddAttribute("v", text);
        double value = 0;
        EXPECT_TRUE(GetXmlProperty(m_root, "v", &value)) << text;
        EXPECT_DOUBLE_EQ(1.5, value) << text;
        // AddAttribute appends without looking for the same name, so the old "v" would stay in
        // front and be read again in the next round.
        m_root->DeleteAttribute("v");
    }
    double untouched = 7;
    m_root->AddAttribute("empty", "");
    // An empty attribute counts like a missing one: the read fails and the target keeps its value.
    EXPECT_FALSE(GetXmlProperty(m_root, "empty", &untouched));
    EXPECT_EQ(7, untouched);
    EXPECT_FALSE(GetXmlProperty(m_root, "missing", &untouched));
    EXPECT_EQ(7, untouched);
    m_root->AddAttribute("bad", "12abc");
    EXPECT_FALSE(GetXmlProperty(m_root, "bad", &untouched));
    // Text that is present but not a number also fails, yet the target is set to 0. A caller that
    // wants to keep a default can't rely on the result false alone.
    EXPECT_EQ(0, untouched);
}

TEST_F(XmlProperty, BoolsAreTrueOnlyForTrueInAnyCase) {
    SetXmlProperty(m_root, "visible", true);
    SetXmlProperty(m_root, "hidden", false);
    EXPECT_EQ(wxString("true"), Attribute(m_root, "visible"));
    EXPECT_EQ(wxString("false"), Attribute(m_root, "hidden"));
    struct SCase {
        char const* text;
        bool expected;
    };
    for (SCase c : {SCase{"true", true}, SCase{"TRUE", true}, SCase{"True", true}, SCase{"yes", false},
                    SCase{"1", false}, SCase{"", false}}) {
        m_root->AddAttribute("flag", c.text);
        // Preset to the opposite of the expected value, so the check fails if the read stores
        // nothing.
        bool value = !c.expected;
        // The result tells only that the attribute exists; "yes", "1" and even an empty text
        // succeed and give false.
        EXPECT_TRUE(GetXmlProperty(m_root, "flag", &value)) << c.text;
        EXPECT_EQ(c.expected, value) << c.text;
        m_root->DeleteAttribute("flag");
    }
    bool untouched = true;
    EXPECT_FALSE(GetXmlProperty(m_root, "flag", &untouched));
    EXPECT_TRUE(untouched);
}

TEST_F(XmlProperty, IntsKeepWhatTheLeadingNumberGave) {
    SetXmlProperty(m_root, "count", -42);
    EXPECT_EQ(wxString("-42"), Attribute(m_root, "count"));
    struct SCase {
        char const* text;
        int stored;
        bool whole;
    };
    // The stored number is what the leading digits give, held within the range of int; the result
    // is true only if the whole text was a number in range. So "12abc" stores 12 and fails, and
    // "2147483648", one above INT_MAX, stores INT_MAX and fails. Unlike for doubles, an empty text
    // overwrites the target with 0.
    for (SCase c : {SCase{"-42", -42, true}, SCase{"12abc", 12, false}, SCase{"abc", 0, false},
                    SCase{"", 0, false}, SCase{"2147483647", INT_MAX, true}, SCase{"2147483648", INT_MAX, false},
                    SCase{"-99999999999999999999", INT_MIN, false}, SCase{"1.5", 1, false}}) {
        m_root->AddAttribute("n", c.text);
        // No row expects 99, so a target left alone would be noticed.
        int value = 99;
        EXPECT_EQ(c.whole, GetXmlProperty(m_root, "n", &value)) << c.text;
        EXPECT_EQ(c.stored, value) << c.text;
        m_root->DeleteAttribute("n");
    }
    int untouched = 5;
    EXPECT_FALSE(GetXmlProperty(m_root, "n", &untouched));
    EXPECT_EQ(5, untouched);
}

TEST_F(XmlProperty, LongLongsAndTexts) {
    // This is 2 to the power of 53 plus 1, the first whole number a double can't hold; a detour
    // through double would end in 992.
    long long const big = 9007199254740993LL;
    SetXmlProperty(m_root, "id", big);
    EXPECT_EQ(wxString("9007199254740993"), Attribute(m_root, "id"));
    long long value = 0;
    EXPECT_TRUE(GetXmlProperty(m_root, "id", &value));
    EXPECT_EQ(big, value);
    m_root->AddAttribute("broken", "12x");
    // Broken long longs throw where ints and doubles return false, and the target keeps its
    // earlier value.
    EXPECT_THROW(GetXmlProperty(m_root, "broken", &value), zuvo::CParseError);
    EXPECT_EQ(big, value);

    SetXmlProperty(m_root, "name", wxString(L"Gr\u00fc\u00dfe <&\"'>"));
    SetXmlProperty(m_root, "literal", "plain");
    wxString text;
    EXPECT_TRUE(GetXmlProperty(m_root, "name", &text));
    EXPECT_EQ(wxString(L"Gr\u00fc\u00dfe <&\"'>"), text);
    EXPECT_EQ(wxString("plain"), Attribute(m_root, "literal"));
    EXPECT_FALSE(GetXmlProperty(m_root, "nothing", &text));
}

TEST_F(XmlProperty, TextsLoseTheCharactersXmlCannotHold) {
    // Control characters (tab, line feed and return excepted), U+FFFE, U+FFFF
    // and lone surrogates: a parser refuses the file that holds them.
    wxString odd = "a";
    // 0x8 and 0xB lie on either side of tab and line feed, and 0xD800 and 0xDFFF are the ends of
    // the surrogate range, so a limit that is off by one shows up.
    for (wxUniChar::value_type c : {0x1u, 0x8u, 0xBu, 0x1Fu, 0xFFFEu, 0xFFFFu, 0xD800u, 0xDFFFu}) odd += wxUniChar(c);
    // These have to survive: the allowed blanks, a two-byte letter, U+FFFD just below the
    // forbidden U+FFFE, and a character above U+FFFF.
    odd += wxString::FromUTF8("\t\n\r \xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80z");
    wxString const kept = wxString::FromUTF8("a\t\n\r \xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80z");
    EXPECT_EQ(kept, XmlText(odd));
    EXPECT_EQ(wxString("plain"), XmlText("plain"));
    EXPECT_TRUE(SetXmlProperty(m_root, "title", odd));
    EXPECT_EQ(kept, Attribute(m_root, "title"));
    // CDATA content can't escape a control character either, so it is filtered as well: "b", 0x2,
    // "c" becomes "bc".
    AddXmlCDATAChild(m_root, wxString("b") + wxUniChar(0x2) + "c");
    // The file reads back.
    wxStringOutputStream out;
    m_document.Save(out, wxXML_NO_INDENTATION);
    wxStringInputStream in(out.GetString());
    wxXmlDocument back;
    {
        // Keeps parser messages out of the wx log; the inner block ends the silence right after
        // loading.
        wxLogNull quiet;
        ASSERT_TRUE(back.Load(in));
    }
    wxString title;
    EXPECT_TRUE(GetXmlProperty(back.GetRoot(), "title", &title));
    // Only the lengths are compared, because an XML parser may turn a raw tab or line break in an
    // attribute into a blank, one for one.
    EXPECT_EQ(wxString::FromUTF8("a\t\n\r \xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80z").Len(), title.Len());
    EXPECT_EQ(wxString("bc"), back.GetRoot()->GetNodeContent());
    // The limits of the allowed ranges: 0xD7FF and 0xE000 enclose the surrogates, and 0x10FFFF is
    // the last code point, so 0x110000 below is refused.
    for (wxUniChar::value_type c : {0x9u, 0xAu, 0xDu, 0x20u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu})
        EXPECT_TRUE(IsXmlChar(c)) << c;
    for (wxUniChar::value_type c : {0x0u, 0x7u, 0x1Fu, 0xD800u, 0xFFFEu, 0xFFFFu, 0x110000u})
        EXPECT_FALSE(IsXmlChar(c)) << c;
}

TEST_F(XmlProperty, ARewrittenAttributeMovesToTheEnd) {
    SetXmlProperty(m_root, "a", 1);
    SetXmlProperty(m_root, "b", 2);
    // Writing an existing name drops the old attribute and appends a new one: a, b becomes b, a.
    // There is still one "a", but the order in the file depends on the order of the last writes.
    SetXmlProperty(m_root, "a", 3);
    EXPECT_EQ(wxString("b a"), AttributeNames(m_root));
    EXPECT_EQ(wxString("3"), Attribute(m_root, "a"));
}

TEST_F(XmlProperty, NamesThatAreNoXmlNamesAreRefused) {
    for (char const* bad : {"", "1abc", "-x", "a b", "a<b", "a\"b", "a&b", "x/y"}) {
        EXPECT_FALSE(IsXmlName(bad)) << bad;
        EXPECT_FALSE(SetXmlProperty(m_root, bad, 5)) << bad;
        // A colour would be stored as a child element, so this covers the name check for children
        // as the line before does for attributes.
        EXPECT_FALSE(SetXmlProperty(m_root, bad, *wxRED)) << bad;
        EXPECT_EQ(nullptr, AddXmlChild(m_root, bad)) << bad;
    }
    // A refused name leaves the tree as it was, with no half-written attribute or child.
    EXPECT_EQ(nullptr, m_root->GetAttributes());
    EXPECT_EQ(nullptr, m_root->GetChildren());
    for (wchar_t const* good : {L"x", L"_a-1.b", L"ns:name", L"\u00e9t\u00e9", L"mirror-x"})
        EXPECT_TRUE(IsXmlName(good)) << wxString(good);
    // A null node is answered with false or null, so calls can be chained without a check in
    // between.
    EXPECT_FALSE(SetXmlProperty(nullptr, "x", 1));
    EXPECT_EQ(nullptr, AddXmlChild(nullptr, "x"));
    EXPECT_EQ(nullptr, AddXmlCDATAChild(nullptr, "x"));
    EXPECT_EQ(nullptr, FindXmlChild(nullptr, "x"));
}

// ------------------------------------------------------------------ compounds

TEST_F(XmlProperty, ColoursAreChildrenWithFourChannels) {
    EXPECT_TRUE(SetXmlProperty(m_root, "color", wxColour(1, 2, 3, 4)));
    wxXmlNode* child = FindXmlChild(m_root, "color");
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(wxString("red green blue alpha"), AttributeNames(child));
    wxColour read;
    EXPECT_TRUE(GetXmlProperty(m_root, "color", &read));
    EXPECT_EQ(wxColour(1, 2, 3, 4), read);
    EXPECT_EQ(4, read.Alpha());

    // A second colour of the same name is a second child; the first one wins.
    SetXmlProperty(m_root, "color", wxColour(9, 9, 9));
    EXPECT_EQ(wxString("color color"), ChildNames(m_root));
    // The child is looked up without regard to case, and the search stops at the first match.
    // Writing a compound twice therefore doesn't change what is read, unlike writing an attribute
    // twice.
    EXPECT_TRUE(GetXmlProperty(m_root, "COLOR", &read));
    EXPECT_EQ(wxColour(1, 2, 3, 4), read);

    wxColour untouched(*wxGREEN);
    EXPECT_FALSE(GetXmlProperty(m_root, "other", &untouched));
    EXPECT_EQ(*wxGREEN, untouched);
}

TEST_F(XmlProperty, ColourChannelsTakeTheirLowestEightBits) {
    struct SCase {
        char const* red;
        unsigned char expected;
    };
    // Channels are read as ints and cut to one byte, not clamped: 256 is 0x100 and gives 0, 511 is
    // 0x1FF and gives 255, and -1 gives 255. Unreadable text gives 0, and the read as a whole
    // still succeeds.
    for (SCase c : {SCase{"255", 255}, SCase{"256", 0}, SCase{"-1", 255}, SCase{"511", 255}, SCase{"x", 0}}) {
        wxXmlNode* child = AddXmlChild(m_root, "c");
        child->AddAttribute("red", c.red);
        wxColour read;
        EXPECT_TRUE(GetXmlProperty(m_root, "c", &read)) << c.red;
        EXPECT_EQ(c.expected, read.Red()) << c.red;
        // Missing channels are 0, alpha too.
        EXPECT_EQ(0, read.Green());
        EXPECT_EQ(0, read.Blue());
        EXPECT_EQ(0, read.Alpha());
        // RemoveChild only detaches the node, so it must be deleted here. If it stayed, the next
        // round would find this older "c" first.
        m_root->RemoveChild(child);
        delete child;
    }
}

TEST_F(XmlProperty, BrushesAndPens) {
    EXPECT_TRUE(SetXmlProperty(m_root, "brush", wxBrush(wxColour(10, 20, 30), wxBRUSHSTYLE_SOLID)));
    // The style is stored as the number of the wx enum value, and a colour made without alpha is
    // written as opaque, 255.
    EXPECT_TRUE(Serialised().Contains(
        "<brush style=\"100\"><color red=\"10\" green=\"20\" blue=\"30\" alpha=\"255\"/></brush>"))
        << Serialised();
    wxBrush brush;
    EXPECT_TRUE(GetXmlProperty(m_root, "brush", &brush));
    EXPECT_EQ(wxColour(10, 20, 30), brush.GetColour());
    EXPECT_EQ(wxBRUSHSTYLE_SOLID, brush.GetStyle());

    SetXmlProperty(m_root, "pen", wxPen(wxColour(1, 2, 3), 3, wxPENSTYLE_DOT));
    wxXmlNode* penNode = FindXmlChild(m_root, "pen");
    ASSERT_NE(nullptr, penNode);
    // Style and width are plain numbers and fit into attributes; the colour has four parts and
    // becomes a child of the pen.
    EXPECT_EQ(wxString("style width"), AttributeNames(penNode));
    EXPECT_EQ(wxString("101"), Attribute(penNode, "style"));
    EXPECT_EQ(wxString("color"), ChildNames(penNode));
    wxPen pen;
    EXPECT_TRUE(GetXmlProperty(m_root, "pen", &pen));
    EXPECT_EQ(wxColour(1, 2, 3), pen.GetColour());
    EXPECT_EQ(3, pen.GetWidth());
    EXPECT_EQ(wxPENSTYLE_DOT, pen.GetStyle());

    // Pen and brush without data write zeros.
    SetXmlProperty(m_root, "nopen", wxNullPen);
    SetXmlProperty(m_root, "nobrush", wxNullBrush);
    wxXmlNode* noPen = FindXmlChild(m_root, "nopen");
    ASSERT_NE(nullptr, noPen);
    EXPECT_EQ(wxString("0"), Attribute(noPen, "style"));
    EXPECT_EQ(wxString("0"), Attribute(noPen, "width"));
    // A pen without data has no valid colour, yet the color child is still written, with alpha 0
    // instead of 255.
    EXPECT_EQ(wxString("0"), Attribute(FindXmlChild(noPen, "color"), "alpha"));
    EXPECT_EQ(wxString("0"), Attribute(FindXmlChild(m_root, "nobrush"), "style"));
}

TEST_F(XmlProperty, BrushesAndPensWithoutPartsGetDefaults) {
    // An element with neither style nor colour. The read succeeds and replaces the red preset: the
    // colour becomes invalid and the style solid.
    AddXmlChild(m_root, "brush");
    wxBrush brush(*wxRED_BRUSH);
    EXPECT_TRUE(GetXmlProperty(m_root, "brush", &brush));
    EXPECT_FALSE(brush.GetColour().IsOk());
    EXPECT_EQ(wxBRUSHSTYLE_SOLID, brush.GetStyle());
    wxXmlNode* pen = AddXmlChild(m_root, "pen");
    // With only the colour present, the width falls back to 1 and the style to solid.
    SetXmlProperty(pen, "color", *wxBLUE);
    wxPen read;
    EXPECT_TRUE(GetXmlProperty(m_root, "pen", &read));
    EXPECT_EQ(*wxBLUE, read.GetColour());
    EXPECT_EQ(1, read.GetWidth());
    EXPECT_EQ(wxPENSTYLE_SOLID, read.GetStyle());
}

TEST_F(XmlProperty, GradientsKeepTheirKind) {
    SGradient written(wxColour(1, 2, 3), wxColour(4, 5, 6), GradientTypeCheckerboard);
    EXPECT_TRUE(SetXmlProperty(m_root, "gradient", written));
    wxXmlNode* node = FindXmlChild(m_root, "gradient");
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(wxString("start end"), ChildNames(node));
    // Neither the children nor the attributes carry the type, so the checkerboard written above is
    // read into a fresh gradient as linear.
    EXPECT_EQ(wxString("ok"), AttributeNames(node));
    SGradient read;
    EXPECT_TRUE(GetXmlProperty(m_root, "gradient", &read));
    EXPECT_EQ(wxColour(1, 2, 3), read.start);
    EXPECT_EQ(wxColour(4, 5, 6), read.end);
    EXPECT_TRUE(read.valid);
    EXPECT_EQ(GradientTypeLinear, read.type);

    // Missing parts leave the fields as they were.
    AddXmlChild(m_root, "partial");
    SGradient kept(*wxRED, *wxBLUE, GradientTypeCheckerboard);
    EXPECT_TRUE(GetXmlProperty(m_root, "partial", &kept));
    EXPECT_EQ(*wxRED, kept.start);
    EXPECT_TRUE(kept.valid);
}

TEST_F(XmlProperty, RectanglesAndPoints) {
    SetXmlProperty(m_root, "bounding-box", SRect(1.5, -2, 3.25, 1e-7));
    SetXmlProperty(m_root, "center", SPoint(0.1, 200000));
    wxXmlNode* box = FindXmlChild(m_root, "BOUNDING-BOX");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(wxString("x y width height"), AttributeNames(box));
    EXPECT_EQ(wxString("1e-07"), Attribute(box, "height"));
    SRect rect;
    EXPECT_TRUE(GetXmlProperty(m_root, "bounding-box", &rect));
    // The height was stored as 1e-07 and still equals 0 here, so SRect compares with a tolerance.
    EXPECT_EQ(SRect(1.5, -2, 3.25, 0), rect);
    SPoint point;
    EXPECT_TRUE(GetXmlProperty(m_root, "center", &point));
    EXPECT_TRUE(point.Equal(SPoint(0.1, 200000)));

    wxXmlNode* partial = AddXmlChild(m_root, "part");
    // Only y is present, so 9, 9, 9, 9 becomes 9, 4, 9, 9. Rectangles keep the old value for a
    // missing part, where colours set it to 0.
    partial->AddAttribute("y", "4");
    SRect kept(9, 9, 9, 9);
    EXPECT_TRUE(GetXmlProperty(m_root, "part", &kept));
    EXPECT_EQ(SRect(9, 4, 9, 9), kept);
    EXPECT_FALSE(GetXmlProperty(m_root, "nothing", &kept));
}

// ------------------------------------------------------------------ nodes

TEST_F(XmlProperty, ChildrenAreAppendedAndFoundIgnoringCase) {
    wxXmlNode* a = AddXmlChild(m_root, "first");
    // The CDATA node sits between two elements to show that it joins the same chain of siblings
    // and that the search for "second" passes over it.
    wxXmlNode* cdata = AddXmlCDATAChild(m_root, "QUJD");
    wxXmlNode* b = AddXmlChild(m_root, "Second");
    EXPECT_EQ(m_root, a->GetParent());
    EXPECT_EQ(m_root, b->GetParent());
    EXPECT_EQ(a, m_root->GetChildren());
    EXPECT_EQ(cdata, a->GetNext());
    EXPECT_EQ(b, cdata->GetNext());
    EXPECT_EQ(wxXML_CDATA_SECTION_NODE, cdata->GetType());
    EXPECT_EQ(wxString("QUJD"), cdata->GetContent());
    EXPECT_EQ(nullptr, a->GetAttributes());
    EXPECT_EQ(b, FindXmlChild(m_root, "second"));
    EXPECT_EQ(a, FindXmlChild(m_root, "FIRST"));
    EXPECT_EQ(nullptr, FindXmlChild(m_root, "third"));
    // The search covers the children of the given node, not the node itself.
    EXPECT_EQ(nullptr, FindXmlChild(a, "first"));
    EXPECT_TRUE(Serialised().Contains("<first/><![CDATA[QUJD]]><Second/>")) << Serialised();
}

TEST_F(XmlProperty, WrittenFilesAreWellFormedAndReadBack) {
    // The locale stays German through saving and loading, so a decimal comma on either side would
    // spoil the rotation.
    CScopedLocale locale("de_DE.UTF-8", true);
    ASSERT_TRUE(locale.ok());
    // The tree holds the markup characters as they are; they are escaped on saving and must come
    // back unchanged.
    SetXmlProperty(m_root, "text", wxString(L"<tag> & \"quotes\" 'apostrophes' \u00e4\u20ac"));
    SetXmlProperty(m_root, "rotation", 12.3456789);
    SetXmlProperty(m_root, "count", 7);
    SetXmlProperty(m_root, "visible", true);
    SetXmlProperty(m_root, "id", 1234567890123LL);
    wxXmlNode* element = AddXmlChild(m_root, "element");
    SetXmlProperty(element, "bounding-box", SRect(1, 2, 3, 4));
    SetXmlProperty(element, "center", SPoint(5, 6));
    SetXmlProperty(element, "pen", wxPen(*wxRED, 2, wxPENSTYLE_SOLID));
    SetXmlProperty(element, "brush", wxBrush(*wxGREEN, wxBRUSHSTYLE_SOLID));
    SetXmlProperty(element, "gradient", SGradient(*wxWHITE, *wxBLACK, GradientTypeLinear));
    AddXmlCDATAChild(AddXmlChild(element, "attachment-bitmap"), "iVBORw0KGgo=");

    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path = folder.file("properties.xml");
    ASSERT_TRUE(m_document.Save(wxString::FromUTF8(path.c_str())));
    // The skip leaves the test at once, so without xmllint the saving is still checked but the
    // reading below is not.
    if (graphicstest::runTool({"xmllint", "--version"}) != 0) GTEST_SKIP() << "xmllint is missing";
    EXPECT_EQ(0, graphicstest::runTool({"xmllint", "--noout", path}));

    // A second document, so that the values can come only from the file and not from the nodes in
    // memory.
    wxXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(wxString::FromUTF8(path.c_str())));
    wxXmlNode* root = loaded.GetRoot();
    wxString text;
    EXPECT_TRUE(GetXmlProperty(root, "text", &text));
    EXPECT_EQ(wxString(L"<tag> & \"quotes\" 'apostrophes' \u00e4\u20ac"), text);
    double rotation = 0;
    EXPECT_TRUE(GetXmlProperty(root, "rotation", &rotation));
    // The file holds six digits, so the expected value is the rounded one and not 12.3456789.
    EXPECT_DOUBLE_EQ(12.3457, rotation);
    long long id = 0;
    EXPECT_TRUE(GetXmlProperty(root, "id", &id));
    EXPECT_EQ(1234567890123LL, id);
    wxXmlNode* readElement = FindXmlChild(root, "element");
    ASSERT_NE(nullptr, readElement);
    wxPen pen;
    EXPECT_TRUE(GetXmlProperty(readElement, "pen", &pen));
    EXPECT_EQ(*wxRED, pen.GetColour());
    EXPECT_EQ(2, pen.GetWidth());
    SRect rect;
    EXPECT_TRUE(GetXmlProperty(readElement, "bounding-box", &rect));
    EXPECT_EQ(SRect(1, 2, 3, 4), rect);
}

} // namespace
