// The templates of the templates folder, read as list-only copies, with one
// image list: the templates' own thumbnails, then every item's thumbnail.
#ifndef SLV_THEME_TEMPLATEMANAGER_H
#define SLV_THEME_TEMPLATEMANAGER_H

#include <functional>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "slv/theme/DesignFile.h"
#include "slv/theme/Template.h"

class wxBitmap;
class wxImageList;

namespace slv {

class CTemplateManager : public zuvo::CObject {
public:
    CTemplateManager();
    ~CTemplateManager() override;
    CTemplateManager(CTemplateManager const&) = delete;
    CTemplateManager& operator=(CTemplateManager const&) = delete;

    // The process's manager, made on first use (GUI thread only).
    static CTemplateManager* Get();

    // The first call keeps the folder and reads it; later calls do nothing.
    // The files left out are noted, not logged yet (the program's log starts
    // after the list was read).
    void Init(wxFileName const& folder);
    // Reads the folder again ("*.slvtpl", sorted without regard to case);
    // a missing folder keeps everything. A file that does not read, or throws
    // while read, is left out; each such file is logged once.
    void Reload();
    // The notes of the files left out, each file once.
    std::vector<wxString> const& GetSkippedFiles() const { return m_skipped.GetNotes(); }
    // Logs the notes not logged yet.
    void LogSkippedFiles() { m_skipped.Log(); }

    int GetCount() const { return static_cast<int>(m_templates.size()); }
    // index from 0 to the count less one.
    zuvo::P<CTemplate> GetItem(int index) const;
    // The first by file name, any case; null when none.
    zuvo::P<CTemplate> FindByName(wxString const& name) const;
    // The manager's one image list (refilled by Reload); not the caller's.
    wxImageList* GetImages() const { return m_images; }
    // Appends the bitmap, or the placeholder for null; the new index.
    int AddThumb(wxBitmap* bitmap);

    // Seam: what reads one listed file (empty: LoadFromFile, no filter,
    // preloaded).
    using FileReader = std::function<bool(CTemplate& design, wxFileName const& file)>;
    void SetFileReader(FileReader reader) { m_reader = std::move(reader); }

private:
    void ReadFolder();

    std::vector<zuvo::P<CTemplate>> m_templates;
    wxImageList* m_images;
    wxFileName m_folder;
    bool m_initialised;
    FileReader m_reader;
    detail::CSkippedFiles m_skipped;
};

} // namespace slv

#endif
