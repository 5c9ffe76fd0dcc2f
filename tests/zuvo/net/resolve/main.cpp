/*
 * Runs the lookup tests with a thread manager that hands all work to the wx one and keeps a record
 * for each thread created. createThread wraps the delegate in a body that notes the thread id, and
 * the platform's handle in one that notes joins and its own destruction; both write to the same
 * shared record. One mutex guards the list of records and the hold flag. main registers the
 * factory before wxWidgets is initialised and before a test runs.
 */
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "RecordingThreads.h"
#include "zuvo/net/NetTestSupport.h"
#include "zuvo/wx/ThreadManager.h"

namespace resolvetest {

namespace {

std::mutex g_recordsLock;
std::vector<std::shared_ptr<SThreadRecord>> g_records;
std::condition_variable g_startsChanged;
bool g_startsHeld = false;

// Runs the delegate after noting the thread it runs on.
class CBody : public zuvo::CObject {
public:
    CBody(zuvo::TDelegate0V const& delegate, std::shared_ptr<SThreadRecord> record, zuvo::IThreadManager* platform)
        : m_delegate(delegate), m_record(std::move(record)), m_platform(platform) {}
    void run() {
        // Stored before the hold below, so a handle let go while the thread is held back is still
        // compared with the real id.
        m_record->thread = m_platform->getCurrentThreadID();
        {
            std::unique_lock<std::mutex> lock(g_recordsLock);
            // The wait gives up the mutex, so held threads block neither createThread nor
            // threadRecords. The predicate is tested first, so without a hold the thread goes
            // straight on.
            g_startsChanged.wait_for(lock, std::chrono::seconds(10), [] { return !g_startsHeld; });
        }
        m_delegate();
    }

private:
    zuvo::TDelegate0V m_delegate;
    std::shared_ptr<SThreadRecord> m_record;
    zuvo::P<zuvo::IThreadManager> m_platform;
};

class CRecordedThread : public zuvo::CObject, public virtual zuvo::IThread {
public:
    CRecordedThread(zuvo::IThread* thread, std::shared_ptr<SThreadRecord> record, zuvo::IThreadManager* platform)
        : m_thread(thread), m_record(std::move(record)), m_platform(platform) {}
    ~CRecordedThread() override {
        // Written before released, so a poller that has seen released as true reads the final
        // value here.
        m_record->releasedByItself = m_platform->getCurrentThreadID() == m_record->thread.load();
        m_record->released = true;
    }
    void join() override {
        m_thread->join();
        m_record->joined = true;
    }

private:
    zuvo::P<zuvo::IThread> m_thread;
    std::shared_ptr<SThreadRecord> m_record;
    zuvo::P<zuvo::IThreadManager> m_platform;
};

class CRecordingThreadManager : public zuvo::CObject, public virtual zuvo::IThreadManager {
public:
    CRecordingThreadManager() : m_platform(zuvo::newObj<zuvo::wx::CThreadManager>()) {}
    zuvo::PT<zuvo::IThread> createThread(zuvo::TDelegate0V const& delegate) override {
        auto record = std::make_shared<SThreadRecord>();
        zuvo::P<CBody> body = zuvo::newObj<CBody>(delegate, record, m_platform.get());
        zuvo::P<zuvo::IThread> thread = m_platform->createThread(zuvo::TDelegate0V(body.get(), &CBody::run, true));
        {
            std::lock_guard<std::mutex> guard(g_recordsLock);
            // The record is listed whether or not the thread has run yet, so a reader can still
            // find -1 as its id.
            g_records.push_back(record);
        }
        return zuvo::newObj<CRecordedThread>(thread.get(), record, m_platform.get());
    }
    void yield(bool always) override { m_platform->yield(always); }
    void sleep(int millis) override { m_platform->sleep(millis); }
    long long getCurrentThreadID() override { return m_platform->getCurrentThreadID(); }

private:
    zuvo::P<zuvo::IThreadManager> m_platform;
};

} // namespace

void holdThreadStarts(bool hold) {
    std::lock_guard<std::mutex> guard(g_recordsLock);
    g_startsHeld = hold;
    g_startsChanged.notify_all();
}

std::vector<std::shared_ptr<SThreadRecord>> threadRecords() {
    std::lock_guard<std::mutex> guard(g_recordsLock);
    // The list is copied but the records are shared, so a caller sees later joins and releases
    // through an older copy, but not threads created since.
    return g_records;
}

zuvo::PT<zuvo::IThreadManager> createRecordingThreadManager() {
    return zuvo::newObj<CRecordingThreadManager>();
}

} // namespace resolvetest

int main(int argc, char** argv) {
    nettest::prepareProcess();
    // Lookups of names that do not exist give up after one short try, before
    // the C library reads its resolver options.
    setenv("RES_OPTIONS", "timeout:1 attempts:1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    zuvo::IThreadManager::setCreationFunction(&resolvetest::createRecordingThreadManager);
    wxInitializer wx;
    if (!wx.IsOk()) return 2;
    return RUN_ALL_TESTS();
}
