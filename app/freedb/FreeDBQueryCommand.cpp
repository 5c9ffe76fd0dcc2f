/*
 * Writes the text of a CDDB query for a disc and turns the server's reply into a list of matches
 * and a result type. The constructor builds the request; parseResponseBody later picks a parser by
 * status code. Both the single and the list parser hand their lines to parseResultLine, which
 * appends to m_results. The String overloads wrap their text in a CReplyText and call the private
 * versions.
 */
#include "freedb/FreeDBQueryCommand.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "freedb/ReplyText.h"
#include "zuvo/text/Values.h"

namespace freedb {

using zuvo::String;

CFreeDBQueryCommand::CFreeDBQueryCommand(CFreeDBDiscInfo const& disc, String const& clientName,
                                         String const& clientVersion, IFreeDBHandler* handler,
                                         zuvo::TConstOptArg<zuvo::IURI> server)
    : CFreeDBCommand(clientName, clientVersion, handler, server), m_resultType(0),
      m_results(zuvo::newObj<zuvo::CArray>()), m_errorDescription() {
    buildRequest(disc);
}

CFreeDBQueryCommand::~CFreeDBQueryCommand() {}

// For id 06019002, offsets 150 and 15150 and a length of 400 seconds the text is
// "cmd=cddb+query+06019002+2+150+15150+400", followed by the greeting. The plus signs stand for
// blanks in form encoding.
void CFreeDBQueryCommand::buildRequest(CFreeDBDiscInfo const& disc) {
    char number[32];
    int count = disc.getTrackCount();
    std::snprintf(number, sizeof number, "%08x", disc.getDiscID());
    std::string text = std::string("cmd=cddb+query+") + number;
    std::snprintf(number, sizeof number, "+%d+", count);
    text += number;
    for (int i = 0; i < count; ++i) {
        std::snprintf(number, sizeof number, "%d+", disc.getTrackOffsetFrames(i));
        text += number;
    }
    std::snprintf(number, sizeof number, "%d", disc.getLengthSeconds());
    text += number;
    String query = zuvo::toStringObject(text.data(), static_cast<int>(text.size()));
    m_requestText = query->cloneAppend(*getGreeting());
    buildRequestFromQuery(m_requestText);
}

void CFreeDBQueryCommand::parseResponseBody() {
    if (!getResponseBody() || getResponseBodyLength() <= 0) {
        m_resultType = -1;
        m_errorDescription = getLocalString("freedb.CFreeDBCommand.ErrorReply", L"The server returned an empty message");
        return;
    }
    CReplyText reply(getResponseBody(), getResponseBodyLength());
    // Failure is assumed first, so a branch that cannot read its reply just leaves these values.
    // The description also stays set after a success and has a meaning only with type -1.
    m_resultType = -1;
    m_errorDescription = getInvalidReplyText();
    int code = reply.parseStatusCode();
    if (code == 200) {
        if (parseSingleResultResponse(reply)) m_resultType = 2;
    } else if (code == 202) {
        m_resultType = 1;
    } else if (code == 210) {
        if (parseMultiResultResponse(reply)) m_resultType = 2;
    } else if (code == 211) {
        if (parseMultiResultResponse(reply)) m_resultType = 3;
    } else if (code >= 200 && code <= 299) {
        String text = getLocalString("freedb.CFreeDBCommand.ServerErrorReply",
                                     L"The server returned an error message (code %CODE%).");
        m_errorDescription = text.cloneReplace(String("%CODE%"), zuvo::CInt::toString(code));
    }
}

bool CFreeDBQueryCommand::parseSingleResultResponse(String const& reply) {
    return parseSingleResultResponse(CReplyText(reply));
}

bool CFreeDBQueryCommand::parseSingleResultResponse(CReplyText const& reply) {
    // Skips the status code: in "200 rock 06019002 A / B" the match line starts at index 4.
    int blank = reply.find(' ', 0);
    if (blank < 0) return false;
    return parseResultLine(reply, blank + 1) >= 0;
}

bool CFreeDBQueryCommand::parseMultiResultResponse(String const& reply) {
    return parseMultiResultResponse(CReplyText(reply));
}

bool CFreeDBQueryCommand::parseMultiResultResponse(CReplyText const& reply) {
    int feed = reply.find('\n', 0);
    // A status line without a line feed is a failure, but one followed by no match lines succeeds
    // with an empty list. Callers therefore check the count as well as the type.
    if (feed < 0) return false;
    int pos = feed + 1;
    int length = reply.getLength();
    while (pos < length) {
        // The dot ends the list just when a line break follows it, so a line that merely begins
        // with a dot is still parsed as a match.
        if (reply.at(pos) == '.' && (reply.at(pos + 1) == '\r' || reply.at(pos + 1) == '\n')) break;
        pos = parseResultLine(reply, pos);
        if (pos < 0) return false;
        while (pos < length && (reply.at(pos) == '\r' || reply.at(pos) == '\n')) ++pos;
    }
    return true;
}

int CFreeDBQueryCommand::parseResultLine(String const& reply, int start) {
    return parseResultLine(CReplyText(reply), start);
}

namespace {

// The id field read as the C library's "%x" reads it; false when it does
// not start with a hexadecimal number.
bool parseHexField(CReplyText const& reply, int start, int end, unsigned int& value) {
    std::string field;
    field.reserve(static_cast<std::size_t>(end - start));
    for (int i = start; i < end; ++i) {
        unsigned int c = reply.at(i);
        // Zero and non-ASCII characters become '?', which is no hexadecimal digit, so the number
        // stops there and the C string is not cut short by a zero.
        field += c > 0 && c < 128 ? static_cast<char>(c) : '?';
    }
    char const* begin = field.c_str();
    char* stop = nullptr;
    unsigned long number = std::strtoul(begin, &stop, 16);
    if (stop == begin) return false;
    // Where unsigned long has 64 bits, a longer number keeps its low 32 bits.
    value = static_cast<unsigned int>(number);
    return true;
}

} // namespace

int CFreeDBQueryCommand::parseResultLine(CReplyText const& reply, int start) {
    int next = 0;
    int end = reply.cutLine(start, next);
    int first = reply.find(' ', start);
    // The search runs over the whole reply, so a blank at or past end belongs to a later line and
    // must not count as a separator.
    if (first < 0 || first >= end) return -1;
    int second = reply.find(' ', first + 1);
    if (second < 0 || second >= end) return -1;
    unsigned int id = 0;
    if (!parseHexField(reply, first + 1, second, id)) return -1;
    // In "rock 06019002 A / B" the blanks are at 4 and 13, so the text starts at 14 and keeps its
    // own blanks. The match is built after all checks, so a line that fails adds nothing.
    zuvo::P<CFreeDBDiscDesc> match =
        zuvo::newObj<CFreeDBDiscDesc>(reply.slice(start, first), id, reply.slice(second + 1, end));
    m_results->add(match);
    return next;
}

void CFreeDBQueryCommand::setErrorResult(String const& text) {
    m_resultType = -1;
    m_errorDescription = text;
    m_results->removeAll();
}

int CFreeDBQueryCommand::getResultCount() const {
    return m_results->getSize();
}

zuvo::PCT<CFreeDBDiscDesc> CFreeDBQueryCommand::getResult(int index) const {
    // The array holds general objects; the cast yields null for an element of another type.
    return zuvo::PCT<CFreeDBDiscDesc>(dynamic_cast<CFreeDBDiscDesc const*>(m_results->getAt(index)));
}

zuvo::WConstEnum<CFreeDBDiscDesc> CFreeDBQueryCommand::getResultEnum() const {
    return zuvo::WConstEnum<CFreeDBDiscDesc>(m_results->getConstElementEnum());
}

} // namespace freedb
