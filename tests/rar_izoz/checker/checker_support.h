// What the checker's tests share: a valid configuration over settings files
// with a channel set, a loopback server with canned answers that logs every
// GET, and the services started over the shipped skin.
#ifndef RAR_IZOZ_TESTS_CHECKER_SUPPORT_H
#define RAR_IZOZ_TESTS_CHECKER_SUPPORT_H

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rar_izoz/channels/ChannelChecker.h"
#include "rar_izoz/channels/ChannelManager.h"
#include "rar_izoz/channels/fixtures.h"
#include "rar_izoz/windows/windows_support.h"
#include "support/http_server.h"
#include "zuvo/services/TimeManager.h"

namespace checktest {

using channeltest::storeXml;
using channeltest::str;
using channeltest::utf8;
using zuvo::P;

// The check server's routes: a request goes to the route of its path
// followed by "?target=" and the query's first target name, else to the route
// of its path, else it gets a 404.
using Routes = std::map<std::string, testsupport::THTTPHandler>;
using testsupport::http::delayed;

// The file's bytes with the status (a 404 when the file cannot be read).
inline testsupport::THTTPHandler body(std::string const& path, int status = 200) {
    return [path, status](testsupport::CHTTPExchange& exchange) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        exchange.send(in ? testsupport::http::response(std::to_string(status) + " X", bytes.str())
                         : testsupport::http::response("404 Not Found", ""));
    };
}

// A 302 to the same path, without end.
inline testsupport::THTTPHandler redirectLoop() {
    return [](testsupport::CHTTPExchange& exchange) {
        exchange.send(testsupport::http::response("302 Found", "", "Location: http://127.0.0.1:" +
                                                                       std::to_string(exchange.port()) +
                                                                       exchange.request().path() + "?again\r\n"));
    };
}

// Bytes without end and without a length.
inline testsupport::THTTPHandler endless() {
    return testsupport::http::endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", '<');
}

// A head with a length, the start of a list, then silence until the client
// goes: only the client (its limits, a cancel) can end the download.
inline testsupport::THTTPHandler stall() {
    return testsupport::http::held("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<messagelist>");
}

// One byte every 50 ms, without end.
inline testsupport::THTTPHandler trickle() {
    return testsupport::http::endlessTrickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", " ", 0.05);
}

// A message list around the children.
inline std::string messageList(std::string const& children, std::string const& rootAttributes = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<messagelist" +
           (rootAttributes.empty() ? std::string() : " " + rootAttributes) + ">" + children + "</messagelist>";
}

// A complete news element.
inline std::string info(int number, std::string const& attributes = "") {
    return "<info num=\"" + std::to_string(number) + "\" url=\"http://x/" + std::to_string(number) + "\"" +
           (attributes.empty() ? std::string() : " " + attributes) +
           "><description><html><body>News " + std::to_string(number) + "</body></html></description></info>";
}

// A valid configuration: product data, local, user and product stores in a
// scratch folder; the local store lists the channel IDs.
class CCheckSetup {
public:
    explicit CCheckSetup(std::vector<std::string> const& channelIDs, std::string const& userChildren = "",
                         int flags = 0)
        : stores(localXml(channelIDs).c_str(), storeXml("", userChildren).c_str()) {
        izoztest::writeText(stores.scratch.path("product.xml"), storeXml(""));
        config()->setProductValueStore(izoztest::openStore(stores.scratch.path("product.xml")),
                                       izoztest::curi(stores.scratch.path("product.xml")));
        config()->setProductID(str("7361"));
        config()->setProductName(str("Test Product"));
        config()->setVersion(str("2.0"));
        config()->setLang(str("en-us"));
        config()->setBaseFolder(str(stores.scratch.folder));
        config()->setFlags(flags);
        channels = zuvo::newObj<rar_izoz::CChannelManager>(config(), stores.locale.get());
    }

    rar_izoz::CConfigManager* config() { return stores.config.get(); }

    P<rar_izoz::CChannelChecker> checker() {
        return zuvo::newObj<rar_izoz::CChannelChecker>(config(), channels.get(), stores.locale.get());
    }

    // Points the channel at the server's path.
    void route(std::string const& id, std::string const& url) { config()->addParam(str(id + ":url"), str(url)); }

    channeltest::STree userTree() { return stores.userTree(); }

    channeltest::CStores stores;
    P<rar_izoz::CChannelManager> channels;

private:
    static std::string localXml(std::vector<std::string> const& ids) {
        std::string attributes;
        for (size_t i = 0; i < ids.size(); ++i) {
            attributes += (i ? " " : "") + std::string("InfoChannelID_") + std::to_string(i) + "=\"" + ids[i] + "\"";
        }
        return storeXml(attributes);
    }
};

// The loopback server of the checks; it keeps the target of every GET.
class CCheckServer : public testsupport::CHTTPServer {
public:
    explicit CCheckServer(Routes const& routes) : CHTTPServer(byTarget(routes)) {}

    // The request targets, in the order they came.
    std::vector<std::string> gets() const { return targets(); }

private:
    static testsupport::THTTPHandler byTarget(Routes const& routes) {
        return [routes](testsupport::CHTTPExchange& exchange) {
            std::string const path = exchange.request().path();
            std::string const query = "&" + exchange.request().query();
            size_t const at = query.find("&target=");
            auto found = routes.end();
            if (at != std::string::npos) {
                found = routes.find(path + "?target=" + query.substr(at + 8, query.find('&', at + 1) - at - 8));
            }
            if (found == routes.end()) found = routes.find(path);
            if (found == routes.end()) {
                exchange.send(testsupport::http::response("404 Not Found", ""));
            } else {
                found->second(exchange);
            }
        };
    }
};

inline std::string bodyFile(izoztest::CScratch& scratch, std::string const& name, std::string const& content) {
    std::string const path = scratch.path(name);
    izoztest::writeText(path, content);
    return path;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double threadCPUSeconds() {
    struct rusage usage;
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline long long nowMillis() {
    return zuvo::ITimeManager::getGlobalInstance()->getTimeMillis();
}

// The texts of the sink's lines of one source.
inline std::vector<std::string> textsOf(izoztest::CRecordingTraceSink& sink, std::string const& source) {
    std::vector<std::string> texts;
    for (izoztest::STraceLine const& line : sink.lines()) {
        if (line.source == source) texts.push_back(line.text);
    }
    return texts;
}

// What the check's receive threads reported as exceptions: a download that a
// limit of the client ended leaves one ("... timed out", "... too large"), as
// does an error; a cancelled or completed one none.
inline std::vector<std::string> receiveExceptions(izoztest::CRecordingTraceSink& sink) {
    std::vector<std::string> exceptions;
    for (std::string const& line : textsOf(sink, "CChannelChecker.CReveiveThread")) {
        if (line.rfind("Exception: ", 0) == 0) exceptions.push_back(line);
    }
    return exceptions;
}

inline bool contains(std::vector<std::string> const& texts, std::string const& text) {
    for (std::string const& t : texts) {
        if (t == text) return true;
    }
    return false;
}

} // namespace checktest

#endif
