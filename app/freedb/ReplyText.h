// A server reply as code points, for the line parsers of the commands.
#ifndef FREEDB_REPLYTEXT_H
#define FREEDB_REPLYTEXT_H

#include <cstddef>
#include <vector>

#include "zuvo/core/String.h"

namespace freedb {

// Decoded once; lines, searches and slices then cost what they cover.
class CReplyText {
public:
    explicit CReplyText(zuvo::String const& text);
    // The body bytes decoded as UTF-8, with Latin-1 for bytes that begin no
    // valid sequence.
    CReplyText(unsigned char const* bytes, int count);

    int getLength() const { return static_cast<int>(m_chars.size()); }
    // 0 outside the text.
    unsigned int at(int index) const {
        return index >= 0 && index < getLength() ? m_chars[static_cast<std::size_t>(index)] : 0;
    }
    // The code points from index on (index up to the length).
    unsigned int const* data(int index) const { return m_chars.data() + index; }
    // The first index at or after from that holds c, or -1.
    int find(unsigned int c, int from) const;
    // The first index from from on where the ASCII text stands whole before end, or -1.
    int find(char const* text, int from, int end) const;
    // The line that starts at start: it ends before the next line feed (and
    // before a carriage return right in front of it) or at the end of the text.
    // next receives the index after the line feed, or the length.
    int cutLine(int start, int& next) const;
    // The characters from start up to end as a new string.
    zuvo::String slice(int start, int end) const;
    // The whole text as one string.
    zuvo::String getText() const;
    // The leading decimal digits as a number; zuvo::CParseError when there is none.
    int parseStatusCode() const;

private:
    void load(zuvo::String const& text);

    mutable zuvo::String m_text;
    std::vector<unsigned int> m_chars;
};

} // namespace freedb

#endif
