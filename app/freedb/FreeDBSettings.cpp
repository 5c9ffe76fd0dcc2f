#include "freedb/FreeDBSettings.h"

#include <atomic>
#include <mutex>

#include "zuvo/core/Errors.h"

namespace freedb {

char const* const DefaultServerHost = "gnudb.gnudb.org";

namespace {

struct SServer {
    std::mutex lock;
    zuvo::String host{DefaultServerHost};
    int port = DefaultServerPort;
};

SServer& server() {
    static SServer* instance = new SServer();
    return *instance;
}

std::atomic<int> g_timeLimit{DefaultCommandTimeLimit};

} // namespace

void setServer(zuvo::String const& host, int port) {
    if (host->isNull() || host->isEmpty()) {
        throw zuvo::CInvalidArgError(zuvo::String("host"), zuvo::String("setServer"), nullptr, nullptr);
    }
    if (port < 1 || port > 65535) {
        throw zuvo::CInvalidArgError(zuvo::String("port"), zuvo::String("setServer"), nullptr, nullptr);
    }
    SServer& s = server();
    std::lock_guard<std::mutex> hold(s.lock);
    s.host = host;
    s.port = port;
}

zuvo::String getServerHost() {
    SServer& s = server();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.host;
}

int getServerPort() {
    SServer& s = server();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.port;
}

void setCommandTimeLimit(int milliseconds) {
    if (milliseconds < 1) {
        throw zuvo::CInvalidArgError(zuvo::String("milliseconds"), zuvo::String("setCommandTimeLimit"), nullptr,
                                     nullptr);
    }
    g_timeLimit.store(milliseconds);
}

int getCommandTimeLimit() {
    return g_timeLimit.load();
}

} // namespace freedb
