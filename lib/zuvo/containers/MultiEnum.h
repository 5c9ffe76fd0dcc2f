// Enumerations made of sub-enumerations walked one after the other.
#ifndef ZUVO_MULTIENUM_H
#define ZUVO_MULTIENUM_H

#include "zuvo/containers/Array.h"

namespace zuvo {

// Walks its sub-enumerations in the order added. Sub-enumerations are added
// before the first enumeration call, which locks it for good. They are neither
// copied nor reset: each delivers what it still holds.
class ZUVO_API CMultiEnum : public CObject, public virtual IEnum {
public:
    CMultiEnum();
    ~CMultiEnum() override;

    // Throws CInvalidObjectStateError once locked, CInvalidArgError for null.
    void addSubEnum(IEnum* subEnum);

    bool hasMore() const override;
    // The sum of the counts the sub-enumerations reported when added; -1 sticks.
    int getElementCount() const override;
    PT<IBase> next() override;
    PCT<IBase> nextConst() override;
    void reset() override;

protected:
    // Puts the cursor on a sub-enumeration that has more elements, if any.
    void goToNextElement() const;

private:
    P<IArray> m_subEnums;
    mutable P<IEnum> m_current;
    mutable int m_index;
    int m_elementCount;
    mutable bool m_locked;
};

// The same over const enumerations.
class ZUVO_API CConstMultiEnum : public CObject, public virtual IConstEnum {
public:
    CConstMultiEnum();
    ~CConstMultiEnum() override;

    void addSubEnum(IConstEnum* subEnum);

    bool hasMore() const override;
    int getElementCount() const override;
    PCT<IBase> nextConst() override;
    void reset() override;

protected:
    void goToNextElement() const;

private:
    P<IArray> m_subEnums;
    mutable P<IConstEnum> m_current;
    mutable int m_index;
    int m_elementCount;
    mutable bool m_locked;
};

} // namespace zuvo

#endif
