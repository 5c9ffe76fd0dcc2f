/*
 * Tests the life of a framework thread: starting it from a delegate, joining it, dropping its
 * handle early, and cleaning up when its body ends or throws. Ownership is the common theme: a
 * strong delegate keeps the body alive for as long as the thread's handle exists, and the running
 * thread holds a reference to that handle too. Destructors of the body and of a marker object set
 * atomic flags, which show when each one goes. What cannot be joined is polled with a limit of
 * about five seconds.
 */
#include <dirent.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "zuvo/core/Errors.h"
#include "zuvo/core/ThreadLocalStorage.h"
#include "zuvo/wx/ThreadManager.h"

#include "DebugLog.h"
#include "ThreadBody.h"

using namespace zuvo;
using threads_test::CBody;

namespace {

// Put into a thread's local storage slot, which then holds the only reference; the flag therefore
// tells when the slot's content was freed.
class CMarker : public CObject {
public:
    explicit CMarker(std::atomic<bool>* destroyed) : m_destroyed(destroyed) {}
    ~CMarker() override { *m_destroyed = true; }

private:
    std::atomic<bool>* m_destroyed;
};

bool waitFor(std::atomic<bool> const& flag) {
    // Up to 5000 sleeps of 1 ms, so a flag that never comes fails the test instead of hanging it.
    for (int i = 0; i < 5000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

struct Threads : ::testing::Test {
    P<IThreadManager> threads = newObj<wx::CThreadManager>();

    // With strong false the delegate takes no reference, so the caller must keep the body alive
    // until the thread has ended.
    PT<IThread> start(CBody* body, bool strong) {
        return threads->createThread(TDelegate0V(body, &CBody::run, strong));
    }
};

TEST_F(Threads, RunsTheDelegateOnItsOwnThread) {
    long long own = threads->getCurrentThreadID();
    std::atomic<long long> seen{-1};
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    P<CBody> body = newObj<CBody>([&] {
        started.wait();
        seen = threads->getCurrentThreadID();
    });
    P<IThread> thread = start(body.get(), false);
    // The body is held at the gate until go is set, so -1 is certain here, and createThread is
    // shown to return before the body has finished.
    EXPECT_EQ(-1, seen.load());
    go.set_value();
    thread->join();
    EXPECT_NE(-1, seen.load());
    EXPECT_NE(own, seen.load());
    thread->join();
    // A weak delegate took no reference.
    EXPECT_EQ(1, body->getRefCount());
}

TEST_F(Threads, JoinOfAnEndedThread) {
    std::atomic<bool> ran{false};
    P<CBody> body = newObj<CBody>([&] { ran = true; });
    P<IThread> thread = start(body.get(), true);
    ASSERT_TRUE(waitFor(ran));
    // The flag is set inside the body, a little before the thread ends; the pause makes it likely
    // that join meets a thread already over.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    thread->join();
    thread->join();
    // The handle's delegate held the second reference to the body; dropping the handle brings the
    // count from 2 back to 1.
    thread = nullptr;
    EXPECT_EQ(1, body->getRefCount());
}

TEST_F(Threads, DroppedHandleLetsTheBodyRunToItsEnd) {
    for (int round = 0; round < 8; ++round) {
        std::atomic<bool> finished{false};
        std::atomic<bool> released{false};
        std::promise<void> go;
        std::shared_future<void> dropped = go.get_future().share();
        CBody* body = new CBody(
            [&finished, dropped] {
                dropped.wait();
                finished = true;
            },
            &released);
        // The handle's strong delegate is the body's last holder.
        start(body, true);
        body->release();
        go.set_value();
        ASSERT_TRUE(waitFor(finished)) << round;
        // The handle goes (on the thread itself) when the body gives back its reference.
        ASSERT_TRUE(waitFor(released)) << round;
    }
}

TEST_F(Threads, HandleReleasedByAnotherThreadAfterTheBody) {
    std::atomic<bool> ran{false};
    P<CBody> body = newObj<CBody>([&] { ran = true; });
    P<IThread> thread = start(body.get(), true);
    ASSERT_TRUE(waitFor(ran));
    // Once the thread has given back its own reference, the creator's is the last.
    CObject* handle = dynamic_cast<CObject*>(thread.get());
    ASSERT_NE(nullptr, handle);
    for (int i = 0; i < 5000 && handle->getRefCount() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(1, handle->getRefCount());
    // One reference is this test's, the other the delegate's: the handle keeps it after the body
    // has run.
    EXPECT_EQ(2, body->getRefCount());
    std::thread([&thread] { thread = nullptr; }).join();
    EXPECT_EQ(1, body->getRefCount());
}

TEST_F(Threads, PerThreadDataIsFreedAlsoAfterAnException) {
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    for (bool fail : {false, true}) {
        std::atomic<bool> markerGone{false};
        std::atomic<bool> bodyGone{false};
        CBody* body = new CBody(
            [&, fail] {
                slot->setObject(newObj<CMarker>(&markerGone).get());
                if (fail) throw CError(String(L"the body failed"), nil);
            },
            &bodyGone);
        P<IThread> thread = start(body, true);
        body->release();
        thread->join();
        // Checked without polling: join must not return before the thread's local data is freed,
        // even if the body threw. The body itself stays until the handle is dropped.
        EXPECT_TRUE(markerGone) << fail;
        EXPECT_FALSE(bodyGone) << fail;
        thread = nullptr;
        EXPECT_TRUE(bodyGone) << fail;
    }
}

// The number of the process's threads.
int taskCount() {
    // Linux lists one entry per thread here, besides "." and "..", which the loop skips. The
    // result is 0 if the directory cannot be opened.
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(tasks);
    }
    return count;
}

bool waitForTaskCount(int expected) {
    for (int i = 0; i < 5000 && taskCount() != expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return taskCount() == expected;
}

TEST_F(Threads, WhatLeavesTheBodyGoesToTheDebugOutputAfterTheCleanUp) {
    // A first thread lets tools that keep helper threads (ThreadSanitizer) start
    // them before the count is taken.
    std::thread([] {}).join();
    int baseline = taskCount();
    // The test before this one throws the same "the body failed" text, and a line left from it
    // could satisfy the first round.
    threads_test::clearDebugLog();
    std::atomic<int> round{0};
    P<CThreadLocalStorage> slot = newObj<CThreadLocalStorage>();
    auto run = [&](std::function<void()> fail, std::wstring const& reported) {
        std::atomic<bool> markerGone{false};
        std::atomic<bool> bodyGone{false};
        CBody* body = new CBody(
            [&] {
                slot->setObject(newObj<CMarker>(&markerGone).get());
                fail();
            },
            &bodyGone);
        // Dropped at once: the thread's own reference is the last one.
        start(body, true);
        body->release();
        ASSERT_TRUE(waitFor(bodyGone)) << round;
        // Not polled, which checks the order: the slot must be emptied before the thread gives up
        // its reference and the body goes.
        EXPECT_TRUE(markerGone) << round;
        // Back at the baseline, the system thread itself has ended, not just the body.
        EXPECT_TRUE(waitForTaskCount(baseline)) << round;
        for (int i = 0; i < 5000 && !threads_test::debugLogHas(reported); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(threads_test::debugLogHas(reported)) << round;
        ++round;
    };
    run([] { throw CError(String(L"the body failed"), nil); }, L"the body failed");
    run([] { throw std::runtime_error("a standard failure"); }, L"a standard failure");
    // An int carries no message, so a fixed text is expected in its place.
    run([] { throw 42; }, L"unknown exception");
}

TEST_F(Threads, BadRequests) {
    EXPECT_THROW(threads->createThread(TDelegate0V()), CInvalidArgError);

    // A thread cannot wait for itself.
    std::atomic<IThread*> self{nullptr};
    std::atomic<bool> refused{false};
    P<CBody> body = newObj<CBody>([&] {
        while (!self) std::this_thread::yield();
        try {
            self.load()->join();
        } catch (CInvalidObjectStateError const&) {
            refused = true;
        }
    });
    P<IThread> thread = start(body.get(), false);
    // The body may run before createThread has returned, so it spins until the handle is stored
    // here.
    self = thread.get();
    thread->join();
    EXPECT_TRUE(refused);
}

TEST_F(Threads, ManyAtOnce) {
    std::atomic<int> count{0};
    P<CBody> body = newObj<CBody>([&] { ++count; });
    P<IThread> kept[10];
    for (int i = 0; i < 20; ++i) {
        PT<IThread> thread = IThreadManager::getGlobalInstance()->createThread(TDelegate0V(body.get(), &CBody::run, true));
        // Even rounds keep their handle, 0 to 18 filling slots 0 to 9; the odd ones drop it at
        // once and their threads run on alone.
        if (i % 2 == 0) kept[i / 2] = thread;
    }
    for (P<IThread>& thread : kept) thread->join();
    // The joins cover ten threads only; the other ten can be awaited just through the count.
    for (int i = 0; i < 5000 && count < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(20, count.load());
}

} // namespace
