/*
 * Tests the byte streams of a connection against a Python peer that runs one scripted behaviour
 * per test. The strict calls read and skip throw when the data ends early, the lax calls wait for
 * the full count but accept an end, and the available calls return at once. Position,
 * end-of-stream flag and returned count are checked together because they must agree after each
 * transfer. One stream subclass records the chunks of a skip, and the echo test needs a second
 * thread to read while it writes.
 */
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include <gtest/gtest.h>

#include "PythonPeer.h"
#include "SocketSupport.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;
using namespace zuvo::net;
using namespace zuvo::net::wx;
using nettest::errorText;

namespace {

// Connects to the peer and waits for the connect to finish.
P<CTCPConnection> connectPeer(nettest::CPythonPeer const& peer) {
    P<CTCPConnection> connection = nettest::connectLoopback(peer.port());
    connection->waitConnected();
    return connection;
}

TEST(SocketStreams, ReadAvailableIsZeroWhileNothingCame) {
    nettest::CPythonPeer peer("hold");
    ASSERT_GT(peer.port(), 0);
    P<CTCPConnection> connection = connectPeer(peer);
    P<IInStream> in = connection->getInStream();
    char buffer[16];
    EXPECT_EQ(0, in->readAvailable(buffer, 16));
    // Nothing has arrived and the peer is still there, so 0 must not set the end flag.
    EXPECT_EQ(0, in->skipAvailable(16));
    EXPECT_FALSE(in->isEndOfStream());
    EXPECT_EQ(0, in->getPosition());
    EXPECT_EQ(-1, in->getLength());
    EXPECT_TRUE(in->getURI().isNull());
    EXPECT_FALSE(in->isClosed());
    connection->close();
    // The stream held here belongs to the connection, so closing the connection closes it too.
    EXPECT_TRUE(in->isClosed());
}

TEST(SocketStreams, PeerShutdownEndsTheStream) {
    nettest::CPythonPeer peer("shutdown");
    ASSERT_GT(peer.port(), 0);
    P<CTCPConnection> connection = connectPeer(peer);
    P<IInStream> in = connection->getInStream();
    char buffer[16];
    // A request for 0 bytes finishes without looking for data, so it cannot discover the end that
    // the next read reports.
    EXPECT_EQ(0, in->readLax(buffer, 0));
    EXPECT_FALSE(in->isEndOfStream());
    EXPECT_EQ(0, in->readLax(buffer, 16));
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(0, in->readAvailable(buffer, 16));
    EXPECT_EQ("Unexpected end of data stream.", errorText<CEndOfStreamError>([&] { in->skip(1); }));
}

TEST(SocketStreams, ShortReadThrowsAndKeepsTheBytes) {
    nettest::CPythonPeer peer("forty");
    ASSERT_GT(peer.port(), 0);
    P<CTCPConnection> connection = connectPeer(peer);
    P<IInStream> in = connection->getInStream();
    std::vector<char> buffer(100, '\0');
    // The peer sends 40 of the 100 bytes. They stay in the buffer and count in the position
    // although the call throws, and the byte behind them is untouched.
    EXPECT_EQ("Unexpected end of data stream.", errorText<CEndOfStreamError>([&] { in->read(buffer.data(), 100); }));
    EXPECT_EQ(std::string(40, 'f'), std::string(buffer.data(), 40));
    EXPECT_EQ('\0', buffer[40]);
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(40, in->getPosition());
}

TEST(SocketStreams, ReadLaxWaitsForTheWholeCount) {
    nettest::CPythonPeer peer("slices");
    ASSERT_GT(peer.port(), 0);
    P<CTCPConnection> connection = connectPeer(peer);
    P<IInStream> in = connection->getInStream();
    unsigned char buffer[100];
    // The bytes may arrive in several pieces. A single call has to gather them until the count is
    // full, in order and without gaps.
    EXPECT_EQ(100, in->readLax(buffer, 100));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(i, buffer[i]);
    EXPECT_FALSE(in->isEndOfStream());
    EXPECT_EQ(100, in->getPosition());
}

// Records the chunks in which the stream reads for a skip.
class CRecordingInStream : public CSocketInStream {
public:
    explicit CRecordingInStream(CSocket* socket) : CSocketInStream(socket, true, true) {}
    // skipLax fetches its bytes through this virtual method, so the override sees the size of each
    // chunk. Just the content of the latest chunk is kept.
    int readLax(void* buffer, int count) override {
        int got = CSocketInStream::readLax(buffer, count);
        chunks.push_back(got);
        last.assign(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + got);
        return got;
    }
    std::vector<int> chunks;
    std::vector<unsigned char> last;
};

P<CSocket> connectRaw(int port) {
    int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(0x7F000001u);
    // The socket is still in blocking mode here, so connect returns with the connection finished
    // or failed. On failure the descriptor has no owner yet and must be closed by hand.
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return newObj<CSocket>(descriptor);
}

TEST(SocketStreams, SkipLaxReadsInChunksOf1024) {
    nettest::CPythonPeer peer("bulk");
    ASSERT_GT(peer.port(), 0);
    P<CSocket> socket = connectRaw(peer.port());
    ASSERT_FALSE(socket.isNull());
    EXPECT_TRUE(socket->hasConnectFinished());
    P<CRecordingInStream> in = newObj<CRecordingInStream>(socket.get());
    // The stream holds its own reference to the socket, so it goes on working without this one.
    socket = nullptr;
    EXPECT_EQ(3000, in->skipLax(3000));
    // 3000 bytes split into 1024 + 1024 + 952. The last chunk asks for the remainder alone, so
    // nothing beyond the requested count is consumed.
    EXPECT_EQ((std::vector<int>{1024, 1024, 952}), in->chunks);
    // The peer's byte at offset i is i % 251. The last skipped offset is 2999, so the value is
    // 2999 - 11 * 251 = 238.
    EXPECT_EQ(2999 % 251, in->last.back());
    EXPECT_FALSE(in->isEndOfStream());
    in->chunks.clear();
    // Stops after the first short chunk, at the peer's end.
    EXPECT_EQ(0, in->skipLax(5000));
    EXPECT_EQ((std::vector<int>{0}), in->chunks);
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(3000, in->getPosition());
    in->close();
    in->close();
    EXPECT_TRUE(in->isClosed());
}

TEST(SocketStreams, WritesAreEchoedWhole) {
    nettest::CPythonPeer peer("echo");
    ASSERT_GT(peer.port(), 0);
    P<CTCPConnection> connection = nettest::connectLoopback(peer.port());
    P<IOutStream> out = connection->getOutStream();
    P<IInStream> in = connection->getInStream();
    std::vector<unsigned char> data(200000);
    // The cast keeps the low 8 bits, so the values wrap around: i = 37 gives 259, stored as 3.
    // Lost or shifted bytes would break the pattern.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    // Written while the peer echoes; the socket buffers take it all in the end.
    std::vector<unsigned char> back(data.size());
    // Reading has to run beside the write. If nobody took the echo, the peer could stall on its
    // own sending, stop receiving and leave the write waiting.
    std::thread reader([&] { in->read(back.data(), static_cast<int>(back.size())); });
    out->write(data.data(), static_cast<int>(data.size()));
    // The buffer and the input position belong to the reader until it has finished, so they are
    // compared after the join.
    reader.join();
    EXPECT_TRUE(data == back);
    EXPECT_EQ(static_cast<long long>(data.size()), out->getPosition());
    EXPECT_EQ(static_cast<long long>(data.size()), in->getPosition());

    // This form may take fewer bytes than offered. The earlier data has come back in full, so
    // there is room for these three.
    int taken = out->writeNoBlock("abc", 3);
    EXPECT_EQ(3, taken);
    EXPECT_EQ(static_cast<long long>(data.size()) + 3, out->getPosition());
    EXPECT_EQ(0, out->writeNoBlock("abc", 0));
    EXPECT_NE("no error", errorText<CMethodNotImplementedError>([&] { out->flushWrite(); }));
    EXPECT_EQ(-1, out->getLength());
    EXPECT_TRUE(out->getURI().isNull());
    // Ends the sending direction alone. The peer still echoes the last three bytes, which the
    // input stream delivers before it reports the end.
    out->close();
    EXPECT_TRUE(out->isClosed());
    EXPECT_NE("no error", errorText<CStreamClosedError>([&] { out->write("x", 1); }));
    char tail[3];
    EXPECT_EQ(3, in->readLax(tail, 3));
    EXPECT_EQ(0, in->readLax(tail, 3));
    EXPECT_TRUE(in->isEndOfStream());
}

} // namespace
