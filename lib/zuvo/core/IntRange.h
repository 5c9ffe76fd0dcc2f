// Numbers held to the range of int, for sizes formed in 64 bits or as
// fractions. Not part of the library's interface.
#ifndef ZUVO_INTRANGE_H
#define ZUVO_INTRANGE_H

#include <climits>
#include <cmath>

namespace zuvo {

inline int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Truncated toward zero and held within int; not a number gives 0.
inline int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace zuvo

#endif
