#include "zuvo/text/NumberUtil.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "zuvo/core/Errors.h"
#include "zuvo/text/Values.h"

namespace zuvo {

namespace {

// Truncation toward zero; NaN and values outside the type give its smallest value.
template <class I> I truncate(double value) {
    // -2^(n-1) - 1 < value < 2^(n-1); where the lower bound rounds to -2^(n-1), the
    // excluded value gives the smallest value all the same.
    double const limit = -static_cast<double>(std::numeric_limits<I>::min());
    if (!(value > -limit - 1.0 && value < limit)) return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

// The nearest float; beyond the range of float an infinity of the value's sign.
float toFloat(double value) {
    if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Reads the box T of the object through its getter, with a reference held meanwhile.
template <class T, class R, class F> bool readBox(IBase const* value, R& result, F convert) {
    PC<T> box = tryCast<T>(value, true);
    if (box.isNull()) return false;
    result = convert(*box);
    return true;
}

[[noreturn]] void throwNoNumber() {
    throw CInvalidArgError(String(), String(), nullptr, nullptr);
}

} // namespace

// ---------------------------------------------------------------- bool

bool CNumberUtil::extractBoolValue(bool& result, IBase const* value, bool defaultValue) {
    if (readBox<IBool>(value, result, [](IBool const& b) { return b.getBoolValue(); })) return true;
    result = defaultValue;
    return false;
}

bool CNumberUtil::extractBoolValue(IBase const* value, bool defaultValue) {
    bool result;
    extractBoolValue(result, value, defaultValue);
    return result;
}

bool CNumberUtil::extractBoolValue(IBase const* value) {
    bool result;
    if (!extractBoolValue(result, value, false)) throwNoNumber();
    return result;
}

// ---------------------------------------------------------------- int

bool CNumberUtil::extractIntValue(int& result, IBase const* value, int defaultValue) {
    if (readBox<IInt>(value, result, [](IInt const& b) { return b.getIntValue(); }) ||
        readBox<IInt64>(value, result,
                        [](IInt64 const& b) {
                            return static_cast<int>(static_cast<unsigned int>(b.getInt64Value()));
                        }) ||
        readBox<IDouble>(value, result, [](IDouble const& b) { return truncate<int>(b.getDoubleValue()); }) ||
        readBox<IFloat>(value, result, [](IFloat const& b) { return truncate<int>(b.getFloatValue()); }))
        return true;
    result = defaultValue;
    return false;
}

int CNumberUtil::extractIntValue(IBase const* value, int defaultValue) {
    int result;
    extractIntValue(result, value, defaultValue);
    return result;
}

int CNumberUtil::extractIntValue(IBase const* value) {
    int result;
    if (!extractIntValue(result, value, 0)) throwNoNumber();
    return result;
}

// ---------------------------------------------------------------- long long

bool CNumberUtil::extractInt64Value(long long& result, IBase const* value, long long defaultValue) {
    if (readBox<IInt64>(value, result, [](IInt64 const& b) { return b.getInt64Value(); }) ||
        readBox<IDouble>(value, result,
                         [](IDouble const& b) { return truncate<long long>(b.getDoubleValue()); }) ||
        readBox<IInt>(value, result, [](IInt const& b) { return static_cast<long long>(b.getIntValue()); }) ||
        readBox<IFloat>(value, result, [](IFloat const& b) { return truncate<long long>(b.getFloatValue()); }))
        return true;
    result = defaultValue;
    return false;
}

long long CNumberUtil::extractInt64Value(IBase const* value, long long defaultValue) {
    long long result;
    extractInt64Value(result, value, defaultValue);
    return result;
}

long long CNumberUtil::extractInt64Value(IBase const* value) {
    long long result;
    if (!extractInt64Value(result, value, 0)) throwNoNumber();
    return result;
}

// ---------------------------------------------------------------- float

bool CNumberUtil::extractFloatValue(float& result, IBase const* value, float defaultValue) {
    if (readBox<IFloat>(value, result, [](IFloat const& b) { return b.getFloatValue(); }) ||
        readBox<IDouble>(value, result, [](IDouble const& b) { return toFloat(b.getDoubleValue()); }) ||
        readBox<IInt64>(value, result, [](IInt64 const& b) { return static_cast<float>(b.getInt64Value()); }) ||
        readBox<IInt>(value, result, [](IInt const& b) { return static_cast<float>(b.getIntValue()); }))
        return true;
    result = defaultValue;
    return false;
}

float CNumberUtil::extractFloatValue(IBase const* value, float defaultValue) {
    float result;
    extractFloatValue(result, value, defaultValue);
    return result;
}

float CNumberUtil::extractFloatValue(IBase const* value) {
    float result;
    if (!extractFloatValue(result, value, 0.0f)) throwNoNumber();
    return result;
}

// ---------------------------------------------------------------- double

bool CNumberUtil::extractDoubleValue(double& result, IBase const* value, double defaultValue) {
    if (readBox<IDouble>(value, result, [](IDouble const& b) { return b.getDoubleValue(); }) ||
        readBox<IFloat>(value, result, [](IFloat const& b) { return static_cast<double>(b.getFloatValue()); }) ||
        readBox<IInt64>(value, result,
                        [](IInt64 const& b) { return static_cast<double>(b.getInt64Value()); }) ||
        readBox<IInt>(value, result, [](IInt const& b) { return static_cast<double>(b.getIntValue()); }))
        return true;
    result = defaultValue;
    return false;
}

double CNumberUtil::extractDoubleValue(IBase const* value, double defaultValue) {
    double result;
    extractDoubleValue(result, value, defaultValue);
    return result;
}

double CNumberUtil::extractDoubleValue(IBase const* value) {
    double result;
    if (!extractDoubleValue(result, value, 0.0)) throwNoNumber();
    return result;
}

} // namespace zuvo
