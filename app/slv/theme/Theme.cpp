#include "slv/theme/Theme.h"

namespace slv {

namespace {
CThemeManager* ThemeManager_Instance = nullptr;
}

CThemeItem::CThemeItem() = default;
CThemeItem::~CThemeItem() = default;

CTemplateItem::CTemplateItem() = default;
CTemplateItem::~CTemplateItem() = default;

CTheme::CTheme(wxString const& name) : m_name(name) {}
CTheme::~CTheme() = default;

CTemplate::CTemplate(wxString const& name) : m_name(name) {}
CTemplate::~CTemplate() = default;

CThemeManager::CThemeManager() = default;
CThemeManager::~CThemeManager() = default;

CThemeManager* CThemeManager::Get() {
    if (ThemeManager_Instance == nullptr) {
        zuvo::P<CThemeManager> made = zuvo::newObj<CThemeManager>();
        made->addRef();
        ThemeManager_Instance = made.get();
    }
    return ThemeManager_Instance;
}

void CThemeManager::AddTheme(CTheme* theme) {
    if (theme != nullptr) m_themes.push_back(zuvo::P<CTheme>(theme));
}

void CThemeManager::RemoveAllThemes() {
    m_themes.clear();
}

zuvo::P<CTheme> CThemeManager::FindByName(wxString const& name) const {
    for (auto const& theme : m_themes)
        if (theme->GetName().CmpNoCase(name) == 0) return theme;
    return zuvo::P<CTheme>();
}

} // namespace slv
