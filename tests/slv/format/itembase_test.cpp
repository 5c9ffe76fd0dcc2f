/*
 * Drives an item that pairs a shared format with a graphic document of its own. Setting a format
 * sizes the document's content box, while saving and loading carry the document but not the
 * format. The first test takes one item through a chain of formats, so its expectations build on
 * the steps before them. The second writes to an XML node and reads it back into items prefilled
 * with other content, which tells a replaced document from an untouched one.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/storage/Base64Resources.h"
#include "graphics/text/XmlProperty.h"
#include "slv/document/ItemBase.h"
#include "slv/format/SheetItemFormats.h"

using graphics::SRect;
using slv::CItemBase;
using slv::CSheetItemFormat;

namespace {

// std::to_string prints floating-point values with six decimals, so smaller differences do not
// show in a comparison.
std::string Box(SRect const& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// The start x tells the lines apart: LineAt(200) runs from 200,10 to 210,10.
zuvo::P<graphics::CGraphicLine> LineAt(double x) {
    return zuvo::newObj<graphics::CGraphicLine>(graphics::SPoint(x, 10), graphics::SPoint(x + 10, 10), *wxBLACK_PEN);
}

TEST(ItemBase, NewItemAndFormat) {
    zuvo::P<CItemBase> item = zuvo::newObj<CItemBase>();
    zuvo::P<graphics::CGraphicDocument> doc = item->GetGraphicDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(0, doc->GetItemCount());
    EXPECT_FALSE(doc->IsContentBoxValid());
    EXPECT_FALSE(item->GetFormat());

    // x = 200 lies outside the box of width 120 set below, so an unchanged start shows that sizing
    // the box does not move the elements.
    zuvo::P<graphics::CGraphicLine> line = LineAt(200);
    doc->Add(line.get());
    zuvo::P<CSheetItemFormat> format = CSheetItemFormat::NewInstance(slv::ItemTypeJewelCaseBack);
    // Only the width is changed; the height of 118 in the expected box is the kind's default.
    format->SetWidth(120);
    format->SetFolded(true);
    item->SetFormat(format.get());
    EXPECT_EQ(format.get(), item->GetFormat().get());
    EXPECT_EQ(Box(SRect(0, 0, 120, 118)), Box(doc->GetContentBox()));
    EXPECT_EQ(200, line->GetStart().x);
    EXPECT_EQ(slv::ItemTypeJewelCaseBack, item->GetType());
    // The stored flag, though the type cannot fold.
    EXPECT_TRUE(item->GetFolded());

    // The same object again, held by nothing else: it stays alive.
    CSheetItemFormat* raw = format.get();
    // From here the item holds the last reference. If SetFormat released its old format before
    // taking the new one, raw would dangle during the call.
    format = nullptr;
    item->SetFormat(raw);
    EXPECT_EQ(raw, item->GetFormat().get());
    EXPECT_EQ(120, item->GetFormat()->GetWidth());
    // Passing the same pointer must still size the box again: 120 by 118 becomes 120 by 50.
    raw->SetHeight(50);
    item->SetFormat(raw);
    EXPECT_EQ(Box(SRect(0, 0, 120, 50)), Box(doc->GetContentBox()));

    // Another format is shared, not copied.
    zuvo::P<CSheetItemFormat> disc = CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
    item->SetFormat(disc.get());
    // The change is visible through the item, but the box keeps 117 because it is sized when
    // SetFormat runs, not when the format changes.
    disc->SetWidth(1);
    EXPECT_EQ(1, item->GetFormat()->GetWidth());
    EXPECT_EQ(Box(SRect(0, 0, 117, 117)), Box(doc->GetContentBox()));

    // Clear empties the document in place, so the pointer fetched at the start stays the item's
    // document; box and format survive.
    item->Clear();
    EXPECT_EQ(0, doc->GetItemCount());
    EXPECT_EQ(doc.get(), item->GetGraphicDocument().get());
    EXPECT_TRUE(doc->IsContentBoxValid());
    EXPECT_EQ(Box(SRect(0, 0, 117, 117)), Box(doc->GetContentBox()));
    EXPECT_EQ(disc.get(), item->GetFormat().get());
}

TEST(ItemBase, WritesAndReadsTheDocumentChild) {
    graphics::CBase64Resources store;
    zuvo::P<CItemBase> item = zuvo::newObj<CItemBase>();
    // The temporary pointer lives only to the end of this statement, so the item has to hold a
    // reference of its own.
    item->SetFormat(CSheetItemFormat::NewInstance(slv::ItemTypeBooklet).get());
    item->GetGraphicDocument()->Add(LineAt(5).get());

    std::unique_ptr<wxXmlNode> node(new wxXmlNode(wxXML_ELEMENT_NODE, "booklet"));
    graphics::AddXmlChild(node.get(), "earlier");
    // Two saves after an existing child show that saving appends and neither replaces nor reorders
    // what is there.
    item->SaveToXML(node.get(), store);
    item->SaveToXML(node.get(), store);
    std::vector<wxString> names;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
        names.push_back(child->GetName());
    EXPECT_EQ((std::vector<wxString>{"earlier", "graphic-document", "graphic-document"}), names);
    EXPECT_EQ(nullptr, node->GetAttributes());

    // Read into an item whose document differs: the elements and the box are replaced.
    auto fresh = [] {
        // Two lines and the box 1,2,3,4 differ from the saved single line and 0,0,110,180 in both
        // respects.
        zuvo::P<CItemBase> other = zuvo::newObj<CItemBase>();
        other->GetGraphicDocument()->SetContentBox(SRect(1, 2, 3, 4));
        other->GetGraphicDocument()->Add(LineAt(1).get());
        other->GetGraphicDocument()->Add(LineAt(2).get());
        return other;
    };
    zuvo::P<CItemBase> other = fresh();
    // The node holds two saved documents of one line each, yet one line results: they are not
    // added together.
    other->LoadFromXML(node.get(), store, false);
    EXPECT_EQ(Box(SRect(0, 0, 110, 180)), Box(other->GetGraphicDocument()->GetContentBox()));
    EXPECT_EQ(1, other->GetGraphicDocument()->GetItemCount());
    EXPECT_FALSE(other->GetFormat());

    // The skip flag reads nothing.
    other = fresh();
    other->LoadFromXML(node.get(), store, true);
    EXPECT_EQ(2, other->GetGraphicDocument()->GetItemCount());
    EXPECT_EQ(Box(SRect(1, 2, 3, 4)), Box(other->GetGraphicDocument()->GetContentBox()));

    // The child's name in any case; no child reads nothing and throws nothing.
    wxXmlNode* child = node->GetChildren()->GetNext();
    child->SetName("GRAPHIC-DOCUMENT");
    other = fresh();
    other->LoadFromXML(node.get(), store, false);
    EXPECT_EQ(1, other->GetGraphicDocument()->GetItemCount());
    std::unique_ptr<wxXmlNode> empty(new wxXmlNode(wxXML_ELEMENT_NODE, "booklet"));
    // The comment node bears the searched name, so matching by name without checking the node type
    // would go wrong here. AddChild hands the node to its parent, which deletes it.
    empty->AddChild(new wxXmlNode(wxXML_COMMENT_NODE, "graphic-document", "not an element"));
    other = fresh();
    EXPECT_NO_THROW(other->LoadFromXML(empty.get(), store, false));
    EXPECT_NO_THROW(other->LoadFromXML(nullptr, store, false));
    EXPECT_EQ(2, other->GetGraphicDocument()->GetItemCount());
    EXPECT_EQ(Box(SRect(1, 2, 3, 4)), Box(other->GetGraphicDocument()->GetContentBox()));
}

} // namespace
