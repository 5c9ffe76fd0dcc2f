// Enumerations: the framework's one way of walking a sequence of objects.
#ifndef ZUVO_ENUM_H
#define ZUVO_ENUM_H

#include "zuvo/core/Object.h"

namespace zuvo {

// A walk over objects delivered as const references:
//   while (e.hasMore()) use(e.nextConst());
// A nextConst past the end throws CEndOfEnumError; null never marks the end.
class ZUVO_API IConstEnum : public virtual IBase {
public:
    virtual bool hasMore() const = 0;
    // The number of elements of a whole walk; -1 when it cannot be told in
    // advance. Any other value is exact.
    virtual int getElementCount() const = 0;
    virtual PCT<IBase> nextConst() = 0;
    // Back to the first element.
    virtual void reset() = 0;
};

// The same walk over modifiable references; next and nextConst move one position.
class ZUVO_API IEnum : public virtual IConstEnum {
public:
    virtual PT<IBase> next() = 0;
};

// An enumeration without elements.
class ZUVO_API CEmptyEnum : public CObject, public virtual IEnum {
public:
    CEmptyEnum();
    ~CEmptyEnum() override;

    bool hasMore() const override;
    int getElementCount() const override;
    PCT<IBase> nextConst() override;
    PT<IBase> next() override;
    void reset() override;
};

} // namespace zuvo

#endif
