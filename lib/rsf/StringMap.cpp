#include "rsf/StringMap.h"

#include <climits>

#include "chf/LittleEndian.h"
#include "zuvo/text/CStringUtil.h"
#include "zuvo/core/Errors.h"

namespace rsf {

namespace {

// The smallest stored record: the flags and four absent strings.
const long long MinRecordSize = 20;

bool sameID(CChunkString const& stored, wchar_t const* id) {
    if (stored.isNull() || !id) return stored.isNull() && !id;
    return zuvo::compareStrings(stored.getText(), id) == 0;
}

// Copies the other string when the mode bit asks for it.
void integrateString(CChunkString& mine, CChunkString const& other, int mode, int bit) {
    bool const overwrite = (mode & CStringMap::IntegrateOverwrite) != 0;
    if (mode & bit) {
        if (!other.isNull() && (mine.isNull() || overwrite)) mine = other;
    } else if (overwrite) {
        mine = other;
    }
}

} // namespace

// ---------------------------------------------------------------- CEntry

CStringMap::CEntry::CEntry(wchar_t const* id, int hash)
    : m_hash(static_cast<unsigned int>(hash)), m_id(id), m_flags(0), m_next(nullptr) {}

void CStringMap::CEntry::load(chf::IStream* stream) {
    m_flags = readStoredUInt32(stream);
    m_id.load(stream);
    m_hash = m_id.calcHashCode();
    m_text.load(stream);
    m_defaultText.load(stream);
    m_comment.load(stream);
}

void CStringMap::CEntry::store(chf::IStream* stream) const {
    chf::writeUInt32(stream, m_flags);
    m_id.store(stream);
    m_text.store(stream);
    m_defaultText.store(stream);
    m_comment.store(stream);
}

void CStringMap::CEntry::setID(wchar_t const* id) {
    m_id.assign(id);
    m_hash = m_id.calcHashCode();
}

void CStringMap::CEntry::attachID(wchar_t* id) {
    m_id.attach(id);
    m_hash = m_id.calcHashCode();
}

void CStringMap::CEntry::integrate(CEntry const& other, int mode) {
    integrateString(m_text, other.m_text, mode, IntegrateText);
    integrateString(m_comment, other.m_comment, mode, IntegrateComment);
    integrateString(m_defaultText, other.m_defaultText, mode, IntegrateDefaultText);
    if (mode & IntegrateFlags) {
        m_flags |= other.m_flags;
    } else if (mode & IntegrateOverwrite) {
        m_flags = other.m_flags;
    }
}

// ---------------------------------------------------------------- iterators

CStringMap::CConstIterator::CConstIterator() : m_map(nullptr), m_bucket(-1), m_entry(nullptr) {}

CStringMap::CConstIterator::CConstIterator(CStringMap const* map) : m_map(map), m_bucket(-1), m_entry(nullptr) {}

bool CStringMap::CConstIterator::next() {
    if (!m_map) return false;
    if (m_entry) m_entry = m_entry->m_next;
    while (!m_entry && m_bucket < m_map->m_bucketCount) {
        ++m_bucket;
        if (m_bucket < m_map->m_bucketCount) m_entry = m_map->m_buckets[m_bucket];
    }
    return m_entry != nullptr;
}

CStringMap::CIterator::CIterator() {}

CStringMap::CIterator::CIterator(CStringMap const* map) : CConstIterator(map) {}

// ---------------------------------------------------------------- CStringMap

CStringMap::CStringMap()
    : m_buckets(new CEntry*[InitialBucketCount]()), m_bucketCount(InitialBucketCount), m_entryCount(0) {}

CStringMap::CStringMap(CStringMap const& other)
    : m_buckets(new CEntry*[InitialBucketCount]()), m_bucketCount(InitialBucketCount), m_entryCount(0) {
    try {
        *this = other;
    } catch (...) {
        removeAllEntries();
        delete[] m_buckets;
        throw;
    }
}

CStringMap& CStringMap::operator=(CStringMap const& other) {
    if (this == &other) return *this;
    removeAllEntries();
    CConstIterator it(&other);
    while (it.next()) {
        CEntry const* entry = it.getEntry();
        setEntry(entry->m_id.getText(), entry->m_text.getText(), entry->m_defaultText.getText(),
                 entry->m_comment.getText(), entry->m_flags);
    }
    return *this;
}

CStringMap::~CStringMap() {
    removeAllEntries();
    delete[] m_buckets;
}

CStringMap::CEntry* CStringMap::findEntry(wchar_t const* id, unsigned int* hash) const {
    unsigned int const h = CChunkString::calcHashCode(id);
    if (hash) *hash = h;
    for (CEntry* entry = m_buckets[h % static_cast<unsigned int>(m_bucketCount)]; entry; entry = entry->m_next) {
        if (entry->m_hash == h && sameID(entry->m_id, id)) return entry;
    }
    return nullptr;
}

CStringMap::CEntry* CStringMap::getEntry(wchar_t const* id) {
    return findEntry(id, nullptr);
}

CStringMap::CEntry const* CStringMap::getEntry(wchar_t const* id) const {
    return findEntry(id, nullptr);
}

bool CStringMap::hasEntry(wchar_t const* id) const {
    return findEntry(id, nullptr) != nullptr;
}

CStringMap::CEntry* CStringMap::addNewEntry(wchar_t const* id, unsigned int hash) {
    CEntry* entry = new CEntry(id, static_cast<int>(hash));
    addEntry(entry);
    return entry;
}

CStringMap::CEntry* CStringMap::getEntryAlways(wchar_t const* id) {
    unsigned int hash = 0;
    CEntry* entry = findEntry(id, &hash);
    return entry ? entry : addNewEntry(id, hash);
}

CStringMap::CEntry* CStringMap::setEntry(wchar_t const* id, wchar_t const* text, wchar_t const* defaultText,
                                         wchar_t const* comment, unsigned long flags) {
    CEntry* entry = getEntryAlways(id);
    entry->m_text.assign(text);
    entry->m_defaultText.assign(defaultText);
    entry->m_comment.assign(comment);
    entry->m_flags = static_cast<uint32_t>(flags);
    return entry;
}

void CStringMap::removeEntry(wchar_t const* id) {
    if (CEntry* entry = findEntry(id, nullptr)) removeEntry(entry);
}

void CStringMap::removeEntry(CEntry const* entry) {
    if (!entry) return;
    CEntry** link = &m_buckets[entry->m_hash % static_cast<unsigned int>(m_bucketCount)];
    while (*link && *link != entry) link = &(*link)->m_next;
    if (!*link) return;
    *link = entry->m_next;
    delete entry;
    --m_entryCount;
}

void CStringMap::removeAllEntries() {
    for (int i = 0; i < m_bucketCount; ++i) {
        CEntry* entry = m_buckets[i];
        m_buckets[i] = nullptr;
        while (entry) {
            CEntry* next = entry->m_next;
            delete entry;
            entry = next;
        }
    }
    m_entryCount = 0;
}

void CStringMap::addEntry(CEntry* entry) {
    if (!entry) return;
    CEntry*& head = m_buckets[entry->m_hash % static_cast<unsigned int>(m_bucketCount)];
    entry->m_next = head;
    head = entry;
    ++m_entryCount;
    if (static_cast<double>(m_entryCount) > m_bucketCount * 0.8) growTable();
}

void CStringMap::growTable() {
    // The bucket count stays an int.
    if (m_bucketCount > INT_MAX / 2) return;
    int const count = m_bucketCount * 2;
    CEntry** buckets = new CEntry*[count]();
    for (int i = 0; i < m_bucketCount; ++i) {
        CEntry* entry = m_buckets[i];
        while (entry) {
            CEntry* next = entry->m_next;
            CEntry*& head = buckets[entry->m_hash % static_cast<unsigned int>(count)];
            entry->m_next = head;
            head = entry;
            entry = next;
        }
    }
    delete[] m_buckets;
    m_buckets = buckets;
    m_bucketCount = count;
}

void CStringMap::integrate(CStringMap const& other, int mode) {
    CConstIterator it(&other);
    while (it.next()) {
        CEntry const* entry = it.getEntry();
        if ((mode & IntegrateSkipFlagged) && (entry->m_flags & 1)) continue;
        getEntryAlways(entry->m_id.getText())->integrate(*entry, mode);
    }
}

void CStringMap::intersect(CStringMap const& other) {
    if (&other == this) return;
    for (int i = 0; i < m_bucketCount; ++i) {
        CEntry* next = nullptr;
        for (CEntry* entry = m_buckets[i]; entry; entry = next) {
            next = entry->m_next;
            if (!other.hasEntry(entry->m_id.getText())) removeEntry(entry);
        }
    }
}

void CStringMap::subtract(CStringMap const& other) {
    if (&other == this) {
        removeAllEntries();
        return;
    }
    CConstIterator it(&other);
    while (it.next()) removeEntry(it.getEntry()->m_id.getText());
}

void CStringMap::keepOnlyDifferentDefaults(CStringMap const& other) {
    for (int i = 0; i < m_bucketCount; ++i) {
        CEntry* next = nullptr;
        for (CEntry* entry = m_buckets[i]; entry; entry = next) {
            next = entry->m_next;
            CEntry const* match = other.findEntry(entry->m_id.getText(), nullptr);
            bool remove = true;
            if (match) {
                wchar_t const* mine = entry->m_defaultText.getText();
                wchar_t const* theirs = match->m_defaultText.getText();
                if (mine && theirs) {
                    remove = zuvo::compareStrings(mine, theirs) == 0;
                } else {
                    remove = !mine && !theirs;
                }
            }
            if (remove) removeEntry(entry);
        }
    }
}

CStringMap::CIterator CStringMap::getEntryIterator() {
    return CIterator(this);
}

CStringMap::CConstIterator CStringMap::getEntryIterator() const {
    return CConstIterator(this);
}

void CStringMap::load(chf::IStream* stream) {
    uint32_t const count = readStoredUInt32(stream);
    // Checked before anything is read or allocated.
    long long const left = stream->getLength() - stream->getPosition();
    if (left < 0 || count > static_cast<uint32_t>(INT_MAX) ||
        static_cast<unsigned long long>(count) * MinRecordSize > static_cast<unsigned long long>(left)) {
        throw zuvo::CFileCorruptedError();
    }
    removeAllEntries();
    for (uint32_t i = 0; i < count; ++i) {
        CEntry* entry = new CEntry(nullptr, 0);
        try {
            entry->load(stream);
        } catch (...) {
            delete entry;
            throw;
        }
        addEntry(entry);
    }
}

void CStringMap::store(chf::IStream* stream) const {
    chf::writeUInt32(stream, static_cast<uint32_t>(m_entryCount));
    CConstIterator it(this);
    while (it.next()) it.getEntry()->store(stream);
}

} // namespace rsf
