// Typed views on enumerations, handed around by value.
#ifndef ZUVO_WENUM_H
#define ZUVO_WENUM_H

#include "zuvo/core/Enum.h"

namespace zuvo {

// Holds one const enumeration and hands out its elements as T const; an
// element that does not offer T comes out null. Copies share the enumeration
// and its position. Without an enumeration it has no element.
template <class T> class WConstEnum {
public:
    WConstEnum() {}
    WConstEnum(PT<IConstEnum> const& elements) : m_enum(elements) {}
    WConstEnum(IConstEnum* elements) : m_enum(elements) {}

    void reset() {
        if (m_enum) m_enum->reset();
    }
    bool hasMore() const { return m_enum && m_enum->hasMore(); }
    // As IConstEnum::getElementCount; 0 without an enumeration.
    int getElementCount() const { return m_enum ? m_enum->getElementCount() : 0; }
    // Past the end it throws CEndOfEnumError.
    PCT<T> nextConst() {
        if (!m_enum) m_enum = newObj<CEmptyEnum>();
        PCT<IBase> element = m_enum->nextConst();
        return PCT<T>(tryCast<T>(element.get()));
    }
    PT<IConstEnum> getEnum() const { return PT<IConstEnum>(m_enum); }

private:
    P<IConstEnum> m_enum;
};

} // namespace zuvo

#endif
