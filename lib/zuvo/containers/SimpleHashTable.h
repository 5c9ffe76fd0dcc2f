// Hash map from a String or int key to a copyable value, with chained buckets
// and growth by a factor.
#ifndef ZUVO_SIMPLEHASHTABLE_H
#define ZUVO_SIMPLEHASHTABLE_H

#include <climits>
#include <cmath>
#include <cstdint>

#include "zuvo/core/Exception.h"
#include "zuvo/core/String.h"

namespace zuvo {

// Makes every hash table a reference-counted object.
class ZUVO_API CSimpleHashTableTemplateBase : public CObject {};

// Hash codes and equality of the key kinds.
template <class K> struct TSimpleHashKey;

template <> struct TSimpleHashKey<String> {
    static uint32_t hash(String const& key) { return static_cast<uint32_t>(key->calcHashValue()); }
    static bool equal(String const& stored, String const& key) { return stored->equals(*key, 0, -1); }
};

template <> struct TSimpleHashKey<int> {
    static uint32_t hash(int key) { return static_cast<uint32_t>(key); }
    static bool equal(int stored, int key) { return stored == key; }
};

template <class K, class V> class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Node {
        uint32_t hash;
        K key;
        V value;
        Node* next;
    };

    // Visits every entry: buckets from 0 upward, each chain from its first node.
    // A growth of the table or the removal of the current entry ends its validity.
    class Walk {
    public:
        explicit Walk(TSimpleHashTable const& table)
            : m_buckets(table.m_buckets), m_bucketCount(table.m_bucketCount), m_bucket(-1),
              m_node(nullptr) {}
        // Moves to the next entry; false at the end.
        bool next() {
            if (m_node) m_node = m_node->next;
            while (!m_node) {
                if (++m_bucket >= m_bucketCount) return false;
                m_node = m_buckets[m_bucket];
            }
            return true;
        }
        K const& getKey() const { return m_node->key; }
        V& getValue() const { return m_node->value; }

    private:
        Node* const* m_buckets;
        int m_bucketCount;
        int m_bucket;
        Node* m_node;
    };

    explicit TSimpleHashTable(int bucketCount = 0, double loadFactor = 0.8, double growthFactor = 2.0)
        : m_loadFactor(loadFactor), m_growthFactor(growthFactor), m_buckets(nullptr),
          m_bucketCount(0), m_count(0) {
        // A load factor of 0 or less would grow the table at every insertion, an
        // infinite or undefined one never.
        if (bucketCount < 0 || !(loadFactor > 0.0) || !(loadFactor < HUGE_VAL)) {
            throw CError(L"Invalid hash table settings: the bucket count must not be negative "
                         L"and the load factor must be a finite number above 0.",
                         nil);
        }
        if (bucketCount > 0) {
            m_buckets = new Node*[bucketCount]();
            m_bucketCount = bucketCount;
        }
    }
    ~TSimpleHashTable() override { clear(); }
    TSimpleHashTable(TSimpleHashTable const&) = delete;
    TSimpleHashTable& operator=(TSimpleHashTable const&) = delete;

    // Replaces the value of an existing entry or adds one.
    void set(K const& key, V const& value) {
        uint32_t hash = TSimpleHashKey<K>::hash(key);
        if (Node* node = findNode(hash, key)) {
            node->value = value;
            return;
        }
        if (static_cast<double>(m_count) + 1.0 >= static_cast<double>(m_bucketCount) * m_loadFactor) {
            grow();
        }
        Node* node = new Node{hash, key, value, nullptr};
        Node*& first = m_buckets[hash % static_cast<uint32_t>(m_bucketCount)];
        node->next = first;
        first = node;
        ++m_count;
    }

    // The value stored under the key, owned by the table; null when there is none.
    V* find(K const& key) const {
        if (m_bucketCount == 0) return nullptr;
        Node* node = findNode(TSimpleHashKey<K>::hash(key), key);
        return node ? &node->value : nullptr;
    }

    bool remove(K const& key) {
        if (m_bucketCount == 0) return false;
        uint32_t hash = TSimpleHashKey<K>::hash(key);
        for (Node** link = &m_buckets[hash % static_cast<uint32_t>(m_bucketCount)]; *link;
             link = &(*link)->next) {
            Node* node = *link;
            if (node->hash == hash && TSimpleHashKey<K>::equal(node->key, key)) {
                *link = node->next;
                --m_count;
                delete node;
                return true;
            }
        }
        return false;
    }

    // Back to the state after construction with no buckets.
    void removeAll() { clear(); }

    int getElementCount() const { return m_count; }
    int getBucketCount() const { return m_bucketCount; }

private:
    Node* findNode(uint32_t hash, K const& key) const {
        if (m_bucketCount == 0) return nullptr;
        for (Node* node = m_buckets[hash % static_cast<uint32_t>(m_bucketCount)]; node; node = node->next) {
            if (node->hash == hash && TSimpleHashKey<K>::equal(node->key, key)) return node;
        }
        return nullptr;
    }

    void grow() {
        int count;
        if (m_bucketCount == 0) {
            count = 10;
        } else {
            double grown = static_cast<double>(m_bucketCount) * m_growthFactor;
            if (grown > static_cast<double>(m_bucketCount)) {
                count = grown >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(grown);
            } else {
                count = m_bucketCount;
            }
            if (count <= m_bucketCount) {
                if (m_bucketCount == INT_MAX) return;
                count = m_bucketCount + 1;
            }
        }
        // Allocated first: when that fails the table keeps its buckets and entries.
        Node** buckets = new Node*[count]();
        for (int b = 0; b < m_bucketCount; ++b) {
            Node* node = m_buckets[b];
            while (node) {
                Node* next = node->next;
                Node*& first = buckets[node->hash % static_cast<uint32_t>(count)];
                node->next = first;
                first = node;
                node = next;
            }
        }
        delete[] m_buckets;
        m_buckets = buckets;
        m_bucketCount = count;
    }

    void clear() {
        // Emptied before the nodes go, so a value's destructor sees an empty table.
        Node** buckets = m_buckets;
        int bucketCount = m_bucketCount;
        m_buckets = nullptr;
        m_bucketCount = 0;
        m_count = 0;
        for (int b = 0; b < bucketCount; ++b) {
            Node* node = buckets[b];
            while (node) {
                Node* next = node->next;
                delete node;
                node = next;
            }
        }
        delete[] buckets;
    }

    double m_loadFactor;
    double m_growthFactor;
    Node** m_buckets;
    int m_bucketCount;
    int m_count;
};

} // namespace zuvo

#endif
