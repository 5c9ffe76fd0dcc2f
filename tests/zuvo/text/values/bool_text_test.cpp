// Text forms of flags, and the boxes themselves.
#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/NumberUtil.h"
#include "zuvo/values/StringLocalizer.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using valuetest::u8;
using valuetest::utf8;

namespace {

// Checks how flags are written and parsed, where the error texts come from, and how the value
// boxes behave. Parse tests run tables of texts through the whole-word or the prefix form, and
// failures go through expectBoolParseError, which expects the default message. One test replaces
// that message in the global localizer, which the tests share, and has to clear it before the
// defaults are checked again. The box tests use neither the fixture nor its locale setup.
class BoolText : public ::testing::Test {
protected:
    // Runs before each test of this fixture. The locale belongs to the whole process and is not
    // restored afterwards.
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

// Runs f, which must throw the flag's parse error with its default text.
template <class F> void expectBoolParseError(F f, char const* what) {
    try {
        f();
        ADD_FAILURE() << "no error for '" << what << "'";
    } catch (CParseError const& e) {
        // This is the default text, so an entry left behind in the global localizer would make
        // later failure checks go wrong.
        EXPECT_EQ("Error parsing boolean value.", utf8(e.getText())) << what;
        EXPECT_EQ("Parse error", utf8(e.getType())) << what;
    }
}

TEST_F(BoolText, ToStringGivesLowerCaseWords) {
    EXPECT_EQ("true", utf8(CBool::toString(true)));
    EXPECT_EQ("false", utf8(CBool::toString(false)));
}

TEST_F(BoolText, ParseTakesTheWholeWordInAnyCase) {
    struct Case {
        char const* text;
        bool value;
    } const cases[] = {{"true", true},   {"TRUE", true},   {"True", true},  {"tRuE", true},
                       {"false", false}, {"FALSE", false}, {"False", false}};
    for (Case const& c : cases) EXPECT_EQ(c.value, CBool::parse(u8(c.text))) << c.text;
}

TEST_F(BoolText, ParseRejectsAnythingAroundOrBesidesTheWord) {
    // "truex" and "falsehood" begin with a valid word and are still refused, because the whole
    // text must match.
    char const* bad[] = {" true", "true ", "yes", "no", "1", "0", "tru", "", "truex", "\ttrue", "falsehood"};
    for (char const* text : bad) expectBoolParseError([&] { CBool::parse(u8(text)); }, text);
    expectBoolParseError([] { CBool::parse(String(nil)); }, "<null>");
}

TEST_F(BoolText, ParsePrefixReadsTheWordAndIgnoresTheRest) {
    struct Case {
        char const* text;
        bool value;
        int count;
    } const cases[] = {{"falsehood", false, 5}, {"tRuE!", true, 4}, {"TRUEx", true, 4},
                       {"true", true, 4},       {"False", false, 5}};
    for (Case const& c : cases) {
        // No count is negative, so -7 shows whether the call wrote one.
        int count = -7;
        EXPECT_EQ(c.value, CBool::parsePrefix(u8(c.text), &count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
        EXPECT_EQ(c.value, CBool::parsePrefix(u8(c.text), nullptr)) << c.text;
    }
}

// Reading a prefix does not relax the start: the word must be complete and begin at the first
// character, so " true" fails because of its blank.
TEST_F(BoolText, ParsePrefixFailureLeavesTheCountUnwritten) {
    for (char const* text : {"tru", "", " true", "yes", "fals"}) {
        int count = 42;
        expectBoolParseError([&] { CBool::parsePrefix(u8(text), &count); }, text);
        EXPECT_EQ(42, count) << text;
    }
}

// The error texts are looked up when the error occurs, so a localizer that
// learns a text later is heard.
TEST_F(BoolText, ParseErrorTextsComeFromTheLocalizerAtTheTimeOfFailure) {
    P<IStringLocalizer> localizer = IStringLocalizer::getGlobalInstance();
    // Each class looks up its own key, so the two replacements below can be told apart.
    localizer->setLocalString(String("zuvo.CBool.parseError"), u8("Wahrheitswert unlesbar"));
    localizer->setLocalString(String("zuvo.CDouble.parseError"), u8("Zahl unlesbar"));
    // The texts are copied out because the exceptions end with their catch blocks. If a parse did
    // not throw, its string would stay empty and fail the comparison.
    std::string boolText, doubleText;
    try {
        CBool::parse(u8("ja"));
    } catch (CParseError const& e) {
        boolText = utf8(e.getText());
    }
    try {
        CDouble::parse(u8("eins"));
    } catch (CParseError const& e) {
        doubleText = utf8(e.getText());
    }
    // Comes before the checks, since the last one expects the default text again.
    localizer->clear();
    EXPECT_EQ("Wahrheitswert unlesbar", boolText);
    EXPECT_EQ("Zahl unlesbar", doubleText);
    expectBoolParseError([] { CBool::parse(u8("ja")); }, "ja after clear");
}

// ---------------------------------------------------------------- boxes

TEST(Boxes, HoldOneValueThatTheSetterReplaces) {
    P<CInt> i = newObj<CInt>(7);
    EXPECT_EQ(1, i->getRefCount());
    EXPECT_EQ(7, i->getIntValue());
    i->setIntValue(-1);
    EXPECT_EQ(-1, i->getIntValue());

    P<CInt64> l = newObj<CInt64>(1LL << 40);
    // Needs far more than 32 bits, so a narrowed value would show.
    l->setInt64Value(-(1LL << 62));
    EXPECT_EQ(-(1LL << 62), l->getInt64Value());

    P<CFloat> f = newObj<CFloat>(0.25f);
    f->setFloatValue(-2.5f);
    EXPECT_EQ(-2.5f, f->getFloatValue());

    P<CDouble> d = newObj<CDouble>(1.5);
    // Far beyond the range of a float, so the box must keep full double width.
    d->setDoubleValue(1e300);
    EXPECT_EQ(1e300, d->getDoubleValue());

    P<CBool> b = newObj<CBool>(true);
    EXPECT_TRUE(b->getBoolValue());
    b->setBoolValue(false);
    EXPECT_FALSE(b->getBoolValue());
}

TEST(Boxes, AnswerForTheirOwnInterfaceOnly) {
    // The order matters: the box at index k must answer for the interface tested with k below and
    // give null for the other four.
    P<IBase> boxes[] = {newObj<CInt>(1), newObj<CInt64>(2), newObj<CFloat>(3.0f), newObj<CDouble>(4.0),
                        newObj<CBool>(true)};
    for (int k = 0; k < 5; ++k) {
        IBase const* box = boxes[k];
        EXPECT_EQ(k == 0, tryCast<IInt>(box) != nullptr) << k;
        EXPECT_EQ(k == 1, tryCast<IInt64>(box) != nullptr) << k;
        EXPECT_EQ(k == 2, tryCast<IFloat>(box) != nullptr) << k;
        EXPECT_EQ(k == 3, tryCast<IDouble>(box) != nullptr) << k;
        EXPECT_EQ(k == 4, tryCast<IBool>(box) != nullptr) << k;
    }
    // The interfaces reach the same value as the class.
    P<CDouble> d = newObj<CDouble>(2.5);
    // A plain pointer to the same object; d keeps the box alive while it is used.
    IDouble* face = d;
    face->setDoubleValue(-0.5);
    EXPECT_EQ(-0.5, d->getDoubleValue());
    // The default 9.0 differs from the stored value, so -0.5 proves that the box was read.
    EXPECT_EQ(-0.5, CNumberUtil::extractDoubleValue(face, 9.0));
}

} // namespace
