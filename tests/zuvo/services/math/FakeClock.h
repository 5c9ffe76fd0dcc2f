// A time service that always tells the same time.
#ifndef TESTS_ZUVO_MATH_FAKECLOCK_H
#define TESTS_ZUVO_MATH_FAKECLOCK_H

#include "zuvo/services/TimeManager.h"

namespace math_test {

// Milliseconds whose low 32 bits are 0x89abcdef.
const long long FakeNow = 0x1234589abcdefLL;

class CFakeClock : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    long long getTimeMillis() const override { return FakeNow; }
};

inline zuvo::PT<zuvo::ITimeManager> createFakeClock() {
    return zuvo::newObj<CFakeClock>();
}

} // namespace math_test

#endif
