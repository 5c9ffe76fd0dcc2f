// The base of every wizard page: a panel that its owner (a wizard or a dialog
// wizard) drives through hooks: may the page be left or entered, move data
// between page and project, the page was entered, shown or left, add menus,
// tools and accelerators, name a help topic.
#ifndef SLV_WIZARD_WIZARDPAGE_H
#define SLV_WIZARD_WIZARDPAGE_H

#include <vector>

#include <wx/accel.h>
#include <wx/panel.h>

#include "zuvo/core/Object.h"

class wxMenuBar;
class wxToolBarBase;

namespace slv {

class CProject;

class CWizardPage : public wxPanel {
public:
    // The derived page creates the panel later (from its resource).
    CWizardPage();
    CWizardPage(wxWindow* parent, wxWindowID id = wxID_ANY, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                wxString const& name = wxPanelNameStr);
    ~CWizardPage() override;

    // Both answer true here.
    virtual bool PageLeaveOk(CProject* project, int from, int to);
    virtual bool PageEnterOk(CProject* project, int from, int to);
    virtual void WriteToProject(CProject* project);
    virtual void ReadFromProject(CProject* project);
    // The dialog wizard's data exchange, with the dialog as the window.
    virtual void ReadData(wxWindow* window);
    virtual void WriteData(wxWindow* window);
    virtual void UpdateControls();
    virtual void EnterPage();
    virtual void ShownPage();
    virtual void LeavePage();
    virtual void AddToMenuBar(wxMenuBar* menuBar);
    virtual void AddToToolBar(wxToolBarBase* toolBar);
    virtual void RemoveFromToolBar(wxToolBarBase* toolBar);
    virtual void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries);
    // Once, on the page's first entry.
    virtual void Init();
    // Marks the owning wizard's project modified; nothing without a wizard.
    virtual void SetModified(bool modified);
    // The label that shows the page's hint; null here.
    virtual wxWindow* GetHintLabel();
    virtual wxString GetTopicId() = 0;
    virtual void SetBackColor(wxColour const& colour);

    void SetDialog(wxEvtHandler* owner) { m_owner = owner; }
    wxEvtHandler* GetDialog() const { return m_owner; }
    void SetPageVisible(bool visible) { m_visible = visible; }
    bool GetPageVisible() const { return m_visible; }
    // False unless the owner is a wizard that has any bit of the mask.
    bool HasCaps(int mask);
    // The owning wizard's project; null unless the owner is a wizard.
    zuvo::P<CProject> GetProject();

private:
    bool m_visible;
    wxEvtHandler* m_owner;
};

} // namespace slv

#endif
