// The thumbnail of a template, a template's item or a theme: kept as the
// picture read from the file (written again as the bytes it came in) or as
// the pixels made; shown as a bitmap decoded when first asked for, at most
// of the level that covers MaxShownThumbnail (a thumbnail is 128 x 96).
#ifndef SLV_THEME_THUMBNAILPICTURE_H
#define SLV_THEME_THUMBNAILPICTURE_H

#include <memory>

#include <wx/bitmap.h>

#include "graphics/pictures/Picture.h"

namespace slv {

wxSize const MaxShownThumbnail(512, 512);

class CThumbnailPicture {
public:
    // Lent: kept until the picture changes; null when there is none (or it
    // does not decode).
    wxBitmap* Get() const;
    // The picture of new pixels (a copy sharing them).
    void Set(wxBitmap const& bitmap);
    // A picture that does not decode is none.
    void SetPicture(graphics::PictureRef const& picture);
    graphics::PictureRef const& GetPicture() const { return m_picture; }
    void Clear();

private:
    graphics::PictureRef m_picture;
    mutable std::unique_ptr<wxBitmap> m_shown;
};

} // namespace slv

#endif
