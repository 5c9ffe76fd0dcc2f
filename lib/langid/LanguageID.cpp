/*
 * Cuts a language id at its hyphens, keeps both the full text and the separate sub-ids, and
 * compares ids sub-id by sub-id; it also looks up language and country codes in two constant
 * tables. Text assignment goes through parse and copying goes through copy. Both fill a temporary
 * SParts, whose storage the id takes over once everything has been allocated. The comparison
 * methods work on the sub-ids alone, and the static table methods use no id object at all.
 */
#include "langid/LanguageID.h"

#include "zuvo/text/CStringUtil.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <strings.h>

namespace langid {

namespace {

// Copies exactly length characters and adds the terminator, so the source need not end there;
// parse uses this to cut sub-ids out of the middle of a text. The caller owns the result and frees
// it with delete[].
wchar_t* copyText(wchar_t const* text, size_t length) {
    wchar_t* copy = new wchar_t[length + 1];
    wmemcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// Null entries are allowed, since delete[] on null does nothing. The count must be the one the
// array was allocated with, or entries leak or are read past the end.
void freeSubIDs(wchar_t** subIDs, int count) {
    if (!subIDs) return;
    for (int i = 0; i < count; ++i) delete[] subIDs[i];
    delete[] subIDs;
}

// Storage of an id while it is built; frees what it holds unless released.
struct SParts {
    wchar_t* fullID = nullptr;
    int count = 0;
    wchar_t** subIDs = nullptr;

    SParts() = default;
    // A copy would own the same arrays, and both destructors would free them.
    SParts(SParts const&) = delete;
    SParts& operator=(SParts const&) = delete;
    ~SParts() {
        freeSubIDs(subIDs, count);
        delete[] fullID;
    }

    // Allocates the array with every entry null, so a partly filled array frees cleanly.
    void allocate(size_t n) {
        // Checked before the cast, because the count is kept as an int.
        if (n > static_cast<size_t>(INT_MAX)) throw std::length_error("language id has too many sub-ids");
        subIDs = new wchar_t*[n]();
        // Set only after the allocation has succeeded, so the destructor never sees a count
        // without an array.
        count = static_cast<int>(n);
    }
};

// Splits the text at each hyphen, except the one in a leading "x-". "en-us" gives "en" and "us";
// "x-foo-bar" gives "x-foo" and "bar". Empty pieces are kept, so "en--us" gives "en", an empty
// sub-id and "us", and the empty text gives one empty sub-id.
void parse(wchar_t const* text, SParts& parts) {
    if (!text) text = L"";
    size_t const length = wcslen(text);
    // "x-" at the very start belongs to the first sub-id.
    size_t const firstSeparator = (length >= 2 && (text[0] == L'x' || text[0] == L'X') && text[1] == L'-') ? 2 : 0;
    // One more sub-id than there are separators. This loop and the one that fills the array must
    // start at the same index and use the same test, or k would not end at n.
    size_t n = 1;
    for (size_t i = firstSeparator; i < length; ++i)
        if (text[i] == L'-') ++n;

    parts.allocate(n);
    // Starts at 0 even when the scan starts at 2, which is how the "x-" becomes part of the first
    // sub-id.
    size_t start = 0;
    int k = 0;
    // Runs up to and including length, so that the end of the text closes the last sub-id just as
    // a hyphen closes the others. The length test comes first.
    for (size_t i = firstSeparator; i <= length; ++i) {
        if (i == length || text[i] == L'-') {
            parts.subIDs[k++] = copyText(text + start, i - start);
            start = i + 1;
        }
    }
    parts.fullID = copyText(text, length);
}

// Duplicates the storage of another id without parsing its text again. An id that was cleared has
// count 0 and a null full text, and the copy then has the same null fields.
void copy(wchar_t const* fullID, int count, wchar_t* const* subIDs, SParts& parts) {
    if (count > 0) {
        parts.allocate(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) parts.subIDs[i] = copyText(subIDs[i], wcslen(subIDs[i]));
    }
    if (fullID) parts.fullID = copyText(fullID, wcslen(fullID));
}

// The single definition of equality for sub-ids, shared by operator== and getMatchingSubIDCount so
// that the two cannot disagree.
bool equalSubIDs(wchar_t const* a, wchar_t const* b) {
    return zuvo::compareStrings(a, b) == 0;
}

} // namespace

// The fields must be null before the assignment runs, because it calls clear(), which frees
// whatever they point to.
CLanguageID::CLanguageID(wchar_t const* text) : m_fullID(nullptr), m_subIDCount(0), m_subIDs(nullptr) {
    *this = text;
}

CLanguageID::CLanguageID(CLanguageID const& other) : m_fullID(nullptr), m_subIDCount(0), m_subIDs(nullptr) {
    *this = other;
}

CLanguageID::~CLanguageID() {
    clear();
}

// Both assignments build the new storage first, so the id stays unchanged when
// an allocation fails and a text that lives inside this id is read safely.
CLanguageID& CLanguageID::operator=(wchar_t const* text) {
    SParts parts;
    parse(text, parts);
    // Comes after parse, since text may point into the storage released here, as in assigning an
    // id its own getSubID(0).
    clear();
    m_fullID = parts.fullID;
    m_subIDCount = parts.count;
    m_subIDs = parts.subIDs;
    // Ownership has moved to this id. Without these resets the destructor of parts would free the
    // arrays the id now uses.
    parts.fullID = nullptr;
    parts.subIDs = nullptr;
    parts.count = 0;
    return *this;
}

CLanguageID& CLanguageID::operator=(CLanguageID const& other) {
    // Saves the work of copying an id onto itself.
    if (this == &other) return *this;
    SParts parts;
    // All allocation happens here, before clear(), so an exception leaves the old value in place
    // and parts frees what was built.
    copy(other.m_fullID, other.m_subIDCount, other.m_subIDs, parts);
    clear();
    m_fullID = parts.fullID;
    m_subIDCount = parts.count;
    m_subIDs = parts.subIDs;
    parts.fullID = nullptr;
    parts.subIDs = nullptr;
    parts.count = 0;
    return *this;
}

// The array is freed while m_subIDCount still holds its length. Afterwards the pointers are null,
// so clearing twice, or destroying a cleared id, does no harm.
void CLanguageID::clear() {
    freeSubIDs(m_subIDs, m_subIDCount);
    m_subIDs = nullptr;
    m_subIDCount = 0;
    delete[] m_fullID;
    m_fullID = nullptr;
}

// The text is null only for a cleared id or a copy of one. The returned pointer belongs to the id
// and is good until the next assignment, clear() or destruction.
wchar_t const* CLanguageID::getFullID() const {
    return m_fullID ? m_fullID : L"";
}

// An id without sub-ids gives the empty text, through the index check in getSubID.
wchar_t const* CLanguageID::getPrimarySubID() const {
    return getSubID(0);
}

int CLanguageID::getSubIDCount() const {
    return m_subIDCount;
}

// The range check also covers a cleared id, whose count is 0 and whose array is null. A returned
// sub-id stays owned by this id.
wchar_t const* CLanguageID::getSubID(int index) const {
    return index >= 0 && index < m_subIDCount ? m_subIDs[index] : L"";
}

// Looks at the full text and not at the count: an id made from the empty text is empty although it
// has one sub-id, while "-" is not empty although both of its sub-ids are.
bool CLanguageID::isEmpty() const {
    return !m_fullID || m_fullID[0] == 0;
}

// Relies on parse keeping a leading "x-" inside the first sub-id; no other sub-id can contain a
// hyphen. The second character is read only when the first is an x, so an empty sub-id is not read
// past its terminator. "x" alone gives false.
bool CLanguageID::isXID() const {
    if (m_subIDCount == 0) return false;
    wchar_t const* primary = m_subIDs[0];
    return (primary[0] == L'x' || primary[0] == L'X') && primary[1] == L'-';
}

// Stops at the first difference or at the end of the shorter id. "en-us" against "en-gb" gives 1,
// against "en" also 1, and against "de-us" 0, since a later agreement does not count.
int CLanguageID::getMatchingSubIDCount(CLanguageID const& other) const {
    int const n = m_subIDCount < other.m_subIDCount ? m_subIDCount : other.m_subIDCount;
    for (int i = 0; i < n; ++i)
        if (!equalSubIDs(m_subIDs[i], other.m_subIDs[i])) return i;
    return n;
}

// Compares the number of shared leading sub-ids with the length of one or both ids. With "en" as
// this id and "en-us" as other, that number is 1: modes 1 and 4 give true, while mode 6 and the
// default give false, because other has 2 sub-ids.
bool CLanguageID::matches(CLanguageID const& other, int mode) const {
    // Mode 2 has no case of its own, so 0 ends in the default branch together with 2 and any
    // unlisted value.
    if (mode == 0) mode = 2;
    int const m = getMatchingSubIDCount(other);
    // Comes before the switch, so ids with different primary sub-ids, or without sub-ids, match in
    // no mode.
    if (m == 0) return false;
    switch (mode) {
    // The shared number cannot exceed either count, so "at most m" here and in the default branch
    // means that all sub-ids of that id are shared.
    case 4: return m_subIDCount <= m;
    case 6: return m_subIDCount == m && other.m_subIDCount == m;
    case 1: return true;
    default: return other.m_subIDCount <= m;
    }
}

// An id without sub-ids equals nothing, not even itself, so operator!= is true for two cleared
// ids. Two ids made from the empty text are equal, since each has one empty sub-id.
bool CLanguageID::operator==(CLanguageID const& other) const {
    if (m_subIDCount != other.m_subIDCount || m_subIDCount < 1) return false;
    for (int i = 0; i < m_subIDCount; ++i)
        if (!equalSubIDs(m_subIDs[i], other.m_subIDs[i])) return false;
    return true;
}

bool CLanguageID::operator!=(CLanguageID const& other) const {
    return !(*this == other);
}

// ---------------------------------------------------------------- tables

int CLanguageID::getLanguageCount() {
    return g_nLangDescCount;
}

char const* CLanguageID::getThreeCharLanguageIDs(int index) {
    return index >= 0 && index < g_nLangDescCount ? g_aLangDescs[index].threeCharIDs : "";
}

char const* CLanguageID::getTwoCharLanguageIDs(int index) {
    return index >= 0 && index < g_nLangDescCount ? g_aLangDescs[index].twoCharIDs : "";
}

char const* CLanguageID::getLanguageName(int index) {
    return index >= 0 && index < g_nLangDescCount ? g_aLangDescs[index].name : "";
}

// The length of the id selects the column: two characters search the two-letter codes, three the
// three-letter codes, and any other length gives false before a column is read.
bool CLanguageID::hasLanguageID(int index, char const* id) {
    if (!id || index < 0 || index >= g_nLangDescCount) return false;
    size_t const length = strlen(id);
    char const* column;
    if (length == 2) column = g_aLangDescs[index].twoCharIDs;
    else if (length == 3) column = g_aLangDescs[index].threeCharIDs;
    else return false;
    // Codes are separated by "/"; the id must be a whole code.
    for (char const* code = column;;) {
        // The character after the match must end the code. It is read only once length characters
        // have matched, so the read stays inside the string. For "sqi" in "alb/sqi" the first
        // comparison fails, the search moves past the slash, and "sqi" matches with the terminator
        // behind it.
        if (strncasecmp(code, id, length) == 0 && (code[length] == 0 || code[length] == '/')) return true;
        char const* slash = strchr(code, '/');
        // No slash means the last code has been tried; an empty column ends here on the first
        // pass.
        if (!slash) return false;
        code = slash + 1;
    }
}

// Scans from row 0, so a code listed twice gives the lower row: "ine" is in rows 161 and 164 and
// gives 161. A null id matches no row and gives -1.
int CLanguageID::findLanguageWithID(char const* id) {
    for (int i = 0; i < g_nLangDescCount; ++i)
        if (hasLanguageID(i, id)) return i;
    return -1;
}

int CLanguageID::getCountryCount() {
    return g_nCountryDescCount;
}

char const* CLanguageID::getCountryID(int index) {
    return index >= 0 && index < g_nCountryDescCount ? g_aCountryDescs[index].id : "";
}

char const* CLanguageID::getCountryName(int index) {
    return index >= 0 && index < g_nCountryDescCount ? g_aCountryDescs[index].name : "";
}

// Compares the whole code without regard to case. There is no "/" splitting as in hasLanguageID,
// so a country row can hold one code only.
bool CLanguageID::hasCountryID(int index, char const* id) {
    if (!id || index < 0 || index >= g_nCountryDescCount) return false;
    return strcasecmp(g_aCountryDescs[index].id, id) == 0;
}

// For example, "us" finds the row with "US", index 224, while a code that is not in the table
// gives -1.
int CLanguageID::findCountryWithID(char const* id) {
    for (int i = 0; i < g_nCountryDescCount; ++i)
        if (hasCountryID(i, id)) return i;
    return -1;
}

} // namespace langid
