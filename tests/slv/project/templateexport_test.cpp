// Saving a project's designs into a template, against a template that keeps
// what it is given.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "ProjectFixtures.h"
#include "slv/project/TemplateExport.h"

using namespace projecttest;
using slv::CProject;

namespace {

// One item per type, and a folded one for the types that fold.
class CRecordingTemplate : public slv::ITemplateExportTarget {
public:
    CRecordingTemplate() {
        for (int type = 0; type <= 6; ++type)
            for (bool folded : {false, true}) {
                zuvo::P<slv::CSheetItemFormat> format =
                    slv::CSheetItemFormat::NewInstance(static_cast<slv::ItemType>(type));
                if (folded && !format->IsFoldable()) continue;
                format->SetFolded(folded);
                zuvo::P<slv::CItemBase> item = zuvo::newObj<slv::CItemBase>();
                item->SetFormat(format.get());
                items.push_back(item);
            }
    }

    zuvo::P<slv::CItemBase> FindItemFormat(slv::CSheetItemFormat* format) override {
        for (auto const& item : items)
            if (item->GetType() == format->GetType() && item->GetFolded() == format->GetFolded()) return item;
        return zuvo::P<slv::CItemBase>();
    }
    void Write(wxFileName const& file) override { written.push_back(utf8(file.GetFullPath())); }

    zuvo::P<slv::CItemBase> Item(slv::ItemType type, bool folded = false) {
        zuvo::P<slv::CSheetItemFormat> format = slv::CSheetItemFormat::NewInstance(type);
        format->SetFolded(folded);
        return FindItemFormat(format.get());
    }

    std::vector<zuvo::P<slv::CItemBase>> items;
    std::vector<std::string> written;
};

} // namespace

TEST(TemplateExport, OnlyDesignedItemsWithElementsGoIntoTheTemplate) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat(
        "template", {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack, slv::ItemTypeDisc, slv::ItemTypeBooklet});
    format->GetItemByType(slv::ItemTypeBooklet)->SetFolded(true);
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    for (auto target : {slv::TargetTypeJewelCase, slv::TargetTypeDisc, slv::TargetTypeBooklet}) {
        zuvo::P<slv::CDocument> document = project->GetDocument(target);
        document->SetDesign(target != slv::TargetTypeBooklet);
        document->SetFormat(format.get());
    }
    zuvo::P<slv::CDocument> jewel = project->GetDocument(slv::TargetTypeJewelCase);
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    jewel->GetItem(1)->GetGraphicDocument()->Add(TextElement("back", 1, 2).get());
    zuvo::P<graphics::CGraphicDocument> label = disc->GetItem(0)->GetGraphicDocument();
    label->Add(ImageElement(Picture(8, 8), 3, 4).get());
    label->Add(TextElement("label", 5, 6).get());
    project->GetDocument(slv::TargetTypeBooklet)->GetItem(0)->GetGraphicDocument()->Add(TextElement("b", 0, 0).get());

    CRecordingTemplate target;
    wxFileName const file("/somewhere/design.slvtpl");
    slv::ExportToTemplate(project.get(), target, file);
    EXPECT_EQ(target.written, std::vector<std::string>{"/somewhere/design.slvtpl"});

    zuvo::P<slv::CItemBase> discItem = target.Item(slv::ItemTypeDisc);
    EXPECT_EQ(discItem->GetFormat().get(), disc->GetItem(0)->GetFormat().get());
    zuvo::P<graphics::CGraphicDocument> cloned = discItem->GetGraphicDocument();
    ASSERT_EQ(cloned->GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(cloned->GetItem(i).get(), label->GetItem(i).get());
        EXPECT_EQ(cloned->GetItem(i)->GetType(), label->GetItem(i)->GetType());
        EXPECT_EQ(cloned->GetItem(i)->GetPosition().x, label->GetItem(i)->GetPosition().x);
    }
    EXPECT_EQ(label->GetItemCount(), 2);
    EXPECT_EQ(target.Item(slv::ItemTypeJewelCaseBack)->GetGraphicDocument()->GetItemCount(), 1);
    // The empty front and the undesigned booklet leave their template items as they were.
    zuvo::P<slv::CItemBase> front = target.Item(slv::ItemTypeJewelCaseFront);
    EXPECT_TRUE(front->GetGraphicDocument()->IsEmpty());
    EXPECT_NE(front->GetFormat().get(), jewel->GetItem(0)->GetFormat().get());
    EXPECT_TRUE(target.Item(slv::ItemTypeBooklet, true)->GetGraphicDocument()->IsEmpty());
}

TEST(TemplateExport, AnItemTheTemplateHasNoPlaceForIsSkipped) {
    zuvo::P<slv::CDocumentFormat> format = AddFormat("folded-disc", {slv::ItemTypeDisc});
    format->GetItemByType(slv::ItemTypeDisc)->SetFolded(true);
    zuvo::P<CProject> project = zuvo::newObj<CProject>();
    zuvo::P<slv::CDocument> disc = project->GetDocument(slv::TargetTypeDisc);
    disc->SetDesign(true);
    disc->SetFormat(format.get());
    disc->GetItem(0)->GetGraphicDocument()->Add(TextElement("x", 0, 0).get());
    CRecordingTemplate target;
    CWarnings warnings;
    slv::ExportToTemplate(project.get(), target, wxFileName("/t.slvtpl"));
    EXPECT_EQ(warnings.texts.size(), 1u);
    EXPECT_TRUE(target.Item(slv::ItemTypeDisc)->GetGraphicDocument()->IsEmpty());
    EXPECT_EQ(target.written.size(), 1u);
}
