// Object model of the framework: the root interface, reference counting,
// smart pointers, object creation and interface lookup.
#ifndef ZUVO_OBJECT_H
#define ZUVO_OBJECT_H

#include <atomic>
#include <cstdint>
#include <typeinfo>

#define ZUVO_API __attribute__((visibility("default")))

namespace zuvo {

class String;

// Root of every framework interface; always inherited virtually.
class ZUVO_API IBase {
public:
    // A node of the list of objects that answer for an object in a lookup.
    struct AggregateInfo {
        IBase const* member;
        AggregateInfo const* next;
    };

    virtual ~IBase() {}
    virtual void addRef() const = 0;
    virtual void release() const = 0;
    virtual bool getCastInfo(std::type_info const& type, IBase const*& delegate,
                             AggregateInfo const*& aggregate) const = 0;
    virtual String toString() const = 0;
};

// The reference count. Counting operations are const so const objects are held like others.
class ZUVO_API CReferencable {
public:
    CReferencable() : m_refCount(1) {}
    // The count belongs to the object: a copy starts with its own count of 1.
    CReferencable(CReferencable const&) : m_refCount(1) {}
    CReferencable& operator=(CReferencable const&) { return *this; }
    virtual ~CReferencable();

    virtual void addRefImpl() const;
    virtual void releaseImpl() const;
    virtual void deleteThis() const;

    int32_t getRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

    static constexpr int32_t DeletingRefCount = -1000000;

private:
    mutable std::atomic<int32_t> m_refCount;
};

// Base class of framework objects.
class ZUVO_API CObject : public CReferencable, public virtual IBase {
public:
    CObject() {}
    CObject(CObject const& other) : IBase(), CReferencable(other) {}
    CObject& operator=(CObject const&) { return *this; }
    ~CObject() override;

    void addRef() const override;
    void release() const override;
    String toString() const override;
    bool getCastInfo(std::type_info const& type, IBase const*& delegate,
                     AggregateInfo const*& aggregate) const override;
    virtual String toStringImpl() const;
};

// The empty marker passed where an optional object is left out.
class ZUVO_API CNil {};
extern ZUVO_API CNil const nil;

// ---------------------------------------------------------------- smart pointers

template <class T> class PT;
template <class T> class PCT;

// Common base of the strong pointers P and PC: one pointer, nothing else.
template <class T> class TPtrBase {
public:
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    bool isNull() const { return m_p == nullptr; }

protected:
    TPtrBase() : m_p(nullptr) {}
    explicit TPtrBase(T* p) : m_p(p) {}
    void assign(T* p) {
        if (p) p->addRef();
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }
    void adopt(T* p) {
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }
    T* m_p;
};

// Common base of the temporaries PT and PCT, which hand their reference on.
template <class T> class TTempPtrBase {
public:
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    bool isNull() const { return m_p == nullptr; }
    // Gives up the pointer and its reference to the caller; the temporary becomes null.
    T* detach() const {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

protected:
    TTempPtrBase() : m_p(nullptr) {}
    explicit TTempPtrBase(T* p) : m_p(p) {}
    ~TTempPtrBase() {
        if (m_p) m_p->release();
    }
    void adopt(T* p) {
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }
    mutable T* m_p;
};

struct CAdoptRef {};

// Strong pointer.
template <class T> class P : public TPtrBase<T> {
public:
    P() {}
    P(CNil const&) {}
    P(std::nullptr_t) {}
    P(T* p) : TPtrBase<T>(p) {
        if (p) p->addRef();
    }
    P(P const& o) : TPtrBase<T>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> P(P<U> const& o) : TPtrBase<T>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> P(PT<U> const& t) : TPtrBase<T>(t.detach()) {}
    ~P() {
        if (this->m_p) this->m_p->release();
    }
    P& operator=(P const& o) {
        this->assign(o.get());
        return *this;
    }
    template <class U> P& operator=(P<U> const& o) {
        this->assign(o.get());
        return *this;
    }
    template <class U> P& operator=(PT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
    P& operator=(T* p) {
        this->assign(p);
        return *this;
    }
    P& operator=(CNil const&) {
        this->adopt(nullptr);
        return *this;
    }
    P& operator=(std::nullptr_t) {
        this->adopt(nullptr);
        return *this;
    }
};

// Strong pointer to a const object.
template <class T> class PC : public TPtrBase<T const> {
public:
    PC() {}
    PC(CNil const&) {}
    PC(std::nullptr_t) {}
    PC(T const* p) : TPtrBase<T const>(p) {
        if (p) p->addRef();
    }
    PC(PC const& o) : TPtrBase<T const>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> PC(PC<U> const& o) : TPtrBase<T const>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> PC(P<U> const& o) : TPtrBase<T const>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> PC(PT<U> const& t) : TPtrBase<T const>(t.detach()) {}
    template <class U> PC(PCT<U> const& t) : TPtrBase<T const>(t.detach()) {}
    ~PC() {
        if (this->m_p) this->m_p->release();
    }
    PC& operator=(PC const& o) {
        this->assign(o.get());
        return *this;
    }
    template <class U> PC& operator=(PC<U> const& o) {
        this->assign(o.get());
        return *this;
    }
    template <class U> PC& operator=(P<U> const& o) {
        this->assign(o.get());
        return *this;
    }
    template <class U> PC& operator=(PT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
    template <class U> PC& operator=(PCT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
    PC& operator=(T const* p) {
        this->assign(p);
        return *this;
    }
    PC& operator=(CNil const&) {
        this->adopt(nullptr);
        return *this;
    }
    PC& operator=(std::nullptr_t) {
        this->adopt(nullptr);
        return *this;
    }
};

// Temporary returned by newObj and factories; whoever is built from it takes its reference.
template <class T> class PT : public TTempPtrBase<T> {
public:
    PT() {}
    PT(CNil const&) {}
    PT(std::nullptr_t) {}
    PT(T* p) : TTempPtrBase<T>(p) {
        if (p) p->addRef();
    }
    PT(T* p, CAdoptRef) : TTempPtrBase<T>(p) {}
    template <class U> PT(P<U> const& o) : TTempPtrBase<T>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    PT(PT const& t) : TTempPtrBase<T>(t.detach()) {}
    template <class U> PT(PT<U> const& t) : TTempPtrBase<T>(t.detach()) {}
    PT& operator=(PT const& t) {
        this->adopt(t.detach());
        return *this;
    }
    template <class U> PT& operator=(PT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
};

// Temporary of a const object.
template <class T> class PCT : public TTempPtrBase<T const> {
public:
    PCT() {}
    PCT(CNil const&) {}
    PCT(std::nullptr_t) {}
    PCT(T const* p) : TTempPtrBase<T const>(p) {
        if (p) p->addRef();
    }
    PCT(T const* p, CAdoptRef) : TTempPtrBase<T const>(p) {}
    template <class U> PCT(P<U> const& o) : TTempPtrBase<T const>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    template <class U> PCT(PC<U> const& o) : TTempPtrBase<T const>(o.get()) {
        if (this->m_p) this->m_p->addRef();
    }
    PCT(PCT const& t) : TTempPtrBase<T const>(t.detach()) {}
    template <class U> PCT(PCT<U> const& t) : TTempPtrBase<T const>(t.detach()) {}
    template <class U> PCT(PT<U> const& t) : TTempPtrBase<T const>(t.detach()) {}
    PCT& operator=(PCT const& t) {
        this->adopt(t.detach());
        return *this;
    }
    template <class U> PCT& operator=(PCT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
    template <class U> PCT& operator=(PT<U> const& t) {
        this->adopt(t.detach());
        return *this;
    }
};

// Creates a T with the given constructor arguments; the PT owns its one reference.
template <class T, class... A> PT<T> newObj(A const&... args) {
    return PT<T>(new T(args...), CAdoptRef());
}

// ---------------------------------------------------------------- optional arguments

template <class T> class TOptArg {
public:
    TOptArg() : m_none(true), m_p(nullptr) {}
    TOptArg(CNil const&) : m_none(true), m_p(nullptr) {}
    TOptArg(std::nullptr_t) : m_none(true), m_p(nullptr) {}
    TOptArg(T* p) : m_none(p == nullptr), m_p(p) {}
    template <class U> TOptArg(TPtrBase<U> const& p) : m_none(p.get() == nullptr), m_p(p.get()) {}
    template <class U> TOptArg(TTempPtrBase<U> const& p) : m_none(p.get() == nullptr), m_p(p.get()) {}
    bool isNone() const { return m_none; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }

private:
    bool m_none;
    T* m_p;
};

template <class T> class TConstOptArg {
public:
    TConstOptArg() : m_p(nullptr), m_none(true) {}
    TConstOptArg(CNil const&) : m_p(nullptr), m_none(true) {}
    TConstOptArg(std::nullptr_t) : m_p(nullptr), m_none(true) {}
    TConstOptArg(T const* p) : m_p(p), m_none(p == nullptr) {}
    template <class U> TConstOptArg(TPtrBase<U> const& p) : m_p(p.get()), m_none(p.get() == nullptr) {}
    template <class U> TConstOptArg(TTempPtrBase<U> const& p) : m_p(p.get()), m_none(p.get() == nullptr) {}
    bool isNone() const { return m_none; }
    T const* get() const { return m_p; }
    T const* operator->() const { return m_p; }
    operator T const*() const { return m_p; }

private:
    T const* m_p;
    bool m_none;
};

// ---------------------------------------------------------------- interface lookup

// Throws CCastError for a non-null object that lacks the requested interface.
[[noreturn]] ZUVO_API void throwCastError(IBase const* object, std::type_info const& type);

template <class T> T const* tryCast(IBase const* object, bool followDelegate = true) {
    if (!object) return nullptr;
    IBase const* delegate = nullptr;
    IBase::AggregateInfo const* aggregate = nullptr;
    if (!object->getCastInfo(typeid(T), delegate, aggregate)) return nullptr;
    if (delegate && followDelegate) return tryCast<T>(delegate, true);
    if (T const* own = dynamic_cast<T const*>(object)) return own;
    for (; aggregate; aggregate = aggregate->next) {
        if (T const* member = tryCast<T>(aggregate->member, false)) return member;
    }
    return nullptr;
}

template <class T> T* tryCast(IBase* object, bool followDelegate = true) {
    return const_cast<T*>(tryCast<T>(static_cast<IBase const*>(object), followDelegate));
}

template <class T, class U> auto tryCast(TPtrBase<U> const& p, bool followDelegate = true) {
    return tryCast<T>(p.get(), followDelegate);
}

template <class T> T const* cast(IBase const* object) {
    T const* result = tryCast<T>(object, true);
    if (object && !result) throwCastError(object, typeid(T));
    return result;
}

template <class T> T* cast(IBase* object) {
    return const_cast<T*>(cast<T>(static_cast<IBase const*>(object)));
}

template <class T, class U> auto cast(TPtrBase<U> const& p) {
    return cast<T>(p.get());
}

// Objects that can be ordered against others.
class ZUVO_API IComparable : public virtual IBase {
public:
    virtual int compareObject(IBase const& other) const = 0;
};

} // namespace zuvo

#endif
