// The template and theme list controls on real windows over the process's
// managers.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include "ThemeFixtures.h"
#include "slv/theme/TemplateList.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeList.h"
#include "slv/theme/ThemeManager.h"
#include "zuvo/values/StringLocalizer.h"

using namespace themetest;

namespace {

// Checks the template and theme lists by comparing what their windows show with what the managers
// hold. Each test writes files into a folder of its own, runs the process-wide manager over it
// with Init, and only then creates the list and shows its frame. The lists share the manager's
// image list, so a row's image number is an index into it, and the helpers read text, image and
// selection back from the control. A manager's second Init does nothing, so another test on the
// same manager would still see the first folder.
void SaveTemplate(wxFileName const& file, std::vector<int> items) {
    zuvo::P<slv::CTemplate> tpl = zuvo::newObj<slv::CTemplate>();
    for (int i : items) tpl->GetItem(i)->GetGraphicDocument()->Add(Rect(graphics::SRect(1, 1, 5, 5)).get());
    tpl->SaveToFile(file);
}

struct SRow {
    std::string label;
    int image;
    bool operator==(SRow const& o) const { return label == o.label && image == o.image; }
};

// GoogleTest picks this up to print rows when a comparison fails, for example as alpha@9.
std::ostream& operator<<(std::ostream& out, SRow const& row) {
    return out << row.label << "@" << row.image;
}

std::vector<SRow> Rows(wxListView& list) {
    std::vector<SRow> rows;
    for (long i = 0; i < list.GetItemCount(); ++i) {
        wxListItem item;
        item.SetId(i);
        // wxListView fills in only the fields the mask names, so both flags are needed for the
        // text and the image.
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
        list.GetItem(item);
        rows.push_back({utf8(item.GetText()), item.GetImage()});
    }
    return rows;
}

std::vector<long> Selected(wxListView& list) {
    std::vector<long> rows;
    for (long i = list.GetFirstSelected(); i != -1; i = list.GetNextSelected(i)) rows.push_back(i);
    return rows;
}

} // namespace

namespace {

// Shows the frame at its size at once (not first at a pixel or two while a
// window manager tells its border) and waits until it is on the screen.
void ShowOnScreen(wxFrame* frame) {
    frame->SetClientSize(frame->GetClientSize());
    frame->Show();
    // A fatal assertion in a helper leaves only the helper: if the wait fails, the calling test is
    // marked failed but runs on.
    ASSERT_TRUE(skintest::Until([frame] { return x11test::IsOnScreen(frame->GetHandle()); }));
}

} // namespace

TEST(TemplateList, ShowsTemplatesHoldingTheExactItem) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    // Item 5: jewel-case front, 6: its folded variant.
    SaveTemplate(folder.File("Gamma.slvtpl"), {6});
    SaveTemplate(folder.File("alpha.slvtpl"), {5, 6});
    SaveTemplate(folder.File("Beta.slvtpl"), {5});
    slv::CTemplateManager* manager = slv::CTemplateManager::Get();
    manager->Init(folder.Dir());
    ASSERT_EQ(manager->GetCount(), 3);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "templates", wxDefaultPosition, wxSize(500, 400));
    slv::CTemplateList* list = new slv::CTemplateList(frame, 42, wxDefaultPosition, wxSize(480, 380));
    ShowOnScreen(frame);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->GetFormat());
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_NORMAL), manager->GetImages());
    EXPECT_TRUE(list->HasFlag(wxLC_ICON));

    zuvo::P<slv::CSheetItemFormat> folded = slv::CSheetItemFormat::NewInstance(slv::ItemTypeJewelCaseFront);
    folded->SetFolded(true);
    list->SetFormat(folded.get());
    EXPECT_EQ(list->GetFormat().get(), folded.get());
    // The three templates' own thumbnails take images 0 to 2, then each template has ten for its
    // items. Item 6 of Gamma, template 2, is thus 3 + 2 * 10 + 6 = 29.
    int const alpha6 = manager->GetItem(0)->GetItem(6)->GetImageIndex();
    int const gamma6 = manager->GetItem(2)->GetItem(6)->GetImageIndex();
    EXPECT_EQ(alpha6, 3 + 6);
    EXPECT_EQ(gamma6, 3 + 20 + 6);
    EXPECT_EQ(Rows(*list), (std::vector<SRow>{{"alpha", alpha6}, {"Gamma", gamma6}}));
    // GetItem takes a row, not the manager's index: Beta lacks item 6 and gets no row, so row 1 is
    // template 2.
    EXPECT_EQ(list->GetItem(1).get(), manager->GetItem(2).get());
    EXPECT_EQ(list->GetItemSpacing().GetWidth(), 100);
    EXPECT_TRUE(Selected(*list).empty());

    // The unfolded twin is another item.
    zuvo::P<slv::CSheetItemFormat> plain = slv::CSheetItemFormat::NewInstance(slv::ItemTypeJewelCaseFront);
    list->SetFormat(plain.get());
    EXPECT_EQ(Rows(*list), (std::vector<SRow>{{"alpha", 3 + 5}, {"Beta", 3 + 10 + 5}}));

    // After a reload the rows point at the new places.
    SaveTemplate(folder.File("aaa.slvtpl"), {6});
    manager->Reload();
    list->SetFormat(folded.get());
    // The new first template moves all the others: items now start at image 4 and alpha is
    // template 1, so its image goes from 9 to 4 + 10 + 6 = 20.
    EXPECT_EQ(Rows(*list), (std::vector<SRow>{{"aaa", 4 + 6}, {"alpha", 4 + 10 + 6}, {"Gamma", 4 + 30 + 6}}));

    list->SetFormat(nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);
    frame->Destroy();
    skintest::Settle(2);
}

TEST(ThemeList, RowsSelectionAndCheckedRow) {
    CFolder folder;
    ASSERT_TRUE(folder.ok());
    // Eight themes with pictures of 128 by 96 overflow the small list below, which leaves the last
    // row out of view for the scrolling check.
    for (char const* name : {"red", "Blue", "green", "Olive", "Teal", "Plum", "Sand", "Navy"}) {
        zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
        theme->SaveToFile(folder.File(wxString(name) + ".slvtheme"));
    }
    zuvo::IStringLocalizer::getGlobalInstance()->setLocalString(zuvo::String("slv.file.green.slvtheme"),
                                                               zuvo::String(L"Gr\u00fcn"));
    slv::CThemeManager* manager = slv::CThemeManager::Get();
    manager->Init(folder.Dir());
    ASSERT_EQ(manager->GetCount(), 8);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "themes", wxDefaultPosition, wxSize(200, 200));
    slv::CThemeList* list = new slv::CThemeList(frame, 43, wxDefaultPosition, wxSize(180, 180));
    ShowOnScreen(frame);
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_NORMAL), manager->GetImages());
    std::vector<SRow> rows = Rows(*list);
    ASSERT_EQ(rows.size(), 8u);
    // A theme has one image and none for its items, so row, manager index and image number are the
    // same.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[i], (SRow{utf8(manager->GetItem(i)->GetDisplayName()), i})) << i;
    // Sorted: Blue, green, Navy, Olive, Plum, red, Sand, Teal.
    EXPECT_EQ(rows[1].label, "Grün");
    EXPECT_EQ(list->GetCheckedRow(), -1);

    // Another object of another folder with the name in other case.
    CFolder copies;
    zuvo::P<slv::CTheme> teal = zuvo::newObj<slv::CTheme>();
    teal->SaveToFile(copies.File("TEAL.slvtheme"));
    zuvo::P<slv::CTheme> unknown = zuvo::newObj<slv::CTheme>();
    unknown->SaveToFile(copies.File("Mauve.slvtheme"));

    list->Select(0);
    // Without this precondition the later visibility check would pass even if nothing scrolled.
    ASSERT_FALSE(list->IsVisible(7));
    // The match is by name, ignoring case, not by object: TEAL finds Teal in row 7. That row is
    // added to the selection, so row 0 stays selected.
    list->SetSelectedTheme(teal.get());
    EXPECT_EQ(Selected(*list), (std::vector<long>{0, 7}));
    EXPECT_EQ(list->GetFocusedItem(), 7);
    EXPECT_TRUE(list->IsVisible(7));
    list->SetSelectedTheme(unknown.get());
    EXPECT_EQ(Selected(*list), (std::vector<long>{0, 7}));

    list->SetCheckedTheme(manager->GetItem(3).get());
    EXPECT_EQ(list->GetCheckedRow(), 3);
    // A theme that is not in the list leaves the check mark where it was instead of clearing it.
    list->SetCheckedTheme(unknown.get());
    EXPECT_EQ(list->GetCheckedRow(), 3);
    list->SetCheckedTheme(teal.get());
    EXPECT_EQ(list->GetCheckedRow(), 7);
    frame->Destroy();
    skintest::Settle(2);
}
