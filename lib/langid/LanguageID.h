// Language ids such as "en", "en-us" or "de-at": the text cut at hyphens into
// sub-ids, compared sub-id by sub-id without regard to the case of ASCII letters.
// Two built-in tables give the English names of language and country codes.
#ifndef LANGID_LANGUAGEID_H
#define LANGID_LANGUAGEID_H

#include "zuvo/core/Object.h"

namespace langid {

class ZUVO_API CLanguageID {
public:
    // A null text reads as the empty text, which gives one empty sub-id.
    CLanguageID(wchar_t const* text = nullptr);
    CLanguageID(CLanguageID const& other);
    ~CLanguageID();

    CLanguageID& operator=(wchar_t const* text);
    CLanguageID& operator=(CLanguageID const& other);

    // Releases all storage; the id then has no sub-ids and an empty full id.
    void clear();

    // The text the id was made from, exactly.
    wchar_t const* getFullID() const;
    wchar_t const* getPrimarySubID() const;
    int getSubIDCount() const;
    // An index outside 0..count-1 gives the empty text.
    wchar_t const* getSubID(int index) const;

    bool isEmpty() const;
    // A private-use id: the primary sub-id starts with "x-".
    bool isXID() const;

    // Number of leading sub-ids that are equal in both ids.
    int getMatchingSubIDCount(CLanguageID const& other) const;

    // Modes: 1 primary sub-ids agree; 4 this id leads `other`; 6 equal ids;
    // 0 and any other mode: `other` leads this id.
    bool matches(CLanguageID const& other, int mode) const;

    bool operator==(CLanguageID const& other) const;
    bool operator!=(CLanguageID const& other) const;

    // The language table: three-letter codes ("/"-separated, may be empty),
    // two-letter codes ("/"-separated, may be empty) and English name per row.
    // An index outside the table gives the empty text or false.
    static int getLanguageCount();
    static char const* getThreeCharLanguageIDs(int index);
    static char const* getTwoCharLanguageIDs(int index);
    static char const* getLanguageName(int index);
    static bool hasLanguageID(int index, char const* id);
    // First row holding the two- or three-letter code, or -1.
    static int findLanguageWithID(char const* id);

    // The country table: two-letter code and English name per row.
    static int getCountryCount();
    static char const* getCountryID(int index);
    static char const* getCountryName(int index);
    static bool hasCountryID(int index, char const* id);
    // First row with the code (case ignored), or -1.
    static int findCountryWithID(char const* id);

private:
    struct SLangDesc {
        char const* threeCharIDs;
        char const* twoCharIDs;
        char const* name;
    };
    struct SCountryDesc {
        char const* id;
        char const* name;
    };

    static SLangDesc const g_aLangDescs[];
    static int const g_nLangDescCount;
    static SCountryDesc const g_aCountryDescs[];
    static int const g_nCountryDescCount;

    wchar_t* m_fullID;
    int m_subIDCount;
    wchar_t** m_subIDs;
};

} // namespace langid

#endif
