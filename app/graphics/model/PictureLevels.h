// What image elements draw a picture from: the chain of halved copies of a
// picture (levels), shared by every element that shows its pixels, coloured
// or grey, with the levels' forms ready to draw; and the one cache of the
// scaled copies and grey levels that the elements draw, of every page,
// bounded in pixels. GUI thread only.
#ifndef GRAPHICS_MODEL_PICTURELEVELS_H
#define GRAPHICS_MODEL_PICTURELEVELS_H

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace graphics {

class CPictureCover;

// A picture's chain: level 0 is the picture, each next one half the one
// before, down to a few pixels. Level 0's image is not kept. A level's form
// ready to draw is made the first time it is drawn, for one renderer.
struct SPictureLevels {
    SPictureLevels();
    // Its copies leave the cache.
    ~SPictureLevels();
    SPictureLevels(SPictureLevels const&) = delete;
    SPictureLevels& operator=(SPictureLevels const&) = delete;

    // Names what the cache holds of these levels; never given twice.
    uint64_t const id;
    // Holds the pixels that the levels were made of.
    wxBitmap picture;
    // Empty until made; then level 0 (an empty image) and the halved ones.
    std::vector<wxImage> images;
    std::vector<wxGraphicsBitmap> drawn;
    wxGraphicsRenderer* renderer;
    // What the picture covers, cell by cell; null until looked at.
    std::unique_ptr<CPictureCover> cover;
};

// The chain of the picture's pixels: one for every element that shows them,
// while any holds it.
std::shared_ptr<SPictureLevels> LevelsOf(wxBitmap const& picture);

// Makes the chain's images of its picture: the first halving reads the
// picture where it lies, so that its full size is not copied.
void MakeLevelImages(SPictureLevels& levels);

// What the chain's picture covers, looked at once.
CPictureCover& CoverOf(SPictureLevels& levels);

// The image in grey (0.299 red, 0.587 green, 0.114 blue).
wxImage GreyImage(wxImage const& image);

// The image scaled to the size with wxWidgets' high quality, halved first
// (each pixel the mean of four) while it is more than twice as large.
wxImage ScaledDown(wxImage const& image, wxSize const& size);

// What the cache holds under a key: a scaled copy, or a form ready to draw
// with the renderer (a grey level, or the picture itself).
struct SCachedPicture {
    std::shared_ptr<wxBitmap> copy;
    wxGraphicsBitmap drawn;
    wxGraphicsRenderer* renderer = nullptr;
};

enum CachedKind : int { CachedCopy = 0, CachedGreyCopy = 1, CachedGreyLevel = 2, CachedPicture = 3 };

// The copies, grey levels and pictures drawn, of every page: by the levels
// they were made of, the painter, printing or not, their size and kind. At
// most CopyCachePixels pixels are kept; the one drawn least recently goes
// first, and a larger one is drawn and not kept.
class CCopyCache {
public:
    typedef std::tuple<uint64_t, void const*, bool, int, int, int> Key;

    // What is kept under the key, now the one drawn last; null when none is.
    SCachedPicture const* Take(Key const& key);
    // The same without counting it as drawn.
    SCachedPicture const* Peek(Key const& key) const;
    void Put(Key const& key, SCachedPicture const& picture, long long pixels);
    // Everything of the levels.
    void DropLevels(uint64_t levels);
    long long GetPixels() const { return m_pixels; }
    // The pixels kept of the levels.
    long long GetPixelsOf(uint64_t levels) const;

private:
    struct SEntry {
        Key key;
        SCachedPicture picture;
        long long pixels;
    };
    typedef std::list<SEntry> Order;

    void Drop(std::map<Key, Order::iterator>::iterator at);

    // The one drawn last first.
    Order m_order;
    std::map<Key, Order::iterator> m_index;
    std::map<uint64_t, long long> m_byLevels;
    long long m_pixels = 0;
};

long long const CopyCachePixels = 1LL << 24;

CCopyCache& Copies();

} // namespace graphics

#endif
