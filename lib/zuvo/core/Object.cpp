#include "zuvo/core/Object.h"

#include "zuvo/core/String.h"

namespace zuvo {

CNil const nil = CNil();

CReferencable::~CReferencable() {}

void CReferencable::addRefImpl() const {
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void CReferencable::releaseImpl() const {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // References taken and given back while the object is destroyed stay far from 0,
    // so it is deleted once.
    m_refCount.store(DeletingRefCount, std::memory_order_relaxed);
    deleteThis();
}

void CReferencable::deleteThis() const {
    delete this;
}

CObject::~CObject() {}

void CObject::addRef() const {
    addRefImpl();
}

void CObject::release() const {
    releaseImpl();
}

String CObject::toString() const {
    return toStringImpl();
}

bool CObject::getCastInfo(std::type_info const&, IBase const*&, AggregateInfo const*&) const {
    return true;
}

String CObject::toStringImpl() const {
    // The run-time type name lives as long as the program: referred to, not copied.
    return String(typeid(*this).name())->cloneAppend(" object");
}

} // namespace zuvo
