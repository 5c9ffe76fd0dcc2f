/*
 * Lets the user choose which item types lie on a sheet, how many of each, and whether the foldable
 * ones are folded. ReadData counts the sheet's items into the controls; WriteDataToFormat goes the
 * other way and rebuilds the item list from them. Each user change is written to the wizard's view
 * format for the preview, while the wizard's own format changes only in WriteData. Tables and
 * control arrays are indexed by the item type's number, and m_loading keeps the event handlers
 * quiet while the code itself sets controls.
 */
#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "graphics/geometry/Geometry.h"
#include "slv/SkinManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorPages.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// The XRC names of one item type's controls. A null folded name marks a type without a fold
// checkbox, and m_folded then stays null for it.
struct SItemControls {
    char const* check;
    char const* count;
    char const* label;
    char const* image;
    char const* folded;
};

// The row number is cast to ItemType throughout this panel, so the rows must stand in the order of
// that enum's values. A swapped row would tie a checkbox to another type's items.
SItemControls const kControls[CFormatEditorItemsPanel::kTypes] = {
    {"DVDCheckbox", "DVDSpinCtrl", "DVDLabel", "DVDCaseImage", nullptr},
    {"BookletCheckbox", "BookletSpinCtrl", "BookletLabel", "DVDBookletImage", "BookletFoldedCheckbox"},
    {"SlimCaseCheckbox", "SlimCaseSpinCtrl", "SlimCaseLabel", "SlimCaseImage", "SlimCaseFoldedCheckbox"},
    {"JewelCaseFrontCheckbox", "JewelCaseFrontSpinCtrl", "JewelCaseFrontLabel", "JewelCaseFrontImage",
     "JewelCaseFrontFoldedCheckbox"},
    {"JewelCaseBackCheckbox", "JewelCaseBackSpinCtrl", "JewelCaseBackLabel", "JewelCaseBackImage", nullptr},
    {"DiscCheckbox", "DiscSpinCtrl", "DiscLabel", "DiscImage", nullptr},
    {"BluRayCheckbox", "BluRaySpinCtrl", "BluRayLabel", "BluRayImage", nullptr},
};

// The usual upper limit of the count fields; ReadData raises it for a sheet that already holds
// more items of a type.
int const kMaxCount = 4;

} // namespace

CFormatEditorItemsPanel::CFormatEditorItemsPanel(TargetType target)
    : m_target(target),
      m_sheet(0),
      m_loading(false) {
    for (int t = 0; t < kTypes; ++t) {
        m_check[t] = nullptr;
        m_count[t] = nullptr;
        m_label[t] = nullptr;
        m_image[t] = nullptr;
        m_folded[t] = nullptr;
    }
}

CFormatEditorWizard* CFormatEditorItemsPanel::Wizard() const {
    return dynamic_cast<CFormatEditorWizard*>(GetDialog());
}

// Looks up the controls by name and binds their events. Checkbox and count are required for all
// types and their absence fails the load; label, image and fold checkbox may be missing, so later
// code tests them for null.
bool CFormatEditorItemsPanel::Load(wxWindow* parent) {
    m_loading = true;
    bool const loaded = wxXmlResource::Get()->LoadPanel(this, parent, "slv.FormatEditorItemsPanel");
    if (loaded) {
        for (int t = 0; t < kTypes; ++t) {
            m_check[t] = XRCCTRL(*this, kControls[t].check, wxCheckBox);
            m_count[t] = XRCCTRL(*this, kControls[t].count, wxSpinCtrl);
            m_label[t] = XRCCTRL(*this, kControls[t].label, wxStaticText);
            m_image[t] = XRCCTRL(*this, kControls[t].image, wxStaticBitmap);
            if (kControls[t].folded != nullptr) m_folded[t] = XRCCTRL(*this, kControls[t].folded, wxCheckBox);
            if (m_image[t] != nullptr) {
                wxBitmap* bitmap = CSkinManager::Get()->GetLargeBitmapForItemType(static_cast<ItemType>(t));
                if (bitmap != nullptr && bitmap->IsOk()) m_image[t]->SetBitmap(*bitmap);
            }
            if (m_count[t] != nullptr) m_count[t]->SetRange(1, kMaxCount);
            if (m_check[t] != nullptr) {
                m_check[t]->SetLabel(ItemTypeToStr(static_cast<ItemType>(t)));
                m_check[t]->Bind(wxEVT_CHECKBOX, &CFormatEditorItemsPanel::OnItemCheckBoxChanged, this);
            }
            if (m_folded[t] != nullptr)
                m_folded[t]->Bind(wxEVT_CHECKBOX, &CFormatEditorItemsPanel::OnItemFoldedChanged, this);
            if (m_count[t] != nullptr)
                m_count[t]->Bind(wxEVT_SPINCTRL, &CFormatEditorItemsPanel::OnItemSpinCtrlChanged, this);
        }
    }
    m_loading = false;
    // Runs after a failed LoadPanel too: the pointers are then still null from the constructor, so
    // the result is false either way.
    for (int t = 0; t < kTypes; ++t)
        if (m_check[t] == nullptr || m_count[t] == nullptr) return false;
    return loaded;
}

// Without a wizard or a format the media counts as paper, so the question can still be answered.
bool CFormatEditorItemsPanel::IsOffered(int type) const {
    CFormatEditorWizard* wizard = Wizard();
    MediaType const media =
        wizard != nullptr && wizard->GetFormat() ? wizard->GetFormat()->GetMediaType() : MediaTypePaper;
    return ItemTypeValidForTarget(static_cast<ItemType>(type), m_target, media);
}

// Shows the types that suit target and media, and enables count and fold just for ticked ones. It
// works from the checkboxes' present state, so they must be set before the call.
void CFormatEditorItemsPanel::UpdateControls() {
    CFormatEditorWizard* wizard = Wizard();
    MediaType const media =
        wizard != nullptr && wizard->GetFormat() ? wizard->GetFormat()->GetMediaType() : MediaTypePaper;
    for (int t = 0; t < kTypes; ++t) {
        bool const offered = IsOffered(t);
        bool const ticked = m_check[t]->GetValue();
        m_check[t]->Show(offered);
        m_count[t]->Show(offered);
        if (m_label[t]) m_label[t]->Show(offered);
        if (m_image[t]) m_image[t]->Show(offered);
        if (m_folded[t]) {
            m_folded[t]->Show(offered);
            m_folded[t]->Enable(offered && ticked);
        }
        bool countOffered = offered;
        // On disc media there is one disc to print: a count of 3 is set back to 1, and the field
        // stays visible but disabled.
        if (t == ItemTypeDisc && (media == MediaTypeDisc || media == MediaTypeLightScribe)) {
            if (m_count[t]->GetValue() > 1) m_count[t]->SetValue(1);
            countOffered = false;
        }
        m_count[t]->Enable(countOffered && ticked);
        if (m_label[t]) m_label[t]->Enable(countOffered && ticked);
    }
    Layout();
}

// Fills the controls from the sheet, then updates their state and the preview, in that order,
// since both later steps read the controls.
void CFormatEditorItemsPanel::ReadData(wxWindow*) {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr || !wizard->GetFormat() || m_sheet >= wizard->GetFormat()->GetSheetCount()) return;
    zuvo::P<CSheetFormat> sheet = wizard->GetFormat()->GetSheet(m_sheet);
    m_loading = true;
    int numbers[kTypes] = {0, 0, 0, 0, 0, 0, 0};
    bool folded[kTypes] = {false, false, false, false, false, false, false};
    for (int i = 0; i < sheet->GetItemCount(); ++i) {
        zuvo::P<CSheetItemFormat> item = sheet->GetItem(i);
        int const type = item->GetType();
        // The type is used as an array index next, so a value outside the table is passed over.
        if (type < 0 || type >= kTypes) continue;
        ++numbers[type];
        // There is one fold checkbox per type, so a single folded item is enough to tick it for
        // all items of that type.
        if (item->IsFolded()) folded[type] = true;
    }
    for (int t = 0; t < kTypes; ++t) {
        m_check[t]->SetValue(numbers[t] >= 1);
        // More items of a type than the usual range widens it, so that a
        // write-back keeps them.
        m_count[t]->SetRange(1, std::max(kMaxCount, numbers[t]));
        // The range has to be set first, as a spin control limits its value to it: with 6 items, a
        // range of 1 to 4 would not take the 6. A type without items shows 1, ready for when it is
        // ticked.
        m_count[t]->SetValue(numbers[t] >= 1 ? numbers[t] : 1);
        if (m_folded[t]) m_folded[t]->SetValue(folded[t]);
    }
    UpdateControls();
    UpdateViewFormat();
    m_loading = false;
}

// Rebuilds the sheet's items from the controls, grouped by type. Existing items are reused so that
// their measures survive, and new ones are made when the count asks for more. With three items of
// a type and a count of 2, the first two stay and the third is dropped.
void CFormatEditorItemsPanel::WriteDataToFormat(CDocumentFormat* format) {
    if (format == nullptr || m_sheet >= format->GetSheetCount()) return;
    zuvo::P<CSheetFormat> sheet = format->GetSheet(m_sheet);
    std::vector<zuvo::P<CSheetItemFormat>> aside;
    // The items are gathered before ClearItems empties the sheet, so they can be put back below.
    for (int i = 0; i < sheet->GetItemCount(); ++i) aside.push_back(sheet->GetItem(i));
    sheet->ClearItems();
    for (int t = 0; t < kTypes; ++t) {
        if (!m_check[t]->GetValue()) continue;
        int const count = m_count[t]->GetValue();
        for (int n = 0; n < count; ++n) {
            zuvo::P<CSheetItemFormat> item;
            auto kept = std::find_if(aside.begin(), aside.end(),
                                     [t](zuvo::P<CSheetItemFormat> const& it) { return it->GetType() == t; });
            if (kept != aside.end()) {
                // Taken out of the list so that the next round finds another item; the copy comes
                // first because erase invalidates kept.
                item = *kept;
                aside.erase(kept);
                // A folded item's width includes its fold. Taking it off first keeps repeated
                // writes from widening the item: 240 with a fold of 120 becomes 120 here and 240
                // again below.
                if (item->GetFolded()) item->SetWidth(item->GetWidth() - item->GetWidthFold());
            } else {
                item = CSheetItemFormat::NewInstance(static_cast<ItemType>(t));
            }
            if (m_folded[t] != nullptr) {
                item->SetFolded(m_folded[t]->GetValue());
                if (item->GetFolded()) {
                    // An item without a fold width is doubled: a width of 120 gives a fold of 120
                    // and a total of 240.
                    if (graphics::IsZero(item->GetWidthFold(), 0.0001)) item->SetWidthFold(item->GetWidth());
                    item->SetWidth(item->GetWidth() + item->GetWidthFold());
                }
            }
            sheet->Add(item.get());
        }
    }
}

// Writes to the view format alone, so the preview can follow each click without touching the
// wizard's format.
void CFormatEditorItemsPanel::UpdateViewFormat() {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr) return;
    WriteDataToFormat(wizard->GetViewFormat().get());
    wizard->UpdateBitmap(m_sheet, -1, true, nullptr, nullptr, false);
}

void CFormatEditorItemsPanel::WriteData(wxWindow*) {
    CFormatEditorWizard* wizard = Wizard();
    if (wizard == nullptr) return;
    WriteDataToFormat(wizard->GetFormat().get());
    // The set of items may have changed, so the pages are updated after the write, not before.
    wizard->UpdateWizardPages();
}

bool CFormatEditorItemsPanel::PageLeaveOk(CProject*, int from, int to) {
    // Going back needs no valid input; going forward needs at least one ticked type.
    if (to <= from) return true;
    for (int t = 0; t < kTypes; ++t)
        if (m_check[t]->GetValue()) return true;
    wxMessageBox(wxutil::_wx("slv.CFormatEditorWizard.ItemsNeeded", "Please define which items are on the sheet."),
                 wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
    return false;
}

wxString CFormatEditorItemsPanel::GetTopicId() {
    return sTopic_FormatEditorItems;
}

void CFormatEditorItemsPanel::OnItemCheckBoxChanged(wxCommandEvent&) {
    if (m_loading) return;
    UpdateControls();
    UpdateViewFormat();
}

void CFormatEditorItemsPanel::OnItemFoldedChanged(wxCommandEvent&) {
    if (m_loading) return;
    UpdateControls();
    UpdateViewFormat();
}

void CFormatEditorItemsPanel::OnItemSpinCtrlChanged(wxSpinEvent&) {
    if (m_loading) return;
    UpdateControls();
    UpdateViewFormat();
}

} // namespace slv
