/*
 * Keeps a picture and makes its bitmap on the first Get, which later calls reuse. Set and
 * SetPicture both drop that bitmap, so a pointer from Get must not be kept across them or Clear.
 */
#include "slv/theme/ThumbnailPicture.h"

namespace slv {

wxBitmap* CThumbnailPicture::Get() const {
    if (!m_picture) return nullptr;
    if (!m_shown) {
        if (m_picture->GetPixels().IsOk()) {
            m_shown.reset(new wxBitmap(m_picture->GetPixels()));
        } else {
            wxImage const level =
                m_picture->GetLevel(m_picture->LevelCovering(MaxShownThumbnail.x, MaxShownThumbnail.y));
            // Nothing is cached on failure, so the next Get tries again.
            if (!level.IsOk()) return nullptr;
            m_shown.reset(new wxBitmap(level));
        }
    }
    return m_shown.get();
}

void CThumbnailPicture::Set(wxBitmap const& bitmap) {
    SetPicture(graphics::CPicture::OfBitmap(bitmap));
}

void CThumbnailPicture::SetPicture(graphics::PictureRef const& picture) {
    graphics::PictureRef kept = picture && picture->Decodes() ? picture : nullptr;
    m_picture = std::move(kept);
    m_shown.reset();
}

void CThumbnailPicture::Clear() {
    m_picture.reset();
    m_shown.reset();
}

} // namespace slv
