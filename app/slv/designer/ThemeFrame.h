// The theme editor: a "General" page with the theme's thumbnail, then one
// notebook page per item of a theme, with the same File menu, tools and
// event routing as the template editor. Not modal; in designer mode it is
// the main window.
#ifndef SLV_DESIGNER_THEMEFRAME_H
#define SLV_DESIGNER_THEMEFRAME_H

#include <set>
#include <vector>

#include <wx/filename.h>
#include <wx/frame.h>

#include "graphics/components/NotifyEvent.h"
#include "graphics/components/ProcessEventHandler.h"
#include "zuvo/core/Object.h"

class wxMenuBar;
class wxMenuItem;
class wxNotebook;
class wxPanel;
class wxToolBar;

namespace slv {

class CEditorPanelThemeItem;
class CTheme;

class CThemeFrame : public wxFrame {
public:
    enum : int {
        ID_REQUEST_OPEN_DIALOG = 10099,
        ID_REQUEST_OPEN_FILE = 10100,
        ID_REQUEST_NEW = 10101,
        ID_SHOW_CONTENT_IDS = 10799,
        ID_OPEN_FROM_DATABASE_FIRST = 10800,
        ID_OPEN_FROM_DATABASE_LAST = 10900,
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

    // Starts with a new theme; the creator shows it.
    explicit CThemeFrame(wxWindow* parent);
    ~CThemeFrame() override;

    bool ProcessEvent(wxEvent& event) override;
    CEditorPanelThemeItem* GetCurrentEditor();
    void UpdateControls();

    // ---------------------------------------------------- new and open
    bool NewTheme();
    bool OpenThemeDlg();
    // False, everything as it was, when the file did not load.
    bool OpenThemeFile(wxFileName const& file);
    void UpdatePages();

    // ---------------------------------------------------- save and leave
    // True only when the file was written.
    bool SaveThemeDlg();
    bool SaveThemeFile(wxFileName const& file);
    // The measure check, then a write under the current name; false when
    // the check refused or the write failed.
    bool SaveTheme();
    bool CanLeave();
    void UpdateFrameLabel();

    // ---------------------------------------------------- thumbnail
    void UpdateThumbView();

    zuvo::P<CTheme> GetTheme() const;
    std::vector<CEditorPanelThemeItem*> const& GetEditors() const { return m_editors; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    wxMenuItem* GetSaveAsItem() const { return m_saveAsItem; }
    wxPanel* GetGeneralPanel() const { return m_generalPanel; }
    wxWindow* GetThumbView() const { return m_thumbView; }
    bool IsBusy() const { return m_busy; }

    void OnOpenClick(wxCommandEvent& event);
    void OnNewClick(wxCommandEvent& event);
    void OnLoadTheme(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void OnSaveAsClick(wxCommandEvent& event);
    void OnCloseClick(wxCommandEvent& event);
    void OnShowContentIds(wxCommandEvent& event);
    void OnLoadThumbClick(wxCommandEvent& event);
    void OnClearThumbClick(wxCommandEvent& event);
    void OnModified(graphics::components::CNotifyEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void CreateControls();
    void CreateMenuBar();
    void ReleasePages();

    wxMenuItem* m_saveAsItem;
    wxToolBar* m_toolBar;
    wxNotebook* m_notebook;
    wxMenuBar* m_menuBar;
    wxPanel* m_generalPanel;
    wxWindow* m_thumbView;
    zuvo::P<CTheme> m_theme;
    std::vector<CEditorPanelThemeItem*> m_editors;
    bool m_firstPage;
    bool m_loading;
    bool m_busy;
    graphics::components::CProcessEventHandler m_eventHandler;
    // The commands the first item page brought into the bars.
    std::set<int> m_pageCommands;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
