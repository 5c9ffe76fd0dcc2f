// The editor in a real frame, as an editor page hosts it: its menus in the
// menu bar, its tools, its keys in the frame's accelerator table and the
// frame passing commands and menu updates on to the editor. Keys come from
// xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xml/xml.h>

#include "graphics/components/ProcessEventHandler.h"
#include "graphics/editor/CommandFakes.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/ModelFakes.h"
#include "slv/skin/SkinFixture.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// Hosts one editor as a child window, so wx destroys the editor together with the frame and no
// code here deletes it. Commands, accelerator keys and update events arrive at the frame first and
// reach the editor through Forward.
class CHostFrame : public wxFrame {
public:
    // The editor's capabilities are set before its menus are built.
    explicit CHostFrame(int removedCaps)
        : wxFrame(nullptr, wxID_ANY, "Page editor", wxPoint(60, 60), wxSize(640, 480)) {
        editor = new CEditor(this, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
        editor->RemoveCaps(removedCaps);
        wxMenuBar* bar = new wxMenuBar();
        char const* const titles[] = {"&Edit", "&Insert", "&View", "E&lement"};
        wxMenu* menus[4];
        // The bar takes ownership of the menus on Append. They are still empty here, and the
        // setters below let the editor fill them. The tests find the Edit menu as GetMenu(0), so
        // the order of the titles matters.
        for (int i = 0; i < 4; ++i) {
            menus[i] = new wxMenu();
            bar->Append(menus[i], titles[i]);
        }
        editor->SetMenuEdit(menus[0]);
        editor->SetMenuInsert(menus[1]);
        editor->SetMenuView(menus[2]);
        editor->SetMenuElement(menus[3]);
        SetMenuBar(bar);
        wxToolBar* toolBar = CreateToolBar();
        editor->SetToolBar(this, toolBar);
        // wx needs Realize after the last tool has been added; tools added without it may not
        // show.
        toolBar->Realize();
        std::vector<wxAcceleratorEntry> entries;
        editor->AddToAccelerators(entries);
        // The table copies the entries, so the vector may go out of scope when the constructor
        // ends.
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
        // Bound without an id, so the handler sees the commands and updates of all ids that reach
        // the frame. An accelerator key also arrives here, as a wxEVT_MENU with the id of its
        // entry.
        Bind(wxEVT_MENU, &CHostFrame::Forward, this);
        Bind(wxEVT_UPDATE_UI, &CHostFrame::Forward, this);
    }
    // A bound handler counts as having handled the event unless it calls Skip. An event the editor
    // does not take is therefore skipped, and wx goes on looking for another handler.
    void Forward(wxEvent& event) {
        if (!forwarder.ProcessEvent(event, editor)) event.Skip();
    }

    CEditor* editor;
    CProcessEventHandler forwarder;
};

// A page of rectangles that the clipboard format can carry.
zuvo::P<CGraphicRectangle> Rectangle(CGraphicDocument* page, SPoint centre) {
    // The centre becomes a 20 by 20 box around it: (50, 50) gives a rectangle from (40, 40) to
    // (60, 60).
    zuvo::P<CGraphicRectangle> rectangle =
        zuvo::newObj<CGraphicRectangle>(SRect(centre.x - 10, centre.y - 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH);
    rectangle->SetEnabled(true);
    page->Add(rectangle);
    return rectangle;
}

// The lock is the first member, so it is taken before the skin and the windows exist and released
// after the other members are gone. The raw frame and editor pointers are valid until the
// destructor body runs.
struct SFrameScene {
    explicit SFrameScene(int removedCaps = 0) {
        // The tools need their bitmaps when the frame builds its tool bar.
        AddCommandBitmaps(skin);
        frame = new CHostFrame(removedCaps);
        page = zuvo::newObj<CGraphicDocument>();
        page->SetContentBox(SRect(0, 0, 200, 150));
        editor = frame->editor;
    }
    ~SFrameScene() {
        // Destroy on a top-level window queues the deletion instead of doing it at once. Yielding
        // lets the queue run while the page and the skin still exist.
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    // Shows the frame and gives the editor the keyboard.
    bool ShowAndFocus() {
        frame->Show();
        // Focus can be given to a window only once the X server shows it, so the wait comes before
        // Focus.
        if (!skintest::Until([this] { return x11test::IsOnScreen(frame->GetHandle()); })) return false;
        skintest::Settle(20);
        return Focus();
    }
    bool Focus() {
        // Focus goes in two steps: the X server gives the frame's window the keyboard, then wx
        // passes it to the editor inside. An id of 0 means there is no X window yet and counts as
        // failure.
        unsigned long xid = skintest::XWindowOf(frame);
        if (xid == 0 || !skintest::FocusWindow(std::to_string(xid))) return false;
        editor->SetFocus();
        skintest::Settle(5);
        return true;
    }
    // Types the keys until the condition holds; a window of another test
    // may take the focus meanwhile, so the frame takes it back for each try.
    template <class F> bool KeyUntil(char const* keys, F const& condition) {
        // Up to three tries of three seconds, so a condition that never holds costs about nine
        // seconds. Every try that gets as far as xdotool sends the keys again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0 && !Focus()) continue;
            if (runTool({"xdotool", "key", "--clearmodifiers", keys}) != 0) continue;
            auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                // The test runs on the GUI thread, so the key event is not dispatched until this
                // yields. The condition is checked right afterwards.
                wxTheApp->Yield(true);
                if (condition()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return false;
    }

    // The saved page read back.
    zuvo::P<CGraphicDocument> SavedPage() {
        wxXmlDocument xml;
        wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
        // The XML document owns the root from here on and frees it on return; the loaded page is
        // what survives.
        xml.SetRoot(root);
        COutputStore out;
        page->SaveToXML(root, out);
        zuvo::P<CGraphicDocument> loaded = zuvo::newObj<CGraphicDocument>();
        CInputStore in;
        loaded->LoadFromXML(root, in);
        return loaded;
    }

    skintest::CPointerLock lock;
    CSkinFolder skin;
    CHostFrame* frame;
    CEditor* editor;
    zuvo::P<CGraphicDocument> page;
};

} // namespace

TEST(EditorFrame, KeysAndMenuUpdatesReachTheEditorThroughTheFrame) {
    // Taking the cut capability away removes the menu entry, while the accelerator entries are
    // collected separately.
    SFrameScene s(CAP_CUT);
    zuvo::P<CGraphicRectangle> a = Rectangle(s.page, SPoint(50, 50));
    zuvo::P<CGraphicRectangle> b = Rectangle(s.page, SPoint(100, 50));
    s.editor->SetGraphicDocument(s.page);
    wxMenuBar* bar = s.frame->GetMenuBar();
    // The Edit menu has no Cut; its key still works.
    EXPECT_EQ(nullptr, bar->GetMenu(0)->FindItem(ID_EDITOR_CUT));
    ASSERT_TRUE(s.ShowAndFocus());

    ASSERT_TRUE(s.KeyUntil("ctrl+a", [&] { return s.editor->GetSelectedCount() == 2; }));
    // The menu bar follows the editor's state.
    s.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Two elements are selected now: enough for Delete, while Edit stays disabled. Selecting is
    // not an undo step, so the Undo label still carries no operation name.
    EXPECT_TRUE(bar->IsEnabled(ID_EDITOR_DELETE));
    EXPECT_FALSE(bar->IsEnabled(ID_EDITOR_EDIT));
    EXPECT_EQ(wxString("Undo\tCtrl+Z"), bar->GetLabel(ID_EDITOR_UNDO));
    EXPECT_FALSE(bar->IsEnabled(ID_EDITOR_UNDO));
    // Grouping is called directly to put one named step into the history. The label must take up
    // that name and keep its shortcut after the tab.
    s.editor->GroupSelection();
    s.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(wxString("Undo: Group Elements\tCtrl+Z"), bar->GetLabel(ID_EDITOR_UNDO));
    EXPECT_TRUE(bar->IsEnabled(ID_EDITOR_UNDO));
    EXPECT_TRUE(s.frame->GetToolBar()->GetToolEnabled(ID_EDITOR_UNDO));

    // The key has to travel from the accelerator table through Forward to the editor. One undo
    // must free both rectangles, so b is checked without another key.
    ASSERT_TRUE(s.KeyUntil("ctrl+z", [&] { return a->GetGroups().empty(); }));
    EXPECT_TRUE(b->GetGroups().empty());
}

TEST(EditorFrame, AScreenshotOfTheMenuBarAndTheToolBar) {
    SFrameScene s;
    Rectangle(s.page, SPoint(50, 50));
    s.editor->SetGraphicDocument(s.page);
    ASSERT_TRUE(s.ShowAndFocus());
    // Brings the enabled state of the tools up to date before the picture is taken, since disabled
    // tools are drawn differently.
    s.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    skintest::Settle(10);
    unsigned long xid = skintest::XWindowOf(s.frame);
    ASSERT_NE(0u, xid);
    wxString folder = wxFileName::GetCwd() + "/test-output/graphics-editor";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::string path = std::string(folder.utf8_str()) + "/editor-frame.png";
    ASSERT_EQ(0, runTool({"import", "-window", skintest::Hex(xid), "png:" + path}));
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
    EXPECT_GE(shot.GetWidth(), 600);
    // The enabled tools (the zoom tools, with nothing selected) show the skin's blue.
    wxToolBar* toolBar = s.frame->GetToolBar();
    // Subtracting the two screen positions turns the tool bar's place into picture coordinates,
    // because the picture begins at the frame's corner.
    wxPoint tools = toolBar->GetScreenPosition() - s.frame->GetScreenPosition();
    bool blue = false;
    // The loops stop at the picture's edge as well as the tool bar's, as reading a pixel outside a
    // wxImage is not allowed.
    for (int x = tools.x; x < tools.x + toolBar->GetSize().x && x < shot.GetWidth(); ++x)
        for (int y = tools.y; y < tools.y + toolBar->GetSize().y && y < shot.GetHeight(); ++y)
            if (shot.GetRed(x, y) == 40 && shot.GetGreen(x, y) == 90 && shot.GetBlue(x, y) == 160) blue = true;
    EXPECT_TRUE(blue);
}

TEST(EditorFrame, CtrlXCutsWithoutACutEntryAndCtrlDDuplicatesDownAndRight) {
    // Declared before the scene, so it is held until the scene is gone.
    CClipboardLock turn;
    SFrameScene s(CAP_CUT);
    zuvo::P<CGraphicRectangle> a = Rectangle(s.page, SPoint(50, 50));
    zuvo::P<CGraphicRectangle> b = Rectangle(s.page, SPoint(100, 50));
    s.editor->SetGraphicDocument(s.page);
    EXPECT_EQ(nullptr, s.frame->GetMenuBar()->GetMenu(0)->FindItem(ID_EDITOR_CUT));
    ASSERT_TRUE(s.ShowAndFocus());

    s.editor->AddSelection(b, true);
    // Cutting b leaves a as item 0 and clears the selection, which is why a has to be selected
    // again before duplicating.
    ASSERT_TRUE(s.KeyUntil("ctrl+x", [&] { return s.page->GetItemCount() == 1; }));
    EXPECT_EQ(0, s.editor->GetSelectedCount());
    EXPECT_EQ(a.get(), s.page->GetItem(0).get());

    s.editor->AddSelection(a, true);
    ASSERT_TRUE(s.KeyUntil("ctrl+d", [&] { return s.page->GetItemCount() == 2; }));
    // The positions are read from the saved and reloaded page, so they are checked as a file would
    // keep them. The copy of (50, 50) lies at (60, 60), 10 further on both axes, and comes after
    // its source.
    zuvo::P<CGraphicDocument> saved = s.SavedPage();
    ASSERT_EQ(2, saved->GetItemCount());
    EXPECT_NEAR(50, saved->GetItem(0)->GetCenter().x, 1e-6);
    EXPECT_NEAR(50, saved->GetItem(0)->GetCenter().y, 1e-6);
    EXPECT_NEAR(60, saved->GetItem(1)->GetCenter().x, 1e-6);
    EXPECT_NEAR(60, saved->GetItem(1)->GetCenter().y, 1e-6);
    EXPECT_EQ(GraphicTypeRectangle, saved->GetItem(1)->GetType());
    EmptyClipboard();
}
