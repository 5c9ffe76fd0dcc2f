#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include "graphics/view/GuiUtil.h"
#include "graphics/graphics_test_tools.h"

using namespace graphics;

namespace {

// ------------------------------------------------------------------ menus

TEST(GuiMenus, LabelsCarryTheAcceleratorAfterATab) {
    wxMenu menu;
    wxMenuItem* copy = AppendMenuItem(&menu, 10, "Copy", "Ctrl+C", nullptr);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxString("Copy\tCtrl+C"), copy->GetItemLabel());
    EXPECT_EQ(10, copy->GetId());
    EXPECT_EQ(wxITEM_NORMAL, copy->GetKind());
    EXPECT_TRUE(copy->GetHelp().empty());
    EXPECT_EQ(nullptr, copy->GetSubMenu());

    wxMenuItem* paste = AppendMenuItem(&menu, 11, "Paste", "", nullptr);
    EXPECT_EQ(wxString("Paste"), paste->GetItemLabel());
    EXPECT_EQ(wxString("Cut"), AppendMenuItem(&menu, 12, "Cut")->GetItemLabel());

    wxMenuItem* check = AppendCheckItem(&menu, 13, "Rulers", "Ctrl+R");
    EXPECT_EQ(wxString("Rulers\tCtrl+R"), check->GetItemLabel());
    EXPECT_EQ(wxITEM_CHECK, check->GetKind());
    ASSERT_EQ(4u, menu.GetMenuItemCount());
    EXPECT_EQ(check, menu.FindItemByPosition(3));
}

TEST(GuiMenus, BitmapsAreCopiedOntoItems) {
    wxMenu menu;
    wxBitmap bitmap(16, 16);
    wxMenuItem* item = AppendMenuItem(&menu, 20, "Image", &bitmap);
    EXPECT_TRUE(item->GetBitmap().IsOk());
    EXPECT_EQ(16, item->GetBitmap().GetWidth());
    EXPECT_FALSE(AppendMenuItem(&menu, 21, "Plain", static_cast<wxBitmap*>(nullptr))->GetBitmap().IsOk());
}

TEST(GuiMenus, SubMenusHaveTheIdAny) {
    wxMenu menu;
    wxMenu* arrange = new wxMenu;
    AppendMenuItem(arrange, 30, "Center");
    wxMenuItem* item = AppendSubMenu(&menu, arrange, "Arrange", nullptr);
    EXPECT_EQ(-1, item->GetId());
    EXPECT_EQ(arrange, item->GetSubMenu());
    EXPECT_EQ(wxString("Arrange"), item->GetItemLabel());
    wxMenuItem* empty = AppendSubMenu(&menu, new wxMenu, "Empty", nullptr);
    EXPECT_EQ(-1, empty->GetId());
    EXPECT_EQ(2u, menu.GetMenuItemCount());
}

TEST(GuiMenus, OneSeparatorAtATime) {
    wxMenu menu;
    AppendOneMenuSeparator(&menu);
    ASSERT_EQ(1u, menu.GetMenuItemCount());
    EXPECT_TRUE(menu.FindItemByPosition(0)->IsSeparator());
    AppendMenuItem(&menu, 1, "One");
    AppendOneMenuSeparator(&menu);
    AppendOneMenuSeparator(&menu);
    ASSERT_EQ(3u, menu.GetMenuItemCount());
    EXPECT_TRUE(menu.FindItemByPosition(2)->IsSeparator());
    EXPECT_EQ(wxID_SEPARATOR, menu.FindItemByPosition(2)->GetId());
}

// ------------------------------------------------------------------ tool bars and windows

class GuiWindows : public ::testing::Test {
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "tools", wxPoint(100, 100), wxSize(400, 300)); }
    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
};

TEST_F(GuiWindows, ToolButtonsUseTheTextAloneAsShortHelp) {
    wxToolBar* toolBar = m_frame->CreateToolBar();
    wxBitmap bitmap(16, 16);
    wxToolBarToolBase* tool = AppendToolButton(toolBar, 40, "Zoom", "Ctrl++", &bitmap);
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(40, tool->GetId());
    EXPECT_EQ(wxString("Zoom\tCtrl++"), tool->GetLabel());
    EXPECT_EQ(wxString("Zoom"), tool->GetShortHelp());
    EXPECT_TRUE(tool->GetLongHelp().empty());
    EXPECT_EQ(wxITEM_NORMAL, tool->GetKind());
    EXPECT_FALSE(tool->GetDisabledBitmap().IsOk());
    EXPECT_EQ(nullptr, tool->GetClientData());

    wxToolBarToolBase* plain = AppendToolButton(toolBar, 41, "Fit", &bitmap);
    EXPECT_EQ(wxString("Fit"), plain->GetLabel());
    EXPECT_EQ(2u, toolBar->GetToolsCount());
    // A tool needs its bitmap.
    EXPECT_EQ(nullptr, AppendToolButton(toolBar, 42, "None", nullptr));
    EXPECT_EQ(2u, toolBar->GetToolsCount());
}

TEST_F(GuiWindows, TopLevelWindowOfAControl) {
    wxDialog* dialog = new wxDialog(m_frame, wxID_ANY, "dialog");
    wxPanel* panel = new wxPanel(dialog);
    wxButton* button = new wxButton(panel, wxID_ANY, "OK");
    EXPECT_EQ(dialog, FindTopLevelWindow(button));
    EXPECT_EQ(dialog, FindTopLevelWindow(panel));
    EXPECT_EQ(dialog, FindTopLevelWindow(dialog));
    EXPECT_EQ(m_frame, FindTopLevelWindow(m_frame));
    EXPECT_EQ(nullptr, FindTopLevelWindow(nullptr));
}

TEST_F(GuiWindows, CenterOnParentKeepsTheSize) {
    wxDialog* dialog = new wxDialog(m_frame, wxID_ANY, "dialog", wxPoint(0, 0), wxSize(200, 100));
    wxPoint parent = m_frame->GetScreenPosition();
    wxSize parentSize = m_frame->GetSize();
    wxSize size = dialog->GetSize();
    WindowCenterOnParent(dialog, m_frame);
    EXPECT_EQ(size, dialog->GetSize());
    EXPECT_EQ(wxPoint(parent.x + (parentSize.x - size.x) / 2, parent.y + (parentSize.y - size.y) / 2),
              dialog->GetPosition());
    // A child window is placed within its parent.
    wxPanel* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    wxButton* button = new wxButton(panel, wxID_ANY, "OK", wxPoint(0, 0), wxSize(100, 50));
    WindowCenterOnParent(button, panel);
    EXPECT_EQ(wxSize(100, 50), button->GetSize());
    EXPECT_EQ(wxPoint(150, 125), button->GetPosition());
    WindowCenterOnParent(nullptr, m_frame);
    WindowCenterOnParent(button, nullptr);
}

// ------------------------------------------------------------------ keyboard

// Waits, bounded, until the condition holds.
bool Becomes(std::function<bool()> const& condition, bool wanted) {
    for (int i = 0; i < 200; ++i) {
        if (condition() == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(GuiKeyboard, ModifierKeysAreReadFromTheDisplay) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    struct SCase {
        char const* key;
        bool (*down)();
    };
    // The right-hand keys, so that other tests holding the left ones on the
    // same display do not interfere.
    for (SCase c : {SCase{"Shift_R", IsShiftKeyDown}, SCase{"Control_R", IsCtrlKeyDown},
                    SCase{"Alt_R", IsAltKeyDown}}) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keydown", c.key}));
        EXPECT_TRUE(Becomes(c.down, true));
        ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keyup", c.key}));
        EXPECT_TRUE(Becomes(c.down, false));
    }
}

} // namespace
