#include "slv/pages/TargetPanel.h"

#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "graphics/components/EventHub.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/pages/PageControls.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString const sTargetResource = "slv.TargetPanel";

// Control names and the caps bit that hides the target, by TargetType.
struct STargetNames {
    char const* checkBox;
    char const* formatButton;
    char const* acquireButton;
    char const* text;
    char const* combo;
    char const* panel;
    char const* image;
    ItemType imageType;
    int hiddenBy;
};

STargetNames const sTargetNames[CTargetPanel::TargetCount] = {
    {"DVDCheckbox", "DVDFormatButton", "DVDAcquireButton", "DVDText", "DVDFormatsComboBox", "DVDCasePanel",
     "DVDCaseImage", ItemTypeDVDCase, 0x2},
    {"BookletCheckbox", "BookletFormatButton", "BookletAcquireButton", "BookletText", "BookletFormatsComboBox",
     "DVDBookletPanel", "DVDBookletImage", ItemTypeBooklet, 0x4},
    {"SlimCaseCheckbox", "SlimCaseFormatButton", "SlimCaseAcquireButton", "SlimCaseText", "SlimCaseFormatsComboBox",
     "SlimCasePanel", "SlimCaseImage", ItemTypeSlimCase, 0x8},
    {"JewelCaseCheckbox", "JewelCaseFormatButton", "JewelCaseAcquireButton", "JewelCaseText",
     "JewelCaseFormatsComboBox", "JewelCasePanel", "JewelCaseImage", ItemTypeJewelCaseFront, 0x10},
    {"BluRayCheckbox", "BluRayFormatButton", "BluRayAcquireButton", "BluRayText", "BluRayFormatsComboBox",
     "BluRayPanel", "BluRayImage", ItemTypeBluRayCase, 0x20},
    {"DiscCheckbox", "DiscFormatButton", "DiscAcquireButton", "DiscText", "DiscFormatsComboBox", "Discpanel",
     "DiscImage", ItemTypeDisc, 0x40},
};

int const sItemTypeCount = 7;

} // namespace

wxBEGIN_EVENT_TABLE(CTargetPanel, CWizardPage)
    EVT_COMBOBOX(XRCID("DVDFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_COMBOBOX(XRCID("BookletFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_COMBOBOX(XRCID("SlimCaseFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_COMBOBOX(XRCID("JewelCaseFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_COMBOBOX(XRCID("BluRayFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_COMBOBOX(XRCID("DiscFormatsComboBox"), CTargetPanel::OnFormatComboChanged)
    EVT_RADIOBUTTON(XRCID("PrintOthersRadioButton"), CTargetPanel::OnPrintTypeChanged)
    EVT_RADIOBUTTON(XRCID("PrintLightscribeRadioButton"), CTargetPanel::OnPrintTypeChanged)
    EVT_RADIOBUTTON(XRCID("PrintPrinterRadioButton"), CTargetPanel::OnPrintTypeChanged)
    EVT_MENU_RANGE(CTargetPanel::ID_EDIT_FORMATS, CTargetPanel::ID_EDIT_FORMATS_LAST, CTargetPanel::OnEditFormatClick)
    EVT_MENU_RANGE(CTargetPanel::ID_ACQUIRE_ITEM, CTargetPanel::ID_ACQUIRE_ITEM_LAST,
                   CTargetPanel::OnAcquireItemClick)
    EVT_MENU(CTargetPanel::ID_ACQUIRE_CLEAR, CTargetPanel::OnAcquireClearButtonClick)
wxEND_EVENT_TABLE()

CTargetPanel::CTargetPanel(wxWindow* parent)
    : m_pPrintOthers(nullptr), m_pPrintLightscribe(nullptr), m_pPrintPrinter(nullptr), m_pImages{} {
    if (!wxXmlResource::Get()->LoadPanel(this, parent, sTargetResource))
        throw wxutil::CWXError("The resource \"" + sTargetResource + "\" could not be loaded.");
    for (int t = 0; t < TargetCount; ++t) {
        wxStaticBitmap* image = FindControl<wxStaticBitmap>(this, sTargetResource, sTargetNames[t].image);
        // A missing skin picture leaves the image empty.
        wxBitmap const* bitmap = CSkinManager::Get()->GetLargeBitmapForItemType(sTargetNames[t].imageType);
        image->SetBitmap(bitmap != nullptr && bitmap->IsOk() ? *bitmap : wxBitmap());
        m_pImages[t] = image;
    }
    m_pPrintOthers = FindControl<wxRadioButton>(this, sTargetResource, "PrintOthersRadioButton");
    m_pPrintLightscribe = FindControl<wxRadioButton>(this, sTargetResource, "PrintLightscribeRadioButton");
    m_pPrintPrinter = FindControl<wxRadioButton>(this, sTargetResource, "PrintPrinterRadioButton");
    for (int t = 0; t < TargetCount; ++t) {
        STarget& target = m_targets[t];
        target.checkBox = FindControl<wxCheckBox>(this, sTargetResource, sTargetNames[t].checkBox);
        target.formatButton = FindControl<wxButton>(this, sTargetResource, sTargetNames[t].formatButton);
        target.acquireButton = FindControl<wxButton>(this, sTargetResource, sTargetNames[t].acquireButton);
        target.text = FindControl<wxStaticText>(this, sTargetResource, sTargetNames[t].text);
        target.text->SetLabel(TargetTypeToStr(static_cast<TargetType>(t)));
    }
    for (int t = 0; t < TargetCount; ++t) {
        m_targets[t].formatsCombo = FindControl<wxComboBox>(this, sTargetResource, sTargetNames[t].combo);
        m_targets[t].formatPanel = FindControl<wxPanel>(this, sTargetResource, sTargetNames[t].panel);
    }
    // A row that takes the keyboard at the list's edge comes into view.
    graphics::KeepFocusedRowInView(FindControl<wxScrolledWindow>(this, sTargetResource, "TargetsScroll"),
                                   FindControl<wxPanel>(this, sTargetResource, "TargetsList"));
    using graphics::components::CButtonEventHub;
    using graphics::components::CCheckboxEventHub;
    for (STarget& target : m_targets) {
        target.formatHub = zuvo::newObj<CButtonEventHub>(
            target.formatButton, static_cast<wxCommandEventFunction>(&CTargetPanel::OnChangeFormatButtonClick), this);
        target.acquireHub = zuvo::newObj<CButtonEventHub>(
            target.acquireButton, static_cast<wxCommandEventFunction>(&CTargetPanel::OnAcquireFormatButtonClick), this);
        target.checkHub = zuvo::newObj<CCheckboxEventHub>(
            target.checkBox, static_cast<wxCommandEventFunction>(&CTargetPanel::OnCheckBoxesClick), this);
    }
}

CTargetPanel::~CTargetPanel() {
    m_acquired.clear();
    for (STarget& target : m_targets) {
        target.formatHub = nullptr;
        target.acquireHub = nullptr;
        target.checkHub = nullptr;
        target.currentFormat = nullptr;
    }
}

CWizard* CTargetPanel::GetWizard() const {
    return dynamic_cast<CWizard*>(GetDialog());
}

bool CTargetPanel::IsTargetVisible(TargetType target) {
    if (target < 0 || target >= TargetCount) return true;
    return !HasCaps(sTargetNames[target].hiddenBy);
}

MediaType CTargetPanel::GetCurrentMediaType(TargetType target) {
    if (target != TargetTypeDisc) return AnyMedia;
    if (m_pPrintLightscribe->GetValue()) return MediaTypeLightScribe;
    if (m_pPrintPrinter->GetValue()) return MediaTypeDisc;
    return AnyMedia;
}

bool CTargetPanel::IsDesigned(TargetType target) const {
    wxCheckBox* box = m_targets[target].checkBox;
    return box->IsChecked() && box->IsShown();
}

void CTargetPanel::UpdateControls() {
    for (STarget& target : m_targets) {
        target.checkBox->Enable(true);
        target.formatsCombo->Enable(target.checkBox->IsChecked());
    }
    bool const disc = m_targets[TargetTypeDisc].checkBox->IsChecked();
    m_pPrintOthers->Enable(disc);
    m_pPrintLightscribe->Enable(disc);
    m_pPrintPrinter->Enable(disc);
}

void CTargetPanel::OnCheckBoxesClick(wxCommandEvent&) {
    UpdateControls();
    SetModified(true);
}

wxWindow* CTargetPanel::GetHintLabel() {
    return FindWindow(XRCID("HintLabel"));
}

wxString CTargetPanel::GetTopicId() {
    return sTopic_Target;
}

void CTargetPanel::AddToToolBar(wxToolBarBase*) {}

void CTargetPanel::EnterPage() {
    m_acquired.clear();
    CWizardPage::EnterPage();
}

wxCheckBox* CTargetPanel::GetCheckBox(TargetType target) const {
    return target >= 0 && target < TargetCount ? m_targets[target].checkBox : nullptr;
}

wxComboBox* CTargetPanel::GetFormatsCombo(TargetType target) const {
    return target >= 0 && target < TargetCount ? m_targets[target].formatsCombo : nullptr;
}

wxButton* CTargetPanel::GetAcquireButton(TargetType target) const {
    return target >= 0 && target < TargetCount ? m_targets[target].acquireButton : nullptr;
}

CDocumentFormat* CTargetPanel::GetCurrentFormat(TargetType target) const {
    return target >= 0 && target < TargetCount ? m_targets[target].currentFormat.get() : nullptr;
}

// ---------------------------------------------------------------- menus and acquisition

void CTargetPanel::AddToMenuBar(wxMenuBar* menuBar) {
    CSkinManager* skin = CSkinManager::Get();
    wxMenu* formats = new wxMenu();
    for (int t = 0; t < TargetCount; ++t) {
        TargetType const target = static_cast<TargetType>(t);
        graphics::CFormatString text(wxutil::_wx("slv.CTargetPanel.EditFormats", "Edit %TARGETS% paper formats"),
                                     "TARGETS", TargetTypeToStr(target));
        graphics::AppendMenuItem(formats, ID_EDIT_FORMATS + t, text, skin->GetSmallBitmapForTargetType(target));
    }
    menuBar->Append(formats, wxutil::_wx("slv.CTargetPanel.Formats", "&Paper formats"));
    if (!HasCaps(0x4000)) return;
    wxMenu* acquire = new wxMenu();
    graphics::AppendMenuItem(acquire, ID_ACQUIRE_CLEAR,
                             wxutil::_wx("slv.CTargetPanel.ClearAcuiries", "Reject all acquired images"));
    acquire->AppendSeparator();
    for (int t = 0; t < TargetCount; ++t) {
        for (int i = 0; i < sItemTypeCount; ++i) {
            ItemType const type = static_cast<ItemType>(i);
            if (!ItemTypeFitToTarget(type, static_cast<TargetType>(t))) continue;
            graphics::CFormatString text(wxutil::_wx("slv.CTargetPanel.AcquireItem", "Acquire %ITEM%"), "ITEM",
                                         ItemTypeToStr(type));
            graphics::AppendMenuItem(acquire, ID_ACQUIRE_ITEM + i, text, skin->GetSmallBitmapForItemType(type));
        }
    }
    menuBar->Append(acquire, wxutil::_wx("slv.CTargetPanel.Acquire", "Acquire"));
}

bool CTargetPanel::HasAcquiredImage(ItemType type) const {
    auto found = m_acquired.find(type);
    return found != m_acquired.end() && found->second && found->second->Decodes();
}

wxBitmap CTargetPanel::GetAcquiredImage(ItemType type) const {
    return HasAcquiredImage(type) ? m_acquired.at(type)->GetBitmap() : wxBitmap();
}

wxMenu* CTargetPanel::CreateAcquireMenu(TargetType target) {
    wxMenu* menu = new wxMenu();
    for (int i = 0; i < sItemTypeCount; ++i) {
        ItemType const type = static_cast<ItemType>(i);
        if (!ItemTypeFitToTarget(type, target)) continue;
        wxMenuItem* entry = menu->AppendCheckItem(ID_ACQUIRE_ITEM + i, ItemTypeToStr(type), wxEmptyString);
        entry->Check(HasAcquiredImage(type));
    }
    menu->AppendSeparator();
    graphics::AppendMenuItem(menu, ID_ACQUIRE_CLEAR,
                             wxutil::_wx("slv.CTargetPanel.ClearAcquiries", "Reject all acquired images"));
    return menu;
}

void CTargetPanel::OnAcquireFormatButtonClick(wxCommandEvent& event) {
    for (int t = 0; t < TargetCount; ++t) {
        wxButton* button = m_targets[t].acquireButton;
        if (event.GetEventObject() != button) continue;
        std::unique_ptr<wxMenu> menu(CreateAcquireMenu(static_cast<TargetType>(t)));
        wxPoint const at = button->GetPosition() + wxPoint(0, button->GetSize().GetHeight());
        button->GetParent()->PopupMenu(menu.get(), at);
        return;
    }
}

void CTargetPanel::OnAcquireItemClick(wxCommandEvent& event) {
    AcquireItem(static_cast<ItemType>(event.GetId() - ID_ACQUIRE_ITEM));
}

void CTargetPanel::AcquireItem(ItemType type) {
    CApp::getGlobalInstance()->ProcessMessages();
    wxBitmap image;
    m_dialogPicture = nullptr;
    if (!RunAcquireImageDialog(image) || !image.IsOk()) return;
    // Held as the dialog kept it, else as its pixels.
    graphics::PictureRef picture = m_dialogPicture;
    m_dialogPicture = nullptr;
    if (!picture || picture->GetSize() != image.GetSize()) picture = graphics::CPicture::OfBitmap(image);
    m_acquired[type] = picture;
    for (int t = 0; t < TargetCount; ++t) {
        if (!ItemTypeFitToTarget(type, static_cast<TargetType>(t))) continue;
        wxCheckBox* box = m_targets[t].checkBox;
        if (box->IsChecked()) continue;
        box->SetValue(true);
        UpdateControls();
        SetModified(true);
        break;
    }
    graphics::CFormatString text(
        wxutil::_wx("slv.CTargetPanel.ImageHasBeenAcquired",
                    "Image has acquired and will be used as background for %NAME% when you continue to the next page."),
        "NAME", ItemTypeToStr(type));
    wxMessageBox(text, wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
}

void CTargetPanel::OnAcquireClearButtonClick(wxCommandEvent&) {
    m_acquired.clear();
    wxMessageBox(wxutil::_wx("slv.CTargetPanel.AcquiredImagesRejected",
                             "All acquired images were rejected and no longer used."),
                 wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
}

} // namespace slv
