// The body of the threads the tests start.
#ifndef THREADS_TEST_THREADBODY_H
#define THREADS_TEST_THREADBODY_H

#include <atomic>
#include <functional>
#include <utility>

#include "zuvo/core/Object.h"

namespace threads_test {

// A thread body: runs its function; reports its destruction.
class CBody : public zuvo::CObject {
public:
    explicit CBody(std::function<void()> run, std::atomic<bool>* destroyed = nullptr)
        : m_run(std::move(run)), m_destroyed(destroyed) {}
    ~CBody() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void run() { m_run(); }

private:
    std::function<void()> m_run;
    std::atomic<bool>* m_destroyed;
};

} // namespace threads_test

#endif
