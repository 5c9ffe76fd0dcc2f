// A cache of resources per painter: an ordered map from (painter, key) to an
// owned resource, null allowed. Keys are ordered by the painter's address,
// then by the key. A value is deleted before its entry is overwritten, and
// every value when the buffer goes.
#ifndef GRAPHICS_PICTURES_RESOURCEBUFFER_H
#define GRAPHICS_PICTURES_RESOURCEBUFFER_H

#include <map>
#include <utility>

#include "zuvo/core/Object.h"

namespace graphics {

template <class T, class K>
class TResourceBuffer : public zuvo::CObject {
public:
    typedef std::pair<void const*, K> Key;

    TResourceBuffer() {}
    ~TResourceBuffer() override { Clear(); }
    TResourceBuffer(TResourceBuffer const&) = delete;
    TResourceBuffer& operator=(TResourceBuffer const&) = delete;

    // The resource of the entry; null when there is none or it holds none.
    T* Get(void const* painter, K key) const {
        auto it = m_entries.find(Key(painter, key));
        return it != m_entries.end() ? it->second : nullptr;
    }
    // The entry's resource, an empty entry made when it is new.
    T*& Lookup(void const* painter, K key) { return m_entries[Key(painter, key)]; }
    // Replaces (and deletes) what the entry held; the buffer owns the value.
    void Set(void const* painter, K key, T* value) {
        T*& slot = Lookup(painter, key);
        if (slot != value) delete slot;
        slot = value;
    }
    // Deletes every value and entry.
    void Clear() {
        for (auto& entry : m_entries) delete entry.second;
        m_entries.clear();
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::map<Key, T*> m_entries;
};

} // namespace graphics

#endif
