/*
 * Keeps painted results in a list ordered by last use, with a map from key to list position for
 * finding them. Take and Put both bring an entry to the front, and the drop methods go through
 * Drop to Erase, which takes an entry out of the list, the map and the pixel counts together.
 */
#include "graphics/render/PaintKeep.h"

#include <climits>
#include <iterator>
#include <utility>
#include <vector>

namespace graphics {

CPaintKeep& CPaintKeep::Get() {
    // Never destroyed: what it keeps may outlive the holders' own statics.
    static CPaintKeep* const keep = new CPaintKeep();
    return *keep;
}

std::shared_ptr<SKeptPaint> CPaintKeep::Take(Key const& key) {
    auto const found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    // Splicing moves the node without copying it, so the iterator held in the index stays valid.
    m_order.splice(m_order.begin(), m_order, found->second);
    return found->second->kept;
}

void const* CPaintKeep::PoolOf(Key const& key) const {
    // Each painter's compositions apart; everything else shared.
    return std::get<2>(key) == KeptComposition ? std::get<1>(key) : &m_pools;
}

void CPaintKeep::Put(Key const& key, std::shared_ptr<SKeptPaint> const& kept, long long pixels) {
    // Comes before the checks below, so that a null or too large picture still clears what the key
    // held.
    Drop(key);
    if (!kept || pixels > PixelLimit) return;
    pixels = pixels < 0 ? 0 : pixels;
    void const* const pool = PoolOf(key);
    long long& held = m_pools[pool];
    // The pool's entries used least recently go, from the last one.
    for (auto at = m_order.end(); at != m_order.begin() && held + pixels > PixelLimit;) {
        --at;
        if (PoolOf(at->key) != pool) continue;
        auto const next = std::next(at);
        Erase(m_index.find(at->key));
        at = next;
    }
    m_order.push_front(SEntry{key, kept, pixels});
    m_index[key] = m_order.begin();
    m_pixels += pixels;
    m_pools[pool] += pixels;
}

void CPaintKeep::DropPainter(void const* painter) {
    // The keys are copied first because dropping changes the index being walked. Drop looks each
    // one up again, so a key already gone by then does no harm. The painter is not the leading
    // part of the key, hence the walk over the whole index.
    std::vector<Key> keys;
    for (auto const& entry : m_index)
        if (std::get<1>(entry.first) == painter) keys.push_back(entry.first);
    for (Key const& key : keys) Drop(key);
}

void CPaintKeep::Drop(Key const& key) {
    auto const found = m_index.find(key);
    if (found != m_index.end()) Erase(found);
}

void CPaintKeep::DropHolder(void const* holder) {
    std::vector<Key> keys;
    // Keys sort by holder first, so the entries of one holder stand together and the walk ends at
    // the first key of another.
    for (auto at = m_index.lower_bound(Key(holder, nullptr, INT_MIN));
         at != m_index.end() && std::get<0>(at->first) == holder; ++at)
        keys.push_back(at->first);
    for (Key const& key : keys) Drop(key);
}

void CPaintKeep::Erase(std::map<Key, Order::iterator>::iterator at) {
    // Taken out first: what it holds may drop other entries as it goes.
    std::shared_ptr<SKeptPaint> const kept = std::move(at->second->kept);
    m_pixels -= at->second->pixels;
    auto const pool = m_pools.find(PoolOf(at->first));
    if (pool != m_pools.end() && (pool->second -= at->second->pixels) <= 0) m_pools.erase(pool);
    // The list node goes before the index entry, because the iterator to it is read from that
    // entry.
    m_order.erase(at->second);
    m_index.erase(at);
}

} // namespace graphics
