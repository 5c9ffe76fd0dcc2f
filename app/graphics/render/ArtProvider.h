// The source of the graphics engine's skin bitmaps: files in a skin folder.
#ifndef GRAPHICS_RENDER_ARTPROVIDER_H
#define GRAPHICS_RENDER_ARTPROVIDER_H

#include <wx/filename.h>

#include "zuvo/core/Object.h"

class wxBitmap;

namespace graphics {

class IArtProvider : public virtual zuvo::IBase {
public:
    virtual void SetSkinPath(wxFileName const& folder) = 0;
    virtual wxFileName GetSkinPath() = 0;
    // A new bitmap owned by the caller, or null.
    virtual wxBitmap* GetBitmap(wxString const& name, bool flag) = 0;
};

// Loads each bitmap anew; caching is the skin manager's.
class CArtProvider : public zuvo::CObject, public virtual IArtProvider {
public:
    CArtProvider();
    ~CArtProvider() override;

    void SetSkinPath(wxFileName const& folder) override;
    wxFileName GetSkinPath() override;
    // The file name (its own directory part ignored) in the skin folder: null
    // when there is no such file, an invalid bitmap when it cannot be decoded.
    // The flag is not used here.
    wxBitmap* GetBitmap(wxString const& name, bool flag) override;

private:
    wxFileName m_skinPath;
};

} // namespace graphics

#endif
