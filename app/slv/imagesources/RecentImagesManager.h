// The images accepted in the image acquisition dialog during this run of the
// program, with their thumbnails; nothing is written to disk.
//
// GUI thread only; only the creation of the instance is guarded.
#ifndef SLV_IMAGESOURCES_RECENTIMAGESMANAGER_H
#define SLV_IMAGESOURCES_RECENTIMAGESMANAGER_H

#include <vector>

#include <wx/bitmap.h>

#include "graphics/pictures/Picture.h"
#include "zuvo/core/Global.h"

class wxImageList;

namespace slv {

class CRecentImagesManager : public zuvo::CObject {
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CRecentImagesManager)

public:
    // Size of the thumbnails and of the box the images are fitted into.
    static int const ThumbnailWidth = 128;
    static int const ThumbnailHeight = 96;
    static int const FitWidth = 124;
    static int const FitHeight = 92;

    CRecentImagesManager();
    ~CRecentImagesManager() override;
    CRecentImagesManager(CRecentImagesManager const&) = delete;
    CRecentImagesManager& operator=(CRecentImagesManager const&) = delete;

    // Appends the image (sharing its data) and its thumbnail: the image
    // fitted into 124 × 92, centred on the skin's template backdrop. The same
    // image added twice is kept twice.
    void AddBitmap(wxBitmap const& bitmap);
    // The same of the picture that bitmap shows: one kept as a file's bytes
    // is kept so, its pixels not held (a null picture: the bitmap alone).
    void AddPicture(graphics::PictureRef const& picture, wxBitmap const& bitmap);
    int GetBitmapCount() const { return static_cast<int>(m_entries.size()); }
    // 0 <= index < GetBitmapCount(): the image, decoded where it is kept as
    // bytes, and its picture (null for a bitmap alone).
    wxBitmap GetBitmap(int index) const;
    graphics::PictureRef GetPicture(int index) const { return m_entries[static_cast<size_t>(index)].picture; }
    // Thumbnail i belongs to image i; stays owned here.
    wxImageList* GetImages() const { return m_pImages; }

private:
    struct SEntry {
        wxBitmap bitmap;
        graphics::PictureRef picture;
    };
    std::vector<SEntry> m_entries;
    wxImageList* m_pImages;
};

} // namespace slv

#endif
