#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include "PageSetup.h"
#include "graphics/elements/GraphicDocument.h"
#include "slv/ContentIds.h"
#include "slv/GraphicTableContent.h"
#include "slv/document/Document.h"
#include "slv/document/Item.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormats.h"

using namespace pagetest;

namespace {

// A track-list table on the jewel case front of the project.
zuvo::P<slv::CGraphicTableContent> TableInProject(slv::CProject* project) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId("contentpage.test");
    zuvo::P<slv::CSheetItemFormat> place = slv::CSheetItemFormat::NewInstance(slv::ItemTypeJewelCaseFront);
    place->SetWidth(120);
    place->SetHeight(120);
    format->GetSheet(0)->Add(place.get());
    zuvo::P<slv::CDocument> document = project->GetDocument(slv::TargetTypeJewelCase);
    document->SetFormat(format.get());
    EXPECT_EQ(1, document->GetItemCount());
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    document->GetItem(0)->GetGraphicDocument()->Add(table.get());
    return table;
}

void ChooseType(SPage& p, char const* name) {
    wxRadioButton* radio = p.Control<wxRadioButton>(name);
    radio->SetValue(true);
    wxCommandEvent changed(wxEVT_RADIOBUTTON, radio->GetId());
    changed.SetEventObject(radio);
    radio->ProcessWindowEvent(changed);
}

} // namespace

TEST(ContentPageProject, TheUsersTypeChangeAdaptsTheTrackListColumns) {
    SPage p;
    slv::CProject* project = p.wizard.GetProject();
    zuvo::P<slv::CGraphicTableContent> table = TableInProject(project);
    int const performer = table->GetColIndexByContentId(slv::ContentItemPerformer);
    ASSERT_GE(performer, 0);
    p.Load({"a", "b"});
    project->GetDocument(slv::TargetTypeJewelCase)->GetItem(0)->UpdateContentTableColumns(
        project->GetContent().get());
    ASSERT_TRUE(table->GetCol(performer)->GetVisible());

    // An import of another type changes the grid, not the designs' columns.
    CProvider provider;
    provider.type = slv::ContentTypeData;
    p.page->ImportFromContentProvider(&provider, false);
    p.page->WriteToProject(project);
    EXPECT_EQ(slv::ContentTypeData, project->GetContent()->GetType());
    EXPECT_TRUE(table->GetCol(performer)->GetVisible());
    EXPECT_FALSE(p.page->GetModifiedFlag());

    // The user's change does, and the fields are refilled as well.
    ChooseType(p, "VideoRadioButton");
    p.page->WriteToProject(project);
    EXPECT_EQ(slv::ContentTypeVideo, project->GetContent()->GetType());
    EXPECT_FALSE(table->GetCol(performer)->GetVisible());
    EXPECT_FALSE(p.page->GetColumnsChangedFlag());
    EXPECT_FALSE(p.page->GetModifiedFlag());
    ChooseType(p, "AudioRadioButton");
    p.page->WriteToProject(project);
    EXPECT_TRUE(table->GetCol(performer)->GetVisible());
}
