/*
 * Stores text as encoded bytes with their encoding and character count, and converts, walks and
 * indexes it. The CString constructors end in construct, which refers to, adopts or copies the
 * bytes; re-encoding first tries transcodeDirectly and otherwise sizes and writes the text in two
 * iterator passes. Iterators read the bytes without owning them, so the text must outlive them. A
 * position pairs a character index with a byte offset, and the last pair found is kept in an
 * atomic field, the one field that const methods here change. Null instances and the shared empty
 * string are made on first use.
 */
#include "zuvo/core/StringObject.h"

#include <climits>
#include <cstring>
#include <new>
#include <cwchar>

#include "zuvo/core/Exception.h"
#include "zuvo/core/StringCodecInline.h"

namespace zuvo {

namespace {

// Zero code units of every encoding's terminator; stands in for missing text.
unsigned char const g_ZeroBytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// These helpers return borrowed pointers; the global instance, not the caller, keeps the encoding
// alive.
ICharEncoding const* latin1Encoding() { return CLatin1CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf8Encoding() { return CUTF8CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf16Encoding() { return CUTF16CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* utf32Encoding() { return CUTF32CharEncoding::getGlobalInstance().get(); }
ICharEncoding const* cpEncoding() { return CCPCharEncoding::getGlobalInstance().get(); }

// Byte counts of string data are ints; a larger text is an allocation failure.
int checkedByteCount(long long bytes) {
    // The 8 bytes held back let callers add a terminator of up to 4 bytes to the result without
    // overflowing an int.
    if (bytes < 0 || bytes > INT_MAX - 8) throw std::bad_alloc();
    return static_cast<int>(bytes);
}

} // namespace

// ================================================================ data iterator

CStringDataIterator::CStringDataIterator(unsigned char const* textData, int textBytes,
                                         ICharEncoding const* textEncoding, int textChars,
                                         bool forwards, IString__Pos const& start) {
    // The bytes are only pointed to, so they must stay in place while the iterator is in use.
    init(textData, textBytes, textEncoding, textChars, forwards, start);
}

CStringDataIterator::CStringDataIterator(wchar_t const* text, int count, IString__Pos const* start) {
    if (!text) {
        text = L"";
        count = 0;
    }
    // A count of -1 means the text ends at its zero character; any other negative count is taken
    // as an empty text.
    int units = count == -1 ? static_cast<int>(std::wcslen(text)) : (count < 0 ? 0 : count);
    // Four bytes per unit relies on a 32-bit wchar_t. The character count is passed as -1,
    // unknown, and is worked out only when something asks for it.
    init(reinterpret_cast<unsigned char const*>(text), 4 * units, utf32Encoding(), -1, true,
         start ? *start : IString::PosStart);
}

// In Latin-1 a byte is a character, so the byte length also serves as the character count. A null
// text reads as empty.
CStringDataIterator::CStringDataIterator(char const* text) {
    if (!text) text = "";
    int bytes = static_cast<int>(std::strlen(text));
    init(reinterpret_cast<unsigned char const*>(text), bytes, latin1Encoding(), bytes, true,
         IString::PosStart);
}

// The encoding is held by a counted reference because init gets only a plain pointer to it. The
// text itself is not held, so the caller must keep it alive.
CStringObjectIterator::CStringObjectIterator(IString const& text, bool forwards,
                                             IString__Pos const& start)
    : m_encodingRef(text.getEncoding()) {
    init(text.getData(), text.getDataBytes(), m_encodingRef.get(), text.getLength(), forwards, start);
}

// Always walks forwards from the start; the reference to the encoding is in place before init uses
// it.
CTextIterator::CTextIterator(IString const& text) : m_encodingRef(text.getEncoding()) {
    init(text.getData(), text.getDataBytes(), m_encodingRef.get(), text.getLength(), true, IString::PosStart);
}

CTextIterator::CTextIterator(PC<IString> const& text) {
    // A null pointer reads as an empty Latin-1 text. The zero bytes give the iterator a valid
    // address, and no encoding reference is needed for a global instance.
    if (!text.get()) {
        init(g_ZeroBytes, 0, latin1Encoding(), 0, true, IString::PosStart);
        return;
    }
    // Must be set before init, which takes its plain encoding pointer from this member.
    m_encodingRef = text->getEncoding();
    init(text->getData(), text->getDataBytes(), m_encodingRef.get(), text->getLength(), true,
         IString::PosStart);
}

CTextIterator::CTextIterator(char const* text) {
    if (!text) text = "";
    int bytes = static_cast<int>(std::strlen(text));
    init(reinterpret_cast<unsigned char const*>(text), bytes, latin1Encoding(), bytes, true,
         IString::PosStart);
}

// Only the number of units is measured here; the character count stays unknown until it is needed.
CTextIterator::CTextIterator(wchar_t const* text) {
    if (!text) text = L"";
    init(reinterpret_cast<unsigned char const*>(text), 4 * static_cast<int>(std::wcslen(text)),
         utf32Encoding(), -1, true, IString::PosStart);
}

// A set's items: Latin-1 bytes, or code points in 32-bit units whose number the
// wide form leaves to be counted.
CString::CAnyOfCharsIterator::CAnyOfCharsIterator(IString__TParams<wchar_t> const& set) {
    // An empty set may have no items to point to, so the iterator is given the zero bytes instead.
    int n = set.ensureItemCount();
    init(n ? reinterpret_cast<unsigned char const*>(set.items) : g_ZeroBytes, 4 * n, utf32Encoding(), -1,
         true, IString::PosStart);
}

CString::CAnyOfCharsIterator::CAnyOfCharsIterator(IString__TParams<char> const& set) {
    int n = set.ensureItemCount();
    init(n ? reinterpret_cast<unsigned char const*>(set.items) : g_ZeroBytes, n, latin1Encoding(), n, true,
         IString::PosStart);
}

CString::CAnyOfCharsIterator::CAnyOfCharsIterator(IString__TParams<unsigned int> const& set) {
    // The items are code points already, so their number is passed on as the character count,
    // unlike in the wide form.
    int n = set.ensureItemCount();
    init(n ? reinterpret_cast<unsigned char const*>(set.items) : g_ZeroBytes, 4 * n, utf32Encoding(), n,
         true, IString::PosStart);
}

// ================================================================ construction

CString::CString(unsigned char const* bytes, int byteCount, int chars, bool terminated,
                 ICharEncoding const* textEncoding, DataHandling mode)
    : data(nullptr), dataBytes(0), zeroTerminated(false), ownsData(false), charCount(0), lastIndexPos(0) {
    construct(bytes, byteCount, chars, terminated, textEncoding, mode);
}

CString::CString(CString const& other)
    : IString(other), CObject(), data(nullptr), dataBytes(0), zeroTerminated(false),
      ownsData(false), charCount(0), lastIndexPos(0) {
    // A copy gets an array of its own even when the source only refers to its bytes, so it does
    // not depend on the source's lifetime. It is also always terminated, which toZ relies on. The
    // remembered position starts afresh.
    construct(other.data, other.dataBytes, other.charCount, other.zeroTerminated, other.encoding.get(),
              DataCopy);
}

CString::CString(char const* text, int count, DataHandling mode)
    : data(nullptr), dataBytes(0), zeroTerminated(false), ownsData(false), charCount(0), lastIndexPos(0) {
    // One count serves as bytes and characters. With -1 both are unknown, and construct finds the
    // terminator and counts up to it.
    construct(reinterpret_cast<unsigned char const*>(text), count, count, count == -1, latin1Encoding(),
              mode);
}

CString::CString(wchar_t const* text, int count, DataHandling mode)
    : data(nullptr), dataBytes(0), zeroTerminated(false), ownsData(false), charCount(0), lastIndexPos(0) {
    // The -1 has to be passed through unscaled: -4 would be taken as an empty text. A count of 5
    // becomes 20 bytes, whose characters construct then counts.
    construct(reinterpret_cast<unsigned char const*>(text), count == -1 ? -1 : 4 * count, -1,
              count == -1, utf32Encoding(), mode);
}

CString::CString(IString const& source, ICharEncoding const* target)
    : data(nullptr), dataBytes(0), zeroTerminated(false), ownsData(false), charCount(0), lastIndexPos(0) {
    if (!target) target = utf8Encoding();
    // On success the object is already built; on false no member has been touched, and the general
    // path below starts clean.
    if (transcodeDirectly(source, target)) return;
    CStringObjectIterator it(source);
    long long bytesNeeded = 0;
    int totalChars = 0;
    while (it.next()) {
        int n = target->getEncodedCharBytes(it.getChar());
        // A character the target cannot hold adds neither bytes nor a character, so charCount
        // describes the text as written, not the source.
        if (n < 1) continue;
        bytesNeeded += n;
        ++totalChars;
    }
    // The sum is kept in 64 bits and checked before the allocation, so a huge text throws instead
    // of wrapping round.
    int totalBytes = checkedByteCount(bytesNeeded);
    int t = target->getEncodedCharBytes(0);
    if (t < 1) t = 1;
    unsigned char* array = new unsigned char[totalBytes + t];
    int offset = 0;
    // The first pass used up the iterator; without a reset the second would write nothing.
    it.reset();
    while (it.next()) offset = target->encodeChar(it.getChar(), array, totalBytes, offset);
    // Clears the terminator and any bytes the second pass left unwritten, so the array holds no
    // uninitialised data.
    std::memset(array + offset, 0, static_cast<size_t>(totalBytes + t - offset));
    target->encodeChar(0, array + totalBytes, t, 0);
    // Ownership of the array passes to this object. The terminator lies beyond totalBytes and is
    // not part of the text.
    construct(array, totalBytes, totalChars, true, target, DataAdopt);
}

namespace {

// Writers of the encodings whose rules the library itself holds, for
// transcoding without a virtual call per character (the readers are in
// StringCodecInline.h): a writer sizes a character (0: it is left out) and
// writes it.
struct CLatin1Writer {
    static int const TerminatorBytes = 1;
    static bool const FixedWidth = true;
    // Always one byte, since a character outside Latin-1 is replaced and not dropped; the number
    // of characters stays the same.
    static int size(unsigned int) { return 1; }
    static int put(unsigned int c, unsigned char* out, int offset) {
        // U+00E9 is stored as the byte E9, while U+20AC becomes '?'.
        out[offset] = c < 256 ? static_cast<unsigned char>(c) : static_cast<unsigned char>('?');
        return 1;
    }
};

struct CUTF8Writer {
    static int const TerminatorBytes = 1;
    static bool const FixedWidth = false;
    // This size may be 0, which makes transcode leave the character out.
    static int size(unsigned int c) { return codec::utf8EncodedCharBytes(c); }
    static int put(unsigned int c, unsigned char* out, int offset) { return codec::utf8Put(c, out + offset); }
};

struct CUTF16Writer {
    static int const TerminatorBytes = 2;
    static bool const FixedWidth = false;
    static int size(unsigned int c) { return codec::utf16EncodedCharBytes(c); }
    static int put(unsigned int c, unsigned char* out, int offset) { return codec::utf16Put(c, out, offset); }
};

struct CUTF32Writer {
    static int const TerminatorBytes = 4;
    static bool const FixedWidth = true;
    static int size(unsigned int) { return 4; }
    static int put(unsigned int c, unsigned char* out, int offset) {
        // The copy through a 32-bit variable writes the unit in the machine's byte order and needs
        // no aligned output address.
        uint32_t u = c;
        std::memcpy(out + offset, &u, 4);
        return 4;
    }
};

// The text re-encoded into a new terminated array: at most maxChars characters,
// those the writer cannot hold left out. A fixed-width target is written in one
// pass into room for every character; the others are sized first.
template <class R, class W>
unsigned char* transcode(unsigned char const* src, int srcBytes, int maxChars, int& outBytes, int& outChars) {
    // A character takes at least one unit, so the source bounds the count: 10 bytes of UTF-16 hold
    // at most 5 characters even if 8 are claimed. This also keeps the room for a fixed-width
    // target in proportion to the source.
    if (maxChars > srcBytes / R::UnitBytes) maxChars = srcBytes / R::UnitBytes;
    long long room = 0;
    unsigned int c = 0;
    if (W::FixedWidth) {
        // An upper bound: a source that ends early leaves the tail of the array unused, and
        // outBytes then reports the smaller size.
        room = static_cast<long long>(maxChars) * W::size(0);
    } else {
        int pos = 0;
        int n = 0;
        while (n < maxChars) {
            // Characters below 0x80 take one unit in every target.
            int run = R::asciiRun(src, srcBytes, pos, maxChars - n);
            // The size of character 0 stands for that of every character in the run: 1 byte in
            // UTF-8, 2 in UTF-16.
            room += static_cast<long long>(run) * W::size(0);
            n += run;
            pos += run * R::UnitBytes;
            // The limit is tested before the read, so no character beyond it is decoded. A result
            // of -1 means nothing more can be read and ends the pass.
            if (n >= maxChars || (pos = R::next(c, src, srcBytes, pos)) == -1) break;
            room += W::size(c);
            // Counts characters read, including those of size 0, because maxChars limits the
            // source and not the output.
            ++n;
        }
    }
    int total = checkedByteCount(room);
    // Room for the terminator comes on top of the checked total. Latin-1 "aé" to UTF-8 needs 1 + 2
    // = 3 bytes, so 4 are allocated, with outBytes 3 and outChars 2.
    unsigned char* array = new unsigned char[static_cast<size_t>(total) + W::TerminatorBytes];
    int offset = 0;
    int chars = 0;
    int pos = 0;
    int n = 0;
    // Repeats the steps of the sizing loop exactly. Both must stop at the same place and skip the
    // same characters, or the writes would no longer match the room.
    while (n < maxChars) {
        int run = R::asciiRun(src, srcBytes, pos, maxChars - n);
        for (int i = 0; i < run; ++i) {
            // The unit is the code point itself within a run. With 16-bit units, i = 3 lies 6
            // bytes beyond pos.
            unsigned int a = R::UnitBytes == 1 ? src[pos + i] : codec::readUnit16(src, pos + 2 * i);
            offset += W::put(a, array, offset);
        }
        chars += run;
        n += run;
        pos += run * R::UnitBytes;
        if (n >= maxChars || (pos = R::next(c, src, srcBytes, pos)) == -1) break;
        ++n;
        // A character left out has already counted towards maxChars but must not count in
        // outChars.
        if (W::size(c) == 0) continue;
        offset += W::put(c, array, offset);
        ++chars;
    }
    // Written directly after the last byte used, which for a fixed-width target may be before the
    // end of the array.
    std::memset(array + offset, 0, static_cast<size_t>(W::TerminatorBytes));
    outBytes = offset;
    outChars = chars;
    return array;
}

// Chooses the writer once per text, so that the loops in transcode run without virtual calls. An
// unknown target gives null; transcodeDirectly rules that out beforehand.
template <class R>
unsigned char* transcodeTo(int targetID, unsigned char const* src, int srcBytes, int maxChars, int& outBytes,
                           int& outChars) {
    switch (targetID) {
    case CLatin1CharEncoding::ID: return transcode<R, CLatin1Writer>(src, srcBytes, maxChars, outBytes, outChars);
    case CUTF8CharEncoding::ID: return transcode<R, CUTF8Writer>(src, srcBytes, maxChars, outBytes, outChars);
    case CUTF16CharEncoding::ID: return transcode<R, CUTF16Writer>(src, srcBytes, maxChars, outBytes, outChars);
    case CUTF32CharEncoding::ID: return transcode<R, CUTF32Writer>(src, srcBytes, maxChars, outBytes, outChars);
    default: return nullptr;
    }
}

// Must list the same encodings as the switches here and in transcodeDirectly. One added only here
// would give a null array, or be read as UTF-32.
bool isOwnRulesEncoding(int id) {
    return id == CLatin1CharEncoding::ID || id == CUTF8CharEncoding::ID || id == CUTF16CharEncoding::ID ||
           id == CUTF32CharEncoding::ID;
}

} // namespace

// Between Latin-1, UTF-8, UTF-16 and UTF-32 the characters are read and written
// directly; the result is what the iterator walk gives. False for other encodings.
bool CString::transcodeDirectly(IString const& source, ICharEncoding const* target) {
    int targetID = target->getID();
    int sourceID = source.getEncodingID();
    // Checked before anything is allocated or set, because after false the calling constructor
    // goes on to build the object itself.
    if (!isOwnRulesEncoding(targetID) || !isOwnRulesEncoding(sourceID)) return false;
    unsigned char const* src = source.getData();
    int srcBytes = source.getDataBytes();
    int maxChars = source.getLength();
    // A source without data becomes zero bytes, from which transcode still makes a terminated,
    // empty array.
    if (!src || srcBytes < 0) srcBytes = 0;
    if (maxChars < 0) maxChars = 0;
    int bytes = 0;
    int chars = 0;
    unsigned char* array = nullptr;
    switch (sourceID) {
    case CLatin1CharEncoding::ID:
        array = transcodeTo<codec::CLatin1Reader>(targetID, src, srcBytes, maxChars, bytes, chars);
        break;
    case CUTF8CharEncoding::ID:
        array = transcodeTo<codec::CUTF8Reader>(targetID, src, srcBytes, maxChars, bytes, chars);
        break;
    case CUTF16CharEncoding::ID:
        array = transcodeTo<codec::CUTF16Reader>(targetID, src, srcBytes, maxChars, bytes, chars);
        break;
    // Only UTF-32 can arrive here, as the check above has turned away every other encoding.
    default:
        array = transcodeTo<codec::CUTF32Reader>(targetID, src, srcBytes, maxChars, bytes, chars);
        break;
    }
    construct(array, bytes, chars, true, target, DataAdopt);
    return true;
}

// Expects an object that owns nothing yet, since earlier data is not released. With DataAdopt the
// bytes must come from new[], because the destructor uses delete[]; with DataRefer they must
// outlive the object.
void CString::construct(unsigned char const* bytes, int byteCount, int chars, bool terminated,
                        ICharEncoding const* textEncoding, DataHandling mode) {
    if (!textEncoding) textEncoding = utf8Encoding();
    encoding = textEncoding;
    if (!bytes) {
        // No text at all: an empty one that owns nothing.
        bytes = g_ZeroBytes;
        byteCount = 0;
        chars = 0;
        terminated = true;
        // Even an adopting call must only refer here, or the destructor would delete the static
        // zero bytes.
        mode = DataRefer;
    }
    // The encoding does the search because the terminator's width depends on it: a single zero
    // byte does not end a UTF-16 text.
    if (byteCount == -1) byteCount = textEncoding->findZeroTerminator(bytes);
    if (byteCount < 0) byteCount = 0;
    if (mode == DataAdopt || mode == DataRefer) {
        data = bytes;
        ownsData = mode == DataAdopt;
        zeroTerminated = terminated;
    } else {
        // The terminator is as wide as the encoding makes character 0, and at least one byte.
        int t = textEncoding->getEncodedCharBytes(0);
        if (t < 1) t = 1;
        unsigned char* array = new unsigned char[checkedByteCount(static_cast<long long>(byteCount) + t)];
        std::memcpy(array, bytes, static_cast<size_t>(byteCount));
        // Zeroing first leaves the terminator valid even if encodeChar writes fewer than t bytes.
        std::memset(array + byteCount, 0, static_cast<size_t>(t));
        textEncoding->encodeChar(0, array + byteCount, t, 0);
        data = array;
        ownsData = true;
        zeroTerminated = true;
    }
    dataBytes = byteCount;
    // A given count is taken as it is, so callers must pass the true number or -1. Counting reads
    // data and dataBytes, which is why it comes last.
    charCount = chars == -1 ? textEncoding->getEncodedSequenceCount(data, dataBytes, 0) : chars;
}

CString::~CString() {
    // Referred data belongs to someone else: a slice's parent, a static array or the caller.
    if (ownsData) delete[] data;
}

// The iterator gets plain pointers into this string, so it must not be used after the string is
// gone.
void CString::initIterator(CStringDataIterator& it, IString__Pos const& start, bool forwards) const {
    it.init(data, dataBytes, encoding.get(), charCount, forwards, start);
}

// Index -1 and anything at or beyond the length become the end; lower negatives become the start.
// An offset within the data is accepted without checking it against the index, so the two must
// come from the same string and belong together.
IString__Pos CString::clampPos(IString__Pos const& pos) const {
    if (pos.charIndex == -1 || pos.charIndex >= charCount) return endPos();
    if (pos.charIndex < 0) return PosStart;
    // The index is good but the offset is not, so the offset is worked out again from the index.
    if (pos.byteOffset < 0 || pos.byteOffset > dataBytes) return indexToPos(pos.charIndex);
    return pos;
}

// Prepares a search for the last match at or before a start. False means there is no character to
// look at, as in an empty string. Otherwise lastIndex is the highest index that may match.
bool CString::initReverseScan(CStringDataIterator& it, IString__Pos const& start, int& lastIndex) const {
    if (start.charIndex < -1) return false;
    IString__Pos from = clampPos(start);
    // The end position has no character of its own, so in a string of length 5 a search from the
    // end begins at index 4.
    lastIndex = from.charIndex == charCount ? charCount - 1 : from.charIndex;
    if (lastIndex < 0) return false;
    // A backward iterator delivers the character before its position, so the position moves one
    // further on: to deliver index 2 first, it starts at 3.
    if (encoding->canFindPrevChar()) {
        // The first character delivered is the one at the start.
        if (from.charIndex != charCount) from = posAdd(from, 1);
        // The step may have failed to find an offset; the end is then the place to start from.
        if (from.byteOffset < 0) from = endPos();
        initIterator(it, from, false);
    } else {
        // This encoding cannot be read backwards, so the scan runs forwards from the start. The
        // caller must stop after lastIndex and keep the latest match.
        initIterator(it, PosStart, true);
    }
    return true;
}

// ================================================================ positions and characters

int CString::rememberPos(IString__Pos const& pos) const {
    // Hands the index back unchanged, so a caller can store the position and return its index in
    // one step. Positions without a usable offset are not stored, nor is index 0, since 0 marks an
    // empty store.
    if (pos.charIndex > 0 && pos.byteOffset >= 0 && pos.byteOffset <= dataBytes) {
        int id = encoding->getID();
        if (id == CUTF8CharEncoding::ID || id == CUTF16CharEncoding::ID) {
            // Index and offset share one 64-bit word, so a thread never sees the index of one pair
            // with the offset of another. Index 3 at offset 5 is stored as 0x0000000300000005.
            // Relaxed order is enough: the pair is only a hint about bytes that do not change, and
            // losing one merely costs a longer walk.
            lastIndexPos.store(static_cast<uint64_t>(static_cast<uint32_t>(pos.charIndex)) << 32 |
                                   static_cast<uint32_t>(pos.byteOffset),
                               std::memory_order_relaxed);
        }
    }
    return pos.charIndex;
}

IString__Pos CString::indexToPos(int index) const {
    // The end is returned as a symbol without an offset being worked out; clampPos turns it into
    // the real end.
    if (index == -1) return PosEnd;
    int id = encoding->getID();
    if (index < 1 || (id != CUTF8CharEncoding::ID && id != CUTF16CharEncoding::ID)) {
        return IString__Pos{index, encoding->indexToOffset(data, dataBytes, index)};
    }
    // UTF-8 and UTF-16: on from the last pair worked out when it lies before the
    // index, so that a walk forward by index costs as much as one by positions.
    // (Latin-1 and UTF-32 need no walk; the code page depends on the locale.)
    uint64_t last = lastIndexPos.load(std::memory_order_relaxed);
    int lastIndex = static_cast<int>(last >> 32);
    int lastOffset = static_cast<int>(last & 0xffffffffu);
    int offset;
    // An index before the remembered one is walked from the start of the text.
    if (lastIndex > 0 && lastIndex <= index && lastOffset <= dataBytes) {
        // With the UTF-8 text "aéb€" and index 2 at offset 3 remembered, index 3 needs one step
        // from there: 1 byte, giving offset 4. The step is relative to lastOffset and must be
        // added to it.
        int step = encoding->indexToOffset(data + lastOffset, dataBytes - lastOffset, index - lastIndex);
        offset = step == -1 ? -1 : lastOffset + step;
    } else {
        offset = encoding->indexToOffset(data, dataBytes, index);
    }
    // A failed lookup leaves the earlier pair in place, so a later walk can still start from it.
    if (offset != -1) {
        lastIndexPos.store(static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32 | static_cast<uint32_t>(offset),
                           std::memory_order_relaxed);
    }
    return IString__Pos{index, offset};
}

// Going forwards walks only count characters from the known offset. Going back cannot use that
// offset and looks up the target index instead.
IString__Pos CString::posAdd(IString__Pos pos, int count) const {
    int target = pos.charIndex + count;
    if (count < 0) return indexToPos(target);
    if (count == 0) return pos;
    // Without a usable offset the index still advances, and -1 tells the caller that the offset is
    // unknown.
    if (pos.byteOffset < 0 || pos.byteOffset > dataBytes) return IString__Pos{target, -1};
    int step = encoding->indexToOffset(data + pos.byteOffset, dataBytes - pos.byteOffset, count);
    return IString__Pos{target, step == -1 ? -1 : pos.byteOffset + step};
}

bool CString::canFindPrevChar() const { return encoding->canFindPrevChar(); }

// Returns the character at the position and moves past it. 0 is returned at the end but also for a
// real zero character, so callers should tell the two apart by the position.
unsigned int CString::nextChar(IString__Pos& pos) const {
    if (pos.charIndex >= charCount) return 0;
    unsigned int c = 0;
    // The result is the offset just after the character, which becomes the next position's offset.
    int end = encoding->decodeChar(c, data, dataBytes, pos.byteOffset);
    if (end == -1) {
        // Nothing more to read from here: the position goes to the end.
        pos = IString__Pos{charCount, dataBytes};
        return 0;
    }
    pos = IString__Pos{pos.charIndex + 1, end};
    return c;
}

// Steps back first and returns the character stepped over. At the start it returns 0 before the
// encoding is asked, so the exception comes only when there is something to step back to.
unsigned int CString::prevChar(IString__Pos& pos) const {
    if (pos.charIndex == 0) return 0;
    if (!encoding->canFindPrevChar()) throw CMethodNotImplementedError(String(), nullptr, nullptr);
    unsigned int c = 0;
    int start = encoding->decodePrevChar(c, data, dataBytes, pos.byteOffset);
    // When decoding fails the position jumps to the start, so a loop that runs until index 0 still
    // ends.
    if (start == -1) {
        pos = PosStart;
        return 0;
    }
    pos = IString__Pos{pos.charIndex - 1, start};
    return c;
}

// Only the byte offset is used; the index is not checked. An offset that cannot be decoded gives
// 0.
unsigned int CString::getCharAt(IString__Pos pos) const {
    unsigned int c = 0;
    return encoding->decodeChar(c, data, dataBytes, pos.byteOffset) == -1 ? 0 : c;
}

unsigned int CString::getCharAt(int index) const { return getCharAt(indexToPos(index)); }

// Checks the index before reading, so positions outside the string, including the symbolic end,
// give 0.
unsigned int CString::getCharAtLax(IString__Pos pos) const {
    if (pos.charIndex < 0 || pos.charIndex >= charCount) return 0;
    return getCharAt(pos);
}

unsigned int CString::getCharAtLax(int index) const {
    // Tested before the conversion, which would take -1 as the end and might walk the whole text
    // for an index that is too large.
    if (index < 0 || index >= charCount) return 0;
    return getCharAtLax(indexToPos(index));
}

// ================================================================ object core

bool CString::isNull() const { return false; }
int CString::getEncodingID() const { return encoding->getID(); }
bool CString::hasEncoding(int id) const { return encoding->getID() == id; }
PC<ICharEncoding> CString::getEncoding() const { return encoding; }
int CString::getLength() const { return charCount; }
bool CString::isEmpty() const { return charCount == 0; }
bool CString::isZeroTerminated() const { return zeroTerminated; }
unsigned char const* CString::getData() const { return data; }
int CString::getDataBytes() const { return dataBytes; }

// A terminated string returns itself and costs no copy. Otherwise the copy constructor makes a
// terminated array, and CAdoptRef takes over the new object's first reference.
PCT<IString> CString::toZ() const {
    if (zeroTerminated) return PCT<IString>(this);
    return PCT<IString>(new CString(*this), CAdoptRef());
}

// Makes a new object even when this string is already in UTF-8.
PT<CString> CString::toDefaultUnicode() const {
    return newObj<CString, IString, ICharEncoding const*>(*this, utf8Encoding());
}

// A size of 0 bytes means this string's encoding cannot hold the character; chars is 1 even then,
// so check the result first.
bool CString::getEncodedSize(unsigned int c, int& bytes, int& chars) const {
    bytes = encoding->getEncodedCharBytes(c);
    chars = 1;
    return bytes != 0;
}

int CString::encode(unsigned int c, unsigned char* buffer, int bufferBytes, int offset) const {
    return encoding->encodeChar(c, buffer, bufferBytes, offset);
}

// Measures the whole text from its start, wherever the iterator stood. On false the sums cover
// only the characters before the one that cannot be encoded, and the iterator is left in the
// middle.
bool CString::getEncodedSize(CStringDataIterator& it, int& bytes, int& chars) const {
    bytes = 0;
    chars = 0;
    it.reset();
    while (it.next()) {
        int n = encoding->getEncodedCharBytes(it.getChar());
        if (n == 0) return false;
        bytes += n;
        ++chars;
    }
    return true;
}

// Resets the iterator itself, so one that getEncodedSize has used up can be passed straight on.
// Returns the offset after the last character, or -1 as soon as one fails; no terminator is added.
int CString::encode(CStringDataIterator& it, unsigned char* buffer, int bufferBytes, int offset) const {
    it.reset();
    while (it.next()) {
        offset = encoding->encodeChar(it.getChar(), buffer, bufferBytes, offset);
        if (offset == -1) break;
    }
    return offset;
}

// ================================================================ slices

CStringSlice::CStringSlice(unsigned char const* bytes, int byteCount, int chars,
                           PC<ICharEncoding> const& textEncoding, CString const* parentString)
    : CString(bytes, byteCount, chars, false, textEncoding.get(), DataRefer), parent(parentString) {}

// A slice refers to its parent's bytes, and holding the parent keeps them alive. It is let go
// before the base destructor runs, which is fine because that one does not touch data it does not
// own. Slices are marked as not terminated, so toZ copies them.
CStringSlice::~CStringSlice() { parent = nullptr; }

// ================================================================ concrete classes

CLatin1String::CLatin1String(char const* text, int length, DataHandling mode)
    : CString(text, length, mode) {}
CLatin1String::CLatin1String(IString const& source) : CString(source, latin1Encoding()) {}
CLatin1String::~CLatin1String() {}

// A byte count of -1 also says that the text is terminated. With an explicit count the string is
// treated as not terminated, whatever byte follows.
CUTF8String::CUTF8String(unsigned char const* bytes, int byteCount, int chars, DataHandling mode)
    : CString(bytes, byteCount, chars, byteCount == -1, utf8Encoding(), mode) {}
CUTF8String::CUTF8String(IString const& source) : CString(source, utf8Encoding()) {}
CUTF8String::~CUTF8String() {}

// A stray byte after the last 16-bit unit is left out.
CUTF16String::CUTF16String(unsigned char const* bytes, int byteCount, int chars, DataHandling mode)
    : CString(bytes, byteCount > 0 ? byteCount & ~1 : byteCount, chars, byteCount == -1, utf16Encoding(), mode) {}
CUTF16String::CUTF16String(IString const& source) : CString(source, utf16Encoding()) {}
CUTF16String::~CUTF16String() {}

// A unit is a character here, so unitCount gives the characters directly. The -1 is kept apart
// from the scaling so that construct still recognises it.
CUTF32String::CUTF32String(unsigned int const* units, int unitCount, DataHandling mode)
    : CString(reinterpret_cast<unsigned char const*>(units), unitCount == -1 ? -1 : 4 * unitCount,
              unitCount, unitCount == -1, utf32Encoding(), mode) {}
CUTF32String::CUTF32String(IString const& source) : CString(source, utf32Encoding()) {}
CUTF32String::~CUTF32String() {}

// Takes its length in bytes, not in wide characters: three characters need a byteCount of 12.
CWCharString::CWCharString(wchar_t const* text, int byteCount, int chars, DataHandling mode)
    : CString(reinterpret_cast<unsigned char const*>(text), byteCount, chars, byteCount == -1,
              utf32Encoding(), mode) {}
CWCharString::CWCharString(IString const& source) : CString(source, utf32Encoding()) {}
CWCharString::~CWCharString() {}

// Offers no choice of data handling: the bytes are always copied, so the caller's buffer may go
// afterwards.
CCPString::CCPString(unsigned char const* bytes, int byteCount, int chars)
    : CString(bytes, byteCount, chars, byteCount == -1, cpEncoding(), DataCopy) {}
CCPString::CCPString(IString const& source) : CString(source, cpEncoding()) {}
CCPString::~CCPString() {}

// ================================================================ null instances

// The null instances and the shared empty string are made once on first use
// and live as long as the process: immutable, they need no release, and making
// them takes no framework lock (a lookup holding a lock of its own may be the
// first to need one).

#define ZUVO_DEFINE_STRING_NULL_INSTANCE(C, UNIT, EMPTY_TEXT)                        \
    PT<IString> C::createNullInstance() {                                            \
        return PT<IString>(new TNullString<UNIT, C>(EMPTY_TEXT), CAdoptRef());       \
    }                                                                                \
    P<IString>& C::getNullInstance() {                                               \
        static P<IString>* g_pNullInstance = new P<IString>(createNullInstance());    \
        return *g_pNullInstance;                                                     \
    }

namespace {
// Each array is one zero unit of its encoding, as wide as the terminator a search looks for. The
// 32-bit one is an array of ints, which also gives it the right alignment.
unsigned char const g_Null16Data[2] = {0, 0};
unsigned int const g_Null32Data[1] = {0};
unsigned char const g_NullByteText[1] = {0};
} // namespace

// Each use defines a maker and a getter for one class. The getter's static pointer is initialised
// once even if several threads call it first together.
ZUVO_DEFINE_STRING_NULL_INSTANCE(CLatin1String, char, "")
ZUVO_DEFINE_STRING_NULL_INSTANCE(CUTF8String, unsigned char, g_NullByteText)
ZUVO_DEFINE_STRING_NULL_INSTANCE(CUTF16String, unsigned char, g_Null16Data)
ZUVO_DEFINE_STRING_NULL_INSTANCE(CUTF32String, unsigned int, g_Null32Data)
ZUVO_DEFINE_STRING_NULL_INSTANCE(CWCharString, wchar_t, L"")
ZUVO_DEFINE_STRING_NULL_INSTANCE(CCPString, unsigned char, g_NullByteText)

#undef ZUVO_DEFINE_STRING_NULL_INSTANCE

// ================================================================ the empty string

PT<IString> createEmptyStringInstance() {
    // The text must be static because the string made from it only refers to it and lives on.
    static unsigned char const g_EmptyText[1] = {0};
    return PT<IString>(new CUTF8String(g_EmptyText, -1, -1, CString::DataRefer), CAdoptRef());
}

// The pointer is never deleted, so the string can still be used while other static objects are
// being destroyed. Callers get the shared pointer itself by reference; assigning to it would
// change the empty string for everyone.
P<IString>& String::getEmptyString() {
    static P<IString>* g_pEmptyString = new P<IString>(createEmptyStringInstance());
    return *g_pEmptyString;
}

} // namespace zuvo
