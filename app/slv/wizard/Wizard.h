// The controller behind every wizard window: owns the project and the page
// sequence, changes pages with the pages' consent, moves data between the
// current page and the project, and runs the project commands. The window
// variants derive from it and supply window, menus, toolbar and accelerators.
//
// GUI thread only.
#ifndef SLV_WIZARD_WIZARD_H
#define SLV_WIZARD_WIZARD_H

#include <vector>

#include <wx/accel.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>

#include "slv/DiscAccess.h"
#include "zuvo/core/Object.h"

class wxFileName;
class wxNotebook;
class wxWindow;

namespace slv {

class CProject;
class CWizardPage;
class IContentProvider;

enum WizardMode : int { WizardModeStandAlone = 0, WizardModeEmbedded = 1, WizardModeSubWizard = 2 };

// Help topics of the pages and dialogs.
extern wchar_t const* const sTopic_Target;
extern wchar_t const* const sTopic_Content;
extern wchar_t const* const sTopic_Editor;
extern wchar_t const* const sTopic_PrintPreview;
extern wchar_t const* const sTopic_WhatNext;
extern wchar_t const* const sTopic_FreeDBSelectDisc;
extern wchar_t const* const sTopic_FormatEditor;
extern wchar_t const* const sTopic_FormatEditorFinished;
extern wchar_t const* const sTopic_FormatEditorItems;
extern wchar_t const* const sTopic_FormatEditorMeasures;
extern wchar_t const* const sTopic_FormatEditorSheet;
extern wchar_t const* const sTopic_AcquireImage;
extern wchar_t const* const sTopic_EnterURL;
extern wchar_t const* const sTopic_TemplateEditor;
extern wchar_t const* const sTopic_PrintoutCorrection;

class CWizard : public wxEvtHandler {
public:
    // Command ids shared by the wizard windows, menus and toolbar.
    enum {
        ID_HELP_CONTENTS = 11499,
        ID_OPEN_PROJECT = 11500,
        ID_NEW_PROJECT = 11501,
        ID_SAVE_PROJECT = 11502,
        ID_SAVE_PROJECT_AS = 11503,
        ID_NOTEBOOK = 11504,
        // Posted as CEvent: run OpenProjectDlg or NewProject from the loop.
        ID_EVENT_OPEN = 11505,
        ID_EVENT_NEW = 11506,
        ID_EXPORT_PROJECT = 11900
    };

    // One entry of the page sequence. Owns neither window nor page.
    class CWizardPageInfo : public zuvo::CObject {
    public:
        CWizardPageInfo(wxWindow* window, CWizardPage* page, wxNotebook* notebook, int index,
                        wxString const& title, wxString const& hint, wxString const& subtitle);
        ~CWizardPageInfo() override;

        wxWindow* window;
        CWizardPage* page;
        wxNotebook* notebook;
        int index;
        wxString title;
        wxString hint;
        wxString subtitle;
        bool visible;
        bool initialised;
    };

    // The wizard's own command, built from its id alone; its type is
    // wxEVT_NULL.
    class CEvent : public wxCommandEvent {
    public:
        explicit CEvent(int id);
        wxEvent* Clone() const override;
    };

    explicit CWizard(WizardMode mode);
    ~CWizard() override;
    CWizard(CWizard const&) = delete;
    CWizard& operator=(CWizard const&) = delete;

    // The page change: consent of both pages, the old page's data into the
    // project, the sequence rebuilt when the project asks for it, the new
    // page's data from the project. An index that is neither -1 nor in the
    // (rebuilt) sequence is refused and the current index stays.
    virtual bool SetCurrentPage(int index, bool force);
    virtual bool GotoMainMenu();
    // Sets the project's flag and refreshes the frame label, when it changes.
    virtual void SetModified(bool modified);
    // Writes the current page, asks the save question, stores the last
    // project settings and ends the application's main loop.
    virtual bool QuitWizard();
    virtual bool NewProject();
    virtual bool NewProjectFromVirazFile(wxFileName const& file);
    virtual bool OpenProjectDlg();
    virtual bool SaveProjectDlg();
    virtual bool ExportProjectDlg();
    virtual bool OpenProjectFile(wxFileName const& file);
    virtual bool SaveProjectFile(wxFileName const& file);
    virtual bool ExportProjectFile(wxFileName const& file);
    virtual bool SaveProject();
    // The save question when the project is modified.
    virtual bool CanLeaveProject();
    // The current page's consent to be left towards the next one.
    virtual bool CanSaveProject();
    virtual bool IsEmbedded();
    virtual void ShowHelp();
    // A plain message box here; the window variants open the help.
    virtual void ShowHelpTopic(wxString const& topic);
    virtual wxWindow* GetWizardWindow() = 0;
    virtual zuvo::P<IDisc> GetOpenedDisc(IDiscAccess* access) = 0;
    virtual void SetBackColor(wxColour const& colour);
    virtual void UpdateControls();
    virtual bool DoPageChange(int from, int to);
    virtual void UpdateTitleHint();
    virtual void UpdateWizardPages();
    virtual void UpdateFrameLabel();
    virtual void ClearPages();
    virtual void CreateMenuBar();
    virtual void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries);
    virtual void SetPageForProcessEvents(CWizardPage* page);

    // 11505 and 11506 run their commands, whatever the event's type.
    bool ProcessEvent(wxEvent& event) override;

    bool HasCaps(int mask) const { return (m_caps & mask) != 0; }
    void SetCaps(int caps) { m_caps = caps; }
    int GetCaps() const { return m_caps; }
    WizardMode GetMode() const { return m_mode; }
    // No reference is added.
    CProject* GetProject() const { return m_project.get(); }
    IContentProvider* GetLastProjectProvider() const { return m_lastProjectProvider; }
    void SetLastProjectProvider(IContentProvider* provider) { m_lastProjectProvider = provider; }
    int GetCurrentPage() const { return m_currentPage; }

    // Hides the window, makes the wizard the page's owner and appends an
    // entry.
    void AddPage(wxWindow* window, CWizardPage* page, wxNotebook* notebook, int index, wxString const& title,
                 wxString const& hint, wxString const& subtitle);
    bool IsPageValid(int index) const;
    // Null for an index outside the sequence.
    CWizardPageInfo* GetPageInfo(int index) const;
    int GetPageInfoCount() const { return static_cast<int>(m_pages.size()); }
    CWizardPage* GetCurrentWizardPage() const;

    // With one entry the next page is 1, the index its rebuild will fill.
    int GetNextPage() const;
    int GetPrevPage() const;
    // The visible entries.
    int GetPageCount() const;
    bool IsLastPage() const;
    bool CanGotoNextPage();
    // On the last of several pages: QuitWizard, and true whatever it did.
    bool NextPage();
    bool PrevPage();
    // Walks on until the print page; stops on a refusal and on the last page.
    void GotoPrintPage();

    wxColour GetBackColor() const { return m_backColour; }
    wxString GetCurrentHelpTopic();
    void WritePageDataToProject();
    // Writes the designed items as a template file; the project's flag and
    // name stay.
    bool SaveTemplateFile(wxFileName const& file);

private:
    // The error of a failed command in the log and in a message box.
    void ReportError(wxString const& text);
    // What the open of the project read past or could not read, a message
    // each: damage that kept nothing from being read, the pictures and texts
    // the file does not hold readably, the pictures that did not decode.
    void ReportOpenProblems();
    // One message naming the pictures of the opened project that did not decode.
    void ReportUndecodablePictures();
    // One message naming what a later version made that the opened project
    // holds and this version cannot show.
    void ReportKeptUnknown();

    // The last save question was answered No: the project's changes were
    // given up for a command that may still fail or be cancelled, and then
    // the project is modified again.
    bool m_changesGivenUp = false;
    // OpenProjectDlg hands that answer on to OpenProjectFile.
    bool m_openAfterGivingUp = false;

    std::vector<zuvo::P<CWizardPageInfo>> m_pages;
    int m_currentPage;
    int m_caps;
    zuvo::P<CProject> m_project;
    IContentProvider* m_lastProjectProvider;
    WizardMode m_mode;
    wxColour m_backColour;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
