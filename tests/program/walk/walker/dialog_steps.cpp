// The walk's steps in the program's dialogs: the text dialog's Font Settings,
// the shape dialog's transparency, Help with an opener that fails, the text
// and table editors opened again, the keyboard after the box about a file that
// is no project, and the About box.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
// The font page's header leans on the list box's and the dialog's.
#include <wx/listbox.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/slider.h>

#include <gtk/gtk.h>

#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/elements/GraphicTable.h"
#include "slv/AboutDialog.h"
#include "slv/editor/EditorPanel.h"

#include "walker.h"

namespace walk {

using graphics::components::CEditor;

// ---------------------------------------------------------------- font settings, transparency

void CWalk::AddFontSteps() {
    Do("Font Settings", [] {
        Command(Shown<graphics::components::CEditTextDialog>(), graphics::components::CEditTextDialog::ID_FONT);
    });
    WaitFor("Font Settings open", [] { return Shown<wxRichTextFormattingDialog>() != nullptr; });
    Stop("40-font-settings");
    Do("effects of the new text", [] {
        // The text names no effect: every effect box is off, none undetermined.
        wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>();
        if (dialog == nullptr) return;
        for (int id : {wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STRIKETHROUGHCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_CAPSCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SMALLCAPSCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUPERSCRIPT,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUBSCRIPT}) {
            auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
            if (box == nullptr)
                Finding("Font Settings have no effect box " + std::to_string(id));
            else if (box->Get3StateValue() != wxCHK_UNCHECKED)
                Finding("the effect box '" + U(box->GetLabel()) + "' of a text without effects is not off");
        }
    });
    Do("colour chooser", [] {
        // A click on the colour swatch opens the chooser.
        wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>();
        wxWindow* swatch =
            dialog != nullptr ? dialog->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_COLOURCTRL) : nullptr;
        if (swatch == nullptr) {
            Finding("Font Settings have no colour swatch");
            return;
        }
        auto* click = new wxMouseEvent(wxEVT_LEFT_DOWN);
        click->SetEventObject(swatch);
        click->SetId(swatch->GetId());
        swatch->GetEventHandler()->QueueEvent(click);
    });
    WaitFor("colour chooser open", [this] {
        return m_colourChooser.shown != nullptr && XWindowOf(m_colourChooser.shown) != 0;
    });
    Stop("41-font-colour");
    Do("close the colour chooser", [this] {
        if (m_colourChooser.shown != nullptr) m_colourChooser.shown->EndModal(wxID_CANCEL);
    });
    WaitFor("colour chooser closed", [this] { return m_colourChooser.shown == nullptr; });
    Do("close Font Settings", [] {
        if (wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>()) dialog->EndModal(wxID_CANCEL);
    });
    WaitFor("Font Settings closed", [] { return Shown<wxRichTextFormattingDialog>() == nullptr; });
}

namespace {

// The shape dialog's transparency slider (the one that goes to 255).
wxSlider* TransparencySlider() {
    wxDialog* dialog = Shown<graphics::components::CEditShapeDialog>();
    if (dialog == nullptr) return nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* slider = dynamic_cast<wxSlider*>(child); slider != nullptr && slider->GetMax() == 255) return slider;
    return nullptr;
}

} // namespace

void CWalk::AddTransparencySteps() {
    Do("rounded rectangle", [] {
        // Its corner radius row joins the dialog's rows.
        wxDialog* dialog = Shown<graphics::components::CEditShapeDialog>();
        auto* radio = dialog != nullptr ? dynamic_cast<wxRadioButton*>(dialog->FindWindow(1001)) : nullptr;
        if (radio == nullptr) {
            Finding("the shape dialog has no rounded rectangle");
            return;
        }
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    });
    Settle();
    Do("slide the transparency", [] {
        wxSlider* slider = TransparencySlider();
        if (slider == nullptr || !slider->IsShownOnScreen()) {
            Finding("the shape dialog shows no transparency slider");
            return;
        }
        // A click three quarters along the slider, as a user gives it.
        wxRect const rect = slider->GetScreenRect();
        XdoTool("mousemove --sync " + std::to_string(rect.x + rect.width * 3 / 4) + " " +
                std::to_string(rect.y + rect.height / 2) + " click 1");
    });
    WaitFor("transparency set", [] {
        wxSlider* slider = TransparencySlider();
        return slider == nullptr || slider->GetValue() > 0;
    });
    Stop("42-shape-transparency");
}

void CWalk::AddTransparencyCheck() {
    Do("check the shape's transparency", [] {
        auto* shape = dynamic_cast<graphics::CGraphicShape*>(LastElement().get());
        if (shape == nullptr)
            Finding("no shape was inserted");
        else if (!shape->GetBrush().IsOk() || shape->GetBrush().GetColour().Alpha() == 255)
            Finding("the transparency slid in the shape dialog did not reach the shape");
    });
}

// Help > Contents while the opener fails (a desktop without a browser): one
// error box names the page that could not be opened; it is photographed and
// closed.
void CWalk::AddHelpFailureSteps() {
    Do("let the next opening fail", [this] {
        std::ofstream(Env("WALK_OPENS") + ".fail") << "fail\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    Do("Help > Contents", [] { Command(Frame(), 11499); });
    WaitFor("the box about the help page", [this] {
        return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0;
    });
    Stop("50-help-failed");
    Do("check and close the box", [this] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find("slv_target.htm") == std::string::npos || text.find("No program could open") == std::string::npos)
            Finding("the box does not name the help page: " + text);
        if (std::filesystem::exists(Env("WALK_OPENS") + ".fail")) Finding("the opener was not started");
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("one box", [this] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the help page");
        m_boxes.expected = 0;
    });
}

// ---------------------------------------------------------------- second openings, keyboard, About

// Every later text editor of the session opens where the first did, with
// every tool in view.
void CWalk::AddTextDialogAgainSteps() {
    Do("the text editor again", [] { Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT); });
    WaitFor("text dialog again", [] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        return dialog != nullptr && XWindowOf(dialog) != 0;
    });
    Stop("19-text-dialog-again");
    Do("compare it with the first", [this] {
        SWindowLook const look = LookOf(Shown<graphics::components::CEditTextDialog>());
        CheckToolsInView(look, "the text editor opened again");
        // wxWidgets learns the frame's size from dialogs and frames alike,
        // whose frames differ by the bottom edge (4 pixels): a few pixels
        // are no other place.
        SWindowLook const& first = m_firstTextDialog;
        int const slack = 8;
        if (std::abs(look.screen.x - first.screen.x) > slack || std::abs(look.screen.y - first.screen.y) > slack ||
            std::abs(look.screen.width - first.screen.width) > slack ||
            std::abs(look.screen.height - first.screen.height) > slack)
            Finding("the text editor opened again lies at " + RectText(look.screen) + ", the first at " +
                    RectText(first.screen));
    });
    Do("cancel it", [] { EndShown<graphics::components::CEditTextDialog>(wxID_CANCEL); });
    WaitFor("text dialog closed", [] { return Shown<graphics::components::CEditTextDialog>() == nullptr; });
}

// The table editor of the table just inserted: centred, every tool in view.
void CWalk::AddTableDialogSteps() {
    Do("edit the table", [] {
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        zuvo::P<graphics::CGraphicElement> table = LastElement();
        if (editor == nullptr || dynamic_cast<graphics::CGraphicTable*>(table.get()) == nullptr) {
            Finding("no table to edit");
            return;
        }
        editor->ClearSelections(false);
        editor->AddSelection(table.get(), true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    WaitFor("table dialog", [] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        return dialog != nullptr && XWindowOf(dialog) != 0;
    });
    Stop("19-table-dialog");
    Do("its place and tools", [] {
        SWindowLook const look = LookOf(Shown<graphics::components::CEditTableDialog>());
        CheckToolsInView(look, "the table editor");
        CheckCentred(look.screen, "the table editor");
    });
    Do("cancel it", [] { EndShown<graphics::components::CEditTableDialog>(wxID_CANCEL); });
    WaitFor("table dialog closed", [] { return Shown<graphics::components::CEditTableDialog>() == nullptr; });
}

// File > Open project (Ctrl+O) with a file that is no project, typed into
// the file dialog: the box says so and is closed with Return; then the main
// window takes keys without a click (Alt+S opens its Settings menu).
void CWalk::AddNoProjectSteps() {
    std::string const file = (std::filesystem::current_path() / "no-project.slvprj").string();
    Do("a file that is no project", [this, file] {
        std::ofstream(file) << "This is no project.\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    Do("Ctrl+O", [] {
        GiveKeyboard(Frame());
        XdoTool("key ctrl+o");
    });
    WaitFor("the file dialog", [this] {
        return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0;
    });
    Settle();
    Do("type the file's name", [this, file] {
        GiveKeyboard(m_fileChooser.shown);
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + file + "'");
    });
    Settle();
    Do("open it", [] { XdoTool("key Return"); });
    WaitFor("the box about the file", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("51-no-project");
    Do("check the box and press Return", [this, file] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(file) == std::string::npos || text.find("cannot be opened as a project") == std::string::npos)
            Finding("the box does not say that the file is no project: " + text);
        XdoTool("key Return");
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("Alt+S without a click", [this] {
        // A focus on a widget that is not realized takes every key (with a
        // GTK critical each).
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(Frame()->GetHandle()));
        if (focus != nullptr && !gtk_widget_get_realized(focus))
            Finding(std::string("the main window's keyboard focus is on a hidden ") + G_OBJECT_TYPE_NAME(focus));
        m_boxes.expected = 0;
        m_menuOpened = false;
        XdoTool("key alt+s");
    });
    WaitFor("Settings open by the keyboard", [this] { return m_menuOpened; });
    Settle();
    Do("close the menu", [] { XdoTool("key Escape"); });
    Settle();
}

// The number of openings the recording opener has noted.
int OpeningCount() {
    int count = 0;
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator(Env("WALK_OPENS"), ignored))
        if (entry.path().extension() != ".part") ++count;
    return count;
}

namespace {

// Whether an opener the program started still runs (the program starts it
// before the click or key that asks for it has been handled).
bool OpenerRuns() {
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::string const pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        size_t const end = line.rfind(')');
        int parent = 0;
        if (end == std::string::npos || std::sscanf(line.c_str() + end + 1, " %*c %d", &parent) != 1 ||
            parent != getpid())
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string const arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (arguments.find("xdg-open") != std::string::npos) return true;
    }
    return false;
}

wxHyperlinkCtrl* AboutLink() {
    slv::CAboutDialog* box = Shown<slv::CAboutDialog>();
    return box != nullptr ? dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("QuilloryHyperlink", box))
                          : nullptr;
}

} // namespace

// Return in the About box presses OK and opens nothing. A click on a link
// whose opener fails gives one box naming the address.
void CWalk::AddAboutSteps() {
    auto opened = std::make_shared<int>(0);
    auto aboutShown = [] {
        slv::CAboutDialog* box = Shown<slv::CAboutDialog>();
        return box != nullptr && XWindowOf(box) != 0;
    };
    Do("About for the keyboard", [opened] {
        *opened = OpeningCount();
        Command(Frame(), wxID_ABOUT);
    });
    WaitFor("About box shown", aboutShown);
    Settle();
    Do("Return", [] {
        GiveKeyboard(Shown<slv::CAboutDialog>());
        XdoTool("key Return");
    });
    WaitFor("About closed by Return", [] { return Shown<slv::CAboutDialog>() == nullptr; });
    // An opener the key started has written its opening once it ended.
    WaitFor("no opener runs", [] { return !OpenerRuns(); });
    Settle();
    Do("nothing opened", [opened] {
        if (OpeningCount() != *opened) Finding("Return in the About box opened a page");
    });

    auto address = std::make_shared<std::string>();
    Do("About for its link", [] { Command(Frame(), wxID_ABOUT); });
    WaitFor("About box shown again", aboutShown);
    Settle();
    Do("click the maker's link while the opener fails", [this, opened, address] {
        wxHyperlinkCtrl* link = AboutLink();
        if (link == nullptr) {
            Finding("the About box has no link to the maker");
            return;
        }
        *address = U(link->GetURL());
        *opened = OpeningCount();
        std::ofstream(Env("WALK_OPENS") + ".fail") << "fail\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        wxRect const rect = link->GetScreenRect();
        XdoTool("mousemove --sync " + std::to_string(rect.x + rect.width / 2) + " " +
                std::to_string(rect.y + rect.height / 2) + " click 1");
    });
    WaitFor("the box about the link", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("52-about-link-failed");
    Do("check and close the box", [this, address] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(*address) == std::string::npos || text.find("No program could open") == std::string::npos)
            Finding("the box does not name the link: " + text);
        if (std::filesystem::exists(Env("WALK_OPENS") + ".fail")) Finding("the opener was not started");
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    WaitFor("no opener runs", [] { return !OpenerRuns(); });
    Settle();
    Do("one box, one opening", [this, opened] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the link");
        if (OpeningCount() != *opened) Finding("the link was opened by a second opener");
        m_boxes.expected = 0;
        if (slv::CAboutDialog* box = Shown<slv::CAboutDialog>()) box->EndModal(wxID_OK);
    });
    WaitFor("About closed", [] { return Shown<slv::CAboutDialog>() == nullptr; });
}

} // namespace walk
