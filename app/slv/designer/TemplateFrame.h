// The template editor: one notebook page per item of a template, the File
// menu's new, open, save and save-as commands, and the pages' own menus and
// tools acting on the page shown. Run modally from the wizard with DoModal;
// the creator calls Destroy afterwards.
#ifndef SLV_DESIGNER_TEMPLATEFRAME_H
#define SLV_DESIGNER_TEMPLATEFRAME_H

#include <vector>

#include <wx/filename.h>

#include "graphics/components/ModalFrame.h"
#include "graphics/components/NotifyEvent.h"
#include "graphics/components/ProcessEventHandler.h"

class wxMenuBar;
class wxMenuItem;
class wxNotebook;
class wxToolBar;

namespace slv {

class CEditorPanelTemplateItem;
class CSheetItemFormat;
class CTemplate;
class CWizard;

class CTemplateFrame : public graphics::components::CModalFrame {
public:
    enum : int {
        ID_REQUEST_OPEN_DIALOG = 10099,
        ID_REQUEST_OPEN_FILE = 10100,
        ID_REQUEST_NEW = 10101,
        ID_SHOW_CONTENT_IDS = 10799,
        ID_OPEN_FROM_DATABASE_FIRST = 10800,
        ID_OPEN_FROM_DATABASE_LAST = 10900,
        ID_HELP_TOPIC = 10901,
        ID_FRAME_OPEN = 11500,
        ID_FRAME_NEW = 11501,
        ID_FRAME_SAVE = 11502,
        ID_FRAME_SAVE_AS = 11503
    };

    // A request the frame posts to itself; told apart by its id.
    class CEvent : public wxCommandEvent {
    public:
        explicit CEvent(int id);
        ~CEvent() override;
        // The id and the file name only.
        wxEvent* Clone() const override;
        wxFileName GetFilename() const { return m_fileName; }
        void SetFilename(wxFileName const& file) { m_fileName = file; }

    private:
        wxFileName m_fileName;
    };

    // Starts with a new template. The wizard outlives the frame.
    CTemplateFrame(CWizard* wizard, wxWindow* parent);
    ~CTemplateFrame() override;

    // True when the run ended with wxID_OK; closing the window gives false.
    bool DoModal();

    bool ProcessEvent(wxEvent& event) override;
    CEditorPanelTemplateItem* GetCurrentEditor();
    void UpdateControls();

    // ---------------------------------------------------- new and open
    bool NewTemplate();
    bool OpenTemplateDlg();
    // False, everything as it was, when the file did not load.
    bool OpenTemplateFile(wxFileName const& file);
    // Selects the page whose item has an equal format; nothing when none.
    void SetFormat(CSheetItemFormat* format);
    void UpdatePages();

    // ---------------------------------------------------- save and leave
    // True only when the file was written.
    bool SaveTemplateDlg();
    bool SaveTemplateFile(wxFileName const& file);
    bool SaveTemplate();
    bool CanLeave();
    void UpdateFrameLabel();

    zuvo::P<CTemplate> GetTemplate() const;
    std::vector<CEditorPanelTemplateItem*> const& GetEditors() const { return m_editors; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    wxMenuItem* GetSaveAsItem() const { return m_saveAsItem; }
    // While a file is read or written.
    bool IsBusy() const { return m_busy; }

    void OnHelpButton(wxCommandEvent& event);
    void OnOpenClick(wxCommandEvent& event);
    void OnNewClick(wxCommandEvent& event);
    void OnLoadTemplate(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void OnSaveAsClick(wxCommandEvent& event);
    void OnCloseClick(wxCommandEvent& event);
    void OnShowContentIds(wxCommandEvent& event);
    void OnModified(graphics::components::CNotifyEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void CreateControls();
    void CreateMenuBar();
    // Takes the pages' editor listeners off before the pages go.
    void ReleasePages();

    wxMenuItem* m_saveAsItem;
    wxToolBar* m_toolBar;
    wxNotebook* m_notebook;
    wxMenuBar* m_menuBar;
    CWizard* m_wizard;
    zuvo::P<CTemplate> m_template;
    std::vector<CEditorPanelTemplateItem*> m_editors;
    bool m_firstPage;
    bool m_busy;
    graphics::components::CProcessEventHandler m_eventHandler;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
