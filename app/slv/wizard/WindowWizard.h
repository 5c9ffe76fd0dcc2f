// The wizard shown in a window: the page sequence built from the project
// (target, content, one editor tab per printed item, print, what next), one
// page window at a time in the page area, the editor pages as tabs of one
// notebook, and every page change carried out on the window. The window
// variants create the windows and fill the fields before the first change.
//
// GUI thread only.
#ifndef SLV_WIZARD_WINDOWWIZARD_H
#define SLV_WIZARD_WINDOWWIZARD_H

#include "slv/wizard/Wizard.h"

class wxBookCtrlEvent;
class wxMenuItem;
class wxSizer;
class wxToolBar;

namespace slv {

class CContentPanel;
class CEditorPanelItem;
class CPrintPanel;
class CTargetPanel;
class CWhatNextPanel;

class CWindowWizard : public CWizard {
public:
    enum { EditorPageSlots = 7 };

    explicit CWindowWizard(WizardMode mode);
    ~CWindowWizard() override;

    // Registers the target page as a page of the sequence.
    void AddTargetPage();
    // Rebuilds the whole sequence; the editor pages are always new.
    void UpdateWizardPages() override;
    // False when the change was refused; the window is then left as it was.
    bool SetCurrentPage(int index, bool force) override;
    // The notebook's page-changed notification: a tab click becomes a page
    // change; a refused one puts the old tab back.
    void OnNotebookChanging(wxBookCtrlEvent& event);
    void UpdateControls() override;
    void UpdateTitleHint() override;
    void UpdateFrameLabel() override;
    void SetBackColor(wxColour const& colour) override;
    // Page 0 becomes current, unless a page is current already.
    bool DoModal();
    // The project tools, a separator and the current page's tools.
    virtual void UpdateToolBar();
    virtual void UpdateAccelerators();

    wxSizer* GetPageArea() const { return m_pageArea; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    CTargetPanel* GetTargetPage() const { return m_targetPage; }
    CContentPanel* GetContentPage() const { return m_contentPage; }
    CPrintPanel* GetPrintPage() const { return m_printPage; }
    CWhatNextPanel* GetWhatNextPage() const { return m_whatNextPage; }
    // Null for a free slot or an index outside the table.
    CEditorPanelItem* GetEditorPage(int slot) const;
    bool IsRebuilding() const { return m_rebuilding; }

protected:
    // The keyboard to the first control of the current page, unless it is
    // in the page already.
    void PlaceKeyboardOnPage();

    wxSizer* m_pageArea;
    wxNotebook* m_notebook;
    // "Save project as" of the current menu bar; not used here.
    wxMenuItem* m_saveAsItem;
    CPrintPanel* m_printPage;
    CTargetPanel* m_targetPage;
    CContentPanel* m_contentPage;
    CWhatNextPanel* m_whatNextPage;
    wxToolBar* m_toolBar;
    CEditorPanelItem* m_editorPages[EditorPageSlots];
    bool m_rebuilding;
};

} // namespace slv

#endif
