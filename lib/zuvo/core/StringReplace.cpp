// Building new strings: joining, replacing sections and matches, case mapping.
//
// A result is a new plain CString in the source's encoding over a buffer of the
// final size, or UTF-8 when that encoding cannot hold a character to be written.
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "zuvo/core/StringObject.h"
#include "zuvo/core/Unicode.h"

namespace zuvo {

namespace {

// Byte counts of built strings are ints; a larger result is an allocation failure.
int checkedSize(long long bytes) {
    // The 8 held back leave headroom for the terminator that callers add to the checked size
    // before allocating, so that int sum does not overflow for a terminator of up to 8 bytes.
    if (bytes < 0 || bytes > INT_MAX - 8) throw std::bad_alloc();
    return static_cast<int>(bytes);
}

// The width of the closing zero depends on the encoding, for example one byte in UTF-8 and two in
// UTF-16. An encoding that reports no size for character 0 still gets one zero byte.
int terminatorBytes(ICharEncoding const& encoding) {
    int t = encoding.getEncodedCharBytes(0);
    return t < 1 ? 1 : t;
}

// A zero-terminated result over the buffer, which it takes over.
PCT<IString> adoptBuilt(std::unique_ptr<unsigned char[]>& buffer, int bytes, int chars,
                        ICharEncoding const* encoding) {
    // The buffer must have been allocated with terminatorBytes() more than the text size, because
    // the zero is written directly behind the text and is not part of bytes.
    int t = terminatorBytes(*encoding);
    // Clearing first guarantees zero bytes at the end even if the encodeChar() call below writes
    // nothing.
    std::memset(buffer.get() + bytes, 0, static_cast<size_t>(t));
    encoding->encodeChar(0, buffer.get() + bytes, t, 0);
    CString* result = new CString(buffer.get(), bytes, chars, true, encoding, CString::DataAdopt);
    // Ownership is given up only after the CString exists. If its allocation throws, the
    // unique_ptr still owns the buffer and frees it.
    buffer.release();
    return PCT<IString>(result, CAdoptRef());
}

// Bytes and characters of a text in an encoding, leaving out what it cannot hold.
void measureEncodable(ICharEncoding const& encoding, CStringDataIterator& text, int& bytes, int& chars) {
    // The sum is kept in 64 bits so that a long text cannot wrap around before checkedSize() tests
    // it.
    long long total = 0;
    chars = 0;
    // The iterator may already have been walked by an earlier measuring pass, so it has to be
    // rewound before counting.
    text.reset();
    while (text.next()) {
        int n = encoding.getEncodedCharBytes(text.getChar());
        // A character without an encoded size adds neither bytes nor a character, so both counts
        // describe what can really be written.
        if (n < 1) continue;
        total += n;
        ++chars;
    }
    bytes = checkedSize(total);
}

// The single-character form gives its results the same way as the text form, so
// cloneReplaceTemplate() can call either by the type of its replacement. A character that does not
// fit yields 0 bytes and 0 characters.
void measureEncodable(ICharEncoding const& encoding, unsigned int c, int& bytes, int& chars) {
    bytes = encoding.getEncodedCharBytes(c);
    if (bytes < 0) bytes = 0;
    chars = bytes > 0 ? 1 : 0;
}

// Writes the text's characters from the offset, never past offset + room; a gap left
// by characters that could not be written is cleared.
void writeText(ICharEncoding const& encoding, CStringDataIterator& text, unsigned char* buffer,
               int offset, int room) {
    int end = offset + room;
    // Replacing every match calls this once per match with the same iterator. Without the rewind,
    // the second and later copies would find the text used up.
    text.reset();
    while (text.next()) offset = encoding.encodeChar(text.getChar(), buffer, end, offset);
    // Callers move on by the whole room whatever was written, so the rest must not keep
    // uninitialized heap bytes.
    if (offset < end) std::memset(buffer + offset, 0, static_cast<size_t>(end - offset));
}

// A room of 0 is what measuring gives for a character the encoding cannot hold. Nothing is written
// then, and the offset stays valid for the data that follows.
void writeText(ICharEncoding const& encoding, unsigned int c, unsigned char* buffer, int offset, int room) {
    if (room > 0) encoding.encodeChar(c, buffer, offset + room, offset);
}

} // namespace

// ================================================================ sections

PCT<IString> CString::cloneReplaceSectionIt(IString__Pos const& sectionStart, int count,
                                            CStringDataIterator& text) const {
    // A section outside the string is clipped to it.
    IString__Pos start = sectionStart.charIndex < -1 ? PosStart : clampPos(sectionStart);
    // The count is brought into the range 0 to available. In a string of 10 characters with start
    // 7, a count of 5 becomes 3, and -1 also becomes 3 because it means up to the end. Any other
    // negative count becomes 0, which makes the call a pure insertion. The test for -1 has to come
    // before negative counts are cut to 0.
    int available = charCount - start.charIndex;
    if (count == -1 || count > available) count = available;
    if (count < 0) count = 0;

    int textBytes = 0;
    int textChars = 0;
    // Measuring comes before any allocation, since the outcome decides both the buffer size and
    // the encoding of the result.
    if (!getEncodedSize(text, textBytes, textChars)) {
        // This test also ends the recursion below: a string that is already UTF-8 does not convert
        // itself again but goes on to the lenient measuring.
        if (encoding->getID() != CUTF8CharEncoding::ID) {
            // This encoding cannot hold the text: the result becomes UTF-8.
            PT<CString> copy = toDefaultUnicode();
            // Only the character index carries over to the copy. Byte offsets differ between
            // encodings: in "éa" the "a" is at byte 1 in Latin-1 but at byte 2 in UTF-8, so the
            // position is computed anew. The count is in characters, already clipped, and stays
            // valid.
            return copy->cloneReplaceSectionIt(copy->indexToPos(start.charIndex), count, text);
        }
        // Not even UTF-8 holds it (beyond U+10FFFF): such characters are left out.
        measureEncodable(*encoding, text, textBytes, textChars);
    }

    IString__Pos end = posAdd(start, count);
    // An end offset that lies before the start or behind the data is replaced by the end of the
    // string. This keeps the tail length below from going negative, which as a size_t would become
    // a huge copy.
    if (end.byteOffset < start.byteOffset || end.byteOffset > dataBytes) end = endPos();
    int tail = dataBytes - end.byteOffset;
    // The result is head, text and tail. Replacing 3 characters from index 1 of "hello" by "ipp"
    // gives 1 + 3 + 1 = 5 bytes for "hippo", and the character count on the next line is 1 + 3 +
    // (5 - 4) = 5. The cast makes the addition run in 64 bits.
    int bytes = checkedSize(static_cast<long long>(start.byteOffset) + textBytes + tail);
    int chars = start.charIndex + textChars + (charCount - end.charIndex);

    // The additional bytes are for the terminator, which adoptBuilt() fills in.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + terminatorBytes(*encoding)]);
    std::memcpy(buffer.get(), data, static_cast<size_t>(start.byteOffset));
    writeText(*encoding, text, buffer.get(), start.byteOffset, textBytes);
    // The tail goes to a place fixed by the measured textBytes, not by how much writeText() really
    // wrote, so the parts add up to the size that was allocated.
    std::memcpy(buffer.get() + start.byteOffset + textBytes, data + end.byteOffset,
                static_cast<size_t>(tail));
    return adoptBuilt(buffer, bytes, chars, encoding.get());
}

// ================================================================ finding matches

bool CString::findForReplace(unsigned int search, IString__Pos const& from, bool caseSensitive,
                             IString__Pos& matchStart, IString__Pos& matchEnd) const {
    matchStart = findChar(search, from, caseSensitive);
    if (matchStart.charIndex == -1) return false;
    // The end is found by stepping one character in this string rather than from the size of the
    // searched character. When case is ignored, the character found may take a different number of
    // bytes.
    matchEnd = posAdd(matchStart, 1);
    return true;
}

bool CString::findForReplace(CStringDataIterator& search, IString__Pos const& from, bool caseSensitive,
                             IString__Pos& matchStart, IString__Pos& matchEnd) const {
    // The search runs once per match and again in the second pass of cloneReplaceTemplate(), so
    // the iterator has to start over each time.
    search.reset();
    matchStart = findIt(search, from, caseSensitive);
    if (matchStart.charIndex == -1) return false;
    // The match length is the search text's length in characters, turned into a byte offset by
    // walking this string. The two may use different encodings, so byte lengths could not be
    // compared. An empty search text gives an end equal to the start, which cloneReplaceTemplate()
    // filters out.
    matchEnd = posAdd(matchStart, search.ensureIterateCharCountInitialized());
    return true;
}

bool CString::findForReplace(CAnyOfCharsIterator& set, IString__Pos const& from, bool caseSensitive,
                             IString__Pos& matchStart, IString__Pos& matchEnd) const {
    set.reset();
    // The null pointer stands where the index of the matching member could be asked for. It is not
    // needed here, because a match is one character long whichever member was found.
    matchStart = findAnyOfIt(set, from, nullptr, caseSensitive);
    if (matchStart.charIndex == -1) return false;
    matchEnd = posAdd(matchStart, 1);
    return true;
}

template <class P>
bool CString::findForReplace_AnyOfStringsTemplate(P const& set, IString__Pos const& from,
                                                  bool caseSensitive, IString__Pos& matchStart,
                                                  IString__Pos& matchEnd) const {
    // Members can differ in length, so the search must report which one matched before the end can
    // be computed. With the set "cat", "horse" and member 1 found at character 4, the match ends
    // at character 9. The index is read only after a match is confirmed, as -1 is no valid
    // subscript.
    int member = -1;
    matchStart = findAnyOfStrings(set, from, &member, caseSensitive);
    if (matchStart.charIndex == -1) return false;
    CTextIterator found(set.items[member]);
    matchEnd = posAdd(matchStart, found.ensureIterateCharCountInitialized());
    return true;
}

// This overload and the two after it give each kind of string set the common name findForReplace,
// which lets cloneReplaceTemplate() pick the right search by argument type alone.
bool CString::findForReplace(IString__TPtrParams<PC<IString> > const& set, IString__Pos const& from,
                             bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const {
    return findForReplace_AnyOfStringsTemplate(set, from, caseSensitive, matchStart, matchEnd);
}

bool CString::findForReplace(IString__TPtrParams<char const*> const& set, IString__Pos const& from,
                             bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const {
    return findForReplace_AnyOfStringsTemplate(set, from, caseSensitive, matchStart, matchEnd);
}

bool CString::findForReplace(IString__TPtrParams<wchar_t const*> const& set, IString__Pos const& from,
                             bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const {
    return findForReplace_AnyOfStringsTemplate(set, from, caseSensitive, matchStart, matchEnd);
}

// ================================================================ replacing every match

template <class S, class R>
PCT<IString> CString::cloneReplaceTemplate(S& search, R& replacement, bool caseSensitive) const {
    // The next match that is not empty: an empty one (the empty text, or an empty
    // member of a set) replaces nothing, and the search moves on one character.
    auto nextMatch = [&](IString__Pos& from, IString__Pos& matchStart, IString__Pos& matchEnd) {
        // The loop goes round only for empty matches. It ends with a match that has a length, with
        // no match at all, or when no position is left to move to.
        for (;;) {
            if (!findForReplace(search, from, caseSensitive, matchStart, matchEnd)) return false;
            // A negative end offset means the end could not be located, and is treated as no
            // match, so the callers' byte arithmetic does not see it.
            if (matchEnd.charIndex != matchStart.charIndex) return matchEnd.byteOffset >= 0;
            // An empty text can match at the very end too. Stopping there is what ends the search,
            // since there is no further character to step over.
            if (matchStart.charIndex >= charCount) return false;
            from = posAdd(matchStart, 1);
            if (from.byteOffset < 0) return false;
        }
    };

    // The first pass only counts, so that the buffer can be allocated once at its final size. The
    // second pass then does the copying.
    long long matches = 0;
    long long removedBytes = 0;
    long long removedChars = 0;
    IString__Pos from = PosStart;
    IString__Pos matchStart;
    IString__Pos matchEnd;
    while (nextMatch(from, matchStart, matchEnd)) {
        ++matches;
        removedBytes += matchEnd.byteOffset - matchStart.byteOffset;
        removedChars += matchEnd.charIndex - matchStart.charIndex;
        // Continuing behind the match keeps matches from overlapping: "aa" is found once in "aaa",
        // not twice. The removed byte and character sums rely on this.
        from = matchEnd;
    }
    // Without a match no copy is made and the caller gets this same object, in its own encoding,
    // even if the replacement would not have fitted that encoding.
    if (matches == 0) return PCT<IString>(this);

    int replacementBytes = 0;
    int replacementChars = 0;
    if (!getEncodedSize(replacement, replacementBytes, replacementChars)) {
        if (encoding->getID() != CUTF8CharEncoding::ID) {
            // This encoding cannot hold the replacement: the result becomes UTF-8.
            PT<CString> copy = toDefaultUnicode();
            // The whole job starts again on the copy, because the byte counts gathered above
            // belong to the old encoding. The iterators can be reused since searching, measuring
            // and writing rewind them.
            return copy->cloneReplaceTemplate(search, replacement, caseSensitive);
        }
        // Not even UTF-8 holds it (beyond U+10FFFF): such characters are left out.
        measureEncodable(*encoding, replacement, replacementBytes, replacementChars);
    }

    // Replacing "," by "; " in "a,b,c" gives 5 - 2 + 2 * 2 = 7 bytes. The 64-bit counters make the
    // product 64-bit as well, so many matches of a long replacement are caught by checkedSize()
    // instead of wrapping.
    int bytes = checkedSize(dataBytes - removedBytes + matches * replacementBytes);
    int chars = checkedSize(charCount - removedChars + matches * replacementChars);

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + terminatorBytes(*encoding)]);
    // mark is the first source byte not yet copied or dropped, and offset is the next byte to
    // write in the result.
    int mark = 0;
    int offset = 0;
    from = PosStart;
    // This pass has to find exactly the matches of the first one, as the buffer was sized from
    // them. It therefore uses the same lambda and arguments, starting again from the beginning.
    while (nextMatch(from, matchStart, matchEnd)) {
        // For "a,b,c" with "; " the first match at byte 1 keeps "a" and sets mark to 2 and offset
        // to 3. The second at byte 3 keeps "b" and sets mark to 4 and offset to 6. The final copy
        // adds the last byte, "c", which makes the 7 bytes computed above.
        int keep = matchStart.byteOffset - mark;
        std::memcpy(buffer.get() + offset, data + mark, static_cast<size_t>(keep));
        offset += keep;
        writeText(*encoding, replacement, buffer.get(), offset, replacementBytes);
        offset += replacementBytes;
        mark = matchEnd.byteOffset;
        from = matchEnd;
    }
    // What follows the last match is copied here. When a match ends the string, mark equals
    // dataBytes and the length is 0.
    std::memcpy(buffer.get() + offset, data + mark, static_cast<size_t>(dataBytes - mark));
    return adoptBuilt(buffer, bytes, chars, encoding.get());
}

// ================================================================ case mapping

template <unsigned int (*Map)(unsigned int)> PCT<IString> CString::toFiltered() const {
    if (charCount == 0) return PCT<IString>(this);
    CStringDataIterator it;
    initIterator(it, PosStart);
    // The first pass finds out three things: the size of the mapped text, whether any character
    // changes, and whether the encoding can hold them all. Map returns one character for one, so a
    // mapping cannot lengthen the text in characters.
    long long total = 0;
    bool changed = false;
    bool encodable = true;
    while (it.next()) {
        unsigned int c = it.getChar();
        unsigned int mapped = Map(c);
        if (mapped != c) changed = true;
        // The size is taken from the mapped character, since upper and lower case can need
        // different numbers of bytes in UTF-8.
        int n = encoding->getEncodedCharBytes(mapped);
        if (n < 1) encodable = false;
        else total += n;
    }
    // This comes before the encoding check, so a string that the mapping leaves alone is returned
    // as the same object and is not converted.
    if (!changed) return PCT<IString>(this);
    // A mapped character that this encoding cannot hold makes the result UTF-8.
    if (!encodable && encoding->getID() != CUTF8CharEncoding::ID)
        return toDefaultUnicode()->toFiltered<Map>();

    int bytes = checkedSize(total);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes + terminatorBytes(*encoding)]);
    int offset = 0;
    int chars = 0;
    // The second pass maps every character again instead of storing the results of the first, so
    // Map must give the same answer both times.
    it.reset();
    while (it.next()) {
        unsigned int mapped = Map(it.getChar());
        // The limit passed is bytes, not the allocated size, which keeps the terminator's place
        // free.
        int next = encoding->encodeChar(mapped, buffer.get(), bytes, offset);
        // An offset that did not move means the character was left out, so it must not be counted.
        if (next > offset) ++chars;
        offset = next;
    }
    // The written length is passed rather than the measured one, so the terminator directly
    // follows the last character written.
    return adoptBuilt(buffer, offset, chars, encoding.get());
}

// ================================================================ operations

PCT<IString> CString::cloneAppend(IString const& text) const {
    // Appending is a replacement of zero characters at the end position, so nothing of the source
    // is dropped. The position is built from the two stored lengths and needs no search.
    CTextIterator it(text);
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::cloneAppend(char const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::cloneAppend(wchar_t const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(IString__Pos{charCount, dataBytes}, 0, it);
}

PCT<IString> CString::clonePrepend(IString const& text) const {
    // Prepending uses the same path with an empty section at the start, which leaves the head copy
    // at 0 bytes and makes the whole source the tail.
    CTextIterator it(text);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

PCT<IString> CString::clonePrepend(char const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

PCT<IString> CString::clonePrepend(wchar_t const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(PosStart, 0, it);
}

PCT<IString> CString::cloneReplaceSection(int start, int count, IString const& text) const {
    CTextIterator it(text);
    // A plain index has to be turned into a position first, because the section code needs the
    // byte offset as well as the character index. The overloads that take a position skip this
    // step.
    return cloneReplaceSectionIt(indexToPos(start), count, it);
}

PCT<IString> CString::cloneReplaceSection(IString__Pos start, int count, IString const& text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(start, count, it);
}

PCT<IString> CString::cloneReplaceSection(int start, int count, char const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(indexToPos(start), count, it);
}

PCT<IString> CString::cloneReplaceSection(IString__Pos start, int count, char const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(start, count, it);
}

PCT<IString> CString::cloneReplaceSection(int start, int count, wchar_t const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(indexToPos(start), count, it);
}

PCT<IString> CString::cloneReplaceSection(IString__Pos start, int count, wchar_t const* text) const {
    CTextIterator it(text);
    return cloneReplaceSectionIt(start, count, it);
}

// Both characters are passed on as they are. Their type selects the single-character forms of
// searching, measuring and writing, so no iterator is needed.
PCT<IString> CString::cloneReplace(unsigned int search, unsigned int replacement) const {
    return cloneReplaceTemplate(search, replacement, true);
}

PCT<IString> CString::cloneReplaceNoCase(unsigned int search, unsigned int replacement) const {
    return cloneReplaceTemplate(search, replacement, false);
}

PCT<IString> CString::cloneReplace(IString const& search, IString const& replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, true);
}

// Ignoring case affects only the search. The replacement is inserted as given: replacing "abc" by
// "x" in "ABC abc" gives "x x".
PCT<IString> CString::cloneReplaceNoCase(IString const& search, IString const& replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, false);
}

PCT<IString> CString::cloneReplace(char const* search, char const* replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, true);
}

PCT<IString> CString::cloneReplaceNoCase(char const* search, char const* replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, false);
}

PCT<IString> CString::cloneReplace(wchar_t const* search, wchar_t const* replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, true);
}

PCT<IString> CString::cloneReplaceNoCase(wchar_t const* search, wchar_t const* replacement) const {
    CTextIterator searchIt(search);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(searchIt, replacementIt, false);
}

// Each character that belongs to the set is a match of its own, so neighbours are not merged: with
// the set "," and ";" and the replacement "-", "a,;b" becomes "a--b".
PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                        unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                              unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<char> const& set, unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                              unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                        unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                              unsigned int replacement) const {
    CAnyOfCharsIterator it(set);
    return cloneReplaceTemplate(it, replacement, false);
}

// With a text as replacement, one character can be exchanged for several or, if the text is empty,
// simply removed.
PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                        IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                              IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<char> const& set, IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                              IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                        IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                              IString const& replacement) const {
    CAnyOfCharsIterator it(set);
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(it, replacementIt, false);
}

// The set is handed over without an iterator. The search looks at its members directly and creates
// one for the member that matched, to learn its length.
PCT<IString> CString::cloneReplaceAnyOf(IString__TPtrParams<PC<IString> > const& set,
                                        IString const& replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set,
                                              IString const& replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TPtrParams<char const*> const& set,
                                        char const* replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TPtrParams<char const*> const& set,
                                              char const* replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, false);
}

PCT<IString> CString::cloneReplaceAnyOf(IString__TPtrParams<wchar_t const*> const& set,
                                        wchar_t const* replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, true);
}

PCT<IString> CString::cloneReplaceAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set,
                                              wchar_t const* replacement) const {
    CTextIterator replacementIt(replacement);
    return cloneReplaceTemplate(set, replacementIt, false);
}

// The mapping is a template argument, so each direction gets its own instance of toFiltered(). A
// string that is already in lower case comes back as the same object.
PCT<IString> CString::toLower() const {
    return toFiltered<charToLower>();
}

PCT<IString> CString::toUpper() const {
    return toFiltered<charToUpper>();
}

} // namespace zuvo
