// The text dialog: placement and size, the starting key, the keys that accept
// and cancel (with and without menu bar and toolbar; Escape in an open menu
// closes the menu alone; F10 in the editor opens the menu bar), the close box, select
// all, the paragraph and character commands, URLs, the theme editor's
// write-back, Paste's state for a field other than the editor, and an
// untouched editor that wakes nothing.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "graphics/dialogs/DialogTools.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/PasteState.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/richtext/RichTextTools.h"
#include "graphics/richtext/RichTextXml.h"
#include "support/temp_folder.h"

using namespace graphics;
using graphics::components::CEditTextDialog;

namespace {

// One paragraph holding the text (no run when it is empty), its ranges set.
std::unique_ptr<wxRichTextBuffer> TextBuffer(wxString const& text, wxRichTextAttr const* attr = nullptr) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextParagraph* paragraph = graphicstest::AddParagraph(*buffer);
    if (!text.empty()) graphicstest::AddRun(paragraph, text, attr);
    buffer->UpdateRanges();
    return buffer;
}

struct STextDialog {
    explicit STextDialog(bool bars = true, long style = wxDEFAULT_FRAME_STYLE)
        : dialog((dialogtest::ShowAMainWindowFirst(), new CEditTextDialog(nullptr, style, bars, bars))) {}
    ~STextDialog() {
        dialog->Destroy();
        wxTheApp->Yield(true);
    }
    CEditTextDialog* dialog;
};

// Runs DoModal; the step ends the run, a timeout ends it with an abort.
bool RunDialog(CEditTextDialog* dialog, std::function<bool()> run, std::function<void()> step, bool* ran,
               std::function<void()> retry = nullptr) {
    dialogtest::CModalScript script(dialog, std::move(step), [dialog] { dialog->EndModal(wxID_ABORT); });
    if (retry) script.SetRetry(std::move(retry));
    bool result = run();
    *ran = script.Ran() && !script.TimedOut();
    return result;
}

// Types the keys (xdotool names) into the shown frame.
bool Keys(wxTopLevelWindow* frame, char const* keys) {
    // A frame just shown takes the focus only once the window manager has
    // framed it and made it the active window.
    dialogtest::Until([frame] { return dialogtest::Framed(frame) && frame->IsActive(); });
    unsigned long xid = skintest::XWindowOf(frame);
    if (xid == 0 || !skintest::FocusWindow(std::to_string(xid))) return false;
    // GTK has taken the focus in: the frame is still the active one.
    dialogtest::Until([frame] { return frame->IsActive(); });
    return graphicstest::runTool({"xdotool", "key", "--clearmodifiers", keys}) == 0;
}

void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

bool CommandProcessed(CEditTextDialog* dialog, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(dialog);
    return dialog->GetEventHandler()->ProcessEvent(event);
}

TEST(EditTextDialog, TheTwoArgumentFormCentresTheFrame) {
    dialogtest::CPointerLock lock;
    STextDialog d;
    auto buffer = TextBuffer("unchanged");
    bool ran = false;
    bool result = RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get()); },
        [&] {
            EXPECT_EQ("Text Editor", d.dialog->GetTitle());
            // 600 wide, or as wide as its tools need, and 400 high within the
            // few pixels by which wxWidgets' guess of the window manager's
            // frame follows the last window it saw framed (another dialog
            // shown before in the process).
            int const width = std::max(600, d.dialog->GetMinSize().x);
            wxSize const size = d.dialog->GetSize();
            EXPECT_EQ(width, size.x);
            EXPECT_NEAR(400, size.y, 4);
            EXPECT_GE(d.dialog->GetToolBar()->GetSize().x, d.dialog->GetToolBar()->GetBestSize().x);
            wxRect screen = wxDisplay(0u).GetGeometry();
            wxPoint at = d.dialog->GetPosition();
            EXPECT_NEAR((screen.width - width) / 2, at.x, 1);
            EXPECT_NEAR((screen.height - size.y) / 2, at.y, 2);
            d.dialog->GetEditor()->AppendText(" but typed");
            dialogtest::Settle(10);
            EXPECT_TRUE(dialogtest::Screenshot(d.dialog, "edit-text").IsOk());
            Click(d.dialog->FindWindow(wxID_CANCEL));
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result);
    EXPECT_EQ("unchanged", buffer->GetText());
}

TEST(EditTextDialog, MenusAndToolsCarryTheirTextsAndKinds) {
    STextDialog d;
    wxMenuBar* bar = d.dialog->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(3u, bar->GetMenuCount());
    struct SCase {
        int id;
        char const* label;
    } const cases[] = {{wxID_UNDO, "&Undo\tCtrl+Z"},
                       {wxID_SELECTALL, "Select A&ll"},
                       {CEditTextDialog::ID_BOLD, "&Bold\tCtrl+B"},
                       {CEditTextDialog::ID_ITALIC, "&Italic\tCtrl+I"},
                       {CEditTextDialog::ID_INSERT_SYMBOL, "&Symbol..."},
                       {CEditTextDialog::ID_INSERT_URL, "&URL..."},
                       {CEditTextDialog::ID_LINE_SPACING_HALF, "1.5x Line Spacing"}};
    for (SCase const& c : cases) {
        wxMenuItem* item = bar->FindItem(c.id);
        ASSERT_NE(nullptr, item) << c.label;
        EXPECT_EQ(c.label, item->GetItemLabel()) << c.label;
    }
    EXPECT_TRUE(bar->FindItem(CEditTextDialog::ID_BOLD)->IsCheckable());
    wxToolBar* tools = d.dialog->GetToolBar();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(wxITEM_CHECK, tools->FindById(CEditTextDialog::ID_BOLD)->GetKind());
    EXPECT_EQ(wxITEM_NORMAL, tools->FindById(CEditTextDialog::ID_INSERT_URL)->GetKind());
    EXPECT_EQ("Insert URL", tools->GetToolShortHelp(CEditTextDialog::ID_INSERT_URL));

    STextDialog bare(false);
    EXPECT_EQ(nullptr, bare.dialog->GetMenuBar());
    EXPECT_EQ(nullptr, bare.dialog->GetToolBar());
}

TEST(EditTextDialog, ARectanglePlacesTheEditorOverIt) {
    dialogtest::CPointerLock lock;
    STextDialog d(false, wxCLIP_CHILDREN | wxCLOSE_BOX | wxRESIZE_BORDER);
    auto buffer = TextBuffer("cell");
    bool ran = false;
    wxPoint corner;
    wxSize area;
    RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get(), wxRect(300, 400, 200, 20)); },
        [&] {
            dialogtest::Until([&] { return d.dialog->GetEditor()->GetScreenPosition() == wxPoint(296, 396); });
            corner = d.dialog->GetEditor()->GetScreenPosition();
            area = d.dialog->GetEditor()->GetSize();
            d.dialog->EndModal(wxID_CANCEL);
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(wxPoint(296, 396), corner);
    EXPECT_EQ(wxSize(450, 50), area);
}

TEST(EditTextDialog, AStartingKeyIsTypedIntoTheEditor) {
    dialogtest::CPointerLock lock;
    STextDialog d(false);
    auto buffer = TextBuffer("");
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'b';
    key.m_uniChar = 'b';
    key.SetId(-31000);  // as from the window that saw it
    bool ran = false;
    wxString shown;
    bool result = RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get(), wxRect(0, 0, 0, 0), &key); },
        [&] {
            shown = d.dialog->GetEditor()->GetValue();
            Click(d.dialog->FindWindow(CEditTextDialog::ID_OK));
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(result);
    EXPECT_EQ("b", shown);
    EXPECT_EQ("b", buffer->GetText());
}

TEST(EditTextDialog, KeysAcceptAndCancelWithAndWithoutBars) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    dialogtest::CPointerLock lock;
    struct SCase {
        char const* keys;
        bool accepted;
    } const cases[] = {{"ctrl+Return", true}, {"alt+s", true}, {"Escape", false}};
    for (bool bars : {true, false}) {
        for (SCase const& c : cases) {
            STextDialog d(bars);
            auto buffer = TextBuffer("abc");
            bool ran = false;
            bool sent = false;
            bool result = RunDialog(
                d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get()); },
                [&] {
                    d.dialog->GetEditor()->SetInsertionPointEnd();
                    d.dialog->GetEditor()->WriteText("X");
                    sent = Keys(d.dialog, c.keys);
                },
                &ran, [&] { Keys(d.dialog, c.keys); });
            EXPECT_TRUE(ran) << c.keys;
            EXPECT_TRUE(sent) << c.keys;
            EXPECT_EQ(c.accepted, result) << c.keys << " bars " << bars;
            EXPECT_EQ(c.accepted ? "abcX" : "abc", buffer->GetText()) << c.keys << " bars " << bars;
        }
    }
}

// Escape in a menu opened by a click closes the menu alone: the editor stays
// with the typed text, which the next key then accepts or (Escape with no
// menu open) cancels.
TEST(EditTextDialog, EscapeInAnOpenMenuClosesTheMenuAlone) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    dialogtest::CPointerLock lock;
    struct SCase {
        char const* then;
        bool accepted;
    } const cases[] = {{"ctrl+Return", true}, {"Escape", false}};
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.then);
        STextDialog d;
        auto buffer = TextBuffer("abc");
        bool menuGone = false, stayed = false;
        wxString kept;
        // The Format menu, the bar's second.
        std::vector<std::function<bool()>> steps = dialogtest::EscapeInMenuSteps(d.dialog, 1, &menuGone);
        steps.insert(steps.begin(), [&] {
            d.dialog->GetEditor()->SetInsertionPointEnd();
            d.dialog->GetEditor()->WriteText("X");
            return true;
        });
        auto settled = std::make_shared<int>(0);
        auto sent = std::make_shared<std::chrono::steady_clock::time_point>();
        steps.push_back([&, settled] {
            if (++*settled < 10) return false;
            stayed = d.dialog->IsShown();
            kept = d.dialog->GetEditor()->GetValue();
            return true;
        });
        // The next key, again should a loaded display lose it.
        steps.push_back([&, sent] {
            if (!d.dialog->IsShown()) return true;
            auto const now = std::chrono::steady_clock::now();
            if (now - *sent > std::chrono::seconds(3)) {
                *sent = now;
                graphicstest::runTool({"xdotool", "key", "--clearmodifiers", c.then});
            }
            return false;
        });
        dialogtest::CModalSteps run(steps, [&d] { d.dialog->EndModal(wxID_ABORT); });
        bool const result = d.dialog->DoModal(EditorModePage, buffer.get());
        EXPECT_FALSE(run.TimedOut());
        EXPECT_TRUE(menuGone) << "Escape left the menu open";
        EXPECT_TRUE(stayed) << "Escape in the menu closed the editor";
        EXPECT_EQ("abcX", kept);
        EXPECT_EQ(c.accepted, result);
        EXPECT_EQ(c.accepted ? "abcX" : "abc", buffer->GetText());
    }
}

// F10 with the keyboard in the editor opens the menu bar, as in any other
// window; Escape closes the menu, and the next Escape cancels.
TEST(EditTextDialog, F10InTheEditorOpensTheMenuBar) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    dialogtest::CPointerLock lock;
    STextDialog d;
    auto buffer = TextBuffer("abc");
    bool opened = false, closed = false;
    auto sent = std::make_shared<std::chrono::steady_clock::time_point>();
    auto ticks = std::make_shared<int>(0);
    // A key again every three seconds, should a loaded display lose one.
    auto again = [sent](char const* key) {
        auto const now = std::chrono::steady_clock::now();
        if (now - *sent < std::chrono::seconds(3)) return;
        *sent = now;
        graphicstest::runTool({"xdotool", "key", "--clearmodifiers", key});
    };
    std::vector<std::function<bool()>> const steps = {
        [&d, ticks] { return dialogtest::Framed(d.dialog) && d.dialog->IsActive() && ++*ticks > 20; },
        [&d] { return wxWindow::FindFocus() == d.dialog->GetEditor(); },
        [&, again] {
            opened = d.dialog->IsMenuOpen();
            if (!opened) again("F10");
            return opened;
        },
        [&, sent] {
            *sent = std::chrono::steady_clock::time_point();
            return true;
        },
        [&, again] {
            closed = !d.dialog->IsMenuOpen();
            if (!closed) again("Escape");
            return closed;
        },
        [&, sent] {
            *sent = std::chrono::steady_clock::time_point();
            return true;
        },
        [&, again] {
            if (!d.dialog->IsShown()) return true;
            again("Escape");
            return false;
        },
    };
    dialogtest::CModalSteps run(steps, [&d] { d.dialog->EndModal(wxID_ABORT); });
    bool const result = d.dialog->DoModal(EditorModePage, buffer.get());
    EXPECT_FALSE(run.TimedOut());
    EXPECT_TRUE(opened) << "F10 opened no menu";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(result);
    EXPECT_EQ("abc", buffer->GetText());
}

TEST(EditTextDialog, TheCloseBoxKeepsTheBuffer) {
    dialogtest::CPointerLock lock;
    STextDialog d;
    auto buffer = TextBuffer("abc");
    std::string before = graphicstest::SaveXml(*buffer);
    bool ran = false;
    bool result = RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get()); },
        [&] {
            d.dialog->GetEditor()->WriteText("typed");
            d.dialog->Close();
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result);
    EXPECT_EQ(before, graphicstest::SaveXml(*buffer));
    ASSERT_NE(nullptr, d.dialog->GetEditor()->GetCaret());
    EXPECT_FALSE(d.dialog->GetEditor()->GetCaret()->IsVisible());
    // The editor goes on taking idle time until the frame is gone.
    dialogtest::Settle(10);
}

// The selection is looked at every tick after the key; the key goes again
// every three seconds, should a loaded display lose it.
TEST(EditTextDialog, CtrlASelectsAllText) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    dialogtest::CPointerLock lock;
    STextDialog d;
    auto buffer = TextBuffer("select all of this");
    bool selected = false;
    auto sent = std::make_shared<std::chrono::steady_clock::time_point>();
    std::vector<std::function<bool()>> const steps = {
        [&d] { return dialogtest::Framed(d.dialog); },
        [&d, sent] {
            d.dialog->GetEditor()->SelectNone();
            EXPECT_EQ("", d.dialog->GetEditor()->GetStringSelection());
            Keys(d.dialog, "ctrl+a");
            *sent = std::chrono::steady_clock::now();
            return true;
        },
        [&, sent] {
            selected = d.dialog->GetEditor()->GetStringSelection().StartsWith("select all of this");
            if (selected) {
                d.dialog->EndModal(wxID_CANCEL);
                return true;
            }
            auto const now = std::chrono::steady_clock::now();
            if (now - *sent > std::chrono::seconds(3)) {
                *sent = now;
                Keys(d.dialog, "ctrl+a");
            }
            return false;
        },
    };
    dialogtest::CModalSteps run(steps, [&d] { d.dialog->EndModal(wxID_ABORT); });
    d.dialog->DoModal(EditorModePage, buffer.get());
    EXPECT_FALSE(run.TimedOut());
    EXPECT_TRUE(selected);
}

// The paragraph attribute at the start of the editor.
wxRichTextAttr ParagraphAt0(components::CRichTextCtrl* editor, long flag) {
    wxRichTextAttr attr;
    attr.SetFlags(flag);
    editor->GetStyle(0, attr);
    return attr;
}

TEST(EditTextDialog, IndentLessStopsAtZero) {
    STextDialog d;
    struct SCase {
        int indent;
        int expected;
        bool changes;
    } const cases[] = {{50, 0, true}, {0, 0, false}, {250, 150, true}};
    for (SCase const& c : cases) {
        wxRichTextAttr para;
        para.SetLeftIndent(c.indent, 0);
        auto buffer = TextBuffer("text");
        buffer->GetChild(0)->SetAttributes(para);
        d.dialog->GetEditor()->LoadBuffer(*buffer);
        CommandProcessed(d.dialog, CEditTextDialog::ID_INDENT_LESS);
        EXPECT_EQ(c.expected, ParagraphAt0(d.dialog->GetEditor(), wxTEXT_ATTR_LEFT_INDENT).GetLeftIndent())
            << c.indent;
        EXPECT_EQ(c.changes, d.dialog->GetEditor()->CanUndo()) << c.indent;
    }
    d.dialog->GetEditor()->LoadBuffer(*TextBuffer("text"));
    CommandProcessed(d.dialog, CEditTextDialog::ID_INDENT_MORE);
    EXPECT_EQ(100, ParagraphAt0(d.dialog->GetEditor(), wxTEXT_ATTR_LEFT_INDENT).GetLeftIndent());
}

TEST(EditTextDialog, ParagraphSpacingLessNeedsTwenty) {
    STextDialog d;
    struct SCase {
        int spacing;
        int expected;
        bool changes;
    } const cases[] = {{19, 19, false}, {20, 0, true}, {45, 25, true}};
    for (SCase const& c : cases) {
        wxRichTextAttr para;
        para.SetParagraphSpacingAfter(c.spacing);
        auto buffer = TextBuffer("text");
        buffer->GetChild(0)->SetAttributes(para);
        d.dialog->GetEditor()->LoadBuffer(*buffer);
        CommandProcessed(d.dialog, CEditTextDialog::ID_PARAGRAPH_SPACING_LESS);
        EXPECT_EQ(c.expected,
                  ParagraphAt0(d.dialog->GetEditor(), wxTEXT_ATTR_PARA_SPACING_AFTER).GetParagraphSpacingAfter())
            << c.spacing;
        EXPECT_EQ(c.changes, d.dialog->GetEditor()->CanUndo()) << c.spacing;
    }
    CommandProcessed(d.dialog, CEditTextDialog::ID_LINE_SPACING_DOUBLE);
    EXPECT_EQ(20, ParagraphAt0(d.dialog->GetEditor(), wxTEXT_ATTR_LINE_SPACING).GetLineSpacing());
}

TEST(EditTextDialog, BoldIsCheckedWhenTheWholeSelectionIsBold) {
    STextDialog d;
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    auto buffer = TextBuffer("bold", &bold);
    graphicstest::AddRun(static_cast<wxRichTextParagraph*>(buffer->GetChild(0)), " plain");
    buffer->UpdateRanges();
    d.dialog->GetEditor()->LoadBuffer(*buffer);
    auto checked = [&] {
        wxUpdateUIEvent event(CEditTextDialog::ID_BOLD);
        event.SetEventObject(d.dialog);
        d.dialog->GetEventHandler()->ProcessEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    };
    d.dialog->GetEditor()->SetSelection(0, 4);
    EXPECT_TRUE(checked());
    d.dialog->GetEditor()->SetSelection(0, 7);
    EXPECT_FALSE(checked());
    // The command makes the whole selection bold.
    CommandProcessed(d.dialog, CEditTextDialog::ID_BOLD);
    EXPECT_TRUE(checked());
}

TEST(EditTextDialog, TheFormattingCommandsNeedASelection) {
    STextDialog d;
    d.dialog->GetEditor()->LoadBuffer(*TextBuffer("some text"));
    auto enabled = [&](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(d.dialog);
        d.dialog->GetEventHandler()->ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    };
    d.dialog->GetEditor()->SelectNone();
    EXPECT_FALSE(enabled(CEditTextDialog::ID_FORMAT));
    EXPECT_FALSE(enabled(CEditTextDialog::ID_PARAGRAPH));
    EXPECT_TRUE(enabled(CEditTextDialog::ID_FONT));
    d.dialog->GetEditor()->SetSelection(0, 4);
    EXPECT_TRUE(enabled(CEditTextDialog::ID_FORMAT));
    EXPECT_TRUE(enabled(CEditTextDialog::ID_PARAGRAPH));
}

// OK on a text of more paragraphs than a text may hold tells the user why
// and keeps the dialog open with the text (a file holding it would be
// refused when opened again); shortened, the text is accepted.
TEST(EditTextDialog, OkOnATextBeyondWhatAPageShowsTellsWhyAndKeepsTheDialog) {
    dialogtest::CPointerLock lock;
    STextDialog d;
    auto buffer = TextBuffer("abc");
    wxString lines;
    for (size_t i = 0; i < MaxRichTextParagraphs; ++i) lines += "a\n";
    dialogtest::CMessageBoxes boxes;
    bool ran = false;
    bool stayed = false;
    size_t told = 0;
    bool const result = RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModePage, buffer.get()); },
        [&] {
            // Frozen, the editor lays the long text out at no point (OK reads
            // the buffer alone); thawed, it lays out the short one.
            d.dialog->GetEditor()->Freeze();
            d.dialog->GetEditor()->SetInsertionPointEnd();
            d.dialog->GetEditor()->WriteText(lines);
            Click(d.dialog->FindWindow(CEditTextDialog::ID_OK));
            told = boxes.shown.size();
            stayed = d.dialog->IsModal();
            d.dialog->GetEditor()->SetValue("short");
            d.dialog->GetEditor()->Thaw();
            Click(d.dialog->FindWindow(CEditTextDialog::ID_OK));
        },
        &ran);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(1u, told);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("The text holds more than 4096 paragraphs, more than a page shows. Shorten it to keep it.",
              boxes.shown[0]);
    EXPECT_TRUE(result);
    EXPECT_EQ("short", buffer->GetText());
}

// Answers the next text prompt with the text.
class CPromptAnswer : public wxTimer {
public:
    explicit CPromptAnswer(wxString text) : m_text(std::move(text)) { Start(20); }
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* prompt = dynamic_cast<wxTextEntryDialog*>(window);
            if (prompt == nullptr || !prompt->IsShown()) continue;
            Stop();
            answered = true;
            prompt->SetValue(m_text);
            prompt->EndModal(wxID_OK);
            return;
        }
    }
    bool answered = false;

private:
    wxString m_text;
};

TEST(EditTextDialog, AnInsertedUrlIsBlueUnderlinedAndSurvivesTheXml) {
    dialogtest::CPointerLock lock;
    STextDialog d;
    d.dialog->GetEditor()->LoadBuffer(*TextBuffer(""));
    wxString const url = "http://example.org/?a=1&b=<2>";
    {
        CPromptAnswer answer(url);
        CommandProcessed(d.dialog, CEditTextDialog::ID_INSERT_URL);
        EXPECT_TRUE(answer.answered);
    }
    components::CRichTextCtrl* editor = d.dialog->GetEditor();
    EXPECT_EQ(url, editor->GetValue());
    wxRichTextAttr attr;
    ASSERT_TRUE(editor->GetStyle(3, attr));
    EXPECT_EQ(*wxBLUE, attr.GetTextColour());
    EXPECT_TRUE(attr.GetFontUnderlined());
    EXPECT_EQ(url, attr.GetURL());

    wxRichTextBuffer saved;
    editor->SaveBuffer(saved);
    std::string xml = graphicstest::SaveXml(saved);
    std::string path = std::string(dialogtest::OutputFolder().utf8_str()) + "/url.xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(xml.data(), 1, xml.size(), file);
    std::fclose(file);
    EXPECT_EQ(0, graphicstest::runTool({"xmllint", "--noout", path}));
    wxRichTextBuffer back;
    ASSERT_TRUE(graphicstest::LoadXml(back, xml));
    wxRichTextAttr backAttr;
    ASSERT_TRUE(back.GetStyle(3, backAttr));
    EXPECT_EQ(url, backAttr.GetURL());

    // An empty answer inserts nothing.
    {
        CPromptAnswer answer("");
        CommandProcessed(d.dialog, CEditTextDialog::ID_INSERT_URL);
    }
    EXPECT_EQ(url, editor->GetValue());

    // A click on the URL is served and changes nothing.
    wxMouseEvent mouse(wxEVT_LEFT_DOWN);
    wxTextUrlEvent click(editor->GetId(), mouse, 0, 5);
    click.SetEventObject(editor);
    EXPECT_TRUE(editor->GetEventHandler()->ProcessEvent(click));
    EXPECT_EQ(url, editor->GetValue());
}

class CThemeValues : public zuvo::CObject, public virtual IContentProvider {
public:
    int GetContentIDCount() override { return 1; }
    wxString GetContentID(int) override { return "title"; }
    wxString ContentIdToThemeValue(wxString const& id) override { return id == "title" ? "Theme title" : ""; }
    wxString ContentIDtoString(wxString const& id) override { return id; }
};

// Installs the provider while it lives.
struct SProvider {
    SProvider() { CGraphicElement::SetContentProvider(zuvo::newObj<CThemeValues>().get()); }
    ~SProvider() { CGraphicElement::SetContentProvider(nullptr); }
};

TEST(EditTextDialog, TheThemeEditorKeepsPlainTextInTheFirstFormat) {
    dialogtest::CPointerLock lock;
    SProvider provider;
    struct SCase {
        char const* contentId;
        char const* text;
    } const cases[] = {{"", "redgreen"}, {"title", "Theme title"}, {"other", "redgreen"}};
    for (SCase const& c : cases) {
        wxRichTextAttr red;
        red.SetTextColour(*wxRED);
        wxRichTextAttr green;
        green.SetTextColour(*wxGREEN);
        auto buffer = TextBuffer("red", &red);
        graphicstest::AddRun(static_cast<wxRichTextParagraph*>(buffer->GetChild(0)), "green", &green);
        buffer->UpdateRanges();
        STextDialog d;
        d.dialog->SetContentId(c.contentId);
        EXPECT_EQ(c.contentId, d.dialog->GetContentId());
        bool ran = false;
        bool result = RunDialog(
            d.dialog, [&] { return d.dialog->DoModal(EditorModeTheme, buffer.get()); },
            [&] { Click(d.dialog->FindWindow(CEditTextDialog::ID_OK)); }, &ran);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(result);
        EXPECT_EQ(c.text, buffer->GetText()) << c.contentId;
        long const length = static_cast<long>(wxString(c.text).length());
        for (long i = 0; i < length; ++i) {
            wxRichTextAttr attr;
            ASSERT_TRUE(buffer->GetStyle(i, attr));
            EXPECT_EQ(*wxRED, attr.GetTextColour()) << c.contentId << " at " << i;
        }
        EXPECT_FALSE(buffer->GetCommandProcessor()->CanUndo());
    }
}

TEST(EditTextDialog, TheThemeEditorWritesAnEmptyTextBackAsItIs) {
    dialogtest::CPointerLock lock;
    SProvider provider;
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    auto buffer = TextBuffer("");
    buffer->GetChild(0)->SetAttributes(centred);
    std::string before = graphicstest::SaveXml(*buffer);
    STextDialog d;
    d.dialog->SetContentId("title");
    bool ran = false;
    bool result = RunDialog(
        d.dialog, [&] { return d.dialog->DoModal(EditorModeTheme, buffer.get()); },
        [&] { Click(d.dialog->FindWindow(CEditTextDialog::ID_OK)); }, &ran);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(result);
    EXPECT_EQ("", buffer->GetText());
    EXPECT_EQ(before, graphicstest::SaveXml(*buffer));
}

} // namespace

// Paste's state for a field that is not the editor (one of Font Settings over
// the dialog) comes from the clipboard as last seen: an owner that stopped
// answering holds nothing up. The field's own answer waited for the owner
// in a loop of its own at every idle time, where no window was drawn.
TEST(EditTextDialog, PastesStateForAnotherFieldNeverWaitsForTheClipboardsOwner) {
    graphicstest::CClipboardLock turn;
    testsupport::CTempFolder const scratch("edittext-owner");
    graphicstest::CStoppedTextOwner const owner(scratch.path());
    ASSERT_TRUE(owner.Ready());
    STextDialog d;
    auto* over = new wxDialog(d.dialog, wxID_ANY, "Font Settings");
    auto* field = new wxTextCtrl(over, wxID_ANY, "Serif");
    field->SetFocus();
    ASSERT_EQ(field, wxFindFocusDescendant(d.dialog));
    wxUpdateUIEvent update(wxID_PASTE);
    EXPECT_FALSE(graphicstest::RunsALoop([&] { d.dialog->ProcessWindowEvent(update); }));
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_TRUE(update.GetEnabled());
    field->SetEditable(false);
    wxUpdateUIEvent readOnly(wxID_PASTE);
    d.dialog->ProcessWindowEvent(readOnly);
    EXPECT_FALSE(readOnly.GetEnabled());
    over->Destroy();
}

namespace {

// The desktop's cursor blink ends a second after the caret last moved, as a
// user may set it (GTK's "gtk-cursor-blink-timeout"), for the object's life.
class CShortBlink {
public:
    CShortBlink() : m_settings(gtk_settings_get_default()) {
        if (m_settings == nullptr) return;
        g_object_get(m_settings, "gtk-cursor-blink-timeout", &m_seconds, nullptr);
        g_object_set(m_settings, "gtk-cursor-blink-timeout", 1, nullptr);
    }
    ~CShortBlink() {
        if (m_settings != nullptr) g_object_set(m_settings, "gtk-cursor-blink-timeout", m_seconds, nullptr);
    }
    CShortBlink(CShortBlink const&) = delete;
    CShortBlink& operator=(CShortBlink const&) = delete;

private:
    GtkSettings* m_settings;
    gint m_seconds = 10;
};

// How often the thread has given up the processor (waited for something).
long WaitsOfThread(pid_t thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// The events the loop handles, by type, while counting is on.
class CEventCount : public wxEventFilter {
public:
    CEventCount() { wxEvtHandler::AddFilter(this); }
    ~CEventCount() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (m_on) ++m_counts[event.GetEventType()];
        return Event_Skip;
    }
    void Start() { m_on = true; }
    void Stop() { m_on = false; }
    int Of(wxEventType type) const {
        auto const found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }
    int All() const {
        int all = 0;
        for (auto const& count : m_counts) all += count.second;
        return all;
    }

private:
    std::atomic<bool> m_on{false};
    std::map<wxEventType, int> m_counts;
};

// The columns of the picture holding dark pixels in at least `rows` rows.
std::vector<int> DarkColumns(wxImage const& image, int rows) {
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x) {
        int dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200) ++dark;
        if (dark >= rows) columns.push_back(x);
    }
    return columns;
}

} // namespace

// An untouched Text Editor takes no processor time: its caret, drawn where
// the text goes on, blinks as the desktop's fields do and stays on once the
// blink's time after its last move is over; from then on no paint, idle
// time, update or timer comes, and the GUI thread does not wake. A move
// blinks it again. The caret was drawn nowhere, and each paint asked for
// the next: 60 a second.
TEST(EditTextDialog, AnUntouchedEditorWakesNothing) {
    dialogtest::CPointerLock lock;
    testsupport::CTempFolder const scratch("edittext-idle");
    ASSERT_FALSE(scratch.path().empty());
    CShortBlink const blink;
    STextDialog d;
    auto buffer = TextBuffer("");
    pid_t const gui = static_cast<pid_t>(syscall(SYS_gettid));
    graphics::components::CRichTextCtrl* editor = d.dialog->GetEditor();
    CEventCount events;
    long waits = -1;
    bool blinked = false, stopped = false, moved = false, blinksAfterAMove = false;
    std::vector<int> caret;
    std::thread observer;
    // Steps of its own, which stop their timer once the caret has stopped.
    wxTimer poll;
    auto const started = std::chrono::steady_clock::now();
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialogtest::Framed(d.dialog)) return;
        blinked = blinked || editor->IsCaretBlinking();
        bool const late = std::chrono::steady_clock::now() - started > std::chrono::seconds(60);
        if ((!blinked || editor->IsCaretBlinking()) && !late) return;
        poll.Stop();
        stopped = !editor->IsCaretBlinking();
        // Watched from a thread of its own: a watch of this one would wake it.
        observer = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            events.Start();
            long const before = WaitsOfThread(gui);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            waits = WaitsOfThread(gui) - before;
            events.Stop();
            wxTheApp->CallAfter([&] {
                wxRect const shown = editor->GetScreenRect();
                std::string const shot = scratch.path() + "/caret.png";
                wxImage picture;
                if (graphicstest::runTool({"import", "-window", "root", "-crop",
                                           std::to_string(shown.width) + "x" + std::to_string(shown.height) + "+" +
                                               std::to_string(shown.x) + "+" + std::to_string(shown.y),
                                           "png:" + shot}) == 0) {
                    wxLogNull quiet;
                    picture.LoadFile(shot, wxBITMAP_TYPE_PNG);
                }
                std::remove(shot.c_str());
                if (picture.IsOk()) caret = DarkColumns(picture, 10);
                // Text written moves it.
                editor->WriteText("bcd");
                editor->SetInsertionPointEnd();
                moved = dialogtest::Until([editor] { return editor->GetCaret()->GetPosition().x > 12; });
                blinksAfterAMove = dialogtest::Until([editor] { return editor->IsCaretBlinking(); });
                d.dialog->EndModal(wxID_CANCEL);
            });
        });
    });
    poll.Start(20);
    EXPECT_FALSE(d.dialog->DoModal(EditorModePage, buffer.get()));
    poll.Stop();
    if (observer.joinable()) observer.join();
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(stopped) << "the caret still blinks a minute later";
    EXPECT_EQ(0, events.All()) << "paints " << events.Of(wxEVT_PAINT) << ", idle times " << events.Of(wxEVT_IDLE)
                               << ", updates " << events.Of(wxEVT_UPDATE_UI) << ", timers " << events.Of(wxEVT_TIMER);
    EXPECT_GE(waits, 0);
    EXPECT_LE(waits, 2) << "the GUI thread woke while nothing happened";
    // One dark line of two pixels at the left margin: the caret, on.
    ASSERT_FALSE(caret.empty()) << "no caret on the screen";
    EXPECT_LE(caret.size(), 3u);
    EXPECT_LT(caret.front(), 12);
    EXPECT_TRUE(moved) << "the caret did not follow the text";
    EXPECT_TRUE(blinksAfterAMove);
}
