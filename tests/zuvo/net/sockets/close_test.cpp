// Closing a connection or its input stream while another thread waits in a read.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "SocketSupport.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;
using namespace zuvo::net;
using namespace zuvo::net::wx;

namespace {

// How a read that was waiting ended.
std::string outcomeOf(std::function<int()> const& read, IInStream* in) {
    // Whatever way the read ends becomes a text, so the reader thread can hand the result to the
    // test through a future. A thrown framework error is folded in too, and then fails the
    // comparison there.
    try {
        int got = read();
        // A count of 0 does not prove an end by itself. Without the end flag the result is "read
        // 0", which the test rejects.
        return got == 0 && in->isEndOfStream() ? "end of stream" : "read " + std::to_string(got);
    } catch (CEndOfStreamError const&) {
        // read and skip report a missing rest by throwing, while the lax forms return a smaller
        // count, so both routes must give the same text.
        return "end of stream";
    } catch (CStreamClosedError const&) {
        return "stream closed";
    } catch (CException const& error) {
        return "unexpected " + std::string(typeid(error).name()) + ": " + nettest::utf8(error.getText());
    }
}

TEST(SocketClose, CloseOnAnotherThreadWakesAWaitingRead) {
    struct {
        char const* name;
        // True closes the whole connection, false just its input stream. The checks after the
        // wake-up differ accordingly.
        bool closeConnection;
        std::function<int(IInStream*)> read;
    } const cases[] = {
        {"readLax, connection closed", true,
         [](IInStream* in) {
             char buffer[64];
             return in->readLax(buffer, sizeof buffer);
         }},
        {"read, connection closed", true,
         [](IInStream* in) {
             char buffer[64];
             return in->read(buffer, sizeof buffer);
         }},
        {"skipLax, connection closed", true, [](IInStream* in) { return in->skipLax(5000); }},
        {"readLax, stream closed", false,
         [](IInStream* in) {
             char buffer[64];
             return in->readLax(buffer, sizeof buffer);
         }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CTCPConnectionDock> dock = CTCPConnectionDock::createConnectionDock(0);
        nettest::SOwnConnection own = nettest::connectOwn(nettest::portOf(dock->getDockAddress()));
        ASSERT_NE(-1, own.descriptor);
        P<IConnection> server = nettest::acceptBounded(dock);
        ASSERT_FALSE(server.isNull());
        // Bounds the reads should nothing wake them.
        own.connection->setTimeLimit(10000);
        cast<ITimeLimitedConnection>(server.get())->setTimeLimit(10000);
        P<IInStream> in = own.connection->getInStream();

        // Set right before the read, this flag proves that the thread runs but not that it already
        // waits, hence the extra sleep after the loop.
        std::atomic<bool> started{false};
        std::packaged_task<std::string()> reader([&] {
            started = true;
            return outcomeOf([&] { return c.read(in.get()); }, in.get());
        });
        std::future<std::string> outcome = reader.get_future();
        std::thread thread(std::move(reader));
        while (!started) std::this_thread::yield();
        // Long enough for the reader to wait in the system.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        if (c.closeConnection) {
            own.connection->close();
            // Drops the test's reference to the connection. The stream stays usable for the later
            // checks because `in` still holds it.
            own.connection = nullptr;
        } else {
            in->close();
        }
        // Five seconds is shorter than the time limit set on the connection, so a read that was
        // not woken shows up here as not ready instead of passing as a late finish.
        bool ended = outcome.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // The join comes before the assertion because a failed ASSERT returns from the test, and
        // destroying a joinable std::thread terminates the process.
        thread.join();
        ASSERT_TRUE(ended) << "the read was not woken";
        std::string text = outcome.get();
        // Either text is accepted, since the outcome depends on whether the reader sees the
        // shut-down socket or the closed stream first.
        EXPECT_TRUE(text == "end of stream" || text == "stream closed") << text;
        EXPECT_TRUE(in->isClosed());

        if (c.closeConnection) {
            // The reader has left: the descriptor is closed.
            EXPECT_EQ("", nettest::descriptorTarget(own.descriptor));
            // The peer sees the end of the data.
            char byte;
            EXPECT_EQ(0, server->getInStream()->readLax(&byte, 1));
        } else {
            // Only the receiving side went: the connection still sends.
            P<IOutStream> out = own.connection->getOutStream();
            ASSERT_FALSE(out.isNull());
            out->write("ok", 2);
            char text2[2];
            EXPECT_EQ(2, server->getInStream()->readLax(text2, 2));
            EXPECT_EQ("ok", std::string(text2, 2));
        }
        // A read after the close is refused.
        char byte;
        EXPECT_NE("no error", nettest::errorText<CStreamClosedError>([&] { in->readLax(&byte, 1); }));
    }
}

} // namespace
