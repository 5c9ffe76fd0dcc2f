/*
 * Keeps the accepted images in a vector and their thumbnails in a wxImageList. AddPicture appends
 * one entry to each on every call, so one index serves both; AddBitmap goes the same way without a
 * picture.
 */
#include "slv/imagesources/RecentImagesManager.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "graphics/geometry/Geometry.h"
#include "graphics/render/Bitmaps.h"
#include "slv/SkinManager.h"

namespace slv {

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CRecentImagesManager)

CRecentImagesManager::CRecentImagesManager()
    : m_pImages(new wxImageList(ThumbnailWidth, ThumbnailHeight, true, 1)) {}

CRecentImagesManager::~CRecentImagesManager() {
    delete m_pImages;
}

void CRecentImagesManager::AddBitmap(wxBitmap const& bitmap) {
    AddPicture(nullptr, bitmap);
}

// The index is not checked. A bitmap that was invalid when added without a picture comes back
// invalid.
wxBitmap CRecentImagesManager::GetBitmap(int index) const {
    SEntry const& entry = m_entries[static_cast<size_t>(index)];
    if (entry.bitmap.IsOk() || !entry.picture) return entry.bitmap;
    return entry.picture->GetBitmap();
}

void CRecentImagesManager::AddPicture(graphics::PictureRef const& picture, wxBitmap const& bitmap) {
    SEntry entry;
    entry.picture = picture;
    // A picture with bytes can give its pixels again in GetBitmap, so holding the bitmap as well
    // would keep the image twice.
    if (!picture || !picture->HasBytes()) entry.bitmap = bitmap;
    m_entries.push_back(entry);

    // The backdrop as the skin has it; a missing picture gives a white one of
    // the thumbnail size, so that thumbnail i still belongs to image i.
    wxBitmap const* skin = CSkinManager::Get()->GetBitmap(BITMAP_TEMPLATE_BACKGROUND, true);
    wxBitmap backdrop;
    if (skin != nullptr && skin->IsOk() && skin->GetWidth() == ThumbnailWidth &&
        skin->GetHeight() == ThumbnailHeight) {
        backdrop = *skin;
    } else {
        wxImage white(ThumbnailWidth, ThumbnailHeight);
        white.SetRGB(wxRect(0, 0, ThumbnailWidth, ThumbnailHeight), 255, 255, 255);
        backdrop = wxBitmap(white);
    }
    // A private copy to draw on.
    wxBitmap canvas(backdrop.ConvertToImage());
    // An invalid or empty bitmap skips only the drawing; the bare backdrop is still added as its
    // thumbnail.
    if (bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        graphics::SSize const fitted =
            graphics::GetFittingSize(graphics::SSize(FitWidth, FitHeight),
                                     graphics::SSize(bitmap.GetWidth(), bitmap.GetHeight()));
        // Whole pixels, truncated; an extreme shape keeps one pixel.
        int const width = std::max(1, static_cast<int>(fitted.width));
        int const height = std::max(1, static_cast<int>(fitted.height));
        wxImage const scaled = bitmap.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_NORMAL);
        wxMemoryDC dc(canvas);
        // A fitted size of 124 × 62 lands at x = 64 - 62 = 2 and y = 48 - 31 = 17 of the 128 × 96
        // canvas.
        dc.DrawBitmap(wxBitmap(scaled), canvas.GetWidth() / 2 - width / 2, canvas.GetHeight() / 2 - height / 2,
                      false);
        // The canvas has to leave the DC before it is read below.
        dc.SelectObject(wxNullBitmap);
    }
    // The returned bitmap is owned here; when there is none, the canvas itself is added.
    std::unique_ptr<wxBitmap> thumbnail(graphics::CreateBitmapWithAlphaFromBitmap(canvas, backdrop, 0));
    m_pImages->Add(thumbnail ? *thumbnail : canvas);
}

} // namespace slv
