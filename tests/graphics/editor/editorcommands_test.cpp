// The editor's commands: their texts, the update-UI rules with the Undo and
// Redo labels, the paste state kept from the clipboard, the menus, the tool
// bar, the accelerators and what each command does when it arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include "graphics/clipboard/Clipboard.h"
#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/editor/CommandFakes.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/elements/Tags.h"
#include "zuvo/values/StringLocalizer.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;
using Lines = std::vector<std::string>;

namespace {

// The ids that have an update-UI handler.
std::vector<int> const UpdatedIds = {5200, 5201, 5202, 5203, 5204, 5207, 5208, 5209, 5210, 5211, 5212, 5214, 5215,
                                     5216, 5217, 5218, 5220, 5221, 5222, 5223, 5226, 5227, 5228, 5229, 5233, 5333};

// Runs the event loop until the condition holds or the time is up.
template <class F> bool WaitFor(F const& condition, int milliseconds = 5000) {
    // The condition is tested before the clock, so one that already holds gives true even with a
    // limit of zero. Once the limit has passed, a condition that still fails gives false instead
    // of hanging the test run.
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Changes such as a new clipboard owner arrive as events, so waiting without running the
        // loop here would never see them. With true, a call made while another yield is running
        // returns quietly instead of asserting.
        wxTheApp->Yield(true);
        // The pause keeps the loop from taking a whole processor while it waits; it also means a
        // change is noticed up to about 10 ms late.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ texts

TEST(EditorCommandTexts, ExactlyTheTwentyFourCommandsHaveTexts) {
    SCommandScene s;
    std::set<int> const withText = {5200, 5201, 5202, 5203, 5204, 5207, 5208, 5209, 5210, 5211, 5212, 5214,
                                    5215, 5216, 5217, 5218, 5220, 5221, 5222, 5223, 5226, 5227, 5228, 5229};
    std::set<int> found;
    // The scan is wider than the set on both sides, so a text given to a neighbouring id shows up
    // as well as a missing one. The accelerator must be empty here: with one, even an id without a
    // text gives a non-empty string, as 5199 does in the table below.
    for (int id = 5190; id <= 5540; ++id)
        if (!s.editor->GetTextForID(id, wxEmptyString).empty()) found.insert(id);
    EXPECT_EQ(withText, found);

    // A tab and the accelerator follow the text only when an accelerator is given. So 5203 gives
    // plain "Edit", 5213 gives nothing at all, and 5199, which has no text of its own, still gives
    // "\tCtrl+Q".
    struct SCase {
        int id;
        char const* accelerator;
        char const* text;
    };
    for (SCase const& c : {SCase{5201, "Ctrl+Z", "Undo\tCtrl+Z"}, SCase{5203, "", "Edit"}, SCase{5213, "", ""},
                           SCase{6101, "F8", "Zoom all Objects\tF8"}, SCase{5207, "", "&Load Background"},
                           SCase{5208, "", "&Clear Background"}, SCase{5209, "Delete", "Delete\tDelete"},
                           SCase{5229, "F5", "Zoom selection\tF5"}, SCase{5222, "", "Flip vertical"},
                           SCase{5223, "", "Flip horizontal"}, SCase{5199, "Ctrl+Q", "\tCtrl+Q"}}) {
        EXPECT_EQ(std::string(c.text), std::string(s.editor->GetTextForID(c.id, c.accelerator).utf8_str())) << c.id;
    }
}

TEST(EditorCommandTexts, TheTableCommandIsNamedLikeTheElementKind) {
    SCommandScene s;
    // This refers to the one global localizer, so strings set through it count for the whole
    // process and not just for this scene.
    auto& localizer = zuvo::IStringLocalizer::getGlobalInstance();
    EXPECT_EQ(wxString("Table"), s.editor->GetTextForID(ID_EDITOR_ADD_TABLE, wxEmptyString));
    // One entry changes both the command's text and GraphicTypeToStr, since both look up the same
    // key. The strings are read at each call: the scene made before this line already answers with
    // the new ones.
    localizer->setLocalString("graphics.GraphicElementType.Table", "Tabelle");
    localizer->setLocalString("graphics.CEditor.Undo", zuvo::String(L"R\u00fcckg\u00e4ngig"));
    EXPECT_EQ(wxString("Tabelle"), s.editor->GetTextForID(ID_EDITOR_ADD_TABLE, wxEmptyString));
    EXPECT_EQ(wxString("Tabelle"), GraphicTypeToStr(GraphicTypeTable));
    EXPECT_EQ(wxString::FromUTF8("Rückgängig\tCtrl+Z"), s.editor->GetTextForID(ID_EDITOR_UNDO, "Ctrl+Z"));
    // Without this the German strings would stay for the tests that run later in the same process.
    // The checks above are EXPECTs, which do not leave the test, so a failed one still gets here.
    localizer->clear();
}

// ------------------------------------------------------------------ update-UI

TEST(EditorUpdateUI, ReadOnlyDisablesEveryCommandButStillNamesUndo) {
    // Declared before the scene, so it is destroyed after it, and the turn at the clipboard lasts
    // as long as the editor exists.
    CClipboardLock turn;
    SCommandScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    zuvo::P<CStandIn> b = s.Add(SRect(50, 10, 20, 20));
    // The tagged element is there for Clear Background, which is off on a page without one. It
    // would otherwise fail the round in which every id has to be on.
    zuvo::P<CStandIn> background = s.Add(SRect(0, 0, 300, 200));
    background->SetTag(sTag_Background);
    s.Show();
    // One operation to undo and one to redo.
    s.Select({a, b});
    // Each grouping is a step of its own, even of elements already grouped. Two of them and one
    // Undo leave a step on either side, so that Undo and Redo are both on below.
    s.editor->GroupSelection();
    s.editor->GroupSelection();
    s.editor->Undo();
    // Edit and the z-order commands are on for exactly one selected element, while grouping needed
    // two, so the selection is narrowed before the ids are asked.
    s.Select({a});
    PutText("some text");
    // The paste rule reads the state the watch has kept, not the clipboard. Refresh brings that
    // state up to date at once, without waiting for the owner change to arrive.
    CClipboardWatch::Get()->Refresh();
    // Every id must be on first; only then do the disabled answers further down come from the
    // read-only switch and not from some other rule that was not met.
    for (int id : UpdatedIds) EXPECT_TRUE(On(s.editor, id)) << id;

    s.editor->SetReadOnly(true);
    for (int id : UpdatedIds) EXPECT_TRUE(Off(s.editor, id)) << id;
    // The label is worked out apart from the enabled state, so a disabled entry still names the
    // operation on its stack.
    EXPECT_EQ("Undo: Group Elements\tCtrl+Z", AskUpdate(s.editor, ID_EDITOR_UNDO).text);
    EXPECT_EQ("Redo: Group Elements\tCtrl+Y", AskUpdate(s.editor, ID_EDITOR_REDO).text);
    // Commands without an update handler keep what their menu gave them.
    for (int id : {5199, 5206, 5213, 5219, 5224, 5225, 5230, 5231, 5232, 5334, 5435})
        EXPECT_FALSE(AskUpdate(s.editor, id).handled) << id;
    // Text left here would be found by whichever test next looks at the clipboard and would turn
    // Paste on there.
    EmptyClipboard();
}

TEST(EditorUpdateUI, WithoutADocumentOnlyTheSelectionCounts) {
    CClipboardLock turn;
    SCommandScene s;
    PutText("some text");
    CClipboardWatch::Get()->Refresh();
    // The element belongs to no page, and the scene is not shown, so the editor holds no document.
    // That leaves the selection as the one thing that can switch a command on.
    zuvo::P<CStandIn> loose = zuvo::newObj<CStandIn>(SRect(0, 0, 10, 10), *wxRED);
    // Paste, 5212, is in this list although there is text on the clipboard: having something to
    // paste is not enough without a document to take it.
    std::vector<int> const byDocument = {5200, 5201, 5202, 5207, 5208, 5212, 5217, 5218, 5220, 5227, 5228, 5233};
    std::vector<int> const bySelection = {5204, 5209, 5210, 5211, 5214, 5221, 5222, 5223, 5226, 5229};
    for (int id : byDocument) EXPECT_TRUE(Off(s.editor, id)) << id;
    for (int id : bySelection) EXPECT_TRUE(Off(s.editor, id)) << id;
    s.editor->AddSelection(loose, false);
    // Asked a second time with an element selected, these stay off, which shows that they need the
    // document itself and not just something to work on.
    for (int id : byDocument) EXPECT_TRUE(Off(s.editor, id)) << id;
    for (int id : bySelection) EXPECT_TRUE(On(s.editor, id)) << id;
    EXPECT_TRUE(On(s.editor, ID_EDITOR_EDIT));
    // The pointer to the loose element is declared after the scene and so goes first; the editor's
    // selection is emptied before that happens.
    s.editor->ClearSelections(false);
    EmptyClipboard();
}

TEST(EditorUpdateUI, SelectionCountsDecideEditAndTheZOrder) {
    SCommandScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    zuvo::P<CStandIn> b = s.Add(SRect(50, 10, 20, 20));
    s.Show();
    // Nothing is selected yet. Select All needs only elements on the page, whereas Edit and the
    // z-order commands need a selection and Clear Background needs a tagged element.
    EXPECT_TRUE(On(s.editor, ID_EDITOR_SELECT_ALL));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_EDIT));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_TO_FRONT));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_CLEAR_BACKGROUND));
    // Both elements are tried, the bottom and the top one, so the z-order commands do not depend
    // on where the element lies: To Front stays on even for the topmost.
    for (CGraphicElement* one : {static_cast<CGraphicElement*>(a), static_cast<CGraphicElement*>(b)}) {
        s.Select({one});
        EXPECT_TRUE(On(s.editor, ID_EDITOR_EDIT));
        EXPECT_TRUE(On(s.editor, ID_EDITOR_TO_FRONT));
        EXPECT_TRUE(On(s.editor, ID_EDITOR_TO_BACK));
    }
    s.Select({a, b});
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_EDIT));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_TO_FRONT));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_TO_BACK));
    // Delete takes any number of elements from one upwards, unlike the three commands checked just
    // before it with the same two elements selected.
    EXPECT_TRUE(On(s.editor, ID_EDITOR_DELETE));
    // The tag alone switches the command on, with no refresh in between, because the page is
    // looked through when the update is asked.
    b->SetTag(sTag_Background);
    EXPECT_TRUE(On(s.editor, ID_EDITOR_CLEAR_BACKGROUND));
    // An empty page has nothing to select.
    s.editor->SetGraphicDocument(zuvo::newObj<CGraphicDocument>());
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_SELECT_ALL));
    // A document without elements is still a document, so inserting stays possible.
    EXPECT_TRUE(On(s.editor, ID_EDITOR_ADD_TEXT));
}

TEST(EditorUpdateUI, UndoAndRedoNameTheOperation) {
    SCommandScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    zuvo::P<CStandIn> b = s.Add(SRect(50, 10, 20, 20));
    s.Show();
    SUpdate undo = AskUpdate(s.editor, ID_EDITOR_UNDO);
    SUpdate redo = AskUpdate(s.editor, ID_EDITOR_REDO);
    EXPECT_EQ("Undo\tCtrl+Z", undo.text);
    EXPECT_EQ("Redo\tCtrl+Y", redo.text);
    // Handled is checked together with disabled, so an update that reached no handler cannot pass
    // for one that switched the command off.
    EXPECT_TRUE(undo.handled && !undo.enabled);
    EXPECT_TRUE(redo.handled && !redo.enabled);

    s.Select({a, b});
    s.editor->GroupSelection();
    undo = AskUpdate(s.editor, ID_EDITOR_UNDO);
    redo = AskUpdate(s.editor, ID_EDITOR_REDO);
    EXPECT_EQ("Undo: Group Elements\tCtrl+Z", undo.text);
    EXPECT_TRUE(undo.enabled);
    // A new operation leaves nothing to redo, so this label is the bare word again, without the
    // colon and the name.
    EXPECT_EQ("Redo\tCtrl+Y", redo.text);
    EXPECT_FALSE(redo.enabled);

    // The command itself, as a menu would send it.
    wxCommandEvent command(wxEVT_MENU, ID_EDITOR_UNDO);
    // This hands the event to the window alone and does not pass it on to parents or the
    // application, so the work seen below was done by the editor's own handler.
    s.editor->ProcessWindowEventLocally(command);
    undo = AskUpdate(s.editor, ID_EDITOR_UNDO);
    redo = AskUpdate(s.editor, ID_EDITOR_REDO);
    EXPECT_EQ("Undo\tCtrl+Z", undo.text);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ("Redo: Group Elements\tCtrl+Y", redo.text);
    EXPECT_TRUE(redo.enabled);
    // The labels could change without the page doing so; the empty group list shows that the
    // grouping itself was taken back.
    EXPECT_TRUE(a->GetGroups().empty());
}

TEST(EditorCommandRouting, CommandsReachTheirHandlersAndTheViewsZoom) {
    SCommandScene s;
    zuvo::P<CStandIn> a = s.Add(SRect(10, 10, 20, 20));
    zuvo::P<CStandIn> b = s.Add(SRect(50, 10, 20, 20));
    s.Show();
    // The result is true only when a handler of the editor took the command, as the event does not
    // travel on to the parents.
    auto send = [&](int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        return s.editor->ProcessWindowEventLocally(command);
    };
    EXPECT_TRUE(send(ID_EDITOR_SELECT_ALL));
    EXPECT_EQ(2, s.editor->GetSelectedCount());
    EXPECT_TRUE(send(ID_EDITOR_GROUP));
    EXPECT_FALSE(a->GetGroups().empty());
    // Being in the same group means carrying equal group lists. Checking only that both lists are
    // filled would also accept two separate groups.
    EXPECT_EQ(a->GetGroups(), b->GetGroups());
    EXPECT_TRUE(send(ID_EDITOR_UNGROUP));
    EXPECT_TRUE(a->GetGroups().empty());
    // Starting from 2.0 makes the 1.0 below evidence that the command ran, since a dropped command
    // would leave the zoom as it is. The two elements are still selected after ungrouping.
    s.editor->SetZoom(2.0);
    EXPECT_TRUE(send(ID_EDITOR_ZOOM_SELECTION));
    EXPECT_DOUBLE_EQ(1.0, s.editor->GetZoom());
    // This id belongs to the view and not to the editor's own range, yet the editor answers it
    // too.
    EXPECT_TRUE(send(ID_VIEW_ZOOM_PLUS));
    EXPECT_GT(s.editor->GetZoom(), 1.0);
}

// ------------------------------------------------------------------ paste state

TEST(EditorPasteState, UpdatePassesReadTheKeptStateAndTextFromXclipEnablesPaste) {
    CClipboardLock turn;
    SCommandScene s;
    s.Show();
    CClipboardWatch* watch = CClipboardWatch::Get();
    // If the watch is not told of owner changes, each wait below can only run into its time limit,
    // so the test stops here instead.
    ASSERT_TRUE(watch->IsWatching());
    EmptyClipboard();
    watch->Refresh();
    ASSERT_TRUE(WaitFor([&] { return !watch->HasPasteData(); }));
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_PASTE));

    // Idle passes never ask the clipboard.
    int const updates = watch->GetUpdateCount();
    for (int i = 0; i < 50; ++i) AskUpdate(s.editor, ID_EDITOR_PASTE);
    EXPECT_EQ(updates, watch->GetUpdateCount());

    CScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    std::string const file = folder.file("text.txt");
    // The stream is a temporary and is closed at the end of this statement, so the whole text is
    // on disk before xclip opens the file. A named stream would still be holding it back in its
    // buffer.
    std::ofstream(file) << "pasted from elsewhere";
    // On X11 the owner of the clipboard hands out the data on request, so xclip stays behind in
    // the background after this call has returned. The content thus belongs to another process,
    // unlike that of PutText.
    ASSERT_EQ(0, runTool({"xclip", "-selection", "clipboard", "-i", file}));
    // Not seen before the owner change arrives.
    EXPECT_TRUE(Off(s.editor, ID_EDITOR_PASTE));
    // WaitFor runs the event loop, and this is where the owner change gets through to the watch.
    // Until then the kept state still says that there is nothing to paste.
    EXPECT_TRUE(WaitFor([&] { return On(s.editor, ID_EDITOR_PASTE); }));
    EXPECT_TRUE(watch->HasText());
    // Text alone is enough for Paste; the editor's own format need not be there.
    EXPECT_FALSE(watch->HasGraphicDocument());
    // Asked directly (as when a menu opens) the answer is the same.
    watch->Refresh();
    EXPECT_TRUE(watch->HasText());
    EXPECT_TRUE(On(s.editor, ID_EDITOR_PASTE));

    // Taking the clipboard back ends xclip; emptying it is seen as well.
    EmptyClipboard();
    EXPECT_TRUE(WaitFor([&] { return Off(s.editor, ID_EDITOR_PASTE); }));
}

TEST(EditorPasteState, OpeningTheEditMenuAsksAfresh) {
    CClipboardLock turn;
    SCommandScene s;
    s.Show();
    CClipboardWatch* watch = CClipboardWatch::Get();
    wxMenu menu;
    s.editor->SetMenuEdit(&menu);
    // The count is taken after the menu has been filled, so anything SetMenuEdit may ask does not
    // enter the difference checked below.
    int const updates = watch->GetUpdateCount();
    // The event goes straight to the menu, so no window has to open. What answers is the handler
    // that SetMenuEdit tied to this particular menu; one more question and no second one is
    // expected.
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, &menu);
    menu.ProcessEvent(open);
    EXPECT_EQ(updates + 1, watch->GetUpdateCount());
}

// ------------------------------------------------------------------ menus

TEST(EditorMenus, EditMenuFollowsTheClipboardAndDeleteBits) {
    SCommandScene s;
    wxMenu full;
    s.editor->SetMenuEdit(&full);
    // Describe writes a separator as "-" and Ids writes it as 0, so both lists also fix where the
    // groups begin and end.
    EXPECT_EQ((Lines{"Undo\tCtrl+Z", "Redo\tCtrl+Y", "-", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V",
                     "Duplicate\tCtrl+D", "-", "Delete\tDelete", "-", "Select all\tCtrl+A"}),
              Describe(&full));
    EXPECT_EQ((std::vector<int>{5201, 5202, 0, 5210, 5211, 5212, 5214, 0, 5209, 0, 5200}), Ids(&full));

    // With all five bits gone the two middle groups vanish together with their separators, leaving
    // one line between Redo and Select all instead of three in a row.
    s.editor->RemoveCaps(CAP_CUT | CAP_COPY | CAP_PASTE | CAP_DUPLICATE | CAP_DELETE);
    wxMenu reduced;
    s.editor->SetMenuEdit(&reduced);
    EXPECT_EQ((Lines{"Undo\tCtrl+Z", "Redo\tCtrl+Y", "-", "Select all\tCtrl+A"}), Describe(&reduced));
    // SetCaps replaces the whole set, where RemoveCaps only takes bits out of it. Undo, Redo and
    // Select all hang on no bit and stay, so Paste alone gives 5201, 5202, 0, 5212, 0, 5200.
    s.editor->SetCaps(CAP_PASTE);
    wxMenu paste;
    s.editor->SetMenuEdit(&paste);
    EXPECT_EQ((std::vector<int>{5201, 5202, 0, 5212, 0, 5200}), Ids(&paste));
}

TEST(EditorMenus, ElementMenuLeavesOutClearedBits) {
    SCommandScene s;
    wxMenu full;
    s.editor->SetMenuElement(&full);
    EXPECT_EQ((Lines{"Edit", "-", "Clear", "-", "Send to front\tCtrl+F", "Send to back\tCtrl+B", "-",
                     "Rotate Left\tCtrl+L", "Rotate Right\tCtrl+R", "Flip vertical\tCtrl+P", "Flip horizontal\tCtrl+W",
                     "-", "&Load Background", "&Clear Background"}),
              Describe(&full));
    s.editor->RemoveCaps(CAP_EDIT);
    wxMenu noEdit;
    s.editor->SetMenuElement(&noEdit);
    // The two lines after this read the first and the second entry, which must not happen with an
    // empty list.
    ASSERT_FALSE(noEdit.GetMenuItems().empty());
    // The separator belongs to the group after it and not to Edit, so the menu begins with a line
    // once Edit is gone.
    EXPECT_EQ("-", Describe(&noEdit).front());
    EXPECT_EQ("Clear", Describe(&noEdit)[1]);
    // Neither bit has an entry in this menu. Its groups then bring no separators either, so the
    // menu is empty and not a row of lines.
    s.editor->SetCaps(CAP_INSERT | CAP_CUT);
    wxMenu none;
    s.editor->SetMenuElement(&none);
    EXPECT_EQ(0u, none.GetMenuItemCount());
    s.editor->SetCaps(CAP_MIRROR_Y | CAP_TO_BACK);
    wxMenu two;
    s.editor->SetMenuElement(&two);
    // Send to back, 5216, and Flip horizontal, 5223, are each the only one left in their group.
    // Each group puts its own separator in front, which gives 0, 5216, 0, 5223.
    EXPECT_EQ((std::vector<int>{0, 5216, 0, 5223}), Ids(&two));
}

// Stands for an owner that adds its own entry to the Insert menu. The shared log tells whether and
// how often it was asked.
class CInsertListener : public CLogListener {
public:
    using CLogListener::CLogListener;
    void OnPopulateInsertMenu(wxMenu* menu) override {
        log->push_back("insert hook");
        menu->Append(9001, "Owner's entry");
    }
};

TEST(EditorMenus, InsertMenuWithProviderListenerAndCapabilities) {
    SCommandScene s;
    std::vector<std::string> log;
    {
        wxMenu menu;
        s.editor->SetMenuInsert(&menu);
        // No provider: no separator at the end.
        EXPECT_EQ((Lines{"Text\tCtrl+T", "Circular Text", "Image", "Shape", "Table"}), Describe(&menu));
    }
    zuvo::P<CStubProvider> provider = zuvo::newObj<CStubProvider>();
    // The provider counts as installed while this object lives. The menu filled before it
    // therefore had no Automatic Text, and later tests do not find this provider.
    CScopedProvider installed(provider);
    s.editor->SetEditorListener(zuvo::newObj<CInsertListener>(&log));
    s.editor->RemoveCaps(CAP_INSERT_SHAPE);
    wxMenu menu;
    s.editor->SetMenuInsert(&menu);
    // The owner's entry comes after the editor's insertions but before the separator and the
    // provider's submenu. Shape is missing because its own bit was cleared, and leaves no gap.
    EXPECT_EQ((Lines{"Text\tCtrl+T", "Circular Text", "Image", "Table", "Owner's entry", "-", "Automatic Text >"}),
              Describe(&menu));
    EXPECT_EQ((std::vector<int>{5217, 5218, 5227, 5220, 9001, 0, wxID_ANY}), Ids(&menu));
    wxMenu* fields = SubMenu(&menu, "Automatic Text");
    ASSERT_NE(nullptr, fields);
    // The fields are numbered upwards from 5233 in the provider's order, so the third id,
    // "$subtitle", has 5235. The command finds its content id again from this distance to the
    // first.
    EXPECT_EQ((std::vector<int>{5233, 5234, 5235, 5236, 5237}), Ids(fields));
    EXPECT_EQ("name of $subtitle", Describe(fields)[2]);
    EXPECT_EQ(Lines{"insert hook"}, log);

    // Without the insert bit nothing at all, the owner not asked.
    s.editor->RemoveCaps(CAP_INSERT);
    wxMenu empty;
    s.editor->SetMenuInsert(&empty);
    // The provider is still installed, so the insert bit also governs the Automatic Text submenu.
    // The unchanged log below shows that the hook was not called a second time.
    EXPECT_EQ(0u, empty.GetMenuItemCount());
    EXPECT_EQ(Lines{"insert hook"}, log);
    // The listener writes to the log, which is declared after the scene and is destroyed before
    // it. Detaching it here keeps the editor from holding a listener whose log is gone.
    s.editor->SetEditorListener(nullptr);
}

TEST(EditorMenus, AutomaticTextOffersAtMostTheRange) {
    SCommandScene s;
    // The 150 ids are more than the command range can hold. It runs from 5233 to 5333 with both
    // ends included, so 5333 - 5233 + 1 = 101 entries fit and the other 49 are left out.
    zuvo::P<CStubProvider> provider = zuvo::newObj<CStubProvider>(150);
    CScopedProvider installed(provider);
    wxMenu menu;
    s.editor->SetMenuInsert(&menu);
    wxMenu* fields = SubMenu(&menu, "Automatic Text");
    ASSERT_NE(nullptr, fields);
    std::vector<int> ids = Ids(fields);
    ASSERT_EQ(101u, ids.size());
    EXPECT_EQ(ID_EDITOR_TEXT_FIELD_FIRST, ids.front());
    EXPECT_EQ(ID_EDITOR_TEXT_FIELD_LAST, ids.back());
    // A provider without ids still gets its (empty) submenu.
    provider->count = 0;
    // The provider is asked anew each time a menu is filled, so the changed count takes effect
    // without installing it again.
    wxMenu none;
    s.editor->SetMenuInsert(&none);
    ASSERT_NE(nullptr, SubMenu(&none, "Automatic Text"));
    EXPECT_EQ(0u, SubMenu(&none, "Automatic Text")->GetMenuItemCount());
}

TEST(EditorMenus, ViewMenuEndsWithZoomSelection) {
    SCommandScene s;
    wxMenu menu;
    s.editor->SetMenuView(&menu);
    EXPECT_EQ((Lines{"Zoom all Objects\tF8", "Zoom In\tCtrl+U", "Zoom Out\tCtrl+J", "Zoom selection\tF5"}),
              Describe(&menu));
    // In pixel units the entry Zoom all Objects, 6101, is left out, while zooming in, out and to
    // the selection remain.
    s.editor->SetUnits(GraphicUnitsPixels);
    wxMenu pixels;
    s.editor->SetMenuView(&pixels);
    EXPECT_EQ((std::vector<int>{6099, 6100, 5229}), Ids(&pixels));
}

// ------------------------------------------------------------------ tool bar and keys

TEST(EditorToolBar, TheSameToolsWhateverTheCapabilities) {
    SCommandScene s;
    CSkinFolder skin;
    ASSERT_TRUE(skin.ok());
    // The tools take their pictures from the skin folder, so the bitmaps have to be there before
    // SetToolBar runs.
    AddCommandBitmaps(skin);
    std::vector<int> const expected = {5201, 5202, 0,    5210, 5211, 5212, 5214, 0,    5209, 0,    6101, 6099,
                                       6100, 5229, 0,    5215, 5216, 0,    5221, 5226, 5222, 5223};
    // The default set and no bits at all must give the same bar: unlike the menus, it keeps its
    // tools and leaves it to the update-UI rules to disable them. The cast gives both values the
    // one type that the braces need.
    for (int caps : {static_cast<int>(CAP_EDITOR_DEFAULT), 0}) {
        s.editor->SetCaps(caps);
        wxToolBar* toolBar = s.holder.frame->CreateToolBar();
        s.editor->SetToolBar(s.holder.frame, toolBar);
        toolBar->Realize();
        std::vector<int> tools;
        for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
            wxToolBarToolBase const* tool = toolBar->GetToolByPos(static_cast<int>(i));
            tools.push_back(tool->IsSeparator() ? 0 : tool->GetId());
        }
        EXPECT_EQ(expected, tools) << caps;
        // The short help is the text without an accelerator; the menus show the same command as
        // "Paste\tCtrl+V".
        EXPECT_EQ(wxString("Paste"), toolBar->GetToolShortHelp(ID_EDITOR_PASTE));
        EXPECT_EQ(wxString("Flip horizontal"), toolBar->GetToolShortHelp(ID_EDITOR_MIRROR_Y));
        // A frame takes only one tool bar from CreateToolBar, so the second round needs the first
        // bar out of the way. It is detached before it is deleted, so that the frame is not left
        // pointing at it.
        s.holder.frame->SetToolBar(nullptr);
        delete toolBar;
    }
}

TEST(EditorKeys, TheViewsAcceleratorsThenTheEditorsEighteen) {
    SCommandScene s;
    // With no capability bits set the list is still complete, so a key does not depend on what the
    // menus offer.
    s.editor->SetCaps(0);
    std::vector<wxAcceleratorEntry> entries;
    // The entries are appended to the caller's vector, the view's three first and then the
    // editor's own, which makes 21.
    s.editor->AddToAccelerators(entries);
    struct SKey {
        int flags;
        int key;
        int command;
    };
    std::vector<SKey> const expected = {
        {wxACCEL_NORMAL, WXK_F8, 6101}, {wxACCEL_CTRL, 'U', 6099},       {wxACCEL_CTRL, 'J', 6100},
        {wxACCEL_NORMAL, WXK_F5, 5229}, {wxACCEL_NORMAL, WXK_DELETE, 5209}, {wxACCEL_CTRL, 'Z', 5201},
        {wxACCEL_CTRL, 'Y', 5202},      {wxACCEL_CTRL, 'X', 5210},       {wxACCEL_CTRL, 'C', 5211},
        {wxACCEL_CTRL, 'V', 5212},      {wxACCEL_CTRL, 'D', 5214},       {wxACCEL_CTRL, 'A', 5200},
        {wxACCEL_CTRL, 'E', 5203},      {wxACCEL_CTRL, 'F', 5215},       {wxACCEL_CTRL, 'B', 5216},
        {wxACCEL_CTRL, 'L', 5221},      {wxACCEL_CTRL, 'R', 5226},       {wxACCEL_CTRL, 'P', 5222},
        {wxACCEL_CTRL, 'W', 5223},      {wxACCEL_CTRL, 'T', 5217},       {wxACCEL_CTRL, 'I', 5227}};
    // A shorter list of expected keys would be read past its end in the loop below, so a wrong
    // size stops the test.
    ASSERT_EQ(expected.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(expected[i].flags, entries[i].GetFlags()) << i;
        EXPECT_EQ(expected[i].key, entries[i].GetKeyCode()) << i;
        EXPECT_EQ(expected[i].command, entries[i].GetCommand()) << i;
    }
    EXPECT_EQ(nullptr, entries.back().GetMenuItem());
}

// ------------------------------------------------------------------ each command's own work

namespace {

// Answers every edit itself, accepting it, and notes the kind edited.
class CEditNotes : public CLogListener {
public:
    // The base is built before the members, so it is given the address of a log that does not
    // exist yet. It may keep the address but must not write to it until this constructor has
    // finished.
    CEditNotes() : CLogListener(&log) {}
    zuvo::P<COperation> OnEditElement(CGraphicElement* element, bool& handled) override {
        // Setting handled makes this answer stand in for the editor's own dialog, and returning an
        // operation means that the edit was accepted. For the Edit command that operation becomes
        // the undo step, hence "Undo: edited"; for an insertion the step is named after the
        // insertion, such as "Add Text".
        handled = true;
        edits.push_back(std::string(GraphicTypeToStr(element->GetType()).utf8_str()));
        return zuvo::P<COperation>(zuvo::newObj<COperationStackElement>(nullptr, "edited").get());
    }
    std::vector<std::string> log;
    std::vector<std::string> edits;
};

// Answers every modal dialog with Cancel and notes its title (a file
// dialog's message).
class CDialogTitles : public wxModalDialogHook {
public:
    // The hook works only while it is registered, so the object's lifetime decides which dialogs
    // are caught.
    CDialogTitles() { Register(); }
    ~CDialogTitles() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        wxFileDialogBase* file = dynamic_cast<wxFileDialogBase*>(dialog);
        titles.push_back(std::string((file != nullptr ? file->GetMessage() : dialog->GetTitle()).utf8_str()));
        // An answer other than wxID_NONE keeps the dialog from being shown and becomes the result
        // of ShowModal. No test thus waits for a click, and each command takes its cancelled path.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> titles;
};

// A page of 300 x 200 mm with a background picture, two rectangles and a
// picture, in this order; one page area tagged "front".
struct SWorkScene : SCommandScene {
    SWorkScene() {
        wxImage picture(40, 10);
        picture.SetRGB(wxRect(0, 0, 40, 10), 200, 30, 30);
        background = zuvo::newObj<CGraphicImage>();
        // Centred at (150, 100) with 300 x 200, the background covers the page exactly, so the
        // content box stays at the page's size whatever the smaller elements do.
        background->SetSize(SSize(300, 200));
        background->SetCenter(SPoint(150, 100));
        background->SetBitmap(wxBitmap(picture));
        background->SetTag(sTag_Background);
        // The rectangle runs from 10 to 30 in both directions, so its centre is (20, 20). The
        // paste, duplicate and move cases are measured from that point.
        a = zuvo::newObj<CGraphicRectangle>(SRect(10, 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH);
        b = zuvo::newObj<CGraphicRectangle>(SRect(50, 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH);
        image = zuvo::newObj<CGraphicImage>();
        image->SetSize(SSize(60, 60));
        image->SetCenter(SPoint(160, 110));
        image->SetBitmap(wxBitmap(picture));
        // The order of adding is the z-order, so the background has index 0, a has 1, b has 2 and
        // the picture has 3. The cases below rely on these numbers.
        for (CGraphicElement* element : {static_cast<CGraphicElement*>(background.get()),
                                         static_cast<CGraphicElement*>(a.get()), static_cast<CGraphicElement*>(b.get()),
                                         static_cast<CGraphicElement*>(image.get())})
            page->Add(element);
        areas = zuvo::newObj<CGraphicControls>();
        zuvo::P<CStandInControl> front = zuvo::newObj<CStandInControl>(SRect(200, 0, 100, 200), -1);
        front->SetTag("front");
        areas->Add(front.get());
        editor->SetGraphicAreas(areas);
        // The notes are declared last but exist already, because all members are set up before the
        // body of the constructor runs.
        editor->SetEditorListener(notes.get());
        Show();
    }
    ~SWorkScene() {
        // This body runs before the members are destroyed, while the editor belongs to the base
        // and outlives them. Letting go of the listener and the areas here keeps the editor from
        // using either afterwards.
        editor->SetEditorListener(nullptr);
        editor->SetGraphicAreas(nullptr);
    }
    // The command as a menu, a tool or a button sends it to the editor.
    bool Send(wxEventType type, int id) {
        wxCommandEvent command(type, id);
        command.SetEventObject(editor);
        // Unlike ProcessWindowEventLocally this lets a command that nobody took travel on to the
        // parent windows, as a real menu command would.
        return editor->GetEventHandler()->ProcessEvent(command);
    }
    std::string UndoText() { return AskUpdate(editor, ID_EDITOR_UNDO).text; }
    int IndexOf(CGraphicElement* element) const {
        // Index 0 is the bottom of the page. An element that is no longer on the page gives -1,
        // which the cases use to tell that it was removed or replaced.
        for (int i = 0; i < page->GetItemCount(); ++i)
            if (page->GetItem(i).get() == element) return i;
        return -1;
    }
    // The one selected element, when exactly one is selected.
    CGraphicElement* OnlySelected() const {
        return editor->GetSelectedCount() == 1 ? editor->GetSelected(0).get() : nullptr;
    }
    // The one selected element is new (not one of the four) and of the kind.
    bool SelectedIsNew(GraphicElementType type) const {
        CGraphicElement* one = OnlySelected();
        // Besides being none of the four, the element has to be the last on the page, so an
        // insertion that ends up below the others fails here.
        return one != nullptr && one != a.get() && one != b.get() && one != image.get() &&
               one != background.get() && one->GetType() == type && IndexOf(one) == page->GetItemCount() - 1;
    }

    zuvo::P<CGraphicImage> background, image;
    zuvo::P<CGraphicRectangle> a, b;
    zuvo::P<CGraphicControls> areas;
    zuvo::P<CEditNotes> notes = zuvo::newObj<CEditNotes>();
};

bool CentredAt(SPoint p, double x, double y) {
    return std::abs(p.x - x) < 0.001 && std::abs(p.y - y) < 0.001;
}

} // namespace

// Every command the editor binds, sent as its menu entry (and, for the four
// insertions, its button) sends it, does its own work: an edit is one undo
// step with its name, an insertion asks for the new element's content first,
// the others change the selection, the zoom, the tags or open their dialog.
TEST(EditorCommandRouting, EachCommandDoesItsOwnWork) {
    // One turn covers the whole table, since cut, copy, paste and duplicate cases follow one
    // another and must not meet another test's content.
    CClipboardLock turn;
    struct SCase {
        char const* name;
        std::vector<wxEventType> types;
        int id;
        std::function<void(SWorkScene&)> before;
        std::string undo;                        // the Undo entry afterwards; empty: unchanged
        std::vector<std::string> edits;          // the kinds the listener was asked to edit
        std::vector<std::string> dialogs;        // the modal dialogs opened
        std::function<bool(SWorkScene&)> after;  // what else holds afterwards
    };
    auto selectA = [](SWorkScene& s) { s.Select({s.a}); };
    auto selectImage = [](SWorkScene& s) { s.Select({s.image}); };
    // Fills the clipboard through the editor itself, so the paste cases find its own document
    // format and not just text.
    auto copyA = [](SWorkScene& s) {
        s.Select({s.a});
        s.editor->CopySelectionToClipboard();
    };
    // Leaves one undo step behind, which is what the undo, redo and ungroup cases start from.
    auto group = [](SWorkScene& s) {
        s.Select({s.a, s.b});
        s.editor->GroupSelection();
    };
    wxEventType const menu = wxEVT_MENU;
    wxEventType const button = wxEVT_BUTTON;
    // Each row is a case of its own and could stand anywhere in the list. The redo row captures
    // group by reference, which holds because the rows do not outlive this function. Select all
    // expects 4, so the background counts as well.
    std::vector<SCase> const cases = {
        {"select all", {menu}, ID_EDITOR_SELECT_ALL, nullptr, "", {}, {},
         [](SWorkScene& s) { return s.editor->GetSelectedCount() == 4; }},
        {"undo", {menu}, ID_EDITOR_UNDO, group, "Undo\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.a->GetGroups().empty(); }},
        {"redo", {menu}, ID_EDITOR_REDO, [&](SWorkScene& s) { group(s); s.editor->Undo(); },
         "Undo: Group Elements\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return !s.a->GetGroups().empty() && s.a->GetGroups() == s.b->GetGroups(); }},
        {"edit", {menu}, ID_EDITOR_EDIT, selectImage, "Undo: edited\tCtrl+Z", {"Image"}, {}, nullptr},
        {"clear", {menu}, ID_EDITOR_CLEAR, selectImage, "Undo: Clear\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.image->IsEmpty() && s.IndexOf(s.image) == 3 && s.OnlySelected() == s.image; }},
        // No area has a name, so the old background stays, one above the new,
        // which covers the areas' box (200, 0, 100, 200).
        {"use as background", {menu}, ID_EDITOR_USE_AS_BACKGROUND, selectImage, "Undo: Change Background\tCtrl+Z", {},
         {}, [](SWorkScene& s) {
             // The expected centre is that of the box: 200 + 100 / 2 = 250 and 0 + 200 / 2 = 100.
             // The index below 0 shows that the picture gave way to a new element instead of just
             // moving to the bottom.
             CGraphicElement* made = s.OnlySelected();
             return made != nullptr && s.IndexOf(s.image) < 0 && s.IndexOf(made) == 0 &&
                    made->HasTag(sTag_Background) && s.IndexOf(s.background) == 1 &&
                    CentredAt(made->GetCenter(), 250, 100);
         }},
        {"load background", {menu}, ID_EDITOR_EDIT_BACKGROUND, nullptr, "", {}, {"Open Background Image"},
         [](SWorkScene& s) { return s.page->GetItemCount() == 4; }},
        {"clear background", {menu}, ID_EDITOR_CLEAR_BACKGROUND, selectA, "Undo: Clear Background\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.IndexOf(s.background) < 0 && s.editor->GetSelectedCount() == 0; }},
        {"delete", {menu}, ID_EDITOR_DELETE, selectA, "Undo: Delete Element\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.IndexOf(s.a) < 0 && s.editor->GetSelectedCount() == 0; }},
        {"cut", {menu}, ID_EDITOR_CUT, selectA, "Undo: Cut Element\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // The clipboard is emptied after every case, so a document found here was put there
             // by this command. Removing the element is one undo step; the clipboard has no part
             // in it.
             return s.IndexOf(s.a) < 0 && s.editor->GetSelectedCount() == 0 &&
                    CClipboard::Get()->GraphicDocumentDataAvailable();
         }},
        {"copy", {menu}, ID_EDITOR_COPY, [](SWorkScene& s) { EmptyClipboard(); s.Select({s.a}); }, "", {}, {},
         [](SWorkScene& s) {
             // The preparation empties the clipboard, so the data can only come from the copy. The
             // page keeps its four elements, the selection stays and no undo step is added.
             return s.page->GetItemCount() == 4 && s.OnlySelected() == s.a &&
                    CClipboard::Get()->GraphicDocumentDataAvailable();
         }},
        // The copy lies over the original, on top of the page.
        {"paste", {menu}, ID_EDITOR_PASTE, copyA, "Undo: Paste from clipboard\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // The pasted element has the same centre as a, so only SelectedIsNew tells it from
             // the original.
             return s.page->GetItemCount() == 5 && s.SelectedIsNew(GraphicTypeRectangle) &&
                    CentredAt(s.OnlySelected()->GetCenter(), 20, 20);
         }},
        // Fitted onto the content box.
        {"paste and resize", {menu}, ID_EDITOR_PASTE_AND_RESIZE, copyA,
         "Undo: Paste from clipboard and resize\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // The 20 x 20 original becomes 300 wide, 15 times its size. Had it kept its
             // proportions inside the 300 x 200 box, it would be only 200 wide, so the width shows
             // that the box is filled across.
             return s.page->GetItemCount() == 5 && s.SelectedIsNew(GraphicTypeRectangle) &&
                    CentredAt(s.OnlySelected()->GetCenter(), 150, 100) &&
                    std::abs(s.OnlySelected()->GetBoundingRect().width - 300) < 0.001;
         }},
        {"duplicate", {menu}, ID_EDITOR_DUPLICATE, selectA, "Undo: Duplicate\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // The duplicate is shifted by 10 in both directions, from (20, 20) to (30, 30), and
             // so does not hide the original as a pasted copy does.
             return s.page->GetItemCount() == 5 && s.SelectedIsNew(GraphicTypeRectangle) &&
                    CentredAt(s.OnlySelected()->GetCenter(), 30, 30);
         }},
        {"to front", {menu}, ID_EDITOR_TO_FRONT, selectA, "Undo: Selection to front\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.IndexOf(s.a) == 3; }},
        {"to back", {menu}, ID_EDITOR_TO_BACK, selectA, "Undo: Selection to back\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.IndexOf(s.a) == 0; }},
        {"add text", {menu, button}, ID_EDITOR_ADD_TEXT, nullptr, "Undo: Add Text\tCtrl+Z", {"Text"}, {},
         [](SWorkScene& s) { return s.SelectedIsNew(GraphicTypeText); }},
        {"add circular text", {menu}, ID_EDITOR_ADD_TEXT_CIRCLE, nullptr, "Undo: Add Circular Text\tCtrl+Z",
         {"Circular Text"}, {}, [](SWorkScene& s) { return s.SelectedIsNew(GraphicTypeTextCircle); }},
        {"transparent hit", {menu}, ID_EDITOR_TRANSPARENT_HIT, [](SWorkScene& s) { s.Select({s.a, s.b}); }, "", {},
         {}, [](SWorkScene& s) { return s.a->HasTag(sTag_Transparent_Hit) && s.b->HasTag(sTag_Transparent_Hit); }},
        // Never asks: a default table goes in as it is.
        {"add table", {menu, button}, ID_EDITOR_ADD_TABLE, nullptr, "Undo: Add Table\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.SelectedIsNew(GraphicTypeTable); }},
        {"rotate left", {menu}, ID_EDITOR_ROTATE_LEFT, selectA, "Undo: Rotate\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.a->GetRotation() == 270; }},
        {"flip vertical", {menu}, ID_EDITOR_MIRROR_X, selectA, "Undo: Flip vertical\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.a->GetMirror(AxisTypeX) && !s.a->GetMirror(AxisTypeY); }},
        {"flip horizontal", {menu}, ID_EDITOR_MIRROR_Y, selectA, "Undo: Flip horizontal\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return !s.a->GetMirror(AxisTypeX) && s.a->GetMirror(AxisTypeY); }},
        // A 40 x 10 picture in a 60 x 60 frame.
        {"fit to the picture", {menu}, ID_EDITOR_IMAGE_FIT_TO_BITMAP, selectImage,
         "Undo: Fit placeholder to image\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // The width of the frame stays and the height follows the picture: 60 * 10 / 40 = 15.
             return std::abs(s.image->GetSize().width - 60) < 0.001 && std::abs(s.image->GetSize().height - 15) < 0.001;
         }},
        // Cancelling the box keeps the id (an empty answer would lose it).
        {"content id", {menu}, ID_EDITOR_EDIT_CONTENT_ID, [](SWorkScene& s) { s.a->SetContentId("$title"); s.Select({s.a}); },
         "", {}, {"Insert Content Id"}, [](SWorkScene& s) { return s.a->GetContentId() == "$title"; }},
        {"rotate right", {menu}, ID_EDITOR_ROTATE_RIGHT, selectA, "Undo: Rotate\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.a->GetRotation() == 90; }},
        {"add image", {menu, button}, ID_EDITOR_ADD_IMAGE, nullptr, "Undo: Add Image\tCtrl+Z", {"Image"}, {},
         [](SWorkScene& s) { return s.SelectedIsNew(GraphicTypeImage); }},
        {"add shape", {menu, button}, ID_EDITOR_ADD_SHAPE, nullptr, "Undo: Add shape\tCtrl+Z", {"Shape"}, {},
         [](SWorkScene& s) { return s.SelectedIsNew(GraphicTypeShape); }},
        {"zoom selection", {menu}, ID_EDITOR_ZOOM_SELECTION, [](SWorkScene& s) { s.Select({s.a}); s.editor->SetZoom(0.5); },
         "", {}, {}, [](SWorkScene& s) { return s.editor->GetZoom() == 1.0; }},
        {"group", {menu}, ID_EDITOR_GROUP, [](SWorkScene& s) { s.Select({s.a, s.b}); }, "Undo: Group Elements\tCtrl+Z",
         {}, {}, [](SWorkScene& s) { return !s.a->GetGroups().empty() && s.a->GetGroups() == s.b->GetGroups(); }},
        {"ungroup", {menu}, ID_EDITOR_UNGROUP, group, "Undo: Ungroup Elements\tCtrl+Z", {}, {},
         [](SWorkScene& s) { return s.a->GetGroups().empty() && s.b->GetGroups().empty(); }},
        {"move or resize", {menu}, ID_EDITOR_MOVE_RESIZE, selectA, "", {}, {"Move or Resize"},
         [](SWorkScene& s) { return CentredAt(s.a->GetCenter(), 20, 20); }},
        // The provider's third content id, placed at the last context-menu point.
        {"automatic text", {menu}, ID_EDITOR_TEXT_FIELD_FIRST + 2, nullptr, "Undo: Add Text\tCtrl+Z", {}, {},
         [](SWorkScene& s) {
             // Counted from 0, the distance of 2 names the third id. The row expects no edits,
             // because the text is already bound to its content and the listener is not asked,
             // unlike with Add Text.
             return s.SelectedIsNew(GraphicTypeText) && s.OnlySelected()->GetContentId() == "$subtitle";
         }},
        {"assign to an area", {menu}, ID_EDITOR_ASSIGN_TO_FIRST, [](SWorkScene& s) { s.Select({s.a, s.b}); }, "", {},
         {}, [](SWorkScene& s) { return s.a->HasTag("front") && s.b->HasTag("front"); }},
    };
    zuvo::P<CStubProvider> provider = zuvo::newObj<CStubProvider>();
    CScopedProvider installed(provider);
    for (SCase const& c : cases) {
        for (wxEventType type : c.types) {
            SCOPED_TRACE(std::string(c.name) + (type == button ? " (button)" : ""));
            // A new scene for each event type keeps the page, the undo stack and the notes of one
            // run out of the next.
            SWorkScene s;
            if (c.before) c.before(s);
            // Read after the preparation, which may itself have added a step. A case without an
            // expected name then shows that the command added none of its own.
            std::string const undoBefore = s.UndoText();
            // Created after the preparation, so only dialogs opened by the command are noted. One
            // that a case does not expect is cancelled as well and shows up as an extra title
            // instead of blocking the run.
            CDialogTitles dialogs;
            EXPECT_TRUE(s.Send(type, c.id));
            EXPECT_EQ(c.undo.empty() ? undoBefore : c.undo, s.UndoText());
            EXPECT_EQ(c.edits, s.notes->edits);
            EXPECT_EQ(c.dialogs, dialogs.titles);
            // The edit row has nothing further to check, and calling an empty function object
            // would throw.
            if (c.after) {
                EXPECT_TRUE(c.after(s));
            }
            EmptyClipboard();
        }
    }
}

// Ids between and past the bound ones reach no handler of the editor; the
// arrange choices are bound by each editor when it is made.
TEST(EditorCommandRouting, UnboundIdsReachNothing) {
    SCommandScene s;
    s.Add(SRect(10, 10, 20, 20));
    s.Show();
    for (int id : {5198, ID_EDITOR_POPUP_INFO_LAST + 1, 6200}) {
        wxCommandEvent command(wxEVT_MENU, id);
        // Since ProcessEvent also tries the parents, false means that neither the editor nor a
        // window around it took the id.
        EXPECT_FALSE(s.editor->GetEventHandler()->ProcessEvent(command)) << id;
    }
    // A button click of a command that only menus send.
    wxCommandEvent click(wxEVT_BUTTON, ID_EDITOR_SELECT_ALL);
    EXPECT_FALSE(s.editor->GetEventHandler()->ProcessEvent(click));
    EXPECT_EQ(0, s.editor->GetSelectedCount());
    wxCommandEvent arrange(wxEVT_MENU, ID_EDITOR_POPUP_INFO_FIRST);
    EXPECT_TRUE(s.editor->GetEventHandler()->ProcessEvent(arrange));
}

TEST(EditorCommandRouting, MenuCommandsRunTheirEditsAsOneUndoStep) {
    SCommandScene s;
    // Kinds that the clipboard format carries, for Duplicate.
    zuvo::P<CGraphicRectangle> a =
        zuvo::newObj<CGraphicRectangle>(SRect(10, 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH);
    s.page->Add(a);
    s.page->Add(zuvo::newObj<CGraphicRectangle>(SRect(50, 10, 20, 20), *wxBLACK_PEN, *wxWHITE_BRUSH));
    s.Show();
    auto send = [&](int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        return s.editor->ProcessWindowEventLocally(command);
    };
    for (int id : {ID_EDITOR_TO_FRONT, ID_EDITOR_TO_BACK, ID_EDITOR_ROTATE_LEFT, ID_EDITOR_ROTATE_RIGHT,
                   ID_EDITOR_MIRROR_X, ID_EDITOR_MIRROR_Y, ID_EDITOR_DUPLICATE, ID_EDITOR_CLEAR, ID_EDITOR_DELETE}) {
        // Selected afresh each time, because an Undo need not bring the selection back, and after
        // Delete there is none that the next command could work on.
        s.Select({a});
        // In the first round nothing has been done yet, so there may be no operation here. After
        // the command there has to be one, and a different one.
        zuvo::P<COperation> before = s.editor->GetUndoOperation();
        EXPECT_TRUE(send(id)) << id;
        zuvo::P<COperation> after = s.editor->GetUndoOperation();
        ASSERT_NE(nullptr, after) << id;
        EXPECT_NE(before.get(), after.get()) << id;
        s.editor->Undo();
        // A single Undo must bring back the operation that was on top before. A command that had
        // pushed two steps would leave its own first one here.
        EXPECT_EQ(before.get(), s.editor->GetUndoOperation().get()) << id;
    }
    // Duplicate added an element and Delete removed one; two on the page show that both were
    // undone in full.
    EXPECT_EQ(2, s.page->GetItemCount());
    // An automatic text field from its range: bound to the provider's third id.
    zuvo::P<CStubProvider> provider = zuvo::newObj<CStubProvider>();
    CScopedProvider installed(provider);
    EXPECT_TRUE(send(ID_EDITOR_TEXT_FIELD_FIRST + 2));
    // The next line reads the element at index 2, so the test stops here if the field was not
    // added.
    ASSERT_EQ(3, s.page->GetItemCount());
    EXPECT_EQ(wxString("$subtitle"), s.page->GetItem(2)->GetContentId());
    // Ids past the ranges reach nothing.
    EXPECT_FALSE(send(ID_EDITOR_POPUP_INFO_LAST + 1));
}
