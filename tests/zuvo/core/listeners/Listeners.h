// Listener objects that record their calls, for the listener-list and delegate tests.
#ifndef TESTS_ZUVO_LISTENERS_LISTENERS_H
#define TESTS_ZUVO_LISTENERS_LISTENERS_H

#include <functional>
#include <string>

#include "zuvo/core/Object.h"

namespace listeners_test {

class IPing : public virtual zuvo::IBase {
public:
    virtual void ping() = 0;
};

// Appends its name to a shared log when pinged or called through a delegate,
// then runs its reaction; reports its destruction through a flag.
class CPinger : public zuvo::CObject, public virtual IPing {
public:
    CPinger(char name, std::string* log, bool* destroyed = nullptr)
        : m_name(name), m_log(log), m_destroyed(destroyed) {}
    ~CPinger() override {
        if (m_destroyed) *m_destroyed = true;
    }

    void ping() override { record(""); }
    void onEvent() { record(""); }
    void onOther() { record("o"); }
    void onValue(int value) { record(std::to_string(value).c_str()); }
    void onConst() const { m_log->push_back(static_cast<char>(m_name - 'A' + 'a')); }
    virtual void onVirtual() { record("b"); }

    std::function<void()> reaction;

protected:
    void record(char const* suffix) {
        m_log->push_back(m_name);
        m_log->append(suffix);
        if (reaction) reaction();
    }

    char m_name;
    std::string* m_log;
    bool* m_destroyed;
};

class CDerivedPinger : public CPinger {
public:
    using CPinger::CPinger;
    void onVirtual() override { record("d"); }
};

// An object that is not an IPing.
class CStranger : public zuvo::CObject {};

} // namespace listeners_test

#endif
