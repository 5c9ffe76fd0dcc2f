#include "graphics/model/PictureLevels.h"

#include <algorithm>
#include <iterator>

#include <wx/rawbmp.h>

#include "graphics/model/PictureCover.h"

namespace graphics {

namespace {

// The smallest side a halved copy is made down to.
int const minLevelSide = 16;

// Averages each 2 × 2 block of the first N samples of the source's pixels
// (step bytes apart, rows rowBytes apart) into one pixel of N samples of the
// half-sized target (a last odd row or column is left out).
void HalveSamples(unsigned char const* source, size_t rowBytes, int step, unsigned char* target, int halfWidth,
                  int halfHeight, int samples) {
    for (int y = 0; y < halfHeight; ++y) {
        unsigned char const* top = source + 2 * static_cast<size_t>(y) * rowBytes;
        unsigned char const* bottom = top + rowBytes;
        unsigned char* out = target + static_cast<size_t>(y) * halfWidth * samples;
        for (int x = 0; x < halfWidth; ++x) {
            for (int s = 0; s < samples; ++s) {
                out[s] = static_cast<unsigned char>((top[s] + top[s + step] + bottom[s] + bottom[s + step] + 2) >> 2);
            }
            top += 2 * step;
            bottom += 2 * step;
            out += samples;
        }
    }
}

// The image at half its width and height, each pixel the mean of four.
wxImage Halved(wxImage const& image) {
    int const width = image.GetWidth() / 2;
    int const height = image.GetHeight() / 2;
    wxImage half(width, height, false);
    HalveSamples(image.GetData(), static_cast<size_t>(image.GetWidth()) * 3, 3, half.GetData(), width, height, 3);
    if (image.HasAlpha()) {
        half.SetAlpha();
        HalveSamples(image.GetAlpha(), static_cast<size_t>(image.GetWidth()), 1, half.GetAlpha(), width, height, 1);
    }
    return half;
}

// The bitmap halved as Halved halves its image, read in place: no copy of
// its full size is made. False when its pixels cannot be read so (a mask,
// or a form the raw access does not give).
bool HalvedInPlace(wxBitmap const& bitmap, wxImage& half) {
    if (bitmap.GetMask() != nullptr) return false;
    int const width = bitmap.GetWidth() / 2;
    int const height = bitmap.GetHeight() / 2;
    // The raw access asks for a bitmap it may change; the pixels are only read.
    wxBitmap& pixels = const_cast<wxBitmap&>(bitmap);
    if (bitmap.HasAlpha()) {
        wxAlphaPixelData data(pixels);
        if (!data) return false;
        wxAlphaPixelData::Iterator at(data);
        half.Create(width, height, false);
        half.SetAlpha();
        unsigned char const* start = reinterpret_cast<unsigned char const*>(at.m_ptr);
        size_t const rowBytes = static_cast<size_t>(data.GetRowStride());
        HalveSamples(start, rowBytes, 4, half.GetData(), width, height, 3);
        HalveSamples(start + 3, rowBytes, 4, half.GetAlpha(), width, height, 1);
        return true;
    }
    wxNativePixelData data(pixels);
    if (!data) return false;
    wxNativePixelData::Iterator at(data);
    half.Create(width, height, false);
    HalveSamples(reinterpret_cast<unsigned char const*>(at.m_ptr), static_cast<size_t>(data.GetRowStride()), 3,
                 half.GetData(), width, height, 3);
    return true;
}

uint64_t NextLevelsId() {
    static uint64_t next = 0;
    return ++next;
}

// The levels in use, by the pixels they were made of: elements that show one
// picture (as the pictures of a file, each decoded once, are shown) share
// one chain, in colour and in grey.
std::map<wxObjectRefData const*, std::weak_ptr<SPictureLevels>>& LevelsInUse() {
    static std::map<wxObjectRefData const*, std::weak_ptr<SPictureLevels>> levels;
    return levels;
}

} // namespace

SPictureLevels::SPictureLevels() : id(NextLevelsId()), renderer(nullptr) {}

SPictureLevels::~SPictureLevels() {
    Copies().DropLevels(id);
}

std::shared_ptr<SPictureLevels> LevelsOf(wxBitmap const& picture) {
    auto& inUse = LevelsInUse();
    wxObjectRefData const* const pixels = picture.GetRefData();
    auto const found = inUse.find(pixels);
    if (found != inUse.end()) {
        if (std::shared_ptr<SPictureLevels> levels = found->second.lock()) return levels;
    }
    // Chains no element holds any more leave the map.
    for (auto at = inUse.begin(); at != inUse.end();) at = at->second.expired() ? inUse.erase(at) : std::next(at);
    auto levels = std::make_shared<SPictureLevels>();
    levels->picture = picture;
    inUse[pixels] = levels;
    return levels;
}

void MakeLevelImages(SPictureLevels& levels) {
    if (!levels.images.empty()) return;
    wxBitmap const& picture = levels.picture;
    levels.images.push_back(wxImage());
    if (picture.GetWidth() < 2 * minLevelSide || picture.GetHeight() < 2 * minLevelSide) return;
    wxImage first;
    if (!HalvedInPlace(picture, first)) first = Halved(picture.ConvertToImage());
    levels.images.push_back(first);
    for (;;) {
        wxImage const& last = levels.images.back();
        if (last.GetWidth() < 2 * minLevelSide || last.GetHeight() < 2 * minLevelSide) break;
        wxImage half = Halved(last);
        levels.images.push_back(half);
    }
}

CPictureCover& CoverOf(SPictureLevels& levels) {
    if (!levels.cover) levels.cover.reset(new CPictureCover(levels.picture));
    return *levels.cover;
}

wxImage GreyImage(wxImage const& image) {
    return image.ConvertToGreyscale(0.299, 0.587, 0.114);
}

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
    m_order.splice(m_order.begin(), m_order, found->second);
    return &found->second->picture;
}

SCachedPicture const* CCopyCache::Peek(Key const& key) const {
    auto const found = m_index.find(key);
    return found == m_index.end() ? nullptr : &found->second->picture;
}

void CCopyCache::Put(Key const& key, SCachedPicture const& picture, long long pixels) {
    if (pixels > CopyCachePixels) return;
    Drop(m_index.find(key));
    m_order.push_front(SEntry{key, picture, pixels});
    m_index[key] = m_order.begin();
    m_pixels += pixels;
    m_byLevels[std::get<0>(key)] += pixels;
    while (m_pixels > CopyCachePixels) Drop(m_index.find(m_order.back().key));
}

void CCopyCache::DropLevels(uint64_t levels) {
    auto at = m_index.lower_bound(Key(levels, nullptr, false, 0, 0, 0));
    while (at != m_index.end() && std::get<0>(at->first) == levels) Drop(at++);
}

long long CCopyCache::GetPixelsOf(uint64_t levels) const {
    auto const found = m_byLevels.find(levels);
    return found == m_byLevels.end() ? 0 : found->second;
}

void CCopyCache::Drop(std::map<Key, Order::iterator>::iterator at) {
    if (at == m_index.end()) return;
    long long const pixels = at->second->pixels;
    uint64_t const levels = std::get<0>(at->first);
    m_pixels -= pixels;
    auto const owner = m_byLevels.find(levels);
    if (owner != m_byLevels.end() && (owner->second -= pixels) <= 0) m_byLevels.erase(owner);
    m_order.erase(at->second);
    m_index.erase(at);
}

// Never destroyed: levels may outlive the statics.
CCopyCache& Copies() {
    static CCopyCache* const copies = new CCopyCache();
    return *copies;
}

} // namespace graphics
