/*
 * Runs a disc lookup as a state machine that the caller drives by repeated work() calls: a query
 * command fetches matches, chooseMatch settles on one, and a read command fetches its album.
 * m_state is shared by all steps, and cancel() may change it from inside a handler callback. Code
 * that calls out therefore checks m_state again before it goes on. Failed queries and reads move
 * on to further entries of the server list.
 */
#include "freedb/FreeDBInfoRetriever.h"

#include <vector>

#include "freedb/FreeDBQueryCommand.h"
#include "freedb/FreeDBReadCommand.h"
#include "freedb/FreeDBSettings.h"
#include "zuvo/core/Unicode.h"
#include "zuvo/text/Values.h"

namespace freedb {

using zuvo::String;

CFreeDBInfoRetriever::CFreeDBInfoRetriever(CFreeDBDiscInfo const& disc, String const& clientName,
                                           String const& clientVersion, IFreeDBHandler* handler)
    : m_state(0), m_serverIndex(0), m_readAttempts(0), m_servers(zuvo::newObj<zuvo::CArray>()),
      m_handler(nullptr) {
    init(disc, clientName, clientVersion, handler);
}

CFreeDBInfoRetriever::~CFreeDBInfoRetriever() {
    cancel();
}

void CFreeDBInfoRetriever::init(CFreeDBDiscInfo const& disc, String const& clientName, String const& clientVersion,
                                IFreeDBHandler* handler) {
    m_state = 0;
    m_disc = disc;
    m_clientName = clientName;
    m_clientVersion = clientVersion;
    m_handler = handler;
    m_cdInfo = nullptr;
    zuvo::P<zuvo::CURI> server = zuvo::newObj<zuvo::CURI>(
        zuvo::nil, zuvo::nil, getServerHost(), zuvo::CInt::toString(getServerPort()), zuvo::nil, zuvo::nil, zuvo::nil);
    m_servers->add(server);
    m_serverIndex = 0;
    m_readAttempts = 0;
}

// Runs through the states until a command is still busy, another server is due or the lookup is
// over. The call in which the query finishes can therefore also choose the match and take the
// first step of the read.
bool CFreeDBInfoRetriever::work() {
    for (;;) {
        switch (m_state) {
        case 0: {
            zuvo::IURI* server = zuvo::cast<zuvo::IURI>(m_servers->getAt(m_serverIndex));
            // From here on the index names the next server; the one being queried is m_serverIndex
            // - 1, which state 4 relies on.
            ++m_serverIndex;
            m_queryCommand = zuvo::newObj<CFreeDBQueryCommand>(m_disc, m_clientName, m_clientVersion, m_handler,
                                                              zuvo::TConstOptArg<zuvo::IURI>(server));
            m_state = 1;
            break;
        }
        case 1: {
            // Held here: the handler may end the lookup while the command reports.
            zuvo::P<CFreeDBQueryCommand> query = m_queryCommand;
            query->work();
            // A cancel during the step has already cleared m_queryCommand; going on would
            // overwrite state 5 and use the null pointer in state 2.
            if (m_state == 5) return true;
            if (!query->hasFinished()) return false;
            m_state = 2;
            // A failed query is repeated on the next server, in the caller's next call. When no
            // server is left, state 2 finds no usable type and the lookup ends without an album.
            if (query->getResultType() == -1 && m_serverIndex < m_servers->getSize()) {
                m_state = 0;
                return false;
            }
            break;
        }
        case 2: {
            int type = m_queryCommand->getResultType();
            if ((type == 2 || type == 3) && m_queryCommand->getResultCount() > 0) {
                chooseMatch();
            } else {
                m_state = 4;
            }
            break;
        }
        case 4: {
            m_queryCommand = nullptr;
            if (!m_chosenMatch) {
                m_state = 5;
                return true;
            }
            int servers = m_servers->getSize();
            if (!m_readCommand) {
                ++m_readAttempts;
                // Reading starts at the server that answered the query and wraps around. With
                // three servers and an answer from the second, m_serverIndex is 2 and attempts 1,
                // 2 and 3 give the indexes 1, 2 and 0.
                int index = (m_serverIndex - 1) + (m_readAttempts - 1);
                if (index >= servers) index -= servers;
                if (index < 0 || index >= servers) index = 0;
                zuvo::IURI* server = zuvo::cast<zuvo::IURI>(m_servers->getAt(index));
                m_readCommand = zuvo::newObj<CFreeDBReadCommand>(*m_chosenMatch, m_clientName, m_clientVersion,
                                                                m_handler, zuvo::TConstOptArg<zuvo::IURI>(server));
            }
            zuvo::P<CFreeDBReadCommand> read = m_readCommand;
            read->work();
            if (m_state == 5) return true;
            if (!read->hasFinished()) return false;
            zuvo::PC<CAudioCDInfo> info = read->getCDInfo();
            if (info) {
                // The album is copied because the command exposes its own one as const and is
                // released below.
                m_cdInfo = zuvo::newObj<CAudioCDInfo>(*info);
            } else if (m_readAttempts < servers) {
                // With the command gone, the next call creates one for the following server.
                // m_readAttempts limits this to as many reads as there are servers.
                m_readCommand = nullptr;
                return false;
            }
            m_readCommand = nullptr;
            m_chosenMatch = nullptr;
            m_state = 5;
            return true;
        }
        default:
            m_state = 5;
            return true;
        }
    }
}

void CFreeDBInfoRetriever::chooseMatch() {
    zuvo::P<CFreeDBQueryCommand> query = m_queryCommand;
    bool exact = query->getResultType() == 2;
    int count = query->getResultCount();
    // Exact matches that differ just in details count as one, and the first in reply order is
    // taken without asking.
    if (exact && count > 1 && areQueryResultsSimilar()) count = 1;
    if (exact && count == 1) {
        m_chosenMatch = query->getResult(0);
        m_state = 4;
        return;
    }
    // State 3 tells cancel() that a dialog may be open and has to be aborted.
    m_state = 3;
    try {
        // Without a handler the catch below leaves no match, so state 4 ends the lookup.
        if (!m_handler) throw zuvo::CError(String("No Handler defindes but needed"), zuvo::nil);
        zuvo::PC<CFreeDBDiscDesc> chosen = m_handler->showSelectDiscDialog(query->getResultEnum(), exact);
        // A cancel during the choice keeps nothing.
        if (m_state == 3) m_chosenMatch = chosen;
        // Declining ends the lookup. As the state is still 3, cancel() also calls
        // abortSelectDiscDialog, so the handler has to accept that call after its dialog has
        // returned.
        if (!chosen) cancel();
    } catch (zuvo::CException const& error) {
        if (m_handler) m_handler->logException(error, String("CFreeDBInfoRetriever: show select disc dialog"));
        m_chosenMatch = nullptr;
    }
    if (m_state == 3) m_state = 4;
}

void CFreeDBInfoRetriever::cancel() {
    // Read before the state changes. State 5 must be set before the abort, so that chooseMatch
    // sees the cancel once the dialog returns.
    bool choosing = m_state == 3;
    m_state = 5;
    m_readCommand = nullptr;
    m_queryCommand = nullptr;
    m_chosenMatch = nullptr;
    if (choosing && m_handler) m_handler->abortSelectDiscDialog();
}

bool CFreeDBInfoRetriever::workAll() {
    while (!work()) {
    }
    return true;
}

String CFreeDBInfoRetriever::reduceString(String const& text) {
    if (text->isNull()) return String();
    // One unit per code point makes the length match the number of nextChar calls. "Abbey Road
    // (Disc 1)" becomes "abbeyroaddisc1".
    String units = zuvo::toUTF32N(text);
    int n = units->getLength();
    std::vector<unsigned int> kept;
    kept.reserve(static_cast<std::size_t>(n));
    zuvo::IString__Pos pos = String::PosStart;
    for (int i = 0; i < n; ++i) {
        unsigned int c = units->nextChar(pos);
        int kind = zuvo::getCharType(c) >> 4;
        if (kind == zuvo::CharClassLetter || kind == zuvo::CharClassNumber) kept.push_back(zuvo::charToLower(c));
    }
    if (kept.empty()) return String();
    return zuvo::toUTF32StringObject(kept.data(), static_cast<int>(kept.size()));
}

bool CFreeDBInfoRetriever::areQueryResultsSimilar(CFreeDBDiscDesc const* a, CFreeDBDiscDesc const* b) {
    if (!a || !b) return false;
    String artist;
    String titleA;
    String titleB;
    CFreeDBCommand::parseArtistTitleValue(a->getArtistTitle(), artist, titleA);
    CFreeDBCommand::parseArtistTitleValue(b->getArtistTitle(), artist, titleB);
    String reducedA = reduceString(titleA);
    String reducedB = reduceString(titleB);
    int lengthA = reducedA->getLength();
    int lengthB = reducedB->getLength();
    // An empty title on either side is never alike (the ratio is 0, infinite or undefined).
    if (lengthA == 0 || lengthB == 0) return false;
    // "Abbey Road" and "Abbey Road (Remaster)" reduce to 9 and 17 characters; 9 / 17 is about 0.53
    // and the longer contains the shorter, so they are alike.
    double ratio = static_cast<double>(lengthA) / static_cast<double>(lengthB);
    if (ratio < 0.5 || ratio > 2.0) return false;
    return reducedA->find(*reducedB, 0) >= 0 || reducedB->find(*reducedA, 0) >= 0;
}

bool CFreeDBInfoRetriever::areQueryResultsSimilar() {
    if (!m_queryCommand) return true;
    int count = m_queryCommand->getResultCount();
    // Each pair is compared because likeness does not carry over: "Gold" and "Blue" are both alike
    // to "Gold Blue" but not to each other.
    for (int i = 0; i < count; ++i) {
        zuvo::PC<CFreeDBDiscDesc> a = m_queryCommand->getResult(i);
        for (int j = i + 1; j < count; ++j) {
            zuvo::PC<CFreeDBDiscDesc> b = m_queryCommand->getResult(j);
            if (!areQueryResultsSimilar(a, b)) return false;
        }
    }
    return true;
}

} // namespace freedb
