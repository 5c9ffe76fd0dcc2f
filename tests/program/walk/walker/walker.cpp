// The program with a walk through its windows, for the walk test: the real
// start-up over the folders that ship beside it. Once the main window shows,
// a timer steps through the wizard's pages, the editor with a text (and its
// Font Settings), a shape, an image and a table, a disc, the format editor,
// the template editor, the print page with two prints, Settings, Help (also
// with an opener that fails) and About (Return and a failing link); the text
// editor opened again beside the first and the table editor (place, tools);
// File > Open project with a file that is no project, then the keyboard;
// at the end Save as template by a double click, the keyboard on the editor
// page (Tab round it, a theme, F10) and File > Open from the editor page (a
// project, a file that is no project) with keys after it; the mouse wheel
// over the first page's targets; Escape in the text and table editors'
// menus; a picture the program does not read; the theme editor within the
// screen, also maximised.
// At every stop it saves a screenshot
// and notes what it finds wrong: a tool without its picture, a tool bar or
// control smaller than it needs or of no size, a cut list entry, an empty
// menu, German words, "for Mac", a text that reads less than 4.5:1 or a
// tool's picture less than 3:1 against its background on the screenshot.
// Then it quits.
//   WALK_REPORT  the notes: "stop <name>", "FAIL <stop>: ...", "note ...",
//                "walk done" at the end
//   WALK_SHOTS   the folder of the screenshots (<stop>.png)
//   WALK_OPENS   the folder where the recording xdg-open leaves its calls
//   WALK_MODE    "designer": the theme designer's program, through the theme
//                editor's pages, in place of the main program; "keyboard":
//                the whole job with keys alone, from the first page to a PDF
//                (targets, tracks, theme, text, picture, save, open, print),
//                noting where the keyboard is after each page change and
//                dialog and any mouse event GTK saw; "small": the main
//                window on a low screen, to the editor page, within the
//                screen, its column of buttons scrolled by the wheel
//
// This file starts the walk, holds its steps through the main window and
// ends it; the other steps, the checks and the driving are in files by
// subject beside it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/eventfilter.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "slv/AboutDialog.h"
#include "slv/App.h"
#include "slv/Content.h"
#include "slv/SelectLanguageDialog.h"
#include "slv/Start.h"
#include "slv/content/ContentPanel.h"
#include "slv/designer/ThemeFrame.h"
#include "slv/document/ItemBase.h"
#include "slv/editor/EditorPanel.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/formateditor/FormatsDialog.h"
#include "slv/pages/TargetPanel.h"
#include "slv/pages/WhatNextPanel.h"
#include "slv/print/PrintPanel.h"
#include "slv/project/Project.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardPage.h"

#include "walker.h"

namespace walk {

// ---------------------------------------------------------------- the walk

// WALK_MODE=designer: the theme designer's program in place of the main one.
bool DesignerMode() {
    return Env("WALK_MODE") == "designer";
}

// WALK_MODE=keyboard: the whole job by the keyboard alone.
bool KeyboardMode() {
    return Env("WALK_MODE") == "keyboard";
}

// WALK_MODE=small: the main window on a low screen, to the editor page.
bool SmallScreenMode() {
    return Env("WALK_MODE") == "small";
}

namespace {

// The format editor's page in view (its window id says its kind).
int FormatEditorPage(slv::CFormatEditorWizard* editor) {
    for (wxWindow* child : editor->GetChildren())
        if (child->IsShown() && child->GetId() >= 10001 && child->GetId() <= 10004) return child->GetId();
    return 0;
}

} // namespace

int PageIndexOf(std::function<bool(slv::CWizard::CWizardPageInfo*)> const& test) {
    for (int i = 0; i < Wizard()->GetPageInfoCount(); ++i)
        if (test(Wizard()->GetPageInfo(i))) return i;
    return -1;
}

namespace {

bool IsEditorOf(slv::CWizard::CWizardPageInfo* info, slv::ItemType type) {
    auto* page = dynamic_cast<slv::CEditorPanel*>(info->page);
    if (page == nullptr || !page->GetItemBase()) return false;
    zuvo::P<slv::CSheetItemFormat> format = page->GetItemBase()->GetFormat();
    return format && format->GetType() == type;
}

void TypeText(graphics::components::CEditTextDialog* dialog, wxString const& text, int points) {
    if (dialog == nullptr) return;
    graphics::components::CRichTextCtrl* editor = dialog->GetEditor();
    editor->SetValue(text);
    wxRichTextAttr size;
    size.SetFontSize(points);
    editor->SetStyle(wxRichTextRange(0, editor->GetLastPosition()), size);
}

} // namespace

zuvo::P<graphics::CGraphicElement> LastElement() {
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr) return nullptr;
    zuvo::P<graphics::CGraphicDocument> document = page->GetEditor()->GetGraphicDocument();
    if (!document || document->GetItemCount() == 0) return nullptr;
    return document->GetItem(document->GetItemCount() - 1);
}

int ElementCount() {
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr || !page->GetEditor()->GetGraphicDocument()) return 0;
    return page->GetEditor()->GetGraphicDocument()->GetItemCount();
}

namespace {

int LineCount(wxRichTextBuffer* buffer) {
    int lines = 0;
    for (wxRichTextObject* child : buffer->GetChildren())
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child)) lines += static_cast<int>(paragraph->GetLines().size());
    return lines;
}

int ParagraphCount(wxRichTextBuffer* buffer) {
    int count = 0;
    for (wxRichTextObject* child : buffer->GetChildren())
        if (dynamic_cast<wxRichTextParagraph*>(child) != nullptr) ++count;
    return count;
}

// The last element is a text whose lines break only where its paragraphs do.
void CheckNewText(std::string const& what) {
    auto* text = dynamic_cast<graphics::CGraphicText*>(LastElement().get());
    if (text == nullptr || text->GetRichTextBuffer() == nullptr) {
        Finding(what + ": no text was inserted");
        return;
    }
    int const lines = LineCount(text->GetRichTextBuffer());
    int const paragraphs = ParagraphCount(text->GetRichTextBuffer());
    if (lines != paragraphs)
        Finding(what + " '" + U(text->GetRawText()) + "' breaks into " + std::to_string(lines) + " lines in a box of " +
                std::to_string(text->GetSize().width) + " mm");
    if (text->GetOverflow()) Finding(what + " is taller than its box");
}

} // namespace

void CWalk::BuildSteps() {
    WaitFor("main window", [] {
        wxFrame* frame = Frame();
        return frame != nullptr && frame->IsShownOnScreen() && Wizard()->GetCurrentPage() == 0;
    });
    Do("watch the menus", [this] { Frame()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
                                         m_menuOpened = true;
                                         e.Skip();
                                     }); });
    Stop("01-target");
    AddTargetWheelSteps();

    // Settings by the keyboard: the menu opens and its first entry is the language.
    Do("focus", [] { GiveKeyboard(Frame()); });
    Settle();
    Do("open Settings", [] { XdoTool("key alt+s"); });
    WaitFor("Settings open", [this] { return m_menuOpened; });
    Settle();
    Do("stop 02-settings-menu", [] {
        CurrentStop() = "02-settings-menu";
        Note("stop 02-settings-menu");
        CheckContrast(Shot());
    });
    Do("choose the first entry", [] { XdoTool("key Return"); });
    WaitFor("language dialog", [] { return Shown<slv::CSelectLanguageDialog>() != nullptr; });
    Stop("03-language");
    Do("close the language dialog", [] { EndShown<slv::CSelectLanguageDialog>(wxID_CANCEL); });
    WaitFor("language dialog closed", [] { return Shown<slv::CSelectLanguageDialog>() == nullptr; });

    // About.
    Do("About", [] { Command(Frame(), wxID_ABOUT); });
    WaitFor("About box", [] { return Shown<slv::CAboutDialog>() != nullptr; });
    Stop("04-about");
    Do("close About", [] { EndShown<slv::CAboutDialog>(wxID_OK); });
    WaitFor("About closed", [] { return Shown<slv::CAboutDialog>() == nullptr; });
    AddAboutSteps();

    // Help of the target page, through F1's command.
    Do("Help", [] { Command(Frame(), 11499); });
    WaitFor("help opened", [] {
        std::error_code ignored;
        for (auto const& entry : std::filesystem::directory_iterator(Env("WALK_OPENS"), ignored)) {
            std::ifstream in(entry.path());
            std::string const call((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (call.find("slv_target.htm") != std::string::npos) {
                Note("note help: " + call);
                return true;
            }
        }
        return false;
    });
    AddHelpFailureSteps();
    AddNoProjectSteps();

    // The format editor: a new jewel-case format, every page kind.
    Do("paper formats", [] { Command(Frame(), 11001 + slv::TargetTypeJewelCase); });
    WaitFor("formats dialog", [] { return Shown<slv::CFormatsDialog>() != nullptr; });
    Stop("05-formats");
    Do("add a format", [] { Press(InShown<slv::CFormatsDialog>(XRCID("AddButton"))); });
    WaitFor("format editor", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        return editor != nullptr && FormatEditorPage(editor) == 10001;
    });
    Stop("06-format-sheet");
    Do("name the format", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        if (auto* name = dynamic_cast<wxTextCtrl*>(editor->FindWindow(XRCID("NameTextCtrl2")))) name->SetValue("Walk");
        Press(editor->FindWindow(XRCID("NextButton")));
    });
    WaitFor("items page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10002; });
    Stop("07-format-items");
    Do("tick the front", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        if (auto* box = dynamic_cast<wxCheckBox*>(editor->FindWindow(XRCID("JewelCaseFrontCheckbox")))) {
            box->SetValue(true);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            event.SetInt(1);
            box->GetEventHandler()->ProcessEvent(event);
        }
        Press(editor->FindWindow(XRCID("NextButton")));
    });
    WaitFor("measures page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10003; });
    Stop("08-format-measures");
    Do("on", [] { Press(InShown<slv::CFormatEditorWizard>(XRCID("NextButton"))); });
    WaitFor("finished page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10004; });
    Stop("09-format-finished");
    Do("leave the format editor", [] { EndShown<slv::CFormatEditorWizard>(wxID_CANCEL); });
    WaitFor("format editor closed", [] { return Shown<slv::CFormatEditorWizard>() == nullptr; });
    Do("close the formats", [] { EndShown<slv::CFormatsDialog>(wxID_CANCEL); });
    WaitFor("formats closed", [] { return Shown<slv::CFormatsDialog>() == nullptr; });

    // A jewel case and a disc, with three tracks.
    Do("choose the targets", [] {
        slv::CTargetPanel* page = Wizard()->GetTargetPage();
        for (char const* name : {"JewelCaseCheckbox", "DiscCheckbox"}) {
            auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(XRCID(name)));
            if (box == nullptr || box->GetValue()) continue;
            box->SetValue(true);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            event.SetInt(1);
            box->GetEventHandler()->ProcessEvent(event);
        }
        zuvo::P<slv::CContent> content = Wizard()->GetProject()->GetContent();
        content->SetTitle("Midnight Sessions");
        char const* const titles[] = {"Midnight Train", "Harbour Lights", "Slow Morning Rain"};
        for (int i = 0; i < 3; ++i) {
            zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeAudio);
            item->SetTitle(titles[i]);
            item->SetPerformer("The Walkers");
            item->SetDuration(200 + 37 * i);
            content->AddItem(item.get());
        }
    });
    Stop("10-targets-chosen");
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("content page", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetContentPage(); });
    Stop("11-content");
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("editor page", [] { return EditorPage() != nullptr && EditorPage()->GetEditor() != nullptr; });
    Stop("12-editor");
    Do("the editor's tools", [] {
        // With the program's own pictures the editor's tools join the tool bar.
        int tools = 0;
        wxToolBar* bar = Wizard()->GetToolBar();
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
            if (bar->GetToolByPos(static_cast<int>(i))->IsButton()) ++tools;
        Note("note 12-editor: " + std::to_string(tools) + " tools on the editor page");
        if (ShipsGraphics() && tools <= 3) Finding("the editor page's tool bar holds only the project tools");
    });

    // A text typed at 24 points.
    Do("new text", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog", [] { return Shown<graphics::components::CEditTextDialog>() != nullptr; });
    Do("type", [] { TypeText(Shown<graphics::components::CEditTextDialog>(), "Midnight Sessions", 24); });
    Stop("13-text-dialog");
    Do("the first text dialog's place and tools", [this] {
        m_firstTextDialog = LookOf(Shown<graphics::components::CEditTextDialog>());
        CheckToolsInView(m_firstTextDialog, "the text editor");
        CheckCentred(m_firstTextDialog.screen, "the text editor");
    });
    AddFontSteps();
    Do("OK", [] { EndShown<graphics::components::CEditTextDialog>(wxID_OK); });
    WaitFor("text inserted", [this] { return ElementCount() == m_elements + 1; });
    Settle();
    Do("check the text", [] { CheckNewText("the new title"); });
    AddTextDialogAgainSteps();
    AddTextMenuEscapeSteps();

    // A shape.
    Do("new shape", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_SHAPE);
    });
    WaitFor("shape dialog", [] { return Shown<graphics::components::CEditShapeDialog>() != nullptr; });
    Stop("14-shape-dialog");
    AddTransparencySteps();
    Do("OK", [] { EndShown<graphics::components::CEditShapeDialog>(wxID_OK); });
    WaitFor("shape inserted", [this] { return ElementCount() == m_elements + 1; });
    AddTransparencyCheck();

    // An image from the program's images, else one of its own.
    Do("new image", [] {
        wxImage picture;
        wxString const folder = slv::CApp::getGlobalInstance()->GetDefautImagePath().GetFullPath();
        wxArrayString files;
        if (wxDirExists(folder)) wxDir::GetAllFiles(folder, &files, "*.png", wxDIR_FILES);
        if (!files.empty()) picture.LoadFile(files[0]);
        if (!picture.IsOk()) {
            picture.Create(160, 120);
            picture.SetRGB(wxRect(0, 0, 160, 120), 40, 90, 160);
            picture.SetRGB(wxRect(40, 30, 80, 60), 240, 200, 60);
        }
        wxBitmap bitmap(picture);
        EditorPage()->GetEditor()->AddNewImage(-1, -1, true, &bitmap);
    });

    // The table of contents of the three tracks.
    Do("new table of contents", [this] {
        m_elements = ElementCount();
        Command(Frame(), slv::ID_EDITORPANEL_TABLE_CONTENT);
    });
    WaitFor("table inserted", [this] { return ElementCount() == m_elements + 1; });
    Stop("15-editor-elements");
    Do("check the table", [] {
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (table == nullptr) {
            Finding("no table of contents was inserted");
            return;
        }
        if (table->GetRowCount() != 4) Finding("the table of contents has " + std::to_string(table->GetRowCount()) + " rows");
        if (table->GetLayoutSize().height > table->GetSize().height + 0.01)
            Finding("the table of contents shows " + std::to_string(table->GetSize().height) + " mm of " +
                    std::to_string(table->GetLayoutSize().height));
        for (int c = 0; c < table->GetColCount(); ++c) {
            wxRichTextBuffer* header = table->GetCell(c, 0)->GetRichTextBuffer();
            if (table->GetCol(c)->GetVisible() && header != nullptr && LineCount(header) > ParagraphCount(header))
                Finding("the header '" + U(table->GetCell(c, 0)->GetRawText()) + "' is broken");
        }
    });
    AddTableDialogSteps();
    AddTableMenuEscapeSteps();
    AddRefusedPictureSteps();

    // A title on the disc lands in its ring.
    Do("to the disc", [] {
        int const disc = PageIndexOf([](slv::CWizard::CWizardPageInfo* info) { return IsEditorOf(info, slv::ItemTypeDisc); });
        if (disc < 0) {
            Finding("no disc page");
            return;
        }
        Deliver([disc] { Wizard()->SetCurrentPage(disc, false); });
    });
    WaitFor("disc page", [] {
        slv::CEditorPanel* page = EditorPage();
        return page != nullptr && page->GetItemBase() && page->GetItemBase()->GetFormat() &&
               page->GetItemBase()->GetFormat()->GetType() == slv::ItemTypeDisc;
    });
    Do("new disc title", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog", [] { return Shown<graphics::components::CEditTextDialog>() != nullptr; });
    Do("type", [] { TypeText(Shown<graphics::components::CEditTextDialog>(), "Midnight", 24); });
    Do("OK", [] { EndShown<graphics::components::CEditTextDialog>(wxID_OK); });
    WaitFor("text inserted", [this] { return ElementCount() == m_elements + 1; });
    Stop("16-disc");
    Do("check the disc title", [] {
        CheckNewText("the disc's title");
        zuvo::P<graphics::CGraphicElement> text = LastElement();
        zuvo::P<graphics::CGraphicDocumentMask> mask = EditorPage()->GetEditor()->GetGraphicMask();
        if (text && mask && !mask->Shows(text->GetCenter()))
            Finding("the disc's title is not on the printable ring");
    });

    AddTemplateEditorSteps();

    // The print page and the last page.
    Do("to the print page", [] { Deliver([] { Wizard()->GotoPrintPage(); }); });
    WaitFor("print page", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetPrintPage(); });
    Stop("17-print");
    AddPrintSteps();
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("what next", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetWhatNextPage(); });
    Stop("18-what-next");
    AddSaveTemplateDoubleClickSteps();
    AddEditorKeyboardSteps();
    AddOpenFromEditorSteps();

    Do("quit", [this] {
        Note("walk done");
        m_boxes.quitting = true;
        Deliver([] { Wizard()->QuitWizard(); });
    });
}

namespace {

// Starts the walk on the first idle time after the main window was made and
// ends it with that window.
class CStarter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (m_walk == nullptr && !m_done && event.GetEventType() == wxEVT_IDLE && wxTheApp != nullptr &&
            DesignerMode() && Shown<slv::CThemeFrame>() != nullptr) {
            m_frame = Shown<slv::CThemeFrame>();
            m_walk.reset(new CWalk());
        } else if (m_walk == nullptr && !m_done && event.GetEventType() == wxEVT_IDLE && wxTheApp != nullptr &&
                   !DesignerMode() && slv::CApp::getGlobalInstance()->GetWizard() != nullptr) {
            m_frame = Frame();
            m_walk.reset(new CWalk());
        } else if (m_walk != nullptr && event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == m_frame) {
            m_walk.reset();
            m_done = true;
        }
        return Event_Skip;
    }
    void End() { m_walk.reset(); }

private:
    std::unique_ptr<CWalk> m_walk;
    wxObject* m_frame = nullptr;
    bool m_done = false;
};

} // namespace

} // namespace walk

using namespace walk;

// GLib's messages as GLib prints them; a toolkit critical or warning also
// with the stack that logged it (the first few), for the test to show.
void LogWithStack(gchar const* domain, GLogLevelFlags level, gchar const* message, gpointer data) {
    g_log_default_handler(domain, level, message, data);
    static int stacks = 0;
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) == 0 || stacks >= 3) return;
    ++stacks;
    std::fprintf(stderr, "walk stack at a toolkit complaint after stop %s:\n", CurrentStop().c_str());
    PrintStack();
}

int main(int argc, char** argv) {
    Note("start");
    g_log_set_default_handler(&LogWithStack, nullptr);
    StartStallWatch();
    CStarter starter;
    wxEvtHandler::AddFilter(&starter);
    std::wstring const line = slv::JoinArguments(argc, argv);
    int const status = DesignerMode() ? SLV_StartVedizEviruruv(line.c_str()) : SLV_StartSleeveForge(line.c_str());
    wxEvtHandler::RemoveFilter(&starter);
    starter.End();
    Note("end " + std::to_string(status));
    return status;
}
