// Reads a flag or a number out of a boxed value of any numeric kind.
#ifndef ZUVO_NUMBERUTIL_H
#define ZUVO_NUMBERUTIL_H

#include "zuvo/core/Object.h"

namespace zuvo {

// Each target type looks for the boxes in its own order and converts the first
// one the object offers:
//   bool:      IBool
//   int:       IInt, IInt64 (low 32 bits), IDouble, IFloat (truncated)
//   long long: IInt64, IDouble (truncated), IInt, IFloat (truncated)
//   float:     IFloat, IDouble, IInt64, IInt (nearest float)
//   double:    IDouble, IFloat, IInt64, IInt (nearest double)
// A truncated NaN or out-of-range value gives the type's smallest value. Flags
// and numbers never turn into each other; texts are not parsed.
//
// The first form tells whether a box supplied the value (the out variable holds
// the default otherwise), the second gives the default, the third throws
// CInvalidArgError.
class ZUVO_API CNumberUtil {
public:
    static bool extractBoolValue(bool& result, IBase const* value, bool defaultValue);
    static bool extractBoolValue(IBase const* value, bool defaultValue);
    static bool extractBoolValue(IBase const* value);

    static bool extractIntValue(int& result, IBase const* value, int defaultValue);
    static int extractIntValue(IBase const* value, int defaultValue);
    static int extractIntValue(IBase const* value);

    static bool extractInt64Value(long long& result, IBase const* value, long long defaultValue);
    static long long extractInt64Value(IBase const* value, long long defaultValue);
    static long long extractInt64Value(IBase const* value);

    static bool extractFloatValue(float& result, IBase const* value, float defaultValue);
    static float extractFloatValue(IBase const* value, float defaultValue);
    static float extractFloatValue(IBase const* value);

    static bool extractDoubleValue(double& result, IBase const* value, double defaultValue);
    static double extractDoubleValue(IBase const* value, double defaultValue);
    static double extractDoubleValue(IBase const* value);
};

} // namespace zuvo

#endif
