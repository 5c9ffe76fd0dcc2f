// The page editor's state, XRC creation, operations and notifications,
// selection, groups and handles.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/file.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/xrc/xh_frame.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "graphics/editor/EditorFakes.h"
#include "graphics/undo/ElementOperations.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/DragInfos.h"
#include "support/temp_folder.h"

using namespace graphics;
using namespace graphics::components;
using namespace graphicstest;

namespace {

// The frame creates its view itself and exposes it as holder.view, so the tests below work on a
// raw editor pointer that is valid while the holder is in scope.
typedef CViewFrame<CEditor> CEditorFrame;

// Gives a page without elements whose content box is 200 by 100. Callers that go on to compare or
// change the page keep the returned reference; others pass the result straight on.
zuvo::P<CGraphicDocument> Page() {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->SetContentBox(SRect(0, 0, 200, 100));
    return document;
}

// Here rect is given by its top-left corner, so SRect(10, 10, 20, 10) has its centre at (20, 15).
// The groups are set before the element joins the page, and the returned reference lets a test
// inspect the element after the editor has changed it.
zuvo::P<CStandIn> Box(CGraphicDocument* document, SRect const& rect, std::vector<int> groups = {}) {
    zuvo::P<CStandIn> element = zuvo::newObj<CStandIn>(rect, *wxRED);
    element->SetGroups(groups);
    document->Add(element);
    return element;
}

// Counts repaints.
class CCountingEditor : public CEditor {
public:
    CCountingEditor(wxWindow* parent, int id, wxPoint const& pos, wxSize const& size, long style)
        : CEditor(parent, id, pos, size, style) {}
    // Counts the call before passing it on. wxWidgets may merge several invalidations into one
    // paint event, so counting requests gives exact numbers where counting paints would not.
    void Refresh(bool erase = true, wxRect const* rect = nullptr) override {
        ++refreshes;
        CEditor::Refresh(erase, rect);
    }
    // Setting up the window and its page can raise this too, so tests take a baseline first and
    // compare against that instead of zero.
    int refreshes = 0;
};

} // namespace

// ------------------------------------------------------------------ state

TEST(EditorState, AFreshEditor) {
    // Pins the defaults that the other tests start from, with no document, listener or areas set
    // yet.
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    EXPECT_FALSE(editor->GetReadOnly());
    EXPECT_FALSE(editor->GetModified());
    EXPECT_FALSE(editor->GetShowEditorInfos());
    EXPECT_EQ(ViewTargetEditor, editor->GetViewTarget());
    // Checks the number as well as the name, so renumbering the enum fails here even though the
    // line above would still pass.
    EXPECT_EQ(1, editor->GetViewTarget());
    EXPECT_EQ(0, editor->GetEditorMode());
    EXPECT_FALSE(editor->IsThemeEditor());
    EXPECT_TRUE(editor->GetEditorListener().isNull());
    EXPECT_TRUE(editor->GetGraphicAreas().isNull());
    EXPECT_EQ(0, editor->GetSelectedCount());
    EXPECT_EQ(wxString(), editor->GetDefaultPath(PathTypeLoadImages).GetFullPath());
    EXPECT_EQ(wxString(), editor->GetDefaultPath(PathTypeLoadBackground).GetFullPath());
    EXPECT_FALSE(editor->UndoAvailable());
    EXPECT_FALSE(editor->RedoAvailable());
    // The default mask has the 25 lowest bits set, bits 0 to 24. Both other ways of making an
    // editor, Create and XRC, are held to the same value further down.
    EXPECT_EQ(0x1ffffff, editor->GetCaps());
    // The wide default mask still does not grant this capability, so code that relies on it cannot
    // assume it from a fresh editor.
    EXPECT_FALSE(editor->hasCaps(CAP_MOVE_RESIZE));
    // An ASSERT, because the lines below dereference the timer and a null pointer would crash the
    // run instead of failing one test.
    ASSERT_NE(nullptr, editor->GetDragTimer());
    EXPECT_EQ(ID_EDITOR_DRAG_TIMER, editor->GetDragTimer()->GetId());
    // The literal is checked beside the constant so that a changed id is noticed.
    EXPECT_EQ(5205, editor->GetDragTimer()->GetId());
    EXPECT_FALSE(editor->GetDragTimer()->IsRunning());
    EXPECT_FALSE(editor->IsDragging());
    EXPECT_TRUE(editor->GetShowHint());
    SGradient gradient = editor->GetBackgroundGradient();
    EXPECT_EQ(1, gradient.type);
    EXPECT_EQ(wxColour(218, 235, 253), gradient.start);
    EXPECT_EQ(wxColour(173, 206, 237), gradient.end);
    ASSERT_NE(nullptr, editor->GetToolTip());
    EXPECT_EQ(wxString(), editor->GetToolTip()->GetTip());
    // Each hub has to exist from the start, because an observer may subscribe before a document or
    // a listener is set.
    for (auto hub : {editor->GetElementsEditedHub(), editor->GetHistoryChangedHub(),
                     editor->GetSelectionChangedHub(), editor->GetDocumentChangedHub(), editor->GetModifiedHub(),
                     editor->GetNewElementAddedHub(), editor->GetControlClickedHub()})
        EXPECT_FALSE(hub.isNull());
    EXPECT_EQ(SRect(0, 0, 0, 0).width, editor->GetDragRange().width);
}

// Compares exact repaint counts, so both a missing repaint and an additional one fail.
TEST(EditorState, SettersRepaintAsTold) {
    CViewFrame<CCountingEditor> holder(wxSize(200, 150));
    CCountingEditor* editor = holder.view;
    int before = editor->refreshes;
    // A fresh editor already has this target. The count still goes up by one, so the setter does
    // not compare old and new values first.
    editor->SetViewTarget(ViewTargetEditor);
    EXPECT_EQ(before + 1, editor->refreshes) << "the same target still repaints";
    // False is the default here as well, and again the call costs one repaint although nothing
    // changes.
    editor->SetShowEditorInfos(false);
    EXPECT_EQ(before + 2, editor->refreshes);
    editor->SetReadOnly(true);
    EXPECT_TRUE(editor->GetReadOnly());
    EXPECT_EQ(before + 2, editor->refreshes) << "read-only never repaints";
    // Paths are kept per path type: setting the one for backgrounds must leave the one for images
    // as it was, which the second check below confirms.
    editor->SetDefaultPath(PathTypeLoadBackground, wxFileName::DirName("/tmp/backgrounds"));
    EXPECT_EQ(wxFileName::DirName("/tmp/backgrounds").GetFullPath(),
              editor->GetDefaultPath(PathTypeLoadBackground).GetFullPath());
    EXPECT_EQ(wxString(), editor->GetDefaultPath(PathTypeLoadImages).GetFullPath());
    // The paint context carries the target.
    editor->SetViewTarget(ViewTargetEditorDesign);
    // The context is made without a device context, which is enough here because nothing is drawn
    // and just the copied target is read back.
    SViewContext context(nullptr, editor);
    editor->UpdateViewContext(&context);
    EXPECT_EQ(ViewTargetEditorDesign, context.viewTarget);
}

// Guards the order of reference counting in the setter. If the old listener were released before
// the new one is held, passing the same object could destroy it halfway through the call.
TEST(EditorState, SettingTheSameListenerKeepsItAlive) {
    CEditorFrame holder(wxSize(100, 100));
    std::vector<std::string> log;
    // Created as a raw pointer so that the test owns one reference itself and can give it up
    // explicitly, leaving the editor's reference as the one that matters.
    CLogListener* raw = new CLogListener(&log);
    holder.view->SetEditorListener(raw);
    // The editor holds the only reference now.
    raw->release();
    holder.view->SetEditorListener(holder.view->GetEditorListener().get());
    EXPECT_EQ(raw, holder.view->GetEditorListener().get());
    // Equal pointers alone prove little, since a dangling pointer would compare equal too. Sending
    // a notification through the listener shows that the object still works.
    holder.view->SelectionChanged();
    EXPECT_EQ(std::vector<std::string>{"L:selection"}, log);
}

// Covers the wxWidgets pattern of a default constructor followed by Create. The editor's own
// set-up has to happen on this path as well, so the caps and the empty history are checked again.
TEST(EditorState, TwoStepCreation) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "two-step");
    CEditor* editor = new CEditor();
    // Between the two steps the C++ object exists but the window does not, and IsConstructed tells
    // the two states apart.
    EXPECT_FALSE(editor->IsConstructed());
    ASSERT_TRUE(editor->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(80, 60)));
    EXPECT_TRUE(editor->IsConstructed());
    EXPECT_EQ(0x1ffffff, editor->GetCaps());
    EXPECT_FALSE(editor->UndoAvailable());
    // Deleting the frame also deletes its child windows, so the editor must not be deleted
    // separately.
    delete frame;
}

TEST(EditorState, XrcMakesAnEditorIgnoringItsStyle) {
    // A local resource object keeps the handlers registered here out of the global one. It takes
    // ownership of them, hence the plain new in the calls below.
    wxXmlResource resource(wxXRC_NO_SUBCLASSING);
    resource.AddHandler(new wxFrameXmlHandler());
    resource.AddHandler(new wxPanelXmlHandler());
    resource.AddHandler(new CEditorXmlHandler());
    // Asks for a scrolling style that the handler is expected to ignore, and adds an object of a
    // class that none of the registered handlers knows.
    char const* xrc = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="page">
    <object class="CEditor" name="editor">
      <style>wxBORDER_NONE|wxVSCROLL</style>
      <size>120,90</size>
    </object>
    <object class="CEditorUnknown" name="other"/>
  </object>
</resource>)";
    // Load reads from a file, so the text goes to disk first. The folder object has to stay in
    // scope until loading is done.
    testsupport::CTempFolder const scratch("editor-xrc");
    wxString const path = wxString::FromUTF8(scratch.path() + "/resource.xrc");
    {
        // The inner block closes the file before Load opens it, so the whole text is on disk by
        // then.
        wxFile file(path, wxFile::write);
        file.Write(xrc);
    }
    ASSERT_TRUE(resource.Load(path));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "xrc");
    // wxWidgets logs an error for the unknown class. This silences it until the end of the test,
    // and it comes after Load so that a failure to read the file is still reported.
    wxLogNull quiet;
    wxPanel* panel = resource.LoadPanel(frame, "page");
    ASSERT_NE(nullptr, panel);
    // XRCID turns the name from the resource into the window id it was given. The cast then checks
    // that a real CEditor was made and not some other window.
    CEditor* editor = dynamic_cast<CEditor*>(panel->FindWindow(XRCID("editor")));
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(editor->IsConstructed());
    EXPECT_EQ(0x1ffffff, editor->GetCaps());
    // The resource asked for wxVSCROLL, so its absence shows that the style element did not reach
    // the window.
    EXPECT_FALSE(editor->HasFlag(wxVSCROLL));
    EXPECT_EQ(1u, panel->GetChildren().GetCount()) << "an unknown class makes nothing";
    delete frame;
}

// ------------------------------------------------------------------ documents

TEST(EditorDocument, SetGraphicDocumentResetsAndAnnounces) {
    // Setting a document, even the current one, starts a new editing session: undo history and
    // selection are both dropped and announced.
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10));
    zuvo::P<CStandIn> b = Box(page, SRect(50, 10, 20, 10));
    // Sets the flag on the element directly, behind the editor's back, so the editor's own
    // selection list does not contain b. Loading the page must still clear it.
    b->SetSelected(true);  // as stored in a pasted page
    editor->SetGraphicDocument(page);
    EXPECT_FALSE(b->GetSelected());
    editor->AddSelection(a, true);
    // Puts one step into the history and one element into the selection, so that the reset below
    // has something to remove.
    zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(page.get(), "move");
    move->AddElement(a);
    move->SetDelta(SSize(1, 1));
    ASSERT_TRUE(editor->PerformOperation(move));
    ASSERT_TRUE(editor->UndoAvailable());

    std::vector<std::string> log;
    // Subscribed after the set-up, so the log holds just what the next call sends.
    CHubLog hubs(editor, &log);
    // There is no shortcut for an unchanged page. Both announcements go out, history before
    // selection, and a loses its selected flag although it stays on the page.
    editor->SetGraphicDocument(page);  // the same page again
    EXPECT_EQ((std::vector<std::string>{"history", "selection"}), log);
    EXPECT_FALSE(editor->UndoAvailable());
    EXPECT_EQ(0, editor->GetSelectedCount());
    EXPECT_FALSE(a->GetSelected());
    EXPECT_EQ(page.get(), editor->GetGraphicDocument().get());

    log.clear();
    // Null is a valid argument that takes the page away. Observers get the same two announcements,
    // so they must cope with an editor that has no document.
    editor->SetGraphicDocument(nullptr);
    EXPECT_EQ((std::vector<std::string>{"history", "selection"}), log);
    EXPECT_TRUE(editor->GetGraphicDocument().isNull());
}

// The handles live in a layer of their own, and clearing has to spare it because the editor goes
// on using the same controls object.
TEST(EditorDocument, ClearLayersAndClearAllKeepTheHandles) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    editor->ClearLayers();
    EXPECT_EQ(0, editor->GetLayerCount()) << "no handles made yet";
    // Setting a page is what creates the handles here; before it, the layer count was zero.
    editor->SetGraphicDocument(Page());
    ASSERT_FALSE(editor->GetHandles().isNull());
    // Adds an ordinary layer at z -1, which ClearLayers has to remove while leaving the handles
    // layer at z 1 in place.
    editor->AddGraphicLayer(-1, Page());
    editor->ClearLayers();
    ASSERT_EQ(1, editor->GetLayerCount());
    EXPECT_EQ(1, editor->GetLayer(0).z);
    // Compares identity: the layer must hold the very object that GetHandles returns, not a new
    // one like it.
    EXPECT_EQ(editor->GetHandles().get(), editor->GetLayer(0).controls.get());

    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10));
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, true);
    zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(page.get(), "move");
    move->AddElement(a);
    move->SetDelta(SSize(1, 0));
    ASSERT_TRUE(editor->PerformOperation(move));
    std::vector<std::string> log;
    CHubLog hubs(editor, &log);
    // Unlike SetGraphicDocument, this drops the history silently. An observer that shows the undo
    // state learns nothing from the hubs, and the selection count stays at 1.
    editor->ClearAll();
    EXPECT_FALSE(editor->UndoAvailable());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(1, editor->GetSelectedCount()) << "the selection is not touched";
    ASSERT_EQ(1, editor->GetLayerCount());
    EXPECT_EQ(editor->GetHandles().get(), editor->GetLayer(0).controls.get());
}

// ------------------------------------------------------------------ operations

TEST(EditorOperations, PerformWithoutListener) {
    // Without a listener there is nobody to ask, and the operation goes ahead as if it had been
    // allowed.
    CViewFrame<CCountingEditor> holder(wxSize(200, 150));
    CCountingEditor* editor = holder.view;
    editor->SetGraphicDocument(Page());
    std::vector<std::string> log;
    CHubLog hubs(editor, &log);
    int before = editor->refreshes;
    // The constructor argument decides whether the operation reports success when it is performed;
    // the failing case further down passes false.
    zuvo::P<CToldOperation> op = zuvo::newObj<CToldOperation>(true);
    EXPECT_TRUE(editor->PerformOperation(op));
    // The order is part of the contract: the modified flag is announced before the history.
    EXPECT_EQ((std::vector<std::string>{"modified", "history"}), log);
    EXPECT_GT(editor->refreshes, before);
    EXPECT_TRUE(editor->GetModified());
    EXPECT_TRUE(editor->UndoAvailable());
    EXPECT_EQ(op.get(), editor->GetUndoOperation().get());
}

// A refusal has to stop the operation before it runs, so no counter, flag, history entry or
// repaint may change.
TEST(EditorOperations, AVetoChangesNothing) {
    CViewFrame<CCountingEditor> holder(wxSize(200, 150));
    CCountingEditor* editor = holder.view;
    std::vector<std::string> log;
    // The listener and the hubs write into the same log, which makes their relative order visible
    // and not just their presence.
    zuvo::P<CLogListener> listener = zuvo::newObj<CLogListener>(&log);
    listener->allow = false;
    editor->SetEditorListener(listener);
    CHubLog hubs(editor, &log);
    int before = editor->refreshes;
    zuvo::P<CToldOperation> op = zuvo::newObj<CToldOperation>(true);
    EXPECT_FALSE(editor->PerformOperation(op));
    // The two characters after the name stand for undo and redo. Both are dashes for a newly
    // performed operation, u- marks an undo and -r a redo.
    EXPECT_EQ(std::vector<std::string>{"L:perform --"}, log);
    EXPECT_EQ(0, op->done);
    EXPECT_EQ(before, editor->refreshes);
    EXPECT_FALSE(editor->UndoAvailable());
    EXPECT_FALSE(editor->GetModified());
}

// The redo steps may be discarded only once the new operation has succeeded; dropping them earlier
// would lose them for nothing.
TEST(EditorOperations, AFailingDoKeepsTheRedoTail) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    std::vector<std::string> log;
    zuvo::P<CLogListener> listener = zuvo::newObj<CLogListener>(&log);
    editor->SetEditorListener(listener);
    ASSERT_TRUE(editor->PerformOperation(zuvo::newObj<CToldOperation>(true)));
    // Moves the step just performed to the redo side, so there is a tail to keep or lose.
    editor->Undo();
    ASSERT_TRUE(editor->RedoAvailable());
    CHubLog hubs(editor, &log);
    log.clear();
    // Called after the log was cleared, so the exact comparison below also shows that resetting
    // the flag announces nothing.
    editor->SetModified(false);
    EXPECT_FALSE(editor->PerformOperation(zuvo::newObj<CToldOperation>(false)));
    // The listener hears the end of a failed operation as well, so being told that it was
    // performed does not mean it succeeded. The hubs stay silent.
    EXPECT_EQ((std::vector<std::string>{"L:perform --", "L:performed --"}), log);
    EXPECT_TRUE(editor->RedoAvailable());
    EXPECT_FALSE(editor->GetModified());
    // A performed one drops the tail.
    EXPECT_TRUE(editor->PerformOperation(zuvo::newObj<CToldOperation>(true)));
    EXPECT_FALSE(editor->RedoAvailable());
}

TEST(EditorOperations, UndoAndRedoAnnounceAndMarkModified) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    // The box runs from x 10 to 30, so its centre is at 20. The move by 5 brings it to 25, and
    // undo and redo switch between these two values.
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10));
    editor->SetGraphicDocument(page);
    std::vector<std::string> log;
    zuvo::P<CLogListener> listener = zuvo::newObj<CLogListener>(&log);
    editor->SetEditorListener(listener);
    CHubLog hubs(editor, &log);
    zuvo::P<COperationMove> move = zuvo::newObj<COperationMove>(page.get(), "move");
    move->AddElement(a);
    move->SetDelta(SSize(5, 0));
    ASSERT_TRUE(editor->PerformOperation(move));
    EXPECT_DOUBLE_EQ(25, a->GetCenter().x);
    // Selected after the move on purpose: undo has to empty a selection made since then, because
    // the elements it names may no longer be on the page.
    editor->AddSelection(a, true);
    editor->SetModified(false);
    log.clear();
    editor->Undo();
    EXPECT_DOUBLE_EQ(20, a->GetCenter().x);
    // The listener is asked first and told second, then the hubs follow. Here modified comes last,
    // whereas performing an operation announces it before the history.
    EXPECT_EQ((std::vector<std::string>{"L:perform u-", "L:performed u-", "history", "document", "selection",
                                        "L:selection", "modified"}),
              log);
    EXPECT_EQ(0, editor->GetSelectedCount());
    EXPECT_FALSE(a->GetSelected());
    EXPECT_TRUE(editor->GetModified());
    log.clear();
    editor->Redo();
    EXPECT_DOUBLE_EQ(25, a->GetCenter().x);
    // The selection was already empty after the undo, yet it is announced again. Observers cannot
    // take the message as proof of a change.
    EXPECT_EQ((std::vector<std::string>{"L:perform -r", "L:performed -r", "history", "document", "selection",
                                        "L:selection", "modified"}),
              log);
    log.clear();
    // With no step left the listener is not even asked, so the log stays empty.
    editor->Redo();  // nothing to redo
    EXPECT_TRUE(log.empty());
    // A vetoed undo does nothing.
    listener->allow = false;
    editor->Undo();
    // The question is logged and nothing follows it. The centre stays at 25, and the step remains
    // available for later.
    EXPECT_EQ(std::vector<std::string>{"L:perform u-"}, log);
    EXPECT_DOUBLE_EQ(25, a->GetCenter().x);
    // DoOperation tells nobody.
    listener->allow = true;
    log.clear();
    zuvo::P<COperationMove> quiet = zuvo::newObj<COperationMove>(page.get(), "quiet");
    quiet->AddElement(a);
    quiet->SetDelta(SSize(1, 0));
    // Runs the operation and records it as an undo step, but asks no listener and calls no hub.
    // The centre goes from 25 to 26.
    EXPECT_TRUE(editor->DoOperation(quiet));
    EXPECT_DOUBLE_EQ(26, a->GetCenter().x);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(quiet.get(), editor->GetUndoOperation().get());
    // The command ids route to undo.
    wxCommandEvent undo(wxEVT_MENU, ID_EDITOR_UNDO);
    // Sends the event through the window's normal event handling instead of calling Undo, which
    // tests the id's binding too. The listener was set to allow again above; otherwise this undo
    // would be refused.
    editor->ProcessWindowEvent(undo);
    EXPECT_DOUBLE_EQ(25, a->GetCenter().x);
}

TEST(EditorOperations, HubIdsFilterControlClicks) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    std::vector<std::string> any;
    std::vector<std::string> zero;
    // An id of -1 subscribes to clicks from every control id, while 0 receives just those sent
    // with id 0.
    CHubLog anyHubs(editor, &any, -1);
    CHubLog zeroHubs(editor, &zero, 0);
    zuvo::P<CStandInControl> control = zuvo::newObj<CStandInControl>(SRect(0, 0, 5, 5), -1);
    editor->ElementsEdited();
    editor->HistoryChanged();
    editor->SelectionChanged();
    editor->DocumentChanged();
    editor->Modified();
    // A null element is accepted, and the announcement still goes out.
    editor->NewElementAdded(nullptr);
    editor->ControlClicked(control, 0);
    editor->ControlClicked(control, 7);
    std::vector<std::string> all{"edited", "history", "selection", "document",
                                 "modified", "new", "clicked 0", "clicked 7"};
    EXPECT_EQ(all, any);
    // The last entry is the click with id 7, the one message that the subscription for id 0 must
    // not receive. The six messages without an id of their own reach both.
    all.pop_back();
    EXPECT_EQ(all, zero);
    EXPECT_EQ(control.get(), anyHubs.subject);
}

// ------------------------------------------------------------------ selection

TEST(EditorSelection, AddingAgainDoesNotRepaint) {
    CViewFrame<CCountingEditor> holder(wxSize(200, 150));
    CCountingEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10));
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, true);
    EXPECT_TRUE(a->GetSelected());
    int before = editor->refreshes;
    // Adding a selected element again is a no-op for either value of the second argument: no
    // repaint, and no duplicate in the count.
    editor->AddSelection(a, true);
    editor->AddSelection(a, false);
    EXPECT_EQ(before, editor->refreshes);
    EXPECT_EQ(1, editor->GetSelectedCount());
}

TEST(EditorSelection, GroupsAndBoundingBox) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    // The groups form a chain: a and b share 2, b and c share 3, and d has none. Nothing links a
    // directly to c.
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10), {1, 2});
    zuvo::P<CStandIn> b = Box(page, SRect(50, 30, 20, 10), {2, 3});
    zuvo::P<CStandIn> c = Box(page, SRect(90, 50, 10, 10), {3});
    zuvo::P<CStandIn> d = Box(page, SRect(0, 0, 5, 5));
    editor->SetGraphicDocument(page);
    EXPECT_TRUE(editor->GetSelectionGroups(false).empty());
    // With nothing selected the box is empty and not an error, so callers can ask without checking
    // the count first.
    EXPECT_EQ(0, editor->GetSelectionBoundingBox().width);
    editor->AddSelection(a, false);
    editor->AddSelection(b, false);
    // True asks for the groups that every selected element shares, here just 2. False gives the
    // groups of all of them together, each listed once.
    EXPECT_EQ(std::vector<int>{2}, editor->GetSelectionGroups(true));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), editor->GetSelectionGroups(false));
    // Joins 10 to 30 and 50 to 70 across, and 10 to 20 and 30 to 40 down. That gives a box at (10,
    // 10) measuring 60 by 30, gaps included.
    SRect box = editor->GetSelectionBoundingBox();
    EXPECT_DOUBLE_EQ(10, box.x);
    EXPECT_DOUBLE_EQ(10, box.y);
    EXPECT_DOUBLE_EQ(60, box.width);
    EXPECT_DOUBLE_EQ(30, box.height);

    // One level deep: a's members are b only (c shares a group with b only).
    editor->ClearSelections(true);
    EXPECT_FALSE(a->GetSelected());
    editor->AddSelectionAndGroup(a, true);
    EXPECT_EQ(2, editor->GetSelectedCount());
    EXPECT_FALSE(c->GetSelected());
    // Again on a selected element: its unselected members join.
    editor->AddSelectionAndGroup(b, true);
    // Group 3 of b now brings in c, while a is already selected and is not counted twice. That
    // makes three, and d stays out because it has no group.
    EXPECT_EQ(3, editor->GetSelectedCount());
    EXPECT_TRUE(c->GetSelected());
    EXPECT_FALSE(d->GetSelected());
}

TEST(EditorSelection, SelectAllTakesEverything) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> hidden = Box(page, SRect(10, 10, 20, 10));
    // Neither a hidden element nor a disabled background is exempt. Both must end up selected, in
    // the order in which they were added to the page.
    hidden->SetVisible(false);
    zuvo::P<CStandIn> background = Box(page, SRect(0, 0, 200, 100));
    background->SetTag("background");
    background->SetEnabled(false);
    editor->SetGraphicDocument(page);
    std::vector<std::string> log;
    CHubLog hubs(editor, &log);
    editor->SelectAll();
    EXPECT_EQ(2, editor->GetSelectedCount());
    EXPECT_EQ(hidden.get(), editor->GetSelected(0).get());
    // One announcement for the whole action and not one for each element.
    EXPECT_EQ(std::vector<std::string>{"selection"}, log);

    editor->SetGraphicDocument(Page());
    log.clear();
    // An empty page still announces the selection once, although there was nothing to select and
    // no handles are made.
    editor->SelectAll();
    EXPECT_EQ(0, editor->GetSelectedCount());
    EXPECT_EQ(std::vector<std::string>{"selection"}, log);
    EXPECT_EQ(0, editor->GetHandles()->GetItemCount());
}

TEST(EditorSelection, GroupAndUngroupAreUndoSteps) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(10, 10, 20, 10), {5});
    zuvo::P<CStandIn> b = Box(page, SRect(50, 30, 20, 10));
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, false);
    editor->AddSelection(b, true);
    std::vector<std::string> log;
    CHubLog hubs(editor, &log);
    // Grouping gives both elements one new common id. It runs as an undoable operation, and the
    // selection is neither changed nor announced.
    editor->GroupSelection();
    EXPECT_EQ((std::vector<std::string>{"modified", "history", "document"}), log);
    EXPECT_EQ("Group Elements", editor->GetUndoOperation()->GetName());
    // The id is chosen by the editor, so the test reads it back instead of expecting a number.
    // Group 5 belongs to a alone and therefore does not count as common.
    std::vector<int> common = editor->GetSelectionGroups(true);
    ASSERT_EQ(1u, common.size());
    EXPECT_TRUE(a->HasGroup(5));
    EXPECT_EQ(2, editor->GetSelectedCount());

    editor->UngroupSelection();
    EXPECT_EQ("Ungroup Elements", editor->GetUndoOperation()->GetName());
    EXPECT_FALSE(b->IsGrouped());
    EXPECT_EQ(std::vector<int>{5}, a->GetGroups()) << "a group of some only stays";
    // Takes back the ungrouping but not the grouping before it, so b has the shared id again.
    editor->Undo();
    EXPECT_EQ(common, b->GetGroups());
}

TEST(EditorHandles, SideHandlesHideOnAFreeRotation) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(40, 40, 20, 10));
    editor->SetGraphicDocument(page);
    struct Case {
        double angle;
        bool sides;
    };
    // Covers one free angle and three multiples of 90 degrees. The side handles make sense just
    // where the sides of the element run along the axes.
    for (Case c : {Case{30, false}, Case{90, true}, Case{180, true}, Case{0, true}}) {
        a->SetRotation(c.angle);
        // The rotation was set on the element directly, so the selection is dropped and made again
        // to rebuild the handles for the new angle.
        editor->ClearSelections(false);
        editor->AddSelection(a, true);
        // Nine box points plus the rotate handle. Hidden handles still count, since hiding changes
        // their visibility and not their number.
        ASSERT_EQ(10, editor->GetHandles()->GetItemCount());
        for (int i = 0; i < 9; ++i) {
            ASSERT_FALSE(editor->GetHandle(static_cast<BoxPoint>(i)).isNull());
            // Points 0 to 4 stay visible at every angle tried, while points 5 to 8 follow c.sides.
            // At 30 degrees that leaves five visible.
            EXPECT_EQ(i < 5 || c.sides, editor->GetHandle(static_cast<BoxPoint>(i))->GetVisible())
                << c.angle << " " << i;
        }
        SBox box(a->GetBoundingRect(), 9);
        EXPECT_TRUE(editor->GetHandle(BoxPointBottomRight)->GetCenter().Equal(box.GetPoint(2)));
    }
    editor->ClearSelections(true);
    EXPECT_EQ(0, editor->GetHandles()->GetItemCount());
    // Without a selection the getters return null, so callers have to check before they use a
    // handle.
    EXPECT_TRUE(editor->GetHandle(BoxPointCenter).isNull());
    EXPECT_TRUE(editor->GetRotateHandle().isNull());
}

TEST(EditorHandles, TheRotateHandleSitsRightOfTheCentre) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(40, 40, 20, 10));
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, true);
    ASSERT_FALSE(editor->GetRotateHandle().isNull());
    // Starts from the centre of the bounding rectangle and takes off half the size to get back to
    // the corner that was set.
    SPoint centre = editor->GetRotateHandle()->GetBoundingRect().GetCenter();
    // SetPosition puts the handle's top-left corner there.
    SPoint position = centre - SPoint(editor->GetRotateHandle()->GetSize().width / 2,
                                      editor->GetRotateHandle()->GetSize().height / 2);
    // The element's centre is (50, 45), and the handle's corner lies 0.6 times the root of 50,
    // about 4.24, to its right at the same height.
    EXPECT_NEAR(50 + 0.6 * std::sqrt(50.0), position.x, 1e-9);
    EXPECT_NEAR(4.24, position.x - 50, 0.01);
    EXPECT_NEAR(45, position.y, 1e-9);
    // The handle turns the element about the element's own centre, not about the place where the
    // handle itself sits.
    EXPECT_TRUE(editor->GetRotateHandle()->GetRotationCenter().Equal(SPoint(50, 45)));

    editor->RemoveCaps(CAP_ROTATE_HANDLE);
    // The handles are built again after the capability is gone. The rotate handle is then left
    // out, and ten items become nine.
    editor->CreateHandles();
    EXPECT_TRUE(editor->GetRotateHandle().isNull());
    EXPECT_EQ(9, editor->GetHandles()->GetItemCount());
}

TEST(EditorHandles, DragInfosDescribeTheSelection) {
    CEditorFrame holder(wxSize(200, 150));
    CEditor* editor = holder.view;
    zuvo::P<CGraphicDocument> page = Page();
    zuvo::P<CStandIn> a = Box(page, SRect(40, 40, 20, 10));
    zuvo::P<CStandIn> b = Box(page, SRect(80, 40, 20, 10));
    // One element of the two is turned freely, which alone would hide the side handles.
    b->SetRotation(30);
    zuvo::P<CGraphicControls> areas = zuvo::newObj<CGraphicControls>();
    // Set before the document, so the check on the drag infos below also shows that loading a page
    // keeps the areas.
    editor->SetGraphicAreas(areas);
    editor->SetGraphicDocument(page);
    editor->AddSelection(a, false);
    editor->AddSelection(b, true);
    zuvo::P<CDragInfos> infos = editor->CreateDragInfos();
    EXPECT_EQ(2, infos->GetElementCount());
    EXPECT_EQ(page.get(), infos->GetGraphicDocument().get());
    EXPECT_EQ(areas.get(), infos->GetGraphicAreas().get());
    // A mixed selection is treated as an upright block with rotation 0, whatever its members have.
    // That is why all nine box handles are visible below.
    EXPECT_EQ(0, infos->GetRotation());
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(editor->GetHandle(static_cast<BoxPoint>(i))->GetVisible());
}
