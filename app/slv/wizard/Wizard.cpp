/*
 * Decides whether a page change may happen and moves the data that goes with it, without touching
 * a window layout. NextPage, PrevPage and GotoPrintPage work out an index and hand it to the
 * virtual SetCurrentPage, so a derived class can add its window work around the same decision. The
 * sequence in m_pages and the index m_currentPage are separate state: a rebuild replaces the
 * entries while the index stays, so lookups go through GetPageInfo, which gives null for an index
 * that no longer fits.
 */
#include "slv/wizard/Wizard.h"

#include <wx/msgdlg.h>

#include "slv/project/Project.h"
#include "slv/wizard/WizardPage.h"

namespace slv {

// The extern declarations in Wizard.h give these constants external linkage; a const pointer
// defined without one would be local to this file.
wchar_t const* const sTopic_Target = L"slv_target";
wchar_t const* const sTopic_Content = L"slv_content";
wchar_t const* const sTopic_Editor = L"slv_editor";
// More than a help topic: GotoPrintPage recognises the print page by it.
wchar_t const* const sTopic_PrintPreview = L"slv_print_preview";
wchar_t const* const sTopic_WhatNext = L"slv_what_next";
wchar_t const* const sTopic_FreeDBSelectDisc = L"slv_freedb_select_disc";
wchar_t const* const sTopic_FormatEditor = L"slv_format_editor";
wchar_t const* const sTopic_FormatEditorFinished = L"slv_format_editor_finished";
wchar_t const* const sTopic_FormatEditorItems = L"slv_format_editor_items";
wchar_t const* const sTopic_FormatEditorMeasures = L"slv_format_editor_measures";
wchar_t const* const sTopic_FormatEditorSheet = L"slv_format_editor_sheet";
wchar_t const* const sTopic_AcquireImage = L"acquire_image";
wchar_t const* const sTopic_EnterURL = L"enter_url";
wchar_t const* const sTopic_TemplateEditor = L"template_editor";
wchar_t const* const sTopic_PrintoutCorrection = L"printout_correction";

wxBEGIN_EVENT_TABLE(CWizard, wxEvtHandler)
wxEND_EVENT_TABLE()

// ------------------------------------------------------------------ entries and events

CWizard::CWizardPageInfo::CWizardPageInfo(wxWindow* window_, CWizardPage* page_, wxNotebook* notebook_, int index_,
                                          wxString const& title_, wxString const& hint_, wxString const& subtitle_)
    : window(window_),
      page(page_),
      notebook(notebook_),
      index(index_),
      title(title_),
      hint(hint_),
      subtitle(subtitle_),
      visible(true),
      initialised(false) {}

CWizard::CWizardPageInfo::~CWizardPageInfo() = default;

CWizard::CEvent::CEvent(int id) : wxCommandEvent(wxEVT_NULL, id) {}

// wxWidgets queues a copy made by Clone. Only the id is carried over, so a string or number set on
// the event does not reach the handler.
wxEvent* CWizard::CEvent::Clone() const {
    return new CEvent(GetId());
}

// ------------------------------------------------------------------ the wizard

CWizard::CWizard(WizardMode mode)
    : m_currentPage(-1),
      m_caps(0xff000),
      m_project(zuvo::newObj<CProject>()),
      m_lastProjectProvider(nullptr),
      m_mode(mode) {}

CWizard::~CWizard() {
    m_pages.clear();
    m_project = nullptr;
}

// A colour set earlier is applied here, so pages added by a later rebuild match the others. The
// editor entries pass the shared notebook as window, which is thus hidden at each call.
void CWizard::AddPage(wxWindow* window, CWizardPage* page, wxNotebook* notebook, int index, wxString const& title,
                      wxString const& hint, wxString const& subtitle) {
    if (window != nullptr) window->Show(false);
    if (page != nullptr) page->SetDialog(this);
    m_pages.push_back(zuvo::newObj<CWizardPageInfo>(window, page, notebook, index, title, hint, subtitle));
    if (m_backColour.IsOk() && page != nullptr) page->SetBackColor(m_backColour);
}

// Releases the entries but no page or window, and leaves m_currentPage as it is. A raw pointer
// from GetPageInfo must not be used after this.
void CWizard::ClearPages() {
    m_pages.clear();
}

void CWizard::SetBackColor(wxColour const& colour) {
    m_backColour = colour;
    for (auto const& info : m_pages)
        if (info->page != nullptr) info->page->SetBackColor(colour);
}

// The range is checked before the cast, as -1, the index for no page, would become a huge unsigned
// number.
CWizard::CWizardPageInfo* CWizard::GetPageInfo(int index) const {
    if (index < 0 || index >= GetPageInfoCount()) return nullptr;
    return m_pages[static_cast<size_t>(index)].get();
}

CWizardPage* CWizard::GetCurrentWizardPage() const {
    CWizardPageInfo* info = GetPageInfo(m_currentPage);
    return info != nullptr ? info->page : nullptr;
}

bool CWizard::IsPageValid(int index) const {
    CWizardPageInfo* info = GetPageInfo(index);
    return info != nullptr && info->visible;
}

// The page being left is asked first, and its refusal means the other is not asked. A target
// outside the sequence has no page to ask and passes here; SetCurrentPage checks it after the
// rebuild.
bool CWizard::DoPageChange(int from, int to) {
    if (from > -1) {
        CWizardPageInfo* info = GetPageInfo(from);
        if (info != nullptr && info->page != nullptr && !info->page->PageLeaveOk(m_project.get(), from, to))
            return false;
    }
    if (to >= 0 && to < GetPageInfoCount()) {
        CWizardPageInfo* info = GetPageInfo(to);
        if (info->page != nullptr && !info->page->PageEnterOk(m_project.get(), from, to)) return false;
    }
    return true;
}

bool CWizard::SetCurrentPage(int index, bool) {
    if (index < -1) return false;
    // Consent comes before the write, so a refused page leaves the project untouched.
    if (!DoPageChange(m_currentPage, index)) return false;
    if (CWizardPage* page = GetCurrentWizardPage()) {
        page->WriteToProject(m_project.get());
        // The flag is cleared only after the rebuild. The target index is therefore judged against
        // the new sequence: with one entry, a change to 1 succeeds if the rebuild has added a
        // second.
        if (m_project->GetPagesChanged()) {
            UpdateWizardPages();
            m_project->SetPagesChanged(false);
        }
    }
    // Only -1 or an index of the sequence as it now stands can become current.
    if (index >= GetPageInfoCount()) return false;
    m_currentPage = index;
    if (index >= 0) {
        // The index is already the new one, so this is the new page, reading what the old page has
        // just written.
        if (CWizardPage* page = GetCurrentWizardPage()) page->ReadFromProject(m_project.get());
        UpdateFrameLabel();
    }
    return true;
}

bool CWizard::GotoMainMenu() {
    return SetCurrentPage(0, false);
}

void CWizard::SetModified(bool modified) {
    if (m_project->GetModified() == modified) return;
    m_project->SetModified(modified);
    UpdateFrameLabel();
}

// Entries that are not visible are skipped: from 1, with entry 2 hidden, the result is 3. -1 means
// nothing follows.
int CWizard::GetNextPage() const {
    int const count = GetPageInfoCount();
    if (count == 1) return 1;
    for (int i = m_currentPage + 1; i < count; ++i)
        if (IsPageValid(i)) return i;
    return -1;
}

int CWizard::GetPrevPage() const {
    // The current index can lie beyond a sequence that has shrunk: with index 9 and 5 entries the
    // search starts at 4. From page 0 the result is -1.
    for (int i = std::min(m_currentPage, GetPageInfoCount()) - 1; i >= 0; --i)
        if (IsPageValid(i)) return i;
    return -1;
}

// Not a bound for indexes: with 5 entries and one hidden this gives 4, while the indexes still run
// to 4.
int CWizard::GetPageCount() const {
    int count = 0;
    for (auto const& info : m_pages)
        if (info->visible) ++count;
    return count;
}

bool CWizard::IsLastPage() const {
    // The count matters for an empty sequence, which has no next page but no last page either. A
    // single entry always reports 1 as its next page.
    return GetNextPage() == -1 && GetPageInfoCount() > 1;
}

// Only asks; nothing is written or changed. The pages' consent methods can therefore run more
// often than pages are changed.
bool CWizard::CanGotoNextPage() {
    int const next = GetNextPage();
    if (next == -1) return false;
    return DoPageChange(m_currentPage, next);
}

bool CWizard::NextPage() {
    int const next = GetNextPage();
    if (next != -1) return SetCurrentPage(next, false);
    if (GetPageInfoCount() > 1) {
        QuitWizard();
        return true;
    }
    // Reached only with an empty sequence, since a single entry has 1 as its next page.
    return SetCurrentPage(-1, false);
}

bool CWizard::PrevPage() {
    // From the first page this passes -1, which leaves the sequence with no page current.
    return SetCurrentPage(GetPrevPage(), false);
}

void CWizard::GotoPrintPage() {
    if (m_currentPage == -1) NextPage();
    // Bounded by the sequence: every step moves forward or stops.
    for (int steps = 0; steps <= GetPageInfoCount(); ++steps) {
        CWizardPage* page = GetCurrentWizardPage();
        if (page == nullptr) return;
        if (page->GetTopicId() == sTopic_PrintPreview) return;
        // On the last page NextPage would quit the wizard.
        if (GetNextPage() == -1) return;
        int const before = m_currentPage;
        if (!NextPage()) return;
        // NextPage can return true without a move, so the index itself is compared.
        if (m_currentPage == before) return;
    }
}

wxString CWizard::GetCurrentHelpTopic() {
    CWizardPage* page = GetCurrentWizardPage();
    return page != nullptr ? page->GetTopicId() : wxString();
}

// Unlike a page change, this asks no consent and does not rebuild; a changed page list waits for
// the next SetCurrentPage.
void CWizard::WritePageDataToProject() {
    if (CWizardPage* page = GetCurrentWizardPage()) page->WriteToProject(m_project.get());
}

bool CWizard::IsEmbedded() {
    return false;
}

void CWizard::ShowHelp() {
    ShowHelpTopic(GetCurrentHelpTopic());
}

void CWizard::ShowHelpTopic(wxString const& topic) {
    wxMessageBox(wxString::Format("ShowHelp: %s", topic), wxMessageBoxCaptionStr, wxOK);
}

// Empty defaults: SetCurrentPage and SetModified call some of these hooks, and a wizard without
// the matching window part needs no override.
void CWizard::UpdateControls() {}
void CWizard::UpdateTitleHint() {}
void CWizard::UpdateWizardPages() {}
void CWizard::UpdateFrameLabel() {}
void CWizard::CreateMenuBar() {}
void CWizard::AddToAccelerators(std::vector<wxAcceleratorEntry>&) {}
void CWizard::SetPageForProcessEvents(CWizardPage*) {}

bool CWizard::ProcessEvent(wxEvent& event) {
    // Tested ahead of the normal dispatch, so handlers bound to the wizard do not see these two
    // ids. They must not be given to a control or menu entry with another purpose.
    if (event.GetId() == ID_EVENT_OPEN) {
        OpenProjectDlg();
        return true;
    }
    if (event.GetId() == ID_EVENT_NEW) {
        NewProject();
        return true;
    }
    return wxEvtHandler::ProcessEvent(event);
}

} // namespace slv
