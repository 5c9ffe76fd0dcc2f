// Listener lists: objects held weakly or strongly, entry by entry, and notified
// from the most recently registered one to the oldest.
#ifndef ZUVO_FRAILARRAY_H
#define ZUVO_FRAILARRAY_H

#include <cassert>

#include "zuvo/core/Object.h"
#include "zuvo/core/SimpleArray.h"

namespace zuvo {

// An object pointer with a flag chosen at construction: a strong entry holds one
// reference to its object, a weak one holds none and is not cleared when the
// object dies (whoever registered it removes it first).
template <class T> class PFrail {
public:
    PFrail() : m_object(nullptr), m_strong(true) {}
    PFrail(T* object, bool strong) : m_object(object), m_strong(strong) {
        if (m_object && m_strong) addRefOf(m_object);
    }
    PFrail(PFrail const& other) : m_object(other.m_object), m_strong(other.m_strong) {
        if (m_object && m_strong) addRefOf(m_object);
    }
    // The new reference is taken before the old one is given back, so an
    // entry assigned to itself keeps its object.
    PFrail& operator=(PFrail const& other) {
        if (other.m_object && other.m_strong) addRefOf(other.m_object);
        if (m_object && m_strong) releaseOf(m_object);
        m_object = other.m_object;
        m_strong = other.m_strong;
        return *this;
    }
    ~PFrail() {
        if (m_object && m_strong) releaseOf(m_object);
        m_object = nullptr;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }
    bool isNull() const { return m_object == nullptr; }
    bool isStrong() const { return m_strong; }

private:
    static void addRefOf(T* object) { static_cast<IBase const*>(object)->addRef(); }
    static void releaseOf(T* object) { static_cast<IBase const*>(object)->release(); }

    T* m_object;
    bool m_strong;
};

// The walk over a listener list. Delivers copies of the entries with their flags;
// it reads the list's current entries at every step.
class ZUVO_API IFrailEnum : public virtual IBase {
public:
    virtual bool hasMore() const = 0;
    // The number of entries of the whole list, not of those still ahead.
    virtual int getElementCount() const = 0;
    // Throws CEndOfEnumError past the end.
    virtual PFrail<IBase> nextFrail() = 0;
    virtual void reset() = 0;
};

// Makes every listener list a reference-counted object.
class ZUVO_API CFrailArrayTemplateBase : public CObject {
public:
    typedef TCleaningSimpleArray<PFrail<IBase>> Storage;

    // Walks the storage of a list; keeps the storage (and so every strong
    // entry) alive for as long as it lives.
    class ZUVO_API CFrailEnum : public CObject, public virtual IFrailEnum {
    public:
        explicit CFrailEnum(Storage const* storage);
        ~CFrailEnum() override;
        CFrailEnum(CFrailEnum const&) = delete;
        CFrailEnum& operator=(CFrailEnum const&) = delete;

        bool hasMore() const override;
        int getElementCount() const override;
        PFrail<IBase> nextFrail() override;
        void reset() override;

    private:
        PC<Storage> m_storage;
        int m_position;
    };

    CFrailArrayTemplateBase() : m_walks(nullptr) {}
    ~CFrailArrayTemplateBase() override;
    CFrailArrayTemplateBase(CFrailArrayTemplateBase const&) = delete;
    CFrailArrayTemplateBase& operator=(CFrailArrayTemplateBase const&) = delete;

protected:
    // A notification walk in progress; walks may nest. pending is the number of
    // entries still to call (the entries 0 to pending-1).
    struct WalkFrame {
        WalkFrame* outer;
        int pending;
        bool listGone;
    };

    class ZUVO_API CWalkScope {
    public:
        explicit CWalkScope(CFrailArrayTemplateBase const& list);
        ~CWalkScope();
        CWalkScope(CWalkScope const&) = delete;
        CWalkScope& operator=(CWalkScope const&) = delete;

        WalkFrame frame;

    private:
        CFrailArrayTemplateBase const& m_list;
    };

    // Keeps running walks in step with the removal of the entry at index.
    void noteRemoval(int index) {
        for (WalkFrame* frame = m_walks; frame; frame = frame->outer) {
            if (index < frame->pending) --frame->pending;
        }
    }

    // Thrown for a null listener.
    [[noreturn]] void throwNullListener(char const* method) const;

private:
    mutable WalkFrame* m_walks;
};

// A list of listeners of the interface T. Entries are kept as the listener's
// IBase, in the order of registration; a listener may stand in it twice.
// Positions are the caller's contract (checked only in debug builds).
template <class T> class TFrailArray : public CFrailArrayTemplateBase {
public:
    TFrailArray() : m_storage(newObj<Storage>(10)) {}

    // Appends the listener without taking a reference.
    void addWeak(T* listener) { append(listener, false, "addWeak"); }
    // Appends the listener; the list keeps it alive until it is removed.
    void addStrong(T* listener) { append(listener, true, "addStrong"); }

    // Removes the first entry of the listener, weak or strong.
    bool remove(T* listener) {
        IBase const* object = listener;
        Storage& s = *m_storage;
        int count = s.getCount();
        int i = 0;
        while (i < count && s[i].get() != object) ++i;
        if (i == count) return false;
        for (int k = i; k + 1 < count; ++k) s[k] = s[k + 1];
        // Empties the last slot, which gives back a strong entry's reference.
        s.setCount(count - 1);
        noteRemoval(i);
        return true;
    }

    PT<IFrailEnum> getFrailEnum() const { return newObj<CFrailEnum>(m_storage.get()); }

    int getElementCount() const { return m_storage->getCount(); }

    // The entry at the index as a strong entry over T (null when the object is
    // not a T).
    PFrail<T> getAt(int index) const {
        assert(index >= 0 && index < m_storage->getCount());
        IBase* object = (*m_storage)[index].get();
        return PFrail<T>(dynamic_cast<T*>(object), true);
    }

    // Calls call(listener) for every listener, the most recently registered
    // first. Each listener is held by a reference during its own call, so it may
    // remove itself or be released by everybody else meanwhile. Removals during
    // the walk are accounted for: a listener removed before its turn is not
    // called, and no listener is skipped or called twice. Listeners registered
    // during the walk are not called. A list destroyed by a listener ends the walk.
    template <class F> void notify(F&& call) const {
        CWalkScope walk(*this);
        int i = getElementCount() - 1;
        while (i >= 0) {
            walk.frame.pending = i;
            {
                PFrail<T> listener = getAt(i);
                if (listener.get()) call(listener.get());
            }
            if (walk.frame.listGone) return;
            i = walk.frame.pending - 1;
        }
    }

private:
    void append(T* listener, bool strong, char const* method) {
        if (!listener) throwNullListener(method);
        PFrail<IBase> entry(static_cast<IBase*>(listener), strong);
        Storage& s = *m_storage;
        int count = s.getCount();
        s.ensureAlloc(count + 1);
        s[count] = entry;
        s.setCount(count + 1);
    }

    P<Storage> m_storage;
};

} // namespace zuvo

#endif
