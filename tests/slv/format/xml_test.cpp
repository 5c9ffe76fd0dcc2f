/*
 * Checks how sheet formats and their items are written to XML and read back, and how a sheet is
 * copied and previewed. Saved elements are mostly compared as text: ReadWithPython has a second
 * XML parser list them, while XmlTextOf and ChildrenTextOf use wxWidgets' own output for exact
 * comparison. Reading is tested by feeding literal XML through ParseRoot into objects that already
 * hold values, which shows what is kept, reset or replaced. Items made by makeItem start with the
 * defaults of their kind, and many expected numbers are those defaults.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "FormatFixtures.h"
#include "chf/run_program.h"
#include "graphics/graphics_test_tools.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormats.h"

using namespace formattest;
using slv::CSheetFormat;
using slv::CSheetItemFormat;
using strings = std::vector<std::string>;

namespace {

// Parses the text and answers its root element; the document stays alive
// with the holder.
struct SParsed {
    std::unique_ptr<wxXmlDocument> doc;
    // Borrowed from doc, never deleted on its own. Returning the holder moves the unique_ptr and
    // not the document, so the pointer stays valid.
    wxXmlNode* root = nullptr;
};

SParsed ParseRoot(std::string const& xml) {
    SParsed parsed;
    parsed.doc = std::make_unique<wxXmlDocument>();
    wxString const text = wxString::FromUTF8(xml.c_str());
    wxStringInputStream in(text);
    EXPECT_TRUE(parsed.doc->Load(in)) << xml;
    parsed.root = parsed.doc->GetRoot();
    return parsed;
}

// Writes the element as a file and reads it back with Python's ElementTree:
// one line per element, "name: attr=value attr=value", attributes in file order.
std::string ReadWithPython(wxXmlNode* root) {
    graphicstest::CScratchFolder folder;
    std::string const path = folder.file("sheet.xml");
    wxXmlDocument doc;
    doc.SetRoot(root);
    EXPECT_TRUE(doc.Save(wxString::FromUTF8(path.c_str())));
    // SetRoot made the document the owner of the caller's element. It must be handed back before
    // doc goes out of scope, or the element would be deleted here and again by the caller. As the
    // check above is an EXPECT, this also runs when saving fails.
    doc.DetachRoot();
    // iter() starts with the root itself and goes on in document order, so a sheet's line comes
    // before those of its items. With -c, the path that follows the script arrives as sys.argv[1].
    std::string const script =
        "import sys, xml.etree.ElementTree as ET\n"
        "for e in ET.parse(sys.argv[1]).getroot().iter():\n"
        "    print(e.tag + ':' + ''.join(' %s=%s' % kv for kv in e.attrib.items()))\n";
    chftest::ProgramResult const result = chftest::runProgram({"python3", "-c", script, path}, folder.path());
    EXPECT_EQ(0, result.status) << result.err;
    return result.out;
}

// Saves the item into an empty element and answers that element's line without the line break; if
// Python printed nothing, the answer is empty.
std::string Attributes(CSheetItemFormat& f) {
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "item"));
    f.SaveToXml(node.get());
    std::string const text = ReadWithPython(node.get());
    return text.substr(0, text.find('\n'));
}

TEST(SheetItemFormatXml, AttributesInOrderAndZeroMeasures) {
    zuvo::P<CSheetItemFormat> front = makeItem(3);
    front->SetTopDistance(10.5);
    front->SetLeftDistance(3);
    front->SetWidth(242);
    front->SetWidthFold(121);
    front->SetFolded(true);
    front->SetBackgroundOverlap(2);
    EXPECT_EQ("item: top-distance=10.5 left-distance=3 width=242 height=121 width-fold=121 folded=true "
              "background-overlap=2",
              Attributes(*front));
    struct SCase {
        int type;
        char const* text;
    } const cases[] = {
        // Zero where the kind's default is not: written, so that it reloads.
        {5, "item: top-distance=0 left-distance=0 width=117 height=117 inner-diameter=0 background-overlap=0"},
        {0, "item: top-distance=0 left-distance=0 width=273 height=183 width-fold=0 background-overlap=0"},
        {6, "item: top-distance=0 left-distance=0 width=270 height=150 width-fold=0 background-overlap=0"},
        {4, "item: top-distance=0 left-distance=0 width=151 height=118 width-fold=0 background-overlap=0"},
        // Zero that is the default: not written.
        {1, "item: top-distance=0 left-distance=0 width=110 height=180 background-overlap=0"},
    };
    // Both measures are set to zero for every kind, and the text shows which of them differ from
    // the default. The reload starts from a new item with its defaults: were the disc's
    // inner-diameter=0 left out, the item read back would keep 41 and the check for 0 would fail.
    for (SCase const& c : cases) {
        zuvo::P<CSheetItemFormat> f = makeItem(c.type);
        f->SetInnerDiameter(0);
        f->SetWidthFold(0);
        EXPECT_EQ(c.text, Attributes(*f)) << c.type;
        std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "item"));
        f->SaveToXml(node.get());
        zuvo::P<CSheetItemFormat> back = makeItem(c.type);
        back->LoadFromXml(node.get());
        EXPECT_EQ(0, back->GetInnerDiameter()) << c.type;
        EXPECT_EQ(0, back->GetWidthFold()) << c.type;
    }
    zuvo::P<CSheetItemFormat> disc = makeItem(5);
    // Tiny values count as zero. A fold of 0.00009 is taken as the disc's default of 0 and left
    // out, while an inner diameter of 0.00005 differs from the default 41 and is therefore
    // written, as 0.
    disc->SetWidthFold(0.00009);
    disc->SetInnerDiameter(0.00005);
    EXPECT_EQ("item: top-distance=0 left-distance=0 width=117 height=117 inner-diameter=0 background-overlap=0",
              Attributes(*disc));
}

TEST(SheetItemFormatXml, ReadingKeepsAbsentFields) {
    struct SCase {
        char const* xml;
        bool folded;
    } const cases[] = {
        {"<item folded=\"TRUE\"/>", true},
        {"<item folded=\"true\"/>", true},
        {"<item folded=\"1\"/>", false},
        {"<item folded=\"yes\"/>", false},
        {"<item/>", false},
    };
    for (SCase const& c : cases) {
        SParsed parsed = ParseRoot(c.xml);
        zuvo::P<CSheetItemFormat> f = makeItem(3);
        f->LoadFromXml(parsed.root);
        EXPECT_EQ(c.folded, f->GetFolded()) << c.xml;
        EXPECT_EQ(121, f->GetWidth());
    }
    SParsed parsed =
        ParseRoot("<item top-distance=\"1.5\" left-distance=\"2,5\" width=\"100\" inner-diameter=\"20\"/>");
    zuvo::P<CSheetItemFormat> disc = makeItem(5);
    disc->LoadFromXml(parsed.root);
    // The distance written as "2,5" is read as 2.5, so a decimal comma is accepted beside the
    // point. Height has no attribute and keeps the disc's 117; fold and overlap keep 0.
    EXPECT_EQ((std::vector<double>{1.5, 2.5, 100, 117, 20, 0, 0}),
              (std::vector<double>{disc->GetTopDistance(), disc->GetLeftDistance(), disc->GetWidth(),
                                   disc->GetHeight(), disc->GetInnerDiameter(), disc->GetWidthFold(),
                                   disc->GetBackgroundOverlap()}));
    // A second save replaces, not repeats, the attributes.
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "item"));
    disc->SaveToXml(node.get());
    disc->SaveToXml(node.get());
    int count = 0;
    for (wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext()) ++count;
    // The six are the two distances, width, height, inner diameter and overlap. The fold is left
    // out at its default of 0, and folded is not set. Appending on the second save would give
    // twelve.
    EXPECT_EQ(6, count);
}

TEST(SheetFormatXml, NewSheetAndRoundTrip) {
    zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "sheet"));
    sheet->SaveToXml(node.get());
    EXPECT_EQ("sheet: orientation=Portrait wx-format=3 width=210 height=297\n", ReadWithPython(node.get()));

    sheet->SetOrientation(2);
    sheet->SetPaperFormat(wxPAPER_LETTER);
    sheet->SetWidth(215.9);
    sheet->SetHeight(279.4);
    // Add answers the item that the sheet holds: the distance set through it after the call
    // appears in the saved text below.
    zuvo::P<CSheetItemFormat> disc = sheet->Add(makeItem(5).get());
    disc->SetTopDistance(12);
    zuvo::P<CSheetItemFormat> booklet = sheet->Add(makeItem(1).get());
    booklet->SetFolded(true);
    sheet->Add(makeItem(4).get());
    node.reset(new wxXmlNode(wxXML_ELEMENT_NODE, "sheet"));
    sheet->SaveToXml(node.get());
    // Within a sheet an item also carries its type, as the first attribute, which an item saved by
    // itself does not have. The reader needs it to choose the kind.
    EXPECT_EQ("sheet: orientation=Landscape wx-format=1 width=215.9 height=279.4\n"
              "item: type=disc top-distance=12 left-distance=0 width=117 height=117 inner-diameter=41 "
              "background-overlap=0\n"
              "item: type=booklet top-distance=0 left-distance=0 width=110 height=180 folded=true "
              "background-overlap=0\n"
              "item: type=jewel-case-back top-distance=0 left-distance=0 width=151 height=118 width-fold=6 "
              "background-overlap=0\n",
              ReadWithPython(node.get()));
    zuvo::P<CSheetFormat> back = zuvo::newObj<CSheetFormat>();
    // This item must be gone after loading: a count of 3 and not 4 shows that reading replaces the
    // items already there.
    back->Add(makeItem(0).get());
    back->LoadFromXml(node.get());
    EXPECT_EQ(2, back->GetOrientation());
    EXPECT_EQ(wxPAPER_LETTER, back->GetPaperFormat());
    EXPECT_EQ(215.9, back->GetWidth());
    ASSERT_EQ(3, back->GetItemCount());
    EXPECT_EQ(slv::ItemTypeDisc, back->GetItem(0)->GetType());
    EXPECT_EQ(12, back->GetItem(0)->GetTopDistance());
    EXPECT_EQ(slv::ItemTypeBooklet, back->GetItem(1)->GetType());
    EXPECT_TRUE(back->GetItem(1)->GetFolded());
    EXPECT_EQ(slv::ItemTypeJewelCaseBack, back->GetItem(2)->GetType());
    // An index past the end or below zero answers an empty pointer, so callers can test the result
    // instead of the range.
    EXPECT_FALSE(back->GetItem(3));
    EXPECT_FALSE(back->GetItem(-1));
}

TEST(SheetFormatXml, LenientReading) {
    SParsed parsed = ParseRoot(
        "<sheet width=\"100\">"
        "<item type=\"JEWEL-CASE-BACK\"/>"
        "<!-- a comment is no place -->"
        "<place type=\"no-such-kind\" width=\"50\"/>"
        "<item/>"
        "<item type=\"disc\" inner-diameter=\"0\"/>"
        "</sheet>");
    zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
    sheet->SetPaperFormat(wxPAPER_A3);
    sheet->LoadFromXml(parsed.root);
    // A missing orientation does not keep the sheet's value as the other attributes do: a new
    // sheet is portrait (1), yet reading turns it to 2. Paper format and height have no attribute
    // either and stay; A3 was set beforehand because it is not the default.
    EXPECT_EQ(2, sheet->GetOrientation());
    EXPECT_EQ(wxPAPER_A3, sheet->GetPaperFormat());
    EXPECT_EQ(100, sheet->GetWidth());
    EXPECT_EQ(297, sheet->GetHeight());
    // A place of an unknown type is no item format: it is kept as it is.
    ASSERT_EQ(3, sheet->GetItemCount());
    EXPECT_EQ(std::vector<wxString>{"no-such-kind"}, sheet->GetUnknownItemTypes());
    EXPECT_EQ(slv::ItemTypeJewelCaseBack, sheet->GetItem(0)->GetType());
    // An item without a type becomes a DVD case with that kind's default measures. This differs
    // from an unknown type, which makes no item at all.
    EXPECT_EQ(slv::ItemTypeDVDCase, sheet->GetItem(1)->GetType());
    EXPECT_EQ(273, sheet->GetItem(1)->GetWidth());
    EXPECT_EQ(183, sheet->GetItem(1)->GetHeight());
    EXPECT_EQ(16, sheet->GetItem(1)->GetWidthFold());
    EXPECT_EQ(0, sheet->GetItem(2)->GetInnerDiameter());

    for (auto const& c : {std::make_pair("<sheet orientation=\"portrait\"/>", 1),
                          std::make_pair("<sheet orientation=\"unknown\"/>", 2),
                          std::make_pair("<sheet orientation=\"\"/>", 2)}) {
        SParsed p = ParseRoot(c.first);
        // The same sheet is loaded each time. The first case sets it to 1, so the 2 after
        // "unknown" comes from reading and is no leftover. As these elements have no children,
        // loading also clears the three items from before.
        sheet->LoadFromXml(p.root);
        EXPECT_EQ(c.second, sheet->GetOrientation()) << c.first;
        EXPECT_EQ(0, sheet->GetItemCount());
    }
}

namespace {

// The element as wxWidgets writes it into a file.
std::string XmlTextOf(wxXmlNode* root) {
    wxXmlDocument doc;
    doc.SetRoot(root);
    wxStringOutputStream out;
    EXPECT_TRUE(doc.Save(out, 1));
    doc.DetachRoot();
    return out.GetString().utf8_string();
}

// Its children, each as XmlTextOf writes it.
std::string ChildrenTextOf(wxXmlNode* node) {
    std::string text;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        // The copy takes attributes and children along but no parent or siblings, so it can be
        // made a document's root without disturbing the tree that the loop is walking.
        std::unique_ptr<wxXmlNode> copy(new wxXmlNode(*child));
        text += XmlTextOf(copy.get());
    }
    return text;
}

} // namespace

// A place of a type a later version knows is written back as it was read, in
// its place among the others, by a copy too, and kept when the places known
// are made anew (as the format editor makes them).
TEST(SheetFormatXml, APlaceOfAnUnknownTypeIsWrittenBackUnchanged) {
    // The two discs list every attribute that saving writes, in the order it writes them. Only so
    // can the text be the same after a round trip; a disc with a missing attribute would come back
    // with its default filled in.
    std::string const xml = "<sheet orientation=\"portrait\" wx-format=\"9\" width=\"210\" height=\"297\">"
                            "<item type=\"mini-disc\" width=\"70\" shape=\"round\"><corner at=\"1\"/></item>"
                            "<item type=\"disc\" top-distance=\"0\" left-distance=\"0\" width=\"117\" "
                            "height=\"117\" inner-diameter=\"41\" background-overlap=\"0\"/>"
                            "<item type=\"Cassette\" width=\"101\"/>"
                            "<item type=\"disc\" top-distance=\"150\" left-distance=\"0\" width=\"117\" "
                            "height=\"117\" inner-diameter=\"41\" background-overlap=\"0\"/>"
                            "<item type=\"later-case\"/>"
                            "</sheet>";
    SParsed parsed = ParseRoot(xml);
    zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
    sheet->LoadFromXml(parsed.root);
    ASSERT_EQ(2, sheet->GetItemCount());
    EXPECT_EQ(slv::ItemTypeDisc, sheet->GetItem(0)->GetType());
    // Unknown types must not fall back to the DVD case, as an item without any type does. They are
    // not counted as items either, so index 0 is the first disc although it stands second in the
    // XML.
    EXPECT_FALSE(sheet->HasItem(slv::ItemTypeDVDCase));
    EXPECT_EQ((std::vector<wxString>{"mini-disc", "Cassette", "later-case"}), sheet->GetUnknownItemTypes());
    std::string const read = ChildrenTextOf(parsed.root);
    std::unique_ptr<wxXmlNode> written(new wxXmlNode(wxXML_ELEMENT_NODE, "sheet"));
    sheet->SaveToXml(written.get());
    EXPECT_EQ(read, ChildrenTextOf(written.get()));

    zuvo::P<CSheetFormat> copy = zuvo::newObj<CSheetFormat>();
    copy->Assign(sheet.get());
    std::unique_ptr<wxXmlNode> copied(new wxXmlNode(wxXML_ELEMENT_NODE, "sheet"));
    copy->SaveToXml(copied.get());
    EXPECT_EQ(read, ChildrenTextOf(copied.get()));

    // The places known made anew: the others stay after as many known ones
    // as they were, or last.
    copy->ClearItems();
    copy->Add(zuvo::newObj<slv::CSheetItemFormatBooklet>().get());
    std::unique_ptr<wxXmlNode> edited(new wxXmlNode(wxXML_ELEMENT_NODE, "sheet"));
    copy->SaveToXml(edited.get());
    std::vector<std::string> names;
    for (wxXmlNode* child = edited->GetChildren(); child != nullptr; child = child->GetNext())
        names.push_back(child->GetAttribute("type").utf8_string());
    // Each unknown place remembers how many known ones stood before it: mini-disc 0, Cassette 1,
    // later-case 2. With only the booklet left, mini-disc comes before it, Cassette after it, and
    // later-case, which cannot have two before it, goes last.
    EXPECT_EQ((strings{"mini-disc", "booklet", "Cassette", "later-case"}), names);
}

TEST(SheetFormat, AssignHasItemAndPreview) {
    zuvo::P<CSheetFormat> source = zuvo::newObj<CSheetFormat>();
    source->SetOrientation(2);
    source->SetWidth(100);
    source->SetHeight(50);
    zuvo::P<CSheetItemFormat> front = source->Add(makeItem(3).get());
    front->SetFolded(true);
    source->Add(makeItem(5).get())->SetLeftDistance(7);
    source->Add(makeItem(0).get());
    EXPECT_TRUE(source->HasItem(slv::ItemTypeJewelCaseFront));
    EXPECT_FALSE(source->HasItem(slv::ItemTypeBooklet));

    zuvo::P<CSheetFormat> copy = zuvo::newObj<CSheetFormat>();
    // Gives the copy an item of its own, which Assign must drop: afterwards there are three items,
    // not four.
    copy->Add(makeItem(1).get());
    copy->Assign(source.get());
    EXPECT_EQ(2, copy->GetOrientation());
    EXPECT_EQ(100, copy->GetWidth());
    ASSERT_EQ(3, copy->GetItemCount());
    for (int i = 0; i < 3; ++i) {
        // The copied items are equal in value but are objects of their own, so changing or
        // clearing one sheet must leave the other alone, as the steps below confirm.
        EXPECT_NE(source->GetItem(i).get(), copy->GetItem(i).get());
        EXPECT_EQ(source->GetItem(i)->GetType(), copy->GetItem(i)->GetType());
        EXPECT_TRUE(source->GetItem(i)->IsEqual(copy->GetItem(i).get()));
    }
    EXPECT_EQ(7, copy->GetItem(1)->GetLeftDistance());
    copy->GetItem(1)->SetLeftDistance(99);
    EXPECT_EQ(7, source->GetItem(1)->GetLeftDistance());
    copy->ClearItems();
    EXPECT_EQ(3, source->GetItemCount());

    struct SCase {
        int orientation;
        double width, height;
        strings paper;
    } const cases[] = {
        {1, 210, 297, {"P 0,0,210,297"}}, {2, 210, 297, {"P 0,0,297,210"}}, {7, 210, 297, {"P 0,0,297,210"}},
        {1, 0.1, 297, {}},                {2, 210, 0.05, {}},               {1, 0.11, 0.11, {"P 0,0,0.11,0.11"}},
    };
    // Only orientation 1 keeps width and height as given; 2 and even 7 swap them, so 210 by 297 is
    // drawn as 297 by 210. A side of 0.1 or less draws no paper, 0.11 does, and the call succeeds
    // either way. The DVD item adds no shape, so the paper is all that is expected.
    for (SCase const& c : cases) {
        zuvo::P<CSheetFormat> sheet = zuvo::newObj<CSheetFormat>();
        sheet->SetOrientation(c.orientation);
        sheet->SetWidth(c.width);
        sheet->SetHeight(c.height);
        sheet->Add(makeItem(0).get());
        zuvo::P<graphics::CGraphicDocument> doc = zuvo::newObj<graphics::CGraphicDocument>();
        EXPECT_TRUE(sheet->GetPreview(doc.get(), slv::SSheetPreviewSettings()));
        EXPECT_EQ(c.paper, shapes(*doc)) << c.orientation << " " << c.width << " " << c.height;
        // The document's updates must be closed again on each path, also when no paper is drawn.
        EXPECT_EQ(0, doc->GetUpdateDepth());
    }
}

} // namespace
