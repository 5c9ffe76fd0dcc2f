// Reading flags and numbers out of boxed values.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/NumberUtil.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using numbertest::utf8;

namespace {

// An object that is an int and a double at once.
class CIntAndDouble : public CObject, public virtual IInt, public virtual IDouble {
public:
    CIntAndDouble(int i, double d) : m_int(i), m_double(d) {}
    void setIntValue(int value) override { m_int = value; }
    int getIntValue() const override { return m_int; }
    void setDoubleValue(double value) override { m_double = value; }
    double getDoubleValue() const override { return m_double; }

private:
    // The two values are independent, so a test can tell from the result which interface was read.
    int m_int;
    double m_double;
};

// An object that sends every lookup on to another one.
class CRedirect : public CObject {
public:
    explicit CRedirect(IBase const* target) : m_target(target) {}
    // The requested type is ignored: any lookup this object receives is answered with the target
    // as delegate, and the target then decides whether it has the interface. The aggregate output
    // is left unwritten.
    bool getCastInfo(std::type_info const&, IBase const*& delegate, AggregateInfo const*&) const override {
        delegate = m_target.get();
        return true;
    }

private:
    // Holds a reference, so the target lives at least as long as the redirect.
    PC<IBase> m_target;
};

// NaN equals nothing, itself included, so results are tested with std::isnan and not with
// EXPECT_EQ.
double const NaN = std::numeric_limits<double>::quiet_NaN();
// From here on a double can't hold every integer: 2^53 + 1 is read back as 2^53, while the 64-bit
// read stays exact.
long long const TwoTo53 = 1LL << 53;

// What each target type reads from a value, with a default that no case gives.
struct Reads {
    // In the order bool, int, int64, float, double; the checks below rely on index 0 being the
    // bool.
    bool found[5];
    bool b;
    int i;
    long long l;
    float f;
    double d;
};

// Reads one value as all five types. Each output is written even when nothing is found, since it
// then takes the default, so the returned struct has no unset field.
Reads readAll(IBase const* value) {
    Reads r;
    r.found[0] = CNumberUtil::extractBoolValue(r.b, value, true);
    r.found[1] = CNumberUtil::extractIntValue(r.i, value, 5);
    r.found[2] = CNumberUtil::extractInt64Value(r.l, value, 5);
    r.found[3] = CNumberUtil::extractFloatValue(r.f, value, 5.0f);
    r.found[4] = CNumberUtil::extractDoubleValue(r.d, value, 5.0);
    return r;
}

// Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. A floating value outside the
// target integer's range gives INT_MIN or LLONG_MIN, whatever its sign. An int64 read as int keeps
// its low 32 bits instead, so 2^32 + 1 gives 1. When an object is both int and double, the int
// read takes the int, and the other numeric reads take the double.
TEST(NumberUtil, ConversionTable) {
    struct Case {
        char const* name;
        PT<IBase> value;
        bool b;          // read as bool (true is the default)
        int i;           // read as int (5 is the default)
        long long l;
        // A float has 24 significant bits, so 4294967297 becomes 4294967296; a double beyond float
        // range becomes an infinity of the same sign.
        float f;
        double d;
    } cases[] = {
        {"int 7", newObj<CInt>(7), true, 7, 7, 7.0f, 7.0},
        {"int -1", newObj<CInt>(-1), true, -1, -1, -1.0f, -1.0},
        {"double 2.9", newObj<CDouble>(2.9), true, 2, 2, 2.9f, 2.9},
        {"double -2.9", newObj<CDouble>(-2.9), true, -2, -2, -2.9f, -2.9},
        {"double 1e10", newObj<CDouble>(1e10), true, INT_MIN, 10000000000LL, 1e10f, 1e10},
        {"double -1e10", newObj<CDouble>(-1e10), true, INT_MIN, -10000000000LL, -1e10f, -1e10},
        {"double 2^31", newObj<CDouble>(2147483648.0), true, INT_MIN, 2147483648LL, 2147483648.0f, 2147483648.0},
        {"double -2^31", newObj<CDouble>(-2147483648.0), true, INT_MIN, -2147483648LL, -2147483648.0f,
         -2147483648.0},
        {"double -2^31-0.5", newObj<CDouble>(-2147483648.5), true, INT_MIN, -2147483648LL, -2147483648.0f,
         -2147483648.5},
        {"double 1e19", newObj<CDouble>(1e19), true, INT_MIN, LLONG_MIN, 1e19f, 1e19},
        {"double -1e19", newObj<CDouble>(-1e19), true, INT_MIN, LLONG_MIN, -1e19f, -1e19},
        {"double 1e300", newObj<CDouble>(1e300), true, INT_MIN, LLONG_MIN,
         std::numeric_limits<float>::infinity(), 1e300},
        {"double -1e300", newObj<CDouble>(-1e300), true, INT_MIN, LLONG_MIN,
         -std::numeric_limits<float>::infinity(), -1e300},
        {"int64 2^32+1", newObj<CInt64>(4294967297LL), true, 1, 4294967297LL, 4294967296.0f, 4294967297.0},
        {"int64 2^53+1", newObj<CInt64>(TwoTo53 + 1), true, 1, TwoTo53 + 1, 9007199254740992.0f,
         9007199254740992.0},
        {"int64 -1", newObj<CInt64>(-1), true, -1, -1, -1.0f, -1.0},
        {"float 2.5", newObj<CFloat>(2.5f), true, 2, 2, 2.5f, 2.5},
        {"float -3e9", newObj<CFloat>(-3e9f), true, INT_MIN, -3000000000LL, -3e9f, -3e9},
        {"float 1e20", newObj<CFloat>(1e20f), true, INT_MIN, LLONG_MIN, 1e20f, static_cast<double>(1e20f)},
        {"bool false", newObj<CBool>(false), false, 5, 5, 5.0f, 5.0},
        {"int and double", newObj<CIntAndDouble>(3, 9.75), true, 3, 9, 9.75f, 9.75},
    };
    for (auto const& t : cases) {
        Reads r = readAll(t.value.get());
        // The row is recognised by its name, so renaming it would turn its expectations around.
        bool isBool = std::strcmp(t.name, "bool false") == 0;
        // Finding is exclusive: the bool row answers the bool read and fails the four numeric
        // ones, and the numeric rows do the reverse.
        EXPECT_EQ(isBool, r.found[0]) << t.name;
        for (int k = 1; k < 5; ++k) EXPECT_EQ(!isBool, r.found[k]) << t.name << " " << k;
        EXPECT_EQ(t.b, r.b) << t.name;
        EXPECT_EQ(t.i, r.i) << t.name;
        EXPECT_EQ(t.l, r.l) << t.name;
        EXPECT_EQ(t.f, r.f) << t.name;
        EXPECT_EQ(t.d, r.d) << t.name;
        // The form with a default gives what the first form leaves behind.
        EXPECT_EQ(r.i, CNumberUtil::extractIntValue(t.value.get(), 5)) << t.name;
        EXPECT_EQ(r.l, CNumberUtil::extractInt64Value(t.value.get(), 5)) << t.name;
        EXPECT_EQ(r.d, CNumberUtil::extractDoubleValue(t.value.get(), 5.0)) << t.name;
    }
}

TEST(NumberUtil, NaNIsConvertedNotSkipped) {
    P<CDouble> nan = newObj<CDouble>(NaN);
    int i = 0;
    // NaN counts as a number that was found, so the default 5 is not used; the integer reads give
    // the same minimum as an out-of-range value.
    EXPECT_TRUE(CNumberUtil::extractIntValue(i, nan.get(), 5));
    EXPECT_EQ(INT_MIN, i);
    EXPECT_EQ(LLONG_MIN, CNumberUtil::extractInt64Value(nan.get(), 5));
    EXPECT_TRUE(std::isnan(CNumberUtil::extractFloatValue(nan.get(), 5.0f)));
    EXPECT_TRUE(std::isnan(CNumberUtil::extractDoubleValue(nan.get(), 5.0)));
    P<CFloat> nanf = newObj<CFloat>(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(INT_MIN, CNumberUtil::extractIntValue(nanf.get(), 5));
    EXPECT_EQ(LLONG_MIN, CNumberUtil::extractInt64Value(nanf.get(), 5));
}

TEST(NumberUtil, ValuesWithoutANumberGiveTheDefault) {
    P<CBool> flag = newObj<CBool>(true);
    P<CInt> seven = newObj<CInt>(7);
    // Null, an object without any value interface, and a string. The text "12" is not parsed, so
    // it gives the default too.
    PC<IBase> values[] = {PC<IBase>(), PC<IBase>(newObj<CObject>()), PC<IBase>(String("12").get())};
    for (auto const& v : values) {
        Reads r = readAll(v.get());
        for (bool found : r.found) EXPECT_FALSE(found);
        EXPECT_TRUE(r.b);
        EXPECT_EQ(5, r.i);
        EXPECT_EQ(5, r.l);
        EXPECT_EQ(5.0f, r.f);
        EXPECT_EQ(5.0, r.d);
    }
    // A flag is no number, and a number no flag.
    EXPECT_EQ(5, CNumberUtil::extractIntValue(flag.get(), 5));
    EXPECT_EQ(5.0, CNumberUtil::extractDoubleValue(flag.get(), 5.0));
    // Starts opposite to the default passed below, so the later false proves that a failed read
    // still writes the default.
    bool b = true;
    EXPECT_FALSE(CNumberUtil::extractBoolValue(b, seven.get(), false));
    EXPECT_FALSE(b);
    EXPECT_TRUE(CNumberUtil::extractBoolValue(flag.get(), false));
}

TEST(NumberUtil, FollowsRedirection) {
    P<CInt> target = newObj<CInt>(41);
    P<CRedirect> redirect = newObj<CRedirect>(target.get());
    // The redirect has no number of its own; 41 can only come from the target, as the default is
    // 5.
    EXPECT_EQ(41, CNumberUtil::extractIntValue(redirect.get(), 5));
    EXPECT_EQ(41.0, CNumberUtil::extractDoubleValue(redirect.get()));
    // The lookup holds the box only while it reads.
    EXPECT_EQ(2, target->getRefCount());
}

TEST(NumberUtil, WithoutDefaultThrowsForNoNumber) {
    // Generic because each lambda passed in has its own type.
    auto expectInvalidArg = [](auto read, char const* what) {
        try {
            read();
            ADD_FAILURE() << what;
        } catch (CInvalidArgError const& e) {
            // The message carries placeholders and an empty object name, so it does not tell which
            // extractor failed; the label passed as what does.
            EXPECT_EQ("An invalid argument was passed to method 'unspecified method' of '': unspecified argument",
                      utf8(e.getText()))
                << what;
        }
    };
    P<CDouble> d = newObj<CDouble>(1.5);
    expectInvalidArg([] { CNumberUtil::extractBoolValue(nullptr); }, "bool");
    expectInvalidArg([] { CNumberUtil::extractIntValue(nullptr); }, "int");
    expectInvalidArg([] { CNumberUtil::extractInt64Value(nullptr); }, "int64");
    expectInvalidArg([] { CNumberUtil::extractFloatValue(nullptr); }, "float");
    expectInvalidArg([] { CNumberUtil::extractDoubleValue(nullptr); }, "double");
    // A value of the wrong kind is treated like null: a double offers no flag, even though it is
    // not null.
    expectInvalidArg([&] { CNumberUtil::extractBoolValue(d.get()); }, "bool of a double");
    EXPECT_EQ(1, CNumberUtil::extractIntValue(d.get()));
    EXPECT_EQ(1.5f, CNumberUtil::extractFloatValue(d.get()));
    P<CBool> f = newObj<CBool>(false);
    // A stored false is a found value and must not be confused with a missing one, which would
    // throw.
    EXPECT_FALSE(CNumberUtil::extractBoolValue(f.get()));
}

} // namespace
