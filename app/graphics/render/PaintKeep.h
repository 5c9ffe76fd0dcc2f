// What painting keeps from one paint to the next beside the pictures' scaled
// copies: the pictures the editor draws of texts and the compositions that
// containers painted in passes keep. One cache for every page, of pools
// bounded in pixels each: the texts' pictures of every painter share one,
// the compositions of each painter have one of their own, so that neither
// another painter's paints nor the texts push them out. Within a pool what
// was used least recently goes first, and what is larger than the bound is
// not kept. A holder (a text, a container) drops what it keeps when it
// goes, a painter (a view) what is kept for it. GUI thread only.
#ifndef GRAPHICS_RENDER_PAINTKEEP_H
#define GRAPHICS_RENDER_PAINTKEEP_H

#include <list>
#include <map>
#include <memory>
#include <tuple>

namespace graphics {

// What a holder keeps; the cache owns it while it is kept.
struct SKeptPaint {
    virtual ~SKeptPaint() = default;
};

enum KeptKind : int { KeptTextPicture = 1, KeptComposition = 2 };

class CPaintKeep {
public:
    // Holder, painter (null for any), kind.
    typedef std::tuple<void const*, void const*, int> Key;

    // The pixels a pool holds at most (2^24, 64 MiB of 4 bytes a pixel).
    static constexpr long long PixelLimit = 1LL << 24;

    // The process's one cache.
    static CPaintKeep& Get();

    // What is kept under the key, now the one used last (the caller may hold
    // it past its eviction); null when nothing is.
    std::shared_ptr<SKeptPaint> Take(Key const& key);
    // Keeps it under the key in place of what was there, counted as that
    // many pixels; the ones used least recently go to make room. Larger than
    // the limit: not kept (what was there goes).
    void Put(Key const& key, std::shared_ptr<SKeptPaint> const& kept, long long pixels);
    void Drop(Key const& key);
    // Everything the holder keeps.
    void DropHolder(void const* holder);
    // Everything kept for the painter.
    void DropPainter(void const* painter);
    // Of every pool, and of the pool the key's entry goes into.
    long long GetPixels() const { return m_pixels; }
    long long GetPoolPixels(Key const& key) const {
        auto const found = m_pools.find(PoolOf(key));
        return found == m_pools.end() ? 0 : found->second;
    }
    size_t GetCount() const { return m_index.size(); }

private:
    struct SEntry {
        Key key;
        std::shared_ptr<SKeptPaint> kept;
        long long pixels;
    };
    typedef std::list<SEntry> Order;

    void Erase(std::map<Key, Order::iterator>::iterator at);
    // The key of the pool the entry goes into.
    void const* PoolOf(Key const& key) const;

    // The one used last first.
    Order m_order;
    std::map<Key, Order::iterator> m_index;
    long long m_pixels = 0;
    // The pixels of each pool.
    std::map<void const*, long long> m_pools;
};

} // namespace graphics

#endif
