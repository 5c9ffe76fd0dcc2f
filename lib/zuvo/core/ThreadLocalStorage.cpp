#include "zuvo/core/ThreadLocalStorage.h"

#include <memory>
#include <string>
#include <vector>

#include "zuvo/core/Exception.h"
#include "zuvo/core/String.h"

namespace zuvo {

ZUVO_DEFINE_GLOBAL_INSTANCE(ISimpleThreadLocalStorageFactory, createGlobalSimpleThreadLocalStorageFactory)

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CThreadLocalStorageManager)

// ---------------------------------------------------------------- manager

CThreadLocalStorageManager::CThreadLocalStorageManager() : m_records(nullptr), m_slotCounter(0) {
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
    m_keyStorage = ISimpleThreadLocalStorageFactory::getGlobalInstance()->createSimpleThreadLocalStorageWithCleanup(
        &CThreadLocalStorageManager::onThreadEnd);
}

CThreadLocalStorageManager::~CThreadLocalStorageManager() {
    // The calling thread must not keep a pointer to a freed record.
    try {
        m_keyStorage->setValue(nullptr);
    } catch (...) {
    }
    // Releasing an object may make a new record; free until none is left.
    while (m_records) {
        ThreadData* record = m_records;
        m_records = nullptr;
        while (record) {
            ThreadData* next = record->next;
            deleteThreadData(record);
            record = next;
        }
    }
}

void CThreadLocalStorageManager::throwInvalidSlot(int slot) const {
    std::string text = "Invalid thread-local slot number " + std::to_string(slot) + ".";
    throw CError(toLatin1StringObject(text.c_str(), static_cast<int>(text.size())), nil);
}

int CThreadLocalStorageManager::newSlot() {
    CMutexLock lock(m_lock);
    if (!m_freeSlots.empty()) {
        int slot = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
        return slot;
    }
    if (m_slotCounter == INT32_MAX) throw CError(L"No thread-local slot is left.", nil);
    return m_slotCounter++;
}

void CThreadLocalStorageManager::deleteSlot(int slot) {
    // The objects are given back after the lock, so their destructors run unlocked.
    std::vector<P<IBase>> released;
    {
        CMutexLock lock(m_lock);
        if (slot < 0 || slot >= m_slotCounter) throwInvalidSlot(slot);
        for (ThreadData* record = m_records; record; record = record->next) {
            if (record->entryCount <= slot) continue;
            Entry& entry = record->entries[slot];
            if (entry.object) {
                released.push_back(entry.object);
                entry.object = nullptr;
            }
            entry.value = 0;
        }
        if (slot == m_slotCounter - 1) {
            // Drop past every trailing slot that was deleted before.
            m_slotCounter = slot;
            while (m_slotCounter > 0 && m_freeSlots.erase(m_slotCounter - 1) == 1) --m_slotCounter;
        } else {
            m_freeSlots.insert(slot);
        }
    }
}

int CThreadLocalStorageManager::getInt(int slot) const {
    ThreadData const* record = ownRecord();
    if (!record || slot < 0 || slot >= record->entryCount) return 0;
    return record->entries[slot].value;
}

IBase* CThreadLocalStorageManager::getObject(int slot) const {
    ThreadData const* record = ownRecord();
    if (!record || slot < 0 || slot >= record->entryCount) return nullptr;
    return record->entries[slot].object;
}

void CThreadLocalStorageManager::setInt(int slot, int value) {
    prepareSet(slot)->entries[slot].value = value;
}

void CThreadLocalStorageManager::setObject(int slot, IBase* object) {
    // The new object gains its reference before the old one is released.
    prepareSet(slot)->entries[slot].object = object;
}

CThreadLocalStorageManager::ThreadData* CThreadLocalStorageManager::prepareSet(int slot) {
    if (slot < 0) throwInvalidSlot(slot);
    ThreadData* record = ownRecord();
    if (!record) {
        long long threadId = IThreadManager::getGlobalInstance()->getCurrentThreadID();
        std::unique_ptr<ThreadData> created(new ThreadData{threadId, 0, nullptr, nullptr, this});
        ThreadData* stale = nullptr;
        try {
            CMutexLock lock(m_lock);
            // A finished thread that had the same id may have left its record.
            stale = unlinkThreadData(threadId);
            created->next = m_records;
            m_records = created.get();
            record = created.release();
            // When this fails the record stays listed; the next set replaces it.
            m_keyStorage->setValue(record);
        } catch (...) {
            if (stale) deleteThreadData(stale);
            throw;
        }
        if (stale) deleteThreadData(stale);
    }
    if (record->entryCount > slot) return record;

    CMutexLock lock(m_lock);
    if (slot >= m_slotCounter) throwInvalidSlot(slot);
    // Grow straight to every slot handed out so far.
    int count = m_slotCounter;
    Entry* entries = new Entry[count];
    for (int i = 0; i < record->entryCount; ++i) {
        entries[i].value = record->entries[i].value;
        entries[i].object = record->entries[i].object;
    }
    delete[] record->entries;
    record->entries = entries;
    record->entryCount = count;
    return record;
}

CThreadLocalStorageManager::ThreadData* CThreadLocalStorageManager::unlinkThreadData(long long threadId) {
    for (ThreadData** link = &m_records; *link; link = &(*link)->next) {
        if ((*link)->threadId == threadId) {
            ThreadData* record = *link;
            *link = record->next;
            record->next = nullptr;
            return record;
        }
    }
    return nullptr;
}

void CThreadLocalStorageManager::freeThreadData(long long threadId) {
    if (threadId == -1) threadId = IThreadManager::getGlobalInstance()->getCurrentThreadID();
    ThreadData* record;
    {
        CMutexLock lock(m_lock);
        record = unlinkThreadData(threadId);
        // The calling thread's key must not point to the freed record.
        if (record && ownRecord() == record) m_keyStorage->setValue(nullptr);
    }
    if (record) deleteThreadData(record);
}

void CThreadLocalStorageManager::onThreadEnd(void* value) {
    ThreadData* record = static_cast<ThreadData*>(value);
    CThreadLocalStorageManager* manager = record->owner;
    // Nothing may leave a key's clean-up.
    try {
        bool listed = false;
        {
            CMutexLock lock(manager->m_lock);
            for (ThreadData** link = &manager->m_records; *link; link = &(*link)->next) {
                if (*link == record) {
                    *link = record->next;
                    record->next = nullptr;
                    listed = true;
                    break;
                }
            }
        }
        // Releasing the objects may make a new record; the key's clean-up then
        // comes once more for it.
        if (listed) manager->deleteThreadData(record);
    } catch (...) {
    }
}

void CThreadLocalStorageManager::deleteThreadData(ThreadData* data) {
    delete[] data->entries;
    delete data;
}

// ---------------------------------------------------------------- slot objects

CThreadLocalStorage::CThreadLocalStorage()
    : m_slot(-1), m_manager(CThreadLocalStorageManager::getGlobalInstance()) {
    m_slot = m_manager->newSlot();
}

CThreadLocalStorage::~CThreadLocalStorage() {
    try {
        m_manager->deleteSlot(m_slot);
    } catch (...) {
        // Only memory can fail here; the slot number is then not given back.
    }
}

void CThreadLocalStorage::setInt(int value) {
    m_manager->setInt(m_slot, value);
}

int CThreadLocalStorage::getInt() const {
    return m_manager->getInt(m_slot);
}

void CThreadLocalStorage::setObject(IBase* object) {
    m_manager->setObject(m_slot, object);
}

IBase* CThreadLocalStorage::getObject() const {
    return m_manager->getObject(m_slot);
}

} // namespace zuvo
