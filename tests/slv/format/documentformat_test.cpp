/*
 * Tests CDocumentFormat in memory: its sheets and flags, copying, searches over items, display
 * texts, XML form and preview. Each test builds its own format, which starts with one default
 * sheet, so none depends on what another left behind. Where items are needed, AddItem puts them on
 * a sheet that must already exist. XML input goes through Parse and is read from the document's
 * root; XML output is written into a bare node whose attributes and children are then inspected.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "FormatFixtures.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Units.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetItemFormats.h"

using slv::CDocumentFormat;
using slv::CSheetItemFormat;

namespace {

// The sheet keeps the very object added, so the returned pointer still changes the item in place,
// as SearchesOverItems does when it unfolds one. The sheet must exist: for index 1,
// SetSheetCount(2) has to come first, because GetSheet gives an empty pointer past the end.
zuvo::P<CSheetItemFormat> AddItem(CDocumentFormat* format, int sheet, slv::ItemType type, bool folded = false) {
    zuvo::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(type);
    item->SetFolded(folded);
    format->GetSheet(sheet)->Add(item.get());
    return item;
}

// The result of Load is not passed on, so a caller that depends on it asks IsOk. The document owns
// its nodes: keep the returned pointer alive for as long as anything taken from GetRoot is in use.
std::unique_ptr<wxXmlDocument> Parse(char const* text) {
    wxStringInputStream stream(wxString::FromUTF8(text));
    std::unique_ptr<wxXmlDocument> doc(new wxXmlDocument);
    doc->Load(stream);
    return doc;
}

} // namespace

TEST(DocumentFormat, NewFormatHasOneDefaultSheetAndNoFlags) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    ASSERT_EQ(f->GetSheetCount(), 1);
    EXPECT_TRUE(f->IsEmpty());
    EXPECT_EQ(f->GetMediaType(), slv::MediaTypePaper);
    // One expression for all four flags: it fails if any is set, but does not tell which.
    EXPECT_FALSE(f->IsDefault() || f->IsStandard() || f->IsReadonly() || f->IsTemporary());
    EXPECT_EQ(f->GetSheet(0)->GetPaperFormat(), wxPAPER_A4);
    EXPECT_EQ(f->GetSheet(0)->GetOrientation(), wxPORTRAIT);
    EXPECT_DOUBLE_EQ(f->GetSheet(0)->GetWidth(), 210);
    EXPECT_DOUBLE_EQ(f->GetSheet(0)->GetHeight(), 297);
    // An index past the last sheet gives an empty pointer, not an error.
    EXPECT_FALSE(f->GetSheet(1));
}

TEST(DocumentFormat, SetSheetCountAddsAndDropsFromTheEnd) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    zuvo::P<slv::CSheetFormat> first = f->GetSheet(0);
    // Width 100 marks the original sheet, so the checks below can tell it from newly made ones,
    // which are 210 wide.
    first->SetWidth(100);
    f->SetSheetCount(3);
    ASSERT_EQ(f->GetSheetCount(), 3);
    EXPECT_EQ(f->GetSheet(0).get(), first.get());
    EXPECT_DOUBLE_EQ(f->GetSheet(0)->GetWidth(), 100);
    EXPECT_DOUBLE_EQ(f->GetSheet(2)->GetWidth(), 210);
    // Added sheets must be separate objects; if they shared one, a change to sheet 1 would show on
    // sheet 2.
    EXPECT_NE(f->GetSheet(1).get(), f->GetSheet(2).get());
    f->SetSheetCount(1);
    ASSERT_EQ(f->GetSheetCount(), 1);
    EXPECT_EQ(f->GetSheet(0).get(), first.get());
}

TEST(DocumentFormat, AssignCopiesSheetsAsNewObjectsAndNoFlag) {
    // Every field gets a value other than a new format's, so that one left out by Assign shows up.
    zuvo::P<CDocumentFormat> src = zuvo::newObj<CDocumentFormat>();
    src->SetId("a.1");
    src->SetName("N");
    src->SetVendor("V");
    src->SetPrinterName("P");
    src->SetMediaType(slv::MediaTypeLabel);
    src->SetDefault(true);
    src->SetStandard(true);
    src->SetReadonly(true);
    src->SetTemporary(true);
    src->SetSheetCount(2);
    AddItem(src.get(), 1, slv::ItemTypeDisc)->SetTopDistance(7);
    zuvo::P<CDocumentFormat> copy = zuvo::newObj<CDocumentFormat>();
    copy->Assign(src.get());
    // The id is copied as well, so a copy needs a new id before AddFormat takes it into the
    // database that holds its source.
    EXPECT_EQ(copy->GetId(), "a.1");
    EXPECT_EQ(copy->GetName(), "N");
    EXPECT_EQ(copy->GetVendor(), "V");
    EXPECT_EQ(copy->GetPrinterName(), "P");
    EXPECT_EQ(copy->GetMediaType(), slv::MediaTypeLabel);
    // The source has all four flags set, the copy none: a copy of a built-in format starts as an
    // ordinary, writable one.
    EXPECT_FALSE(copy->IsDefault() || copy->IsStandard() || copy->IsReadonly() || copy->IsTemporary());
    ASSERT_EQ(copy->GetSheetCount(), 2);
    // Comparing pointers shows a deep copy of the sheets; the same is checked for the item further
    // down.
    for (int i = 0; i < 2; ++i) EXPECT_NE(copy->GetSheet(i).get(), src->GetSheet(i).get());
    ASSERT_EQ(copy->GetSheet(1)->GetItemCount(), 1);
    EXPECT_NE(copy->GetSheet(1)->GetItem(0).get(), src->GetSheet(1)->GetItem(0).get());
    EXPECT_DOUBLE_EQ(copy->GetSheet(1)->GetItem(0)->GetTopDistance(), 7);
    // Changing the copy leaves the source alone.
    copy->GetSheet(1)->GetItem(0)->SetTopDistance(9);
    EXPECT_DOUBLE_EQ(src->GetSheet(1)->GetItem(0)->GetTopDistance(), 7);
}

TEST(DocumentFormat, SearchesOverItems) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetSheetCount(2);
    zuvo::P<CSheetItemFormat> front = AddItem(f.get(), 0, slv::ItemTypeJewelCaseFront);
    zuvo::P<CSheetItemFormat> back = AddItem(f.get(), 0, slv::ItemTypeJewelCaseBack);
    // Sheet 0 now has a flat front and a flat back, sheet 1 a folded front. The searches below
    // differ only in which of these they may take.
    zuvo::P<CSheetItemFormat> laterFront = AddItem(f.get(), 1, slv::ItemTypeJewelCaseFront, true);
    EXPECT_EQ(f->GetItemByType(slv::ItemTypeJewelCaseFront).get(), front.get());
    // Asking for a folded front passes over the flat one on sheet 0 and goes on to sheet 1.
    EXPECT_EQ(f->GetItemByType(slv::ItemTypeJewelCaseFront, true).get(), laterFront.get());
    EXPECT_EQ(f->GetItemByType(slv::ItemTypeJewelCaseBack, false).get(), back.get());
    EXPECT_FALSE(f->GetItemByType(slv::ItemTypeJewelCaseBack, true));
    EXPECT_FALSE(f->GetItemByType(slv::ItemTypeDisc));
    EXPECT_TRUE(f->HasItem(slv::ItemTypeJewelCaseBack));
    EXPECT_FALSE(f->HasItem(slv::ItemTypeDisc));
    EXPECT_TRUE(f->HasFolded());
    // Empty lists ask for nothing, so a format fulfils them.
    EXPECT_TRUE(f->IsSuitable({}, {}));
    // The two lists run in parallel: a folded front and a flat back. The first is on sheet 1 and
    // the second on sheet 0, so the parts may be spread over sheets.
    EXPECT_TRUE(f->IsSuitable({slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack}, {true, false}));
    EXPECT_FALSE(f->IsSuitable({slv::ItemTypeJewelCaseBack}, {true}));
    EXPECT_TRUE(f->IsUseableForTarget(slv::TargetTypeJewelCase));
    EXPECT_FALSE(f->IsUseableForTarget(slv::TargetTypeDisc));
    laterFront->SetFolded(false);
    // The answer follows the items' present state: unfolding the single folded item is enough to
    // change it.
    EXPECT_FALSE(f->HasFolded());
}

TEST(DocumentFormat, InfoTexts) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    EXPECT_EQ(f->GetItemsInfoText(), "");
    AddItem(f.get(), 0, slv::ItemTypeJewelCaseFront, true);
    AddItem(f.get(), 0, slv::ItemTypeJewelCaseBack);
    // The star marks a folded item, and a comma without a space joins the names.
    EXPECT_EQ(f->GetItemsInfoText(), "Jewel Case (Front)*,Jewel Case (Back)");
    f->GetSheet(0)->SetWidth(100);
    // The expected text uses MMValueToStr itself, so this checks the two measures, their order and
    // the separator, not how a length is written.
    EXPECT_EQ(f->GetSheetInfoText(),
              graphics::MMValueToStr(100, true, 1, 2) + " x " + graphics::MMValueToStr(297, true, 1, 2));
    // A count of 0 is allowed; the sheet text is then empty.
    f->SetSheetCount(0);
    EXPECT_EQ(f->GetSheetInfoText(), "");
}

TEST(DocumentFormat, DisplayName) {
    // The name is built as vendor, name, temporary mark, media note. An empty vendor leaves no
    // leading space, the mark and the note stand two spaces apart, and label and paper add no
    // note.
    struct SCase {
        char const* vendor;
        slv::MediaType media;
        bool temporary;
        char const* expected;
    } const cases[] = {
        {"V", slv::MediaTypeLightScribe, true, "V N (Temporary)  (Print with LightScribe)"},
        {"", slv::MediaTypeDisc, false, "N (Print direct on CD)"},
        {"", slv::MediaTypeDisc, true, "N (Temporary)  (Print direct on CD)"},
        {"V", slv::MediaTypeLabel, false, "V N"},
        {"", slv::MediaTypePaper, false, "N"},
    };
    for (SCase const& c : cases) {
        zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
        f->SetName("N");
        f->SetVendor(c.vendor);
        f->SetMediaType(c.media);
        f->SetTemporary(c.temporary);
        EXPECT_EQ(f->GetDisplayName(), c.expected);
    }
}

TEST(DocumentFormat, XmlWritesOnlySetAttributesInOrder) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetId("x.1");
    f->SetName("Plain");
    // Temporary and read-only are set to show that neither reaches the file: the list below has no
    // attribute for them.
    f->SetTemporary(true);
    f->SetReadonly(true);
    wxXmlNode node(wxXML_ELEMENT_NODE, "format");
    f->SaveToXml(&node);
    std::vector<std::string> names;
    // Attributes are walked as a linked list because their order counts, not just their presence.
    for (wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext())
        names.push_back(a->GetName().ToStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"id", "name", "media-type"}));
    ASSERT_NE(node.GetChildren(), nullptr);
    EXPECT_EQ(node.GetChildren()->GetName(), "sheet");

    f->SetDefault(true);
    f->SetStandard(true);
    f->SetVendor("V");
    f->SetPrinterName("P");
    f->SetMediaType(slv::MediaTypeDisc);
    // A fresh node keeps the first save's attributes out of this list.
    wxXmlNode full(wxXML_ELEMENT_NODE, "format");
    f->SaveToXml(&full);
    names.clear();
    for (wxXmlAttribute* a = full.GetAttributes(); a != nullptr; a = a->GetNext())
        names.push_back(a->GetName().ToStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"id", "name", "media-type", "default", "standard", "vendor",
                                               "printer-name"}));
    EXPECT_EQ(full.GetAttribute("media-type"), "disc");
}

TEST(DocumentFormat, XmlReading) {
    struct SCase {
        char const* media;
        slv::MediaType expected;
    } const cases[] = {{"DISC", slv::MediaTypeDisc}, {"bogus", slv::MediaTypePaper}, {"label", slv::MediaTypeLabel}};
    for (SCase const& c : cases) {
        // The elements x, sheet and y each become a sheet whatever their name, while the comment
        // and the line break are skipped. That makes 3, so the default sheet is replaced, not
        // added to.
        std::string const text = std::string("<format id='a' name='b' media-type='") + c.media +
                                 "' default='TRUE' standard='no'><x/><!-- note --><sheet/>\n<y/></format>";
        std::unique_ptr<wxXmlDocument> doc = Parse(text.c_str());
        ASSERT_TRUE(doc->IsOk());
        zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
        // Set before loading, because reading must leave alone a flag that the file does not
        // carry.
        f->SetTemporary(true);
        f->LoadFromXml(doc->GetRoot());
        EXPECT_EQ(f->GetMediaType(), c.expected) << c.media;
        EXPECT_EQ(f->GetId(), "a");
        EXPECT_TRUE(f->IsDefault());
        EXPECT_FALSE(f->IsStandard());
        EXPECT_TRUE(f->IsTemporary());
        EXPECT_EQ(f->GetSheetCount(), 3);
    }
    // A missing media type leaves the one set before.
    std::unique_ptr<wxXmlDocument> doc = Parse("<format id='a'/>");
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetMediaType(slv::MediaTypeLabel);
    f->SetVendor("kept");
    f->LoadFromXml(doc->GetRoot());
    EXPECT_EQ(f->GetMediaType(), slv::MediaTypeLabel);
    EXPECT_EQ(f->GetVendor(), "kept");
    // Loading drops the default sheet even when the element has no children, whereas missing
    // attributes keep their old values.
    EXPECT_EQ(f->GetSheetCount(), 0);
}

TEST(DocumentFormat, PreviewStacksSheetsTenMillimetresApart) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    f->SetSheetCount(3);
    double const h = 297;
    zuvo::P<graphics::CGraphicDocument> doc = zuvo::newObj<graphics::CGraphicDocument>();
    f->GetPreview(doc.get(), slv::SDocumentPreviewSettings());
    std::vector<double> papers;
    // The preview mixes papers with other elements, so the cast picks out the papers; with sheets
    // 297 high they start at 0, 307 and 614.
    for (int i = 0; i < doc->GetItemCount(); ++i)
        if (auto* paper = dynamic_cast<graphics::CGraphicPaper*>(doc->GetItem(i).get()))
            papers.push_back(paper->GetPosition().y);
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_NEAR(papers[0], 0, 1e-9);
    EXPECT_NEAR(papers[1], h + 10, 1e-9);
    EXPECT_NEAR(papers[2], 2 * (h + 10), 1e-9);
}

TEST(DocumentFormat, PreviewPlacesItemsOnTheirSheet) {
    zuvo::P<CDocumentFormat> f = zuvo::newObj<CDocumentFormat>();
    zuvo::P<CSheetItemFormat> disc = AddItem(f.get(), 0, slv::ItemTypeDisc);
    disc->SetLeftDistance(20);
    disc->SetTopDistance(30);
    zuvo::P<graphics::CGraphicDocument> doc = zuvo::newObj<graphics::CGraphicDocument>();
    f->GetPreview(doc.get(), slv::SDocumentPreviewSettings());
    // With nothing but the paper, the loop below would pass without checking anything.
    ASSERT_GT(doc->GetItemCount(), 1);
    // Everything but the paper lies within the disc's place.
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> e = doc->GetItem(i);
        // The paper covers the whole sheet and so cannot lie within the disc's place.
        if (dynamic_cast<graphics::CGraphicPaper*>(e.get()) != nullptr) continue;
        graphics::SRect const r = e->GetBoundingRect();
        EXPECT_GE(r.x, 20 - 1.0);
        EXPECT_GE(r.y, 30 - 1.0);
        // A new disc is 117 wide, so its place runs from 20 to 137 across and from 30 to 147 down,
        // with 1 mm of slack on each side.
        EXPECT_LE(r.x + r.width, 20 + 117 + 1.0);
        EXPECT_LE(r.y + r.height, 30 + 117 + 1.0);
    }
}
