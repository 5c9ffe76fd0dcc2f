/*
 * Makes reduced and grey images and keeps what pictures are drawn from in one cache bounded by a
 * pixel count. The cache is a list ordered by use, with a map from key to list node, so lookup and
 * reordering need no walk through the list. Running totals, overall and per picture, go up in Put
 * and PutSpare and down in Drop, the one place where entries leave. An entry removed any other way
 * would leave the totals or the map wrong.
 */
#include "graphics/pictures/PictureLevels.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "wxutil/picture/LevelRows.h"

namespace graphics {

wxImage GreyImage(wxImage const& image) {
    return image.ConvertToGreyscale(0.299, 0.587, 0.114);
}

wxImage Halved(wxImage const& image) {
    if (!image.IsOk()) return image;
    int const width = image.GetWidth();
    int const height = image.GetHeight();
    bool const alpha = image.HasAlpha();
    wxutil::picture::CLevelRows rows(width, height, 1, wxRect(), nullptr);
    // wxImage keeps alpha in a plane of its own, so a row with alpha is interleaved here to four
    // bytes a pixel; a row without is passed straight from the image.
    std::vector<unsigned char> row(static_cast<size_t>(width) * (alpha ? 4 : 3));
    for (int y = 0; y < height; ++y) {
        unsigned char const* rgb = image.GetData() + static_cast<size_t>(y) * width * 3;
        if (!alpha) {
            rows.Row(y, rgb, 3);
            continue;
        }
        unsigned char const* a = image.GetAlpha() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::copy(rgb + 3 * static_cast<size_t>(x), rgb + 3 * static_cast<size_t>(x) + 3,
                      &row[4 * static_cast<size_t>(x)]);
            row[4 * static_cast<size_t>(x) + 3] = a[x];
        }
        rows.Row(y, row.data(), 4);
    }
    wxImage half = rows.Finish();
    // Opaque where the image had alpha: it keeps it.
    if (alpha && !half.HasAlpha()) half.InitAlpha();
    return half;
}

// 1000 x 600 to 200 x 150 is halved to 500 x 300 and 250 x 150, then Scale does the rest. Both
// sides must still be at least twice the target, so halving never goes below it. The tests against
// 2 end the loop for a target side of 0, since a side of 1 halves to 1 again.
wxImage ScaledDown(wxImage const& image, wxSize const& size) {
    wxImage scaled = image;
    while (scaled.GetWidth() >= 2 * size.x && scaled.GetHeight() >= 2 * size.y && scaled.GetWidth() >= 2 &&
           scaled.GetHeight() >= 2)
        scaled = Halved(scaled);
    if (scaled.GetSize() == size) return scaled;
    return scaled.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
}

// ------------------------------------------------------------------ cache

SCachedPicture const* CCopyCache::Take(Key const& key) {
    auto const found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    // Splicing moves the node without invalidating iterators, so the map's entry stays right.
    m_order.splice(m_order.begin(), m_order, found->second);
    // No longer a spare, it cannot be dropped to make room for one.
    found->second->spare = false;
    return &found->second->picture;
}

SCachedPicture const* CCopyCache::Peek(Key const& key) const {
    auto const found = m_index.find(key);
    return found == m_index.end() ? nullptr : &found->second->picture;
}

void CCopyCache::Put(Key const& key, SCachedPicture const& picture, long long pixels) {
    // The old entry goes even when the new one proves too large to keep. The key then holds
    // nothing rather than something outdated.
    Drop(m_index.find(key));
    if (pixels > PictureCachePixels) return;
    // At the front, and no larger than the limit by itself, the new entry outlasts the trimming
    // from the back below.
    m_order.push_front(SEntry{key, picture, pixels, false});
    m_index[key] = m_order.begin();
    m_pixels += pixels;
    m_byPicture[std::get<0>(key)] += pixels;
    int const kind = std::get<7>(key);
    if (kind == CachedCopy || kind == CachedGreyCopy) m_copiesByPicture[std::get<0>(key)] += pixels;
    while (m_pixels > PictureCachePixels) Drop(m_index.find(m_order.back().key));
}

// Spares enter at the back and lose the mark when taken to the front, so they form the tail of the
// list; the first entry there that is not a spare ends the search for room.
void CCopyCache::PutSpare(Key const& key, SCachedPicture const& picture, long long pixels) {
    Drop(m_index.find(key));
    if (pixels > PictureCachePixels) return;
    // Room made of other spares only, the oldest first.
    while (m_pixels + pixels > PictureCachePixels && !m_order.empty() && m_order.back().spare)
        Drop(m_index.find(m_order.back().key));
    if (m_pixels + pixels > PictureCachePixels) return;
    m_order.push_back(SEntry{key, picture, pixels, true});
    m_index[key] = std::prev(m_order.end());
    m_pixels += pixels;
    m_byPicture[std::get<0>(key)] += pixels;
    int const kind = std::get<7>(key);
    if (kind == CachedCopy || kind == CachedGreyCopy) m_copiesByPicture[std::get<0>(key)] += pixels;
}

void CCopyCache::DropPicture(uint64_t picture) {
    // Keys sort by picture first, so its entries form one run from here. The iterator steps on
    // before Drop erases the entry it left.
    auto at = m_index.lower_bound(Key(picture, nullptr, false, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
    while (at != m_index.end() && std::get<0>(at->first) == picture) Drop(at++);
}

long long CCopyCache::GetPixelsOf(uint64_t picture) const {
    auto const found = m_byPicture.find(picture);
    return found == m_byPicture.end() ? 0 : found->second;
}

long long CCopyCache::GetCopyPixelsOf(uint64_t picture) const {
    auto const found = m_copiesByPicture.find(picture);
    return found == m_copiesByPicture.end() ? 0 : found->second;
}

int CCopyCache::FinerLevelOf(uint64_t picture, int level) const {
    // Searches from the nearest finer level towards 0: with 0 and 2 kept, asking for 3 gives 2.
    // The order of use is untouched.
    for (int finer = level - 1; finer >= 0; --finer)
        if (m_index.count(Key(picture, nullptr, false, finer, 0, 0, 0, CachedLevel)) != 0) return finer;
    return -1;
}

void CCopyCache::Drop(std::map<Key, Order::iterator>::iterator at) {
    // Callers pass the result of find directly, so a key not kept is no error.
    if (at == m_index.end()) return;
    long long const pixels = at->second->pixels;
    uint64_t const picture = std::get<0>(at->first);
    int const kind = std::get<7>(at->first);
    m_pixels -= pixels;
    auto const owner = m_byPicture.find(picture);
    // A total that reaches zero is removed, so the map holds no pictures without entries.
    if (owner != m_byPicture.end() && (owner->second -= pixels) <= 0) m_byPicture.erase(owner);
    if (kind == CachedCopy || kind == CachedGreyCopy) {
        auto const copies = m_copiesByPicture.find(picture);
        if (copies != m_copiesByPicture.end() && (copies->second -= pixels) <= 0) m_copiesByPicture.erase(copies);
    }
    // The node goes first, as its iterator is read from the map entry erased next.
    m_order.erase(at->second);
    m_index.erase(at);
}

// Never destroyed: pictures may outlive the statics.
CCopyCache& Copies() {
    static CCopyCache* const copies = new CCopyCache();
    return *copies;
}

} // namespace graphics
