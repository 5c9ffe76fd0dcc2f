// The context menu for the selection, built into a fresh menu and read back:
// the menus of the usual cases, grouping, arranging into page areas, the
// theme editor's entries, read-only editors and the id ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/CommandFakes.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/GraphicText.h"
#include "graphics/elements/Tags.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;
using Lines = std::vector<std::string>;

namespace {

// A document in the program's own format on the clipboard.
void PutDocument() {
    // The copied document holds one rectangle, so it is not empty. The theme editor's test calls
    // this after PutText and expects "Paste and Resize" to lose its off mark.
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(zuvo::newObj<CGraphicRectangle>(SRect(0, 0, 10, 10), *wxBLACK_PEN, *wxWHITE_BRUSH));
    CClipboard::Get()->CopyGraphicDocument(document);
}

// With picture false the element stays a placeholder, which the menu treats differently: neither
// "Use as background" nor "Fit placeholder to image" is offered for it. The bitmap is 20 x 10
// whatever the size of rect.
zuvo::P<CGraphicImage> ImageElement(SRect rect, bool picture) {
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>();
    image->SetSize(rect.GetSize());
    image->SetCenter(rect.GetCenter());
    if (picture) image->SetBitmap(wxBitmap(20, 10));
    return image;
}

zuvo::P<CGraphicText> TextElement(SRect rect) {
    zuvo::P<CGraphicText> text = zuvo::newObj<CGraphicText>();
    text->SetSize(rect.GetSize());
    text->SetCenter(rect.GetCenter());
    return text;
}

// Page areas side by side, each 100 mm wide.
zuvo::P<CGraphicControls> AreasSideBySide(int count) {
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    for (int i = 0; i < count; ++i) {
        // Area i starts at x = i * 100, so the area with index 1 covers x from 100 to 200 and is
        // hinted "Second". The tests compare both the hints, as menu labels, and the x values, as
        // arrange rectangles.
        zuvo::P<CStandInControl> area = zuvo::newObj<CStandInControl>(SRect(i * 100.0, 0, 100, 100), -1);
        // The hint is the label that the Arrange and Assign to submenus show. The test i < 3 also
        // keeps the index inside the three names; later areas are numbered from "Area 3".
        area->SetHint(i < 3 ? wxString(std::vector<char const*>{"First", "Second", "Third"}[i])
                            : wxString::Format("Area %d", i));
        areas->Add(area.get());
    }
    return areas;
}

// The scene of the usual menus: a provider, a listener that adds nothing,
// page areas and text on the clipboard.
struct SMenuScene : SCommandScene {
    // The text on the clipboard is what lets the expected lists show Paste without an off mark.
    // The provider has to be installed before a menu is built, or the Insert submenu lacks
    // Automatic Text.
    SMenuScene() : turn(), provider(zuvo::newObj<CStubProvider>()), installed(provider) {
        editor->SetEditorListener(zuvo::newObj<CLogListener>(&log));
        editor->SetGraphicAreas(AreasSideBySide(3));
        PutText("on the clipboard");
    }
    // A destructor's body runs before the members are destroyed, so the clipboard is emptied while
    // turn still exists. The key state override is process-wide and would otherwise carry over
    // into later tests.
    ~SMenuScene() {
        graphics::SetKeyStateOverride(-1);
        EmptyClipboard();
    }
    // Replaces the previous menu, so a submenu pointer taken from it must not be used after the
    // next call. The point is in client coordinates; insertItems is true for a menu opened on the
    // canvas and false for one from the element list.
    Lines Menu(bool insertItems, int x = 10, int y = 10) {
        menu.reset(new wxMenu());
        editor->GetContextMenuForSelection(menu.get(), x, y, insertItems);
        return Describe(menu.get());
    }

    // Members are built in the order of their declaration and destroyed in reverse: turn comes
    // first and goes last, and provider has to precede installed, which is constructed from it.
    CClipboardLock turn;
    zuvo::P<CStubProvider> provider;
    CScopedProvider installed;
    std::vector<std::string> log;
    std::unique_ptr<wxMenu> menu;
};

// Labels carry the accelerator after a tab. Describe adds " (off)" to a disabled entry and " >" to
// one with a submenu, so a comparison of strings checks those states too.
Lines const Clipboard = {"Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "Duplicate\tCtrl+D", "&Delete\tDelete"};
// Without a selection Cut, Copy and Duplicate are disabled, but Delete stays enabled; Paste
// depends on the clipboard and not on the selection.
Lines const ClipboardNoSelection = {"Cut\tCtrl+X (off)", "Copy\tCtrl+C (off)", "Paste\tCtrl+V",
                                    "Duplicate\tCtrl+D (off)", "&Delete\tDelete"};
// The closing separator belongs to this block because the clipboard entries follow it in the
// expected menus.
Lines const Turns = {"Rotate Left", "Rotate Right", "Flip vertical", "Flip horizontal", "-"};

// Joins the parts as they are and adds no separators, so each part must bring the "-" entries it
// needs.
Lines Join(std::vector<Lines> const& parts) {
    Lines all;
    for (Lines const& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(EditorContextMenu, NothingSelectedFromTheCanvasAndFromTheList) {
    SMenuScene s;
    s.Add(SRect(10, 10, 20, 20));
    s.Add(SRect(50, 10, 20, 20));
    s.Show();
    EXPECT_EQ(Join({{"&Insert >", "-", "&Load Background", "-"}, ClipboardNoSelection}), s.Menu(true));
    wxMenu* insert = SubMenu(s.menu.get(), "&Insert");
    ASSERT_NE(nullptr, insert);
    EXPECT_EQ((Lines{"Text", "Circular Text", "Table", "Image", "Shape", "-", "Automatic Text >"}), Describe(insert));
    // Ids gives 0 for a separator and wxID_ANY for the entry that opens a submenu, so the sixth
    // and seventh values match "-" and "Automatic Text >".
    EXPECT_EQ((std::vector<int>{5217, 5218, 5220, 5227, 5228, 0, wxID_ANY}), Ids(insert));
    EXPECT_EQ((std::vector<int>{5233, 5234, 5235, 5236, 5237}), Ids(SubMenu(insert, "Automatic Text")));
    EXPECT_EQ(ClipboardNoSelection, s.Menu(false));

    // With a background on the page it can be cleared too.
    zuvo::P<CGraphicImage> background = ImageElement(SRect(0, 0, 300, 200), true);
    // The tag makes this image a background, not its size or its place on the page; the same tag
    // is put on an ordinary image in the next test.
    background->SetTag(sTag_Background);
    s.page->Add(background);
    EXPECT_EQ(Join({{"&Insert >", "-", "&Load Background", "&Clear Background", "-"}, ClipboardNoSelection}),
              s.Menu(true));
    // No provider: the Insert submenu ends with the element kinds.
    graphics::CGraphicElement::SetContentProvider(nullptr);
    // The result is dropped, but the call is needed: s.menu still holds the menu built with the
    // provider until it is replaced here.
    s.Menu(true);
    EXPECT_EQ((Lines{"Text", "Circular Text", "Table", "Image", "Shape"}),
              Describe(SubMenu(s.menu.get(), "&Insert")));
}

TEST(EditorContextMenu, OneTextOneImageAndTheBackground) {
    SMenuScene s;
    zuvo::P<CGraphicText> text = TextElement(SRect(10, 10, 40, 20));
    zuvo::P<CGraphicImage> image = ImageElement(SRect(60, 10, 40, 20), true);
    zuvo::P<CGraphicImage> placeholder = ImageElement(SRect(60, 60, 40, 20), false);
    s.page->Add(text);
    s.page->Add(image);
    s.page->Add(placeholder);
    s.Show();
    // The part that the single selections here have in common. It contains the two z-order entries
    // because three elements lie on the page; the next test shows them gone for an element that is
    // alone.
    Lines const tail = Join({{"-", "&Clear", "-", "&Send to front", "&Send to back", "-"}, Turns, Clipboard});

    s.Select({text});
    EXPECT_EQ(Join({{"&Insert >", "-", "&Edit"}, tail}), s.Menu(true));
    s.Select({image});
    EXPECT_EQ(Join({{"&Insert >", "-", "Use as background", "&Edit", "Fit placeholder to image"}, tail}), s.Menu(true));
    // Without a picture neither picture entry.
    s.Select({placeholder});
    EXPECT_EQ(Join({{"&Insert >", "-", "&Edit"}, tail}), s.Menu(true));
    // The background offers to load another and to clear it.
    image->SetTag(sTag_Background);
    // Once tagged, the image no longer offers "Use as background"; the load and clear entries take
    // its place, while the fit entry stays because the picture is still there.
    s.Select({image});
    EXPECT_EQ(Join({{"&Insert >", "-", "&Load Background", "&Clear Background", "-", "&Edit",
                     "Fit placeholder to image"},
                    tail}),
              s.Menu(true));
    // From the element list: no Insert.
    s.Select({text});
    EXPECT_EQ(Join({{"&Edit"}, tail}), s.Menu(false));
    // The properties entry needs its own bit.
    s.editor->AddCaps(CAP_MOVE_RESIZE);
    EXPECT_EQ(Join({{"&Edit", "&Properties"}, tail}), s.Menu(false));
}

class CHookListener : public CLogListener {
public:
    using CLogListener::CLogListener;
    // The edit entry lands at the top level of the context menu, ahead of Insert, while the insert
    // entry goes into the Insert submenu, between the element kinds and the separator.
    void OnPopulateEditMenu(wxMenu* menu) override { menu->Append(9002, "Owner's edit"); }
    void OnPopulateInsertMenu(wxMenu* menu) override { menu->Append(9001, "Owner's insert"); }
};

TEST(EditorContextMenu, OneElementOnItsOwnPageHasNoZOrder) {
    SMenuScene s;
    zuvo::P<CStandIn> only = s.Add(SRect(10, 10, 20, 20), {1});
    s.Show();
    s.Select({only});
    EXPECT_EQ(Join({{"&Edit", "-", "&Clear", "-"}, Turns, Clipboard}), s.Menu(false));
    // The owner's entries: its edit entries first, its insert entries after the kinds.
    s.editor->SetEditorListener(zuvo::newObj<CHookListener>(&s.log));
    EXPECT_EQ(Join({{"Owner's edit", "&Insert >", "-", "&Edit", "-", "&Clear", "-"}, Turns, Clipboard}),
              s.Menu(true));
    EXPECT_EQ((Lines{"Text", "Circular Text", "Table", "Image", "Shape", "Owner's insert", "-", "Automatic Text >"}),
              Describe(SubMenu(s.menu.get(), "&Insert")));
    s.editor->ClearSelections(false);
    // With nothing selected the owner's edit entry is not asked for, so Insert is first again
    // although the hook listener is still installed.
    EXPECT_EQ("&Insert >", s.Menu(true).front());
    s.editor->SetEditorListener(nullptr);
    s.Select({only});
    // Bits cleared: their entries and the separators they needed go.
    s.editor->RemoveCaps(CAP_CLEAR | CAP_ROTATE_LEFT | CAP_ROTATE_RIGHT | CAP_MIRROR_X | CAP_MIRROR_Y | CAP_CUT |
                         CAP_EDIT);
    EXPECT_EQ((Lines{"Copy\tCtrl+C", "Paste\tCtrl+V", "Duplicate\tCtrl+D", "&Delete\tDelete"}), s.Menu(false));
}

TEST(EditorContextMenu, GroupEntriesFollowTheSharedGroups) {
    SMenuScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20), {1});
    zuvo::P<CStandIn> b = s.Add(SRect(50, 10, 20, 20), {1});
    zuvo::P<CStandIn> loose = s.Add(SRect(90, 10, 20, 20));
    zuvo::P<CStandIn> other = s.Add(SRect(130, 10, 20, 20), {2});
    // This one is in two groups. Selected with a and b it still gives Ungroup, because group 1 is
    // common to the three; group 3 does not matter.
    zuvo::P<CStandIn> c = s.Add(SRect(170, 10, 20, 20), {1, 3});
    s.Show();
    auto groupEntries = [&](std::vector<CGraphicElement*> const& selection) {
        s.Select(selection);
        Lines found;
        // Searching for "roup elements" finds both "Group elements" and "Ungroup elements", whose
        // g differs in case. An empty result means that neither was offered.
        for (std::string const& line : s.Menu(false))
            if (line.find("roup elements") != std::string::npos) found.push_back(line);
        return found;
    };
    Lines const ungroup = {"Ungroup elements"};
    Lines const group = {"Group elements"};
    EXPECT_EQ(ungroup, groupEntries({a, b}));
    // One element outside the group is enough to switch from Ungroup to Group. The pair a and
    // other is in groups 1 and 2, shares none and gets Group as well; a single element gets
    // neither.
    EXPECT_EQ(group, groupEntries({a, b, loose}));
    EXPECT_EQ(group, groupEntries({a, other}));
    EXPECT_EQ(ungroup, groupEntries({a, b, c}));
    EXPECT_EQ(Lines{}, groupEntries({a}));
    s.Select({a, b});
    s.Menu(false);
    EXPECT_EQ(ID_EDITOR_UNGROUP, Ids(s.menu.get()).front());
    // Without the bit none.
    s.editor->RemoveCaps(CAP_GROUP);
    EXPECT_EQ(Lines{}, groupEntries({a, b, loose}));
}

TEST(EditorContextMenu, ArrangeListsTheAreasUnderTheClickFirst) {
    SMenuScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    s.Show();
    s.Select({a});
    // The page point (150, 50) is the middle of "Second". Casting the client point to whole pixels
    // loses a fraction, hence the tolerance of 1 when the insert position is compared below.
    SPoint const click = s.editor->WorldToClient(SPoint(150, 50));
    int const x = static_cast<int>(click.x);
    int const y = static_cast<int>(click.y);

    // Without Shift, outside the theme editor: no Arrange.
    graphics::SetKeyStateOverride(0);
    for (std::string const& line : s.Menu(true, x, y)) EXPECT_NE("&Arrange >", line);
    EXPECT_TRUE(s.editor->GetPopupInfos().empty());

    graphics::SetKeyStateOverride(1);
    Lines const lines = s.Menu(true, x, y);
    EXPECT_NEAR(150, s.editor->GetInsertPosition().x, 1);
    EXPECT_NEAR(50, s.editor->GetInsertPosition().y, 1);
    auto at = std::find(lines.begin(), lines.end(), "&Arrange >");
    ASSERT_NE(lines.end(), at);
    EXPECT_EQ("-", *(at + 1));
    EXPECT_EQ("Cut\tCtrl+X", *(at + 2));
    wxMenu* arrange = SubMenu(s.menu.get(), "&Arrange");
    ASSERT_NE(nullptr, arrange);
    EXPECT_EQ((Lines{"Center >", "Center (Vertical) >", "Center (Horizontal) >", "Fit to >", "Fit to (Vertical) >",
                     "Fit to (Horizontal) >"}),
              Describe(arrange));
    // Ids run on across the submenus: six arrange types with three areas take 18, so the second
    // type starts at first + 3. Separators use none.
    int next = ID_EDITOR_POPUP_INFO_FIRST;
    for (wxMenuItem* typeItem : arrange->GetMenuItems()) {
        wxMenu* type = typeItem->GetSubMenu();
        EXPECT_EQ((Lines{"Second", "-", "First", "Third"}), Describe(type));
        EXPECT_EQ((std::vector<int>{next, 0, next + 1, next + 2}), Ids(type));
        next += 3;
    }
    std::vector<SPopupInfo> const& infos = s.editor->GetPopupInfos();
    ASSERT_EQ(18u, infos.size());
    EXPECT_EQ(ID_EDITOR_POPUP_INFO_FIRST + 18, next);
    // An info's index is its id minus the first id. Index 0 is Center into "Second" (x = 100),
    // index 1 Center into "First" (x = 0), and index 17 the last type into "Third" (x = 200).
    EXPECT_EQ(ArrangeTypeCenter, infos[0].type);
    EXPECT_DOUBLE_EQ(100, infos[0].rect.x);
    EXPECT_DOUBLE_EQ(0, infos[1].rect.x);
    EXPECT_EQ(ArrangeTypeFitToHorizontal, infos[17].type);
    EXPECT_DOUBLE_EQ(200, infos[17].rect.x);

    // From the element list (-1, -1) no area is under the point: no separator.
    s.Menu(false, -1, -1);
    wxMenu* listArrange = SubMenu(s.menu.get(), "&Arrange");
    ASSERT_NE(nullptr, listArrange);
    EXPECT_EQ((Lines{"First", "Second", "Third"}), Describe(listArrange->GetMenuItems().front()->GetSubMenu()));
    EXPECT_EQ(s.editor->ClientToWorld(SPoint(-1, -1)).x, s.editor->GetInsertPosition().x);

    // No areas, or without the bit: no Arrange.
    s.editor->RemoveCaps(CAP_ARRANGE);
    // The comma operator builds the new menu before SubMenu looks into it, and the outer
    // parentheses keep the macro from reading the comma as a separator of its arguments.
    EXPECT_EQ(nullptr, (s.Menu(true, x, y), SubMenu(s.menu.get(), "&Arrange")));
    s.editor->AddCaps(CAP_ARRANGE);
    s.editor->SetGraphicAreas(zuvo::newObj<CGraphicControls>());
    EXPECT_EQ(nullptr, (s.Menu(true, x, y), SubMenu(s.menu.get(), "&Arrange")));
}

TEST(EditorContextMenu, ThemeEditorEntriesAndTheIdRanges) {
    CClipboardLock turn;
    zuvo::P<CStubProvider> provider = zuvo::newObj<CStubProvider>();
    CScopedProvider installed(provider);
    CViewFrame<CThemeEditor> holder(wxSize(300, 200));
    CThemeEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    page->SetContentBox(SRect(0, 0, 300, 200));
    zuvo::P<CGraphicText> text = TextElement(SRect(10, 10, 40, 20));
    zuvo::P<CGraphicText> second = TextElement(SRect(10, 60, 40, 20));
    page->Add(text);
    page->Add(second);
    editor->SetGraphicDocument(page);
    editor->SetGraphicAreas(AreasSideBySide(3));
    // Shift is held to be up for the whole test, so the Arrange submenu found further down cannot
    // come from the key, as it does in the ordinary editor.
    graphics::SetKeyStateOverride(0);
    PutText("on the clipboard");
    auto build = [&](bool insertItems) {
        std::unique_ptr<wxMenu> menu(new wxMenu());
        editor->GetContextMenuForSelection(menu.get(), 10, 10, insertItems);
        return menu;
    };

    // Nothing selected: Paste and Resize after Paste, off without a document of the own format.
    std::unique_ptr<wxMenu> menu = build(false);
    EXPECT_EQ((Lines{"Cut\tCtrl+X (off)", "Copy\tCtrl+C (off)", "Paste\tCtrl+V", "Paste and Resize (off)",
                     "Duplicate\tCtrl+D (off)", "&Delete\tDelete"}),
              Describe(menu.get()));
    PutDocument();
    menu = build(false);
    EXPECT_EQ("Paste and Resize", Describe(menu.get())[3]);
    EXPECT_EQ(ID_EDITOR_PASTE_AND_RESIZE, Ids(menu.get())[3]);

    // One element: its theme entries after Edit, and Arrange without Shift.
    editor->AddSelection(text, true);
    menu = build(false);
    Lines lines = Describe(menu.get());
    // Guards the iterators below, which take the first five entries and would run past the end of
    // a shorter menu.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ((Lines{"&Edit", "Edit Content-Id", "&Assign to >", "Activate Transparent Hittest", "-"}),
              Lines(lines.begin(), lines.begin() + 5));
    EXPECT_EQ((std::vector<int>{5334, 5335, 5336}), Ids(SubMenu(menu.get(), "&Assign to")));
    EXPECT_EQ((Lines{"First", "Second", "Third"}), Describe(SubMenu(menu.get(), "&Assign to")));
    EXPECT_NE(nullptr, SubMenu(menu.get(), "&Arrange"));
    // The same menu position changes its label with the element's tag, so the entry works as a
    // switch.
    text->SetTag(sTag_Transparent_Hit);
    menu = build(false);
    EXPECT_EQ("Deactivate Transparent Hittest", Describe(menu.get())[3]);

    // 110 areas: the ranges carry 101 entries at most.
    editor->SetGraphicAreas(AreasSideBySide(110));
    // Assign to and Arrange have ranges of their own. Six arrange types with 110 areas would need
    // 660 ids, but the types together share 101, so the limit is on the sum and not on one
    // submenu.
    menu = build(false);
    std::vector<int> assign = Ids(SubMenu(menu.get(), "&Assign to"));
    ASSERT_EQ(101u, assign.size());
    EXPECT_EQ(ID_EDITOR_ASSIGN_TO_LAST, assign.back());
    EXPECT_EQ(101u, editor->GetPopupInfos().size());
    int highest = 0;
    // Looks through the submenus for the largest id in use; the 0 of a separator cannot raise it.
    // Reaching exactly the last id shows that the range is used up and not exceeded.
    for (wxMenuItem* type : SubMenu(menu.get(), "&Arrange")->GetMenuItems())
        for (int id : Ids(type->GetSubMenu())) highest = std::max(highest, id);
    EXPECT_EQ(ID_EDITOR_POPUP_INFO_LAST, highest);

    // No page areas: Assign to is empty.
    editor->SetGraphicAreas(nullptr);
    // The two submenus differ without areas: Assign to is still there, with no entries, while
    // Arrange is left out.
    menu = build(false);
    ASSERT_NE(nullptr, SubMenu(menu.get(), "&Assign to"));
    EXPECT_EQ(0u, SubMenu(menu.get(), "&Assign to")->GetMenuItemCount());
    EXPECT_EQ(nullptr, SubMenu(menu.get(), "&Arrange"));
    editor->ClearSelections(false);
    graphics::SetKeyStateOverride(-1);
    EmptyClipboard();
}

TEST(EditorContextMenu, ReadOnlyLeavesTheMenuEmptyButMovesTheInsertPosition) {
    SMenuScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    s.Show();
    s.Select({a});
    graphics::SetKeyStateOverride(1);
    // Built with Shift first so that there are popup infos to lose. The later call uses another
    // point, (120, 90), so an insert position left at (30, 40) would be noticed.
    s.Menu(true, 30, 40);
    EXPECT_FALSE(s.editor->GetPopupInfos().empty());
    s.editor->SetReadOnly(true);
    EXPECT_EQ(Lines{}, s.Menu(true, 120, 90));
    SPoint const expected = s.editor->ClientToWorld(SPoint(120, 90));
    EXPECT_DOUBLE_EQ(expected.x, s.editor->GetInsertPosition().x);
    EXPECT_DOUBLE_EQ(expected.y, s.editor->GetInsertPosition().y);
    EXPECT_TRUE(s.editor->GetPopupInfos().empty());
}
