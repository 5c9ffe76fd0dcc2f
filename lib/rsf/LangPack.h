// Language packs: the user-visible texts of one application in one language, in
// a chunk file with the file id "URESFILE" (named "*.zozLang" by its users).
//
// Top level: "lang" (language id text, language name, sub-language name),
// "apid" (application id, application version), "cmnt" (comment), and resource
// chunks "STMP" that hold optional "RSID" (resource id) and "lang" chunks and
// then "data", the stored string map. Every string is a chunk string.
#ifndef RSF_LANGPACK_H
#define RSF_LANGPACK_H

#include <cstdint>

#include "chf/ChunkFile.h"
#include "langid/LanguageID.h"
#include "rsf/ChunkString.h"
#include "rsf/StringMap.h"

namespace rsf {

// Each chunk class: store() appends its chunk at the iterator's position;
// loadNext() steps the iterator on to the next chunk of its id and reads it, or
// returns false, leaving the object as it was, when the iterator runs out.

class ZUVO_API CAppIDChunk {
public:
    static constexpr uint32_t ChunkID = chf::makeChunkID("apid");

    CAppIDChunk(wchar_t const* id = nullptr, wchar_t const* version = nullptr);

    void storeData(chf::IStream* stream) const;
    void loadData(chf::IStream* stream);
    void store(chf::CChunkIterator* it) const;
    // Passes over chunks of every other id.
    bool loadNext(chf::CChunkIterator* it);
    // Each string matches: an absent one only null, a present one a text that
    // zuvo::compareStringsNoCase finds equal.
    bool matches(wchar_t const* id, wchar_t const* version) const;

    CChunkString const& getAppID() const { return m_id; }
    CChunkString const& getAppVersion() const { return m_version; }
    void setAppID(wchar_t const* id) { m_id.assign(id); }
    void setAppVersion(wchar_t const* version) { m_version.assign(version); }

private:
    CChunkString m_id;
    CChunkString m_version;
};

class ZUVO_API CCommentChunk {
public:
    static constexpr uint32_t ChunkID = chf::makeChunkID("cmnt");

    CCommentChunk(wchar_t const* comment = nullptr);

    void storeData(chf::IStream* stream) const;
    void loadData(chf::IStream* stream);
    void store(chf::CChunkIterator* it) const;
    // Passes over chunks of every other id.
    bool loadNext(chf::CChunkIterator* it);

    CChunkString const& getComment() const { return m_comment; }
    void setComment(wchar_t const* comment) { m_comment.assign(comment); }

private:
    CChunkString m_comment;
};

class ZUVO_API CResourceIDChunk {
public:
    static constexpr uint32_t ChunkID = chf::makeChunkID("RSID");

    CResourceIDChunk(wchar_t const* id = nullptr);

    void storeData(chf::IStream* stream) const;
    void loadData(chf::IStream* stream);
    void store(chf::CChunkIterator* it) const;
    // Passes over "lang" chunks only; any other id ends the search.
    bool loadNext(chf::CChunkIterator* it);
    // An absent id matches only null and null only an absent id; otherwise
    // zuvo::compareStringsNoCase decides.
    bool matches(wchar_t const* id) const;

    CChunkString const& getResourceID() const { return m_id; }
    void setResourceID(wchar_t const* id) { m_id.assign(id); }

private:
    CChunkString m_id;
};

// The language id is always the parse of the id text (the empty id when the text
// is absent).
class ZUVO_API CLanguageChunk {
public:
    static constexpr uint32_t ChunkID = chf::makeChunkID("lang");

    CLanguageChunk();
    // A null id gives an absent id text and the empty id.
    CLanguageChunk(wchar_t const* id, wchar_t const* name, wchar_t const* subName);

    void storeData(chf::IStream* stream) const;
    void loadData(chf::IStream* stream);
    void store(chf::CChunkIterator* it) const;
    // Passes over "RSID" chunks only; any other id ends the search.
    bool loadNext(chf::CChunkIterator* it);
    // Whether this id matches the one parsed from `language` in the mode of
    // langid::CLanguageID::matches; null reads as the empty text.
    bool matches(wchar_t const* language, int mode) const;

    langid::CLanguageID const& getLangID() const { return m_id; }
    CChunkString const& getIDText() const { return m_idText; }
    CChunkString const& getLangName() const { return m_name; }
    CChunkString const& getSubLangName() const { return m_subName; }
    // The id text becomes a copy of the id's full text.
    void setLangID(langid::CLanguageID const& id);
    void setLangName(wchar_t const* name) { m_name.assign(name); }
    void setSubLangName(wchar_t const* name) { m_subName.assign(name); }

private:
    langid::CLanguageID m_id;
    CChunkString m_idText;
    CChunkString m_name;
    CChunkString m_subName;
};

// Finds chunks at one level of a chunk file, optionally only those whose
// sub-chunks name a wanted resource id and language.
class ZUVO_API CResourceFinder {
public:
    // Keeps the iterator, with a reference of its own.
    explicit CResourceFinder(chf::CChunkIterator* it);
    ~CResourceFinder();
    CResourceFinder(CResourceFinder const&) = delete;
    CResourceFinder& operator=(CResourceFinder const&) = delete;

    // From the start.
    bool findFirst(unsigned long chunkID, wchar_t const* resourceID, wchar_t const* language, int mode);
    // The next chunk of the id (its low 32 bits) whose sub-chunks apply to the
    // resource id and the language (null ones apply to everything); on true the
    // iterator stands on it.
    bool findNext(unsigned long chunkID, wchar_t const* resourceID, wchar_t const* language, int mode);

    // The caller releases what these return.
    chf::CChunkStream* openStream();
    chf::CChunkIterator* openIterator();
    // A new finder over the current chunk's sub-chunks, which the caller deletes.
    CResourceFinder* openFinder();

    // On a finder over a resource's sub-chunks: a resource without "lang" chunks
    // applies to every language, one with them when one of them matches.
    bool languageApplies(wchar_t const* language, int mode);
    // True for null; otherwise when one of the "RSID" chunks matches.
    bool resourceIDApplies(wchar_t const* resourceID);

    chf::CChunkIterator* getIterator() const { return m_it; }

private:
    chf::CChunkIterator* m_it;
};

class ZUVO_API CLangPack {
public:
    static char const* const FileID;
    static constexpr uint32_t StringMapChunkID = chf::makeChunkID("STMP");
    static constexpr uint32_t DataChunkID = chf::makeChunkID("data");

    CLangPack();

    // A file whose id is not "URESFILE" throws a bare std::exception and leaves
    // the pack as it was. Every "STMP" chunk with a "data" chunk replaces the
    // texts; without one they stay.
    void load(wchar_t const* path);
    void loadHeaderOnly(wchar_t const* path);
    // Reads "lang", "apid" and "cmnt" from the top level of an open chunk file.
    void loadHeaderOnly(chf::CChunkFile* file);
    // Writes "lang" (when the id is set), "apid" (when the application id is
    // set), "cmnt" (when the comment is set) and "STMP" holding "data". The
    // file is written beside the target under a temporary name and then
    // renamed over it, so a failed store leaves the previous file intact.
    void store(wchar_t const* path) const;
    // Opens the file for reading as a chunk file; the caller releases it.
    static chf::CChunkFile* openChunkFile(wchar_t const* path);

    langid::CLanguageID const& getLangID() const { return m_lang.getLangID(); }
    // "" for an absent string.
    wchar_t const* getLangName() const { return m_lang.getLangName().getTextOrEmpty(); }
    wchar_t const* getSubLangName() const { return m_lang.getSubLangName().getTextOrEmpty(); }
    wchar_t const* getAppID() const { return m_app.getAppID().getTextOrEmpty(); }
    wchar_t const* getAppVersion() const { return m_app.getAppVersion().getTextOrEmpty(); }
    wchar_t const* getComment() const { return m_comment.getComment().getTextOrEmpty(); }
    // Null for an absent string.
    wchar_t const* getRawLangName() const { return m_lang.getLangName().getText(); }
    wchar_t const* getRawSubLangName() const { return m_lang.getSubLangName().getText(); }
    wchar_t const* getRawAppID() const { return m_app.getAppID().getText(); }
    wchar_t const* getRawAppVersion() const { return m_app.getAppVersion().getText(); }
    wchar_t const* getRawComment() const { return m_comment.getComment().getText(); }
    CStringMap& getStringMap() { return m_texts; }
    CStringMap const& getStringMap() const { return m_texts; }

    void setLangID(langid::CLanguageID const& id) { m_lang.setLangID(id); }
    // Null makes a string absent.
    void setLangName(wchar_t const* name) { m_lang.setLangName(name); }
    void setSubLangName(wchar_t const* name) { m_lang.setSubLangName(name); }
    void setAppID(wchar_t const* id) { m_app.setAppID(id); }
    void setAppVersion(wchar_t const* version) { m_app.setAppVersion(version); }
    void setComment(wchar_t const* comment) { m_comment.setComment(comment); }

private:
    void storeChunks(chf::CChunkFile* file) const;

    CLanguageChunk m_lang;
    CAppIDChunk m_app;
    CCommentChunk m_comment;
    CStringMap m_texts;
};

} // namespace rsf

#endif
