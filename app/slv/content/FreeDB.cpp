/*
 * Runs a lookup of an audio disc in the CD database from the GUI thread and copies the album found
 * into the disc. RetreiveDataForDisc sets the server, then steps a retriever in a loop that also
 * dispatches window events, so the windows stay responsive without a second thread. The retriever
 * is given the CFreeDB object as its handler for error boxes and for the choice between several
 * matches. m_status and m_dialog hold the windows open at the moment and are null otherwise; the
 * cleanup and the abort call rely on that.
 */
#include "slv/content/FreeDB.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "freedb/FreeDBInfoRetriever.h"
#include "freedb/FreeDBSettings.h"
#include "graphics/text/TextUtil.h"
#include "slv/App.h"
#include "slv/AppWindowHost.h"
#include "slv/DiscAccess.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "slv/ValueTexts.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

char const* const ClientName = "QuilloryZiriredo2forMac";
char const* const ClientVersion = "2.0.0(rc1)";

// The text up to its first NUL character.
zuvo::String ToZuvoUpToNul(wxString const& text) {
    wxWCharBuffer wide = text.wc_str();
    return zuvo::toStringObject(wide.data(), static_cast<int>(wide.length()));
}

// Dispatches what is pending, then waits a little for more, so that a lookup
// that waits for the network does not spin.
void DispatchAndWait() {
    GetAppWindowHost().ProcessMessages();
    // Without an application object nothing is waited for; the pending messages have been
    // processed by then.
    if (wxTheApp == nullptr) return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // If no event loop is active, a temporary one does the waiting and dies on return. It has to
    // be declared outside the if, because loop points to it afterwards.
    std::unique_ptr<wxGUIEventLoop> own;
    if (loop == nullptr) {
        own.reset(new wxGUIEventLoop());
        loop = own.get();
    }
    // Returns after at most 10 milliseconds, or earlier when an event arrives, which bounds the
    // delay between two steps of the lookup.
    loop->DispatchTimeout(10);
}

} // namespace

CFreeDBSelectDiscDialog::CFreeDBSelectDiscDialog(CWizard* wizard, wxWindow* parent)
    : m_wizard(wizard), m_textLabel(nullptr), m_list(nullptr) {
    // Fills this already constructed object from the resource, so the child controls can be looked
    // up only after this call.
    wxXmlResource::Get()->LoadDialog(this, parent, "slv.FreeDBSelectDiscDialog");
    m_list = XRCCTRL(*this, "DiscsListctrl", wxListCtrl);
    m_textLabel = FindWindow(XRCID("TextLabel"));
    if (m_list != nullptr) {
        m_list->InsertColumn(0, wxutil::_wx("slv.CFreeDBSelectDiscDialog.Title", "Title"), wxLIST_FORMAT_LEFT, 250);
        m_list->InsertColumn(1, wxutil::_wx("slv.CFreeDBSelectDiscDialog.Category", "Category"), wxLIST_FORMAT_LEFT,
                             150);
        m_list->SetColumnWidth(0, 250);
        m_list->SetColumnWidth(1, 150);
    }
    Bind(wxEVT_BUTTON, &CFreeDBSelectDiscDialog::OnOkButtonClick, this, XRCID("OkButton"));
    Bind(wxEVT_BUTTON, &CFreeDBSelectDiscDialog::OnHelpButtonClick, this, XRCID("HelpButton"));
}

CFreeDBSelectDiscDialog::~CFreeDBSelectDiscDialog() = default;

zuvo::PCT<freedb::CFreeDBDiscDesc> CFreeDBSelectDiscDialog::DoModal(
    zuvo::WConstEnum<freedb::CFreeDBDiscDesc> matches, bool exact) {
    // Matches of an earlier call are dropped and the enumeration is rewound, so the list holds
    // exactly what this call was given.
    m_matches.clear();
    matches.reset();
    while (matches.hasMore()) m_matches.push_back(zuvo::PC<freedb::CFreeDBDiscDesc>(matches.nextConst()));
    FillDiscsListCtrl();
    // With the first row preselected, OK works at once without a click in the list.
    if (m_list != nullptr && m_list->GetItemCount() > 0) SetItemSelected(0, m_list, true);
    wxString text;
    if (exact) {
        text = wxutil::_wx("slv.CFreeDB.FreeDBMultipleMatches",
                           "More than one match for your CD was found in the internet database.\n"
                           "Please select your CD from the following list and click on 'OK'. If none of the "
                           "CDs matches yours click on 'Cancel'.");
    } else {
        text = wxutil::_wx("slv.CFreeDB.FreeDBFuzzyMatches",
                           "No exact matches for your CD could be found in the internet database. However, there "
                           "were some close matches that might fit your CD.\n\n"
                           "Please select your CD from the following list and click on 'OK'. If none of the CDs "
                           "matches yours click on 'Cancel'.");
    }
    // The text has to be set before the layout and the fit, since its length decides how large the
    // dialog must be.
    if (m_textLabel != nullptr) m_textLabel->SetLabel(text);
    Layout();
    if (GetSizer() != nullptr) GetSizer()->Fit(this);
    if (ShowModal() != wxID_OK || m_list == nullptr) return zuvo::PCT<freedb::CFreeDBDiscDesc>();
    long const row = GetListSelection(m_list);
    if (row < 0) return zuvo::PCT<freedb::CFreeDBDiscDesc>();
    // The row's item data, not the row number, is the index into m_matches; the two differ once a
    // null match was skipped.
    size_t const index = static_cast<size_t>(m_list->GetItemData(row));
    if (index >= m_matches.size()) return zuvo::PCT<freedb::CFreeDBDiscDesc>();
    zuvo::PC<freedb::CFreeDBDiscDesc> chosen = m_matches[index];
    // The list's own reference is given up before the match is handed to the caller.
    m_matches[index] = zuvo::PC<freedb::CFreeDBDiscDesc>();
    return zuvo::PCT<freedb::CFreeDBDiscDesc>(chosen);
}

void CFreeDBSelectDiscDialog::FillDiscsListCtrl() {
    if (m_list == nullptr) return;
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_matches.size(); ++i) {
        // Null matches get no row. With matches A, null, B the rows are 0 and 1 but their data are
        // 0 and 2, so choosing row 1 still yields B.
        if (m_matches[i].isNull()) continue;
        long const row = m_list->InsertItem(m_list->GetItemCount(),
                                            graphics::StringFromZuvo(m_matches[i]->getArtistTitle()));
        m_list->SetItemData(row, static_cast<long>(i));
        m_list->SetItem(row, 1, graphics::StringFromZuvo(m_matches[i]->getCategory()));
    }
}

void CFreeDBSelectDiscDialog::Abort() {
    EndModal(wxID_ABORT);
}

// Ends the dialog only with a row selected; otherwise the user is told to choose and returns to
// the list.
void CFreeDBSelectDiscDialog::OnOkButtonClick(wxCommandEvent&) {
    if (m_list != nullptr && GetListSelection(m_list) >= 0) {
        EndModal(wxID_OK);
        return;
    }
    wxMessageDialog box(nullptr,
                        wxutil::_wx("slv.CFreeDBSelectDiscDialog.PleaseChooseADisc",
                                    "Please choose one disc from the list"),
                        wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE);
    box.ShowModal();
    if (m_list != nullptr) m_list->SetFocus();
}

void CFreeDBSelectDiscDialog::OnHelpButtonClick(wxCommandEvent&) {
    if (m_wizard != nullptr) m_wizard->ShowHelpTopic(sTopic_FreeDBSelectDisc);
}

CFreeDB::CFreeDB(CWizard* wizard, wxWindow* parent)
    : m_parent(parent), m_status(nullptr), m_dialog(nullptr), m_wizard(wizard) {}

CFreeDB::~CFreeDB() {
    DestroyStatus();
}

// Clearing the pointer makes a repeated call harmless, as when the destructor runs after a
// finished lookup.
void CFreeDB::DestroyStatus() {
    if (m_status == nullptr) return;
    m_status->Show(false);
    m_status->Destroy();
    m_status = nullptr;
}

void CFreeDB::ApplyConfiguredServer() {
    wxConfigBase* config = CApp::getGlobalInstance()->GetConfig();
    if (config == nullptr) config = wxConfigBase::Get(false);
    wxString entry;
    // Trim changes entry in place, so the parsing below sees the text without outer blanks. An
    // entry of blanks alone counts as absent, and the default is then set explicitly, replacing a
    // server set earlier.
    if (config == nullptr || !config->Read("/freedb/server", &entry) || entry.Trim().Trim(false).empty()) {
        freedb::setServer(zuvo::String(freedb::DefaultServerHost), freedb::DefaultServerPort);
        return;
    }
    wxString host = entry;
    long port = freedb::DefaultServerPort;
    // Searches from the end, so the last colon separates the port: "host:80" gives "host" and 80,
    // while "host" alone keeps the default port.
    int const colon = entry.Find(':', true);
    if (colon != wxNOT_FOUND) {
        host = entry.Left(size_t(colon));
        // A port that is no number is refused by setServer like one out of range.
        if (!entry.Mid(size_t(colon) + 1).ToLong(&port)) port = 0;
    }
    freedb::setServer(ToZuvoUpToNul(host), static_cast<int>(port));
}

bool CFreeDB::RetreiveDataForDisc(IDisc* disc) {
    ApplyConfiguredServer();
    m_status = new CStatusFrame(m_parent, false, false);
    zuvo::P<freedb::CAudioCDInfo> info;
    try {
        if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap("24x24_FreeDB.png", true)) m_status->SetBitmap(*bitmap);
        m_status->SetText(wxutil::_wx("slv.CFreeDB.AccessingFreeDB", "Accessing FreeDB"));
        m_status->Centre(wxBOTH);
        m_status->Show(true);

        zuvo::P<freedb::CFreeDBDiscInfo> discInfo = disc->GetFreeDBDiscInfo();
        // Stands in when the disc supplies no lookup data, so that no null pointer is
        // dereferenced.
        freedb::CFreeDBDiscInfo empty;
        zuvo::P<freedb::CFreeDBInfoRetriever> retriever = zuvo::newObj<freedb::CFreeDBInfoRetriever>(
            discInfo.isNull() ? empty : *discInfo, zuvo::String(ClientName), zuvo::String(ClientVersion), this);
        // Each round shows the state, lets the windows repaint and then does one step, until work
        // reports the end. States without a text of their own leave the previous one standing.
        for (;;) {
            int const state = retriever->getState();
            if (m_status != nullptr) {
                if (state == 1) m_status->SetText(wxutil::_wx("slv.CFreeDB.StateQuery", "Querying"));
                else if (state == 4) m_status->SetText(wxutil::_wx("slv.CFreeDB.StateRead", "Retrieving data"));
            }
            DispatchAndWait();
            if (retriever->work()) break;
        }
        info = retriever->getCDInfo();
    } catch (...) {
        DestroyStatus();
        throw;
    }
    DestroyStatus();
    // The disc is written only below this point, so a lookup that fails or finds nothing leaves
    // its titles unchanged.
    if (info.isNull()) return false;

    disc->SetTitle(graphics::StringFromZuvo(info->getTitle()));
    // The counts may differ: with 12 tracks in the album and 10 items on the disc, only the first
    // 10 are written.
    int const count = std::min(info->getTrackCount(), disc->GetItemCount());
    for (int i = 0; i < count; ++i) {
        zuvo::P<IDiscItem> item = disc->GetItem(i);
        freedb::CAudioTrackInfo* track = info->getTrack(i);
        if (item.isNull() || track == nullptr) continue;
        item->SetTitle(graphics::StringFromZuvo(track->getTitle()));
        wxString performer = graphics::StringFromZuvo(track->getArtist());
        // A track without an artist of its own takes the album's.
        if (performer.empty()) performer = graphics::StringFromZuvo(info->getArtist());
        item->SetPerformer(performer);
    }
    return true;
}

void CFreeDB::logException(zuvo::CException const& error, zuvo::String const&) {
    wxMessageDialog box(nullptr, wxutil::toWXString(error.getText()), wxutil::_wx("slv.Error.Title", "Error"),
                        wxOK | wxCENTRE);
    box.ShowModal();
}

zuvo::PCT<freedb::CFreeDBDiscDesc> CFreeDB::showSelectDiscDialog(zuvo::WConstEnum<freedb::CFreeDBDiscDesc> matches,
                                                                  bool exact) {
    if (m_status != nullptr) m_status->Show(false);
    // Kept in the member while the modal loop runs, so that abortSelectDiscDialog can reach it. An
    // abort ends DoModal with a null result, just like Cancel.
    m_dialog = new CFreeDBSelectDiscDialog(m_wizard, m_parent);
    zuvo::PCT<freedb::CFreeDBDiscDesc> result;
    try {
        result = m_dialog->DoModal(matches, exact);
    } catch (...) {
        m_dialog->Destroy();
        m_dialog = nullptr;
        throw;
    }
    if (m_status != nullptr) m_status->Show(true);
    m_dialog->Destroy();
    m_dialog = nullptr;
    return result;
}

void CFreeDB::abortSelectDiscDialog() {
    if (m_dialog != nullptr) m_dialog->Abort();
}

} // namespace slv
