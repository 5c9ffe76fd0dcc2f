#include "freedb/ReplyText.h"

namespace freedb {

CReplyText::CReplyText(zuvo::String const& text) {
    load(text);
}

CReplyText::CReplyText(unsigned char const* bytes, int count) {
    load(bytes && count > 0 ? zuvo::toUTF8StringObject(bytes, count) : zuvo::String());
}

void CReplyText::load(zuvo::String const& text) {
    m_text = text->isNull() ? zuvo::String() : text;
    zuvo::String units = zuvo::toUTF32N(m_text);
    int n = units->getLength();
    m_chars.reserve(static_cast<std::size_t>(n));
    zuvo::IString__Pos pos = zuvo::String::PosStart;
    for (int i = 0; i < n; ++i) m_chars.push_back(units->nextChar(pos));
}

int CReplyText::find(unsigned int c, int from) const {
    if (from < 0) from = 0;
    int n = getLength();
    for (int i = from; i < n; ++i) {
        if (m_chars[static_cast<std::size_t>(i)] == c) return i;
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
