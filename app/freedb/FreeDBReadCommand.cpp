/*
 * Requests the entry of one match and builds an album from the "key=value" lines of the reply. The
 * work has two phases: recordLine collects the raw characters of each key, and applyValue trims,
 * splits and unescapes the collected text and stores it in m_album. A whole reply is recorded
 * completely before anything is applied, while parseSuccessResultLine applies its key at once.
 * getCDInfo releases the album when the reply was parsed successfully.
 */
#include "freedb/FreeDBReadCommand.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "freedb/ReplyText.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/core/Unicode.h"
#include "zuvo/text/Values.h"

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
    // The plus sign, eight digits and the terminator need 10 bytes.
    char id[16];
    std::snprintf(id, sizeof id, "+%08x", match.getDiscID());
    // The category is text from a server reply, so it is encoded before it goes into the request;
    // the hexadecimal id needs no encoding.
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
            // Reached when the status line has no line feed. Lines that cannot be used are skipped
            // by recordLine and do not make the parse fail.
            zuvo::ILogManager::getGlobalInstance()->logError(
                String("freedb"), String("Received invalid reply from server: ")->cloneAppend(*reply.getText()));
        }
        return;
    }
    // Unlike the query, this names the code for any status other than 210.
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
    // The values are set once every line is read: a reply may continue one
    // key over thousands of lines.
    while (pos < length) {
        if (reply.at(pos) == '.' && (reply.at(pos + 1) == '\r' || reply.at(pos + 1) == '\n')) break;
        int valueIndex = NoValue;
        pos = recordLine(reply, pos, valueIndex);
        while (pos < length && (reply.at(pos) == '\r' || reply.at(pos) == '\n')) ++pos;
    }
    // Keys that did not occur are skipped by applyValue, so their album fields keep what they had.
    // Each key is split and unescaped once here, however many lines it was spread over.
    for (int index : {TitleValue, YearValue, GenreValue}) applyValue(index);
    for (int number = 0; number < static_cast<int>(m_tracks.size()); ++number) applyValue(number);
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
        // Just the reply's side is converted, so the name has to be given in upper case; "dtitle"
        // in a reply then matches "DTITLE".
        if (i >= end || zuvo::charToUpper(reply.at(i)) != static_cast<unsigned char>(*name)) return false;
    }
    return !whole || i == end;
}

using Chars = std::vector<unsigned int>;

// The code points from start to end with "\n", "\t" and "\\" read as a
// line feed, a tab and a backslash; any other backslash stays.
String unescaped(Chars const& chars, size_t start, size_t end) {
    Chars out;
    out.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
        unsigned int c = chars[i];
        // Pairs are consumed from left to right, so two backslashes followed by n give one
        // backslash and the letter n, not a line feed. A backslash at the very end has no partner
        // and is copied.
        if (c == '\\' && i + 1 < end) {
            unsigned int const next = chars[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                c = next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
            }
        }
        out.push_back(c);
    }
    if (out.empty()) return String();
    return zuvo::toUTF32StringObject(out.data(), static_cast<int>(out.size()));
}

// The value without blanks and tabs at either end, and where its first " / "
// stands (npos when it holds none).
struct SSplit {
    size_t start;
    size_t end;
    size_t separator;
};

// Trimming comes first, so both sides of a separator hold at least one character: "Artist / "
// shrinks to "Artist /" and has no separator. In "A / B / C" the first one, at index 1, counts,
// and the title from index 4 is "B / C". The text is still escaped here, so a tab written as an
// escape is not trimmed.
SSplit split(Chars const& chars) {
    SSplit s{0, chars.size(), Chars::size_type(-1)};
    while (s.start < s.end && isBlankOrTab(chars[s.start])) ++s.start;
    while (s.end > s.start && isBlankOrTab(chars[s.end - 1])) --s.end;
    for (size_t i = s.start; i + 3 <= s.end; ++i) {
        if (chars[i] == ' ' && chars[i + 1] == '/' && chars[i + 2] == ' ') {
            s.separator = i;
            break;
        }
    }
    return s;
}

} // namespace

// Applies the key straight after recording it. For a continued key each call applies the whole
// text gathered so far, so the last call leaves the same result as parsing the reply at once.
int CFreeDBReadCommand::parseSuccessResultLine(CReplyText const& reply, int start) {
    int valueIndex = NoValue;
    int const next = recordLine(reply, start, valueIndex);
    applyValue(valueIndex);
    return next;
}

// Adds the line's value to what its key has gathered and returns the start of the next line.
// valueIndex tells the caller which value changed; it stays NoValue for comments, unknown keys and
// malformed lines, which are passed over without an error.
int CFreeDBReadCommand::recordLine(CReplyText const& reply, int start, int& valueIndex) {
    valueIndex = NoValue;
    int next = 0;
    int end = reply.cutLine(start, next);
    if (start < end && reply.at(start) == '#') return next;
    int equals = reply.find('=', start);
    // An equals sign at or past end belongs to a later line. The first one in the line divides it,
    // so the value may contain more of them.
    if (equals < 0 || equals >= end) return next;
    int keyStart = start;
    int keyEnd = equals;
    while (keyStart < keyEnd && isBlankOrTab(reply.at(keyStart))) ++keyStart;
    while (keyEnd > keyStart && isBlankOrTab(reply.at(keyEnd - 1))) --keyEnd;
    if (keyStart == keyEnd) return next;
    SValue* value = nullptr;
    if (keyMatches(reply, keyStart, keyEnd, "DTITLE", true)) {
        value = &m_title;
        valueIndex = TitleValue;
    } else if (keyMatches(reply, keyStart, keyEnd, "DYEAR", true)) {
        value = &m_year;
        valueIndex = YearValue;
    } else if (keyMatches(reply, keyStart, keyEnd, "DGENRE", true)) {
        value = &m_genre;
        valueIndex = GenreValue;
    } else if (keyMatches(reply, keyStart, keyEnd, "TTITLE", false)) {
        // Only digits may follow; numbers past the last track of a disc are ignored.
        int digits = keyStart + 6;
        if (digits == keyEnd) return next;
        int number = 0;
        for (int i = digits; i < keyEnd; ++i) {
            unsigned int c = zuvo::charToUpper(reply.at(i));
            if (c < '0' || c > '9') return next;
            number = number * 10 + static_cast<int>(c - '0');
            // Checked after each digit, so a long run of digits leaves before the number can
            // overflow.
            if (number > MaxTrackNumber) return next;
        }
        while (m_album->getTrackCount() <= number) m_album->addTrack();
        // The album's tracks and the recorded values both have to reach this index, as applyValue
        // uses it for both. Track numbers start at 0: "TTITLE4" on an empty album creates tracks 0
        // to 4, of which the first four stay unseen until their own lines come.
        if (static_cast<int>(m_tracks.size()) <= number) m_tracks.resize(static_cast<size_t>(number) + 1);
        // Taken after the resize, which may move the elements and would leave an earlier pointer
        // dangling.
        value = &m_tracks[static_cast<size_t>(number)];
        valueIndex = number;
    } else {
        return next;
    }
    // The value as it stands after the equals sign: a continued value is
    // split anywhere, even inside a word or next to a blank.
    value->seen = true;
    // Appending joins continued lines: "DTITLE=Some Art" and "DTITLE=ist / Title" give "Some
    // Artist / Title". Trimming here would lose a blank that falls on the break between two lines.
    value->chars.insert(value->chars.end(), reply.data(equals + 1), reply.data(end));
    return next;
}

// An index from 0 is a track number, so the constants for title, year and genre have to be
// negative. The fields are set from the complete gathered text, which makes repeated calls
// harmless.
void CFreeDBReadCommand::applyValue(int valueIndex) {
    if (valueIndex == NoValue) return;
    if (valueIndex >= 0) {
        SValue const& value = m_tracks[static_cast<size_t>(valueIndex)];
        if (!value.seen) return;
        SSplit const s = split(value.chars);
        CAudioTrackInfo* track = m_album->getTrack(valueIndex);
        // A track without a separator gets an empty artist and the whole text as title, while the
        // album title below serves as artist too.
        if (s.separator == Chars::size_type(-1)) {
            track->setArtist(String());
            track->setTitle(unescaped(value.chars, s.start, s.end));
        } else {
            track->setArtist(unescaped(value.chars, s.start, s.separator));
            track->setTitle(unescaped(value.chars, s.separator + 3, s.end));
        }
        return;
    }
    if (valueIndex == TitleValue) {
        if (!m_title.seen) return;
        SSplit const s = split(m_title.chars);
        bool const separated = s.separator != Chars::size_type(-1);
        String const title = unescaped(m_title.chars, separated ? s.separator + 3 : s.start, s.end);
        // Without a separator the title names the artist too.
        String const artist = separated ? unescaped(m_title.chars, s.start, s.separator) : title;
        // An empty DTITLE leaves the album's title and artist as they are. An empty year or genre,
        // in contrast, is stored, because a key without a value still counts as seen.
        if (!title->isEmpty()) m_album->setTitle(title);
        if (!artist->isEmpty()) m_album->setArtist(artist);
        return;
    }
    SValue const& value = valueIndex == YearValue ? m_year : m_genre;
    if (!value.seen) return;
    SSplit const s = split(value.chars);
    String const text = unescaped(value.chars, s.start, s.end);
    if (valueIndex == YearValue) {
        m_album->setYear(text);
    } else {
        m_album->setGenre(text);
    }
}

void CFreeDBReadCommand::parseArtistTitleValue(String const& value, String& artist, String& title) {
    CFreeDBCommand::parseArtistTitleValue(value, artist, title);
}

// The album may be partly filled at this point; type -1 keeps getCDInfo from handing it out.
void CFreeDBReadCommand::setErrorResult(String const& text) {
    m_resultType = -1;
    m_errorDescription = text;
}

zuvo::PCT<CAudioCDInfo> CFreeDBReadCommand::getCDInfo() const {
    if (m_resultType != 1) return nullptr;
    // Points to the command's own album, which later parsing would change; the retriever makes its
    // copy for that reason before it drops the command.
    return zuvo::PCT<CAudioCDInfo>(m_album.get());
}

} // namespace freedb
