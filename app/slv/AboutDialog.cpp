/*
 * Builds the About box from its dialog resource and fills the controls by name, so the layout
 * stays in the resource and the texts stay here. The constructor fixes the width first, because
 * the wrapped program line depends on it, and lays out last, when all labels and hidden controls
 * are settled. While the box is open, clicks on its links arrive at one handler that passes the
 * address to the manager, and the OK button ends the modal loop.
 */
#include "slv/AboutDialog.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "slv/Product.h"
#include "slv/SkinManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/ThemeColours.h"
#include "zoz_manager2/ZozInetManager.h"
#include "zuvo/core/URI.h"

namespace slv {

namespace {

int const LightScribeCaps = 0x100000;
int const Width = 412;
char const* const ProgramVersion = "2.0.0(rc1)";
char const* const CopyrightLine = "Copyright (c) Quillory. All rights reserved.";
char const* const MakerAddress = "https://www.quillory.invalid/";
char const* const WxAddress = "https://www.wxwidgets.org/";
// MP3 play times are measured with libmpg123 (LGPL).
char const* const Mp3Library = "libmpg123 (LGPL)";
char const* const Mp3Address = "https://www.mpg123.de/";
char const* const LightScribeAddress = "https://www.lightscribe.invalid/";

// A control that the resource lacks is passed over, so a skin may leave out a line without
// breaking the box.
void SetText(wxWindow* parent, char const* name, wxString const& text) {
    if (wxWindow* control = wxWindow::FindWindowByName(name, parent)) control->SetLabel(text);
}

// The address serves as the visible text too. The cast also passes over a control of that name
// that is not a hyperlink.
void SetLink(wxWindow* parent, char const* name, wxString const& address) {
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName(name, parent))) {
        link->SetLabel(address);
        link->SetURL(address);
    }
}

void ShowControl(wxWindow* parent, char const* name, bool show) {
    if (wxWindow* control = wxWindow::FindWindowByName(name, parent)) control->Show(show);
}

} // namespace

wxBEGIN_EVENT_TABLE(CAboutDialog, wxDialog)
    EVT_BUTTON(XRCID("OKButton"), CAboutDialog::OnOkButtonClick)
wxEND_EVENT_TABLE()

CAboutDialog::CAboutDialog(CWizard* wizard, zoz_manager2::CZozInetManager* manager, wxWindow* parent)
    : m_inet(manager) {
    wxXmlResource::Get()->LoadDialog(this, parent, "slv.AboutDialog");
    if (wxStaticBitmap* header = XRCCTRL(*this, "HeaderBitmap", wxStaticBitmap)) {
        if (wxBitmap* picture = CSkinManager::Get()->GetBitmap("PopupTitle.png", true)) header->SetBitmap(*picture);
    }
    // The sizer would shrink the box to its contents when shown; the width
    // is fixed.
    wxSize size = GetSize();
    size.SetWidth(Width);
    // Equal least and greatest widths pin the box at 412 whatever the sizer asks for, while -1
    // leaves the height without an upper limit.
    SetMinSize(wxSize(Width, GetMinSize().GetHeight()));
    SetMaxSize(wxSize(Width, -1));
    SetSize(size);
    // Measured after SetSize, so that the wrapping below works with the final width.
    int const clientWidth = GetClientSize().GetWidth();

    SetText(this, "InfoLabel", CopyrightLine);
    SetText(this, "wxWidgetsLabel", "wxWidgets");
    SetLink(this, "wxWidgetsHyperlink", WxAddress);
    SetText(this, "DecMPALabel", Mp3Library);
    SetLink(this, "DecMPAHyperLink", Mp3Address);
    SetText(this, "LightscribeLabel", "Compatible with LightScribe");
    // Without a wizard there are no caps to ask for, and both controls are hidden.
    bool const lightScribe = wizard != nullptr && wizard->HasCaps(LightScribeCaps);
    ShowControl(this, "LightscribeLabel", lightScribe);
    ShowControl(this, "LightscribeHyperlink", lightScribe);
    SetLink(this, "LightscribeHyperlink", LightScribeAddress);
    SetLink(this, "QuilloryHyperlink", MakerAddress);
    if (wxStaticText* program = XRCCTRL(*this, "ProgramLabel", wxStaticText)) {
        // Wrap breaks the label that is set at that moment, so the text has to come first.
        program->SetLabel(wxString(ProductName) + "," + ProgramVersion);
        // Inside the label's border of 10 on either side.
        program->Wrap(clientWidth - 20);
    }
    if (auto* ok = XRCCTRL(*this, "OKButton", wxButton)) ok->SetDefault();
    // The theme's link colour may not read on its own dialog colour.
    wxutil::MatchTextToBackground(this);
    // Link events are command events and travel up to the dialog, so this one binding serves all
    // the links.
    Bind(wxEVT_HYPERLINK, &CAboutDialog::OnLinkClicked, this);
    Layout();
}

CAboutDialog::~CAboutDialog() = default;

bool CAboutDialog::DoModal() {
    Centre(wxBOTH);
    // Return presses OK, not the first link.
    if (wxWindow* ok = FindWindow(XRCID("OKButton"))) ok->SetFocus();
    ShowModal();
    return true;
}

void CAboutDialog::OnLinkClicked(wxHyperlinkEvent& event) {
    // Handled here: wxWidgets would open it with a browser of its own choice.
    if (m_inet == nullptr) return;
    // The event is not skipped, so it counts as handled even when there is no manager, and then a
    // click opens nothing.
    wxString const address = event.GetURL();
    m_inet->openWebBrowser(
        *zuvo::newObj<zuvo::CURI>(zuvo::toStringObject(address.wc_str(), static_cast<int>(address.length()))));
}

// The button's id comes from its resource name and is not wxID_OK, so the standard dialog handling
// of OK does not close the box.
void CAboutDialog::OnOkButtonClick(wxCommandEvent&) {
    EndModal(wxID_OK);
}

} // namespace slv
