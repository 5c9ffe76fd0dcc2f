// The "query" command: the matches the server finds for a disc.
#ifndef FREEDB_FREEDBQUERYCOMMAND_H
#define FREEDB_FREEDBQUERYCOMMAND_H

#include "freedb/FreeDBCommand.h"
#include "freedb/FreeDBDiscInfo.h"
#include "zuvo/containers/Array.h"
#include "zuvo/core/WEnum.h"

namespace freedb {

class CReplyText;

// Result types: 0 not finished, -1 failed (see getErrorDescription), 1 no
// match, 2 exact matches (one or a list), 3 close matches only.
class CFreeDBQueryCommand : public CFreeDBCommand {
public:
    // The disc info must have its disc id computed (updateDiscID).
    CFreeDBQueryCommand(CFreeDBDiscInfo const& disc, zuvo::String const& clientName,
                        zuvo::String const& clientVersion, IFreeDBHandler* handler,
                        zuvo::TConstOptArg<zuvo::IURI> server);
    ~CFreeDBQueryCommand() override;

    // Builds the query body and hands it on to the request.
    void buildRequest(CFreeDBDiscInfo const& disc);
    void parseResponseBody() override;
    // The match line that starts after the first blank of the reply.
    bool parseSingleResultResponse(zuvo::String const& reply);
    // The match lines after the status line, up to a "." line or the end.
    bool parseMultiResultResponse(zuvo::String const& reply);
    // Appends the match of the line at start; the index after the line, or -1.
    int parseResultLine(zuvo::String const& reply, int start);
    // Result type -1 with the text; no matches.
    void setErrorResult(zuvo::String const& text) override;

    int getResultType() const { return m_resultType; }
    zuvo::String getErrorDescription() const { return m_errorDescription; }
    int getResultCount() const;
    // Index below getResultCount().
    zuvo::PCT<CFreeDBDiscDesc> getResult(int index) const;
    zuvo::WConstEnum<CFreeDBDiscDesc> getResultEnum() const;
    // The body as sent.
    zuvo::String getRequestText() const { return m_requestText; }

private:
    bool parseSingleResultResponse(CReplyText const& reply);
    bool parseMultiResultResponse(CReplyText const& reply);
    int parseResultLine(CReplyText const& reply, int start);

    int m_resultType;
    zuvo::P<zuvo::CArray> m_results;
    zuvo::String m_errorDescription;
    zuvo::String m_requestText;
};

} // namespace freedb

#endif
