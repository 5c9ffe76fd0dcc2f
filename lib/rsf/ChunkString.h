// The string of the language-pack chunks: an owned wide text that may be absent
// (null differs from the empty text), stored as a counted run of 16-bit units.
#ifndef RSF_CHUNKSTRING_H
#define RSF_CHUNKSTRING_H

#include <cstdint>

#include "chf/Stream.h"

namespace rsf {

// Stored form: the unit count (4 bytes, little-endian; the terminating zero unit
// included, 0 for an absent string), then the characters as 16-bit units and a
// zero unit. Characters above U+FFFF keep only their low 16 bits.
class ZUVO_API CChunkString {
public:
    CChunkString(wchar_t const* text = nullptr);
    CChunkString(CChunkString const& other);
    CChunkString& operator=(CChunkString const& other);
    ~CChunkString();

    // Copies the text; null makes the string absent.
    void assign(wchar_t const* text);
    // Adopts a text made with new[]; null makes the string absent.
    void attach(wchar_t* text);
    // Hands the text to the caller, who then owns it; the string becomes absent.
    wchar_t* detach();

    // The text, or null when it is absent.
    wchar_t const* getText() const { return m_text; }
    // The text, or "" when it is absent.
    wchar_t const* getTextOrEmpty() const { return m_text ? m_text : L""; }
    uint32_t getLength() const { return m_length; }
    bool isNull() const { return m_text == nullptr; }

    // A unit count that the rest of the stream cannot hold throws
    // zuvo::CFileCorruptedError; on any failure the string keeps its text.
    void load(chf::IStream* stream);
    void store(chf::IStream* stream) const;

    unsigned int calcHashCode() const;
    // h = h ^ (c + (h << 5) + (h >> 2)) over the characters, in signed 32-bit
    // arithmetic with an arithmetic right shift; 0 for null or empty text.
    static unsigned int calcHashCode(wchar_t const* text);

private:
    wchar_t* m_text;
    uint32_t m_length;
};

// A 4-byte count or flag word of a stored form; fewer than 4 bytes left in the
// stream throw zuvo::CFileCorruptedError.
ZUVO_API uint32_t readStoredUInt32(chf::IStream* stream);

} // namespace rsf

#endif
