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
    int code = zuvo::CInt::parsePrefixUnsigned(reply.getText(), nullptr, 10);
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

} // namespace

int CFreeDBReadCommand::parseSuccessResultLine(CReplyText const& reply, int start) {
    int next = 0;
    int end = reply.cutLine(start, next);
    if (reply.at(start) == '#' && start < end) return next;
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
    std::u32string key;
    for (int i = keyStart; i < keyEnd; ++i) key += static_cast<char32_t>(zuvo::charToUpper(reply.at(i)));
    String value = reply.slice(valueStart, valueEnd);
    if (key == U"DTITLE") {
        String artist;
        String title;
        parseArtistTitleValue(value, artist, title);
        if (!title->isEmpty()) m_album->setTitle(title);
        if (!artist->isEmpty()) m_album->setArtist(artist);
    } else if (key == U"DYEAR") {
        m_album->setYear(value);
    } else if (key == U"DGENRE") {
        m_album->setGenre(value);
    } else if (key.compare(0, 6, U"TTITLE") == 0) {
        // Only digits may follow; numbers past the last track of a disc are ignored.
        if (key.size() == 6) return next;
        int number = 0;
        for (size_t i = 6; i < key.size(); ++i) {
            char32_t c = key[i];
            if (c < U'0' || c > U'9') return next;
            number = number * 10 + static_cast<int>(c - U'0');
            if (number > MaxTrackNumber) return next;
        }
        while (m_album->getTrackCount() <= number) m_album->addTrack();
        String artist;
        String title;
        parseArtistTitleValue(value, artist, title);
        CAudioTrackInfo* track = m_album->getTrack(number);
        if (!artist->isEmpty()) track->appendArtist(artist);
        if (!title->isEmpty()) track->appendTitle(title);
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
