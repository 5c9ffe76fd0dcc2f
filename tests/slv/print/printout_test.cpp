// Laying a project's items onto sheets, and copies of one sheet.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicText.h"
#include "slv/document/Document.h"
#include "slv/format/SheetItemFormats.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"
#include "slv/support.h"

using slv::CPrintoutDocument;
using slv::CPrintoutGenerator;
using slv::CPrintoutSheet;
using slv::CProject;
using slvtest::utf8;

namespace {

using Place = std::pair<slv::ItemType, bool>;

// A paper format with one sheet per list of places (type, folded).
zuvo::P<slv::CDocumentFormat> Format(std::vector<std::vector<Place>> const& sheets) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId("printout.test");
    format->SetSheetCount(static_cast<int>(sheets.size()));
    for (size_t s = 0; s < sheets.size(); ++s)
        for (Place const& place : sheets[s]) {
            zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(place.first);
            item->SetFolded(place.second);
            item->SetWidth(120);
            item->SetHeight(120);
            format->GetSheet(static_cast<int>(s))->Add(item.get());
        }
    return format;
}

void Draw(slv::CItem* item) {
    zuvo::P<graphics::CGraphicText> text = zuvo::newObj<graphics::CGraphicText>();
    text->SetRawText("x", false);
    item->GetGraphicDocument()->Add(text.get());
}

// Designs the target on the format and draws on every item.
zuvo::P<slv::CDocument> Design(CProject* project, slv::TargetType target, slv::CDocumentFormat* format,
                               bool draw = true) {
    zuvo::P<slv::CDocument> document = project->GetDocument(target);
    document->SetDesign(true);
    document->SetFormat(format);
    if (draw)
        for (int i = 0; i < document->GetItemCount(); ++i) Draw(document->GetItem(i).get());
    return document;
}

// Per sheet, per slot: "-" empty, "x" don't-use, else the item's index in items (its number).
std::vector<std::string> Layout(CPrintoutDocument* printout, std::vector<slv::CItem*> const& items) {
    std::vector<std::string> sheets;
    for (int s = 0; s < printout->GetSheetCount(); ++s) {
        zuvo::P<CPrintoutSheet> sheet = printout->GetSheet(s);
        std::string text;
        for (int i = 0; i < sheet->GetItemCount(); ++i) {
            zuvo::P<slv::CPrintoutItem> slot = sheet->GetItem(i);
            if (slot->GetDontUse()) text += slot->IsEmpty() ? "x" : "X";
            if (slot->IsEmpty()) {
                if (!slot->GetDontUse()) text += "-";
                continue;
            }
            for (size_t k = 0; k < items.size(); ++k)
                if (slot->GetItem().get() == items[k]) text += std::to_string(k);
        }
        sheets.push_back(text);
    }
    return sheets;
}

class CWarnings : public wxLog {
public:
    CWarnings() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CWarnings() override { wxLog::SetActiveTarget(m_previous); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel level, wxString const&, wxLogRecordInfo const&) override {
        if (level == wxLOG_Warning) ++count;
    }

private:
    wxLog* m_previous;
};

} // namespace

TEST(Printout, NothingDesignedGivesNoSheet) {
    zuvo::P<slv::CDocumentFormat> format = Format({{{slv::ItemTypeDisc, false}}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    CPrintoutGenerator generator;
    EXPECT_TRUE(generator.Generate(project.get())->IsEmpty());
    Design(project.get(), slv::TargetTypeDisc, format.get(), false);
    EXPECT_TRUE(generator.Generate(project.get())->IsEmpty());
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    Draw(disc->GetItem(0).get());
    EXPECT_EQ(generator.Generate(project.get())->GetSheetCount(), 1);
    disc->SetDesign(false);
    EXPECT_EQ(generator.Generate(project.get())->GetSheetCount(), 0);
}

TEST(Printout, OneDiscOnALabelSheetWithTwoSlots) {
    zuvo::P<slv::CDocumentFormat> format = Format({{{slv::ItemTypeDisc, false}, {slv::ItemTypeDisc, false}}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = Design(project.get(), slv::TargetTypeDisc, format.get());
    ASSERT_EQ(disc->GetItemCount(), 1);
    zuvo::P<CPrintoutDocument> printout = CPrintoutGenerator().Generate(project.get());
    EXPECT_EQ(Layout(printout.get(), {disc->GetItem(0).get()}), std::vector<std::string>{"0-"});
    zuvo::P<CPrintoutSheet> sheet = printout->GetSheet(0);
    EXPECT_EQ(sheet->GetDocumentFormat().get(), format.get());
    EXPECT_EQ(sheet->GetFormat().get(), format->GetSheet(0).get());
    EXPECT_EQ(sheet->GetItem(1)->GetFormat().get(), format->GetSheet(0)->GetItem(1).get());
    EXPECT_EQ(sheet->GetItemTypeCount(slv::ItemTypeDisc), 2);
    EXPECT_EQ(sheet->GetItemTypeCount(slv::ItemTypeBooklet), 0);
    EXPECT_EQ(sheet->FindUsedPlaceForItemType(slv::ItemTypeDisc).get(), sheet->GetItem(0).get());
    EXPECT_FALSE(sheet->HasUsedPlaceForItemType(slv::ItemTypeJewelCaseFront));
    EXPECT_EQ(sheet->FindFreePlaceForItem(disc->GetItem(0).get()).get(), sheet->GetItem(1).get());
    EXPECT_EQ(utf8(sheet->GetItemsStr()), "Disc");
    sheet->GetItem(1)->SetItem(disc->GetItem(0).get());
    EXPECT_EQ(utf8(sheet->GetItemsStr()), "Disc, Disc");
    EXPECT_FALSE(sheet->HasFreePlaceForItem(disc->GetItem(0).get()));
    EXPECT_FALSE(printout->GetSheet(1));
    printout->Clear();
    EXPECT_TRUE(printout->IsEmpty());
}

TEST(Printout, ItemsOfAFormatShareSheetsInTargetOrder) {
    // The first sheet format holds only a disc: the jewel case goes to the second.
    zuvo::P<slv::CDocumentFormat> format = Format({{{slv::ItemTypeDisc, false}},
                                                   {{slv::ItemTypeJewelCaseFront, false},
                                                    {slv::ItemTypeJewelCaseBack, false}}});
    zuvo::P<slv::CDocumentFormat> other = Format({{{slv::ItemTypeDVDCase, false}}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = Design(project.get(), slv::TargetTypeDisc, format.get());
    zuvo::P<slv::CDocument> jewel = Design(project.get(), slv::TargetTypeJewelCase, format.get());
    zuvo::P<slv::CDocument> dvd = Design(project.get(), slv::TargetTypeDVDCase, other.get());
    zuvo::P<CPrintoutDocument> printout = CPrintoutGenerator().Generate(project.get());
    std::vector<slv::CItem*> items{dvd->GetItem(0).get(), jewel->GetItem(0).get(), jewel->GetItem(1).get(),
                                   disc->GetItem(0).get()};
    EXPECT_EQ(Layout(printout.get(), items), (std::vector<std::string>{"0", "12", "3"}));
    EXPECT_EQ(printout->GetSheet(1)->GetFormat().get(), format->GetSheet(1).get());
    EXPECT_EQ(utf8(printout->GetSheet(1)->GetItemsStr()), "Jewel Case (Front), Jewel Case (Back)");
    EXPECT_EQ(utf8(zuvo::newObj<CPrintoutSheet>()->GetItemsStr()), "");
}

TEST(Printout, CopiesOfASheet) {
    zuvo::P<slv::CDocumentFormat> labels = Format({{{slv::ItemTypeDisc, false}, {slv::ItemTypeDisc, false}}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = Design(project.get(), slv::TargetTypeDisc, labels.get());
    slv::CItem* item = disc->GetItem(0).get();
    CPrintoutGenerator generator;

    zuvo::P<CPrintoutDocument> printout = generator.Generate(project.get());
    zuvo::P<CPrintoutDocument> copies = generator.GenerateFromSheet(printout->GetSheet(0).get(), 2);
    EXPECT_EQ(Layout(copies.get(), {item}), std::vector<std::string>{"00"});
    EXPECT_EQ(copies->GetSheet(0)->GetDocumentFormat().get(), labels.get());
    EXPECT_EQ(copies->GetSheet(0)->GetFormat().get(), labels->GetSheet(0).get());

    // Behind a used-up first label the copy starts a new sheet.
    zuvo::P<CPrintoutSheet> second = zuvo::newObj<CPrintoutSheet>();
    second->SetDocumentFormat(labels.get());
    second->SetFormat(labels->GetSheet(0).get());
    second->GetItem(1)->SetItem(item);
    copies = generator.GenerateFromSheet(second.get(), 2);
    EXPECT_EQ(Layout(copies.get(), {item}), (std::vector<std::string>{"x0", "0-"}));
    copies = generator.GenerateFromSheet(second.get(), 4);
    EXPECT_EQ(Layout(copies.get(), {item}), (std::vector<std::string>{"x0", "00", "0-"}));

    zuvo::P<slv::CDocumentFormat> jewelFormat =
        Format({{{slv::ItemTypeJewelCaseFront, false}, {slv::ItemTypeJewelCaseBack, false}}});
    zuvo::P<slv::CDocument> jewel = Design(project.get(), slv::TargetTypeJewelCase, jewelFormat.get());
    disc->SetDesign(false);
    printout = generator.Generate(project.get());
    ASSERT_EQ(printout->GetSheetCount(), 1);
    copies = generator.GenerateFromSheet(printout->GetSheet(0).get(), 3);
    EXPECT_EQ(Layout(copies.get(), {jewel->GetItem(0).get(), jewel->GetItem(1).get()}),
              (std::vector<std::string>{"01", "01", "01"}));
}

TEST(Printout, ADontUseSlotIsNeverFree) {
    zuvo::P<slv::CDocumentFormat> labels = Format({{{slv::ItemTypeDisc, false}, {slv::ItemTypeDisc, false}}});
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    slv::CItem* item = Design(project.get(), slv::TargetTypeDisc, labels.get())->GetItem(0).get();
    zuvo::P<CPrintoutDocument> printout = zuvo::newObj<CPrintoutDocument>();
    zuvo::P<CPrintoutSheet> sheet = zuvo::newObj<CPrintoutSheet>();
    sheet->SetDocumentFormat(labels.get());
    sheet->SetFormat(labels->GetSheet(0).get());
    printout->AddSheet(sheet.get());
    sheet->GetItem(0)->SetDontUse(true);
    EXPECT_EQ(sheet->FindFreePlaceForItem(item).get(), sheet->GetItem(1).get());
    sheet->GetItem(1)->SetDontUse(true);
    EXPECT_FALSE(sheet->HasFreePlaceForItem(item));
    CPrintoutGenerator().PlaceDocumentItem(printout.get(), labels.get(), item);
    EXPECT_EQ(Layout(printout.get(), {item}), (std::vector<std::string>{"xx", "0-"}));
    // Put there directly, an item stays.
    sheet->GetItem(0)->SetItem(item);
    EXPECT_EQ(sheet->GetItem(0)->GetItem().get(), item);
    EXPECT_EQ(sheet->FindUsedPlaceForItemType(slv::ItemTypeDisc).get(), sheet->GetItem(0).get());
}

TEST(Printout, AnItemWithoutAnEqualSlotMakesNoSheet) {
    zuvo::P<slv::CDocumentFormat> format = Format({{{slv::ItemTypeBooklet, false}}});
    zuvo::P<slv::CItem> folded = zuvo::newObj<slv::CItem>();
    zuvo::P<slv::CSheetItemFormat> foldedFormat = slv::CSheetItemFormat::NewInstance(slv::ItemTypeBooklet);
    foldedFormat->SetFolded(true);
    folded->SetFormat(foldedFormat.get());
    zuvo::P<slv::CItem> disc = zuvo::newObj<slv::CItem>();
    disc->SetFormat(slv::CSheetItemFormat::NewInstance(slv::ItemTypeDisc).get());
    zuvo::P<CPrintoutDocument> printout = zuvo::newObj<CPrintoutDocument>();
    CWarnings warnings;
    CPrintoutGenerator generator;
    generator.PlaceDocumentItem(printout.get(), format.get(), folded.get());
    EXPECT_TRUE(printout->IsEmpty());
    EXPECT_EQ(warnings.count, 1);
    generator.PlaceDocumentItem(printout.get(), format.get(), disc.get());
    EXPECT_TRUE(printout->IsEmpty());
    // An unfolded booklet item fits.
    zuvo::P<slv::CItem> flat = zuvo::newObj<slv::CItem>();
    flat->SetFormat(slv::CSheetItemFormat::NewInstance(slv::ItemTypeBooklet).get());
    generator.PlaceDocumentItem(printout.get(), format.get(), flat.get());
    EXPECT_EQ(Layout(printout.get(), {flat.get()}), std::vector<std::string>{"0"});
}

TEST(Printout, ASlotLiesOnTheSheetWithItsBleed) {
    zuvo::P<slv::CSheetItemFormat> format = slv::CSheetItemFormat::NewInstance(slv::ItemTypeJewelCaseBack);
    format->SetLeftDistance(10);
    format->SetTopDistance(20);
    format->SetWidth(150);
    format->SetHeight(118);
    format->SetBackgroundOverlap(2);
    slv::CPrintoutItem slot;
    slot.SetFormat(format.get());
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_FALSE(slot.GetDontUse());
    EXPECT_EQ(slot.GetType(), slv::ItemTypeJewelCaseBack);
    graphics::SRect const rect = slot.GetBoundingRect();
    EXPECT_DOUBLE_EQ(rect.x, 8);
    EXPECT_DOUBLE_EQ(rect.y, 18);
    EXPECT_DOUBLE_EQ(rect.width, 154);
    EXPECT_DOUBLE_EQ(rect.height, 122);
}
