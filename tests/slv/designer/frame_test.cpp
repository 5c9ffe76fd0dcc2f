// The editor windows as built: size, tools, tabs, menus and the routing of
// events to the item page shown.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include "DesignerFixtures.h"
#include "graphics/editor/Editor.h"
#include "graphics/view/View.h"
#include "slv/SkinManager.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeManager.h"

using namespace designertest;

namespace {

std::vector<std::string> const TemplateFileMenu = {
    "11501:New template\tCtrl+N", "11500:Open template\tCtrl+O", "11502:Save template\tCtrl+S",
    "11503:Save template as",     "-",                           "5006:Close\tAlt+F4"};

// Installed designs for the manager's sub-menu, removed (and the manager
// reloaded) when it goes.
struct SInstalled {
    explicit SInstalled(int count) {
        wxFileName const first = WriteTemplate(TemplatesFolder(), "T000");
        for (int i = 1; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "T%03d", i);
            std::filesystem::copy_file(utf8(first.GetFullPath()), TemplatesFolder() + "/" + name + ".slvtpl");
        }
        slv::CTemplateManager::Get()->Reload();
    }
    ~SInstalled() {
        for (auto const& entry : std::filesystem::directory_iterator(TemplatesFolder()))
            std::filesystem::remove(entry.path());
        slv::CTemplateManager::Get()->Reload();
    }
};

int CountId(wxMenuBar* bar, int id) {
    int count = 0;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        wxMenu* menu = bar->GetMenu(m);
        for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
            if (menu->FindItemByPosition(i)->GetId() == id) ++count;
    }
    return count;
}

// Notes which page (by tag) a test event reached, for every item page.
template <class Frame> struct SPageRecorder {
    explicit SPageRecorder(Frame* frame) {
        for (auto* page : frame->GetEditors()) {
            int const tag = page->GetTag();
            page->Bind(wxEVT_MENU, [this, tag](wxCommandEvent& event) { Note(tag, event); }, TestId);
            page->Bind(wxEVT_UPDATE_UI, [this, tag](wxUpdateUIEvent& event) { Note(tag, event); }, TestId);
            page->Bind(wxEVT_CHECKBOX, [this, tag](wxCommandEvent& event) { Note(tag, event); }, TestId);
            // Keys go to the page's editor first.
            page->GetEditor()->Bind(wxEVT_KEY_DOWN, [this, tag](wxKeyEvent& event) {
                if (event.GetId() == TestId) Note(tag, event);
                else event.Skip();
            });
            page->Bind(wxEVT_MENU, [this, tag](wxCommandEvent& event) {
                Note(tag, event);
                event.Skip();
            }, LeftId);
        }
    }
    void Note(int tag, wxEvent&) { reached.push_back(tag); }
    static int const TestId = 12345;
    static int const LeftId = 12346;
    std::vector<int> reached;
};

// Sends one event of each forwarded kind to the frame; how many were handled.
int SendForwardedKinds(wxFrame* frame, int id) {
    int handled = 0;
    wxCommandEvent menu(wxEVT_MENU, id);
    handled += frame->GetEventHandler()->ProcessEvent(menu);
    wxUpdateUIEvent update(id);
    handled += frame->GetEventHandler()->ProcessEvent(update);
    wxCommandEvent check(wxEVT_CHECKBOX, id);
    handled += frame->GetEventHandler()->ProcessEvent(check);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetId(id);
    handled += frame->GetEventHandler()->ProcessEvent(key);
    return handled;
}

// What an idle update of the tool says, as the tool bar asks it: "on",
// "off" or "-" (nobody said).
std::string ToolUpdate(wxToolBar* bar, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(bar);
    if (!bar->GetEventHandler()->ProcessEvent(update) || !update.GetSetEnabled()) return "-";
    return update.GetEnabled() ? "on" : "off";
}

// 800 x 600, or as much wider as the tool bar needs to show every tool.
void ExpectSizeForTheTools(wxFrame* frame) {
    wxToolBar* tools = frame->wxFrame::GetToolBar();
    ASSERT_NE(tools, nullptr);
    int const border = frame->GetSize().x - frame->GetClientSize().x;
    EXPECT_EQ(frame->GetSize().x, std::max(800, tools->GetBestSize().x + border));
    EXPECT_EQ(frame->GetSize().y, 600);
}

} // namespace

TEST(EditorFrames, TemplateEditorWindowToolsAndTabs) {
    STemplateEditor e;
    slv::CTemplateFrame* frame = e.frame;
    ExpectSizeForTheTools(frame);
    EXPECT_EQ(frame->GetMinSize(), wxSize(800, 600));
    EXPECT_TRUE(slv::CSkinManager::Get()->GetIcon()->IsOk());
    ASSERT_GE(frame->GetIcons().GetIconCount(), 1u);
    EXPECT_TRUE(frame->GetIcons().GetIconByIndex(0).IsOk());
    wxRect const screen = wxDisplay(wxDisplay::GetFromWindow(frame) == wxNOT_FOUND ? 0u : unsigned(wxDisplay::GetFromWindow(frame))).GetClientArea();
    wxPoint const centre = frame->GetPosition() + wxSize(400, 300);
    EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 40);
    EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 40);
    frame->SetSize(300, 200);
    EXPECT_GE(frame->GetSize().x, 800);
    EXPECT_GE(frame->GetSize().y, 600);
    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_GE(tools->GetToolsCount(), 3u);
    std::vector<std::pair<int, std::string>> const expected = {{11501, "New"}, {11500, "Open"}, {11502, "Save"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        wxToolBarToolBase const* tool = tools->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->GetId(), expected[i].first);
        EXPECT_EQ(utf8(tool->GetShortHelp()), expected[i].second);
    }
    // The first page brought its tools after the three.
    EXPECT_GT(tools->GetToolsCount(), 3u);
    wxNotebook* book = frame->GetNotebook();
    zuvo::P<slv::CTemplate> design = frame->GetTemplate();
    ASSERT_EQ(design->GetItemCount(), 10);
    ASSERT_EQ(book->GetPageCount(), 10u);
    ASSERT_EQ(frame->GetEditors().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(book->GetPageText(i), design->GetItem(i)->GetDisplayName()) << i;
        EXPECT_EQ(book->GetPageImage(i), static_cast<int>(design->GetItem(i)->GetType())) << i;
        EXPECT_EQ(frame->GetEditors()[i]->GetTag(), i);
        EXPECT_EQ(frame->GetEditors()[i]->GetItem().get(), design->GetItem(i).get());
        EXPECT_EQ(frame->GetEditors()[i]->GetDialog(), &e.wizard);
        EXPECT_EQ(static_cast<wxWindow*>(frame->GetEditors()[i]), book->GetPage(i));
    }
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(frame->GetCurrentEditor(), frame->GetEditors()[0]);
    book->SetSelection(9);
    EXPECT_EQ(frame->GetCurrentEditor(), frame->GetEditors()[9]);
}

TEST(EditorFrames, ThemeEditorPutsGeneralFirst) {
    SThemeEditor e;
    slv::CThemeFrame* frame = e.frame;
    ExpectSizeForTheTools(frame);
    ASSERT_GE(frame->GetIcons().GetIconCount(), 1u);
    EXPECT_TRUE(frame->GetIcons().GetIconByIndex(0).IsOk());
    wxNotebook* book = frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 11u);
    EXPECT_EQ(utf8(book->GetPageText(0)), "General");
    EXPECT_EQ(book->GetPageImage(0), -1);
    EXPECT_EQ(book->GetPage(0), frame->GetGeneralPanel());
    ASSERT_NE(dynamic_cast<graphics::components::CView*>(frame->GetThumbView()), nullptr);
    EXPECT_NE(frame->GetGeneralPanel()->FindWindow(XRCID("LoadThumbnailButton")), nullptr);
    EXPECT_NE(frame->GetGeneralPanel()->FindWindow(XRCID("ClearThumbnailButton")), nullptr);
    zuvo::P<slv::CTheme> theme = frame->GetTheme();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(book->GetPageText(i + 1), theme->GetItem(i)->GetDisplayName()) << i;
        EXPECT_EQ(book->GetPageImage(i + 1), static_cast<int>(theme->GetItem(i)->GetType())) << i;
        EXPECT_EQ(frame->GetEditors()[i]->GetTag(), i);
        EXPECT_EQ(frame->GetEditors()[i]->GetDialog(), nullptr);
    }
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(frame->GetCurrentEditor(), nullptr);
    book->SetSelection(10);
    EXPECT_EQ(frame->GetCurrentEditor(), frame->GetEditors()[9]);
    // A rebuild shows "General" again.
    ASSERT_TRUE(frame->NewTheme());
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), 0);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 11u);
    EXPECT_EQ(frame->GetTheme()->GetModified(), false);
}

TEST(EditorFrames, TemplateMenuBar) {
    STemplateEditor e;
    wxMenuBar* bar = e.frame->GetMenuBar();
    EXPECT_EQ(MenuTitles(bar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "Element", "?"}));
    EXPECT_EQ(Entries(bar->GetMenu(0)), TemplateFileMenu);
    EXPECT_EQ(Entries(bar->GetMenu(5)), (std::vector<std::string>{"10901:Help"}));
    EXPECT_FALSE(e.frame->GetSaveAsItem()->IsEnabled());
    // "Show content Id(s)" stays once in View however often the pages are rebuilt.
    wxFileName const file = WriteTemplate(OtherFolder(), "Menus");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(e.frame->OpenTemplateFile(file));
    EXPECT_EQ(CountId(bar, 10799), 1);
    EXPECT_NE(bar->GetMenu(2)->FindChildItem(10799), nullptr);
    EXPECT_EQ(utf8(bar->GetMenu(2)->FindChildItem(10799)->GetItemLabel()), "Show content Id(s)");
    EXPECT_EQ(CountId(bar, 10901), 1);
    EXPECT_EQ(bar->GetMenuCount(), 6u);
    EXPECT_TRUE(e.frame->GetSaveAsItem()->IsEnabled());
}

TEST(EditorFrames, ThemeMenuBarHasThemeTextsAndNoHelp) {
    SThemeEditor e;
    wxMenuBar* bar = e.frame->GetMenuBar();
    EXPECT_EQ(MenuTitles(bar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "Element"}));
    EXPECT_EQ(Entries(bar->GetMenu(0)),
              (std::vector<std::string>{"11501:New Theme\tCtrl+N", "11500:Open theme\tCtrl+O",
                                        "sub:Open from database", "11502:Save theme\tCtrl+S", "11503:Save theme as", "-",
                                        "5006:Close\tAlt+F4"}));
    EXPECT_EQ(CountId(bar, 10799), 1);
    EXPECT_FALSE(e.frame->GetSaveAsItem()->IsEnabled());
    // F1 is bound to nothing here.
    wxCommandEvent help(wxEVT_MENU, 10901);
    EXPECT_FALSE(e.frame->GetEventHandler()->ProcessEvent(help));
}

TEST(EditorFrames, OpenFromDatabaseListsTheInstalledTemplates) {
    SInstalled installed(3);
    ASSERT_EQ(slv::CTemplateManager::Get()->GetCount(), 3);
    STemplateEditor e;
    wxMenu* file = e.frame->GetMenuBar()->GetMenu(0);
    std::vector<std::string> expected = TemplateFileMenu;
    expected.insert(expected.begin() + 2, "sub:Open from database");
    EXPECT_EQ(Entries(file), expected);
    wxMenu* sub = file->FindItemByPosition(2)->GetSubMenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Entries(sub), (std::vector<std::string>{"10800:T000", "10801:T001", "10802:T002"}));
    // Entry 2 opens the manager's document 2, after the command has returned.
    zuvo::P<slv::CTemplate> before = e.frame->GetTemplate();
    EXPECT_TRUE(Command(e.frame, 10802));
    EXPECT_EQ(e.frame->GetTemplate().get(), before.get());
    Flush();
    EXPECT_EQ(e.frame->GetTemplate()->GetFileName(), slv::CTemplateManager::Get()->GetItem(2)->GetFileName());
    EXPECT_FALSE(e.frame->GetTemplate()->IsPreloaded());
    EXPECT_EQ(Title(e.frame), "Template Editor [T002.slvtpl]");
    // An index beyond the manager's documents is ignored.
    zuvo::P<slv::CTemplate> opened = e.frame->GetTemplate();
    Command(e.frame, 10850);
    Flush();
    EXPECT_EQ(e.frame->GetTemplate().get(), opened.get());
}

TEST(EditorFrames, OpenFromDatabaseStopsAt101Entries) {
    SInstalled installed(102);
    ASSERT_EQ(slv::CTemplateManager::Get()->GetCount(), 102);
    STemplateEditor e;
    wxMenu* sub = e.frame->GetMenuBar()->GetMenu(0)->FindItemByPosition(2)->GetSubMenu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->GetMenuItemCount(), 101u);
    EXPECT_EQ(sub->FindItemByPosition(100)->GetId(), 10900);
    EXPECT_EQ(utf8(sub->FindItemByPosition(100)->GetItemLabel()), "T100");
    // 10901 stays the help entry.
    EXPECT_EQ(CountId(e.frame->GetMenuBar(), 10901), 1);
}

TEST(EditorFrames, ThemeDatabaseEntriesOpenThemes) {
    ASSERT_EQ(slv::CThemeManager::Get()->GetCount(), 1);
    {
        SThemeEditor e;
        wxMenu* sub = e.frame->GetMenuBar()->GetMenu(0)->FindItemByPosition(2)->GetSubMenu();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(Entries(sub), (std::vector<std::string>{"10800:Garden"}));
        Command(e.frame, 10800);
        Flush();
        EXPECT_EQ(Title(e.frame), "Theme Editor [Garden.slvtheme]");
        EXPECT_TRUE(e.frame->GetSaveAsItem()->IsEnabled());
    }
}

TEST(EditorFrames, RequestsActFirstWhateverTheType) {
    CPrompts prompts;
    STemplateEditor e;
    wxFileName const file = WriteTemplate(OtherFolder(), "Requested");
    ASSERT_TRUE(e.frame->OpenTemplateFile(file));
    // 10101 starts a new template, even as a button click.
    wxCommandEvent button(wxEVT_BUTTON, 10101);
    EXPECT_TRUE(e.frame->GetEventHandler()->ProcessEvent(button));
    EXPECT_TRUE(e.frame->GetTemplate()->GetName().empty());
    // 10099 runs the open dialog, even as an update request.
    wxUpdateUIEvent update(10099);
    EXPECT_TRUE(e.frame->GetEventHandler()->ProcessEvent(update));
    ASSERT_EQ(prompts.files.size(), 1u);
    EXPECT_EQ(utf8(prompts.files[0].message), "Open template");
    // 10100 opens a file only on the frame's own request.
    wxCommandEvent other(wxEVT_MENU, 10100);
    e.frame->GetEventHandler()->ProcessEvent(other);
    EXPECT_TRUE(e.frame->GetTemplate()->GetName().empty());
    slv::CTemplateFrame::CEvent request(10100);
    request.SetFilename(file);
    EXPECT_TRUE(e.frame->GetEventHandler()->ProcessEvent(request));
    EXPECT_EQ(e.frame->GetTemplate()->GetFileName(), file);
    // The menu commands only post their request.
    zuvo::P<slv::CTemplate> opened = e.frame->GetTemplate();
    EXPECT_TRUE(Command(e.frame, slv::CTemplateFrame::ID_FRAME_NEW));
    EXPECT_EQ(e.frame->GetTemplate().get(), opened.get());
    Flush();
    EXPECT_NE(e.frame->GetTemplate().get(), opened.get());
    EXPECT_TRUE(Command(e.frame, slv::CTemplateFrame::ID_FRAME_OPEN));
    EXPECT_EQ(prompts.files.size(), 1u);
    Flush();
    EXPECT_EQ(prompts.files.size(), 2u);
}

TEST(EditorFrames, CloneKeepsIdAndFileNameOnly) {
    for (int id : {10099, 10100, 10101}) {
        slv::CThemeFrame::CEvent event(id);
        event.SetFilename(wxFileName(wx(OtherFolder() + "/x.slvtheme")));
        event.SetString("text");
        event.SetInt(7);
        event.SetEventObject(wxTheApp);
        std::unique_ptr<wxEvent> copy(event.Clone());
        auto* clone = dynamic_cast<slv::CThemeFrame::CEvent*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetId(), id);
        EXPECT_EQ(clone->GetEventType(), wxEVT_NULL);
        EXPECT_EQ(clone->GetFilename(), event.GetFilename());
        EXPECT_TRUE(clone->GetString().empty());
        EXPECT_EQ(clone->GetInt(), 0);
        EXPECT_EQ(clone->GetEventObject(), nullptr);
    }
    slv::CTemplateFrame::CEvent event(10100);
    event.SetFilename(wxFileName("/a/b.slvtpl"));
    std::unique_ptr<wxEvent> copy(event.Clone());
    EXPECT_EQ(dynamic_cast<slv::CTemplateFrame::CEvent&>(*copy).GetFilename(), wxFileName("/a/b.slvtpl"));
    EXPECT_EQ(copy->GetEventType(), wxEVT_NULL);
}

TEST(EditorFrames, TemplateEventsReachOnlyTheCurrentPage) {
    STemplateEditor e;
    SPageRecorder<slv::CTemplateFrame> recorder(e.frame);
    for (int selection : {0, 4, 9}) {
        e.frame->GetNotebook()->SetSelection(selection);
        recorder.reached.clear();
        EXPECT_EQ(SendForwardedKinds(e.frame, recorder.TestId), 4);
        EXPECT_EQ(recorder.reached, std::vector<int>(4, selection));
    }
    // A command the page leaves reaches the frame's table once.
    int atFrame = 0;
    e.frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++atFrame; }, recorder.LeftId);
    recorder.reached.clear();
    EXPECT_TRUE(Command(e.frame, recorder.LeftId));
    EXPECT_EQ(atFrame, 1);
    EXPECT_EQ(recorder.reached, std::vector<int>{9});
    // Other kinds are not forwarded.
    recorder.reached.clear();
    wxCommandEvent button(wxEVT_BUTTON, recorder.TestId);
    e.frame->GetEventHandler()->ProcessEvent(button);
    EXPECT_TRUE(recorder.reached.empty());
}

TEST(EditorFrames, ThemeEventsSkipTheGeneralPage) {
    SThemeEditor e;
    SPageRecorder<slv::CThemeFrame> recorder(e.frame);
    e.frame->GetNotebook()->SetSelection(0);
    EXPECT_EQ(SendForwardedKinds(e.frame, recorder.TestId), 0);
    EXPECT_TRUE(recorder.reached.empty());
    for (int selection : {1, 10}) {
        e.frame->GetNotebook()->SetSelection(selection);
        recorder.reached.clear();
        EXPECT_EQ(SendForwardedKinds(e.frame, recorder.TestId), 4);
        EXPECT_EQ(recorder.reached, std::vector<int>(4, selection - 1));
    }
}

TEST(EditorFrames, HelpAndContentIds) {
    STemplateEditor e;
    EXPECT_TRUE(Command(e.frame, slv::CTemplateFrame::ID_HELP_TOPIC));
    EXPECT_EQ(e.log, (wizardtest::Log{"wizard.help:template_editor"}));
    EXPECT_TRUE(e.frame->GetAcceleratorTable()->IsOk());
    SThemeEditor t;
    EXPECT_FALSE(t.frame->GetAcceleratorTable()->IsOk());
    // Each page flips its own state.
    auto const& pages = e.frame->GetEditors();
    pages[3]->SetShowEditorInfos(false);
    std::vector<bool> before;
    for (auto* page : pages) before.push_back(page->GetShowEditorInfos());
    Command(e.frame, slv::CTemplateFrame::ID_SHOW_CONTENT_IDS);
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_NE(pages[i]->GetShowEditorInfos(), before[i]) << i;
}

TEST(EditorFrames, ThemeForwardsNothingWhileAThemeIsInstalled) {
    CStatusHost host;
    SThemeEditor e;
    wxFileName const file = WriteTheme(OtherFolder(), "Installing");
    int tried = 0;
    int reached = 0;
    host.during = [&] {
        // Once an item page of the new theme exists, it is shown and sent a command.
        if (tried > 0 || e.frame->GetTheme()->GetFileName() != file) return;
        if (e.frame->GetEditors().empty() || e.frame->GetNotebook()->GetPageCount() < 2) return;
        for (auto* page : e.frame->GetEditors())
            page->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++reached; }, 12345);
        e.frame->GetNotebook()->SetSelection(1);
        if (e.frame->GetCurrentEditor() == nullptr) return;
        ++tried;
        wxCommandEvent menu(wxEVT_MENU, 12345);
        e.frame->GetEventHandler()->ProcessEvent(menu);
    };
    ASSERT_TRUE(e.frame->OpenThemeFile(file));
    host.during = [] {};
    ASSERT_EQ(tried, 1);
    EXPECT_EQ(reached, 0);
    // Installed, the shown page hears it again.
    SPageRecorder<slv::CThemeFrame> recorder(e.frame);
    e.frame->GetNotebook()->SetSelection(2);
    Command(e.frame, recorder.TestId);
    EXPECT_EQ(recorder.reached, std::vector<int>{1});
}

// On the general page the item pages' tools are off, the frame's own are
// left alone; on an item page the page decides, and a tool it says nothing
// about (zooming) comes back on.
TEST(EditorFrames, ThemeToolsFollowThePageShown) {
    SThemeEditor e;
    wxToolBar* bar = e.frame->GetToolBar();
    wxMenuBar* menus = e.frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    int const zoom = graphics::components::ID_VIEW_ZOOM_PLUS;
    int const mirror = graphics::components::ID_EDITOR_MIRROR_X;
    ASSERT_NE(menus->FindItem(zoom), nullptr);
    ASSERT_NE(menus->FindItem(mirror), nullptr);
    ASSERT_EQ(e.frame->GetNotebook()->GetSelection(), 0);
    // Every entry of the page's menus (all but "&File" and the frame's
    // "Show content Id(s)") and every tool after the frame's three.
    std::vector<int> pageCommands;
    for (size_t m = 1; m < menus->GetMenuCount(); ++m)
        for (wxMenuItem* item : menus->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator() && !item->IsSubMenu() && item->GetId() != slv::CThemeFrame::ID_SHOW_CONTENT_IDS)
                pageCommands.push_back(item->GetId());
    for (size_t i = 3; i < bar->GetToolsCount(); ++i)
        if (wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i)); tool->IsButton())
            pageCommands.push_back(tool->GetId());
    ASSERT_GT(pageCommands.size(), 10u);
    for (int id : pageCommands) EXPECT_EQ(ToolUpdate(bar, id), "off") << id;
    for (int own : {int(slv::CThemeFrame::ID_FRAME_NEW), int(slv::CThemeFrame::ID_FRAME_OPEN),
                    int(slv::CThemeFrame::ID_FRAME_SAVE), int(slv::CThemeFrame::ID_FRAME_SAVE_AS),
                    int(slv::CThemeFrame::ID_SHOW_CONTENT_IDS), int(wxID_EXIT)}) {
        EXPECT_EQ(ToolUpdate(bar, own), "-") << own;
    }

    e.frame->GetNotebook()->SetSelection(1);
    EXPECT_EQ(ToolUpdate(bar, zoom), "on");
    EXPECT_EQ(ToolUpdate(bar, mirror), "off");
    e.frame->GetNotebook()->SetSelection(0);
    EXPECT_EQ(ToolUpdate(bar, zoom), "off");
    // A new theme keeps the rule.
    ASSERT_TRUE(e.frame->NewTheme());
    EXPECT_EQ(ToolUpdate(bar, zoom), "off");
    e.frame->GetNotebook()->SetSelection(3);
    EXPECT_EQ(ToolUpdate(bar, zoom), "on");
}
