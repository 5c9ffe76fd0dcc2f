// The designer inside a host application: the module's entry, the designer
// object that names the application, sets its folders and runs its set-up,
// and the handle of each wizard the host asks for. Nothing thrown inside
// leaves through these classes: a failure is shown and answered with false,
// null or -1.
//
// GUI thread only.
#ifndef SLV_EMBED_EMBEDDEDSLEEVEFORGE_H
#define SLV_EMBED_EMBEDDEDSLEEVEFORGE_H

#include <string>
#include <vector>

#include "slv/DiscAccess.h"
#include "slv/embed/SleeveForge.h"
#include "slv/wizard/Wizard.h"

class wxConfigBase;
class wxWindow;

namespace slv {

class CEmbeddedWizard;
class CParentWizard;

class CEmbeddedSleeveForge : public IEmbeddedSleeveForge {
public:
    // Puts the application object into the embedded mode; its folder becomes
    // the running executable's.
    explicit CEmbeddedSleeveForge(IParentApplication* host);
    // Detaches the wizards still alive; they stay usable for Release.
    ~CEmbeddedSleeveForge() override;

    void SetApplicationName(wchar_t const* name) override;
    void SetVendorName(wchar_t const* name) override;
    void SetRegistryKey(wchar_t const* key) override;
    void SetApplicationFolder(wchar_t const* folder) override;
    void SetUserDataFolder(wchar_t const* folder) override;
    void SetDataFolder(wchar_t const* folder) override;
    void SetSkinsFolder(wchar_t const* skins, wchar_t const* graphicsSkins) override;
    void SetThemesFolder(wchar_t const* folder) override;
    void SetTemplatesFolder(wchar_t const* folder) override;
    void SetLangFolder(wchar_t const* folder) override;
    void SetLanguage(wchar_t const* code) override;
    bool Init() override;
    IEmbeddedWizard* NewWizard(IContentProvider* content, IContentProvider* lastProject) override;
    IEmbeddedWizard* NewSubWizard(IContentProvider* content) override;
    void SetMoreThemesText(wchar_t const* text) override;
    bool Idle() override;
    void Release() override;

    CEmbeddedWizard* CreateNewWizard(WizardMode mode, IContentProvider* content, IContentProvider* lastProject);
    void CreatedWizard(CEmbeddedWizard* wizard);
    // A handle not in the list changes nothing.
    void ReleasedWizard(CEmbeddedWizard* wizard);

    std::vector<CEmbeddedWizard*> const& GetWizards() const { return m_wizards; }
    IParentApplication* GetParentApplication() const { return m_host; }

private:
    std::vector<CEmbeddedWizard*> m_wizards;
    IParentApplication* m_host;
};

class CEmbeddedWizard : public IEmbeddedWizard {
public:
    // The disc access ImportContentFromDisc reads; the platform's by default.
    using DiscAccessSource = zuvo::P<IDiscAccess> (*)();
    static void SetDiscAccessSource(DiscAccessSource source);

    CEmbeddedWizard(CEmbeddedSleeveForge* forge, WizardMode mode, IParentApplication* host,
                    IContentProvider* content, IContentProvider* lastProject);
    ~CEmbeddedWizard() override;

    bool OpenProjectFile(wchar_t const* path) override;
    bool NewProject() override;
    bool SaveProjectFile(wchar_t const* path) override;
    void Show(IParentFrame* frame) override;
    void Hide() override;
    bool GotoNextPage() override;
    bool GotoPrevPage() override;
    bool CanGotoNextPage() override;
    bool IsLastPage() override;
    bool IsFirstPage() override;
    int GetCurrentPageIndex() override;
    int GetTotalPageCount() override;
    wchar_t const* GetCurrentHelpTopic() override;
    void ShowHelp() override;
    void Idle() override;
    bool CanLeave() override;
    void SetBackgroundColor(int red, int green, int blue) override;
    void SetCaps(int caps) override;
    void Release() override;
    virtual wxWindow* GetWizardWindow();

    void SaveToConfig(wxConfigBase* config);
    void ReadFromConfig(wxConfigBase* config);
    // The disc in the drive with that path (any case) becomes the content;
    // false, content unchanged, for a null path, no such drive or no disc.
    bool ImportContentFromDisc(wchar_t const* path);

    CParentWizard* GetWizard() const { return m_wizard; }
    // Called by a designer that goes first.
    void DetachForge() { m_forge = nullptr; }

private:
    CEmbeddedSleeveForge* m_forge;
    IContentProvider* m_content;
    IContentProvider* m_lastProject;
    CParentWizard* m_wizard;
    std::wstring m_helpTopic;
};

} // namespace slv

#endif
