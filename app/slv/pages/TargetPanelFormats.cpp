// The target page's paper formats: the lists, the paper-format dialog, one
// choice offered to the other targets, and the disc's print type.
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/text/FormatString.h"
#include "slv/format/FormatsManager.h"
#include "slv/formateditor/FormatsDialog.h"
#include "slv/pages/TargetPanel.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

void CTargetPanel::FillFormats(TargetType target, wxComboBox* combo, CDocumentFormat* current, MediaType media) {
    combo->Clear();
    CFormatsManager* formats = CFormatsManager::Get();
    bool const lightScribe = HasCaps(0x100000);
    int select = wxNOT_FOUND;
    for (int i = 0; i < formats->GetCount(); ++i) {
        zuvo::P<CDocumentFormat> format = formats->GetItem(i);
        if (!format->IsUseableForTarget(target)) continue;
        if (format->GetMediaType() == MediaTypeLightScribe && !lightScribe) continue;
        if (media != AnyMedia && media != format->GetMediaType()) continue;
        bool const isCurrent = format.get() == current;
        int const index = combo->Append(format->GetDisplayName(), new CDocumentFormatClientData(format.get(), isCurrent));
        if (isCurrent && select == wxNOT_FOUND) select = index;
    }
    if (select != wxNOT_FOUND) {
        combo->SetSelection(select);
    } else if (combo->GetCount() == 0) {
        zuvo::P<CDocumentFormat> empty = zuvo::newObj<CDocumentFormat>();
        combo->Append(wxutil::_wx("slv.CTargetPanel.PleaseSelectOneFormat", "<Please select>"),
                      new CDocumentFormatClientData(empty.get()));
    }
}

CDocumentFormat* CTargetPanel::SelectedFormat(wxComboBox* combo) const {
    int const selection = combo->GetSelection();
    if (selection == wxNOT_FOUND) return nullptr;
    auto* data = dynamic_cast<CDocumentFormatClientData*>(combo->GetClientObject(static_cast<unsigned>(selection)));
    return data != nullptr ? data->format.get() : nullptr;
}

bool CTargetPanel::ChangeFormat(TargetType target, bool selectCurrent) {
    if (target < 0 || target >= TargetCount) return false;
    CDocumentFormat* current = m_targets[target].currentFormat.get();
    if (current != nullptr && current->IsTemporary()) {
        graphics::CFormatString text(
            wxutil::_wx("slv.CTargetPanel.FormatIsTemporary",
                        "The format %NAME% was loaded with the project.\nIt is not part of the database and can not "
                        "be found in the list."),
            "NAME", current->GetName());
        wxMessageBox(text, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE,
                     nullptr);
    }
    std::unique_ptr<CFormatsDialog> dialog(
        new CFormatsDialog(GetWizard(), target, graphics::FindTopLevelWindow(this)));
    bool const ok = dialog->DoModal(selectCurrent ? current : nullptr);
    if (ok) {
        for (int t = 0; t < TargetCount; ++t) {
            TargetType const each = static_cast<TargetType>(t);
            FillFormats(each, m_targets[t].formatsCombo, m_targets[t].currentFormat.get(), GetCurrentMediaType(each));
        }
    }
    return ok;
}

void CTargetPanel::OnChangeFormatButtonClick(wxCommandEvent& event) {
    for (int t = 0; t < TargetCount; ++t) {
        if (event.GetEventObject() == m_targets[t].formatButton) {
            ChangeFormat(static_cast<TargetType>(t), true);
            return;
        }
    }
}

void CTargetPanel::OnEditFormatClick(wxCommandEvent& event) {
    ChangeFormat(static_cast<TargetType>(event.GetId() - ID_EDIT_FORMATS), false);
}

void CTargetPanel::OnFormatComboChanged(wxCommandEvent& event) {
    zuvo::P<CDocumentFormat> chosen;
    if (auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject())) chosen = SelectedFormat(combo);
    for (int t = 0; t < TargetCount; ++t) {
        TargetType const target = static_cast<TargetType>(t);
        STarget& entry = m_targets[t];
        if (CDocumentFormat* selected = SelectedFormat(entry.formatsCombo)) entry.currentFormat = selected;
        bool const empty = entry.currentFormat.isNull() || entry.currentFormat->IsEmpty();
        if (!empty || chosen.isNull() || chosen->IsEmpty() || !chosen->IsUseableForTarget(target)) continue;
        graphics::CFormatString text(
            wxutil::_wx("slv.CTargetPanel.TakeFormatForTarget", "Do you want to use this format for %ITEM%s as well?"),
            "ITEM", TargetTypeToStr(target));
        wxMessageDialog question(graphics::FindTopLevelWindow(this), text,
                                 wxutil::_wx("slv.CTargetPanel.Apply", "Apply format"),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (question.ShowModal() != wxID_YES) continue;
        entry.currentFormat = chosen;
        FillFormats(target, entry.formatsCombo, chosen.get(), GetCurrentMediaType(target));
    }
    SetModified(true);
}

void CTargetPanel::OnPrintTypeChanged(wxCommandEvent&) {
    STarget& disc = m_targets[TargetTypeDisc];
    MediaType const media = GetCurrentMediaType(TargetTypeDisc);
    FillFormats(TargetTypeDisc, disc.formatsCombo, disc.currentFormat.get(), media);
    if (disc.formatsCombo->GetSelection() == wxNOT_FOUND && disc.formatsCombo->GetCount() > 0) {
        auto* first = dynamic_cast<CDocumentFormatClientData*>(disc.formatsCombo->GetClientObject(0));
        if (first != nullptr) disc.currentFormat = first->format;
        FillFormats(TargetTypeDisc, disc.formatsCombo, disc.currentFormat.get(), media);
    }
}

} // namespace slv
