// The log manager: levels, categories, delivery order and registration.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"

using namespace zuvo;
using services_test::str;
using services_test::utf8;

namespace {

// All recording logs of a test append to one journal, so comparing it checks the order of delivery
// across logs as well as the content.
typedef std::vector<std::string> Journal;

// Writes "<id>:<level>:<category>:<text>:<time>"; it filters nothing itself.
class CRecordingLog : public CObject, public virtual ILog {
public:
    // The journal is kept by reference and must outlive the log.
    CRecordingLog(std::string id, Journal* journal) : m_id(std::move(id)), m_journal(*journal) {}

    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int level, String const& category, String const& text, long long time) override {
        m_journal.push_back(m_id + ":" + std::to_string(level) + ":" + utf8(category) + ":" + utf8(text) + ":" +
                            std::to_string(time));
        // Runs after the entry is stored, so a log whose action throws or calls the manager has
        // still recorded its message.
        if (action) action();
    }
    void logDebug(String const& category, String const& text) override { log(0, category, text, -1); }
    void logInfo(String const& category, String const& text) override { log(1, category, text, -1); }
    void logWarning(String const& category, String const& text) override { log(2, category, text, -1); }
    void logError(String const& category, String const& text) override { log(3, category, text, -1); }

    std::function<void()> action;

private:
    std::string m_id;
    Journal& m_journal;
};

// gtest builds a new fixture for each test, so every test starts with an empty journal and a
// manager without logs. The journal is declared first and is therefore destroyed after the
// manager.
struct LogManager : ::testing::Test {
    Journal journal;
    P<CLogManager> manager = newObj<CLogManager>();
    P<CRecordingLog> log(char const* id) { return newObj<CRecordingLog>(id, &journal); }
};

TEST_F(LogManager, LevelsFilterAtTheMinimum) {
    P<CRecordingLog> all = log("L");
    // A nil category registers the log for all categories.
    manager->addLog(String(nil), all);
    EXPECT_EQ(manager->getMinLogLevel(), 1);
    struct Case {
        int minimum;
        Journal expected;
    };
    for (Case const& c : {Case{1, {"L:1:c:i:-1", "L:2:c:w:-1", "L:3:c:e:-1"}},
                          Case{0, {"L:0:c:d:-1", "L:1:c:i:-1", "L:2:c:w:-1", "L:3:c:e:-1"}},
                          Case{3, {"L:3:c:e:-1"}}}) {
        journal.clear();
        manager->setMinLogLevel(c.minimum);
        manager->logDebug(str("c"), str("d"));
        manager->logInfo(str("c"), str("i"));
        manager->logWarning(str("c"), str("w"));
        manager->logError(str("c"), str("e"));
        EXPECT_EQ(journal, c.expected) << "minimum " << c.minimum;
    }
    journal.clear();
    // Levels are plain numbers without a lower bound: at minimum -7 a record of level -7 passes
    // and -8 is dropped. The explicit time 42 arrives unchanged, while the calls without a time
    // above arrive with -1.
    manager->setMinLogLevel(-7);
    manager->log(-7, str("c"), str("x"), 42);
    manager->log(-8, str("c"), str("y"), 42);
    EXPECT_EQ(journal, (Journal{"L:-7:c:x:42"}));
}

TEST_F(LogManager, CategoriesMatchExactly) {
    manager->addLog(str("freedb"), log("F"));
    // The empty string is a category of its own, unlike nil: E gets only messages whose category
    // is empty.
    manager->addLog(str(""), log("E"));
    manager->addLog(String(nil), log("N"));
    for (char const* category : {"freedb", "FreeDB", "free", "", "other"}) {
        manager->logInfo(str(category), str("t"));
    }
    // Case and length both count: FreeDB and free miss the log registered for freedb and reach
    // only N.
    EXPECT_EQ(journal, (Journal{"F:1:freedb:t:-1", "N:1:freedb:t:-1", "N:1:FreeDB:t:-1", "N:1:free:t:-1",
                                "E:1::t:-1", "N:1::t:-1", "N:1:other:t:-1"}));
}

// Category logs come before the nil ones, and the two lists order themselves differently. In a
// category the first log stays in front and each later one goes right behind it, so adding A, B,
// C, Both gives A, Both, C, B. In the nil list the newest comes first: X, Y, Z, Both gives Both,
// Z, Y, X. A log in both lists receives the message twice.
TEST_F(LogManager, DeliveryOrder) {
    P<CRecordingLog> both = log("Both");
    for (char const* id : {"A", "B", "C"}) manager->addLog(str("cat"), log(id));
    for (char const* id : {"X", "Y", "Z"}) manager->addLog(String(nil), log(id));
    manager->addLog(str("cat"), both);
    manager->addLog(String(nil), both);
    manager->log(2, str("cat"), str("t"), 5);
    Journal names;
    // Keeps the part before the first colon, so A:2:cat:t:5 becomes A.
    for (std::string const& entry : journal) names.push_back(entry.substr(0, entry.find(':')));
    EXPECT_EQ(names, (Journal{"A", "Both", "C", "B", "Both", "Z", "Y", "X"}));
}

TEST_F(LogManager, RemovalTakesOneRegistrationFromOneList) {
    P<CRecordingLog> twice = log("T");
    manager->addLog(str("cat"), twice);
    manager->addLog(str("cat"), twice);
    manager->addLog(String(nil), twice);
    manager->removeLog(str("cat"), twice);
    manager->logInfo(str("cat"), str("1"));
    // Three registrations less one leave one under cat and one under nil, hence two entries for a
    // single message.
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    manager->removeLog(String(nil), twice);
    manager->logInfo(str("cat"), str("2"));
    EXPECT_EQ(journal, (Journal{"T:1:cat:2:-1"}));

    // Unknown logs and categories are ignored; so are null logs.
    manager->removeLog(str("none"), twice);
    manager->removeLog(str("cat"), log("stranger"));
    // The nil list no longer holds this log; its remaining registration under cat must survive, as
    // the last check shows.
    manager->removeLog(String(nil), twice);
    manager->addLog(str("cat"), nullptr);
    journal.clear();
    manager->logInfo(str("cat"), str("3"));
    EXPECT_EQ(journal, (Journal{"T:1:cat:3:-1"}));
}

// Once its last log is removed, a category starts over: the next log added takes the front place,
// whatever the order was before.
TEST_F(LogManager, ACategoryEmptiedIsMadeAfresh) {
    P<CRecordingLog> first = log("1");
    P<CRecordingLog> second = log("2");
    manager->addLog(str("cat"), first);
    manager->addLog(str("cat"), second);
    manager->removeLog(str("cat"), first);
    manager->removeLog(str("cat"), second);
    manager->logInfo(str("cat"), str("gone"));
    EXPECT_TRUE(journal.empty());

    manager->addLog(str("cat"), second);
    manager->addLog(str("cat"), log("3"));
    manager->addLog(str("cat"), first);
    manager->logInfo(str("cat"), str("back"));
    // Log 2 is now the front one; 3 went behind it, then 1 was put between them.
    EXPECT_EQ(journal, (Journal{"2:1:cat:back:-1", "1:1:cat:back:-1", "3:1:cat:back:-1"}));
}

TEST_F(LogManager, AThrowingLogStopsTheMessage) {
    P<CRecordingLog> failing = log("F");
    failing->action = [] { throw CError(String(L"log failed"), nil); };
    manager->addLog(String(nil), log("Last"));
    // Added last, so it is called first in the nil list and Last is still waiting when it throws.
    manager->addLog(String(nil), failing);
    EXPECT_THROW(manager->logError(str("c"), str("t")), CError);
    // The exception reaches the caller of logError, and Last never receives the message.
    EXPECT_EQ(journal, (Journal{"F:3:c:t:-1"}));
    // The lock was given back.
    failing->action = nullptr;
    manager->logError(str("c"), str("u"));
    // The journal was not cleared: one entry from the failed message plus F and Last from this
    // one.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(LogManager, ALogCallingBackIsRefused) {
    P<CRecordingLog> echo = log("E");
    manager->addLog(String(nil), echo);
    // The three rounds try logging, adding and removing from inside a delivery on the same thread.
    for (int which = 0; which < 3; ++which) {
        bool refused = false;
        echo->action = [&] {
            try {
                if (which == 0) manager->logInfo(str("again"), str("t"));
                if (which == 1) manager->addLog(String(nil), echo);
                if (which == 2) manager->removeLog(String(nil), echo);
            } catch (CInvalidObjectStateError const&) {
                refused = true;
            }
        };
        manager->logInfo(str("c"), str("t"));
        EXPECT_TRUE(refused) << which;
    }
    // Without this the last message would trigger another call back into the manager.
    echo->action = nullptr;
    journal.clear();
    manager->logInfo(str("c"), str("t"));
    // The refused calls leave the manager usable, with echo still registered once.
    EXPECT_EQ(journal.size(), 1u);
}

// Writes from several threads; the manager may call a log from several at once.
class CCountingLog : public CObject, public virtual ILog {
public:
    void setMinLogLevel(int) override {}
    int getMinLogLevel() const override { return 0; }
    void log(int, String const&, String const&, long long) override {
        ++count;
        if (action) action();
    }
    // Empty on purpose: the manager delivers through log() whichever of its own operations was
    // called, so a delivery through one of these would be missing from the count.
    void logDebug(String const&, String const&) override {}
    void logInfo(String const&, String const&) override {}
    void logWarning(String const&, String const&) override {}
    void logError(String const&, String const&) override {}
    // Atomic because log() may run on several threads at the same time.
    std::atomic<long> count{0};
    std::function<void()> action;
};

// Six threads register, log and unregister under their own category while all their messages also
// go to one shared counter, so the lists change during deliveries.
TEST(LogManagerThreads, MessagesFromManyThreadsAreAllDelivered) {
    P<ILogManager> manager = newObj<CLogManager>();
    P<CCountingLog> counter = newObj<CCountingLog>();
    manager->addLog(String(nil), counter);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&manager, t] {
            P<CCountingLog> own = newObj<CCountingLog>();
            String category = str(("thread" + std::to_string(t)).c_str());
            for (int i = 0; i < 300; ++i) {
                // Adds at 0, 50, 100 and so on and removes at 49, 99 and so on, so each thread
                // goes through six registrations of its own log.
                if (i % 50 == 0) manager->addLog(category, own);
                manager->logWarning(category, str("message"));
                if (i % 50 == 49) manager->removeLog(category, own);
                // Writes back the value just read to exercise the setter beside running
                // deliveries. No thread ever writes a different level, so no warning can be
                // filtered out.
                if (i % 100 == 0) manager->setMinLogLevel(manager->getMinLogLevel());
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The shared counter is registered throughout and must see all 1800 messages, however the
    // other registrations change.
    EXPECT_EQ(counter->count, 6 * 300);
}

// A log that waits for a thread which logs itself: the manager holds no lock
// while it calls its logs.
TEST(LogManagerThreads, ALogMayWaitForAThreadThatLogs) {
    P<ILogManager> manager = newObj<CLogManager>();
    P<CCountingLog> waiting = newObj<CCountingLog>();
    P<CCountingLog> inner = newObj<CCountingLog>();
    bool innerInTime = false;
    // Joined after the message, so that a manager that keeps its lock meanwhile
    // fails the test instead of hanging it.
    std::thread other;
    waiting->action = [&] {
        std::promise<void> logged;
        // Taken before the promise is moved into the thread, after which the local one has no
        // state left to give.
        std::future<void> done = logged.get_future();
        other = std::thread([&manager, logged = std::move(logged)]() mutable {
            // A different thread may log during a delivery; only a call from the delivering thread
            // itself is refused, as ALogCallingBackIsRefused shows.
            manager->logInfo(str("inner"), str("from another thread"));
            logged.set_value();
        });
        // Ends with false after 60 seconds if the inner message is still blocked, which lets the
        // outer delivery return and the test report it.
        innerInTime = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    };
    manager->addLog(str("outer"), waiting);
    manager->addLog(str("inner"), inner);
    manager->logInfo(str("outer"), str("waits"));
    // Must come before the checks: it makes the inner count final, and destroying a thread that is
    // still joinable would terminate the program.
    other.join();
    EXPECT_TRUE(innerInTime);
    EXPECT_EQ(inner->count, 1);
}

// A log removed while a message is on its way still receives that message,
// and is let go only afterwards.
TEST(LogManagerThreads, ARemovedLogKeepsTheMessageOnItsWay) {
    P<ILogManager> manager = newObj<CLogManager>();
    P<CCountingLog> first = newObj<CCountingLog>();
    P<CCountingLog> second = newObj<CCountingLog>();
    // Category logs come before the all-categories ones.
    std::thread remover;
    bool removedInTime = false;
    bool started = false;
    first->action = [&] {
        // The second message below must not start another removal. A plain bool is enough, since
        // both messages are sent from the test's own thread.
        if (started) return;
        started = true;
        std::promise<void> removed;
        std::future<void> done = removed.get_future();
        remover = std::thread([&manager, &second, removed = std::move(removed)]() mutable {
            // Runs while first is still handling the message, so second is unregistered before its
            // turn has come.
            manager->removeLog(String(nil), second);
            removed.set_value();
        });
        removedInTime = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    };
    manager->addLog(str("c"), first);
    manager->addLog(String(nil), second);
    manager->logInfo(str("c"), str("t"));
    remover.join();
    EXPECT_TRUE(removedInTime);
    // Second is still called, so the set of receivers was settled before the first log ran.
    EXPECT_EQ(second->count, 1);
    manager->logInfo(str("c"), str("t"));
    // The next message no longer finds it, so its count stays at 1 while first reaches 2.
    EXPECT_EQ(second->count, 1);
    EXPECT_EQ(first->count, 2);
}

} // namespace
