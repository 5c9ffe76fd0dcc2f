// The application object: the program's folders, configuration, language,
// mode, paper size and unit of new work, main window and help pages; one per
// process, reached through getGlobalInstance.
#ifndef SLV_APP_H
#define SLV_APP_H

#include <wx/filename.h>
#include <wx/string.h>

#include "graphics/geometry/Types.h"
#include "slv/AppNumberHost.h"
#include "slv/AppWindowHost.h"
#include "slv/Enumerations.h"
#include "slv/LogManager.h"
#include "zoz_manager2/ZozInetManager.h"
#include "zuvo/core/Global.h"

class wxApp;
class wxConfigBase;
class wxIcon;
class wxPrintPaperDatabase;
class wxWindow;

namespace slv {

// The configuration entry of the language the user chose: written by the
// language dialog, read back at the next start.
char const* const LanguageConfigKey = "/general/language";

class CStandAloneWizard;

// 0 stand-alone program, 1 embedded in a host, 2 theme designer.
enum AppMode : int { AppModeStandAlone = 0, AppModeEmbedded = 1, AppModeDesigner = 2 };

// GUI thread only. Folders are wxFileName objects without a name part; their
// full paths end with the separator. Getters return copies and check nothing.
// While it lives, the object answers the seams of the main window, the number
// texts and the skin folder.
class CApp : public zuvo::CObject,
             public virtual zoz_manager2::CZozInetManager::IListener,
             public IAppWindowHost,
             public IAppNumberHost {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CApp)

public:
    // Makes the program's string localizer the process's one (unless one was
    // made already) and computes the folders; creates none.
    CApp();
    ~CApp() override;
    CApp(CApp const&) = delete;
    CApp& operator=(CApp const&) = delete;

    // Opens the configuration, chooses the language, starts the framework,
    // registers the language packs, chooses the help folder, creates the user
    // folders and loads formats, themes, templates and the dialog resources.
    // Once per process; returns true.
    bool Init();
    // "slv.xrc" of the skin folder; a failure shows an error box only.
    void LoadAllXrcs();
    // Only the code that GetLanguage answers; nothing else changes.
    void SetLanguage(wxString const& code);
    wxString GetLanguage() const;

    wxPaperSize GetPaperFormat() const;
    void SetPaperFormat(wxPaperSize format);
    // wxWidgets' standard paper sizes, made on the first call and kept.
    wxPrintPaperDatabase* GetPaperDatabase();
    wxIcon* GetIcon();
    wxString GetDecimalSeparator() override;
    wxString GetThousandSeparator() override;
    void SetMode(AppMode mode);
    AppMode GetMode() const;
    // Null until Init has run.
    wxConfigBase* GetConfig();
    MeasureType GetMeasureType() override;
    void SetMainWindow(wxWindow* window);
    wxWindow* GetMainWindow() override;
    void SetMoreThemesText(wxString const& text);
    wxString GetMoreThemesText() const;
    // A host's registry key; stored only.
    void SetRegKey(wxString const& key) { m_regKey = key; }
    wxString GetRegKey() const { return m_regKey; }

    // Dispatches the pending events until none is left.
    void ProcessMessages() override;

    // The application folder itself; setting it moves no other folder.
    wxFileName& GetAppPath();
    void SetAppPath(wxFileName const& folder);
    wxFileName GetMiscPath() const;
    void SetMiscPath(wxFileName& folder);
    wxFileName GetHelpFile() const;
    void SetHelpFile(wxFileName const& folder);
    // The setters take the argument's whole full path as the folder.
    void SetDataPath(wxFileName const& folder);
    void SetSkinPathGraphics(wxFileName const& folder);
    void SetSkinPath(wxFileName const& folder);
    void SetThemePath(wxFileName const& folder);
    void SetTemplatePath(wxFileName const& folder);
    void SetLangPath(wxFileName const& folder);
    void SetUserDataPath(wxFileName const& folder);
    wxFileName GetDataPath() const;
    wxFileName GetTemplatePath() const;
    wxFileName GetLangPath() const;
    wxFileName GetUserDataPath() const;
    wxFileName GetDefautImagePath() const;
    wxFileName GetSkinPathGraphics() const;
    wxFileName GetSkinPath() const;
    wxFileName GetThemePath() const;
    wxFileName GetTempPath() const;

    // The folder remembered for a kind of file dialog in "/default-pathes";
    // empty when none was stored. Need the configuration (after Init) and
    // leave its current group at "/default-pathes".
    wxFileName GetDefaultPath(graphics::PathType type);
    void SetDefaultPath(graphics::PathType type, wxFileName const& folder);

    // Opens "<topic with _ for ->.htm" ("index.htm" for the empty topic) of
    // the help folder in the browser; nothing when the page is missing.
    void ShowHelpTopic(wxString const& topic);
    // A page, address or file that could not be opened: logged, and shown in
    // an error box over the main window. While the object lives, it also
    // shows the failures that the system reports after an opening began.
    void ShowOpenError(zuvo::CException const& error);

    // Computes the folders from the executable's and the user's data folder.
    void InitPaths();

    // New references; null while there is none.
    zuvo::PT<zoz_manager2::CZozInetManager> GetZozInetManager();
    zuvo::PT<CLogManager> GetLogManager();
    // The services and the log the program starts with; the application
    // keeps a reference; null lets go of the one held.
    void SetZozInetManager(zoz_manager2::CZozInetManager* manager);
    void SetLogManager(CLogManager* manager);

    // The internet services ask the program to close: the top window is asked
    // to close, not forced.
    void onCloseApplication() override;

    // The stand-alone start: initialisation, splash, main window (the theme
    // editor in designer mode), managers, the project to open, the checks.
    // True lets the main loop run.
    virtual bool OnInit();
    // Ends the internet services and the framework and frees the
    // configuration, wizard, icon and paper database; safe to call again.
    void ShutDown();
    // The desktop's open and print requests; read once by OnInit.
    void SetStartFile(wxFileName const& file);
    void SetPrintFile(wxFileName const& file);
    wxFileName GetStartFile() const { return m_startFile; }
    wxFileName GetPrintFile() const { return m_printFile; }
    wxApp* GetWxApp();
    // The stand-alone wizard made by OnInit; null before and in designer mode.
    CStandAloneWizard* GetWizard() const { return m_wizard; }
    // Opens an existing file as the wizard's project; missing files are ignored.
    void OpenFile(wxString const& path);
    // Forward to the internet manager; false asks the top window to close.
    bool doManualUpdateCheck(int flags);
    bool doUpdate(int kind);
    bool doUpgrade(int kind);

private:
    wxPaperSize m_paperFormat;
    wxFileName m_printFile;
    wxFileName m_startFile;
    wxFileName m_appPath;
    wxFileName m_skinPath;
    wxFileName m_skinPathGraphics;
    wxFileName m_langPath;
    wxFileName m_dataPath;
    wxFileName m_tempPath;
    wxFileName m_userDataPath;
    wxFileName m_defaultImagePath;
    wxFileName m_themePath;
    wxFileName m_templatePath;
    wxFileName m_miscPath;
    wxFileName m_helpFile;
    wxString m_language;
    wxString m_moreThemesText;
    wxString m_regKey;
    wxConfigBase* m_config;
    wxConfigBase* m_ownedConfig;
    wxPrintPaperDatabase* m_paperDatabase;
    MeasureType m_measureType;
    wxWindow* m_mainWindow;
    wxIcon* m_icon;
    CStandAloneWizard* m_wizard;
    AppMode m_mode;
    bool m_frameworkStarted;
    zuvo::P<zoz_manager2::CZozInetManager> m_inetManager;
    zuvo::P<CLogManager> m_logManager;
};

} // namespace slv

#endif
