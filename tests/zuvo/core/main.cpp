/*
 * Starts the core tests with a thread manager that can report a pretended thread id.
 * CTestThreadManager passes thread creation, yielding and sleeping on to the platform's manager,
 * and asks it for the id as well unless pretendThreadId has set another one.
 */
#include <clocale>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/wx/ThreadManager.h"

namespace coretest {

std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    // Uses pointer and byte count, so the conversion does not depend on a terminating zero.
    return std::string(reinterpret_cast<char const*>(bytes->getData()),
                       static_cast<size_t>(bytes->getDataBytes()));
}

namespace {

// Kept per thread, so pretending changes the id for the calling thread alone; 0 brings the real id
// back.
thread_local long long t_pretendedId = 0;

class CTestThreadManager : public zuvo::CObject, public virtual zuvo::IThreadManager {
public:
    CTestThreadManager() : m_platform(zuvo::newObj<zuvo::wx::CThreadManager>()) {}
    zuvo::PT<zuvo::IThread> createThread(zuvo::TDelegate0V const& delegate) override {
        return m_platform->createThread(delegate);
    }
    void yield(bool always) override { m_platform->yield(always); }
    void sleep(int millis) override { m_platform->sleep(millis); }
    long long getCurrentThreadID() override {
        return t_pretendedId != 0 ? t_pretendedId : m_platform->getCurrentThreadID();
    }

private:
    zuvo::P<zuvo::IThreadManager> m_platform;
};

} // namespace

void pretendThreadId(long long id) {
    t_pretendedId = id;
}

zuvo::PT<zuvo::IThreadManager> createTestThreadManager() {
    return zuvo::newObj<CTestThreadManager>();
}

} // namespace coretest

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // Registered before the first request, as a deliverable registers its own.
    zuvo::IThreadManager::setCreationFunction(&coretest::createTestThreadManager);
    ::testing::InitGoogleTest(&argc, argv);
    // In this style gtest runs the test binary again for a death test, so the child passes through
    // main and the registration above too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
