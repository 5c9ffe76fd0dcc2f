// A short wizard run as a modal dialog: one page at a time above a row of
// Next, Back, Quit and Help. Data moves only through the pages' WriteData and
// ReadData; moving on from the last page finishes the dialog.
#ifndef SLV_WIZARD_WIZARDDIALOG_H
#define SLV_WIZARD_WIZARDDIALOG_H

#include <vector>

#include <wx/dialog.h>

#include "zuvo/core/Object.h"

class wxBoxSizer;
class wxButton;

namespace graphics::components {
class CButtonEventHub;
} // namespace graphics::components

namespace slv {

class CWizard;
class CWizardPage;

class CWizardDialog : public wxDialog {
public:
    // The wizard only shows help. The controls come with CreateControls.
    CWizardDialog(CWizard* wizard, wxWindow* parent, int id, wxString const& title,
                  wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE, wxString const& name = wxDialogNameStr);
    ~CWizardDialog() override;

    // Hooks, empty here: after a page's data was read in or written out,
    // when a page has become current (before it is placed), and to put a
    // picture beside the page area.
    virtual void ReadData(int index);
    virtual void WriteData(int index);
    // Labels of Next ("&Finish" on the last of several pages) and Back.
    virtual void UpdateTitleHint();
    // The page area, the content row and the button panel
    // "slv.WizardDialogPanel".
    virtual void CreateControls();
    // In the list and visible.
    virtual bool IsPageValid(int index);
    virtual int GetNextPage();
    virtual int GetPrevPage();
    // The first change asks nobody; later ones the page left, then the page
    // entered.
    virtual bool DoPageChange(int from, int to);
    // Back is enabled when a page lies before the current one.
    virtual void UpdateControls();
    virtual void CreateBitmap(wxBoxSizer* row);
    virtual void EnterPage(int index);

    bool ProcessEvent(wxEvent& event) override;

    int GetCurrentPage() const { return m_currentPage; }
    // Neither checks the index.
    CWizardPage* GetCurrentWizardPage() const { return m_pages[static_cast<size_t>(m_currentPage)]; }
    CWizardPage* GetPage(int index) const { return m_pages[static_cast<size_t>(index)]; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    bool IsLastPage();
    void AddPage(CWizardPage* page);
    // The pages stay, and so do the current index and the shown page.
    void ClearPages();
    // -1 and indexes outside the list are refused.
    bool SetCurrentPage(int index);
    // Without a following page: finishes.
    bool NextPage();
    bool PrevPage();
    // Cancel ends the dialog unwritten; otherwise the current page writes
    // its data first.
    void QuitWizard(bool cancel);
    // Shows page 0 and runs the dialog; true when finished.
    bool DoModal();

    void OnNextButtonClick(wxCommandEvent& event);
    void OnPrevButtonClick(wxCommandEvent& event);
    void OnQuitButtonClick(wxCommandEvent& event);
    void OnHelpButtonClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void ReleaseHubs();
    // Ends the modal run with the code (outside one: hides the dialog).
    void Finish(int code);

    std::vector<CWizardPage*> m_pages;
    int m_currentPage;
    wxButton* m_nextButton;
    wxButton* m_prevButton;
    wxButton* m_quitButton;
    wxButton* m_helpButton;
    wxBoxSizer* m_pageSizer;
    CWizard* m_wizard;
    zuvo::P<graphics::components::CButtonEventHub> m_nextHub;
    zuvo::P<graphics::components::CButtonEventHub> m_prevHub;
    zuvo::P<graphics::components::CButtonEventHub> m_quitHub;
    zuvo::P<graphics::components::CButtonEventHub> m_helpHub;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
