// The themes of the themes folder, read once per process as list-only
// copies, with one image list of their thumbnails (image i: theme i).
#ifndef SLV_THEME_THEMEMANAGER_H
#define SLV_THEME_THEMEMANAGER_H

#include <functional>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "slv/theme/DesignFile.h"
#include "slv/theme/Theme.h"

class wxImageList;

namespace slv {

class CThemeManager : public zuvo::CObject {
public:
    CThemeManager();
    ~CThemeManager() override;
    CThemeManager(CThemeManager const&) = delete;
    CThemeManager& operator=(CThemeManager const&) = delete;

    // The process's manager, made on first use (GUI thread only).
    static CThemeManager* Get();

    // The first call reads the folder ("*.slvtheme", sorted without regard
    // to case); later calls do nothing. A file that does not read, or throws
    // while read, is left out and noted for the log.
    void Init(wxFileName const& folder);
    // The notes of the files left out, each file once.
    std::vector<wxString> const& GetSkippedFiles() const { return m_skipped.GetNotes(); }
    // Logs the notes not logged yet (the program's log starts after the
    // list was read).
    void LogSkippedFiles() { m_skipped.Log(); }

    int GetCount() const { return static_cast<int>(m_themes.size()); }
    // index from 0 to the count less one.
    zuvo::P<CTheme> GetItem(int index) const;
    // The first by file name, any case; null when none.
    zuvo::P<CTheme> FindByName(wxString const& name) const;
    wxImageList* GetImages() const { return m_images; }

    // Seam: what reads one listed file (empty: LoadFromFile, no filter,
    // preloaded).
    using FileReader = std::function<bool(CTheme& design, wxFileName const& file)>;
    void SetFileReader(FileReader reader) { m_reader = std::move(reader); }

private:
    std::vector<zuvo::P<CTheme>> m_themes;
    wxImageList* m_images;
    bool m_initialised;
    FileReader m_reader;
    detail::CSkippedFiles m_skipped;
};

} // namespace slv

#endif
