/*
 * Reads the themes folder into a vector and an image list that grow in step, so that one index
 * serves both. Get makes the shared manager on first use, and Init fills it. Until Init has run,
 * the count is 0 and FindByName gives null.
 */
#include "slv/theme/ThemeManager.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

namespace slv {

namespace {
// Kept until the process ends; never released, so its bitmaps are not freed
// after wxWidgets has shut down.
CThemeManager* ThemeManager_Instance = nullptr;
}

CThemeManager::CThemeManager() : m_images(new wxImageList(128, 96, true, 1)), m_initialised(false) {}

CThemeManager::~CThemeManager() {
    m_themes.clear();
    delete m_images;
}

CThemeManager* CThemeManager::Get() {
    if (ThemeManager_Instance == nullptr) {
        zuvo::P<CThemeManager> made = zuvo::newObj<CThemeManager>();
        // This extra reference is what keeps the manager alive once the local pointer goes out of
        // scope.
        made->addRef();
        ThemeManager_Instance = made.get();
    }
    return ThemeManager_Instance;
}

void CThemeManager::Init(wxFileName const& folder) {
    if (m_initialised) return;
    // Set before reading, so a folder that is missing or holds no readable theme is not tried
    // again.
    m_initialised = true;
    wxString const path = folder.GetFullPath();
    for (wxString const& name : detail::ListDesignFiles(path, "*.slvtheme")) {
        zuvo::P<CTheme> theme = zuvo::newObj<CTheme>();
        wxFileName const file(path, name);
        wxString note;
        bool const read = detail::ReadListed(
            file.GetFullPath(),
            [&](wxString* problem) {
                return m_reader ? m_reader(*theme, file) : theme->LoadFromFile(file, nullptr, true, problem);
            },
            note);
        if (!read) {
            m_skipped.Add(file.GetFullPath(), note);
            continue;
        }
        // Image and theme are added together, after the read succeeded: if the second of three
        // files fails, the third gets index 1 in both.
        detail::AddListImage(m_images, theme->GetThumbnail());
        m_themes.push_back(theme);
    }
}

zuvo::P<CTheme> CThemeManager::GetItem(int index) const {
    // A negative index becomes a huge size_t, so at() throws for it as for one past the end.
    return m_themes.at(static_cast<size_t>(index));
}

zuvo::P<CTheme> CThemeManager::FindByName(wxString const& name) const {
    for (auto const& theme : m_themes)
        if (theme->GetName().CmpNoCase(name) == 0) return theme;
    return zuvo::P<CTheme>();
}

} // namespace slv
