#include "freedb/ReplyText.h"

#include <cstring>

#include "zuvo/core/StringCodec.h"
#include "zuvo/text/Values.h"

namespace freedb {

CReplyText::CReplyText(zuvo::String const& text) {
    load(text);
}

CReplyText::CReplyText(unsigned char const* bytes, int count) : m_text(zuvo::nil) {
    // UTF-8; a byte that begins no valid sequence is a Latin-1 character, as
    // older entries are written.
    if (!bytes || count <= 0) return;
    m_chars.reserve(static_cast<std::size_t>(count));
    unsigned int c = 0;
    for (int at = 0; at < count;) {
        int const next = zuvo::utf8DecodeCharStrict(c, bytes, count, at);
        if (next == -1 || (c >= 0xD800 && c <= 0xDFFF)) {
            m_chars.push_back(bytes[at]);
            ++at;
        } else {
            m_chars.push_back(c);
            at = next;
        }
    }
}

zuvo::String CReplyText::getText() const {
    if (m_text->isNull()) m_text = slice(0, getLength());
    return m_text;
}

int CReplyText::parseStatusCode() const {
    int end = 0;
    while (at(end) >= '0' && at(end) <= '9') ++end;
    return zuvo::CInt::parsePrefixUnsigned(slice(0, end), nullptr, 10);
}

void CReplyText::load(zuvo::String const& text) {
    m_text = text->isNull() ? zuvo::String() : text;
    zuvo::String units = zuvo::toUTF32N(m_text);
    int n = units->getLength();
    if (n <= 0 || units->getDataBytes() < 4 * n) return;
    m_chars.resize(static_cast<std::size_t>(n));
    std::memcpy(m_chars.data(), units->getData(), 4 * static_cast<std::size_t>(n));
}

int CReplyText::find(unsigned int c, int from) const {
    if (from < 0) from = 0;
    int n = getLength();
    for (int i = from; i < n; ++i) {
        if (m_chars[static_cast<std::size_t>(i)] == c) return i;
    }
    return -1;
}

int CReplyText::find(char const* text, int from, int end) const {
    int size = static_cast<int>(std::strlen(text));
    if (from < 0) from = 0;
    if (end > getLength()) end = getLength();
    for (int i = from; i + size <= end; ++i) {
        int k = 0;
        while (k < size && m_chars[static_cast<std::size_t>(i + k)] == static_cast<unsigned char>(text[k])) ++k;
        if (k == size) return i;
    }
    return -1;
}

int CReplyText::cutLine(int start, int& next) const {
    int feed = find('\n', start);
    if (feed < 0) {
        next = getLength();
        return next;
    }
    next = feed + 1;
    return feed > start && at(feed - 1) == '\r' ? feed - 1 : feed;
}

zuvo::String CReplyText::slice(int start, int end) const {
    if (start < 0) start = 0;
    if (end > getLength()) end = getLength();
    if (end <= start) return zuvo::String();
    return zuvo::toUTF32StringObject(m_chars.data() + start, end - start);
}

} // namespace freedb
