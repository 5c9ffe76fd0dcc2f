/*
 * Reads the template files of one folder into memory and serves them together with a single image
 * list. Init and Reload share ReadFolder, which empties templates and images together and numbers
 * the images anew, so an index taken before a reload no longer holds. Files that fail to read are
 * collected as notes, which Reload logs at once and Init leaves for later.
 */
#include "slv/theme/TemplateManager.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

namespace slv {

namespace {
// Kept until the process ends; never released, so its bitmaps are not freed
// after wxWidgets has shut down.
CTemplateManager* TemplateManager_Instance = nullptr;
}

CTemplateManager::CTemplateManager() : m_images(new wxImageList(128, 96, true, 1)), m_initialised(false) {
    m_folder.Clear();
}

CTemplateManager::~CTemplateManager() {
    m_templates.clear();
    delete m_images;
}

CTemplateManager* CTemplateManager::Get() {
    if (TemplateManager_Instance == nullptr) {
        zuvo::P<CTemplateManager> made = zuvo::newObj<CTemplateManager>();
        // The extra reference keeps the object alive when the local pointer goes out of scope.
        made->addRef();
        TemplateManager_Instance = made.get();
    }
    return TemplateManager_Instance;
}

void CTemplateManager::Init(wxFileName const& folder) {
    if (m_initialised) return;
    // Set before reading, so a missing folder uses up the one call too; Reload then tries the same
    // folder again.
    m_initialised = true;
    m_folder = folder;
    ReadFolder();
}

void CTemplateManager::Reload() {
    ReadFolder();
    m_skipped.Log();
}

void CTemplateManager::ReadFolder() {
    wxString const folder = m_folder.GetFullPath();
    if (folder.empty() || !wxDirExists(folder)) return;
    m_images->RemoveAll();
    m_templates.clear();
    for (wxString const& name : detail::ListDesignFiles(folder, "*.slvtpl")) {
        zuvo::P<CTemplate> tpl = zuvo::newObj<CTemplate>();
        wxFileName const file(folder, name);
        wxString note;
        bool const read = detail::ReadListed(
            file.GetFullPath(),
            [&](wxString* problem) {
                return m_reader ? m_reader(*tpl, file) : tpl->LoadFromFile(file, nullptr, true, problem);
            },
            note);
        if (!read) {
            m_skipped.Add(file.GetFullPath(), note);
            continue;
        }
        AddThumb(tpl->GetThumbnail());
        m_templates.push_back(tpl);
    }
    // Runs as a second pass so that the templates' own pictures come first: with 3 templates they
    // take images 0 to 2, and the first item gets 3.
    for (auto const& tpl : m_templates)
        for (int i = 0; i < tpl->GetItemCount(); ++i) {
            zuvo::P<CTemplateItem> item = tpl->GetItem(i);
            item->SetImageIndex(AddThumb(item->GetThumbnail()));
        }
}

zuvo::P<CTemplate> CTemplateManager::GetItem(int index) const {
    return m_templates.at(static_cast<size_t>(index));
}

zuvo::P<CTemplate> CTemplateManager::FindByName(wxString const& name) const {
    for (auto const& tpl : m_templates)
        if (tpl->GetName().CmpNoCase(name) == 0) return tpl;
    return zuvo::P<CTemplate>();
}

int CTemplateManager::AddThumb(wxBitmap* bitmap) {
    return detail::AddListImage(m_images, bitmap);
}

} // namespace slv
