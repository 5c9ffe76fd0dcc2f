// The null instances of the six string classes.
#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::u8;

namespace {

// The getter returns a reference to the holder of the shared instance, so each row stores the
// function and calls it in the test. terminatorBytes is the width of one code unit in that class.
struct NullClass {
    char const* label;
    P<IString>& (*get)();
    int encodingID;
    int terminatorBytes;
};

// The UTF-32 and wide rows have the same encoding ID but must still deliver different instances,
// so the ID alone cannot tell which null instance a string is.
const NullClass g_Classes[] = {
    {"Latin-1", &CLatin1String::getNullInstance, CLatin1CharEncoding::ID, 1},
    {"UTF-8", &CUTF8String::getNullInstance, CUTF8CharEncoding::ID, 1},
    {"UTF-16", &CUTF16String::getNullInstance, CUTF16CharEncoding::ID, 2},
    {"UTF-32", &CUTF32String::getNullInstance, CUTF32CharEncoding::ID, 4},
    {"wide", &CWCharString::getNullInstance, CUTF32CharEncoding::ID, 4},
    {"code page", &CCPString::getNullInstance, CCPCharEncoding::ID, 1},
};

// Null is a property reported by isNull() alone: in hash, comparison and length the instance
// behaves like empty text.
TEST(NullString, OneEmptyNullInstancePerClass) {
    std::vector<IString const*> seen;
    for (auto const& c : g_Classes) {
        SCOPED_TRACE(c.label);
        IString const* instance = c.get().get();
        ASSERT_NE(nullptr, instance);
        EXPECT_EQ(instance, c.get().get());
        EXPECT_TRUE(instance->isNull());
        EXPECT_EQ(0, instance->getLength());
        EXPECT_TRUE(instance->isEmpty());
        EXPECT_TRUE(instance->isZeroTerminated());
        EXPECT_EQ(0, instance->getDataBytes());
        // There are no data bytes, yet getData() must point to a full zero code unit, so that code
        // reading up to the terminator works on a null string too.
        for (int i = 0; i < c.terminatorBytes; ++i) EXPECT_EQ(0, instance->getData()[i]);
        EXPECT_EQ(c.encodingID, instance->getEncodingID());
        // Like an empty string in every other respect.
        EXPECT_EQ(0, instance->calcHashValue());
        EXPECT_TRUE(instance->equals("", 0, -1));
        EXPECT_TRUE(instance->equals(L"", 0, -1));
        EXPECT_TRUE(instance->equals(*u8(""), 0, -1));
        EXPECT_FALSE(instance->equals("a", 0, -1));
        EXPECT_EQ(0, instance->compareObject(*String()));
        // Position 0 is already the end of the text here, and reading it gives 0.
        EXPECT_EQ(0u, instance->getCharAt(0));
        for (IString const* other : seen) EXPECT_NE(other, instance);
        seen.push_back(instance);
    }
}

TEST(NullString, EmptyStringsAreNotNull) {
    EXPECT_FALSE(String("")->isNull());
    EXPECT_FALSE(String()->isNull());
    EXPECT_FALSE(u8("")->isNull());
}

// Converting a null string gives a null string of the target class, and converting an empty one
// gives an empty one. Neither state turns into the other.
TEST(NullString, ConversionsKeepNullness) {
    String utf8Null(nil);
    String wide = toWCharZ(utf8Null);
    EXPECT_EQ(CWCharString::getNullInstance().get(), wide.get());
    EXPECT_TRUE(wide->isNull());
    EXPECT_NE(utf8Null.get(), wide.get());
    EXPECT_NE(utf8Null->getEncodingID(), wide->getEncodingID());

    String emptyWide = toWCharZ(u8(""));
    EXPECT_FALSE(emptyWide->isNull());
    EXPECT_TRUE(emptyWide->isEmpty());
    EXPECT_EQ(CUTF32CharEncoding::ID, emptyWide->getEncodingID());
}

// Appending builds a new string, which is no longer null. Replacing finds no match and returns the
// object itself, so that result is still the null instance.
TEST(NullString, BuildingFromANullStringGivesAnOrdinaryString) {
    String null(nil);
    String appended = null->cloneAppend("x");
    EXPECT_FALSE(appended->isNull());
    EXPECT_TRUE(appended->equals("x", 0, -1));
    EXPECT_EQ(null.get(), null->cloneReplace("a", "b").get());
}

} // namespace
