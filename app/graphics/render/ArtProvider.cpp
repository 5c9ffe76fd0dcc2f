#include "graphics/render/ArtProvider.h"

#include <wx/bitmap.h>
#include <wx/log.h>

namespace graphics {

CArtProvider::CArtProvider() = default;

CArtProvider::~CArtProvider() = default;

void CArtProvider::SetSkinPath(wxFileName const& folder) {
    m_skinPath = folder;
}

wxFileName CArtProvider::GetSkinPath() {
    return m_skinPath;
}

wxBitmap* CArtProvider::GetBitmap(wxString const& name, bool) {
    // The folder with or without a trailing separator is the same folder.
    wxFileName file = wxFileName::DirName(GetSkinPath().GetFullPath());
    file.SetFullName(wxFileName(name).GetFullName());
    if (!file.FileExists()) return nullptr;
    // An undecodable file is an invalid bitmap, not a message to the user.
    wxLogNull quiet;
    return new wxBitmap(file.GetFullPath(), wxBITMAP_TYPE_ANY);
}

} // namespace graphics
