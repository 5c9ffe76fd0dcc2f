#include "freedb/FreeDBReadCommand.h"

#include <cstdio>
#include <string>

#include "freedb/ReplyText.h"
#include "zuvo/LogManager.h"
#include "zuvo/Unicode.h"
#include "zuvo/Values.h"

namespace freedb {

using zuvo::String;

CFreeDBReadCommand::CFreeDBReadCommand(CFreeDBDiscDesc const& match, String const& clientName,
                                       String const& clientVersion, IFreeDBHandler* handler,
                                       zuvo::TConstOptArg<zuvo::IURI> server)
    : CFreeDBCommand(clientName, clientVersion, handler, server), m_resultType(0),
      m_album(zuvo::newObj<CAudioCDInfo>()), m_errorDescription() {
    buildRequest(match);
}

CFreeDBReadCommand::~CFreeDBReadCommand() {}

void CFreeDBReadCommand::buildRequest(CFreeDBDiscDesc const& match) {
    char id[16];
    std::snprintf(id, sizeof id, "+%08x", match.getDiscID());
    String text = String("cmd=cddb+read+")->cloneAppend(*encodeField(match.getCategory()));
    text = text->cloneAppend(id);
    m_requestText = text->cloneAppend(*getGreeting());
    buildRequestFromQuery(m_requestText);
}

void CFreeDBReadCommand::parseResponseBody() {
    CReplyText reply(getResponseBody(), getResponseBodyLength());
    m_resultType = -1;
    m_errorDescription = getInvalidReplyText();
    int code = reply.parseStatusCode();
    if (code == 210) {
        if (parseSuccessResult(reply)) {
            m_resultType = 1;
        } else {
            zuvo::ILogManager::getGlobalInstance()->logError(
                String("freedb"), String("Received invalid reply from server: ")->cloneAppend(*reply.getText()));
        }
        return;
    }
    String text = getLocalString("freedb.CFreeDBCommand.ServerErrorReply",
                                 L"The server returned an error message (code %CODE%).");
    m_errorDescription = text.cloneReplace(String("%CODE%"), zuvo::CInt::toString(code));
}

bool CFreeDBReadCommand::parseSuccessResult(String const& reply) {
    return parseSuccessResult(CReplyText(reply));
}

bool CFreeDBReadCommand::parseSuccessResult(CReplyText const& reply) {
    int feed = reply.find('\n', 0);
    if (feed < 0) return false;
    int pos = feed + 1;
    int length = reply.getLength();
    while (pos < length) {
        if (reply.at(pos) == '.' && (reply.at(pos + 1) == '\r' || reply.at(pos + 1) == '\n')) break;
        pos = parseSuccessResultLine(reply, pos);
        while (pos < length && (reply.at(pos) == '\r' || reply.at(pos) == '\n')) ++pos;
    }
    return true;
}

int CFreeDBReadCommand::parseSuccessResultLine(String const& reply, int start) {
    return parseSuccessResultLine(CReplyText(reply), start);
}

namespace {

bool isBlankOrTab(unsigned int c) {
    return c == ' ' || c == '\t';
}

// Whether the key from start to end, in upper case, begins with the ASCII
// name (or, with whole, is the name).
bool keyMatches(CReplyText const& reply, int start, int end, char const* name, bool whole) {
    int i = start;
    for (; *name; ++name, ++i) {
        if (i >= end || zuvo::charToUpper(reply.at(i)) != static_cast<unsigned char>(*name)) return false;
    }
    return !whole || i == end;
}

// Splits the value at its first " / " (as CFreeDBCommand::parseArtistTitleValue).
void splitArtistTitle(CReplyText const& reply, int start, int end, String& artist, String& title) {
    int at = reply.find(" / ", start, end);
    if (at < 0) {
        artist = String();
        title = reply.slice(start, end);
    } else {
        artist = reply.slice(start, at);
        title = reply.slice(at + 3, end);
    }
}

} // namespace

int CFreeDBReadCommand::parseSuccessResultLine(CReplyText const& reply, int start) {
    int next = 0;
    int end = reply.cutLine(start, next);
    if (start < end && reply.at(start) == '#') return next;
    int equals = reply.find('=', start);
    if (equals < 0 || equals >= end) return next;
    int keyStart = start;
    int keyEnd = equals;
    while (keyStart < keyEnd && isBlankOrTab(reply.at(keyStart))) ++keyStart;
    while (keyEnd > keyStart && isBlankOrTab(reply.at(keyEnd - 1))) --keyEnd;
    if (keyStart == keyEnd) return next;
    int valueStart = equals + 1;
    int valueEnd = end;
    while (valueStart < valueEnd && isBlankOrTab(reply.at(valueStart))) ++valueStart;
    while (valueEnd > valueStart && isBlankOrTab(reply.at(valueEnd - 1))) --valueEnd;
    if (keyMatches(reply, keyStart, keyEnd, "DTITLE", true)) {
        String artist;
        String title;
        splitArtistTitle(reply, valueStart, valueEnd, artist, title);
        if (!title->isEmpty()) m_album->setTitle(title);
        if (!artist->isEmpty()) m_album->setArtist(artist);
    } else if (keyMatches(reply, keyStart, keyEnd, "DYEAR", true)) {
        m_album->setYear(reply.slice(valueStart, valueEnd));
    } else if (keyMatches(reply, keyStart, keyEnd, "DGENRE", true)) {
        m_album->setGenre(reply.slice(valueStart, valueEnd));
    } else if (keyMatches(reply, keyStart, keyEnd, "TTITLE", false)) {
        // Only digits may follow; numbers past the last track of a disc are ignored.
        int digits = keyStart + 6;
        if (digits == keyEnd) return next;
        int number = 0;
        for (int i = digits; i < keyEnd; ++i) {
            unsigned int c = zuvo::charToUpper(reply.at(i));
            if (c < '0' || c > '9') return next;
            number = number * 10 + static_cast<int>(c - '0');
            if (number > MaxTrackNumber) return next;
        }
        while (m_album->getTrackCount() <= number) m_album->addTrack();
        // Split as splitArtistTitle does, appended without making strings: a
        // reply may hold thousands of these lines.
        CAudioTrackInfo* track = m_album->getTrack(number);
        int at = reply.find(" / ", valueStart, valueEnd);
        int titleStart = valueStart;
        if (at >= 0) {
            track->appendArtist(reply.data(valueStart), at - valueStart);
            titleStart = at + 3;
        }
        track->appendTitle(reply.data(titleStart), valueEnd - titleStart);
    }
    return next;
}

void CFreeDBReadCommand::parseArtistTitleValue(String const& value, String& artist, String& title) {
    CFreeDBCommand::parseArtistTitleValue(value, artist, title);
}

void CFreeDBReadCommand::setErrorResult(String const& text) {
    m_resultType = -1;
    m_errorDescription = text;
}

zuvo::PCT<CAudioCDInfo> CFreeDBReadCommand::getCDInfo() const {
    if (m_resultType != 1) return nullptr;
    return zuvo::PCT<CAudioCDInfo>(m_album.get());
}

} // namespace freedb
