// What pictures are drawn from, of every page: one cache, bounded in pixels,
// of the levels of pictures decoded (a picture reduced 2^n times, or the part
// of a level a paint shows), their forms ready to draw, the grey ones, and
// the scaled copies that image elements draw; the one drawn least recently
// goes first and is made again when it is drawn again. GUI thread only.
#ifndef GRAPHICS_PICTURES_PICTURELEVELS_H
#define GRAPHICS_PICTURES_PICTURELEVELS_H

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace graphics {

// The image in grey (0.299 red, 0.587 green, 0.114 blue).
wxImage GreyImage(wxImage const& image);

// The image at half its width and height, sides rounded up: each pixel the
// mean of the four (at an odd edge, two or one) it covers.
wxImage Halved(wxImage const& image);

// The image scaled to the size with wxWidgets' high quality, halved first
// while it is more than twice as large.
wxImage ScaledDown(wxImage const& image, wxSize const& size);

// What the cache holds under a key: an image (a level or part of one), a
// scaled copy, or a form ready to draw with the renderer.
struct SCachedPicture {
    wxImage image;
    std::shared_ptr<wxBitmap> copy;
    wxGraphicsBitmap drawn;
    wxGraphicsRenderer* renderer = nullptr;
};

enum CachedKind : int {
    CachedCopy = 0,
    CachedGreyCopy = 1,
    // A level drawn in grey, and the form ready to draw of a coloured level.
    CachedGreyLevel = 2,
    CachedDrawnLevel = 3,
    // A level decoded, and a part of one.
    CachedLevel = 4,
    CachedPart = 5
};

// The copies, levels and forms drawn, of every page: by the picture they
// were made of, the painter, printing or not, their size (or level and
// part) and kind. At most PictureCachePixels pixels (each 4 bytes) are kept;
// the one drawn least recently goes first, and a larger one is not kept.
class CCopyCache {
public:
    // Picture, painter, printing, width (or level), height, x, y, kind.
    typedef std::tuple<uint64_t, void const*, bool, int, int, int, int, int> Key;

    // What is kept under the key, now the one drawn last; null when none is.
    SCachedPicture const* Take(Key const& key);
    // The same without counting it as drawn.
    SCachedPicture const* Peek(Key const& key) const;
    void Put(Key const& key, SCachedPicture const& picture, long long pixels);
    // The same kept as the one drawn least recently, in room free or held by
    // other such spares only: what paints draw stays before it. Taken, it
    // is kept as any other.
    void PutSpare(Key const& key, SCachedPicture const& picture, long long pixels);
    // Everything of the picture.
    void DropPicture(uint64_t picture);
    long long GetPixels() const { return m_pixels; }
    // The pixels kept of the picture, and those of its scaled copies.
    long long GetPixelsOf(uint64_t picture) const;
    long long GetCopyPixelsOf(uint64_t picture) const;
    // The finest level of the picture kept, finer than `level`; -1 for none.
    int FinerLevelOf(uint64_t picture, int level) const;

private:
    struct SEntry {
        Key key;
        SCachedPicture picture;
        long long pixels;
        bool spare;
    };
    typedef std::list<SEntry> Order;

    void Drop(std::map<Key, Order::iterator>::iterator at);

    // The one drawn last first.
    Order m_order;
    std::map<Key, Order::iterator> m_index;
    std::map<uint64_t, long long> m_byPicture;
    std::map<uint64_t, long long> m_copiesByPicture;
    long long m_pixels = 0;
};

// What the cache holds at most: 128 MiB.
long long const PictureCachePixels = 1LL << 25;
// The scaled copies of one picture take at most this much of it.
long long const PictureCopyPixels = 1LL << 23;
// Levels of at most this many pixels are kept (decoded and ready to draw);
// a larger one is drawn on the screen in the part the device shows.
long long const MaxKeptLevelPixels = 1LL << 23;
// A picture's bytes are decoded to a level of at most this many pixels
// finer than the one asked for where that costs about as much.
long long const DecodedLevelPixels = 1LL << 20;

CCopyCache& Copies();

} // namespace graphics

#endif
