// One exchange with the CD database server: resolve its name, connect, post
// one form-encoded command over HTTP/1.1 and collect the whole reply, in
// steps that never wait.
#ifndef FREEDB_FREEDBCOMMAND_H
#define FREEDB_FREEDBCOMMAND_H

#include <chrono>
#include <memory>

#include "zuvo/net/http/HTTPRequest.h"

namespace zuvo {
namespace net {
class CHTTPResponse;
class INetAddress;
class INetNameResolution;
class IConnection;
} // namespace net
} // namespace zuvo

namespace freedb {

class IFreeDBHandler;

// The caller calls work() until hasFinished(); each call goes as far as it can
// without waiting. A failure ends the command with an error result through
// setErrorResult. A command that has not finished within the time limit
// (getCommandTimeLimit, counted from its first step) fails, and so does a
// reply body above MaxBodyBytes. The body buffer grows by BodyGrowStep bytes,
// or by half its size once that is more.
class CFreeDBCommand : public zuvo::CObject {
public:
    static const int MaxBodyBytes = 1024 * 1024;
    static const int BodyGrowStep = 1024;

    ~CFreeDBCommand() override;

    // Stops a command that has not finished: closes the connection, gives up
    // the name lookup and ends with "The operation has been aborted". Does
    // nothing once the command has finished.
    virtual void cancel();

    void work();
    bool hasFinished() const { return m_state == 5; }
    // 0 to 5: new, resolving, resolved, sending, receiving, finished.
    int getState() const { return m_state; }

    // Splits "artist / title" at the first " / "; without it the artist is
    // empty and the title the whole value. Nothing is trimmed.
    static void parseArtistTitleValue(zuvo::String const& value, zuvo::String& artist, zuvo::String& title);

protected:
    // Without a server URI the configured server is used. Throws
    // zuvo::CParseError for a port that is not a number.
    CFreeDBCommand(zuvo::String const& clientName, zuvo::String const& clientVersion, IFreeDBHandler* handler,
                   zuvo::TConstOptArg<zuvo::IURI> server);

    // The whole reply body is in.
    virtual void parseResponseBody() = 0;
    // The command failed with the text.
    virtual void setErrorResult(zuvo::String const& text) = 0;

    // Makes the POST request from the form-encoded command text.
    void buildRequestFromQuery(zuvo::String const& query);

    void begin();
    void resolveName();
    void createConnection();
    void sendRequest();
    void receiveResponse();

    unsigned char const* getResponseBody() const { return m_responseBody.get(); }
    int getResponseBodyLength() const { return m_responseReceived; }
    int getResponseBodyCapacity() const { return m_responseCapacity; }
    zuvo::String getClientName() const { return m_clientName; }
    zuvo::String getClientVersion() const { return m_clientVersion; }
    zuvo::String getServerHost() const { return m_serverHost; }
    int getServerPort() const { return m_serverPort; }
    IFreeDBHandler* getHandler() const { return m_handler; }

    // A field of a command line as the form carries it: ASCII letters, digits
    // and ".()-_" stay, every other character becomes "%XX" of its UTF-8 bytes.
    static zuvo::String encodeField(zuvo::String const& text);
    // "&hello=anon+anon+<name>+<version>&proto=6".
    zuvo::String getGreeting() const;
    static zuvo::String getLocalString(char const* key, wchar_t const* text);
    // "The server returned an invalid reply."
    static zuvo::String getInvalidReplyText();

private:
    void checkTimeLimit() const;
    void growResponseBody();

    int m_state;
    zuvo::net::CHTTPRequest m_request;
    zuvo::P<zuvo::net::CHTTPResponse> m_response;
    std::unique_ptr<unsigned char[]> m_requestBody;
    int m_requestLength;
    int m_requestWritten;
    std::unique_ptr<unsigned char[]> m_responseBody;
    int m_responseReceived;
    int m_responseCapacity;
    zuvo::P<zuvo::net::INetNameResolution> m_nameResolution;
    zuvo::P<zuvo::net::INetAddress> m_serverAddress;
    zuvo::P<zuvo::net::IConnection> m_connection;
    zuvo::String m_serverHost;
    int m_serverPort;
    zuvo::String m_clientName;
    zuvo::String m_clientVersion;
    IFreeDBHandler* m_handler;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace freedb

#endif
