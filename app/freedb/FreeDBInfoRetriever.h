// Looks one audio disc up in the CD database: query, choice of a match, read.
#ifndef FREEDB_FREEDBINFORETRIEVER_H
#define FREEDB_FREEDBINFORETRIEVER_H

#include "freedb/AudioCDInfo.h"
#include "freedb/FreeDBDiscInfo.h"
#include "freedb/FreeDBHandler.h"
#include "zuvo/containers/Array.h"

namespace freedb {

class CFreeDBQueryCommand;
class CFreeDBReadCommand;

// Stepped by its caller on the GUI thread: work() steps at most one command
// once per call. A single exact match (or exact matches whose titles are
// alike) is read at once; otherwise the handler chooses. States: 0 query to
// send, 1 query running, 2 query finished, 3 handler choosing, 4 reading,
// 5 done.
class CFreeDBInfoRetriever : public zuvo::CObject {
public:
    // The handler may be null; it is not owned and must outlive the retriever.
    CFreeDBInfoRetriever(CFreeDBDiscInfo const& disc, zuvo::String const& clientName,
                         zuvo::String const& clientVersion, IFreeDBHandler* handler);
    ~CFreeDBInfoRetriever() override;

    // Starts over for the disc; the server list gains the configured server
    // (freedb::setServer).
    void init(CFreeDBDiscInfo const& disc, zuvo::String const& clientName, zuvo::String const& clientVersion,
              IFreeDBHandler* handler);

    // True once the lookup is done.
    bool work();
    bool workAll();
    // Ends the lookup at once; a choice in progress is aborted through the handler.
    void cancel();

    // Letters and digits of the text in lower case; everything else dropped.
    static zuvo::String reduceString(zuvo::String const& text);
    // Whether two matches' titles (the part after " / ") are alike.
    static bool areQueryResultsSimilar(CFreeDBDiscDesc const* a, CFreeDBDiscDesc const* b);
    // Whether all matches of the current query are pairwise alike.
    bool areQueryResultsSimilar();

    int getState() const { return m_state; }
    // The album found, or null.
    zuvo::P<CAudioCDInfo> getCDInfo() const { return m_cdInfo; }

private:
    void chooseMatch();

    int m_state;
    zuvo::P<CAudioCDInfo> m_cdInfo;
    zuvo::P<CFreeDBQueryCommand> m_queryCommand;
    zuvo::P<CFreeDBReadCommand> m_readCommand;
    zuvo::PC<CFreeDBDiscDesc> m_chosenMatch;
    int m_serverIndex;
    int m_readAttempts;
    zuvo::P<zuvo::CArray> m_servers;
    zuvo::String m_clientName;
    zuvo::String m_clientVersion;
    CFreeDBDiscInfo m_disc;
    IFreeDBHandler* m_handler;
};

} // namespace freedb

#endif
