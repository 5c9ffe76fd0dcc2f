/*
 * Lets a host application run the wizard through interfaces obtained from one C entry point. The
 * forge passes names, folders and language on to the shared CApp and creates wizard handles; a
 * handle owns a CParentWizard and forwards the host's calls to it. A handle enters itself in the
 * forge's list when built and leaves it when destroyed, while a forge that goes first detaches the
 * handles still listed. Calls wrapped in Guarded show an exception to the user and return a
 * fallback value, so it does not travel into the host.
 */
#include "slv/embed/EmbeddedSleeveForge.h"

#include <algorithm>
#include <exception>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "slv/App.h"
#include "slv/Content.h"
#include "slv/disc/MacCDAccess.h"
#include "slv/embed/ParentWizard.h"
#include "slv/project/Project.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

// The whole text names the folder, with or without the separator.
wxFileName Folder(wchar_t const* text) {
    // Without a closing separator wxFileName takes the last part as a file name: "/data/skins" has
    // the directory "/data" and the name "skins". Code using the result needs the full path, as
    // the directory part alone would lose "skins".
    return wxFileName(wxutil::TextOrEmpty(text));
}

// Logs the failure and shows it; nothing more may be thrown from here.
void ShowError(wxString const& text) noexcept {
    // Logging and the message box have separate try blocks, so a failure to log does not keep the
    // user from seeing the message.
    try {
        std::wstring const log(text.wc_str());
        zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), zuvo::String(log.data()));
    } catch (...) {
    }
    try {
        wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
        body.Replace("%TEXT%", text, true);
        wxMessageDialog box(nullptr, body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
        box.ShowModal();
    } catch (...) {
    }
}

// Runs the operation; a failure is shown and answered with the fallback.
template <typename R, typename F>
R Guarded(R fallback, F&& operation) noexcept {
    // The fallback is what the host sees after a failure, so each caller picks a value that fits
    // its result, such as false, null or -1. ShowError is noexcept, so showing the message cannot
    // throw out of the handler.
    try {
        return operation();
    } catch (std::exception const& error) {
        ShowError(wxutil::ErrorText(error));
    } catch (...) {
        ShowError("unknown error");
    }
    return fallback;
}

template <typename F>
void Guarded(F&& operation) noexcept {
    // An operation without a result borrows the version above by returning a dummy 0, which keeps
    // the handling of exceptions in one place.
    Guarded(0, [&]() {
        operation();
        return 0;
    });
}

zuvo::P<IDiscAccess> PlatformDiscAccess() {
    zuvo::P<CMacCDAccess> access = CMacCDAccess::getGlobalInstance();
    return zuvo::P<IDiscAccess>(access.get());
}

// One variable for the whole process: a source set through SetDiscAccessSource applies to existing
// wizards as well as new ones, from their next import on.
CEmbeddedWizard::DiscAccessSource sDiscAccessSource = &PlatformDiscAccess;

} // namespace

// ---- designer ------------------------------------------------------------

CEmbeddedSleeveForge::CEmbeddedSleeveForge(IParentApplication* host) : m_host(host) {
    zuvo::P<CApp> app = CApp::getGlobalInstance();
    app->SetMode(AppModeEmbedded);
    // The default application folder is that of the running executable, which is the host's.
    // Emptying the full name leaves the directory: "/opt/host/bin/host" becomes "/opt/host/bin/".
    // SetApplicationFolder can replace it later.
    wxFileName folder(wxStandardPaths::Get().GetExecutablePath());
    folder.SetFullName(wxEmptyString);
    app->SetAppPath(folder);
}

CEmbeddedSleeveForge::~CEmbeddedSleeveForge() {
    // The wizards are not deleted, since the host releases them itself. DetachForge must not call
    // ReleasedWizard, because erasing from m_wizards would invalidate this loop.
    for (CEmbeddedWizard* wizard : m_wizards) wizard->DetachForge();
}

void CEmbeddedSleeveForge::SetApplicationName(wchar_t const* name) {
    Guarded([&] {
        // A host without a wxApp object has nowhere to keep the name, and the call then does
        // nothing.
        if (wxTheApp != nullptr) wxTheApp->SetAppName(wxutil::TextOrEmpty(name));
    });
}

void CEmbeddedSleeveForge::SetVendorName(wchar_t const* name) {
    Guarded([&] {
        if (wxTheApp != nullptr) wxTheApp->SetVendorName(wxutil::TextOrEmpty(name));
    });
}

void CEmbeddedSleeveForge::SetRegistryKey(wchar_t const* key) {
    Guarded([&] { CApp::getGlobalInstance()->SetRegKey(wxutil::TextOrEmpty(key)); });
}

void CEmbeddedSleeveForge::SetApplicationFolder(wchar_t const* folder) {
    // DirName takes the whole text as a directory, unlike Folder: "/opt/app" has no file name
    // part. That matches the form the constructor sets.
    Guarded([&] { CApp::getGlobalInstance()->SetAppPath(wxFileName::DirName(wxutil::TextOrEmpty(folder))); });
}

void CEmbeddedSleeveForge::SetUserDataFolder(wchar_t const* folder) {
    Guarded([&] { CApp::getGlobalInstance()->SetUserDataPath(Folder(folder)); });
}

void CEmbeddedSleeveForge::SetDataFolder(wchar_t const* folder) {
    Guarded([&] { CApp::getGlobalInstance()->SetDataPath(Folder(folder)); });
}

void CEmbeddedSleeveForge::SetSkinsFolder(wchar_t const* skins, wchar_t const* graphicsSkins) {
    Guarded([&] {
        zuvo::P<CApp> app = CApp::getGlobalInstance();
        app->SetSkinPath(Folder(skins));
        app->SetSkinPathGraphics(Folder(graphicsSkins));
    });
}

void CEmbeddedSleeveForge::SetThemesFolder(wchar_t const* folder) {
    Guarded([&] { CApp::getGlobalInstance()->SetThemePath(Folder(folder)); });
}

void CEmbeddedSleeveForge::SetTemplatesFolder(wchar_t const* folder) {
    Guarded([&] { CApp::getGlobalInstance()->SetTemplatePath(Folder(folder)); });
}

void CEmbeddedSleeveForge::SetLangFolder(wchar_t const* folder) {
    Guarded([&] { CApp::getGlobalInstance()->SetLangPath(Folder(folder)); });
}

void CEmbeddedSleeveForge::SetLanguage(wchar_t const* code) {
    Guarded([&] { CApp::getGlobalInstance()->SetLanguage(wxutil::TextOrEmpty(code)); });
}

bool CEmbeddedSleeveForge::Init() {
    // False stands both for an Init that reports failure and for one that throws; only the second
    // shows a message from here.
    return Guarded(false, [&] { return CApp::getGlobalInstance()->Init(); });
}

IEmbeddedWizard* CEmbeddedSleeveForge::NewWizard(IContentProvider* content, IContentProvider* lastProject) {
    // The result type is spelled out because neither nullptr nor the CEmbeddedWizard pointer would
    // make the template deduce the interface pointer.
    return Guarded<IEmbeddedWizard*>(nullptr, [&] {
        return CreateNewWizard(WizardModeEmbedded, content, lastProject);
    });
}

IEmbeddedWizard* CEmbeddedSleeveForge::NewSubWizard(IContentProvider* content) {
    return Guarded<IEmbeddedWizard*>(nullptr, [&] {
        return CreateNewWizard(WizardModeSubWizard, content, nullptr);
    });
}

void CEmbeddedSleeveForge::SetMoreThemesText(wchar_t const* text) {
    Guarded([&] { CApp::getGlobalInstance()->SetMoreThemesText(wxutil::TextOrEmpty(text)); });
}

bool CEmbeddedSleeveForge::Idle() {
    // ProcessIdle answers true while more idle time is wanted, so the host can call again until it
    // gets false.
    return Guarded(false, [&] { return wxTheApp != nullptr && wxTheApp->ProcessIdle(); });
}

void CEmbeddedSleeveForge::Release() {
    // The object must come from new, as SLV_CreateSleeveForge makes it, and the host must not use
    // the pointer afterwards.
    delete this;
}

CEmbeddedWizard* CEmbeddedSleeveForge::CreateNewWizard(WizardMode mode, IContentProvider* content,
                                                       IContentProvider* lastProject) {
    CEmbeddedWizard* wizard = new CEmbeddedWizard(this, mode, m_host, content, lastProject);
    try {
        // Stored settings are read only when the host supplies no content of its own.
        if (content == nullptr) wizard->ReadFromConfig(CApp::getGlobalInstance()->GetConfig());
    } catch (...) {
        // The handle has already entered itself in m_wizards; deleting it runs the destructor that
        // takes it out again. The exception then goes on to the Guarded call in NewWizard or
        // NewSubWizard.
        delete wizard;
        throw;
    }
    return wizard;
}

void CEmbeddedSleeveForge::CreatedWizard(CEmbeddedWizard* wizard) {
    m_wizards.push_back(wizard);
}

void CEmbeddedSleeveForge::ReleasedWizard(CEmbeddedWizard* wizard) {
    auto const found = std::find(m_wizards.begin(), m_wizards.end(), wizard);
    // A wizard that is not in the list is passed over without error.
    if (found != m_wizards.end()) m_wizards.erase(found);
}

// ---- wizard handle ------------------------------------------------------

void CEmbeddedWizard::SetDiscAccessSource(DiscAccessSource source) {
    // Null brings back the platform's source, so sDiscAccessSource is never null and the import
    // can call it unchecked.
    sDiscAccessSource = source != nullptr ? source : &PlatformDiscAccess;
}

CEmbeddedWizard::CEmbeddedWizard(CEmbeddedSleeveForge* forge, WizardMode mode, IParentApplication* host,
                                 IContentProvider* content, IContentProvider* lastProject)
    : m_forge(nullptr), m_content(content), m_lastProject(lastProject), m_wizard(nullptr) {
    m_wizard = new CParentWizard(host, mode);
    m_wizard->SetLastProjectProvider(lastProject);
    m_forge = forge;
    // Registration is the last step, so the forge does not list a handle whose constructor failed;
    // its destructor would not run to take it out.
    if (m_forge != nullptr) m_forge->CreatedWizard(this);
}

CEmbeddedWizard::~CEmbeddedWizard() {
    // Leaves the forge's list before the wizard is deleted, so the forge holds no pointer to a
    // handle that is being torn down.
    if (m_forge != nullptr) m_forge->ReleasedWizard(this);
    delete m_wizard;
}

bool CEmbeddedWizard::OpenProjectFile(wchar_t const* path) {
    return Guarded(false, [&] { return m_wizard->OpenProjectFile(wxFileName(wxutil::TextOrEmpty(path))); });
}

bool CEmbeddedWizard::NewProject() {
    return Guarded(false, [&] {
        if (!m_wizard->NewProject()) return false;
        // The content goes into the project just created, so it can be loaded only after
        // NewProject succeeds. Without a provider the project stays as the wizard made it.
        if (m_content != nullptr) m_wizard->GetProject()->GetContent()->LoadFromContentProvider(m_content);
        return true;
    });
}

bool CEmbeddedWizard::SaveProjectFile(wchar_t const* path) {
    return Guarded(false, [&] { return m_wizard->SaveProjectFile(wxFileName(wxutil::TextOrEmpty(path))); });
}

void CEmbeddedWizard::Show(IParentFrame* frame) {
    Guarded([&] { m_wizard->Show(frame); });
}

void CEmbeddedWizard::Hide() {
    Guarded([&] {
        m_wizard->Hide();
        // Hiding also stores the project's settings. Both steps share one guard, so nothing is
        // stored if hiding throws.
        SaveToConfig(CApp::getGlobalInstance()->GetConfig());
    });
}

bool CEmbeddedWizard::GotoNextPage() {
    return Guarded(false, [&] { return m_wizard->NextPage(); });
}

bool CEmbeddedWizard::GotoPrevPage() {
    return Guarded(false, [&] { return m_wizard->PrevPage(); });
}

bool CEmbeddedWizard::CanGotoNextPage() {
    return Guarded(false, [&] { return m_wizard->CanGotoNextPage(); });
}

bool CEmbeddedWizard::IsLastPage() {
    // A negative next page means there is none. After an exception the answer is false, the same
    // as for a page in the middle.
    return Guarded(false, [&] { return m_wizard->GetNextPage() < 0; });
}

bool CEmbeddedWizard::IsFirstPage() {
    return Guarded(false, [&] { return m_wizard->GetCurrentPage() == 0; });
}

int CEmbeddedWizard::GetCurrentPageIndex() {
    // Pages count from 0, so -1 cannot be mistaken for one.
    return Guarded(-1, [&] { return m_wizard->GetCurrentPage(); });
}

int CEmbeddedWizard::GetTotalPageCount() {
    return Guarded(-1, [&] { return m_wizard->GetPageCount(); });
}

wchar_t const* CEmbeddedWizard::GetCurrentHelpTopic() {
    return Guarded<wchar_t const*>(nullptr, [&] {
        // The text is kept in a member because the host gets a bare pointer. It stays valid until
        // the next call of this method or the release of the wizard, so the host must copy what it
        // wants to keep.
        m_helpTopic = std::wstring(m_wizard->GetCurrentHelpTopic().wc_str());
        return m_helpTopic.c_str();
    });
}

void CEmbeddedWizard::ShowHelp() {
    Guarded([&] { m_wizard->ShowHelp(); });
}

void CEmbeddedWizard::Idle() {}

bool CEmbeddedWizard::CanLeave() {
    return Guarded(false, [&] { return m_wizard->CanLeaveProject(); });
}

void CEmbeddedWizard::SetBackgroundColor(int red, int green, int blue) {
    Guarded([&] {
        // Only the low eight bits of each part count: 300 becomes 44 and -1 becomes 255, so values
        // outside 0 to 255 wrap instead of being clamped.
        m_wizard->SetBackColor(wxColour(static_cast<unsigned char>(red & 0xff),
                                        static_cast<unsigned char>(green & 0xff),
                                        static_cast<unsigned char>(blue & 0xff), wxALPHA_OPAQUE));
    });
}

void CEmbeddedWizard::SetCaps(int caps) {
    Guarded([&] { m_wizard->SetCaps(caps); });
}

void CEmbeddedWizard::Release() {
    // Nothing may touch a member after this. The destructor also takes the handle out of the
    // forge's list.
    Guarded([&] { delete this; });
}

wxWindow* CEmbeddedWizard::GetWizardWindow() {
    return m_wizard->GetWizardWindow();
}

void CEmbeddedWizard::SaveToConfig(wxConfigBase* config) {
    if (config != nullptr) m_wizard->GetProject()->SaveToConfig(config);
}

void CEmbeddedWizard::ReadFromConfig(wxConfigBase* config) {
    if (config != nullptr) m_wizard->GetProject()->ReadFromConfig(config);
}

bool CEmbeddedWizard::ImportContentFromDisc(wchar_t const* path) {
    return Guarded(false, [&] {
        // The path, source, drive and disc are tested one after another, and each null ends the
        // import with false before Clear is reached. Content is emptied only once there is a disc
        // to read, and clearing first keeps old entries from mixing with the disc's.
        if (path == nullptr) return false;
        zuvo::P<IDiscAccess> access = sDiscAccessSource();
        if (access.isNull()) return false;
        zuvo::P<IDrive> drive = access->GetDriveByPath(wxString(path));
        if (drive.isNull()) return false;
        // The disc first: an empty drive leaves the content as it was.
        zuvo::P<IDisc> disc = drive->GetDisc();
        if (disc.isNull()) return false;
        zuvo::P<CContent> content = m_wizard->GetProject()->GetContent();
        content->Clear();
        content->LoadFromDisc(disc.get());
        return true;
    });
}

} // namespace slv

// ---- module entry ---------------------------------------------------------

extern "C" slv::IEmbeddedSleeveForge* SLV_CreateSleeveForge(slv::IParentApplication* host) {
    // C linkage gives the function an unmangled name that a host can look up at run time. The
    // caller owns the forge and gives it back through Release; null means that creating it failed.
    return slv::Guarded<slv::IEmbeddedSleeveForge*>(nullptr, [&] { return new slv::CEmbeddedSleeveForge(host); });
}
