#include "graphics/dialogs/FormattingDialog.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtk/gtk.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "wxutil/ThemeColours.h"

namespace graphics::components {

namespace {

// The window's minimum size grown to hold the size.
void Grow(wxWindow* window, wxSize const& need) {
    wxSize const least = window->GetMinSize();
    window->SetMinSize(wxSize(std::max(least.x, need.x), std::max(least.y, need.y)));
}

// Makes the window's native window, as showing it would.
void Realize(wxWindow* window) {
    if (window->GetHandle() != nullptr) gtk_widget_realize(window->GetHandle());
}

int const kEffects[CFormattingDialog::EffectCount] = {
    wxTEXT_ATTR_EFFECT_STRIKETHROUGH, wxTEXT_ATTR_EFFECT_CAPITALS, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS,
    wxTEXT_ATTR_EFFECT_SUPERSCRIPT, wxTEXT_ATTR_EFFECT_SUBSCRIPT};

int const kEffectBoxIds[CFormattingDialog::EffectCount] = {
    wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STRIKETHROUGHCTRL, wxRichTextFontPage::ID_RICHTEXTFONTPAGE_CAPSCTRL,
    wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SMALLCAPSCTRL, wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUPERSCRIPT,
    wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUBSCRIPT};

// What the range of the text holds of each effect, as the state of its box.
void ReadEffects(wxRichTextParagraphLayoutBox* box, wxRichTextRange const& range,
                 wxCheckBoxState states[CFormattingDialog::EffectCount]) {
    int on = 0;
    int off = 0;
    if (box != nullptr) {
        wxRichTextRange const inner = range.ToInternal();
        for (wxRichTextObject* node : box->GetChildren()) {
            auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node);
            if (paragraph == nullptr || paragraph->GetRange().IsOutside(inner)) continue;
            for (wxRichTextObject* child : paragraph->GetChildren()) {
                if (child->GetRange().GetLength() <= 0 || child->GetRange().IsOutside(inner)) continue;
                wxRichTextAttr const attr = paragraph->GetCombinedAttributes(child->GetAttributes());
                // An effect the text does not name is off.
                int const effects = attr.HasTextEffects() ? attr.GetTextEffects() & attr.GetTextEffectFlags() : 0;
                on |= effects;
                off |= ~effects;
            }
        }
    }
    for (int i = 0; i < CFormattingDialog::EffectCount; ++i) {
        bool const someOn = (on & kEffects[i]) != 0;
        bool const someOff = (off & kEffects[i]) != 0;
        states[i] = someOn && someOff ? wxCHK_UNDETERMINED : someOn ? wxCHK_CHECKED : wxCHK_UNCHECKED;
    }
}

// The letter a label marks for Alt, in lower case; 0 for none. The label's
// text without its marks goes to plain.
wxChar MarkedLetter(wxString const& label, wxString* plain = nullptr) {
    wxString text;
    int const index = wxControl::FindAccelIndex(label, &text);
    if (plain != nullptr) *plain = text;
    return index >= 0 ? static_cast<wxChar>(wxTolower(text[index])) : 0;
}

wxString EscapeMarks(wxString text) {
    text.Replace("&", "&&");
    return text;
}

// The controls under the window that show a label, in the order of the
// tree, but for those under the window left out.
void LabelledControls(wxWindow* window, std::vector<wxWindow*>& controls, wxWindow* leftOut = nullptr) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || child == leftOut) continue;
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxCheckBox*>(child) != nullptr ||
            dynamic_cast<wxRadioButton*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr)
            controls.push_back(child);
        LabelledControls(child, controls, leftOut);
    }
}

// A letter marked twice among the controls moves, on the later one, to the
// first letter of its label not yet taken (or goes when none is left): GTK
// only moves the keyboard between the controls of a shared letter.
void SpreadLetters(std::vector<wxWindow*> const& controls, std::set<wxChar> taken) {
    for (wxWindow* control : controls) {
        wxString plain;
        wxChar const letter = MarkedLetter(control->GetLabel(), &plain);
        if (letter == 0 || taken.insert(letter).second) continue;
        wxString marked = EscapeMarks(plain);
        for (size_t i = 0; i < plain.size(); ++i) {
            auto const candidate = static_cast<wxChar>(wxTolower(plain[i]));
            if (!wxIsalnum(plain[i]) || !taken.insert(candidate).second) continue;
            marked = EscapeMarks(plain.Left(i)) + "&" + EscapeMarks(plain.Mid(i));
            break;
        }
        control->SetLabel(marked);
    }
}

} // namespace

CFormattingDialog::CFormattingDialog(long pages, wxWindow* parent, wxString const& title, wxWindowID id,
                                     wxPoint const& pos, wxSize const& size, long style)
    : wxRichTextFormattingDialog(pages, parent, title, id, pos, size, style), m_haveStates(false) {
    std::fill(m_states, m_states + EffectCount, wxCHK_UNDETERMINED);
    SpreadPagesLetters();
    FitFontPage();
}

void CFormattingDialog::SpreadPagesLetters() {
    wxBookCtrlBase* book = GetBookCtrl();
    // The dialog's own buttons keep their letters; each page shares the
    // window with them alone.
    std::vector<wxWindow*> buttons;
    LabelledControls(this, buttons, book);
    std::set<wxChar> taken;
    for (wxWindow* button : buttons)
        if (wxChar const letter = MarkedLetter(button->GetLabel())) taken.insert(letter);
    if (book == nullptr) return;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        std::vector<wxWindow*> controls;
        LabelledControls(book->GetPage(i), controls);
        SpreadLetters(controls, taken);
    }
}

void CFormattingDialog::FitFontPage() {
    wxWindow* page = FindPage(wxCLASSINFO(wxRichTextFontPage));
    if (page == nullptr) return;
    // The spin buttons get the height their theme needs, not a fixed one
    // (before GTK first lays them out).
    if (wxWindow* spin = page->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SPINBUTTONS)) {
        spin->SetMinSize(wxDefaultSize);
        spin->InvalidateBestSize();
        Grow(spin, spin->GetBestSize());
        Refit(page);
    }
    // The list writes the names of the fonts in HTML's black, also the one
    // chosen: a dark theme's list gives way to white, its selection to a
    // lighter one.
    wxWindow* const list = page->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_FACELISTBOX);
    if (auto* faces = dynamic_cast<wxVListBox*>(list)) {
        wxutil::MatchBackgroundToText(faces, *wxBLACK);
        wxColour const chosen = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        if (wxutil::ContrastRatio(chosen, *wxBLACK) < wxutil::TextContrast)
            faces->SetSelectionBackground(wxutil::ShadeToRead(chosen, *wxBLACK));
    }
    // GTK measures texts by the theme once the window exists.
    Realize(this);
    // The list fields hold their longest entry.
    for (int id : {wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STYLECTRL, wxRichTextFontPage::ID_RICHTEXTFONTPAGE_WEIGHTCTRL,
                   wxRichTextFontPage::ID_RICHTEXTFONTPAGE_UNDERLINING_CTRL}) {
        auto* combo = dynamic_cast<wxComboBox*>(page->FindWindow(id));
        if (combo == nullptr) continue;
        int widest = 0;
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
        Grow(combo, combo->GetSizeFromTextSize(widest));
    }
    // The size field shows three digits and the caret behind them.
    if (auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SIZETEXTCTRL)))
        Grow(field, wxSize(field->GetSizeFromTextSize(field->GetTextExtent("8888").x).x, -1));
    Refit(page);
}

void CFormattingDialog::Refit(wxWindow* page) {
    if (wxSizer* sizer = page->GetSizer()) {
        page->SetMinSize(wxDefaultSize);
        sizer->SetSizeHints(page);
        page->Layout();
    }
    GetBookCtrl()->InvalidateBestSize();
    LayoutDialog();
}

bool CFormattingDialog::GetStyle(wxRichTextCtrl* ctrl, wxRichTextRange const& range) {
    if (!wxRichTextFormattingDialog::GetStyle(ctrl, range)) return false;
    ReadEffects(ctrl->GetFocusObject(), range, m_states);
    m_haveStates = true;
    // The attributes say what the boxes show, so that OK applies no more.
    wxRichTextAttr& attr = GetAttributes();
    int flags = attr.HasTextEffects() ? attr.GetTextEffectFlags() : 0;
    int effects = attr.HasTextEffects() ? attr.GetTextEffects() : 0;
    for (int i = 0; i < EffectCount; ++i) {
        if (m_states[i] == wxCHK_UNDETERMINED) {
            flags &= ~kEffects[i];
            effects &= ~kEffects[i];
        } else {
            flags |= kEffects[i];
            if (m_states[i] == wxCHK_CHECKED)
                effects |= kEffects[i];
            else
                effects &= ~kEffects[i];
        }
    }
    attr.SetTextEffectFlags(flags);
    attr.SetTextEffects(effects);
    if (flags != 0)
        attr.SetFlags(attr.GetFlags() | wxTEXT_ATTR_EFFECTS);
    else
        attr.SetFlags(attr.GetFlags() & ~wxTEXT_ATTR_EFFECTS);
    return UpdateDisplay();
}

bool CFormattingDialog::TransferDataToWindow() {
    if (!wxRichTextFormattingDialog::TransferDataToWindow()) return false;
    wxWindow* page = FindPage(wxCLASSINFO(wxRichTextFontPage));
    if (!m_haveStates || page == nullptr) return true;
    // The font page shows superscript and subscript together; each box gets
    // its own state here.
    for (int i = 0; i < EffectCount; ++i)
        if (auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(kEffectBoxIds[i]))) box->Set3StateValue(m_states[i]);
    return true;
}

} // namespace graphics::components
