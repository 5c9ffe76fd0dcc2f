// The String value handle: construction, assignment, conversions and factories.
#include <typeinfo>

#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::Chars;
using stringtest::bytesOf;
using stringtest::charsOf;
using stringtest::u8;
using stringtest::units16;
using stringtest::units32;

namespace {

// The expected values in this file are raw pointers, because the tests compare null strings by
// object identity and not by content.
IString const* utf8Null() { return CUTF8String::getNullInstance().get(); }

// Default construction hands out one shared object, which is empty but not null. A handle built
// without arguments can therefore be dereferenced at once, and two of them have equal pointers.
TEST(StringHandle, DefaultHandlesShareTheEmptyString) {
    String a;
    String b;
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(String::getEmptyString().get(), a.get());
    EXPECT_TRUE(a->isEmpty());
    EXPECT_TRUE(a->isZeroTerminated());
    EXPECT_FALSE(a->isNull());
    EXPECT_EQ(0, a->getDataBytes());
    // typeid on the dereferenced handle yields the dynamic type of the object, so this pins the
    // concrete class and not merely the encoding.
    EXPECT_EQ(typeid(CUTF8String), typeid(*a));
}

// The static type of the pointer picks the constructor, and with it the class whose null instance
// comes back. That is why each null is held in a typed variable. Note the split for char: a null
// char const* gives the UTF-8 null instance, though a non-null one makes a Latin-1 string, while a
// null char* gives the Latin-1 null instance.
TEST(StringHandle, NullArgumentsGiveNullInstances) {
    char const* noText = nullptr;
    char* noBuffer = nullptr;
    wchar_t const* noWide = nullptr;
    wchar_t* noWideBuffer = nullptr;
    unsigned int const* noUnits = nullptr;
    IString const* noObject = nullptr;
    PT<IString> emptyTemp;
    P<IString> emptyStrong;
    PC<IString> emptyConst;
    struct Case {
        char const* label;
        String handle;
        IString const* expected;
    } cases[] = {
        {"nil", String(nil), utf8Null()},
        {"char const*", String(noText), utf8Null()},
        {"IString const*", String(noObject), utf8Null()},
        {"empty PT", String(emptyTemp), utf8Null()},
        {"empty P", String(emptyStrong), utf8Null()},
        {"empty PC", String(emptyConst), utf8Null()},
        {"char*", String(noBuffer), CLatin1String::getNullInstance().get()},
        {"wchar_t const*", String(noWide), CWCharString::getNullInstance().get()},
        {"wchar_t*", String(noWideBuffer), CWCharString::getNullInstance().get()},
        {"unsigned int const*", String(noUnits), CUTF32String::getNullInstance().get()},
    };
    // Identity and isNull() are checked separately: the first proves which class answered, the
    // second that the shared object reports itself as null.
    for (auto const& t : cases) {
        EXPECT_EQ(t.expected, t.handle.get()) << t.label;
        EXPECT_TRUE(t.handle->isNull()) << t.label;
    }
}

TEST(StringHandle, LiteralsAreReferredBuffersCopied) {
    // The array is static because the string points straight into it, without a copy. A buffer
    // passed as char const* has to outlive every string that refers to it.
    static char const literal[] = "text";
    String referred(literal);
    EXPECT_EQ(reinterpret_cast<unsigned char const*>(literal), referred->getData());
    EXPECT_EQ(CLatin1CharEncoding::ID, referred->getEncodingID());

    // A writable char* is copied instead. Overwriting the first letter after construction must
    // leave the string at "text"; had it referred to the buffer, it would now read "next".
    char buffer[] = "text";
    String copied(buffer);
    buffer[0] = 'n';
    EXPECT_NE(reinterpret_cast<unsigned char const*>(buffer), copied->getData());
    EXPECT_TRUE(copied->equals("text", 0, -1));

    static wchar_t const wideLiteral[] = L"w\u20ac";
    String wide(wideLiteral);
    EXPECT_EQ(reinterpret_cast<unsigned char const*>(wideLiteral), wide->getData());
    EXPECT_EQ(Chars({'w', 0x20AC}), charsOf(*wide));
    wchar_t wideBuffer[] = L"w";
    String wideCopy(wideBuffer);
    EXPECT_NE(reinterpret_cast<unsigned char const*>(wideBuffer), wideCopy->getData());

    // For unsigned int, constness does not mean referring: the cast selects the const overload,
    // yet the data is expected at a different address. This array may therefore be a plain local,
    // unlike the char and wchar_t literals above.
    unsigned int units[] = {0x1F600, 0};
    String utf32(static_cast<unsigned int const*>(units));
    EXPECT_NE(reinterpret_cast<unsigned char const*>(units), utf32->getData());
    EXPECT_EQ(Chars({0x1F600}), charsOf(*utf32));
}

// The constructor takes each byte as one character, so C3 A9 gives two characters. Text that is
// really UTF-8 has to go through toStringObjectFromUTF8, which decodes the same bytes to one:
// (0x03 << 6) | 0x29 = 0xE9.
TEST(StringHandle, CharPointersAreLatin1) {
    String latin("\xC3\xA9");
    EXPECT_EQ(Chars({0xC3, 0xA9}), charsOf(*latin));
    String decoded = toStringObjectFromUTF8("\xC3\xA9", -1);
    EXPECT_EQ(Chars({0xE9}), charsOf(*decoded));
}

// Assigning from a PT moves its reference into the handle. The PT is empty afterwards and the
// count stays at 1; a count of 2 would mean that the reference had been shared, not handed over.
// Code that still needs the object must use the handle from then on.
TEST(StringHandle, TemporariesAreTakenOver) {
    PT<IString> temp = newObj<CLatin1String, char const*>("abc");
    IString const* object = temp.get();
    String handle;
    handle = temp;
    EXPECT_TRUE(temp.isNull());
    EXPECT_EQ(object, handle.get());
    EXPECT_EQ(1, dynamic_cast<CReferencable const*>(object)->getRefCount());

    // The temporary returned by newObj goes directly into the constructor, and again the handle
    // ends up as sole owner.
    String direct(newObj<CUTF8String, unsigned char const*>(reinterpret_cast<unsigned char const*>("x")));
    EXPECT_EQ(1, dynamic_cast<CReferencable const*>(direct.get())->getRefCount());

    // The same transfer for a temporary to a const object, this time through the constructor and
    // not the assignment.
    PCT<IString> constTemp = newObj<CLatin1String, char const*>("d");
    String fromConst(constTemp);
    EXPECT_TRUE(constTemp.isNull());
    EXPECT_EQ(1, dynamic_cast<CReferencable const*>(fromConst.get())->getRefCount());

    // An empty temporary does not leave the handle without an object: it ends up at the UTF-8 null
    // instance, so it can still be dereferenced.
    PT<IString> none;
    handle = none;
    EXPECT_EQ(utf8Null(), handle.get());
}

// A pointer to a class that is only declared compares with null beside the
// handle's overloads; once the class is defined as a string class it converts.
class DeclaredFirst;
// This function has to stay between the declaration and the definition of the class. Below the
// definition the comparison would compile against a complete type, and the case would no longer be
// exercised.
bool isNullPointer(P<DeclaredFirst> const& p) { return p == nullptr; }
class DeclaredFirst : public CLatin1String {
public:
    explicit DeclaredFirst(char const* text) : CLatin1String(text) {}
};

// Compiling isNullPointer is half of this test; the rest checks that both null and non-null
// pointers are told apart and that the completed class converts to a handle.
TEST(StringHandle, PointersToDeclaredClassesCompareWithNull) {
    P<DeclaredFirst> strong;
    EXPECT_TRUE(isNullPointer(strong));
    PT<DeclaredFirst> temp = newObj<DeclaredFirst>("abc");
    IString const* object = temp.get();
    strong = temp;
    EXPECT_FALSE(isNullPointer(strong));
    String handle = strong;
    EXPECT_EQ(object, handle.get());
    // The two references are those of strong and handle. temp gave its own up in the assignment to
    // strong; had it kept it, the count would be 3.
    EXPECT_EQ(2, dynamic_cast<CReferencable const*>(object)->getRefCount());
    EXPECT_TRUE(handle->equals("abc", 0, -1));
}

// Follows one object's reference count through its owners: a makes 1, b 2, strong 3 and c 4.
// Reassigning c drops it to 3, and leaving the block releases b and strong, which brings it back
// to 1.
TEST(StringHandle, CopiesShareAndAssignmentReleases) {
    String a = u8("shared");
    // This is a plain pointer that holds no reference. It is valid only while some handle keeps
    // the object alive, so the last use of it comes before a is given a null pointer below.
    CReferencable const* counted = dynamic_cast<CReferencable const*>(a.get());
    {
        String b = a;
        EXPECT_EQ(a.get(), b.get());
        EXPECT_EQ(2, counted->getRefCount());
        // P<IString> is built here from a non-const pointer, while the handle's get() yields a
        // const one, hence the cast. The object itself is not modified through it.
        P<IString> strong(const_cast<IString*>(a.get()));
        String c(strong);
        EXPECT_EQ(4, counted->getRefCount());
        c = String("other");
        EXPECT_EQ(3, counted->getRefCount());
    }
    EXPECT_EQ(1, counted->getRefCount());
    a = a;   // self-assignment keeps the object alive
    EXPECT_EQ(1, counted->getRefCount());
    EXPECT_TRUE(a->equals("shared", 0, -1));
    // The cast gives the null a type, so that the IString overload is chosen. The assignment drops
    // the last reference to "shared" and leaves the UTF-8 null instance in its place.
    a = static_cast<IString const*>(nullptr);
    EXPECT_EQ(utf8Null(), a.get());
}

// A conversion returns the very same object if its encoding already fits and, for the functions
// ending in Z, if it is zero-terminated. The functions ending in N accept text without a
// terminator.
TEST(StringHandle, ConversionsShareWhatAlreadyFits) {
    String utf8 = u8("abc");
    EXPECT_EQ(utf8.get(), toUTF8Z(utf8).get());
    EXPECT_EQ(utf8.get(), toUTF8N(utf8).get());

    // The slice covers the two bytes "bc" inside "abc". Its encoding is UTF-8 already, so toUTF8N
    // shares it, but toUTF8Z has to build a new string, even though the parent's own terminator
    // happens to follow the slice in memory.
    P<CStringSlice> slice = newObj<CStringSlice, unsigned char const*, int, int, PC<ICharEncoding>, CString const*>(
        utf8->getData() + 1, 2, 2, utf8->getEncoding(), dynamic_cast<CString const*>(utf8.get()));
    String sliced(slice);
    EXPECT_EQ(sliced.get(), toUTF8N(sliced).get());
    String terminated = toUTF8Z(sliced);
    EXPECT_NE(sliced.get(), terminated.get());
    EXPECT_TRUE(terminated->isZeroTerminated());
    EXPECT_EQ(Bytes({'b', 'c'}), bytesOf(*terminated));
    // Index 2 is the byte just past the two data bytes, where the new string has to carry its
    // terminator.
    EXPECT_EQ(0, terminated->getData()[2]);

    // Wide and UTF-32 strings share one encoding ID, so each passes through the other's conversion
    // unchanged, although they are separate classes.
    static unsigned int const units[] = {'x', 0};
    String utf32(units);
    EXPECT_EQ(utf32.get(), toWCharZ(utf32).get());
    EXPECT_EQ(utf32.get(), toUTF32Z(utf32).get());
    String wide(L"y");
    EXPECT_EQ(wide.get(), toUTF32N(wide).get());

    String latin("abc");
    EXPECT_EQ(latin.get(), toLatin1Z(latin).get());
}

// A null string stays null in conversion but changes class: the result is the target class's own
// null instance. Only the UTF-8 conversion returns the source itself, since the nil handle already
// holds the UTF-8 one.
TEST(StringHandle, NullConversions) {
    String null(nil);
    EXPECT_EQ(null.get(), toUTF8Z(null).get());
    struct Case {
        char const* label;
        String (*convert)(String const&);
        IString const* expected;
    } cases[] = {
        {"Latin-1 N", &toLatin1N, CLatin1String::getNullInstance().get()},
        {"Latin-1 Z", &toLatin1Z, CLatin1String::getNullInstance().get()},
        {"UTF-16 Z", &toUTF16Z, CUTF16String::getNullInstance().get()},
        {"UTF-32 Z", &toUTF32Z, CUTF32String::getNullInstance().get()},
        {"wide N", &toWCharN, CWCharString::getNullInstance().get()},
        {"code page Z", &toCPZ, CCPString::getNullInstance().get()},
    };
    for (auto const& t : cases) EXPECT_EQ(t.expected, t.convert(null).get()) << t.label;
}

// The sample has characters of one, two and three UTF-8 bytes. Latin-1 has no euro sign and stores
// 0x3F, a question mark, in its place. The code page row expects the UTF-8 bytes unchanged, so it
// depends on a code page that encodes these characters as UTF-8 does.
TEST(StringHandle, ConversionsTranscode) {
    String text = u8("a\xC3\xA9\xE2\x82\xAC");
    struct Case {
        char const* label;
        String (*convert)(String const&);
        int id;
        Bytes bytes;
    } cases[] = {
        {"Latin-1", &toLatin1Z, CLatin1CharEncoding::ID, {0x61, 0xE9, 0x3F}},
        {"UTF-16", &toUTF16N, CUTF16CharEncoding::ID, units16({0x61, 0xE9, 0x20AC})},
        {"UTF-32", &toUTF32Z, CUTF32CharEncoding::ID, units32({0x61, 0xE9, 0x20AC})},
        {"wide", &toWCharZ, CUTF32CharEncoding::ID, units32({0x61, 0xE9, 0x20AC})},
        {"code page", &toCPZ, CCPCharEncoding::ID, {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        String converted = t.convert(text);
        EXPECT_EQ(t.id, converted->getEncodingID());
        EXPECT_EQ(t.bytes, bytesOf(*converted));
        // Freshly transcoded text is terminated even when it comes from a function ending in N, as
        // the UTF-16 row shows.
        EXPECT_TRUE(converted->isZeroTerminated());
    }
    // Back from Latin-1 to UTF-8.
    EXPECT_EQ(Bytes({0x61, 0xC3, 0xA9}), bytesOf(*toUTF8Z(toLatin1Z(String(L"a\u00e9")))));
}

// A count of -1 measures up to the terminator. Other counts are characters for char and wchar_t
// but bytes for UTF-16: 2 gives two wide characters in 8 bytes, yet just one UTF-16 unit.
TEST(StringHandle, CopyingFactories) {
    static unsigned char const utf16[] = {0x41, 0, 0x42, 0, 0, 0};
    static unsigned int const utf32[] = {0x43, 0x44, 0};
    struct Case {
        char const* label;
        String made;
        int id;
        int bytes;
        int length;
    } cases[] = {
        {"wide, counted", toStringObject(L"abc", 2), CUTF32CharEncoding::ID, 8, 2},
        {"wide, measured", toStringObject(L"abc", -1), CUTF32CharEncoding::ID, 12, 3},
        {"char", toStringObject("abc", 2), CLatin1CharEncoding::ID, 2, 2},
        {"Latin-1", toLatin1StringObject("\xE9t\xE9", -1), CLatin1CharEncoding::ID, 3, 3},
        {"UTF-8", toUTF8StringObject(reinterpret_cast<unsigned char const*>("\xC3\xA9t"), -1),
         CUTF8CharEncoding::ID, 3, 2},
        {"UTF-16", toUTF16StringObject(utf16, -1), CUTF16CharEncoding::ID, 4, 2},
        {"UTF-16, counted", toUTF16StringObject(utf16, 2), CUTF16CharEncoding::ID, 2, 1},
        {"UTF-32", toUTF32StringObject(utf32, -1), CUTF32CharEncoding::ID, 8, 2},
        {"code page", toCPStringObject("\xC3\xA9", -1), CCPCharEncoding::ID, 2, 1},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(t.id, t.made->getEncodingID());
        EXPECT_EQ(t.bytes, t.made->getDataBytes());
        EXPECT_EQ(t.length, t.made->getLength());
        // The counted rows matter here: the source has more text after the counted part, so the
        // terminator must have been added to the copy.
        EXPECT_TRUE(t.made->isZeroTerminated());
        EXPECT_FALSE(t.made->isNull());
    }
    // For a null pointer the count is ignored, as the 3 here shows, and the class's null instance
    // comes back. The casts are needed to choose between the char and wchar_t overloads.
    EXPECT_EQ(CLatin1String::getNullInstance().get(), toStringObject(static_cast<char const*>(nullptr), 3).get());
    EXPECT_EQ(CWCharString::getNullInstance().get(), toStringObject(static_cast<wchar_t const*>(nullptr), -1).get());
    EXPECT_EQ(CUTF16String::getNullInstance().get(), toUTF16StringObject(nullptr, -1).get());
    EXPECT_EQ(CUTF32String::getNullInstance().get(), toUTF32StringObject(nullptr, -1).get());
    EXPECT_EQ(CCPString::getNullInstance().get(), toCPStringObject(nullptr, -1).get());
    EXPECT_EQ(utf8Null(), toUTF8StringObject(nullptr, -1).get());
}

// Unlike toUTF8StringObject, this factory turns a null pointer into an empty string that is not
// null. An embedded zero ends the text even when the count reaches beyond it, and the result is
// stored as UTF-32, not UTF-8.
TEST(StringHandle, FromUTF8) {
    String none = toStringObjectFromUTF8(nullptr, -1);
    EXPECT_FALSE(none->isNull());
    EXPECT_TRUE(none->isEmpty());
    String cut = toStringObjectFromUTF8("a\0b", 3);
    EXPECT_EQ(Chars({'a'}), charsOf(*cut));
    String full = toStringObjectFromUTF8("\xE2\x82\xAC!", -1);
    EXPECT_EQ(Chars({0x20AC, '!'}), charsOf(*full));
    EXPECT_EQ(CUTF32CharEncoding::ID, full->getEncodingID());
}

// Each buffer comes from new[] and is not freed here, because the string takes ownership of it.
// The equal data addresses show that nothing is copied, so a literal or a local array must not be
// passed to these functions.
TEST(StringHandle, AdoptingFactories) {
    char* latin = new char[3]{'h', 'i', 0};
    String a = wrapInStringObject(latin);
    EXPECT_EQ(reinterpret_cast<unsigned char const*>(latin), a->getData());
    EXPECT_EQ(2, a->getLength());

    wchar_t* wide = new wchar_t[2]{L'\u20ac', 0};
    String b = wrapInStringObject(wide);
    EXPECT_EQ(reinterpret_cast<unsigned char const*>(wide), b->getData());
    EXPECT_EQ(Chars({0x20AC}), charsOf(*b));

    // With an explicit count the buffer is taken as it is. These two units have no zero after
    // them, so the string reports itself as not terminated, whereas the copying factories add one.
    unsigned int* units = new unsigned int[2]{0x41, 0x42};
    String c = wrapInStringObject(units, 2);
    EXPECT_EQ(reinterpret_cast<unsigned char const*>(units), c->getData());
    EXPECT_EQ(2, c->getLength());
    EXPECT_FALSE(c->isZeroTerminated());

    // With -1 the length is found by looking for the zero, so the buffer must contain one. It
    // leaves one character here, and the string counts as terminated.
    unsigned int* more = new unsigned int[2]{0x43, 0};
    String d = wrapInUTF32StringObject(more, -1);
    EXPECT_EQ(1, d->getLength());
    EXPECT_TRUE(d->isZeroTerminated());

    // The count passed below is in bytes: 4 bytes are two UTF-16 units, a surrogate pair. They
    // decode to one character, 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    unsigned char* utf16 = new unsigned char[4];
    Bytes pair = units16({0xD83D, 0xDE00});
    std::memcpy(utf16, pair.data(), 4);
    String e = wrapInUTF16StringObject(utf16, 4);
    EXPECT_EQ(Chars({0x1F600}), charsOf(*e));

    unsigned char* utf8 = new unsigned char[2]{0xC3, 0xA9};
    String f = wrapInUTF8StringObject(utf8, 2);
    EXPECT_EQ(utf8, f->getData());
    EXPECT_EQ(Chars({0xE9}), charsOf(*f));

    // No buffer: the class's null string instead of a crash.
    EXPECT_EQ(utf8Null(), wrapInUTF8StringObject(nullptr, 3).get());
    EXPECT_EQ(CLatin1String::getNullInstance().get(), wrapInStringObject(static_cast<char*>(nullptr)).get());
}

// The return value is the number of bytes written, including a terminator if one was written.
// Filling the output with 0xEE first makes it visible which bytes were left alone.
TEST(StringHandle, RewritingAsUTF8) {
    unsigned char out[32];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(1, wcharToUTF8InPlace(out, L""));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0xEE, out[1]);

    // In place: the output never overtakes the input.
    wchar_t text[] = L"a\u00e9\u20ac\U0001F600";
    // Input and output start at the same address. That works because a wide character takes four
    // bytes here and its UTF-8 form at most four, so unread input is not overwritten. The lengths
    // are 1 + 2 + 3 + 4, plus 1 for the terminator, which makes 11.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(text);
    int written = wcharToUTF8InPlace(bytes, text);
    EXPECT_EQ(11, written);
    EXPECT_EQ(Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0}), Bytes(bytes, bytes + 11));

    // The third argument counts input bytes, not units. Three bytes hold no complete 32-bit unit,
    // so nothing is written and the result is 0.
    Bytes units = units32({0x41, 0x42, 0x110000, 0x43, 0});
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(0, utf32ToUTF8InPlace(out, units.data(), 3));
    EXPECT_EQ(0xEE, out[0]);
    EXPECT_EQ(2, utf32ToUTF8InPlace(out, units.data(), 8));   // no terminator added
    EXPECT_EQ(Bytes({0x41, 0x42, 0xEE}), Bytes(out, out + 3));
    EXPECT_EQ(2, utf32ToUTF8InPlace(out, units.data(), 11));  // trailing bytes ignored
    EXPECT_EQ(3, utf32ToUTF8InPlace(out, units.data(), 16));  // beyond U+10FFFF gives nothing
    // With -1 the input is read up to its zero unit, and that zero is written too: A, B, C and the
    // terminator make 4, with 0x110000 skipped. The counted calls above did not reach the zero and
    // so wrote none.
    EXPECT_EQ(4, utf32ToUTF8InPlace(out, units.data(), -1));
    EXPECT_EQ(Bytes({0x41, 0x42, 0x43, 0}), Bytes(out, out + 4));

    // The lone low surrogate 0xDC00 yields no output. With -1 reading stops at the zero unit, so
    // 0x42 is not reached: 1 + 3 bytes and the terminator make 5. Six input bytes cover the first
    // three units and give 4 without a terminator.
    Bytes wide16 = units16({0x41, 0xDC00, 0x20AC, 0x0000, 0x42});
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(5, utf16ToUTF8InPlace(out, wide16.data(), -1));
    EXPECT_EQ(Bytes({0x41, 0xE2, 0x82, 0xAC, 0}), Bytes(out, out + 5));
    EXPECT_EQ(4, utf16ToUTF8InPlace(out, wide16.data(), 6));
}

} // namespace
