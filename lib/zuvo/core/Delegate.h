// Delegates (a member function of an object, to be called later) and delegate
// groups (chains of delegates called together, the newest first).
#ifndef ZUVO_DELEGATE_H
#define ZUVO_DELEGATE_H

#include <cstring>
#include <type_traits>

#include "zuvo/core/FrailArray.h"

namespace zuvo {

namespace delegate_detail {
struct SProbe {};
} // namespace delegate_detail

// Bytes of a member-function pointer of any class (all have one size here).
constexpr size_t DelegateMethodSize = sizeof(void (delegate_detail::SProbe::*)());

// The identity of a member function, as CDelegateGroupBase::remove compares it:
// the function's address, or its slot for a virtual one.
template <class M> void* delegateMethodId(M method) {
    static_assert(std::is_member_function_pointer<M>::value, "a member function is needed");
    static_assert(sizeof(M) == DelegateMethodSize, "unexpected member-function pointer size");
    void* id = nullptr;
    std::memcpy(&id, &method, sizeof id);
    return id;
}

// A member function without its class: the pointer's bytes and the function
// that calls it on a target of the right class. A null invoker marks no method.
struct SDelegateMethod {
    typedef void (*Invoker)();

    unsigned char bytes[DelegateMethodSize];
    Invoker invoker;

    SDelegateMethod() : bytes(), invoker(nullptr) {}
    void* getId() const {
        void* id = nullptr;
        std::memcpy(&id, bytes, sizeof id);
        return id;
    }
};

// What every delegate holds: the target's IBase (weakly or strongly, for its
// life and for remove), the method and the target as the method's class.
class ZUVO_API CDelegateBase {
public:
    CDelegateBase() : m_target(nullptr) {}

    PFrail<IBase> const& getHolder() const { return m_holder; }
    SDelegateMethod const& getMethod() const { return m_method; }
    void* getTarget() const { return m_target; }
    // True when there is nothing to call.
    bool isEmpty() const { return m_method.invoker == nullptr || m_target == nullptr; }

    // Thrown when a delegate without target or method is called.
    [[noreturn]] static void throwEmptyDelegate();

protected:
    template <class C, class B, class M>
    void init(C* target, B* methodTarget, M method, bool strong, SDelegateMethod::Invoker invoker) {
        IBase const* base = target ? cast<IBase>(static_cast<IBase const*>(target)) : nullptr;
        m_holder = PFrail<IBase>(const_cast<IBase*>(base), strong);
        m_target = const_cast<void*>(static_cast<void const*>(methodTarget));
        if (method) {
            std::memcpy(m_method.bytes, &method, sizeof method);
            m_method.invoker = invoker;
        }
    }

    template <class M> static M methodOf(unsigned char const* bytes) {
        M method;
        std::memcpy(&method, bytes, sizeof method);
        return method;
    }

    PFrail<IBase> m_holder;
    SDelegateMethod m_method;
    void* m_target;
};

// A member function without argument or result on a target object. Made from
// the target, one of its class's member functions and the flag strong (the
// delegate keeps the target alive) or weak (it does not).
class ZUVO_API TDelegate0V : public CDelegateBase {
public:
    typedef void (*Invoker)(void* target, unsigned char const* method);

    // An empty delegate; calling it throws.
    TDelegate0V() {}

    template <class C, class B> TDelegate0V(C* target, void (B::*method)(), bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)()>));
    }

    template <class C, class B> TDelegate0V(C const* target, void (B::*method)() const, bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B const*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)() const>));
    }

    // Calls the member function on the target.
    void operator()() const { invokeOn(m_method, m_target); }

    // Calls a method taken from a delegate on its target.
    static void invokeOn(SDelegateMethod const& method, void* target) {
        if (method.invoker == nullptr || target == nullptr) throwEmptyDelegate();
        reinterpret_cast<Invoker>(method.invoker)(target, method.bytes);
    }

private:
    template <class B, class M> static void invoke(void* target, unsigned char const* bytes) {
        M method = methodOf<M>(bytes);
        (static_cast<B*>(target)->*method)();
    }
};

// A member function with one argument of type A and no result on a target object.
template <class A> class TDelegate1V : public CDelegateBase {
public:
    typedef void (*Invoker)(void* target, unsigned char const* method, A argument);

    TDelegate1V() {}

    template <class C, class B> TDelegate1V(C* target, void (B::*method)(A), bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)(A)>));
    }

    template <class C, class B> TDelegate1V(C const* target, void (B::*method)(A) const, bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B const*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)(A) const>));
    }

    void operator()(A argument) const { invokeOn(m_method, m_target, static_cast<A>(argument)); }

    static void invokeOn(SDelegateMethod const& method, void* target, A argument) {
        if (method.invoker == nullptr || target == nullptr) throwEmptyDelegate();
        reinterpret_cast<Invoker>(method.invoker)(target, method.bytes, static_cast<A>(argument));
    }

private:
    template <class B, class M> static void invoke(void* target, unsigned char const* bytes, A argument) {
        M method = methodOf<M>(bytes);
        (static_cast<B*>(target)->*method)(static_cast<A>(argument));
    }
};

// A member function with the arguments Args and no result on a target object;
// TDelegate2V and TDelegate3V name it for two and three arguments.
template <class... Args> class TDelegateNV : public CDelegateBase {
public:
    typedef void (*Invoker)(void* target, unsigned char const* method, Args... arguments);

    TDelegateNV() {}

    template <class C, class B> TDelegateNV(C* target, void (B::*method)(Args...), bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)(Args...)>));
    }

    template <class C, class B> TDelegateNV(C const* target, void (B::*method)(Args...) const, bool strong) {
        static_assert(std::is_base_of<B, C>::value, "the method must belong to the target's class");
        init(target, static_cast<B const*>(target), method, strong,
             reinterpret_cast<SDelegateMethod::Invoker>(&invoke<B, void (B::*)(Args...) const>));
    }

    void operator()(Args... arguments) const { invokeOn(m_method, m_target, static_cast<Args>(arguments)...); }

    static void invokeOn(SDelegateMethod const& method, void* target, Args... arguments) {
        if (method.invoker == nullptr || target == nullptr) throwEmptyDelegate();
        reinterpret_cast<Invoker>(method.invoker)(target, method.bytes, static_cast<Args>(arguments)...);
    }

private:
    template <class B, class M> static void invoke(void* target, unsigned char const* bytes, Args... arguments) {
        M method = methodOf<M>(bytes);
        (static_cast<B*>(target)->*method)(static_cast<Args>(arguments)...);
    }
};

template <class A, class B> using TDelegate2V = TDelegateNV<A, B>;
template <class A, class B, class C> using TDelegate3V = TDelegateNV<A, B, C>;

// The untyped chain of a delegate group. The group owns its elements; it is a
// plain member of its owner, neither counted nor copyable.
//
// A call walks the chain from the newest element to the oldest. Elements removed
// while a call runs are unlinked only when the outermost call ends, so the walk
// never follows a freed link; a removed element is never called, even when it
// was still ahead. A group destroyed by one of its own delegates ends the walk.
class ZUVO_API CDelegateGroupBase {
public:
    struct BaseElement {
        PFrail<IBase> holder;
        SDelegateMethod method;
        void* target;
        BaseElement* next;
        // Removed during a call; unlinked when the call ends.
        bool removed;

        BaseElement() : holder(nullptr, false), target(nullptr), next(nullptr), removed(false) {}
    };

    CDelegateGroupBase();
    ~CDelegateGroupBase();
    CDelegateGroupBase(CDelegateGroupBase const&) = delete;
    CDelegateGroupBase& operator=(CDelegateGroupBase const&) = delete;

    // A new, empty element in front of the chain; the caller fills it in.
    BaseElement* addElement();
    // Unlinks and deletes the element, giving back a strong holder's reference.
    void removeElement(BaseElement* previous, BaseElement* element);
    // Removes the first element whose holder is the object and, unless method
    // is null, whose method has that identity (see delegateMethodId).
    bool remove(IBase const* object, void* method);

    // True when no element is left.
    bool isEmpty() const;
    int getElementCount() const;

protected:
    // One running call of the group; calls may nest.
    struct CallFrame {
        CallFrame* outer;
        bool groupGone;
    };

    class ZUVO_API CCallScope {
    public:
        explicit CCallScope(CDelegateGroupBase& group);
        ~CCallScope();
        CCallScope(CCallScope const&) = delete;
        CCallScope& operator=(CCallScope const&) = delete;
        bool isGroupGone() const { return m_frame.groupGone; }

    private:
        CDelegateGroupBase& m_group;
        CallFrame m_frame;
    };

    // A strong copy of a strong holder: the target stays alive during its call.
    static PFrail<IBase> keepAlive(BaseElement const* element) {
        return element->holder.isStrong() ? element->holder : PFrail<IBase>(nullptr, false);
    }

    BaseElement* m_first;

private:
    void unlink(BaseElement* previous, BaseElement* element);
    void purgeRemoved();

    CallFrame* m_calls;
};

// A group of delegates without argument.
class ZUVO_API TDelegateGroup0V : public CDelegateGroupBase {
public:
    using CDelegateGroupBase::remove;

    void add(TDelegate0V const& delegate) {
        BaseElement* element = addElement();
        element->holder = delegate.getHolder();
        element->method = delegate.getMethod();
        element->target = delegate.getTarget();
    }

    // Removes the first delegate of the target with that member function.
    template <class C, class M,
              class = typename std::enable_if<std::is_member_function_pointer<M>::value>::type>
    bool remove(C const* target, M method) {
        return remove(static_cast<IBase const*>(target), delegateMethodId(method));
    }

    // Calls every delegate, the most recently added first. An exception from a
    // delegate ends the call and passes on.
    void operator()() { call(); }

    void call() {
        CCallScope scope(*this);
        for (BaseElement* element = m_first; element;) {
            if (!element->removed) {
                PFrail<IBase> keep = keepAlive(element);
                SDelegateMethod method = element->method;
                TDelegate0V::invokeOn(method, element->target);
                if (scope.isGroupGone()) return;
            }
            element = element->next;
        }
    }
};

// A group of delegates with one argument of type A.
template <class A> class TDelegateGroup1V : public CDelegateGroupBase {
public:
    using CDelegateGroupBase::remove;

    void add(TDelegate1V<A> const& delegate) {
        BaseElement* element = addElement();
        element->holder = delegate.getHolder();
        element->method = delegate.getMethod();
        element->target = delegate.getTarget();
    }

    // Removes the first delegate of the target with that member function.
    template <class C, class M,
              class = typename std::enable_if<std::is_member_function_pointer<M>::value>::type>
    bool remove(C const* target, M method) {
        return remove(static_cast<IBase const*>(target), delegateMethodId(method));
    }

    // Calls every delegate with the argument, as the group without argument does.
    void operator()(A argument) { call(static_cast<A>(argument)); }

    void call(A argument) {
        CCallScope scope(*this);
        for (BaseElement* element = m_first; element;) {
            if (!element->removed) {
                PFrail<IBase> keep = keepAlive(element);
                SDelegateMethod method = element->method;
                TDelegate1V<A>::invokeOn(method, element->target, static_cast<A>(argument));
                if (scope.isGroupGone()) return;
            }
            element = element->next;
        }
    }
};

// A group of delegates with the arguments Args; TDelegateGroup2V and
// TDelegateGroup3V name it for two and three arguments.
template <class... Args> class TDelegateGroupNV : public CDelegateGroupBase {
public:
    using CDelegateGroupBase::remove;

    void add(TDelegateNV<Args...> const& delegate) {
        BaseElement* element = addElement();
        element->holder = delegate.getHolder();
        element->method = delegate.getMethod();
        element->target = delegate.getTarget();
    }

    // Removes the first delegate of the target with that member function.
    template <class C, class M,
              class = typename std::enable_if<std::is_member_function_pointer<M>::value>::type>
    bool remove(C const* target, M method) {
        return remove(static_cast<IBase const*>(target), delegateMethodId(method));
    }

    // Calls every delegate with the arguments, as the group without argument does.
    void operator()(Args... arguments) { call(static_cast<Args>(arguments)...); }

    void call(Args... arguments) {
        CCallScope scope(*this);
        for (BaseElement* element = m_first; element;) {
            if (!element->removed) {
                PFrail<IBase> keep = keepAlive(element);
                SDelegateMethod method = element->method;
                TDelegateNV<Args...>::invokeOn(method, element->target, static_cast<Args>(arguments)...);
                if (scope.isGroupGone()) return;
            }
            element = element->next;
        }
    }
};

template <class A, class B> using TDelegateGroup2V = TDelegateGroupNV<A, B>;
template <class A, class B, class C> using TDelegateGroup3V = TDelegateGroupNV<A, B, C>;

} // namespace zuvo

#endif
