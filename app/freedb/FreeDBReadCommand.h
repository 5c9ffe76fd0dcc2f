// The "read" command: the album entry of one match.
#ifndef FREEDB_FREEDBREADCOMMAND_H
#define FREEDB_FREEDBREADCOMMAND_H

#include <vector>

#include "freedb/AudioCDInfo.h"
#include "freedb/FreeDBCommand.h"
#include "freedb/FreeDBDiscInfo.h"

namespace freedb {

class CReplyText;

// Result types: 0 not finished, -1 failed (see getErrorDescription), 1 the
// entry was read (getCDInfo).
class CFreeDBReadCommand : public CFreeDBCommand {
public:
    // Track numbers above this are ignored.
    static const int MaxTrackNumber = 99;

    CFreeDBReadCommand(CFreeDBDiscDesc const& match, zuvo::String const& clientName,
                       zuvo::String const& clientVersion, IFreeDBHandler* handler,
                       zuvo::TConstOptArg<zuvo::IURI> server);
    ~CFreeDBReadCommand() override;

    void buildRequest(CFreeDBDiscDesc const& match);
    void parseResponseBody() override;
    // The entry lines after the status line, up to a "." line or the end.
    // Lines with the same key continue one value (the entry format splits
    // long values so); "\n", "\t" and "\\" in a value stand for a line
    // feed, a tab and a backslash; a disc title without " / " names the
    // artist too.
    bool parseSuccessResult(zuvo::String const& reply);
    // Applies the line at start to the album, continuing what earlier lines
    // of its key gave; the index after the line.
    int parseSuccessResultLine(zuvo::String const& reply, int start);
    static void parseArtistTitleValue(zuvo::String const& value, zuvo::String& artist, zuvo::String& title);
    // Result type -1 with the text; the album stays as it is.
    void setErrorResult(zuvo::String const& text) override;

    int getResultType() const { return m_resultType; }
    zuvo::String getErrorDescription() const { return m_errorDescription; }
    // The album while the result type is 1, else null.
    zuvo::PCT<CAudioCDInfo> getCDInfo() const;
    zuvo::String getRequestText() const { return m_requestText; }

private:
    // The text of one key so far: lines with the same key continue it.
    struct SValue {
        std::vector<unsigned int> chars;
        bool seen = false;
    };
    // Which value a line continued.
    enum { NoValue = -4, TitleValue = -3, YearValue = -2, GenreValue = -1 };

    bool parseSuccessResult(CReplyText const& reply);
    int parseSuccessResultLine(CReplyText const& reply, int start);
    // Appends the line's value to its key's text; which value (a track number
    // or one of the enumeration) goes to valueIndex.
    int recordLine(CReplyText const& reply, int start, int& valueIndex);
    // Sets the album's fields, or a track's, from the text of a key.
    void applyValue(int valueIndex);

    int m_resultType;
    // Reference-counted, so a reference handed out stays valid after the command.
    zuvo::P<CAudioCDInfo> m_album;
    zuvo::String m_errorDescription;
    zuvo::String m_requestText;
    SValue m_title;
    SValue m_year;
    SValue m_genre;
    std::vector<SValue> m_tracks;
};

} // namespace freedb

#endif
