// Searching and counting characters, strings and members of sets: the scans
// behind the public finds and counts.
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zuvo/core/StringCodecInline.h"
#include "zuvo/core/StringObject.h"
#include "zuvo/core/Unicode.h"

namespace zuvo {

namespace {

inline bool sameChar(unsigned int a, unsigned int b, bool caseSensitive) {
    return a == b || (!caseSensitive && charToLower(a) == charToLower(b));
}

// The index of c in the set, or -1; the set is rewound first.
inline int memberOf(CStringDataIterator& set, unsigned int c, bool caseSensitive) {
    set.reset();
    for (int k = 0; set.next(); ++k) {
        if (sameChar(set.getChar(), c, caseSensitive)) return k;
    }
    return -1;
}

// The first character the iterator delivers for which test gives a member index
// (0 and up); nothing found: PosNone and -1.
template <class Test> IString__Pos scanForward(CStringDataIterator& it, Test test, int* member) {
    while (it.next()) {
        int k = test(it.getChar());
        if (k >= 0) {
            if (member) *member = k;
            return it.getPos();
        }
    }
    if (member) *member = -1;
    return IString::PosNone;
}

// The last such character up to lastIndex, over an iterator made by
// CString::initReverseScan: a backward one stops at the first hit, a forward one
// remembers the last.
template <class Test>
IString__Pos scanReverse(CStringDataIterator& it, int lastIndex, Test test, int* member) {
    if (!it.forward) return scanForward(it, test, member);
    IString__Pos found = IString::PosNone;
    int foundMember = -1;
    while (it.next()) {
        IString__Pos pos = it.getPos();
        if (pos.charIndex > lastIndex) break;
        int k = test(it.getChar());
        if (k >= 0) {
            found = pos;
            foundMember = k;
        }
    }
    if (member) *member = foundMember;
    return found;
}

// charToLower, without the table for ASCII (where only A to Z change).
inline unsigned int foldCase(unsigned int c) {
    if (c < 0x80) return c - 'A' < 26u ? c + 32 : c;
    return charToLower(c);
}

// Needles up to this many characters are read once into an array.
int const ShortNeedle = 64;

template <bool CaseSensitive> inline unsigned int comparable(unsigned int c) {
    return CaseSensitive ? c : foldCase(c);
}

// How many bytes from p on (at most run) are below 0x80 and not one of the two
// given bytes: where a byte-wise scan for a match of a character below 0x80 can
// resume. Sixteen bytes at a time where SSE2 is there.
inline int asciiSkip(unsigned char const* p, int run, unsigned char a, unsigned char b) {
    int q = 0;
#if defined(__SSE2__)
    __m128i const va = _mm_set1_epi8(static_cast<char>(a));
    __m128i const vb = _mm_set1_epi8(static_cast<char>(b));
    for (; run - q >= 16; q += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + q));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), v);
        int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return q + __builtin_ctz(static_cast<unsigned int>(mask));
    }
#endif
    while (q < run && p[q] < 0x80 && p[q] != a && p[q] != b) ++q;
    return q;
}

// The first match of the needle (its characters made comparable) at or after
// `from`, reading the text's bytes directly: the same places and positions as
// the data iterator's walk, which ends after charCount characters.
template <class R, bool CaseSensitive>
IString__Pos findInText(unsigned char const* data, int dataBytes, int charCount, IString__Pos from,
                        unsigned int const* needle, int needleChars) {
    unsigned int const first = needle[0];
    // The bytes below 0x80 that are the first character or fold to it (0x80,
    // which a byte below 0x80 never is, when there are fewer than two).
    unsigned char firstBytes[2] = {0x80, 0x80};
    if (first < 0x80) {
        firstBytes[0] = firstBytes[1] = static_cast<unsigned char>(first);
        if (!CaseSensitive && first - 'a' < 26u) firstBytes[1] = static_cast<unsigned char>(first - 32);
    }
    int index = from.charIndex;
    int pos = from.byteOffset;
    unsigned int c = 0;
    while (index < charCount) {
        if (R::UnitBytes == 1) {
            // Bytes below 0x80 are characters of their own: passed over without
            // decoding up to the next one that could begin a match.
            int run = dataBytes - pos < charCount - index ? dataBytes - pos : charCount - index;
            int q = asciiSkip(data + pos, run, firstBytes[0], firstBytes[1]);
            pos += q;
            index += q;
            if (index >= charCount) break;
        }
        int end = R::next(c, data, dataBytes, pos);
        if (end == -1) break;
        if (comparable<CaseSensitive>(c) == first) {
            int k = 1;
            int at = end;
            for (; k < needleChars; ++k) {
                // The text ends before the needle: no later place can match either.
                if (index + k >= charCount) return IString::PosNone;
                unsigned int d = 0;
                int next = R::next(d, data, dataBytes, at);
                if (next == -1) return IString::PosNone;
                if (comparable<CaseSensitive>(d) != needle[k]) break;
                at = next;
            }
            if (k == needleChars) return IString__Pos{index, pos};
        }
        pos = end;
        ++index;
    }
    return IString::PosNone;
}

template <class R>
IString__Pos findInText(unsigned char const* data, int dataBytes, int charCount, IString__Pos from,
                        unsigned int const* needle, int needleChars, bool caseSensitive) {
    return caseSensitive ? findInText<R, true>(data, dataBytes, charCount, from, needle, needleChars)
                         : findInText<R, false>(data, dataBytes, charCount, from, needle, needleChars);
}

// Tests that give 0 for a hit and -1 otherwise, or a member index.
struct CEqualTo {
    unsigned int c;
    bool caseSensitive;
    int operator()(unsigned int x) const { return sameChar(x, c, caseSensitive) ? 0 : -1; }
};

struct COtherThan {
    unsigned int c;
    bool caseSensitive;
    int operator()(unsigned int x) const { return sameChar(x, c, caseSensitive) ? -1 : 0; }
};

struct CInSet {
    CStringDataIterator* set;
    bool caseSensitive;
    int operator()(unsigned int x) const { return memberOf(*set, x, caseSensitive); }
};

struct CNotInSet {
    CStringDataIterator* set;
    bool caseSensitive;
    int operator()(unsigned int x) const { return memberOf(*set, x, caseSensitive) < 0 ? 0 : -1; }
};

} // namespace

// ================================================================ one character

IString__Pos CString::findChar(unsigned int c, IString__Pos const& start, bool caseSensitive) const {
    // From the end, or from beyond it, nothing is found.
    if (start.charIndex == -1 || start.charIndex > charCount) return PosNone;
    CStringDataIterator it;
    initIterator(it, clampPos(start));
    return scanForward(it, CEqualTo{c, caseSensitive}, nullptr);
}

IString__Pos CString::reverseFindChar(unsigned int c, IString__Pos const& start, bool caseSensitive) const {
    CStringDataIterator it;
    int lastIndex = 0;
    if (!initReverseScan(it, start, lastIndex)) return PosNone;
    return scanReverse(it, lastIndex, CEqualTo{c, caseSensitive}, nullptr);
}

int CString::countChar(unsigned int c, bool caseSensitive) const {
    CStringDataIterator it;
    initIterator(it, PosStart);
    int n = 0;
    while (it.next()) {
        if (sameChar(it.getChar(), c, caseSensitive)) ++n;
    }
    return n;
}

int CString::findCharInIterator(CStringDataIterator& it, unsigned int c, bool caseSensitive) const {
    for (int k = 0; it.next(); ++k) {
        if (sameChar(it.getChar(), c, caseSensitive)) return k;
    }
    return -1;
}

IString__Pos CString::findOtherThan(unsigned int c, bool caseSensitive) const {
    CStringDataIterator it;
    initIterator(it, PosStart);
    return scanForward(it, COtherThan{c, caseSensitive}, nullptr);
}

IString__Pos CString::reverseFindOtherThan(unsigned int c, bool caseSensitive) const {
    CStringDataIterator it;
    int lastIndex = 0;
    if (!initReverseScan(it, PosEnd, lastIndex)) return PosNone;
    return scanReverse(it, lastIndex, COtherThan{c, caseSensitive}, nullptr);
}

IString__Pos CString::findOtherThan(CStringDataIterator& set, bool caseSensitive) const {
    CStringDataIterator it;
    initIterator(it, PosStart);
    return scanForward(it, CNotInSet{&set, caseSensitive}, nullptr);
}

IString__Pos CString::reverseFindOtherThan(CStringDataIterator set, bool caseSensitive) const {
    CStringDataIterator it;
    int lastIndex = 0;
    if (!initReverseScan(it, PosEnd, lastIndex)) return PosNone;
    return scanReverse(it, lastIndex, CNotInSet{&set, caseSensitive}, nullptr);
}

// ================================================================ strings

IString__Pos CString::findIt(CStringDataIterator& needle, IString__Pos const& start,
                             bool caseSensitive) const {
    // From beyond the end nothing is found, not even the empty text.
    if (start.charIndex > charCount) return PosNone;
    IString__Pos from = clampPos(start);
    if (needle.totalChars != -1 &&
        needle.ensureIterateCharCountInitialized() > charCount - from.charIndex)
        return PosNone;
    needle.reset();
    // The empty text is found where the search starts (PosEnd stays PosEnd).
    if (!needle.next()) return start.charIndex == -1 ? PosNone : from;
    unsigned int first = needle.getChar();

    // A short needle in a text of Latin-1, UTF-8, UTF-16 or UTF-32 is compared
    // from an array, the text read without the iterator.
    unsigned int wanted[ShortNeedle];
    int wantedChars = 0;
    int id = encoding->getID();
    if (id == CLatin1CharEncoding::ID || id == CUTF8CharEncoding::ID || id == CUTF16CharEncoding::ID ||
        id == CUTF32CharEncoding::ID) {
        wanted[wantedChars++] = caseSensitive ? first : foldCase(first);
        while (wantedChars <= ShortNeedle && needle.next()) {
            if (wantedChars == ShortNeedle) {
                wantedChars = 0;
                break;
            }
            wanted[wantedChars++] = caseSensitive ? needle.getChar() : foldCase(needle.getChar());
        }
    }
    if (wantedChars > 0) {
        switch (id) {
        case CLatin1CharEncoding::ID:
            return findInText<codec::CLatin1Reader>(data, dataBytes, charCount, from, wanted, wantedChars,
                                                   caseSensitive);
        case CUTF8CharEncoding::ID:
            return findInText<codec::CUTF8Reader>(data, dataBytes, charCount, from, wanted, wantedChars,
                                                 caseSensitive);
        case CUTF16CharEncoding::ID:
            return findInText<codec::CUTF16Reader>(data, dataBytes, charCount, from, wanted, wantedChars,
                                                  caseSensitive);
        default:
            return findInText<codec::CUTF32Reader>(data, dataBytes, charCount, from, wanted, wantedChars,
                                                  caseSensitive);
        }
    }

    CStringDataIterator it;
    initIterator(it, from);
    CStringDataIterator rest;
    initIterator(rest, from);
    while (it.next()) {
        if (!sameChar(it.getChar(), first, caseSensitive)) continue;
        IString__Pos place = it.getPos();
        rest.goTo(place);
        rest.next();
        needle.reset();
        needle.next();
        for (;;) {
            if (!needle.next()) return place;
            // The text ends before the needle: no later place can match either.
            if (!rest.next()) return PosNone;
            if (!sameChar(rest.getChar(), needle.getChar(), caseSensitive)) break;
        }
    }
    return PosNone;
}

IString__Pos CString::reverseFindIt(CStringDataIterator& needle, IString__Pos const& start,
                                    bool caseSensitive) const {
    if (start.charIndex < -1) return PosNone;
    int needleChars = needle.ensureIterateCharCountInitialized();
    int limit = charCount - needleChars;
    if (start.charIndex != -1 && start.charIndex < limit) limit = start.charIndex;
    if (limit < 0) return PosNone;
    if (needleChars == 0) {
        // The empty text is found at the start itself (at the end from -1).
        if (limit == charCount) return endPos();
        IString__Pos at = clampPos(start);
        return at.charIndex == limit ? at : indexToPos(limit);
    }
    // The matches one after the other, overlapping ones too; the last one that
    // begins at or before the limit wins.
    IString__Pos best = PosNone;
    IString__Pos from = PosStart;
    for (;;) {
        IString__Pos match = findIt(needle, from, caseSensitive);
        if (match.charIndex == -1 || match.charIndex > limit) return best;
        if (match.charIndex == limit) return match;
        best = match;
        from = posAdd(match, 1);
    }
}

int CString::countIt(CStringDataIterator& needle, bool caseSensitive) const {
    int needleChars = needle.ensureIterateCharCountInitialized();
    // The empty text is counted nowhere.
    if (needleChars == 0) return 0;
    int n = 0;
    IString__Pos from = PosStart;
    for (;;) {
        IString__Pos match = findIt(needle, from, caseSensitive);
        if (match.charIndex == -1) return n;
        ++n;
        from = posAdd(match, needleChars);
        if (from.byteOffset < 0) return n;
    }
}

// ================================================================ sets of characters

IString__Pos CString::findAnyOfIt(CStringDataIterator& set, IString__Pos const& start, int* member,
                                  bool caseSensitive) const {
    if (start.charIndex == -1 || start.charIndex > charCount) {
        if (member) *member = -1;
        return PosNone;
    }
    CStringDataIterator it;
    initIterator(it, clampPos(start));
    return scanForward(it, CInSet{&set, caseSensitive}, member);
}

IString__Pos CString::reverseFindAnyOfIt(CStringDataIterator& set, IString__Pos const& start,
                                         int* member, bool caseSensitive) const {
    CStringDataIterator it;
    int lastIndex = 0;
    if (!initReverseScan(it, start, lastIndex)) {
        if (member) *member = -1;
        return PosNone;
    }
    return scanReverse(it, lastIndex, CInSet{&set, caseSensitive}, member);
}

int CString::countAnyOf_Chars_It(CStringDataIterator& set, bool caseSensitive) const {
    CStringDataIterator it;
    initIterator(it, PosStart);
    int n = 0;
    while (it.next()) {
        if (memberOf(set, it.getChar(), caseSensitive) >= 0) ++n;
    }
    return n;
}

// ================================================================ sets of strings

template <class P>
IString__Pos CString::findAnyOfStrings(P const& set, IString__Pos const& start, int* member,
                                       bool caseSensitive) const {
    int count = set.ensureItemCount();
    IString__Pos best = PosNone;
    int bestIndex = INT_MAX;
    int bestMember = -1;
    // The earliest match wins; at the same place the member that comes first.
    for (int k = 0; k < count; ++k) {
        CTextIterator needle(set.items[k]);
        IString__Pos match = findIt(needle, start, caseSensitive);
        if (match.charIndex != -1 && match.charIndex < bestIndex) {
            best = match;
            bestIndex = match.charIndex;
            bestMember = k;
        }
    }
    if (member) *member = bestMember;
    return best;
}

template <class P>
IString__Pos CString::reverseFindAnyOfStrings(P const& set, IString__Pos const& start, int* member,
                                              bool caseSensitive) const {
    int count = set.ensureItemCount();
    IString__Pos best = PosNone;
    int bestMember = -1;
    // The latest match wins; at the same place the member that comes first.
    for (int k = 0; k < count; ++k) {
        CTextIterator needle(set.items[k]);
        IString__Pos match = reverseFindIt(needle, start, caseSensitive);
        if (match.charIndex > best.charIndex) {
            best = match;
            bestMember = k;
        }
    }
    if (member) *member = bestMember;
    return best;
}

template <class P> int CString::countAnyOf_Strings(P const& set, bool caseSensitive) const {
    int n = 0;
    IString__Pos from = PosStart;
    for (;;) {
        int k = -1;
        IString__Pos match = findAnyOfStrings(set, from, &k, caseSensitive);
        if (match.charIndex == -1) return n;
        CTextIterator found(set.items[k]);
        int chars = found.ensureIterateCharCountInitialized();
        if (chars == 0) {
            // An empty member counts nothing; the scan moves on one character.
            if (match.charIndex >= charCount) return n;
            from = posAdd(match, 1);
        } else {
            ++n;
            from = posAdd(match, chars);
        }
        if (from.byteOffset < 0) return n;
    }
}

#define ZUVO_STRING_SET_TEMPLATES(P)                                                               \
    template IString__Pos CString::findAnyOfStrings<P>(P const&, IString__Pos const&, int*, bool)   \
        const;                                                                                     \
    template IString__Pos CString::reverseFindAnyOfStrings<P>(P const&, IString__Pos const&, int*, \
                                                              bool) const;                         \
    template int CString::countAnyOf_Strings<P>(P const&, bool) const;

ZUVO_STRING_SET_TEMPLATES(IString__TPtrParams<PC<IString> >)
ZUVO_STRING_SET_TEMPLATES(IString__TPtrParams<char const*>)
ZUVO_STRING_SET_TEMPLATES(IString__TPtrParams<wchar_t const*>)

#undef ZUVO_STRING_SET_TEMPLATES

} // namespace zuvo
