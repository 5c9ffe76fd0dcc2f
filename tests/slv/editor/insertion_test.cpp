// The editor page's insertion (pop-ups, Insert menu, table of contents,
// acquired images) and its element list (rows, selection both ways, clicks,
// menus, zoom).
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <set>

#include "EditorFixtures.h"
#include "graphics/components/Button.h"
#include "graphics/elements/GraphicTable.h"
#include "slv/GraphicTableContent.h"
#include "slv/ValueTexts.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "support/x11_windows.h"
#include "wxutil/ThemeColours.h"

using editortest::CDialogAnswers;
using editortest::SPage;
namespace ids = graphics::components;

namespace {

// A menu item reduced to the two values the tests compare, so a whole menu can be checked as one
// vector, order and separators included.
struct SEntry {
    int id;
    wxString label;
    bool operator==(SEntry const& other) const { return id == other.id && label == other.label; }
};
// gtest prints entries through this operator, so a failed comparison shows ids and labels, such as
// 5218 'Circular Text', instead of raw bytes.
std::ostream& operator<<(std::ostream& out, SEntry const& e) {
    return out << e.id << " '" << e.label.utf8_string() << "'";
}
SEntry const Separator{wxID_SEPARATOR, ""};

// Walks one menu level only. A submenu appears as a single entry, and its own items need a second
// call on GetSubMenu(). Each separator becomes the same Separator value, whatever the item itself
// carries. Labels keep mnemonics and accelerators, so the expected tables must spell out
// "&Background" or "Text\tCtrl+T".
std::vector<SEntry> Entries(wxMenu* menu) {
    std::vector<SEntry> entries;
    for (wxMenuItem* item : menu->GetMenuItems())
        entries.push_back(item->IsSeparator() ? Separator : SEntry{item->GetId(), item->GetItemLabel()});
    return entries;
}

// The absolute positions of the display's top-level X windows.
std::vector<wxPoint> WindowCorners() {
    std::vector<wxPoint> corners;
    wxString const display = wxGetenv("DISPLAY");
    // Error output is dropped, so if the tool cannot run there are simply no lines to read and the
    // result is empty. A caller looking for a corner then fails its own check.
    FILE* pipe = popen(("xwininfo -root -children -display " + display.utf8_string() + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return corners;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        int w, h, x, y, ax, ay;
        char const* geometry = strstr(line, "  ");
        if (geometry == nullptr) continue;
        // The search is for the last parenthesis because a window title may contain some too. The
        // geometry stands after the one that closes the class names.
        char const* paren = strrchr(line, ')');
        if (paren == nullptr) continue;
        // The first offset pair is relative to the parent and the second is absolute; only the
        // second is kept. From " 200x100+0+0  +30+40" the corner is (30, 40). All six numbers must
        // parse, and windows of width or height 1 are left out.
        if (sscanf(paren + 1, " %dx%d+%d+%d +%d+%d", &w, &h, &x, &y, &ax, &ay) == 6 && w > 1 && h > 1)
            corners.emplace_back(ax, ay);
    }
    pclose(pipe);
    return corners;
}

// Notes a pop-up's entries and where it opened, then closes it.
struct SPopup {
    std::vector<SEntry> entries;
    std::vector<wxPoint> corners;
    int opened = 0;
    // The handler captures this object's address, so the object must stay where it is while menus
    // can open. To reuse it, assign a fresh SPopup to it instead of watching again, which would
    // bind a second handler.
    void Watch(wxWindow* window) {
        window->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            wxMenu* menu = event.GetMenu();
            // Only the first menu is recorded. Later ones still raise the count, so a test that
            // expects exactly 1 notices them.
            if (menu == nullptr || opened++ > 0) return;
            entries = Entries(menu);
            // Pending events get a turn so that the pop-up's window can reach the screen before
            // the window positions are read. With true, a call inside another Yield returns
            // without complaint.
            wxTheApp->Yield(true);
            corners = WindowCorners();
            // wxGTK keeps PopupMenu waiting while this flag is set. Clearing it ends the wait
            // without a user, and it comes last so that the window is still up when its corner is
            // read.
            menu->m_popupShown = false;
        });
    }
};

// The document may already hold elements afterwards, so tests that address their own tables take
// GetItemCount() as the first index instead of assuming zero.
zuvo::P<slv::CItem> BindItem(SPage& p) {
    zuvo::P<slv::CItem> item = editortest::MakeItem();
    p.page->SetItemBase(item.get());
    return item;
}

graphics::CGraphicDocument* Document(SPage& p) {
    return p.Editor()->GetGraphicDocument().get();
}

// The table is inserted through the editor and not put straight into the document, so tests that
// examine undo call ClearUndo() after it.
zuvo::P<graphics::CGraphicTable> AddTable(SPage& p) {
    zuvo::P<slv::CGraphicTableContent> table = zuvo::newObj<slv::CGraphicTableContent>();
    return p.Editor()->AddNewTable(-1, -1, table.get(), true);
}

// Reads the flag of each element in the document, not a list kept by the editor. The result
// compares by identity and ignores order.
std::set<graphics::CGraphicElement*> Selected(SPage& p) {
    std::set<graphics::CGraphicElement*> selected;
    graphics::CGraphicDocument* document = Document(p);
    for (int i = 0; i < document->GetItemCount(); ++i)
        if (document->GetItem(i).get()->GetSelected()) selected.insert(document->GetItem(i).get());
    return selected;
}

std::vector<int> SelectedRows(wxListCtrl* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (slv::GetItemSelected(i, list)) rows.push_back(i);
    return rows;
}

// Replaces the selection: the old one is cleared, each index added, and SelectionChanged() called
// once the set is complete. Callers can read the list's rows straight afterwards.
void SelectOnCanvas(SPage& p, std::vector<int> const& indexes) {
    p.Editor()->ClearSelections(true);
    for (int i : indexes) p.Editor()->AddSelection(Document(p)->GetItem(i).get(), true);
    p.Editor()->SelectionChanged();
}

// Hands the event directly to the page, which handles it before this returns. No real click takes
// place, so the list's own selection does not change by it; a test that needs certain rows
// selected sets them first.
void SendListEvent(SPage& p, wxEventType type, int row) {
    wxListEvent event(type, XRCID("ElementsList"));
    event.SetEventObject(p.page->GetElementsList());
    event.m_itemIndex = row;
    p.page->GetEventHandler()->ProcessEvent(event);
}

} // namespace

// ---------------------------------------------------------------- insertion

TEST(Insertion, PopupsListTheirEntriesAtTheirButtonsRightEdge) {
    struct SCase {
        int button;
        std::vector<SEntry> entries;
    } const cases[] = {
        {ids::ID_EDITOR_ADD_TEXT,
         {{5217, "Text\tCtrl+T"}, {5218, "Circular Text"}, Separator, {5233, "Title"}, {5234, "Content-Type"},
          {5235, "Subtitle"}, {5236, "Content"}, {5237, "Current Date"}}},
        {ids::ID_EDITOR_ADD_SHAPE,
         {{10254, "Rectangle"}, {10255, "Rounded Rectangle"}, {10256, "Ellipse"}, {10280, "Star"},
          {10281, "Trapeze"}, {10282, "Triangle"}, {10283, "Parallelogram"}}},
        {ids::ID_EDITOR_ADD_TABLE, {{5220, "Table"}, Separator, {10202, "Table of Contents"}}},
    };
    SPage p;
    p.wizard.frame->SetSize(900, 900);
    p.wizard.frame->Layout();
    BindItem(p);
    // The window manager maps the frame and may move it after the resize: the
    // pop-ups open where the buttons are once the frame holds still.
    wxPoint last(-1, -1);
    int still = 0;
    ASSERT_TRUE(editortest::SpinUntil(
        [&] {
            // While the frame is not on screen, neither the count nor the last position is
            // touched.
            if (!x11test::IsOnScreen(p.wizard.frame->GetHandle())) return false;
            wxPoint const now = p.page->GetButtonPanel()->ClientToScreen(wxPoint(0, 0));
            // Counts consecutive polls at an unchanged position. The first sighting differs from
            // (-1, -1) and gives 0, the eleventh identical one gives 10, and any move starts again
            // from 0.
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 10;
        },
        30000));
    SPopup popup;
    popup.Watch(p.page->GetButtonPanel());
    for (SCase const& c : cases) {
        graphics::components::CButton* button = nullptr;
        for (auto* b : p.page->GetButtons())
            if (b->GetId() == c.button) button = b;
        ASSERT_NE(button, nullptr) << c.button;
        // Assignment clears the previous record but keeps the address that the bound handler uses.
        popup = SPopup();
        wxCommandEvent click(wxEVT_BUTTON, c.button);
        click.SetEventObject(button);
        p.page->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(popup.opened, 1) << c.button;
        EXPECT_EQ(popup.entries, c.entries) << c.button;
        // The button's position is relative to the panel, so its width is added before converting
        // to the screen. A button at (10, 5) that is 32 wide gives (42, 5) in the panel, its top
        // right corner.
        wxPoint const expected =
            p.page->GetButtonPanel()->ClientToScreen(button->GetPosition() + wxPoint(button->GetSize().x, 0));
        // The corners are those of all top-level windows, so one match is enough. Each axis may
        // differ by 2 pixels: for an expected (42, 5), (44, 3) matches and (45, 5) does not.
        bool found = false;
        for (wxPoint const& corner : popup.corners)
            found = found || (std::abs(corner.x - expected.x) <= 2 && std::abs(corner.y - expected.y) <= 2);
        EXPECT_TRUE(found) << c.button << " expected at " << expected.x << "," << expected.y;
    }
}

TEST(Insertion, InsertMenuGetsTheTableOfContentsAndAcquireOnlyWithItsCapability) {
    // The two runs differ only in bit 0x4000, so a difference in the menu comes from that
    // capability alone.
    for (int caps : {0xff000, 0xff000 & ~0x4000}) {
        SPage p(caps);
        wxMenu menu;
        p.page->OnPopulateInsertMenu(&menu);
        std::vector<SEntry> entries = Entries(&menu);
        std::vector<SEntry> expected = {Separator, {10202, "Table of Contents"}};
        if (caps & 0x4000) expected.push_back({wxID_ANY, "Acquire"});
        // The id of the submenu's entry is not part of the check. It is overwritten on the actual
        // side, leaving the label and position to be compared.
        if (!entries.empty() && entries.back().label == "Acquire") entries.back().id = wxID_ANY;
        EXPECT_EQ(entries, expected) << caps;
        if (caps & 0x4000) {
            wxMenu* acquire = menu.GetMenuItems().back()->GetSubMenu();
            ASSERT_NE(acquire, nullptr);
            std::vector<SEntry> const sub = {{10200, "Image"}, {10201, "&Background"}};
            EXPECT_EQ(Entries(acquire), sub);
        }
    }
}

TEST(Insertion, TableOfContentsIsOneSelectedUndoStep) {
    SPage p;
    BindItem(p);
    AddTable(p);
    p.Editor()->ClearUndo();
    // Something else is selected beforehand, so the later check shows that the new table replaces
    // the selection and does not join it.
    SelectOnCanvas(p, {0});
    // Also the index of the new element, which is expected at the end: with 3 elements before, it
    // is item 3.
    int const before = Document(p)->GetItemCount();
    wxCommandEvent command(wxEVT_MENU, slv::ID_EDITORPANEL_TABLE_CONTENT);
    p.page->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(Document(p)->GetItemCount(), before + 1);
    graphics::CGraphicElement* added = Document(p)->GetItem(before).get();
    EXPECT_EQ(added->GetType(), graphics::GraphicTypeTable);
    EXPECT_EQ(added->GetContentId(), "$items");
    EXPECT_EQ(Selected(p), std::set<graphics::CGraphicElement*>{added});
    ASSERT_TRUE(p.Editor()->UndoAvailable());
    p.Editor()->Undo();
    // One Undo both restores the count and leaves nothing more to undo, which proves the insertion
    // was a single step.
    EXPECT_EQ(Document(p)->GetItemCount(), before);
    EXPECT_FALSE(p.Editor()->UndoAvailable());
}

TEST(Insertion, AcquiredImagesAndBackgroundsAreTaggedCancelChangesNothing) {
    struct SCase {
        bool image;
        char const* button;
        char const* tag;
    } const cases[] = {{true, "ReadyButton", "acquired"},
                       {false, "ReadyButton", "acquired-background"},
                       {true, "CancelButton", nullptr}};
    for (SCase const& c : cases) {
        SPage p;
        BindItem(p);
        p.Editor()->ClearUndo();
        int const before = Document(p)->GetItemCount();
        // Queued before AddNewAcquire() because that call waits in the dialog; the callback runs
        // from the dialog's event loop and presses the button. The reference to the case holds
        // because this happens within the same pass of the loop.
        wxTheApp->CallAfter([&c] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<slv::CAcquireImageDialog*>(window)) {
                    wxImage picture(30, 20);
                    picture.SetRGB(wxRect(0, 0, 30, 20), 200, 10, 10);
                    // The cancelled case gets a picture as well, so it shows that Cancel discards
                    // one that is already there.
                    dialog->SetBitmap(wxBitmap(picture), false);
                    wxCommandEvent click(wxEVT_BUTTON, XRCID(c.button));
                    dialog->GetEventHandler()->ProcessEvent(click);
                }
        });
        zuvo::P<graphics::CGraphicElement> element = p.page->AddNewAcquire(c.image);
        if (c.tag == nullptr) {
            EXPECT_FALSE(element);
            EXPECT_EQ(Document(p)->GetItemCount(), before);
            EXPECT_FALSE(p.Editor()->UndoAvailable());
            continue;
        }
        ASSERT_TRUE(element) << c.tag;
        EXPECT_TRUE(element->HasTag(c.tag)) << c.tag;
        EXPECT_TRUE(p.Editor()->UndoAvailable());
        if (c.image) {
            EXPECT_EQ(Document(p)->GetItemCount(), before + 1);
            // One tag is the beginning of the other, so both branches also check that the other
            // tag is absent; a match by prefix would fail here.
            EXPECT_FALSE(element->HasTag("acquired-background"));
        } else {
            EXPECT_FALSE(element->HasTag("acquired"));
            EXPECT_TRUE(p.Editor()->HasBackgroundElements());
        }
    }
}

// ---------------------------------------------------------------- element list

TEST(ElementList, RowsFollowTheDocumentWithIndexesGreyThemeRowsAndKindIcons) {
    SPage p;
    BindItem(p);
    wxListCtrl* list = p.page->GetElementsList();
    EXPECT_EQ(list->GetItemCount(), Document(p)->GetItemCount());
    int const first = Document(p)->GetItemCount();
    for (int i = 0; i < 3; ++i) AddTable(p);
    Document(p)->GetItem(first + 1).get()->SetTag("theme");
    // The tag was set on the element directly, so the list is rebuilt explicitly to pick it up.
    p.page->UpdateHierarchy(false);
    ASSERT_EQ(list->GetItemCount(), first + 3);
    // The grey of theme rows: middle grey, or as much darker or lighter as
    // reads on the list (4.5:1).
    wxColour const grey = list->GetItemTextColour(first + 1);
    EXPECT_TRUE(grey.Red() == grey.Green() && grey.Green() == grey.Blue()) << grey.GetAsString().utf8_string();
    EXPECT_NEAR(grey.Red(), 128, 40);
    EXPECT_GE(wxutil::ContrastRatio(grey, list->GetBackgroundColour()), 4.5);
    for (int row = first; row < first + 3; ++row) {
        EXPECT_EQ(static_cast<int>(list->GetItemData(row)), row);
        EXPECT_EQ(list->GetItemText(row), Document(p)->GetItem(row).get()->GetDisplayName());
        wxListItem item;
        item.SetId(row);
        // GetItem() fills in only what the mask asks for, so the image must be requested before it
        // is read.
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetImage(), static_cast<int>(graphics::GraphicTypeTable));
        // Checks both directions at once: the middle row must be grey and its neighbours must not.
        // With first at 2, only row 3 is grey.
        EXPECT_EQ(list->GetItemTextColour(row) == grey, row == first + 1) << row;
    }
    // A former theme element loses the grey on the next rebuild.
    Document(p)->GetItem(first + 1).get()->RemoveTag("theme");
    p.page->UpdateHierarchy(false);
    EXPECT_NE(list->GetItemTextColour(first + 1), grey);
}

TEST(ElementList, SelectionFollowsBothWays) {
    SPage p;
    BindItem(p);
    int const first = Document(p)->GetItemCount();
    for (int i = 0; i < 3; ++i) AddTable(p);
    wxListCtrl* list = p.page->GetElementsList();
    // Canvas to list: both rows, the later focused.
    SelectOnCanvas(p, {first, first + 2});
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{first, first + 2}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), first + 2);
    // List to canvas: the clicked row replaces the selection, the rows stay.
    list->SetItemTextColour(first, *wxBLUE);
    slv::SetItemSelected(first, list, false);
    slv::SetItemSelected(first + 2, list, false);
    slv::SetItemSelected(first + 1, list, true);
    // Gives the event loop time to carry the list's changes to the editor before the canvas
    // selection is read.
    editortest::Spin(50);
    EXPECT_EQ(Selected(p), std::set<graphics::CGraphicElement*>{Document(p)->GetItem(first + 1).get()});
    // The blue set by hand serves as a marker: a rebuild of the rows would have replaced it, so
    // its survival shows they were left alone.
    EXPECT_EQ(list->GetItemTextColour(first), *wxBLUE);
    // Events while the list is rebuilt change nothing.
    p.Editor()->ClearSelections(true);
    p.page->UpdateHierarchy(false);
    EXPECT_TRUE(Selected(p).empty());
}

TEST(ElementList, DoubleClickEditsOnlyASingleSelectionRightClickSyncsFirst) {
    SPage p;
    BindItem(p);
    int const first = Document(p)->GetItemCount();
    for (int i = 0; i < 2; ++i) AddTable(p);
    // Starts from an empty undo history, so even an edit that opens no dialog would be noticed
    // below.
    p.Editor()->ClearUndo();
    wxListCtrl* list = p.page->GetElementsList();
    SelectOnCanvas(p, {first, first + 1});
    CDialogAnswers answers;
    SendListEvent(p, wxEVT_LIST_ITEM_ACTIVATED, first);
    EXPECT_TRUE(answers.titles.empty());
    EXPECT_FALSE(p.Editor()->UndoAvailable());

    // The list shows only the first row selected; the right click brings the
    // editor in line before its menu opens.
    list->SetItemState(first + 1, 0, wxLIST_STATE_SELECTED);
    std::set<graphics::CGraphicElement*> atMenu;
    std::vector<SEntry> menuEntries;
    p.Editor()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (event.GetMenu() == nullptr || !atMenu.empty()) return;
        // The selection is taken while the menu opens, since a check after the event could not
        // tell whether the editor was brought in line before or after.
        atMenu = Selected(p);
        menuEntries = Entries(event.GetMenu());
        event.GetMenu()->m_popupShown = false;
    });
    SendListEvent(p, wxEVT_LIST_ITEM_RIGHT_CLICK, first);
    EXPECT_EQ(atMenu, std::set<graphics::CGraphicElement*>{Document(p)->GetItem(first).get()});
    EXPECT_FALSE(menuEntries.empty());
}

TEST(ElementList, FourMenusAndZoomSteps) {
    SPage p;
    BindItem(p);
    wxMenuBar bar;
    p.page->AddToMenuBar(&bar);
    ASSERT_EQ(bar.GetMenuCount(), 4u);
    std::vector<wxString> const titles = {"&Edit", "&View", "&Insert", "Element"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bar.GetMenuLabel(i), titles[i]);
        EXPECT_GT(bar.GetMenu(i)->GetMenuItemCount(), 0u) << i;
    }
    EXPECT_EQ(p.page->GetMenuView(), bar.GetMenu(1));
    EXPECT_NE(bar.GetMenu(2)->FindItem(slv::ID_EDITORPANEL_TABLE_CONTENT), nullptr);

    // The commands run in this order on one page, each starting from the zoom the previous one
    // left. 10204 and 10205 raise it from 1 to 2 and 3, 10206 leaves it at 3, 10203 returns it to
    // 1, and the last two leave it there.
    struct SCase {
        int id;
        double zoom;
    } const cases[] = {{10203, 1}, {10204, 2}, {10205, 3}, {10206, 3}, {10203, 1}, {10207, 1}, {10253, 1}};
    for (SCase const& c : cases) {
        wxCommandEvent command(wxEVT_MENU, c.id);
        p.page->GetEventHandler()->ProcessEvent(command);
        EXPECT_DOUBLE_EQ(p.Editor()->GetZoom(), c.zoom) << c.id;
    }
    // A shortcut is joined to the label by a tab, the form wxWidgets menus expect; an empty one
    // adds no tab.
    EXPECT_EQ(p.page->GetTextForID(10202, wxString()), "Table of Contents");
    EXPECT_EQ(p.page->GetTextForID(10202, "Ctrl+K"), "Table of Contents\tCtrl+K");
    EXPECT_EQ(p.page->GetTextForID(5220, wxString()), "Table");
}
