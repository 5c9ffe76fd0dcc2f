// The program started over its folder of the build tree, with the folders
// that ship beside it: the graphics skin's pictures, the images folder, the
// editor pages' tool bar with its icons, and the themes every editor page
// lists and applies.
// Each scenario runs in a process of its own with a fresh HOME.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/toolbar.h>

#include "ShippedFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/render/SkinManager.h"
#include "slv/Enumerations.h"
#include "slv/document/Item.h"
#include "slv/editor/EditorPanel.h"
#include "slv/format/DocumentFormat.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeManager.h"

namespace {

using namespace shippedtest;

// ------------------------------------------------------------ the skin's pictures

struct SPicture {
    // A reference member: the string it is bound to has to outlive the entry, so a temporary put
    // here would dangle. It also leaves the struct without assignment; entries can be copied into
    // a vector but not sorted or overwritten there.
    wxString const& name;
    int width;
    int height;
};

// Every file of the graphics skin at the size its name gives; the faces,
// the insert buttons and the scrolling hints at the sizes they are drawn.
std::vector<SPicture> Pictures() {
    using namespace graphics;
    // The 17 pictures that are not 16 by 16, each with its own width and height. The arrows differ
    // by direction: top and bottom are 48 wide and 24 high, left and right the other way round.
    std::vector<SPicture> pictures = {
        {BITMAP_22X22_CLICK_IMAGE, 22, 22}, {BITMAP_22X22_CLICK_TEXT, 22, 22}, {BITMAP_22X22_CLICK_TABLE, 22, 22},
        {BITMAP_BUTTON_NORMAL, 64, 64},     {BITMAP_BUTTON_PRESSED, 64, 64},   {BITMAP_BUTTON_HOVER, 64, 64},
        {BITMAP_BUTTON_SHINE, 64, 64},      {BITMAP_ADD_TEXT, 48, 48},         {BITMAP_ADD_TABLE, 48, 48},
        {BITMAP_ADD_IMAGE, 48, 48},         {BITMAP_LOAD_BACKGROUND, 48, 48},  {BITMAP_SHAPE, 48, 48},
        {BITMAP_CAPTURE, 48, 48},           {BITMAP_ARROWS_BOTTOM, 48, 24},    {BITMAP_ARROWS_LEFT, 24, 48},
        {BITMAP_ARROWS_RIGHT, 24, 48},      {BITMAP_ARROWS_TOP, 48, 24},
    };
    // Pointers, because a braced list of wxString would hold copies that die with the loop, and
    // the name references in the entries would then point at nothing. Through the pointer each
    // entry is bound to the skin's own constant. The 55 names here and the 17 above make the 72
    // that the scenario expects.
    for (wxString const* name :
         {&BITMAP_16X16_OPEN,          &BITMAP_16X16_NEW,          &BITMAP_16X16_SAVE,
          &BITMAP_16X16_SAVEAS,        &BITMAP_16X16_EXIT,         &BITMAP_16X16_ABOUT,
          &BITMAP_16X16_HELP,          &BITMAP_16X16_UNDO,         &BITMAP_16X16_REDO,
          &BITMAP_16X16_DELETE,        &BITMAP_16X16_CUT,          &BITMAP_16X16_COPY,
          &BITMAP_16X16_PASTE,         &BITMAP_16X16_FIT,          &BITMAP_16X16_CENTER,
          &BITMAP_16X16_CENTER_VERT,   &BITMAP_16X16_CENTER_HOR,   &BITMAP_16X16_TOFRONT,
          &BITMAP_16X16_TOBACK,        &BITMAP_16X16_TEXT,         &BITMAP_16X16_RECTANGLE,
          &BITMAP_16X16_SHAPE,         &BITMAP_16X16_IMAGE,        &BITMAP_16X16_TABLE,
          &BITMAP_16X16_ROTATE_LEFT,   &BITMAP_16X16_ROTATE_RIGHT, &BITMAP_16X16_BOLD,
          &BITMAP_16X16_ITALIC,        &BITMAP_16X16_UNDERLINE,    &BITMAP_16X16_ALIGN_LEFT,
          &BITMAP_16X16_ALIGN_CENTER,  &BITMAP_16X16_ALIGN_RIGHT,  &BITMAP_16X16_INDENT_LESS,
          &BITMAP_16X16_INDENT_MORE,   &BITMAP_16X16_FONT,         &BITMAP_16X16_ZOOM_PLUS,
          &BITMAP_16X16_ZOOM_MINUS,    &BITMAP_16X16_MIRROR_X,     &BITMAP_16X16_MIRROR_Y,
          &BITMAP_16X16_SYMBOL,        &BITMAP_16X16_URL,          &BITMAP_16X16_IMPORT,
          &BITMAP_16X16_INSERT_COL,    &BITMAP_16X16_INSERT_ROW,   &BITMAP_16X16_ADD_ROW,
          &BITMAP_16X16_DELETE_ROW,    &BITMAP_16X16_DELETE_COL,   &BITMAP_16X16_CLEAR_CONTENT,
          &BITMAP_16X16_BACKGROUND,    &BITMAP_16X16_UP,           &BITMAP_16X16_DOWN,
          &BITMAP_16X16_DUPLICATE,     &BITMAP_16X16_ZOOM_ALL,     &BITMAP_16X16_ZOOM_SELECTION,
          &BITMAP_16X16_PRINT})
        pictures.push_back({*name, 16, 16});
    return pictures;
}

// The picture of a file of the graphics skin, read without the skin manager.
wxImage SkinFile(wxString const& name) {
    // Stays invalid when the load fails, and SamePixels answers false for an invalid image, so a
    // file that is absent or unreadable fails the caller's comparison without a check here.
    wxImage image;
    // Holds wx's log messages back until the function returns.
    wxLogNull quiet;
    // The name is appended as it stands, so the constant has to carry its extension. wxImage needs
    // its PNG handler registered by now; both scenarios get here only after OnInit.
    image.LoadFile(wxString::FromUTF8(ProgramDir + "/skins/graphics/") + name, wxBITMAP_TYPE_PNG);
    return image;
}

// Compares size, colour and which pixels are fully transparent. Partial alpha is not compared in
// value: the same colour at alpha 10 and at alpha 200 counts as equal, while alpha 0 against 10
// does not. Two invalid images are not the same either.
bool SamePixels(wxImage const& a, wxImage const& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            // HasAlpha has to be asked first, since GetAlpha may not be called on an image without
            // an alpha channel. Such an image counts as opaque throughout, so it still matches one
            // whose alpha channel has no zero in it.
            bool const clearA = a.HasAlpha() && a.GetAlpha(x, y) == 0;
            bool const clearB = b.HasAlpha() && b.GetAlpha(x, y) == 0;
            if (clearA != clearB) return false;
            // The colour beneath a fully transparent pixel is invisible and need not survive the
            // way through a wxBitmap, so it is left out.
            if (clearA) continue;
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return false;
        }
    return true;
}

// ------------------------------------------------------------ the editor pages

// The editor's tools after the wizard's own, 0 standing for a separator,
// each with the skin file of its picture.
struct STool {
    int id;
    // Null for a separator, so the id has to be tested before this is followed.
    wxString const* bitmap;
};

// The order is part of the expectation: entry i is compared with the tool at position 4 + i, so
// Cut, entry 3, has to stand at position 7. There are 17 tools and 5 separators, 22 entries in
// all.
std::vector<STool> EditorTools() {
    using namespace graphics;
    return {{5201, &BITMAP_16X16_UNDO},     {5202, &BITMAP_16X16_REDO},
            {0, nullptr},                   {5210, &BITMAP_16X16_CUT},
            {5211, &BITMAP_16X16_COPY},     {5212, &BITMAP_16X16_PASTE},
            {5214, &BITMAP_16X16_DUPLICATE}, {0, nullptr},
            {5209, &BITMAP_16X16_DELETE},   {0, nullptr},
            {6101, &BITMAP_16X16_ZOOM_ALL}, {6099, &BITMAP_16X16_ZOOM_PLUS},
            {6100, &BITMAP_16X16_ZOOM_MINUS}, {5229, &BITMAP_16X16_ZOOM_SELECTION},
            {0, nullptr},                   {5215, &BITMAP_16X16_TOFRONT},
            {5216, &BITMAP_16X16_TOBACK},   {0, nullptr},
            {5221, &BITMAP_16X16_ROTATE_LEFT}, {5226, &BITMAP_16X16_ROTATE_RIGHT},
            {5222, &BITMAP_16X16_MIRROR_X}, {5223, &BITMAP_16X16_MIRROR_Y}};
}

} // namespace

// ------------------------------------------------------------ scenarios

TEST(Scenario, DISABLED_EveryPictureOfTheSkinAndTheImagesFolderLoads) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    graphics::CSkinManager* skin = graphics::CSkinManager::getGlobalInstance();
    // SkinFile builds this same folder by itself, so the pixel comparison below pairs the
    // manager's bitmap with the very file it should come from.
    EXPECT_EQ(skin->GetSkinPath().GetFullPath(), wxString::FromUTF8(ProgramDir + "/skins/graphics/"));
    std::vector<SPicture> const pictures = Pictures();
    EXPECT_EQ(pictures.size(), 72u);
    int files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(ProgramDir + "/skins/graphics")) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    }
    // With the count of the table above, this ties the folder to the list in Pictures: a picture
    // added to the folder alone fails here. Adding one means a new entry there and both numbers
    // raised.
    EXPECT_EQ(files, 72);
    for (SPicture const& picture : pictures) {
        SCOPED_TRACE(utf8(picture.name));
        wxBitmap* bitmap = skin->GetBitmap(picture.name, true);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_TRUE(bitmap->IsOk());
        EXPECT_EQ(bitmap->GetWidth(), picture.width);
        EXPECT_EQ(bitmap->GetHeight(), picture.height);
        // Catches what the size checks cannot, such as two names of equal size giving each other's
        // picture.
        EXPECT_TRUE(SamePixels(bitmap->ConvertToImage(), SkinFile(picture.name)));
    }
    // The theme editor's thumbnail dialog starts in the program's images
    // folder: its pictures load, and some have the one size a theme's
    // thumbnail takes.
    int images = 0;
    int thumbnails = 0;
    for (auto const& entry : std::filesystem::directory_iterator(ProgramDir + "/images")) {
        wxImage image;
        // No type is given, so wxImage picks the handler from the file's contents and the folder
        // may mix formats.
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(entry.path().string()))) << entry.path();
        ++images;
        if (image.GetWidth() == 128 && image.GetHeight() == 96) ++thumbnails;
    }
    EXPECT_GE(images, 3);
    EXPECT_GE(thumbnails, 1);
    // The message is evaluated only when the check fails, so the first element is not read from an
    // empty list.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0];
    ShutDown(app);
}

TEST(Scenario, DISABLED_EditorPagesShowTheirToolsAndApplyTheShippedThemes) {
    InstallRecorder();
    CBoxes boxes;
    zuvo::P<slv::CApp> app = MakeApp();
    ASSERT_TRUE(app->OnInit());
    slv::CStandAloneWizard* wizard = app->GetWizard();
    ASSERT_NE(wizard, nullptr);

    // Every theme file of the program's folder is read.
    int themeFiles = 0;
    for (auto const& entry : std::filesystem::directory_iterator(ProgramDir + "/themes"))
        if (entry.path().extension() == ".slvtheme") ++themeFiles;
    // A floor of its own, because the comparison with the manager would also hold for an empty
    // folder, 0 against 0.
    EXPECT_GE(themeFiles, 4);
    slv::CThemeManager* themes = slv::CThemeManager::Get();
    // Exact, so a theme file that the manager did not take shows up here, and so does a theme it
    // has from elsewhere.
    ASSERT_EQ(themes->GetCount(), themeFiles);
    for (int i = 0; i < themes->GetCount(); ++i) EXPECT_NE(themes->GetItem(i)->GetThumbnail(), nullptr) << i;

    DesignEveryTarget(wizard);
    ASSERT_TRUE(wizard->SetCurrentPage(2, false));
    std::vector<slv::ItemType> seen;
    // Ends at the first slot without a page. With no pages at all nothing inside would be checked;
    // the comparison of the collected types after the loop is what fails then.
    for (int slot = 0; wizard->GetEditorPage(slot) != nullptr; ++slot) {
        slv::CEditorPanelItem* page = wizard->GetEditorPage(slot);
        zuvo::P<slv::CItem> item = page->GetItem();
        ASSERT_TRUE(item);
        seen.push_back(item->GetType());
        SCOPED_TRACE(utf8(slv::ItemTypeToStr(item->GetType())));
        // Editor pages follow two other wizard pages, so slot 0 is page 2 and slot 3 is page 5.
        ASSERT_TRUE(wizard->SetCurrentPage(2 + slot, false));
        ASSERT_EQ(wizard->GetCurrentWizardPage(), page);

        // The tool bar: the wizard's three tools and a separator, then the
        // editor's, each with the picture of its skin file.
        wxToolBar* bar = wizard->GetToolBar();
        ASSERT_NE(bar, nullptr);
        std::vector<STool> const tools = EditorTools();
        // Fatal, because the loop below reaches tools by position: 4 and the 22 entries make 26,
        // the last at position 25.
        ASSERT_EQ(bar->GetToolsCount(), 4 + tools.size());
        for (size_t i = 0; i < tools.size(); ++i) {
            wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(4 + i));
            // The 0 is only the table's mark and is not compared with the separator's own id.
            // Going on from here also keeps the null bitmap from being dereferenced below.
            if (tools[i].id == 0) {
                EXPECT_TRUE(tool->IsSeparator()) << i;
                continue;
            }
            SCOPED_TRACE(utf8(*tools[i].bitmap));
            EXPECT_EQ(tool->GetId(), tools[i].id);
            wxBitmap const bitmap = tool->GetNormalBitmap();
            ASSERT_TRUE(bitmap.IsOk());
            EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
            EXPECT_TRUE(SamePixels(bitmap.ConvertToImage(), SkinFile(*tools[i].bitmap)));
        }

        // The Themes list shows every theme; activating a row puts that
        // theme's design on the empty page.
        auto* list = dynamic_cast<wxListCtrl*>(page->FindWindow(10499));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), themes->GetCount());
        // Taken before the activation and kept: the theme has to fill this same document, which
        // the later checks count items in and compare with the editor's by address. A theme that
        // swapped in a new document would fail them.
        zuvo::P<graphics::CGraphicDocument> design = item->GetGraphicDocument();
        EXPECT_EQ(design->GetItemCount(), 0);
        // Spreads the themes over the pages, starting over when they run out: with 4 themes the
        // seven pages take rows 0, 1, 2, 3, 0, 1, 2.
        int const row = slot % themes->GetCount();
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activate.SetEventObject(list);
        activate.m_itemIndex = row;
        // Handled before the call returns, so the results can be checked at once without running
        // an event loop. The row travels in m_itemIndex; nothing is selected in the list itself.
        list->GetEventHandler()->ProcessEvent(activate);
        EXPECT_GT(design->GetItemCount(), 3);
        ASSERT_TRUE(item->GetTheme());
        EXPECT_EQ(item->GetTheme()->GetName(), themes->GetItem(row)->GetName());
        EXPECT_EQ(page->GetEditor()->GetGraphicDocument().get(), design.get());
        EXPECT_TRUE(boxes.shown.empty()) << utf8(boxes.shown.back());
    }
    // One page per item of the six targets.
    EXPECT_EQ(seen, std::vector<slv::ItemType>({slv::ItemTypeDVDCase, slv::ItemTypeBooklet, slv::ItemTypeSlimCase,
                                                slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack,
                                                slv::ItemTypeBluRayCase, slv::ItemTypeDisc}));
    ShutDown(app);
}

// ------------------------------------------------------------ tests

TEST(Shipped, EveryPictureOfTheSkinAndTheImagesFolderLoads) {
    // The scenario's name without its DISABLED_ prefix, which keeps googletest from running it in
    // an ordinary run. Renaming one means renaming the other.
    RunScenario("EveryPictureOfTheSkinAndTheImagesFolderLoads");
}

TEST(Shipped, EditorPagesShowTheirToolsAndApplyTheShippedThemes) {
    RunScenario("EditorPagesShowTheirToolsAndApplyTheShippedThemes");
}
