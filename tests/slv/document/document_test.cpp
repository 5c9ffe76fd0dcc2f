/*
 * Exercises CDocument through its life: made empty for a target type, given a format, saved to and
 * loaded from XML, and cleared. The tests build formats with the Format helper and hand them to
 * SetFormat directly, or register them with the shared CFormatsManager so that LoadFromXML can
 * find them by id. What comes out is read back as a list of item types, as object identity (the
 * same pointer before and after), or as written XML text. Tests that register a format take it out
 * again at their end, since the manager outlives them.
 */
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/text/XmlProperty.h"
#include "slv/document/Document.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetItemFormats.h"

using namespace doctest;
using slv::CDocument;
using slv::CDocumentFormat;

namespace {

// A format with places of the types on its first sheet, in that order.
zuvo::P<CDocumentFormat> Format(wxString const& id, std::vector<slv::ItemType> const& types, double width = 100) {
    // Each place gets the same width, so a test can tell two formats apart by the size their items
    // take. Sheet 0 is used without adding one, because a new format already holds a sheet.
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetId(id);
    for (slv::ItemType type : types) {
        zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(type);
        item->SetWidth(width);
        f->GetSheet(0)->Add(item.get());
    }
    return f;
}

// The types are collected as int in the document's own item order, so one comparison checks the
// number, the kinds and the sequence of the items.
std::vector<int> Types(CDocument* doc) {
    std::vector<int> result;
    for (int i = 0; i < doc->GetItemCount(); ++i) result.push_back(doc->GetItem(i)->GetType());
    return result;
}

// Collects the warnings logged while it lives.
class CWarnings : public wxLog {
public:
    // SetActiveTarget returns the target it replaces. It is kept here so that the destructor can
    // put it back; objects of this class must therefore end in the reverse order of their making.
    CWarnings() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CWarnings() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> texts;

protected:
    // While this target is active it takes the records in place of the previous one and does not
    // pass them on. Levels other than warning are dropped, so a count of texts is a count of
    // warnings.
    void DoLogRecord(wxLogLevel level, wxString const& msg, wxLogRecordInfo const&) override {
        if (level == wxLOG_Warning) texts.push_back(utf8(msg));
    }

private:
    wxLog* m_previous;
};

} // namespace

// A new document already has a format object, an empty one with a single sheet, so callers need no
// null check before the first SetFormat.
TEST(TargetDocument, NewDocument) {
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    EXPECT_EQ(doc->GetItemCount(), 0);
    ASSERT_TRUE(doc->GetFormat());
    EXPECT_TRUE(doc->GetFormat()->IsEmpty());
    EXPECT_EQ(doc->GetFormat()->GetSheetCount(), 1);
    EXPECT_FALSE(doc->GetDesign());
}

// SetFormat reuses an item when the new format still has a place of its type, and drops it
// otherwise. Identity is compared by pointer, since a rebuilt item could look the same.
TEST(TargetDocument, SetFormatMakesItemsInTypeOrder) {
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    zuvo::P<CDocumentFormat> backFirst = Format("a", {slv::ItemTypeJewelCaseBack, slv::ItemTypeJewelCaseFront});
    doc->SetFormat(backFirst.get());
    EXPECT_EQ(Types(doc.get()), (std::vector<int>{slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}));
    EXPECT_EQ(doc->GetFormat().get(), backFirst.get());
    zuvo::P<slv::CItem> front = doc->GetItem(0);
    zuvo::P<slv::CItem> back = doc->GetItem(1);
    // This text marks the front's design: a count of 1 later shows the design was kept, a count of
    // 0 that the item is new.
    front->GetGraphicDocument()->Add(Text("design").get());

    // Another jewel-case format keeps both item objects, re-sized.
    zuvo::P<CDocumentFormat> other = Format("b", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}, 80);
    // The fold differs from the first format's front, yet the item is still matched, as its type
    // is the same.
    other->GetItemByType(slv::ItemTypeJewelCaseFront)->SetFolded(true);
    doc->SetFormat(other.get());
    ASSERT_EQ(doc->GetItemCount(), 2);
    EXPECT_EQ(doc->GetItem(0).get(), front.get());
    EXPECT_EQ(doc->GetItem(1).get(), back.get());
    EXPECT_EQ(front->GetGraphicDocument()->GetItemCount(), 1);
    EXPECT_DOUBLE_EQ(front->GetGraphicDocument()->GetContentBox().width, 80);
    // The kept item must point at its place in the new format; with the old place it would go on
    // using the width of 100.
    EXPECT_EQ(front->GetFormat().get(), other->GetItemByType(slv::ItemTypeJewelCaseFront).get());

    // Without a front the back stays and the front's design goes.
    zuvo::P<CDocumentFormat> backOnly = Format("c", {slv::ItemTypeJewelCaseBack});
    doc->SetFormat(backOnly.get());
    ASSERT_EQ(doc->GetItemCount(), 1);
    EXPECT_EQ(doc->GetItem(0).get(), back.get());
    doc->SetFormat(other.get());
    // The front was dropped with the previous format and is not brought back. The variable front
    // still holds the old object, so its address cannot be reused and the comparison is reliable.
    EXPECT_NE(doc->GetItem(0).get(), front.get());
    EXPECT_EQ(doc->GetItem(0)->GetGraphicDocument()->GetItemCount(), 0);
}

// The target type filters the format's places. Of a booklet and a disc, a disc document takes the
// disc alone, and a DVD case document takes neither, which leaves it with no items.
TEST(TargetDocument, OnlyThePartsOfTheTarget) {
    zuvo::P<CDocument> disc = zuvo::newObj<CDocument>(slv::TargetTypeDisc);
    zuvo::P<CDocumentFormat> f = Format("d", {slv::ItemTypeBooklet, slv::ItemTypeDisc});
    disc->SetFormat(f.get());
    EXPECT_EQ(Types(disc.get()), (std::vector<int>{slv::ItemTypeDisc}));
    zuvo::P<CDocument> dvd = zuvo::newObj<CDocument>(slv::TargetTypeDVDCase);
    dvd->SetFormat(f.get());
    EXPECT_EQ(dvd->GetItemCount(), 0);
}

// A jewel-case front is found by the fold its format sets. A disc has no fold: even with the flag
// set to true it is found as unfolded, and a search for a folded disc gives null.
TEST(TargetDocument, FindItemForTypeUsesTheEffectiveFold) {
    zuvo::P<CDocument> jewel = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    zuvo::P<CDocumentFormat> f = Format("j", {slv::ItemTypeJewelCaseFront});
    f->GetItemByType(slv::ItemTypeJewelCaseFront)->SetFolded(true);
    jewel->SetFormat(f.get());
    EXPECT_FALSE(jewel->FindItemForType(slv::ItemTypeJewelCaseFront, false));
    EXPECT_EQ(jewel->FindItemForType(slv::ItemTypeJewelCaseFront, true).get(), jewel->GetItem(0).get());

    zuvo::P<CDocument> disc = zuvo::newObj<CDocument>(slv::TargetTypeDisc);
    zuvo::P<CDocumentFormat> d = Format("d", {slv::ItemTypeDisc});
    d->GetItemByType(slv::ItemTypeDisc)->SetFolded(true);
    disc->SetFormat(d.get());
    EXPECT_EQ(disc->FindItemForType(slv::ItemTypeDisc, false).get(), disc->GetItem(0).get());
    EXPECT_FALSE(disc->FindItemForType(slv::ItemTypeDisc, true));
}

// Loading looks the format up by its id in the manager, so the format is registered first. Items
// then follow the order of the XML children, unlike SetFormat, which sorts them by type.
TEST(TargetDocument, XmlKeepsTheFileOrder) {
    slv::CFormatsManager* formats = slv::CFormatsManager::Get();
    zuvo::P<CDocumentFormat> f =
        Format("doc-test.1", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeDVDCase});
    formats->AddFormat(f.get());
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    doc->SetFormat(f.get());
    // The back's design gets one text, by which the back is recognised after the children have
    // changed places.
    doc->GetItem(1)->GetGraphicDocument()->Add(Text("back").get());
    graphics::CBase64Resources store;
    wxXmlNode node(wxXML_ELEMENT_NODE, "jewel-case");
    doc->SaveToXML(&node, store);
    EXPECT_EQ(utf8(node.GetAttribute("format")), "doc-test.1");
    // The format also has a DVD case place, but the document made no item for it, so the front and
    // the back are what is written.
    ASSERT_NE(node.GetChildren(), nullptr);
    EXPECT_EQ(utf8(node.GetChildren()->GetName()), "jewel-case-front");
    ASSERT_NE(node.GetChildren()->GetNext(), nullptr);
    EXPECT_EQ(utf8(node.GetChildren()->GetNext()->GetName()), "jewel-case-back");

    // Back before front, a comment and a child of no item type (a later
    // version's part, kept apart).
    wxXmlNode* front = node.GetChildren();
    wxXmlNode* back = front->GetNext();
    // RemoveChild detaches the node without deleting it, and AddChild appends it at the end, so
    // front, back becomes back, front.
    node.RemoveChild(front);
    node.AddChild(front);
    // The parent node owns the children added to it and deletes them with itself.
    node.AddChild(new wxXmlNode(wxXML_COMMENT_NODE, "", "note"));
    node.AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "sleeve"));
    // AddAttribute appends without replacing an attribute of the same name, so the old one is
    // deleted first. The upper-case id must still find the format registered in lower case.
    node.DeleteAttribute("format");
    node.AddAttribute("format", "DOC-TEST.1");
    zuvo::P<CDocument> read = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    read->LoadFromXML(&node, store);
    EXPECT_EQ(read->GetFormat().get(), f.get());
    EXPECT_EQ(Types(read.get()), (std::vector<int>{slv::ItemTypeJewelCaseBack, slv::ItemTypeJewelCaseFront}));
    // The comment node is passed over; the unknown element is reported by its name and makes no
    // item.
    EXPECT_EQ(read->GetUnknownItemNames(), std::vector<wxString>{"sleeve"});
    EXPECT_EQ(read->GetItem(0)->GetGraphicDocument()->GetItemCount(), 1);
    // Items are tied to the format's places by type, not by position: item 0 is the back, although
    // the format lists the front first.
    EXPECT_EQ(read->GetItem(0)->GetFormat().get(), f->GetItemByType(slv::ItemTypeJewelCaseBack).get());
    (void)back;
    // The manager is shared, so a format left behind would be visible to later tests.
    formats->DeleteFormat(f.get());
}

namespace {

// The children of the node as wxWidgets writes them into a file.
std::string ChildrenAsWritten(wxXmlNode const& node) {
    // Each child is saved as the root of a document of its own, so its text starts with an XML
    // declaration. The joined text can be cut into children at those declarations.
    std::string text;
    for (wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
        wxXmlDocument doc;
        // SetRoot hands the node to the document, which deletes it, so a deep copy is given and
        // the caller's tree stays whole.
        doc.SetRoot(new wxXmlNode(*child));
        wxStringOutputStream out;
        EXPECT_TRUE(doc.Save(out, 1));
        text += utf8(out.GetString());
    }
    return text;
}

} // namespace

// A part of an item type a later version knows is kept as it was read and
// written back unchanged in its place, its design (a text and a rectangle)
// with it; it stays across a change to the same format, and goes with
// another format, as a part the format has no place for goes.
TEST(TargetDocument, APartOfAnUnknownTypeIsWrittenBackUnchangedWithItsDesign) {
    slv::CFormatsManager* formats = slv::CFormatsManager::Get();
    zuvo::P<CDocumentFormat> f = Format("doc-test.later", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack});
    formats->AddFormat(f.get());
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    doc->SetFormat(f.get());
    zuvo::P<graphics::CGraphicDocument> design = doc->GetItem(0)->GetGraphicDocument();
    design->Add(Text("inside").get());
    design->Add(zuvo::newObj<graphics::CGraphicRectangle>(graphics::SRect(1, 2, 30, 40), *wxBLACK_PEN,
                                                         *wxRED_BRUSH)
                    .get());
    graphics::CBase64Resources store;
    wxXmlNode node(wxXML_ELEMENT_NODE, "jewel-case");
    doc->SaveToXML(&node, store);
    // The front made a part of a type this version does not know, with
    // what else a later version might write.
    wxXmlNode* const part = node.GetChildren();
    ASSERT_NE(part, nullptr);
    // Renaming the saved front turns it into a part of unknown type with a real design inside. The
    // added attribute and leading child stand for data that loading cannot interpret but must
    // keep.
    part->SetName("jewel-case-inlay");
    part->AddAttribute("spine", "left");
    part->InsertChild(new wxXmlNode(wxXML_ELEMENT_NODE, "fold"), part->GetChildren());
    // The text is taken before loading, so it does not depend on what loading does to the nodes.
    std::string const file = ChildrenAsWritten(node);

    zuvo::P<CDocument> read = zuvo::newObj<CDocument>(slv::TargetTypeJewelCase);
    read->LoadFromXML(&node, store);
    EXPECT_EQ(Types(read.get()), (std::vector<int>{slv::ItemTypeJewelCaseBack}));
    EXPECT_EQ(read->GetUnknownItemNames(), std::vector<wxString>{"jewel-case-inlay"});
    wxXmlNode saved(wxXML_ELEMENT_NODE, "jewel-case");
    read->SaveToXML(&saved, store);
    // This compares both children, the unknown part and the known back, in content and in order.
    EXPECT_EQ(ChildrenAsWritten(saved), file);
    ASSERT_NE(saved.GetChildren(), nullptr);
    // The kept design is not just equal as text: its resources can still be read from the same
    // store.
    zuvo::P<graphics::CGraphicDocument> again = zuvo::newObj<graphics::CGraphicDocument>();
    again->LoadFromXML(graphics::FindXmlChild(saved.GetChildren(), "graphic-document"), store);
    ASSERT_EQ(again->GetItemCount(), 2);
    EXPECT_EQ(TextOf(dynamic_cast<graphics::CGraphicText*>(again->GetItem(0).get())), "inside");

    // The items made anew for the same format (a front among them): the part
    // stays first.
    read->SetFormat(f.get());
    EXPECT_EQ(Types(read.get()), (std::vector<int>{slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}));
    wxXmlNode same(wxXML_ELEMENT_NODE, "jewel-case");
    read->SaveToXML(&same, store);
    // The text starts with a declaration at position 0, so the search from position 1 finds that
    // of the second child, and the cut leaves the first child alone.
    std::string const partText = file.substr(0, file.find("<?xml", 1));
    // Just the beginning is compared, because a newly made front now follows the part and the rest
    // differs from the first file.
    EXPECT_EQ(ChildrenAsWritten(same).substr(0, partText.size()), partText);
    read->SetFormat(Format("doc-test.other", {slv::ItemTypeJewelCaseBack}).get());
    EXPECT_TRUE(read->GetUnknownItemNames().empty());
    formats->DeleteFormat(f.get());
}

// The child is a known type, but the empty format has no place for it, so no item is made. Loading
// still ends with a usable format object and logs exactly two warnings, the first of which names
// the missing id.
TEST(TargetDocument, UnknownFormatGivesAnEmptyFormatAndWarnings) {
    wxXmlNode node(wxXML_ELEMENT_NODE, "disc");
    node.AddAttribute("format", "nowhere.1");
    node.AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "disc"));
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeDisc);
    graphics::CBase64Resources store;
    // Made just before loading, so warnings from the setup above are not counted.
    CWarnings warnings;
    doc->LoadFromXML(&node, store);
    ASSERT_TRUE(doc->GetFormat());
    EXPECT_TRUE(doc->GetFormat()->IsEmpty());
    EXPECT_EQ(doc->GetItemCount(), 0);
    ASSERT_EQ(warnings.texts.size(), 2u);
    EXPECT_NE(warnings.texts[0].find("nowhere.1"), std::string::npos);
}

// After Clear the format is still set although there are no items, so a format with places does
// not imply that items exist. The design flag goes back to false.
TEST(TargetDocument, ClearKeepsTheFormat) {
    zuvo::P<CDocument> doc = zuvo::newObj<CDocument>(slv::TargetTypeDisc);
    zuvo::P<CDocumentFormat> f = Format("d", {slv::ItemTypeDisc});
    doc->SetFormat(f.get());
    doc->SetDesign(true);
    zuvo::P<slv::CContent> content = Content(1);
    doc->GetItem(0)->GetGraphicDocument()->Add(Text("x", "$title").get());
    // The document passes the content on to its items; the text bound to "$title" then shows the
    // album title.
    doc->ReplaceFields(content.get());
    EXPECT_EQ(TextOf(dynamic_cast<graphics::CGraphicText*>(doc->GetItem(0)->GetGraphicDocument()->GetItem(0).get())),
              "Album");
    doc->Clear();
    EXPECT_EQ(doc->GetItemCount(), 0);
    EXPECT_FALSE(doc->GetDesign());
    EXPECT_EQ(doc->GetFormat().get(), f.get());
}
