// Hashing, ordering and equality of string objects, and the operations that build
// new strings: joining and replacing.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include "zuvo/StringObject.h"

namespace zuvo {

namespace {

// Byte counts of built strings are ints; a larger result is an allocation failure.
int checkedSize(long long bytes) {
    // The margin of 8 lets callers add a terminator to the returned int without overflow; totals
    // are summed as long long so that an excess is still visible here.
    if (bytes < 0 || bytes > INT_MAX - 8) throw std::bad_alloc();
    return static_cast<int>(bytes);
}

int terminatorBytes(ICharEncoding const& encoding) {
    int t = encoding.getEncodedCharBytes(0);
    return t < 1 ? 1 : t;
}

// A zero-terminated result over the buffer, which it takes over.
PCT<IString> adoptBuilt(std::unique_ptr<unsigned char[]>& buffer, int bytes, int chars,
                        ICharEncoding const* encoding) {
    // The buffer must have room for the terminator behind its text. Those bytes are zeroed first,
    // so they hold zeros even where encodeChar writes nothing.
    int t = terminatorBytes(*encoding);
    std::memset(buffer.get() + bytes, 0, static_cast<size_t>(t));
    encoding->encodeChar(0, buffer.get() + bytes, t, 0);
    CString* result = new CString(buffer.get(), bytes, chars, true, encoding, CString::DataAdopt);
    // Released only once the string exists: if new throws, the unique_ptr still frees the buffer.
    buffer.release();
    return PCT<IString>(result, CAdoptRef());
}

// Bytes and characters of a text in an encoding, leaving out what it cannot hold.
void measureEncodable(ICharEncoding const& encoding, CStringDataIterator& text, int& bytes, int& chars) {
    long long total = 0;
    chars = 0;
    text.reset();
    while (text.next()) {
        int n = encoding.getEncodedCharBytes(text.getChar());
        // A character the encoding cannot hold adds neither bytes nor a character, so both totals
        // describe the same reduced text.
        if (n < 1) continue;
        total += n;
        ++chars;
    }
    bytes = checkedSize(total);
}

// Writes the text's characters from the offset, never past offset + room; a gap left
// by characters that could not be written is cleared.
void writeText(ICharEncoding const& encoding, CStringDataIterator& text, unsigned char* buffer,
               int offset, int room) {
    int end = offset + room;
    text.reset();
    while (text.next()) offset = encoding.encodeChar(text.getChar(), buffer, end, offset);
    if (offset < end) std::memset(buffer + offset, 0, static_cast<size_t>(end - offset));
}

} // namespace

// ================================================================ hashing and ordering

int CString::calcHashValue() const {
    // Hashes decoded characters rather than bytes, so the same text gives the same value whatever
    // its encoding. The mask keeps 31 bits, so the int is not negative. For "ab": 97 after the
    // first character, then 24 ^ 776 ^ 98 = 882.
    uint32_t h = 0;
    CStringDataIterator it;
    initIterator(it, PosStart);
    while (it.next()) h = ((h >> 2) ^ (h << 3) ^ it.getChar()) & 0x7FFFFFFFu;
    return static_cast<int>(h);
}

int CString::compareObject(IBase const& other) const {
    IString const* text = tryCast<IString>(&other);
    if (text) {
        // Holds a reference to the other text during the comparison, because the iterator keeps
        // only the encoding alive, not the bytes.
        PC<IString> keep(text);
        CStringObjectIterator it(*text);
        return compareIt(it, PosStart, -1, false);
    }
    // Not a string: the order of the run-time types, never equal.
    std::type_info const& mine = typeid(*this);
    std::type_info const& theirs = typeid(other);
    return mine.before(theirs) ? -1 : 1;
}

// Compares character by character by code value and returns -1, 0 or 1. The other iterator is read
// from where it stands, without a reset; a maximum of 0 is equal before anything is read.
int CString::compareIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                       bool prefixMode) const {
    CStringDataIterator self;
    initIterator(self, start);
    if (maximum != -1 && maximum < 1) return 0;
    int matched = 0;
    for (;;) {
        // The other text is asked first, so when both end together the result is 0. With "abc"
        // here and "ab" there the answer is 1, or 0 in prefix mode.
        if (!other.next()) {
            if (prefixMode) return 0;
            return self.next() ? 1 : 0;
        }
        if (!self.next()) return -1;
        unsigned int a = self.getChar();
        unsigned int b = other.getChar();
        if (a != b) return a < b ? -1 : 1;
        ++matched;
        // Stops before reading beyond the maximum: "abcx" and "abcy" are equal with a maximum of
        // 3, while "ab" against "abc" is still -1.
        if (maximum != -1 && matched >= maximum) return 0;
    }
}

bool CString::equalsIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const {
    // A shortcut on length, taken only when the other count is known. It rejects a rest that is
    // too short; one that is too long is found by compareIt.
    if (maximum == -1 && other.totalChars != -1 && start.charIndex != -1 &&
        charCount - start.charIndex < other.ensureIterateCharCountInitialized())
        return false;
    return compareIt(other, start, maximum, false) == 0;
}

bool CString::equalsIt(CStringDataIterator& other, int start, int maximum) const {
    // Without a maximum, a start beyond the length equals nothing.
    if (maximum == -1 && start > charCount) return false;
    // With a maximum, texts of different length can be equal, as "abc" and "abcdef" are for 3, so
    // the check is skipped. The 64-bit subtraction cannot overflow for a negative start.
    if (maximum == -1 && other.totalChars != -1 &&
        static_cast<long long>(charCount) - start < other.ensureIterateCharCountInitialized())
        return false;
    return compareIt(other, indexToPos(start), maximum, false) == 0;
}

bool CString::equals(IString const& other, int start, int count) const {
    CStringObjectIterator it(other);
    return equalsIt(it, start, count);
}

bool CString::equals(char const* other, int start, int count) const {
    CStringDataIterator it(other);
    return equalsIt(it, start, count);
}

bool CString::equals(wchar_t const* other, int start, int count) const {
    CStringDataIterator it(other, -1, nullptr);
    return equalsIt(it, start, count);
}

// ================================================================ searching

IString__Pos CString::findIt(CStringDataIterator& needle, IString__Pos const& start) const {
    // Three characters cannot start at index 3 of a text of 5, so a needle longer than the rest
    // fails at once. An uncounted needle skips this test.
    if (needle.totalChars != -1 &&
        needle.ensureIterateCharCountInitialized() > static_cast<long long>(charCount) - start.charIndex)
        return PosNone;
    CStringDataIterator it;
    initIterator(it, start);
    needle.reset();
    if (!needle.next()) return start;
    unsigned int first = needle.getChar();
    CStringDataIterator rest;
    // A second iterator checks each candidate, so the main scan keeps its place and resumes one
    // character on after a mismatch: "aab" in "aaab" fails at 0 and matches at 1.
    initIterator(rest, PosStart);
    while (it.next()) {
        if (it.getChar() != first) continue;
        IString__Pos place = it.getPos();
        rest.goTo(place);
        rest.next();
        needle.reset();
        needle.next();
        for (;;) {
            if (!needle.next()) return place;
            // The text ran out inside a candidate; later candidates have even fewer characters
            // left, so the search can end.
            if (!rest.next()) return PosNone;
            if (rest.getChar() != needle.getChar()) break;
        }
    }
    return PosNone;
}

// ================================================================ joining

PCT<IString> CString::cloneReplaceSectionIt(IString__Pos const& sectionStart, int count,
                                            CStringDataIterator& text) const {
    // A section outside the string is clipped to it.
    IString__Pos start = sectionStart;
    // Index -1 or one beyond the length means the end. A valid index with an impossible byte
    // offset has its offset worked out again from the index.
    if (start.charIndex == -1 || start.charIndex > charCount)
        start = IString__Pos{charCount, dataBytes};
    else if (start.charIndex < 0)
        start = PosStart;
    else if (start.byteOffset < 0 || start.byteOffset > dataBytes)
        start = indexToPos(start.charIndex);
    if (start.byteOffset < 0) start = IString__Pos{charCount, dataBytes};
    int available = charCount - start.charIndex;
    if (count == -1 || count > available) count = available;
    if (count < 0) count = 0;

    int textBytes = 0;
    int textChars = 0;
    if (!getEncodedSize(text, textBytes, textChars)) {
        if (encoding->getID() != CUTF8CharEncoding::ID) {
            // This encoding cannot hold the text: the result becomes UTF-8.
            PT<CString> copy = toDefaultUnicode();
            // Byte offsets differ between encodings, so the start is found again in the copy by
            // its character index. The copy is UTF-8, so this branch is not entered twice.
            return copy->cloneReplaceSectionIt(copy->indexToPos(start.charIndex), count, text);
        }
        // Not even UTF-8 holds it (beyond U+10FFFF): such characters are left out.
        measureEncodable(*encoding, text, textBytes, textChars);
    }

    IString__Pos end = posAdd(start, count);
    if (end.byteOffset < start.byteOffset || end.byteOffset > dataBytes)
        end = IString__Pos{charCount, dataBytes};
    int tail = dataBytes - end.byteOffset;
    // Head, new text and tail: replacing 3 characters at index 1 of "hello" by "ey" in UTF-8 gives
    // 1 + 2 + 1 = 4 bytes, "heyo".
    int bytes = checkedSize(static_cast<long long>(start.byteOffset) + textBytes + tail);
    int chars = start.charIndex + textChars + (charCount - end.charIndex);

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + terminatorBytes(*encoding)]);
    std::memcpy(buffer.get(), data, static_cast<size_t>(start.byteOffset));
    writeText(*encoding, text, buffer.get(), start.byteOffset, textBytes);
    std::memcpy(buffer.get() + start.byteOffset + textBytes, data + end.byteOffset,
                static_cast<size_t>(tail));
    return adoptBuilt(buffer, bytes, chars, encoding.get());
}

PCT<IString> CString::cloneAppend(IString const& text) const {
    CStringObjectIterator it(text);
    // Appending replaces an empty section at the end, so nothing is removed; a new string is built
    // even for an empty text.
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::cloneAppend(char const* text) const {
    CStringDataIterator it(text);
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::cloneAppend(wchar_t const* text) const {
    CStringDataIterator it(text, -1, nullptr);
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::clonePrepend(IString const& text) const {
    CStringObjectIterator it(text);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

PCT<IString> CString::clonePrepend(char const* text) const {
    CStringDataIterator it(text);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

PCT<IString> CString::clonePrepend(wchar_t const* text) const {
    CStringDataIterator it(text, -1, nullptr);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

// ================================================================ replacing

bool CString::findForReplace(CStringDataIterator& search, IString__Pos const& from,
                             IString__Pos& matchStart, IString__Pos& matchEnd) const {
    matchStart = findIt(search, from);
    if (matchStart.charIndex == -1) return false;
    // The match length is counted in characters, since the search text may use another encoding
    // with other byte lengths.
    matchEnd = posAdd(matchStart, search.ensureIterateCharCountInitialized());
    return true;
}

// Works in two passes over the same matches: the first counts them and what they remove, the
// second fills a buffer of the resulting size. Matches do not overlap: replacing "aa" by "b" in
// "aaa" gives 3 - 2 + 1 = 2 bytes, "ba". An empty search must leave early, or the loop would not
// advance.
PCT<IString> CString::cloneReplaceTemplate(CStringDataIterator& search,
                                           CStringDataIterator& replacement) const {
    // An empty search text matches nowhere: the text stays as it is.
    if (search.ensureIterateCharCountInitialized() == 0) return PCT<IString>(this);

    long long matches = 0;
    long long removedBytes = 0;
    long long removedChars = 0;
    IString__Pos pos = PosStart;
    IString__Pos matchStart;
    IString__Pos matchEnd;
    while (findForReplace(search, pos, matchStart, matchEnd)) {
        ++matches;
        removedBytes += matchEnd.byteOffset - matchStart.byteOffset;
        removedChars += matchEnd.charIndex - matchStart.charIndex;
        pos = matchEnd;
    }
    // Strings are immutable, so the object itself can be returned. Leaving before the replacement
    // is measured also keeps the encoding when nothing matches.
    if (matches == 0) return PCT<IString>(this);

    int replBytes = 0;
    int replChars = 0;
    if (!getEncodedSize(replacement, replBytes, replChars)) {
        if (encoding->getID() != CUTF8CharEncoding::ID) {
            PT<CString> copy = toDefaultUnicode();
            return copy->cloneReplaceTemplate(search, replacement);
        }
        measureEncodable(*encoding, replacement, replBytes, replChars);
    }

    int bytes = checkedSize(dataBytes - removedBytes + matches * replBytes);
    int chars = checkedSize(charCount - removedChars + matches * replChars);

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + terminatorBytes(*encoding)]);
    int mark = 0;
    int offset = 0;
    pos = PosStart;
    while (findForReplace(search, pos, matchStart, matchEnd)) {
        // mark is how far the source has been dealt with, offset how far the result has been
        // filled; the bytes between two matches are copied unchanged.
        int keep = matchStart.byteOffset - mark;
        std::memcpy(buffer.get() + offset, data + mark, static_cast<size_t>(keep));
        offset += keep;
        writeText(*encoding, replacement, buffer.get(), offset, replBytes);
        offset += replBytes;
        mark = matchEnd.byteOffset;
        pos = matchEnd;
    }
    std::memcpy(buffer.get() + offset, data + mark, static_cast<size_t>(dataBytes - mark));
    return adoptBuilt(buffer, bytes, chars, encoding.get());
}

PCT<IString> CString::cloneReplace(IString const& search, IString const& replacement) const {
    CStringObjectIterator searchIt(search);
    CStringObjectIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt);
}

PCT<IString> CString::cloneReplace(char const* search, char const* replacement) const {
    CStringDataIterator searchIt(search);
    CStringDataIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt);
}

PCT<IString> CString::cloneReplace(wchar_t const* search, wchar_t const* replacement) const {
    CStringDataIterator searchIt(search, -1, nullptr);
    CStringDataIterator replacementIt(replacement, -1, nullptr);
    return cloneReplaceTemplate(searchIt, replacementIt);
}

} // namespace zuvo
