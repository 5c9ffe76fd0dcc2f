// The walk's steps in the template and theme editors: their pages and tool
// bars, File > Open of a file that is no template or theme, and the theme
// editor within the screen, also maximised.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include "graphics/components/FrameExtents.h"
#include "graphics/editor/Editor.h"
#include "graphics/view/View.h"
#include "slv/designer/TemplateFrame.h"
#include "slv/designer/ThemeFrame.h"
#include "slv/pages/DesignItemPages.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"

#include "walker.h"

namespace walk {

// ---------------------------------------------------------------- template and theme editors

namespace {

// The editor window's own tool bar: shown above the item pages at its full
// height, the New, Open and Save tools first, the page's tools after them
// (their pictures are looked at with every tool bar shown).
void CheckEditorToolBar(wxFrame* frame, wxNotebook* book) {
    // The qualified call asks wxFrame itself for the bar, whatever GetToolBar the frame's own
    // class may have.
    wxToolBar* bar = frame->wxFrame::GetToolBar();
    if (bar == nullptr || !bar->IsShownOnScreen()) {
        Finding("the editor window shows no tool bar");
        return;
    }
    // Two pixels of slack: a bar that needs 40 pixels passes at 38 and is reported at 37.
    if (bar->GetSize().y + 2 < bar->GetBestSize().y)
        Finding("the editor's tool bar is " + SizeText(bar->GetSize()) + " but needs " + SizeText(bar->GetBestSize()));
    // GetBottom is the last row inside the bar. A bar at y 30 and 40 pixels high ends at row 69,
    // so a notebook starting at 70 passes and one starting at 69 is reported.
    if (book != nullptr && book->GetScreenRect().GetTop() <= bar->GetScreenRect().GetBottom())
        Finding("the editor's tool bar lies under its item pages");
    // The theme frame's ids serve for the template frame too, because AddEditorPageSteps runs this
    // check on both. The template frame's first three tools must carry the same ids to pass.
    int const first[] = {slv::CThemeFrame::ID_FRAME_NEW, slv::CThemeFrame::ID_FRAME_OPEN,
                         slv::CThemeFrame::ID_FRAME_SAVE};
    int buttons = 0;
    // Positions count separators as well, so a separator among the first three places is reported
    // as a wrong tool.
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (i < 3 && tool->GetId() != first[i])
            Finding("the editor's tool " + std::to_string(i) + " is " + std::to_string(tool->GetId()));
        // Separators and embedded controls are no buttons. With New, Open, Save, a separator and
        // one page tool the count is 4, which passes; without the page tool it is 3 and is
        // reported.
        if (tool->IsButton()) ++buttons;
    }
    if (buttons <= 3) Finding("the editor's tool bar holds " + std::to_string(buttons) + " tools, none of the page's");
}

// Gives the frame once it is on the screen and has its notebook, otherwise null. Callers can
// therefore use GetNotebook() without a test of their own, and the waits use the null to tell that
// the editor is not ready.
template <class EditorFrame> EditorFrame* ShownEditor() {
    EditorFrame* frame = Shown<EditorFrame>();
    return frame != nullptr && frame->IsShownOnScreen() && frame->GetNotebook() != nullptr ? frame : nullptr;
}

} // namespace

// One item page of each kind, in the notebook's order: "<prefix>-<kind>".
template <class EditorFrame> void CWalk::AddEditorPageSteps(std::string const& prefix) {
    // The loop counts through the enum's values, so the item types from the first to the last
    // named here must stay contiguous, and each needs a page in both editors.
    for (int kind = slv::ItemTypeDVDCase; kind <= slv::ItemTypeBluRayCase; ++kind) {
        auto const type = static_cast<slv::ItemType>(kind);
        std::string const name = prefix + "-" + U(slv::ItemTypeToXml(type));
        // Carries the page found in the first step to the wait after it. The lambdas hold copies
        // of the shared pointer, so the value outlives this call.
        auto page = std::make_shared<wxWindow*>(nullptr);
        Do("to the page " + name, [type, page, name] {
            EditorFrame* frame = ShownEditor<EditorFrame>();
            *page = nullptr;
            // Without an editor the page stays null, which ends the wait below at once instead of
            // holding up the walk.
            if (frame == nullptr) return;
            for (auto* editor : frame->GetEditors()) {
                // An editor page without an item has no type to compare, so the null test has to
                // come first.
                if (editor->GetItem().isNull() || editor->GetItem()->GetType() != type) continue;
                *page = editor;
                break;
            }
            if (*page == nullptr) {
                Finding("no page for " + name);
                return;
            }
            wxNotebook* book = frame->GetNotebook();
            int const index = book->FindPage(*page);
            Deliver([book, index] { book->SetSelection(index); });
        });
        // Being selected is not enough: the page must also be on the screen before the stop that
        // follows.
        WaitFor(name, [page] {
            EditorFrame* frame = ShownEditor<EditorFrame>();
            return *page == nullptr ||
                   (frame != nullptr && frame->GetCurrentEditor() == *page && (*page)->IsShownOnScreen());
        });
        Stop(name);
        // Repeated for each kind of item, since the tools after the first three belong to the page
        // shown.
        Do("the tool bar of " + name, [] {
            if (EditorFrame* frame = ShownEditor<EditorFrame>()) CheckEditorToolBar(frame, frame->GetNotebook());
        });
    }
}

// The template editor, as the editor page's "Create a new Template" runs it.
void CWalk::AddTemplateEditorSteps() {
    Do("new template", [] { Command(Frame(), slv::CEditorPanelItem::ID_CREATE_TEMPLATE); });
    WaitFor("template editor", [] { return ShownEditor<slv::CTemplateFrame>() != nullptr; });
    AddEditorPageSteps<slv::CTemplateFrame>("31-template-editor");
    AddBrokenFileSteps<slv::CTemplateFrame>("33-template-editor-broken-file", "broken.slvtpl", "template");
    Do("close the template editor", [] {
        slv::CTemplateFrame* frame = Shown<slv::CTemplateFrame>();
        // Close(false) lets the frame refuse, so the closing is confirmed by the wait that follows
        // and not taken for granted.
        if (frame != nullptr) Deliver([frame] { frame->Close(false); });
    });
    WaitFor("template editor closed", [] { return Shown<slv::CTemplateFrame>() == nullptr; });
}

// The theme designer: the theme editor is the main window.
void CWalk::BuildDesignerSteps() {
    WaitFor("theme editor", [] { return ShownEditor<slv::CThemeFrame>() != nullptr; });
    Stop("30-theme-editor-general");
    // These steps maximise the window and change the page, but end on the general page with the
    // window restored, which is what the next steps expect.
    AddScreenFitSteps();
    Do("the tool bar of the general page", [] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame != nullptr) CheckEditorToolBar(frame, frame->GetNotebook());
    });
    // Has to come before the item page steps: it checks the tools as they are while the general
    // page is shown.
    AddThemeToolStartSteps();
    AddEditorPageSteps<slv::CThemeFrame>("30-theme-editor");
    AddThemeToolPageSteps();
    AddBrokenFileSteps<slv::CThemeFrame>("32-theme-editor-broken-file", "broken.slvtheme", "theme");
    // New builds the pages again; the tools stay.
    auto theme = std::make_shared<slv::CTheme*>(nullptr);
    // The old theme is kept as a bare address for comparison and is not followed after New, when
    // the frame may have released it.
    Do("new theme", [theme] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame == nullptr) return;
        *theme = frame->GetTheme().get();
        Command(frame, slv::CThemeFrame::ID_FRAME_NEW);
    });
    // New has taken effect once the frame holds another theme object than before. The notebook is
    // asked for afresh, as its pages are built again.
    WaitFor("new theme shown", [theme] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        return frame != nullptr && frame->GetTheme().get() != *theme && frame->GetNotebook()->IsShownOnScreen();
    });
    Stop("30-theme-editor-new");
    Do("the tool bar of the new theme", [] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame != nullptr) CheckEditorToolBar(frame, frame->GetNotebook());
    });
    Do("quit", [this] {
        Note("walk done");
        // Raised before the close is delivered, so that whatever comes up during closing finds the
        // flag set.
        m_boxes.quitting = true;
        slv::CThemeFrame* frame = Shown<slv::CThemeFrame>();
        if (frame != nullptr) Deliver([frame] { frame->Close(false); });
    });
}

// ---------------------------------------------------------------- editor tools and broken files

namespace {

// The two overloads let AddBrokenFileSteps serve both editors. The frame keeps ownership; the
// pointer given back is used there to tell one document from another.
zuvo::CObject* DocumentOf(slv::CThemeFrame* frame) {
    return frame->GetTheme().get();
}

zuvo::CObject* DocumentOf(slv::CTemplateFrame* frame) {
    return frame->GetTemplate().get();
}

// Tools GTK put behind the tool bar's overflow arrow, by their short help.
std::vector<std::string> ToolsOutOfView(wxToolBar* bar) {
    std::vector<std::string> hidden;
    GtkToolbar* toolbar = FindGtkToolbar(static_cast<GtkWidget*>(bar->GetHandle()));
    // Handed back as if it were a hidden tool, so the caller's loop reports the missing bar
    // without a separate error path.
    if (toolbar == nullptr) return {"(no GTK tool bar)"};
    // Names are looked up by position in the wxWidgets bar; a GTK item past that bar's last tool
    // is named by its number instead.
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
        GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
        // An item in the overflow menu is still "visible" to GTK, but the tool bar has cleared its
        // child-visible flag. Items hidden on purpose fail the first test and are passed over.
        if (!gtk_widget_get_visible(GTK_WIDGET(item)) || gtk_widget_get_child_visible(GTK_WIDGET(item))) continue;
        // GTK holds the bar's tools in the bar's order.
        hidden.push_back(i < static_cast<int>(bar->GetToolsCount()) ? U(bar->GetToolByPos(i)->GetShortHelp())
                                                                   : "tool " + std::to_string(i));
    }
    return hidden;
}

// The theme editor's tools as they show: New, Open and Save always enabled;
// the item pages' tools disabled on the general page, none hidden.
void CheckThemeTools(bool generalPage) {
    // A missing editor and a missing bar both end in the one finding below.
    slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
    wxToolBar* bar = frame != nullptr ? frame->wxFrame::GetToolBar() : nullptr;
    if (bar == nullptr) {
        Finding("the theme editor shows no tool bar");
        return;
    }
    for (std::string const& tool : ToolsOutOfView(bar)) Finding("the tool '" + tool + "' is behind the overflow arrow");
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool->IsButton()) continue;
        // Goes by position, the same first three places whose ids CheckEditorToolBar compares.
        bool const own = i < 3;
        if (own && !tool->IsEnabled()) Finding("the tool '" + U(tool->GetShortHelp()) + "' is disabled");
        if (!own && generalPage && tool->IsEnabled())
            Finding("the tool '" + U(tool->GetShortHelp()) + "' is enabled on the general page");
    }
    if (generalPage) return;
    // A fresh item page: zooming works, mirroring wants a selection.
    if (!bar->GetToolEnabled(graphics::components::ID_VIEW_ZOOM_PLUS))
        Finding("zooming in is disabled on an item page");
    if (bar->GetToolEnabled(graphics::components::ID_EDITOR_MIRROR_X))
        Finding("mirroring is enabled on an item page without a selection");
}

} // namespace

void CWalk::AddThemeToolStartSteps() {
    Do("the tools at the start", [] { CheckThemeTools(true); });
}

void CWalk::AddThemeToolPageSteps() {
    // The item page comes first and the general page second, so the second check shows that the
    // page tools are disabled again on the way back. It also leaves the notebook on page 0 for the
    // steps that follow.
    for (int page : {1, 0}) {
        Do("to the page " + std::to_string(page), [page] {
            if (slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>())
                Deliver([frame, page] { frame->GetNotebook()->SetSelection(page); });
        });
        WaitFor("page " + std::to_string(page), [page] {
            slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
            // A vanished editor ends the wait; CheckThemeTools then reports it.
            return frame == nullptr || frame->GetNotebook()->GetSelection() == page;
        });
        Settle();
        Do("the tools on the page " + std::to_string(page), [page] { CheckThemeTools(page == 0); });
    }
}

// The wait's condition does the work here: each time it is asked, it either chooses the file again
// or, once the choice holds, accepts the dialog. A chooser that is gone counts as done.
void CWalk::AddChosenAndOpenSteps(std::string const& file, std::string const& path) {
    WaitFor("open " + file, [this, path] {
        if (m_fileChooser.shown == nullptr) return true;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        // The chooser gives null while nothing is chosen, and a std::string must not be compared
        // with a null pointer, so that test stands first. The string is a copy owned by this code
        // and is freed after the comparison.
        bool const done = chosen != nullptr && path == chosen;
        g_free(chosen);
        // The folder is read after the choice: its first row may take the
        // selection then, so the file is chosen again until it holds, and
        // opened at once, before the loop runs again.
        if (!done) gtk_file_chooser_select_filename(chooser, path.c_str());
        else gtk_dialog_response(GTK_DIALOG(m_fileChooser.shown->GetHandle()), GTK_RESPONSE_ACCEPT);
        return done;
    });
}

// Opens a file that is no zip in the running editor, expects one box that says so, and then checks
// that document and title are unchanged. EditorFrame needs an ID_FRAME_OPEN and a DocumentOf
// overload; the kind is the word the box must use.
template <class EditorFrame>
void CWalk::AddBrokenFileSteps(std::string const& stop, std::string const& file, std::string const& kind) {
    // Absolute, because it is compared with the chooser's full file name and looked for in the
    // box's text.
    std::string const path = (std::filesystem::current_path() / file).string();
    auto before = std::make_shared<zuvo::CObject*>(nullptr);
    auto title = std::make_shared<wxString>();
    Do("File > Open", [this, path, before, title] {
        // The unnamed stream is closed at the end of this statement, so the file is completely
        // written before Open is asked for.
        std::ofstream(path) << "no zip at all";
        m_boxes.expected = 1;
        // Emptied here so that the count at the end covers the boxes of this opening alone.
        m_boxes.seen.clear();
        EditorFrame* frame = ShownEditor<EditorFrame>();
        if (frame == nullptr) return;
        *before = DocumentOf(frame);
        *title = frame->GetTitle();
        Command(frame, EditorFrame::ID_FRAME_OPEN);
    });
    WaitFor("the file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Do("choose " + file, [this, path] {
        // No chooser after a time-out: the steps after it report what is missing.
        if (m_fileChooser.shown == nullptr) return;
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle()), path.c_str());
    });
    AddChosenAndOpenSteps(file, path);
    WaitFor("the box about " + file, [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop(stop);
    Do("check and close the box", [this, path, kind] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        // For the template editor the text must hold the quoted full path of broken.slvtpl
        // followed by "cannot be opened as a template: it is no zip file".
        if (text.find("\"" + path + "\" cannot be opened as a " + kind + ": it is no zip file") == std::string::npos)
            Finding("the box does not say why " + path + " did not open: " + text);
        // Answered even after a finding, since an open box would hold up the steps that follow.
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the editor as it was", [this, before, title, file] {
        // Counted after the box has closed and the program has settled, so a second box following
        // the first is noticed too.
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about " + file);
        // Reset before the early return below, so later steps expect no box even if the editor is
        // gone.
        m_boxes.expected = 0;
        EditorFrame* frame = ShownEditor<EditorFrame>();
        if (frame == nullptr) {
            Finding("the editor went with " + file);
            return;
        }
        // Compares identity: a replaced document is found, a change inside the same object is not.
        if (DocumentOf(frame) != *before) Finding("the editor's document changed with " + file);
        if (frame->GetTitle() != *title) Finding("the editor's title became '" + U(frame->GetTitle()) + "'");
    });
}

// Checks two things against two areas: the window with its border against the display's client
// area, and its controls against the whole display.
void CheckWithinScreen(wxTopLevelWindow* frame) {
    wxRect const area = wxGetClientDisplayRect();
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    // Stays empty if the window has no GDK window yet, and an empty rectangle is reported below.
    GdkRectangle outer = {0, 0, 0, 0};
    if (window != nullptr) gdk_window_get_frame_extents(window, &outer);
    wxRect const framed(outer.x, outer.y, outer.width, outer.height);
    if (framed.IsEmpty() || !area.Contains(framed))
        Finding("the window with its border lies at " + RectText(framed) + ", not within the screen's " +
                RectText(area) + (frame->IsMaximized() ? " (maximised)" : ""));
    wxRect const screen(wxPoint(0, 0), wxGetDisplaySize());
    // A std::function, because the lambda calls itself for the children; it captures by reference
    // and is used within this call alone.
    std::function<void(wxWindow*)> check = [&](wxWindow* control) {
        // A hidden control ends the descent, so its children are not looked at either.
        if (!control->IsShownOnScreen()) return;
        wxRect const rect = control->GetScreenRect();
        // On a screen 1000 pixels wide, a control at x 900 may be 100 wide; with 101 it is
        // reported. Controls without a size are passed over.
        if (!rect.IsEmpty() && !screen.Contains(rect))
            Finding(Describe(control) + " lies at " + RectText(rect) + ", out of the screen");
        // What scrolls may lie beyond its window.
        if (dynamic_cast<wxScrollHelper*>(control) != nullptr) return;
        // Dialogs and other windows of their own are children too, but have their own place on the
        // screen.
        for (wxWindow* child : control->GetChildren())
            if (!child->IsTopLevel()) check(child);
    };
    for (wxWindow* child : frame->GetChildren())
        if (!child->IsTopLevel()) check(child);
}

void CWalk::AddScreenFitSteps() {
    // Looked up again at each use, so no step holds on to a frame from an earlier one.
    auto frame = [] { return ShownEditor<slv::CThemeFrame>(); };
    // The window manager's border is known once it framed the window; the
    // frame is fitted to the screen then.
    WaitFor("the theme editor framed", [frame] {
        return frame() == nullptr || graphics::components::KnowsFrameExtents(frame());
    });
    Settle();
    Do("the theme editor within the screen", [frame] {
        Note("note screen " + RectText(wxGetClientDisplayRect()));
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    Do("maximise", [frame] {
        if (slv::CThemeFrame* shown = frame()) shown->Maximize(true);
    });
    // Maximising is a request to the window manager and may take effect later, hence the wait
    // before the picture and the check.
    WaitFor("maximised", [frame] { return frame() == nullptr || frame()->IsMaximized(); });
    Stop("84-theme-editor-maximised");
    Do("the maximised theme editor within the screen", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    // An item page: its canvas with its scroll bars.
    Do("to an item page", [frame] {
        if (slv::CThemeFrame* shown = frame()) Deliver([shown] { shown->GetNotebook()->SetSelection(1); });
    });
    // An item page is recognised by the frame having a current editor, not by its page number.
    WaitFor("the item page", [frame] { return frame() == nullptr || frame()->GetCurrentEditor() != nullptr; });
    Stop("85-theme-editor-maximised-item");
    Do("the maximised item page within the screen", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    Do("back to the general page, not maximised", [frame] {
        if (slv::CThemeFrame* shown = frame()) {
            shown->Maximize(false);
            Deliver([shown] { shown->GetNotebook()->SetSelection(0); });
        }
    });
    // Waits for both the restored size and the general page; the steps added after this method
    // rely on that page.
    WaitFor("not maximised", [frame] {
        return frame() == nullptr || (!frame()->IsMaximized() && frame()->GetNotebook()->GetSelection() == 0);
    });
    Settle();
    // Checked once more because restoring gives the window a new place and size.
    Do("the theme editor within the screen again", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
}

} // namespace walk
