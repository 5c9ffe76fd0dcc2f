#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "PageSetup.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicText.h"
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

// A letter typed in the title, or the subtitle, fills again what shows them:
// their texts and a table whose cell shows the title. A track table that
// reads neither keeps its rows as they were, not made again (a disc of
// thousands of files made them all anew for one letter); a change of the
// rows fills it again.
TEST(ContentPageProject, ATitleChangeFillsOnlyWhatShowsTheTitles) {
    SPage p;
    slv::CProject* project = p.wizard.GetProject();
    zuvo::P<slv::CGraphicTableContent> tracks = TableInProject(project);
    zuvo::P<graphics::CGraphicDocument> page =
        project->GetDocument(slv::TargetTypeJewelCase)->GetItem(0)->GetGraphicDocument();
    zuvo::P<slv::CGraphicTableContent> headed = zuvo::newObj<slv::CGraphicTableContent>();
    headed->GetCell(0, 0)->SetContentId("$Title");
    page->Add(headed.get());
    zuvo::P<graphics::CGraphicText> title = zuvo::newObj<graphics::CGraphicText>();
    title->SetRawText("old", false);
    title->SetContentId("$title");
    page->Add(title.get());
    zuvo::P<graphics::CGraphicText> subtitle = zuvo::newObj<graphics::CGraphicText>();
    subtitle->SetRawText("old", false);
    subtitle->SetContentId("$subtitle");
    page->Add(subtitle.get());
    p.Load({"a", "b"});
    project->ReplaceFields();
    int const titles = tracks->GetColIndexByContentId(slv::ContentItemTitle);
    ASSERT_GE(titles, 0);
    ASSERT_EQ(3, tracks->GetRowCount());
    ASSERT_EQ("Album", utf8(title->GetRawText()));
    slv::CGraphicTableContent::CRow* const row = tracks->GetRow(1).get();

    auto type = [&p](char const* control, char const* letters) {
        wxTextCtrl* text = p.Control<wxTextCtrl>(control);
        text->SetInsertionPointEnd();
        text->WriteText(letters);
    };
    type("TitleTextCtrl", "s");
    EXPECT_TRUE(p.page->GetModifiedFlag());
    p.page->WriteToProject(project);
    EXPECT_FALSE(p.page->GetModifiedFlag());
    EXPECT_EQ("Albums", utf8(title->GetRawText()));
    EXPECT_EQ("Albums", utf8(headed->GetCell(0, 0)->GetRawText()));
    EXPECT_EQ(row, tracks->GetRow(1).get());
    EXPECT_EQ(3, tracks->GetRowCount());

    type("SubtitleTextCtrl", "Live");
    p.page->WriteToProject(project);
    EXPECT_EQ("Live", utf8(subtitle->GetRawText()));
    EXPECT_EQ(row, tracks->GetRow(1).get());

    // Nothing typed since: nothing is filled again.
    title->SetRawText("by hand", false);
    p.page->WriteToProject(project);
    EXPECT_EQ("by hand", utf8(title->GetRawText()));

    // Other rows: every table, and the title with them.
    CProvider provider;
    p.page->ImportFromContentProvider(&provider, false);
    p.page->WriteToProject(project);
    ASSERT_EQ(3, tracks->GetRowCount());
    EXPECT_EQ("Host one", utf8(tracks->GetCell(titles, 1)->GetRawText()));
    EXPECT_EQ("Host title", utf8(title->GetRawText()));
    EXPECT_FALSE(p.page->GetModifiedFlag());
}
