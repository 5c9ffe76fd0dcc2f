// Finds the per-language files of one folder: names made of a fixed prefix, a
// language id and a fixed extension (such as "app_de-at.zozLang"), ranked by
// how closely their id fits a wanted one.
#ifndef RSF_LANGFILEFINDER_H
#define RSF_LANGFILEFINDER_H

#include "chf/ChunkFile.h"
#include "langid/LanguageID.h"
#include "rsf/ChunkString.h"
#include "zuvo/core/String.h"

namespace rsf {

// Does all its work when constructed; afterwards a read-only list with a
// cursor. The files listed are those whose name matches prefix, the wanted
// id's primary sub-id, "*" and the extension, that are not folders, end with
// the extension (case ignored) and whose id shares at least its first sub-id
// with the wanted one. Best first: more shared leading sub-ids, then fewer
// sub-ids, then the name (case ignored), then the order of listing.
class ZUVO_API CLanguageFileFinder {
public:
    // The folder is a native path, relative to the current working folder or
    // absolute; a folder that is missing lists nothing. Null prefix or
    // extension read as empty; a null folder throws CInvalidArgError. Failures
    // of the system service and the file-system manager pass on.
    CLanguageFileFinder(wchar_t const* folder, wchar_t const* prefix, wchar_t const* extension,
                        langid::CLanguageID const& language);
    ~CLanguageFileFinder();
    CLanguageFileFinder(CLanguageFileFinder const&) = delete;
    CLanguageFileFinder& operator=(CLanguageFileFinder const&) = delete;

    // The first call makes the best result current, each later one the next.
    // True while there is a current result; false for good once past the end.
    bool findNext();

    // Of the current result: the folder text (ending in "/" or "\") followed
    // by the name, the name, and the id read from the name. Without a current
    // result they give "" and the empty id.
    wchar_t const* getFilePath() const;
    wchar_t const* getFilename() const;
    langid::CLanguageID const& getFilenameLanguageID() const;

    // Opens the current result's file as a chunk file, for reading, or with
    // `writable` for reading and writing (the file keeps its contents); null
    // without a current result. The caller releases it; failures pass on.
    chf::CChunkFile* openAsChunkFile(bool writable) const;

    // Inserts one result at its place in the ranking.
    void addResult(zuvo::String const& folder, zuvo::String const& name, langid::CLanguageID const& id,
                   int matchCount);

private:
    struct SResult {
        CChunkString path;
        CChunkString filename;
        langid::CLanguageID languageID;
        int matchCount;
        SResult* next;
    };

    // Frees every result.
    void clear();
    // Whether `a` goes before `b`.
    static bool precedes(SResult const& a, SResult const& b);

    SResult* m_results;
    SResult* m_current;
    bool m_first;
};

} // namespace rsf

#endif
