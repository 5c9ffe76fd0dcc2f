/*
 * Holds the program's shared state: its folders, language, configuration, mode and main window.
 * The constructor derives default folders and registers the object as host and as listener for
 * failed opens. Init then reads the folders, mode and language, so a caller that wants others has
 * to set them in between. It opens the configuration, settles the language, starts the framework
 * and sets up formats, themes, templates and resources, in an order where later steps use the
 * results of earlier ones. The destructor unregisters the object before it takes the rest down.
 */
#include "slv/App.h"

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/stdpaths.h>
#include <wx/sysopt.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

// The editor header needs the operation history complete.
#include "graphics/components/GuiUtil.h"
#include "graphics/editor/Editor.h"
#include "graphics/editor/PrintPreview.h"
#include "graphics/render/SkinManager.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/ViewXmlHandler.h"
#include "slv/GraphicElementContentProvider.h"
#include "slv/LogManager.h"
#include "slv/OSDefaults.h"
#include "slv/SafeFileConfig.h"
#include "slv/SkinManager.h"
#include "slv/document/GraphicElementFactory.h"
#include "slv/format/FormatsManager.h"
#include "slv/print/PrinterManager.h"
#include "slv/theme/TemplateManager.h"
#include "slv/theme/ThemeManager.h"
#include "slv/wizard/StandAloneWizard.h"
#include "wxutil/LocaleManager.h"
#include "wxutil/MyStringLocalizer.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/Package.h"
#include "zuvo/net/Package.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/services/System.h"
#include "zuvo/values/StringLocalizer.h"

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(slv::CApp)

namespace slv {

namespace {

// The folder below the base with one more level.
wxFileName SubFolder(wxFileName const& base, wxString const& name) {
    wxFileName folder = base;
    folder.AppendDir(name);
    return folder;
}

// Turns a path whose last part may read as a file name into a folder: "/opt/x/data" becomes the
// folder "/opt/x/data/" with no file name. AppendDir and SetFullName then work below it and do not
// replace or keep "data" as a name.
wxFileName AsFolder(wxFileName const& path) {
    wxFileName folder;
    folder.AssignDir(path.GetFullPath());
    return folder;
}

// The leading slash makes the group absolute, so SetPath reaches the same place wherever the
// configuration stood before.
char const* const DefaultPathsGroup = "/default-pathes";

} // namespace

CApp::CApp()
    : m_paperFormat(GetSystemPaperFormatFromOS()),
      m_language(GetCurrentLanguage()),
      m_config(nullptr),
      m_ownedConfig(nullptr),
      m_paperDatabase(nullptr),
      m_measureType(MeasureTypeMillimetres),
      m_mainWindow(nullptr),
      m_icon(nullptr),
      m_wizard(nullptr),
      m_mode(AppModeStandAlone),
      m_frameworkStarted(false) {
    // Every text from here on comes from the program's language packs.
    if (!zuvo::IStringLocalizer::globalInstanceGuard()) {
        zuvo::IStringLocalizer::setCreationFunction(&wxutil::createGlobalStringLocalizer);
    }
    InitPaths();
    // Both registrations keep a plain pointer to this object, which is why the destructor takes
    // them back.
    SetAppWindowHost(this);
    SetAppNumberHost(this);
    zuvo::ISystem::handlersOpenFailed().add(
        zuvo::TDelegate1V<zuvo::CException const&>(this, &CApp::ShowOpenError, false));
}

CApp::~CApp() {
    zuvo::ISystem::handlersOpenFailed().remove(this, &CApp::ShowOpenError);
    // Another host may have been registered since, and that one has to stay.
    if (&GetAppWindowHost() == static_cast<IAppWindowHost*>(this)) SetAppWindowHost(nullptr);
    if (&GetAppNumberHost() == static_cast<IAppNumberHost*>(this)) SetAppNumberHost(nullptr);
    // The manager is shut down while the framework is still running.
    if (!m_inetManager.isNull()) m_inetManager->ShutDown();
    // The flag is set on entry to Init, so an object that never got that far skips the deinit.
    if (m_frameworkStarted) {
        zuvo::zuvoDeinit();
        m_frameworkStarted = false;
    }
    // The configuration writes its changes when deleted.
    delete m_ownedConfig;
    m_ownedConfig = nullptr;
    // This pointed to the object just deleted and is only cleared, never deleted itself.
    m_config = nullptr;
    delete m_wizard;
    m_wizard = nullptr;
    delete m_icon;
    m_icon = nullptr;
    delete m_paperDatabase;
    m_paperDatabase = nullptr;
    m_logManager = nullptr;
    m_inetManager = nullptr;
}

void CApp::InitPaths() {
    m_mode = AppModeStandAlone;
    delete m_paperDatabase;
    m_paperDatabase = nullptr;

    wxStandardPaths& paths = wxStandardPaths::Get();
    // The layout has to be chosen before the user folders are asked for, because it affects what
    // they are.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The executable's real folder (/proc/self/exe), also when started
    // through a link.
    m_appPath.Assign(paths.GetExecutablePath());
    m_tempPath.Assign(paths.GetTempDir());
    // Drops the program's file name and leaves its folder: "/opt/x/program" becomes "/opt/x/".
    // This has to come before the SubFolder calls, which copy the whole path.
    m_appPath.SetFullName(wxEmptyString);
    m_miscPath = SubFolder(m_appPath, "misc");
    m_userDataPath.AssignDir(paths.GetUserDataDir());
    m_skinPath = SubFolder(SubFolder(m_appPath, "skins"), "default");
    m_skinPathGraphics = SubFolder(SubFolder(m_appPath, "skins"), "graphics");
    m_defaultImagePath = SubFolder(m_appPath, "images");
    m_langPath = SubFolder(m_appPath, "lang");
    m_dataPath = SubFolder(m_appPath, "data");
    m_themePath = SubFolder(m_appPath, "themes");
    m_templatePath.AssignDir(paths.GetUserDataDir());
    m_templatePath.AppendDir("templates");
    // Passes the folder on to the code that looks up skins without this object. SetSkinPath does
    // the same after a change.
    SetAppSkinPath(m_skinPath);
    // The calibration is the user's once saved, else the program's copy.
    CPrinterManager::Get()->Init(m_dataPath, m_userDataPath);
}

// Needs the folders, mode and language as the caller wants them, because the managers below
// receive the folders as they are now.
bool CApp::Init() {
    m_frameworkStarted = true;

    wxString const appName = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString();
    // A fresh account may lack the configuration folder; without it the
    // file cannot be written at exit.
    {
        wxFileName const configFile = wxFileConfig::GetLocalFile(appName, wxCONFIG_USE_LOCAL_FILE);
        // 0700 gives only the user access, and the flag creates missing parents too.
        if (!configFile.DirExists()) wxFileName::Mkdir(configFile.GetPath(), 0700, wxPATH_MKDIR_FULL);
    }
    // A set-up run again after one that failed replaces the configuration.
    delete m_ownedConfig;
    // Cleared before the new object is made: if its constructor throws, the destructor must not
    // delete the old one a second time.
    m_ownedConfig = nullptr;
    m_ownedConfig = new CSafeFileConfig(appName);
    m_config = m_ownedConfig;

    // The language chosen in an earlier run; a host decides for itself.
    if (m_mode != AppModeEmbedded) {
        wxString stored;
        // A stored language replaces one given by SetLanguage. In embedded mode this read is
        // skipped and the given one stays.
        if (m_config->Read(LanguageConfigKey, &stored) && !stored.empty()) m_language = stored;
    }
    wxutil::CLocaleManager* locales = wxutil::CLocaleManager::getGlobalInstance().get();
    // Reached with an empty language when neither the caller nor the configuration named one. If
    // the system has no full id either, it stays empty.
    if (m_language.empty()) {
        langid::CLanguageID const system = wxutil::CLocaleManager::GetSystemLanguageID();
        wchar_t const* id = system.getFullID();
        m_language = id != nullptr ? wxString(id) : wxString();
    }

    zuvo::zuvoInit();
    {
        zuvo::P<zuvo::IPackageManager> packages = zuvo::IPackageManager::getGlobalInstance();
        zuvo::P<zuvo::IPackage> net = zuvo::newObj<zuvo::net::CPackage>();
        packages->addPackage(net);
        net = nullptr;
        packages->initPackages();
    }

    wxSystemOptions::SetOption("msw.font.no-proof-quality", 0);
    m_measureType = GetSystemMeasureTypeFromOS();

    wxString const langFolder = m_langPath.GetFullPath();
    locales->add(langFolder, "SleeveForge-", "SleeveForge");
    locales->add(langFolder, "graphics-", "graphics");
    locales->add(langFolder, "zuvo-", "zuvo");
    locales->add(langFolder, "wxwidgets-", "wxwidgets");
    // The language has to be settled by now, and the packs are added above before it is selected.
    locales->setCurrentLang(m_language, false);

    // A folder given through SetHelpFile wins. Otherwise the language picks it: "de-de" looks for
    // the folder ending in "-de-de" and falls back to the one ending in "-en-us". Despite its
    // name, m_helpFile holds a folder.
    if (m_helpFile.GetFullPath().empty()) {
        wxFileName const candidate = SubFolder(m_langPath, "sleeveforge-" + m_language);
        m_helpFile = candidate.DirExists() ? candidate : SubFolder(m_langPath, "sleeveforge-en-us");
    }

    // A fresh account may lack the parents too.
    // A folder that cannot be made is reported once, by the log manager that
    // cannot write its file there.
    if (!m_userDataPath.DirExists()) {
        // Silences wxWidgets' own message about the failed folder until the end of this block.
        wxLogNull quiet;
        m_userDataPath.Mkdir(0777, wxPATH_MKDIR_FULL);
    }

    CFormatsManager::Get()->Init(m_dataPath, m_userDataPath);
    // wxImage can decode only formats whose handlers are registered, so this comes before the
    // dialogs and skins load pictures.
    wxInitAllImageHandlers();

    wxXmlResource* resources = wxXmlResource::Get();
    resources->InitAllHandlers();
    // The resource object takes ownership of its handlers, so nothing here deletes them. They have
    // to be in place before a dialog that contains one of these classes is created.
    resources->AddHandler(new graphics::components::CViewXmlHandler);
    resources->AddHandler(new graphics::components::CEditorXmlHandler);
    resources->AddHandler(new graphics::components::CPrintPreviewXmlHandler);

    CThemeManager::Get()->Init(m_themePath);
    if (!m_templatePath.DirExists()) {
        wxLogNull quiet;
        // By default the parent is the user data folder, which was made above, so no flag for
        // missing parents is needed.
        m_templatePath.Mkdir(0777);
    }
    CTemplateManager::Get()->Init(m_templatePath);

    graphics::CSkinManager::getGlobalInstance()->SetSkinPath(m_skinPathGraphics);
    {
        // The factory and the content provider are handed over through static setters, so graphic
        // elements can use this program's classes without knowing them.
        zuvo::P<graphics::IGraphicElementFactory> factory = zuvo::newObj<CGraphicElementFactory>();
        graphics::CGraphicElement::SetFactory(factory);
    }
    {
        zuvo::P<graphics::IContentProvider> provider = zuvo::newObj<CGraphicElementContentProvider>();
        graphics::CGraphicElement::SetContentProvider(provider);
    }
    // Comes after the handlers are registered. A failed load is reported there and does not change
    // the result of Init.
    LoadAllXrcs();
    return true;
}

void CApp::LoadAllXrcs() {
    wxFileName file = m_skinPath;
    file.SetFullName("slv.xrc");
    bool loaded;
    {
        // The box below is the one report of a failure.
        wxLogNull quiet;
        loaded = wxXmlResource::Get()->Load(file.GetFullPath());
    }
    if (!loaded) {
        zuvo::String const title =
            zuvo::IStringLocalizer::getGlobalInstance()->getLocalString("slv.Error.Title", "Error");
        wxMessageBox(wxString::Format("Error loading XRC file: '%s' ", file.GetFullPath()),
                     wxutil::toWXString(title), wxOK | wxCENTRE);
    }
}

// Only stores the code. The language packs are selected in Init, so a call after that does not
// switch the texts.
void CApp::SetLanguage(wxString const& code) {
    m_language = code;
}

wxString CApp::GetLanguage() const {
    return m_language;
}

wxPaperSize CApp::GetPaperFormat() const {
    return m_paperFormat;
}

void CApp::SetPaperFormat(wxPaperSize format) {
    m_paperFormat = format;
}

// Built on the first call and owned by this object. The destructor and InitPaths delete it, so
// callers must not.
wxPrintPaperDatabase* CApp::GetPaperDatabase() {
    if (m_paperDatabase == nullptr) {
        m_paperDatabase = new wxPrintPaperDatabase;
        m_paperDatabase->CreateDatabase();
    }
    return m_paperDatabase;
}

wxIcon* CApp::GetIcon() {
    return m_icon;
}

wxString CApp::GetDecimalSeparator() {
    return GetDecimalSeparatorFromOS();
}

wxString CApp::GetThousandSeparator() {
    return GetThousandSeparatorFromOS();
}

// InitPaths resets the mode to stand-alone in the constructor, and Init reads it, so an embedding
// host has to call this between the two.
void CApp::SetMode(AppMode mode) {
    m_mode = mode;
}

AppMode CApp::GetMode() const {
    return m_mode;
}

// Null until Init has opened the configuration.
wxConfigBase* CApp::GetConfig() {
    return m_config;
}

// Reports millimetres until Init has asked the system.
MeasureType CApp::GetMeasureType() {
    return m_measureType;
}

void CApp::SetMainWindow(wxWindow* window) {
    m_mainWindow = window;
}

wxWindow* CApp::GetMainWindow() {
    return m_mainWindow;
}

void CApp::SetMoreThemesText(wxString const& text) {
    m_moreThemesText = text;
}

wxString CApp::GetMoreThemesText() const {
    return m_moreThemesText;
}

void CApp::ProcessMessages() {
    graphics::DispatchPendingEvents();
}

wxFileName& CApp::GetAppPath() {
    return m_appPath;
}

// Changes this folder alone. The skin, theme and data folders derived from it in InitPaths stay as
// they are and have setters of their own.
void CApp::SetAppPath(wxFileName const& folder) {
    m_appPath = folder;
}

wxFileName CApp::GetMiscPath() const {
    return m_miscPath;
}

void CApp::SetMiscPath(wxFileName& folder) {
    m_miscPath = folder;
}

wxFileName CApp::GetHelpFile() const {
    return m_helpFile;
}

void CApp::SetHelpFile(wxFileName const& folder) {
    m_helpFile = folder;
}

void CApp::SetDataPath(wxFileName const& folder) {
    m_dataPath = AsFolder(folder);
}

void CApp::SetSkinPathGraphics(wxFileName const& folder) {
    m_skinPathGraphics = AsFolder(folder);
}

// LoadAllXrcs looks for the dialogs in this folder, so a different skin has to be set before Init.
void CApp::SetSkinPath(wxFileName const& folder) {
    m_skinPath = AsFolder(folder);
    SetAppSkinPath(m_skinPath);
}

void CApp::SetThemePath(wxFileName const& folder) {
    m_themePath = AsFolder(folder);
}

void CApp::SetTemplatePath(wxFileName const& folder) {
    m_templatePath = AsFolder(folder);
}

void CApp::SetLangPath(wxFileName const& folder) {
    m_langPath = AsFolder(folder);
}

void CApp::SetUserDataPath(wxFileName const& folder) {
    m_userDataPath = AsFolder(folder);
}

wxFileName CApp::GetDataPath() const {
    return m_dataPath;
}

wxFileName CApp::GetTemplatePath() const {
    return m_templatePath;
}

wxFileName CApp::GetLangPath() const {
    return m_langPath;
}

wxFileName CApp::GetUserDataPath() const {
    return m_userDataPath;
}

wxFileName CApp::GetDefautImagePath() const {
    return m_defaultImagePath;
}

wxFileName CApp::GetSkinPathGraphics() const {
    return m_skinPathGraphics;
}

wxFileName CApp::GetSkinPath() const {
    return m_skinPath;
}

wxFileName CApp::GetThemePath() const {
    return m_themePath;
}

wxFileName CApp::GetTempPath() const {
    return m_tempPath;
}

wxFileName CApp::GetDefaultPath(graphics::PathType type) {
    // Before Init the process's configuration (if any) keeps the folders.
    wxConfigBase* config = m_config != nullptr ? m_config : wxConfigBase::Get(false);
    // Get(false) does not create a configuration, so there may be none. The result is then an
    // empty path, as it is for a type never stored.
    if (config == nullptr) return wxFileName();
    // The configuration stays in this group afterwards, so code that uses relative keys later has
    // to set its own path first.
    config->SetPath(DefaultPathsGroup);
    wxString const text = config->Read(PathTypeToXml(type), wxEmptyString);
    return wxFileName(text);
}

void CApp::SetDefaultPath(graphics::PathType type, wxFileName const& folder) {
    wxConfigBase* config = m_config != nullptr ? m_config : wxConfigBase::Get(false);
    if (config == nullptr) return;
    config->SetPath(DefaultPathsGroup);
    config->Write(PathTypeToXml(type), folder.GetFullPath());
}

// Topics are named with dashes and pages with underscores: "print-label" opens "print_label.htm",
// and an empty topic opens "index.htm". A page that does not exist is passed over without a
// message.
void CApp::ShowHelpTopic(wxString const& topic) {
    wxString name = topic;
    name.Replace("-", "_");
    name = name.empty() ? wxString("index.htm") : name + ".htm";
    wxFileName page(m_helpFile.GetFullPath(), name);
    if (!page.FileExists()) return;
    try {
        zuvo::P<zuvo::ISystem> system = zuvo::ISystem::getGlobalInstance();
        zuvo::P<zuvo::IURI> uri = system->nativePathToURI(wxutil::toZuvoString(page.GetFullPath()));
        system->executeFile(*uri);
    } catch (zuvo::CException const& error) {
        // No browser could be started: the help stays closed and the user
        // hears why.
        ShowOpenError(error);
    }
}

// Reached in two ways: as the listener the constructor registered for failed opens, and directly
// from ShowHelpTopic. The error goes to the log first, so it is recorded before the box waits for
// the user.
void CApp::ShowOpenError(zuvo::CException const& error) {
    zuvo::ILogManager::getGlobalInstance()->logError("slv", error.getText());
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    // Filled in after translation, so a language pack can place the error text anywhere in its
    // sentence.
    body.Replace("%TEXT%", wxutil::toWXString(error.getText()), true);
    wxMessageDialog box(GetMainWindow(), body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR | wxCENTRE);
    box.ShowModal();
}

zuvo::PT<zoz_manager2::CZozInetManager> CApp::GetZozInetManager() {
    return zuvo::PT<zoz_manager2::CZozInetManager>(m_inetManager);
}

zuvo::PT<CLogManager> CApp::GetLogManager() {
    return zuvo::PT<CLogManager>(m_logManager);
}

void CApp::SetZozInetManager(zoz_manager2::CZozInetManager* manager) {
    m_inetManager = manager;
}

void CApp::SetLogManager(CLogManager* manager) {
    m_logManager = manager;
}

void CApp::onCloseApplication() {
    if (wxTheApp == nullptr) return;
    wxWindow* top = wxTheApp->GetTopWindow();
    // Without force the window may refuse, for example after asking the user, and then the program
    // goes on.
    if (top != nullptr) top->Close(false);
}

} // namespace slv
