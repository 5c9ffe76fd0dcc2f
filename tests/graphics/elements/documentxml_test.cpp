/*
 * Documents are saved to XML and read back, and the tests compare node names, attributes, order
 * and the restored elements. SaveDocument and LoadDocument wrap the two directions, while the fake
 * stores record what elements ask of them. Tables depend on an installed factory, so tests that
 * need real ones put a CScopedFactory in place first. Elements of unknown kinds must survive the
 * round trip unchanged, which is checked by comparing the text that AsWritten makes of two nodes.
 */
#include <gtest/gtest.h>

#include <wx/sstream.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicUnknown.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/text/XmlTools.h"
#include "wxutil/WXString.h"

using namespace graphics;
using graphicstest::Attributes;
using graphicstest::Children;
using graphicstest::CInputStore;
using graphicstest::COutputStore;
using graphicstest::CScopedFactory;
using graphicstest::CTestFactory;
using graphicstest::CTestTableContent;
using graphicstest::ParseXml;
using Strings = std::vector<std::string>;

namespace {

// Writes the document into the root "project" of a new XML document.
wxXmlNode* SaveDocument(CGraphicDocument* document, wxXmlDocument& xml, COutputStore& store) {
    // The XML document takes over the root, so the returned pointer is valid only as long as xml
    // lives and keeps this root.
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    xml.SetRoot(root);
    document->SaveToXML(root, store);
    return root;
}

zuvo::P<CGraphicDocument> LoadDocument(std::string const& text, CInputStore& store) {
    // The tree is gone when this returns. What the document keeps of an unknown element must
    // therefore be its own copy, not a pointer into these nodes.
    wxXmlDocument xml;
    // EXPECT rather than ASSERT, because the latter returns without a value and so cannot stand in
    // a function that returns one.
    EXPECT_TRUE(ParseXml(text, xml)) << text;
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->LoadFromXML(xml.GetRoot(), store);
    return document;
}

// The XML names of the document's elements, bottom first; "?" and the name
// read for one of a kind this version does not know.
Strings Kinds(CGraphicDocument* document) {
    Strings kinds;
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = document->GetItem(i);
        // Unknown elements are sorted out first, as they have no kind name in GraphicTypeToXml and
        // carry the name they were read with.
        if (auto const* unknown = dynamic_cast<CGraphicUnknown const*>(element.get()))
            kinds.push_back("?" + std::string(unknown->GetKindName().utf8_str()));
        else
            kinds.push_back(std::string(GraphicTypeToXml(element->GetType()).utf8_str()));
    }
    return kinds;
}

// The node as wxWidgets writes it into a file.
std::string AsWritten(wxXmlNode const* node) {
    // A child that was not found gives an empty text, so the comparison fails with a message
    // instead of a crash.
    if (node == nullptr) return std::string();
    wxXmlDocument xml;
    // The temporary document deletes its root, so it gets a copy; with the node itself, the tree
    // it belongs to would free it a second time. The copy takes attributes and children along but
    // not the siblings.
    xml.SetRoot(new wxXmlNode(*node));
    wxStringOutputStream out;
    xml.Save(out, 1);
    return std::string(out.GetString().utf8_str());
}

// Looks at direct children only and gives the first match, or null.
wxXmlNode* ChildNamed(wxXmlNode* node, wxString const& name) {
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetName() == name) return child;
    return nullptr;
}

TEST(DocumentXml, TheDocumentWritesVersionBoxesAndOneChildPerElement) {
    zuvo::P<CTestFactory> factory = zuvo::newObj<CTestFactory>();
    CScopedFactory installed(factory);
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(zuvo::newObj<CGraphicPaper>(SRect(0, 0, 100, 50)));
    document->Add(zuvo::newObj<CTestTableContent>());
    document->Add(zuvo::newObj<CGraphicLine>(SPoint(1, 2), SPoint(3, 4), *wxBLACK_PEN));

    wxXmlDocument xml;
    COutputStore store;
    wxXmlNode* root = SaveDocument(document, xml, store);
    // The version stands on the root as an attribute. Its children are the boxes first, then the
    // elements from bottom to top.
    EXPECT_EQ((Strings{"version=1"}), Attributes(root));
    EXPECT_EQ((Strings{"bounding-box", "paper", "table", "line"}), Children(root));
    EXPECT_EQ((Strings{"x=0", "y=0", "width=100", "height=50"}), Attributes(root->GetChildren()));
    // Third child, after the bounding box and the paper.
    wxXmlNode* table = root->GetChildren()->GetNext()->GetNext();
    EXPECT_EQ(std::string("type-name=table-content"), Attributes(table).front());
    // The store reaches the elements unchanged.
    ASSERT_EQ(1u, store.calls.size());
    // The table alone used the store, and it passed its own node.
    EXPECT_EQ(table, store.nodes[0]);

    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path;
    EXPECT_TRUE(graphicstest::SavesAsWellFormedXml(xml, folder, path)) << path;

    // The content box is written only once it is set, directly after the bounding box. Without it,
    // the node is left out rather than written with empty values.
    document->SetContentBox(SRect(-5, -5, 120, 70.5));
    wxXmlDocument boxed;
    COutputStore again;
    wxXmlNode* boxedRoot = SaveDocument(document, boxed, again);
    EXPECT_EQ((Strings{"bounding-box", "content-box", "paper", "table", "line"}), Children(boxedRoot));
    EXPECT_EQ((Strings{"x=-5", "y=-5", "width=120", "height=70.5"}),
              Attributes(FindXmlChild(boxedRoot, "content-box")));
}

TEST(DocumentXml, ADocumentComesBackFromItsFile) {
    zuvo::P<CTestFactory> factory = zuvo::newObj<CTestFactory>();
    // Loading makes table elements through the installed factory. Without one, a table comes back
    // as an unknown element, as a later test shows.
    CScopedFactory installed(factory);
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 120, 120));
    zuvo::P<CGraphicRectangle> rect =
        zuvo::newObj<CGraphicRectangle>(SRect(10, 10, 20, 6), *wxRED_PEN, *wxGREEN_BRUSH);
    rect->SetRotation(30);
    rect->SetTag("front");
    zuvo::P<CTestTableContent> table = zuvo::newObj<CTestTableContent>();
    table->rows = 7;
    table->SetContentId("$TRACKS");
    document->Add(rect);
    document->Add(zuvo::newObj<CGraphicCircle>(SPoint(60, 60), 118.0, *wxBLACK_PEN, *wxWHITE_BRUSH));
    document->Add(table);
    document->Add(zuvo::newObj<CGraphicLine>(SPoint(10, 10), SPoint(30, 20), *wxRED_PEN, 0.3));
    document->Add(zuvo::newObj<CGraphicArrow>(SPoint(0, 0), SPoint(100, 0), *wxRED_PEN, *wxRED_BRUSH));
    document->Add(zuvo::newObj<CGraphicPoint>(SPoint(4, 5)));

    wxXmlDocument xml;
    COutputStore out;
    SaveDocument(document, xml, out);
    // The document goes through a real file and the parser, so escaping and number formats are
    // tested as well as the nodes.
    graphicstest::CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string path;
    ASSERT_TRUE(graphicstest::SavesAsWellFormedXml(xml, folder, path)) << path;

    wxXmlDocument reread;
    ASSERT_TRUE(reread.Load(wxString::FromUTF8(path.c_str())));
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    CInputStore in;
    copy->LoadFromXML(reread.GetRoot(), in);
    EXPECT_EQ((Strings{"rectangle", "circle", "table", "line", "arrow", "point"}), Kinds(copy));
    EXPECT_TRUE(copy->IsContentBoxValid());
    EXPECT_EQ(SRect(0, 0, 120, 120), copy->GetContentBox());
    // The bounding box has to come out the same, which ties the places and sizes of all six
    // elements together.
    EXPECT_EQ(document->GetBoundingRect(), copy->GetBoundingRect());
    EXPECT_EQ(30, copy->GetItem(0)->GetRotation());
    EXPECT_TRUE(copy->GetItem(0)->HasTag("front"));
    CTestTableContent* tableCopy = dynamic_cast<CTestTableContent*>(copy->GetItem(2).get());
    ASSERT_NE(nullptr, tableCopy);
    EXPECT_EQ(7, tableCopy->rows);
    EXPECT_EQ(wxString("$TRACKS"), tableCopy->GetContentId());
    // Of the six elements only the table asks the input store for anything, and just once.
    EXPECT_EQ((std::vector<wxString>{"attachment-richtextbuffer"}), in.calls);
    CGraphicLine* line = dynamic_cast<CGraphicLine*>(copy->GetItem(3).get());
    ASSERT_NE(nullptr, line);
    EXPECT_TRUE(line->GetEnd().Equal(SPoint(30, 20)));
    CGraphicArrow* arrow = dynamic_cast<CGraphicArrow*>(copy->GetItem(4).get());
    ASSERT_NE(nullptr, arrow);
    // The line gives its second constructor point as its end, but the arrow gives its first: built
    // from (0, 0) and (100, 0), it ends at (0, 0).
    EXPECT_TRUE(arrow->GetEnd().Equal(SPoint(0, 0)));
    EXPECT_EQ(SSize(100, 0), arrow->GetSize());
    // Every element reports to the document it was read into.
    copy->GetItem(5)->SetCenter(SPoint(-20, -20));
    EXPECT_EQ(-20, copy->GetBoundingRect().x);
}

TEST(DocumentXml, WithoutAContentBoxNoneIsSet) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(zuvo::newObj<CGraphicPoint>(SPoint(4, 5)));
    wxXmlDocument xml;
    COutputStore out;
    SaveDocument(document, xml, out);
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    // A box set beforehand must not outlive loading a file that has none; otherwise the old
    // design's box would stay on the new one.
    copy->SetContentBox(SRect(1, 2, 3, 4));
    CInputStore in;
    copy->LoadFromXML(xml.GetRoot(), in);
    EXPECT_FALSE(copy->IsContentBoxValid());
    EXPECT_EQ(1, copy->GetItemCount());
}

// What is no kind's name, nor the document's own box, is an element of a
// later version, kept in its place.
TEST(DocumentXml, KindNamesAndTheOldTableNameAreReadAndOtherElementsKept) {
    CInputStore store;
    zuvo::P<CGraphicDocument> one = LoadDocument("<p><bounding-box x='1' y='1' width='1' height='1'/><foo/>"
                                         "<!-- a comment --><rectangle/></p>",
                                         store);
    // The XML comment is skipped and the document's own box is not taken for an element. That box
    // does not count as a content box either.
    EXPECT_EQ((Strings{"?foo", "rectangle"}), Kinds(one));
    EXPECT_FALSE(one->IsContentBoxValid());
    EXPECT_EQ((Strings{"element foo"}), store.kept);

    zuvo::P<CTestFactory> factory = zuvo::newObj<CTestFactory>();
    CScopedFactory installed(factory);
    zuvo::P<CGraphicDocument> mixed =
        LoadDocument("<p><RECTANGLE/><TABLE-CONTENT/><table-content/><Table type-name='table-content'/></p>", store);
    // Kind names are read in other case too, as RECTANGLE and Table show, but the old name
    // table-content only as written here. In capitals it is an unknown element.
    EXPECT_EQ((Strings{"rectangle", "?TABLE-CONTENT", "table", "table"}), Kinds(mixed));
    // Two calls for the two tables; the name in capitals never got as far as the factory.
    EXPECT_EQ(2, factory->calls);
    EXPECT_EQ(wxString("table-content"), mixed->GetItem(2)->GetTypeName());
}

TEST(DocumentXml, LoadingReplacesTheElementsAndKeepsMissingBoxValues) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicRectangle> old = zuvo::newObj<CGraphicRectangle>();
    document->Add(old);
    document->SetContentBox(SRect(1, 2, 3, 4));
    wxXmlDocument xml;
    // Just x has a usable value. The empty height and the missing y and width leave what was set
    // before, so (1, 2, 3, 4) becomes (10, 2, 3, 4).
    ASSERT_TRUE(ParseXml("<p><content-box x='10' height=''/><circle/><point/></p>", xml));
    CInputStore store;
    document->LoadFromXML(xml.GetRoot(), store);
    EXPECT_EQ((Strings{"circle", "point"}), Kinds(document));
    // The replaced element is fully let go: the document no longer listens to it, and the one
    // reference left is this test's own.
    EXPECT_FALSE(old->HasListener(document));
    EXPECT_EQ(1, old->getRefCount());
    EXPECT_TRUE(document->IsContentBoxValid());
    EXPECT_EQ(SRect(10, 2, 3, 4), document->GetContentBox());
    // Zero means that each update begun while loading was also ended; a depth left open would
    // still be seen here.
    EXPECT_EQ(0, document->GetUpdateDepth());
}

// A kind without a class, or a type name nobody makes, is one this version
// does not know: kept in its place, the rest read, each told once.
TEST(DocumentXml, AKindThatCannotBeMadeIsKeptInItsPlace) {
    // No factory is installed, so table-content cannot be made either. The last entry carries an
    // attribute, which works because the text is pasted into the tag as it is.
    for (char const* refused : {"custom", "handle", "base", "table-content", "table type-name='table-lyrics'"}) {
        wxXmlDocument xml;
        // The refused element stands twice between known ones. This shows that each is kept and
        // reported by itself and that reading goes on after it.
        ASSERT_TRUE(ParseXml(std::string("<p><circle/><") + refused + "/><" + refused + "/><point/></p>", xml));
        zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
        CInputStore store;
        document->LoadFromXML(xml.GetRoot(), store);
        // Cuts at the first blank, so "table type-name='table-lyrics'" gives "table". For the
        // others find returns npos and the whole text stays.
        std::string const kind = std::string(refused).substr(0, std::string(refused).find(' '));
        EXPECT_EQ((Strings{"circle", "?" + kind, "?" + kind, "point"}), Kinds(document)) << refused;
        EXPECT_EQ(0, document->GetUpdateDepth()) << refused;
        // A table is reported by its type name, the part that could not be made, while the kept
        // element goes by its tag name.
        std::string const told = kind == "table" ? "table-lyrics" : kind;
        EXPECT_EQ((Strings{"element " + told, "element " + told}), store.kept) << refused;
    }
}

// An element of a later version is written back as it was read, with what
// that version gave it; it paints nothing and no search finds it. Moved with
// its design, its common part is written anew in its place and the rest as
// read; a copy of the design keeps it too.
TEST(DocumentXml, AnElementOfAnUnknownKindIsWrittenBackAsReadAndMovesWithItsDesign) {
    // Mixes what the common part covers, such as name, centre, size and tags, with an attribute
    // and a child that only the later kind has.
    std::string const later = "<qr-code name='Code' coloured='true' rotation='0' visible='true' data='x'>"
                              "<center x='10' y='20'/><size width='4' height='6'/><tags><front/></tags>"
                              "<module size='2'>text</module></qr-code>";
    wxXmlDocument source;
    ASSERT_TRUE(ParseXml(later, source));
    CInputStore in;
    zuvo::P<CGraphicDocument> document = LoadDocument("<p><rectangle/>" + later + "<point/></p>", in);
    ASSERT_EQ((Strings{"rectangle", "?qr-code", "point"}), Kinds(document));
    zuvo::P<CGraphicElement> unknown = document->GetItem(1);
    EXPECT_EQ(10, unknown->GetCenter().x);
    EXPECT_EQ(20, unknown->GetCenter().y);
    EXPECT_TRUE(unknown->HasTag("front"));
    // The common part is read, yet the element stays out of reach: even its own centre, with every
    // bit set in the search's last argument, finds nothing.
    EXPECT_EQ(0, unknown->GetStates());
    EXPECT_FALSE(unknown->HitTest(10, 20));
    EXPECT_EQ(nullptr, document->GetElementAtPosition(10, 20, ~0).get());
    EXPECT_EQ("Code", std::string(unknown->GetDisplayName().utf8_str()));

    COutputStore out;
    wxXmlDocument xml;
    wxXmlNode* root = SaveDocument(document, xml, out);
    EXPECT_EQ((Strings{"bounding-box", "rectangle", "qr-code", "point"}), Children(root));
    // Both sides go through AsWritten, so layout and quoting are the same and any difference lies
    // in the content.
    EXPECT_EQ(AsWritten(source.GetRoot()), AsWritten(ChildNamed(root, "qr-code")));

    // A copy of the design, then the design moved: the copy as read, the
    // moved one with its new centre and all else as read.
    zuvo::P<CGraphicDocument> copy = zuvo::newObj<CGraphicDocument>();
    // Cloned before the move, so the copy must still be written with the old centre. If it shared
    // the kept nodes with the original, the move would show in both.
    copy->CloneFrom(document);
    document->ApplyMatrix(Translate(5, 0));
    wxXmlDocument copied;
    EXPECT_EQ(AsWritten(source.GetRoot()), AsWritten(ChildNamed(SaveDocument(copy, copied, out), "qr-code")));
    wxXmlDocument moved;
    std::string expected = AsWritten(source.GetRoot());
    // The first x="10" in the text is the centre's, six characters long, and moving by 5 makes it
    // 15. Everything else must match to the letter, the module child included.
    expected.replace(expected.find("x=\"10\""), 6, "x=\"15\"");
    EXPECT_EQ(expected, AsWritten(ChildNamed(SaveDocument(document, moved, out), "qr-code")));
}

} // namespace
