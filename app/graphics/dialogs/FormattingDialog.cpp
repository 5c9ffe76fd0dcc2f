#include "graphics/dialogs/FormattingDialog.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/sizer.h>
#include <wx/settings.h>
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

} // namespace

CFormattingDialog::CFormattingDialog(long pages, wxWindow* parent, wxString const& title, wxWindowID id,
                                     wxPoint const& pos, wxSize const& size, long style)
    : wxRichTextFormattingDialog(pages, parent, title, id, pos, size, style), m_haveStates(false) {
    std::fill(m_states, m_states + EffectCount, wxCHK_UNDETERMINED);
    FitFontPage();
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
