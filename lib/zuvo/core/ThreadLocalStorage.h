// Per-thread values in numbered slots, and the operating-system key they rest on.
#ifndef ZUVO_THREADLOCALSTORAGE_H
#define ZUVO_THREADLOCALSTORAGE_H

#include <set>

#include "zuvo/core/Global.h"

namespace zuvo {

// One slot: an integer and an object per thread.
class ZUVO_API IThreadLocalStorage : public virtual IBase {
public:
    virtual void setInt(int value) = 0;
    virtual int getInt() const = 0;
    virtual void setObject(IBase* object) = 0;
    // Borrowed: the slot keeps its reference.
    virtual IBase* getObject() const = 0;
};

// One operating-system thread-specific pointer.
class ZUVO_API ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(void* value) = 0;
    // Null before the calling thread's first set.
    virtual void* getValue() const = 0;
};

class ZUVO_API ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    // A thread's value stays when the thread ends.
    virtual PT<ISimpleThreadLocalStorage> createSimpleThreadLocalStorage() = 0;
    // When a thread ends with a value other than null, the value is handed to
    // threadEnd on that thread.
    virtual PT<ISimpleThreadLocalStorage> createSimpleThreadLocalStorageWithCleanup(void (*threadEnd)(void*)) = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(ISimpleThreadLocalStorageFactory)
};

ZUVO_API PT<ISimpleThreadLocalStorageFactory> createGlobalSimpleThreadLocalStorageFactory();

// All slots of the process: one record of entries per thread, reached through
// one operating-system key. A thread's record is freed when the thread ends,
// whoever started it. Deleted slot numbers are handed out again, the lowest
// first, so the records stay as short as the number of live slots.
class ZUVO_API CThreadLocalStorageManager : public CObject {
public:
    struct Entry {
        int value = 0;
        P<IBase> object;
    };

    struct ThreadData {
        long long threadId;
        int entryCount;
        Entry* entries;
        ThreadData* next;
        CThreadLocalStorageManager* owner;
    };

    CThreadLocalStorageManager();
    ~CThreadLocalStorageManager() override;
    CThreadLocalStorageManager(CThreadLocalStorageManager const&) = delete;
    CThreadLocalStorageManager& operator=(CThreadLocalStorageManager const&) = delete;

    int newSlot();
    // Clears the slot in every thread and gives its number back.
    void deleteSlot(int slot);

    // The calling thread's value; 0 or null when it never set the slot.
    int getInt(int slot) const;
    IBase* getObject(int slot) const;
    void setInt(int slot, int value);
    void setObject(int slot, IBase* object);

    // The calling thread's record, with an entry for the slot.
    ThreadData* prepareSet(int slot);
    // Frees the record of the thread; -1 stands for the calling thread.
    void freeThreadData(long long threadId);
    void deleteThreadData(ThreadData* data);

    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CThreadLocalStorageManager)

private:
    ThreadData* ownRecord() const {
        return static_cast<ThreadData*>(m_keyStorage->getValue());
    }
    // Takes the record of the thread out of the list; the lock is held.
    ThreadData* unlinkThreadData(long long threadId);
    [[noreturn]] void throwInvalidSlot(int slot) const;
    // The key's clean-up at the end of a thread that still has its record.
    static void onThreadEnd(void* record);

    P<ISimpleThreadLocalStorage> m_keyStorage;
    P<IMutex> m_lock;
    ThreadData* m_records;
    int m_slotCounter;
    // Deleted numbers below the counter, waiting to be handed out again.
    std::set<int> m_freeSlots;
};

// A slot owned by its client.
class ZUVO_API CThreadLocalStorage : public CObject, public virtual IThreadLocalStorage {
public:
    CThreadLocalStorage();
    ~CThreadLocalStorage() override;
    CThreadLocalStorage(CThreadLocalStorage const&) = delete;
    CThreadLocalStorage& operator=(CThreadLocalStorage const&) = delete;

    void setInt(int value) override;
    int getInt() const override;
    void setObject(IBase* object) override;
    IBase* getObject() const override;

    int getSlot() const { return m_slot; }

private:
    int m_slot;
    P<CThreadLocalStorageManager> m_manager;
};

} // namespace zuvo

#endif
