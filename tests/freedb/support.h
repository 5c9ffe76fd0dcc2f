// Helpers of the CD database tests: texts, a disc, a recording handler, resolvers
// and logs that stand in for the real ones, and bounded stepping.
#ifndef FREEDB_TESTS_SUPPORT_H
#define FREEDB_TESTS_SUPPORT_H

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "freedb/AudioCDInfo.h"
#include "freedb/FreeDBCommand.h"
#include "freedb/FreeDBDiscInfo.h"
#include "freedb/FreeDBHandler.h"
#include "freedb/FreeDBSettings.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/text/Values.h"
#include "support/http_server.h"
#include "zuvo/net/NameResolver.h"

// The CD database server of the tests: a loopback server whose n-th
// connection gets the n-th step of its script (past the end a 500 reply).
namespace cddbtest {

using TStep = testsupport::THTTPHandler;
using testsupport::http::drip;
using testsupport::http::pieces;
using testsupport::http::raw;
using testsupport::http::silent;

// Sends the head, then bytes without end until the client has gone.
inline TStep endless(std::string const& head) {
    return testsupport::http::endless(head, 'x');
}

// An HTTP 200 reply around a body.
inline std::string ok(std::string const& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + body;
}

class CServer : public testsupport::CHTTPServer {
public:
    explicit CServer(std::vector<TStep> const& steps) : CHTTPServer(testsupport::http::inTurn(steps)) {}

    // The requests received so far, whole, in the order they were read.
    std::vector<std::string> requests() const {
        std::vector<std::string> result;
        for (auto const& request : CHTTPServer::requests()) result.push_back(request.whole());
        return result;
    }
    // The bodies of the requests.
    std::vector<std::string> bodies() const {
        std::vector<std::string> result;
        for (auto const& request : CHTTPServer::requests()) result.push_back(request.body);
        return result;
    }
};

} // namespace cddbtest

namespace freedbtest {

inline std::string utf8(zuvo::String const& text) {
    if (text->isNull()) return "<null>";
    zuvo::String z = zuvo::toUTF8Z(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

// A string object over a copy of UTF-8 bytes.
inline zuvo::String str(std::string const& text) {
    return zuvo::toUTF8StringObject(reinterpret_cast<unsigned char const*>(text.data()),
                                    static_cast<int>(text.size()));
}

char const* const ClientName = "QuilloryZiriredo2forMac";
char const* const ClientVersion = "2.0.0(rc1)";
char const* const InvalidReply = "The server returned an invalid reply.";
char const* const TimedOut = "The internet music database server did not answer in time.";
// What the request bodies end with: the greeting and the protocol level.
inline std::string const Greeting = "&hello=anon+anon+QuilloryZiriredo2forMac+2.0.0(rc1)&proto=6";

// A disc of one track of a minute.
inline zuvo::P<freedb::CFreeDBDiscInfo> oneTrackDisc() {
    zuvo::P<freedb::CFreeDBDiscInfo> disc = zuvo::newObj<freedb::CFreeDBDiscInfo>();
    disc->AddTrack(0, 4500);
    disc->updateDiscID();
    return disc;
}

// A disc id as the protocol writes it: eight lower-case hex digits.
inline std::string hex(unsigned int id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

// "artist|title" of every track.
inline std::vector<std::string> tracksOf(freedb::CAudioCDInfo const& album) {
    std::vector<std::string> tracks;
    for (int i = 0; i < album.getTrackCount(); ++i) {
        tracks.push_back(utf8(album.getTrack(i)->getArtist()) + "|" + utf8(album.getTrack(i)->getTitle()));
    }
    return tracks;
}

using testsupport::headerLines;

// What a handler was told and asked.
class CRecordingHandler : public freedb::IFreeDBHandler {
public:
    struct SChoice {
        std::vector<std::string> matches;  // "category id artist/title" in the order given
        bool exact;
    };

    void logException(zuvo::CException const& error, zuvo::String const& place) override {
        logged.push_back(utf8(place) + ": " + utf8(error.getText()));
        if (duringLog) duringLog();
    }

    zuvo::PCT<freedb::CFreeDBDiscDesc> showSelectDiscDialog(zuvo::WConstEnum<freedb::CFreeDBDiscDesc> matches,
                                                             bool exact) override {
        SChoice choice{{}, exact};
        std::vector<zuvo::PC<freedb::CFreeDBDiscDesc>> given;
        while (matches.hasMore()) {
            zuvo::PC<freedb::CFreeDBDiscDesc> match = matches.nextConst();
            char id[16];
            std::snprintf(id, sizeof id, "%08x", match->getDiscID());
            choice.matches.push_back(utf8(match->getCategory()) + " " + id + " " + utf8(match->getArtistTitle()));
            given.push_back(match);
        }
        choices.push_back(choice);
        if (duringChoice) duringChoice();
        if (throwOnChoice) throw zuvo::CError(zuvo::String("The dialog broke."), zuvo::nil);
        if (answer < 0 || answer >= static_cast<int>(given.size())) return nullptr;
        return zuvo::PCT<freedb::CFreeDBDiscDesc>(given[static_cast<size_t>(answer)].get());
    }

    void abortSelectDiscDialog() override { ++aborts; }

    std::vector<std::string> logged;
    std::vector<SChoice> choices;
    int aborts = 0;
    // The index of the match to choose; -1 chooses none.
    int answer = 0;
    bool throwOnChoice = false;
    std::function<void()> duringChoice;
    std::function<void()> duringLog;
};

// A "dns" resolver whose lookups find nothing: at once, or never (until aborted).
class CFakeResolver : public zuvo::CObject, public virtual zuvo::net::INetNameResolver {
public:
    class CResolution : public zuvo::CObject, public virtual zuvo::net::INetNameResolution {
    public:
        CResolution(zuvo::IURI const& name, bool finishes) : m_name(zuvo::newObj<zuvo::CURI>(name)), m_finishes(finishes) {}
        zuvo::PCT<zuvo::IURI> getName() const override { return zuvo::PCT<zuvo::IURI>(m_name.get()); }
        bool hasFinished() const override { return m_finishes || aborted; }
        void waitFinished() const override {}
        zuvo::PT<zuvo::net::INetAddress> getNetAddress() const override { return nullptr; }
        void abort() override { aborted = true; }
        bool aborted = false;

    private:
        zuvo::P<zuvo::CURI> m_name;
        bool m_finishes;
    };

    explicit CFakeResolver(bool finishes) : m_finishes(finishes) {}

    zuvo::PT<zuvo::net::INetAddress> tryResolveName(zuvo::IURI const&) override { return nullptr; }
    zuvo::PT<zuvo::net::INetAddress> resolveName(zuvo::IURI const&) override { return nullptr; }
    zuvo::PT<zuvo::net::INetNameResolution> tryBeginNameResolution(zuvo::IURI const& name) override {
        if (!name.hasScheme(zuvo::String("dns"))) return nullptr;
        zuvo::P<CResolution> resolution = zuvo::newObj<CResolution>(name, m_finishes);
        resolutions.push_back(resolution);
        names.push_back(utf8(name.getPath()));
        return zuvo::PT<zuvo::net::INetNameResolution>(resolution.get());
    }
    zuvo::PT<zuvo::net::INetNameResolution> beginNameResolution(zuvo::IURI const& name) override {
        return tryBeginNameResolution(name);
    }

    std::vector<zuvo::P<CResolution>> resolutions;
    std::vector<std::string> names;

private:
    bool m_finishes;
};

// Puts a resolver in front of the global ones for its life.
class CResolverScope {
public:
    explicit CResolverScope(zuvo::net::INetNameResolver* resolver) : m_resolver(resolver) {
        zuvo::net::INetNameResolverManager::getGlobalInstance()->addResolver(resolver);
    }
    ~CResolverScope() { zuvo::net::INetNameResolverManager::getGlobalInstance()->removeResolver(m_resolver); }
    CResolverScope(CResolverScope const&) = delete;
    CResolverScope& operator=(CResolverScope const&) = delete;

private:
    zuvo::P<zuvo::net::INetNameResolver> m_resolver;
};

// Keeps the error lines of one category while it lives.
class CRecordingLog : public zuvo::CObject, public virtual zuvo::ILog {
public:
    explicit CRecordingLog(char const* category) : m_category(category) {
        zuvo::ILogManager::getGlobalInstance()->addLog(zuvo::String(m_category), this);
    }
    void detach() { zuvo::ILogManager::getGlobalInstance()->removeLog(zuvo::String(m_category), this); }
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, zuvo::String const&, zuvo::String const& text, long long) override {
        lines.push_back(std::to_string(level) + " " + utf8(text));
    }
    void logDebug(zuvo::String const& c, zuvo::String const& t) override { log(0, c, t, -1); }
    void logInfo(zuvo::String const& c, zuvo::String const& t) override { log(1, c, t, -1); }
    void logWarning(zuvo::String const& c, zuvo::String const& t) override { log(2, c, t, -1); }
    void logError(zuvo::String const& c, zuvo::String const& t) override { log(3, c, t, -1); }
    std::vector<std::string> lines;

private:
    char const* m_category;
};

// Steps until done (finished() true) or the time runs out; the number of steps.
inline int stepUntil(std::function<void()> const& step, std::function<bool()> const& finished,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    auto const deadline = std::chrono::steady_clock::now() + limit;
    int steps = 0;
    while (!finished() && std::chrono::steady_clock::now() < deadline) {
        step();
        ++steps;
        if (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return steps;
}

inline int runCommand(freedb::CFreeDBCommand& command,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    return stepUntil([&] { command.work(); }, [&] { return command.hasFinished(); }, limit);
}

// The server URI of a loopback port, as the lookup driver builds it.
inline zuvo::P<zuvo::CURI> serverURI(int port) {
    return zuvo::newObj<zuvo::CURI>(zuvo::nil, zuvo::nil, zuvo::String("127.0.0.1"), zuvo::CInt::toString(port),
                                    zuvo::nil, zuvo::nil, zuvo::nil);
}

// Restores the process-wide settings after each test.
class CFreeDBTest : public ::testing::Test {
protected:
    void TearDown() override {
        freedb::setServer(zuvo::String(freedb::DefaultServerHost), freedb::DefaultServerPort);
        freedb::setCommandTimeLimit(freedb::DefaultCommandTimeLimit);
    }
};

} // namespace freedbtest

#endif
