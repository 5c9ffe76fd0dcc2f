// The text dialog's Font Settings: the effect boxes show what the text holds
// (off throughout, on throughout or mixed), OK keeps what the boxes left
// undecided, and the page's fields are as large as their contents need.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "graphics/dialogs/DialogTools.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/FormattingDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/richtext/RichTextTools.h"

using namespace graphics;
using graphics::components::CEditTextDialog;

namespace {

int const kEffects[] = {wxTEXT_ATTR_EFFECT_STRIKETHROUGH, wxTEXT_ATTR_EFFECT_CAPITALS,
                        wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, wxTEXT_ATTR_EFFECT_SUPERSCRIPT,
                        wxTEXT_ATTR_EFFECT_SUBSCRIPT};
int const kBoxes[] = {wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STRIKETHROUGHCTRL,
                      wxRichTextFontPage::ID_RICHTEXTFONTPAGE_CAPSCTRL,
                      wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SMALLCAPSCTRL,
                      wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUPERSCRIPT,
                      wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUBSCRIPT};

wxRichTextAttr Effects(int effects) {
    wxRichTextAttr attr;
    attr.SetTextEffectFlags(effects);
    attr.SetTextEffects(effects);
    attr.SetFlags(wxTEXT_ATTR_EFFECTS);
    return attr;
}

// One paragraph of runs; a run of effects -1 names no effect at all.
std::unique_ptr<wxRichTextBuffer> Buffer(std::initializer_list<std::pair<char const*, int>> runs) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextParagraph* paragraph = graphicstest::AddParagraph(*buffer);
    for (auto const& run : runs) {
        wxRichTextAttr const attr = Effects(run.second);
        graphicstest::AddRun(paragraph, run.first, run.second < 0 ? nullptr : &attr);
    }
    buffer->UpdateRanges();
    return buffer;
}

// Runs the step on Font Settings once they show, then ends them with the
// code; a run that never shows them fails the test rather than hang.
class CFontSettingsScript : public wxTimer {
public:
    CFontSettingsScript(std::function<void(wxRichTextFormattingDialog*)> step, int code)
        : m_step(std::move(step)), m_code(code) {
        Start(20);
    }
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxRichTextFormattingDialog*>(window);
            if (dialog == nullptr || !dialog->IsShownOnScreen()) continue;
            Stop();
            dialogtest::Settle(5);
            m_step(dialog);
            ran = true;
            // OK takes the boxes through the dialog's own button.
            wxWindow* button = dialog->FindWindow(m_code);
            if (m_code == wxID_OK && button != nullptr) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
            } else {
                dialog->EndModal(m_code);
            }
            return;
        }
    }
    bool ran = false;

private:
    std::function<void(wxRichTextFormattingDialog*)> m_step;
    int m_code;
};

// The text dialog whose Font Settings a test opens.
struct SFontSettingsOwner {
    SFontSettingsOwner() : dialog(new CEditTextDialog(nullptr, wxDEFAULT_FRAME_STYLE, true, true)) {}
    ~SFontSettingsOwner() {
        dialog->Destroy();
        wxTheApp->Yield(true);
    }
    CEditTextDialog* dialog;
};

// Opens Font Settings through the text dialog's command.
void OpenFontSettings(CEditTextDialog* dialog, std::function<void(wxRichTextFormattingDialog*)> step, int code) {
    dialog->Show();
    dialogtest::Until([dialog] { return x11test::IsOnScreen(dialog->GetHandle()); });
    CFontSettingsScript script(std::move(step), code);
    wxCommandEvent event(wxEVT_MENU, CEditTextDialog::ID_FONT);
    event.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(script.ran);
    dialog->Hide();
}

wxCheckBoxState BoxState(wxRichTextFormattingDialog* dialog, int id) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    return box != nullptr ? box->Get3StateValue() : static_cast<wxCheckBoxState>(-1);
}

// The effects at the position, as the text's style gives them.
int EffectsAt(components::CRichTextCtrl* editor, long position) {
    wxRichTextAttr attr;
    editor->GetStyle(position, attr);
    return attr.HasTextEffects() ? attr.GetTextEffects() & attr.GetTextEffectFlags() : 0;
}

TEST(FontSettings, EffectBoxesShowWhatTheTextHolds) {
    dialogtest::CPointerLock lock;
    int const strike = wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
    int const caps = wxTEXT_ATTR_EFFECT_CAPITALS;
    int const super = wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
    wxCheckBoxState const off = wxCHK_UNCHECKED;
    wxCheckBoxState const on = wxCHK_CHECKED;
    wxCheckBoxState const mixed = wxCHK_UNDETERMINED;
    struct SCase {
        char const* what;
        std::unique_ptr<wxRichTextBuffer> buffer;
        long from, to; // the selection; none when from is -1
        wxCheckBoxState states[5];
    } cases[] = {
        {"a new text", Buffer({{"Midnight", -1}}), -1, -1, {off, off, off, off, off}},
        {"an empty text", Buffer({}), -1, -1, {off, off, off, off, off}},
        {"effects named off", Buffer({{"plain", 0}}), -1, -1, {off, off, off, off, off}},
        {"on throughout", Buffer({{"one", strike | caps}, {"two", strike | caps}}), -1, -1, {on, on, off, off, off}},
        {"mixed", Buffer({{"plain", -1}, {"struck", strike}, {"high", super}}), -1, -1, {mixed, off, off, mixed, off}},
        {"a selection inside a mixed text", Buffer({{"plain", -1}, {"struck", strike}}), 6, 9, {on, off, off, off, off}},
    };
    for (SCase& c : cases) {
        SFontSettingsOwner d;
        components::CRichTextCtrl* editor = d.dialog->GetEditor();
        editor->LoadBuffer(*c.buffer);
        if (c.from >= 0) editor->SetSelection(c.from, c.to);
        OpenFontSettings(
            d.dialog,
            [&](wxRichTextFormattingDialog* dialog) {
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(c.states[i], BoxState(dialog, kBoxes[i])) << c.what << ", box " << i;
            },
            wxID_CANCEL);
    }
}

TEST(FontSettings, OkKeepsEachRunsEffectsWhereTheBoxesShowThem) {
    dialogtest::CPointerLock lock;
    int const strike = wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
    SFontSettingsOwner d;
    components::CRichTextCtrl* editor = d.dialog->GetEditor();
    editor->LoadBuffer(*Buffer({{"plain", -1}, {"struck", strike}}));
    OpenFontSettings(d.dialog, [](wxRichTextFormattingDialog*) {}, wxID_OK);
    EXPECT_EQ(0, EffectsAt(editor, 2));
    EXPECT_EQ(strike, EffectsAt(editor, 7));
    EXPECT_EQ("plainstruck", editor->GetValue());

    // Ticking a box sets its effect on the whole text.
    OpenFontSettings(
        d.dialog,
        [](wxRichTextFormattingDialog* dialog) {
            auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(kBoxes[1]));
            ASSERT_NE(nullptr, box);
            box->Set3StateValue(wxCHK_CHECKED);
        },
        wxID_OK);
    EXPECT_EQ(kEffects[1], EffectsAt(editor, 2));
    EXPECT_EQ(strike | kEffects[1], EffectsAt(editor, 7));
}

TEST(FontSettings, FieldsHoldTheirContents) {
    dialogtest::CPointerLock lock;
    SFontSettingsOwner d;
    wxRichTextAttr big;
    big.SetFontPointSize(72);
    auto buffer = Buffer({});
    graphicstest::AddRun(static_cast<wxRichTextParagraph*>(buffer->GetChild(0)), "Midnight", &big);
    buffer->UpdateRanges();
    d.dialog->GetEditor()->LoadBuffer(*buffer);
    OpenFontSettings(
        d.dialog,
        [](wxRichTextFormattingDialog* dialog) {
            EXPECT_TRUE(dialogtest::Screenshot(dialog, "font-settings").IsOk());
            // Every entry of a list field shows whole when chosen.
            for (int id : {wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STYLECTRL,
                           wxRichTextFontPage::ID_RICHTEXTFONTPAGE_WEIGHTCTRL,
                           wxRichTextFontPage::ID_RICHTEXTFONTPAGE_UNDERLINING_CTRL}) {
                auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
                ASSERT_NE(nullptr, combo);
                for (unsigned int i = 0; i < combo->GetCount(); ++i) {
                    int const text = combo->GetTextExtent(combo->GetString(i)).x;
                    EXPECT_GE(combo->GetSize().x, combo->GetSizeFromTextSize(text).x) << combo->GetString(i);
                }
            }
            // The size field shows its value whole, three digits too, with the
            // caret (two pixels) behind them.
            auto* size = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SIZETEXTCTRL));
            ASSERT_NE(nullptr, size);
            EXPECT_EQ("72", size->GetValue());
            EXPECT_GE(size->GetSize().x, size->GetSizeFromTextSize(size->GetTextExtent("100").x + 2).x);
            EXPECT_GE(size->GetSize().y, size->GetBestSize().y);
            // The spin buttons are as large as GTK needs them.
            auto* spin = dynamic_cast<wxSpinButton*>(dialog->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SPINBUTTONS));
            ASSERT_NE(nullptr, spin);
            wxSize const least = dialogtest::NativeMinimum(spin);
            EXPECT_GE(spin->GetSize().x, least.x);
            EXPECT_GE(spin->GetSize().y, least.y);
            EXPECT_GT(least.y, 0);
        },
        wxID_CANCEL);
}

// Each page of the formatting dialogs the text dialog opens gives every
// control a letter of its own beside OK and Cancel (wxWidgets' own font page
// marks "Size:" and "Strikethrough" with one, "Colour:" and "Cancel" with
// another), and its texts read as before.
TEST(FontSettings, EachLetterReachesOneControl) {
    for (long pages : {long(wxRICHTEXT_FORMAT_FONT),
                       long(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_TABS |
                            wxRICHTEXT_FORMAT_BULLETS)}) {
        SCOPED_TRACE(pages);
        auto* dialog = new components::CFormattingDialog(pages, nullptr, "Formatting");
        auto* plain = new wxRichTextFormattingDialog(pages, nullptr, "Formatting");
        dialog->Show();
        wxBookCtrlBase* book = dialog->GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            book->SetSelection(i);
            wxWindow* page = book->GetPage(i);
            EXPECT_TRUE(dialogtest::Until([page] { return x11test::IsOnScreen(page->GetHandle()); }));
            for (std::string const& shared : x11test::SharedMnemonics(dialog->GetHandle()))
                ADD_FAILURE() << book->GetPageText(i) << ": " << shared;
        }
        // The same texts as wxWidgets gives them, the letters aside.
        std::function<void(wxWindow*, wxWindow*)> same = [&same](wxWindow* ours, wxWindow* theirs) {
            ASSERT_EQ(ours->GetChildren().size(), theirs->GetChildren().size());
            EXPECT_EQ(wxControl::RemoveMnemonics(ours->GetLabel()), wxControl::RemoveMnemonics(theirs->GetLabel()));
            auto one = ours->GetChildren().begin();
            for (wxWindow* other : theirs->GetChildren()) same(*one++, other);
        };
        same(dialog, plain);
        dialog->Destroy();
        plain->Destroy();
        wxTheApp->Yield(true);
    }
}

} // namespace
