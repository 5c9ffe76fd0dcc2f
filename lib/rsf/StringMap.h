// The texts of a language pack: a hash table from a text id to an entry with the
// translated text, the default text it belongs to, a comment and flags.
#ifndef RSF_STRINGMAP_H
#define RSF_STRINGMAP_H

#include <cstdint>

#include "rsf/ChunkString.h"

namespace rsf {

// Lookups hash the exact characters of the id and compare ids with
// zuvo::compareStrings, so ids that differ only in case are different entries
// unless their hashes happen to agree. An entry whose id is absent is found only
// by an absent id. Iterators become invalid when their map adds, removes or grows.
class ZUVO_API CStringMap {
public:
    static constexpr int InitialBucketCount = 1000;

    // Mode bits of integrate.
    enum {
        IntegrateOverwrite = 0x01,
        IntegrateFlags = 0x02,
        IntegrateDefaultText = 0x04,
        IntegrateComment = 0x08,
        IntegrateText = 0x10,
        IntegrateSkipFlagged = 0x400
    };

    class ZUVO_API CEntry {
    public:
        // The hash is kept as given; callers pass the hash of the id.
        CEntry(wchar_t const* id, int hash);
        CEntry(CEntry const&) = delete;
        CEntry& operator=(CEntry const&) = delete;

        // Record: flags (4 bytes, little-endian), id, text, default text, comment.
        // load recomputes the hash from the id.
        void load(chf::IStream* stream);
        void store(chf::IStream* stream) const;

        // Set the id and recompute the hash; for entries outside a map.
        void setID(wchar_t const* id);
        void attachID(wchar_t* id);

        // Merges the texts and flags of `other` as the mode bits say.
        void integrate(CEntry const& other, int mode);

        unsigned int getHash() const { return m_hash; }
        CChunkString const& getID() const { return m_id; }
        CChunkString const& getText() const { return m_text; }
        CChunkString const& getDefaultText() const { return m_defaultText; }
        CChunkString const& getComment() const { return m_comment; }
        unsigned long getFlags() const { return m_flags; }
        // Null makes a string absent. Flags keep their low 32 bits.
        void setText(wchar_t const* text) { m_text.assign(text); }
        void setDefaultText(wchar_t const* text) { m_defaultText.assign(text); }
        void setComment(wchar_t const* comment) { m_comment.assign(comment); }
        void setFlags(unsigned long flags) { m_flags = static_cast<uint32_t>(flags); }

    private:
        friend class CStringMap;

        unsigned int m_hash;
        CChunkString m_id;
        CChunkString m_text;
        CChunkString m_defaultText;
        CChunkString m_comment;
        uint32_t m_flags;
        CEntry* m_next;
    };

    // Walks the entries bucket by bucket, each chain from its head: call next(),
    // and while it returns true read getEntry().
    class ZUVO_API CConstIterator {
    public:
        CConstIterator();
        explicit CConstIterator(CStringMap const* map);
        bool next();
        CEntry const* getEntry() const { return m_entry; }

    protected:
        CStringMap const* m_map;
        int m_bucket;
        CEntry* m_entry;
    };

    class ZUVO_API CIterator : public CConstIterator {
    public:
        CIterator();
        explicit CIterator(CStringMap const* map);
        CEntry* getEntry() const { return m_entry; }
    };

    CStringMap();
    CStringMap(CStringMap const& other);
    CStringMap& operator=(CStringMap const& other);
    ~CStringMap();

    int getEntryCount() const { return m_entryCount; }
    int getBucketCount() const { return m_bucketCount; }
    CEntry* getEntry(wchar_t const* id);
    CEntry const* getEntry(wchar_t const* id) const;
    bool hasEntry(wchar_t const* id) const;
    // The entry of the id, added with absent texts and flags 0 when missing.
    CEntry* getEntryAlways(wchar_t const* id);
    // getEntryAlways, then texts and flags replaced (null makes a text absent).
    CEntry* setEntry(wchar_t const* id, wchar_t const* text, wchar_t const* defaultText, wchar_t const* comment,
                     unsigned long flags);
    void removeEntry(wchar_t const* id);
    // An entry that is not in this map is left alone.
    void removeEntry(CEntry const* entry);
    void removeAllEntries();

    // Merges every entry of `other` into this map (see the mode bits).
    void integrate(CStringMap const& other, int mode);
    // Keeps only the ids that `other` has.
    void intersect(CStringMap const& other);
    // Removes the ids that `other` has.
    void subtract(CStringMap const& other);
    // Keeps only the entries whose default text differs from that of the same id
    // in `other` (exactly one of them absent counts as different).
    void keepOnlyDifferentDefaults(CStringMap const& other);

    CIterator getEntryIterator();
    CConstIterator getEntryIterator() const;

    // Stored form: the entry count (4 bytes, little-endian), then one record per
    // entry. A count that the rest of the stream cannot hold (20 bytes at least
    // per record) throws zuvo::CFileCorruptedError and leaves the map as it was;
    // otherwise the content is replaced, and a failing record leaves the entries
    // read before it.
    void load(chf::IStream* stream);
    void store(chf::IStream* stream) const;

    // The lookup; writes the id's hash to `hash` when that is not null.
    CEntry* findEntry(wchar_t const* id, unsigned int* hash) const;
    // Inserts an entry made with new, taking it over, without looking for its id.
    void addEntry(CEntry* entry);
    void growTable();

private:
    CEntry* addNewEntry(wchar_t const* id, unsigned int hash);

    CEntry** m_buckets;
    int m_bucketCount;
    int m_entryCount;
};

} // namespace rsf

#endif
