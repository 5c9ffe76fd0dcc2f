// The walk's steps with the mouse wheel over the first page's targets, Escape
// in the text and table editors' menus, a picture the program does not read,
// and the print page with two prints.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "graphics/components/ModalFrame.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/dialogs/TableCtrl.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "slv/editor/EditorPanel.h"
#include "slv/pages/TargetPanel.h"
#include "slv/print/GtkPrintDialogAnswer.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "slv/wizard/StandAloneWizard.h"
#include "support/x11_windows.h"

#include "walker.h"

namespace walk {

using graphics::components::CEditor;

// ---------------------------------------------------------------- wheel, menus, pictures, screen

void CWalk::AddTargetWheelSteps() {
    // The list is looked up afresh in every step and is null while the page or its scrolled window
    // is missing, so no step holds a pointer to a window that has gone.
    auto list = [] {
        slv::CTargetPanel* page = Wizard()->GetTargetPage();
        return page != nullptr ? dynamic_cast<wxScrolledWindow*>(page->FindWindow(XRCID("TargetsScroll"))) : nullptr;
    };
    Do("the wheel down over the targets", [list] {
        wxScrolledWindow* targets = list();
        if (targets == nullptr) {
            Finding("the first page has no list of targets");
            return;
        }
        wxRect const rect = targets->GetScreenRect();
        // Wheel clicks go to the window under the pointer, so it is first put on the middle of the
        // list: x 100 and width 300 give 250.
        XdoTool("mousemove " + std::to_string(rect.x + rect.width / 2) + " " + std::to_string(rect.y + rect.height / 2));
        // X reports the wheel as buttons, 5 for down and 4 for up.
        XdoTool("click --repeat 8 --delay 60 5");
    });
    // A missing list counts as done here and in the wait below, since the step above has already
    // reported it and waiting would add nothing.
    WaitFor("the targets scrolled down", [list] { return list() == nullptr || list()->GetViewStart().y > 0; });
    Stop("80-targets-wheel");
    // No move is needed, as the pointer still rests over the list. The wait after it asks for the
    // very top, so these clicks have to undo the whole way down.
    Do("the wheel up", [] { XdoTool("click --repeat 8 --delay 60 4"); });
    WaitFor("the targets scrolled up", [list] { return list() == nullptr || list()->GetViewStart().y == 0; });
}

namespace {

// Opens the index-th menu of the frame by a click on its title, again every
// thirty seconds until it shows (a second click on the way closes it again).
std::function<bool()> OpenMenuByClick(std::function<graphics::components::CModalFrame*()> frame, int index) {
    // The time of the last click is shared because the returned function may be copied and its
    // lambda is const. It starts at the clock's epoch, which normally lies more than thirty
    // seconds back, so the first call can click at once.
    auto clicked = std::make_shared<std::chrono::steady_clock::time_point>();
    return [frame, index, clicked] {
        graphics::components::CModalFrame* shown = frame();
        // A frame that has gone ends the wait as well; the caller's later steps deal with the
        // missing dialog.
        if (shown == nullptr || shown->IsMenuOpen()) return true;
        auto const now = std::chrono::steady_clock::now();
        int x = 0, y = 0, width = 0, height = 0;
        // The time is tested first, so the title is not searched for between clicks. The time is
        // noted only when the title was found: a title not yet on screen is tried again at the
        // next call, not thirty seconds later.
        if (now - *clicked > std::chrono::seconds(30) && shown->GetMenuBar() != nullptr &&
            x11test::MenuTitleOnScreen(shown->GetMenuBar()->GetHandle(), index, x, y, width, height)) {
            *clicked = now;
            XdoTool("mousemove " + std::to_string(x + width / 2) + " " + std::to_string(y + height / 2) + " click 1");
        }
        // A click does not count as success. Only a later call that finds the menu open ends the
        // wait.
        return false;
    };
}

} // namespace

// Expects the dialog to be open with a change already made in it. The first Escape may close only
// the menu, and the second then cancels the dialog. The check given as kept is called with a
// dialog that exists, never with null. Dialog must derive from CModalFrame, because the menu
// opener takes it as one.
template <class Dialog>
void CWalk::AddMenuEscapeSteps(std::string const& what, std::string const& stop, std::function<bool(Dialog*)> kept) {
    auto shown = [] { return Shown<Dialog>(); };
    WaitFor("the " + what + " takes clicks", ActiveOnScreen<Dialog>());
    Settle();
    // The Format menu, the bar's second.
    WaitFor("the " + what + "'s Format menu", OpenMenuByClick(shown, 1));
    Stop(stop + "-open");
    Do("Escape in the menu", [] { XdoTool("key Escape"); });
    // If Escape took the whole dialog with it, this wait ends too, and the step that checks the
    // change reports it.
    WaitFor("the " + what + "'s menu closed", [] {
        Dialog* dialog = Shown<Dialog>();
        return dialog == nullptr || !dialog->IsMenuOpen();
    });
    Settle();
    Stop(stop + "-escaped");
    Do("the " + what + " as it was", [what, kept] {
        Dialog* dialog = Shown<Dialog>();
        if (dialog == nullptr) Finding("Escape in the " + what + "'s menu closed the " + what);
        else if (!kept(dialog)) Finding("Escape in the " + what + "'s menu lost its change");
        // The second Escape is sent only while the dialog is there; otherwise the key would go to
        // whatever window has the keyboard then.
        if (dialog != nullptr) XdoTool("key Escape");
    });
    WaitFor("the " + what + " cancelled by Escape", [] { return Shown<Dialog>() == nullptr; });
}

void CWalk::AddTextMenuEscapeSteps() {
    std::string const text = "Kept through the menu";
    Do("the text editor for its menu", [this] {
        // Counted before the editor opens, so that the last step can tell whether the cancelled
        // dialog still inserted something.
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog for its menu", ActiveOnScreen<graphics::components::CEditTextDialog>());
    Settle();
    Do("type into it", [text] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        // The typed keys go to the window that has the keyboard, so the dialog must get it first.
        GiveKeyboard(dialog);
        XdoTool("type --delay 10 '" + text + "'");
    });
    // The text, whatever empty lines the new text's paragraphs give it.
    auto typed = [text](graphics::components::CEditTextDialog* dialog) {
        // White space is stripped from both ends only, so a change inside the text still fails the
        // comparison. The same test serves the wait after typing and the check after the menu.
        return U(dialog->GetEditor()->GetValue().Strip(wxString::both)) == text;
    };
    // The keys arrive one by one through the X server. Opening the menu before the last one is in
    // would make the later check fail for a text that was merely incomplete.
    WaitFor("the text typed", [typed] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        return dialog == nullptr || typed(dialog);
    });
    AddMenuEscapeSteps<graphics::components::CEditTextDialog>("text editor", "81-text-menu-escape", typed);
    Do("no text inserted", [this] {
        if (ElementCount() != m_elements) Finding("the text editor cancelled by Escape inserted a text");
    });
}

void CWalk::AddTableMenuEscapeSteps() {
    // The row count of the table before editing, shared by the steps because they run one after
    // another and each holds its own copy of the pointer.
    auto rows = std::make_shared<int>(0);
    Do("the table editor for its menu", [rows] {
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (editor == nullptr || table == nullptr) {
            Finding("no table to edit");
            return;
        }
        *rows = table->GetRowCount();
        // The edit command works on the selection, so the table must be the only element in it.
        editor->ClearSelections(false);
        editor->AddSelection(table, true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    WaitFor("table dialog for its menu", ActiveOnScreen<graphics::components::CEditTableDialog>());
    Do("add a row", [] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        Command(dialog, graphics::components::CEditTableDialog::ID_ADD_ROWS);
    });
    // The dialog's own table is counted here, not the document's: with 3 rows before, the dialog
    // must show 4 while the document keeps 3.
    WaitFor("the row added", [rows] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        return dialog == nullptr || dialog->GetTableCtrl()->GetTable()->GetRowCount() == *rows + 1;
    });
    AddMenuEscapeSteps<graphics::components::CEditTableDialog>(
        "table editor", "82-table-menu-escape", [rows](graphics::components::CEditTableDialog* dialog) {
            return dialog->GetTableCtrl()->GetTable()->GetRowCount() == *rows + 1;
        });
    // The element is fetched from the document again and must have the old count, 3 in the example
    // above, which shows that the added row went away with the dialog.
    Do("the table as it was", [rows] {
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (table == nullptr || table->GetRowCount() != *rows)
            Finding("the table editor cancelled by Escape changed the table");
    });
}

namespace {

// The page's first image element.
graphics::CGraphicImage* FirstImage() {
    // Goes through the items in document order and gives null without a page, editor, document or
    // image. The document keeps the image, so callers fetch it anew in each step and do not store
    // the pointer.
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr) return nullptr;
    zuvo::P<graphics::CGraphicDocument> document = page->GetEditor()->GetGraphicDocument();
    for (int i = 0; document && i < document->GetItemCount(); ++i)
        if (auto* image = dynamic_cast<graphics::CGraphicImage*>(document->GetItem(i).get())) return image;
    return nullptr;
}

} // namespace

void CWalk::AddRefusedPictureSteps() {
    std::string const path = (std::filesystem::current_path() / "photo.webp").string();
    auto before = std::make_shared<graphics::PictureRef>();
    // The length of 20 is given because the bytes contain zeros; without it the string would end
    // at the first one, after five bytes. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before the chooser opens.
    Do("a new picture for the image", [this, path, before] {
        // The start of a WebP picture, which the program does not read.
        std::ofstream(path, std::ios::binary) << std::string("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20);
        // Set before the command, and the list emptied, so that the last step can count exactly
        // the boxes this picture caused.
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        graphics::CGraphicImage* image = FirstImage();
        if (editor == nullptr || image == nullptr) {
            Finding("no image to give a new picture");
            return;
        }
        *before = image->GetPicture();
        editor->ClearSelections(false);
        editor->AddSelection(image, true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    // Both are needed: the dialog object can exist before its window is on the X server.
    WaitFor("the picture's file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Do("all files", [this] {
        // The first filter shows the kinds the program reads; the user picks
        // "All files" to see the WebP picture.
        if (m_fileChooser.shown == nullptr) return;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        // Index 1 is the second filter, so the list must have at least two; with fewer the chooser
        // keeps the filter it has.
        if (g_slist_length(filters) > 1)
            gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, 1)));
        // GTK hands over the list but keeps the filters in it, so only the list itself is freed.
        g_slist_free(filters);
    });
    AddChosenAndOpenSteps("photo.webp", path);
    WaitFor("the box about photo.webp", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("83-picture-refused");
    Do("check and close the box", [this, path] {
        // With no box seen the text is empty, so both searches fail and the finding is still
        // written. The message is compared letter for letter, including the full path in quotes,
        // so a new wording in the program must be followed here.
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find("The image could'nt be loaded.") == std::string::npos ||
            text.find("\"" + path + "\" is no picture the program can read (PNG, JPEG, GIF, BMP or TIFF).") ==
                std::string::npos)
            Finding("the box does not name the refused picture with why: " + text);
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    // The box has to have come once, not once per attempt to load, and the image must still hold
    // the picture remembered before the chooser opened.
    Do("the image as it was", [this, before] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the picture");
        m_boxes.expected = 0;
        graphics::CGraphicImage* image = FirstImage();
        if (image == nullptr || image->GetPicture() != *before) Finding("the refused picture changed the image");
    });
}

// ---------------------------------------------------------------- printing

namespace {

std::filesystem::path PrintOutput(char const* name) {
    return std::filesystem::current_path() / name;
}

} // namespace

bool IsFilled(std::filesystem::path const& file) {
    std::error_code ignored;
    // The kind is tested first because file_size gives the largest number, not 0, for a file it
    // cannot read. An empty file counts as not yet written.
    return std::filesystem::is_regular_file(file, ignored) && std::filesystem::file_size(file, ignored) > 0;
}

namespace {

// The print job of the first sheet has ended (its button is enabled again)
// with the file written. The printer adjustment that comes first is
// confirmed.
bool PrintEnded(std::filesystem::path const& file) {
    if (auto* adjustment = Shown<slv::CPrintoutCorrectionDialog>()) {
        // This condition also acts: a call that finds the adjustment open confirms it and reports
        // not ended, leaving the job to a later call. EndModal is allowed only while the dialog
        // runs modally, hence the test.
        if (adjustment->IsModal()) adjustment->EndModal(wxID_OK);
        return false;
    }
    std::vector<wxButton*> const& buttons = Wizard()->GetPrintPage()->GetPrintButtons();
    return !buttons.empty() && buttons.front()->IsEnabled() && IsFilled(file);
}

} // namespace

// Two prints of the first sheet in one session, both through GTK's print
// dialog: the first to a file of the user's name, the second as its dialog
// offers, which is the first's choice.
void CWalk::AddPrintSteps() {
    std::filesystem::path const file = PrintOutput("walk-print.pdf");
    std::filesystem::path const first = PrintOutput("walk-print-first.pdf");
    std::string const uri = "file://" + file.string();
    Do("print the first sheet", [file, first] {
        // A file left by an earlier run would make the wait for the end of the print succeed too
        // soon.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        std::filesystem::remove(first, ignored);
        Command(Wizard()->GetPrintPage(), slv::CPrintPanel::ID_PRINT_SHEET_FIRST);
    });
    WaitFor("print dialog", [] { return printtest::ShownPrintDialog() != nullptr; });
    // A step that timed out leaves the walk going on without the dialog.
    Do("print to a file", [uri] {
        if (GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog()) printtest::ChooseFile(dialog, uri, 1);
    });
    WaitFor("file printer chosen", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && printtest::SelectedPrinter(dialog) == "Print to File";
    });
    Stop("60-print-dialog");
    Do("print", [] {
        if (GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog()) printtest::AnswerDialog(dialog, true);
    });
    // The adjustment must be waited for and stopped at before the next wait, whose condition
    // closes it.
    WaitFor("printer adjustment", [] { return Shown<slv::CPrintoutCorrectionDialog>() != nullptr; });
    Stop("61-print-adjustment");
    WaitFor("printed", [file] { return PrintEnded(file); });
    // Moved, not copied: the second print goes to the same name, and with the old file gone only a
    // new one can satisfy the wait for it.
    Do("keep the first print", [file, first] {
        std::error_code failed;
        std::filesystem::rename(file, first, failed);
        if (failed) Finding("the first print " + file.string() + " cannot be moved: " + failed.message());
    });

    Do("print the first sheet again", [] { Command(Wizard()->GetPrintPage(), slv::CPrintPanel::ID_PRINT_SHEET_FIRST); });
    // The dialog can be up before a printer is selected in it, so the offer is read only once
    // there is one.
    WaitFor("print dialog with its printer", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && !printtest::SelectedPrinter(dialog).empty();
    });
    Stop("62-print-dialog-again");
    Do("check what it offers", [uri] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        if (dialog == nullptr) return;
        printtest::SPrintDialogOffer const offer = printtest::OfferOf(dialog);
        if (offer.printer != "Print to File") Finding("the second print dialog offers the printer '" + offer.printer + "'");
        if (offer.outputUri != uri) Finding("the second print dialog offers the file '" + offer.outputUri + "'");
        // Accepted without choosing anything, so the second file is written only from what the
        // dialog offered.
        printtest::AnswerDialog(dialog, true);
    });
    // The second adjustment has no stop of its own; this condition confirms it on the way.
    WaitFor("printed again", [file] { return PrintEnded(file); });
    Do("both prints", [file, first] {
        for (std::filesystem::path const& print : {first, file})
            if (!IsFilled(print)) Finding("no print in " + print.string());
    });
}

} // namespace walk
