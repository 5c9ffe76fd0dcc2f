/*
 * Runs TCP docks and connections against each other over the loopback interface, with client and
 * server in one process. The usual path is to open a dock on port 0, read the chosen port from its
 * address, connect a client and then accept the server's end. Bytes then travel through the
 * streams of the two ends. The later tests follow the descriptor that a connection's input and
 * output streams share: it stays open until both are closed or released. Connecting has to come
 * before accepting, because a dock without a waiting client yields null.
 */
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "SocketSupport.h"
#include "zuvo/core/Errors.h"
#include "zuvo/core/SysError.h"

using namespace zuvo;
using namespace zuvo::net;
using namespace zuvo::net::wx;
using nettest::errorText;
using nettest::textOf;

namespace {

// The terminating zero is not sent, so the receiving side has to know the length of the text.
void writeText(IConnection* connection, char const* text) {
    P<IOutStream> out = connection->getOutStream();
    out->write(text, static_cast<int>(std::strlen(text)));
}

// Waits until exactly count bytes have come. If the peer ends the stream earlier, read throws, so
// a text padded with zeros is not returned.
std::string readText(IConnection* connection, int count) {
    P<IInStream> in = connection->getInStream();
    std::string text(static_cast<size_t>(count), '\0');
    in->read(&text[0], count);
    return text;
}

// A port on which nobody listens (just released by a dock).
int freePort() {
    // The port is read before the dock closes. No connection was made on it, so nothing lingers
    // there and a connect is refused.
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    int port = nettest::portOf(dock->getDockAddress());
    dock->close();
    return port;
}

TEST(TCPConnectionDock, AcceptsAndCarriesBytesBothWays) {
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    std::string dockText = textOf(dock->getDockAddress());
    int port = nettest::portOf(dock->getDockAddress());
    // rfind with position 0 can match just at the start of the text, which makes this a test for a
    // prefix.
    EXPECT_EQ(0u, dockText.rfind("0.0.0.0:", 0)) << dockText;
    EXPECT_GT(port, 0);
    EXPECT_EQ("0.0.0.0:" + std::to_string(port), dockText);
    // Nobody has connected yet, and the dock answers null instead of waiting. Code that needs a
    // connection therefore goes through acceptBounded.
    EXPECT_TRUE(dock->acceptConnection().isNull());

    P<CTCPConnection> client = nettest::connectLoopback(port);
    EXPECT_TRUE(client->isConnected());
    ASSERT_FALSE(client->getLocalAddress().isNull());
    P<IConnection> server = nettest::acceptBounded(dock);
    ASSERT_FALSE(server.isNull());
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), textOf(server->getLocalAddress()));
    // Both ends name the same endpoint: the server's partner is the client's local address,
    // including the port that the system gave the client.
    EXPECT_TRUE(server->getPartnerAddress()->equals(*client->getLocalAddress()));
    // Waiting on a connection that already stands must simply return.
    client->waitConnected();

    writeText(client, "hello");
    EXPECT_EQ("hello", readText(server, 5));
    writeText(server, "world!");
    EXPECT_EQ("world!", readText(client, 6));
    // Positions count per direction. The client has received the 6 bytes of "world!" and sent the
    // 5 of "hello".
    EXPECT_EQ(6, client->getInStream()->getPosition());
    EXPECT_EQ(5, client->getOutStream()->getPosition());
    // One connect gives one accepted connection, so the dock is empty again.
    EXPECT_TRUE(dock->acceptConnection().isNull());

    // Closing the dock leaves accepted connections alone.
    dock->close();
    dock->close();
    writeText(client, "again");
    EXPECT_EQ("again", readText(server, 5));
}

// The address asks for port 0, but the dock must report the port that the system picked, together
// with the host it was bound to.
TEST(TCPConnectionDock, ReportsTheBoundAddress) {
    CTCPAddress loopback(String("127.0.0.1:0"));
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(loopback);
    int port = nettest::portOf(dock->getDockAddress());
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), textOf(dock->getDockAddress()));
}

TEST(TCPConnectionDock, PortCanBeBoundAgainAtOnce) {
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    int port = nettest::portOf(dock->getDockAddress());
    P<CTCPConnection> client = nettest::connectLoopback(port);
    P<IConnection> server = nettest::acceptBounded(dock);
    ASSERT_FALSE(server.isNull());
    writeText(client, "x");
    EXPECT_EQ("x", readText(server, 1));
    // The server's side closes first and so waits in TIME_WAIT.
    server->close();
    char byte;
    // Reading 0 bytes shows that the server's end of data has reached the client. Without this
    // step the client might close first and the waiting state would land on the other side.
    EXPECT_EQ(0, client->getInStream()->readLax(&byte, 1));
    client->close();
    dock->close();
    // A plain bind to a port with a connection in TIME_WAIT fails with EADDRINUSE, so this passes
    // just when the dock allows the address to be reused.
    P<CTCPConnectionDock> again = CTCPConnectionDock::createConnectionDock(port);
    EXPECT_EQ(port, nettest::portOf(again->getDockAddress()));
}

// A connect may still be in progress when the connection object is returned. The refusal can then
// surface at creation, in waitConnected or in the first read, so one lambda holds all three.
TEST(TCPConnection, RefusedPortFailsAtCreationOrFirstTransfer) {
    int port = freePort();
    std::string refused = std::strerror(ECONNREFUSED);
    std::string text = errorText<zuvo::wx::CSysError>([&] {
        P<CTCPConnection> connection = nettest::connectLoopback(port);
        connection->waitConnected();
        char buffer[4];
        connection->getInStream()->readLax(buffer, 4);
    });
    EXPECT_EQ(refused, text);
}

TEST(TCPConnection, PortOutsideRangeIsRefused) {
    // These are the nearest values outside the range 0 to 65535. The address object itself accepts
    // them; the error comes when a connection or dock is created from it.
    for (int port : {-1, 65536}) {
        CTCPAddress address(0x7F000001u, port);
        EXPECT_NE("no error", errorText<CInvalidArgError>([&] { CTCPConnection::createConnection(address); }));
        EXPECT_NE("no error", errorText<CInvalidArgError>([&] { CTCPConnectionDock::createConnectionDock(address); }));
    }
}

TEST(TCPConnectionFactories, ServeTCPAddressesOnly) {
    P<CTCPConnectionFactory> connections = newObj<CTCPConnectionFactory>();
    P<CTCPConnectionDockFactory> docks = newObj<CTCPConnectionDockFactory>();
    P<CIPAddress> plain = newObj<CIPAddress>(0x7F000001u);
    // For an address without a port the try form answers null, while the create form throws a cast
    // error.
    EXPECT_TRUE(connections->tryCreateConnection(*plain, nil).isNull());
    EXPECT_TRUE(docks->tryCreateConnectionDock(*plain, nil).isNull());
    EXPECT_NE("no error", errorText<CCastError>([&] { connections->createConnection(*plain, nil); }));
    EXPECT_NE("no error", errorText<CCastError>([&] { docks->createConnectionDock(*plain, nil); }));

    P<IConnectionDock> dock = docks->createConnectionDock(CTCPAddress(0x7F000001u, 0), nil);
    ASSERT_TRUE(tryCast<CTCPConnectionDock>(dock.get()) != nullptr);
    CTCPAddress target(0x7F000001u, nettest::portOf(dock->getDockAddress()));
    P<IConnection> first = connections->tryCreateConnection(target, nil);
    P<IConnection> second = connections->createConnection(target, nil);
    ASSERT_TRUE(tryCast<CTCPConnection>(first.get()) != nullptr);
    ASSERT_TRUE(tryCast<CTCPConnection>(second.get()) != nullptr);
    // Both clients connected before the first accept, so the dock has to keep them queued and hand
    // out one per call.
    EXPECT_FALSE(nettest::acceptBounded(dock).isNull());
    EXPECT_FALSE(nettest::acceptBounded(dock).isNull());
}

// Input and output stream share one descriptor. Closing the first shuts down its direction, and
// closing the second releases the descriptor.
TEST(SocketConnection, StreamsCloseTheDescriptorTogether) {
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    nettest::SOwnConnection own = nettest::connectOwn(nettest::portOf(dock->getDockAddress()));
    ASSERT_NE(-1, own.descriptor);
    P<IConnection> server = nettest::acceptBounded(dock);
    ASSERT_FALSE(server.isNull());

    P<IInStream> in = own.connection->getInStream();
    in->close();
    EXPECT_TRUE(in->isClosed());
    // A closed stream is no longer handed out, yet the connection counts as connected while its
    // output stream is open.
    EXPECT_TRUE(own.connection->getInStream().isNull());
    EXPECT_TRUE(own.connection->isConnected());
    // The target of an open socket descriptor starts with "socket:", and an empty text means that
    // the number is no longer open.
    EXPECT_EQ(0u, nettest::descriptorTarget(own.descriptor).rfind("socket:", 0));
    char buffer[4];
    EXPECT_NE("no error", errorText<CStreamClosedError>([&] { in->readLax(buffer, 4); }));

    // close() on the connection closes only the stream that is left.
    own.connection->close();
    EXPECT_FALSE(own.connection->isConnected());
    EXPECT_TRUE(own.connection->getOutStream().isNull());
    EXPECT_EQ("", nettest::descriptorTarget(own.descriptor));
    // A repeated close must do nothing, even though both streams are already gone.
    own.connection->close();
    EXPECT_EQ(0, server->getInStream()->readLax(buffer, 4));
    EXPECT_TRUE(server->getInStream()->isEndOfStream());
}

// A stream keeps the socket alive by itself, so a caller may hold on to the output stream and drop
// the connection.
TEST(SocketConnection, StreamOutlivesItsConnection) {
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    nettest::SOwnConnection own = nettest::connectOwn(nettest::portOf(dock->getDockAddress()));
    P<IConnection> server = nettest::acceptBounded(dock);
    ASSERT_FALSE(server.isNull());
    P<IOutStream> out = own.connection->getOutStream();
    own.connection = nullptr;
    // The input stream went with the connection and shut its direction down.
    EXPECT_EQ(0u, nettest::descriptorTarget(own.descriptor).rfind("socket:", 0));
    out->write("tail", 4);
    EXPECT_EQ("tail", readText(server, 4));
    out->close();
    char byte;
    // Closing the output stream already tells the peer that no more data comes. The descriptor is
    // checked after the last reference to the stream is gone.
    EXPECT_EQ(0, server->getInStream()->readLax(&byte, 1));
    out = nullptr;
    EXPECT_EQ("", nettest::descriptorTarget(own.descriptor));
}

TEST(SocketConnection, TimeLimitEndsIdleWaits) {
    P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
    P<CTCPConnection> client = nettest::connectLoopback(nettest::portOf(dock->getDockAddress()));
    P<IConnection> server = nettest::acceptBounded(dock);
    ASSERT_FALSE(server.isNull());
    ITimeLimitedConnection* limited = cast<ITimeLimitedConnection>(client.get());
    // -1 stands for no limit and is the state of a new connection.
    EXPECT_EQ(-1, limited->getTimeLimit());
    limited->setTimeLimit(100);
    EXPECT_EQ(100, limited->getTimeLimit());
    char buffer[8];
    EXPECT_EQ(std::strerror(ETIMEDOUT),
              errorText<zuvo::wx::CSysError>([&] { client->getInStream()->readLax(buffer, 8); }));
    // Bytes that come in time are read as usual.
    writeText(server, "ok");
    // Asks for exactly the 2 bytes sent. readLax waits for the full count, so asking for 8 would
    // run into the time limit again. The read also shows that a timeout leaves the stream usable.
    EXPECT_EQ(2, client->getInStream()->readLax(buffer, 2));
}

} // namespace
